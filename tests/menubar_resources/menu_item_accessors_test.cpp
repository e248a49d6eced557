/*
 * Checks that each menu-item accessor returns the item of its own name from whatever menu bar is
 * current, looking it up anew on every call. The first test runs against MenuBar1 and also checks
 * roles and that state set through an accessor shows in the bar; the second installs another
 * fw::MenuBar and then puts MenuBar1 back.
 */
#include <gtest/gtest.h>

#include "framework/core/exceptions.h"
#include "menubar_resources/menu_item_accessors.h"
#include "menubar_resources/menubar1.h"

namespace {

struct Accessor {
    QAction* (*find)();
    const char* name;
};

// One row per accessor with the object name its item must carry.
const Accessor kAccessors[] = {
    {CheckForUpdates, "CheckForUpdates"},
    {Adjust_ShowTips, "Adjust_ShowTips"},
    {SequencesMenu, "SequencesMenu"},
    {Edit_ReadBack, "Edit_ReadBack"},
    {Edit_SpeakOnEntry, "Edit_SpeakOnEntry"},
    {Edit_ComplementSelectedSequence, "Edit_ComplementSelectedSequence"},
    {Edit_RevertSelectedSequence, "Edit_RevertSelectedSequence"},
    {Edit_InvertSelectedSequence, "Edit_InvertSelectedSequence"},
    {Edit_KeepOnlyExtendedIUPACCodes, "Edit_KeepOnlyExtendedIUPACCodes"},
    {Edit_KeepOnlyIUPACcodes, "Edit_KeepOnlyIUPACcodes"},
    {Edit_KeepOnlyGATC, "Edit_KeepOnlyGATC"},
    {Edit_AllUpperCase, "Edit_AllUpperCase"},
    {Edit_AllLowerCase, "Edit_AllLowerCase"},
    {Edit_SelectAll, "Edit_SelectAll"},
    {AppPreferences, "AppPreferences"},
};

TEST(MenuItemAccessors, EachFindsTheMenuBarsOwnItemOfItsName)
{
    class MenuBar1* bar = MenuBar1();
    for (const Accessor& a : kAccessors) {
        SCOPED_TRACE(a.name);
        QAction* item = a.find();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->objectName(), a.name);
        EXPECT_EQ(item, bar->item(a.name));
        // A second call must give the same QAction.
        EXPECT_EQ(a.find(), item);
    }
    EXPECT_EQ(SequencesMenu(), bar->child("SequencesMenu"));  // the top-level menu itself
    EXPECT_TRUE(bar->menus().contains(SequencesMenu()));
    EXPECT_EQ(CheckForUpdates()->menuRole(), QAction::ApplicationSpecificRole);
    EXPECT_EQ(AppPreferences()->menuRole(), QAction::PreferencesRole);

    // A change made through an accessor is the state the menu shows.
    Adjust_ShowTips()->setChecked(true);
    EXPECT_TRUE(bar->item("Adjust_ShowTips")->isChecked());
    // Unchecked again, so the shared bar is left as the other tests expect it.
    Adjust_ShowTips()->setChecked(false);
}

TEST(MenuItemAccessors, LookUpTheCurrentBarEveryTime)
{
    fw::MenuBar other;
    other.addMenu("ExtrasMenu", "Extras");
    other.addItem("ExtrasMenu", "Edit_SelectAll", "Select All");
    other.addItem("ExtrasMenu", "CheckForUpdates", "Check");  // a plain item here
    fw::setMenuBar(&other);

    EXPECT_EQ(Edit_SelectAll(), other.item("Edit_SelectAll"));
    EXPECT_EQ(Adjust_ShowTips(), nullptr);  // no such item: the caller gets nil
    // CheckForUpdates exists here only as a plain item, and the accessor throws
    // fw::IllegalCastException on it instead of returning it.
    EXPECT_THROW(CheckForUpdates(), fw::IllegalCastException);
    EXPECT_EQ(AppPreferences(), nullptr);

    // MenuBar1 becomes the current bar again so later tests find the application's items.
    fw::setMenuBar(MenuBar1());
    EXPECT_EQ(Edit_SelectAll(), MenuBar1()->item("Edit_SelectAll"));
}

}  // namespace
