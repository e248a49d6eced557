// A paste takes the clipboard's text through the clipboard service in every field
// that pastes, whichever way it comes (its key, the Edit menu, the context menu):
// another program's offer of text that hands none leaves the field as it was and
// says so; text that arrives goes in as one undo step.
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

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

const std::string kNotArrived =
    "The copied text did not arrive from the program holding it, so nothing was pasted. "
    "Paste again to ask that program once more.";

// Another program's offer: it lists text, and hands what `given` holds when asked
// (an empty text is what the X clipboard hands when the owner gives nothing in
// time; no value at all, an invalid answer).
class OtherProgramsOffer : public QMimeData {
public:
    std::optional<QString> given;
    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    bool hasFormat(const QString& type) const override { return type == "text/plain"; }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override
    {
        return type == "text/plain" && given ? QVariant(*given) : QVariant();
    }
};

struct OfferingClipboard : testsupport::RecordingClipboard {
    OtherProgramsOffer offered;
    bool ours = false;  // the offer made by this program
    const QMimeData* offer(QClipboard::Mode mode) const override
    {
        return mode == QClipboard::Clipboard ? &offered : nullptr;
    }
    bool ownsOffer(QClipboard::Mode) const override { return ours; }
};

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
            EXPECT_EQ(dialogs.messages(), offer.said ? std::vector<std::string>{kNotArrived}
                                                     : std::vector<std::string>{});
            if (kind.text(editor) == "GATTACA") continue;
            // What arrived is one undo step, apart from the typing before it.
            QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(kind.text(editor), "GATTACA");
        }
    }
}

}  // namespace
