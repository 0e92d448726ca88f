// The toolkit's errors: the error box of a handler's error, and the last resort of one that nothing catches.
#include "toolkit/Errors.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/win32/OwnBoxes.h"
#include "support/win32/ToolkitFixtures.h"

namespace {

using testing_support::Box;
using testing_support::BoxAnswerer;
using testing_support::FailingWindow;
using testing_support::kToolkitTestTitle;
using testing_support::ToolkitTest;

struct ErrorBoxCase {
    const char* name;
    std::function<void()> failure;
    std::string text;
};

class ErrorBox : public ToolkitTest, public ::testing::WithParamInterface<ErrorBoxCase> {};

TEST_P(ErrorBox, ShowsTheErrorWithAFullStopUnderTheTitleAndTheProgramGoesOn) {
    FailingWindow window(GetParam().failure);
    testing_support::BoxPlacer placer(testing_support::ScreenCorner::kTopRight);
    BoxAnswerer answerer;
    EXPECT_EQ(SendMessageA(window.Handle(), FailingWindow::kFail, 0, 0), 0);
    std::optional<Box> box = answerer.Answered();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(*box, (Box{kToolkitTestTitle, GetParam().text, "error"}));
    EXPECT_EQ(SendMessageA(window.Handle(), FailingWindow::kWork, 0, 0), 42);
    EXPECT_EQ(window.worked, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, ErrorBox,
    ::testing::Values(ErrorBoxCase{"StandardError", [] { throw std::runtime_error("Handler failed"); },
                                   "Handler failed."},
                      ErrorBoxCase{"ToolkitError", [] { throw toolkit::EOutOfResources("No room"); }, "No room."},
                      ErrorBoxCase{"ErrorOfNoKnownKind", [] { throw 7; }, "An error of unknown kind occurred."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LastResort, ShowsKindModuleAndMessageThenEndsTheProgramWithExitCode1) {
    testing_support::TempDir folder;
    testing_support::ProgramResult result =
        testing_support::RunProgram(ORVO_TIMER_HOST, folder.Path(), {{"ORVO_TIMER_HOST_MODE", "main-throws"}});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.boxes,
              (std::vector<Box>{{"Application Error",
                                 "Exception EOutOfResources in module TimerHost.exe.\rNothing left.", "error"}}));
}

}  // namespace
