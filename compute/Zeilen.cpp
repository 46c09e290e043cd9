#include "compute/Zeilen.h"

#include "compute/Berechnung.h"
#include "platform/Thread.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

namespace {

enum : uint8_t { zOffen, zFertig, zFehler };

struct TVerteilung {
    int32_t von, bis;
    const std::function<void(int32_t, int32_t)>& zeile;
    const TZeilenArt& art;
    int32_t proAuftrag, vorlauf; // at least one job ahead
    TBerechnungThread& thread;
    std::atomic<int32_t> naechste;
    std::atomic<int32_t> uebergeben; // the first row that nach has not taken yet
    std::atomic<bool> halt{false};   // no further rows are taken
    std::atomic<bool> ende{false};   // the caller takes no more rows: rows taken need not be finished
    std::unique_ptr<std::atomic<uint8_t>[]> zustand;
    std::unique_ptr<std::exception_ptr[]> fehler;

    TVerteilung(int32_t v, int32_t b, const std::function<void(int32_t, int32_t)>& z, const TZeilenArt& a,
                TBerechnungThread& t)
        : von(v), bis(b), zeile(z), art(a), proAuftrag(std::max(1, a.ProAuftrag)),
          vorlauf(a.Vorlauf > 0 ? std::max(a.Vorlauf, proAuftrag) : 0), thread(t), naechste(v), uebergeben(v),
          zustand(std::make_unique<std::atomic<uint8_t>[]>(std::size_t(b - v + 1))),
          fehler(std::make_unique<std::exception_ptr[]>(std::size_t(b - v + 1))) {}

    void Beenden() {
        halt.store(true);
        ende.store(true);
        // A helper waiting for its turn waits for the value to change.
        uebergeben.store(INT32_MAX);
        uebergeben.notify_all();
    }
};

void Zwischendurch(const TZeilenArt& art, int32_t arbeiter) {
    if (!art.Zwischen) return;
    try {
        art.Zwischen(arbeiter);
    } catch (...) {
        // Work for rows to come only: the row that needs it meets the failure itself.
    }
}

// One helper thread: takes the next rows until none are left or the pass stops. Rows are taken in
// order, so every row before a taken one has been taken too and will be finished.
class TZeilenArbeiter : public TThread {
public:
    TZeilenArbeiter(TVerteilung& v, int32_t nummer) : TThread(true), v_(v), nummer_(nummer) {
        SetPriority(v.thread.Priority());
    }
    ~TZeilenArbeiter() override { WaitFor(); }

protected:
    void Execute() override {
        const int32_t n = v_.proAuftrag;
        for (bool erste = true; !v_.halt.load(std::memory_order_relaxed); erste = false) {
            if (!erste) {
                Zwischendurch(v_.art, nummer_);
                if (v_.halt.load()) break;
            }
            const int32_t von = v_.naechste.fetch_add(n);
            if (von > v_.bis) break;
            const int32_t bis = int32_t(std::min<int64_t>(int64_t(von) + n - 1, v_.bis));
            if (v_.vorlauf > 0 && !Abwarten(bis)) break;
            // The computation thread's priority (idle while the application is minimised).
            const TThreadPriority p = v_.thread.Priority();
            if (p != Priority()) SetPriority(p);
            int32_t y = von;
            uint8_t ergebnis = zFertig;
            try {
                for (; y <= bis; ++y)
                    v_.zeile(y, nummer_);
            } catch (...) {
                v_.fehler[std::size_t(y - v_.von)] = std::current_exception();
                ergebnis = zFehler;
                v_.halt.store(true);
            }
            // The rows before a failing one are done; those after it are never reached.
            const int32_t letzte = ergebnis == zFertig ? bis : y;
            for (int32_t r = von; r <= letzte; ++r)
                v_.zustand[std::size_t(r - v_.von)].store(r == y && ergebnis == zFehler ? zFehler : zFertig,
                                                          std::memory_order_release);
            v_.zustand[std::size_t(von - v_.von)].notify_all();
        }
    }

private:
    // Waits until row y lies within the run-ahead of the rows taken; False when the caller takes no
    // more rows. (After a failure of a later row, the rows before it are still finished.)
    bool Abwarten(int32_t y) {
        for (;;) {
            if (v_.ende.load()) return false;
            const int32_t u = v_.uebergeben.load();
            if (int64_t(y) < int64_t(u) + v_.vorlauf) return true;
            v_.uebergeben.wait(u);
        }
    }

    TVerteilung& v_;
    int32_t nummer_;
};

} // namespace

int32_t ZeilenThreads() {
    return KernAnzahl(BerechnungsKerne);
}

int32_t ZeilenProAuftrag(int32_t W, int32_t pixel) {
    return std::max<int32_t>(1, pixel / std::max<int32_t>(W, 1));
}

void ZeilenVerteilen(TBerechnungThread& Thread, int32_t von, int32_t bis,
                     const std::function<void(int32_t)>& zeile, const std::function<bool(int32_t)>& nach) {
    ZeilenVerteilen(
        Thread, von, bis, [&zeile](int32_t y, int32_t) { zeile(y); }, nach);
}

void ZeilenVerteilen(TBerechnungThread& Thread, int32_t von, int32_t bis,
                     const std::function<void(int32_t, int32_t)>& zeile,
                     const std::function<bool(int32_t)>& nach, const TZeilenArt& art) {
    if (bis < von) return;
    const int32_t threads = std::min<int64_t>(ZeilenThreads(), int64_t(bis) - von + 1);
    if (threads <= 1) {
        for (int32_t y = von; y <= bis; ++y) {
            if (y > von) Zwischendurch(art, 0);
            zeile(y, 0);
            if (!nach(y)) return;
        }
        return;
    }

    TVerteilung v(von, bis, zeile, art, Thread);
    std::vector<std::unique_ptr<TZeilenArbeiter>> arbeiter;
    // Whichever way the pass ends, the helpers stop after their current rows and are waited for.
    struct THalt {
        TVerteilung& v;
        std::vector<std::unique_ptr<TZeilenArbeiter>>& a;
        ~THalt() {
            v.Beenden();
            a.clear();
        }
    } halt{v, arbeiter};
    for (int32_t i = 0; i < threads; ++i) {
        arbeiter.push_back(std::make_unique<TZeilenArbeiter>(v, i));
        arbeiter.back()->Start();
    }
    for (int32_t y = von; y <= bis; ++y) {
        std::atomic<uint8_t>& z = v.zustand[std::size_t(y - von)];
        uint8_t s;
        while ((s = z.load(std::memory_order_acquire)) == zOffen) {
            // A job's rows are handed over together, and its first row tells.
            const int32_t n = v.proAuftrag;
            std::atomic<uint8_t>& erste = v.zustand[std::size_t(von + (y - von) / n * n - von)];
            if (&erste == &z || erste.load(std::memory_order_acquire) == zOffen)
                erste.wait(zOffen, std::memory_order_acquire);
        }
        if (s == zFehler) std::rethrow_exception(v.fehler[std::size_t(y - von)]);
        if (!nach(y)) return;
        if (v.vorlauf > 0) {
            v.uebergeben.store(y + 1);
            v.uebergeben.notify_all();
        }
    }
}
