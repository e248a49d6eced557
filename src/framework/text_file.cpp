#include "framework/text_file.h"

#include <QStringDecoder>

#include <iconv.h>

#include "framework/convert.h"
#include "framework/core/file_bytes.h"
#include "framework/core/safe_save.h"

namespace fw {

namespace {

// Mac Roman through glibc's iconv: every byte maps to a character.
class MacRoman {
public:
    MacRoman() : cd_(iconv_open("UTF-8", "MACINTOSH")) {}
    ~MacRoman()
    {
        if (open()) iconv_close(cd_);
    }
    MacRoman(const MacRoman&) = delete;
    MacRoman& operator=(const MacRoman&) = delete;

    // Appends the bytes' text to `out`.
    void append(QByteArrayView bytes, std::string& out)
    {
        if (!open()) {
            out.append(bytes.data(), static_cast<std::size_t>(bytes.size()));
            return;
        }
        const std::size_t start = out.size();
        out.resize(start + static_cast<std::size_t>(bytes.size()) * 3);
        char* in = const_cast<char*>(bytes.data());
        std::size_t inLeft = static_cast<std::size_t>(bytes.size());
        char* dest = out.data() + start;
        std::size_t outLeft = out.size() - start;
        while (inLeft > 0 &&
               iconv(cd_, &in, &inLeft, &dest, &outLeft) == static_cast<std::size_t>(-1)) {
            // A byte the table lacks (none in Mac Roman) is kept as it is.
            if (outLeft == 0) break;
            *dest++ = *in++;
            --inLeft;
            --outLeft;
        }
        out.resize(out.size() - outLeft);
    }

private:
    bool open() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t cd_;
};

// Checked in place: decoding a file of megabytes only to test it would cost more
// than all the rest of its reading.
bool isUtf8(QByteArrayView bytes) { return bytes.isValidUtf8(); }

// Each line on its own: a valid UTF-8 line stays as it is, any other line is Mac
// Roman. A file put together from both kinds (a UTF-8 list with one line pasted
// from an older Mac file) so keeps its UTF-8 lines intact. The line ends (CR, LF)
// are ASCII in both and never occur inside a UTF-8 character.
std::string decodeLines(QByteArrayView bytes)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(bytes.size()) + 16);
    MacRoman macRoman;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
        if (end < bytes.size()) ++end;  // the line end goes with its line
        const QByteArrayView line = bytes.sliced(start, end - start);
        if (isUtf8(line)) out.append(line.data(), static_cast<std::size_t>(line.size()));
        else macRoman.append(line, out);
        start = end;
    }
    return out;
}

constexpr const char* kNoText = "is not a text file";

// UTF-16 as the file holds it, or nothing when it does not decode whole.
std::optional<std::string> decodeUtf16(QStringConverter::Encoding encoding, QByteArrayView data,
                                       std::string* refusal)
{
    const auto refuse = [&](const char* why) -> std::optional<std::string> {
        if (refusal) *refusal = why;
        return std::nullopt;
    };
    if (data.size() % 2 != 0) return refuse("is not valid UTF-16: it ends in half a character");
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(data);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool paired = c.isHighSurrogate() ? i + 1 < text.size() && text[++i].isLowSurrogate()
                                                : !c.isLowSurrogate();
        if (!paired) return refuse("is not valid UTF-16: it holds half of a character pair");
    }
    if (decoder.hasError()) return refuse("is not valid UTF-16");
    // U+0000 in UTF-16 is the NUL byte of other files: no text holds it, and a save
    // of it would give a file that is no text file.
    if (text.contains(QChar(0))) return refuse(kNoText);
    return fromQt(text);
}

}  // namespace

std::optional<std::string> decodeText(const QByteArray& bytes, std::string* refusal)
{
    if (bytes.startsWith("\xFF\xFE"))
        return decodeUtf16(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(2), refusal);
    if (bytes.startsWith("\xFE\xFF"))
        return decodeUtf16(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(2), refusal);
    if (bytes.contains('\0')) {
        if (refusal) *refusal = kNoText;
        return std::nullopt;
    }
    // A UTF-8 mark says nothing about lines pasted in from elsewhere: they are
    // decided one by one, as in a file without it.
    const QByteArrayView rest =
        QByteArrayView(bytes).sliced(bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0);
    // Valid UTF-8 needs no conversion: the bytes are the text.
    return isUtf8(rest) ? std::string(rest.data(), static_cast<std::size_t>(rest.size()))
                        : decodeLines(rest);
}

std::string TextFileRead::refusal() const
{
    switch (status) {
    case Status::NotText: return error.empty() ? kNoText : error;
    case Status::NotRegularFile: return "is not a regular file";
    case Status::Ok:
    case Status::CannotRead: break;
    }
    return {};
}

TextFileRead readTextFile(const std::string& path, std::string* bytes)
{
    TextFileRead result;
    FileBytes file = readFileBytes(path);
    result.error = std::move(file.error);
    result.errorNumber = file.errorNumber;
    result.stamp = file.stamp;
    if (file.status == FileBytes::Status::NotRegularFile)
        result.status = TextFileRead::Status::NotRegularFile;
    if (!file.ok()) return result;
    std::optional<std::string> text = decodeText(
        QByteArray::fromRawData(file.bytes.data(), static_cast<qsizetype>(file.bytes.size())),
        &result.error);
    if (!text) {
        result.status = TextFileRead::Status::NotText;
        return result;
    }
    result.status = TextFileRead::Status::Ok;
    result.text = std::move(*text);
    if (bytes) *bytes = std::move(file.bytes);
    return result;
}

bool writeTextFile(const std::string& path, std::string_view text, std::string* error,
                   SafeSave::Check check, FileStamp* stamp)
{
    return saveWhole(path, text, error, std::move(check), stamp);
}

}  // namespace fw
