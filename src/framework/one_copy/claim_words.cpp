/*
 * Builds the start-up messages about who holds the preferences folder as Words values, rendered
 * later by Words::text. A Words value holds a translation key, its English text, its arguments,
 * nested parts whose rendered text is added after the arguments, and further sentences appended
 * after it with a space. Reasons become clauses, and a start decision plus the gathered facts
 * becomes a whole message. A clause such as a decision's `why` or the namespace explanation goes
 * in as a part, so its placeholders are filled separately. Text for a lost folder is rendered at
 * once with the caller's translator and returned as finished strings.
 */
#include "framework/one_copy/claim_words.h"

#include <algorithm>
#include <array>
#include <utility>

namespace fw {

namespace {

// `text` with its %1..%N filled by the first N of `args` in one pass: an argument
// holding "%2" (a folder's name) stays as it is.
template <std::size_t N>
QString filled(const QString& text, const QStringList& args)
{
    // Expands to text.arg(args[0], ..., args[N-1]) with N fixed at compile time. The
    // multi-argument arg() replaces all markers in a single scan, so text that has been put in is
    // never scanned again. For example, "%1 (%2)" with ["a%2", "b"] gives "a%2 (b)", where chained
    // single arg() calls would touch "a%2" again.
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        // Reads args[0..N-1] unchecked, so the caller must pass a list with at least N entries.
        // Words::text ensures this by choosing N from the list's own size.
        return text.arg(args[static_cast<qsizetype>(I)]...);
    }(std::make_index_sequence<N>());
}

// Where a copy this start cannot see runs, as the namespaces tell it; where none tells, a
// process the system hides from this user.
Words whereUnseen(const OneCopyFacts& f)
{
    // A namespace of 0 counts as unknown here. When either is unknown, or both are the same, the
    // namespaces do not explain why the copy is unseen, so the message says the system hides the
    // process.
    const quint64 ours = f.self.pidNamespace, theirs = f.lines.who.pidNamespace;
    if (ours == 0 || theirs == 0 || ours == theirs)
        return {"Startup.k_UnseenHidden",
                "as a process of this computer that the system does not show this user",
                {}};
    // From here on the two namespaces are known and differ. Which side is apart picks the wording.
    const bool startApart = f.self.apart(), copyApart = f.lines.who.apart();
    // Only this start is apart, so its own view is the narrow one.
    if (startApart && !copyApart)
        return {"Startup.k_UnseenStartApart",
                "outside the process namespace this start runs in (a sandbox or container), so "
                "this start cannot see its process",
                {}};
    // Both are apart, so each is reported in a namespace of its own.
    if (startApart)
        return {"Startup.k_UnseenBothApart",
                "in another process namespace than this start's (each in a sandbox or "
                "container), so this start cannot see its process",
                {}};
    // Every remaining case, where this start is not apart, is put down to the copy's namespace.
    return {"Startup.k_UnseenCopyApart",
            "in a process namespace of its own (a sandbox or container) whose processes this "
            "start cannot see",
            {}};
}

}  // namespace

