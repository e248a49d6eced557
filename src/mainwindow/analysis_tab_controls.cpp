// The pages of the analysis tab panel: placeholder views, lists, check boxes, the
// size-marker pop-up and seven numeric fields with their step arrows and hints. No
// analysis stands behind them yet.
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTabWidget>

#include <vector>

#include "controls/buffered_canvas.h"
#include "controls/little_arrows.h"
#include "controls/listbox.h"
#include "controls/mw_canvas.h"
#include "controls/number_field.h"
#include "mainwindow/main_window_style.h"
#include "mainwindow/window_strandwright.h"

using namespace mainwindow_style;

namespace {

constexpr fw::Locks L = fw::LockLeft, T = fw::LockTop, R = fw::LockRight, B = fw::LockBottom;
enum Page { kPCR, kPrimers, kRestriction, kORFs, kGel };

const QString kProductsHelp = QStringLiteral(
    "The PCR products are shown here. Click on any PCR product or primer to get its sequence "
    "and info.");
const QString kStartCodonHelp = QStringLiteral(
    "Two major signals on mRNA for translation initiation in E.coli are known, i.e. start "
    "codon, and Shine-Dalgarno sequence. E.coli has several kinds of start codons, i.e. AUG, "
    "GUG, and UUG. However, when start codons are GUG or UUG, translational efficiency is much "
    "less.");

using ArrowField = NumericField_with_Min_Max_associated_with_LittleArrows;
using Arrows = MW_LittleArrows_Associated_with_EditField;

}  // namespace

