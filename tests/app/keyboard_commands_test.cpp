// The keyboard as a user without a mouse has it: the main window starts with the
// focus in the oligo list, Alt+letter opens a menu and types nothing into a field,
// a menu opened from the keyboard offers what the same menu opened with the mouse
// offers, and a folded part of the oligo editor is no Tab stop.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include <map>
#include <set>
#include <string>

#include "app_fixture.h"
#include "tab_walk.h"
#include "controls/edit_field.h"
#include "controls/oligo_listbox.h"
#include "editor/window_oligo.h"
#include "framework/menus.h"
#include "menubar_resources/menubar1.h"
#include "oligolist/document_rows.h"

namespace {

struct KeyboardCommandsTest : apptest::LaunchedApp {
    // The splash is modal while it shows: keys typed meanwhile reach no window.
    void SetUp() override
    {
        LaunchedApp::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(apptest::waitFor([] { return !QApplication::activeModalWidget(); }));
    }
    static QWidget* focused() { return QApplication::focusWidget(); }
    OligoListbox& oligos() const { return *main->control<OligoListbox>("LB_Oligos"); }
};

TEST_F(KeyboardCommandsTest, TheMainWindowStartsWithTheFocusInTheOligoList)
{
    ASSERT_TRUE(apptest::waitFor([&] { return main->focusWidget() == &oligos(); }))
        << "the focus is in "
        << (main->focusWidget() ? apptest::widgetName(main->focusWidget()) : "nothing");
    // The commands of a field that is not in sight are not offered.
    fw::menuBar()->update();
    for (const char* item : {"Edit_SelectAll", "Edit_AllLowerCase", "Edit_AllUpperCase"})
        EXPECT_FALSE(fw::menuItem(QString::fromLatin1(item))->isEnabled()) << item;
}

// Every menu title has its own Alt letter, and Alt with it opens that menu.
TEST_F(KeyboardCommandsTest, AltWithEachMenusLetterOpensThatMenu)
{
    apptest::toFront(*main);
    oligos().setFocus();
    std::map<QChar, std::string> letters;
    for (QAction* title : main->menuBar()->actions()) {
        const QString text = title->text();
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        ASSERT_GE(amp, 0) << text.toStdString() << " has no Alt letter";
        const QChar letter = text.at(amp + 1).toUpper();
        const auto [was, fresh] = letters.emplace(letter, text.toStdString());
        EXPECT_TRUE(fresh) << text.toStdString() << " and " << was->second << " share Alt+"
                           << letter.toLatin1();
        QTest::keyClick(focused(), Qt::Key(letter.unicode()), Qt::AltModifier);
        ASSERT_TRUE(apptest::waitFor([&] {
            return QApplication::activePopupWidget() == title->menu();
        })) << "Alt+" << letter.toLatin1() << " did not open " << text.toStdString();
        // Escape closes it, and the keyboard is back in the list at once.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        ASSERT_TRUE(apptest::waitFor([&] { return !QApplication::activePopupWidget(); }));
        ASSERT_EQ(focused(), &oligos())
            << "the keyboard is with " << (focused() ? apptest::widgetName(focused()) : "nothing");
    }

    // The Edit menu opened from the keyboard serves the field that had the focus.
    auto* templateField = main->control<MW_EditField>("EF_Sequence");
    templateField->setText(QStringLiteral("ACGT"));
    templateField->setFocus();
    QTest::keyClick(focused(), Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(apptest::waitFor([] { return QApplication::activePopupWidget(); }));
    EXPECT_TRUE(fw::menuItem(QStringLiteral("Edit_SelectAll"))->isEnabled());
    EXPECT_TRUE(fw::menuItem(QStringLiteral("Edit_AllLowerCase"))->isEnabled());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
}

// Alt, Ctrl or Meta with a letter types nothing into the program's fields (the
// template, the editor's sequence, a plain field, the PCR product's information),
// while a character the keyboard layout composes with AltGr still types.
TEST_F(KeyboardCommandsTest, KeysWithAltCtrlOrMetaTypeNothingButComposedCharactersDo)
{
    Window_Oligo& editor = Window_Oligo::instance();
    apptest::toFront(editor);
    auto* sequence = editor.control<MW_EditField>("EF_OligoSequence");
    auto* volume = editor.findControl("EF_ResuspensionVolume");
    apptest::toFront(*main);
    auto* templateField = main->control<MW_EditField>("EF_Sequence");
    auto* info = main->control<MW_EditField>("EF_Info");

    struct Field {
        const char* name;
        fw::Window* window;
        QWidget* field;
        std::function<QString()> text;
    };
    const Field fields[] = {
        {"template", main, templateField, [&] { return templateField->Text(); }},
        {"editor's sequence", &editor, sequence, [&] { return sequence->Text(); }},
        {"plain field", &editor, volume,
         [&] { return qobject_cast<QLineEdit*>(volume) ? qobject_cast<QLineEdit*>(volume)->text()
                                                       : QString(); }},
    };
    ASSERT_NE(qobject_cast<QLineEdit*>(volume), nullptr);
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        apptest::toFront(*f.window);
        f.field->setFocus();
        ASSERT_TRUE(apptest::waitFor([&] { return f.field->isAncestorOf(focused()) ||
                                                  focused() == f.field; }));
        QTest::keyClicks(focused(), "AAAA");
        ASSERT_EQ(f.text(), QStringLiteral("AAAA"));
        // Keys with no menu of their own behind them: each would type its letter.
        for (Qt::KeyboardModifiers held :
             {Qt::KeyboardModifiers(Qt::AltModifier), Qt::KeyboardModifiers(Qt::MetaModifier),
              Qt::KeyboardModifiers(Qt::ControlModifier),
              Qt::KeyboardModifiers(Qt::AltModifier | Qt::ShiftModifier)})
            for (Qt::Key key : {Qt::Key_G, Qt::Key_T, Qt::Key_Y})
                QTest::keyClick(focused(), key, held);
        EXPECT_EQ(f.text(), QStringLiteral("AAAA"));
        // AltGr, as the X server reports it and as Ctrl+Alt, composes a character.
        for (Qt::KeyboardModifiers altGr :
             {Qt::KeyboardModifiers(Qt::GroupSwitchModifier),
              Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier)}) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_C, altGr, QStringLiteral("c"));
            QApplication::sendEvent(focused(), &press);
        }
        EXPECT_EQ(f.text(), QStringLiteral("AAAAcc"));
    }

    // The PCR product's information is the program's output: no key types there.
    apptest::toFront(*main);
    const QString before = info->Text();
    main->control<QTabWidget>("TabPanel_results")->setCurrentIndex(3);
    info->setFocus();
    ASSERT_TRUE(apptest::waitFor([&] { return info->isAncestorOf(focused()); }));
    QTest::keyClicks(focused(), "typed");
    QTest::keyClick(focused(), Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(info->Text(), before);
}

