#include "framework/text_file.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <iconv.h>

#include "framework/convert.h"

namespace fw {

namespace {

// Mac Roman through glibc's iconv: every byte maps to a character.
std::string fromMacRoman(const QByteArray& bytes)
{
    iconv_t cd = iconv_open("UTF-8", "MACINTOSH");
    if (cd == reinterpret_cast<iconv_t>(-1)) return bytes.toStdString();
    std::string out(static_cast<std::size_t>(bytes.size()) * 3, '\0');
    char* in = const_cast<char*>(bytes.constData());
    std::size_t inLeft = static_cast<std::size_t>(bytes.size());
    char* dest = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0 &&
           iconv(cd, &in, &inLeft, &dest, &outLeft) == static_cast<std::size_t>(-1)) {
        // A byte the table lacks (none in Mac Roman) is kept as it is.
        if (outLeft == 0) break;
        *dest++ = *in++;
        --inLeft;
        --outLeft;
    }
    iconv_close(cd);
    out.resize(out.size() - outLeft);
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
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);  // the decoder works only when read
    if (!utf8.hasError()) return bytes.toStdString();
    return fromMacRoman(bytes);
}

TextFileRead readTextFile(const std::string& path)
{
    TextFileRead result;
    QFile file(toQt(path));
    if (!file.open(QIODevice::ReadOnly)) return result;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return result;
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
    QSaveFile file(toQt(path));
    const auto fail = [&] {
        if (error) *error = fromQt(file.errorString());
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly)) return fail();
    const auto size = static_cast<qint64>(text.size());
    if (size > 0 && file.write(text.data(), size) != size) return fail();
    if (!file.commit()) {
        if (error) *error = fromQt(file.errorString());
        return false;
    }
    return true;
}

}  // namespace fw
