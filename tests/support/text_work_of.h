#pragma once
// Characters of a text that the calling thread copied, wrote or read while `act`
// ran (framework/text_work.h): what an action cost the window's thread, told as
// work, the same on a fast machine and a loaded one. Its memory is watched too:
// one allocation on this thread larger than what is in sight fails the test, so
// a copy made where nothing counts it (a QString of the whole text) is caught.
#include <gtest/gtest.h>

#include <cstddef>
#include <source_location>

#include "framework/text_work.h"
#include "support/allocation_watch.h"

namespace testsupport {

// The most an action on a genome may handle on the window's thread: the chunks at
// an edit's ends, the rows in sight, a few blocks of letters recounted. A
// thousandth of a genome of 200 Mb, far below a copy or a reading of it.
constexpr qsizetype kWorkInSight = qsizetype{1} << 18;

// The largest single allocation such an action may make there: a megabyte holds
// a screen's rows many times over and a genome's list of chunks, and is a
// hundredth of a copy of a 50 Mb text.
constexpr std::size_t kAllocationInSight = std::size_t{1} << 20;

template <class Act>
qsizetype textWorkOf(Act&& act, std::source_location where = std::source_location::current())
{
    const AllocationWatch allocations(kAllocationInSight);
    const fw::TextWorkCounter counter;
    act();
    if (allocations.countOverLimit() > 0)
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
            << "The counted step made " << allocations.countOverLimit()
            << " allocation(s) of more than " << kAllocationInSight
            << " bytes on the window's thread, the largest of "
            << allocations.largestOverLimit() << " bytes";
    return counter.characters();
}

}  // namespace testsupport
