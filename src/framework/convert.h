#pragma once
// The one place where plain C++ texts (UTF-8 bytes) meet Qt's QString.
#include <QString>
#include <QStringDecoder>
#include <string>
#include <string_view>

namespace fw {

inline QString toQt(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The same with a leading U+FEFF kept as a character, for a part of a text (a
// selection) whose first character may be one.
inline QString toQtWhole(std::string_view s)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())));
}

inline std::string fromQt(const QString& s)
{
    const QByteArray bytes = s.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace fw
