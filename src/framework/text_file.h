#pragma once
// The program's one way of reading and writing text files. Files come from many
// places (old Mac programs, spreadsheets, editors on other systems), so a read
// accepts any line ends and picks the encoding from the bytes: a byte-order mark
// selects UTF-8 or UTF-16 for the whole file; otherwise each line is decided on
// its own, a valid UTF-8 line as UTF-8 and any other line as Mac Roman, in which
// every byte is a character, so nothing is lost; a UTF-8 mark is passed over and
// the lines after it are decided the same way. A file holding NUL bytes, or the
// character U+0000 in UTF-16, is not text and is refused, and so is anything but
// a regular file (a pipe, a device, a folder), and so is UTF-16 that does not
// decode whole: no character is ever made up. A write gives the text as UTF-8,
// with a mark only before a text that begins with U+FEFF (so it reads back as
// it was), to a temporary file beside the target that is renamed over it, so a
// failure never leaves a half-written file.
#include <QByteArray>

#include <optional>
#include <string>
#include <string_view>

#include "framework/core/safe_save.h"

namespace fw {

// The bytes' text as UTF-8; nothing when they hold a NUL byte or (UTF-16) U+0000,
// or UTF-16 that does not decode whole: an odd byte at the end or half of a
// surrogate pair would need a made-up character. `refusal` (when given) then says
// why, to follow the file's name ("is not a text file").
std::optional<std::string> decodeText(const QByteArray& bytes, std::string* refusal = nullptr);

struct TextFileRead {
    enum class Status { Ok, CannotRead, NotText, NotRegularFile };
    Status status = Status::CannotRead;
    std::string text;   // UTF-8, line ends as in the file
    std::string error;  // the system's reason when the file was not read, or the refusal's
    int errorNumber = 0;  // the system's error number when the file could not be read
    FileStamp stamp;      // of the file read (see readFileBytes)
    bool ok() const { return status == Status::Ok; }
    // Why a file that was read was refused, to follow its name in a message
    // ("is not a text file"); empty for a file that was taken or not read.
    std::string refusal() const;
};

// Reads and decodes the file a piece at a time: one that is no text is refused as
// soon as its bytes show it (a NUL, UTF-16 that does not decode), the rest of it
// neither read nor held, however large. `bytes` (when given) takes the file's
// bytes as read.
TextFileRead readTextFile(const std::string& path, std::string* bytes = nullptr);

// What a text file holds before `text`: a UTF-8 mark where the text itself begins
// with U+FEFF, which every reader (this one too) would otherwise take for a mark
// and drop; nothing in every other case, for no other file gets a mark.
std::string_view textFileMark(std::string_view text);
// The bytes a text file of `text` holds: the mark above, then the text.
std::string textFileBytes(std::string text);

// Writes `text` (UTF-8) as the file's whole contents (see textFileBytes),
// atomically; an existing file is replaced only when everything was written and
// `check` (when given) allows it. Answers false on any failure, with the system's reason in `error` when given
// (empty when the check said no); `stamp` takes the written file's.
bool writeTextFile(const std::string& path, std::string_view text, std::string* error = nullptr,
                   SafeSave::Check check = {}, FileStamp* stamp = nullptr);

}  // namespace fw
