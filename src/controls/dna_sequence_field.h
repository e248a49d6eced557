#pragma once
// EF_DNA_Sequence: the template sequence field. An MW_EditField on the sequence
// view (a template may be a whole genome on one line) that also applies the six
// sequence commands of the Edit menu to its selection and keeps them enabled
// while it has the focus. It shows exactly what the user put in; what the checks
// read is its template sequence (science/template_sequence.h): the text without
// header lines, position labels and every character that is no base.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "controls/edit_field.h"
#include "controls/sequence_document.h"
#include "controls/template_letter_index.h"
#include "framework/background_job.h"
#include "framework/core/cancel_token.h"

class EF_DNA_Sequence : public MW_EditField {
    Q_OBJECT

public:
    explicit EF_DNA_Sequence(QWidget* parent = nullptr);

    // The template sequence as the checks read it (a boundary between two records
    // included: Bio_Module::kRecordBoundary), made when first asked after a change
    // of the text.
    const std::string& Sequence() const { return *SharedSequence(); }
    // The same, shared: a check that yields to the event loop keeps this snapshot
    // alive while the user edits; the field makes a new one after a change.
    std::shared_ptr<const std::string> SharedSequence() const;

    // The text to read the sequence from on another thread (a long template reads
    // in about a second): a snapshot of the text, the alphabet in use, and the
    // sequence itself when it is made already.
    struct SequenceSource {
        SequenceDocument::Snapshot text;
        Bio_Module::alphabet::LetterClass letters = Bio_Module::alphabet::kGATC;
        std::uint64_t revision = 0;  // of the text
        std::size_t length = 0;      // of the sequence, or more
        std::shared_ptr<const std::string> made;
    };
    SequenceSource SequenceToRead() const;
    // Reads the source's sequence, on any thread; nothing when `cancel` stopped it.
    static std::shared_ptr<const std::string> ReadSequence(const SequenceSource& source,
                                                           const fw::CancelToken& cancel);
    // Keeps a sequence read from `source`, as long as the text and the alphabet
    // are still those it was read from.
    void KeepSequence(const SequenceSource& source, std::shared_ptr<const std::string> sequence);
    // Its length, and the letters of it before a position of the field's text;
    // both kept per edit, cheap in a genome. Asked before the letters are counted
    // under the alphabet in use, they count them at once (see CountLetters).
    int LengthOfSequence() const;
    int LettersBefore(int pos) const;
    // Whether the letters are counted under the alphabet in use, so the two above
    // answer without reading the text.
    bool LettersCounted() const;
    // Counts the letters under the alphabet in use when they are not: at once for
    // a text read within a few milliseconds (answering true), otherwise on a
    // worker thread (answering false), `counted` (the last one given) called on
    // this thread when they are. An edit meanwhile is counted where it is when
    // the count ends, so typing never starts the count again; another alphabet
    // drops it, and the change's own handler asks again.
    bool CountLetters(std::function<void()> counted);
    int Cursor_at_position = 0;
    int SelectionStart = 0;
    int SelectionLength = 0;
    bool Circular = false;
    QString SequenceFile;       // path of the file the text was last read from; empty: none

    // The field's menu-enabling event: enables the six sequence commands unless
    // the field is read-only.
    void Event_EnableMenuItems() override;

    bool Edit_KeepOnlyGATC_Action();
    bool Edit_KeepOnlyIUPACcodes_Action();
    bool Edit_KeepOnlyExtendedIUPACCodes_Action();
    bool Edit_ComplementSelectedSequence_Action();
    bool Edit_InvertSelectedSequence_Action();
    bool Edit_RevertSelectedSequence_Action();

private:
    // The index and the sequence follow the text and the alphabet in use.
    const TemplateLetterIndex& index() const;
    void contentsChange(qsizetype pos, qsizetype removed, qsizetype added);
    // Tells the running count of an edit, or drops it where it would cost more.
    void keepCountingThrough(SequenceDocument::Edit edit);
    // Keeps only the bases of `letters` in the selection's sequence lines: header
    // lines, labels and the line breaks around them stay where they are.
    bool keepOnly(std::string_view location, Bio_Module::alphabet::LetterClass letters);
    // Changes the bases of the selection (header lines, labels and line breaks stay
    // where they are), guarded with `location`; answers false.
    bool changeBases(std::string_view location, Bio_Module::BaseChange change);
    // Where the text with `changed` in place of the selection (`selected`, as
    // long) would be read otherwise: a letter counted or not, letters withdrawn as
    // a header's or label's; none when it reads alike.
    std::optional<qsizetype> readingChange(const QString& selected, const QString& changed) const;
    // The line around `at` of the text with `changed` in place of the selection.
    QString lineAround(qsizetype at, const QString& changed) const;
    // Where a reader holding nothing stands at or before `pos` on its line, so
    // that reading on from there to `pos` tells what `pos` stands in: the line's
    // start, in a header, or just after the last sequence character before the
    // blanks and digits that end at `pos`.
    struct Anchor {
        qsizetype at;
        Bio_Module::TemplateReader::State state;
    };
    Anchor anchorBefore(qsizetype pos) const;
    // How a template reader stands at `pos`: what its line holds before it (a
    // header, a position label, sequence).
    Bio_Module::TemplateReader::State stateAt(qsizetype pos) const;
    // The first place at or after `pos` where a reader stands in a sequence word
    // or a header (or the text's end).
    qsizetype decidedAfter(qsizetype pos) const;
    // Whether letters a reader of `letters` still holds at the selection's end are
    // withdrawn by the text after it.
    bool heldWithdrawnAfterSelection(Bio_Module::alphabet::LetterClass letters) const;

    mutable TemplateLetterIndex index_;
    mutable bool indexed_ = false;
    // The count under another alphabet running on a worker (CountLetters).
    fw::BackgroundJob<std::shared_ptr<TemplateLetterIndex>> counting_;
    Bio_Module::alphabet::LetterClass countingLetters_ = Bio_Module::alphabet::kGATC;
    std::optional<SequenceDocument::Edit> editedSinceCount_;
    std::function<void()> countedHandler_;
    mutable std::shared_ptr<const std::string> sequence_;
    mutable bool sequenceMade_ = false;
    mutable Bio_Module::alphabet::LetterClass sequenceLetters_ = Bio_Module::alphabet::kGATC;
    std::uint64_t revision_ = 0;  // grows with each change of the text
};
