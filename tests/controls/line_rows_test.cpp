// The blocked runs of a sequence view's lines' rows against a plain list of them,
// through random replacements small and large, of lines alike (one run) and unlike:
// the rows above every line and the line of every row stay those the list gives.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "controls/line_rows.h"

namespace {

TEST(LineRows, RandomReplacementsMatchAPlainList)
{
    std::mt19937 rng(20261216);
    LineRows rows;
    std::vector<qsizetype> plain;
    const auto randomRows = [&](std::size_t n) {
        const bool alike = rng() % 2 == 0;  // as a FASTA file's lines
        const auto same = 1 + static_cast<qsizetype>(rng() % 3);
        std::vector<qsizetype> out(n);
        for (qsizetype& r : out) r = alike ? same : 1 + static_cast<qsizetype>(rng() % 3);
        return out;
    };
    for (int step = 0; step < 600; ++step) {
        const auto lines = static_cast<qsizetype>(plain.size());
        // Mostly a line or two, now and then thousands: a paste, a cut, all of it.
        const bool large = step % 10 == 0;
        const qsizetype first = static_cast<qsizetype>(rng() % (lines + 1));
        const qsizetype count =
            step % 97 == 0 ? lines - first
                           : std::min<qsizetype>(lines - first, rng() % (large ? 5000 : 3));
        const std::vector<qsizetype> fresh = randomRows(rng() % (large ? 5000 : 3));
        LineRows::Runs runs;
        for (const qsizetype r : fresh) runs.add(r);
        rows.replace(first, count, runs);
        plain.erase(plain.begin() + first, plain.begin() + first + count);
        plain.insert(plain.begin() + first, fresh.begin(), fresh.end());

        ASSERT_EQ(rows.lines(), static_cast<qsizetype>(plain.size())) << "step " << step;
        qsizetype before = 0;
        for (std::size_t line = 0; line <= plain.size(); ++line) {
            if (line % 37 == 0 || line + 1 >= plain.size()) {
                ASSERT_EQ(rows.rowsBefore(static_cast<qsizetype>(line)), before)
                    << "step " << step << " line " << line;
            }
            if (line == plain.size()) break;
            for (qsizetype r = 0; r < plain[line]; ++r) {
                if ((before + r) % 41 != 0) continue;
                const LineRows::At at = rows.lineAtRow(before + r);
                ASSERT_EQ(at.line, static_cast<qsizetype>(line)) << "step " << step;
                ASSERT_EQ(at.rowsBefore, before) << "step " << step;
            }
            before += plain[line];
        }
        ASSERT_EQ(rows.rows(), before) << "step " << step;
    }
}

}  // namespace
