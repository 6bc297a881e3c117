// Backing a buffer's pages at once on Windows: the pages asked for are in the working set
// afterwards, those outside the range are not, the bytes stay, the working set's limits
// are as they were, and a range of a few pages is left to be taken page by page.
#include <windows.h>
#include <gtest/gtest.h>
#include <psapi.h>

#include <cstddef>
#include <vector>

#include "platform/memory.h"

namespace {

constexpr std::size_t page = 4096;

// Which of the pages from `data` on are backed now.
std::vector<bool> backed_pages(const char* data, std::size_t pages) {
    std::vector<PSAPI_WORKING_SET_EX_INFORMATION> info(pages);
    for (std::size_t i = 0; i < pages; ++i) info[i].VirtualAddress = const_cast<char*>(data) + i * page;
    EXPECT_TRUE(QueryWorkingSetEx(GetCurrentProcess(), info.data(), static_cast<DWORD>(info.size() * sizeof(info[0]))));
    std::vector<bool> backed(pages);
    for (std::size_t i = 0; i < pages; ++i) backed[i] = info[i].VirtualAttributes.Valid != 0;
    return backed;
}

class FreshMemory : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = static_cast<char*>(VirtualAlloc(nullptr, pages * page, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        ASSERT_NE(data_, nullptr);
    }
    void TearDown() override {
        if (data_) VirtualFree(data_, 0, MEM_RELEASE);
    }
    static constexpr std::size_t pages = 256;
    char* data_ = nullptr;
};

TEST_F(FreshMemory, BackNowBacksTheWholePagesOfTheRangeAndNoOthers) {
    ASSERT_EQ(backed_pages(data_, pages), std::vector<bool>(pages, false));
    data_[3 * page + 7] = 'x';
    SIZE_T minimum_before = 0, maximum_before = 0;
    ASSERT_TRUE(GetProcessWorkingSetSize(GetCurrentProcess(), &minimum_before, &maximum_before));

    // From the middle of page 2 to the middle of page 200: pages 3 to 199 are whole.
    zanver::platform::back_now(data_ + 2 * page + 100, 198 * page);

    const std::vector<bool> backed = backed_pages(data_, pages);
    for (std::size_t i = 0; i < pages; ++i) EXPECT_EQ(backed[i], i >= 3 && i < 200) << "page " << i;
    EXPECT_EQ(data_[3 * page + 7], 'x');
    EXPECT_EQ(data_[4 * page], 0);
    SIZE_T minimum_after = 0, maximum_after = 0;
    ASSERT_TRUE(GetProcessWorkingSetSize(GetCurrentProcess(), &minimum_after, &maximum_after));
    EXPECT_EQ(minimum_after, minimum_before);
    EXPECT_EQ(maximum_after, maximum_before);
}

TEST_F(FreshMemory, ARangeWithNoWholePageOrNoBufferIsLeftAlone) {
    zanver::platform::back_now(data_ + 100, page);  // inside pages 0 and 1, neither whole
    zanver::platform::back_now(data_, 15 * page);   // too few pages to be worth the calls
    zanver::platform::back_now(data_, 0);
    zanver::platform::back_now(nullptr, page);
    EXPECT_EQ(backed_pages(data_, pages), std::vector<bool>(pages, false));
}

TEST_F(FreshMemory, APreparedBufferIsBackedOnlyAsFarAsItIsExpectedToFill) {
    zanver::platform::prepare_large_buffer(data_, pages * page, 20 * page);
    const std::vector<bool> backed = backed_pages(data_, pages);
    for (std::size_t i = 0; i < pages; ++i) EXPECT_EQ(backed[i], i < 20) << "page " << i;
    // An expectation past the room backs no more than the room.
    zanver::platform::prepare_large_buffer(data_, 40 * page, pages * page);
    const std::vector<bool> then = backed_pages(data_, pages);
    for (std::size_t i = 0; i < pages; ++i) EXPECT_EQ(then[i], i < 40) << "page " << i;
}

}  // namespace
