#pragma once
// What an action cost in reading files: the bytes it read (the kernel's rchar in
// /proc/self/io) and the most memory it held at once beyond what the process held
// before (its resident peak), even if it let that go before it returned. Both are
// counted as work, the same on a fast machine and a loaded one.
#include <QFile>
#include <QRegularExpression>

#include <cstdint>

#include "support/resident_memory.h"

namespace testsupport {

// The bytes this process has read so far; reading the count adds a few hundred.
inline std::uint64_t bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) return 0;
    static const QRegularExpression line(QStringLiteral("^rchar:\\s*(\\d+)$"),
                                         QRegularExpression::MultilineOption);
    const auto match = line.match(QString::fromLatin1(io.readAll()));
    return match.hasMatch() ? match.captured(1).toULongLong() : 0;
}

struct ReadCost {
    std::uint64_t bytesRead = 0;
    std::size_t heldAtMost = 0;
    bool measured = false;  // false: the system would not reset the resident peak
};

template <class Act>
ReadCost readCostOf(Act&& act)
{
    ReadCost cost;
    cost.measured = resetResidentPeak();
    const std::size_t held = residentBytes();
    const std::uint64_t read = bytesReadSoFar();
    act();
    cost.bytesRead = bytesReadSoFar() - read;
    const std::size_t peak = residentPeakBytes();
    cost.heldAtMost = peak > held ? peak - held : 0;
    return cost;
}

}  // namespace testsupport
