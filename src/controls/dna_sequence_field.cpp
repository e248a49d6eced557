#include "controls/dna_sequence_field.h"

#include <QAction>

#include <algorithm>
#include <system_error>

#include "controls/sequence_view.h"
#include "framework/convert.h"
#include "framework/core/dialogs.h"
#include "framework/menus.h"
#include "science/template_edits.h"
#include "science/template_sequence.h"
#include "settings/localization.h"
#include "settings/module_errors.h"

namespace {

// Characters read in about 5 ms: a smaller text is counted on the spot, so the
// length never stands unknown for what takes no time at all; and edits made
// while a longer one is counted are counted again where they are, up to as many.
constexpr qsizetype kCountedAtOnce = qsizetype{1} << 20;

// In the order the field enables them.
const char* const kSequenceItems[] = {
    "Edit_KeepOnlyExtendedIUPACCodes", "Edit_KeepOnlyGATC",
    "Edit_KeepOnlyIUPACcodes",         "Edit_ComplementSelectedSequence",
    "Edit_InvertSelectedSequence",     "Edit_RevertSelectedSequence",
};

}  // namespace

EF_DNA_Sequence::EF_DNA_Sequence(QWidget* parent) : MW_EditField(Kind::Sequence, parent)
{
    fw::addControlMenuHandler(this, "Edit_KeepOnlyGATC",
                              [this] { return Edit_KeepOnlyGATC_Action(); });
    fw::addControlMenuHandler(this, "Edit_KeepOnlyIUPACcodes",
                              [this] { return Edit_KeepOnlyIUPACcodes_Action(); });
    fw::addControlMenuHandler(this, "Edit_KeepOnlyExtendedIUPACCodes",
                              [this] { return Edit_KeepOnlyExtendedIUPACCodes_Action(); });
    fw::addControlMenuHandler(this, "Edit_ComplementSelectedSequence",
                              [this] { return Edit_ComplementSelectedSequence_Action(); });
    fw::addControlMenuHandler(this, "Edit_InvertSelectedSequence",
                              [this] { return Edit_InvertSelectedSequence_Action(); });
    fw::addControlMenuHandler(this, "Edit_RevertSelectedSequence",
                              [this] { return Edit_RevertSelectedSequence_Action(); });
    // Connected before the field raises TextChange, so its owner reads new counts.
    connect(sequenceView(), &SequenceView::contentsChange, this, &EF_DNA_Sequence::contentsChange);
}

void EF_DNA_Sequence::contentsChange(qsizetype pos, qsizetype removed, qsizetype added)
{
    sequenceMade_ = false;
    ++revision_;
    if (counting_.running()) keepCountingThrough({pos, removed, added});
    // What a long text put in (an Undo of a whole genome's deletion, a paste)
    // holds is counted anew when next asked, off the window's thread.
    if (indexed_ && index_.letters() == Bio_Module::TemplateLetters() && added <= kCountedAtOnce)
        index_.update(sequenceView()->document(), pos, removed, added);
    else
        indexed_ = false;  // counted anew when next asked
}

bool EF_DNA_Sequence::LettersCounted() const
{
    return indexed_ && index_.letters() == Bio_Module::TemplateLetters();
}

void EF_DNA_Sequence::keepCountingThrough(SequenceDocument::Edit edit)
{
    // The edits since the count's snapshot, taken together: the snapshot's
    // [pos, pos + removed) is the text's [pos, pos + added) now.
    if (editedSinceCount_) {
        const SequenceDocument::Edit& was = *editedSinceCount_;
        const qsizetype from = std::min(was.pos, edit.pos);
        const qsizetype to = std::max(was.pos + was.added, edit.pos + edit.removed);
        edit = {from, to - (was.added - was.removed) - from,
                to + (edit.added - edit.removed) - from};
    }
    // Edits far apart (or a new text) would be counted again on this thread when
    // the count ends: counted anew instead.
    if (std::max(edit.removed, edit.added) > kCountedAtOnce) {
        counting_.drop();
        editedSinceCount_.reset();
        return;
    }
    editedSinceCount_ = edit;
}

