// A message pump with a deadline, for tests whose thread owns windows and must answer their messages meanwhile.
#pragma once

#include <chrono>
#include <functional>

namespace testing_support {

using Milliseconds = std::chrono::milliseconds;

// Handles this thread's messages for that long.
void PumpMessages(Milliseconds duration);

// Handles this thread's messages until done() holds or timeout has passed; false on the timeout.
bool PumpUntil(const std::function<bool()>& done, Milliseconds timeout);

}  // namespace testing_support
