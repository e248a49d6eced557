/*
 * Runs a program found through PATH, with its standard output and standard error sent into one
 * pipe and its standard input read from /dev/null. It reads the pipe to its end, then waits for
 * the child and reports how it exited. While a runner set with SetCommandRunner is non-empty, that
 * runner takes the place of all of this.
 */
#include "framework/core/command.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace fw {

namespace {

CommandResult spawnAndWait(const std::string& program, const std::vector<std::string>& args)
{
    CommandResult result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return result;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child writes both streams into the pipe's write end and closes the original descriptors,
    // so only its stdout and stderr hold the pipe.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", 0, 0);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // The program blocks a signal for itself (SIGCONT); a command starts unblocked.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

    pid_t pid = 0;
    const int rc =
        posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end is closed before reading; otherwise read would never see
    // end of file.
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        return result;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n > 0) result.output.append(buffer, static_cast<std::size_t>(n));
        else if (n < 0 && errno == EINTR) continue;
        else break;
    }
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // posix_spawnp reports a missing program only through exit code 127.
    result.started = !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

CommandRunner& runner()
{
    static CommandRunner r;
    return r;
}

}  // namespace

CommandResult RunCommand(const std::string& program, const std::vector<std::string>& args)
{
    if (runner()) return runner()(program, args);
    return spawnAndWait(program, args);
}

void SetCommandRunner(CommandRunner r) { runner() = std::move(r); }

}  // namespace fw
