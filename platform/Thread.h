#pragma once
// Threads of the class library's shape, main-thread synchronisation and the 50 ms ticker, over Qt.
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>

class QTimer;

enum class TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest };

// Runs f on the main thread and waits until it has run (a blocking queued call). On the main thread
// itself f is called directly. Exceptions from f are passed back to the caller.
void Synchronize(const std::function<void()>& f);
// Queues f to run on the main thread later and returns at once.
void Queue(const std::function<void()>& f);
bool IstHauptThread();
// Lets the main thread handle waiting events (the class library's ProcessMessages).
void ProcessMessages();

class TThread {
public:
    explicit TThread(bool createSuspended);
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    void Start();
    // Asks the thread to stop; Execute tests Terminated() at its own points.
    void Terminate() { terminated_.store(true); }
    bool Terminated() const { return terminated_.load(); }
    bool Finished() const { return finished_.load(); }
    // Waits for the end of Execute while the main thread keeps handling its events (so that the
    // thread's Synchronize calls still run); never called from the thread itself.
    void WaitFor();

    TThreadPriority Priority = TThreadPriority::tpNormal;
    // Deleted on the main thread after OnTerminate has run.
    bool FreeOnTerminate = false;
    // Called on the main thread once Execute has ended (also when it ended with an exception).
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
    void Laufen();
};

// The 50 ms ticker in place of the thread timer component: OnTimer runs on the main thread every
// Interval milliseconds while Enabled.
class TSuperTimer {
public:
    TSuperTimer();
    ~TSuperTimer();
    TSuperTimer(const TSuperTimer&) = delete;
    TSuperTimer& operator=(const TSuperTimer&) = delete;

    void SetEnabled(bool an);
    bool Enabled() const;
    void SetInterval(int ms);
    int Interval() const;
    std::function<void()> OnTimer;

private:
    std::unique_ptr<QTimer> timer_;
};
