#include "settings/old_preferences.h"

#include <QByteArray>
#include <QFile>
#include <QStringDecoder>

#include <iconv.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "framework/convert.h"
#include "framework/core/dialogs.h"
#include "framework/core/exceptions.h"
#include "framework/core/text.h"
#include "settings/global_preferences.h"
#include "settings/localization.h"
#include "settings/module_errors.h"

namespace GlobalPreferences {

namespace {

struct Section {
    const char* header;
    std::string* list;
};

const std::array<Section, 8>& sections()
{
    static const std::array<Section, 8> table{{
        {"ordered by list:", &OrderedByList},
        {"purity list:", &PurityList},
        {"modifications list:", &ModificationsList},
        {"scale list:", &ScaleList},
        {"supplier list:", &SupplierList},
        {"quality list:", &QualityList},
        {"institute list:", &InstituteList},
        {"made up in:", &Made_Up_In_List},
    }};
    return table;
}

// Mac Roman, the encoding of files from the old Mac program: every byte maps to a
// character, so nothing is lost.
std::string fromMacRoman(const QByteArray& bytes)
{
    iconv_t cd = iconv_open("UTF-8", "MACINTOSH");
    if (cd == reinterpret_cast<iconv_t>(-1)) return bytes.toStdString();
    std::string out(static_cast<std::size_t>(bytes.size()) * 3, '\0');
    char* in = const_cast<char*>(bytes.constData());
    std::size_t inLeft = static_cast<std::size_t>(bytes.size());
    char* dest = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0 && iconv(cd, &in, &inLeft, &dest, &outLeft) == static_cast<std::size_t>(-1)) {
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

// The file's text as UTF-8: a byte-order mark chooses UTF-8 or UTF-16, other
// valid UTF-8 is UTF-8 and anything else Mac Roman. None for a file with NUL bytes
// outside UTF-16, which is no text file.
std::optional<std::string> decodeText(const QByteArray& bytes)
{
    const auto decode = [](QStringConverter::Encoding encoding, QByteArrayView data) {
        QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
        return fw::fromQt(decoder.decode(data));
    };
    if (bytes.startsWith("\xFF\xFE"))
        return decode(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return decode(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(2));
    if (bytes.contains('\0')) return std::nullopt;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decode(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3));
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return fw::fromQt(text);
    return fromMacRoman(bytes);
}

void migrate(std::string_view text)
{
    std::string* current = nullptr;
    for (const std::string& line : fw::splitLines(text)) {
        const auto isHeader = [&](const Section& s) { return fw::textEquals(line, s.header); };
        const auto header = std::find_if(sections().begin(), sections().end(), isHeader);
        if (header != sections().end()) current = header->list;  // a header is no value
        else if (current && !line.empty()) *current += CR() + line;
    }
}

}  // namespace

void LoadOldPreferences()
{
    Module_Errors::Guard("GlobalPreferences.Methods.LoadOldPreferences", [] {
        QFile file(fw::toQt(PreferenceFile));
        if (!file.open(QIODevice::ReadOnly)) throw fw::NilObjectException(PreferenceFile);
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) throw fw::NilObjectException(PreferenceFile);
        const std::optional<std::string> text = decodeText(bytes);
        if (!text) {
            fw::MsgBox(fw::fromQt(Localization::Text(
                "GlobalPreferences.k_OldPreferencesNotText",
                "The old preferences file is not a text file; its lists were not taken over."
                )));
            return;
        }
        migrate(*text);
    });
}

}  // namespace GlobalPreferences
