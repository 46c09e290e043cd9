#include "compute/Zeilen.h"

#include "compute/Berechnung.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

namespace {

enum : uint8_t { zOffen, zFertig, zFehler };

struct TVerteilung {
    int32_t von, bis;
    const std::function<void(int32_t)>& zeile;
    TBerechnungThread& thread;
    std::atomic<int32_t> naechste;
    std::atomic<bool> halt{false};
    std::unique_ptr<std::atomic<uint8_t>[]> zustand;
    std::unique_ptr<std::exception_ptr[]> fehler;

    TVerteilung(int32_t v, int32_t b, const std::function<void(int32_t)>& z, TBerechnungThread& t)
        : von(v), bis(b), zeile(z), thread(t), naechste(v),
          zustand(std::make_unique<std::atomic<uint8_t>[]>(std::size_t(b - v + 1))),
          fehler(std::make_unique<std::exception_ptr[]>(std::size_t(b - v + 1))) {}
};

// One helper thread: takes the next row until none is left or the pass stops. Rows are taken in
// order, so every row before a taken one has been taken too and will be finished.
class TZeilenArbeiter : public TThread {
public:
    explicit TZeilenArbeiter(TVerteilung& v) : TThread(true), v_(v) { SetPriority(v.thread.Priority()); }
    ~TZeilenArbeiter() override { WaitFor(); }

protected:
    void Execute() override {
        while (!v_.halt.load(std::memory_order_relaxed)) {
            const int32_t y = v_.naechste.fetch_add(1);
            if (y > v_.bis) break;
            // The computation thread's priority (idle while the application is minimised).
            const TThreadPriority p = v_.thread.Priority();
            if (p != Priority()) SetPriority(p);
            uint8_t ergebnis = zFertig;
            try {
                v_.zeile(y);
            } catch (...) {
                v_.fehler[std::size_t(y - v_.von)] = std::current_exception();
                ergebnis = zFehler;
                v_.halt.store(true);
            }
            std::atomic<uint8_t>& z = v_.zustand[std::size_t(y - v_.von)];
            z.store(ergebnis, std::memory_order_release);
            z.notify_all();
        }
    }

private:
    TVerteilung& v_;
};

} // namespace

int32_t ZeilenThreads() {
    if (BerechnungsKerne > 0) return BerechnungsKerne;
    return int32_t(std::max(1u, std::thread::hardware_concurrency()));
}

void ZeilenVerteilen(TBerechnungThread& Thread, int32_t von, int32_t bis,
                     const std::function<void(int32_t)>& zeile, const std::function<bool(int32_t)>& nach) {
    if (bis < von) return;
    const int32_t threads = std::min<int64_t>(ZeilenThreads(), int64_t(bis) - von + 1);
    if (threads <= 1) {
        for (int32_t y = von; y <= bis; ++y) {
            zeile(y);
            if (!nach(y)) return;
        }
        return;
    }

    TVerteilung v(von, bis, zeile, Thread);
    std::vector<std::unique_ptr<TZeilenArbeiter>> arbeiter;
    // Whichever way the pass ends, the helpers stop after their current row and are waited for.
    struct THalt {
        TVerteilung& v;
        std::vector<std::unique_ptr<TZeilenArbeiter>>& a;
        ~THalt() {
            v.halt.store(true);
            a.clear();
        }
    } halt{v, arbeiter};
    for (int32_t i = 0; i < threads; ++i) {
        arbeiter.push_back(std::make_unique<TZeilenArbeiter>(v));
        arbeiter.back()->Start();
    }
    for (int32_t y = von; y <= bis; ++y) {
        std::atomic<uint8_t>& z = v.zustand[std::size_t(y - von)];
        uint8_t s;
        while ((s = z.load(std::memory_order_acquire)) == zOffen)
            z.wait(zOffen, std::memory_order_acquire);
        if (s == zFehler) std::rethrow_exception(v.fehler[std::size_t(y - von)]);
        if (!nach(y)) return;
    }
}
