#pragma once
// The built program's claim on its preferences folder, as the lock tests start it:
// a home of its own holding a preferences file, what its lock file tells, the gates
// the test preloads into it, and another user's lock on a file.
#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "program_process.h"

namespace programtest {

const QByteArray kAsked = "strandwright.startup: brought to the front by a later start";
const QByteArray kMessage = "strandwright.dialogs: message: ";
constexpr uid_t kOtherUser = 65534;

class ProgramLock : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        programtest::writePreferences(home.path(), {});
    }
    QString lock() const { return QDir(home.path()).filePath(QStringLiteral("Strandwright.lock")); }
    // What the running copy's lock file tells, "" when it cannot be read.
    QByteArray told() const
    {
        QFile file(lock());
        return file.open(QIODevice::ReadOnly) ? file.read(4096) : QByteArray();
    }
    // Where the running copy listens, as its lock file tells.
    QString socket() const
    {
        for (const QByteArray& line : told().split('\n'))
            if (line.startsWith("socket=")) return QFile::decodeName(line.mid(7));
        return {};
    }
    QString folder() const { return QFileInfo(home.path()).canonicalFilePath(); }
    // Preloads the gates the test opens (tests/app/flock_gate).
    static void preloadGates(programtest::Program& program)
    {
        program.preload(QStringLiteral(SW_FLOCK_GATE_LIB));
    }
    // Preloads the gates, the one `variable` names opened by the file `gate`.
    static void setGate(programtest::Program& program, const char* variable, const QString& gate)
    {
        preloadGates(program);
        program.setEnvironment(QString::fromLatin1(variable), gate);
    }

    QTemporaryDir home;
};

// The system's lock on the lock file held by a child of the test running as
// another user, as that user's copy holds it.
class OtherUsersLock {
public:
    explicit OtherUsersLock(const QString& lock)
    {
        const QByteArray path = QFile::encodeName(lock);
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only calls a child of a threaded process may make, until it ends.
            const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            if (fd < 0 || ::setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
                ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
                ::flock(fd, LOCK_EX) != 0)
                ::_exit(2);
            for (;;) ::pause();
        }
    }
    ~OtherUsersLock()
    {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_;
};

}  // namespace programtest
