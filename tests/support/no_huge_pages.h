#pragma once
// The system gives the process no huge pages while this lives, as on a desktop
// whose memory is broken up: fresh memory is then found and faulted in a small page
// at a time.
#include <sys/prctl.h>

#include <gtest/gtest.h>

namespace testsupport {

struct NoHugePages {
    NoHugePages() { EXPECT_EQ(prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0), 0); }
    ~NoHugePages() { prctl(PR_SET_THP_DISABLE, 0, 0, 0, 0); }
    NoHugePages(const NoHugePages&) = delete;
    NoHugePages& operator=(const NoHugePages&) = delete;
};

}  // namespace testsupport
