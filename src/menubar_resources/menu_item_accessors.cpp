/*
 * Looks menu items up by name through fw::menuItem at every call, so no reference is held. Two
 * accessors also compare the found item's role on the installed menu bar with the role they
 * expect, and throw IllegalCastException on a mismatch. The roles they expect are the ones
 * MenuBar1 gives these names.
 */
#include "menubar_resources/menu_item_accessors.h"

#include "framework/core/exceptions.h"
#include "framework/menus.h"

namespace {

QAction* itemOfKind(const char* name, fw::MenuRole kind)
{
    QAction* item = fw::menuItem(QString::fromLatin1(name));
    // A nullptr result skips the role check, so a missing item is answered as nullptr and is not
    // an error.
    if (item && fw::menuBar()->role(item) != kind)
        throw fw::IllegalCastException(std::string("menu item ") + name);
    return item;
}

QAction* item(const char* name) { return fw::menuItem(QString::fromLatin1(name)); }

}  // namespace

// MenuBar1 adds "CheckForUpdates" with MenuRole::Application. Changing either side makes this
// throw.
QAction* CheckForUpdates() { return itemOfKind("CheckForUpdates", fw::MenuRole::Application); }
QAction* Adjust_ShowTips() { return item("Adjust_ShowTips"); }
QAction* SequencesMenu() { return item("SequencesMenu"); }
QAction* Edit_ReadBack() { return item("Edit_ReadBack"); }
QAction* Edit_SpeakOnEntry() { return item("Edit_SpeakOnEntry"); }
QAction* Edit_ComplementSelectedSequence() { return item("Edit_ComplementSelectedSequence"); }
QAction* Edit_RevertSelectedSequence() { return item("Edit_RevertSelectedSequence"); }
QAction* Edit_InvertSelectedSequence() { return item("Edit_InvertSelectedSequence"); }
QAction* Edit_KeepOnlyExtendedIUPACCodes() { return item("Edit_KeepOnlyExtendedIUPACCodes"); }
QAction* Edit_KeepOnlyIUPACcodes() { return item("Edit_KeepOnlyIUPACcodes"); }
QAction* Edit_KeepOnlyGATC() { return item("Edit_KeepOnlyGATC"); }
QAction* Edit_AllUpperCase() { return item("Edit_AllUpperCase"); }
QAction* Edit_AllLowerCase() { return item("Edit_AllLowerCase"); }
QAction* Edit_SelectAll() { return item("Edit_SelectAll"); }
// Matches the Preferences role that MenuBar1 gives this item in the File menu.
QAction* AppPreferences() { return itemOfKind("AppPreferences", fw::MenuRole::Preferences); }
