#pragma once
// The built program run as a user starts it: a process of its own with its own home
// and preferences folder, its start reported through the "strandwright.startup"
// logging category, ended by the test once it has been seen running.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "support/run_events.h"

namespace programtest {

// Generous: a correct start on a busy machine never reaches it.
inline constexpr int kDeadlineMs = 60000;

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// What the file at `path` holds, "(unreadable)" when it cannot be read.
inline QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// One entry of a preferences file's root dict.
inline QString key(const char* name, const QString& text)
{
    return QStringLiteral("<key>%1</key><string>%2</string>")
        .arg(QLatin1String(name), text.toHtmlEscaped());
}
inline QString key(const char* name, bool value)
{
    return QStringLiteral("<key>%1</key>%2")
        .arg(QLatin1String(name), value ? QStringLiteral("<true/>") : QStringLiteral("<false/>"));
}

// The preferences file a run leaves in `folder`, holding `entries` alone.
inline void writePreferences(const QString& folder, const std::vector<QString>& entries)
{
    QString text = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n");
    for (const QString& entry : entries) text += entry + QLatin1Char('\n');
    text += QStringLiteral("</dict>\n</plist>\n");
    writeFile(QDir(folder).filePath(QStringLiteral("Strandwright3Prefs.plist")), text.toUtf8());
}

class Program {
public:
    // `home` is the program's home and preferences folder; `platform` its Qt platform.
    explicit Program(const QString& home, const QString& platform = QStringLiteral("offscreen"))
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("STRANDWRIGHT_PREFS_DIR"), home);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        env.insert(QStringLiteral("QT_LOGGING_RULES"),
                   QStringLiteral("strandwright.startup.info=true;strandwright.dialogs.info=true"));
        // In the sanitized build the program itself meets the D-Bus library's buffer
        // kept for the life of the process (under X), which the test programs
        // suppress in their own main: the program gets the same suppression.
        const QString suppressions = QDir(home).filePath(QStringLiteral("lsan.supp"));
        // Fontconfig, too, leaks a buffer of its own in a program whose home's path is
        // long (a start that ends at once, before Qt releases the fonts).
        writeFile(suppressions, QByteArrayLiteral("leak:libdbus-1.so\nleak:libfontconfig.so\n"));
        const QString lsan = env.value(QStringLiteral("LSAN_OPTIONS"));
        env.insert(QStringLiteral("LSAN_OPTIONS"),
                   (lsan.isEmpty() ? QString() : lsan + QLatin1Char(':')) +
                       QStringLiteral("suppressions=") + suppressions);
        process_.setProcessEnvironment(env);
        process_.setWorkingDirectory(home);
        process_.setProcessChannelMode(QProcess::MergedChannels);
    }
    ~Program()
    {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished(kDeadlineMs);
    }

    // Sets (or with a null value removes) a variable of the program's environment
    // before it starts.
    void setEnvironment(const QString& name, const QString& value)
    {
        QProcessEnvironment env = process_.processEnvironment();
        if (value.isNull()) env.remove(name);
        else env.insert(name, value);
        process_.setProcessEnvironment(env);
    }

    // Preloads `library` into the program (a test's gate on a system call); the
    // sanitized build lets it come before the sanitizer's runtime.
    void preload(const QString& library)
    {
        setEnvironment(QStringLiteral("LD_PRELOAD"), library);
        setEnvironment(QStringLiteral("ASAN_OPTIONS"),
                       qEnvironmentVariable("ASAN_OPTIONS") +
                           QStringLiteral(":verify_asan_link_order=0"));
    }

    // Runs `setup` in the program's process before it starts (a limit of its own).
    void setChildSetup(const std::function<void()>& setup)
    {
        process_.setChildProcessModifier(setup);
    }

    void start()
    {
        process_.start(QStringLiteral(SW_PROGRAM), {});
        ASSERT_TRUE(process_.waitForStarted(kDeadlineMs)) << process_.errorString().toStdString();
    }
    // Starts the program through `wrapper` (a tool and its arguments, which end by
    // running the program they are given last: unshare, setpriv).
    void startThrough(const QStringList& wrapper)
    {
        process_.start(wrapper.front(), wrapper.mid(1) << QStringLiteral(SW_PROGRAM));
        ASSERT_TRUE(process_.waitForStarted(kDeadlineMs)) << process_.errorString().toStdString();
    }
    qint64 pid() const { return process_.processId(); }
    bool running() const { return process_.state() == QProcess::Running; }

    // Lets events run until the program reports the end of its start, or ends.
    bool waitStarted()
    {
        fw::RunEventsUntil([this] { return !startedReport().empty() || !running(); },
                           kDeadlineMs);
        read();
        return !startedReport().empty();
    }
    // What the start reported (what the main window shows), "" before the report.
    std::string startedReport()
    {
        read();
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("strandwright\\.startup: started: ([^\\n]*)"))
                .match(QString::fromUtf8(output_));
        return m.hasMatch() ? m.captured(1).toStdString() : std::string();
    }
    // Whether the program is still running and ends when the test ends it (it did
    // not end by itself).
    bool endsOnlyWhenEnded()
    {
        if (!running()) return false;
        process_.terminate();
        if (!process_.waitForFinished(kDeadlineMs)) process_.kill();
        return process_.exitStatus() == QProcess::CrashExit;
    }
    // Lets events run until the program has ended by itself; answers its exit code,
    // -1 when it did not end or crashed.
    int waitEnded()
    {
        fw::RunEventsUntil([this] { return !running(); }, kDeadlineMs);
        read();
        if (running() || process_.exitStatus() != QProcess::NormalExit) return -1;
        return process_.exitCode();
    }
    // Ends the program as a crash or a kill does (SIGKILL: nothing of its own runs),
    // and waits until it is gone.
    void killNow()
    {
        process_.kill();
        process_.waitForFinished(kDeadlineMs);
    }
    // Lets events run until the program has written `text` `times` times (or has
    // ended); answers whether it has.
    bool waitSaid(const QByteArray& text, qsizetype times = 1)
    {
        fw::RunEventsUntil(
            [&] { return (read(), output_.count(text) >= times) || !running(); }, kDeadlineMs);
        read();
        return output_.count(text) >= times;
    }
    // Everything the program wrote, for a failure's message.
    std::string said()
    {
        read();
        return "the program said:\n" + output_.toStdString();
    }

private:
    void read() { output_ += process_.readAll(); }

    QProcess process_;
    QByteArray output_;
};

}  // namespace programtest
