#pragma once
// The two template checks: every row of the oligo list run through the exact
// 3'-end search or the degenerate search, under the progress window, the binding
// oligos listed in the suitable-oligo list. One check at a time; a check stops at
// the user's cancel or when its lists go away (their window closed).
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class Listbox;
class OligoListbox;

namespace checks {

// How a run went: rows checked of the list's rows, and why it stopped early.
struct CheckRun {
    int checked = 0;
    int total = 0;
    bool cancelled = false;
    bool listsGone = false;  // the window holding the lists was closed meanwhile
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

// The fast check: empties `suitable`, then appends the rows of the exact search
// for each oligo row, in list order. The check yields to the event loop, so it
// takes the template as a snapshot it keeps alive, never copies, and that no one
// changes meanwhile (the template field makes a new one on a change).
CheckRun RunFastCheck(Listbox& oligos, std::shared_ptr<const std::string> templateText,
                      Listbox& suitable);

// The degenerate check: empties the kept records of `suitable`; nothing more when
// the template is refused (the science says why). Otherwise empties the list,
// scores every oligo row, sets the eight headings and lists the kept records.
std::optional<CheckRun> RunDegenerateCheck(Listbox& oligos, std::string_view templateText,
                                           OligoListbox& suitable);

// "Oligos suitable for PCR:  n oligo(s) found.", and after an early stop how far
// the check got.
std::string SuitableCountText(int rows, const CheckRun& run);

}  // namespace checks