// Maps a Reason to a clause, passing `args` through unchanged. The caller must give as many
// arguments as the chosen English uses: for example, LinesOfAnotherComputer needs three (the named
// process, the computer, the holding process) and ClosedUnanswered needs none.
Words because(Reason reason, const QStringList& args)
{
    // All cases share the caller's arguments and carry no parts and no following sentences.
    const auto said = [&](const char* key, const char* english) {
        return Words{key, english, args};
    };
    switch (reason) {
    case Reason::Told:
        // The caller's first argument is taken whole as the clause.
        return said("Startup.k_ReasonTold", "%1");
    // Which of the two has a temporary folder of its own (a sandbox's, a container's),
    // if either has, no fact here tells: both are said.
    case Reason::NoSocketInView:
        // Both sides are named as possibly sandboxed, since no fact here says which one has its
        // own temporary folder.
        return said("Startup.k_ReasonNoSocketInView",
                    "no socket stands at %1 in this start's view, where its lock file says it "
                    "listens (this start or that copy may run in a sandbox or container with a "
                    "temporary folder of its own)");
    case Reason::NobodyListens:
        return said("Startup.k_ReasonNobodyListens",
                    "nothing listens at its socket %1 (this start or that copy may run in a "
                    "sandbox or container with a temporary folder of its own, or that copy may "
                    "have stopped listening)");
    case Reason::SocketBarred:
        return said("Startup.k_ReasonSocketBarred", "this user may not reach its socket %1");
    case Reason::SocketTimedOut:
        return said("Startup.k_ReasonSocketTimedOut", "its socket %1 took no connection in time");
    case Reason::ClosedUnanswered:
        return said("Startup.k_ReasonClosedUnanswered", "it closed the connection unanswered");
    case Reason::SocketTakesNone:
        return said("Startup.k_ReasonSocketTakesNone", "its socket %1 takes no connection");
    case Reason::OtherUserAtSocket:
        return said("Startup.k_ReasonOtherUserAtSocket",
                    "what listens at its socket %1 is a process of another user");
    case Reason::SocketsCopyHoldsAnother:
        return said("Startup.k_ReasonSocketsCopyHoldsAnother",
                    "its lock file names the copy listening at %1, which holds another folder, "
                    "and the process holding it has not written its own lines (it may be "
                    "stopped)");
    case Reason::NotToldWhereItListens:
        return said("Startup.k_ReasonNotToldWhereItListens", "it has not told where it listens");
    case Reason::NotToldMayBeStopped:
        return said("Startup.k_ReasonNotToldMayBeStopped",
                    "it has not told where it listens (process %1, which may be stopped)");
    case Reason::LinesUnreadable:
        return said("Startup.k_ReasonLinesUnreadable", "its lock file cannot be read (%1)");
    case Reason::LinesUnreadableNoHolder:
        return said("Startup.k_ReasonLinesUnreadableNoHolder",
                    "its lock file cannot be read (%1), and no process of this computer holds "
                    "it");
    case Reason::LinesNotWhole:
        return said("Startup.k_ReasonLinesNotWhole", "its lock file could not be read whole");
    case Reason::LinesNotWholeOnASharedDisk:
        return said("Startup.k_ReasonLinesNotWholeOnASharedDisk",
                    "its lines could not be read whole, and on a disk other computers share the "
                    "system here cannot tell whether a copy holds it");
    case Reason::HeldSharedByAStart:
        return said("Startup.k_ReasonHeldSharedByAStart",
                    "it holds its lock file shared (process %1), as a start does only for a "
                    "moment (it may be stopped)");
    case Reason::NoHolderNoLines:
        return said("Startup.k_ReasonNoHolderNoLines",
                    "no process of this computer holds it, and its lock file names none");
    case Reason::LinesOfAnotherComputer:
        return said("Startup.k_ReasonLinesOfAnotherComputer",
                    "its lock file names process %1 of the computer %2, while process %3 of this "
                    "computer holds it and has not written its own lines back (it may be "
                    "stopped)");
    case Reason::LinesOfAnotherProcess:
        return said("Startup.k_ReasonLinesOfAnotherProcess",
                    "its lock file names process %1 on %2, not this copy (process %3), which has "
                    "not written its own lines back (it may be stopped)");
    case Reason::ReadOnlyNoOwnFile:
        return said("Startup.k_ReasonReadOnlyNoOwnFile",
                    "this user may only read it, its file system locks a file only for a user "
                    "who may write it, and no file of this user's can be put in its place (%1)");
    case Reason::OthersFileNoOwnFile:
        return said("Startup.k_ReasonOthersFileNoOwnFile",
                    "it is the user %1's, this user may not open it, and no file of this user's "
                    "can be put in its place (%2)");
    case Reason::OthersFileOnASharedDisk:
        return said("Startup.k_ReasonOthersFileOnASharedDisk",
                    "it is the user %1's, this user may not open it, and on a disk other "
                    "computers share the system here cannot tell whether a copy holds it");
    case Reason::ReadOnlyNotLocked:
        return said("Startup.k_ReasonReadOnlyNotLocked",
                    "this user may only read it, and its file system locks a file only for a "
                    "user who may write it (%1)");
    case Reason::NoLockKept:
        return said("Startup.k_ReasonNoLockKept", "the file system keeps no lock on it (%1)");
    case Reason::ReplacedByWhatCannotOpen:
        return said("Startup.k_ReasonReplacedByWhatCannotOpen",
                    "was replaced, and what stands there cannot be opened: %1");
    case Reason::CannotLockAgain:
        return said("Startup.k_ReasonCannotLockAgain", "cannot be locked again: %1");
    }
    // Reached only when `reason` holds a value outside the listed cases. The first argument is
    // then used as it stands, as for Told.
    return said("Startup.k_ReasonTold", "%1");
}

