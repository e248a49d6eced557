// A Save never replaces unasked what someone else saved in the list's file since
// the list read or wrote it: another copy of the program on the same file, here a
// second document, saves its own edit first.
#include <fcntl.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <functional>
#include <optional>
#include <variant>

#include "main_window_fixture.h"
#include "support/shared_folder.h"

namespace mainwindowtest {
namespace {

const char* const kChanged = "\u201C%1\u201D was changed on disk since the oligo list was "
                             "opened or saved. Do you want to replace it with the oligo list?";
const char* const kRemoved = "\u201C%1\u201D was removed from disk since the oligo list was "
                             "opened or saved. Do you want to save the oligo list there again?";

std::string named(const char* question, const char* name)
{
    return QString::fromUtf8(question).arg(QString::fromLatin1(name)).toStdString();
}

struct SaveOverChangesTest : MainWindowTest {
    QByteArray stored = line("1", "a", "ACGT") + line("2", "b", "GGCC");
    // Each copy's edit keeps the file's size.
    QByteArray ours = line("1", "a", "ACGT") + line("2", "B", "GGCC");
    QByteArray theirs = line("1", "A", "ACGT") + line("2", "b", "GGCC");
    std::string db;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        db = write("db.text", stored);
    }

    // The window's list opened on `file`, its second row renamed: a change to save.
    void openAndEdit(const std::string& file)
    {
        open(file);
        ASSERT_EQ(window().windowTitle(), QFileInfo(QString::fromStdString(file)).fileName());
        document().writeRow(document().rowId(1), {{OligoColumn::Name, "B"}});
        ASSERT_TRUE(window().OligoListChanged());
    }
    // Another copy of the program, which read `file` as the window did, saves its
    // own edit of the first row there.
    static void anotherCopySaves(const std::string& file, OligoListDocument& copy)
    {
        OligoListDocument::FileRows rows = OligoListDocument::read(QString::fromStdString(file));
        ASSERT_TRUE(rows);
        copy.open(std::move(rows));
        copy.writeRow(copy.rowId(0), {{OligoColumn::Name, "A"}});
        ASSERT_TRUE(copy.save(QString::fromStdString(file)));
    }
    // The list of db.text as stored, opened and edited, while another copy that
    // read it too saves its own edit there (with `copy`).
    void editedWhileAnotherCopySaves(OligoListDocument& copy)
    {
        document().setChanged(false);  // the last round's list goes unasked
        write("db.text", stored);
        openAndEdit(db);
        anotherCopySaves(db, copy);
    }
    // The caution shown about the list's file, checked for its buttons: Replace (or
    // Save for a file removed), Save As, and Cancel as the default.
    static void expectQuestion(const fw::ScriptedDialogs::Shown& shown, const std::string& text,
                               const char* action)
    {
        EXPECT_EQ(shown.kind, "dialog");
        EXPECT_EQ(shown.text, text);
        EXPECT_EQ(shown.dialog.actionCaption, action);
        EXPECT_EQ(shown.dialog.alternateCaption, "Save As\u2026");
        EXPECT_EQ(shown.dialog.cancelCaption, "Cancel");
        EXPECT_TRUE(shown.dialog.cancelIsDefault);
    }
};

TEST_F(SaveOverChangesTest, ASaveOverAnotherCopysSaveAsksFirstAndDoesAsAnswered)
{
    const struct {
        const char* what;
        std::variant<fw::DialogAnswer, fw::DialogKey> answer;
        QByteArray inFile;  // db.text afterwards
        bool saved;
    } answers[] = {
        {"Cancel", fw::DialogAnswer::Cancel, theirs, false},
        {"Return (Cancel is the default)", fw::DialogKey::Return, theirs, false},
        {"Replace", fw::DialogAnswer::Action, ours, true},
        {"Save As", fw::DialogAnswer::Alternate, theirs, true},
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(a.what);
        dialogs.files.clear();
        QFile::remove(QString::fromStdString(path("elsewhere.text")));
        OligoListDocument copy;
        editedWhileAnotherCopySaves(copy);
        dialogs.shown.clear();
        dialogs.answers = {a.answer};
        dialogs.files = {path("elsewhere.text")};
        window().runMenuHandler("File_SaveOligoList");

        ASSERT_FALSE(dialogs.shown.empty());
        expectQuestion(dialogs.shown[0], named(kChanged, "db.text"), "Replace");
        EXPECT_EQ(read(db), a.inFile);
        EXPECT_EQ(window().OligoListChanged(), !a.saved);
        const bool elsewhere = std::holds_alternative<fw::DialogAnswer>(a.answer) &&
                               std::get<fw::DialogAnswer>(a.answer) == fw::DialogAnswer::Alternate;
        if (elsewhere) {  // the save dialog, offering the list's own name and folder
            ASSERT_EQ(dialogs.shown.size(), 2u);
            EXPECT_EQ(dialogs.shown[1].kind, "save");
            EXPECT_EQ(dialogs.shown[1].file.suggestedName, "db.text");
            EXPECT_EQ(dialogs.shown[1].file.directory, dir.path().toStdString());
            EXPECT_EQ(read(path("elsewhere.text")), ours);
            EXPECT_EQ(window().windowTitle(), "elsewhere.text");
        } else {
            EXPECT_EQ(dialogs.shown.size(), 1u);
            EXPECT_EQ(read(path("elsewhere.text")), "<missing>");
            EXPECT_EQ(window().windowTitle(), "db.text");
        }
        // What the list wrote is what it now knows: the next Save asks nothing.
        if (a.saved) {
            document().writeRow(document().rowId(0), {{OligoColumn::Name, "again"}});
            dialogs.shown.clear();
            window().runMenuHandler("File_SaveOligoList");
            EXPECT_EQ(dialogs.messages(), std::vector<std::string>{});
            EXPECT_FALSE(window().OligoListChanged());
        }
    }
}

// The file's bytes decide: rewritten in its place with as many bytes and its old
// time put back, it still counts as changed; written anew with the same bytes (a
// copy saving what it read, a file renamed over it), it does not.
TEST_F(SaveOverChangesTest, TheFilesBytesDecideWhetherItChanged)
{
    const struct {
        const char* what;
        std::function<void(const std::string&)> change;
        bool asked;
    } ways[] = {
        {"nothing", [](const std::string&) {}, false},
        {"the same bytes saved by another copy",
         [](const std::string& file) {
             OligoListDocument copy;
             copy.open(OligoListDocument::read(QString::fromStdString(file)));
             ASSERT_TRUE(copy.save(QString::fromStdString(file)));
         },
         false},
        {"as many other bytes in its place, its time put back",
         [this](const std::string& file) {
             struct stat before {};
             ASSERT_EQ(::stat(file.c_str(), &before), 0);
             QFile f(QString::fromStdString(file));
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));  // the same file, not a new one
             ASSERT_EQ(theirs.size(), stored.size());
             f.write(theirs);
             f.close();
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
         },
         true},
        {"removed", [](const std::string& file) { ASSERT_TRUE(QFile::remove(QString::fromStdString(file))); },
         true},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        document().setChanged(false);
        write("db.text", stored);
        openAndEdit(db);
        way.change(db);
        dialogs.shown.clear();
        dialogs.answers = {fw::DialogAnswer::Cancel};
        window().runMenuHandler("File_SaveOligoList");
        const bool removed = std::string(way.what) == "removed";
        if (way.asked) {
            ASSERT_EQ(dialogs.shown.size(), 1u);
            expectQuestion(dialogs.shown[0], named(removed ? kRemoved : kChanged, "db.text"),
                           removed ? "Save" : "Replace");
            EXPECT_TRUE(window().OligoListChanged());
        } else {
            EXPECT_EQ(dialogs.messages(), std::vector<std::string>{});
            EXPECT_EQ(read(db), ours);
            EXPECT_FALSE(window().OligoListChanged());
        }
    }
    // Answered Save, the removed file is written again.
    dialogs.shown.clear();
    dialogs.answers = {fw::DialogAnswer::Action};
    window().runMenuHandler("File_SaveOligoList");
    EXPECT_EQ(read(db), ours);
    EXPECT_FALSE(window().OligoListChanged());
}

