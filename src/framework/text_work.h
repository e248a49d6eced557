#pragma once
// Characters of a text that this thread copied, wrote or read in bulk: the text
// layer adds them up where it does so (a copy or a comparison of pieces, a
// generated text written out, a chunk's line breaks looked for). So what an action
// costs the window's thread can be told as work, whatever the machine's speed: a
// pick, a hand-over or an edit reads what is in sight or what it touches, never a
// genome. One add per piece or chunk, never per character: cheap in every build.
#include <QtGlobal>

namespace fw {

// Adds `characters` to this thread's count.
void countTextWork(qsizetype characters) noexcept;

// This thread's count from the reader's making on.
class TextWorkCounter {
public:
    TextWorkCounter();
    qsizetype characters() const;

private:
    qsizetype start_;
};

}  // namespace fw
