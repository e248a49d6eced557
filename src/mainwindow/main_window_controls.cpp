// The main window's controls: the left column (oligo list, template field,
// suitable oligos, buttons), the analysis tab panel, and the second group (count
// and heading lines, primer pair, result fields, help line).
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "controls/dna_sequence_field.h"
#include "controls/edit_field.h"
#include "controls/oligo_listbox.h"
#include "controls/sequence_view.h"
#include "controls/smart_splitter.h"
#include "framework/default_button.h"
#include "framework/menus.h"
#include "mainwindow/main_window_style.h"
#include "mainwindow/window_strandwright.h"
#include "science/oligo_columns.h"
#include "settings/localization.h"
#include "settings/module_errors.h"

using namespace mainwindow_style;

namespace {

constexpr fw::Locks L = fw::LockLeft, T = fw::LockTop, R = fw::LockRight, B = fw::LockBottom;

}  // namespace

void Window_Strandwright::fitOligoColumnWidths()
{
    // Only number, name and sequence show. Every other column is data only, also
    // the further fields of a wider file: they stay hidden, so the shown columns
    // keep their shares of the list whatever the file's width.
    OligoListbox& list = oligoListView();
    std::string widths = "5*,0,12*,21*";  // number, quality, name, sequence
    for (int column = col(OligoColumn::Sequence) + 1; column < list.ColumnCount(); ++column)
        widths += ",0";
    if (widths != list.ColumnWidths()) list.SetColumnWidths(widths);
}

