// The kernel-handle owner: what counts as no handle, and that a handle is closed exactly once, by its last owner.
#include "toolkit/win32/Handles.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <utility>

#include "support/TempDir.h"

namespace {

using toolkit::KernelHandle;

// Whether handle still names an open object of this process.
bool IsOpen(HANDLE handle) {
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) != FALSE;
}

TEST(KernelHandle, TakesBothFailureValuesOfWindowsForNoHandle) {
    testing_support::TempDir dir;
    KernelHandle missing(CreateFileA(dir.Path("missing.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.Get(), nullptr);
    KernelHandle none(nullptr);
    EXPECT_FALSE(none);
}

TEST(KernelHandle, ClosesItsHandleOnceWhenTheLastOwnerGoes) {
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    {
        KernelHandle first(event);
        KernelHandle second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_EQ(second.Get(), event);
        KernelHandle third;
        third = std::move(second);
        EXPECT_TRUE(IsOpen(event));
    }
    EXPECT_FALSE(IsOpen(event));
}

TEST(KernelHandle, ResetAndAssignmentCloseTheHandleHeldBefore) {
    HANDLE before = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE after = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE assigned = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    KernelHandle owner(before);
    owner.Reset(after);
    EXPECT_FALSE(IsOpen(before));
    EXPECT_TRUE(IsOpen(after));
    owner = KernelHandle(assigned);
    EXPECT_FALSE(IsOpen(after));
    EXPECT_EQ(owner.Get(), assigned);
}

}  // namespace