// The Save of the question before the list is replaced asks too, and its Cancel
// keeps the list (nothing written, nothing opened); Save As to another file asks
// nothing new; a list opened from an Amplify file is asked about when that file
// is chosen to save over.
TEST_F(SaveOverChangesTest, EverySaveOntoTheListsChangedFileAsks)
{
    const std::string other = write("other.text", line("9", "x", "TTTT"));
    const std::string changed = named(kChanged, "db.text");
    const std::string beforeOpening =
        "Do you want to save changes to your oligo list before opening \"other.text\"?";
    for (const fw::DialogAnswer answer : {fw::DialogAnswer::Cancel, fw::DialogAnswer::Action}) {
        const bool replace = answer == fw::DialogAnswer::Action;
        SCOPED_TRACE(replace ? "Replace" : "Cancel");
        OligoListDocument copy;
        editedWhileAnotherCopySaves(copy);
        dialogs.shown.clear();
        dialogs.answers = {fw::DialogAnswer::Action, answer};  // Save, then the answer
        open(other);
        EXPECT_EQ(dialogs.messages(), (std::vector<std::string>{beforeOpening, changed}));
        EXPECT_EQ(read(db), replace ? ours : theirs);
        EXPECT_EQ(window().windowTitle(), replace ? "other.text" : "db.text");
        EXPECT_EQ(window().OligoListChanged(), !replace);
    }

    // Save As onto another file.
    write("db.text", stored);
    openAndEdit(db);
    OligoListDocument copy;
    anotherCopySaves(db, copy);
    dialogs.shown.clear();
    dialogs.files = {path("copy.text")};
    window().runMenuHandler("File_SaveOligoListAs");
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{});
    EXPECT_EQ(read(path("copy.text")), ours);
    EXPECT_EQ(read(db), theirs);

    // An Amplify list, changed on disk, chosen in Save's dialog.
    const std::string amplify = write("amplify.txt", "ACGT\tone\nGGCC\ttwo\n");
    dialogs.files = {amplify};
    dialogs.answers = {fw::DialogAnswer::Action};  // Open, not import
    window().runMenuHandler("Import_AmplifyOligoList");
    ASSERT_EQ(window().windowTitle(), "amplify.txt");
    write("amplify.txt", "ACGT\tone\nGGCC\ttwo\nTTTT\tthree\n");
    document().writeRow(document().rowId(0), {{OligoColumn::Name, "uno"}});
    dialogs.shown.clear();
    dialogs.files = {amplify};
    dialogs.answers = {fw::DialogAnswer::Cancel};
    window().runMenuHandler("File_SaveOligoList");
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{named(kChanged, "amplify.txt")});
    EXPECT_EQ(read(amplify), "ACGT\tone\nGGCC\ttwo\nTTTT\tthree\n");
    EXPECT_TRUE(window().OligoListChanged());
}

