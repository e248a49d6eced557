// Opening, importing, dropping, saving and exporting oligo lists through the window.
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "main_window_fixture.h"
#include "support/file_size_limit.h"
#include "support/run_events.h"

namespace mainwindowtest {
namespace {

TEST_F(MainWindowTest, OpenReplacesTheListAndMakesTheFileCurrent)
{
    const std::string first = write("first.text", line("1", "a", "AC") + line("2", "b", "GT"));
    const std::string second = write("Oligo database.text", line("9", "x", "ACGTACGT", "good"));
    open(first);
    ASSERT_EQ(oligos().ListCount(), 2);
    open(second);  // an opened list holds no change: replaced without a question

    Window_Strandwright& w = window();
    ASSERT_EQ(oligos().ListCount(), 1);
    EXPECT_EQ(head(0), (std::vector<std::string>{"9", "good", "x", "ACGTACGT"}));
    EXPECT_EQ(cell(0, OligoColumn::DeliveredAs), "");
    EXPECT_EQ(w.windowTitle(), "Oligo database.text");
    EXPECT_EQ(GP::Title_of_frontmost_Window, "Oligo database.text");
    EXPECT_EQ(w.CurrentOligoDataBase(), QString::fromStdString(second));
    EXPECT_EQ(GP::Last_used_oligo_database, second);
    EXPECT_EQ(text("ST_Oligos_in_List"), "Oligos in list: 1");
    EXPECT_FALSE(w.OligoListChanged());  // the list is the file: nothing to save
    EXPECT_EQ(GP::QualityList, "\ngood");  // the pick lists took the file's values
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(MainWindowTest, AnOpenedFileIsNoChangeToSave)
{
    // A FASTA file opened as an oligo list: quitting right after neither asks to
    // save nor rewrites the file as a database.
    QFile fixture(QStringLiteral(SW_TEST_DATA_DIR "/primers.fasta"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray fasta = fixture.readAll();
    const std::string file = write("primers.fasta", fasta);
    open(file);
    ASSERT_EQ(oligos().ListCount(), 4);

    EXPECT_FALSE(window().Event_CancelClose(true));  // closes
    EXPECT_EQ(dialogs.shown.size(), 1u);              // the open dialog only
    EXPECT_EQ(read(file), fasta);
}

TEST_F(MainWindowTest, ImportAppendsAndKeepsTheCurrentDatabase)
{
    open(write("base.text", line("1", "a", "AC")));
    window().OligoList().setChanged(false);
    dialogs.files.push_back(write("more.text", line("2", "b", "GT") + line("3", "c", "TT")));
    window().runMenuHandler("File_ImportOligoList");

    EXPECT_EQ(oligos().ListCount(), 3);
    EXPECT_EQ(cell(2, OligoColumn::Number), "3");
    EXPECT_EQ(window().windowTitle(), "base.text");
    EXPECT_EQ(GP::Last_used_oligo_database, path("base.text"));
    EXPECT_EQ(text("ST_Oligos_in_List"), "Oligos in list: 3");
    EXPECT_TRUE(window().OligoListChanged());
}

TEST_F(MainWindowTest, UnreadableFilesChangeNothing)
{
    const std::string good = write("good.text", line("1", "a", "AC"));
    open(good);
    window().OligoList().setChanged(false);
    QFile::remove(QString::fromStdString(good));  // the current database's file goes
    struct Case {
        const char* what;
        std::string file;
        std::string message;
    };
    const Case cases[] = {
        {"binary file", write("binary.text", QByteArray("1\t\0\tx", 5)),
         "\"binary.text\" is not a text file; the oligo list was not changed."},
        {"missing file", path("gone.text"),
         "Could not open \u201Cgone.text\u201D: No such file or directory. The oligo list was "
         "not changed."},
        {"the current database, deleted", good,
         "Could not open \u201Cgood.text\u201D: No such file or directory. The oligo list was "
         "not changed."},
        {"UTF-16 holding U+0000", write("utf16.text", QByteArray("\xFF\xFE" "1\0\t\0\0\0", 8)),
         "\"utf16.text\" is not a text file; the oligo list was not changed."},
        // UTF-16 that does not decode whole: no row gains a made-up character.
        {"UTF-16 of odd length", write("odd.text", QByteArray("\xFF\xFE" "1\0\t\0\n\0x", 9)),
         "\"odd.text\" is not valid UTF-16: it ends in half a character; the oligo list was "
         "not changed."},
        {"UTF-16 with half a character pair",
         write("half.text", QByteArray("\xFF\xFE" "1\0\t\0\0\xD8", 8)),
         "\"half.text\" is not valid UTF-16: it holds half of a character pair; the oligo "
         "list was not changed."},
        {"a link that loops", loop("loop.text"),
         "Could not open \u201Cloop.text\u201D: Too many levels of symbolic links. The oligo "
         "list was not changed."},
        // Read plainly, a pipe waits for a writer for ever and /dev/zero never ends.
        {"a named pipe", fifo("pipe.text"),
         "\"pipe.text\" is not a regular file; the oligo list was not changed."},
        {"an endless device", "/dev/zero",
         "\"zero\" is not a regular file; the oligo list was not changed."},
        {"a folder", dir.path().toStdString(),
         "\"" + QFileInfo(dir.path()).fileName().toStdString() +
             "\" is not a regular file; the oligo list was not changed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.shown.clear();
        GP::Last_used_oligo_database = path("other.text");
        open(c.file);
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages()[0], c.message);
        EXPECT_EQ(oligos().ListCount(), 1);
        EXPECT_EQ(window().windowTitle(), "good.text");
        EXPECT_FALSE(window().OligoListChanged());
        EXPECT_EQ(GP::Last_used_oligo_database, path("other.text"));  // no setting changed
    }
}

TEST_F(MainWindowTest, ReadsOldMacFilesAndWideLines)
{
    // CR line ends and Mac Roman text, as older Mac programs write their files.
    QByteArray mac = line("1", "caf\x8E", "ACGT");
    mac.replace('\n', '\r');
    QByteArray wide = line("2", "w", "GG");
    wide.chop(1);
    for (int i = 0; i < 9; ++i) wide += "\textra";
    open(write("mac.text", mac + wide + "\r"));
    ASSERT_EQ(oligos().ListCount(), 2);
    EXPECT_EQ(cell(0, OligoColumn::Name), "caf\xC3\xA9");
    EXPECT_EQ(oligos().ColumnCount(), 40);
    EXPECT_EQ(oligos().Cell(1, 35), "extra");  // fields beyond the 30th are kept too
}

TEST_F(MainWindowTest, OpenThenSaveKeepsEveryField)
{
    // A spreadsheet's export with columns of its own after the oligo row's 30.
    QByteArray text;
    for (int row = 0; row < 2; ++row) {
        QByteArray l = line(row == 0 ? "1" : "2", "n", "ACGT");
        l.chop(1);
        for (int field = 32; field <= 40; ++field) l += "\tc" + QByteArray::number(field);
        text += l + "\n";
    }
    const std::string file = write("wide.text", text);
    open(file);
    setCell(1, OligoColumn::Name, "renamed");
    window().runMenuHandler("File_SaveOligoList");
    text.replace("2\t\tn\t", "2\t\trenamed\t");
    EXPECT_EQ(read(file), text);
}

// An opened list is as wide as its own file: a wider file opened before it
// neither pads its saved lines nor shows empty columns, while an import into a
// list still widens it to keep the imported fields.
TEST_F(MainWindowTest, AnOpenedListTakesTheWidthOfItsOwnFile)
{
    QByteArray wide = line("1", "w", "GG");
    wide.chop(1);
    for (int field = 32; field <= 40; ++field) wide += "\tc" + QByteArray::number(field);
    const QByteArray database = line("2", "n", "ACGT") + line("3", "m", "TTGA");
    const QByteArray narrow = "4\t\tshort\tCC\n";
    const std::string wideFile = write("wide.text", wide + "\n");
    const std::string file = write("db.text", database);
    const std::string narrowFile = write("narrow.text", narrow);

    open(wideFile);
    ASSERT_EQ(oligos().ColumnCount(), 40);
    open(file);
    EXPECT_EQ(oligos().ColumnCount(), 31);
    window().OligoList().setChanged(true);
    window().runMenuHandler("File_SaveOligoList");
    EXPECT_EQ(read(file), database);

    // Never narrower than the oligo row, whatever the file holds.
    open(narrowFile);
    EXPECT_EQ(oligos().ColumnCount(), 31);

    // Rows imported from a wider file widen the list; those opened after it do not.
    dialogs.files.push_back(wideFile);
    window().runMenuHandler("File_ImportOligoList");
    EXPECT_EQ(oligos().ColumnCount(), 40);
    EXPECT_EQ(oligos().Cell(1, 39), "c40");
    window().OligoList().setChanged(false);
    open(file);
    EXPECT_EQ(oligos().ColumnCount(), 31);

    // An Amplify list gives the oligo row's columns, however many fields its
    // lines hold: imported, then opened and saved under a new name.
    QByteArray amplify = "ACGT\tfw\tdesc";
    for (int field = 4; field <= 35; ++field) amplify += "\tx";
    const std::string amplifyFile = write("amplify.txt", amplify + "\n");
    for (const fw::DialogAnswer answer : {fw::DialogAnswer::Alternate, fw::DialogAnswer::Action}) {
        dialogs.files.push_back(amplifyFile);
        dialogs.answers = {answer, fw::DialogAnswer::Alternate};  // not saved before opening
        window().runMenuHandler("Import_Amplify3OligoList");
        EXPECT_EQ(oligos().ColumnCount(), 31);
    }
    ASSERT_EQ(window().CurrentOligoDataBase(), QString::fromStdString(amplifyFile));
    dialogs.files.push_back(path("amplify.text"));
    window().runMenuHandler("File_SaveOligoList");
    EXPECT_EQ(read(path("amplify.text")), "\t\tfw\tACGT" + QByteArray(11, '\t') + "desc" +
                                              QByteArray(16, '\t') + "\n");
}

// The fields past the oligo row's are data only, as its own hidden columns are:
// a wider file, opened or imported, shows no further columns, and Number, Name
// and Sequence keep their widths.
TEST_F(MainWindowTest, AWiderFileShowsOnlyTheOligoRowsColumns)
{
    QByteArray wide = line("1", "alpha", "ACGTACGTACGT");
    wide.chop(1);
    for (int field = 32; field <= 40; ++field) wide += "\tc" + QByteArray::number(field);
    const std::string wideFile = write("wide.text", wide + "\n" + wide + "\n");
    const std::string file = write("db.text", line("2", "beta", "ACGT"));
    const auto widths = [] {
        std::vector<int> shown;
        for (int column = 0; column < oligos().ColumnCount(); ++column)
            shown.push_back(oligos().ColumnWidth(column));
        return shown;
    };
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window(), 10000));
    open(file);
    std::vector<int> expected = widths();
    ASSERT_EQ(expected.size(), 31u);
    ASSERT_GT(expected[col(OligoColumn::Number)], 0);
    expected.resize(40, 0);
    for (const bool imported : {false, true}) {
        SCOPED_TRACE(imported ? "imported" : "opened");
        dialogs.files.push_back(wideFile);
        window().runMenuHandler(imported ? "File_ImportOligoList" : "File_OpenOligoList");
        ASSERT_EQ(oligos().ColumnCount(), 40);
        EXPECT_EQ(widths(), expected);
        QScrollBar* scrollBar = oligos().horizontalScrollBar();
        EXPECT_TRUE(fw::RunEventsUntil([&] { return scrollBar->maximum() == 0; }, 10000))
            << "a horizontal scroll bar of " << scrollBar->maximum() << " pixels";
        window().OligoList().setChanged(false);
        open(file);
    }
}

TEST_F(MainWindowTest, AUtf8MarkLeavesTheMacRomanLinesOfAFileReadable)
{
    // A spreadsheet's UTF-8 file with one line pasted in from an older Mac file.
    const std::string file = write("marked.text", QByteArray("\xEF\xBB\xBF" "1\t\tcaf\xC3\xA9\n"
                                                             "2\t\tMac \x8E\xA5\xD0\n"));
    open(file);
    ASSERT_EQ(oligos().ListCount(), 2);
    EXPECT_EQ(cell(0, OligoColumn::Name), "caf\xC3\xA9");
    EXPECT_EQ(cell(1, OligoColumn::Name), "Mac \xC3\xA9\xE2\x80\xA2\xE2\x80\x93");  // "Mac é•–"
}

TEST_F(MainWindowTest, DroppedFilesOpenInTurnAndShowTheLongestOligo)
{
    const std::string a = write("a.text", line("1", "a", "ACGTNN", "q1"));
    const std::string b = write("b.text", line("2", "b", "ACGTACGTAC") + line("3", "c", "xx"));
    window().LB_Oligos_DropObject({a, b});
    EXPECT_EQ(oligos().ListCount(), 2);
    EXPECT_EQ(window().windowTitle(), "b.text");
    EXPECT_EQ(text("ST_Oligos_in_List"), "Oligos in list: 2   (longest oligo: 10 nts)");
    EXPECT_EQ(GP::QualityList, "\nq1");       // each file's values were merged
    EXPECT_TRUE(GP::Last_used_oligo_database.empty());  // a drop is not an Open

    // A drop of a file that is refused changes nothing: neither the list nor the
    // results of the last check nor the count line.
    auto* suitable = window().control<Listbox>("LB_Suitable_Oligos");
    suitable->AddRow({"2", "", "ACGT", "b", "+"});
    window().control<QLabel>("ST_Oligos_in_List")->setText("shown before");
    window().LB_Oligos_DropObject({write("binary.text", QByteArray("1\t\0\tx", 5))});
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{
                                      "\"binary.text\" is not a text file; the oligo list "
                                      "was not changed."});
    EXPECT_EQ(oligos().ListCount(), 2);
    EXPECT_EQ(suitable->ListCount(), 1);
    EXPECT_EQ(text("ST_Oligos_in_List"), "shown before");
    EXPECT_EQ(window().windowTitle(), "b.text");
}

TEST_F(MainWindowTest, SaveWritesTheCurrentDatabaseAtomically)
{
    const std::string file = write("db.text", line("1", "a", "AC"));
    open(file);
    setCell(0, OligoColumn::Name, "renamed");
    window().runMenuHandler("File_SaveOligoList");

    EXPECT_EQ(read(file), line("1", "renamed", "AC"));
    EXPECT_FALSE(window().OligoListChanged());
    EXPECT_EQ(window().CurrentOligoDataBase(), QString::fromStdString(file));
    EXPECT_TRUE(dialogs.shown.size() == 1);  // only the open dialog: Save asked nothing
    // The settings were saved with the file's path as the last-used database.
    plist saved{std::filesystem::path(GP::PreferenceFile)};
    EXPECT_EQ(saved.root().GetString("Last_used_oligo_database"), file);
}

// A list opened from a file in another format is never rewritten in the database
// format unasked: Save asks for a file name, offering the old name with the
// database's ending, and the old file stays unless it is chosen.
TEST_F(MainWindowTest, SaveNeverRewritesAFileOfAnotherFormatUnasked)
{
    Window_Strandwright& w = window();
    const QByteArray amplify = "ACGT\t#601 amp3-one\tdescription one\nTTGG\t#602 two\t\n";
    const QByteArray fasta = ">fw\nACGTACGT\n>rev\nTTGGCCAA\n";
    const QByteArray plain = "ACGT\nTTTT\n";
    struct Case {
        const char* what;
        const char* name;
        QByteArray bytes;
        std::function<void(const std::string&)> openIt;
    };
    const Case cases[] = {
        {"Amplify 3 list, Import answered Open", "amp3.txt", amplify,
         [&](const std::string& file) {
             dialogs.files.push_back(file);
             dialogs.answers.push_back(fw::DialogAnswer::Action);
             w.runMenuHandler("Import_Amplify3OligoList");
         }},
        {"FASTA file opened as a list", "primers.fasta", fasta,
         [&](const std::string& file) { open(file); }},
        {"sequences one a line, dropped on the list", "seqs", plain,
         [&](const std::string& file) { w.LB_Oligos_DropObject({file}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = write(c.name, c.bytes);
        c.openIt(file);
        ASSERT_EQ(w.CurrentOligoDataBase(), QString::fromStdString(file));
        setCell(0, OligoColumn::Name, "edited");
        w.OligoList().setChanged(true);

        // Ctrl+S asks for a name; cancelled, nothing is written.
        dialogs.shown.clear();
        w.runMenuHandler("File_SaveOligoList");
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].kind, "save");
        const QString base = QFileInfo(QString::fromLatin1(c.name)).completeBaseName();
        EXPECT_EQ(dialogs.shown[0].file.suggestedName, (base + ".text").toStdString());
        EXPECT_EQ(dialogs.shown[0].file.directory, dir.path().toStdString());
        EXPECT_EQ(read(file), c.bytes);
        EXPECT_TRUE(w.OligoListChanged());

        // The close prompt's Save asks the same; cancelled, the window stays open.
        dialogs.answers.push_back(fw::DialogAnswer::Action);
        EXPECT_TRUE(w.Event_CancelClose(false));
        EXPECT_EQ(read(file), c.bytes);

        // A new name: the list goes there, the old file is left, and from then on
        // Save writes the new file without asking.
        const std::string target = path((base + ".text").toLatin1().constData());
        dialogs.files.push_back(target);
        w.runMenuHandler("File_SaveOligoList");
        EXPECT_EQ(read(file), c.bytes);
        EXPECT_EQ(w.CurrentOligoDataBase(), QString::fromStdString(target));
        dialogs.shown.clear();
        setCell(0, OligoColumn::Name, "again");
        w.runMenuHandler("File_SaveOligoList");
        EXPECT_TRUE(dialogs.shown.empty());
        EXPECT_TRUE(read(target).contains("again"));
    }

    // Choosing the old file itself (the dialog confirms the replacement) writes it.
    const std::string file = write("again.txt", amplify);
    cases[0].openIt(file);
    dialogs.files.push_back(file);
    w.runMenuHandler("File_SaveOligoList");
    EXPECT_TRUE(read(file).startsWith("\t\t#601 amp3-one\tACGT\t"));
}

TEST_F(MainWindowTest, SaveAsAsksForAFileAndRefusesEmptyLists)
{
    Window_Strandwright& w = window();
    // No current database: Save behaves as Save As; a cancelled dialog saves nothing.
    w.runMenuHandler("File_SaveOligoList");
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].kind, "save");  // the dialog comes first
    EXPECT_EQ(dialogs.shown[0].file.suggestedName, "Oligo database.text");
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"Nothing to save!"});
    EXPECT_TRUE(w.CurrentOligoDataBase().isEmpty());

    addRow({"5", "", "n", "GATTACA"});
    w.OligoList().setChanged(true);
    dialogs.files.push_back(std::nullopt);
    w.runMenuHandler("File_SaveOligoListAs");
    EXPECT_TRUE(w.CurrentOligoDataBase().isEmpty());
    EXPECT_TRUE(w.OligoListChanged());

    const std::string target = path("new.text");
    dialogs.files.push_back(target);
    w.runMenuHandler("File_SaveOligoListAs");
    EXPECT_FALSE(w.OligoListChanged());
    EXPECT_EQ(w.windowTitle(), "new.text");
    EXPECT_EQ(GP::Last_used_oligo_database, target);
    EXPECT_EQ(read(target), line("5", "n", "GATTACA"));
}

