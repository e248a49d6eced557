#include "framework/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>

#include "framework/convert.h"
#include "framework/core/yield.h"
#include "framework/fitted_message.h"
#include "framework/modal_dialog.h"

namespace fw {

namespace {

// QT_LOGGING_RULES="strandwright.dialogs.info=true" reports every message as it is
// shown, so a test of the built program can read what the user is told.
Q_LOGGING_CATEGORY(dialogsLog, "strandwright.dialogs", QtWarningMsg)

// "special/any" is the program's one file type: any file at all.
QString filterFor(const std::string& filter)
{
    if (filter.empty() || filter == "special/any") return QStringLiteral("All files (*)");
    return toQt(filter);
}

// Message texts show as they are: a text from a file or a web page may hold
// markup, which must neither render nor offer links.
void showAsPlainText(QMessageBox& box)
{
    box.setTextFormat(Qt::PlainText);
    for (QLabel* label : box.findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
    }
}

// The path the user chooses in a file dialog set up as Qt's static functions set theirs
// up (they make it a child of the window it stands over, whose end would free it);
// nullopt when cancelled.
std::optional<std::string> chosenPath(const FileDialog& d, const QString& start,
                                      QFileDialog::FileMode mode,
                                      QFileDialog::AcceptMode accept = QFileDialog::AcceptOpen)
{
    const QString filter = mode == QFileDialog::Directory ? QString() : filterFor(d.filter);
    ModalDialog dialog(new QFileDialog(nullptr, toQt(d.title), start, filter));
    dialog->setFileMode(mode);
    dialog->setAcceptMode(accept);
    if (mode == QFileDialog::Directory) dialog->setOption(QFileDialog::ShowDirsOnly);
    if (!dialog.run() || dialog->result() != QDialog::Accepted) return std::nullopt;
    const QString path = dialog->selectedFiles().value(0);
    if (path.isEmpty()) return std::nullopt;
    return fromQt(path);
}

}  // namespace

void QtDialogs::messageBox(const std::string& text)
{
    qCInfo(dialogsLog).noquote() << "message:" << toQt(text);
    ModalDialog box(new QMessageBox(QMessageBox::NoIcon, QApplication::applicationDisplayName(),
                                    toQt(text), QMessageBox::Ok));
    showAsPlainText(*box);
    fitToScreen(*box);
    box.run();
}

DialogAnswer QtDialogs::messageDialog(const MessageDialog& d)
{
    qCInfo(dialogsLog).noquote() << "message:" << toQt(d.message);
    ModalDialog box(new QMessageBox);
    static const QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Warning,
                                              QMessageBox::Critical, QMessageBox::Question};
    box->setIcon(icons[static_cast<int>(d.icon)]);
    box->setWindowTitle(d.title.empty() ? QApplication::applicationDisplayName()
                                        : toQt(d.title));
    box->setText(toQt(d.message));
    if (!d.explanation.empty()) box->setInformativeText(toQt(d.explanation));
    QPushButton* action = box->addButton(toQt(d.actionCaption), QMessageBox::AcceptRole);
    QPushButton* cancel = d.cancelCaption.empty()
                              ? nullptr
                              : box->addButton(toQt(d.cancelCaption), QMessageBox::RejectRole);
    QPushButton* alternate =
        d.alternateCaption.empty()
            ? nullptr
            : box->addButton(toQt(d.alternateCaption), QMessageBox::DestructiveRole);
    // Return and Escape press the buttons that the scripted provider answers for them.
    const auto pressedBy = [&](DialogKey key) {
        return AnswerToKey(d, key) == DialogAnswer::Cancel ? cancel : action;
    };
    box->setDefaultButton(pressedBy(DialogKey::Return));
    box->setEscapeButton(pressedBy(DialogKey::Escape));
    showAsPlainText(*box);
    fitToScreen(*box);
    if (!box.run()) return DialogAnswer::Cancel;
    if (box->clickedButton() == action) return DialogAnswer::Action;
    if (alternate && box->clickedButton() == alternate) return DialogAnswer::Alternate;
    return DialogAnswer::Cancel;
}

std::optional<std::string> QtDialogs::openFile(const FileDialog& d)
{
    return chosenPath(d, toQt(d.directory), QFileDialog::ExistingFile);
}

std::optional<std::string> QtDialogs::saveFile(const FileDialog& d)
{
    QString start = toQt(d.directory);
    if (!d.suggestedName.empty())
        start = start.isEmpty() ? toQt(d.suggestedName) : start + '/' + toQt(d.suggestedName);
    return chosenPath(d, start, QFileDialog::AnyFile, QFileDialog::AcceptSave);
}

std::optional<std::string> QtDialogs::selectFolder(const FileDialog& d)
{
    return chosenPath(d, toQt(d.directory), QFileDialog::Directory);
}

void installQtServices()
{
    static QtDialogs provider;
    setDialogProvider(&provider);
    SetYieldHook([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); });
}

}  // namespace fw
