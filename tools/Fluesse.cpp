#include "tools/Fluesse.h"

#include "tools/Linien.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <queue>

namespace {

using TSchluessel = std::pair<long long, long long>;

TSchluessel Schluessel(const TPunkt& p) {
    return {std::llround(p.Lon * 1e5), std::llround(p.Lat * 1e5)};
}

struct TKante {
    TLinie Punkte;
    bool See;
    int Von = -1, Nach = -1; // nodes of the first and the last point
};

} // namespace

TFlussNetz FlussNetzBauen(const std::vector<TFlussLinie>& linien,
                          const std::function<double(const TPunkt&)>& hoehe,
                          const std::function<bool(const TPunkt&)>& amMeer) {
    // 1. Split lines where another line ends on one of their inner points.
    std::map<TSchluessel, int> enden;
    for (const auto& l : linien)
        if (l.Punkte.size() >= 2) {
            ++enden[Schluessel(l.Punkte.front())];
            ++enden[Schluessel(l.Punkte.back())];
        }
    std::vector<TKante> kanten;
    for (const auto& l : linien) {
        if (l.Punkte.size() < 2) continue;
        TLinie teil{l.Punkte.front()};
        for (std::size_t i = 1; i < l.Punkte.size(); ++i) {
            teil.push_back(l.Punkte[i]);
            if (i + 1 < l.Punkte.size() && enden.count(Schluessel(l.Punkte[i]))) {
                kanten.push_back({teil, l.SeeMittellinie});
                teil = {l.Punkte[i]};
            }
        }
        kanten.push_back({teil, l.SeeMittellinie});
    }

    // 2. Nodes.
    std::map<TSchluessel, int> knotenNr;
    std::vector<TPunkt> knoten;
    auto knotenVon = [&](const TPunkt& p) {
        auto [it, neu] = knotenNr.emplace(Schluessel(p), int(knoten.size()));
        if (neu) knoten.push_back(p);
        return it->second;
    };
    for (auto& k : kanten) {
        k.Von = knotenVon(k.Punkte.front());
        k.Nach = knotenVon(k.Punkte.back());
    }

    // 3. Join through nodes where exactly two edges of the same kind meet.
    auto anKnoten = [&]() {
        std::vector<std::vector<int>> an(knoten.size());
        for (int i = 0; i < int(kanten.size()); ++i) {
            if (kanten[i].Punkte.empty()) continue;
            an[kanten[i].Von].push_back(i);
            if (kanten[i].Nach != kanten[i].Von) an[kanten[i].Nach].push_back(i);
        }
        return an;
    };
    {
        std::vector<std::vector<int>> an = anKnoten();
        for (int n = 0; n < int(knoten.size()); ++n) {
            std::erase_if(an[n], [&](int e) { return kanten[e].Punkte.empty(); });
            if (an[n].size() != 2) continue;
            int a = an[n][0], b = an[n][1];
            if (a == b || kanten[a].See != kanten[b].See) continue;
            TKante& ka = kanten[a];
            TKante& kb = kanten[b];
            // Bring a to end at n and b to start at n.
            if (ka.Nach != n) {
                std::reverse(ka.Punkte.begin(), ka.Punkte.end());
                std::swap(ka.Von, ka.Nach);
            }
            if (kb.Von != n) {
                std::reverse(kb.Punkte.begin(), kb.Punkte.end());
                std::swap(kb.Von, kb.Nach);
            }
            if (ka.Von == n || kb.Nach == n) continue; // a loop through n
            ka.Punkte.insert(ka.Punkte.end(), kb.Punkte.begin() + 1, kb.Punkte.end());
            ka.Nach = kb.Nach;
            kb.Punkte.clear();
            // The far node of b now meets a in place of b.
            auto& fern = an[ka.Nach];
            std::replace(fern.begin(), fern.end(), b, a);
        }
    }
    std::erase_if(kanten, [](const TKante& k) { return k.Punkte.size() < 2; });
    std::vector<std::vector<int>> an = anKnoten();
    std::vector<double> laenge(kanten.size());
    for (std::size_t i = 0; i < kanten.size(); ++i)
        laenge[i] = LinienLaenge(kanten[i].Punkte);

    // 4. Networks and their outlets.
    const int nk = int(knoten.size());
    std::vector<int> netz(std::size_t(nk), -1);
    int netze = 0;
    for (int s = 0; s < nk; ++s) {
        if (netz[s] >= 0 || an[s].empty()) continue;
        std::vector<int> stapel{s};
        netz[s] = netze;
        while (!stapel.empty()) {
            int n = stapel.back();
            stapel.pop_back();
            for (int e : an[n]) {
                int m = kanten[e].Von == n ? kanten[e].Nach : kanten[e].Von;
                if (netz[m] < 0) {
                    netz[m] = netze;
                    stapel.push_back(m);
                }
            }
        }
        ++netze;
    }
    std::vector<std::vector<int>> auslaesse(static_cast<std::size_t>(netze));
    std::vector<int> tiefstes(std::size_t(netze), -1);
    std::vector<double> tiefe(std::size_t(netze), std::numeric_limits<double>::infinity());
    for (int n = 0; n < nk; ++n) {
        if (netz[n] < 0 || an[n].size() != 1) continue;
        if (amMeer(knoten[n])) auslaesse[netz[n]].push_back(n);
        double h = hoehe(knoten[n]);
        if (h < tiefe[netz[n]]) tiefe[netz[n]] = h, tiefstes[netz[n]] = n;
    }
    for (int n = 0; n < nk; ++n) // a network without ends (a ring): its first node
        if (netz[n] >= 0 && tiefstes[netz[n]] < 0) tiefstes[netz[n]] = n;

    // 5. Distance along the rivers to the nearest outlet; edges point toward the smaller distance.
    std::vector<double> weg(std::size_t(nk), std::numeric_limits<double>::infinity());
    using TEintrag = std::pair<double, int>;
    std::priority_queue<TEintrag, std::vector<TEintrag>, std::greater<>> offen;
    for (int w = 0; w < netze; ++w) {
        if (auslaesse[w].empty()) auslaesse[w].push_back(tiefstes[w]);
        for (int n : auslaesse[w]) {
            weg[n] = 0;
            offen.push({0.0, n});
        }
    }
    while (!offen.empty()) {
        auto [d, n] = offen.top();
        offen.pop();
        if (d > weg[n]) continue;
        for (int e : an[n]) {
            int m = kanten[e].Von == n ? kanten[e].Nach : kanten[e].Von;
            if (d + laenge[e] < weg[m]) {
                weg[m] = d + laenge[e];
                offen.push({weg[m], m});
            }
        }
    }
    auto oberhalb = [&](int a, int b) { // a lies upstream of b
        return weg[a] > weg[b] || (weg[a] == weg[b] && a > b);
    };
    for (auto& k : kanten)
        if (!oberhalb(k.Von, k.Nach)) {
            std::reverse(k.Punkte.begin(), k.Punkte.end());
            std::swap(k.Von, k.Nach);
        }

    // 6. Longest way to a source above every node, nodes taken from upstream down.
    std::vector<int> folge;
    for (int n = 0; n < nk; ++n)
        if (netz[n] >= 0) folge.push_back(n);
    std::sort(folge.begin(), folge.end(), [&](int a, int b) { return oberhalb(a, b); });
    std::vector<std::vector<int>> zufluesse(static_cast<std::size_t>(nk));
    std::vector<int> abfluesse(std::size_t(nk), 0);
    for (int e = 0; e < int(kanten.size()); ++e) {
        zufluesse[kanten[e].Nach].push_back(e);
        ++abfluesse[kanten[e].Von];
    }
    std::vector<double> oben(std::size_t(nk), 0);
    for (int n : folge)
        for (int e : zufluesse[n])
            oben[n] = std::max(oben[n], oben[kanten[e].Von] + laenge[e]);

    // 7. Stems: from every node without outflow upstream along the longest branch; the other branches
    //    start stems of their own.
    TFlussNetz netzAus;
    for (std::size_t i = 0; i < kanten.size(); ++i)
        netzAus.Stuecke.push_back({kanten[i].Punkte, laenge[i], kanten[i].See});
    std::vector<bool> vergeben(kanten.size(), false);
    std::vector<int> anfaenge;
    for (int n : folge)
        if (abfluesse[n] == 0) anfaenge.push_back(n);
    for (std::size_t a = 0; a < anfaenge.size(); ++a) {
        int n = anfaenge[a];
        std::vector<int> stamm;
        while (true) {
            int best = -1;
            double bestL = -1;
            for (int e : zufluesse[n]) {
                if (vergeben[e]) continue;
                double l = oben[kanten[e].Von] + laenge[e];
                if (l > bestL) bestL = l, best = e;
            }
            if (best < 0) break;
            for (int e : zufluesse[n])
                if (e != best && !vergeben[e]) anfaenge.push_back(n);
            vergeben[best] = true;
            stamm.push_back(best);
            n = kanten[best].Von;
        }
        if (stamm.empty()) continue;
        std::reverse(stamm.begin(), stamm.end());
        netzAus.Staemme.push_back(std::move(stamm));
    }
    auto stammLaenge = [&](const std::vector<int>& s) {
        double l = 0;
        for (int e : s)
            l += laenge[e];
        return l;
    };
    std::stable_sort(netzAus.Staemme.begin(), netzAus.Staemme.end(),
                     [&](const auto& a, const auto& b) { return stammLaenge(a) > stammLaenge(b); });
    return netzAus;
}
