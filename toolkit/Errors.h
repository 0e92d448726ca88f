// The toolkit's kinds of error and where an error goes that escapes a handler, a thread or the program itself.
#pragma once

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

namespace toolkit {

// The system ran out of a resource: a window, an icon in the notification area, an event.
class EOutOfResources : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A thread could not be created.
class EThread : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text an error is reported with, for an exception of any kind.
std::string ErrorText(const std::exception_ptr& error);

// For the firewall of every window procedure and callback: the error box of the application, and the program
// goes on; with no application object, the last resort.
void HandleEscapedException(const std::exception_ptr& error) noexcept;

// For an error that nothing caught: shows its kind and message in the "Application Error" box, then ends the
// process with exit code 1.
[[noreturn]] void LastResort(const std::exception_ptr& error) noexcept;

// Runs a program's body with the last resort behind it; the exit code is 0 when the body returns.
int GuardedMain(const std::function<void()>& body);

}  // namespace toolkit
