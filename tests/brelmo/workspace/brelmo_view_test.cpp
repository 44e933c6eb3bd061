/*
 * Checks that a view whose constructor throws during a nothrow new leaves less than half of its
 * pages mapped, by counting the process's mapped pages before and after.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <unistd.h>

#include "brelmo/workspace/brelmo_view.h"
#include "tests/support/mapped_pages.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_host.h"

using namespace brelmo;

TEST(PictureWindow, AWindowWhoseConstructionThrowsGivesItsBlockBack) {
    struct ThrowingView : CBrelmoView {
        explicit ThrowingView(platform::Host& host) : CBrelmoView(host) { throw std::runtime_error("refused"); }
    };
    // The derived type adds no members, so the failed allocation is exactly one view's size.
    static_assert(sizeof(ThrowingView) == sizeof(CBrelmoView));
    testing_support::ScratchFolder folder;
    testing_support::TestHost host;
    host.setProgramFolder(folder.path());
    const long before = testing_support::MappedPages();
    ASSERT_GT(before, 0);
    // A nothrow new still passes on exceptions thrown by the constructor; nothrow covers only
    // allocation failure.
    EXPECT_THROW((void)new (std::nothrow) ThrowingView(host), std::runtime_error);
    const long model = static_cast<long>(sizeof(CBrelmoView) / static_cast<std::size_t>(sysconf(_SC_PAGESIZE)));
    // The page count may grow by less than half of model, the number of whole pages one view
    // spans.
    EXPECT_LT(testing_support::MappedPages() - before, model / 2);
}
