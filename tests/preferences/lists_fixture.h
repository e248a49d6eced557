/*
 * Gives the lists-window tests a clean start and finish. SetUp destroys every window, empties the
 * eight pick lists, gives GP::prefs an empty property list and sets AllowedDNAcharacters to
 * "GATC". It also routes web links to the recording opener and empties the Sequences menu.
 * TearDown undoes these steps and then expects no dialog message left unconsumed. The helpers find
 * controls by name through lists(), so any helper call also shows the lists window.
 */
#pragma once
// The lists window's world: a preferences document in memory, the pick lists at
// known values, dialogs and web links recorded, and no window left over afterwards.
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/edit_field.h"
#include "controls/listbox.h"
#include "framework/core/dialogs.h"
#include "framework/url_opener.h"
#include "framework/window.h"
#include "menubar_resources/menubar1.h"
#include "plist/plist_document.h"
#include "preferences/window_adjust_lists.h"
#include "science/dna_text.h"
#include "settings/global_preferences.h"
#include "support/gui_fixtures.h"

namespace liststest {

namespace GP = GlobalPreferences;

using testsupport::RecordingOpener;

using testsupport::destroyAllWindows;

// Holds pointers to the globals, so SetUp and TearDown can clear all eight in one loop; a pick
// list missing here keeps its value from one test to the next.
inline std::vector<std::string*> pickLists()
{
    return {&GP::OrderedByList, &GP::PurityList,    &GP::ModificationsList, &GP::ScaleList,
            &GP::SupplierList,  &GP::QualityList,   &GP::InstituteList,     &GP::Made_Up_In_List};
}

class ListsTest : public ::testing::Test {
protected:
    // TearDown fails any test that leaves a message here, so a test that expects one clears
    // `shown` itself.
    fw::ScriptedDialogs dialogs;
    // TearDown sets the global opener back to nullptr before this member is destroyed with the
    // fixture.
    RecordingOpener opener;

    void SetUp() override
    {
        // Windows go before the lists are reset, so the next lists() call builds a new window from
        // the values set below.
        destroyAllWindows();
        for (std::string* list : pickLists()) list->clear();
        // An empty document. root() dereferences it, so after a test resets prefs it must not call
        // root().
        GP::prefs = std::make_unique<plist>();
        Bio_Module::AllowedDNAcharacters = "GATC";
        fw::setUrlOpener(&opener);
        MenuBar1()->setItems(QStringLiteral("SequencesMenu"), {});
    }
    void TearDown() override
    {
        destroyAllWindows();
        fw::setUrlOpener(nullptr);
        for (std::string* list : pickLists()) list->clear();
        GP::prefs.reset();
        Bio_Module::AllowedDNAcharacters = "GATC";
        // Checked last, so a failure here still leaves the globals reset for the next test.
        EXPECT_TRUE(dialogs.messages().empty());
    }

    // Valid only while GP::prefs holds a document.
    plistDict& root() { return GP::prefs->root(); }
    // The lists window as the user has it: open on the screen.
    static Window_AdjustLists& lists()
    {
        // instance() may make a hidden window; showing it only when hidden leaves an open window
        // as it is.
        Window_AdjustLists& w = Window_AdjustLists::instance();
        if (!w.isVisible()) w.showWindow();
        return w;
    }
    static MW_EditField* field(const char* name)
    {
        return lists().control<MW_EditField>(QString::fromLatin1(name));
    }
    static Listbox& sequenceList()
    {
        return *lists().control<Listbox>(QStringLiteral("LB_Often_used_sequences"));
    }
    static void click(fw::Window& window, const char* button)
    {
        QTest::mouseClick(window.control(QString::fromLatin1(button)), Qt::LeftButton);
    }
    // The Sequences menu's item texts, in order.
    static std::vector<std::string> menuTexts()
    {
        std::vector<std::string> texts;
        for (QAction* item : MenuBar1()->items(QStringLiteral("SequencesMenu")))
            texts.push_back(item->text().toStdString());
        return texts;
    }
};

}  // namespace liststest