// A row picked in the oligo list, then Alt+E and Right to the Oligo menu: Delete
// Oligo is offered as it is with the mouse, and Down, Return deletes the oligo.
TEST_F(KeyboardCommandsTest, AnOligoIsDeletedFromTheKeyboardThroughTheOligoMenu)
{
    for (const char* n : {"1", "2", "3"})
        oligolisttest::addRow(main->OligoList(), {n, "", std::string("o") + n, "ACGT"});
    apptest::toFront(*main);
    OligoListbox& list = oligos();
    for (bool byMouse : {true, false}) {
        SCOPED_TRACE(byMouse ? "row clicked" : "row reached with the arrows");
        if (byMouse) {
            const QRect row = list.visualRect(list.model()->index(1, 2));
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row.center());
        } else {
            list.setFocus();
            QTest::keyClick(&list, Qt::Key_Down);
        }
        ASSERT_EQ(focused(), &list);
        ASSERT_EQ(list.ListIndex(), byMouse ? 1 : 0);
        const std::string gone = list.Cell(list.ListIndex(), col(OligoColumn::Name));

        QTest::keyClick(&list, Qt::Key_E, Qt::AltModifier);
        QMenu* oligoMenu = main->menuBar()->findChild<QMenu*>("OligoMenu");
        for (int i = 0; i < 12 && QApplication::activePopupWidget() != oligoMenu; ++i) {
            ASSERT_TRUE(apptest::waitFor([] { return QApplication::activePopupWidget(); }));
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
        }
        ASSERT_EQ(QApplication::activePopupWidget(), oligoMenu);
        QAction* del = fw::menuItem(QStringLiteral("Oligo_Delete"));
        ASSERT_TRUE(del->isEnabled());
        while (oligoMenu->activeAction() != del) QTest::keyClick(oligoMenu, Qt::Key_Down);
        QTest::keyClick(oligoMenu, Qt::Key_Return);
        ASSERT_TRUE(apptest::waitFor([&] {
            for (int r = 0; r < list.ListCount(); ++r)
                if (list.Cell(r, col(OligoColumn::Name)) == gone) return false;
            return true;
        })) << gone << " is still in the list";
        EXPECT_TRUE(main->OligoListChanged());
        main->OligoList().setChanged(false);
    }
    EXPECT_EQ(list.ListCount(), 1);
}

