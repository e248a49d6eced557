// Keys typed after a menu closed, under a real window manager and with the X
// server's own keys: Escape closes a menu opened with Alt and its letter, and the
// keyboard is back in the field it came from, so the letters typed next go there
// (a mnemonic letter opens no menu); Alt pressed alone takes the keyboard nowhere.
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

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

// Counts the releases of Alt that Qt has taken in (each once or more, as it passes
// from the window to the widget).
struct AltReleases : QObject {
    int count = 0;
    AltReleases() { qApp->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat() &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt)
            ++count;
        return false;
    }
};

struct ClosedMenuKeysX11 : apptest::LaunchedApp {
    static std::string focusName()
    {
        const QWidget* f = QApplication::focusWidget();
        if (!f) return "nothing";
        return f->objectName().isEmpty() ? f->metaObject()->className()
                                         : f->objectName().toStdString();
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
    const Case cases[] = {
        {"template, Alt+E, Escape", false, "EF_Sequence", Road::AltEEscape, "acgt", "tttt"},
        {"oligo editor's Name, Alt+E, Escape", true, "EF_OligoName", Road::AltEEscape, "abc",
         "def"},
        {"template, Alt alone", false, "EF_Sequence", Road::AltAlone, "acgt", "catg"},
    };
    ASSERT_TRUE(x11test::waitPlaced(main));
    for (const Case& c : cases) {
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
        ASSERT_TRUE(x11test::clickAt(field->mapToGlobal(field->rect().center())));
        ASSERT_TRUE(waitFor([&] { return field->isAncestorOf(QApplication::focusWidget()); },
                            x11test::kDeadlineMs))
            << "the click gave the focus to " << focusName();
        ASSERT_TRUE(x11test::typeKeyTo(window, c.before[0]));
        x11test::typeText(QString::fromLatin1(c.before + 1));
        ASSERT_TRUE(waitFor([&] { return field->Text() == QLatin1String(c.before); },
                            x11test::kDeadlineMs))
            << field->Text().toStdString();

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
            AltReleases alt;
            x11test::typeKey(kAlt);
            ASSERT_TRUE(waitFor([&] { return alt.count > 0; }, x11test::kDeadlineMs));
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
