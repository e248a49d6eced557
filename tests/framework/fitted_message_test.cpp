// A message naming a long file fits its screen in the real message box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <string>

#include "framework/qt_dialogs.h"
#include "support/qt_print.h"

namespace {

// A name of 255 bytes cannot wrap: in the plain box and in a question it is
// shortened in its middle, keeping its start and end, so the box fits its screen,
// and the box's details hold the whole text. A short name shows as it is.
TEST(FittedMessage, ALongFileNameIsShortenedInItsMiddleAndShownWholeInTheDetails)
{
    const std::string name = "start-" + std::string(240, 'a') + "-end.text";
    const std::string saved = "Could not save \u201C" + name + "\u201D: File name too long.";
    fw::QtDialogs real;
    const struct {
        const char* what;
        std::string message;
        std::function<void(const std::string&)> show;
        bool shortened;
    } rows[] = {
        {"message box", saved + " No file was written.",
         [&](const std::string& text) { real.messageBox(text); }, true},
        {"question", saved,
         [&](const std::string& text) {
             fw::MessageDialog dialog;
             dialog.message = text;
             dialog.explanation = "Save it under a shorter name.";
             dialog.cancelCaption = "Cancel";
             real.messageDialog(dialog);
         },
         true},
        {"a short name", "Could not save \u201Cdb.text\u201D: Permission denied.",
         [&](const std::string& text) { real.messageBox(text); }, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        int width = 0, screenWidth = 0;
        QString shown, details;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            width = box->frameGeometry().width();
            screenWidth = box->screen()->availableGeometry().width();
            shown = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
            details = box->detailedText();
            box->done(0);
        });
        row.show(row.message);
        ASSERT_GT(width, 0) << "no message box was shown";
        EXPECT_LE(width, screenWidth);
        const QString message = QString::fromStdString(row.message);
        if (row.shortened) {
            EXPECT_TRUE(shown.startsWith(QStringLiteral("Could not save \u201Cstart-aaa")))
                << shown.toStdString();
            EXPECT_TRUE(shown.contains(QStringLiteral("\u2026"))) << shown.toStdString();
            EXPECT_TRUE(shown.contains(QStringLiteral("aaa-end.text\u201D: File name too long.")))
                << shown.toStdString();
            EXPECT_TRUE(details.startsWith(message)) << details.toStdString();
        } else {
            EXPECT_EQ(shown, message);
            EXPECT_EQ(details, QString());
        }
    }
}

}  // namespace
