#include "tools/Vektoren.h"

#include "geodata/Datensaetze.h"
#include "platform/Datei.h"
#include "platform/Fehler.h"
#include "tools/Ansi1252.h"
#include "tools/Fluesse.h"
#include "tools/Gelaende.h"
#include "tools/Gmt.h"
#include "tools/Linien.h"
#include "tools/Quellen.h"
#include "tools/Relief.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <shapefil.h>

namespace fs = std::filesystem;

namespace {

// One shapefile layer with its attribute table.
class TShapeDatei {
public:
    explicit TShapeDatei(const std::string& stamm) : name_(stamm) {
        shp_ = SHPOpen(stamm.c_str(), "rb");
        dbf_ = DBFOpen(stamm.c_str(), "rb");
        if (!shp_ || !dbf_) {
            Schliessen();
            throw EUngueltigeDatei("shapefile cannot be read", stamm + ".shp");
        }
        SHPGetInfo(shp_, &anzahl_, nullptr, nullptr, nullptr);
    }
    ~TShapeDatei() { Schliessen(); }
    TShapeDatei(const TShapeDatei&) = delete;
    TShapeDatei& operator=(const TShapeDatei&) = delete;
    int Anzahl() const { return anzahl_; }
    int Feld(const char* name) const {
        int i = DBFGetFieldIndex(dbf_, name);
        if (i < 0) throw EUngueltigeDatei(std::string("field ") + name + " missing", name_ + ".dbf");
        return i;
    }
    std::string Text(int satz, int feld) const {
        const char* s = DBFReadStringAttribute(dbf_, satz, feld);
        std::string t = s ? s : "";
        while (!t.empty() && t.back() == ' ')
            t.pop_back();
        return t;
    }
    double Zahl(int satz, int feld) const { return DBFReadDoubleAttribute(dbf_, satz, feld); }
    // The parts of a line shape (or the single point of a point shape), in degrees.
    std::vector<TLinie> Teile(int satz) const {
        std::vector<TLinie> teile;
        SHPObject* o = SHPReadObject(shp_, satz);
        if (!o) return teile;
        for (int p = 0; p < std::max(1, o->nParts); ++p) {
            int von = o->nParts ? o->panPartStart[p] : 0;
            int bis = (o->nParts && p + 1 < o->nParts) ? o->panPartStart[p + 1] : o->nVertices;
            TLinie l;
            for (int i = von; i < bis; ++i)
                l.push_back({o->padfX[i], o->padfY[i]});
            teile.push_back(std::move(l));
        }
        SHPDestroyObject(o);
        return teile;
    }

private:
    void Schliessen() {
        if (shp_) SHPClose(shp_);
        if (dbf_) DBFClose(dbf_);
        shp_ = nullptr;
        dbf_ = nullptr;
    }
    std::string name_;
    SHPHandle shp_ = nullptr;
    DBFHandle dbf_ = nullptr;
    int anzahl_ = 0;
};

template <typename T>
void IndexSchreiben(const std::string& pfad, const std::vector<T>& saetze, int anzahl) {
    if (int(saetze.size()) > anzahl) throw ERangeError();
    std::vector<T> alle(static_cast<std::size_t>(anzahl));
    std::memset(static_cast<void*>(alle.data()), 0, alle.size() * sizeof(T));
    std::copy(saetze.begin(), saetze.end(), alle.begin());
    for (std::size_t i = saetze.size(); i < alle.size(); ++i)
        *reinterpret_cast<int32_t*>(&alle[i]) = -1; // Nummer, or the first member of a series
    fs::create_directories(fs::path(pfad).parent_path());
    DateiSchreibenSicher(pfad, alle.data(), alle.size() * sizeof(T));
}

// A lake, river-lake or island outline of the shorelines.
struct TUmriss {
    TLinie Ring;
    double Flaeche = 0; // km²
    TGeoRechteck Box{};
    int Nummer = 0;
    int Eltern = 0; // for islands: the lake's number, or minus the river area's number
    bool HatInseln = false;
    double Eigenlaenge = 0; // river length through the lake
};

TUmriss UmrissAus(TLinie ring) {
    TUmriss u;
    u.Ring = Durchgehend(std::move(ring));
    u.Flaeche = RingFlaeche(u.Ring);
    u.Box = Bereich(u.Ring);
    return u;
}

double Seitenlaenge(double km2) {
    return std::sqrt(km2) / KmJeGrad;
}

bool InBox(const TPunkt& p, const TGeoRechteck& b) {
    return p.Lon >= b.LonMin && p.Lon <= b.LonMax && -p.Lat >= b.LatMin && -p.Lat <= b.LatMax;
}

// The outline among `kandidaten` that contains the point, the smallest of them; -1 when none.
int Umschliessend(const TPunkt& p, const std::vector<TUmriss>& kandidaten) {
    int best = -1;
    for (int i = 0; i < int(kandidaten.size()); ++i) {
        const TUmriss& u = kandidaten[i];
        for (double shift : {0.0, 360.0, -360.0}) {
            TPunkt q{p.Lon + shift, p.Lat};
            if (InBox(q, u.Box) && PunktInRing(q, u.Ring)) {
                if (best < 0 || u.Flaeche < kandidaten[best].Flaeche) best = i;
                break;
            }
        }
    }
    return best;
}

} // namespace

