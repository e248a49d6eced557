// A counted step (support/text_work_of.h) fails where the window's thread makes one
// allocation of more than what is in sight, however it is made (a Qt string or
// array, operator new, the C library's calls), and names its size; many small
// ones, and large ones on another thread (a background job's), pass.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "support/text_work_of.h"

namespace {

using testsupport::kAllocationInSight;
using testsupport::textWorkOf;

constexpr std::size_t kLarge = std::size_t{3} << 20;  // bytes
void* volatile escaped;  // where memory made here escapes, so no compiler drops it
const std::string kText(kLarge / 2, 'A');  // made before any watch

void keepAndFree(void* memory)
{
    escaped = memory;
    std::free(escaped);
}

struct Step {
    const char* name;
    std::function<void()> act;
    std::size_t overLimit;  // allocations of more than kAllocationInSight it makes here
};

const Step kSteps[] = {
    {"AQStringOfAWholeText",
     [] {
         const QString whole = QString::fromStdString(kText);
         escaped = const_cast<QChar*>(whole.constData());
     },
     1},
    {"AQByteArrayGrownInPlace",
     [] {
         QByteArray bytes(1000, 'A');
         bytes.resize(kLarge);
         escaped = bytes.data();
     },
     1},
    {"OperatorNew",
     [] {
         const std::vector<char> copy(kLarge);
         escaped = const_cast<char*>(copy.data());
     },
     1},
    {"AlignedNew",
     [] {
         void* memory = ::operator new(kLarge, std::align_val_t{4096});
         escaped = memory;
         ::operator delete(memory, std::align_val_t{4096});
     },
     1},
    {"Calloc", [] { keepAndFree(std::calloc(3, kLarge / 3)); }, 1},
    {"Realloc", [] { keepAndFree(std::realloc(std::malloc(16), kLarge)); }, 1},
    {"PosixMemalign",
     [] {
         void* memory = nullptr;
         ASSERT_EQ(posix_memalign(&memory, 64, kLarge), 0);
         keepAndFree(memory);
     },
     1},
    {"TwoOfThem",
     [] {
         keepAndFree(std::malloc(kAllocationInSight + 1));
         keepAndFree(std::malloc(kLarge));
     },
     2},
    {"AMegabyteExactly", [] { keepAndFree(std::malloc(kAllocationInSight)); }, 0},
    {"ManySmallOnes",
     [] {
         for (int i = 0; i < 100; ++i) keepAndFree(std::malloc(64 * 1024));
     },
     0},
    {"ALargeOneOnAnotherThread",
     [] { std::thread([] { keepAndFree(std::malloc(kLarge)); }).join(); },
     0},
};

struct AllocationWatchTest : testing::TestWithParam<Step> {};

TEST_P(AllocationWatchTest, SeesEachLargeAllocationOfItsThread)
{
    const Step& step = GetParam();
    const testsupport::AllocationWatch watch(kAllocationInSight);
    step.act();
    EXPECT_EQ(watch.countOverLimit(), step.overLimit);
    if (step.overLimit > 0) {
        EXPECT_GE(watch.largestOverLimit(), kLarge);
    }
}

INSTANTIATE_TEST_SUITE_P(Allocations, AllocationWatchTest, testing::ValuesIn(kSteps),
                         [](const testing::TestParamInfo<Step>& info) {
                             return info.param.name;
                         });

// A copy of a whole text fails the step, its message naming the size; a watch
// around the steps counts what they saw, and watches with its own limit again
// once they are over.
TEST(CountedWork, FailsForALargeAllocationNamingItsSize)
{
    const testsupport::AllocationWatch outer(2 * kLarge);
    EXPECT_NONFATAL_FAILURE(textWorkOf([] {
                                const QString whole = QString::fromStdString(kText);
                                escaped = const_cast<QChar*>(whole.constData());
                            }),
                            "allocation(s) of more than 1048576 bytes on the window's thread");
    EXPECT_NONFATAL_FAILURE(
        textWorkOf([] { keepAndFree(std::malloc(kLarge)); }),
        "The counted step made 1 allocation(s) of more than 1048576 bytes on the window's "
        "thread, the largest of 3145728 bytes");
    textWorkOf([] { keepAndFree(std::malloc(kAllocationInSight)); });
    keepAndFree(std::malloc(kLarge));
    EXPECT_EQ(outer.countOverLimit(), 2u);
}

}  // namespace
