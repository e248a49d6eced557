// Every window a user can reach, opened after a real start-up, shows all it says
// at the first-run text sizes and at each larger size the preferences offer: texts
// fit their boxes, lists that hold more rows than they show can scroll, and every
// control lies inside its window. Each tab of a tabbed window is looked at in front.
#include <QTabWidget>

#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "calculators/window_calculate_effect_of_single_base_mutations.h"
#include "calculators/window_calculate_mix.h"
#include "calculators/window_calculate_oligo_concentration.h"
#include "calculators/window_calculate_percent_correct_pcr.h"
#include "calculators/window_calculate_radioactive_decay.h"
#include "checks/template_checks.h"
#include "checks/window_progress.h"
#include "controls/dna_sequence_field.h"
#include "controls/edit_field.h"
#include "controls/listbox.h"
#include "editor/window_oligo.h"
#include "mainwindow/window_strandwright.h"
#include "preferences/window_adjust_lists.h"
#include "preferences/window_clean_up.h"
#include "preferences/window_preferences.h"
#include "preferences/window_sequences.h"
#include "reference/window_about.h"
#include "reference/window_info_amino_acid_code.h"
#include "reference/window_info_dye_migration.h"
#include "reference/window_info_genetic_code.h"
#include "reference/window_info_iupac.h"
#include "reference/window_info_modifications.h"
#include "reference/window_info_nucleic_acid_data.h"
#include "reference/window_info_nucleotides.h"
#include "reference/window_info_polymerases.h"
#include "reference/window_job.h"
#include "reference/window_more_scientific_software.h"
#include "reference/window_read_me.h"
#include "settings/fonts.h"
#include "settings/global_preferences.h"
#include "support/window_fit.h"

namespace {

struct Reachable {
    const char* name;
    std::function<fw::Window&()> open;
};

template <class W>
Reachable window(const char* name)
{
    return {name, [] () -> fw::Window& {
                W& w = W::instance();
                w.showWindow();
                return w;
            }};
}

const std::vector<Reachable>& reachableWindows()
{
    static const std::vector<Reachable> all = {
        window<Window_Strandwright>("main window"),
        {"main window counting a large list", [] () -> fw::Window& {
             // The count lines with the figures of a list of 67,236 oligos, a check
             // stopped near its end.
             Window_Strandwright& w = Window_Strandwright::instance();
             w.showWindow();
             w.control<QLabel>("ST_Oligos_in_List")
                 ->setText(Window_Strandwright::kST_Oligos_in_List() + "67236" +
                           Localization::k_LongestOligo() + "120 nts)");
             w.control<QLabel>("ST_Oligos_suitable_for_PCR")
                 ->setText(QString::fromStdString(
                     checks::SuitableCountText(67236, {67000, 67236, true, {}})));
             // A template of millions of bases, a range selected near its end.
             w.control<EF_DNA_Sequence>("EF_Sequence")
                 ->setText(QString("GATTACAGCC").repeated(485700));
             w.control<QLabel>("ST_Selected_Range")
                 ->setText(Localization::kST_SelectedRange() + "4856001 - 4857000");
             // Hits far into it, of oligos numbered into the ten thousands.
             auto* suitable = w.control<Listbox>("LB_Suitable_Oligos");
             suitable->DeleteAllRows();
             suitable->AddRow({"67236", "Q", "GATTACAGCCGATTACAGCC", "primer 67236", "+",
                               "4856980", "100", "72.5", "1"});
             auto* primers = w.control<Listbox>("LB_Selected_Primers");
             primers->SetCell(0, 1, "67236");
             primers->SetCell(0, 4, "primer 67236");
             primers->SetCell(0, 5, "4856980");
             primers->SetCell(0, 6, "20");
             primers->SetCell(0, 7, "72.5");
             return w;
         }},
        window<Window_Oligo>("oligo editor"),
        {"oligo editor with a 120-mer", [] () -> fw::Window& {
             Window_Oligo& w = Window_Oligo::instance();
             w.showWindow();
             w.control<MW_EditField>("EF_OligoSequence")
                 ->setText(QString("GATTACAGCC").repeated(12));
             return w;
         }},
        window<Window_Preferences>("preferences"),
        window<Window_AdjustLists>("lists"),
        window<Window_CleanUp>("clean-up"),
        window<Window_Sequences>("sequence editor"),
        window<Window_Progress>("progress"),
        window<Window_CalculateOligoConcentration>("oligo concentration"),
        window<Window_CalculatePercentCorrectPCR>("correct PCR clones"),
        window<Window_CalculateEffectOfSingleBaseMutations>("single-base mutations"),
        window<Window_CalculateMix>("mix"),
        window<Window_CalculateRadioactiveDecay>("radioactive decay"),
        window<Window_Info_AminoAcidCode>("amino acids"),
        window<Window_Info_Nucleotides>("nucleotides"),
        window<Window_Info_GeneticCode>("genetic code"),
        window<Window_Info_IUPAC>("IUPAC codes"),
        window<Window_Info_DyeMigration>("dye migration"),
        window<Window_Info_NucleicAcidData>("nucleic-acid data"),
        window<Window_Info_Polymerases>("polymerases"),
        window<Window_Info_Modifications>("modifications"),
        window<Window_About>("About"),
        window<Window_ReadMe>("Read Me"),
        window<Window_Job>("job notice"),
        window<Window_More_Scientific_Software>("more-software notice"),
    };
    return all;
}

// The text sizes the windows are looked at with: 0 for the first-run sizes, else
// the one size the stored preferences give every kind of control.
const std::vector<int> kTextSizes = {0, 12, 14};

struct WindowFit : apptest::AppFixture, ::testing::WithParamInterface<int> {
    void SetUp() override
    {
        fw::Window::setModalLoopsDisabled(true);
        Startup::hooks().SplashPeriodMs = 20;
        Startup::Launch();
        Window_Strandwright* main = Window_Strandwright::existing();
        ASSERT_NE(main, nullptr);
        bool opened = false;
        QObject::connect(main, &fw::Window::opened, [&] { opened = true; });
        ASSERT_TRUE(apptest::waitFor([&] { return opened; }));
        // Every kind at the size, as the preferences' size pop-ups give it.
        if (GetParam() > 0)
            for (const Global_Methods::FontKind& k : Global_Methods::kFontKinds)
                Global_Methods::SetAllTextFontSize(k.kind, std::to_string(GetParam()));
    }
};

// The problems of the window as it shows now, each named after the window.
// With SW_FIT_SHOTS naming a folder, each window is also saved there as a picture
// to look at.
void collect(const std::string& name, fw::Window& w, std::vector<std::string>& all)
{
    QApplication::processEvents();
    if (const QByteArray shots = qgetenv("SW_FIT_SHOTS"); !shots.isEmpty())
        w.grab().save(QString::fromUtf8(shots) + "/" + QString::fromStdString(name) + ".png");
    for (const std::string& p : testsupport::fitProblems(&w)) all.push_back(name + ": " + p);
}

// The texts a help line shows while the mouse rests on each control.
void collectHover(const std::string& name, fw::Window& w, std::vector<std::string>& all)
{
    for (const std::string& p : testsupport::hoverProblems(&w))
        all.push_back(name + " (mouse over a control): " + p);
}

TEST_P(WindowFit, EveryWindowShowsAllItSays)
{
    std::vector<std::string> problems;
    const std::string size = GetParam() > 0 ? " at " + std::to_string(GetParam()) : "";
    for (const Reachable& r : reachableWindows()) {
        fw::Window& w = r.open();
        const std::string name = r.name + size;
        collect(name, w, problems);
        collectHover(name, w, problems);
        for (QTabWidget* tabs : w.findChildren<QTabWidget*>()) {
            if (!tabs->isVisibleTo(&w)) continue;
            const int front = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (i == front) continue;
                tabs->setCurrentIndex(i);
                const std::string shown = name + " [" + tabs->tabText(i).toStdString() + "]";
                collect(shown, w, problems);
                collectHover(shown, w, problems);
            }
            tabs->setCurrentIndex(front);
        }
    }
    std::string report;
    for (const std::string& p : problems) report += p + "\n";
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems:\n" << report;
}

