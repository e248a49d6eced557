// The exports never write over the open oligo list's own file, however its path
// is spelt; every other file takes them as before.
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

#include "checks_fixture.h"

namespace checkstest {
namespace {

const char* const kExports[] = {
    "Export_OligoListForAmplify",       "Export_OligoListForAmplify3",
    "File_ExportSuitableOligos",        "Export_SuitablePrimersForAmplify",
    "Export_SuitablePrimersForAmplify3",
};

const char* const kSpared = " is the open oligo list, which an export never replaces. "
                            "The file on disk was not changed.";

TEST_F(ChecksTest, AnExportNeverReplacesTheOpenListsOwnFile)
{
    // The list's file, opened, and a check that lists one of its oligos, so the
    // suitable-oligo exports have rows to write.
    const std::string t = randomTemplate(200);
    const QByteArray rows = line("1", "fw", cut(t, 21, 40).c_str(), "good") +
                            line("2", "none", "GGGGGGGGGGGGGGGGGG");
    const std::string db = write("db.text", rows);
    open(db);
    templateField().setText(QString::fromStdString(t));
    check();
    ASSERT_EQ(suitable().ListCount(), 1);

    const QDir folder(dir.path());
    ASSERT_TRUE(folder.mkdir("sub"));
    ASSERT_EQ(symlink("db.text", path("link.text").c_str()), 0);
    ASSERT_EQ(symlink(".", path("here").c_str()), 0);
    const std::string spared = "\u201Cdb.text\u201D" + std::string(kSpared);
    const struct {
        const char* what;
        std::string target;
        std::string message;
    } spellings[] = {
        {"its own path", db, spared},
        {"relative to the working folder",
         QDir::current().relativeFilePath(dir.path()).toStdString() + "/db.text", spared},
        {"through a folder and back", path("sub/../db.text"), spared},
        {"through a link to its folder", path("here/db.text"), spared},
        {"a link to it", path("link.text"),
         "\u201Clink.text\u201D leads to the open oligo list \u201Cdb.text\u201D, which an "
         "export never replaces. The file on disk was not changed."},
    };
    for (const char* command : kExports) {
        for (const auto& s : spellings) {
            SCOPED_TRACE(std::string(command) + ", " + s.what);
            dialogs.shown.clear();
            dialogs.files.push_back(s.target);
            window().runMenuHandler(command);
            EXPECT_EQ(dialogs.messages(), std::vector<std::string>{s.message});
            EXPECT_EQ(read(db), rows);
        }
    }
    EXPECT_TRUE(QFileInfo(QString::fromStdString(path("link.text"))).isSymLink());
    EXPECT_EQ(window().windowTitle(), "db.text");
    EXPECT_FALSE(window().OligoListChanged());

    // Any other file takes the export, a hard link to the list's file too: the
    // export is a new file under that name, and the list's file keeps its rows.
    for (const char* command : kExports) {
        SCOPED_TRACE(command);
        const std::string other = path((std::string(command) + ".text").c_str());
        const std::string hardLink = path((std::string(command) + ".hard").c_str());
        ASSERT_EQ(link(db.c_str(), hardLink.c_str()), 0);
        for (const std::string& target : {other, hardLink}) {
            dialogs.shown.clear();
            dialogs.files.push_back(target);
            window().runMenuHandler(command);
            EXPECT_EQ(dialogs.messages(), std::vector<std::string>{});
            EXPECT_NE(read(target), "<missing>");
            EXPECT_NE(read(target), rows);
        }
        EXPECT_EQ(read(db), rows);
    }
}

}  // namespace
}  // namespace checkstest
