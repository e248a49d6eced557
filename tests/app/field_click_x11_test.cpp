// A click lands on the control under the pointer, under a real window manager and
// with a preferences file left by a real run (text sizes changed, the main window
// stored wider than its layout): the Annealing temperature field takes the click
// and the keys after it, and in every window, at the stored layout, at text size
// 14 and maximized, every enabled control that takes a click is the topmost
// control at its centre, so no label or picture stretched over it eats the click.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "stored_layout_fixture.h"
#include "x11_windows.h"
#include "support/x11_windows.h"
#include "controls/edit_field.h"
#include "framework/menus.h"
#include "mainwindow/window_strandwright.h"
#include "settings/fonts.h"
#include "settings/global_preferences.h"

namespace {

namespace GP = GlobalPreferences;

struct StoredLayoutAtEveryScreenSize : apptest::StoredLayoutApp {
    // A click as the window system delivers it: to whatever lies at that point.
    static void click(QWidget* target)
    {
        QWidget* w = target->window();
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {},
                          target->mapTo(w, target->rect().center()));
        QApplication::processEvents();
    }

    static std::string name(const QWidget* w)
    {
        if (!w) return "nothing";
        return w->metaObject()->className() + std::string(" ") + w->objectName().toStdString();
    }

    // Each enabled control that takes a click is the topmost control at its centre
    // (or one of its own parts), on every page of every tab panel.
    static void expectClickable(QWidget& window, const std::string& when)
    {
        std::set<std::string> covered;  // a page's controls once, whichever tabs are in front
        const auto check = [&] {
            for (QWidget* c : window.findChildren<QWidget*>()) {
                if (!(c->focusPolicy() & Qt::ClickFocus) || !c->isEnabled() ||
                    !c->isVisibleTo(&window) || c->objectName().startsWith("qt_"))
                    continue;
                QWidget* hit = window.childAt(c->mapTo(&window, c->rect().center()));
                if (hit != c && !c->isAncestorOf(hit))
                    covered.insert(name(c) + " lies under " + name(hit));
            }
        };
        check();
        for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
            const int front = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                QApplication::processEvents();
                check();
            }
            tabs->setCurrentIndex(front);
        }
        for (const std::string& c : covered) ADD_FAILURE() << when << ": " << c;
    }

    static void expectEveryWindowClickable(const std::string& round)
    {
        // Some menu items share a window: each is looked at once.
        std::vector<QPointer<QWidget>> windows{Window_Strandwright::existing()};
        for (const char* item : apptest::kWindowMenuItems) {
            fw::runMenuCommand(item);
            fw::Window* w = fw::frontWindow();
            if (w && std::find(windows.begin(), windows.end(), w) == windows.end())
                windows.push_back(w);
        }
        EXPECT_TRUE(x11test::waitPlaced({windows.begin(), windows.end()}));
        for (QWidget* w : windows) {
            if (!w) continue;
            expectClickable(*w, round + " " + w->windowTitle().toStdString());
            EXPECT_TRUE(x11test::showMaximized(w, true));
            expectClickable(*w, round + " maximized " + w->windowTitle().toStdString());
            if (w != windows.front()) w->close();
            else EXPECT_TRUE(x11test::showMaximized(w, false));
        }
        QApplication::processEvents();
    }
};

TEST_F(StoredLayoutAtEveryScreenSize, AClickInTheAnnealingTemperatureGoesToIt)
{
    auto* templateField = main->control<MW_EditField>(QStringLiteral("EF_Sequence"));
    QWidget* annealing = main->control(QStringLiteral("EF_PCR_Temperature"));
    click(templateField);
    QTest::keyClicks(QApplication::focusWidget(), "ACGTACGTAAGG");
    ASSERT_EQ(templateField->Text(), QStringLiteral("ACGTACGTAAGG"));

    click(annealing);
    ASSERT_TRUE(annealing->isAncestorOf(QApplication::focusWidget()))
        << "the click gave the focus to " << name(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "55");
    EXPECT_EQ(templateField->Text(), QStringLiteral("ACGTACGTAAGG"));

    // Its hint shows whole, over what lies under it.
    auto* hint = main->control<QLabel>(QStringLiteral("EF_PCR_Temperature_Hint"));
    ASSERT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), QStringLiteral("above 0"));
    EXPECT_GE(hint->height(), hint->heightForWidth(hint->width()));
    for (const QPoint& at : {hint->rect().topLeft(), hint->rect().center(),
                             hint->rect().bottomRight()})
        EXPECT_EQ(main->childAt(hint->mapTo(main, at)), hint) << at.x() << "," << at.y();
}

// The pixels the screen shows where the hint lies are the hint's own, at the
// stored size and maximized: no part of it lies under the graph below its field.
TEST_F(StoredLayoutAtEveryScreenSize, TheAnnealingHintShowsWholeOnTheScreen)
{
    QWidget* annealing = main->control(QStringLiteral("EF_PCR_Temperature"));
    auto* hint = main->control<QLabel>(QStringLiteral("EF_PCR_Temperature_Hint"));
    for (const bool maximized : {false, true}) {
        SCOPED_TRACE(maximized ? "maximized" : "stored size");
        if (maximized) {
            main->showMaximized();
            ASSERT_TRUE(apptest::waitFor([&] { return main->isMaximized(); }));
        }
        click(annealing);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), maximized ? "56" : "55");
        ASSERT_TRUE(apptest::waitFor([&] { return hint->isVisible(); }));
        ASSERT_EQ(hint->text(), QStringLiteral("above 0"));
        // Where the window manager has put the window by now.
        const auto shownWhole = [&] {
            const QImage own = hint->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QPoint at = hint->mapToGlobal(QPoint(0, 0));
            const QImage screen = QGuiApplication::primaryScreen()
                                      ->grabWindow(0, at.x(), at.y(), hint->width(),
                                                   hint->height())
                                      .toImage()
                                      .convertToFormat(QImage::Format_RGB32);
            return screen.size() == own.size() && screen == own;
        };
        EXPECT_TRUE(apptest::waitFor(shownWhole));
    }
}

TEST_F(StoredLayoutAtEveryScreenSize, EveryControlTakesTheClickAtItsCentre)
{
    expectEveryWindowClickable("stored sizes");
    for (int* stored : {&GP::FontSize_StaticTexts, &GP::FontSize_EditFields,
                        &GP::FontSize_Listboxes, &GP::FontSize_TabPanels,
                        &GP::FontSize_PushButtons, &GP::FontSize_CheckBoxes})
        *stored = 14;
    for (const Global_Methods::FontKind& k : Global_Methods::kFontKinds)
        Global_Methods::SetAllTextFontSize(k.kind, "14");
    ASSERT_TRUE(x11test::waitPlaced(main));
    expectEveryWindowClickable("size 14");
}

}  // namespace
