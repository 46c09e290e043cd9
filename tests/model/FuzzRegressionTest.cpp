// Replays the kept fuzz findings of the map model's readers (fuzz/regressions/<target>/) through the
// fuzz targets' own checks, and a few written records, so that the checks stay in step with the
// readers.
#include "FuzzAbspielen.h"
#include "fuzz/EinstellungenZiel.h"
#include "fuzz/PunktZeileZiel.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

TEST(FuzzRegression, MapSettingsRecords) {
    TKartenEinstellungen e{};
    e.Breite = 640;
    e.Hoehe = 320;
    e.Ausschnitt = {-180.0, 180.0, -90.0, 90.0};
    e.GradTextSchriftDaten.Name = "Arial";
    e.GradTextSchrift = 7;
    uint8_t puffer[EinstellungsGroesse];
    EinstellungenKodieren(e, puffer);
    std::vector<uint8_t> gueltig(puffer, puffer + EinstellungsGroesse);

    // The same record with what a file may hold in the bytes without meaning, a length byte beyond
    // its field, a trailing byte, and one broken rule each.
    std::vector<uint8_t> roh = gueltig;
    roh[offsetof(TKartenEinstellungen, Pad1)] = 0xAA;
    roh[offsetof(TKartenEinstellungen, StadtSymbole) + 1] = 1; // Geladen of class 1
    roh[offsetof(TKartenEinstellungen, BildEndung)] = 200;
    roh.push_back(0x55);
    std::vector<uint8_t> leer = gueltig;
    const double lonMin = 180.0;
    std::memcpy(leer.data() + offsetof(TKartenEinstellungen, Ausschnitt), &lonMin, 8);
    std::vector<uint8_t> nan = gueltig;
    const double keineZahl = std::numeric_limits<double>::quiet_NaN();
    std::memcpy(nan.data() + offsetof(TKartenEinstellungen, WasserStufen) + 4, &keineZahl, 8);
    std::vector<uint8_t> breit = gueltig;
    const int32_t zuBreit = MaxBildSeite + 1;
    std::memcpy(breit.data(), &zuBreit, 4);
    std::vector<uint8_t> kurz(gueltig.begin(), gueltig.end() - 1);

    AllesAbspielen("einstellungen", fuzz::EinstellungenZiel, {{}, gueltig, roh, leer, nan, breit, kurz});
}

TEST(FuzzRegression, PointFileLines) {
    auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    AllesAbspielen("punktzeile", fuzz::PunktZeileZiel,
                   {{},
                    text("8.50000;-47.25000\n-179.75000;64.50000\n"),
                    text("8.5;47.25\r\n\r\n;\n1e999;0\nnan;inf\n.5;-.25 \r\n--1;2\n")});
}
