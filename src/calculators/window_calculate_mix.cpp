#include "calculators/window_calculate_mix.h"
#include "guistate/stored_geometry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>

#include "calculators/calculator_window.h"
#include "calculators/field_number.h"
#include "calculators/mixing_cross.h"
#include "calculators/result_text.h"
#include "framework/clipboard.h"
#include "framework/convert.h"
#include "menubar_resources/menubar1.h"
#include "settings/global_preferences.h"
#include "settings/localization.h"

namespace {

constexpr std::uint32_t kCaptionColor = 0x004080;

// One arm of the mixing cross: a black line between two points in window
// coordinates, drawn inside the rectangle the two points span.
class CrossLine : public QWidget {
public:
    CrossLine(QPoint from, QPoint to) : descending_((to.y() > from.y()) == (to.x() > from.x())) {}

    static QRect span(QPoint from, QPoint to) { return QRect(from, to).normalized(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(Qt::black, 1));
        const int right = width() - 1;
        const int bottom = height() - 1;
        if (descending_) painter.drawLine(0, 0, right, bottom);
        else painter.drawLine(0, bottom, right, 0);
    }

private:
    bool descending_;  // from the top left down to the bottom right
};

// The result boxes: two lines high, and the parts column wider than the labels
// it shows without a result, so that "123457 parts" and "Volume to use:" over
// "1.235e+07" show whole.
constexpr int kResultHeight = 36;
// A field's hint: as wide as the gap between the cross's lines under the final
// concentration.
constexpr int kHintWidth = 96;
constexpr QRect kParts1(338, 92, 108, kResultHeight);
constexpr QRect kParts2(338, 188, 108, kResultHeight);
constexpr QRect kTotalParts(338, 233, 108, kResultHeight);
constexpr QRect kVolume1(447, 93, 167, kResultHeight);
constexpr QRect kVolume2(447, 188, 167, kResultHeight);
constexpr QRect kFinalVolume(447, 233, 167, kResultHeight);

QString twoLines(const char* first, const char* second)
{
    return QString::fromUtf8(first) + fw::toQt(GlobalPreferences::CR()) +
           QString::fromUtf8(second);
}

QString number(double value) { return fw::toQt(Calculators::ResultText(value)); }

// The result labels of each page and the captions they show without a result.
struct ResultLabel {
    const char* name;
    const char* caption;
};
constexpr ResultLabel kTab1Results[] = {
    {"ST_Tab1_PartsOfSolution1", "Parts 1"},
    {"ST_Tab1_PartsOfSolution2", "Parts 2"},
    {"ST_Tab1_TotalParts", "Total Parts"},
    {"ST_Tab1_UsePartsOfSolution1", "Use Vol Solution 1"},
    {"ST_Tab1_UsePartsOfSolution2", "Use Vol Solution 2"},
};
constexpr ResultLabel kTab2Results[] = {
    {"ST_Tab2_PartsOfSolution1", "Parts 1"},
    {"ST_Tab2_PartsOfSolution2", "Parts 2"},
    {"ST_Tab2_TotalParts", "Total Parts"},
    {"ST_Tab2_UsePartsOfSolution2", "Use Vol Solution 2"},
    {"ST_Tab2_FinalVolume", "Final Volume"},
};

}  // namespace

bool Window_CalculateMix::IntermediateValue(double a, double b, double c)
{
    return MixingCross::IntermediateValue(a, b, c);
}

void Window_CalculateMix::Layout()
{
    setWindowTitle(Localization::kWin_Mix());
    // Its fields answer the Edit menu: the window shows the menu bar.
    MenuBar1()->installOn(this);
    setDesignSize(QSize(642, 387));
    Calculators::KeepSize(*this);
}

