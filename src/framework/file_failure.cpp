/*
 * Builds and shows the message for a failed file operation, naming only the file, and picks the
 * outcome sentence for a failed save from whether the target still exists.
 */
#include "framework/file_failure.h"

#include <filesystem>

#include "framework/core/dialogs.h"

namespace fw {

std::string fileFailureText(std::string_view verb, const std::string& path,
                            std::string_view reason, std::string_view outcome)
{
    std::string text = "Could not ";
    text.append(verb).append(" \xE2\x80\x9C");  // the curly quotes of the user's texts
    // Only the last part of the path appears: "/data/plasmid.gb" shows as "plasmid.gb".
    text.append(std::filesystem::path(path).filename().string()).append("\xE2\x80\x9D");
    if (!reason.empty()) {
        text.append(": ").append(reason);
        // A reason "Disk full" gives "Could not save “plasmid.gb”: Disk full."; one already ending
        // in a period gets no second one.
        if (reason.back() != '.') text += '.';
    } else {
        text += '.';
    }
    if (!outcome.empty()) text.append(" ").append(outcome);
    return text;
}

void showFileFailure(std::string_view verb, const std::string& path, std::string_view reason,
                     std::string_view outcome)
{
    MsgBox(fileFailureText(verb, path, reason, outcome));
}

std::string_view saveOutcome(const std::string& path)
{
    std::error_code ec;
    // With the error_code overload, a failed check returns false rather than throwing, so it
    // counts as kNothingWritten.
    return std::filesystem::exists(path, ec) ? kFileNotChanged : kNothingWritten;
}

}  // namespace fw
