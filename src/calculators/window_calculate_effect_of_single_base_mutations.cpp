/*
 * Builds and runs the window that counts what each single-base substitution of a typed sequence
 * does to the protein. Layout sizes and tints the window, and CreateControls places the sequence
 * field, result label, help line and buttons and wires each button to its action. Calculate
 * snapshots the sequence field and gives it, with the alphabet in use, to a background job. While
 * that job runs, calculating_ holds the Calculate button, and the finish handler fills the six
 * count fields and the result label on the window's thread. An alphabet change, the destructor and
 * Event_Close all drop a running count, and the two Use buttons copy a text from the main window
 * through the static FromMainWindow hooks.
 */
#include "calculators/window_calculate_effect_of_single_base_mutations.h"
#include "guistate/stored_geometry.h"

#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>

#include "calculators/calculator_window.h"
#include "calculators/codon_operations.h"
#include "calculators/mutation_report.h"
#include "controls/dna_sequence_field.h"
#include "controls/sequence_view.h"
#include "framework/clipboard.h"
#include "framework/convert.h"
#include "framework/default_button.h"
#include "menubar_resources/menubar1.h"
#include "science/dna_text.h"
#include "settings/alphabet_changes.h"
#include "settings/localization.h"
#include "settings/module_errors.h"

void Window_CalculateEffectOfSingleBaseMutations::Layout()
{
    setWindowTitle(Localization::kWin_CalculateEffectOfSingleBaseMutations());
    // The menu bar brings the Edit and Sequences commands to the sequence field.
    MenuBar1()->installOn(this);
    // The design size covers only the content, so the window's own size adds the menu bar's
    // height.
    setDesignSize(QSize(480, 460));
    const int menuHeight = menuBar()->sizeHint().height();
    resize(480, 460 + menuHeight);
    // No smaller than laid out: the buttons under the sequence keep their place,
    // so a smaller window would put the result over them or cut it.
    setMinimumSize(480, 460 + menuHeight);
    setMaximumSize(640, 480 + menuHeight);
    QPalette palette = contentArea()->palette();
    palette.setColor(QPalette::Window, QColor(0xFF, 0xF0, 0xEB));
    contentArea()->setPalette(palette);
    // Without auto-fill the palette's Window colour would not be painted behind the content.
    contentArea()->setAutoFillBackground(true);
}

void Window_CalculateEffectOfSingleBaseMutations::CreateControls()
{
    using namespace fw;
    // Locked left and bottom, the button keeps its distance from the bottom edge as the window
    // grows.
    auto* calculate = addControl(Calculators::MakeButton(QStringLiteral("Calculate"), 12),
                                 QStringLiteral("PB_Calculate"), QRect(59, 400, 69, 20),
                                 LockLeft | LockBottom, ControlKind::PushButton);
    connect(calculate, &QPushButton::clicked, this, [this] { PB_Calculate_Action(); });
    // Return calculates: as the default, Close would shut the window on the
    // sequence just typed.
    fw::setDefaultButton(*this, calculate);
    ShowHelp(calculate, QStringLiteral("Click to calculate"));

    auto* close = addControl(Calculators::MakeButton(Localization::kPB_Close_Caption(), 12, true),
                             QStringLiteral("PB_Close"), QRect(346, 400, 69, 20),
                             LockRight | LockBottom, ControlKind::PushButton);
    connect(close, &QPushButton::clicked, this, [this] { PB_Close_Action(); });
    ShowHelp(close, QStringLiteral("Click to close this window"));

    // Starts empty; ShowHelp fills it while the mouse is over a button.
    auto* help = addControl(Calculators::MakeLabel(QString(), 9), QStringLiteral("NoSBM_HelpText"),
                            QRect(20, 430, 437, 20), LockLeft | LockRight | LockBottom,
                            ControlKind::StaticText);
    QFont italic = help->font();
    italic.setItalic(true);
    help->setFont(italic);

    // Locked on all four sides, the field takes up whatever size the window gains.
    auto* sequence = addControl(new EF_DNA_Sequence, QStringLiteral("EF_Sequence"),
                                QRect(20, 39, 446, 170),
                                LockLeft | LockTop | LockRight | LockBottom,
                                ControlKind::EditField);
    setMultiLine(sequence, true);
    addControl(Calculators::MakeLabel(QStringLiteral("Paste or enter DNA Sequence:"), 0),
               QStringLiteral("StaticText1"), QRect(18, 14, 218, 20), LockNone,
               ControlKind::StaticText);
    // Word wrap lets the report run over several lines of its 120-pixel-high box.
    auto* result = addControl(Calculators::MakeLabel(QString(), 10), QStringLiteral("ST_Result"),
                              QRect(18, 265, 448, 120), LockLeft | LockRight | LockBottom,
                              ControlKind::StaticText);
    result->setWordWrap(true);

    auto* copy = addControl(Calculators::MakeButton(Localization::kPB_Copy_Caption(), 12),
                            QStringLiteral("PB_Copy"), QRect(201, 400, 69, 20), LockBottom,
                            ControlKind::PushButton);
    connect(copy, &QPushButton::clicked, this, [this] { PB_Copy_Action(); });
    ShowHelp(copy, QStringLiteral("Click here to copy the result to the clipboard"));

    // The two buttons keep below the sequence field as it grows with the window.
    auto* useTemplate = addControl(Calculators::MakeButton(QStringLiteral("use template"), 0),
                                   QStringLiteral("PB_UseTemplate"), QRect(30, 225, 190, 20),
                                   LockBottom, ControlKind::PushButton);
    connect(useTemplate, &QPushButton::clicked, this, [this] { PB_UseTemplate_Action(); });
    auto* useProduct = addControl(Calculators::MakeButton(QStringLiteral("use PCR Product"), 0),
                                  QStringLiteral("PB_UsePCRproduct"), QRect(260, 225, 190, 20),
                                  LockBottom, ControlKind::PushButton);
    connect(useProduct, &QPushButton::clicked, this, [this] { PB_UsePCRproduct_Action(); });

    // A count answers only for the alphabet it read with: another one, by
    // whatever road, ends it at once, and nothing of it shows.
    connect(&GlobalPreferences::AlphabetChanges::instance(),
            &GlobalPreferences::AlphabetChanges::changed, this, [this] {
        // With no count running, another alphabet leaves the last result standing.
        if (!count_.running()) return;
        count_.drop();
        // Gives Calculate back at once, since the dropped count shows nothing.
        calculating_.reset();
        control<QLabel>(QStringLiteral("ST_Result"))->clear();
    });
}

