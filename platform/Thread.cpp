// Threads, main-thread calls and the ticker over Qt.
//
// The life of a TThread. The object belongs to the main thread; Execute runs on a std::thread of its
// own, which shares only a Zustand record with the object, so that it may outlive it. Each step is
// one function:
//
//   created  --Start------------------> running   Execute, with its Synchronize calls
//   running  --Laufen-----------------> ending    Execute has returned; the end call
//                                                 EndeAufHauptThread runs on the main thread
//                                                 (OnTerminate, then FreeOnTerminate's delete) while
//                                                 the thread waits for it
//   ending   --Nachlaufen-------------> tail      the thread marks the record as over and returns;
//                                                 it calls into Qt only to wake a main thread that
//                                                 waits in Verbinden
//   tail     --Verbinden--------------> over      joined (a thread handed on: NachlaeuferVerbinden)
//
// The object may go in any state; Abbauen decides what becomes of its std::thread:
//   - deleted by the end call (FreeOnTerminate, or OnTerminate deleting it): the thread is handed to
//     the finishing threads (NachlaufUebergeben); the main thread joins them at the next start and,
//     at the latest, as the application object goes, so none of them outlives it;
//   - deleted on the thread itself (also the end call without an application object): detached;
//   - deleted anywhere else while it runs: Terminate, then Verbinden (serving its Synchronize calls).
// The object's own flags: gestartet (Start has run), imEnde (its end call is running),
// geloeschtMelder (where the end call learns that it was deleted), imAbbau (its destructor waits for
// it, so the end call must not delete it).
#include "platform/Thread.h"

#include "platform/Fehler.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>
#include <QTimer>
#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <mutex>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_THREAD__)
#define ORBI_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORBI_THREAD_SANITIZER 1
#endif
#endif
#ifdef ORBI_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

void (*ThreadNachlaufHaken)() = nullptr;

namespace {

// Qt carries a call to the main thread (and a blocking one back) through locks of its own, which
// ThreadSanitizer cannot see, as Qt is not built for it. These two tell it instead: what a thread did
// before Abgeben on a mark comes before what another does after Annehmen on it. Empty otherwise.
void Abgeben(const void* marke) {
#ifdef ORBI_THREAD_SANITIZER
    __tsan_release(const_cast<void*>(marke));
#else
    (void)marke;
#endif
}

void Annehmen(const void* marke) {
#ifdef ORBI_THREAD_SANITIZER
    __tsan_acquire(const_cast<void*>(marke));
#else
    (void)marke;
#endif
}

// A call as it is given to Qt for the main thread. Qt copies it on the calling thread and frees its
// copy on either side, so a copy marks itself once it is made, and the call takes that mark on
// arrival and gives it back when done; the copy takes it again as it goes. A caller that waits for
// the call names a mark of its own, Fertig, which the call gives last.
template <class F>
struct TUebergabe {
    TUebergabe(const void* fertig, F aufruf) : Fertig(fertig), Aufruf(std::move(aufruf)) {}
    TUebergabe(TUebergabe&& u) : Fertig(u.Fertig), Aufruf(std::move(u.Aufruf)) { Abgeben(this); }
    TUebergabe& operator=(TUebergabe&&) = delete;
    ~TUebergabe() { Annehmen(this); }
    void operator()() {
        Annehmen(this);
        Aufruf();
        const void* fertig = Fertig;
        Abgeben(this);
        if (fertig) Abgeben(fertig);
    }
    const void* Fertig;
    F Aufruf;
};

// The thread that loaded the program: the main thread while no application object exists.
const std::thread::id startThread = std::this_thread::get_id();

std::mutex behandlerSperre;
std::function<void(std::exception_ptr)> ausnahmeBehandler;

// The threads whose synchronised calls the main thread is running just now (innermost last). Only
// the main thread touches it. Waiting for one of them there could never end.
std::vector<std::thread::id> synchronisierendeThreads;

QCoreApplication* App() {
    return QCoreApplication::instance();
}

// A posted no-op wakes the main thread from its wait for events (WaitFor).
void HauptThreadWecken() {
    if (QCoreApplication* a = App())
        QMetaObject::invokeMethod(a, TUebergabe(nullptr, [] {}), Qt::QueuedConnection);
}

int NiceAbstand(TThreadPriority p) {
    switch (p) {
    case TThreadPriority::tpIdle:
        return 19;
    case TThreadPriority::tpLowest:
        return 10;
    case TThreadPriority::tpLower:
        return 5;
    default:
        return 0;
    }
}

} // namespace