void Window_Strandwright::CreateControls0()
{
    auto* tabs = addControl(new QTabWidget, QStringLiteral("TabPanel_PCR"), {400, 73, 380, 225},
                            L | T | R | B, fw::ControlKind::TabPanel);
    for (const char* page : {"PCR", "Primers", "Restriction", "ORFs", "Gel"})
        tabs->addTab(new QWidget, QString::fromUtf8(page));
    tabs->setCurrentIndex(0);
    setSystemFont(tabs, 10);
    setHelpTag(tabs, QStringLiteral("This panel is not implemented yet (will probably be in "
                                    "version 3)"));
    CreateAnalysisTabControls(tabs);

    auto* suitable =
        addControl(new OligoListbox(kSuitableColumns), QStringLiteral("LB_Suitable_Oligos"),
                   {5, 322, 380, 163}, L | B, fw::ControlKind::Listbox);
    suitable->SetHasHeading(true);
    suitable->SetInitialValue(fw::fromQt(kLB_Oligos_suitable_for_PCR_InitialValue()));
    // Position holds seven digits (templates of millions of bases) and grows for a
    // longer one, at every text size; headings fit.
    suitable->SetColumnWidths("50,0,0,7*,40,54,74,34,32");
    suitable->SetColumnFitsCells(col(SuitableColumn::Position));
    suitable->SetColumnsResizable(true);
    suitable->setShowGrid(false);
    setSystemFont(suitable, 10);
    setHelpTag(suitable, QStringLiteral(
        "This field displays the results of your analysis. Select an oligo for PCR by clicking "
        "on it. Click on the column headers to sort the list ascending or descending. You can "
        "export the result to Amplify."));
    onOpen(suitable, [this, suitable] {
        Module_Errors::Guard("Window_Strandwright.Controls.LB_Suitable_Oligos.Open", [&] {
            using A = Listbox::Alignment;
            using C = SuitableColumn;
            for (C column : {C::Number, C::Quality, C::Strand, C::Position, C::Strength, C::Tm})
                suitable->SetColumnAlignment(col(column), A::Center);
            for (C column : {C::Sequence, C::Name})
                suitable->SetColumnAlignment(col(column), A::Left);
        });
    });
    suitable->onCellTextPaint([](Listbox::CellGraphics& g, int, int, int, int) {
        return Module_Errors::Guard(
            "Window_Strandwright.Controls.LB_Suitable_Oligos.CellTextPaint", [&] {
                g.ForeColor = QColor(0, 0, 0);
                return false;
            });
    });
    suitable->onCompareRows([this](int row1, int row2, int column, int& result) {
        return LB_Suitable_Oligos_CompareRows(row1, row2, column, result);
    });
    suitable->onDoubleClick([this] { LB_Suitable_Oligos_DoubleClick(); });
    addHelpLine(suitable, QStringLiteral("LB_Suitable_Oligos"), QStringLiteral(
        "This field will display the results of your analysis. Select an oligo for PCR by "
        "clicking on it. Click on the column headers to sort the list ascending or descending. "
        "You can export the result for use in Amplify."));
    suitable->onCellClick([this](int row, int, int, int) {
        return Module_Errors::Guard("Window_Strandwright.Controls.LB_Suitable_Oligos.CellClick",
                                    [&] {
            // The clicked row is the current one (the click goes on to highlight it).
            SetStrandwright_ResultBox_Selected_Row(row);
            return false;
        });
    });

    auto* check = addControl(new QPushButton(Localization::kPB_CheckFast()),
                             QStringLiteral("PB_Check_GATC"), {145, 500, 110, 20}, L | B,
                             fw::ControlKind::PushButton);
    // Return presses it wherever the focused control leaves Return alone.
    fw::setDefaultButton(*this, check);
    setSystemFont(check, 12);
    setHelpTag(check, QStringLiteral("Click to start analysis"));
    connect(check, &QPushButton::clicked, this, [this] { PB_Check_GATC_Action(); });
    addHelpLine(check, QStringLiteral("PB_Check_GATC"), QStringLiteral("Click to start analysis"));

    auto* oligos = addControl(new OligoListbox(kOligoColumns), QStringLiteral("LB_Oligos"),
                              {5, 25, 380, 130}, L | T | B, fw::ControlKind::Listbox);
    OligoList().showIn(*oligos);  // the document's rows
    setHelpTag(oligos, kLB_Oligos_HelpTag());
    oligos->SetHasHeading(true);
    oligos->SetInitialValue(fw::fromQt(kLB_Oligos_in_List_InitialValue()));
    fitOligoColumnWidths();
    oligos->setShowGrid(false);
    oligos->SetColumnsResizable(true);
    oligos->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSystemFont(oligos, 10);
    oligos->onDropObject([this](const std::vector<std::string>& files) {
        LB_Oligos_DropObject(files);
    });
    oligos->onCellTextPaint([](Listbox::CellGraphics& g, int, int, int, int) {
        return Module_Errors::Guard("Window_Strandwright.Controls.LB_Oligos.CellTextPaint", [&] {
            g.ForeColor = QColor(0, 0, 0);
            return false;
        });
    });
    onOpen(oligos, [this] { LB_Oligos_Open(); });
    oligos->onDoubleClick([this] { LB_Oligos_DoubleClick(); });
    fw::onMouseEnter(oligos, [this] { LB_Oligos_MouseEnter(); });
    oligos->onCellClick([this](int row, int column, int x, int y) {
        return LB_Oligos_CellClick(row, column, x, y);
    });
    fw::onMouseExit(oligos, [this] { Set_HelpTextMouseExit(); });
    oligos->onHeaderPressed([this](int column) { return LB_Oligos_HeaderPressed(column); });
    oligos->onDragRow([this](int row) { return LB_Oligos_DragRow(row); });

    // The template field registers its own sequence and case commands.
    auto* sequence = addControl(new EF_DNA_Sequence, QStringLiteral("EF_Sequence"),
                                {5, 180, 380, 95}, L | B, fw::ControlKind::EditField);
    fw::setMultiLine(sequence, true);
    setHelpTag(sequence, kEF_Sequence_HelpTag());
    sequence->setTextFont(QStringLiteral("Courier"));
    sequence->setTextSize(10);
    connect(sequence, &MW_EditField::TextChange, this, [this] { EF_Sequence_TextChange(); });
    connect(sequence, &MW_EditField::SelChange, this, [this] { EF_Sequence_SelChange(); });
    connect(sequence, &MW_EditField::DropObject, this,
            [this](const QStringList& files) { EF_Sequence_DropObject(files); });
    addHelpLine(sequence, QStringLiteral("EF_Sequence"), kEF_Sequence_HelpTag());

    auto* templateLabel = addControl(new QLabel(kST_TemplateSequence()),
                                     QStringLiteral("ST_Paste_Your_Sequence_Here"),
                                     {5, 160, 374, 20}, L | B, fw::ControlKind::StaticText);
    styleLabel(templateLabel, 10, true, kNavy);

    auto* newOligo = addControl(new QPushButton(kPB_New_Oligo()), QStringLiteral("PB_New_Oligo"),
                                {20, 500, 110, 20}, L | B, fw::ControlKind::PushButton);
    setSystemFont(newOligo, 12);
    setHelpTag(newOligo, QStringLiteral("Press here to enter the data for a new oligo"));
    fw::onMouseEnter(newOligo, [this] {
        SetHelpText(QStringLiteral("Press here to enter the data for a new oligo"));
    });
    connect(newOligo, &QPushButton::clicked, this, [this] { PB_New_Oligo_Action(); });
    fw::onMouseExit(newOligo, [this] { Set_HelpTextMouseExit(); });

    // The box follows its text (see fitTemplateLengthBox): a wider one would reach
    // the divider and be hidden while its text still has room.
    auto* length =
        addControl(new QLabel(kST_Length()), QStringLiteral("ST_Length_of_Sequence_to_check"),
                   {91, 280, kLengthBoxWidth, 14}, L | B, fw::ControlKind::StaticText);
    styleLabel(length, 10, false, Qt::black);
    length->installEventFilter(this);
    fitTemplateLengthBox();
    styleLabel(addControl(new QLabel(kST_CursorPosition()), QStringLiteral("ST_Selected_Range"),
                          {166, 280, 200, 14}, L | B, fw::ControlKind::StaticText),
               10, false, Qt::black);
}

