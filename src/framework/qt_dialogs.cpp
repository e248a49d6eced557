#include "framework/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>

#include "framework/ask_in_front.h"
#include "framework/convert.h"
#include "framework/core/yield.h"
#include "framework/fitted_message.h"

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

// A question about a window's work belongs to that window; any other dialog to the
// window the user works in.
QWidget* dialogParent()
{
    if (QWidget* asking = askingWindow(); asking && asking->isVisible()) return asking;
    return QApplication::activeWindow();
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

}  // namespace

void QtDialogs::messageBox(const std::string& text)
{
    qCInfo(dialogsLog).noquote() << "message:" << toQt(text);
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), toQt(text),
                    QMessageBox::Ok, dialogParent());
    showAsPlainText(box);
    fitToScreen(box);
    box.exec();
}

DialogAnswer QtDialogs::messageDialog(const MessageDialog& d)
{
    qCInfo(dialogsLog).noquote() << "message:" << toQt(d.message);
    QMessageBox box(dialogParent());
    static const QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Warning,
                                              QMessageBox::Critical, QMessageBox::Question};
    box.setIcon(icons[static_cast<int>(d.icon)]);
    box.setWindowTitle(d.title.empty() ? QApplication::applicationDisplayName() : toQt(d.title));
    box.setText(toQt(d.message));
    if (!d.explanation.empty()) box.setInformativeText(toQt(d.explanation));
    QPushButton* action = box.addButton(toQt(d.actionCaption), QMessageBox::AcceptRole);
    QPushButton* cancel = d.cancelCaption.empty()
                              ? nullptr
                              : box.addButton(toQt(d.cancelCaption), QMessageBox::RejectRole);
    QPushButton* alternate =
        d.alternateCaption.empty()
            ? nullptr
            : box.addButton(toQt(d.alternateCaption), QMessageBox::DestructiveRole);
    // Return and Escape press the buttons that the scripted provider answers for them.
    const auto pressedBy = [&](DialogKey key) {
        return AnswerToKey(d, key) == DialogAnswer::Cancel ? cancel : action;
    };
    box.setDefaultButton(pressedBy(DialogKey::Return));
    box.setEscapeButton(pressedBy(DialogKey::Escape));
    showAsPlainText(box);
    fitToScreen(box);
    box.exec();
    if (box.clickedButton() == action) return DialogAnswer::Action;
    if (alternate && box.clickedButton() == alternate) return DialogAnswer::Alternate;
    return DialogAnswer::Cancel;
}

std::optional<std::string> QtDialogs::openFile(const FileDialog& d)
{
    const QString path = QFileDialog::getOpenFileName(dialogParent(), toQt(d.title),
                                                      toQt(d.directory), filterFor(d.filter));
    if (path.isEmpty()) return std::nullopt;
    return fromQt(path);
}

std::optional<std::string> QtDialogs::saveFile(const FileDialog& d)
{
    QString start = toQt(d.directory);
    if (!d.suggestedName.empty())
        start = start.isEmpty() ? toQt(d.suggestedName) : start + '/' + toQt(d.suggestedName);
    const QString path =
        QFileDialog::getSaveFileName(dialogParent(), toQt(d.title), start, filterFor(d.filter));
    if (path.isEmpty()) return std::nullopt;
    return fromQt(path);
}

std::optional<std::string> QtDialogs::selectFolder(const FileDialog& d)
{
    const QString path =
        QFileDialog::getExistingDirectory(dialogParent(), toQt(d.title), toQt(d.directory));
    if (path.isEmpty()) return std::nullopt;
    return fromQt(path);
}

void installQtServices()
{
    static QtDialogs provider;
    setDialogProvider(&provider);
    SetYieldHook([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); });
}

}  // namespace fw
