// The oligo list's document: rows held by identity, the changed mark, the edit
// lock, and the signals its views observe; its file read, opened, imported and
// saved by itself, with the list's width.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "controls/listbox.h"
#include "framework/convert.h"
#include "framework/core/exceptions.h"
#include "framework/text_file.h"
#include "oligolist/oligo_list_document.h"
#include "support/mounted_folder.h"

namespace {

// Files of the tests' own, each in a fresh folder.
class Files {
public:
    QString write(const char* name, std::string_view text)
    {
        const QString file = dir_.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(fw::writeTextFile(fw::fromQt(file), text));
        return file;
    }
    std::string read(const QString& file) const { return fw::readTextFile(fw::fromQt(file)).text; }
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

private:
    QTemporaryDir dir_;
};

// Opens the file's text as the list.
void openText(OligoListDocument& list, Files& files, const char* name, std::string_view text)
{
    OligoListDocument::FileRows rows = OligoListDocument::read(files.write(name, text));
    ASSERT_TRUE(rows);
    list.open(std::move(rows));
}

TEST(OligoListDocument, RowsKeepTheirIdentityThroughSortingAndRemovals)
{
    Files files;
    OligoListDocument list;
    openText(list, files, "x.text", "1\tQ\ta\tAAAA\n2\tQ\tb\tCCCC\n3\tQ\tc\tGGGG\n");
    const std::uint32_t b = list.rowId(1);
    Listbox view(kOligoColumns);
    list.showIn(view);
    view.SetColumnSortDirection(0, Listbox::SortDirection::Descending);  // as a heading press
    view.SetSortedColumn(0);
    view.Sort();
    ASSERT_EQ(list.cell(list.rowId(0), OligoColumn::Number), "3");
    EXPECT_EQ(list.rowWithId(b), 1);
    EXPECT_TRUE(list.removeRow(list.rowId(0)));  // "3" goes
    EXPECT_EQ(list.rowWithId(b), 0);
    EXPECT_EQ(list.cell(b, OligoColumn::Name), "b");

    EXPECT_TRUE(list.writeRow(b, {{OligoColumn::Name, "b2"}, {OligoColumn::Sequence, "TT"}}));
    EXPECT_EQ(list.cell(b, OligoColumn::Name), "b2");
    EXPECT_EQ(list.cell(b, OligoColumn::Number), "2");  // cells not written stay

    EXPECT_TRUE(list.removeRow(b));
    // A row that is gone is neither written nor read, nor removed again.
    EXPECT_FALSE(list.writeRow(b, {{OligoColumn::Name, "x"}}));
    EXPECT_EQ(list.cell(b, OligoColumn::Name), "");
    EXPECT_FALSE(list.removeRow(b));
    EXPECT_EQ(list.rowWithId(0), -1);  // 0 is no row's identity
    EXPECT_EQ(list.rowCount(), 1);

    const std::uint32_t added = list.appendRow({{OligoColumn::Name, "new"}});
    EXPECT_NE(added, 0u);
    EXPECT_EQ(list.rowWithId(added), 1);
    EXPECT_EQ(list.cell(added, OligoColumn::Sequence), "");
}

// Sorting is the document's own operation: a view's heading asks it, and it
// puts numbers in order by value and other columns as text ignoring case, keeps
// rows that compare equal in their order, and leaves the changed mark as it was.
TEST(OligoListDocument, TheDocumentSortsItsRowsWhenTheViewAsks)
{
    Files files;
    OligoListDocument list;
    openText(list, files, "x.text",
             "10\tQ\tbeta\tA\n9\tQ\tAlpha\tC\n100\tQ\talpha\tG\n9\tQ\tgamma\tT\n");
    const auto column = [&](OligoColumn c) {
        std::vector<std::string> cells;
        for (int r = 0; r < list.rowCount(); ++r) cells.push_back(list.cell(list.rowId(r), c));
        return cells;
    };
    using Cells = std::vector<std::string>;
    const struct {
        const char* what;
        OligoColumn column;
        Qt::SortOrder order;
        Cells sequences;  // the rows' order, by their sequence
    } cases[] = {
        {"numbers up, by value", OligoColumn::Number, Qt::AscendingOrder, {"C", "T", "A", "G"}},
        {"numbers down, ties kept", OligoColumn::Number, Qt::DescendingOrder, {"G", "A", "C", "T"}},
        {"names up, ignoring case", OligoColumn::Name, Qt::AscendingOrder, {"G", "C", "A", "T"}},
        {"names down, ties kept", OligoColumn::Name, Qt::DescendingOrder, {"T", "A", "G", "C"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        list.sort(col(c.column), c.order);
        EXPECT_EQ(column(OligoColumn::Sequence), c.sequences);
        EXPECT_FALSE(list.changed());
    }

    // A heading press on the view: the document's order, numbers by value.
    Listbox view(kOligoColumns);
    list.showIn(view);
    view.SetSortedColumn(col(OligoColumn::Number));
    view.Sort();
    EXPECT_EQ(column(OligoColumn::Number), (Cells{"9", "9", "10", "100"}));
    EXPECT_TRUE(view.horizontalHeader()->isSortIndicatorShown());
    EXPECT_FALSE(list.changed());
}

// Which operations mark the list changed, and which tell the views of an edit.
TEST(OligoListDocument, ChangedMarkAndSignalsFollowEachOperation)
{
    Files disk;
    OligoListDocument list;
    QSignalSpy marks(&list, &OligoListDocument::changedMarkChanged);
    QSignalSpy edits(&list, &OligoListDocument::rowsEdited);
    QSignalSpy files(&list, &OligoListDocument::fileChanged);

    list.import(OligoListDocument::read(disk.write("a.text", "1\tQ\ta\tAAAA\n")));
    EXPECT_TRUE(list.changed());  // an import is a change
    EXPECT_EQ(edits.count(), 0);  // a file's rows reach the views through the model
    EXPECT_TRUE(list.file().isEmpty());

    openText(list, disk, "b.text", "2\tQ\tb\n");  // no sequence: another format
    EXPECT_FALSE(list.changed());  // an opened list is its file
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.file(), disk.path("b.text"));
    EXPECT_EQ(list.format(), OligoListDocument::Format::Other);
    EXPECT_EQ(files.count(), 1);

    const std::uint32_t id = list.appendRow({{OligoColumn::Name, "c"}});
    EXPECT_TRUE(list.changed());
    EXPECT_EQ(edits.count(), 1);
    list.setChanged(false);
    list.writeRow(id, {{OligoColumn::Name, "d"}});
    list.removeRow(id);
    EXPECT_TRUE(list.changed());
    EXPECT_EQ(edits.count(), 3);
    // Each change of the mark is told once: true, false, true, false, true, false...
    EXPECT_EQ(marks.count(), 5);

    // The clean-up's replacement leaves the mark as it was.
    list.setChanged(false);
    list.replaceInColumn(col(OligoColumn::Name), "B", "beta");
    list.replaceInColumn(99, "b", "x");  // no such column: nothing
    EXPECT_EQ(list.cell(list.rowId(0), OligoColumn::Name), "beta");
    EXPECT_FALSE(list.changed());

    ASSERT_TRUE(list.save(disk.path("b.text")));  // the same file, now in our format
    EXPECT_EQ(files.count(), 1);
    EXPECT_EQ(list.format(), OligoListDocument::Format::Database);

    list.clear();
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_TRUE(list.file().isEmpty());
    EXPECT_EQ(files.count(), 2);
}

// Bytes this process has read so far, by any means.
std::int64_t bytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string field;
    std::int64_t value = 0;
    while (io >> field >> value)
        if (field == "rchar:") return value;
    return -1;
}

// A Save of a list whose file no one changed since its last Save reads none of the
// file back: the stamp of what it wrote tells. (A row is added before each Save,
// as a user's edit.)
TEST(OligoListDocument, ASaveOfAListWhoseFileIsAsSavedReadsNothingBack)
{
    Files disk;
    std::string text;
    for (int row = 1; text.size() < (8u << 20); ++row)
        text += std::to_string(row) + "\tprimer\tACGTACGTACGTACGTACGTACGT\tHPLC\t\t\tTE\n";
    OligoListDocument list;
    openText(list, disk, "big.text", text);
    ASSERT_TRUE(list.save(disk.path("big.text"), {}));
    list.appendRow({{OligoColumn::Name, "added"}});
    const std::int64_t before = bytesRead();
    ASSERT_GE(before, 0) << "no /proc/self/io";
    ASSERT_TRUE(list.save(disk.path("big.text"), {}));
    EXPECT_LT(bytesRead() - before, std::int64_t(text.size() / 8));
    EXPECT_FALSE(list.changed());
}

using OnDisk = OligoListDocument::OnDisk;
using SaveAnswer = OligoListDocument::SaveAnswer;

// Saves the list at `file`, replacing whatever stands there.
bool saveOver(OligoListDocument& list, const std::string& file)
{
    return list.save(QString::fromStdString(file),
                     [](OnDisk, const fw::SafeSave&) { return SaveAnswer::Save; })
        .written;
}

// What a Save of the list at `file` asks about the file there, if anything; the
// answer Cancel keeps the file.
std::optional<OnDisk> askedBySave(OligoListDocument& list, const std::string& file)
{
    std::optional<OnDisk> asked;
    list.save(QString::fromStdString(file), [&](OnDisk state, const fw::SafeSave&) {
        asked = state;
        return SaveAnswer::Cancel;
    });
    return asked;
}

// The list's row "ours" made "them" in the file's own place, at its size, as an
// editor that writes into the file does; its modification time put back to `time`
// when given.
void rewriteInPlace(const std::string& file, std::optional<timespec> time = std::nullopt)
{
    const std::string text = fw::readTextFile(file).text;
    const std::size_t at = text.find("ours");
    ASSERT_NE(at, std::string::npos) << text;
    const int fd = ::open(file.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::pwrite(fd, "them", 4, off_t(at)), 4);
    ::close(fd);
    if (!time) return;
    const timespec times[2] = {{0, UTIME_OMIT}, *time};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

// On a file system of whole-second times, a list saved and rewritten in its place
// within that second, at its size and with its time put back, shows the times it
// was saved with: only its bytes can tell, and the next Save asks first.
TEST(OligoListDocument, ASaveAsksAfterARewriteThatWholeSecondTimesCannotShow)
{
    const testsupport::MountedFolder disk = testsupport::MountedFolder::wholeSecondTimes();
    if (disk.mayNotMount()) GTEST_SKIP() << disk.why();
    ASSERT_TRUE(disk.mounted()) << disk.why();
    const std::string file = disk.path() + "/list.text";
    OligoListDocument list;
    list.appendRow({{OligoColumn::Name, "ours"}});
    // A rewrite in the next second moves the change time, which tells by itself; a
    // machine busy at a second's turn straddles it now and then, the next try not.
    constexpr int kTries = 20;
    for (int tries = 1;; ++tries) {
        ASSERT_TRUE(saveOver(list, file));
        struct stat saved {}, rewritten {};
        ASSERT_EQ(::stat(file.c_str(), &saved), 0);
        ASSERT_EQ(saved.st_mtim.tv_nsec, 0) << "the times are finer than seconds";
        ASSERT_NO_FATAL_FAILURE(rewriteInPlace(file, saved.st_mtim));
        ASSERT_EQ(::stat(file.c_str(), &rewritten), 0);
        if (rewritten.st_ctim.tv_sec == saved.st_ctim.tv_sec) break;
        ASSERT_LT(tries, kTries) << "never saved and rewritten within one second";
    }
    EXPECT_EQ(askedBySave(list, file), OnDisk::Changed);
    EXPECT_NE(fw::readTextFile(file).text.find("them"), std::string::npos);
}

// On a network disk a colleague's save on another computer may reach this one's
// cache of the file's attributes only much later. A FUSE mirror shows it: it keeps
// names and attributes cached for ten minutes, and takes a file's change time from
// its modification time, as file systems whose times programs set do. Each row's
// list is opened from the mirror, its file written by the colleague long before;
// each change, made to the mirrored folder itself, keeps the list's size.
TEST(OligoListDocument, ASaveAsksAfterAColleaguesSaveThatAttributeCachesHide)
{
    QTemporaryDir source;
    const testsupport::MountedFolder disk =
        testsupport::MountedFolder::cachedMirrorOf(source.path().toStdString());
    if (disk.mayNotMount()) GTEST_SKIP() << disk.why();
    ASSERT_TRUE(disk.mounted()) << disk.why();
    const struct {
        const char* what;
        std::function<void(const std::string& theirs)> change;
        std::optional<OnDisk> asked;
    } rows[] = {
        {"unchanged", [](const std::string&) {}, std::nullopt},
        {"their list renamed over it",
         [](const std::string& theirs) {
             const std::string copy = theirs + ".new";
             ASSERT_TRUE(std::filesystem::copy_file(theirs, copy));
             rewriteInPlace(copy);
             ASSERT_EQ(std::rename(copy.c_str(), theirs.c_str()), 0);
         },
         OnDisk::Changed},
        {"rewritten in its place, its time put back",
         [](const std::string& theirs) {
             struct stat before {};
             ASSERT_EQ(::stat(theirs.c_str(), &before), 0);
             rewriteInPlace(theirs, before.st_mtim);
         },
         OnDisk::Changed},
    };
    int number = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A name of its own: the mirror still holds what it saw of the last row's.
        const std::string name = "/list" + std::to_string(++number) + ".text";
        const std::string theirs = source.path().toStdString() + name;
        const std::string ours = disk.path() + name;
        ASSERT_TRUE(fw::writeTextFile(theirs, "1\tQ\tours\tACGT\n"));
        timespec longAgo{};
        ::clock_gettime(CLOCK_REALTIME, &longAgo);
        longAgo.tv_sec -= 10;
        const timespec times[2] = {longAgo, longAgo};
        ASSERT_EQ(::utimensat(AT_FDCWD, theirs.c_str(), times, 0), 0);
        OligoListDocument list;
        list.open(OligoListDocument::read(QString::fromStdString(ours)));
        ASSERT_EQ(list.rowCount(), 1);
        ASSERT_NO_FATAL_FAILURE(row.change(theirs));
        EXPECT_EQ(askedBySave(list, ours), row.asked);
        EXPECT_EQ(fw::readTextFile(theirs).text.find("them") != std::string::npos,
                  row.asked.has_value());
    }
}

// An opened list is as wide as its file's widest line and never narrower than an
// oligo row; an import widens, never narrows; a mapped file (an Amplify list)
// gives an oligo row's width whatever TABs its lines hold.
TEST(OligoListDocument, OpenAndImportSetTheWidth)
{
    const std::string wide = "1\tQ\tw\tAC" + std::string(32, '\t') + "x\n";  // 36 fields
    const std::string amplify = "ACGT\tname\tdesc" + std::string(40, '\t') + "\n";
    const std::vector<int> fields{1, 2}, columns{col(OligoColumn::Sequence), col(OligoColumn::Name)};
    Files files;
    const QString wideFile = files.write("wide.text", wide);
    const QString narrowFile = files.write("narrow.text", "1\tQ\tn\tAC\n");
    const QString amplifyFile = files.write("amplify.txt", amplify);
    struct Case {
        const char* name;
        QString first;
        QString second;
        bool imported;  // the second file is imported, else opened
        bool mapped;    // the second file is read as an Amplify list
        int columns;
    } cases[] = {
        {"a wide file opened", narrowFile, wideFile, false, false, 36},
        {"a narrow file opened after a wide one", wideFile, narrowFile, false, false, 31},
        {"a wide file imported", narrowFile, wideFile, true, false, 36},
        {"a narrow file imported into a wide list", wideFile, narrowFile, true, false, 36},
        {"an Amplify list opened", wideFile, amplifyFile, false, true, 31},
        {"an Amplify list imported", narrowFile, amplifyFile, true, true, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OligoListDocument list;
        Listbox view(kOligoColumns);
        list.showIn(view);
        list.open(OligoListDocument::read(c.first));
        OligoListDocument::FileRows rows = c.mapped ? OligoListDocument::read(c.second, fields, columns)
                                                    : OligoListDocument::read(c.second);
        if (c.imported) list.import(std::move(rows));
        else list.open(std::move(rows));
        EXPECT_EQ(list.columnCount(), c.columns);
        EXPECT_EQ(view.ColumnCount(), c.columns);  // the view follows
        if (c.mapped && !c.imported) {
            EXPECT_EQ(list.format(), OligoListDocument::Format::Other);
        }
    }
    // A wide file opened and saved is written back whole.
    OligoListDocument list;
    list.open(OligoListDocument::read(wideFile));
    ASSERT_TRUE(list.save(wideFile));
    EXPECT_EQ(files.read(wideFile), wide);
}

// A file that cannot be read, or is no text, is answered with the reason and
// changes nothing; a failed save leaves the list unsaved with the reason.
TEST(OligoListDocument, FailuresAnswerTheirReasonAndChangeNothing)
{
    Files files;
    OligoListDocument list;
    openText(list, files, "a.text", "1\tQ\ta\tAC\n");
    list.appendRow({{OligoColumn::Name, "unsaved"}});

    const OligoListDocument::FileRows missing = OligoListDocument::read(files.path("none.text"));
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.status, OligoListDocument::FileRows::Status::CannotRead);
    EXPECT_FALSE(missing.reason.empty());
    const OligoListDocument::FileRows binary =
        OligoListDocument::read(files.write("nul.text", std::string("1\t\0\n", 4)));
    EXPECT_EQ(binary.status, OligoListDocument::FileRows::Status::Refused);
    EXPECT_EQ(binary.reason, "is not a text file");

    const OligoListDocument::Saved saved = list.save(files.path("no folder/b.text"));
    EXPECT_FALSE(saved);
    EXPECT_FALSE(saved.reason.empty());
    EXPECT_TRUE(list.changed());
    EXPECT_EQ(list.file(), files.path("a.text"));
    EXPECT_EQ(list.rowCount(), 2);
}

// A list whose first cell begins with U+FEFF reopens as it was saved: the cell
// keeps it after the file's mark (only the first mark is a mark), a Save As
// writes a UTF-8 mark before it so that the next Open gives it back, and the next
// Save finds the file as it wrote it.
TEST(OligoListDocument, AListWhoseFirstCellBeginsWithU0FEFFReopensAsItWasSaved)
{
    const QString text = QStringLiteral("\uFEFF1\t\tfirst\tACGT\n");
    const auto utf16 = [&](QStringConverter::Encoding encoding) -> QByteArray {
        return QStringEncoder(encoding, QStringConverter::Flag::WriteBom).encode(text);
    };
    const struct {
        const char* what;
        QByteArray bytes;
    } rows[] = {
        {"UTF-16LE", utf16(QStringConverter::Utf16LE)},
        {"UTF-16BE", utf16(QStringConverter::Utf16BE)},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + text.toUtf8()},
    };
    const std::string feff = "\xEF\xBB\xBF";  // U+FEFF in UTF-8, and the UTF-8 mark
    const auto expectFirstRow = [&](const OligoListDocument& list) {
        ASSERT_GE(list.rowCount(), 1);
        EXPECT_EQ(list.cell(list.rowId(0), OligoColumn::Number), feff + "1");
        EXPECT_EQ(list.cell(list.rowId(0), OligoColumn::Name), "first");
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("list.text"));
        const QString saved = dir.filePath(QStringLiteral("saved.text"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(row.bytes), row.bytes.size());
        out.close();
        OligoListDocument list;
        list.open(OligoListDocument::read(file));
        expectFirstRow(list);

        ASSERT_TRUE(list.save(saved));  // Save As
        QFile written(saved);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.readAll().startsWith(
            QByteArray::fromStdString(feff + feff + "1\t\tfirst\tACGT\t")));
        list.appendRow({{OligoColumn::Name, "added"}});
        std::optional<OnDisk> asked;
        EXPECT_TRUE(list.save(saved, [&](OnDisk state, const fw::SafeSave&) {
            asked = state;
            return SaveAnswer::Cancel;
        }));
        EXPECT_EQ(asked, std::nullopt);

