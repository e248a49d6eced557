// What another program on the X server is given of a sequence field's Copy and
// Cut: the text as it stood, byte for byte in UTF-8 (a character beyond 16 bits
// whole where two of the text's chunks meet it), sent in increments past the
// server's largest request, and unchanged by the field's later edits. The text is
// made only when the other program asks; xclip asks as any program does.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "support/run_events.h"
#include "support/x11_windows.h"
#include "view_fixture.h"

namespace {

// A header line, then more bases than the X server takes in one request (16 MB),
// with a character beyond 16 bits across the first chunk's end.
QString textOfALargeCopy()
{
    QString t = QStringLiteral(">chr µ\n");
    t += QString(32767 - t.size(), QLatin1Char('A')) + QString::fromUtf8("\U0001D11E");
    constexpr qsizetype kBases = 20'000'000;
    t.reserve(t.size() + kBases + kBases / 80);
    for (qsizetype i = 0; i < kBases; ++i) {
        t += QLatin1Char("GATC"[(i * 7 + i / 13) % 4]);
        if (i % 80 == 79) t += QLatin1Char('\n');
    }
    return t;
}

// One read of some 20 MB through the X server, the program making the text anew
// for it: a few seconds on a quiet machine, ten and more on one loaded twice over
// or under the sanitizers. The wait is sized for that work, not for a window
// manager's answer (x11test::kDeadlineMs); the four reads stay within the
// case's time limit.
constexpr int kReadDeadlineMs = 60000;

struct SequenceClipboardX11Test : ViewFixture {
    QTemporaryDir folder;
    // The clipboard's bytes as another program reads them; the program answers its
    // requests meanwhile. xclip writes to a file, so its pace is the transfer's
    // alone, never held back by how often the test drains a pipe.
    QByteArray readByAnotherProgram()
    {
        const QString out = folder.filePath(QStringLiteral("read"));
        QProcess xclip;
        xclip.setStandardOutputFile(out);
        xclip.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-o"});
        const bool ended = fw::RunEventsUntil(
            [&] { return xclip.state() == QProcess::NotRunning; }, kReadDeadlineMs);
        EXPECT_TRUE(ended) << "xclip never ended";
        EXPECT_EQ(xclip.exitCode(), 0) << xclip.readAllStandardError().toStdString();
        QFile read(out);
        EXPECT_TRUE(read.open(QIODevice::ReadOnly)) << read.errorString().toStdString();
        return read.readAll();
    }
};

TEST_F(SequenceClipboardX11Test, AnotherProgramGetsWhatWasCopiedOrCutAsItStood)
{
    const QString text = textOfALargeCopy();
    field->setText(text);
    const qsizetype secondLine = text.indexOf(QLatin1Char('\n')) + 1;
    const struct {
        const char* name;
        qsizetype from;
        Qt::Key key;
    } rows[] = {
        {"Select All + Copy", 0, Qt::Key_C},
        {"a Cut from line 2 to the end", secondLine, Qt::Key_X},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        view->setSelection(row.from, text.size());
        key(row.key, Qt::ControlModifier);
        const QByteArray copied = text.sliced(row.from).toUtf8();
        EXPECT_TRUE(readByAnotherProgram() == copied);
        // Edited after: the clipboard keeps what it was given.
        view->selectAll();
        QTest::keyClicks(view, "tt");
        ASSERT_EQ(field->Text(), "tt");
        EXPECT_TRUE(readByAnotherProgram() == copied);
        field->setText(text);
    }
    QApplication::clipboard()->clear();
}

}  // namespace
