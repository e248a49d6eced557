// The oligo editor's buttons under the keyboard: a new oligo typed, Tab to Save
// and a press saves it once, and the keyboard goes back to the field typed in, so
// a second press never reaches "Save as new".
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWindow>

#include "controls/edit_field.h"
#include "editor/window_oligo.h"
#include "oligo_editor_fixture.h"

namespace {

using editortest::OligoEditorTest;

TEST_F(OligoEditorTest, APressOnSaveSavesOnceAndLeavesTheKeyboardInTheFieldTypedIn)
{
    const struct {
        const char* presses;
        Qt::Key first, second;
    } cases[] = {
        {"Return, Return", Qt::Key_Return, Qt::Key_Return},
        {"Space, Space", Qt::Key_Space, Qt::Key_Space},
        {"Enter, Space", Qt::Key_Enter, Qt::Key_Space},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.presses);
        startAfresh();
        newOligo();
        Window_Oligo& w = editor();
        w.showWindow();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 10000));
        // As the keyboard sends it: to the window, which hands it to the focus.
        const auto press = [&w](Qt::Key key) {
            QTest::keyClick(w.windowHandle(), key,
                            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        };
        w.control("EF_OligoNumber")->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(QApplication::focusWidget(), "7");
        press(Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "probe");
        QWidget* sequence = w.control<MW_EditField>("EF_OligoSequence")->editor();
        sequence->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(sequence, "ACGTACGT");
        QPushButton* save = button("PB_SaveOligo");
        for (int tab = 0; tab < 100 && QApplication::focusWidget() != save; ++tab)
            press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), save) << "Tab never reached Save";

        press(c.first);
        ASSERT_EQ(list().rowCount(), 1);
        EXPECT_EQ(cell(0, OligoColumn::Name), "probe");
        EXPECT_EQ(cell(0, OligoColumn::Sequence), "ACGTACGT");
        EXPECT_EQ(QApplication::focusWidget(), sequence);
        press(c.second);
        EXPECT_EQ(list().rowCount(), 1);
    }
}

}  // namespace