void Window_CalculateMix::CreateControls()
{
    auto* tabs = addControl(new QTabWidget, QStringLiteral("TabPanel1"), QRect(20, 14, 602, 305),
                            fw::LockNone, fw::ControlKind::TabPanel);
    auto* page1 = new QWidget;
    auto* page2 = new QWidget;
    tabs->addTab(page1, QStringLiteral("Final Volume given"));
    tabs->addTab(page2, QStringLiteral("Volume of one solution given"));
    tabs->setCurrentIndex(0);
    CreatePage1(page1);
    CreatePage2(page2);

    auto* close = addControl(Calculators::MakeButton(Localization::kPB_Close_Caption(), 12, true),
                             QStringLiteral("CalculateMixCloseButton"), QRect(525, 340, 69, 20),
                             fw::LockNone, fw::ControlKind::PushButton);
    connect(close, &QPushButton::clicked, this, [this] { CalculateMixCloseButton_Action(); });
    // Close is not the default button: Return in a field would close the window and
    // lose what was typed. Return recalculates the page instead (AddInputField).
    close->setDefault(false);

    auto* help = addControl(Calculators::MakeLabel(QString(), 10), QStringLiteral("ST_Mixing_HelpText"),
                            QRect(23, 330, 481, 48), fw::LockNone, fw::ControlKind::StaticText);
    help->setWordWrap(true);
}

QLineEdit* Window_CalculateMix::AddInputField(const QString& name, QRect rect, QWidget* page,
                                              int tab, bool concentration)
{
    auto* field = addControl(new QLineEdit, name, rect, fw::LockNone, fw::ControlKind::EditField,
                             page);
    field->setAlignment(Qt::AlignCenter);
    // Under the field (the volume fields: under their captions), why its text gives
    // no number; centred, and on two lines where it is long ("could be 198.7 or
    // 198700"), so it stays clear of the cross's lines.
    const int hintTop = concentration ? rect.bottom() + 1 : rect.bottom() + 23;
    QLabel* hint = Calculators::AddFieldHint(
        *this, name + QStringLiteral("_Hint"),
        QRect(rect.center().x() - kHintWidth / 2, hintTop, kHintWidth, 26), page);
    hint->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    hint->setWordWrap(true);
    connect(field, &QLineEdit::textChanged, this,
            [this, field, tab] { InputField_TextChange(field, tab); });
    connect(field, &QLineEdit::returnPressed, this, [this, tab] {
        if (tab == 1) CalculateMixWhenFinalVolumeGiven();
        else CalculateMixWhenOneVolumeGiven();
    });
    if (concentration) {
        fw::onMouseEnter(field, [this] { ConcentrationField_MouseEnter(); });
        fw::onMouseExit(field, [this] { ConcentrationField_MouseExit(); });
    }
    return field;
}

QLabel* Window_CalculateMix::AddLabel(const QString& name, const QString& text, QRect rect,
                                      QWidget* page, bool caption10)
{
    auto* label = addControl(Calculators::MakeLabel(text, caption10 ? 10 : 0, Qt::AlignHCenter,
                                                    true, kCaptionColor),
                             name, rect, fw::LockNone, fw::ControlKind::StaticText, page);
    // A result too long for its line puts its figure on a second line.
    if (!caption10) label->setWordWrap(true);
    return label;
}

void Window_CalculateMix::AddCrossLines(int firstNumber, QWidget* page)
{
    // Lower left, upper right, upper left, lower right: the two diagonals through
    // the final concentration.
    const std::pair<QPoint, QPoint> arms[] = {
        {{152, 188}, {188, 166}},
        {{289, 136}, {325, 114}},
        {{152, 115}, {188, 136}},
        {{289, 167}, {325, 188}},
    };
    int number = firstNumber;
    for (const auto& [from, to] : arms)
        addControl(new CrossLine(from, to), QStringLiteral("Line%1").arg(number++),
                   CrossLine::span(from, to), fw::LockNone, fw::ControlKind::Other, page);
}

