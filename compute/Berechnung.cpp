#include "compute/Berechnung.h"

#include "compute/Farben.h"
#include "compute/FensterHaken.h"
#include "compute/GelaendeKachel.h"
#include "compute/GelaendePixel.h"
#include "compute/KartenZeichnenInfo.h"
#include "compute/Puffer.h"
#include "compute/RandMaske.h"
#include "geodata/Fortschritt.h"
#include "model/Ausschnitt.h"
#include "model/Hilfen.h"
#include "model/Kartenmitte.h"
#include "model/Zustand.h"
#include "platform/Arith.h"
#include "platform/PGImage.h"
#include "platform/PixelGraphic.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <cstring>
#include <memory>

TFensterHaken FensterHaken;

bool BerechnungLaeuft = false;
bool Vorschau = false;
std::atomic<bool> BerechnungAbgebrochen{false};
TBerechnungThread* BerechnungThread = nullptr;
TPGImage* ZielBild = nullptr;
TPixelGraphic* ErgebnisBild = nullptr;
double FortschrittProzent = 0;
std::string FortschrittText;
bool ErsteKarteBerechnet = false;
std::exception_ptr BerechnungsFehler;
TGelaendePaesse GelaendePaesse = {&GelaendeProPixel, &GelaendeProKachel};
void (*EbenenZeichnenTreiber)(TBerechnungThread& Thread, TPixelGraphic& Bild) = nullptr;
int32_t BerechnungsKerne = 0;
std::function<void(const std::string& Text, double Percent)> FortschrittBeobachter;

namespace {

// What the windows show of the progress, as the computation thread last sent it: the stage text,
// the bar's position and the window's percentage.
struct TAngezeigt {
    std::string Text;
    int32_t Balken = 0;
    std::string Anzeige;
    bool operator==(const TAngezeigt&) const = default;
};
TAngezeigt gesendet;

void FortschrittUebertragen() {
    FortschrittSetzen(FortschrittText, FortschrittProzent);
    HakenRufen(FortschrittBeobachter, FortschrittText, FortschrittProzent);
}

void GeodatenMelden(const std::string& Text, int32_t Prozent) {
    FortschrittMeldenGlobal(Text, Prozent);
}

void ThreadBeendet(TThread*) {
    BerechnungAbschliessen();
}

// Counts the computations started, so that a start can tell whether its own computation is still
// the running one after events were handled in the middle of it.
uint64_t BerechnungsNummer = 0;

} // namespace

TBerechnungThread::TBerechnungThread(bool createSuspended) : TThread(createSuspended) {}

TBerechnungThread::~TBerechnungThread() = default;

void TBerechnungThread::Execute() {
    const TKartenEinstellungen& e = ArbeitsEinstellungen;
    BereichZuruecksetzen();
    RandMaskeLeeren(e.Hoehe);
    FarbPufferPruefen();
    const TGelaendePass pass = GelaendePassWaehlen(e.Qualitaet, PixelsPerGridCell(e));
    KartenSpeicherPruefen(e.Breite, e.Hoehe, PassMitPuffern(pass));
    ErgebnisBild = new TPixelGraphic(e.Breite, e.Hoehe);
    TPixelGraphic& bild = *ErgebnisBild;
    // The picture starts black. The per-pixel pass writes every pixel itself (a cancelled or failed
    // picture is discarded); the tile pass leaves the parts of an extent beyond relative +-180 alone.
    if (pass.Art != TGelaendePass::gpProPixel)
        for (int32_t y = 0; y < bild.Height(); ++y)
            std::memset(bild.ScanLine(y), 0, std::size_t(bild.BytesPerLine()));
    GelaendeBerechnen(*this, bild);
    if (!Terminated()) EbenenZeichnen(*this, bild);
}

