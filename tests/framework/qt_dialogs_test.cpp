// The real Qt dialogs outlive the window they were shown over: that window closing
// while one stands (a window deleted on close, as every window of the program is)
// leaves the dialog standing, answered as the user answers it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <functional>
#include <optional>
#include <string>

#include "framework/core/dialogs.h"
#include "framework/qt_dialogs.h"
#include "support/modal_steps.h"

namespace {

using testsupport::shownModal;

// A dialog of each kind: how the program shows it, how the user answers it, and what
// the call then answers the program (as text).
struct Kind {
    const char* name;
    // Runs the dialog through the provider and turns its result into text, so that every kind is
    // checked by one string comparison.
    std::function<std::string(fw::DialogProvider&, const QString& folder)> show;
    // Acts on the dialog while it is shown modally, as the user would, and is what ends the
    // dialog's call.
    std::function<void(QDialog&, const QString& folder)> answer;
    std::function<std::string(const QString& folder)> expected;
};

// A cancelled file dialog gives an empty optional, which reads as "(none)" and so fails visibly
// against any expected path.
std::string fileAnswer(const std::optional<std::string>& path) { return path.value_or("(none)"); }

// `name` in `folder` typed into the file dialog's name field, and accepted as its
// Open or Choose button does.
void choose(QDialog& dialog, const QString& folder, const QString& name)
{
    // The reference cast throws std::bad_cast if the dialog is not a QFileDialog; setting the
    // directory makes the typed name resolve inside the test's folder.
    dynamic_cast<QFileDialog&>(dialog).setDirectory(folder);
    auto* typed = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // An assertion in this void helper returns from the helper only, so the test goes on to fail
    // at its answer check.
    ASSERT_NE(typed, nullptr);
    typed->setText(name);
    dialog.accept();
}

// The full path the dialog is expected to answer for `name` in `folder`.
std::string inFolder(const QString& folder, const char* name)
{
    return QDir(folder).filePath(QString::fromLatin1(name)).toStdString();
}

// One entry per dialog the provider offers; each becomes its own test instance, named after
// `name`.
const Kind kKinds[] = {
    {"Message",
     [](fw::DialogProvider& p, const QString&) {
         p.messageBox("The settings were not saved.");
         return std::string("returned");
     },
     [](QDialog& d, const QString&) {
         dynamic_cast<QMessageBox&>(d).button(QMessageBox::Ok)->click();
     },
     [](const QString&) { return std::string("returned"); }},
    {"Question",
     [](fw::DialogProvider& p, const QString&) {
         fw::MessageDialog question;
         question.message = "Save the changes?";
         question.actionCaption = "Save";
         question.cancelCaption = "Cancel";
         question.alternateCaption = "Don't save";
         const fw::DialogAnswer answer = p.messageDialog(question);
         // Any answer other than Alternate or Action, a dialog closed without a choice among them,
         // reads as "Cancel".
         return std::string(answer == fw::DialogAnswer::Alternate ? "Don't save"
                            : answer == fw::DialogAnswer::Action  ? "Save"
                                                                  : "Cancel");
     },
     [](QDialog& d, const QString&) {
         // The button is found by its caption, the alternate one given above, so changing that
         // caption means changing it here too.
         for (QPushButton* button : d.findChildren<QPushButton*>())
             if (button->text() == QStringLiteral("Don't save")) button->click();
     },
     [](const QString&) { return std::string("Don't save"); }},
    {"OpenFile",
     [](fw::DialogProvider& p, const QString& folder) {
         return fileAnswer(p.openFile({"Open", "", folder.toStdString(), ""}));
     },
     [](QDialog& d, const QString& folder) { choose(d, folder, QStringLiteral("list.txt")); },
     [](const QString& folder) { return inFolder(folder, "list.txt"); }},
    {"SaveFile",
     [](fw::DialogProvider& p, const QString& folder) {
         return fileAnswer(p.saveFile({"Save", "", folder.toStdString(), "new.txt"}));
     },
     // The name it suggests, taken as it stands.
     [](QDialog& d, const QString&) { d.accept(); },
     [](const QString& folder) { return inFolder(folder, "new.txt"); }},
    {"SelectFolder",
     [](fw::DialogProvider& p, const QString& folder) {
         // "sub" is the folder the test creates in the temporary directory, as "list.txt" is the
         // file OpenFile picks.
         return fileAnswer(p.selectFolder({"Folder", "", folder.toStdString(), ""}));
     },
     [](QDialog& d, const QString& folder) { choose(d, folder, QStringLiteral("sub")); },
     [](const QString& folder) { return inFolder(folder, "sub"); }},
};

class DialogOverAClosingWindow : public ::testing::TestWithParam<Kind> {};

TEST_P(DialogOverAClosingWindow, StandsOnAndTakesTheUsersAnswer)
{
    const Kind& kind = GetParam();
    // The temporary folder and what is made in it are removed when it goes out of scope at the end
    // of the test.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        // The inner block closes the file before any dialog looks at the folder.
        QFile list(folder.filePath(QStringLiteral("list.txt")));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));

    // The QPointer turns null once the close deletes the widget, which the second step and the
    // final check rely on.
    QPointer<QWidget> window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, 10000));

    fw::QtDialogs real;
    testsupport::ModalSteps steps;
    // The steps are started before `show` because that call blocks in the dialog's modal loop
    // until the dialog is answered.
    steps
        .then("the dialog shows over the window",
              [&] {
                  const QDialog* dialog = shownModal<QDialog>();
                  // The dialog's transient parent being the window's handle is what makes it stand
                  // over that window.
                  return dialog && window &&
                         dialog->windowHandle()->transientParent() == window->windowHandle();
              },
              [&] { window->close(); })
        .then("the dialog stands once the window is gone",
              [&] { return !window && shownModal<QDialog>(); },
              [&] { kind.answer(*shownModal<QDialog>(), folder.path()); })
        .start();
    const std::string answered = kind.show(real, folder.path());

    EXPECT_EQ(steps.missed(), "");
    EXPECT_EQ(answered, kind.expected(folder.path()));
    EXPECT_TRUE(window.isNull());
    // No modal widget may remain, or it would stand in the way of the next instance.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DialogOverAClosingWindow, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