void Window_Strandwright::CreateControls1()
{
    // Two lines, so a stopped check's count ("... (stopped after 1,200 of 5,000
    // oligos)") shows whole; one line sits on the list as the heading. The box ends
    // well before the divider, which hides a label as soon as it covers its box.
    auto* count = addControl(new QLabel(kST_Oligos_suitable_for_PCR()),
                             QStringLiteral("ST_Oligos_suitable_for_PCR"), {5, 297, 300, 25},
                             L | B, fw::ControlKind::StaticText);
    styleLabel(count, 10, true, kNavy);
    count->setWordWrap(true);
    count->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    styleLabel(addControl(new QLabel(kST_Oligos_in_List()), QStringLiteral("ST_Oligos_in_List"),
                          {8, 5, 371, 20}, L | T, fw::ControlKind::StaticText),
               10, true, kNavy);

    auto* results = addControl(new QTabWidget, QStringLiteral("TabPanel_results"),
                               {400, 305, 380, 180}, L | R | B, fw::ControlKind::TabPanel);
    setSystemFont(results, 10);
    struct ResultField {
        const char* page;
        const char* name;
        int left;
        const char* helpTag;
        const char* location;  // the name its help-line reports give it
        const char* helpLine;
        // The alignment's bar and primer lines stand under the template's bases only
        // while no line wraps: its lines stay whole and the field scrolls sideways.
        bool keepsLinesWhole;
    };
    static const ResultField fields[] = {
        {"PCR product", "EF_PCR_Product", 405,
         "The sequence of the PCR product is shown here. The oligos are shown in blue. Note that "
         "some polymerases add a 3' terminal A (shown in red)!",
         "EF_PCR_product",
         "The sequence of the PCR product is shown here. The oligos are shown in blue. Note that "
         "some polymerases add a terminal A!", false},
        {"Inverted PCR product", "EF_Inverted_PCR_product", 405,
         "The inverted sequence of the PCR product is shown here. The oligos are shown in blue. "
         "Note that some polymerases add a 3' terminal A (shown in red)!",
         "EF_Inverted_PCR_product",
         "The inverted sequence of the PCR product is shown here. The oligos are shown in blue. "
         "Note that some polymerases add a terminal A!", false},
        {"Alignment", "EF_Alignment", 405,
         "The alignment of the oligos against the template is shown here.", "EF_Alignment",
         "The alignment of the oligos against the template is shown here.", true},
        {"Info", "EF_Info", 407, "Some information on the PCR product is shown here.", "EF_Info",
         "Some information on the PCR product is shown here.", false},
    };
    for (const ResultField& f : fields) {
        auto* page = new QWidget;
        results->addTab(page, QString::fromUtf8(f.page));
        // A product may be a genome long on one line: the sequence view lays out
        // only the rows in sight, where rich text would lay out the whole line.
        auto* field = addControl(new MW_EditField(MW_EditField::Kind::Sequence),
                                 QString::fromLatin1(f.name), {f.left, 331, 367, 150}, L | R | B,
                                 fw::ControlKind::EditField, page);
        fw::setMultiLine(field, true);
        field->setReadOnly(true);  // the program's output: selected and copied, never typed into
        field->sequenceView()->setWrapsLines(!f.keepsLinesWhole);
        field->setTextFont(QStringLiteral("courier"));
        field->setTextSize(10);
        setHelpTag(field, QString::fromUtf8(f.helpTag));
        addHelpLine(field, QString::fromLatin1(f.location), QString::fromUtf8(f.helpLine));
    }
    results->setCurrentIndex(0);
    connect(results, &QTabWidget::currentChanged, this, [this] { TabPanel_results_Change(); });

    auto* circular = addControl(new QCheckBox(kCB_Circular()), QStringLiteral("CB_Circular"),
                                {5, 277, 75, 20}, L | B, fw::ControlKind::CheckBox);
    circular->setEnabled(false);
    setSystemFont(circular, 10);
    connect(circular, &QCheckBox::clicked, this, [this] { CB_Circular_Action(); });
    addHelpLine(circular, QStringLiteral("CB_Circular"),
                QStringLiteral("Is your DNA circular or linear?"));

    auto* primers =
        addControl(new OligoListbox(kPrimerColumns), QStringLiteral("LB_Selected_Primers"),
                   {400, 19, 380, 54}, L | T | R, fw::ControlKind::Listbox);
    setHelpTag(primers, kLB_Selected_Primers_HelpTag());
    primers->SetHasHeading(true);
    primers->SetInitialValue(fw::fromQt(kLB_Selected_Primers_InitialValue()));
    // The heading and both rows show; "upper:" and "lower:" fit their column.
    // Position grows for a figure wider than its drawn box (a genome's), as the
    // suitable list's does, at every text size.
    primers->SetColumnWidths("42,50,0,0,1*,54,74,40");
    primers->SetColumnFitsCells(col(PrimerColumn::Position));
    primers->SetColumnsResizable(false);
    setSystemFont(primers, 10);
    onOpen(primers, [this] { LB_Selected_Primers_Open(); });
    // The pair keeps its two rows in place: headings never sort, clicks select nothing.
    primers->onHeaderPressed([](int) {
        return Module_Errors::Guard(
            "Window_Strandwright.Controls.LB_Selected_Primers.HeaderPressed", [] { return true; });
    });
    primers->onCellClick([](int, int, int, int) { return true; });
    addHelpLine(primers, QStringLiteral("LB_Selected_Primers"), kLB_Selected_Primers_HelpTag());

    styleLabel(addControl(new QLabel(kST_Primers_For_PCR()), QStringLiteral("ST_Primers_For_PCR"),
                          {400, 2, 380, 17}, L | T | R, fw::ControlKind::StaticText),
               10, true, kNavy);

    auto* degenerate = addControl(new QPushButton(Localization::kPB_Check()),
                                  QStringLiteral("PB_Check_Degenerate"), {275, 500, 110, 20},
                                  L | B, fw::ControlKind::PushButton);
    degenerate->setEnabled(false);
    setSystemFont(degenerate, 12);
    connect(degenerate, &QPushButton::clicked, this, [this] { PB_Check_Degenerate_Action(); });
    addHelpLine(degenerate, QStringLiteral("PB_Check_Degenerate"),
                QStringLiteral("Click to start analysis"));

    // The help line holds the longest help text (five lines) below the results.
    auto* info = addControl(new QLabel, QStringLiteral("ST_InfoText"), {405, 487, 375, 53},
                            L | R | B, fw::ControlKind::StaticText);
    styleLabel(info, 10, false, toColor(0xE00000));
    info->setWordWrap(true);
    info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    addHelpLine(info, QStringLiteral("ST_InfoText"), QStringLiteral("Help text appears here"));

    // The divider between the two columns; it attaches its neighbours when it opens.
    auto* splitter = addControl(new SmartSplitter, QStringLiteral("SmartSplitter1"),
                                {385, 0, 15, 535}, fw::LockNone, fw::ControlKind::Splitter);
    splitter->setFocusPolicy(Qt::NoFocus);
    splitter->onOpen([this] { SmartSplitter1_Open(); });
    splitter->onMouseEnter([this] {
        SetHelpText(QStringLiteral("You can drag the slider to change the proportions."));
    });
    fw::onMouseExit(splitter, [this] { Set_HelpTextMouseExit(); });
}