TGelaendePass GelaendePassWaehlen(int32_t Qualitaet, double s) {
    auto A = [](int32_t n, bool g) {
        TGelaendePass p;
        p.Art = TGelaendePass::gpProPixel;
        p.Samples = n;
        p.GitterSchattierung = g;
        return p;
    };
    auto B = [](TKachelAufloesung r, double f, int32_t n) {
        TGelaendePass p;
        p.Art = TGelaendePass::gpProKachel;
        p.Aufloesung = r;
        p.Faktor = f;
        p.Samples = n;
        return p;
    };
    switch (Qualitaet) {
    case quNiedrig:
        if (s <= 4) return A(1, true);
        if (s <= 16) return A(4, true);
        if (s <= 64) return B(kaKl, -1, 1);
        return B(kaKl, -1, 4);
    case quMittel:
        if (s <= 4) return A(4, true);
        if (s <= 16) return B(kaKl, -1, 1);
        return B(kaKl, -1, 4);
    case quHoch:
        if (s <= 1) return A(4, false);
        if (s <= 4) return B(kaKl, -1, 4);
        return B(kaGr, s / 4, 4);
    default:
        return TGelaendePass{};
    }
}

bool PassMitPuffern(const TGelaendePass& p) {
    switch (p.Art) {
    case TGelaendePass::gpProPixel:
        return !p.GitterSchattierung && SchattierungAktiv();
    case TGelaendePass::gpProKachel:
        return SchattierungAktiv() || p.Faktor >= 1.5;
    default:
        return false;
    }
}

void GelaendeBerechnen(TBerechnungThread& Thread, TPixelGraphic& Bild) {
    const TKartenEinstellungen& e = ArbeitsEinstellungen;
    const TGelaendePass p = GelaendePassWaehlen(e.Qualitaet, PixelsPerGridCell(e));
    switch (p.Art) {
    case TGelaendePass::gpProPixel:
        GelaendePaesse.ProPixel(Thread, Bild, p.Samples, p.GitterSchattierung);
        break;
    case TGelaendePass::gpProKachel:
        GelaendePaesse.ProKachel(Thread, Bild, p.Aufloesung, p.Faktor, p.Samples);
        break;
    default:
        break;
    }
}

void EbenenZeichnen(TBerechnungThread& Thread, TPixelGraphic& Bild) {
    if (EbenenZeichnenTreiber) EbenenZeichnenTreiber(Thread, Bild);
}

void KarteBerechnen(TPGImage* Target, bool MainMap) {
    if (BerechnungLaeuft) return;
    if (MainMap) {
        HakenRufen(FensterHaken.HauptkarteBeginnt);
        // The warning waits for the user, and a computation may have begun meanwhile.
        if (BerechnungLaeuft) return;
        KarteGeaendert = true;
    }

    ZielBild = Target;
    Vorschau = !MainMap;
    if (KarteAngezeigt && MainMap) HakenRufen(FensterHaken.LauftextAnhalten);
    KarteZentrieren();
    ArbeitsEinstellungen = AktuelleEinstellungen;
    FortschrittVorschau = !MainMap;
    BerechnungAbgebrochen = false;
    BerechnungsFehler = nullptr;
    ErgebnisBild = nullptr;
    FortschrittMeldungenZuruecksetzen();
    GeodatenFortschritt = &GeodatenMelden;

    // The thread exists before the running flag is set, held back until its start below: the
    // hourglass step handles waiting events, and one of them may cancel the computation or wait for
    // its end (closing the main window), which then starts it itself.
    auto* thread = new TBerechnungThread(true);
    thread->FreeOnTerminate = true;
    thread->OnTerminate = &ThreadBeendet;
    thread->SetPriority(TThreadPriority::tpNormal);
    BerechnungThread = thread;
    const uint64_t nummer = ++BerechnungsNummer;
    FortschrittBeginnen();
    // Handed over already (and perhaps another computation begun) while those events were handled.
    if (nummer != BerechnungsNummer || !BerechnungLaeuft) return;
    thread->Start();
    FortschrittZeigen();
}

void BerechnungAbbrechen() {
    BerechnungAbgebrochen = true;
    if (BerechnungThread) BerechnungThread->Terminate();
    if (BerechnungLaeuft && !Vorschau) HakenRufen(FensterHaken.AbbruchAuslauf);
}

void BerechnungsPrioritaetSetzen(TThreadPriority Prioritaet) {
    if (BerechnungThread) BerechnungThread->SetPriority(Prioritaet);
}