// The oligo editor and the lists window, closed and made again, look as they did
// at their first opening: every control's font, the layout's scale and the size.
TEST_P(WindowFit, AFontWindowMadeAgainLooksAsTheFirst)
{
    namespace GP = GlobalPreferences;
    std::vector<std::pair<int*, int>> kept;  // the stored sizes, given back at the end
    for (int* stored : {&GP::FontSize_StaticTexts, &GP::FontSize_EditFields,
                        &GP::FontSize_Listboxes, &GP::FontSize_TabPanels,
                        &GP::FontSize_PushButtons, &GP::FontSize_CheckBoxes}) {
        kept.emplace_back(stored, *stored);
        if (GetParam() > 0) *stored = GetParam();
    }
    const auto looks = [](fw::Window& w) {
        std::vector<std::string> seen = {std::to_string(w.layoutScale()),
                                         std::to_string(w.contentArea()->width()) + "x" +
                                             std::to_string(w.contentArea()->height())};
        for (QWidget* c : w.controls())
            seen.push_back(c->objectName().toStdString() + " " +
                           c->font().toString().toStdString());
        return seen;
    };
    for (const Reachable& r : {window<Window_Oligo>("oligo editor"),
                               window<Window_AdjustLists>("lists")}) {
        fw::Window& first = r.open();
        const std::vector<std::string> before = looks(first);
        first.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(looks(r.open()), before) << r.name;
    }
    for (const auto& [stored, size] : kept) *stored = size;
}

INSTANTIATE_TEST_SUITE_P(TextSizes, WindowFit, ::testing::ValuesIn(kTextSizes),
                         [](const ::testing::TestParamInfo<int>& size) {
                             return size.param > 0 ? "Size" + std::to_string(size.param)
                                                   : std::string("FirstRun");
                         });

}  // namespace