void Window_Strandwright::SmartSplitter1_Open()
{
    auto* splitter = control<SmartSplitter>(QStringLiteral("SmartSplitter1"));
    splitter->attachNearbyControls();
    // The left column's labels and buttons lie away from the bar but move with it.
    for (const char* name : {"CB_Circular", "ST_Length_of_Sequence_to_check", "ST_Selected_Range",
                             "ST_Oligos_in_List", "ST_Paste_Your_Sequence_Here",
                             "ST_Oligos_suitable_for_PCR", "PB_Check_GATC", "PB_New_Oligo"})
        splitter->attach(control(QString::fromLatin1(name)));
    splitter->handleLarge = false;
}

void Window_Strandwright::Event_Resizing()
{
    control<SmartSplitter>(QStringLiteral("SmartSplitter1"))->behave();
}

void Window_Strandwright::Event_Resized()
{
    Module_Errors::Guard("Window_Strandwright.EventHandlers.Resized", [&] {
        control<SmartSplitter>(QStringLiteral("SmartSplitter1"))->behave();
    });
}

void Window_Strandwright::addHelpLine(QWidget* control, const QString& name, const QString& text)
{
    const std::string prefix = "Window_Strandwright.Controls." + fw::fromQt(name);
    fw::onMouseEnter(control, [this, prefix, text] {
        Module_Errors::Guard(prefix + ".MouseEnter", [&] { SetHelpText(text); });
    });
    fw::onMouseExit(control, [this, prefix] {
        Module_Errors::Guard(prefix + ".MouseExit", [&] { Set_HelpTextMouseExit(); });
    });
}
