// The oligo editor's form: every control at its place, with its texts, fonts and
// the events it raises. What the handlers do is in window_oligo.cpp.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>

#include <string>

#include "calculators/calculator_window.h"
#include "controls/edit_field.h"
#include "controls/speakable_edit_field.h"
#include "editor/window_oligo.h"
#include "framework/core/unhandled.h"
#include "framework/fonts.h"
#include "menubar_resources/menubar1.h"
#include "settings/pick_lists.h"

namespace {

// Label colour of the form's headings ("blue": bold, dark blue).
const QColor kHeadingColor(0x00, 0x40, 0x80);

constexpr int kStaticTextSize = 10;
constexpr int kEditFieldSize = 12;
constexpr int kButtonSize = 12;

// A control event's handler: the form's handlers have no guard of their own, so
// what escapes one is shown as unhandled rather than thrown into Qt's event loop.
template <class F>
auto handler(std::string where, F body)
{
    return [where = std::move(where), body = std::move(body)](auto&&...) {
        try {
            body();
        } catch (...) {
            fw::ReportUnhandled(where);
        }
    };
}

enum Style : unsigned { kPlain = 0, kBlue = 1, kCentred = 2 };

}  // namespace

void Window_Oligo::Layout()
{
    setWindowTitle(Localization::kWin_Oligo());
    // The Edit and Sequences menus serve the form's fields.
    MenuBar1()->installOn(this);
    setDesignSize(QSize(kFullWidth, kHeight));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
}

void Window_Oligo::CreateControls()
{
    createOligoGroup();
    createOligoInfoGroup();
    createButtons();
    createOrderInfoGroup();
    for (const ListPopUp& p : ListPopUps()) {
        auto* popup = control<QComboBox>(QString::fromUtf8(p.control));
        onOpen(popup, [popup, list = p.list] { Global_Methods::PopulatePopUp(popup, *list); });
    }

    // The fold of the order-information half. It lies inside the folded width, so
    // it shows whole either way, and takes Tab as well as a click (Space folds).
    auto* fold = addControl(new QToolButton, QStringLiteral("DT_Order_Info"),
                            QRect(kFoldedWidth - 20, 4, 18, 18), fw::LockNone,
                            fw::ControlKind::DisclosureTriangle);
    fold->setCheckable(true);
    fold->setAutoRaise(true);
    fold->setArrowType(Qt::DownArrow);
    fold->setFocusPolicy(Qt::StrongFocus);
    connect(fold, &QToolButton::clicked, this,
            handler("Window_Oligo.Controls.DT_Order_Info.Action",
                    [this] { DT_Order_Info_Action(); }));
    onOpen(fold, [this] { DT_Order_Info_Open(); });

    // Holds column 24 (%GC) of the row opened; never shown. Save keeps the stored
    // cell while the sequence is untouched and writes a changed sequence's own %GC,
    // so the row never keeps the share of an older sequence.
    auto* gc = addControl(new QLineEdit, QStringLiteral("EF_Percent_GC"),
                          QRect(627, 696, 90, 20), fw::LockNone, fw::ControlKind::EditField);
    setHelpTag(gc, kEF_Percent_GC());
    setControlVisible(gc, false);
}

namespace {

// The builders shared by the form's parts; `window` places, `group` is the group
// box a label sits in (nullptr: the window).
struct FormBuilder {
    Window_Oligo& window;

    QLabel* label(const char* name, const QString& text, QRect rect, unsigned style,
                  QWidget* group, const QString& help = {})
    {
        auto* l = window.addControl(new QLabel(text), QString::fromUtf8(name), rect,
                                    fw::LockNone, fw::ControlKind::StaticText, group);
        l->setTextFormat(Qt::PlainText);
        fw::setTextStyle(l, kStaticTextSize, style & kBlue);
        if (style & kBlue) {
            QPalette palette = l->palette();
            palette.setColor(QPalette::WindowText, kHeadingColor);
            l->setPalette(palette);
        }
        if (style & kCentred) l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        if (!help.isEmpty()) window.setHelpTag(l, help);
        return l;
    }