void Window_CalculateMix::AddConcentrations(QWidget* page, int tab)
{
    const auto name = [tab](const char* pattern) { return QString::fromUtf8(pattern).arg(tab); };
    // Two lines of 10 points need 34 pixels here; each caption ends above its field.
    AddLabel(name("ST_Tab%1_ConcSolution1"), twoLines("concentration", "solution 1:"),
             QRect(40, 57, 120, 34), page, true);
    AddLabel(name("ST_Tab%1_ConcSolution2"), twoLines("concentration", "solution 2:"),
             QRect(40, 157, 120, 34), page, true);
    AddInputField(name("EF_Tab%1_ConcSolution1"), QRect(60, 92, 80, 22), page, tab, true);
    AddInputField(name("EF_Tab%1_ConcSolution2"), QRect(60, 192, 80, 22), page, tab, true);
    AddLabel(name("ST_Tab%1_ConcFinalSolution"), twoLines("final", "concentration:"),
             QRect(174, 108, 127, 34), page, true);
    AddInputField(name("EF_Tab%1_FinalConc"), QRect(197, 142, 80, 22), page, tab, true);
}

void Window_CalculateMix::CreatePage1(QWidget* page)
{
    auto* copy = addControl(Calculators::MakeButton(Localization::kPB_Copy_Caption(), 12),
                            QStringLiteral("CalculateMixCopyButton"), QRect(48, 277, 69, 20),
                            fw::LockNone, fw::ControlKind::PushButton, page);
    connect(copy, &QPushButton::clicked, this, [this] { CalculateMixCopyButton_Action(); });
    AddConcentrations(page, 1);
    AddLabel("ST_Tab1_FinalVolume", "desired volume:", QRect(467, 257, 127, 20), page, true);
    AddInputField("EF_Tab1_FinalVolume", QRect(490, 232, 80, 22), page, 1, false);
    AddLabel("ST_Tab1_PartsOfSolution1", "Parts 1", kParts1, page, false);
    AddCrossLines(1, page);
    AddLabel("ST_Tab1_PartsOfSolution2", "Parts 2", kParts2, page, false);
    AddLabel("ST_Tab1_UsePartsOfSolution1", "Use Vol Solution 1", kVolume1, page,
             false);
    AddLabel("ST_Tab1_UsePartsOfSolution2", "Use Vol Solution 2", kVolume2, page,
             false);
    AddLabel("ST_Tab1_TotalParts", "Total Parts", kTotalParts, page, false);
}

void Window_CalculateMix::CreatePage2(QWidget* page)
{
    AddConcentrations(page, 2);
    AddInputField("EF_Tab2_VolumeOfSolution1", QRect(490, 92, 80, 22), page, 2, false);
    AddLabel("ST_Tab2_PartsOfSolution1", "Parts 1", kParts1, page, false);
    AddCrossLines(5, page);
    AddLabel("ST_Tab2_PartsOfSolution2", "Parts 2", kParts2, page, false);
    AddLabel("ST_Tab2_FinalVolume", "Final Volume", kFinalVolume, page, false);
    AddLabel("ST_Tab2_UsePartsOfSolution2", "Use Vol Solution 2", kVolume2, page,
             false);
    AddLabel("ST_Tab2_TotalParts", "Total Parts", kTotalParts, page, false);
    AddLabel("ST_Tab2_VolumeOfSolution1", "volume", QRect(467, 115, 127, 20), page, true);
    auto* copy = addControl(Calculators::MakeButton(Localization::kPB_Copy_Caption(), 12),
                            QStringLiteral("CalculateMixCopyButton1"), QRect(48, 277, 69, 20),
                            fw::LockNone, fw::ControlKind::PushButton, page);
    connect(copy, &QPushButton::clicked, this, [this] { CalculateMixCopyButton1_Action(); });
}

void Window_CalculateMix::Event_Open() { StoredGeometry::Restore(*this); }

void Window_CalculateMix::Event_Close() { StoredGeometry::Store(*this); }

