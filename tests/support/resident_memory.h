#pragma once
// The memory this process holds of its own in physical pages (the kernel's
// RssAnon: heap and anonymous mappings, no shared libraries or files), in bytes.
// Only this process's figure: other programs running beside a test do not move it.
#include <QFile>
#include <QRegularExpression>

#include <cstddef>

namespace testsupport {

inline std::size_t residentAnonymousBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    static const QRegularExpression line(QStringLiteral("^RssAnon:\\s*(\\d+) kB$"),
                                         QRegularExpression::MultilineOption);
    const auto match = line.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toULongLong() * 1024 : 0;
}

}  // namespace testsupport
