/*
 * Tests the application's menu commands end to end: each test creates the app and binds its menu
 * handlers, runs commands by item name through fw::runMenuCommand, and checks what follows. The
 * fixture's opener records every address a command opens and can be made to fail, and its dialogs
 * collect every message shown. Rows that open windows destroy them with apptest::destroyAllWindows
 * before the next row, so each row starts with none open.
 */
#include <QHeaderView>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include <set>

#include "app/app.h"
#include "app_fixture.h"
#include "calculators/window_calculate_oligo_concentration.h"
#include "controls/edit_field.h"
#include "controls/listbox.h"
#include "framework/convert.h"
#include "framework/http_client.h"
#include "framework/menus.h"
#include "mainwindow/window_strandwright.h"
#include "menubar_resources/menu_item_accessors.h"
#include "menubar_resources/menubar1.h"
#include "menubar_resources/web_addresses.h"
#include "oligolist/document_rows.h"
#include "preferences/window_adjust_lists.h"
#include "support/qt_print.h"
#include "reference/auto_update.h"
#include "settings/localization.h"

namespace {

struct AppCommands : apptest::AppFixture {
    // Creates the app first and then binds its menu handlers, before every test, so commands can
    // be run by item name.
    void SetUp() override
    {
        App::Create();
        App()->AddMenuHandlers();
    }

