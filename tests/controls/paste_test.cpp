// A paste takes the clipboard's text through the clipboard service in every field
// that pastes, whichever way it comes (its key, the Edit menu, the context menu):
// another program's offer of text that hands none leaves the field as it was and
// says so; text that arrives goes in as one undo step.
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/dna_sequence_field.h"
#include "field_fixture.h"
#include "support/gui_fixtures.h"
#include "support/qt_print.h"
#include "support/run_events.h"

namespace {

using testsupport::kNoTextArrived;
using testsupport::OfferingClipboard;

// A field of each kind that pastes: the editor that takes the keys, and its text.
struct PastingField {
    const char* name;
    std::function<QWidget*(FieldFixture&)> make;  // answers the editor
    std::function<QString(QWidget*)> text;
    std::function<void(QWidget*, const QString&)> setText;  // the caret at its end
};

void PrintTo(const PastingField& field, std::ostream* out) { *out << field.name; }

MW_EditField* fieldOf(QWidget* editor) { return static_cast<MW_EditField*>(editor->parentWidget()); }

PastingField editField(const char* name, MW_EditField* (*make)())
{
    return {name, [name, make](FieldFixture& f) { return f.place(make(), name)->editor(); },
            [](QWidget* e) { return fieldOf(e)->Text(); },
            [](QWidget* e, const QString& text) {
                fieldOf(e)->setText(text);
                fieldOf(e)->setSelStart(fieldOf(e)->Length());
            }};
}

const PastingField kFields[] = {
    editField("TemplateField", []() -> MW_EditField* { return new EF_DNA_Sequence; }),
    editField("SingleLine", [] { return new MW_EditField(MW_EditField::Kind::SingleLine); }),
    editField("MultiLine", [] { return new MW_EditField(MW_EditField::Kind::MultiLine); }),
    {"PlainLineEdit", [](FieldFixture& f) { return f.place(new QLineEdit, "PlainLineEdit"); },
     [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); },
     [](QWidget* w, const QString& text) { static_cast<QLineEdit*>(w)->setText(text); }},
    {"PlainTextEdit",
     [](FieldFixture& f) { return f.place(new QPlainTextEdit, "PlainTextEdit"); },
     [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->toPlainText(); },
     [](QWidget* w, const QString& text) {
         auto* edit = static_cast<QPlainTextEdit*>(w);
         edit->setPlainText(text);
         edit->moveCursor(QTextCursor::End);
     }},
};

// The context menu's Paste item, pressed.
void pasteFromContextMenu(QWidget* editor)
{
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), editor->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(editor, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* paste = nullptr;
    for (QAction* item : menu->actions())
        if (item->text().startsWith(QLatin1String("&Paste"))) paste = item;
    ASSERT_NE(paste, nullptr);
    EXPECT_TRUE(paste->isEnabled());
    menu->close();
    paste->trigger();
}

const struct {
    const char* name;
    std::function<void(QWidget*)> paste;
} kRoutes[] = {
    {"Ctrl+V", [](QWidget* e) { QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier); }},
    {"Edit menu", [](QWidget*) { EXPECT_TRUE(fw::runMenuCommand("EditPaste")); }},
    {"context menu", pasteFromContextMenu},
};

struct PasteFixture : FieldFixture, ::testing::WithParamInterface<PastingField> {};

INSTANTIATE_TEST_SUITE_P(EveryField, PasteFixture, ::testing::ValuesIn(kFields),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PasteFixture, AnOfferOfTextThatHandsNoneLeavesTheFieldAsItWasAndSaysSo)
{
    const PastingField& kind = GetParam();
    QWidget* editor = kind.make(*this);
    OfferingClipboard clipboard;
    const struct {
        const char* name;
        std::optional<QString> given;
        bool ours;
        const char* after;  // the field's text after the paste
        bool said;          // the message shown
    } offers[] = {
        {"no data at all", std::nullopt, false, "GATTACA", true},
        {"an empty text", QString(), false, "GATTACA", true},
        // This program's own empty text is what it holds: nothing to say.
        {"this program's empty text", QString(), true, "GATTACA", false},
        {"text that arrives", QStringLiteral("CC"), false, "GATTACACC", false},
    };
    for (const auto& route : kRoutes) {
        for (const auto& offer : offers) {
            SCOPED_TRACE(std::string(route.name) + ", " + offer.name);
            clipboard.offered.given = offer.given;
            clipboard.ours = offer.ours;
            dialogs.shown.clear();
            kind.setText(editor, QStringLiteral("GATT"));
            focus(editor);
            QTest::keyClicks(editor, "ACA");
            route.paste(editor);
            EXPECT_EQ(kind.text(editor), offer.after);
            EXPECT_EQ(dialogs.messages(), offer.said ? std::vector<std::string>{kNoTextArrived}
                                                     : std::vector<std::string>{});
            if (kind.text(editor) == "GATTACA") continue;
            // What arrived is one undo step, apart from the typing before it.
            QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(kind.text(editor), "GATTACA");
        }
    }
}

