/*
 * Every test gets one shown window, a menu bar whose Edit menu holds the fixture's item names,
 * scripted dialogs and a speech recorder. SetUp makes the bar and the recorder the framework's
 * current ones before the window is created and the bar is installed on it. TearDown closes the
 * window, runs its pending deletions and only then clears both, so they stay registered for as
 * long as the window lives. Tests put controls on the window with place(), move the focus with
 * focus() and read a menu item's state with enabled(), which refreshes the bar first.
 */
#pragma once
// A shown window with the Edit menu's items, a scripted dialog provider and a
// recording speech service: the setting every edit-field test drives fields in.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <utility>
#include <vector>

#include "framework/core/dialogs.h"
#include "framework/core/styled_text.h"
#include "framework/menus.h"
#include "framework/speech.h"
#include "framework/window.h"

class Window_FieldTest : public fw::WindowClass<Window_FieldTest> {
public:
    QString className() const override { return QStringLiteral("Window_FieldTest"); }

protected:
    // Gives placed controls a 640 by 480 design area; the default placement rect of 10,10,300,24
    // lies well inside it.
    void Layout() override { setDesignSize({640, 480}); }
};

// A run style of a colour, bold or not.
inline fw::TextStyle colour(std::uint32_t rgb, bool bold)
{
    fw::TextStyle style;
    style.color = rgb;
    style.bold = bold;
    return style;
}

// Reports itself available and never speaking, and keeps every speak call in order with its
// interrupt flag; texts() returns the same order without the flags.
struct RecordingSpeech : fw::SpeechService {
    std::vector<std::pair<QString, bool>> said;  // text, interrupting
    void speak(const QString& text, bool interrupt) override { said.emplace_back(text, interrupt); }
    bool isSpeaking() const override { return false; }
    bool available() const override { return true; }
    std::vector<QString> texts() const
    {
        std::vector<QString> out;
        for (const auto& s : said) out.push_back(s.first);
        return out;
    }
};

struct FieldFixture : ::testing::Test {
    fw::MenuBar bar;
    fw::ScriptedDialogs dialogs;
    RecordingSpeech speech;
    Window_FieldTest* window = nullptr;

    void SetUp() override
    {
        // Both are set before the window exists, so anything the window or its controls look up at
        // creation already finds this fixture's bar and recorder.
        fw::setMenuBar(&bar);
        fw::setSpeechService(&speech);
        bar.addMenu("EditMenu", "&Edit");
        const std::pair<const char*, const char*> items[] = {
            {"EditUndo", "Cmd+Z"}, {"EditCut", "Cmd+X"}, {"EditCopy", "Cmd+C"},
            {"EditPaste", "Cmd+V"}, {"EditClear", ""}, {"Edit_SelectAll", "Cmd+A"},
            {"Edit_AllLowerCase", ""}, {"Edit_AllUpperCase", ""}, {"Edit_KeepOnlyGATC", ""},
            {"Edit_KeepOnlyIUPACcodes", ""}, {"Edit_KeepOnlyExtendedIUPACCodes", ""},
            {"Edit_InvertSelectedSequence", ""}, {"Edit_RevertSelectedSequence", ""},
            {"Edit_ComplementSelectedSequence", ""}, {"Edit_SpeakOnEntry", ""},
            {"Edit_ReadBack", ""},
        };
        // Each item's name is also its text; items without a shortcut get an empty string.
        for (const auto& [name, shortcut] : items) bar.addItem("EditMenu", name, name, shortcut);
        window = &Window_FieldTest::instance();
        bar.installOn(window);
        window->showWindow();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        // A test may already have closed the window, so it is closed only while an instance still
        // exists.
        if (Window_FieldTest::existing()) window->close();
        QApplication::processEvents();
        // Runs deleteLater deletions now, so no widget of this test outlives the bar and recorder
        // cleared just below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fw::setSpeechService(nullptr);
        fw::setMenuBar(nullptr);
    }

    template <class T>
    T* place(T* control, const char* name, QRect rect = {10, 10, 300, 24})
    {
        // Every placed control is locked to the left and top edges and registered as an edit
        // field, whatever its type.
        return window->addControl(control, name, rect, fw::LockLeft | fw::LockTop,
                                  fw::ControlKind::EditField);
    }

    static void focus(QWidget* w)
    {
        w->setFocus();
        // Processes events so that focus-in and focus-out handling has run before the caller
        // asserts anything.
        QApplication::processEvents();
    }

    bool enabled(const char* item)
    {
        // Refreshes the items' enabled states first, so the answer reflects the current focus and
        // selection.
        bar.update();
        return fw::menuItem(item)->isEnabled();
    }
};
