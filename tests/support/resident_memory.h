#pragma once
// The memory this process holds in physical pages, in bytes: of its own (the
// kernel's RssAnon: heap and anonymous mappings, no shared libraries or files), and
// its peak. Only this process's figures: other programs running beside a test do
// not move them.
#include <QFile>
#include <QRegularExpression>

#include <cstddef>

namespace testsupport {

namespace residentdetail {

// A figure of /proc/self/status in bytes (its lines give kB), 0 when not there.
inline std::size_t statusBytes(const QString& name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    const QRegularExpression line(QStringLiteral("^%1:\\s*(\\d+) kB$").arg(name),
                                  QRegularExpression::MultilineOption);
    const auto match = line.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toULongLong() * 1024 : 0;
}

}  // namespace residentdetail

inline std::size_t residentAnonymousBytes()
{
    return residentdetail::statusBytes(QStringLiteral("RssAnon"));
}

// The most memory this process held in physical pages (all of it, VmHWM) since
// the last resetResidentPeak(), and what it holds now (VmRSS): their difference is
// the most an action held at once beyond what it started with, even when it let
// it go before it returned.
inline std::size_t residentPeakBytes()
{
    return residentdetail::statusBytes(QStringLiteral("VmHWM"));
}
inline std::size_t residentBytes() { return residentdetail::statusBytes(QStringLiteral("VmRSS")); }
// Sets the peak to what the process holds now (false where the system does not
// let it).
inline bool resetResidentPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

}  // namespace testsupport