// A spin box and an editable pop-up take the keys for their line edit and hand
// them to it directly, past every event filter, and build their own context menu
// around the line edit's: their pastes keep the rule all the same.
struct KeyTakingField {
    const char* name;
    std::function<QWidget*()> make;  // the widget that takes the keys
};

const KeyTakingField kKeyTakers[] = {
    {"SpinBox",
     [] {
         auto* box = new QSpinBox;
         box->setRange(0, 99999);
         return box;
     }},
    {"DoubleSpinBox",
     [] {
         auto* box = new QDoubleSpinBox;
         box->setDecimals(0);
         box->setRange(0, 99999);
         return box;
     }},
    {"EditablePopUp",
     [] {
         auto* popUp = new QComboBox;
         popUp->setEditable(true);
         return popUp;
     }},
};

QLineEdit* lineEditOf(QWidget* field) { return field->findChild<QLineEdit*>(); }

// The menu a right click on the line edit opens, its Paste item chosen by the
// keyboard. A spin box's menu runs its own loop: the choice is made from there.
void pasteFromItsMenu(QWidget* field)
{
    QLineEdit* line = lineEditOf(field);
    bool chosen = false;
    bool offered = false;
    QTimer::singleShot(0, [&] {
        chosen = true;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* item : menu->actions()) {
            if (!item->text().startsWith(QLatin1String("&Paste"))) continue;
            offered = item->isEnabled();
            menu->setActiveAction(item);
        }
        QTest::keyClick(menu, offered ? Qt::Key_Return : Qt::Key_Escape);
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), line->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(line, &event);
    EXPECT_TRUE(fw::RunEventsUntil(
        [&] { return chosen && !QApplication::activePopupWidget(); }, 10000));
    EXPECT_TRUE(offered) << "no Paste offered";
}

struct KeyTakerPaste : FieldFixture, ::testing::WithParamInterface<KeyTakingField> {};

INSTANTIATE_TEST_SUITE_P(EveryField, KeyTakerPaste, ::testing::ValuesIn(kKeyTakers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(KeyTakerPaste, AnOfferOfTextThatHandsNoneLeavesTheFieldAsItWasAndSaysSo)
{
    QWidget* field = place(GetParam().make(), GetParam().name);
    QLineEdit* line = lineEditOf(field);
    OfferingClipboard clipboard;
    const struct {
        const char* name;
        std::function<void(QWidget*)> paste;
    } routes[] = {
        {"Ctrl+V", [](QWidget* w) { QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"Edit menu", [](QWidget*) { EXPECT_TRUE(fw::runMenuCommand("EditPaste")); }},
        {"context menu", pasteFromItsMenu},
    };
    const struct {
        const char* name;
        std::optional<QString> given;
        const char* after;
        bool said;
    } offers[] = {
        {"no data at all", std::nullopt, "123", true},
        {"an empty text", QString(), "123", true},
        {"text that arrives", QStringLiteral("4"), "1234", false},
    };
    for (const auto& route : routes) {
        for (const auto& offer : offers) {
            SCOPED_TRACE(std::string(route.name) + ", " + offer.name);
            clipboard.offered.given = offer.given;
            dialogs.shown.clear();
            line->setText(QStringLiteral("12"));
            focus(field);
            QTest::keyClicks(field, "3");
            route.paste(field);
            EXPECT_EQ(line->text(), offer.after);
            EXPECT_EQ(dialogs.messages(), offer.said ? std::vector<std::string>{kNoTextArrived}
                                                     : std::vector<std::string>{});
        }
    }
}

// The Edit menu's enabling asks another program's offer whether it holds text for
// Paste alone: an owner that stopped answering holds each question up for seconds
// (the X clipboard gives up after about 5 s), so one per pass, not one per item.
using MenuEnabling = FieldFixture;

TEST_F(MenuEnabling, AsksTheClipboardOnlyForPaste)
{
    struct CountingOffer : testsupport::OtherProgramsOffer {
        mutable int asked = 0;
        bool hasFormat(const QString& type) const override
        {
            asked += type == QLatin1String("text/plain");
            return OtherProgramsOffer::hasFormat(type);
        }
    };
    struct CountingClipboard : testsupport::RecordingClipboard {
        CountingOffer offered;
        const QMimeData* offer(QClipboard::Mode) const override { return &offered; }
    } clipboard;
    auto* line = place(new QLineEdit, "PlainLineEdit");
    line->setText(QStringLiteral("GATTACA"));
    line->selectAll();
    focus(line);
    EXPECT_TRUE(enabled("EditPaste"));
    EXPECT_EQ(clipboard.offered.asked, 1);
}

}  // namespace
