#include "controls/line_rows.h"

#include <algorithm>
#include <iterator>

namespace {

// Lines per block: an edit rewrites a block or two and the blocks' running sums
// (a few thousand of them in a genome's FASTA file), microseconds each way.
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
    const qsizetype firstLine = b == 0 ? 0 : blockLineEnds_[b - 1];
    qsizetype sum = b == 0 ? 0 : blockRowEnds_[b - 1];
    const std::vector<qsizetype>& rows = blocks_[b].rows;
    for (qsizetype l = 0; l < line - firstLine; ++l) sum += rows[static_cast<std::size_t>(l)];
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
    for (const qsizetype r : blocks_[b].rows) {
        if (at.rowsBefore + r > row) break;
        at.rowsBefore += r;
        ++at.line;
    }
    return at;
}

void LineRows::replace(qsizetype first, qsizetype count, const std::vector<qsizetype>& rows)
{
    first = std::clamp<qsizetype>(first, 0, lines());
    count = std::clamp<qsizetype>(count, 0, lines() - first);
    // The blocks that hold the lines replaced (or the one they go into), made anew
    // from their lines kept and the new ones; a small neighbour joins them, so
    // edits never leave many tiny blocks.
    std::size_t a = blockOf(first);
    std::size_t b = blocks_.empty() ? 0 : blockOf(std::max(first, first + count - 1)) + 1;
    if (a > 0 && blocks_[a - 1].rows.size() < kBlock / 2) --a;
    if (b < blocks_.size() && blocks_[b].rows.size() < kBlock / 2) ++b;
    std::vector<qsizetype> merged;
    for (std::size_t i = a; i < b; ++i) {
        const std::vector<qsizetype>& kept = blocks_[i].rows;
        const qsizetype at = i == 0 ? 0 : blockLineEnds_[i - 1];
        // The lines of block i before `first`, then the new ones, then those after.
        const qsizetype n = static_cast<qsizetype>(kept.size());
        const qsizetype before = std::clamp<qsizetype>(first - at, 0, n);
        merged.insert(merged.end(), kept.begin(), kept.begin() + before);
        if (at <= first && first <= at + n && (first < at + n || i + 1 == b))
            merged.insert(merged.end(), rows.begin(), rows.end());
        const qsizetype after = std::clamp<qsizetype>(first + count - at, before, n);
        merged.insert(merged.end(), kept.begin() + after, kept.end());
    }
    if (a == b) merged = rows;  // no blocks yet

    std::vector<Block> fresh;
    const std::size_t n = (merged.size() + kBlock - 1) / kBlock;
    for (std::size_t i = 0; i < n; ++i) {
        // Near-equal blocks, so one just split is not split again at once.
        const std::size_t from = merged.size() * i / n, to = merged.size() * (i + 1) / n;
        Block block{{merged.begin() + static_cast<std::ptrdiff_t>(from),
                     merged.begin() + static_cast<std::ptrdiff_t>(to)},
                    0};
        for (const qsizetype r : block.rows) block.sum += r;
        fresh.push_back(std::move(block));
    }
    const auto at = blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(a),
                                  blocks_.begin() + static_cast<std::ptrdiff_t>(b));
    blocks_.insert(at, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    sumFrom(a);
}

void LineRows::sumFrom(std::size_t block)
{
    blockLineEnds_.resize(blocks_.size());
    blockRowEnds_.resize(blocks_.size());
    qsizetype lines = block == 0 ? 0 : blockLineEnds_[block - 1];
    qsizetype rows = block == 0 ? 0 : blockRowEnds_[block - 1];
    for (std::size_t i = block; i < blocks_.size(); ++i) {
        blockLineEnds_[i] = lines += static_cast<qsizetype>(blocks_[i].rows.size());
        blockRowEnds_[i] = rows += blocks_[i].sum;
    }
}
