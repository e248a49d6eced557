#include "formats/column_widths.h"

#include "framework/core/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace ColumnWidths {

namespace {

// The widest a column gets, and the most shares one entry counts: far beyond any
// screen, and small enough that sums of widths and shares stay exact.
constexpr double kWidest = 1'000'000;

double bounded(double value) { return std::clamp(value, 0.0, kWidest); }

std::string_view trimmed(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

Entry parseEntry(std::string_view text)
{
    Entry shares;  // the fallback: one share
    text = trimmed(text);
    if (text.empty()) return shares;
    Entry::Kind kind = Entry::Kind::Pixels;
    if (text.back() == '*' || text.back() == '%') {
        kind = text.back() == '*' ? Entry::Kind::Shares : Entry::Kind::Percent;
        text = trimmed(text.substr(0, text.size() - 1));
        if (text.empty()) return kind == Entry::Kind::Shares ? shares : Entry{kind, 0};
    }
    const auto value = fw::ReadNumberStrict(text);
    if (!value || !std::isfinite(*value)) return shares;
    return Entry{kind, bounded(*value)};
}

}  // namespace

std::vector<Entry> Parse(std::string_view text)
{
    std::vector<Entry> entries;
    if (trimmed(text).empty()) return entries;
    for (;;) {
        const auto comma = text.find(',');
        entries.push_back(parseEntry(text.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return entries;
}

std::vector<int> Resolve(const std::vector<Entry>& entries, int columns, int total)
{
    columns = std::max(columns, 0);
    total = std::max(total, 0);
    std::vector<int> widths(static_cast<std::size_t>(columns), 0);
    const auto entryOf = [&](int column) {
        return column < static_cast<int>(entries.size()) ? entries[column] : Entry{};
    };

    long long fixed = 0;
    double shareSum = 0;
    // Percentages round cumulatively too: each such column ends where its running
    // percentage ends, so 30%, 30% and 40% fill the list to the pixel, never past it.
    double percentBefore = 0;
    const auto percentEnd = [total](double percent) {
        return std::lround(bounded(total * percent / 100.0));
    };
    for (int c = 0; c < columns; ++c) {
        const Entry e = entryOf(c);
        switch (e.kind) {
        case Entry::Kind::Pixels:
            widths[c] = static_cast<int>(std::lround(bounded(e.value)));
            break;
        case Entry::Kind::Percent: {
            const long start = percentEnd(percentBefore);
            percentBefore += e.value;
            widths[c] = static_cast<int>(std::max(0L, percentEnd(percentBefore) - start));
            break;
        }
        case Entry::Kind::Shares: shareSum += bounded(e.value); break;
        }
        if (e.kind != Entry::Kind::Shares) fixed += widths[c];
    }
    if (shareSum <= 0) return widths;

    // Cumulative rounding: each shared column ends where its share of the rest ends.
    const double rest = static_cast<double>(std::max(0LL, total - fixed));
    double before = 0;
    long long placed = 0;
    for (int c = 0; c < columns; ++c) {
        const Entry e = entryOf(c);
        if (e.kind != Entry::Kind::Shares) continue;
        before += bounded(e.value);
        const long long end = std::llround(rest * before / shareSum);
        widths[c] = static_cast<int>(end - placed);
        placed = end;
    }
    return widths;
}

}  // namespace ColumnWidths
