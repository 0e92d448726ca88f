// The thread class: created held, an end request, priority, a hand-over to the user-interface thread, hold and
// release.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace toolkit {

enum TThreadPriority : std::uint8_t { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// A thread whose body is Execute. It is made and controlled from the user-interface thread, the one that
// creates it. It starts held: Execute begins at the first Release.
//
// Holding is built from events, not from suspending the thread (which could stop it inside a lock of the heap),
// so a held thread stops at the next place where it waits for the toolkit: before Execute begins, on the way
// into a hand-over and on the way back from one. Time goes on meanwhile: a sleep under way keeps its end. A hold
// followed by a release before the thread reaches such a place leaves it exactly where it was, and neither holds
// nor releases add up.
//
// A derived class ends the thread in its own destructor (Terminate, then WaitFor), before its parts are gone.
class TThread {
public:
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;
    virtual ~TThread();

    void Hold();
    void Release();

    // The end request: frees the thread from whatever it waits on, a sleep, a hold or a hand-over, and drops a
    // hand-over that was not yet taken up.
    void Terminate();
    bool Terminated() const;
    // Waits until the thread has ended; only after Terminate, or when Execute ends by itself.
    void WaitFor();

    // Takes effect at once, in whatever state the thread is.
    void SetPriority(TThreadPriority priority);
    // The priority the system reports for the thread.
    TThreadPriority Priority() const;
    std::uint32_t ThreadId() const;

protected:
    TThread();

    // The thread's body. An exception that leaves it goes to the last resort, which ends the program.
    virtual void Execute() = 0;

    // Sleeps that many milliseconds (4294967295: without end); only the end request cuts it short, and then the
    // result is false.
    bool Sleep(std::uint32_t milliseconds);

    // Hands method over to the user-interface thread, which runs it the next time it takes messages, also in the
    // loop of a menu, a message box or a modal window, and waits until it has run. An exception that method
    // raises is raised again here. After the end request the method is not run. A hand-over that the
    // user-interface thread takes up while the thread is held is not run then: it waits for the release.
    void Synchronize(const std::function<void()>& method);

private:
    friend struct ThreadEntryPoint;
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace toolkit