// ---- Calculations --------------------------------------------------------------

fw::TypedNumber Window_CalculateMix::FieldValue(const char* name) const
{
    return Calculators::ReadField(fw::fromQt(control<QLineEdit>(QString::fromUtf8(name))->text()));
}

QString Window_CalculateMix::Text(const char* name) const
{
    const QWidget* c = control(QString::fromUtf8(name));
    if (const auto* field = qobject_cast<const QLineEdit*>(c)) return field->text();
    return control<QLabel>(QString::fromUtf8(name))->text();
}

void Window_CalculateMix::InputField_TextChange(const QLineEdit* field, int tab)
{
    // Said in place, under the field: a message box at a key would take the
    // keyboard away in the middle of typing ("-1" on the way to "-100").
    Calculators::ShowFieldHint(
        *this, control<QLabel>(field->objectName() + QStringLiteral("_Hint")),
        Calculators::FieldProblem(Calculators::ReadField(fw::fromQt(field->text()))));
    if (tab == 1) CalculateMixWhenFinalVolumeGiven();
    else CalculateMixWhenOneVolumeGiven();
}

namespace {

// Writes a page's results. Until the three concentrations are all given the labels
// show their captions; inputs that allow no mix, or no volumes, say why in the
// volume labels, so no label shows a figure that belongs to other inputs.
void showMix(Window_CalculateMix& window, const std::optional<MixingCross::Mix>& mix,
             const char* problem, const ResultLabel (&labels)[5], const char* firstVolumePrefix,
             const char* secondVolumePrefix)
{
    const auto set = [&window](const ResultLabel& label, const QString& text) {
        window.control<QLabel>(QString::fromUtf8(label.name))->setText(text);
    };
    for (const ResultLabel& label : labels) set(label, QString::fromUtf8(label.caption));
    const char* noVolumes = mix ? mix->noVolumes : problem;
    if (noVolumes) {
        set(labels[3], QString::fromUtf8(noVolumes));
        set(labels[4], QString::fromUtf8(noVolumes));
    }
    if (!mix) return;
    set(labels[0], number(mix->parts1) + QStringLiteral(" parts"));
    set(labels[1], number(mix->parts2) + QStringLiteral(" parts"));
    set(labels[2], number(mix->total) + QStringLiteral(" parts"));
    if (!mix->volumes) return;
    set(labels[3], QString::fromUtf8(firstVolumePrefix) + number(mix->volumes->first));
    set(labels[4], QString::fromUtf8(secondVolumePrefix) + number(mix->volumes->second));
}

}  // namespace

void Window_CalculateMix::CalculatePage(int tab)
{
    const char* const concentrations[] = {
        tab == 1 ? "EF_Tab1_ConcSolution1" : "EF_Tab2_ConcSolution1",
        tab == 1 ? "EF_Tab1_ConcSolution2" : "EF_Tab2_ConcSolution2",
        tab == 1 ? "EF_Tab1_FinalConc" : "EF_Tab2_FinalConc",
    };
    const fw::TypedNumber c1 = FieldValue(concentrations[0]);
    const fw::TypedNumber c2 = FieldValue(concentrations[1]);
    const fw::TypedNumber cf = FieldValue(concentrations[2]);
    const fw::TypedNumber volume =
        FieldValue(tab == 1 ? "EF_Tab1_FinalVolume" : "EF_Tab2_VolumeOfSolution1");
    // An empty concentration field is one not given yet: no reason to show.
    bool given = true;
    for (const fw::TypedNumber* c : {&c1, &c2, &cf})
        given = given && c->kind != fw::TypedNumber::Kind::Empty;
    using Calculators::MissingNumber;
    const char* missing = MissingNumber(c1, "needs both concentrations");
    if (!missing) missing = MissingNumber(c2, "needs both concentrations");
    if (!missing) missing = MissingNumber(cf, "needs a final concentration");
    // No mix from a field without a number; the volumes need theirs only where a
    // mix gives volumes.
    std::optional<MixingCross::Mix> mix;
    if (!missing)
        mix = tab == 1
                  ? MixingCross::MixWhenFinalVolumeGiven(c1.value, c2.value, cf.value, volume.value)
                  : MixingCross::MixWhenOneVolumeGiven(c1.value, c2.value, cf.value, volume.value);
    if (mix && mix->volumes && !volume.isNumber()) {
        mix->volumes.reset();
        mix->noVolumes = MissingNumber(volume, "needs a volume");
    }
    const char* problem =
        !given ? nullptr
               : missing ? missing
                         : MixingCross::Problem(c1.value, c2.value, cf.value, volume.value);
    if (tab == 1) showMix(*this, mix, problem, kTab1Results, "Volume to use: ", "Volume to use: ");
    else showMix(*this, mix, problem, kTab2Results, "Volume to use: ", "Final Volume: ");
}