std::vector<TOrtEintrag> OrteAuswaehlen(std::vector<TOrtEintrag> orte) {
    auto nah = [](const TOrtEintrag& a, const TOrtEintrag& b) {
        return std::hypot(a.Lon - b.Lon, a.Lat - b.Lat) <= OrtGleicherName;
    };
    // Of a name, the more important entries first.
    std::stable_sort(orte.begin(), orte.end(), [](const TOrtEintrag& a, const TOrtEintrag& b) {
        return a.Name != b.Name ? a.Name < b.Name : a.Einwohner > b.Einwohner;
    });
    std::vector<TOrtEintrag> behalten;
    for (std::size_t i = 0; i < orte.size();) {
        std::size_t ende = i;
        while (ende < orte.size() && orte[ende].Name == orte[i].Name)
            ++ende;
        const std::size_t erster = behalten.size();
        for (std::size_t k = i; k < ende; ++k) {
            const TOrtEintrag& o = orte[k];
            bool weg = false;
            for (std::size_t j = i; j < ende && !weg; ++j) {
                if (j == k) continue;
                const TOrtEintrag& a = orte[j];
                // Natural Earth gives some places without a GeoNames entry the name and a population
                // figure of a town elsewhere that has one (a "Natal" in the Amazon with the figures of
                // Natal on the coast): such a copy shares the LandScan name too.
                const bool figur = std::fabs(o.Einwohner - a.Einwohner) <= 0.01 * a.Einwohner ||
                                   std::fabs(o.Einwohner - a.EinwohnerMin) <= 0.01 * a.EinwohnerMin ||
                                   std::fabs(o.Einwohner - a.Andere) <= 0.01 * a.Andere;
                weg = !o.GeoNames && a.GeoNames && !o.LandScan.empty() && o.LandScan == a.LandScan && figur;
            }
            // Two entries of one name close together are one town, the larger one.
            for (std::size_t j = erster; j < behalten.size() && !weg; ++j)
                weg = nah(behalten[j], o);
            if (!weg) behalten.push_back(o);
        }
        i = ende;
    }
    std::stable_sort(behalten.begin(), behalten.end(),
                     [](const TOrtEintrag& a, const TOrtEintrag& b) { return a.Einwohner > b.Einwohner; });
    return behalten;
}

int NaechsteRiverNummer(int n) {
    do
        ++n;
    while (n == 2123 || n == 2241);
    return n;
}

int NaechsteSeeNummer(int n) {
    do
        ++n;
    while (n == 8704 || n == 9941 || n == 11680 || n == 12250);
    return n;
}

