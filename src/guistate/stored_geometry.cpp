#include "guistate/stored_geometry.h"

#include "framework/convert.h"
#include "framework/core/dialogs.h"
#include "framework/window.h"
#include "guistate/window_entries.h"
#include "settings/global_preferences.h"
#include "settings/localization.h"

namespace StoredGeometry {

namespace {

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
    document->error = false;  // only this save's own failure is reported
    document->errorMessage.clear();
    document->Save();
    if (document->error)
        fw::MsgBox(fw::fromQt(Localization::Text("GlobalPreferences.k_PreferencesNotSaved",
                                                 "The preferences could not be saved: %1")
                                  .arg(fw::toQt(document->errorMessage))));
}

}  // namespace StoredGeometry
