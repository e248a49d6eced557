// The platform services: clipboard, URL opener, folders, fonts, timers and the
// cooperative yield.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

#include "framework/clipboard.h"
#include "framework/core/dialogs.h"
#include "framework/core/exceptions.h"
#include "framework/core/yield.h"
#include "framework/event_loop.h"
#include "framework/folders.h"
#include "framework/fonts.h"
#include "framework/qt_dialogs.h"
#include "framework/url_opener.h"
#include "support/gui_fixtures.h"
#include "support/run_events.h"

namespace {

TEST(Clipboard, SystemTextRoundTripsAndAServiceReplacesIt)
{
    fw::setClipboardText("5'-GATC-3'\tµM");
    EXPECT_TRUE(fw::clipboardHasText());
    EXPECT_EQ(fw::clipboardText(), "5'-GATC-3'\tµM");
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("5'-GATC-3'\tµM"));

    struct Memory : fw::ClipboardService {
        std::string held;
        bool hasText() const override { return !held.empty(); }
        std::string text() const override { return held; }
        void setText(std::string_view t) override { held = t; }
    } memory;
    fw::setClipboardService(&memory);
    fw::setClipboardText("copied table");
    EXPECT_EQ(memory.held, "copied table");
    fw::setClipboardService(nullptr);
    EXPECT_EQ(fw::clipboardText(), "5'-GATC-3'\tµM");  // the system clipboard was left alone
}

