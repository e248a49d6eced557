// Reading text files of any origin and writing them safely.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <vector>

#include "framework/text_file.h"
#include "support/file_size_limit.h"
#include "support/read_cost.h"

namespace {

TEST(TextFile, DecodesByOriginAndRefusesBinary)
{
    struct Row {
        const char* what;
        QByteArray bytes;
        std::optional<std::string> expected;
    };
    const Row rows[] = {
        {"plain UTF-8", QByteArray("5\xC2\xB5g\r\nA"), std::string("5\xC2\xB5g\r\nA")},
        {"UTF-8 with BOM", QByteArray("\xEF\xBB\xBF" "ACG"), std::string("ACG")},
        {"UTF-16LE with BOM", QByteArray("\xFF\xFE" "A\0C\0", 6), std::string("AC")},
        {"UTF-16BE with BOM", QByteArray("\xFE\xFF\0A\0C", 6), std::string("AC")},
        {"Mac Roman", QByteArray("caf\x8E\r5\xB5g"), std::string("caf\xC3\xA9\r5\xC2\xB5g")},
        // Decided line by line: the UTF-8 lines stay, the stray Mac Roman byte's
        // line alone is read as Mac Roman.
        {"UTF-8 and one Mac Roman line",
         QByteArray("caf\xC3\xA9\n\x8E\r\n5\xC2\xB5g\r\xB5"),
         std::string("caf\xC3\xA9\n\xC3\xA9\r\n5\xC2\xB5g\r\xC2\xB5")},
        // After a UTF-8 mark each line is still decided on its own.
        {"UTF-8 mark, then a Mac Roman line",
         QByteArray("\xEF\xBB\xBF" "1\t\tcaf\xC3\xA9\n2\t\tMac \x8E\xA5\xD0\n"),
         std::string("1\t\tcaf\xC3\xA9\n2\t\tMac \xC3\xA9\xE2\x80\xA2\xE2\x80\x93\n")},
        {"NUL bytes", QByteArray("AC\0GT", 5), std::nullopt},
        {"NUL after a UTF-8 mark", QByteArray("\xEF\xBB\xBF" "A\0", 5), std::nullopt},
        // U+0000 is the NUL of a UTF-16 file: refused as NUL bytes are.
        {"UTF-16LE holding U+0000", QByteArray("\xFF\xFE" "A\0\0\0C\0", 8), std::nullopt},
        {"UTF-16BE holding U+0000", QByteArray("\xFE\xFF\0A\0\0", 6), std::nullopt},
        // UTF-16 that does not decode whole would need a made-up character.
        {"UTF-16LE with a character pair", QByteArray("\xFF\xFE" "=\xD8\0\xDE", 6),
         std::string("\xF0\x9F\x98\x80")},
        {"UTF-16LE of odd length", QByteArray("\xFF\xFE" "A\0\n\0B", 7), std::nullopt},
        {"UTF-16LE, half a pair", QByteArray("\xFF\xFE" "A\0=\xD8" "B\0", 8), std::nullopt},
        {"UTF-16BE, half a pair at the end", QByteArray("\xFE\xFF\0A\xD8=", 6), std::nullopt},
        {"UTF-16BE, a lone low half", QByteArray("\xFE\xFF\xDE\0\0A", 6), std::nullopt},
        {"empty", QByteArray(), std::string()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(fw::decodeText(row.bytes), row.expected);
    }
}

// Only the first mark is a mark: a U+FEFF after a UTF-16 or UTF-8 mark is the
// text's own first character, kept, read whole or a piece at a time from a file
// (also where it begins the second piece), while a mark alone goes.
TEST(TextFile, OnlyTheFirstByteOrderMarkIsAMark)
{
    const std::string feff = "\xEF\xBB\xBF";  // U+FEFF in UTF-8
    const QByteArray manyA = QByteArray("A\0", 2).repeated(32767);  // to byte 65536
    const struct {
        const char* what;
        QByteArray bytes;
        std::string text;
    } rows[] = {
        {"UTF-16LE, U+FEFF after the mark", QByteArray("\xFF\xFE\xFF\xFE" "1\0\t\0", 8),
         feff + "1\t"},
        {"UTF-16BE, U+FEFF after the mark", QByteArray("\xFE\xFF\xFE\xFF\0" "1\0\t", 8),
         feff + "1\t"},
        {"UTF-8, U+FEFF after the mark", QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "1\t"),
         feff + "1\t"},
        {"UTF-16LE, the mark alone", QByteArray("\xFF\xFE" "1\0\t\0", 6), "1\t"},
        {"UTF-16BE, the mark alone", QByteArray("\xFE\xFF\0" "1\0\t", 6), "1\t"},
        {"UTF-8, the mark alone", QByteArray("\xEF\xBB\xBF" "1\t"), "1\t"},
        {"UTF-16LE, U+FEFF beginning the second piece",
         QByteArray("\xFF\xFE") + manyA + QByteArray("\xFF\xFE" "B\0", 4),
         std::string(32767, 'A') + feff + "B"},
    };
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("list.text")).toStdString();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(fw::decodeText(row.bytes), row.text);
        QFile out(QString::fromStdString(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(row.bytes), row.bytes.size());
        out.close();
        std::string bytes;
        const fw::TextFileRead read = fw::readTextFile(file, &bytes);
        EXPECT_EQ(read.status, fw::TextFileRead::Status::Ok);
        EXPECT_EQ(read.text, row.text);
        EXPECT_EQ(bytes, row.bytes.toStdString());  // the bytes as they came
    }
}