    // A derived-value label: empty until the sequence first changes.
    QLabel* value(const char* name, QRect rect, QWidget* group, unsigned style = kPlain)
    {
        QLabel* l = label(name, QString(), rect, style, group);
        window.onOpen(l, [l] { l->clear(); });
        return l;
    }

    // The program's edit field, which answers the Edit menu's case commands.
    MW_EditField* field(const char* name, QRect rect, const QString& help, unsigned style,
                        MW_EditField* made = nullptr)
    {
        MW_EditField* f = made ? made : new MW_EditField(MW_EditField::Kind::SingleLine);
        window.addControl(f, QString::fromUtf8(name), rect, fw::LockNone,
                          fw::ControlKind::EditField);
        f->setTextSize(kEditFieldSize);
        if (style & kCentred) f->setAlignment(Qt::AlignHCenter);
        if (!help.isEmpty()) window.setHelpTag(f, help);
        QObject::connect(f, &MW_EditField::TextChange, &window,
                         handler(name, [w = &window] { w->MarkChanged(); }));
        return f;
    }

    // The framework's plain edit field, without Edit-menu commands of its own.
    QLineEdit* plainField(const char* name, QRect rect, const QString& help, int points)
    {
        auto* f = window.addControl(new QLineEdit, QString::fromUtf8(name), rect, fw::LockNone,
                                    fw::ControlKind::EditField);
        fw::setTextSize(f, points);
        f->setAlignment(Qt::AlignHCenter);
        window.setHelpTag(f, help);
        QObject::connect(f, &QLineEdit::textChanged, &window,
                         handler(name, [w = &window] { w->MarkChanged(); }));
        return f;
    }

    // A pop-up; those of Window_Oligo::ListPopUps get their rows when the window
    // opens.
    QComboBox* popup(const char* name, QRect rect, const QString& help = {})
    {
        auto* p = window.addControl(new QComboBox, QString::fromUtf8(name), rect, fw::LockNone,
                                    fw::ControlKind::PopupMenu);
        if (!help.isEmpty()) window.setHelpTag(p, help);
        QObject::connect(p, &QComboBox::currentIndexChanged, &window,
                         handler(name, [w = &window] { w->MarkChanged(); }));
        return p;
    }

    QGroupBox* group(const char* name, const QString& caption, QRect rect)
    {
        auto* g = window.addControl(new QGroupBox(caption), QString::fromUtf8(name), rect,
                                    fw::LockNone, fw::ControlKind::GroupBox);
        fw::setTextStyle(g, kStaticTextSize, true);
        return g;
    }
};

}  // namespace

