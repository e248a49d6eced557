// Which key presses type: a key held with Alt, Ctrl or Meta types nothing, a
// character the layout composes with AltGr does.
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "framework/typed_keys.h"

namespace {

// One key press to try: its key, the modifiers held, the text the event carries, and whether
// fw::typesText is expected to count it as typing.
struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool types;
};

TEST(TypedKeys, OnlyPlainAndComposedKeysType)
{
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // The text, not the modifiers alone, separates the cases: Ctrl+Alt with a control character
    // types nothing, while Ctrl+Alt carrying a composed character, as AltGr arrives on some
    // systems, types. Tab, Delete and a press with no text also type nothing.
    const Case cases[] = {
        {"plain letter", Qt::Key_A, none, QStringLiteral("a"), true},
        {"shifted letter", Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"), true},
        {"keypad digit", Qt::Key_5, Qt::KeypadModifier, QStringLiteral("5"), true},
        {"Alt+letter", Qt::Key_C, Qt::AltModifier, QStringLiteral("c"), false},
        {"Alt+Shift+letter", Qt::Key_C, Qt::AltModifier | Qt::ShiftModifier,
         QStringLiteral("C"), false},
        {"Meta+letter", Qt::Key_C, Qt::MetaModifier, QStringLiteral("c"), false},
        {"Ctrl+letter as a test sends it", Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"),
         false},
        {"Ctrl+letter as X11 sends it", Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"),
         false},
        {"Ctrl+Alt+letter as X11 sends it", Qt::Key_C, Qt::ControlModifier | Qt::AltModifier,
         QStringLiteral("\x03"), false},
        {"Meta+Alt+letter", Qt::Key_C, Qt::MetaModifier | Qt::AltModifier, QStringLiteral("c"),
         false},
        {"AltGr as group switch", Qt::Key_At, Qt::GroupSwitchModifier, QStringLiteral("@"),
         true},
        {"AltGr as Ctrl+Alt", Qt::Key_E, Qt::ControlModifier | Qt::AltModifier,
         QStringLiteral("\u20AC"), true},
        {"Tab", Qt::Key_Tab, none, QStringLiteral("\t"), false},
        {"Delete", Qt::Key_Delete, none, QStringLiteral("\x7f"), false},
        {"no text", Qt::Key_Shift, Qt::ShiftModifier, QString(), false},
    };
    for (const Case& c : cases) {
        // Each case becomes a real key-press event, so fw::typesText sees key, modifiers and text
        // together; the case name is printed with any failure.
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
        EXPECT_EQ(fw::typesText(event), c.types) << c.name;
    }
}

}  // namespace
