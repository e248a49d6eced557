#pragma once
// The program's one way of reading and writing text files. Files come from many
// places (old Mac programs, spreadsheets, editors on other systems), so a read
// accepts any line ends and picks the encoding from the bytes: a byte-order mark
// selects UTF-8 or UTF-16 for the whole file; otherwise each line is decided on
// its own, a valid UTF-8 line as UTF-8 and any other line as Mac Roman, in which
// every byte is a character, so nothing is lost. A file holding
// NUL bytes (outside UTF-16) is not text and is refused. Writes go to a temporary
// file beside the target that is renamed over it, so a failure never leaves a
// half-written file.
#include <QByteArray>

#include <optional>
#include <string>
#include <string_view>

namespace fw {

// The bytes' text as UTF-8; nothing when they hold NUL bytes outside UTF-16.
std::optional<std::string> decodeText(const QByteArray& bytes);

struct TextFileRead {
    enum class Status { Ok, CannotRead, NotText };
    Status status = Status::CannotRead;
    std::string text;   // UTF-8, line ends as in the file
    std::string error;  // why it could not be read, in the system's words
    bool ok() const { return status == Status::Ok; }
};

// Reads and decodes the whole file.
TextFileRead readTextFile(const std::string& path);

// Writes `text` (UTF-8) as the file's whole contents, atomically; an existing file
// is replaced only when everything was written. Answers false on any failure,
// with the system's reason in `error` when given.
bool writeTextFile(const std::string& path, std::string_view text, std::string* error = nullptr);

}  // namespace fw
