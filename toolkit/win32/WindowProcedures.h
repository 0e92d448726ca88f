// The window procedure that every window class of the toolkit shares: it finds its object and keeps errors in.
#pragma once

#include <windows.h>

#include <exception>

#include "toolkit/Errors.h"
#include "toolkit/Types.h"

namespace toolkit {

struct WindowProcedures {
    // The procedure of a window whose object T was passed as the creation parameter: the object is stored with
    // the window at WM_NCCREATE, and each message then goes to T::OnMessage. Messages that come before it, or
    // after the object has let go of its window, take the default handling. No exception leaves the procedure.
    template <typename T>
    static LRESULT CALLBACK Linked(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self == nullptr) {
            return DefWindowProcW(window, message, wParam, lParam);
        }
        try {
            return self->OnMessage(reinterpret_cast<THandle>(window), message, wParam, lParam);
        } catch (...) {
            HandleEscapedException(std::current_exception());
            return 0;
        }
    }
};

// Registers a window class of this program unless the system already has it; a failure is an error.
void EnsureWindowClass(const char* name, WNDPROC procedure, HICON icon);

// Makes a window of a registered class with object as its creation parameter; a failure is an error.
HWND CreateLinkedWindow(const char* className, const char* title, DWORD style, DWORD extendedStyle, void* object);

// Unlinks the window from its object, so that no message of its destruction reaches a half-destroyed object,
// then destroys it.
void DestroyLinkedWindow(HWND window) noexcept;

}  // namespace toolkit
