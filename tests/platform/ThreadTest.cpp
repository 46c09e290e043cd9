#include "platform/Thread.h"

#include "platform/Fehler.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

// Lets the main thread handle events until the condition holds; false when it did not within the
// (generous) time.
bool AufMainThreadWarten(const std::function<bool()>& bedingung, int ms = 20000) {
    auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!bedingung()) {
        if (std::chrono::steady_clock::now() > ende) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool AufDemMainThread() {
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// A thread whose body is given as a function.
class TFunktionsThread : public TThread {
public:
    TFunktionsThread(std::function<void(TFunktionsThread&)> koerper, bool createSuspended = true,
                     std::atomic<bool>* geloescht = nullptr)
        : TThread(createSuspended), koerper_(std::move(koerper)), geloescht_(geloescht) {}
    ~TFunktionsThread() override {
        if (geloescht_) *geloescht_ = AufDemMainThread();
    }
    using TThread::Synchronize;

protected:
    void Execute() override { koerper_(*this); }

private:
    std::function<void(TFunktionsThread&)> koerper_;
    std::atomic<bool>* geloescht_;
};

TEST(Thread, SynchronizeRunsOnTheMainThreadAndReturnsItsException) {
    ASSERT_TRUE(IstHauptThread());
    std::atomic<bool> fertig{false};
    bool aufMain = false, imAufruferGefangen = false, zweiterLief = false;
    std::string meldung;
    std::thread arbeiter([&] {
        EXPECT_FALSE(IstHauptThread());
        try {
            Synchronize([&] {
                aufMain = AufDemMainThread() && IstHauptThread();
                throw EUngueltigeDatei("kaputt", "Liste.txt");
            });
        } catch (const EUngueltigeDatei& e) {
            imAufruferGefangen = true;
            meldung = e.what();
        }
        Synchronize([&] { zweiterLief = true; });
        fertig = true;
    });
    EXPECT_TRUE(AufMainThreadWarten([&] { return fertig.load(); }));
    arbeiter.join();
    EXPECT_TRUE(aufMain);
    EXPECT_TRUE(imAufruferGefangen);
    EXPECT_EQ(meldung, "Ungültige Datei: Liste.txt: kaputt");
    EXPECT_TRUE(zweiterLief);
}

TEST(Thread, SynchronizeOnTheMainThreadCallsDirectly) {
    bool gelaufen = false;
    Synchronize([&] { gelaufen = true; });
    EXPECT_TRUE(gelaufen); // at once, no event loop needed
    EXPECT_THROW(Synchronize([] { throw EIntOverflow(); }), EIntOverflow);
}

TEST(Thread, QueueRunsLaterAndReportsItsException) {
    bool gelaufen = false;
    Queue([&] { gelaufen = true; });
    EXPECT_FALSE(gelaufen);
    std::string gemeldet;
    AusnahmeBehandlerSetzen([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            gemeldet = x.what();
        }
    });
    Queue([] { throw EZeroDivide(); });
    EXPECT_TRUE(AufMainThreadWarten([&] { return gelaufen && !gemeldet.empty(); }));
    AusnahmeBehandlerSetzen(nullptr);
    EXPECT_EQ(gemeldet, "Division durch Null");
}

TEST(Thread, EndHandlerRunsOnTheMainThreadAfterExecuteAlsoAfterAnException) {
    for (bool werfen : {false, true}) {
        std::atomic<bool> executeFertig{false};
        bool endeAufMain = false, endeNachExecute = false, endeGesehen = false;
        TFunktionsThread t([&](TFunktionsThread&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            executeFertig = true;
            if (werfen) throw EUngueltigeDatei("Punktdatei");
        });
        t.OnTerminate = [&](TThread* wer) {
            endeGesehen = wer == &t;
            endeAufMain = AufDemMainThread();
            endeNachExecute = executeFertig && wer->Finished();
        };
        t.Start();
        t.WaitFor();
        EXPECT_TRUE(endeGesehen) << werfen;
        EXPECT_TRUE(endeAufMain) << werfen;
        EXPECT_TRUE(endeNachExecute) << werfen;
        EXPECT_TRUE(t.Finished());
        EXPECT_EQ(static_cast<bool>(t.FatalException), werfen);
        if (werfen) {
            EXPECT_THROW(std::rethrow_exception(t.FatalException), EUngueltigeDatei);
        }
        t.WaitFor(); // a second wait returns at once
    }
}

TEST(Thread, CreatedRunningItStartsAfterItsSettingsAndFreesItselfOnTheMainThread) {
    std::atomic<bool> geloeschtAufMain{false};
    std::atomic<bool> liefMitEinstellungen{false};
    bool endeLief = false;
    auto* t = new TFunktionsThread(
        [&](TFunktionsThread& selbst) {
            liefMitEinstellungen = selbst.FreeOnTerminate && static_cast<bool>(selbst.OnTerminate);
        },
        false, &geloeschtAufMain);
    // Set after the creation, before the thread body starts (at the next turn of the event loop).
    t->FreeOnTerminate = true;
    t->OnTerminate = [&](TThread*) { endeLief = true; };
    EXPECT_TRUE(AufMainThreadWarten([&] { return geloeschtAufMain.load(); }));
    EXPECT_TRUE(liefMitEinstellungen);
    EXPECT_TRUE(endeLief);
}

TEST(Thread, WaitForWhileTheThreadSynchronizesDoesNotHang) {
    int zaehler = 0; // main thread only
    TFunktionsThread t([&](TFunktionsThread& selbst) {
        for (int i = 0; i < 200; ++i)
            selbst.Synchronize([&] { ++zaehler; });
    });
    t.OnTerminate = [&](TThread*) { zaehler += 1000; };
    t.Start();
    t.WaitFor();
    EXPECT_EQ(zaehler, 1200);
}

TEST(Thread, TerminateIsTheCancelSignal) {
    std::atomic<int> runden{0};
    TFunktionsThread t([&](TFunktionsThread& selbst) {
        while (!selbst.Terminated()) {
            ++runden;
            selbst.Synchronize([] {});
        }
    });
    t.Start();
    EXPECT_TRUE(AufMainThreadWarten([&] { return runden.load() > 3; }));
    t.Terminate();
    t.WaitFor();
    EXPECT_TRUE(t.Finished());

    // A request before the start: the body does not run, the end handler does.
    bool liefKoerper = false, endeLief = false;
    TFunktionsThread u([&](TFunktionsThread&) { liefKoerper = true; });
    u.OnTerminate = [&](TThread*) { endeLief = true; };
    u.Terminate();
    u.Start();
    u.WaitFor();
    EXPECT_FALSE(liefKoerper);
    EXPECT_TRUE(endeLief);
}

// A thread with no members of its own, so that the base class's destructor is the one that stops
// and waits (a derived class with members must do that itself, before they go).
std::atomic<bool> ohneImKoerper{false}, ohneKoerperEnde{false};
class TThreadOhneFelder : public TThread {
public:
    TThreadOhneFelder() : TThread(true) {}

protected:
    void Execute() override {
        ohneImKoerper = true;
        while (!Terminated())
            Synchronize([] {});
        ohneKoerperEnde = true;
    }
};

TEST(Thread, DestroyingARunningThreadStopsAndWaitsForIt) {
    bool endeLief = false;
    {
        TThreadOhneFelder t;
        t.OnTerminate = [&](TThread*) { endeLief = true; };
        t.Start();
        EXPECT_TRUE(AufMainThreadWarten([&] { return ohneImKoerper.load(); }));
    }
    EXPECT_TRUE(ohneKoerperEnde);
    EXPECT_TRUE(endeLief);

    // Never started: nothing to wait for.
    {
        TFunktionsThread nie([](TFunktionsThread&) {});
    }
}

TEST(Thread, WaitingWhereItCouldNeverEndIsRefused) {
    // From a call the thread synchronises on, and from the thread itself.
    bool abgewiesen = false, selbstAbgewiesen = false, ausEndeZurueck = false;
    TFunktionsThread* zeiger = nullptr;
    TFunktionsThread t([&](TFunktionsThread& selbst) {
        selbst.Synchronize([&] {
            try {
                zeiger->WaitFor();
            } catch (const Exception&) {
                abgewiesen = true;
            }
        });
        try {
            selbst.WaitFor();
        } catch (const Exception&) {
            selbstAbgewiesen = true;
        }
    });
    zeiger = &t;
    t.OnTerminate = [&](TThread* wer) {
        wer->WaitFor(); // Execute is over: returns at once
        ausEndeZurueck = true;
    };
    t.Start();
    t.WaitFor();
    EXPECT_TRUE(abgewiesen);
    EXPECT_TRUE(selbstAbgewiesen);
    EXPECT_TRUE(ausEndeZurueck);
}

TEST(Thread, TheEndHandlerMayDeleteTheThread) {
    std::atomic<bool> geloescht{false};
    auto* t = new TFunktionsThread([](TFunktionsThread&) {}, true, &geloescht);
    t->OnTerminate = [](TThread* wer) { delete wer; };
    t->Start();
    EXPECT_TRUE(AufMainThreadWarten([&] { return geloescht.load(); }));
}

TEST(Thread, PriorityBelowNormalRaisesTheNiceValue) {
    std::atomic<bool> gesetzt{false};
    std::atomic<int> niceNachher{0};
    const int grundNice = getpriority(PRIO_PROCESS, 0); // this thread's, which the new one inherits
    TFunktionsThread t([&](TFunktionsThread&) {
        while (!gesetzt)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        niceNachher = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    });
    EXPECT_EQ(t.Priority(), TThreadPriority::tpNormal);
    t.Start();
    t.SetPriority(TThreadPriority::tpIdle);
    EXPECT_EQ(t.Priority(), TThreadPriority::tpIdle);
    gesetzt = true;
    t.WaitFor();
    EXPECT_EQ(niceNachher.load(), std::min(19, grundNice + 19));
    t.SetPriority(TThreadPriority::tpHighest); // after the end: stored, no failure
    EXPECT_EQ(t.Priority(), TThreadPriority::tpHighest);
}

// A thread that frees itself is still finishing when its end call has run, and the program may end
// just then (the batch renderer writes its picture and returns from main at once). The thread must
// be over before the application object goes, not cut off or still calling into it: the test runs
// itself as a second process whose thread lingers 300 ms after its end call while main returns.
TEST(Thread, AFreedThreadThatStillFinishesEndsBeforeTheApplication) {
    if (std::getenv("ORBI_NACHLAUF_PROZESS")) {
        ThreadNachlaufHaken = [] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            std::fprintf(stderr, "thread over\n");
        };
        // Runs once main has returned and the application object is gone.
        std::atexit([] { std::fprintf(stderr, "application gone\n"); });
        bool endeLief = false;
        auto* t = new TFunktionsThread([](TFunktionsThread&) {}, false);
        t->FreeOnTerminate = true;
        t->OnTerminate = [&](TThread*) { endeLief = true; };
        ASSERT_TRUE(AufMainThreadWarten([&] { return endeLief; }));
        return; // main returns while the thread waits in the hook
    }
    QProcess p;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert("ORBI_NACHLAUF_PROZESS", "1");
    p.setProcessEnvironment(umgebung);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(),
            {"--gtest_filter=Thread.AFreedThreadThatStillFinishesEndsBeforeTheApplication"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const std::string ausgabe = p.readAll().toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << ausgabe;
    EXPECT_EQ(p.exitCode(), 0) << ausgabe;
    EXPECT_NE(ausgabe.find("[  PASSED  ] 1 test"), std::string::npos) << ausgabe;
    const std::size_t ueber = ausgabe.find("thread over"), weg = ausgabe.find("application gone");
    ASSERT_NE(ueber, std::string::npos) << ausgabe;
    EXPECT_LT(ueber, weg) << ausgabe;
}

TEST(SuperTimer, TicksOnTheMainThreadWhileEnabled) {
    TSuperTimer timer;
    EXPECT_EQ(timer.Interval(), 50);
    EXPECT_FALSE(timer.Enabled());
    int ticks = 0;
    bool immerAufMain = true;
    QEventLoop schleife;
    timer.OnTimer = [&] {
        immerAufMain = immerAufMain && AufDemMainThread();
        if (++ticks == 3) schleife.quit();
    };
    QTimer::singleShot(10000, &schleife, &QEventLoop::quit);
    timer.SetInterval(10);
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.Enabled());
    schleife.exec();
    EXPECT_GE(ticks, 3);
    EXPECT_TRUE(immerAufMain);

    // Disabled, or with no interval: no more ticks.
    timer.SetEnabled(false);
    const int danach = ticks;
    QEventLoop warten;
    QTimer::singleShot(100, &warten, &QEventLoop::quit);
    warten.exec();
    EXPECT_EQ(ticks, danach);
    timer.SetInterval(0);
    timer.SetEnabled(true);
    QTimer::singleShot(100, &warten, &QEventLoop::quit);
    warten.exec();
    EXPECT_EQ(ticks, danach);

    // A failing tick goes to the exception handler, and the ticks go on.
    int gemeldet = 0;
    AusnahmeBehandlerSetzen([&](std::exception_ptr) { ++gemeldet; });
    timer.OnTimer = [&] {
        if (++ticks == danach + 2) schleife.quit();
        throw EOverflow();
    };
    QTimer::singleShot(10000, &schleife, &QEventLoop::quit);
    timer.SetInterval(10);
    schleife.exec();
    AusnahmeBehandlerSetzen(nullptr);
    EXPECT_GE(gemeldet, 2);
}

} // namespace
