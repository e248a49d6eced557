#pragma once
// A lock file's lines as this version writes them and as every version's are read
// back (Qt Core only, so the fuzzers read them as a start does).
#include <QByteArray>

#include "framework/one_copy/facts.h"

namespace fw::lock_file {

// What the holder writes is a few short lines; a file longer than this is read no
// further.
inline constexpr qsizetype kLongestLines = 4096;

// The lines naming this process (its number, host, process namespace, start time
// and the boot's id) around `told` (where it listens, or that it quits): the first
// two as every version writes them, the namespace (0 where the system does not tell)
// always before `told`, the rest after.
QByteArray linesOfThisCopy(const ThisCopy& self, const QByteArray& told = {});
// The file's text holding `lines`: an empty line ends them, so that a start reading a
// file rewritten in place (written whole, then cut to its length) never takes the old
// text's tail for lines.
QByteArray textOf(const QByteArray& lines);
// What `text`, the start of a lock file as read, tells: nothing but the form Cut
// where the lines lack their end, unless they are an older version's whole (its
// number, host and one of socket, nosocket or quitting, which it wrote without an end).
HolderLines linesOfText(QByteArray text);

}  // namespace fw::lock_file