void Window_CalculateEffectOfSingleBaseMutations::ShowHelp(QWidget* button, const QString& text)
{
    fw::onMouseEnter(button, [this, text] {
        control<QLabel>(QStringLiteral("NoSBM_HelpText"))->setText(text);
    });
    // Leaving the button clears the line, so no hint outlives the hover.
    fw::onMouseExit(button, [this] {
        control<QLabel>(QStringLiteral("NoSBM_HelpText"))->setText(QString());
    });
}

void Window_CalculateEffectOfSingleBaseMutations::PB_Calculate_Action()
{
    // Hands over a snapshot, so typing in the field during the count does not change what is
    // counted.
    Calculate_how_many_single_base_mutations_result_in_aminoacid_mutations(
        control<EF_DNA_Sequence>(QStringLiteral("EF_Sequence"))
            ->sequenceView()
            ->document()
            .snapshot());
}

void Window_CalculateEffectOfSingleBaseMutations::
    Calculate_how_many_single_base_mutations_result_in_aminoacid_mutations(
        const SequenceDocument::Snapshot& sequence)
{
    if (count_.running()) return;  // one count at a time
    // The Calculate button is held from here until one of the two handlers resets calculating_.
    calculating_.emplace(control(QStringLiteral("PB_Calculate")));
    // Zeroed first, so the fields read 0 while the count runs, as the header promises.
    Length_of_DNA_Sequence = NumberOfAllPossibleMutations = 0;
    NumberOfMutations_LeadingTo_STOP = NumberOfMutations_LeadingTo_LostSTOP = 0;
    NumberOfChanges = NumberOfMutations_LeadingTo_SingleAminoAcidChanges = 0;

    // The worker reads only a snapshot of the text and its own copy of the alphabet.
    count_.start(
        [text = sequence, letters = Bio_Module::AlphabetInUse(),
         step = beforeCodon_](const fw::JobControl& control) {
            // Passing the cancel signal lets drop() stop the count between codons.
            return MutationCount::CountText(text, letters, control.cancel(), step);
        },
        {[this](std::optional<MutationCount::Totals>&& totals) {
             // Released before the totals are shown, so a stopped count also frees the button.
             calculating_.reset();
             CountFinished(totals);
         },
         [this](std::exception_ptr error) {
             calculating_.reset();
             // The worker's exception is thrown again inside the guard, which reports it under
             // this name.
             Module_Errors::Guard(
                 "Window_CalculateEffectOfSingleBaseMutations.Controls.PB_Calculate.Action",
                 [&] { std::rethrow_exception(error); });
         },
         {},
         {}});
}

