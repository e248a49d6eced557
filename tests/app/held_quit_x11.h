#pragma once
// The built program under a window manager whose quit, once the user begins it, is
// held at its preferences write for as long as the test decides (a slow disk, a
// network folder), through the preloaded gates (tests/app/flock_gate).
#include <QDir>
#include <QFile>
#include <QString>

#include "program_windows_x11.h"

namespace programtest {

// `program`'s quit, once the user begins it, held at its preferences write while the
// file `hold` stands.
inline void holdQuitWhile(Program& program, const QString& hold)
{
    program.preload(QStringLiteral(SW_FLOCK_GATE_LIB));
    program.setEnvironment(QStringLiteral("SW_SYNC_HOLD"), hold);
}

// Starts `program` (its quit held by holdQuitWhile) and quits it as the user does
// (Quit closes the main window as its close box does), until its quit is held.
inline void startAndQuitHeld(Program& program, const QString& hold)
{
    program.start();
    ASSERT_TRUE(program.waitStarted()) << program.said();
    Client main;
    ASSERT_TRUE(waitOnlyWindow(program, "Strandwright", main)) << program.said();
    writeFile(hold, "");
    closeAsTheUserDoes(main.window);
    ASSERT_TRUE(fw::RunEventsUntil(
        [&] { return QFile::exists(hold + QStringLiteral(".waiting")) || !program.running(); },
        kDeadlineMs))
        << program.said();
    ASSERT_TRUE(program.running()) << program.said();
}

struct CopyWithAHeldQuit {
    // The copy on the preferences folder `home`.
    explicit CopyWithAHeldQuit(const QString& home)
        : hold(QDir(home).filePath(QStringLiteral("hold"))), program(home, QStringLiteral("xcb"))
    {
        holdQuitWhile(program, hold);
    }
    // Starts the copy and quits it as the user does, until its quit is held at its
    // preferences write.
    void startAndQuit() { startAndQuitHeld(program, hold); }
    // Lets the quit go on.
    bool letGo() const { return QFile::remove(hold); }

    QString hold;  // the quit is held while this file stands
    Program program;
};

// `start` logs, besides its start and messages, its wait for a quitting copy to end.
inline void logsItsWaits(Program& start)
{
    start.setEnvironment(QStringLiteral("QT_LOGGING_RULES"),
                         QStringLiteral("strandwright.startup.info=true;"
                                        "strandwright.dialogs.info=true;"
                                        "strandwright.instance.info=true"));
}

// What a start logs as it waits for the quitting copy `copy` to end.
inline QByteArray waitingForTheEndOf(qint64 copy)
{
    return "is quitting (process " + QByteArray::number(copy) + "); waiting for it to end";
}

}  // namespace programtest
