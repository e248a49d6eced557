#pragma once
// A lock file's lines as this version writes them and as every version's are read
// back (Qt Core only, so the fuzzers read them as a start does).
#include <QByteArray>

#include "framework/one_copy/facts.h"

namespace fw::lock_file {

// A holder writes a few short lines; a longer file is read no further.
inline constexpr qsizetype kLongestLines = 4096;

// This process's lines around `told` (where it listens, or that it quits): number and host
// as every version writes them, the namespace (0: untold) before `told`, the rest after.
QByteArray linesOfThisCopy(const ThisCopy& self, const QByteArray& told = {});
// `lines` ended by an empty line, so a file rewritten in place (written whole, then cut)
// never lends the old text's tail to them.
QByteArray textOf(const QByteArray& lines);
// What the start of a lock file tells: only the form Cut where the lines lack their end,
// unless they are an older version's whole (which it wrote without one).
HolderLines linesOfText(QByteArray text);

}  // namespace fw::lock_file