        OligoListDocument reopened;
        reopened.open(OligoListDocument::read(saved));
        EXPECT_EQ(reopened.rowCount(), 2);
        expectFirstRow(reopened);
    }
}

// The view shows and sorts the rows but never changes them behind the document.
TEST(OligoListDocument, AViewCannotChangeTheRows)
{
    OligoListDocument list;
    list.appendRow({{OligoColumn::Name, "a"}});
    list.setChanged(false);
    Listbox view(kOligoColumns);
    list.showIn(view);
    EXPECT_THROW(view.SetCell(0, 2, "b"), fw::RuntimeException);
    EXPECT_THROW(view.AddRow("x"), fw::RuntimeException);
    EXPECT_THROW(view.RemoveRow(0), fw::RuntimeException);
    EXPECT_THROW(view.DeleteAllRows(), fw::RuntimeException);
    EXPECT_THROW(view.SetColumnCount(3), fw::RuntimeException);
    EXPECT_EQ(list.cell(list.rowId(0), OligoColumn::Name), "a");
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_FALSE(list.changed());
}

TEST(OligoListDocument, EditLockAndShownRowsReachTheViews)
{
    OligoListDocument list;
    QSignalSpy locks(&list, &OligoListDocument::editLockChanged);
    QSignalSpy shown(&list, &OligoListDocument::rowShown);
    list.setEditLocked(true);
    list.setEditLocked(true);
    EXPECT_TRUE(list.editLocked());
    list.setEditLocked(false);
    ASSERT_EQ(locks.count(), 2);
    EXPECT_EQ(locks[0][0].toBool(), true);
    EXPECT_EQ(locks[1][0].toBool(), false);

    const std::uint32_t id = list.appendRow({{OligoColumn::Name, "a"}});
    list.showRow(id);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown[0][0].value<std::uint32_t>(), id);
}

}  // namespace
