#pragma once
// What the calculator window tests share: a clipboard that records, scripted
// dialogs, an in-memory preferences document, and no window left behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTextEdit>

#include <memory>
#include <ostream>
#include <string>

#include "support/gui_fixtures.h"
#include "framework/clipboard.h"
#include "framework/core/dialogs.h"
#include "framework/window.h"
#include "settings/global_preferences.h"

// Readable failure messages for Qt texts (googletest finds PrintTo by argument lookup).
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{' << list.join(QStringLiteral(" | ")).toStdString() << '}';
}

namespace calculatortest {

using testsupport::RecordingClipboard;

struct CalculatorWindowTest : ::testing::Test {
    RecordingClipboard clipboard;
    fw::ScriptedDialogs dialogs;

    void SetUp() override { GlobalPreferences::prefs = std::make_unique<plist>(); }

    void TearDown() override
    {
        testsupport::destroyAllWindows();
        GlobalPreferences::prefs.reset();
    }

    static QString label(const fw::Window& window, const char* name)
    {
        return window.control<QLabel>(QString::fromUtf8(name))->text();
    }
    // Replaces an editor's text the way a user does: select all, then type.
    static void type(QWidget* editor, const QString& text)
    {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
        if (auto* rich = qobject_cast<QTextEdit*>(editor)) rich->selectAll();
        if (text.isEmpty()) QTest::keyClick(editor, Qt::Key_Backspace);
        else QTest::keyClicks(editor, text);
    }
};

}  // namespace calculatortest