// Deleting every row is a change like any other: Save, and the Save of the
// question before closing, write the list, whose file then holds no row.
TEST_F(MainWindowTest, AListWhoseEveryRowWasDeletedIsSaved)
{
    const QByteArray rows = line("1", "a", "AC") + line("2", "b", "GG") + line("3", "c", "TT");
    const char* const closing = "Do you want to save changes to your oligo list before closing?";
    const struct {
        const char* what;
        std::function<void()> save;
        int questions;
    } ways[] = {
        {"File > Save", [] { window().runMenuHandler("File_SaveOligoList"); }, 0},
        {"Save before closing",
         [this] {
             dialogs.answers = {fw::DialogAnswer::Action};
             EXPECT_FALSE(window().Event_CancelClose(false));  // the window closes
         },
         1},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        window().OligoList().setChanged(false);  // the last round's list goes unasked
        const std::string file = write("db.text", rows);
        open(file);
        ASSERT_EQ(oligos().ListCount(), 3);
        for (int n = 0; n < 3; ++n) {
            oligos().SetListIndex(0);
            window().LB_Oligos_CellClick(0, 0, 0, 0);
            window().runMenuHandler("Oligo_Delete");
        }
        ASSERT_EQ(oligos().ListCount(), 0);
        ASSERT_TRUE(window().OligoListChanged());
        dialogs.shown.clear();
        way.save();
        EXPECT_EQ(testsupport::saveQuestions(dialogs, closing), way.questions);
        EXPECT_EQ(dialogs.messages().size(), std::size_t(way.questions));  // no other message
        EXPECT_EQ(read(file), QByteArray());
        EXPECT_FALSE(window().OligoListChanged());
        EXPECT_EQ(window().windowTitle(), "db.text");
    }
}

