#pragma once
// The rows each line of a sequence view takes, with their running sums, kept in
// blocks of a thousand lines: finding a row's line or the rows above a line
// is a look-up, and an edit that changes a few lines of a genome of millions
// rewrites those lines and the blocks' sums, never every line below it.
#include <QtGlobal>

#include <cstddef>
#include <vector>

class LineRows {
public:
    qsizetype lines() const { return blockLineEnds_.empty() ? 0 : blockLineEnds_.back(); }
    qsizetype rows() const { return blockRowEnds_.empty() ? 0 : blockRowEnds_.back(); }
    // The rows of the lines before `line` (0 to lines()).
    qsizetype rowsBefore(qsizetype line) const;
    // The line whose rows hold `row` (0 to rows() - 1), and the rows before it.
    struct At {
        qsizetype line = 0;
        qsizetype rowsBefore = 0;
    };
    At lineAtRow(qsizetype row) const;

    // Lines [first, first + count) are now lines taking `rows` each, in order.
    void replace(qsizetype first, qsizetype count, const std::vector<qsizetype>& rows);
    void assign(const std::vector<qsizetype>& rows) { replace(0, lines(), rows); }

private:
    // The block that holds `line`, or the last one for lines().
    std::size_t blockOf(qsizetype line) const;
    void sumFrom(std::size_t block);

    struct Block {
        std::vector<qsizetype> rows;  // of each of its lines
        qsizetype sum = 0;
    };
    std::vector<Block> blocks_;
    std::vector<qsizetype> blockLineEnds_;        // lines up to each block's end
    std::vector<qsizetype> blockRowEnds_;         // rows up to each block's end
};
