// What another program on the X server is given of a sequence field's Copy and
// Cut: the text as it stood, byte for byte in the encoding it asks for (UTF-8, or
// Latin-1 for STRING and TEXT; a character beyond 16 bits whole where two of the
// text's chunks meet it), a large text in pieces, to several readers at once, and
// unchanged by the field's later edits. The text is made only when the other
// program asks; xclip asks as any program does.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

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
// manager's answer (x11test::kDeadlineMs), and grows with the readers that share
// the machine; the reads stay within the case's time limit.
constexpr int kReadDeadlineMs = 60000;

struct SequenceClipboardX11Test : ViewFixture {
    QTemporaryDir folder;
    // The clipboard's bytes as other programs read them all at once, each as its
    // target asks ("" for xclip's own choice); the program answers their requests
    // meanwhile. xclip writes to a file, so its pace is the transfer's alone, never
    // held back by how often the test drains a pipe.
    std::vector<QByteArray> readByOtherPrograms(const std::vector<QString>& targets)
    {
        const auto fileOf = [&](std::size_t reader) {
            return folder.filePath(QString::number(reader));
        };
        std::vector<std::unique_ptr<QProcess>> readers;
        for (const QString& target : targets) {
            auto& xclip = *readers.emplace_back(std::make_unique<QProcess>());
            xclip.setStandardOutputFile(fileOf(readers.size() - 1));
            QStringList arguments{"-selection", "clipboard", "-o"};
            if (!target.isEmpty()) arguments << "-t" << target;
            xclip.start(QStringLiteral("xclip"), arguments);
        }
        const bool ended = fw::RunEventsUntil(
            [&] {
                return std::all_of(readers.begin(), readers.end(), [](const auto& xclip) {
                    return xclip->state() == QProcess::NotRunning;
                });
            },
            kReadDeadlineMs * static_cast<int>(readers.size()));
        EXPECT_TRUE(ended) << "xclip never ended";
        std::vector<QByteArray> read;
        for (std::size_t i = 0; i < readers.size(); ++i) {
            QProcess& xclip = *readers[i];
            EXPECT_EQ(xclip.exitCode(), 0) << xclip.readAllStandardError().toStdString();
            QFile file(fileOf(i));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.errorString().toStdString();
            read.push_back(file.readAll());
        }
        return read;
    }
    QByteArray readByAnotherProgram(const QString& target = {})
    {
        return readByOtherPrograms({target}).front();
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

TEST_F(SequenceClipboardX11Test, ProgramsReadingALargeCopyAtOnceEachGetAllOfIt)
{
    const QString text = textOfALargeCopy();
    field->setText(text);
    view->selectAll();
    key(Qt::Key_C, Qt::ControlModifier);
    const QByteArray copied = text.toUtf8();
    for (const QByteArray& read : readByOtherPrograms({{}, {}}))
        EXPECT_TRUE(read == copied);
    QApplication::clipboard()->clear();
}

TEST_F(SequenceClipboardX11Test, AnotherProgramGetsTheEncodingItAsksFor)
{
    const QString text = QString::fromUtf8(">chr \u00B5 \u03B1\nGATC");
    field->setText(text);
    view->selectAll();
    key(Qt::Key_C, Qt::ControlModifier);
    const struct {
        const char* target;
        QByteArray read;
    } rows[] = {
        {"UTF8_STRING", text.toUtf8()},
        {"text/plain", text.toUtf8()},
        // A character Latin-1 lacks comes as "?".
        {"STRING", QByteArray(">chr \xB5 ?\nGATC")},
        {"TEXT", QByteArray(">chr \xB5 ?\nGATC")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.target);
        EXPECT_EQ(readByAnotherProgram(QString::fromLatin1(row.target)), row.read);
    }
    QApplication::clipboard()->clear();
}

}  // namespace