// A file of no bytes (what that save writes) is a list of no rows: it opens as
// none and a Save leaves it as it is; imported, it adds none and changes nothing.
TEST_F(MainWindowTest, AFileOfNoBytesIsAListOfNoRows)
{
    const std::string empty = write("empty.text", QByteArray());
    open(empty);
    EXPECT_EQ(oligos().ListCount(), 0);
    EXPECT_FALSE(window().OligoListChanged());
    window().runMenuHandler("File_SaveOligoList");
    EXPECT_EQ(read(empty), QByteArray());

    open(write("three.text", line("1", "a", "AC") + line("2", "b", "GG") + line("3", "c", "TT")));
    window().OligoList().setChanged(false);
    dialogs.files.push_back(empty);
    window().runMenuHandler("File_ImportOligoList");
    EXPECT_EQ(oligos().ListCount(), 3);
    EXPECT_FALSE(window().OligoListChanged());
    EXPECT_EQ(window().windowTitle(), "three.text");
}

TEST_F(MainWindowTest, AFailedSaveIsReportedAndNotTakenForASave)
{
    Window_Strandwright& w = window();
    addRow({"5", "", "n", "GATTACA"});
    const struct {
        const char* what;
        std::string file;
        const char* message;
    } cases[] = {
        {"no such folder", path("no/such/folder/db.text"),
         "Could not save \u201Cdb.text\u201D: No such file or directory. No file was written."},
        // A link that names itself leads to no file: it stays the link it is.
        {"a link that loops", loop("loop.text"),
         "Could not save \u201Cloop.text\u201D: Too many levels of symbolic links. No file was "
         "written."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.shown.clear();
        w.OligoList().setChanged(true);
        dialogs.files.push_back(c.file);
        w.runMenuHandler("File_SaveOligoListAs");
        EXPECT_EQ(dialogs.messages(), std::vector<std::string>{c.message});
        EXPECT_TRUE(w.OligoListChanged());
        EXPECT_EQ(w.windowTitle(), "Strandwright");
        EXPECT_TRUE(w.CurrentOligoDataBase().isEmpty());
    }
    EXPECT_TRUE(QFileInfo(QString::fromStdString(path("loop.text"))).isSymLink());
}

// A save onto something that is not a regular file (a named pipe, a device, a
// link to one) would put a plain file in its place: every save refuses it with
// the file's name, and it stays what it was.
TEST_F(MainWindowTest, SavesRefuseATargetThatIsNotARegularFile)
{
    Window_Strandwright& w = window();
    addRow({"5", "", "n", "GATTACA"});
    w.control<Listbox>("LB_Suitable_Oligos")->AddRow({"1", "", "ACG", "fw", "+"});
    std::vector<std::string> targets = {fifo("pipe.text"), path("link.text")};
    ASSERT_EQ(symlink(targets[0].c_str(), targets[1].c_str()), 0);
    // A device node of the test's own (never the system's /dev/null, which a save
    // that is not refused would replace), where the system lets it make one (root).
    if (mknod(path("device.text").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        targets.push_back(path("device.text"));
    struct stat before {};
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        ASSERT_EQ(stat(target.c_str(), &before), 0);
        const std::string message = "Could not save \u201C" +
                                    std::filesystem::path(target).filename().string() +
                                    "\u201D: Not a regular file. The file on disk was not changed.";
        for (const char* command :
             {"File_SaveOligoListAs", "Export_OligoListForAmplify", "File_ExportSuitableOligos"}) {
            SCOPED_TRACE(command);
            dialogs.shown.clear();
            w.OligoList().setChanged(true);
            dialogs.files.push_back(target);
            w.runMenuHandler(command);
            EXPECT_EQ(dialogs.messages(), std::vector<std::string>{message});
        }
        EXPECT_TRUE(w.OligoListChanged());
        EXPECT_EQ(w.windowTitle(), "Strandwright");
        struct stat after {};
        ASSERT_EQ(stat(target.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_rdev, before.st_rdev);
    }
    EXPECT_TRUE(QFileInfo(QString::fromStdString(path("link.text"))).isSymLink());
}

// A save that does not reach the disk whole (the disk is full) is no save: the
// user reads which file and why, the file keeps its rows, the list still counts as
// changed, and the close prompt's save does not let the window close over it.
TEST_F(MainWindowTest, ASaveOnAFullDiskKeepsTheFileAndTheChanges)
{
    const QByteArray rows = line("1", "a", "AC") + line("2", "b", "GG") + line("3", "c", "TT");
    const std::string file = write("db.text", rows);
    const std::string exported = write("export.text", rows);
    open(file);
    setCell(0, OligoColumn::Name, "renamed");
    window().OligoList().setChanged(true);
    dialogs.shown.clear();
    const std::string message = "Could not save \u201Cdb.text\u201D: File too large. The file "
                                "on disk was not changed.";
    {
        testsupport::FileSizeLimit fullDisk(16);  // the disk takes 16 more bytes
        window().runMenuHandler("File_SaveOligoList");
        EXPECT_EQ(dialogs.messages(), std::vector<std::string>{message});
        EXPECT_TRUE(window().OligoListChanged());

        dialogs.shown.clear();
        dialogs.answers = {fw::DialogAnswer::Action};  // the close prompt: Save
        EXPECT_TRUE(window().Event_CancelClose(false));  // the window stays
        EXPECT_EQ(dialogs.messages().back(), message);

        // The exports say the same of their files.
        dialogs.shown.clear();
        dialogs.files.push_back(exported);
        window().runMenuHandler("Export_OligoListForAmplify");
        EXPECT_EQ(dialogs.messages(),
                  std::vector<std::string>{"Could not save \u201Cexport.text\u201D: File too "
                                           "large. The file on disk was not changed."});
    }
    EXPECT_EQ(read(file), rows);
    EXPECT_EQ(read(exported), rows);
    EXPECT_EQ(QDir(dir.path()).entryList({"*.text*"}, QDir::Files | QDir::Hidden),
              (QStringList{"db.text", "export.text"}));
}

TEST_F(MainWindowTest, ExportOfSuitableOligosChangesNoWindowState)
{
    Window_Strandwright& w = window();
    auto* suitable = w.control<Listbox>("LB_Suitable_Oligos");
    const std::string target = path("Suitable oligos.txt");
    dialogs.files.push_back(target);
    w.runMenuHandler("File_ExportSuitableOligos");
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"Nothing to save!"});
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(target)));

    suitable->AddRow({"1", "", "ACG", "fw", "+", "5", "100", "60", "1"});
    dialogs.files.push_back(target);
    w.runMenuHandler("File_ExportSuitableOligos");
    EXPECT_EQ(dialogs.shown.back().kind, "save");
    EXPECT_EQ(dialogs.shown.back().file.suggestedName, "Suitable oligos.txt");
    EXPECT_EQ(read(target), "1\t\tACG\tfw\t+\t5\t100\t60\t1\n");
    EXPECT_EQ(w.windowTitle(), "Strandwright");
    EXPECT_FALSE(w.OligoListChanged());
    EXPECT_TRUE(w.CurrentOligoDataBase().isEmpty());
}

}  // namespace
}  // namespace mainwindowtest