bool EF_DNA_Sequence::CountLetters(std::function<void()> counted)
{
    if (LettersCounted()) return true;
    const SequenceDocument& doc = sequenceView()->document();
    if (doc.size() <= kCountedAtOnce) {
        counting_.drop();
        index();
        return true;
    }
    const Bio_Module::alphabet::LetterClass letters = Bio_Module::TemplateLetters();
    countedHandler_ = std::move(counted);
    // A count running under the alphabet in use goes on: it is told of the
    // edits since its snapshot (keepCountingThrough).
    if (counting_.running() && countingLetters_ == letters) return false;
    countingLetters_ = letters;
    editedSinceCount_.reset();
    try {
        counting_.start(
            [text = doc.snapshot(), letters](const fw::JobControl& control) {
                auto counts = std::make_shared<TemplateLetterIndex>();
                if (!counts->rebuild(text.pieces(), letters, control.cancel())) counts.reset();
                return counts;
            },
            {[this, letters](std::shared_ptr<TemplateLetterIndex>&& counts) {
                 const std::optional<SequenceDocument::Edit> edited = editedSinceCount_;
                 editedSinceCount_.reset();
                 // Counted for an alphabet that is gone: dropped.
                 if (!counts || letters != Bio_Module::TemplateLetters()) return;
                 index_ = std::move(*counts);
                 // The blocks the edits since the snapshot touched, counted again.
                 if (edited)
                     index_.update(sequenceView()->document(), edited->pos, edited->removed,
                                   edited->added);
                 indexed_ = true;
                 if (const std::function<void()> counted = countedHandler_) counted();
             },
             [](std::exception_ptr error) {
                 Module_Errors::Guard("EF_DNA_Sequence.CountLetters",
                                      [&] { std::rethrow_exception(error); });
             },
             {},
             {}});
    } catch (const std::system_error&) {
        index();  // no worker to be had: counted here, late but right
        return true;
    }
    return false;
}

const TemplateLetterIndex& EF_DNA_Sequence::index() const
{
    const Bio_Module::alphabet::LetterClass letters = Bio_Module::TemplateLetters();
    if (!indexed_ || index_.letters() != letters) {
        index_.rebuild(sequenceView()->document(), letters);
        indexed_ = true;
    }
    return index_;
}

std::shared_ptr<const std::string> EF_DNA_Sequence::SharedSequence() const
{
    const SequenceSource source = SequenceToRead();
    if (!source.made) {
        // The old one goes first (a check still running keeps its own share).
        sequence_.reset();
        sequence_ = ReadSequence(source, fw::CancelToken::never());
        sequenceMade_ = true;
        sequenceLetters_ = source.letters;
    }
    return sequence_;
}

EF_DNA_Sequence::SequenceSource EF_DNA_Sequence::SequenceToRead() const
{
    SequenceSource source;
    source.letters = Bio_Module::TemplateLetters();
    source.revision = revision_;
    if (sequenceMade_ && sequenceLetters_ == source.letters) {
        source.made = sequence_;
    } else {
        const SequenceDocument& doc = sequenceView()->document();
        source.text = doc.snapshot();
        // The room the sequence takes: its length where known, else at most the
        // text's (not worth counting a genome for on this thread).
        source.length = static_cast<std::size_t>(LettersCounted() ? index_.total() : doc.size());
    }
    return source;
}

std::shared_ptr<const std::string> EF_DNA_Sequence::ReadSequence(const SequenceSource& source,
                                                                 const fw::CancelToken& cancel)
{
    if (source.made) return source.made;
    // The cancel is looked at every this many characters (well under a millisecond).
    constexpr qsizetype kBetweenCancelLooks = qsizetype{1} << 16;
    Bio_Module::TemplateReader reader(source.letters);
    reader.markRecords();
    std::string sequence;
    sequence.reserve(source.length);
    const bool whole = source.text.read([&](QStringView piece) {
        for (qsizetype from = 0; from < piece.size(); from += kBetweenCancelLooks) {
            if (cancel.cancelled()) return false;
            for (QChar c : piece.sliced(from, std::min(kBetweenCancelLooks, piece.size() - from)))
                reader.takeInto(sequence, c.unicode());
        }
        return true;
    });
    if (!whole) return nullptr;
    reader.endInto(sequence);
    return std::make_shared<const std::string>(std::move(sequence));
}

void EF_DNA_Sequence::KeepSequence(const SequenceSource& source,
                                   std::shared_ptr<const std::string> sequence)
{
    if (!sequence || source.revision != revision_
        || source.letters != Bio_Module::TemplateLetters())
        return;
    sequence_ = std::move(sequence);
    sequenceMade_ = true;
    sequenceLetters_ = source.letters;
}

int EF_DNA_Sequence::LengthOfSequence() const { return static_cast<int>(index().total()); }

int EF_DNA_Sequence::LettersBefore(int pos) const
{
    return static_cast<int>(index().lettersBefore(sequenceView()->document(), pos));
}

void EF_DNA_Sequence::Event_EnableMenuItems()
{
    // Enabled whatever the selection, an empty field included.
    for (const char* name : kSequenceItems)
        if (QAction* item = fw::menuItem(QString::fromLatin1(name))) item->setEnabled(!ReadOnly());
    MW_EditField::Event_EnableMenuItems();
}

