// A large file that is no text (a compressed genome opened by mistake) is refused
// from its first bytes however it reaches the window: nothing past them is read or
// held, and the template and the list stay as they were.
#include <QFile>
#include <QStringList>

#include <functional>

#include "main_window_fixture.h"
#include "support/read_cost.h"

namespace mainwindowtest {
namespace {

TEST_F(MainWindowTest, ALargeFileThatIsNoTextIsRefusedFromItsFirstBytes)
{
    // ">x", then "ACG", a NUL, and 2 GB of nothing (a sparse file, using no disk).
    const std::string file = write("genome.gz", QByteArray(">x\nACG\0T\n", 9));
    ASSERT_TRUE(QFile::resize(QString::fromStdString(file), qint64{2} << 30));
    open(write("list.text", line("1", "a", "ACGT")));
    window().OligoList().setChanged(false);
    Window_Strandwright& w = window();
    const QString templateLabel = text("ST_Paste_Your_Sequence_Here");
    const char* const notTemplate =
        "\"genome.gz\" is not a text file; the template sequence was not loaded.";
    const char* const notList = "\"genome.gz\" is not a text file; the oligo list was not changed.";
    const struct {
        const char* what;
        std::function<void()> openIt;
        const char* message;
    } rows[] = {
        {"template, File > Open Template Sequence",
         [&] {
             dialogs.files.push_back(file);
             w.runMenuHandler("File_OpenTemplateSequence");
         },
         notTemplate},
        {"template, dropped", [&] { w.EF_Sequence_DropObject({QString::fromStdString(file)}); },
         notTemplate},
        {"oligo list, File > Open", [&] { open(file); }, notList},
        {"oligo list, File > Import",
         [&] {
             dialogs.files.push_back(file);
             w.runMenuHandler("File_ImportOligoList");
         },
         notList},
        {"oligo list, dropped", [&] { w.LB_Oligos_DropObject({file}); }, notList},
    };
    constexpr std::uint64_t kFewPieces = std::uint64_t{1} << 20;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        dialogs.shown.clear();
        const testsupport::ReadCost cost = testsupport::readCostOf(row.openIt);
        EXPECT_EQ(dialogs.messages(), std::vector<std::string>{row.message});
        EXPECT_LT(cost.bytesRead, kFewPieces);
        if (cost.measured) {
            EXPECT_LT(cost.heldAtMost, 16 * kFewPieces);
        }
        EXPECT_EQ(oligos().ListCount(), 1);
        EXPECT_EQ(w.windowTitle(), "list.text");
        EXPECT_FALSE(w.OligoListChanged());
        EXPECT_EQ(text("ST_Paste_Your_Sequence_Here"), templateLabel);
        EXPECT_TRUE(GP::Last_used_template_sequence.empty());
    }
}

}  // namespace
}  // namespace mainwindowtest
