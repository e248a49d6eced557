#include "framework/text_file.h"

#include <QStringDecoder>

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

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
// The bytes read before a file that is still text is given room for its whole size.
constexpr std::size_t kTakenForText = std::size_t{1} << 20;
constexpr const char* kHalfPair = "is not valid UTF-16: it holds half of a character pair";

// A text arriving a piece at a time, judged as it comes: the first piece that
// shows the bytes are no text (a NUL, UTF-16 that does not decode) ends it, so
// that a large file that is no text costs no more than its first piece.
class TextDecoder {
public:
    // `keepBytes`: finish also hands back the bytes as they came.
    explicit TextDecoder(bool keepBytes) : keepBytes_(keepBytes) {}

    // Takes the next piece; false once the bytes are known to be no text.
    bool add(QByteArrayView piece);
    // Room for a text of `size` bytes, asked once it is likely to be one.
    void reserve(std::size_t size)
    {
        if (kind_ == Kind::Bytes || keepBytes_) bytes_.reserve(size);
    }
    // After the last piece: the text, or nothing (then refusal() says why);
    // `bytes` (when kept) takes the bytes as they came.
    std::optional<std::string> finish(std::string* bytes);
    const std::string& refusal() const { return refusal_; }

private:
    enum class Kind { Undecided, Bytes, Utf16 };
    bool decide(QByteArrayView start);
    bool addUtf16(QByteArrayView piece);
    bool refuse(const char* why)
    {
        refusal_ = why;
        return false;
    }

    bool keepBytes_;
    Kind kind_ = Kind::Undecided;
    std::string bytes_;  // of an 8-bit text, or of any when kept
    // UTF-16: decoded as it comes, a surrogate pair's high half held until its
    // low half arrives.
    std::optional<QStringDecoder> utf16_;
    std::string text_;
    QChar highHalf_;
    bool oddLength_ = false;
    std::string refusal_;
};

bool TextDecoder::add(QByteArrayView piece)
{
    if (!refusal_.empty()) return false;
    if (kind_ == Kind::Undecided) {
        // A byte-order mark of UTF-16 decides the whole file: two bytes tell.
        bytes_.append(piece.data(), static_cast<std::size_t>(piece.size()));
        return bytes_.size() < 2 || decide(QByteArrayView(bytes_));
    }
    if (kind_ == Kind::Utf16) return addUtf16(piece);
    if (piece.contains('\0')) return refuse(kNoText);
    bytes_.append(piece.data(), static_cast<std::size_t>(piece.size()));
    return true;
}

bool TextDecoder::decide(QByteArrayView start)
{
    const bool littleEndian = start.startsWith("\xFF\xFE");
    if (!littleEndian && !start.startsWith("\xFE\xFF")) {
        kind_ = Kind::Bytes;
        return !start.contains('\0') || refuse(kNoText);
    }
    kind_ = Kind::Utf16;
    // The mark is sliced off here: a U+FEFF the decoder meets first is the text's
    // own (only the first mark is a mark), not another mark to drop.
    utf16_.emplace(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                   QStringConverter::Flag::ConvertInitialBom);
    std::string first = std::move(bytes_);
    bytes_.clear();
    if (keepBytes_) bytes_.assign(first, 0, 2);  // the mark; the rest as it is decoded
    return addUtf16(QByteArrayView(first).sliced(2));
}

bool TextDecoder::addUtf16(QByteArrayView piece)
{
    if (keepBytes_) bytes_.append(piece.data(), static_cast<std::size_t>(piece.size()));
    if (piece.size() % 2 != 0) oddLength_ = !oddLength_;
    QString text = utf16_->decode(piece);  // an odd byte waits in the decoder
    if (!highHalf_.isNull()) text.prepend(std::exchange(highHalf_, QChar()));
    if (!text.isEmpty() && text.back().isHighSurrogate()) {
        highHalf_ = text.back();  // its low half may begin the next piece
        text.chop(1);
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool paired = c.isHighSurrogate() ? i + 1 < text.size() && text[++i].isLowSurrogate()
                                                : !c.isLowSurrogate();
        if (!paired) return refuse(kHalfPair);
    }
    // U+0000 in UTF-16 is the NUL byte of other files: no text holds it, and a save
    // of it would give a file that is no text file.
    if (text.contains(QChar(0))) return refuse(kNoText);
    const QByteArray utf8 = text.toUtf8();
    text_.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    return true;
}