// What is written reads back as it was: a text that begins with U+FEFF, the one
// that every reader would take for a mark, is written after a UTF-8 mark; no other
// text gets one.
TEST(TextFile, AWrittenTextReadsBackAsItWas)
{
    const std::string feff = "\xEF\xBB\xBF";  // U+FEFF in UTF-8, and the UTF-8 mark
    const struct {
        const char* what;
        std::string text;
        std::string bytes;
    } rows[] = {
        {"U+FEFF first", feff + "1\t\tfirst\n", feff + feff + "1\t\tfirst\n"},
        {"U+FEFF alone", feff, feff + feff},
        {"U+FEFF later", "1\t" + feff + "\n", "1\t" + feff + "\n"},
        {"no U+FEFF", "1\t\tfirst\n", "1\t\tfirst\n"},
        {"empty", "", ""},
    };
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("list.text")).toStdString();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(fw::writeTextFile(file, row.text));
        QFile written(QString::fromStdString(file));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll().toStdString(), row.bytes);
        EXPECT_EQ(fw::textFileBytes(row.text), row.bytes);
        EXPECT_EQ(fw::readTextFile(file).text, row.text);
    }
}

TEST(TextFile, ReadReportsMissingAndBinaryFiles)
{
    QTemporaryDir dir;
    const std::string missing = (dir.path() + "/none.txt").toStdString();
    EXPECT_EQ(fw::readTextFile(missing).status, fw::TextFileRead::Status::CannotRead);

    const QString binary = dir.path() + "/binary.txt";
    QFile f(binary);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("A\0B", 3));
    f.close();
    EXPECT_EQ(fw::readTextFile(binary.toStdString()).status, fw::TextFileRead::Status::NotText);
}

// A file that is no text is refused as soon as a piece of it shows that: of a file
// of 2 GB (sparse, using no disk) whose first bytes are no text, nothing past them
// is read or held, also where a character pair of UTF-16 straddles two pieces
// before the bytes that tell.
TEST(TextFile, ALargeFileThatIsNoTextIsRefusedFromItsFirstPieces)
{
    QTemporaryDir dir;
    const QByteArray utf16Pair = QByteArray("\xFF\xFE") + QByteArray("A\0", 2).repeated(32766) +
                                 QByteArray("=\xD8\0\xDE", 4);  // the pair at byte 65534
    const struct {
        const char* what;
        QByteArray start;  // then zeros up to 2 GB
        const char* refusal;
    } rows[] = {
        {"a NUL at byte 7", QByteArray(">x\nACG\0T\n", 9), "is not a text file"},
        {"a NUL past the first piece", ">x\n" + QByteArray(70000, 'A'), "is not a text file"},
        {"UTF-16 holding U+0000", QByteArray("\xFF\xFE>\0x\0\n\0", 8), "is not a text file"},
        {"UTF-16, a pair across two pieces, then U+0000", utf16Pair, "is not a text file"},
        {"UTF-16 holding half a character pair", QByteArray("\xFF\xFE>\0\0\xD8", 6),
         "is not valid UTF-16: it holds half of a character pair"},
    };
    constexpr qint64 kSize = qint64{2} << 30;
    constexpr std::uint64_t kFewPieces = std::uint64_t{1} << 20;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QFile file(dir.filePath(QStringLiteral("genome.gz")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(row.start), row.start.size());
        ASSERT_TRUE(file.resize(kSize));
        file.close();
        fw::TextFileRead read;
        const std::string name = file.fileName().toStdString();
        const testsupport::ReadCost cost =
            testsupport::readCostOf([&] { read = fw::readTextFile(name); });
        EXPECT_EQ(read.status, fw::TextFileRead::Status::NotText);
        EXPECT_EQ(read.refusal(), row.refusal);
        EXPECT_LT(cost.bytesRead, kFewPieces);
        if (cost.measured) {
            EXPECT_LT(cost.heldAtMost, 16 * kFewPieces);
        }
    }
}

