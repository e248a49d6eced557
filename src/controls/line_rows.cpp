#include "controls/line_rows.h"

#include <algorithm>
#include <iterator>

namespace {

// Runs per block: an edit rewrites a block or two and the blocks' running sums (a
// few thousand of them where no two lines in a row are alike), microseconds each.
constexpr std::size_t kBlock = 1024;

}  // namespace

std::size_t LineRows::blockOf(qsizetype line) const
{
    const auto b = static_cast<std::size_t>(
        std::upper_bound(blockLineEnds_.begin(), blockLineEnds_.end(), line) -
        blockLineEnds_.begin());
    return std::min(b, blocks_.empty() ? 0 : blocks_.size() - 1);
}

qsizetype LineRows::rowsBefore(qsizetype line) const
{
    if (blocks_.empty() || line <= 0) return 0;
    if (line >= lines()) return rows();
    const std::size_t b = blockOf(line);
    qsizetype left = line - (b == 0 ? 0 : blockLineEnds_[b - 1]);
    qsizetype sum = b == 0 ? 0 : blockRowEnds_[b - 1];
    for (const Run& run : blocks_[b].runs) {
        const qsizetype n = std::min(left, run.count);
        sum += n * run.rows;
        left -= n;
        if (left == 0) break;
    }
    return sum;
}

LineRows::At LineRows::lineAtRow(qsizetype row) const
{
    if (blocks_.empty()) return {};
    row = std::clamp<qsizetype>(row, 0, std::max<qsizetype>(0, rows() - 1));
    const auto b = std::min(
        static_cast<std::size_t>(std::upper_bound(blockRowEnds_.begin(), blockRowEnds_.end(), row) -
                                 blockRowEnds_.begin()),
        blocks_.size() - 1);
    At at{b == 0 ? 0 : blockLineEnds_[b - 1], b == 0 ? 0 : blockRowEnds_[b - 1]};
    for (const Run& run : blocks_[b].runs) {
        if (at.rowsBefore + run.rows * run.count > row) {
            const qsizetype n = (row - at.rowsBefore) / run.rows;
            return {at.line + n, at.rowsBefore + n * run.rows};
        }
        at.rowsBefore += run.rows * run.count;
        at.line += run.count;
    }
    return at;
}

void LineRows::replace(qsizetype first, qsizetype count, const Runs& fresh)
{
    first = std::clamp<qsizetype>(first, 0, lines());
    count = std::clamp<qsizetype>(count, 0, lines() - first);
    // The blocks that hold the lines replaced (or the one they go into), made anew
    // from their lines kept and the new ones; a small neighbour joins them, so
    // edits never leave many tiny blocks.
    std::size_t a = blockOf(first);
    std::size_t b = blocks_.empty() ? 0 : blockOf(std::max(first, first + count - 1)) + 1;
    if (a > 0 && blocks_[a - 1].runs.size() < kBlock / 2) --a;
    if (b < blocks_.size() && blocks_[b].runs.size() < kBlock / 2) ++b;
    Runs merged;
    // The lines of blocks [a, b) before `first`, the new ones, then those after.
    qsizetype line = a == 0 ? 0 : blockLineEnds_[a - 1];
    bool put = false;
    const auto putFresh = [&] {
        for (const Run& run : fresh.runs()) merged.add(run.rows, run.count);
        put = true;
    };
    for (std::size_t i = a; i < b; ++i) {
        for (const Run& run : blocks_[i].runs) {
            const qsizetype start = line, end = line + run.count;
            merged.add(run.rows, std::min(end, first) - start);
            if (!put && first < end) putFresh();
            merged.add(run.rows, end - std::max(start, first + count));
            line = end;
        }
    }
    if (!put) putFresh();  // after the last line

    const std::vector<Run>& runs = merged.runs();
    std::vector<Block> made;
    const std::size_t n = (runs.size() + kBlock - 1) / kBlock;
    for (std::size_t i = 0; i < n; ++i) {
        // Near-equal blocks, so one just split is not split again at once.
        const std::size_t from = runs.size() * i / n, to = runs.size() * (i + 1) / n;
        Block block{{runs.begin() + static_cast<std::ptrdiff_t>(from),
                     runs.begin() + static_cast<std::ptrdiff_t>(to)},
                    0,
                    0};
        for (const Run& run : block.runs) {
            block.lines += run.count;
            block.rows += run.rows * run.count;
        }
        made.push_back(std::move(block));
    }
    const auto at = blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(a),
                                  blocks_.begin() + static_cast<std::ptrdiff_t>(b));
    blocks_.insert(at, std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    sumFrom(a);
}

void LineRows::sumFrom(std::size_t block)
{
    blockLineEnds_.resize(blocks_.size());
    blockRowEnds_.resize(blocks_.size());
    qsizetype lines = block == 0 ? 0 : blockLineEnds_[block - 1];
    qsizetype rows = block == 0 ? 0 : blockRowEnds_[block - 1];
    for (std::size_t i = block; i < blocks_.size(); ++i) {
        blockLineEnds_[i] = lines += blocks_[i].lines;
        blockRowEnds_[i] = rows += blocks_[i].rows;
    }
}
