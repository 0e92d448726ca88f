// The thread class on Win32: events for hold, release and the end request, a posted message for the hand-over.
#include "toolkit/Thread.h"

#include <process.h>
#include <windows.h>

#include <atomic>
#include <cassert>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "toolkit/Errors.h"
#include "toolkit/Messages.h"
#include "toolkit/Window.h"
#include "toolkit/win32/Handles.h"

namespace toolkit {

namespace {

constexpr int kWindowsPriority[] = {
    THREAD_PRIORITY_IDLE,         THREAD_PRIORITY_LOWEST,  THREAD_PRIORITY_BELOW_NORMAL,  THREAD_PRIORITY_NORMAL,
    THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST, THREAD_PRIORITY_TIME_CRITICAL,
};
static_assert(std::size(kWindowsPriority) == tpTimeCritical + 1);

// How long a thread waits before it posts a hand-over again that the full queue of the user-interface thread
// refused.
constexpr DWORD kFullQueueRetryMilliseconds = 50;

HANDLE NewEvent(bool manualReset, bool initiallySet) {
    HANDLE event = CreateEventW(nullptr, manualReset, initiallySet, nullptr);
    if (event == nullptr) {
        throw EOutOfResources(std::string(kCannotCreateEvent));
    }
    return event;
}

}  // namespace

// Shared by the two threads. The end request and the release are manual-reset events that only the
// user-interface thread sets and resets; a hand-over is a posted message answered through an auto-reset event.
struct TThread::State {
    State()
        : ended(NewEvent(true, false)),
          released(NewEvent(true, false)),
          answered(NewEvent(false, false)),
          window([this](TMessage& message) { OnMessage(message); }),
          userInterfaceThread(GetCurrentThreadId()) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() { *alive = false; }

    bool OnUserInterfaceThread() const { return GetCurrentThreadId() == userInterfaceThread; }

    // On the thread: false when the end request came while it waited.
    bool WaitWhileHeld() const {
        HANDLE events[] = {ended.Get(), released.Get()};
        return WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0 + 1;
    }

    void OnMessage(TMessage& message) {
        if (message.Msg == kHandOverMessage) {
            OnHandOver();
            return;
        }
        window.Default(message);
    }

    // On the user-interface thread: runs the method handed over, unless the thread is ending or held.
    void OnHandOver() {
        const std::function<void()>* method = pending.exchange(nullptr, std::memory_order_acquire);
        if (method == nullptr || terminated.load()) {
            return;
        }
        if (held) {
            ran = false;
            SetEvent(answered.Get());
            return;
        }
        // The method may destroy the thread object; then nobody waits for the answer any more.
        std::shared_ptr<bool> stillAlive = alive;
        std::exception_ptr raised;
        try {
            (*method)();
        } catch (...) {
            raised = std::current_exception();
        }
        if (!*stillAlive) {
            return;
        }
        error = raised;
        ran = true;
        SetEvent(answered.Get());
    }

    KernelHandle ended;
    KernelHandle released;
    KernelHandle answered;
    TMessageWindow window;
    KernelHandle thread;
    unsigned threadId = 0;
    const DWORD userInterfaceThread;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    // Whether the user-interface thread, which alone holds and releases, holds the thread.
    bool held = true;
    // Set once, by the end request.
    std::atomic<bool> terminated{false};
    // The hand-over in progress: the method is posted by the thread, the answer set before `answered`.
    std::atomic<const std::function<void()>*> pending{nullptr};
    bool ran = false;
    std::exception_ptr error;
};

// The thread's firewall: nothing but the last resort lies behind it.
struct ThreadEntryPoint {
    static unsigned __stdcall Run(void* parameter) {
        auto* thread = static_cast<TThread*>(parameter);
        try {
            if (thread->state_->WaitWhileHeld()) {
                thread->Execute();
            }
        } catch (...) {
            LastResort(std::current_exception());
        }
        return 0;
    }
};

TThread::TThread() : state_(std::make_unique<State>()) {
    unsigned id = 0;
    uintptr_t handle = _beginthreadex(nullptr, 0, &ThreadEntryPoint::Run, this, 0, &id);
    if (handle == 0) {
        throw EThread(std::string(kCannotCreateThread) + " " + std::to_string(GetLastError()));
    }
    state_->thread.Reset(reinterpret_cast<HANDLE>(handle));
    state_->threadId = id;
}

TThread::~TThread() {
    Terminate();
    WaitFor();
}

void TThread::Hold() {
    assert(state_->OnUserInterfaceThread());
    state_->held = true;
    ResetEvent(state_->released.Get());
}

void TThread::Release() {
    assert(state_->OnUserInterfaceThread());
    state_->held = false;
    SetEvent(state_->released.Get());
}

void TThread::Terminate() {
    state_->terminated.store(true);
    SetEvent(state_->ended.Get());
}

bool TThread::Terminated() const { return state_->terminated.load(); }

void TThread::WaitFor() { WaitForSingleObject(state_->thread.Get(), INFINITE); }

void TThread::SetPriority(TThreadPriority priority) {
    SetThreadPriority(state_->thread.Get(), kWindowsPriority[priority]);
}

TThreadPriority TThread::Priority() const {
    int reported = GetThreadPriority(state_->thread.Get());
    for (int priority = tpIdle; priority <= tpTimeCritical; ++priority) {
        if (kWindowsPriority[priority] == reported) {
            return static_cast<TThreadPriority>(priority);
        }
    }
    return tpNormal;
}

std::uint32_t TThread::ThreadId() const { return state_->threadId; }

bool TThread::Sleep(std::uint32_t milliseconds) {
    return WaitForSingleObject(state_->ended.Get(), milliseconds) == WAIT_TIMEOUT;
}

void TThread::Synchronize(const std::function<void()>& method) {
    State& state = *state_;
    for (;;) {
        if (!state.WaitWhileHeld()) {
            return;
        }
        state.pending.store(&method, std::memory_order_release);
        if (!PostToWindow(state.window.Handle(), kHandOverMessage, 0, 0)) {
            if (!Sleep(kFullQueueRetryMilliseconds)) {
                return;
            }
            continue;
        }
        HANDLE events[] = {state.ended.Get(), state.answered.Get()};
        if (WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) {
            return;
        }
        if (state.ran) {
            break;
        }
    }
    if (state.error) {
        std::rethrow_exception(std::exchange(state.error, nullptr));
    }
    state.WaitWhileHeld();
}

}  // namespace toolkit
