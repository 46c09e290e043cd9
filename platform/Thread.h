#pragma once
// Threads with an Execute to override, an end handler and FreeOnTerminate, main-thread synchronisation
// and the 50 ms ticker, over Qt.
// The main thread is the thread of the application object; without one, the thread that loaded the
// program counts as the main thread and synchronised calls run directly where they are made.
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

class QTimer;

enum class TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest };

// Runs f on the main thread and waits until it has run (a blocking queued call). On the main thread
// itself f is called directly. An exception from f is caught on the main thread and raised again in
// the caller. When the main thread no longer takes calls (the application is gone), raises Exception.
void Synchronize(const std::function<void()>& f);
// Queues f to run on the main thread later and returns at once. An exception from f goes to
// AusnahmeMelden.
void Queue(const std::function<void()>& f);
bool IstHauptThread();
// Lets the main thread handle waiting events.
void ProcessMessages();

// The one place for exceptions that leave main-thread code with no caller to take them: a queued
// call, a thread's end handler, a timer tick. The shell sets the handler (a message box); without one
// the message goes to the error output.
void AusnahmeBehandlerSetzen(std::function<void(std::exception_ptr)> behandler);
void AusnahmeMelden(std::exception_ptr fehler);
// The message of an exception ("Unbekannte Ausnahme" for one that is no std::exception).
std::string AusnahmeText(std::exception_ptr fehler);

// The number of threads a parallel task runs on: the setting when it is above 0, else one per core.
int32_t KernAnzahl(int32_t Einstellung);

// Tests only: called on a thread after its end call has run, just before the thread itself ends (a
// delay put here widens the window in which the program may be ending meanwhile).
extern void (*ThreadNachlaufHaken)();

class TThread {
public:
    // createSuspended False: the thread starts by itself at the main thread's next turn of its event
    // loop, so that the creator can still set FreeOnTerminate, OnTerminate and the priority before
    // Execute begins (a constructor cannot start the thread itself: the derived part is not built
    // yet). Start() starts it at once.
    explicit TThread(bool createSuspended);
    // A thread still running is asked to terminate and waited for (WaitFor). A derived class whose
    // Execute uses its own members must do that in its own destructor, before they go.
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    // Starts Execute on a thread of its own; a second call does nothing.
    void Start();
    // Asks the thread to stop; Execute tests Terminated() at its own points. Execute does not run at
    // all when the request comes before the start.
    void Terminate() { terminated_.store(true); }
    bool Terminated() const { return terminated_.load(); }
    // Execute has ended (the end handler may still be to come).
    bool Finished() const { return finished_.load(); }
    // Waits until the thread has ended, end handler included. On the main thread it keeps handling
    // events meanwhile (not user input), so that the thread's Synchronize calls still run; called
    // from inside the thread's own end handler it returns at once. Raises Exception where waiting
    // could never end: called from the thread itself, or from a call the thread is synchronising on.
    void WaitFor();

    // The scheduling priority; below tpNormal the thread runs with a higher nice value, above it as
    // normal (raising needs privileges a desktop program has not). May be set while it runs.
    TThreadPriority Priority() const { return priority_.load(); }
    void SetPriority(TThreadPriority p);

    // Deleted on the main thread after OnTerminate has run. Its thread then finishes by itself; it
    // is joined before the application object goes.
    bool FreeOnTerminate = false;
    // Called on the main thread once Execute has ended (also when it ended with an exception); the
    // thread waits for it. When the thread is being destroyed while it runs, the handler still runs
    // and must then use only the TThread part of its argument.
    std::function<void(TThread*)> OnTerminate;
    // The exception that ended Execute, if any.
    std::exception_ptr FatalException;

    // Synchronize on behalf of this thread.
    void Synchronize(const std::function<void()>& f) { ::Synchronize(f); }

protected:
    virtual void Execute() = 0;

private:
    struct Innen;
    std::unique_ptr<Innen> innen_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    std::atomic<TThreadPriority> priority_{TThreadPriority::tpNormal};
    void Laufen();
    void EndeAufHauptThread();
    void Abbauen();
    void Verbinden();
};

// The 50 ms ticker in place of the thread timer component: OnTimer runs on the main thread every
// Interval milliseconds while Enabled (disabled at creation). An interval of 0 or less gives no ticks.
// Create it on the main thread.
class TSuperTimer {
public:
    TSuperTimer();
    ~TSuperTimer();
    TSuperTimer(const TSuperTimer&) = delete;
    TSuperTimer& operator=(const TSuperTimer&) = delete;

    void SetEnabled(bool an);
    bool Enabled() const { return enabled_; }
    void SetInterval(int ms);
    int Interval() const { return interval_; }
    std::function<void()> OnTimer;

private:
    std::unique_ptr<QTimer> timer_;
    bool enabled_ = false;
    int interval_ = 50;
    void Anpassen();
};