// Renders the clause by translating it, filling its markers from the arguments and then the
// rendered parts, and appending each following sentence after a space.
QString Words::text(const Translate& translate) const
{
    // Without a translator the English text is used as it stands.
    const QString said = translate ? translate(key, english) : QString::fromUtf8(english);
    // Parts follow the plain arguments, so with two arguments the first part fills %3.
    QStringList all = args;
    // Each part is rendered with the same translator, recursively, so its own markers are filled
    // before its text is put in here.
    for (const Words& part : parts) all.append(part.text(translate));
    // One filler for each count from 1 to 9, indexed by count minus 1.
    static constexpr std::array fillers{&filled<1>, &filled<2>, &filled<3>, &filled<4>,
                                        &filled<5>, &filled<6>, &filled<7>, &filled<8>,
                                        &filled<9>};
    // At most nine values are used: a tenth argument or part onward is dropped. With 3 arguments
    // and 1 part, count is 4 and filled<4> runs.
    const auto count = std::min(static_cast<std::size_t>(all.size()), fillers.size());
    // With no arguments the translated text is returned unfilled, so any % markers in it stay.
    // Indexing with count - 1 is done only when the list is non-empty.
    QString whole = all.isEmpty() ? said : fillers[count - 1](said, all);
    // Following sentences are appended after the fill, so their text is never scanned for this
    // clause's markers.
    for (const Words& next : then) whole += QLatin1Char(' ') + next.text(translate);
    return whole;
}

