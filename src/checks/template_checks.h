#pragma once
// The two template checks: every row of the oligo list run through the exact
// 3'-end search or the degenerate search, under the progress window. A check takes
// the oligo list's rows (the document's, as a table) and returns what it found;
// the window shows it in the suitable-oligo list. One check at a time; a check
// stops at the user's cancel or when the rows go away (their window closed).
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/packed_rows.h"
#include "science/oligo.h"

class ListboxModel;

namespace checks {

// How a run went: rows checked of the list's rows, and why it stopped early.
struct CheckRun {
    int checked = 0;
    int total = 0;
    bool cancelled = false;
    bool listsGone = false;  // the rows' window was closed meanwhile: nothing to show
};
// A run and the suitable-oligo rows it found, in the order of the oligo list (also
// after a cancel: the rows of the oligos checked).
struct CheckResult : CheckRun {
    ListboxRows rows;
};

// True while a check runs; a second one is not started.
bool CheckRunning();

// Holds a check: marks it running and disables `command` (its button) until the
// end of the scope, whichever way the scope is left.
class RunGuard {
public:
    explicit RunGuard(QWidget* command);
    ~RunGuard();
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

private:
    QPointer<QWidget> command_;
};

// The fast check: the rows of the exact search for each oligo row, in list order.
// The check yields to the event loop, so it takes the template as a snapshot it
// keeps alive, never copies, and that no one changes meanwhile (the template field
// makes a new one on a change).
CheckResult RunFastCheck(const ListboxModel& oligos,
                         std::shared_ptr<const std::string> templateText);

// The degenerate check: nothing when the template is refused (the science says
// why). Otherwise every oligo row scored; the records kept, and a row for each.
struct DegenerateRun : CheckResult {
    std::vector<Oligo> records;
};
std::optional<DegenerateRun> RunDegenerateCheck(const ListboxModel& oligos,
                                                std::string_view templateText);
// The suitable-oligo list's headings while it shows a degenerate check's rows.
inline constexpr std::string_view kDegenerateHeadings =
    "Number\tQ\tSequence\tOligo name\tStrand\tPosition\tStrength [%]\tTm";

// "Oligos suitable for PCR:  n oligo(s) found.", and after an early stop how far
// the check got.
std::string SuitableCountText(int rows, const CheckRun& run);

}  // namespace checks
