// Where escaped errors go on Win32: the application's error box, or the last-resort box and exit code 1.
#include "toolkit/Errors.h"

#include <cxxabi.h>
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/PathParts.h"
#include "platform/System.h"
#include "platform/win32/WideText.h"
#include "toolkit/Application.h"
#include "toolkit/Messages.h"

namespace toolkit {

namespace {

// The class name of the error without its namespaces, as the last-resort box names the kind of error.
std::string ErrorKind(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (...) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        if (type == nullptr) {
            return std::string(kUnknownErrorKind);
        }
        int status = 0;
        std::unique_ptr<char, decltype(&std::free)> readable(
            abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
        std::string name = status == 0 && readable ? readable.get() : type->name();
        std::size_t lastScope = name.rfind("::");
        return lastScope == std::string::npos || name.find('<') != std::string::npos ? name
                                                                                     : name.substr(lastScope + 2);
    }
}

std::string ModuleFileName() {
    wchar_t path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::string full = platform::Narrow(std::wstring(path, length < MAX_PATH ? length : 0));
    return platform::FileNameOf(full);
}

}  // namespace

std::string ErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return std::string(kUnknownErrorText);
    }
}

void HandleEscapedException(const std::exception_ptr& error) noexcept {
    if (Application != nullptr) {
        Application->HandleException(error);
    } else {
        LastResort(error);
    }
}

void LastResort(const std::exception_ptr& error) noexcept {
    std::string text = std::string(kLastResortStart) + ErrorKind(error) + std::string(kLastResortModule) +
                       ModuleFileName() + ".\r" + ErrorText(error) + ".";
    platform::ShowMessageBox(text, std::string(kLastResortCaption), platform::BoxKind::kApplicationError);
    platform::EndProcess(1);
}

int GuardedMain(const std::function<void()>& body) {
    try {
        body();
    } catch (...) {
        LastResort(std::current_exception());
    }
    return 0;
}

}  // namespace toolkit