// Copied text goes on the clipboard as it stood when copied and is made only when
// asked for: as characters for this program, as UTF-8 bytes (what another program
// is sent) with a character beyond 16 bits whole where it spans two of the text's
// chunks or two blocks that a generated text is read in.
TEST(Clipboard, CopiedTextGivesTheTextAsItStoodAsCharactersAndBytes)
{
    const QString beyond = QString::fromUtf8("\U0001D11E");  // a pair of surrogates
    const auto withPairAt = [&](qsizetype pairStart, qsizetype size) {
        QString t = QString(pairStart, QLatin1Char('G')) + beyond + QString::fromUtf8("µ");
        return t + QString(size - t.size(), QLatin1Char('A'));
    };
    // The text's chunks are 32768 characters, a generated text is read 65536 at a time.
    const QString chunked = withPairAt(32767, 100'000);
    const QString generated = withPairAt(65535, 200'000);
    fw::ChunkedText text;
    text.replace(0, 0, QStringView(chunked));
    const struct {
        const char* name;
        std::function<fw::CopiedText*()> copy;
        QString copied;
    } rows[] = {
        {"chunks of a text edited after the copy",
         [&] {
             auto* copy = new fw::CopiedText(text.kept(0, text.size()));
             text.replace(0, 40'000, QStringLiteral("TT"));
             return copy;
         },
         chunked},
        {"a text written when asked",
         [&] {
             return new fw::CopiedText(generated.size(),
                                       [&](qsizetype from, qsizetype count, QChar* out) {
                                           std::copy_n(generated.constData() + from, count, out);
                                       });
         },
         generated},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QApplication::clipboard()->setMimeData(row.copy());
        const QMimeData* held = QApplication::clipboard()->mimeData();
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->formats(), QStringList{"text/plain"});
        EXPECT_FALSE(held->hasFormat("text/html"));
        EXPECT_TRUE(held->text() == row.copied);
        EXPECT_TRUE(held->data("text/plain") == row.copied.toUtf8());
        EXPECT_TRUE(QApplication::clipboard()->text() == row.copied);
    }
    QApplication::clipboard()->clear();
}

TEST(UrlOpener, AddressesReachTheInstalledOpenerAsWritten)
{
    struct Recorder : fw::UrlOpener {
        std::vector<std::string> opened;
        bool open(const std::string& url) override
        {
            opened.push_back(url);
            return true;
        }
    } recorder;
    fw::setUrlOpener(&recorder);
    EXPECT_TRUE(fw::openUrl("mailto:info@example.org?Subject=New version&Body=Tell me"));
    EXPECT_TRUE(fw::openFolder("/tmp/downloads/../updates"));
    fw::setUrlOpener(nullptr);
    EXPECT_EQ(recorder.opened,
              (std::vector<std::string>{"mailto:info@example.org?Subject=New version&Body=Tell me",
                                        "file:///tmp/updates"}));
}

TEST(Folders, PreferencesFolderFollowsTheVariableAndIsCreated)
{
    const QByteArray saved = qgetenv(fw::kPreferencesFolderVariable);
    QTemporaryDir dir;
    const QString wanted = dir.path() + "/nested/prefs/";
    qputenv(fw::kPreferencesFolderVariable, wanted.toUtf8());
    const std::string folder = fw::preferencesFolder();
    EXPECT_EQ(folder, (dir.path() + "/nested/prefs").toStdString());
    EXPECT_TRUE(QDir(QString::fromStdString(folder)).exists());

    qunsetenv(fw::kPreferencesFolderVariable);
    qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8());  // keep off the real one
    EXPECT_EQ(fw::preferencesFolder(), (dir.path() + "/config/Strandwright").toStdString());
    qunsetenv("XDG_CONFIG_HOME");
    qputenv(fw::kPreferencesFolderVariable, saved);

    EXPECT_TRUE(QDir(QString::fromStdString(fw::desktopFolder())).exists());
}

TEST(Fonts, SystemNameAndSizeZeroMeanTheSystemDefaults)
{
    const std::vector<std::string> fonts = fw::installedFonts();
    const QString system = fw::systemFont().family();
    const auto other = std::find_if(fonts.begin(), fonts.end(), [&](const std::string& f) {
        return f != system.toStdString();
    });
    ASSERT_NE(other, fonts.end());
    QLabel label("GATC");
    QFont odd = label.font();
    odd.setFamily(QString::fromStdString(*other));
    odd.setPixelSize(31);
    odd.setBold(true);
    label.setFont(odd);

    fw::setTextFont(&label, fw::kSystemFontName);
    EXPECT_EQ(label.font().family(), system);
    EXPECT_EQ(label.font().pixelSize(), 31);  // size and style kept
    EXPECT_TRUE(label.font().bold());
    fw::setTextSize(&label, 0);
    EXPECT_EQ(label.font().pixelSize(), fw::systemFont().pixelSize());
    fw::setTextSize(&label, 12);
    EXPECT_EQ(label.font().pixelSize(), 12);
    fw::setTextFont(&label, "");  // no name: the system font too
    EXPECT_EQ(label.font().family(), system);
}

TEST(Timers, SingleFiresOnceMultipleRepeatsAndBothAreFoundByName)
{
    QObject owner;
    auto* splash = new fw::Timer(&owner, "Timer_SplashScreen", 10);
    auto* ticker = new fw::Timer(&owner, "Timer_Ticker", 5);
    int splashRuns = 0, tickerRuns = 0;
    splash->setAction([&] { ++splashRuns; });
    ticker->setAction([&] {
        if (++tickerRuns == 3) ticker->setMode(fw::Timer::Mode::Off);
    });
    EXPECT_EQ(&fw::Timer::find(&owner, "Timer_SplashScreen"), splash);
    EXPECT_THROW(fw::Timer::find(&owner, "Timer_Missing"), fw::NilObjectException);

    // Created off, nothing runs: not by the time both periods have passed twice.
    ASSERT_TRUE(testsupport::letTimersFallDue(20));
    EXPECT_EQ(splashRuns + tickerRuns, 0);

    fw::Timer::find(&owner, "Timer_SplashScreen").setMode(fw::Timer::Mode::Single);
    ticker->setMode(fw::Timer::Mode::Multiple);
    ASSERT_TRUE(fw::RunEventsUntil([&] { return splashRuns >= 1 && tickerRuns >= 3; }, 10000));
    // Neither runs again, however long after: five more periods of the longer one.
    ASSERT_TRUE(testsupport::letTimersFallDue(50));
    EXPECT_EQ(splashRuns, 1);
    EXPECT_EQ(splash->mode(), fw::Timer::Mode::Off);
    EXPECT_EQ(tickerRuns, 3);
}

// Return and Escape typed in the real Qt message box press the buttons that the
// scripted provider answers for them, so a test that types a key shows what the
// user gets; a question whose action removes data keeps Return on Cancel.
TEST(MessageDialogs, ReturnAndEscapePressTheButtonsTheScriptedProviderAnswers)
{
    struct Row {
        const char* what;
        std::string cancel;
        std::string alternate;
        bool cancelIsDefault;
        fw::DialogKey key;
        fw::DialogAnswer expected;
    };
    using A = fw::DialogAnswer;
    using K = fw::DialogKey;
    const Row rows[] = {
        {"OK only, Return", "", "", false, K::Return, A::Action},
        {"OK only, Escape", "", "", false, K::Escape, A::Action},
        {"Save / Cancel, Return", "Cancel", "", false, K::Return, A::Action},
        {"Save / Cancel, Escape", "Cancel", "", false, K::Escape, A::Cancel},
        {"removing Save / Cancel, Return", "Cancel", "", true, K::Return, A::Cancel},
        {"removing Save / Cancel, Escape", "Cancel", "", true, K::Escape, A::Cancel},
        {"Save / Don't save / Cancel, Return", "Cancel", "Don't save", false, K::Return,
         A::Action},
        {"Save / Don't save / Cancel, Escape", "Cancel", "Don't save", false, K::Escape,
         A::Cancel},
    };
    fw::QtDialogs real;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fw::MessageDialog dialog;
        dialog.message = row.what;
        dialog.actionCaption = "Save";
        dialog.cancelCaption = row.cancel;
        dialog.alternateCaption = row.alternate;
        dialog.cancelIsDefault = row.cancelIsDefault;

        bool pressed = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && box->isAncestorOf(focus) ? focus : box,
                            row.key == K::Return ? Qt::Key_Return : Qt::Key_Escape);
            pressed = box->clickedButton() != nullptr;
            if (box->isVisible()) box->done(-1);  // the key pressed nothing
        });
        EXPECT_EQ(real.messageDialog(dialog), row.expected);
        EXPECT_TRUE(pressed);

        fw::ScriptedDialogs scripted;
        scripted.answers = {row.key};
        EXPECT_EQ(fw::dialogs().messageDialog(dialog), row.expected);
    }
}

