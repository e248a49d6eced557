#include "framework/text_file.h"

#include <QFile>
#include <QStringDecoder>

#include <iconv.h>

#include "framework/convert.h"
#include "framework/save_file.h"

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

bool isUtf8(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);  // the decoder works only when read
    return !utf8.hasError();
}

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

std::string decodeWith(QStringConverter::Encoding encoding, QByteArrayView data)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return fromQt(decoder.decode(data));
}

}  // namespace

std::optional<std::string> decodeText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return decodeWith(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return decodeWith(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(2));
    if (bytes.contains('\0')) return std::nullopt;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeWith(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3));
    // Valid UTF-8 needs no conversion: the bytes are the text.
    if (isUtf8(bytes)) return bytes.toStdString();
    return decodeLines(bytes);
}

TextFileRead readTextFile(const std::string& path)
{
    TextFileRead result;
    QFile file(toQt(path));
    const auto cannotRead = [&] {
        result.error = fromQt(file.errorString());
        return result;
    };
    if (!file.open(QIODevice::ReadOnly)) return cannotRead();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return cannotRead();
    std::optional<std::string> text = decodeText(bytes);
    if (!text) {
        result.status = TextFileRead::Status::NotText;
        return result;
    }
    result.status = TextFileRead::Status::Ok;
    result.text = std::move(*text);
    return result;
}

bool writeTextFile(const std::string& path, std::string_view text, std::string* error)
{
    SaveFile file(toQt(path));
    const bool written = file.open() &&
                         file.write(QByteArrayView(text.data(), qsizetype(text.size()))) &&
                         file.commit();
    if (!written && error) *error = file.error();
    return written;
}

}  // namespace fw
