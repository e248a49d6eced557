#pragma once
// The rows each line of a sequence view takes, with their running sums, kept as
// runs of lines that take the same rows (a FASTA file's lines of one length are one
// run), in blocks of a thousand runs: finding a row's line or the rows above a
// line is a look-up, and an edit that changes a few lines of a genome of millions
// rewrites those lines and the blocks' sums, never every line below it; laying out
// a whole genome again (an Undo of its deletion) costs a pass over its line breaks
// and hardly any memory.
#include <QtGlobal>

#include <cstddef>
#include <vector>

class LineRows {
public:
    // `count` lines in a row that take `rows` rows each.
    struct Run {
        qsizetype rows = 1;
        qsizetype count = 0;
        bool operator==(const Run&) const = default;
    };
    // Lines' rows added in order, runs of equal ones joined.
    class Runs {
    public:
        void add(qsizetype rows, qsizetype count = 1)
        {
            if (count <= 0) return;
            if (!runs_.empty() && runs_.back().rows == rows) runs_.back().count += count;
            else runs_.push_back({rows, count});
        }
        const std::vector<Run>& runs() const { return runs_; }

    private:
        std::vector<Run> runs_;
    };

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

    // Lines [first, first + count) are now the lines of `runs`, in order.
    void replace(qsizetype first, qsizetype count, const Runs& runs);
    void assign(const Runs& runs) { replace(0, lines(), runs); }

private:
    struct Block {
        std::vector<Run> runs;
        qsizetype lines = 0;
        qsizetype rows = 0;
    };
    // The block that holds `line`, or the last one for lines().
    std::size_t blockOf(qsizetype line) const;
    void sumFrom(std::size_t block);

    std::vector<Block> blocks_;
    std::vector<qsizetype> blockLineEnds_;  // lines up to each block's end
    std::vector<qsizetype> blockRowEnds_;   // rows up to each block's end
};
