#pragma once
// Runs an outside program with an argument list (never through a shell, so no
// argument can change what runs). Tests may replace the runner.
#include <functional>
#include <string>
#include <vector>

namespace fw {

struct CommandResult {
    bool started = false;   // false: the program could not be run at all
    int exitCode = -1;
    std::string output;     // standard output and standard error together
};

using CommandRunner =
    std::function<CommandResult(const std::string& program, const std::vector<std::string>& args)>;

CommandResult RunCommand(const std::string& program, const std::vector<std::string>& args);

// nullptr puts the real runner back.
void SetCommandRunner(CommandRunner runner);

}  // namespace fw
