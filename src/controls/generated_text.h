#pragma once
// A read-only text kept as the runs that make it, each writing its characters when
// they are read (the PCR product: its primers, and the template between them read
// where it lies). Only what is read is made: the rows in sight, a copy the user
// asks for. So a result field shows a product as long as a genome for what is in
// sight, with no memory of the product's size to be found and faulted in, whatever
// it showed before. Immutable once made: it may be shared and read on any thread.
#include <QStringView>

#include <cstddef>
#include <utility>
#include <vector>

#include "controls/sequence_document.h"

class GeneratedText {
public:
    explicit GeneratedText(std::vector<SequenceDocument::Run> runs);

    qsizetype size() const { return starts_.back(); }
    // Writes the characters of [pos, pos + count), which lies within the text, at `out`.
    void read(qsizetype pos, qsizetype count, QChar* out) const;

    // The positions of its "\n"s, ascending: looked for only in runs that may hold one.
    std::vector<qsizetype> lineBreaks() const;
    // Its styled ranges as the document keeps them: plain runs leave none, and
    // neighbouring runs of one style make one.
    std::vector<SequenceDocument::Span> spans() const;

    // Whether it is the text `other` holds (of any size). Runs in the same place
    // that read the same characters (SequenceDocument::Run::source) are not read
    // at all: a product picked again is known unchanged at once. The rest is
    // compared piece by piece up to the first difference.
    bool sameText(const GeneratedText& other) const;
    // Whether it is `text`.
    bool sameText(const fw::TextPieces& text) const;

    // Bytes it holds itself (what its runs read elsewhere is not its own).
    std::size_t memoryUse() const;

private:
    // The run that holds `pos` (the last one for the text's end).
    std::size_t runAt(qsizetype pos) const;

    std::vector<SequenceDocument::Run> runs_;
    std::vector<qsizetype> starts_;  // run i begins at starts_[i]; one more: the size
};