EF_DNA_Sequence::Anchor EF_DNA_Sequence::anchorBefore(qsizetype pos) const
{
    // A line's first characters tell what the rest of it is; in a sequence line
    // only the blanks and digits just before `pos` matter.
    using State = Bio_Module::TemplateReader::State;
    using Bio_Module::TemplateReader;
    const SequenceDocument& doc = sequenceView()->document();
    qsizetype lineStart = pos;
    while (lineStart > 0 && !TemplateReader::isLineEnd(doc.at(lineStart - 1).unicode()))
        --lineStart;
    TemplateReader reader(Bio_Module::TemplateLetters());
    qsizetype at = lineStart;
    for (; at < pos && reader.state() != State::Header && reader.state() != State::Sequence; ++at)
        reader.take(doc.at(at).unicode());
    if (reader.state() == State::Header) return {at, State::Header};
    if (reader.state() != State::Sequence) return {lineStart, State::LineStart};
    qsizetype from = pos;
    while (from > at) {
        const char16_t c = doc.at(from - 1).unicode();
        if (!TemplateReader::isBlank(c) && !TemplateReader::isDigit(c) &&
            c != TemplateReader::kByteOrderMark)
            break;
        --from;
    }
    return {from, State::Sequence};
}

Bio_Module::TemplateReader::State EF_DNA_Sequence::stateAt(qsizetype pos) const
{
    const Anchor anchor = anchorBefore(pos);
    Bio_Module::TemplateReader reader(Bio_Module::TemplateLetters(), anchor.state);
    const SequenceDocument& doc = sequenceView()->document();
    for (qsizetype at = anchor.at; at < pos; ++at) reader.take(doc.at(at).unicode());
    return reader.state();
}

qsizetype EF_DNA_Sequence::decidedAfter(qsizetype pos) const
{
    // Read on until a reader stands in a sequence word or a header: by then every
    // label and header that reaches back to `pos` has shown itself.
    using State = Bio_Module::TemplateReader::State;
    const SequenceDocument& doc = sequenceView()->document();
    Bio_Module::TemplateReader reader(Bio_Module::TemplateLetters(), stateAt(pos));
    while (pos < doc.size() && reader.state() != State::Sequence &&
           reader.state() != State::Header)
        reader.take(doc.at(pos++).unicode());
    return pos;
}

bool EF_DNA_Sequence::heldWithdrawnAfterSelection(Bio_Module::alphabet::LetterClass letters) const
{
    // The letters still held where the selection ends (a label's digits, a
    // header's first word) are no sequence when the text after it withdraws them.
    const qsizetype end = SelStart() + SelLength();
    return HeldLettersWithdrawnAt(sequenceView()->document(), end, letters, stateAt(end));
}

std::optional<qsizetype> EF_DNA_Sequence::readingChange(const QString& selected,
                                                        const QString& changed) const
{
    // The text as it is and as it would be, read side by side from a point before
    // the selection where a reader holding nothing stands, until both readers stand
    // alike after it (at the latest at the line's end).
    using Bio_Module::TemplateReader;
    using State = TemplateReader::State;
    const SequenceDocument& doc = sequenceView()->document();
    const qsizetype start = SelStart(), end = start + selected.size();
    if (changed.size() != selected.size()) return start;
    const Bio_Module::alphabet::LetterClass letters = Bio_Module::TemplateLetters();
    const Anchor anchor = anchorBefore(start);
    TemplateReader now(letters, anchor.state);
    for (qsizetype at = anchor.at; at < start; ++at) now.take(doc.at(at).unicode());
    TemplateReader then = now;
    // Inside a sequence word only whether a character is a base counts.
    const auto wordCharacter = [](char16_t c) {
        return c > ' ' && c < 0x80 && !TemplateReader::isBlank(c);
    };
    const auto base = [letters](char16_t c) {
        return Bio_Module::alphabet::isIn(static_cast<unsigned char>(c), letters);
    };
    for (qsizetype at = start;; ++at) {
        if (now.state() == State::Sequence && then.state() == State::Sequence) {
            for (; at < end; ++at) {
                const char16_t c = selected[at - start].unicode();
                const char16_t d = changed[at - start].unicode();
                if (!wordCharacter(c) || !wordCharacter(d)) break;
                if (base(c) != base(d)) return at;
            }
        }
        if (at >= end && now.state() == then.state() && now.held() == then.held())
            return std::nullopt;
        if (at == doc.size())
            return now.atTextEnd() == then.atTextEnd() ? std::nullopt
                                                       : std::optional<qsizetype>(at);
        const char16_t c = at < end ? selected[at - start].unicode() : doc.at(at).unicode();
        const char16_t d = at < end ? changed[at - start].unicode() : c;
        if (now.take(c) != then.take(d)) return at;
    }
}