void Window_Oligo::createOligoGroup()
{
    FormBuilder b{*this};
    QGroupBox* g = b.group("GroupBox1", QStringLiteral("Oligo"), QRect(10, 5, 595, 145));

    b.label("ST_Number", kST_Number(), QRect(25, 30, 115, 20), kBlue, g);
    MW_EditField* number =
        b.field("EF_OligoNumber", QRect(130, 30, 90, 20), kEF_OligoNumber_HelpTag(), kCentred);
    fw::setTextStyle(number, kEditFieldSize, true);
    b.label("ST_Name", kST_Name(), QRect(223, 30, 100, 20), kBlue | kCentred, g);
    b.field("EF_OligoName", QRect(325, 30, 270, 20), kEF_OligoName(), kCentred);

    b.label("ST_Sequence", kST_Sequence(), QRect(25, 60, 115, 20), kBlue, g);
    auto* sequence = new SpeakableEditField(MW_EditField::Kind::SingleLine);
    sequence->delay = 0.5;
    addControl(sequence, QStringLiteral("EF_OligoSequence"), QRect(130, 60, 465, 20),
               fw::LockNone, fw::ControlKind::EditField);
    sequence->setTextSize(kEditFieldSize);
    setHelpTag(sequence, kEF_OligoSequence());
    connect(sequence, &MW_EditField::TextChange, this,
            handler("Window_Oligo.Controls.EF_OligoSequence.TextChange",
                    [this] { EF_OligoSequence_TextChange(); }));

    // The derived values in two lines of two, each value in a box of its own after
    // its label: the four with their labels take more than one line's width, and
    // each box holds the value of an oligo of 100,000 bases whole.
    b.label("ST_SequenceInfo", kST_SequenceInfo(), QRect(25, 81, 100, 18), kBlue, g);
    b.label("ST_Length", kST_Length(), QRect(130, 81, 50, 18), kBlue, g);
    b.value("ST_LengthOfOligo", QRect(180, 81, 115, 18), g);
    b.label("ST2", QStringLiteral("% GC:"), QRect(130, 99, 50, 18), kBlue, g);
    b.value("ST_Percent_GC", QRect(180, 99, 115, 18), g);
    b.label("ST_ExtCoeff", kST_ExtCoeff(), QRect(300, 81, 127, 18), kBlue, g);
    b.value("ST_Extinction_Coefficient", QRect(427, 81, 168, 18), g);
    b.label("ST_MW", QString::fromUtf8("MW [\xC2\xB5g/\xC2\xB5mol]:"), QRect(300, 99, 127, 18),
            kBlue, g, QStringLiteral("MW of naked DNA"));
    b.value("ST_MW_of_NakedDNA", QRect(427, 99, 168, 18), g);

    // One sentence: resuspended in <volume> µl <solvent> to final conc. of <µM>.
    b.label("ST_Resuspended_in", kST_Resuspended_in(), QRect(25, 120, 100, 20), kBlue, g);
    b.plainField("EF_ResuspensionVolume", QRect(130, 120, 40, 20), kEF_ResuspensionVolume(),
                 kEditFieldSize);
    b.label("ST_\xC2\xB5ll", QString::fromUtf8("\xC2\xB5l"), QRect(172, 120, 20, 20),
            kBlue | kCentred, g);
    b.popup("PopUp_Made_up_in", QRect(196, 120, 205, 20));
    b.label("ST_to_final_concentration_of", kST_to_final_concentration_of(),
            QRect(406, 120, 125, 20), kBlue | kCentred, g);
    b.plainField("EF_\xC2\xB5M_concentration", QRect(533, 120, 60, 20), kEF_µM_concentration(),
                 kEditFieldSize);
}