std::optional<std::string> TextDecoder::finish(std::string* bytes)
{
    if (kind_ == Kind::Undecided && refusal_.empty() && !decide(QByteArrayView(bytes_)))
        return std::nullopt;
    if (!refusal_.empty()) return std::nullopt;
    if (kind_ == Kind::Utf16) {
        if (oddLength_) refuse("is not valid UTF-16: it ends in half a character");
        else if (!highHalf_.isNull()) refuse(kHalfPair);
        else if (utf16_->hasError()) refuse("is not valid UTF-16");
        if (!refusal_.empty()) return std::nullopt;
        if (bytes) *bytes = std::move(bytes_);
        return std::move(text_);
    }
    // A UTF-8 mark says nothing about lines pasted in from elsewhere: they are
    // decided one by one, as in a file without it.
    const std::size_t mark = QByteArrayView(bytes_).startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const QByteArrayView rest = QByteArrayView(bytes_).sliced(qsizetype(mark));
    // Valid UTF-8 needs no conversion: the bytes are the text.
    if (!isUtf8(rest)) {
        std::string text = decodeLines(rest);
        if (bytes) *bytes = std::move(bytes_);
        return text;
    }
    if (bytes) *bytes = bytes_;
    bytes_.erase(0, mark);
    return std::move(bytes_);
}

}  // namespace

std::optional<std::string> decodeText(const QByteArray& bytes, std::string* refusal)
{
    TextDecoder decoder(false);
    decoder.add(bytes);
    std::optional<std::string> text = decoder.finish(nullptr);
    if (!text && refusal) *refusal = decoder.refusal();
    return text;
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
    TextDecoder decoder(bytes != nullptr);
    try {
        std::size_t judged = 0;
        FileBytes file = readFilePieces(path, [&](std::string_view piece, const FileStamp& stamp) {
            if (!decoder.add(QByteArrayView(piece.data(), qsizetype(piece.size())))) return false;
            // A file whose first megabyte is text is taken for one (a compressed or
            // other binary file shows a NUL far sooner): room for the rest at once,
            // rather than growing it step by step.
            if (judged < kTakenForText && (judged += piece.size()) >= kTakenForText)
                decoder.reserve(std::size_t(stamp.size));
            return true;
        });
        result.error = std::move(file.error);
        result.errorNumber = file.errorNumber;
        result.stamp = file.stamp;
        if (file.status == FileBytes::Status::NotRegularFile)
            result.status = TextFileRead::Status::NotRegularFile;
        if (!file.ok()) return result;
        std::optional<std::string> text = decoder.finish(bytes);
        if (!text) {
            result.status = TextFileRead::Status::NotText;
            result.error = decoder.refusal();
            return result;
        }
        result.status = TextFileRead::Status::Ok;
        result.text = std::move(*text);
    } catch (const std::bad_alloc&) {
        // A text larger than the memory left: the file stays unread, saying why.
        result = TextFileRead();
        result.errorNumber = ENOMEM;
        result.error = std::strerror(ENOMEM);
    }
    return result;
}

std::string_view textFileMark(std::string_view text)
{
    constexpr std::string_view kMark = "\xEF\xBB\xBF";  // U+FEFF in UTF-8
    return text.starts_with(kMark) ? kMark : std::string_view();
}

std::string textFileBytes(std::string text)
{
    text.insert(0, textFileMark(text));
    return text;
}

bool writeTextFile(const std::string& path, std::string_view text, std::string* error,
                   SafeSave::Check check, FileStamp* stamp)
{
    // The text is copied only in the rare case that it needs the mark.
    if (textFileMark(text).empty()) return saveWhole(path, text, error, std::move(check), stamp);
    return saveWhole(path, textFileBytes(std::string(text)), error, std::move(check), stamp);
}

}  // namespace fw