void Window_Strandwright::CreateAnalysisTabControls(QWidget* tabPanel)
{
    auto* tabs = static_cast<QTabWidget*>(tabPanel);
    const auto page = [tabs](Page p) { return tabs->widget(p); };

    const auto label = [&](const char* name, Page p, QRect rect, fw::Locks locks, const char* text,
                           Qt::Alignment align = Qt::AlignLeft) {
        auto* l = addControl(new QLabel(QString::fromUtf8(text)), QString::fromLatin1(name), rect,
                             locks, fw::ControlKind::StaticText, page(p));
        styleLabel(l, 10, false, Qt::black);
        l->setAlignment(align | Qt::AlignVCenter);
    };
    // A numeric field and its arrows find each other by name once both exist. The
    // field keeps what is typed; while its text is no valid value, its hint (red,
    // over whatever lies there) says what is wrong and the field gives no number.
    struct Hint {
        ArrowField* field;
        Page page;
        QRect rect;
        fw::Locks locks;
    };
    std::vector<Hint> hints;
    const auto field = [&](const char* name, const char* arrowsName, Page p, QRect rect,
                           fw::Locks locks, const char* text, int minimum, int maximum,
                           QRect hintRect) {
        auto* f = addControl(new ArrowField, QString::fromLatin1(name), rect, locks,
                             fw::ControlKind::EditField, page(p));
        f->MinimumValue = minimum;
        f->MaximumValue = maximum;
        f->setAlignment(Qt::AlignHCenter);
        f->setText(QString::fromUtf8(text));
        onOpen(f, [this, f, arrowsName] {
            f->MyLittleArrows = control<Arrows>(QString::fromLatin1(arrowsName));
        });
        hints.push_back({f, p, hintRect, locks});
    };
    // The arrows stand beside their field, one row high, leaving the unit after
    // them uncovered.
    const auto arrows = [&](const char* name, const char* fieldName, Page p, QRect rect) {
        auto* a = addControl(new Arrows, QString::fromLatin1(name), rect, fw::LockNone,
                             fw::ControlKind::UpDownArrows, page(p));
        a->setFocusPolicy(Qt::NoFocus);
        onOpen(a, [this, a, fieldName] {
            a->MyEditField = control<ArrowField>(QString::fromLatin1(fieldName));
        });
    };
    const auto checkBox = [&](const char* name, Page p, QRect rect, fw::Locks locks,
                              const char* caption) {
        auto* c = addControl(new QCheckBox(QString::fromUtf8(caption)), QString::fromLatin1(name),
                             rect, locks, fw::ControlKind::CheckBox, page(p));
        setSystemFont(c, 10);
        return c;
    };
    const auto list = [&](const char* name, Page p, QRect rect, int columns, const char* headings,
                          const char* widths) {
        auto* l = addControl(new Listbox(columns), QString::fromLatin1(name), rect, L | T | R | B,
                             fw::ControlKind::Listbox, page(p));
        l->SetHasHeading(true);
        l->SetInitialValue(headings);
        if (*widths) l->SetColumnWidths(widths);
        l->SetColumnsResizable(false);
        setSystemFont(l, 10);
        return l;
    };

    field("EF_Minimum_ORF_Length", "LA_Minimum_ORF_Length", kORFs, {532, 115, 40, 22},
          fw::LockNone, "", 0, 0, {406, 137, 166, 12});
    field("EF_PCR_Temperature", "LA_PCR_temperature", kPCR, {545, 108, 30, 22}, fw::LockNone, "",
          0, 0, {545, 131, 110, 14});
    auto* reSites = list("LB_RE_sites", kRestriction, {405, 168, 370, 125}, 4,
                         "Show\tEnzyme\tcuts\tcut sites", "1*,3*,1*,5*");
    // The "Show" column ticks which enzymes' sites are drawn.
    onOpen(reSites, [reSites] { reSites->SetColumnType(0, Listbox::CellType::CheckBox); });
    list("LB_ORFs", kORFs, {405, 148, 370, 145}, 4, "Show\tORF\tStart\tEnd", "1*,5*,2*,2*");
    label("ST_Minimum_ORF_Length", kORFs, {406, 115, 124, 20}, L | T, "minimum ORF length:",
          Qt::AlignRight);
    // The two start-codon choices stand one above the other beside the length.
    auto* atgOnly = checkBox("CB_ATG_start_only", kORFs, {610, 104, 165, 20}, L | T,
                             "ATG start only");

    auto* scroll = addControl(new QScrollBar(Qt::Vertical), QStringLiteral("ScrollBar1"),
                              {754, 138, 21, 155}, T | R | B, fw::ControlKind::Other, page(kPCR));
    scroll->setRange(0, 100);
    scroll->setSingleStep(1);
    scroll->setPageStep(20);
    scroll->setTracking(false);

    auto* marker = addControl(new QComboBox, QStringLiteral("PopupMenu_select_marker"),
                              {435, 113, 200, 20}, L, fw::ControlKind::PopupMenu, page(kGel));
    marker->addItems({"select Marker", "NEB PCR marker", "NEB 1 kb DNA ladder",
                      "NEB 100 bp ladder", "NEB 2-log DNA ladder (0.1 - 10.0 kb)",
                      "NEB 1 kb plus DNA ladder"});
    marker->setCurrentIndex(0);
    auto* gel = addControl(new MW_Canvas_Gel, QStringLiteral("Canvas_Gel"), {690, 128, 75, 165},
                           L | T | R | B, fw::ControlKind::Canvas, page(kGel));
    gel->onPaint([this](QPainter& g) { Canvas_Gel_Paint(g); });
    addHelpLine(gel, QStringLiteral("Canvas_Gel"),
                QStringLiteral("Click on a band to display info on selected band"));
    // Every marker shows the same placeholder bands until the gel view is written.
    connect(marker, &QComboBox::currentIndexChanged, gel, [gel](int) {
        gel->Markers = {20, 65, 123, 133, 156, 203};
        gel->Refresh();
    });

    label("ST_Gel_RunTime", kGel, {445, 193, 85, 20}, L, "gel run time:", Qt::AlignRight);
    label("ST_minutes", kGel, {586, 193, 30, 20}, L, "min");
    arrows("LA_gel_runtime", "EF_Gel_runtime", kGel, {566, 191, 17, 24});
    // The label keeps its box: stretched with a wider window it would lie over its
    // field and arrows, which keep their place, and take their clicks.
    label("ST_PCR_Temperature", kPCR, {410, 108, 133, 20}, L, "Annealing temperature:");
    // The unit stays beside its field, which keeps its place when the window widens.
    label("ST_degree_celcius", kPCR, {597, 108, 24, 20}, fw::LockNone, "\xC2\xB0" "C");
    arrows("LA_PCR_temperature", "EF_PCR_Temperature", kPCR, {577, 107, 17, 24});
    arrows("LA_Minimum_ORF_Length", "EF_Minimum_ORF_Length", kORFs, {573, 114, 17, 24});
    auto* atgGtgTtg = checkBox("CB_ATG_GTG_TTG_start", kORFs, {610, 124, 165, 20}, L | T,
                               "ATG, GTG, TTG start");
    // The two start-codon choices exclude each other.
    connect(atgOnly, &QCheckBox::toggled, atgGtgTtg, [atgGtgTtg](bool on) {
        if (on) atgGtgTtg->setChecked(false);
    });
    connect(atgGtgTtg, &QCheckBox::toggled, atgOnly, [atgOnly](bool on) {
        if (on) atgOnly->setChecked(false);
    });
    addHelpLine(atgOnly, QStringLiteral("CB_ATG_Start_only"), kStartCodonHelp);
    addHelpLine(atgGtgTtg, QStringLiteral("CB_ATG_GTG_TTG_Start"), kStartCodonHelp);
    label("ST_PCR", kGel, {732, 108, 25, 20}, L, "PCR", Qt::AlignHCenter);
    label("ST_Polymerase_used", kPCR, {624, 108, 140, 20}, R, "Polymerase used:");
    label("ST_Marker", kGel, {700, 108, 15, 20}, L, "M", Qt::AlignHCenter);
    label("ST_gel_length", kGel, {460, 168, 70, 20}, L, "gel length:", Qt::AlignHCenter);
    field("EF_gel_length", "LA_gel_length", kGel, {530, 168, 35, 20}, L, "10", 2, 100,
          {617, 166, 72, 26});
    label("ST_cm", kGel, {586, 168, 30, 20}, L, "cm");
    arrows("LA_gel_length", "EF_gel_length", kGel, {566, 166, 17, 24});
    label("ST_gel_percentage", kGel, {460, 143, 70, 20}, L, "% agarose:", Qt::AlignHCenter);
    label("ST_percent", kGel, {586, 143, 30, 20}, L, "%");
    arrows("LA_percent_agarose", "EF_percent_agarose", kGel, {566, 141, 17, 24});
    label("ST_Voltage", kGel, {460, 218, 70, 20}, L, "Voltage:", Qt::AlignHCenter);
    field("EF_Voltage", "LA_Voltage", kGel, {530, 218, 35, 20}, L, "80", 1, 400,
          {617, 216, 72, 26});
    label("ST_Volt", kGel, {586, 218, 30, 20}, L, "V");
    arrows("LA_Voltage", "EF_Voltage", kGel, {566, 216, 17, 24});
    auto* sites = addControl(new MW_Canvas_PCR, QStringLiteral("MW_Canvas_RestrictionSites"),
                             {411, 118, 353, 40}, L | T | R, fw::ControlKind::Canvas,
                             page(kRestriction));
    sites->onPaint([this](QPainter& g) { MW_Canvas_RestrictionSites_Paint(g); });
    addHelpLine(sites, QStringLiteral("MW_Canvas_RestrictionSites"), kProductsHelp);
    field("EF_UV", "LA_UV", kGel, {530, 243, 35, 20}, L, "1", 1, 10, {617, 241, 72, 26});
    label("ST_UV", kGel, {586, 243, 30, 20}, L, "x");
    arrows("LA_UV", "EF_UV", kGel, {566, 241, 17, 24});
    checkBox("CB_Show_Bands_Equally_Strong", kGel, {455, 273, 230, 20}, fw::LockNone,
             " show all bands equally strong");
    label("StaticText1", kGel, {460, 243, 70, 20}, L, "UV:", Qt::AlignHCenter);
    auto* pcr = addControl(new MW_Canvas, QStringLiteral("Canvas_PCR"), {405, 136, 350, 155},
                           L | T | R | B, fw::ControlKind::Canvas, page(kPCR));
    pcr->onPaint([this](QPainter& g) { Canvas_PCR_Paint(g); });
    addHelpLine(pcr, QStringLiteral("Canvas_PCR"), kProductsHelp);

    auto* primerAnalysis = list("LB_PrimerAnalysis", kPrimers, {407, 112, 370, 181}, 3,
                                " \tUS primer\tDS primer", "");
    for (const char* row : {"TM", "% GC", "stability at 3' end", "polyX", "Self Dimer",
                            "Self End Dimer"})
        primerAnalysis->AddRow(row);
    primerAnalysis->verticalHeader()->setDefaultSectionSize(24);
    // The analysis table keeps its rows in this order: a heading press never sorts.
    primerAnalysis->onHeaderPressed([](int) { return true; });
    onOpen(primerAnalysis, [this, primerAnalysis] {
        // The row names read from the left, the two primers' figures under their headings.
        primerAnalysis->SetColumnAlignment(0, Listbox::Alignment::Left);
        primerAnalysis->SetColumnAlignment(1, Listbox::Alignment::Center);
        primerAnalysis->SetColumnAlignment(2, Listbox::Alignment::Center);
    });

    field("EF_percent_agarose", "LA_percent_agarose", kGel, {530, 143, 35, 20}, fw::LockNone, "1",
          0, 5, {617, 141, 72, 26});
    field("EF_Gel_runtime", "LA_gel_runtime", kGel, {530, 193, 35, 20}, L, "60", 10, 1200,
          {617, 191, 72, 26});

    // Last, so that a shown hint lies over the controls it overlaps.
    for (const Hint& h : hints) {
        auto* hint = addControl(new QLabel, h.field->objectName() + QStringLiteral("_Hint"),
                                h.rect, h.locks, fw::ControlKind::StaticText, page(h.page));
        styleLabel(hint, 9, false, QColor(0xD0, 0, 0));
        hint->setWordWrap(true);
        // Under the ORF length the hint ends below the field, clear of the check boxes.
        if (h.page == kORFs) hint->setAlignment(Qt::AlignRight | Qt::AlignTop);
        if (h.page == kPCR) {  // over the top of the white product view: white behind it
            QPalette white = hint->palette();
            white.setColor(QPalette::Window, Qt::white);
            hint->setPalette(white);
            hint->setAutoFillBackground(true);
        }
        setControlVisible(hint, false);
        connect(h.field, &NumberField::ProblemChange, hint, [this, hint](const QString& problem) {
            hint->setText(problem);
            setControlVisible(hint, !problem.isEmpty());
        });
    }
}