// Chooses the message for a start that could not take the folder. A holder the start cannot see
// (seen <= 0) is described by where it may run, from whereUnseen, rather than by a process number.
// `shared` switches the wording for a lock held shared.
Words claimWords(const StartDecision& d, const OneCopyFacts& f, bool shared)
{
    // Built for every claim. The branches where seen <= 0 do not put it into the text, so "0" or a
    // negative number is never shown.
    const QString pid = QString::number(d.holder.seen);
    switch (d.claim) {
    // These claims need no message, so an empty Words is returned.
    case Claim::Runs:
    case Claim::Unguarded:
    case Claim::Answered:
        return {};
    case Claim::NotAnswered:
        // Here the unseen-place clause is a part, so it fills %2 after the folder.
        if (d.holder.seen <= 0)
            return {"Startup.k_UnseenCopyNotAnswering",
                    "Strandwright is already running on the preferences folder %1, %2, but it "
                    "does not answer. Switch to its window; if it does not respond, end it where "
                    "it runs and start the program again.",
                    {f.folder},
                    {whereUnseen(f)}};
        return {"Startup.k_RunningCopyNotAnswering",
                "Strandwright is already running on the preferences folder %1 (process %2), but "
                "it does not answer. Switch to its window; if it does not respond, end that "
                "process (for example with \"kill %2\") and start the program again.",
                {f.folder, pid}};
    case Claim::StillQuitting:
        // The folder and the wait seconds are the arguments and the place is a part, so the place
        // fills %3 and the seconds %2, matching the English order.
        if (d.holder.seen <= 0)
            return {"Startup.k_UnseenCopyStillQuitting",
                    "Strandwright is quitting on the preferences folder %1, %3, but has not "
                    "ended within %2 seconds (it may still be saving its settings). Start the "
                    "program again once it has ended.",
                    {f.folder, QString::number(f.endWaitSeconds)},
                    {whereUnseen(f)}};
        // A known holder user means another user's copy. %4 appears twice and both are filled from
        // that one argument.
        if (!d.holder.user.isEmpty())
            return {"Startup.k_OtherUsersCopyStillQuitting",
                    "Strandwright is quitting on the preferences folder %1 as the user %4 "
                    "(process %2), but has not ended within %3 seconds (it may still be saving "
                    "its settings, or wait for an answer there). Start the program again once "
                    "it has ended; only %4 can end it sooner.",
                    {f.folder, pid, QString::number(f.endWaitSeconds), d.holder.user}};
        return {"Startup.k_RunningCopyStillQuitting",
                "Strandwright is quitting on the preferences folder %1 (process %2), but has not "
                "ended within %3 seconds (it may still be saving its settings). Start the "
                "program again once it has ended; if it does not end, end that process (for "
                "example with \"kill %2\").",
                {f.folder, pid, QString::number(f.endWaitSeconds)}};
    case Claim::OnAnotherHost:
        // The process number here is the one seen for the holder and is shown as "there", the
        // other computer's.
        return {"Startup.k_RunningCopyOnAnotherHost",
                "Strandwright is already running on the preferences folder %1 on the computer %2 "
                "(process %3 there). Quit it there, or start the program with another "
                "preferences folder (STRANDWRIGHT_PREFS_DIR), and start the program again.",
                {f.folder, d.holder.host, pid}};
    case Claim::OfAnotherUser:
        // An unseen copy of another user is placed by the namespaces instead of by a number.
        if (d.holder.seen <= 0)
            return {"Startup.k_UnseenCopyOfAnotherUser",
                    "Strandwright is already running on the preferences folder %1 as the user "
                    "%2, %3. Only %2 can quit it; or start the program with another preferences "
                    "folder (STRANDWRIGHT_PREFS_DIR).",
                    {f.folder, d.holder.user},
                    {whereUnseen(f)}};
        return {"Startup.k_RunningCopyOfAnotherUser",
                "Strandwright is already running on the preferences folder %1 as the user %2 "
                "(process %3). Only %2 can quit it; or start the program with another "
                "preferences folder (STRANDWRIGHT_PREFS_DIR).",
                {f.folder, d.holder.user, pid}};
    case Claim::NotACopy:
        // A shared hold comes first, whatever the lock file names.
        if (shared)
            return {"Startup.k_LockSharedByAnotherProcess",
                    "The lock file %1 of the preferences folder %2 is held shared by process %3, "
                    "which is not a copy of Strandwright. End it (a backup or sync tool, for "
                    "example), or start the program with another preferences folder "
                    "(STRANDWRIGHT_PREFS_DIR), and start the program again.",
                    {f.lockFile, f.folder, pid}};
        // The lock file names no copy (named <= 0), so only the holder's process is given.
        if (d.named <= 0)
            return {"Startup.k_LockHeldByProcessNotACopy",
                    "The lock file %1 of the preferences folder %2 is held by process %3, which "
                    "is not a copy of Strandwright. End it (a backup or sync tool, for example), "
                    "or start the program with another preferences folder "
                    "(STRANDWRIGHT_PREFS_DIR), and start the program again.",
                    {f.lockFile, f.folder, pid}};
        // The holder is unseen but the lock file names a copy, so that named number fills %3.
        if (d.holder.seen <= 0)
            return {"Startup.k_LockHeldByAnUnnamedProcess",
                    "The lock file %1 of the preferences folder %2 is held by another process, "
                    "not by the copy of Strandwright it names (process %3). End what holds it (a "
                    "backup or sync tool, for example), or start the program with another "
                    "preferences folder (STRANDWRIGHT_PREFS_DIR), and start the program again.",
                    {f.lockFile, f.folder, QString::number(d.named)}};
        // Both are known: the holder fills %3 and the named copy fills %4.
        return {"Startup.k_LockHeldByAnotherProcess",
                "The lock file %1 of the preferences folder %2 is held by process %3, not by the "
                "copy of Strandwright it names (process %4). End what holds it (a backup or sync "
                "tool, for example), or start the program with another preferences folder "
                "(STRANDWRIGHT_PREFS_DIR), and start the program again.",
                {f.lockFile, f.folder, pid, QString::number(d.named)}};
    case Claim::NotACopyOfAnotherUser:
        if (shared)
            return {"Startup.k_LockSharedByOtherUsersProcess",
                    "The lock file %1 of the preferences folder %2 is held shared by process %3 "
                    "of the user %4, which is not a copy of Strandwright. Only %4 can end it; or "
                    "start the program with another preferences folder (STRANDWRIGHT_PREFS_DIR).",
                    {f.lockFile, f.folder, pid, d.holder.user}};
        return {"Startup.k_LockHeldByOtherUsersProcess",
                "The lock file %1 of the preferences folder %2 is held by process %3 of the user "
                "%4, which is not a copy of Strandwright. Only %4 can end it; or start the "
                "program with another preferences folder (STRANDWRIGHT_PREFS_DIR).",
                {f.lockFile, f.folder, pid, d.holder.user}};
    case Claim::NotSeen:
        // Every lock on a local disk is this computer's, and listed here.
        if (f.ours.locksListedHere)
            return {"Startup.k_LockHolderNotSeenHere",
                    "The lock file %1 of the preferences folder %2 is held, but the system here "
                    "names no process holding it: %3. Start the program again in a moment, or "
                    "with another preferences folder (STRANDWRIGHT_PREFS_DIR).",
                    {f.lockFile, f.folder},
                    {d.why}};
        return {"Startup.k_LockHolderNotSeen",
                "The lock file %1 of the preferences folder %2 is held, but the system here names "
                "no process holding it: %3. A copy of Strandwright may hold it from another "
                "computer sharing the folder; quit it there, or start the program with another "
                "preferences folder (STRANDWRIGHT_PREFS_DIR), and start the program again.",
                {f.lockFile, f.folder},
                {d.why}};
    case Claim::HiddenHolder:
        // The holder's number is known but its user is not shown. The running user's name fills
        // %4.
        if (d.holder.seen > 0)
            return {"Startup.k_LockHeldByHiddenProcess",
                    "The lock file %1 of the preferences folder %2 is held by process %3 of this "
                    "computer, which the user %4 may not see. Start the program again once it has "
                    "ended, or with another preferences folder (STRANDWRIGHT_PREFS_DIR).",
                    {f.lockFile, f.folder, pid, f.self.user}};
        // The lines name a copy whose number holds in another namespace than this
        // start's: placed as the namespaces show, its user untold.
        if (f.lines.known() && f.lines.who.pidNamespace != 0 && f.self.pidNamespace != 0 &&
            f.lines.who.pidNamespace != f.self.pidNamespace)
            return {"Startup.k_LockHeldByUnseenCopy",
                    "The lock file %1 of the preferences folder %2 is held by a copy of "
                    "Strandwright %3, whose user this start cannot tell. Start the program again "
                    "once it has ended, or with another preferences folder "
                    "(STRANDWRIGHT_PREFS_DIR).",
                    {f.lockFile, f.folder},
                    {whereUnseen(f)}};
        // The lock file names no copy in another namespace, so only this start's own namespace can
        // explain why the holder is hidden.
        if (f.self.apart())
            return {"Startup.k_LockHeldOutsideTheStartsNamespace",
                    "The lock file %1 of the preferences folder %2 is held, and it names no "
                    "copy: this start runs in a sandbox or container whose process namespace "
                    "is its own, so it cannot see what holds the file. Quit the copy of "
                    "Strandwright that uses the folder, or start the program with another "
                    "preferences folder (STRANDWRIGHT_PREFS_DIR), and start the program again.",
                    {f.lockFile, f.folder}};
        // Neither namespace explains the hidden holder, so the two common causes are given and the
        // running user's name fills %3.
        return {"Startup.k_LockHeldByUnnamedProcess",
                "The lock file %1 of the preferences folder %2 is held by a process of this "
                "computer that the user %3 may not see (one in another container, or one that "
                "kept the file open after the process that locked it ended). Start the program "
                "again once it has ended, or with another preferences folder "
                "(STRANDWRIGHT_PREFS_DIR).",
                {f.lockFile, f.folder, f.self.user}};
    case Claim::NotNamed:
        // The lock file could not be read whole, so no holder is named. The folder fills %1 and
        // the lock file %2, which is the reverse of the order used in the other lock-file
        // messages.
        return {"Startup.k_LockFileNotWhole",
                "Strandwright may already be running on the preferences folder %1: its lock file "
                "%2 could not be read whole (a mirror of the folder may show it cut short), so "
                "this start cannot tell which copy holds the folder. Start the program again in "
                "a moment; if this goes on, quit the copies of Strandwright that may use the "
                "folder (also through a mirror, or from another computer), or start the "
                "program with another preferences folder (STRANDWRIGHT_PREFS_DIR). If none "
                "runs, remove the lock file and start the program again.",
                {f.folder, f.lockFile}};
    case Claim::NotReached:
        // NotReached uses the trailing message, which also serves any claim outside the listed
        // ones.
        break;
    }
    return {"Startup.k_RunningCopyNotReached",
            "Strandwright is already running on the preferences folder %1 (its lock file %2 is "
            "held), but this start could not reach it: %3. Switch to its window yourself; if you "
            "find none, it may run in another session of yours (another login, a remote shell): "
            "quit it there and start the program again.",
            {f.folder, f.lockFile},
            {d.why}};
}