// The file on disk is compared with what the list knew of it at the last moment,
// with the new list written, just before it would take the file's place. While the
// question waits, nothing of the new list stands beside the file (a question left
// standing, a kill or a logout then would leave it there for good): Cancel leaves
// the folder as it was and the list unsaved, Replace saves it.
TEST_F(SaveOverChangesTest, NothingOfTheNewListStandsBesideTheFileWhileTheSaveAsks)
{
    // The folder's files but the list and the preferences (which a Save writes).
    const auto beside = [&] {
        std::vector<std::string> names;
        for (const QFileInfo& file : QDir(dir.path()).entryInfoList(QDir::Files | QDir::Hidden)) {
            const bool listOrPreferences = file.fileName() == "db.text" ||
                                         file.filePath().toStdString() == GP::PreferenceFile;
            if (!listOrPreferences) names.push_back(file.fileName().toStdString());
        }
        return names;
    };
    for (const fw::DialogAnswer answer : {fw::DialogAnswer::Cancel, fw::DialogAnswer::Action}) {
        const bool replace = answer == fw::DialogAnswer::Action;
        SCOPED_TRACE(replace ? "Replace" : "Cancel");
        OligoListDocument copy;
        editedWhileAnotherCopySaves(copy);
        std::optional<std::vector<std::string>> whileAsked;
        dialogs.shown.clear();
        dialogs.answers = {answer};
        dialogs.whenAsked = [&](const fw::ScriptedDialogs::Shown&) {
            whileAsked = beside();
            EXPECT_EQ(read(db), theirs);
        };
        window().runMenuHandler("File_SaveOligoList");
        dialogs.whenAsked = nullptr;
        EXPECT_EQ(dialogs.messages(), std::vector<std::string>{named(kChanged, "db.text")});
        EXPECT_EQ(whileAsked, std::vector<std::string>{});
        EXPECT_EQ(read(db), replace ? ours : theirs);
        EXPECT_EQ(beside(), std::vector<std::string>{});
        EXPECT_EQ(window().OligoListChanged(), !replace);
    }
}