    // Gives "(none)" rather than failing when no window is in front, so a comparison with an
    // expected class name still reports readably.
    static std::string frontClass()
    {
        const fw::Window* front = fw::frontWindow();
        return front ? front->className().toStdString() : std::string("(none)");
    }
};

TEST_F(AppCommands, ThirtySevenCommandsBoundByItemName)
{
    // Names also go into a set: a duplicate name would leave the set smaller than the 37 bindings.
    ASSERT_EQ(App::bindings().size(), 37u);
    std::set<std::string> names;
    for (const App::Binding& b : App::bindings()) {
        names.insert(b.item);
        // A bound name must reach a handler even where no menu item carries it.
        EXPECT_TRUE(fw::menuHandlerInReach(b.item)) << b.item;
        // Every bound name but one is an item of the menu bar.
        if (std::string(b.item) != "Extras_MoreScientificSoftware") {
            EXPECT_NE(MenuBar1()->item(b.item), nullptr) << b.item;
        }
    }
    EXPECT_EQ(names.size(), 37u);
    // The one exception reaches its handler without being an item of the menu bar.
    EXPECT_EQ(MenuBar1()->item("Extras_MoreScientificSoftware"), nullptr);
}

// Chosen from the menus, each command shows its window or opens its web page,
// and answers as the menu routing expects it to.
TEST_F(AppCommands, EachCommandShowsItsWindowOrOpensItsPage)
{
    struct Row {
        const char* item;
        const char* window;  // the window in front afterwards, or nullptr
        const char* url;     // the address opened, or nullptr
        // What runMenuCommand is expected to return for the item.
        bool answer;
    };
    // Each row names either a window or an address, never both; three rows expect the command to
    // answer true.
    const Row rows[] = {
        {"AppPreferences", "Window_Preferences", nullptr, false},
        {"Extras_ReadMe", "Window_ReadMe", nullptr, false},
        {"Menu_About", "Window_About", nullptr, false},
        {"Website_Primer3", nullptr, WebAddresses::kPrimer3, false},
        {"Website_Primer3download", nullptr, WebAddresses::kPrimer3Download, false},
        {"Website_Amplify", nullptr, WebAddresses::kAmplify, false},
        {"Website_AnnHyb", nullptr, WebAddresses::kAnnHyb, false},
        {"Extras_JobSearch", "Window_Job", nullptr, false},
        {"Extras_MoreScientificSoftware", "Window_More_Scientific_Software", nullptr, false},
        {"Info_IUPAC_CodesForDNA", "Window_Info_IUPAC", nullptr, false},
        {"Info_GeneticCode", "Window_Info_GeneticCode", nullptr, false},
        {"Info_AminooAcidCode", "Window_Info_AminoAcidCode", nullptr, false},
        {"Info_Polymerases", "Window_Info_Polymerases", nullptr, false},
        {"Calculations_MeasureOligoConcentration", "Window_CalculateOligoConcentration",
         nullptr, false},
        {"Info_OligoModifications", "Window_Info_Modifications", nullptr, false},
        {"Websites_APE", nullptr, WebAddresses::kAPE, false},
        {"Info_Nucleotides", "Window_Info_Nucleotides", nullptr, false},
        {"Calculations_EffectOfSingleBaseMutations",
         "Window_CalculateEffectOfSingleBaseMutations", nullptr, false},
        {"Info_NucleicAcidData", "Window_Info_NucleicAcidData", nullptr, true},
        {"Websites_XPlasMap", nullptr, WebAddresses::kXPlasMap, true},
        {"Calculations_PercentCorrectPCR", "Window_CalculatePercentCorrectPCR", nullptr, true},
        {"Info_DyeMigration", "Window_Info_DyeMigration", nullptr, false},
        {"Calculations_Mix", "Window_CalculateMix", nullptr, false},
        {"Website_AmplifX", nullptr, WebAddresses::kAmplifX, false},
        {"Calculations_RadioactiveDecay", "Window_CalculateRadioactiveDecay", nullptr, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        // Cleared per row so the comparison sees only this command's addresses.
        opener.urls.clear();
        EXPECT_EQ(fw::runMenuCommand(row.item), row.answer);
        if (row.window) {
            EXPECT_EQ(frontClass(), row.window);
            // A window with an empty title would pass the class check, so the title is checked
            // too.
            EXPECT_FALSE(fw::frontWindow()->windowTitle().isEmpty());
        }
        // A window row expects no address opened, a page row exactly its one address.
        EXPECT_EQ(opener.urls, row.url ? std::vector<std::string>{row.url}
                                       : std::vector<std::string>{});
        apptest::destroyAllWindows();
    }
    // Checked once over all rows: no command showed any message.
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(AppCommands, ListsCommandsShowTheOneListsWindowOnTheirTab)
{
    // Tab 5 is reached by none of these commands.
    const std::pair<const char*, int> rows[] = {
        {"Adjust_OrderedByList", 0},  {"Adjust_PurityList", 1},    {"Adjust_ModificationsList", 2},
        {"Adjust_ScaleList", 3},      {"Adjust_SuppliersList", 4}, {"Adjust_InstituteList", 6},
        {"Adjust_MadeUpInList", 7},   {"Adjust_OftenUsedSequencesList", 8},
    };
    // QPointer reads null if the window is deleted; the first window seen is kept to compare every
    // later one against.
    QPointer<Window_AdjustLists> first;
    for (const auto& [item, tab] : rows) {
        SCOPED_TRACE(item);
        EXPECT_FALSE(fw::runMenuCommand(item));
        Window_AdjustLists* lists = Window_AdjustLists::existing();
        ASSERT_NE(lists, nullptr);
        if (!first) first = lists;
        EXPECT_EQ(lists, first.data());  // the same window, its tab switched
        EXPECT_TRUE(lists->isVisible());
        auto* tabs = lists->control<QTabWidget>("TabPanel1");
        // Nine tabs on the window, whichever command showed it.
        EXPECT_EQ(tabs->count(), 9);
        EXPECT_EQ(tabs->currentIndex(), tab);
    }
}

TEST_F(AppCommands, AnOpenWindowIsBroughtUpAsItIsAndAClosedOneMadeAnew)
{
    fw::runMenuCommand("Info_GeneticCode");
    QPointer<fw::Window> code = fw::frontWindow();
    // The title marks this instance, telling a window brought up as it was from one made anew.
    code->setWindowTitle("as the user left it");
    fw::runMenuCommand("Menu_About");
    EXPECT_EQ(frontClass(), "Window_About");
    fw::runMenuCommand("Info_GeneticCode");
    EXPECT_EQ(fw::frontWindow(), code.data());
    EXPECT_EQ(code->windowTitle(), "as the user left it");

    // Close takes the front window, whichever it is.
    EXPECT_TRUE(fw::runMenuCommand("File_Close"));
    // Closing defers deletion; delivering the DeferredDelete events lets the QPointer go null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(code.isNull());
    EXPECT_EQ(frontClass(), "Window_About");
    fw::runMenuCommand("Info_GeneticCode");
    // A remade window carries its own title, not the one set above.
    EXPECT_NE(fw::frontWindow()->windowTitle(), "as the user left it");
    EXPECT_TRUE(fw::runMenuCommand("File_Close"));
    EXPECT_TRUE(fw::runMenuCommand("File_Close"));
    // Two windows were open (About and the remade one); a third close, with nothing to close,
    // still answers true.
    EXPECT_TRUE(fw::runMenuCommand("File_Close"));  // nothing left to close
}

// The mails carry their subject and body whole: encoded in the link, read back
// unchanged.
TEST_F(AppCommands, MailsGoToTheContactAddressWithSubjectAndBody)
{
    const struct {
        const char* item;
        const char* subject;
        const char* body;
    } rows[] = {
        {"Extras_InformMeAboutNewReleases", "Please inform me about new Strandwright releases",
         "Thanks"},
        {"Extras_EmailSuggestion", "Suggestion for Strandwright",
         "Hello Strandwright team, my suggestion is:"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.item);
        opener.urls.clear();
        EXPECT_FALSE(fw::runMenuCommand(row.item));
        ASSERT_EQ(opener.urls.size(), 1u);
        const std::string& link = opener.urls.front();
        // A raw space would mean the text went into the link unencoded; the strict parse below
        // then requires a valid link.
        EXPECT_EQ(link.find(' '), std::string::npos) << link;
        const QUrl url(QString::fromStdString(link), QUrl::StrictMode);
        ASSERT_TRUE(url.isValid()) << link;
        EXPECT_EQ(url.scheme(), "mailto");
        EXPECT_EQ(url.path(), WebAddresses::kContactMail);
        const QUrlQuery query(url);
        // Fully decoded, subject and body must read back exactly as written.
        EXPECT_EQ(query.queryItemValue("Subject", QUrl::FullyDecoded), row.subject);
        EXPECT_EQ(query.queryItemValue("Body", QUrl::FullyDecoded), row.body);
    }
}

// Without a browser or a mail program the commands say so, naming where to go.
TEST_F(AppCommands, LinksThatNoProgramOpensAreReported)
{
    // The opener now fails for every address, as with no browser or mail program.
    opener.opens = false;
    // A page that could not be opened still answers false.
    EXPECT_FALSE(fw::runMenuCommand("Website_AmplifX"));
    fw::runMenuCommand("Extras_EmailSuggestion");
    // One message per failed link, in order, each naming the address to use instead.
    EXPECT_EQ(dialogs.messages(),
              (std::vector<std::string>{
                  "No web browser could be started. The address is: " +
                      std::string(WebAddresses::kAmplifX),
                  "No mail program could be started. Please write to: " +
                      std::string(WebAddresses::kContactMail)}));
}

// The update check asks for the update page; with no answer it says so and
// nothing else follows.
TEST_F(AppCommands, CheckForUpdatesAsksForTheUpdatePage)
{
    // Every request records the asked address and returns an empty answer, which the update check
    // takes as no data received.
    struct Unanswered : fw::HttpClient {
        std::vector<std::string>* asked = nullptr;
        fw::PageAnswer get(const std::string& url, const fw::PageLimits&) override
        {
            asked->push_back(url);
            return {};
        }
    };
    std::vector<std::string> asked;
    // Each client the factory makes writes into this test's asked list, captured by reference.
    fw::setHttpClientFactory([&asked] {
        auto client = std::make_unique<Unanswered>();
        client->asked = &asked;
        return client;
    });
    EXPECT_TRUE(fw::runMenuCommand("CheckForUpdates"));
    // Reset straight after the command so the factory does not outlive the local list it captured.
    fw::setHttpClientFactory(nullptr);
    // Exactly one request, for the update page.
    EXPECT_EQ(asked, std::vector<std::string>{AutoUpdate::PageAddress()});
    EXPECT_EQ(dialogs.messages(),
              std::vector<std::string>{fw::fromQt(Localization::k_NoDataReceived())});
    // A failed check leaves no window in front.
    EXPECT_EQ(fw::frontWindow(), nullptr);
}

TEST_F(AppCommands, PreferencesAndUpdateCheckAreEnabledWhateverWindowIsInFront)
{
    // A window is put in front before the items are disabled and re-enabled.
    fw::runMenuCommand("Info_DyeMigration");
    AppPreferences()->setEnabled(false);
    CheckForUpdates()->setEnabled(false);
    // Both items are re-enabled here, and the menu bar's update afterwards leaves them enabled.
    App()->Event_EnableMenuItems();
    EXPECT_TRUE(AppPreferences()->isEnabled());
    EXPECT_TRUE(CheckForUpdates()->isEnabled());
    MenuBar1()->update();
    EXPECT_TRUE(AppPreferences()->isEnabled());
    EXPECT_TRUE(CheckForUpdates()->isEnabled());
}

// The oligo-concentration command copies the sequence of the oligo list's current
// row, the highlighted one; with none highlighted it copies nothing.
TEST_F(AppCommands, ConcentrationCommandCopiesTheHighlightedRowsSequence)
{
    struct Row {
        const char* what;
        int currentRow;  // as set through the main window
        int highlighted;  // -1: none
        const char* expected;
    };
    const Row rows[] = {
        {"first row", 0, 0, "AAAA"},
        {"last row", 2, 2, "GGGG"},
        {"none", -1, -1, ""},
        {"a row beyond the list", 7, -1, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Window_Strandwright& main = Window_Strandwright::instance();
        auto* list = main.control<Listbox>("LB_Oligos");
        // 31 columns; addRow fills the first four, with the name in column 2 and the sequence in
        // column 3.
        ASSERT_EQ(list->ColumnCount(), 31);
        for (const char* sequence : {"AAAA", "CCCC", "GGGG"})
            oligolisttest::addRow(main.OligoList(), {"1", "", "name", sequence});
        // Row 1 is highlighted first, so each case shows the highlight moving to, or being cleared
        // by, the row set through the main window.
        list->SetListIndex(1);
        // Row 7 lies beyond the three rows, so no row stays highlighted and nothing is copied.
        main.SetStrandwright_OligoListBox_Selected_Row(row.currentRow);
        EXPECT_EQ(list->ListIndex(), row.highlighted);

        EXPECT_FALSE(fw::runMenuCommand("Calculations_MeasureOligoConcentration"));
        auto* calculator = Window_CalculateOligoConcentration::existing();
        ASSERT_NE(calculator, nullptr);
        EXPECT_TRUE(calculator->isVisible());
        EXPECT_EQ(calculator->control<MW_EditField>("EF_Sequence")->Text(),
                  row.expected);
        apptest::destroyAllWindows();
    }
    EXPECT_TRUE(dialogs.messages().empty());
}

// After a sort moved the highlighted oligo, the command still takes that oligo:
// the list is clicked and sorted with the mouse, as a user does it.
TEST_F(AppCommands, ConcentrationCommandTakesTheHighlightedOligoAfterASort)
{
    Window_Strandwright& main = Window_Strandwright::instance();
    auto* list = main.control<Listbox>("LB_Oligos");
    for (const auto& [name, sequence] : {std::pair{"zeta", "GGGGTTTT"}, {"alpha", "AAAACCCC"},
                                         {"beta", "CCCCAAAA"}})
        oligolisttest::addRow(main.OligoList(), {"1", "", name, sequence});
    // Scans column 2 for the name and gives -1 when no row carries it.
    const auto rowNamed = [&](const char* name) {
        for (int row = 0; row < list->ListCount(); ++row)
            if (list->Cell(row, 2) == name) return row;
        return -1;
    };
    // Clicks zeta's name cell, row 0 before the sort, to highlight it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(rowNamed("zeta"), 2)).center());
    QHeaderView* header = list->horizontalHeader();
    // Clicks the middle of column 2's header, which sorts the list by name.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + header->sectionSize(2) / 2,
                             header->height() / 2));
    // By name the order is alpha, beta, zeta, so zeta moves from row 0 to row 2.
    ASSERT_EQ(rowNamed("zeta"), 2);  // sorted by name: zeta moved to the end...
    ASSERT_EQ(list->ListIndex(), 2);  // ...and stays highlighted
    // The main window's selected row follows the highlight to its new place.
    EXPECT_EQ(main.Strandwright_OligoListBox_Selected_Row(), 2);

    EXPECT_FALSE(fw::runMenuCommand("Calculations_MeasureOligoConcentration"));
    // Zeta's sequence, not that of the oligo now at row 0, shows the command takes the highlighted
    // oligo after the sort.
    EXPECT_EQ(Window_CalculateOligoConcentration::instance()
                  .control<MW_EditField>("EF_Sequence")->Text(),
              "GGGGTTTT");
    EXPECT_TRUE(dialogs.messages().empty());
}

}  // namespace