// Folded, the order information takes no Tab and no typing; unfolded it takes both.
TEST_F(KeyboardCommandsTest, AFoldedOrderInfoIsNoTabStopAndTakesNoTyping)
{
    fw::runMenuCommand("Oligo_NewOligo");
    Window_Oligo& editor = Window_Oligo::instance();
    apptest::toFront(editor);
    const char* const orderFields[] = {"PopUp_OrderedBy", "PopUp_Institute", "EF_Date",
                                       "EF_Internal_PO_Number", "PopUp_Supplier",
                                       "EF_OrderNumber", "EF_Primer_Order_Number",
                                       "PopUp_Scale", "PopUp_Purity", "PopUp_Modifications"};
    const auto orderValues = [&] {
        std::map<std::string, QString> values;
        for (const char* name : orderFields) {
            QWidget* c = editor.control(QString::fromLatin1(name));
            if (auto* f = qobject_cast<MW_EditField*>(c)) values[name] = f->Text();
            else values[name] = qobject_cast<QComboBox*>(c)->currentText();
        }
        return values;
    };
    const auto inOrderInfo = [&](QWidget* w) {
        for (const char* name : orderFields)
            if (QWidget* c = editor.control(QString::fromLatin1(name)); w == c || c->isAncestorOf(w))
                return true;
        return false;
    };

    auto* fold = editor.control<QToolButton>("DT_Order_Info");
    ASSERT_FALSE(fold->isChecked());
    fold->setFocus();
    QTest::keyClick(fold, Qt::Key_Space);
    ASSERT_TRUE(fold->isChecked());
    const std::map<std::string, QString> before = orderValues();

    // Round the whole ring both ways from the number field, typing at every stop.
    const std::size_t ring = apptest::stops(editor).size() + 12;
    for (bool forward : {true, false}) {
        editor.control("EF_OligoNumber")->setFocus();
        for (std::size_t i = 0; i < ring; ++i) {
            QTest::keyClick(focused(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                            forward ? Qt::NoModifier : Qt::ShiftModifier);
            ASSERT_NE(focused(), nullptr);
            EXPECT_FALSE(inOrderInfo(focused()))
                << "Tab went to the folded " << apptest::controlName(focused());
            if (!qobject_cast<QToolButton*>(focused())) QTest::keyClicks(focused(), "Q");
        }
    }
    QTest::keyClick(fold, Qt::Key_Space);  // unfolded
    ASSERT_FALSE(fold->isChecked());
    EXPECT_EQ(orderValues(), before);

    // Unfolded, each of them is a stop again.
    std::set<QWidget*> reached;
    for (QWidget* stop : apptest::stops(editor))
        if (inOrderInfo(stop)) reached.insert(apptest::controlAndPlace(stop).first);
    EXPECT_EQ(reached.size(), std::size(orderFields));
}

}  // namespace