QString EF_DNA_Sequence::lineAround(qsizetype at, const QString& changed) const
{
    // The line of the text with `changed` in place of the selection, shortened.
    const SequenceDocument& doc = sequenceView()->document();
    const qsizetype start = SelStart(), end = start + SelLength();
    const auto charAt = [&](qsizetype i) {
        return i >= start && i < end ? changed[i - start] : doc.at(i);
    };
    const auto lineEnd = [&](qsizetype i) {
        return Bio_Module::TemplateReader::isLineEnd(charAt(i).unicode());
    };
    if (at > 0 && (at == doc.size() || lineEnd(at))) --at;
    constexpr qsizetype kShown = 60;
    qsizetype from = at, to = at;
    while (from > 0 && at - from < kShown && !lineEnd(from - 1)) --from;
    while (to < doc.size() && to - from < 2 * kShown && !lineEnd(to)) ++to;
    QString line;
    if (from > 0 && !lineEnd(from - 1)) line += QChar(0x2026);
    for (qsizetype i = from; i < to; ++i) line += charAt(i);
    if (to < doc.size() && !lineEnd(to)) line += QChar(0x2026);
    return line;
}

bool EF_DNA_Sequence::changeBases(std::string_view location, Bio_Module::BaseChange change)
{
    return Module_Errors::Guard(location, [this, change] {
        if (ReadOnly()) return false;
        // The template's bases: every nucleotide code, so an N keeps its place
        // among its neighbours; the methylated bases when the alphabet has them.
        const Bio_Module::alphabet::LetterClass letters = Bio_Module::TemplateLetters();
        const Bio_Module::TemplateReader::State start = stateAt(SelStart());
        const bool labelAtEnd = heldWithdrawnAfterSelection(letters);
        const QString selected = SelText();
        const QString changed = fw::toQtWhole(Bio_Module::ChangeTemplateBases(
            fw::fromQt(selected), change, letters, start, labelAtEnd));
        // Bases moved onto a line's first word or digits can make a header word or
        // a label of them (or the reverse): then nothing changes.
        if (const std::optional<qsizetype> at = readingChange(selected, changed)) {
            fw::MsgBox(fw::fromQt(
                Localization::k_BasesWouldReadOtherwise().arg(lineAround(*at, changed))));
            return false;
        }
        setSelText(changed);
        return false;
    });
}

bool EF_DNA_Sequence::keepOnly(std::string_view location,
                               Bio_Module::alphabet::LetterClass letters)
{
    return Module_Errors::Guard(location, [this, letters] {
        // The selection is read with what stands around it on its lines, so a
        // header or label that begins or ends outside it keeps its place.
        const SequenceDocument& doc = sequenceView()->document();
        const qsizetype start = SelStart(), end = start + SelLength();
        const Anchor anchor = anchorBefore(start);
        // At least the character after the selection: what stays before it decides
        // whether a character taken out would bare a header or a label there.
        const qsizetype decided = std::max(decidedAfter(end), std::min(end + 1, doc.size()));
        const std::string before = fw::fromQt(doc.mid(anchor.at, start - anchor.at));
        const std::string after = fw::fromQt(doc.mid(end, decided - end));
        const bool endsText = decided == doc.size();
        transformSelection([&](const QString& s) {
            return fw::toQtWhole(Bio_Module::KeepOnlyTemplateLetters(before, fw::fromQt(s), after,
                                                                endsText, letters, anchor.state));
        });
        return false;
    });
}

bool EF_DNA_Sequence::Edit_KeepOnlyGATC_Action()
{
    return keepOnly("EF_DNA_Sequence.MenuHandlers.EditKeepOnlyGATC", Bio_Module::alphabet::kGATC);
}

bool EF_DNA_Sequence::Edit_KeepOnlyIUPACcodes_Action()
{
    return keepOnly("EF_DNA_Sequence.MenuHandlers.EditKeepOnlyIUPAC",
                    Bio_Module::alphabet::kIUPAC);
}

bool EF_DNA_Sequence::Edit_KeepOnlyExtendedIUPACCodes_Action()
{
    return keepOnly("EF_DNA_Sequence.MenuHandlers.EditKeepOnlyExtendedIUPACCodes",
                    Bio_Module::alphabet::kExtendedIUPAC);
}

bool EF_DNA_Sequence::Edit_ComplementSelectedSequence_Action()
{
    return changeBases("EF_DNA_Sequence.MenuHandlers.EditComplementSelectedSequence",
                       Bio_Module::BaseChange::Complement);
}

bool EF_DNA_Sequence::Edit_InvertSelectedSequence_Action()
{
    return changeBases("EF_DNA_Sequence.MenuHandlers.EditInvertSelectedSequence",
                       Bio_Module::BaseChange::ReverseComplement);
}

bool EF_DNA_Sequence::Edit_RevertSelectedSequence_Action()
{
    return changeBases("EF_DNA_Sequence.MenuHandlers.Edit_RevertSelectedSequence",
                       Bio_Module::BaseChange::Reverse);
}