void VektorenBauen(const TVektorQuellen& q, const TGitter<int16_t>& kl, const std::string& data,
                   const std::function<void(const std::string&)>& melden) {
    const std::string vec = data + "/Vec";
    fs::remove_all(vec + "/See");
    fs::remove_all(vec + "/Fluss");
    fs::remove_all(vec + "/Grenzen");
    auto zelle = [&](const TPunkt& p, int dx, int dy) {
        int x = int(std::floor((p.Lon + 180.0) * 30.0)) + dx;
        int y = int(std::floor((90.0 - p.Lat) * 30.0)) + dy;
        x = ((x % KlBreite) + KlBreite) % KlBreite;
        y = std::clamp(y, 0, KlHoehe - 1);
        return kl(x, y);
    };

    // Lakes, river-lakes and lake islands.
    melden("Lake outlines (GMT coast, cached)");
    std::vector<TUmriss> seen, flussSeen, inseln;
    for (auto& r : RingeVerbinden(UmrissStueckeHolen(q.GmtCache, uaSeen)))
        seen.push_back(UmrissAus(std::move(r)));
    for (auto& r : RingeVerbinden(UmrissStueckeHolen(q.GmtCache, uaFlussSeen)))
        flussSeen.push_back(UmrissAus(std::move(r)));
    for (auto& r : RingeVerbinden(UmrissStueckeHolen(q.GmtCache, uaSeeInseln)))
        inseln.push_back(UmrissAus(std::move(r)));
    auto groesser = [](const TUmriss& a, const TUmriss& b) { return a.Flaeche > b.Flaeche; };
    std::stable_sort(seen.begin(), seen.end(), groesser);
    std::stable_sort(flussSeen.begin(), flussSeen.end(), groesser);
    std::stable_sort(inseln.begin(), inseln.end(), groesser);
    constexpr std::size_t MaxPunkte = 100000;
    std::erase_if(seen, [](const TUmriss& u) { return u.Ring.size() > MaxPunkte; });
    std::erase_if(flussSeen, [](const TUmriss& u) { return u.Ring.size() > MaxPunkte; });
    std::erase_if(inseln, [](const TUmriss& u) { return u.Ring.size() > MaxPunkte; });

    // Rivers.
    melden("River network (Natural Earth)");
    std::vector<TFlussLinie> linien;
    {
        TShapeDatei shp(q.NaturalEarth + "/" + NeFluesse);
        int klasse = shp.Feld("featurecla");
        for (int i = 0; i < shp.Anzahl(); ++i) {
            bool see = shp.Text(i, klasse).starts_with("Lake");
            for (auto& t : shp.Teile(i))
                if (t.size() >= 2) linien.push_back({std::move(t), see});
        }
    }
    auto hoehe = [&](const TPunkt& p) {
        int h = 100000;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int16_t c = zelle(p, dx, dy);
                h = std::min(h, IstLandwert(c) ? HoeheAusCode(c) : -1000);
            }
        return double(h);
    };
    auto amMeer = [&](const TPunkt& p) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (!IstLandwert(zelle(p, dx, dy))) return true;
        return false;
    };
    TFlussNetz netz = FlussNetzBauen(linien, hoehe, amMeer);

    // Numbers: lakes by size, then the islands; river pieces, then the river areas.
    const int maxSeen = SeeAnzahl - int(inseln.size());
    if (int(seen.size()) > maxSeen) seen.resize(std::size_t(std::max(0, maxSeen)));
    int nr = 0;
    for (auto& s : seen)
        s.Nummer = nr = NaechsteSeeNummer(nr);
    std::vector<int> flussNr(netz.Stuecke.size());
    int fnr = 0;
    for (auto& n : flussNr)
        n = fnr = NaechsteRiverNummer(fnr);
    for (auto& f : flussSeen)
        f.Nummer = fnr = NaechsteRiverNummer(fnr);
    if (netz.Stuecke.size() + flussSeen.size() > std::size_t(FlussAnzahl)) throw ERangeError();

    // Islands: in the smallest lake, else river area, that holds their first point.
    for (auto& i : inseln) {
        int s = Umschliessend(i.Ring.front(), seen);
        if (s >= 0) {
            i.Eltern = seen[std::size_t(s)].Nummer;
            seen[std::size_t(s)].HatInseln = true;
            continue;
        }
        int f = Umschliessend(i.Ring.front(), flussSeen);
        if (f >= 0) i.Eltern = -flussSeen[std::size_t(f)].Nummer;
    }
    std::erase_if(inseln, [](const TUmriss& u) { return u.Eltern == 0; });
    for (auto& i : inseln)
        i.Nummer = nr = NaechsteSeeNummer(nr);

    // Series: the stems, with the lakes and river areas their pieces run through.
    melden("River series");
    std::vector<TSerieEintrag> serien;
    for (const auto& stamm : netz.Staemme) {
        std::vector<int32_t> glieder;
        std::vector<double> laengen; // the running length each member adds
        TGeoRechteck box{1e9, -1e9, 1e9, -1e9};
        auto dazu = [&](const TGeoRechteck& b) {
            box.LonMin = std::min(box.LonMin, b.LonMin);
            box.LonMax = std::max(box.LonMax, b.LonMax);
            box.LatMin = std::min(box.LatMin, b.LatMin);
            box.LatMax = std::max(box.LatMax, b.LatMax);
        };
        for (int e : stamm) {
            const TFlussStueck& s = netz.Stuecke[std::size_t(e)];
            glieder.push_back(flussNr[std::size_t(e)]);
            laengen.push_back(s.Laenge);
            TLinie punkte = Durchgehend(s.Punkte);
            dazu(Bereich(punkte));
            const TPunkt mitte = s.Punkte[s.Punkte.size() / 2];
            if (s.SeeMittellinie) {
                int k = Umschliessend(mitte, seen);
                if (k >= 0) {
                    seen[std::size_t(k)].Eigenlaenge += s.Laenge;
                    int32_t m = -seen[std::size_t(k)].Nummer;
                    if (std::find(glieder.begin(), glieder.end(), m) == glieder.end()) {
                        glieder.push_back(m);
                        laengen.push_back(0);
                        dazu(seen[std::size_t(k)].Box);
                    }
                }
            }
            int f = Umschliessend(mitte, flussSeen);
            if (f >= 0) {
                int32_t m = flussSeen[std::size_t(f)].Nummer;
                if (std::find(glieder.begin(), glieder.end(), m) == glieder.end()) {
                    glieder.push_back(m);
                    const TGeoRechteck& b = flussSeen[std::size_t(f)].Box;
                    laengen.push_back(
                        std::hypot((b.LonMax - b.LonMin) *
                                       std::cos(-(b.LatMin + b.LatMax) * 0.5 * 3.14159265358979 / 180),
                                   b.LatMax - b.LatMin));
                    dazu(b);
                }
            }
        }
        // Stems of more than 50 members go into consecutive series; all of them are judged by the
        // length of the whole stem, which the last one carries.
        const int erste = int(serien.size()) + 1;
        double lauf = 0;
        for (std::size_t von = 0; von < glieder.size(); von += 50) {
            TSerieEintrag s;
            std::memset(static_cast<void*>(&s), 0, sizeof s);
            double eigen = 0;
            for (std::size_t j = von; j < std::min(glieder.size(), von + 50); ++j) {
                s.Mitglieder[int(j - von) + 1] = glieder[j];
                eigen += laengen[j];
            }
            s.StartLaenge = lauf;
            s.EigenLaenge = eigen;
            lauf += eigen;
            s.Bereich = box;
            serien.push_back(s);
        }
        const int letzte = int(serien.size());
        for (int i = erste; i < letzte; ++i)
            serien[std::size_t(i - 1)].GroessenSerie = letzte;
        if (int(serien.size()) >= SerieAnzahl) break;
    }
    if (int(serien.size()) > SerieAnzahl) serien.resize(SerieAnzahl);

    // Index records and point files of the rivers.
    melden("Writing rivers and lakes");
    std::vector<TFlussEintrag> fluesse;
    for (std::size_t i = 0; i < netz.Stuecke.size(); ++i) {
        TFlussEintrag f;
        std::memset(static_cast<void*>(&f), 0, sizeof f);
        f.Nummer = flussNr[i];
        TLinie punkte = Durchgehend(netz.Stuecke[i].Punkte);
        f.Laenge = netz.Stuecke[i].Laenge;
        f.Bereich = Bereich(punkte);
        PunktDateiSchreiben(vec + "/Fluss/" + ObjektDateiName("Fluss", f.Nummer) + ".ASC", punkte);
        fluesse.push_back(f);
    }
    for (const auto& u : flussSeen) {
        TFlussEintrag f;
        std::memset(static_cast<void*>(&f), 0, sizeof f);
        f.Nummer = u.Nummer;
        f.Bereich = u.Box;
        double breite = std::cos(-(u.Box.LatMin + u.Box.LatMax) * 0.5 * 3.14159265358979 / 180);
        f.Laenge = std::hypot((u.Box.LonMax - u.Box.LonMin) * breite, u.Box.LatMax - u.Box.LatMin);
        f.Flaeche = 1;
        PunktDateiSchreiben(vec + "/Fluss/" + ObjektDateiName("Fluss", f.Nummer) + ".ASC", u.Ring);
        fluesse.push_back(f);
    }
    IndexSchreiben(vec + "/Fluss.DAT", fluesse, FlussAnzahl);
    IndexSchreiben(vec + "/Serie.DAT", serien, SerieAnzahl);

    std::vector<TSeeEintrag> seeSaetze;
    auto seeSatz = [&](const TUmriss& u, bool insel) {
        TSeeEintrag s;
        std::memset(static_cast<void*>(&s), 0, sizeof s);
        s.Nummer = u.Nummer;
        s.Eltern = insel ? u.Eltern : 0;
        s.Groesse = Seitenlaenge(u.Flaeche);
        const double groesse = Seitenlaenge(u.Flaeche);
        s.Inselgroesse = insel ? groesse : (u.Eigenlaenge > 0 ? u.Eigenlaenge : groesse);
        s.Bereich = u.Box;
        s.HatInseln = u.HatInseln;
        PunktDateiSchreiben(vec + "/See/" + ObjektDateiNameTief("See", u.Nummer) + ".ASC", u.Ring);
        seeSaetze.push_back(s);
    };
    for (const auto& u : seen)
        seeSatz(u, false);
    for (const auto& u : inseln)
        seeSatz(u, true);
    IndexSchreiben(vec + "/See.DAT", seeSaetze, SeeAnzahl);

    // Borders: one record per line.
    melden("Borders");
    std::vector<TGrenzEintrag> grenzen;
    {
        TShapeDatei shp(q.NaturalEarth + "/" + NeGrenzen);
        std::vector<TLinie> teile;
        for (int i = 0; i < shp.Anzahl(); ++i)
            for (auto& t : shp.Teile(i))
                teile.push_back(std::move(t));
        int gnr = 0;
        for (auto& t : LinienVerketten(std::move(teile))) {
            if (t.size() < 2 || int(grenzen.size()) >= GrenzAnzahl) continue;
            TGrenzEintrag g;
            std::memset(static_cast<void*>(&g), 0, sizeof g);
            g.Nummer = ++gnr;
            TLinie punkte = Durchgehend(std::move(t));
            g.Bereich = Bereich(punkte);
            PunktDateiSchreiben(vec + "/Grenzen/" + ObjektDateiName("Grenze", g.Nummer) + ".ASC", punkte);
            grenzen.push_back(g);
        }
    }
    IndexSchreiben(vec + "/Grenzen.DAT", grenzen, GrenzAnzahl);

    // Towns of at least 100 000 people, the largest first; capitals in capital letters.
    melden("Towns");
    std::vector<TStadtEintrag> staedte;
    {
        TShapeDatei shp(q.NaturalEarth + "/" + NeOrte);
        int fName = shp.Feld("name"), fPop = shp.Feld("pop_max"), fPopMin = shp.Feld("pop_min"),
            fPopAndere = shp.Feld("pop_other"), fCap = shp.Feld("adm0cap"), fLat = shp.Feld("latitude"),
            fLon = shp.Feld("longitude"), fLs = shp.Feld("ls_name"), fGeo = shp.Feld("geonameid");
        std::vector<TOrtEintrag> orte;
        for (int i = 0; i < shp.Anzahl(); ++i) {
            double pop = shp.Zahl(i, fPop);
            if (pop < 100000 || pop > 2e9) continue;
            std::string name = NameNachAnsi(shp.Text(i, fName));
            if (shp.Zahl(i, fCap) >= 1) name = AnsiGross(name);
            orte.push_back({NameKuerzen(name, 43), int(pop), shp.Zahl(i, fPopMin), shp.Zahl(i, fPopAndere),
                            shp.Zahl(i, fLon), shp.Zahl(i, fLat), shp.Text(i, fLs), shp.Zahl(i, fGeo) >= 0});
        }
        orte = OrteAuswaehlen(std::move(orte));
        if (int(orte.size()) > StadtAnzahl) orte.resize(StadtAnzahl);
        int snr = 0;
        for (const auto& o : orte) {
            TStadtEintrag s;
            std::memset(static_cast<void*>(&s), 0, sizeof s);
            s.Nummer = ++snr;
            s.Einwohner = o.Einwohner;
            s.Laenge = o.Lon;
            s.Breite = -o.Lat;
            s.Bereich = {o.Lon, o.Lon, -o.Lat, -o.Lat};
            s.Name.Setzen(o.Name);
            staedte.push_back(s);
        }
    }
    IndexSchreiben(vec + "/City.DAT", staedte, StadtAnzahl);
    melden("Vector files: " + std::to_string(fluesse.size()) + " rivers, " + std::to_string(serien.size()) +
           " series, " + std::to_string(seeSaetze.size()) + " lakes and islands, " +
           std::to_string(grenzen.size()) + " borders, " + std::to_string(staedte.size()) + " towns");
}
