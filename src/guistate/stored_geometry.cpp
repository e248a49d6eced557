/*
 * Passes each window's stored title, position and size between the window and the root of the
 * global preferences document, using guistate's GetWindow and SetWindow. Every call does nothing
 * while no preferences document is loaded.
 */
#include "guistate/stored_geometry.h"

#include "framework/convert.h"
#include "framework/window.h"
#include "guistate/window_entries.h"
#include "settings/global_preferences.h"
#include "settings/preferences_file.h"

namespace StoredGeometry {

namespace {

// The window's class name, converted from Qt text, is the entry key, so windows of one class share
// one entry.
std::string key(const fw::Window& window) { return fw::fromQt(window.className()); }

}  // namespace

void Restore(fw::Window& window)
{
    if (plist* document = GlobalPreferences::prefs.get())
        guistate::GetWindow(document->root(), key(window), window);
}

void Store(const fw::Window& window)
{
    if (plist* document = GlobalPreferences::prefs.get())
        guistate::SetWindow(document->root(), key(window), window);
}

void StoreAndSave(fw::Window& window)
{
    plist* document = GlobalPreferences::prefs.get();
    if (!document) return;
    guistate::SetWindow(document->root(), key(window), window);
    // At quit the settings are written once, after every window has stored its place.
    if (!fw::Window::appQuitting()) GlobalPreferences::SavePreferencesDocument();
}

}  // namespace StoredGeometry