void BerechnungAbwarten(bool abbrechen) {
    if (!BerechnungLaeuft) return;
    if (abbrechen) BerechnungAbbrechen();
    // Waiting from inside the start of the computation, before its thread was let go.
    if (BerechnungThread) BerechnungThread->Start();
    // The thread's reports and its end are calls queued to this thread: handle them until the
    // hand-over has run.
    while (BerechnungLaeuft)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
}

void FortschrittMelden(TBerechnungThread& Thread, const std::string& Text, double Percent) {
    TAngezeigt neu = gesendet;
    neu.Text = Text;
    if (Percent != -1) {
        const double p = Percent > 100 ? 100 : Percent;
        neu.Balken = int32_t(Round(p));
        neu.Anzeige = FortschrittsAnzeige(p);
    }
    if (neu == gesendet) return;
    gesendet = std::move(neu);
    FortschrittProzent = Percent;
    FortschrittText = Text;
    Thread.Synchronize(&FortschrittUebertragen);
}

void FortschrittMeldungenZuruecksetzen() {
    gesendet = TAngezeigt{"", 0, FortschrittsAnzeige(0)};
}

void FortschrittMeldenGlobal(const std::string& Text, double Percent) {
    if (BerechnungThread) FortschrittMelden(*BerechnungThread, Text, Percent);
}

void BerechnungAbschliessen() {
    const std::exception_ptr fehler = BerechnungThread ? BerechnungThread->FatalException : nullptr;
    BerechnungsFehler = fehler;
    // A failure ends the computation as a cancel does.
    if (fehler) BerechnungAbgebrochen = true;
    const bool hauptkarte = !Vorschau;
    auto ende = [&] {
        BerechnungThread = nullptr;
        FortschrittBeenden();
    };
    try {
        if (BerechnungAbgebrochen) {
            delete ErgebnisBild;
            ErgebnisBild = nullptr;
            // A preview never changed the current settings: they hold the dialog's choice.
            if (hauptkarte) AktuelleEinstellungen = VorherigeEinstellungen;
            // The Cancel button closes the window at once; a failure, or a cancel from elsewhere
            // (a preview dialog, the program's exit), leaves it to the hand-over.
            FortschrittSchliessen();
        } else {
            if (hauptkarte) HakenRufen(FensterHaken.VerschiebungsButtonsVerbergen);
            std::unique_ptr<TPixelGraphic> bild(ErgebnisBild);
            if (ZielBild) ZielBild->PictureAdopt(std::move(bild));
            if (!hauptkarte) HakenRufen(FensterHaken.VorschauAbgleichen, ZielBild);
            FortschrittSchliessen();
            FortschrittSetzen("", 100);
            if (hauptkarte) {
                AktuelleEinstellungen = ArbeitsEinstellungen;
                RueckgaengigEinstellungen = VorherigeEinstellungen;
                ScrollPositionSetzen();
                HakenRufen(FensterHaken.StatusleisteNeuAnordnen);
                if (KarteAngezeigt)
                    RueckgaengigZeigen();
                else if (!StartMitDatei)
                    HakenRufen(FensterHaken.LauftextStarten);
                HakenRufen(FensterHaken.AusschnittKopieren);
                HakenRufen(FensterHaken.KartenpufferZeigen);
            }
        }
        if (hauptkarte) {
            // The view's margin shows the background of the map it holds, also after a cancel.
            HakenRufen(FensterHaken.PufferFarbeSetzen, RGBToColor(AktuelleEinstellungen.HGFarbe));
            HakenRufen(FensterHaken.PixelBoxFuellen);
            HakenRufen(FensterHaken.QualitaetBoxSetzen);
            HakenRufen(FensterHaken.VerschiebungsButtonsAnordnen);
            HakenRufen(FensterHaken.VerschiebungsButtonsZeigen);
            HakenRufen(FensterHaken.KnoepfeAktualisieren);
            ErsteKarteBerechnet = true;
            KarteAngezeigt = true;
        }
    } catch (...) {
        ende();
        throw;
    }
    ende();
    if (fehler) AusnahmeMelden(fehler);
}
