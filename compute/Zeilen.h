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

// How the rows are handed out.
struct TZeilenArt {
    // A thread takes this many rows at once and hands them over together: rows of little work would
    // otherwise wake the calling thread for every row.
    int32_t ProAuftrag = 1;
    // When above 0, no row is begun more than Vorlauf rows ahead of the first row not yet taken by
    // nach, so that what the rows leave for nach stays bounded.
    int32_t Vorlauf = 0;
    // Runs on each thread before it takes its next rows: work for the rows to come that should hold
    // back no row already taken. A failure in it is left to the row that needs the work.
    std::function<void(int32_t arbeiter)> Zwischen;
};
// The same, telling zeile which of the threads computes the row (0..ZeilenThreads() - 1, each used by
// one thread at a time), for state that each thread keeps.
void ZeilenVerteilen(TBerechnungThread& Thread, int32_t von, int32_t bis,
                     const std::function<void(int32_t y, int32_t arbeiter)>& zeile,
                     const std::function<bool(int32_t)>& nach, const TZeilenArt& art = {});
// Rows per job for a pass whose rows are W pixels wide: about `pixel` pixels a job.
int32_t ZeilenProAuftrag(int32_t W, int32_t pixel);
// The number of threads the rows are split over (BerechnungsKerne, or one per core).
int32_t ZeilenThreads();
