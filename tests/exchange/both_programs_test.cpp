// Both programs started side by side in one process: each command reaches its own program's frames and dialogs.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/brelmo_window.h"
#include "tests/support/orvane_window.h"

namespace {

TEST(BothPrograms, EachShowsItsOwnAboutBox) {
    testing_support::OrvaneWindow orvane;
    testing_support::BrelmoWindow brelmo;
    ASSERT_TRUE(brelmo.start());

    std::string caption;
    const auto readCaption =
        platform::DialogStep::run([&caption](platform::Dialog& dialog) { caption = dialog.dialogTemplate().caption; });
    orvane.host.answerDialog(100, {readCaption, platform::DialogStep::ok()});
    orvane.app.routeCommand(platform::ID_APP_ABOUT);
    EXPECT_EQ(caption, "Info about Orvane");

    brelmo.host.answerDialog(100, {readCaption, platform::DialogStep::ok()});
    brelmo.app.routeCommand(platform::ID_APP_ABOUT);
    EXPECT_EQ(caption, "Info über Brelmo");
}

} // namespace
