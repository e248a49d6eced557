#pragma once
// Characters of a text that the calling thread copied, wrote or read while `act`
// ran (framework/text_work.h): what an action cost the window's thread, told as
// work, the same on a fast machine and a loaded one.
#include "framework/text_work.h"

namespace testsupport {

// The most an action on a genome may handle on the window's thread: the chunks at
// an edit's ends, the rows in sight, a few blocks of letters recounted. A
// thousandth of a genome of 200 Mb, far below a copy or a reading of it.
constexpr qsizetype kWorkInSight = qsizetype{1} << 18;

template <class Act>
qsizetype textWorkOf(Act&& act)
{
    const fw::TextWorkCounter counter;
    act();
    return counter.characters();
}

}  // namespace testsupport
