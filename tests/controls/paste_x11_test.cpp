// A paste from another program on the X server: what it holds arrives; once it
// answers no more (stopped after Qt read the formats it offers), the field stays
// as it was and the user is told, when Qt's read gives up (after about 5 s). An
// empty text it hands at once comes to the program as that lost one does, so the
// words name both.
#include <QProcess>

#include <csignal>

#include "framework/clipboard.h"
#include "support/gui_fixtures.h"
#include "support/run_events.h"
#include "support/x11_windows.h"
#include "view_fixture.h"

namespace {

using testsupport::kNoTextArrived;

struct PasteX11Test : ViewFixture {
    QProcess xclip;
    // xclip holds `text` on the clipboard until it is ended.
    void holdWithXclip(const QByteArray& text)
    {
        xclip.start(QStringLiteral("xclip"), {"-i", "-selection", "clipboard", "-quiet"});
        ASSERT_TRUE(xclip.waitForStarted());
        xclip.write(text);
        xclip.closeWriteChannel();
        ASSERT_TRUE(fw::RunEventsUntil(
            [] { return !QApplication::clipboard()->ownsClipboard() && fw::clipboardOffersText(); },
            x11test::kDeadlineMs));
    }
    void TearDown() override
    {
        if (xclip.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(xclip.processId()), SIGCONT);
            xclip.kill();
            xclip.waitForFinished();
        }
        ViewFixture::TearDown();
    }
};

TEST_F(PasteX11Test, AnOwnerThatStopsAnsweringLeavesTheFieldAsItWasAndSaysSo)
{
    holdWithXclip("GATTACA");
    key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(field->Text(), "GATTACA");
    ASSERT_TRUE(dialogs.messages().empty());

    // Stopped once Qt has its formats: the text is asked for and never comes.
    ::kill(static_cast<pid_t>(xclip.processId()), SIGSTOP);
    view->selectAll();
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->Text(), "GATTACA");
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{kNoTextArrived});
}

TEST_F(PasteX11Test, AnEmptyTextFromAnotherProgramIsNamedAsMaybeEmpty)
{
    field->setText(QStringLiteral("GATT"));
    holdWithXclip(QByteArray());
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->Text(), "GATT");
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{kNoTextArrived});
}

}  // namespace
