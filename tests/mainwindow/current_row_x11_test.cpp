// The current row under a real window manager, driven by the X server's own input
// as a user's mouse and keyboard drive it: the editor holds typing, another oligo
// is double-clicked in the list (the main window comes forward at the first click,
// the double-click's last release comes while the question is up) and the question
// is answered Cancel with the mouse. The highlight goes back to the oligo the
// editor still edits, whichever field was typed into.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "shown_questions_fixture.h"
#include "controls/edit_field.h"
#include "editor/window_oligo.h"
#include "support/run_events.h"
#include "support/x11_input.h"
#include "support/x11_windows.h"

namespace checkstest {
namespace {

constexpr unsigned kEndKey = 0xff57;

struct CurrentRowX11Test : ShownQuestionsTest {
    static Window_Oligo& editor() { return Window_Oligo::instance(); }
    // The middle of the row's name, on the screen.
    static QPoint rowOnScreen(int row)
    {
        OligoListbox& list = oligos();
        const QRect cell = list.visualRect(list.model()->index(row, col(OligoColumn::Name)));
        return list.viewport()->mapToGlobal(cell.center());
    }
    static bool editorActiveOn(int row)
    {
        return Window_Oligo::existing() && editor().isActiveWindow() &&
               Window_Oligo::EditedRowID() == oligos().RowID(row);
    }
    static bool typingGoesTo(QWidget* field)
    {
        const QWidget* focused = QApplication::focusWidget();
        return x11test::holdsTheKeyboard(field->window()) && focused &&
               (focused == field || field->isAncestorOf(focused));
    }
};

// Row 101 opened with a double-click, the field clicked at its end and typed into,
// row 104 double-clicked, Cancel clicked in the question, then the pointer moved
// over the rows.
TEST_F(CurrentRowX11Test, CancelLeavesTheHighlightOnTheEditedOligoWhateverFieldWasTyped)
{
    struct Typing {
        const char* what;
        const char* field;
        const char* shown;  // the field's text after the typing
    };
    const Typing typings[] = {
        {"its Number typed over", "EF_OligoNumber", "101777"},
        {"its Comments typed", "EF_Comments", "777"},
    };
    for (const Typing& t : typings) {
        SCOPED_TRACE(t.what);
        testsupport::destroyAllWindows();
        window().show();
        ASSERT_TRUE(x11test::waitPlaced(&window(), [] { return window().isActiveWindow(); }));
        for (int n = 101; n <= 108; ++n)
            addOligo(std::to_string(n), "oligo" + std::to_string(n),
                     "ACGTACGT" + std::string(n - 100, 'G'));
        const std::string sequence101 = cell(0, OligoColumn::Sequence);

        ASSERT_TRUE(x11test::doubleClickAt(rowOnScreen(0)));
        ASSERT_TRUE(fw::RunEventsUntil([] { return editorActiveOn(0); }, x11test::kDeadlineMs));
        // The editor over the list's right part, as a big stored place puts it, the
        // rows' names left in sight.
        QWidget* rows = oligos().viewport();
        const QRect list(rows->mapToGlobal(QPoint(0, 0)), rows->size());
        editor().setBounds(QRect(QPoint(rowOnScreen(0).x() + 120, list.bottom() - 20),
                                 editor().bounds().size()));
        ASSERT_TRUE(x11test::waitPlaced(&editor(), [] { return editor().isActiveWindow(); }));

        auto* field = editor().control<MW_EditField>(QString::fromLatin1(t.field));
        ASSERT_TRUE(
            x11test::clickAt(field->mapToGlobal(QPoint(field->width() - 4, field->height() / 2))));
        ASSERT_TRUE(fw::RunEventsUntil([&] { return typingGoesTo(field); }, x11test::kDeadlineMs));
        x11test::typeKey(kEndKey);
        x11test::typeText(QStringLiteral("777"));
        ASSERT_TRUE(fw::RunEventsUntil([&] { return field->Text() == QLatin1String(t.shown); },
                                       x11test::kDeadlineMs));

        // The question's Cancel clicked once it shows (the oligo double-clicked is
        // highlighted meanwhile).
        bool answered = false;
        ::testing::AssertionResult cancelClicked = ::testing::AssertionSuccess();
        int highlightedWhileAsking = -1;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (answered || !box || !box->isActiveWindow() || !x11test::notPlaced(box).empty())
                return;
            for (QAbstractButton* b : box->buttons())
                if (box->buttonRole(b) == QMessageBox::RejectRole) {
                    answered = true;
                    highlightedWhileAsking = oligos().ListIndex();
                    cancelClicked = x11test::clickAt(b->mapToGlobal(b->rect().center()));
                }
        });
        poll.start();
        ASSERT_TRUE(x11test::doubleClickAt(rowOnScreen(3)));
        const bool cancelled = fw::RunEventsUntil(
            [&] {
                return !cancelClicked ||
                       (answered && !QApplication::activeModalWidget() && editorActiveOn(0));
            },
            x11test::kDeadlineMs);
        ASSERT_TRUE(cancelClicked);
        ASSERT_TRUE(cancelled)
            << "answered " << answered << ", a question up " << (QApplication::activeModalWidget() != nullptr)
            << ", the editor active " << editor().isActiveWindow() << ", row " << oligos().ListIndex()
            << " highlighted";
        poll.stop();
        EXPECT_EQ(highlightedWhileAsking, 3);
        // The pointer over the rows and off the list again, as Qt sees it.
        for (int row : {3, 4, 2}) x11test::pointerTo(rowOnScreen(row));
        ASSERT_TRUE(fw::RunEventsUntil([&] { return rows->underMouse(); }, x11test::kDeadlineMs));
        x11test::pointerTo(list.topLeft() - QPoint(0, 40));
        ASSERT_TRUE(fw::RunEventsUntil([&] { return !rows->underMouse(); }, x11test::kDeadlineMs));

        EXPECT_EQ(field->Text(), QLatin1String(t.shown));
        EXPECT_EQ(oligos().ListIndex(), 0);
        EXPECT_EQ(oligos().SelCount(), 1);
        // Calculations > Measure Oligo Concentration takes the highlighted oligo.
        EXPECT_EQ(window().SelectedOligoSequence(), sequence101);
    }
}

}  // namespace
}  // namespace checkstest
