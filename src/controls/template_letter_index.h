#pragma once
// Counts of the template's sequence letters (science/template_sequence.h) in a
// sequence field's text, kept by blocks of a few thousand characters and updated
// per edit, so the length and the cursor position in sequence letters cost a few
// microseconds in a genome, not a rescan of it on every key.
#include <vector>

#include "controls/sequence_document.h"
#include "science/template_sequence.h"

class TemplateLetterIndex {
public:
    // Counts the whole text anew (a new text, or another alphabet).
    void rebuild(const SequenceDocument& doc, Bio_Module::alphabet::LetterClass letters);
    // After an edit of `doc`: [pos, pos + removed) became `added` characters.
    void update(const SequenceDocument& doc, qsizetype pos, qsizetype removed, qsizetype added);

    Bio_Module::alphabet::LetterClass letters() const { return letters_; }
    // Sequence letters in the whole text.
    qsizetype total() const { return total_; }
    // Sequence letters in the text before position `pos`.
    qsizetype lettersBefore(const SequenceDocument& doc, qsizetype pos) const;

private:
    using State = Bio_Module::TemplateReader::State;
    static constexpr int kStates = 3;

    // A run of the text, with what reading it gives for each state a reader may
    // come in with (a header line or a sequence line going on, or a line start).
    struct Block {
        qsizetype length = 0;
        qsizetype count[kStates] = {};
        State out[kStates] = {};
    };

    Block summarize(const SequenceDocument& doc, qsizetype pos, qsizetype length) const;
    // Blocks of at most kBlock characters over [pos, pos + length) of `doc`.
    std::vector<Block> blocksOver(const SequenceDocument& doc, qsizetype pos,
                                  qsizetype length) const;
    void recount();

    Bio_Module::alphabet::LetterClass letters_ = Bio_Module::alphabet::kGATC;
    std::vector<Block> blocks_;
    qsizetype total_ = 0;
};