void Window_CalculateMix::CalculateMixWhenFinalVolumeGiven() { CalculatePage(1); }

void Window_CalculateMix::CalculateMixWhenOneVolumeGiven() { CalculatePage(2); }

// ---- Help line, reports, closing -----------------------------------------------

void Window_CalculateMix::ConcentrationField_MouseEnter()
{
    Calculators::SetHelpLine(control<QLabel>(QStringLiteral("ST_Mixing_HelpText")),
                             Localization::kST_InfoText_AllConcentrationsInSameUnits(),
                             GlobalPreferences::HelpTextColorMouseEnter);
}

void Window_CalculateMix::ConcentrationField_MouseExit()
{
    Calculators::SetHelpLine(control<QLabel>(QStringLiteral("ST_Mixing_HelpText")),
                             fw::toQt(GlobalPreferences::HelptextMouseExit),
                             GlobalPreferences::HelpTextColorMouseExit);
}

QString Window_CalculateMix::CaptionLine(const char* label, const char* field) const
{
    QString caption = Text(label);
    caption.replace(fw::toQt(GlobalPreferences::CR()), QStringLiteral(" "));
    return caption + QStringLiteral("  ") + Text(field);
}

namespace {

void copyReport(const QStringList& lines)
{
    const QString eol = fw::toQt(GlobalPreferences::CR());
    fw::setClipboardText(fw::fromQt(lines.join(eol) + eol));
}

}  // namespace

void Window_CalculateMix::CalculateMixCopyButton_Action()
{
    // The report takes the texts as shown; it computes nothing.
    copyReport({CaptionLine("ST_Tab1_ConcSolution1", "EF_Tab1_ConcSolution1"),
                CaptionLine("ST_Tab1_ConcSolution2", "EF_Tab1_ConcSolution2"),
                CaptionLine("ST_Tab1_ConcFinalSolution", "EF_Tab1_FinalConc"), QString(),
                "Use vol of solution 1: " + Text("ST_Tab1_UsePartsOfSolution1"),
                "Use vol of solution 2: " + Text("ST_Tab1_UsePartsOfSolution2"),
                "Final Volume:  " + Text("EF_Tab1_FinalVolume")});
}

void Window_CalculateMix::CalculateMixCopyButton1_Action()
{
    copyReport({CaptionLine("ST_Tab2_ConcSolution1", "EF_Tab2_ConcSolution1"),
                CaptionLine("ST_Tab2_ConcSolution2", "EF_Tab2_ConcSolution2"),
                CaptionLine("ST_Tab2_ConcFinalSolution", "EF_Tab2_FinalConc"), QString(),
                "Use vol of solution 1: " + Text("EF_Tab2_VolumeOfSolution1"),
                "Use vol of solution 2: " + Text("ST_Tab2_UsePartsOfSolution2"),
                "Final Volume:  " + Text("ST_Tab2_FinalVolume")});
}

void Window_CalculateMix::CalculateMixCloseButton_Action() { close(); }