// A member of the lab saves the list root made in the lab's shared folder: the new
// file could keep the lab's group, the mode and the access-control list but not
// root's ownership, so the Save asks first (Replace, Save As, Cancel the default),
// nothing of the new list standing beside the file meanwhile; Cancel leaves the
// file as it was and the list unsaved, Replace saves it still shared with the lab.
TEST_F(SaveOverChangesTest, ALabMembersSaveAsksBeforeTheSharedListChangesHands)
{
    using namespace testsupport;
    const SharedFolder shared("oligos.txt", stored.toStdString());
    const char* const listed = "u::rw-,u:4303:rw-,g::rw-,m::rw-,o::---";
    if (!setAccessList(shared.file, listed))
        GTEST_SKIP() << "the file system of " << shared.file
                     << " holds no access-control list: " << std::strerror(errno);
    GP::prefs.reset();  // the settings' own folder is root's alone
    const std::string question = "\u201Coligos.txt\u201D would not stay as others may share "
                                 "it: a new file in its place would not keep its owner "
                                 "\u201Croot\u201D.";
    for (const fw::DialogAnswer answer : {fw::DialogAnswer::Cancel, fw::DialogAnswer::Action}) {
        const bool replace = answer == fw::DialogAnswer::Action;
        SCOPED_TRACE(replace ? "Replace" : "Cancel");
        openAndEdit(shared.file.string());
        dialogs.shown.clear();
        dialogs.answers = {answer};
        std::vector<std::string> whileAsked;
        dialogs.whenAsked = [&](const fw::ScriptedDialogs::Shown&) {
            whileAsked = shared.entries();
        };
        {
            const ActingAsLabMember member;
            ASSERT_TRUE(member.ok());
            window().runMenuHandler("File_SaveOligoList");
        }
        dialogs.whenAsked = nullptr;
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, question);
        // Nothing of the new list beside the file while the question waits.
        EXPECT_EQ(whileAsked, std::vector<std::string>{"oligos.txt"});
        EXPECT_EQ(dialogs.shown[0].dialog.actionCaption, "Replace");
        EXPECT_EQ(dialogs.shown[0].dialog.alternateCaption, "Save As\u2026");
        EXPECT_TRUE(dialogs.shown[0].dialog.cancelIsDefault);
        EXPECT_EQ(read(shared.file.string()), replace ? ours : stored);
        EXPECT_EQ(ownersOf(shared.file), (FileOwners{replace ? kLabMember : 0, kLab, 0660}));
        EXPECT_EQ(accessListOf(shared.file), listed);
        EXPECT_EQ(shared.entries(), std::vector<std::string>{"oligos.txt"});
        EXPECT_EQ(window().OligoListChanged(), !replace);
        document().setChanged(false);
    }
}

// A list file made read-only by its owner while the question about its change
// stands is not replaced by Replace: the Save refuses it as it refuses a file
// that was read-only from the start, in the same words, asking nothing more, and
// the file stays as it was. Saved as the file's owner, not root (root's writes
// ignore the modes).
TEST_F(SaveOverChangesTest, AFileMadeReadOnlyWhileTheSaveAsksIsRefusedAsAtTheStart)
{
    using namespace testsupport;
    const SharedFolder shared("oligos.txt", stored.toStdString());
    const std::string file = shared.file.string();
    ASSERT_EQ(::chown(file.c_str(), kLabMember, kLab), 0);
    GP::prefs.reset();  // the settings' own folder is root's alone
    openAndEdit(file);
    OligoListDocument copy;
    anotherCopySaves(file, copy);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    const std::string refused = "Could not save \u201Coligos.txt\u201D: Permission denied. "
                                "The file on disk was not changed.";
    dialogs.shown.clear();
    dialogs.answers = {fw::DialogAnswer::Action, fw::DialogAnswer::Action};  // Replace
    dialogs.whenAsked = [&](const fw::ScriptedDialogs::Shown& shown) {
        if (shown.kind == "dialog") {
            EXPECT_EQ(::chmod(file.c_str(), 0444), 0);
        }
    };
    {
        const ActingAsLabMember member;
        ASSERT_TRUE(member.ok());
        window().runMenuHandler("File_SaveOligoList");
        dialogs.whenAsked = nullptr;
        EXPECT_EQ(dialogs.messages(),
                  (std::vector<std::string>{named(kChanged, "oligos.txt"), refused}));
        // The same Save onto the file now read-only: refused at once.
        dialogs.shown.clear();
        window().runMenuHandler("File_SaveOligoList");
        EXPECT_EQ(dialogs.messages(), std::vector<std::string>{refused});
    }
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, mode_t(0444));
    EXPECT_EQ(read(file), theirs);
    EXPECT_EQ(shared.entries(), std::vector<std::string>{"oligos.txt"});
    EXPECT_TRUE(window().OligoListChanged());
}

}  // namespace
}  // namespace mainwindowtest
