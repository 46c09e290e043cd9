#include "tools/Raster.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

void ParallelZeilen(int anzahl, const std::function<void(int von, int bis)>& fn) {
    if (anzahl <= 0) return;
    int kerne = int(std::max(1u, std::thread::hardware_concurrency()));
    int bloecke = std::min(anzahl, std::min(kerne, 32));
    if (bloecke == 1) {
        fn(0, anzahl);
        return;
    }
    std::vector<std::thread> faeden;
    std::vector<std::exception_ptr> fehler(static_cast<std::size_t>(bloecke));
    for (int b = 0; b < bloecke; ++b) {
        int von = int(int64_t(anzahl) * b / bloecke);
        int bis = int(int64_t(anzahl) * (b + 1) / bloecke);
        faeden.emplace_back([&, von, bis, b] {
            try {
                fn(von, bis);
            } catch (...) {
                fehler[std::size_t(b)] = std::current_exception();
            }
        });
    }
    for (auto& f : faeden)
        f.join();
    for (auto& e : fehler)
        if (e) std::rethrow_exception(e);
}

void ParallelJe(int von, int bis, const std::function<void(int i)>& fn) {
    std::atomic<int> naechste{von};
    ParallelZeilen(std::max(0, bis - von), [&](int, int) {
        for (int i; (i = naechste++) < bis;)
            fn(i);
    });
}
