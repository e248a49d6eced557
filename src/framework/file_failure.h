#pragma once
// What the user reads when a file could not be saved, opened or downloaded: the
// file's name, the system's reason and what became of the file or the window,
// "Could not save “db.txt”: No space left on device. The file on disk was not
// changed." Such failures are the user's to mend (a full disk, a locked folder),
// not faults of the program, so they never go to the error reporter.
#include <string>
#include <string_view>

namespace fw {

inline constexpr std::string_view kFileNotChanged = "The file on disk was not changed.";
inline constexpr std::string_view kNothingWritten = "No file was written.";

// "Could not <verb> “<file name>”: <reason>. <outcome>"
std::string fileFailureText(std::string_view verb, const std::string& path,
                            std::string_view reason, std::string_view outcome);
// Shows it through the dialog provider.
void showFileFailure(std::string_view verb, const std::string& path, std::string_view reason,
                     std::string_view outcome);
// The outcome of a failed save of `path`, said before the save: kFileNotChanged
// when the file is there, kNothingWritten when it is not.
std::string_view saveOutcome(const std::string& path);

}  // namespace fw
