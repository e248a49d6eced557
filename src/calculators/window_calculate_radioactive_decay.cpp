/*
 * Computes how much activity of a radioactive label is left after the days between two typed
 * dates. The chosen isotope's half-life gives the decay constant k, the date fields give
 * DaysPassed, and the activity and volume fields give the amounts. Each input change sets its
 * members and then calls DoCalculations, which writes the four result labels from those shared
 * members. A result therefore always uses the last value each handler stored. Controls are found
 * by the names given in CreateControls, so Text, show and control calls must use exactly those
 * names.
 */
#include "calculators/window_calculate_radioactive_decay.h"
#include "framework/fonts.h"
#include "guistate/stored_geometry.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>

#include <cmath>

#include "calculators/calculator_window.h"
#include "calculators/field_number.h"
#include "calculators/radioactive_decay.h"
#include "calculators/result_text.h"
#include "framework/clipboard.h"
#include "framework/convert.h"
#include "menubar_resources/menubar1.h"
#include "settings/global_preferences.h"
#include "settings/localization.h"

namespace {

constexpr std::uint32_t kCaptionColor = 0x004080;

// Formats a result figure with the calculators' shared result formatting and turns it into a
// QString for a label.
QString resultText(double value) { return fw::toQt(Calculators::ResultText(value)); }

// The captions start a little left of the layout's 45 px so that the longest,
// "Reference Activity:", ends before the fields at 150 px.
constexpr int kCaptionLeft = 38;
// The units of the result rows, wide enough for "[µCi/µl]" beside the value box.
constexpr int kUnitLeft = 257;
constexpr int kUnitWidth = 46;

// A typed date: day, month and year in the order of the system's short date
// ("28/11/2026"; one-digit day or month, "." or "-" between them too), or ISO
// ("2026-11-28"). The year has four digits: "28/11/26" is no date, not year 26.
QDate parseDate(const QString& text)
{
    // Compiled once, as statics. The ISO form is tried first; the local form needs the same
    // separator twice through the back-reference \2, so "3/4-2026" matches neither and gives no
    // date. Spaces around the text are allowed.
    static const QRegularExpression iso(QStringLiteral("^\\s*(\\d{4})-(\\d\\d)-(\\d\\d)\\s*$"));
    static const QRegularExpression local(
        QStringLiteral("^\\s*(\\d{1,2})([./-])(\\d{1,2})\\2(\\d{4})\\s*$"));
    // Out-of-range parts such as month 13 give an invalid QDate, which UpdateDaysPassed treats
    // like unreadable text.
    if (const auto m = iso.match(text); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const auto m = local.match(text);
    // A default QDate is invalid, so no match reads as "no date".
    if (!m.hasMatch()) return {};
    // The order follows DateFormat: "3/4/2026" is the 4th of March when the month comes first, and
    // the 3rd of April otherwise.
    const bool monthFirst =
        Window_CalculateRadioactiveDecay::DateFormat().startsWith(QLatin1Char('M'));
    const int first = m.captured(1).toInt(), second = m.captured(3).toInt();
    return QDate(m.captured(4).toInt(), monthFirst ? first : second,
                 monthFirst ? second : first);
}

// What a result row shows: its figure, or why it has none.
QString rowText(const char* why, double value)
{
    // A non-null reason wins and the value is ignored, so callers may pass any figure with a
    // reason.
    return why ? QString::fromUtf8(why) : resultText(value);
}

}  // namespace

// Compares where the first 'M' and the first 'd' sit in the locale's short format. For example,
// "M/d/yy" has M at 0 and d at 2, giving "MM/dd/yyyy"; "dd.MM.yy" gives "dd/MM/yyyy". A format
// lacking either letter also falls back to day first.
QString Window_CalculateRadioactiveDecay::DateFormat()
{
    const QString system = QLocale().dateFormat(QLocale::ShortFormat);
    const qsizetype month = system.indexOf(QLatin1Char('M'));
    const qsizetype day = system.indexOf(QLatin1Char('d'));
    return month >= 0 && day >= 0 && month < day ? QStringLiteral("MM/dd/yyyy")
                                                 : QStringLiteral("dd/MM/yyyy");
}

void Window_CalculateRadioactiveDecay::Layout()
{
    setWindowTitle(Localization::kWin_Decay());
    MenuBar1()->installOn(this);
    // The design size matches the fixed content size of 350 by 548 set next.
    setDesignSize(QSize(350, 548));
    // Not resizable: the content keeps its size, the window follows it.
    contentArea()->setFixedSize(350, 548);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
}

// Each input field is centred, with 10-point text, and shares the help line on hover.
QLineEdit* Window_CalculateRadioactiveDecay::AddInputField(const QString& name, QRect rect)
{
    auto* field = addControl(new QLineEdit, name, rect, fw::LockNone, fw::ControlKind::EditField);
    fw::setTextSize(field, 10);
    field->setAlignment(Qt::AlignCenter);
    fw::onMouseEnter(field, [this] { HelpLine_MouseEnter(); });
    fw::onMouseExit(field, [this] { HelpLine_MouseExit(); });
    // Return calculates, as on a calculator, from all inputs as they now stand.
    connect(field, &QLineEdit::returnPressed, this, [this] { UpdateDaysPassed(); });
    return field;
}

// A caption is left-aligned, bold and drawn in kCaptionColor, whatever `bold` says; other labels
// are centred, and `bold` only affects them.
QLabel* Window_CalculateRadioactiveDecay::AddLabel(const QString& name, const QString& text,
                                                   QRect rect, bool caption, bool bold)
{
    auto* label = caption ? Calculators::MakeLabel(text, 10, Qt::AlignLeft, true, kCaptionColor)
                          : Calculators::MakeLabel(text, 10, Qt::AlignHCenter, bold);
    return addControl(label, name, rect, fw::LockNone, fw::ControlKind::StaticText);
}

void Window_CalculateRadioactiveDecay::CreateControls()
{
    auto* dates = addControl(new QGroupBox(QStringLiteral("Dates")), QStringLiteral("GroupBox1"),
                             QRect(20, 58, 305, 133), fw::LockNone, fw::ControlKind::GroupBox);
    fw::setTextSize(dates, 10);
    AddLabel(QStringLiteral("ST_Age"), QStringLiteral("Reference Date:"),
             QRect(kCaptionLeft, 95, 107, 20), true);
    auto* reference = AddInputField(QStringLiteral("EF_ReferenceDate"), QRect(150, 93, 140, 22));
    connect(reference, &QLineEdit::textChanged, this, [this] { EF_ReferenceDate_TextChange(); });
    // The hint's text is set once here; UpdateDaysPassed only shows or hides it.
    AddHint(QStringLiteral("ST_ReferenceDate_Hint"), 115)->setText(QStringLiteral("not a date: ") +
                                                                     DateHint());
    AddLabel(QStringLiteral("ST_Age2"), QStringLiteral("Todays Date:"),
             QRect(kCaptionLeft, 131, 107, 20), true);
    auto* today = AddInputField(QStringLiteral("EF_TodaysDate"), QRect(150, 129, 140, 22));
    connect(today, &QLineEdit::textChanged, this, [this] { EF_TodaysDate_TextChange(); });
    AddHint(QStringLiteral("ST_TodaysDate_Hint"), 151)->setText(QStringLiteral("not a date: ") +
                                                                 DateHint());
    AddLabel(QStringLiteral("ST_TimePassed"), QStringLiteral("Time passed:"),
             QRect(kCaptionLeft, 166, 111, 20), true);
    AddLabel(QStringLiteral("ST_DaysPassed"), QStringLiteral("Number of days"),
             QRect(172, 166, 91, 20), false);

    auto* isotope = addControl(new QComboBox, QStringLiteral("Pop_Isotope"),
                               QRect(128, 14, 197, 20), fw::LockNone, fw::ControlKind::PopupMenu);
    for (const RadioactiveDecay::Isotope& row : RadioactiveDecay::Isotopes())
        isotope->addItem(fw::toQt(std::string(row.name)));
    // The change handler is connected only after the list is filled and index 0 is chosen, so no
    // SetIsotope runs before ST_HalfLife and the result labels it writes exist.
    isotope->setCurrentIndex(0);
    connect(isotope, &QComboBox::currentIndexChanged, this, [this] { Pop_Isotope_Change(); });
    onOpen(isotope, [this] { Pop_Isotope_Open(); });
    fw::onMouseEnter(isotope, [this] { HelpLine_MouseEnter(); });
    fw::onMouseExit(isotope, [this] { HelpLine_MouseExit(); });
    AddLabel(QStringLiteral("StaticText1"), QStringLiteral("Isotope:"),
             QRect(kCaptionLeft, 16, 90, 20), true);

    auto* help = addControl(Calculators::MakeLabel(QStringLiteral("Activity = Ao * e^-kt"), 10),
                            QStringLiteral("ST_RadioactiveDecay_HelpText"),
                            QRect(20, 492, 305, 36), fw::LockNone, fw::ControlKind::StaticText);
    // The help label is 36 px high, so wrapping lets longer help text use two lines.
    help->setWordWrap(true);

    auto* close = addControl(Calculators::MakeButton(Localization::kPB_Close_Caption(), 12, true),
                             QStringLiteral("CalculateMixCloseButton"), QRect(242, 450, 69, 20),
                             fw::LockNone, fw::ControlKind::PushButton);
    connect(close, &QPushButton::clicked, this, [this] { CalculateMixCloseButton_Action(); });
    // Close is not the default button: Return in a field would close the window and
    // lose what was typed. Return recalculates instead (AddInputField).
    close->setDefault(false);
    auto* copy = addControl(Calculators::MakeButton(Localization::kPB_Copy_Caption(), 12),
                            QStringLiteral("CalculateMixCopyButton1"), QRect(20, 450, 69, 20),
                            fw::LockNone, fw::ControlKind::PushButton);
    connect(copy, &QPushButton::clicked, this, [this] { CalculateMixCopyButton1_Action(); });
    for (QWidget* button : {static_cast<QWidget*>(close), static_cast<QWidget*>(copy)}) {
        fw::onMouseEnter(button, [this] { HelpLine_MouseEnter(); });
        fw::onMouseExit(button, [this] { HelpLine_MouseExit(); });
    }

    AddLabel(QStringLiteral("ST_ReferenceActivity"), QStringLiteral("Reference Activity:"),
             QRect(kCaptionLeft, 210, 110, 20), true);
    auto* activity = AddInputField(QStringLiteral("EF_ReferenceActivity"),
                                   QRect(150, 210, 140, 22));
    connect(activity, &QLineEdit::textChanged, this,
            [this] { EF_ReferenceActivity_TextChange(); });
    // The activity and volume hints start without text; ShowHint fills them from the field's
    // problem.
    AddHint(QStringLiteral("ST_ReferenceActivity_Hint"), 232);
    AddLabel(QStringLiteral("ST_Volume"), QStringLiteral("Volume:"),
             QRect(kCaptionLeft, 250, 110, 20), true);
    auto* volume = AddInputField(QStringLiteral("EF_Volume"), QRect(150, 250, 140, 22));
    connect(volume, &QLineEdit::textChanged, this, [this] { EF_Volume_TextChange(); });
    AddHint(QStringLiteral("ST_Volume_Hint"), 272);

    // One caption serves all three residual rows; only the unit labels beside them tell the rows
    // apart.
    const QString residual = QStringLiteral("Residual activity:");
    const QString microCurie = QStringLiteral("[\u00B5Ci]");
    const QString microLiter = QStringLiteral("[\u00B5l]");
    AddLabel(QStringLiteral("ST_Label_ResidualActivityInPercent"), residual,
             QRect(kCaptionLeft, 300, 110, 20), true);
    AddLabel(QStringLiteral("ST_Unit_Percent"), QStringLiteral("[%]"),
             QRect(kUnitLeft, 300, kUnitWidth, 20), false);
    AddLabel(QStringLiteral("ST_Label_ResidualActivityInMicroCuriePerMicroLiter"), residual,
             QRect(kCaptionLeft, 350, 110, 20), true);
    // Unit labels beside input fields sit at x 295 and are not bold; result units sit at
    // kUnitLeft.
    AddLabel(QStringLiteral("ST_Unit_MicroCurie"), microCurie, QRect(295, 210, 30, 20), false,
             false);
    AddLabel(QStringLiteral("ST_Unit_MicroCuriePerMicroLiter"),
             QStringLiteral("[\u00B5Ci/\u00B5l]"), QRect(kUnitLeft, 350, kUnitWidth, 20), false);
    AddLabel(QStringLiteral("ST_Unit_MicroLiter"), microLiter, QRect(295, 250, 30, 20), false,
             false);
    AddLabel(QStringLiteral("ST_ForOneMicroCurieUse1"), QStringLiteral("for 1 \u00B5Ci use"),
             QRect(kCaptionLeft, 394, 110, 20), true);
    // The result labels read "0" until the first DoCalculations replaces them.
    AddLabel(QStringLiteral("ST_ForOneMicroCurieUse"), QStringLiteral("0"),
             QRect(150, 394, 107, 20), false);
    AddLabel(QStringLiteral("ST_ResidualActivityInPercent"), QStringLiteral("0"),
             QRect(150, 300, 107, 20), false);
    AddLabel(QStringLiteral("ST_ResidualActivityInMicroCuriePerMicroLiter"), QStringLiteral("0"),
             QRect(150, 350, 107, 20), false);
    AddLabel(QStringLiteral("ST_Label_ResidualActivityInMicroCurie"), residual,
             QRect(kCaptionLeft, 325, 110, 20), true);
    AddLabel(QStringLiteral("ST_Unit_MicroCurie2"), microCurie,
             QRect(kUnitLeft, 325, kUnitWidth, 20), false);
    AddLabel(QStringLiteral("ST_ResidualActivityInMicroCurie"), QStringLiteral("0"),
             QRect(150, 325, 107, 20), false);
    AddLabel(QStringLiteral("ST_Unit_MicroLiter1"), microLiter,
             QRect(kUnitLeft, 394, kUnitWidth, 20), false);
    AddLabel(QStringLiteral("ST_HalfLife"), QStringLiteral("half-life"), QRect(128, 38, 197, 20),
             false, false);
}

QLabel* Window_CalculateRadioactiveDecay::AddHint(const QString& name, int top)
{
    // The hint is 14 px high and sits just under its field, starting at x 152.
    return Calculators::AddFieldHint(*this, name, QRect(152, top, 170, 14));
}

QString Window_CalculateRadioactiveDecay::DateHint()
{
    // Gives the same order as DateFormat, written in capitals for the user.
    return DateFormat().startsWith(QLatin1Char('M')) ? QStringLiteral("MM/DD/YYYY")
                                                    : QStringLiteral("DD/MM/YYYY");
}

// Tries label, then popup, then line edit. An unknown name or another kind of control gives an
// empty string.
QString Window_CalculateRadioactiveDecay::Text(const char* name) const
{
    const QWidget* c = control(QString::fromLatin1(name));
    if (const auto* label = qobject_cast<const QLabel*>(c)) return label->text();
    if (const auto* popup = qobject_cast<const QComboBox*>(c)) return popup->currentText();
    const auto* field = qobject_cast<const QLineEdit*>(c);
    return field ? field->text() : QString();
}

void Window_CalculateRadioactiveDecay::SetIsotope(const QString& name)
{
    const RadioactiveDecay::Isotope isotope = RadioactiveDecay::IsotopeNamed(fw::fromQt(name));
    // The half-life must be set before k, and k before DoCalculations, which reads only k and
    // DaysPassed.
    half_life = isotope.halfLife;
    control<QLabel>(QStringLiteral("ST_HalfLife"))
        ->setText(fw::toQt(std::string(isotope.halfLifeText)));
    k = RadioactiveDecay::DecayConstant(half_life);
    DoCalculations();
}

void Window_CalculateRadioactiveDecay::DoCalculations()
{
    // With no readable dates, DaysPassed is 0, but the reasons below still replace every row with
    // "needs a date".
    ResidualActivityFactor = RadioactiveDecay::ResidualActivityFactor(k, DaysPassed);
    const auto show = [this](const char* name, const QString& text) {
        control<QLabel>(QString::fromLatin1(name))->setText(text);
    };
    // A row whose inputs make its figure meaningless says why instead.
    const char* noDate = DatesReadable ? nullptr : "needs a date";
    // Each row takes over the reason of the row before it, so the first missing input is the one
    // reported. With readable dates and an empty activity field, the percent row shows its figure
    // while the other three show the activity's reason.
    const char* activity = noDate                  ? noDate
                           : ActivityMissing       ? ActivityMissing
                           : ReferenceActivity < 0 ? "activity < 0"
                                                   : nullptr;
    // Volume is never negative because EF_Volume_TextChange clamps it, so this test fails only for
    // a volume of 0.
    const char* volume = activity      ? activity
                         : VolumeMissing ? VolumeMissing
                         : Volume > 0    ? nullptr
                                         : "needs a volume";
    const double left = ReferenceActivity * ResidualActivityFactor;
    // Divides only when no reason was found, so Volume is above 0 here.
    const double perMicroLiter = volume ? 0 : left / Volume;
    // The volume for 1 µCi is the reciprocal of the activity per µl: taken from a
    // residual activity, or an activity per µl, out of range it would read 0.
    const char* oneMicroCurie = volume                          ? volume
                                : ReferenceActivity == 0        ? "activity is 0"
                                : !std::isfinite(perMicroLiter) ? "out of range"
                                                                : nullptr;
    // Worked case: activity 10 µCi, factor 0.5 and volume 100 µl show 50 %, a residual of 5 µCi,
    // 0.05 µCi/µl, and 100 / 5 = 20 µl for 1 µCi.
    show("ST_ResidualActivityInPercent", rowText(noDate, 100 * ResidualActivityFactor));
    show("ST_ResidualActivityInMicroCurie", rowText(activity, left));
    show("ST_ResidualActivityInMicroCuriePerMicroLiter", rowText(volume, perMicroLiter));
    show("ST_ForOneMicroCurieUse", rowText(oneMicroCurie, oneMicroCurie ? 0 : Volume / left));
}

void Window_CalculateRadioactiveDecay::UpdateDaysPassed()
{
    const QDate today = parseDate(Text("EF_TodaysDate"));
    // TodaysDate keeps its time of day and changes only its date. Both members keep their last
    // valid date, but the day count below uses only this call's parsed values.
    if (today.isValid()) TodaysDate.setDate(today);
    const QDate reference = parseDate(Text("EF_ReferenceDate"));
    if (reference.isValid()) ReferenceDate = reference;
    // An empty reference field gets no hint, while an empty today field does, because its hint
    // shows whenever its date is invalid.
    const bool noReference = Text("EF_ReferenceDate").trimmed().isEmpty();
    // A text that is no date says so under its field; no day count, and so no
    // result, comes from it, nor from a reference date not typed yet.
    setControlVisible(control(QStringLiteral("ST_ReferenceDate_Hint")),
                      !noReference && !reference.isValid());
    setControlVisible(control(QStringLiteral("ST_TodaysDate_Hint")), !today.isValid());
    DatesReadable = today.isValid() && reference.isValid();
    // Negative when the reference date lies after today: a reference eight days ahead gives -8
    // days.
    DaysPassed = DatesReadable ? static_cast<int>(reference.daysTo(today)) : 0;
    control<QLabel>(QStringLiteral("ST_DaysPassed"))
        ->setText(DatesReadable ? QString::number(DaysPassed) + QStringLiteral(" days")
                                : QStringLiteral("Number of days"));
    DoCalculations();
}

void Window_CalculateRadioactiveDecay::EF_ReferenceDate_TextChange() { UpdateDaysPassed(); }

void Window_CalculateRadioactiveDecay::EF_TodaysDate_TextChange() { UpdateDaysPassed(); }

void Window_CalculateRadioactiveDecay::EF_ReferenceActivity_TextChange()
{
    // The value is stored even when it is negative; DoCalculations turns a negative activity into
    // the reason "activity < 0".
    const fw::TypedNumber activity =
        Calculators::ReadField(fw::fromQt(Text("EF_ReferenceActivity")));
    ShowHint("ST_ReferenceActivity_Hint", Calculators::FieldProblem(activity));
    ReferenceActivity = activity.value;
    ActivityMissing = Calculators::MissingNumber(activity, "needs an activity");
    DoCalculations();
}

void Window_CalculateRadioactiveDecay::EF_Volume_TextChange()
{
    // A volume of 0 or less is no volume.
    const fw::TypedNumber volume = Calculators::ReadField(fw::fromQt(Text("EF_Volume")));
    ShowHint("ST_Volume_Hint", Calculators::FieldProblem(volume));
    // A typed volume of 0 or less is stored as 0, which DoCalculations reports as "needs a volume"
    // unless the field already gave a reason.
    Volume = volume.value > 0 ? volume.value : 0;
    VolumeMissing = Calculators::MissingNumber(volume, "needs a volume");
    DoCalculations();
}

void Window_CalculateRadioactiveDecay::ShowHint(const char* name, const std::string& problem)
{
    // Hands the problem text to the calculators' shared field-hint helper, which decides how the
    // red line shows it.
    Calculators::ShowFieldHint(*this, control<QLabel>(QString::fromLatin1(name)), problem);
}

void Window_CalculateRadioactiveDecay::Pop_Isotope_Change() { SetIsotope(Text("Pop_Isotope")); }

void Window_CalculateRadioactiveDecay::Pop_Isotope_Open()
{
    // If the index was not 6 already, this emits currentIndexChanged and so runs SetIsotope once
    // through Pop_Isotope_Change. The explicit call below covers the case where the index was
    // already 6 and no signal fires.
    control<QComboBox>(QStringLiteral("Pop_Isotope"))->setCurrentIndex(6);  // "32 P"
    SetIsotope(Text("Pop_Isotope"));
}

void Window_CalculateRadioactiveDecay::CalculateMixCloseButton_Action() { close(); }

void Window_CalculateRadioactiveDecay::CalculateMixCopyButton1_Action()
{
    // Line endings come from the global preference, so the report uses the program's chosen end of
    // line.
    const QString eol = fw::toQt(GlobalPreferences::CR());
    // The report copies the labels as shown, so a row's reason, such as "needs a date", is copied
    // in place of a figure.
    const QString report =
        QStringLiteral("Isotope: ") + Text("Pop_Isotope") + eol +
        QStringLiteral("Reference date: ") + Text("EF_ReferenceDate") + eol +
        QStringLiteral("Todays date: ") + Text("EF_TodaysDate") + eol +
        QStringLiteral("Days passed: ") + Text("ST_DaysPassed") + eol +
        QStringLiteral("Reference activity: ") + Text("EF_ReferenceActivity") +
        QStringLiteral(" [\u00B5Ci]") + eol +
        QStringLiteral("Volume: ") + Text("EF_Volume") + QStringLiteral("[ \u00B5l]") + eol +
        QStringLiteral("Residual activity: ") + Text("ST_ResidualActivityInPercent") +
        QStringLiteral(" [%]") + eol +
        QStringLiteral("Residual activity: ") + Text("ST_ResidualActivityInMicroCurie") +
        QStringLiteral(" [\u00B5Ci]") + eol +
        QStringLiteral("Residual activity: ") +
        Text("ST_ResidualActivityInMicroCuriePerMicroLiter") +
        QStringLiteral(" [\u00B5Ci/\u00B5l]") + eol + eol +
        QStringLiteral("For 1 \u00B5Ci use: ") + Text("ST_ForOneMicroCurieUse") +
        QStringLiteral(" [\u00B5l]") + eol;
    fw::setClipboardText(fw::fromQt(report));
}

void Window_CalculateRadioactiveDecay::HelpLine_MouseEnter()
{
    // Entering any input or button clears the help line and gives it the mouse-enter colour.
    Calculators::SetHelpLine(control<QLabel>(QStringLiteral("ST_RadioactiveDecay_HelpText")),
                             QString(), GlobalPreferences::HelpTextColorMouseEnter);
}

void Window_CalculateRadioactiveDecay::HelpLine_MouseExit()
{
    // Leaving restores the program-wide default help text in the mouse-exit colour.
    Calculators::SetHelpLine(control<QLabel>(QStringLiteral("ST_RadioactiveDecay_HelpText")),
                             fw::toQt(GlobalPreferences::HelptextMouseExit),
                             GlobalPreferences::HelpTextColorMouseExit);
}

void Window_CalculateRadioactiveDecay::Event_Open()
{
    // A window not shown yet has not put its content below the menu bar: place it
    // now, or the restored position would be off by the menu bar's height.
    layout()->activate();
    StoredGeometry::Restore(*this);
    // Setting the field's text emits textChanged, which runs UpdateDaysPassed and so recalculates
    // from the new date.
    TodaysDate = QDateTime::currentDateTime();
    control<QLineEdit>(QStringLiteral("EF_TodaysDate"))
        ->setText(TodaysDate.date().toString(DateFormat()));
}

// The geometry stored here is what StoredGeometry::Restore reads back in Event_Open.
void Window_CalculateRadioactiveDecay::Event_Close() { StoredGeometry::Store(*this); }
