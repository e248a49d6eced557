#pragma once
// Counts of the template's sequence letters (science/template_sequence.h) in a
// sequence field's text, kept by blocks of a few thousand characters and updated
// per edit, so the length and the cursor position in sequence letters cost a few
// microseconds in a genome, not a rescan of it on every key.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "controls/sequence_document.h"
#include "framework/core/cancel_token.h"
#include "science/template_sequence.h"

// Whether the letters a template reader in `state` holds where `pos` stands in
// `doc` are withdrawn by the text after it (a position label's digits, a header's
// first word).
bool HeldLettersWithdrawnAt(const SequenceDocument& doc, qsizetype pos,
                            Bio_Module::alphabet::LetterClass letters,
                            Bio_Module::TemplateReader::State state);

class TemplateLetterIndex {
public:
    // A text as pieces (SequenceDocument::pieces, or a snapshot's, which may be
    // read on another thread).
    using Text = fw::TextPieces;

    // Counts the whole text anew (a new text, or another alphabet).
    void rebuild(const SequenceDocument& doc, Bio_Module::alphabet::LetterClass letters);
    // The same from a snapshot of the text, on any thread; answers false, the
    // counts unusable, once `cancel` stopped it (looked at every block).
    bool rebuild(const Text& text, Bio_Module::alphabet::LetterClass letters,
                 const fw::CancelToken& cancel);
    // After an edit of `doc`: [pos, pos + removed) became `added` characters.
    void update(const SequenceDocument& doc, qsizetype pos, qsizetype removed, qsizetype added);

    Bio_Module::alphabet::LetterClass letters() const { return letters_; }
    // Sequence letters in the whole text.
    qsizetype total() const { return total_; }
    // Sequence letters in the text before position `pos`.
    qsizetype lettersBefore(const SequenceDocument& doc, qsizetype pos) const;

private:
    using State = Bio_Module::TemplateReader::State;
    static constexpr int kStates = Bio_Module::TemplateReader::kStates;

    using Fate = Bio_Module::HeldRun::Fate;

    // A run of the text, with what reading it gives for each state a reader may
    // come in with: the letters taken (those held at the start not counted), the
    // state and the letters held at the end (those held at the start not counted),
    // and what becomes of the letters held at the start (still held at the block's
    // end: Open).
    struct Block {
        qsizetype length = 0;
        qsizetype count[kStates] = {};
        State out[kStates] = {};
        qsizetype held[kStates] = {};
        Fate fate[kStates] = {};
    };

    // Where a reading of the blocks has got to.
    struct Cursor {
        State state = State::LineStart;
        qsizetype held = 0;
        qsizetype letters = 0;  // the letters held counted in
        void pass(const Block& b);
    };

    Block summarize(const Text& text) const;
    // Blocks of at most kBlock characters over `text`; nothing once `cancel`
    // stopped it.
    std::optional<std::vector<Block>> blocksOver(
        const Text& text, const fw::CancelToken& cancel = fw::CancelToken::never()) const;
    void recount();

    Bio_Module::alphabet::LetterClass letters_ = Bio_Module::alphabet::kGATC;
    std::vector<Block> blocks_;
    qsizetype total_ = 0;
};