TEST(EventLoop, YieldRunsPendingEventsAtMostEveryTwentyMilliseconds)
{
    fw::installQtServices();
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    QTest::qSleep(25);  // past the interval since any earlier yield
    fw::Yield();
    EXPECT_TRUE(ran);

    int calls = 0;
    fw::SetYieldHook([&] { ++calls; });
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 200000; ++i) fw::Yield();
    EXPECT_LE(calls, 2 + clock.elapsed() / 20);
    fw::SetYieldHook(nullptr);
    fw::setDialogProvider(nullptr);  // no later test may meet a real message box

    // The ticks between two readings count 60 a second of the time between them,
    // which lies between the times measured just inside and just outside the
    // readings (however long a busy machine holds the test between them); each
    // reading is rounded down, so one tick either way.
    clock.restart();
    const std::int64_t before = fw::Ticks();
    const qint64 afterBefore = clock.nsecsElapsed();
    QTest::qSleep(100);
    const qint64 beforeAfter = clock.nsecsElapsed();
    const std::int64_t ticks = fw::Ticks() - before;
    const qint64 outside = clock.nsecsElapsed();
    EXPECT_GE(ticks, (beforeAfter - afterBefore) * 60 / 1000000000 - 1);
    EXPECT_LE(ticks, outside * 60 / 1000000000 + 1);
    EXPECT_GE(ticks, 5);  // the 100 ms slept
}

}  // namespace
