#include "guistate/window_entries.h"

#include <QRect>

#include <string>
#include <utility>

#include "guistate/entry_lookup.h"
#include "plist/plist_dict.h"
#include "settings/stored_settings.h"

namespace guistate {

namespace {

// A value of another type under the key goes first: the typed setters leave it as it
// is, and a place stored as a text or a fraction would never be written again.
void storeTitle(plistDict& entry, const std::string& title)
{
    GlobalPreferences::ReplaceOtherType(entry, "windowName", "string");
    entry.SetString("windowName", title);
}

void writeGeometry(plistDict& entry, const fw::WindowGeometry& geometry)
{
    storeTitle(entry, geometry.title);
    plistDict* pos = ownDict(entry, "WindowPos");
    if (!pos) return;
    const std::pair<const char*, int> values[] = {{"left", geometry.left},
                                                   {"top", geometry.top},
                                                   {"width", geometry.width},
                                                   {"height", geometry.height}};
    for (const auto& [name, value] : values) {
        GlobalPreferences::ReplaceOtherType(*pos, name, "integer");
        pos->SetInteger(name, value);
    }
}

}  // namespace

void SetWindow(plistDict& node, std::string_view key, const fw::GeometryHolder& window)
{
    plistDict* entry = ownDict(node, key);
    if (!entry) return;
    const fw::WindowGeometry geometry = window.windowGeometry();
    // A window never shown has no place: storing where it was built would bring it
    // back at the screen's corner instead of beside the main window.
    if (window.hasBeenShown()) writeGeometry(*entry, geometry);
    else storeTitle(*entry, geometry.title);
}

void GetWindow(plistDict& node, std::string_view key, fw::GeometryHolder& window)
{
    const bool entered = node.Exists(key);
    if (!entered) SetWindow(node, key, window);
    plistDict* entry = dictNode(node, key);
    if (!entry) return;
    const fw::WindowGeometry now = window.windowGeometry();
    fw::WindowGeometry stored;
    stored.title = entry->StringIfHeld("windowName").value_or(now.title);
    const auto give = [&](const QRect& bounds) {
        stored.left = bounds.left();
        stored.top = bounds.top();
        stored.width = bounds.width();
        stored.height = bounds.height();
        window.setWindowGeometry(stored);
    };
    // No place stored and the window never shown: it keeps its own place (the
    // framework places one that nobody placed beside the main window as it shows).
    if (!(entered && entry->Exists("WindowPos")) && !window.hasBeenShown()) {
        window.setStoredTitle(stored.title);
        return;
    }
    plistDict* pos = dictNode(*entry, "WindowPos");
    if (!pos) return;
    // A number beyond any screen, or a value that is no whole number (a damaged or
    // hand-edited file), is no geometry: the window keeps its own place or size for
    // it. A missing one is stored as 0.
    const auto number = [&](const char* name, int least, int own) {
        if (!pos->Exists(name)) pos->SetInteger(name, 0);
        const std::optional<std::int32_t> n = pos->IntegerIfHeld(name);
        return n && *n >= least && *n <= fw::kLargestStoredLength ? *n : own;
    };
    const QRect wanted(number("left", -fw::kLargestStoredLength, now.left),
                       number("top", -fw::kLargestStoredLength, now.top),
                       number("width", 1, now.width), number("height", 1, now.height));
    give(wanted);  // the window puts its whole frame on the screen
}

void AppendWindow(plistDict& node, const fw::GeometryHolder& window)
{
    if (!node.CheckArray()) return;
    node.AppendDict();
    if (plistDict* entry = node.index(node.indexOf()))
        writeGeometry(*entry, window.windowGeometry());
}

}  // namespace guistate
