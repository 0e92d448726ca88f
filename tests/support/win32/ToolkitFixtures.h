// What the toolkit's tests share: an application whose title the boxes carry, and a message window whose handler
// fails when told to.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <utility>

#include "toolkit/Application.h"
#include "toolkit/Window.h"

namespace testing_support {

inline constexpr char kToolkitTestTitle[] = "Toolkit Test";

class ToolkitTest : public ::testing::Test {
protected:
    ToolkitTest() { application.SetTitle(kToolkitTestTitle); }
    toolkit::TApplication application;
};

// A message window whose handler fails as told for one private message.
class FailingWindow {
public:
    static constexpr UINT kFail = WM_APP + 7;
    static constexpr UINT kWork = WM_APP + 8;

    explicit FailingWindow(std::function<void()> failure)
        : window_([this, failure](toolkit::TMessage& message) {
              if (message.Msg == kFail) {
                  failure();
              } else if (message.Msg == kWork) {
                  ++worked;
                  message.Result = 42;
              } else {
                  window_.Default(message);
              }
          }) {}

    HWND Handle() const { return reinterpret_cast<HWND>(window_.Handle()); }
    int worked = 0;

private:
    toolkit::TMessageWindow window_;
};

}  // namespace testing_support
