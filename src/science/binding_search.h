#pragma once
// The exact binding-site search: the longest 3'-end piece of an oligo, at least 12
// bases long, that pairs with the template (strand "+") or with its reverse
// complement (strand "-"): letter case ignored, U pairing as T, a template's N
// with nothing (science/base_pairing.h). Each strand costs at most about one pass
// over it, however often the 3' end occurs, and the pass lets events in when a
// yield is due: at the user's cancel (fw::UserCancelled) the search stops and
// gives no rows for that oligo. The search returns the rows it finds; the window
// that runs the check appends them to its list.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace PCR {

class TemplateIndex;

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
// before the first oligo of a check; the index of a genome yields while it is
// made, and a cancel then leaves the template without it. It shares the
// caller's text, which must not change meanwhile: the caller hands over a
// snapshot that the check keeps alive (the template field makes a new one on
// its next change), or the text is copied.
class ExactTemplate {
public:
    // Automatic indexes long templates; Plain and Indexed force the choice, so both
    // searches can be measured and compared on the same template.
    enum class Method { Automatic, Plain, Indexed };

    // Below this length a plain scan per oligo takes microseconds, less than
    // building the index's 1 MB bucket table.
    static constexpr std::size_t kIndexMinimumLength = 4096;

    explicit ExactTemplate(std::shared_ptr<const std::string> templateText,
                           Method method = Method::Automatic);
    // Keeps a copy of the text.
    explicit ExactTemplate(std::string_view templateText, Method method = Method::Automatic);
    ~ExactTemplate();
    ExactTemplate(ExactTemplate&&) noexcept;
    ExactTemplate& operator=(ExactTemplate&&) noexcept;

    std::string_view templateText() const { return *text_; }
    bool indexed() const { return index_ != nullptr; }

private:
    friend std::vector<SuitableOligoRow> checkPrimerGATC(const std::vector<std::string>&,
                                                         const ExactTemplate&);
    std::shared_ptr<const std::string> text_;
    std::unique_ptr<TemplateIndex> index_;
};

// The search for one oligo row (cells in the oligo list's order; missing cells
// read as empty): no row, or a "+" row, a "-" row, or both in that order. This
// one scans the two texts as given; invertedTemplate is the reverse complement
// Bio_Module::InvertDNASequence makes of templateText (a U in it stands for the
// partner of a template's U).
std::vector<SuitableOligoRow> checkPrimerGATC(const std::vector<std::string>& oligoRow,
                                              std::string_view templateText,
                                              std::string_view invertedTemplate);
// The same rows, through the template's index when it has one.
std::vector<SuitableOligoRow> checkPrimerGATC(const std::vector<std::string>& oligoRow,
                                              const ExactTemplate& templ);

}  // namespace PCR
