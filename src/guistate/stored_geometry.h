#pragma once
// A window's title, position and size, kept in the preferences document under the
// window's class name: every window stores and reads its place through here, so
// no key is typed beside the class that names it.
namespace fw {
class Window;
}

namespace StoredGeometry {

// Gives the window the stored title, position and size; a window with no entry
// yet first stores its own. Before the preferences are loaded there is nothing to
// restore, and the window keeps its own.
void Restore(fw::Window& window);
// Stores the window's title, position and size in the document (in memory).
void Store(const fw::Window& window);
// Stores them and writes the preferences file at once (while the program quits,
// the quit writes it once, after every window); a failed write is reported.
void StoreAndSave(fw::Window& window);

}  // namespace StoredGeometry
