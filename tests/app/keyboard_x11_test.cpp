// The keyboard under a real window manager, with a preferences file left by a
// real run (text sizes changed, the main window stored wider than its layout):
// Tab goes round the main window and the oligo editor both ways, and a list
// chosen from the Lists menu takes what is typed at once.
#include <QApplication>
#include <QTest>

#include <set>
#include <string>

#include "stored_layout_fixture.h"
#include "tab_walk.h"
#include "x11_windows.h"
#include "controls/edit_field.h"
#include "editor/window_oligo.h"
#include "framework/menus.h"
#include "preferences/window_adjust_lists.h"

namespace {

struct KeyboardWithAStoredLayoutAtEveryScreenSize : apptest::StoredLayoutApp {
    // Brought to the front as a click on it would, and active.
    static void toFront(fw::Window& w)
    {
        w.showWindow();
        ASSERT_TRUE(apptest::waitFor([&] { return w.isActiveWindow(); }, 10000));
    }
};

TEST_F(KeyboardWithAStoredLayoutAtEveryScreenSize, TabGoesRoundTheMainWindowAndTheOligoEditor)
{
    std::set<std::string> faults;
    toFront(*main);
    apptest::expectRing(*main, "main window", faults);
    fw::runMenuCommand("Oligo_NewOligo");
    toFront(Window_Oligo::instance());
    apptest::expectRing(Window_Oligo::instance(), "oligo editor", faults);
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

// Lists > Ordered by (or any other list), then typing: the letters go into that
// list's field.
TEST_F(KeyboardWithAStoredLayoutAtEveryScreenSize, AListChosenFromTheMenuTakesTheTyping)
{
    const std::pair<const char*, const char*> lists[] = {
        {"Adjust_OrderedByList", "EF_OrderedBy"},
        {"Adjust_SuppliersList", "EF_Suppliers"},
        {"Adjust_MadeUpInList", "EF_MadeUpIn"},
    };
    for (const auto& [item, field] : lists) {
        SCOPED_TRACE(item);
        fw::runMenuCommand(item);
        Window_AdjustLists& w = Window_AdjustLists::instance();
        ASSERT_TRUE(apptest::waitFor([&] { return w.isActiveWindow(); }, 10000));
        auto* typedInto = w.control<MW_EditField>(QString::fromLatin1(field));
        const QString before = typedInto->Text();
        // Keys as the keyboard sends them: to the window, which hands them on.
        for (char c : std::string("Alice")) QTest::keyClick(w.windowHandle(), c);
        EXPECT_TRUE(typedInto->Text().contains(QStringLiteral("Alice")))
            << typedInto->Text().toStdString();
        typedInto->setText(before);
    }
}

}  // namespace
