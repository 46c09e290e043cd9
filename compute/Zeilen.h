#pragma once
// The rows of a pass split over the processor cores. Each row is computed on its own by one thread
// (zeile); the calling thread takes the rows in order once each is done (nach: progress report and
// cancel test) and stops at the first row for which nach returns False, so that reports, cancel and
// failures come exactly as in a pass that computes its rows one after the other. Rows after the
// stopping row may have been computed meanwhile.
#include <cstdint>
#include <functional>

class TBerechnungThread;

// Rows von..bis. A failure of a row reaches the caller when its turn comes.
void ZeilenVerteilen(TBerechnungThread& Thread, int32_t von, int32_t bis,
                     const std::function<void(int32_t)>& zeile, const std::function<bool(int32_t)>& nach);
// The number of threads the rows are split over (BerechnungsKerne, or one per core).
int32_t ZeilenThreads();