void Window_CalculateEffectOfSingleBaseMutations::CountFinished(
    const std::optional<MutationCount::Totals>& totals)
{
    // A stopped count leaves the fields at 0 and the result label as it was.
    if (!totals) return;
    Length_of_DNA_Sequence = totals->length;
    NumberOfAllPossibleMutations = totals->allPossible;
    NumberOfChanges = totals->changes;
    NumberOfMutations_LeadingTo_STOP = totals->toStop;
    NumberOfMutations_LeadingTo_LostSTOP = totals->lostStop;
    NumberOfMutations_LeadingTo_SingleAminoAcidChanges = totals->singleAminoAcidChanges;
    // The report is built from the five counts; the sequence length is kept in its field but not
    // shown.
    control<QLabel>(QStringLiteral("ST_Result"))
        ->setText(fw::toQt(MutationReport::ResultText(
            NumberOfAllPossibleMutations, NumberOfChanges, NumberOfMutations_LeadingTo_STOP,
            NumberOfMutations_LeadingTo_LostSTOP,
            NumberOfMutations_LeadingTo_SingleAminoAcidChanges)));
}

Window_CalculateEffectOfSingleBaseMutations::~Window_CalculateEffectOfSingleBaseMutations()
{
    // Dropped first, so no handler of the count runs on controls already destroyed.
    count_.drop();  // before the controls its handlers reach go
}

void Window_CalculateEffectOfSingleBaseMutations::PossibleSingleBaseMutations(
    std::vector<std::string>& mutants, std::string_view codon)
{
    // The vector's old contents are replaced entirely, not appended to.
    mutants = CodonOperations::PossibleSingleBaseMutations(codon);
}

bool Window_CalculateEffectOfSingleBaseMutations::Basechange_resulted_in_aminoacid_change(
    std::string_view codon1, std::string_view codon2)
{
    return CodonOperations::Basechange_resulted_in_aminoacid_change(codon1, codon2);
}

std::string Window_CalculateEffectOfSingleBaseMutations::TripletCodesForAmminoAcid(
    std::string_view codon)
{
    return CodonOperations::TripletCodesForAmminoAcid(codon);
}

void Window_CalculateEffectOfSingleBaseMutations::PB_Close_Action() { close(); }

void Window_CalculateEffectOfSingleBaseMutations::PB_Copy_Action()
{
    // Copies the label as shown, so before any count the clipboard gets an empty text.
    fw::setClipboardText(fw::fromQt(control<QLabel>(QStringLiteral("ST_Result"))->text()));
}

Window_CalculateEffectOfSingleBaseMutations::MainWindowTexts&
Window_CalculateEffectOfSingleBaseMutations::FromMainWindow()
{
    // One set of hooks, shared by every window of this class, which the main window fills in.
    static MainWindowTexts texts;
    return texts;
}

void Window_CalculateEffectOfSingleBaseMutations::UseMainWindowField(const MainWindowText& text)
{
    // An unset hook is never called and counts as a field the main window does not show.
    std::optional<SequenceDocument::Body> source = text ? text() : std::nullopt;
    if (!source) return;  // the main window shows no such field
    // The body is moved into the view, which replaces the field's whole text.
    control<EF_DNA_Sequence>(QStringLiteral("EF_Sequence"))
        ->sequenceView()
        ->setBody(std::move(*source));
}

void Window_CalculateEffectOfSingleBaseMutations::PB_UseTemplate_Action()
{
    UseMainWindowField(FromMainWindow().templateSequence);
}

void Window_CalculateEffectOfSingleBaseMutations::PB_UsePCRproduct_Action()
{
    UseMainWindowField(FromMainWindow().pcrProduct);
}

void Window_CalculateEffectOfSingleBaseMutations::Event_Open()
{
    // A window not shown yet has not put its content below the menu bar: place it
    // now, or the restored position would be off by the menu bar's height.
    layout()->activate();
    StoredGeometry::Restore(*this);
}

void Window_CalculateEffectOfSingleBaseMutations::Event_Close()
{
    // Waits for the worker thread to end after dropping the count, so no thread outlives a program
    // that quits next.
    count_.drop();  // quitting closes the window too, and the program may end next
    count_.wait();
    // Stored last, once the count is gone, from the window's current place and size.
    StoredGeometry::Store(*this);
}
