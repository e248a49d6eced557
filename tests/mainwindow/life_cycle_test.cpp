// Opening (restore and reloads), the save question on closing, and the Amplify files.
#include <QFileInfo>

#include <filesystem>

#include "controls/dna_sequence_field.h"
#include "main_window_fixture.h"

namespace mainwindowtest {
namespace {

TEST_F(MainWindowTest, OpenReloadsTheLastDatabaseAndTemplateWhenAsked)
{
    const std::string db = write("lab.text", line("1", "a", "AC", "q"));
    const std::string seq = write("template.txt", "ACG\nTTA\r\nG\n");
    GP::Load_last_used_oligo_database_on_start = true;
    GP::Load_last_used_template_sequence_on_start = true;
    GP::Last_used_oligo_database = db;
    GP::Last_used_template_sequence = seq;

    Window_Strandwright& w = window();
    EXPECT_EQ(w.windowTitle(), "lab.text");
    EXPECT_EQ(oligos().ListCount(), 1);
    EXPECT_FALSE(w.OligoListChanged());
    EXPECT_EQ(GP::QualityList, "\nq");
    auto* field = w.control<EF_DNA_Sequence>("EF_Sequence");
    EXPECT_EQ(field->Text(), "ACG\nTTA\nG\n");  // shown as the file has it
    EXPECT_EQ(field->Sequence(), "ACGTTAG");
    EXPECT_EQ(field->SequenceFile, QFileInfo(QString::fromStdString(seq)).absoluteFilePath());
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(MainWindowTest, OpenWithoutReloadsOrWithMissingFilesIsSilent)
{
    GP::Load_last_used_oligo_database_on_start = true;
    GP::Last_used_oligo_database = path("deleted.text");
    GP::Load_last_used_template_sequence_on_start = true;
    GP::Last_used_template_sequence = path("gone.txt");
    Window_Strandwright& w = window();
    EXPECT_EQ(oligos().ListCount(), 0);
    EXPECT_FALSE(w.OligoListChanged());
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(MainWindowTest, OpenRefusesSpecialFilesInPlaceOfTheLastOnesAtOnce)
{
    // Read plainly, either would hang every start of the program.
    GP::Load_last_used_oligo_database_on_start = true;
    GP::Last_used_oligo_database = fifo("lab.text");
    GP::Load_last_used_template_sequence_on_start = true;
    GP::Last_used_template_sequence = "/dev/zero";
    Window_Strandwright& w = window();
    EXPECT_EQ(oligos().ListCount(), 0);
    EXPECT_EQ(w.control<EF_DNA_Sequence>("EF_Sequence")->Text(), "");
    EXPECT_EQ(dialogs.messages(),
              (std::vector<std::string>{
                  "\"lab.text\" is not a regular file; the oligo list was not changed.",
                  "\"zero\" is not a regular file; the template sequence was not loaded."}));
}

TEST_F(MainWindowTest, CancelCloseAsksOnlyAboutUnsavedLists)
{
    Window_Strandwright& w = window();
    struct Case {
        const char* what;
        bool changed;
        bool hasRows;
        fw::DialogAnswer answer;
        bool staysOpen;
        bool changedAfter;
    };
    const Case cases[] = {
        {"unchanged: no question", false, true, fw::DialogAnswer::Cancel, false, false},
        {"don't save", true, true, fw::DialogAnswer::Alternate, false, false},
        {"cancel", true, true, fw::DialogAnswer::Cancel, true, true},
        {"save an empty list fails", true, false, fw::DialogAnswer::Action, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.shown.clear();
        removeAllRows();
        if (c.hasRows) addRow({"1", "", "a", "AC"});
        w.OligoList().setChanged(c.changed);
        dialogs.answers.push_back(c.answer);
        EXPECT_EQ(w.Event_CancelClose(false), c.staysOpen);
        EXPECT_EQ(w.OligoListChanged(), c.changedAfter);
        EXPECT_EQ(dialogs.shown.empty(), !c.changed);
        dialogs.answers.clear();
    }
    // Save with a current database writes it and lets the window close.
    const std::string db = write("db.text", line("1", "a", "AC"));
    w.OligoList().setChanged(false);  // the cases' list is dropped unasked
    open(db);
    setCell(0, OligoColumn::Name, "b");
    w.OligoList().setChanged(true);  // as the editor marks its edit
    dialogs.answers.push_back(fw::DialogAnswer::Action);
    EXPECT_FALSE(w.Event_CancelClose(true));
    EXPECT_EQ(read(db), line("1", "b", "AC"));
}

TEST_F(MainWindowTest, AmplifyExportsWriteOneLinePerOligo)
{
    Window_Strandwright& w = window();
    std::vector<std::string> cells(31);
    cells[0] = "12";
    cells[2] = "fw";
    cells[3] = "ACGT";
    cells[14] = "desc";
    addRow(cells);
    addRow({"", "", "", "GG"});

    struct Case {
        const char* item;
        QByteArray expected;
    };
    const Case cases[] = {
        {"Export_OligoListForAmplify", "ACGT\t#12 fw\nGG\t# \n"},
        {"Export_OligoListForAmplify3", "ACGT\t#12 fw\tdesc\nGG\t# \t\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const std::string target = path(c.item);
        dialogs.files.push_back(target);
        w.runMenuHandler(c.item);
        EXPECT_EQ(dialogs.shown.back().file.suggestedName, "Strandwright output.text");
        EXPECT_EQ(read(target), c.expected);
    }

    // The suitable oligos: none refuses before any dialog; one gives one line.
    dialogs.shown.clear();
    w.runMenuHandler("Export_SuitablePrimersForAmplify3");
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"Nothing to save!"});
    ASSERT_EQ(dialogs.shown.size(), 1u);
    w.control<Listbox>("LB_Suitable_Oligos")->AddRow({"7", "", "CCAT", "rev", "-"});
    dialogs.files.push_back(path("suitable.text"));
    w.runMenuHandler("Export_SuitablePrimersForAmplify3");
    EXPECT_EQ(read(path("suitable.text")), "CCAT\t#7 rev\t\n");
    EXPECT_FALSE(w.OligoListChanged());
}

TEST_F(MainWindowTest, AmplifyImportAsksOpenOrImportAndNeverMerges)
{
    Window_Strandwright& w = window();
    addRow({"1", "Q", "old", "AC"});
    const std::string file = write("amplify.text", "ACGT\t#12 fw\tdesc\tmore\nTTTT\n");

    dialogs.files.push_back(file);
    dialogs.answers.push_back(fw::DialogAnswer::Cancel);
    w.runMenuHandler("Import_Amplify3OligoList");
    EXPECT_EQ(oligos().ListCount(), 1);
    EXPECT_FALSE(w.OligoListChanged());

    dialogs.files.push_back(file);
    dialogs.answers.push_back(fw::DialogAnswer::Alternate);  // Import
    w.runMenuHandler("Import_Amplify3OligoList");
    ASSERT_EQ(oligos().ListCount(), 3);
    EXPECT_EQ(head(1), (std::vector<std::string>{"", "", "#12 fw", "ACGT"}));
    EXPECT_EQ(cell(1, OligoColumn::Description), "desc");
    EXPECT_EQ(head(2), (std::vector<std::string>{"", "", "", "TTTT"}));
    EXPECT_EQ(w.windowTitle(), "Strandwright");
    EXPECT_EQ(GP::QualityList, "");  // no pick-list merge

    // Open over the imported rows asks to save them first, as closing does.
    dialogs.files.push_back(file);
    dialogs.answers.push_back(fw::DialogAnswer::Action);     // Open
    dialogs.answers.push_back(fw::DialogAnswer::Alternate);  // Don't save
    w.runMenuHandler("Import_AmplifyOligoList");
    EXPECT_EQ(dialogs.messages().back(),
              "Do you want to save changes to your oligo list before opening \"amplify.text\"?");
    ASSERT_EQ(oligos().ListCount(), 2);
    EXPECT_EQ(cell(0, OligoColumn::Description), "");  // the plain variant does not read field 3
    EXPECT_EQ(w.windowTitle(), "amplify.text");
    EXPECT_FALSE(w.OligoListChanged());  // opened, not edited
}

}  // namespace
}  // namespace mainwindowtest

namespace mainwindowtest {
namespace {

TEST_F(MainWindowTest, CloseStoresTheWindowAndSettingsThatOpenRestores)
{
    const std::string prefsFile = path("Strandwright3Prefs.plist");
    GP::PreferenceFile = prefsFile;
    GP::prefs = std::make_unique<plist>(std::filesystem::path(prefsFile));
    {
        Window_Strandwright& w = window();
        w.setWindowTitle("gone.text");
        GP::Load_last_used_oligo_database_on_start = true;
        GP::Last_used_oligo_database = path("gone.text");
        w.Event_Close();
    }
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(prefsFile)));
    EXPECT_TRUE(GP::prefs->root().Exists("Window_Strandwright"));
    EXPECT_EQ(GP::prefs->root().GetString("Last_used_oligo_database"), path("gone.text"));

    // Reloading on, the database gone: the stored title stays and nothing is said.
    TearDown();
    GP::prefs = std::make_unique<plist>(std::filesystem::path(prefsFile));
    EXPECT_EQ(window().windowTitle(), "gone.text");
    EXPECT_TRUE(dialogs.messages().empty());

    // Reloading off: the title is the program's name whatever was stored.
    TearDown();
    GP::prefs = std::make_unique<plist>(std::filesystem::path(prefsFile));
    GP::Load_last_used_oligo_database_on_start = false;
    EXPECT_EQ(window().windowTitle(), "Strandwright");
}

}  // namespace
}  // namespace mainwindowtest
