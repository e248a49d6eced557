#pragma once
// The two template checks: every row of the oligo list run through the exact
// 3'-end search or the degenerate search, under the progress window. A check
// takes a copy of the oligo list's rows and a snapshot of the template, runs on
// worker threads (every core) and hands what it found back to the window's
// thread, where the window shows it in the suitable-oligo list; the window stays
// drawn and answers meanwhile. One check at a time, its command disabled while
// it runs. At the user's cancel (Escape, closing the progress window) the window
// shows at once the rows of the oligos checked so far, without waiting for the
// worker threads, which end on their own; a change of what it read cancels it
// and drops its result, and closing the main window or quitting also waits for
// its threads.
#include <QWidget>

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "checks/result_ties.h"
#include "formats/packed_rows.h"
#include "framework/background_job.h"
#include "framework/core/cancel_token.h"
#include "framework/focus_stays.h"
#include "science/oligo.h"

class ListboxModel;

namespace checks {

// How a run went: rows checked of the list's rows, and whether it was cancelled;
// an error that ended it on a worker thread, for the window to report.
struct CheckRun {
    int checked = 0;
    int total = 0;
    bool cancelled = false;
    std::exception_ptr error;
};
// A run and the suitable-oligo rows it found, in the order of the oligo list (also
// after a cancel: the rows of the oligos checked from the first).
struct CheckResult : CheckRun {
    ListboxRows rows;
    std::vector<OligoTie> ties;          // the oligo of each row, in the rows' order
    std::span<const CopiedCell> copied;  // the cells the rows copy of their oligo rows
    std::shared_ptr<const std::string> templateRead;  // the sequence the check read
};
// The degenerate check's rows, and the records it kept for them.
struct DegenerateRun : CheckResult {
    std::vector<Oligo> records;
};

// Gives the template's sequence on a worker thread, from a snapshot no one
// changes; nothing when the cancel stopped it.
using TemplateReading =
    std::function<std::shared_ptr<const std::string>(const fw::CancelToken& cancel)>;

class CheckProgress;

// The check of a window: at most one runs. Its rows come to `done` on the
// window's thread only while what it read is still what the window shows: a
// change of the oligo list's rows (watched here), of the template or of the
// alphabet (the window drops the check; the alphabet is looked at again as the
// rows come) ends it without a result. Ending it, however it ends, closes the
// progress window and gives its command back the enabled state it had (a
// command disabled for good stays so).
class TemplateCheck {
public:
    TemplateCheck();
    ~TemplateCheck();
    TemplateCheck(const TemplateCheck&) = delete;
    TemplateCheck& operator=(const TemplateCheck&) = delete;

    // True while a check runs; a second one is not started.
    bool running() const { return job_.running(); }

    // Starts the fast check (the template read, then the exact search of each
    // oligo row) and returns at once: `command` (its button) is disabled and the
    // progress window shown until the check ends; then `done` runs on the
    // window's thread with what it found (an error that ended it in its `error`).
    // A check whose worker cannot start ends before this throws std::system_error:
    // its command enabled, no progress window.
    void startFast(const ListboxModel& oligos, TemplateReading readTemplate, QWidget* command,
                   std::function<void(CheckResult&&)> done);
    // Starts the degenerate check in the same way; false, with a message from the
    // science and nothing started, when the template is refused.
    bool startDegenerate(const ListboxModel& oligos, std::string_view templateText,
                         QWidget* command, std::function<void(DegenerateRun&&)> done);

    // The user's cancel (Escape, Ctrl+., the progress window's close box): the
    // check ends at the next turn of the event loop with the rows of the oligos
    // checked from the first.
    void stop() { job_.stop(); }
    // What the check read changed: it is cancelled, and nothing of it comes. Its
    // threads end on their own.
    void drop();
    // Waits for the threads of every check that has ended or been let go (the
    // window closes).
    void wait() { job_.wait(); }

private:
    // Runs `work` on the job's worker; `conclude` then makes the result on the
    // window's thread from what the work shares with it: when the work has ended,
    // or at once when the check is stopped.
    template <typename Result>
    void start(const ListboxModel& oligos, QWidget* command,
               std::function<void(Result&&)> done,
               std::function<void(const fw::JobControl&)> work,
               std::function<void(Result&)> conclude);
    void end();

    // Its work gives nothing back: what it found is shared with `conclude`.
    fw::BackgroundJob<bool> job_;
    std::unique_ptr<CheckProgress> progress_;
    std::optional<fw::CommandAtWork> command_;  // disabled while the check runs
    std::vector<QMetaObject::Connection> watched_;  // the oligo list's changes
};

// For tests: runs on a worker thread before each oligo row is searched, with the
// row's index and the check's cancel token (nullptr: nothing). A check keeps
// the hook it started with; what the hook reaches must outlive the check's
// threads (TemplateCheck::wait).
void SetRowStartHook(std::function<void(std::size_t row, const fw::CancelToken& cancel)> hook);

// The suitable-oligo list's headings while it shows a degenerate check's rows.
inline constexpr std::string_view kDegenerateHeadings =
    "Number\tQ\tSequence\tOligo name\tStrand\tPosition\tStrength [%]\tTm";

// "Oligos suitable for PCR:  n oligo(s) found.", and after an early stop how far
// the check got.
std::string SuitableCountText(int rows, const CheckRun& run);

}  // namespace checks