TEST(TextFile, OnlyRegularFilesAreReadAndOthersAreRefusedAtOnce)
{
    QTemporaryDir dir;
    const std::string pipe = (dir.path() + "/pipe.txt").toStdString();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);  // opened plainly, it waits for a writer
    const std::string link = (dir.path() + "/link.txt").toStdString();
    ASSERT_EQ(symlink(pipe.c_str(), link.c_str()), 0);
    const std::string folder = dir.path().toStdString();
    for (const std::string& special : {pipe, link, std::string("/dev/zero"), folder}) {
        SCOPED_TRACE(special);
        const fw::TextFileRead read = fw::readTextFile(special);
        EXPECT_EQ(read.status, fw::TextFileRead::Status::NotRegularFile);
        EXPECT_EQ(read.refusal(), "is not a regular file");
    }
    // A link to a regular file is read through.
    const QString real = dir.path() + "/real.txt";
    QFile f(real);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ACGT\n");
    f.close();
    const std::string toReal = (dir.path() + "/to-real.txt").toStdString();
    ASSERT_EQ(symlink(real.toStdString().c_str(), toReal.c_str()), 0);
    EXPECT_EQ(fw::readTextFile(toReal).text, "ACGT\n");
}

// A save renames its finished file over the target: onto a named pipe or a
// device that would put a plain file in its place, so such a target is refused
// with the system's words and stays what it was.
TEST(TextFile, WriteRefusesWhatIsNotARegularFile)
{
    QTemporaryDir dir;
    const auto at = [&](const char* name) { return (dir.path() + "/" + name).toStdString(); };
    ASSERT_EQ(mkfifo(at("pipe").c_str(), 0600), 0);
    ASSERT_EQ(symlink(at("pipe").c_str(), at("to-pipe").c_str()), 0);
    ASSERT_TRUE(QDir().mkdir(dir.path() + "/folder"));
    struct Row {
        std::string target;
        const char* error;
    };
    std::vector<Row> rows = {{at("pipe"), "Not a regular file"},
                             {at("to-pipe"), "Not a regular file"},
                             {at("folder"), "Is a directory"}};
    // A device node of the test's own (never the system's /dev/null, which a save
    // that is not refused would replace), where the system lets it make one (root).
    if (mknod(at("device").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
        ASSERT_EQ(symlink(at("device").c_str(), at("to-device").c_str()), 0);
        rows.push_back({at("device"), "Not a regular file"});
        rows.push_back({at("to-device"), "Not a regular file"});
    }
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System |
                                                          QDir::Hidden | QDir::NoDotAndDotDot);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.target);
        struct stat was {};
        ASSERT_EQ(lstat(row.target.c_str(), &was), 0);
        std::string error;
        EXPECT_FALSE(fw::writeTextFile(row.target, "ACGT\n", &error));
        EXPECT_EQ(error, row.error);
        struct stat is {};
        ASSERT_EQ(lstat(row.target.c_str(), &is), 0);
        EXPECT_EQ(is.st_mode, was.st_mode);
        EXPECT_EQ(is.st_ino, was.st_ino);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                         QDir::NoDotAndDotDot),
              before);  // no temporary file left either

    // A link to a regular file is written through, and stays a link.
    ASSERT_TRUE(fw::writeTextFile(at("real"), "old\n"));
    ASSERT_EQ(symlink(at("real").c_str(), at("to-real").c_str()), 0);
    EXPECT_TRUE(fw::writeTextFile(at("to-real"), "new\n"));
    EXPECT_EQ(fw::readTextFile(at("real")).text, "new\n");
    EXPECT_TRUE(QFileInfo(QString::fromStdString(at("to-real"))).isSymLink());
}

TEST(TextFile, WriteReplacesWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/list.text").toStdString();
    ASSERT_TRUE(fw::writeTextFile(path, "old contents that are longer\n"));
    ASSERT_TRUE(fw::writeTextFile(path, "new\n"));
    fw::TextFileRead read = fw::readTextFile(path);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.text, "new\n");

    std::string error;
    EXPECT_FALSE(fw::writeTextFile((dir.path() + "/no/such/folder/x.text").toStdString(), "x",
                                   &error));
    EXPECT_FALSE(error.empty());
    // Nothing but the one file was left behind: no temporary files.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

// A write that did not reach the disk whole is a failure with the system's reason,
// and the old file stays. A small text stays in a buffer until the file is
// committed, so its failure shows only there; a large one fails on the way.
TEST(TextFile, AWriteTheDiskRefusesFailsAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/db.text").toStdString();
    const std::string old = "1\t\tthe old list of three rows\n2\t\tb\n3\t\tc\n";
    ASSERT_TRUE(fw::writeTextFile(path, old));
    for (const std::size_t size : {100u, 3000u, 200000u}) {
        SCOPED_TRACE(size);
        std::string error;
        {
            testsupport::FileSizeLimit limit(64);  // the disk holds no more than this
            EXPECT_FALSE(fw::writeTextFile(path, std::string(size, 'n'), &error));
        }
        EXPECT_EQ(error, "File too large");
        const fw::TextFileRead read = fw::readTextFile(path);
        EXPECT_EQ(read.text, old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"db.text"});
    }
    // A text the disk has room for is written as before.
    testsupport::FileSizeLimit limit(64);
    EXPECT_TRUE(fw::writeTextFile(path, "fits\n"));
    EXPECT_EQ(fw::readTextFile(path).text, "fits\n");
}

}  // namespace
