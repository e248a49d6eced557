// Keys typed after a menu closed, under a real window manager and with the X
// server's own keys: Escape closes a menu opened with Alt and its letter, and the
// keyboard is back in the field it came from, so the letters typed next go there
// (a mnemonic letter opens no menu); Alt pressed alone takes the keyboard nowhere.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <iterator>
#include <string>

#include "app_fixture.h"
#include "controls/edit_field.h"
#include "editor/window_oligo.h"
#include "framework/menus.h"
#include "support/x11_input.h"
#include "support/x11_windows.h"

namespace {

using apptest::waitFor;

constexpr unsigned kAlt = 0xffe9, kEscape = 0xff1b;

// Counts the events of one type that Qt has delivered to `within` or a control in
// it (each once or more, as it passes up from the control to its window).
struct Delivered : QObject {
    QEvent::Type type;
    const QWidget* within;
    int count = 0;
    Delivered(QEvent::Type t, const QWidget* w) : type(t), within(w)
    {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == type && object->isWidgetType() &&
            (object == within || within->isAncestorOf(static_cast<QWidget*>(object))))
            ++count;
        return false;
    }
};

struct ClosedMenuKeysX11 : apptest::LaunchedApp {
    // The splash is modal while it shows: keys typed meanwhile reach no window.
    void SetUp() override
    {
        LaunchedApp::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(waitFor([] { return !QApplication::activeModalWidget(); }));
    }
    // Where the keys go as Qt sees it: the focused control and its window.
    static std::string focusName()
    {
        const QWidget* f = QApplication::focusWidget();
        if (!f) return "nothing";
        return (f->objectName().isEmpty() ? f->metaObject()->className()
                                          : f->objectName().toStdString()) +
               " of " + f->window()->windowTitle().toStdString();
    }
};

TEST_F(ClosedMenuKeysX11, KeysAfterAClosedMenuGoToTheFieldTheyCameFrom)
{
    enum class Road { AltEEscape, AltAlone };
    struct Case {
        const char* what;
        bool editor;  // the oligo editor's field, or the main window's
        const char* field;
        Road road;
        const char* before;
        const char* after;
    };
    // The editor last: it stays open, and may stand over the template field.
    const Case cases[] = {
        {"template, Alt+E, Escape", false, "EF_Sequence", Road::AltEEscape, "acgt", "tttt"},
        {"template, Alt alone", false, "EF_Sequence", Road::AltAlone, "acgt", "catg"},
        {"oligo editor's Name, Alt+E, Escape", true, "EF_OligoName", Road::AltEEscape, "abc",
         "def"},
    };
    ASSERT_TRUE(x11test::waitPlaced(main));
    for (int row = 0; row < int(std::size(cases)); ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE(c.what);
        fw::Window* window = main;
        if (c.editor) {
            fw::runMenuCommand("Oligo_NewOligo");
            window = &Window_Oligo::instance();
        }
        window->showWindow();
        ASSERT_TRUE(x11test::waitPlaced(window, [&] { return window->isActiveWindow(); }));
        auto* field = window->control<MW_EditField>(QString::fromLatin1(c.field));
        field->setText(QString());
        // Each row clicks elsewhere: two clicks on one spot in quick succession would
        // be a double-click. The keys are typed once the click came to the field:
        // under the manager's click-to-focus grab they could pass it.
        const Delivered clicked(QEvent::MouseButtonRelease, field);
        const QPoint at = field->rect().center() + QPoint(16 * row, 0);
        ASSERT_TRUE(x11test::clickAt(field->mapToGlobal(at)));
        ASSERT_TRUE(waitFor([&] { return clicked.count > 0; }, x11test::kDeadlineMs));
        ASSERT_TRUE(field->isAncestorOf(QApplication::focusWidget()))
            << "the click gave the focus to " << focusName();
        ASSERT_TRUE(x11test::typeKeyTo(window, c.before[0]));
        x11test::typeText(QString::fromLatin1(c.before + 1));
        ASSERT_TRUE(waitFor([&] { return field->Text() == QLatin1String(c.before); },
                            x11test::kDeadlineMs))
            << "the field holds \"" << field->Text().toStdString() << "\", the focus is on "
            << focusName();

        if (c.road == Road::AltEEscape) {
            QMenu* edit = window->menuBar()->findChild<QMenu*>(QStringLiteral("EditMenu"));
            ASSERT_NE(edit, nullptr);
            ASSERT_TRUE(x11test::typeKeyTo(window, 'e', kAlt));
            ASSERT_TRUE(waitFor([&] { return QApplication::activePopupWidget() == edit; },
                                x11test::kDeadlineMs));
            x11test::typeKey(kEscape);
            ASSERT_TRUE(waitFor([] { return !QApplication::activePopupWidget(); },
                                x11test::kDeadlineMs));
        } else {
            const Delivered released(QEvent::KeyRelease, window);
            x11test::typeKey(kAlt);
            ASSERT_TRUE(waitFor([&] { return released.count > 0; }, x11test::kDeadlineMs));
        }
        x11test::typeText(QString::fromLatin1(c.after));
        const QString whole = QLatin1String(c.before) + QLatin1String(c.after);
        EXPECT_TRUE(waitFor([&] { return field->Text() == whole; }, x11test::kDeadlineMs))
            << "the field holds \"" << field->Text().toStdString() << "\", the focus is on "
            << focusName() << (QApplication::activePopupWidget() ? ", a menu is open" : "");
        EXPECT_TRUE(field->isAncestorOf(QApplication::focusWidget())) << focusName();
        if (QWidget* open = QApplication::activePopupWidget()) open->close();
    }
}

}  // namespace