bool IstHauptThread() {
    if (QCoreApplication* a = App()) return QThread::currentThread() == a->thread();
    return std::this_thread::get_id() == startThread;
}

void Synchronize(const std::function<void()>& f) {
    QCoreApplication* a = App();
    if (!a || IstHauptThread()) {
        f();
        return;
    }
    const std::thread::id aufrufer = std::this_thread::get_id();
    std::exception_ptr fehler;
    bool gelaufen = false;
    auto aufruf = [&] {
        gelaufen = true;
        synchronisierendeThreads.push_back(aufrufer);
        try {
            f();
        } catch (...) {
            fehler = std::current_exception();
        }
        synchronisierendeThreads.pop_back();
    };
    // The blocking call hands f over and back through a semaphore, so what f wrote is visible here.
    bool angenommen = QMetaObject::invokeMethod(a, TUebergabe(&fehler, aufruf), Qt::BlockingQueuedConnection);
    Annehmen(&fehler);
    // A call that the application dropped unrun (it was shutting down) releases us as well.
    if (!angenommen || !gelaufen) throw Exception("Der Hauptthread nimmt keine Aufrufe mehr an");
    if (fehler) std::rethrow_exception(fehler);
}

void Queue(const std::function<void()>& f) {
    auto aufruf = [f] {
        try {
            f();
        } catch (...) {
            AusnahmeMelden(std::current_exception());
        }
    };
    QCoreApplication* a = App();
    if (!a) {
        aufruf();
        return;
    }
    QMetaObject::invokeMethod(a, TUebergabe(nullptr, aufruf), Qt::QueuedConnection);
}

void ProcessMessages() {
    QCoreApplication::processEvents();
}

int32_t KernAnzahl(int32_t Einstellung) {
    if (Einstellung > 0) return Einstellung;
    return int32_t(std::max(1u, std::thread::hardware_concurrency()));
}

std::string AusnahmeText(std::exception_ptr fehler) {
    try {
        std::rethrow_exception(fehler);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unbekannte Ausnahme";
    }
}

void AusnahmeBehandlerSetzen(std::function<void(std::exception_ptr)> behandler) {
    std::lock_guard<std::mutex> sperre(behandlerSperre);
    ausnahmeBehandler = std::move(behandler);
}

void AusnahmeMelden(std::exception_ptr fehler) {
    if (!fehler) return;
    std::function<void(std::exception_ptr)> behandler;
    {
        std::lock_guard<std::mutex> sperre(behandlerSperre);
        behandler = ausnahmeBehandler;
    }
    if (behandler) {
        try {
            behandler(fehler);
            return;
        } catch (...) {
            // A failing handler must not take the program down; fall back to the error output.
        }
    }
    qWarning("%s", AusnahmeText(fehler).c_str());
}

// ---------------------------------------------------------------------------------------------------