void Window_Oligo::createOligoInfoGroup()
{
    FormBuilder b{*this};
    QGroupBox* g = b.group("GB_Oligo_info", kGB_Oligo_info(), QRect(10, 155, 595, 345));

    b.label("ST_Description", kST_Description(), QRect(25, 180, 115, 20), kPlain, g);
    auto* description = new MW_EditField(MW_EditField::Kind::MultiLine);
    b.field("EF_Description", QRect(130, 180, 465, 100), kEF_Description(), kPlain, description);
    fw::setMultiLine(description, true);
    b.label("ST_Comments", kST_Comments(), QRect(25, 290, 115, 20), kPlain, g);
    b.field("EF_Comments", QRect(130, 290, 465, 20), kEF_Comments(), kPlain);

    b.label("ST_5prime_modification", kST_5prime_modification(), QRect(25, 320, 120, 20),
            kPlain, g);
    b.popup("Popup_5prime_modification", QRect(130, 320, 160, 20),
            kPU_5prime_modification_HelpTag());
    b.label("ST_3prime_modification", kST_3prime_modification(), QRect(320, 320, 100, 20),
            kPlain, g);
    b.popup("Popup_3prime_modification", QRect(435, 320, 160, 20),
            kPU_3prime_modification_HelpTag());

    b.label("ST_OD", QStringLiteral("OD:"), QRect(25, 350, 50, 20), kPlain, g);
    b.plainField("EF_OD", QRect(130, 351, 90, 20), kEF_OD(), kEditFieldSize);
    b.label("ST31", kST_ExtCoeff(), QRect(320, 350, 117, 20), kPlain, g);
    // The supplier's figure, a change like any other typed value.
    b.plainField("EF_Extinction_Coefficient", QRect(435, 350, 90, 20),
                 kEF_Extinction_Coefficient(), 0);
    b.label("ST_nmoles", QStringLiteral("nmoles:"), QRect(25, 380, 50, 20), kPlain, g);
    b.plainField("EF_nmoles", QRect(130, 381, 90, 20), kEF_nmoles(), kEditFieldSize);
    b.label("ST_\xC2\xB5g", QString::fromUtf8("\xC2\xB5g's:"), QRect(320, 380, 50, 20), kPlain,
            g);
    b.plainField("EF_\xC2\xB5g", QRect(435, 380, 90, 20), kEF_µg(), kEditFieldSize);

    b.label("ST_Coupling_Efficiency", kST_Coupling_Efficiency(), QRect(25, 410, 113, 20),
            kPlain, g);
    auto* coupling = new MW_EditField(MW_EditField::Kind::SingleLine);
    addControl(coupling, QStringLiteral("EF_Coupling_Efficiency"), QRect(130, 411, 90, 20),
               fw::LockNone, fw::ControlKind::EditField);
    coupling->setTextSize(kEditFieldSize);
    coupling->setAlignment(Qt::AlignHCenter);
    setHelpTag(coupling, kEF_Coupling_Efficiency());
    connect(coupling, &MW_EditField::TextChange, this,
            handler("Window_Oligo.Controls.EF_Coupling_Efficiency.TextChange",
                    [this] { EF_Coupling_Efficiency_TextChange(); }));
    b.label("ST_Percent", QStringLiteral("%"), QRect(223, 410, 33, 20), kPlain, g);
    // Why the coupling text gives no figure ("not a number", "could be 1 or 1000"):
    // beside its field, after the unit, running down into the free room beside the
    // Tm row rather than over the row below.
    Calculators::AddFieldHint(*this, QStringLiteral("EF_Coupling_Efficiency_Hint"),
                              QRect(240, 413, 78, 45), g)
        ->setWordWrap(true);
    b.label("ST_Percent_FullLenght_Oligos_text", kST_Percent_FullLenght_Oligos_text(),
            QRect(320, 410, 113, 20), kBlue, g, kST_Percent_FullLenght_Oligos_text_HelpText());
    b.value("ST_Percent_FullLenght_Oligos", QRect(435, 410, 90, 20), g, kCentred);

    b.label("ST_TM_1M", QStringLiteral("Tm (1 M Na+):"), QRect(25, 440, 100, 20), kPlain, g);
    b.plainField("EF_TM_1M", QRect(130, 440, 90, 20), kEF_TM_1M(), kEditFieldSize);
    b.label("ST_TM_50mM", QStringLiteral("Tm (50 mM Na+):"), QRect(320, 440, 100, 20), kPlain,
            g);
    b.plainField("EF_TM_50mM", QRect(435, 440, 90, 20), kEF_TM_50mM(), kEditFieldSize);

    b.label("ST_Delivered_As", kST_Delivered_As(), QRect(25, 470, 100, 20), kPlain, g);
    QComboBox* delivered = b.popup("PopUp_Delivered_As", QRect(130, 470, 160, 20));
    {
        const QSignalBlocker quiet(delivered);  // the layout's own items are no change
        delivered->addItems({QString(), QStringLiteral("naked DNA"),
                             QStringLiteral("lyophilized "), QStringLiteral("hydrated")});
        delivered->setCurrentIndex(0);
    }
    QLabel* mwLabel = b.label("ST_MW_accordingToSupplier", kST_MW_accordingToSupplier(),
                              QRect(320, 470, 100, 20), kPlain, g);
    mwLabel->setWordWrap(true);
    b.plainField("EF_MW", QRect(435, 470, 90, 20), kEF_MW(), kEditFieldSize);
}

