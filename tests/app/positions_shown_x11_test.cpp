// The suitable-oligo list after a check on a real display, the program started
// with a stored preferences file that reloads a genome-sized template and a list:
// every Position shows whole at the stored text size of the lists, in the suitable
// list and in the pair picked from it.
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "checks/window_progress.h"
#include "controls/listbox.h"
#include "framework/fonts.h"
#include "program_process.h"
#include "science/dna_text.h"
#include "science/oligo_columns.h"
#include "mainwindow/cells_shown.h"
#include "support/random_bases.h"
#include "support/x11_input.h"
#include "support/x11_windows.h"

namespace {

using apptest::waitFor;

// Positions of eight digits: a template of over ten million bases.
constexpr std::size_t kBases = 10'000'100;

// Started with a preferences file that sets the lists' text size and reloads a
// FASTA template and an oligo list made in the test's folder.
struct PositionsAtEveryScreenSize : apptest::LaunchedApp, ::testing::WithParamInterface<int> {
    QTemporaryDir folder;
    QByteArray storedPrefsFolder = qgetenv("STRANDWRIGHT_PREFS_DIR");

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        const std::string bases = testsupport::randomTemplate(kBases);
        std::string fasta = ">genome\n";
        for (std::size_t at = 0; at < bases.size(); at += 70) fasta += bases.substr(at, 70) + '\n';
        const QString templateFile = folder.filePath(QStringLiteral("genome.fa"));
        programtest::writeFile(templateFile, QByteArray::fromStdString(fasta));
        // Early on the upper strand, late on both strands.
        const std::string list =
            "1\t\tearly\t" + bases.substr(1000, 20) + "\n2\t\tlate\t" +
            bases.substr(10'000'000, 20) + "\n3\t\tlate reverse\t" +
            Bio_Module::InvertDNASequence(bases.substr(10'000'050, 24)) + "\n";
        const QString listFile = folder.filePath(QStringLiteral("oligos.txt"));
        programtest::writeFile(listFile, QByteArray::fromStdString(list));
        using programtest::key;
        programtest::writePreferences(
            folder.path(),
            {QStringLiteral("<key>FontSize_Listboxes</key><integer>%1</integer>").arg(GetParam()),
             key("Last_used_oligo_database", listFile),
             key("Load_last_used_oligo_database_on_start", true),
             key("Last_used_template_sequence", templateFile),
             key("Load_last_used_template_sequence_on_start", true)});
        qputenv("STRANDWRIGHT_PREFS_DIR", folder.path().toUtf8());
        LaunchedApp::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(x11test::waitPlaced(main));
    }
    void TearDown() override
    {
        LaunchedApp::TearDown();
        qputenv("STRANDWRIGHT_PREFS_DIR", storedPrefsFolder);
    }
};

TEST_P(PositionsAtEveryScreenSize, EveryPositionShowsWholeAfterACheck)
{
    auto* length = main->control<QLabel>(QStringLiteral("ST_Length_of_Sequence_to_check"));
    ASSERT_TRUE(waitFor([&] { return length->text() == QStringLiteral("10000100 bp"); }))
        << length->text().toStdString();
    auto& suitable = *main->control<Listbox>(QStringLiteral("LB_Suitable_Oligos"));
    ASSERT_EQ(fw::textSize(suitable.font()), GetParam());

    auto* button = main->control<QPushButton>(QStringLiteral("PB_Check_GATC"));
    ASSERT_TRUE(x11test::clickAt(button->mapToGlobal(button->rect().center())));
    ASSERT_TRUE(waitFor([&] {
        return Window_Progress::existing() == nullptr && suitable.ListCount() >= 3;
    }));
    const int position = col(SuitableColumn::Position);
    std::vector<std::string> positions;
    for (int r = 0; r < suitable.ListCount(); ++r) positions.push_back(suitable.Cell(r, position));
    EXPECT_NE(std::find(positions.begin(), positions.end(), "10000020"), positions.end());
    EXPECT_NE(std::find(positions.begin(), positions.end(), "10000050"), positions.end());
    EXPECT_TRUE(testsupport::columnShownWhole(suitable, position))
        << "a column of " << suitable.ColumnWidth(position) << " pixels";

    // The late pair, picked as a double-click on each row picks it.
    auto& primers = *main->control<Listbox>(QStringLiteral("LB_Selected_Primers"));
    const int name = col(SuitableColumn::Name), strand = col(SuitableColumn::Strand);
    const struct {
        const char* name;
        const char* strand;
        int row;  // in the pair
        const char* position;
    } pair[] = {{"late", "+", 0, "10000020"}, {"late reverse", "-", 1, "10000050"}};
    for (const auto& primer : pair) {
        int row = 0;
        while (row < suitable.ListCount() && (suitable.Cell(row, name) != primer.name ||
                                              suitable.Cell(row, strand) != primer.strand))
            ++row;
        ASSERT_LT(row, suitable.ListCount()) << primer.name;
        main->SetStrandwright_ResultBox_Selected_Row(row);
        main->LB_Suitable_Oligos_DoubleClick();
        ASSERT_EQ(primers.Cell(primer.row, col(PrimerColumn::Position)), primer.position);
    }
    EXPECT_TRUE(testsupport::columnShownWhole(primers, col(PrimerColumn::Position)))
        << "a column of " << primers.ColumnWidth(col(PrimerColumn::Position)) << " pixels";
}

// The drawn size, and sizes at which an eight-digit figure is a fraction of a pixel
// wider than a whole number of pixels in the usual system fonts (hinted lightly, as
// an X display has them), so that a width rounded to pixels falls short.
INSTANTIATE_TEST_SUITE_P(ListTextSizes, PositionsAtEveryScreenSize,
                         ::testing::Values(10, 13, 16));

}  // namespace