namespace {
// What the running thread shares with its object.
struct Zustand {
    std::atomic<bool> beendet{false}; // the tail has run; set under sperre
    std::mutex sperre;                // guards beendet's writing and everything below
    bool wartet = false;              // the main thread waits in Verbinden and wants to be woken
    std::thread::id id;               // the running thread, set by itself (the std::thread later)
    pid_t tid = 0;                    // the kernel's id of the running thread, 0 before its start
    int grundNice = 0;                // the nice value it started with
    int gesetztNice = 0;              // the nice value it has now
};

// The object a pending automatic start refers to; the destructor empties it.
struct StartAnker {
    std::mutex sperre;
    TThread* thread = nullptr;
};

// Threads whose objects went in their end call, finishing their tail.
struct TNachlauf {
    std::thread faden;
    std::shared_ptr<Zustand> zustand;
};
std::mutex nachlaufSperre;
// Never destroyed: a thread left in it at the process's end must not take the program down.
std::vector<TNachlauf>& Nachlaeufer() {
    static auto* liste = new std::vector<TNachlauf>;
    return *liste;
}
// The application object that the post routine below was registered with.
std::atomic<QCoreApplication*> nachlaufAngemeldet{nullptr};

// Joins the finishing threads whose tail is over, or all of them. Their tails wait for nobody, so
// the join is short.
void NachlaeuferVerbinden(bool alle) {
    std::vector<TNachlauf> fertig;
    {
        std::lock_guard<std::mutex> sperre(nachlaufSperre);
        auto& liste = Nachlaeufer();
        for (auto it = liste.begin(); it != liste.end();) {
            if (alle || it->zustand->beendet.load()) {
                fertig.push_back(std::move(*it));
                it = liste.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (TNachlauf& n : fertig)
        n.faden.join();
}

void AlleNachlaeuferVerbinden() {
    NachlaeuferVerbinden(true);
}

void NachlaufUebergeben(std::thread faden, std::shared_ptr<Zustand> zustand) {
    QCoreApplication* a = App();
    if (a && nachlaufAngemeldet.exchange(a) != a) qAddPostRoutine(&AlleNachlaeuferVerbinden);
    std::lock_guard<std::mutex> sperre(nachlaufSperre);
    Nachlaeufer().push_back({std::move(faden), std::move(zustand)});
}

// The tail, on the thread after its end call: the object may be gone.
void Nachlaufen(Zustand& z) {
    if (ThreadNachlaufHaken) ThreadNachlaufHaken();
    bool wecken = false;
    {
        // The kernel hands the id on to other threads: no priority change may reach them.
        std::lock_guard<std::mutex> sperre(z.sperre);
        z.tid = 0;
        z.beendet.store(true);
        wecken = z.wartet;
    }
    // A main thread in Verbinden joins this thread next, so the application outlives this call.
    if (wecken) HauptThreadWecken();
}

void NiceSetzen(Zustand& z, TThreadPriority p) {
    // Caller holds z.sperre. Failures (no privilege to raise again) leave it as it is.
    if (z.tid == 0) return;
    int ziel = std::min(19, z.grundNice + NiceAbstand(p));
    if (ziel == z.gesetztNice) return;
    if (::setpriority(PRIO_PROCESS, static_cast<id_t>(z.tid), ziel) == 0) z.gesetztNice = ziel;
}

bool ImThread(Zustand& z) {
    std::lock_guard<std::mutex> sperre(z.sperre);
    return z.id == std::this_thread::get_id();
}
} // namespace

struct TThread::Innen {
    std::thread faden;
    std::shared_ptr<Zustand> zustand = std::make_shared<Zustand>();
    std::shared_ptr<StartAnker> anker;
    bool gestartet = false;
    // Main-thread state of the end call: it is running, and where to note that the object went.
    bool imEnde = false;
    bool* geloeschtMelder = nullptr;
    bool imAbbau = false;
};

TThread::TThread(bool createSuspended) : innen_(std::make_unique<Innen>()) {
    if (createSuspended) return;
    if (!App()) return; // no event loop to start it from: Start() does
    innen_->anker = std::make_shared<StartAnker>();
    innen_->anker->thread = this;
    std::weak_ptr<StartAnker> anker = innen_->anker;
    Queue([anker] {
        if (auto a = anker.lock()) {
            std::lock_guard<std::mutex> sperre(a->sperre);
            if (a->thread) a->thread->Start();
        }
    });
}

TThread::~TThread() {
    if (innen_->geloeschtMelder) *innen_->geloeschtMelder = true;
    if (innen_->anker) {
        std::lock_guard<std::mutex> sperre(innen_->anker->sperre);
        innen_->anker->thread = nullptr;
    }
    Abbauen();
}

void TThread::Abbauen() {
    if (!innen_->faden.joinable()) return;
    if (ImThread(*innen_->zustand)) {
        innen_->faden.detach();
        return;
    }
    if (innen_->imEnde) {
        NachlaufUebergeben(std::move(innen_->faden), innen_->zustand);
        return;
    }
    const auto& s = synchronisierendeThreads;
    if (IstHauptThread() && std::find(s.begin(), s.end(), innen_->faden.get_id()) != s.end())
        qFatal("Ein Thread wird gelöscht, während er auf den Hauptthread wartet");
    innen_->imAbbau = true;
    Terminate();
    Verbinden();
}

void TThread::SetPriority(TThreadPriority p) {
    Zustand& z = *innen_->zustand;
    std::lock_guard<std::mutex> sperre(z.sperre);
    priority_.store(p);
    NiceSetzen(z, p);
}

void TThread::Start() {
    if (innen_->gestartet) return;
    innen_->gestartet = true;
    NachlaeuferVerbinden(false);
    std::shared_ptr<Zustand> z = innen_->zustand;
    innen_->faden = std::thread([this, z] {
        {
            std::lock_guard<std::mutex> sperre(z->sperre);
            z->id = std::this_thread::get_id();
            z->tid = ::gettid();
            errno = 0;
            int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(z->tid));
            z->grundNice = errno == 0 ? nice : 0;
            z->gesetztNice = z->grundNice;
            NiceSetzen(*z, priority_.load());
        }
        Laufen();
        Nachlaufen(*z);
    });
}

void TThread::Laufen() {
    try {
        if (!Terminated()) Execute();
    } catch (...) {
        FatalException = std::current_exception();
    }
    finished_.store(true);
    if (!OnTerminate && !FreeOnTerminate) return;
    // The end call: the thread waits until the main thread has run it. It may delete the object, so
    // nothing after it touches the object.
    try {
        ::Synchronize([this] { EndeAufHauptThread(); });
    } catch (...) {
        qWarning("Ende eines Threads: %s", AusnahmeText(std::current_exception()).c_str());
    }
}

void TThread::EndeAufHauptThread() {
    bool geloescht = false;
    innen_->geloeschtMelder = &geloescht;
    innen_->imEnde = true;
    if (OnTerminate) {
        try {
            OnTerminate(this);
        } catch (...) {
            AusnahmeMelden(std::current_exception());
        }
    }
    if (geloescht) return; // the end handler deleted the thread
    innen_->geloeschtMelder = nullptr;
    if (FreeOnTerminate && !innen_->imAbbau) {
        delete this; // imEnde still set: the destructor hands the thread on to finish by itself
        return;
    }
    innen_->imEnde = false;
}

void TThread::Verbinden() {
    // On the main thread the thread's Synchronize calls are served until its tail is over, so that
    // the join below is short; elsewhere the join itself waits.
    if (IstHauptThread() && App()) {
        Zustand& z = *innen_->zustand;
        {
            std::lock_guard<std::mutex> sperre(z.sperre);
            z.wartet = true;
        }
        while (!z.beendet.load()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::ExcludeUserInputEvents |
                                            QEventLoop::WaitForMoreEvents);
        }
        std::lock_guard<std::mutex> sperre(z.sperre);
        z.wartet = false;
    }
    innen_->faden.join();
}

void TThread::WaitFor() {
    if (!innen_->gestartet) {
        if (!innen_->anker) return; // suspended and never started: nothing to wait for
        Start();                    // its automatic start is still pending
    }
    if (ImThread(*innen_->zustand)) throw Exception("Ein Thread kann nicht auf sich selbst warten");
    if (innen_->imEnde) return; // from the end handler: Execute is over, the thread waits for us
    if (!innen_->faden.joinable()) return;
    const std::thread::id id = innen_->faden.get_id();
    const auto& s = synchronisierendeThreads;
    if (IstHauptThread() && std::find(s.begin(), s.end(), id) != s.end())
        throw Exception("Ein Thread kann nicht erwartet werden, während er auf den Hauptthread wartet");
    Verbinden();
}

// ---------------------------------------------------------------------------------------------------

TSuperTimer::TSuperTimer() : timer_(std::make_unique<QTimer>()) {
    timer_->setInterval(interval_);
    QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] {
        if (!OnTimer) return;
        try {
            OnTimer();
        } catch (...) {
            AusnahmeMelden(std::current_exception());
        }
    });
}

TSuperTimer::~TSuperTimer() = default;

void TSuperTimer::SetEnabled(bool an) {
    enabled_ = an;
    Anpassen();
}

void TSuperTimer::SetInterval(int ms) {
    interval_ = ms;
    Anpassen();
}

void TSuperTimer::Anpassen() {
    if (interval_ > 0) timer_->setInterval(interval_);
    bool laufen = enabled_ && interval_ > 0;
    if (laufen && !timer_->isActive()) timer_->start();
    if (!laufen && timer_->isActive()) timer_->stop();
}
