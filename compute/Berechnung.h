#pragma once
// The computation control: every map, the main map and the dialogs' small previews alike, is computed
// by one background thread from the working copy ArbeitsEinstellungen. Starting it (KarteBerechnen),
// the thread body (one terrain pass chosen by quality and scale, then the overlay layers), the
// progress channel to the windows (FortschrittMelden), cancelling, and the hand-over at the end
// (BerechnungAbschliessen): a finished map goes to its view and its settings become the current ones,
// a cancelled one brings the earlier settings back. BerechnungLaeuft keeps a second computation from
// starting while one runs.
//
// A failure inside the computation (a data file that cannot be read, a malformed number, memory
// running out) ends it like a cancel: the hand-over still runs, the progress window closes, the
// running flag is cleared, and the message reaches the user through AusnahmeMelden on the main thread.
#include "geodata/Kacheln.h"
#include "platform/Thread.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

class TPixelGraphic;
class TPGImage;

class TBerechnungThread : public TThread {
public:
    // Created running (it starts at the main thread's next turn of its event loop), or suspended
    // until Start (KarteBerechnen, and code that drives a pass itself).
    explicit TBerechnungThread(bool createSuspended = false);
    ~TBerechnungThread() override;

protected:
    void Execute() override;
};

// Program-wide state of the computation (main thread, unless said otherwise).
extern bool BerechnungLaeuft;                   // a computation is running
extern bool Vorschau;                           // the running (or last) computation is a preview
extern std::atomic<bool> BerechnungAbgebrochen; // the running computation was cancelled
extern TBerechnungThread* BerechnungThread;     // the running thread; none when idle
extern TPGImage* ZielBild;                      // the view that receives the finished map
extern TPixelGraphic* ErgebnisBild;             // the picture being computed (owned by ZielBild after
                                                // the hand-over; freed on cancel)
extern double FortschrittProzent;               // handed from the thread to the main thread
extern std::string FortschrittText;
extern bool ErsteKarteBerechnet; // a main map has been handed over at least once
// The failure that ended the last computation, if any.
extern std::exception_ptr BerechnungsFehler;

// Computes a map into Target; MainMap False is a dialog preview. Does nothing while a computation
// runs. Returns at once for previews and the first map of a run; a main map once a map is shown
// returns when the modal progress window closes.
void KarteBerechnen(TPGImage* Target, bool MainMap);
// Cancels the running computation: the cancel flag, then the thread's terminate request.
void BerechnungAbbrechen();
void BerechnungsPrioritaetSetzen(TThreadPriority Prioritaet);
// Waits on the main thread, handling its events meanwhile, until the running computation has been
// handed over; with abbrechen it is cancelled first (the program's exit). Returns at once when none
// runs. Called from an event handled while the computation is being started, it starts the thread
// itself.
void BerechnungAbwarten(bool abbrechen);

// From the computation thread: the stage text and percentage, shown by the main thread before the
// call returns (Percent -1 changes only the text). A report that would change nothing the windows
// show (the text, the bar's rounded position, the window's percentage) is not sent.
void FortschrittMelden(TBerechnungThread& Thread, const std::string& Text, double Percent);
// What the computation thread has sent goes back to what a new computation starts from (an empty
// text at 0 %); KarteBerechnen does this itself.
void FortschrittMeldungenZuruecksetzen();
// Called on the main thread with every report that reaches it, after it is shown (diagnostics).
extern std::function<void(const std::string& Text, double Percent)> FortschrittBeobachter;
// The same for code that has no thread at hand (the tile loader); nothing without a running thread.
void FortschrittMeldenGlobal(const std::string& Text, double Percent);
// The hand-over, on the main thread once the thread has ended.
void BerechnungAbschliessen();

// The terrain pass of a quality q and a scale s (pixels per grid cell):
//   A(n, g): GelaendeProPixel with n samples and grid shading g;
//   B(r, f, n): GelaendeProKachel with tile resolution r, smoothing factor f (-1: none), n samples.
struct TGelaendePass {
    enum TArt { gpKeiner, gpProPixel, gpProKachel } Art = gpKeiner;
    int32_t Samples = 0;
    bool GitterSchattierung = false;
    TKachelAufloesung Aufloesung = kaKl;
    double Faktor = -1.0;
};
TGelaendePass GelaendePassWaehlen(int32_t Qualitaet, double s);
// Whether the pass creates the height and colour buffers (for the memory estimate).
bool PassMitPuffern(const TGelaendePass& p);

// The two passes as the thread body calls them (tests put recorders in their place).
struct TGelaendePaesse {
    void (*ProPixel)(TBerechnungThread& Thread, TPixelGraphic& Bild, int32_t Samples,
                     bool GitterSchattierung);
    void (*ProKachel)(TBerechnungThread& Thread, TPixelGraphic& Bild, TKachelAufloesung Aufloesung,
                      double Faktor, int32_t Samples);
};
extern TGelaendePaesse GelaendePaesse;
// Runs the pass chosen for the working copy's quality and scale.
void GelaendeBerechnen(TBerechnungThread& Thread, TPixelGraphic& Bild);

// The overlay layers, drawn onto the picture after an uncancelled terrain pass. The layers subsystem
// installs its driver here; until then none are drawn.
extern void (*EbenenZeichnenTreiber)(TBerechnungThread& Thread, TPixelGraphic& Bild);
void EbenenZeichnen(TBerechnungThread& Thread, TPixelGraphic& Bild);

// How many threads the per-pixel passes split their rows over: 0 = one per processor core.
extern int32_t BerechnungsKerne;