void Window_Oligo::createButtons()
{
    const auto make = [this](const char* name, const QString& caption, QRect rect, int points,
                             void (Window_Oligo::*action)()) {
        auto* b = addControl(new QPushButton(caption), QString::fromUtf8(name), rect,
                             fw::LockNone, fw::ControlKind::PushButton);
        fw::setTextSize(b, points);
        connect(b, &QPushButton::clicked, this,
                handler(std::string("Window_Oligo.Controls.") + name + ".Action",
                        [this, action] { (this->*action)(); }));
        return b;
    };
    auto* clear = make("PB_Clear", Localization::kPB_Clear_Caption(), QRect(22, 512, 100, 20),
                       kButtonSize, &Window_Oligo::PB_Clear_Action);
    setHelpTag(clear, kPB_Clear_HelpTag());
    // Escape presses no button: it asks before unsaved changes go (EscapeKey).
    make("PB_Close", Localization::kPB_Close_Caption(), QRect(179, 512, 100, 20), kButtonSize,
         &Window_Oligo::PB_Close_Action);
    make("PB_SaveOligo", Localization::kPB_Save_Caption(), QRect(327, 512, 100, 20),
         kButtonSize, &Window_Oligo::PB_SaveOligo_Action)
        ->setEnabled(false);
    make("PB_SaveAsNew", Localization::kPB_SaveAsNew_Caption(), QRect(470, 511, 100, 20), 0,
         &Window_Oligo::PB_SaveAsNew_Action);
}

void Window_Oligo::createOrderInfoGroup()
{
    FormBuilder b{*this};
    QGroupBox* g = b.group("GB_Order_Info", kGB_Order_Info(), QRect(618, 5, 170, 495));
    const auto labelAt = [&](const char* name, const QString& text, int top, int height = 20) {
        b.label(name, text, QRect(633, top, 140, height), kPlain, g);
    };
    const auto popupAt = [&](const char* name, int top, const QString& help = {}) {
        b.popup(name, QRect(633, top, 140, 20), help);
    };
    const auto fieldAt = [&](const char* name, int top) {
        b.field(name, QRect(633, top, 140, 20), QString(), kCentred);
    };
    labelAt("ST_Ordered_by", kST_Ordered_by(), 30);
    popupAt("PopUp_OrderedBy", 50, kPU_OrderedBy_HelpTag());
    labelAt("ST_Institute", kST_Institute(), 75);
    popupAt("PopUp_Institute", 95);
    labelAt("ST_Date", kST_Date(), 120);
    fieldAt("EF_Date", 140);
    labelAt("ST_Internal_PO_Number", kST_Internal_PO_Number(), 165, 18);
    fieldAt("EF_Internal_PO_Number", 185);
    labelAt("ST_Supplier", kST_Supplier(), 210);
    popupAt("PopUp_Supplier", 230);
    labelAt("ST_OrderNumber", kST_OrderNumber(), 255);
    fieldAt("EF_OrderNumber", 275);
    labelAt("ST_OligoOrderNumber", kST_OligoOrderNumber(), 300, 18);
    fieldAt("EF_Primer_Order_Number", 320);
    labelAt("ST_Scale", kST_Scale(), 345);
    popupAt("PopUp_Scale", 365);
    labelAt("ST_Purity", kST_Purity(), 390);
    popupAt("PopUp_Purity", 410);
    labelAt("ST_Modifications", kST_Modifications(), 435);
    popupAt("PopUp_Modifications", 455, kPU_Modifications_HelpTag());
}
