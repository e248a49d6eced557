#pragma once
// The exact binding-site search: the longest 3'-end piece of an oligo, at least 12
// bases long, that pairs with the template (strand "+") or with its reverse
// complement (strand "-"): letter case ignored, U pairing as T, a template's N
// and a boundary between two records with nothing (science/base_pairing.h), so no
// oligo binds across either, the oligo's blanks no bases
// (Bio_Module::OligoBases). Each strand costs at most about one pass
// over it, however often the 3' end occurs, and the pass looks at a cancel token
// every fraction of a millisecond: cancelled, the search stops and gives no rows
// for that oligo. The search returns the rows it finds; the window that runs the
// check appends them to its list. Everything here may run on any thread: the
// template and the rows are read only.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/cancel_token.h"
#include "framework/core/parallel_rows.h"

namespace PCR {

class TemplateIndex;
struct SearchReads;

// One row of the suitable-oligo list as the exact search fills it.
struct SuitableOligoRow {
    std::string Number;    // oligo row cell 0
    std::string Quality;   // cell 1
    std::string Sequence;  // cell 3 without the blanks around it
    std::string Name;      // cell 2
    std::string Strand;    // "+" or "-"
    int Position = 0;      // "+": template position of the oligo's 3'-end base;
                           // "-": one less than the template position pairing with it
    int MatchLength = 0;   // bases of the oligo's 3' end that match
    std::string Tm;        // cell 23, Tm at 50 mM Na+

    // The list's cells 0 to 7: number, quality, sequence, name, strand, position,
    // match length (the list's "Strength [%]" column) and Tm.
    std::vector<std::string> cells() const;
    bool operator==(const SuitableOligoRow&) const = default;
};

// The template of one check, with an index of its 12-base words when the template
// is long enough for it to pay; the reverse strand is read from the template
// itself, base by mirrored base, so no reverse complement is made. Built once
// before the first oligo of a check, on every core it is given; a cancel while
// the index is made leaves the template without it (cancelled()). It shares the
// caller's text, which must not change meanwhile: the caller hands over a
// snapshot that the check keeps alive (the template field makes a new one on
// its next change), or the text is copied. Once made it is only read, so any
// number of threads may search it at once.
class ExactTemplate {
public:
    // Automatic indexes long templates; Plain and Indexed force the choice, so both
    // searches can be measured and compared on the same template.
    enum class Method { Automatic, Plain, Indexed };

    // Below this length a plain scan per oligo takes microseconds, less than
    // building the index's 1 MB bucket table.
    static constexpr std::size_t kIndexMinimumLength = 4096;

    explicit ExactTemplate(std::shared_ptr<const std::string> templateText,
                           Method method = Method::Automatic,
                           const fw::CancelToken& cancel = fw::CancelToken::never(),
                           unsigned threads = fw::EveryCore());
    // Keeps a copy of the text.
    explicit ExactTemplate(std::string_view templateText, Method method = Method::Automatic,
                           const fw::CancelToken& cancel = fw::CancelToken::never(),
                           unsigned threads = fw::EveryCore());
    ~ExactTemplate();
    ExactTemplate(ExactTemplate&&) noexcept;
    ExactTemplate& operator=(ExactTemplate&&) noexcept;

    std::string_view templateText() const { return *text_; }
    // The bases of the template before its byte `at`: a record boundary
    // (Bio_Module::kRecordBoundary, which pairs with nothing) takes no position.
    std::size_t basesBefore(std::size_t at) const;
    bool indexed() const { return index_ != nullptr; }
    // The cancel stopped the making of its index: a check searches no oligo.
    bool cancelled() const { return cancelled_; }

private:
    friend std::vector<SuitableOligoRow> checkPrimerGATC(const std::vector<std::string>&,
                                                         const ExactTemplate&,
                                                         const fw::CancelToken&, SearchReads*);
    std::shared_ptr<const std::string> text_;
    std::vector<std::size_t> boundaries_;  // where the record boundaries stand, in order
    std::unique_ptr<TemplateIndex> index_;
    bool cancelled_ = false;
};

// An oligo row's sequence cell as the search reads it and its rows show it:
// without the blanks around it.
std::string_view TrimmedSequence(std::string_view cell);

// What the search of one oligo read of each strand ("+" first): the template's
// bases and the index's entries. A search reads each strand at most about once.
struct SearchReads {
    std::size_t bases[2] = {};
    std::size_t entries[2] = {};
};

// The search for one oligo row (cells in the oligo list's order; missing cells
// read as empty): no row, or a "+" row, a "-" row, or both in that order; through
// the template's index when it has one. No rows when `cancel` stopped it.
// `reads`, when given, is told what the search read.
std::vector<SuitableOligoRow> checkPrimerGATC(
    const std::vector<std::string>& oligoRow, const ExactTemplate& templ,
    const fw::CancelToken& cancel = fw::CancelToken::never(), SearchReads* reads = nullptr);

// A whole check: the template indexed and every oligo row searched, on `threads`
// threads. `oligoRow(i)` gives row i's cells and is asked from any of them at
// once. The rows found come in the order of the oligo rows, each oligo's "+" row
// before its "-" row, exactly as one thread gives them; after a cancel only
// those of the oligos done from the first (checked) are kept. `progress` hears
// that count as it grows, on the worker threads (a count may arrive after a
// larger one).
struct ExactCheck {
    std::vector<SuitableOligoRow> rows;
    std::size_t checked = 0;
};
// With `keep`, each oligo's rows go to it on the worker thread that found them
// (`rows` of the result stays empty): the caller turns them into what it shows on
// every core and puts them in the oligos' order itself.
using KeepRows = std::function<void(std::size_t oligo, std::vector<SuitableOligoRow>&& rows)>;
ExactCheck checkEveryOligo(std::shared_ptr<const std::string> templateText,
                           std::size_t oligoCount,
                           const std::function<std::vector<std::string>(std::size_t)>& oligoRow,
                           const fw::CancelToken& cancel, unsigned threads,
                           const std::function<void(std::size_t)>& progress = {},
                           const KeepRows& keep = {});

}  // namespace PCR
