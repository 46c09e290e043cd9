#include "platform/SchriftQt.h"

#include "platform/Ansi.h"
#include "platform/Arith.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QStringList>
#include <cmath>

namespace {
constexpr const char* SansSerif = "Liberation Sans";
constexpr const char* Serif = "Liberation Serif";
constexpr const char* Mono = "Liberation Mono";

struct TErsatz {
    const char* Windows;
    const char* Familie;
};
// The Windows faces the program's settings may name, with their stand-ins.
constexpr TErsatz ErsatzTabelle[] = {
    {"Arial", SansSerif},
    {"Arial Narrow", SansSerif},
    {"Arial Black", SansSerif},
    {"Helvetica", SansSerif},
    {"MS Sans Serif", SansSerif},
    {"Microsoft Sans Serif", SansSerif},
    {"MS Shell Dlg", SansSerif},
    {"MS Shell Dlg 2", SansSerif},
    {"Tahoma", SansSerif},
    {"Verdana", SansSerif},
    {"Segoe UI", SansSerif},
    {"System", SansSerif},
    {"Small Fonts", SansSerif},
    {"Times New Roman", Serif},
    {"Times", Serif},
    {"MS Serif", Serif},
    {"Georgia", Serif},
    {"Courier New", Mono},
    {"Courier", Mono},
    {"Lucida Console", Mono},
    {"Fixedsys", Mono},
    {"Terminal", Mono},
};

// The installed families, read once (the font database does not change while the program runs).
const QStringList& InstallierteFamilien() {
    static const QStringList familien = QFontDatabase::families();
    return familien;
}

int32_t Begrenzt(int64_t pixel) {
    if (pixel < 1) return 1;
    if (pixel > MaxSchriftPixel) return MaxSchriftPixel;
    return static_cast<int32_t>(pixel);
}

QFont GrundSchrift(const QString& familie, int32_t pixel) {
    QFont f(familie);
    f.setFamilies({familie});
    f.setPixelSize(pixel);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(
        QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging | QFont::PreferNoShaping));
    return f;
}
} // namespace

QString SchriftFamilie(const std::string& name) {
    const QString n = QString::fromUtf8(AnsiToUtf8(name)).trimmed();
    for (const TErsatz& e : ErsatzTabelle)
        if (n.compare(QLatin1String(e.Windows), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(e.Familie);
    for (const QString& f : InstallierteFamilien())
        if (n.compare(f, Qt::CaseInsensitive) == 0) return f;
    return QString::fromLatin1(SansSerif);
}

int32_t SchriftEmPixel(const TFont& schrift) {
    if (schrift.Height < 0) return Begrenzt(-int64_t(schrift.Height));
    if (schrift.Height > 0) {
        // The cell of a font is a fixed multiple of its em; measured at a large size, where the
        // rounding of the metrics to whole pixels does not matter.
        constexpr int32_t bezug = 1000;
        QFontMetricsF m(GrundSchrift(SchriftFamilie(schrift.Name), bezug));
        const double zelle = (m.ascent() + m.descent()) / bezug;
        if (!(zelle > 0)) return Begrenzt(schrift.Height);
        return Begrenzt(SatRound(schrift.Height / zelle));
    }
    const int64_t punkte = schrift.Size < 0 ? -int64_t(schrift.Size) : schrift.Size;
    if (punkte == 0) return Begrenzt(-TFont().Height);
    return Begrenzt(SatRound(double(punkte) * BildschirmPPI / 72));
}

QFont SchriftAlsQFont(const TFont& schrift) {
    QFont f = GrundSchrift(SchriftFamilie(schrift.Name), SchriftEmPixel(schrift));
    f.setWeight((schrift.Style & fsBold) ? QFont::Bold : QFont::Normal);
    f.setItalic((schrift.Style & fsItalic) != 0);
    f.setUnderline((schrift.Style & fsUnderline) != 0);
    f.setStrikeOut((schrift.Style & fsStrikeOut) != 0);
    return f;
}

std::shared_ptr<const TSchriftMetrik> SchriftMetrikErzeugen(const TFont& schrift) {
    auto m = std::make_shared<TSchriftMetrik>();
    m->Schluessel = schrift;
    m->Font = SchriftAlsQFont(schrift);
    m->Unterstrichen = m->Font.underline();
    m->Durchgestrichen = m->Font.strikeOut();
    m->Font.setUnderline(false);
    m->Font.setStrikeOut(false);
    const QFontMetrics fm(m->Font);
    const QFontMetricsF fmf(m->Font);
    m->Aufstieg = fm.ascent();
    m->Abstieg = fm.descent();
    m->LinienDicke = std::max(1, fm.lineWidth());
    m->UnterstrichY = fm.underlinePos();
    m->DurchstrichY = fm.strikeOutPos();
    for (int code = 0; code < 256; ++code) {
        const QChar z(static_cast<char16_t>(AnsiZeichenZuUnicode(static_cast<unsigned char>(code))));
        m->Breite[code] = SatRound(fmf.horizontalAdvance(z));
    }
    return m;
}

bool GleicheSchrift(const TFont& a, const TFont& b) {
    return a.Name == b.Name && a.Height == b.Height && a.Size == b.Size && a.Style == b.Style;
}