// One fixed message, taking the lock file as its only argument. It is used when the lock was found
// free while the lines still name a copy.
Words lockFreeWords(const OneCopyFacts& f)
{
    return {"Startup.k_LockFreeNamedByLines",
            "This start found the lock of that file free: the copy its lines name may use the "
            "folder by another road (a mirror of it, or a network disk). If this folder is "
            "instead a copy of the one that copy uses, remove its lock file %1 and start the "
            "program again.",
            {f.lockFile}};
}

// Returns the full message and, second, the reason alone. The message is what happened, then the
// "saves nothing" sentence, then advice, joined by spaces. Everything is translated with
// `translate` here, so the caller gets finished text.
LostFolderWords wordsOfALostFolder(const FolderLoss& loss, const QString& folder,
                                   const Words::Translate& translate)
{
    // Each Words value is rendered with the one translator passed in.
    const auto said = [&](const Words& words) { return words.text(translate); };
    const CopyIdentity& to = loss.to;
    // The default advice stays when the holder is unknown, and it always applies in the unread
    // branch.
    Words what, reason, advice{"Startup.k_FolderTakenUnknownAdvice",
                               "Quit this copy; once no other copy runs on the folder, start "
                               "the program again to save settings there.",
                               {}};
    // A replacement file that could not be read is reported by its `unread` text and, if known,
    // its user. No process can be named in this case.
    if (!loss.unread.isEmpty()) {
        // Whose copy holds the folder, if any does, is unknown.
        what = to.user.isEmpty()
                   ? Words{"Startup.k_LockReplacedUnread",
                           "A file this copy may not read (%2) took the place of its lock file "
                           "in the preferences folder %1: another copy of the program may hold "
                           "the folder now.",
                           {folder, loss.unread}}
                   : Words{"Startup.k_LockReplacedUnreadOfUser",
                           "A file of the user %3 that this copy may not read (%2) took the "
                           "place of its lock file in the preferences folder %1: a copy of the "
                           "program of that user may hold the folder now.",
                           {folder, loss.unread, to.user}};
        reason = {"Startup.k_LockReplacedNotSavedReason",
                  "another file took the place of the lock file of the preferences folder %1.",
                  {folder}};
    } else {
        // That copy by its number as this copy sees it, on the host its lines say.
        const QString process = QString::number(to.seen);
        // Chooses how the other copy is named. No number and no sighting gives an unknown process.
        // A number without a sighting gives a copy on its host that cannot be seen, with its user
        // if known. Otherwise its seen process number and host are given, with its user if known.
        // The result is already translated and becomes an argument, so a "%2" inside it survives
        // the one-pass fill.
        const QString other =
            to.number <= 0 && to.seen <= 0 ? said({"Startup.k_OtherCopyUnknown", "a process yet to say which", {}})
            : to.seen <= 0
                ? (to.user.isEmpty()
                       ? said({"Startup.k_OtherCopyUnseen",
                               "a copy on %1 that this copy cannot see", {to.host}})
                       : said({"Startup.k_OtherUsersCopyUnseen",
                               "a copy on %1 of the user %2 that this copy cannot see",
                               {to.host, to.user}}))
            : to.user.isEmpty()
                ? said({"Startup.k_OtherCopy", "process %1 on %2", {process, to.host}})
                : said({"Startup.k_OtherUsersCopy", "process %1 on %2, of the user %3",
                        {process, to.host, to.user}});
        // How the lock was lost (removed, overwritten in place, or replaced) and whether this copy
        // was stopped pick one of six texts. All of them use %1 for the other copy and %2 for the
        // folder.
        if (loss.removed)
            what = loss.stopped
                       ? Words{"Startup.k_FolderTakenRemovedStopped",
                               "This copy's lock file in the preferences folder %2 was removed "
                               "while this copy was stopped, and another copy of the program "
                               "(%1) took the folder.", {}}
                       : Words{"Startup.k_FolderTakenRemoved",
                               "This copy's lock file in the preferences folder %2 was removed "
                               "and could not be made again, and another copy of the program "
                               "(%1) took the folder.", {}};
        else if (loss.inPlace)
            what = loss.stopped ? Words{"Startup.k_FolderTakenInPlaceStopped",
                                        "Another copy of the program (%1) took the preferences "
                                        "folder %2 while this copy was stopped: this copy's lock "
                                        "file now names that copy.", {}}
                                : Words{"Startup.k_FolderTakenInPlace",
                                        "Another copy of the program (%1) took the preferences "
                                        "folder %2: this copy's lock file now names that copy.",
                                        {}};
        else
            what = loss.stopped ? Words{"Startup.k_FolderTakenStopped",
                                        "Another copy of the program (%1) took the preferences "
                                        "folder %2 while this copy was stopped: its lock file "
                                        "took the place of this copy's.", {}}
                                : Words{"Startup.k_FolderTaken",
                                        "Another copy of the program (%1) took the preferences "
                                        "folder %2: its lock file took the place of this "
                                        "copy's.", {}};
        // Arguments are set once here for all six texts, which is why each was built with an empty
        // list.
        what.args = {other, folder};
        // The reason repeats the named copy and the folder without the advice.
        reason = {"Startup.k_FolderTakenNotSavedReason",
                  "another copy of the program (%1) holds the preferences folder %2.",
                  {other, folder}};
        // Only what this user can do.
        if ((to.number > 0 || to.seen > 0) && to.user.isEmpty())
            advice = {"Startup.k_FolderTakenOwnAdvice", "Quit this copy and go on in the other.",
                      {}};
        else if (!to.user.isEmpty())
            advice = {"Startup.k_FolderTakenOtherUsersAdvice",
                      "Quit this copy; once the user %1 has quit theirs, start the program "
                      "again to save settings there.",
                      {to.user}};
    }
    // The same sentence stands between what happened and the advice in both branches.
    const Words savesNothing{"Startup.k_FolderTakenSavesNothing",
                             "This copy saves no settings from now on, so that it does not "
                             "overwrite another copy's.",
                             {}};
    // The three sentences are rendered separately and joined with single spaces. The reason goes
    // in the second field on its own.
    return {said(what) + QLatin1Char(' ') + said(savesNothing) + QLatin1Char(' ') + said(advice),
            said(reason)};
}

}  // namespace fw
