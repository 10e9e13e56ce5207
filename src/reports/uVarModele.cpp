/*
 * Runs a one-year mite-load simulation for a bee colony and paints its curve. VarDefauts turns the
 * two wintering bounds into an event table and a 0-based starting month; VarSimule walks 365 days
 * from that month, carrying a load and a daily multiplying factor, and fills a TVarResultat.
 * VarPeint draws that result and must be given the same m0, since the result does not hold it. The
 * event codes index the text and colour tables, so the enum and the tables must keep the same
 * order.
 */
#include "uVarModele.h"

#include "uDatesOutils.h"

#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPen>

#include <cmath>

const std::array<const char *, 8> VarChoixEvenements = {
    "Aucun",
    "Reprise de ponte",
    "Arret de ponte",
    "Traitement flash efficace à 90%",
    "Traitement flash efficace à 95%",
    "Traitement lent efficace à 90%",
    "Traitement lent efficace à 95%",
    "Piègeage dans couvain mâle (25 jours)",
};

const std::array<const char *, 8> VarLabelsEvenements = {
    "", "Reprise ponte", "Arret ponte", "T.flash 90%", "T.flash 95%", "T.lent 90%", "T.lent 95%", "Piégeage màle",
};

QColor VarCouleurEvenement(std::uint8_t ev)
{
    static const QColor c[8] = {QColor(0, 0, 0),       QColor(0, 128, 128),   QColor(255, 0, 255),
                                QColor(224, 112, 0),   QColor(204, 204, 0),   QColor(255, 196, 136),
                                QColor(128, 128, 128), QColor(255, 128, 128)};
    return ev < 8 ? c[ev] : c[0];
}

int VarJ0(std::uint8_t m0)
{
    static const int j0[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    return j0[m0 % 12];
}

int VarJourAnnee(int i, std::uint8_t m0)
{
    // The year wraps after day 365, and the remainder 0 stands for that last day. With m0 = 10
    // (offset 304), i = 61 gives 365 % 365 = 0, hence day 365, and i = 62 gives day 1.
    const int k = (i + VarJ0(m0)) % 365;
    return k == 0 ? 365 : k;
}

TVarDefauts VarDefauts(std::uint16_t debHiver, std::uint16_t finHiver)
{
    // The bounds are month * 32 + day: as packed dates of year field 0 (a leap year).
    TVarDefauts d;
    const int fin = DayOfYearPacked(finHiver);
    const int jourReprise = fin > 15 ? fin - 15 : fin;
    if (jourReprise >= 1 && jourReprise <= 365)
        d.ev[jourReprise] = veReprisePonte;
    // Written after the restart, so if both fall on the same day the stop replaces it. A day 366
    // has no slot in the table and is dropped.
    const int debut = DayOfYearPacked(debHiver);
    if (debut >= 1 && debut <= 365)
        d.ev[debut] = veArretPonte;
    // The month is 1-based in the packed bound and 0-based in m0, hence the 2: for 1 March, 97 >>
    // 5 = 3 gives m0 = 1, February. An end in January wraps to 11, December.
    const int mois = (finHiver >> 5) & 15;
    d.m0 = mois <= 1 ? 11 : std::uint8_t(mois - 2);
    return d;
}

int ArrondiPair(double x)
{
    // floor keeps the remainder in 0..1 for negative values too. 2.5 leaves the even 2 as it is,
    // while 3.5 finds the odd 3 and goes up to 4.
    double f = std::floor(x);
    const double reste = x - f;
    if (reste > 0.5 || (reste == 0.5 && std::fmod(f, 2.0) != 0.0))
        f += 1.0;
    return int(f);
}

namespace {

// One day's step of a value kept in single precision.
inline float Simple(double v) { return float(v); }

QString Texte(const char *s) { return QString::fromUtf8(s); }

} // namespace

TVarResultat VarSimule(const TVarJours &ev, std::uint8_t m0, int var0)
{
    TVarResultat r;
    // var0 counts mites per 1000 bees and the load per 100, so 15 starts as 1.5; the plotted
    // values multiply by 10 again.
    float charge = Simple(double(var0) / 10.0);
    float facteur = m0 >= 2 ? Simple(1.02) : Simple(0.995);
    int cReprise = 0, cArret = 0, cFlash90 = 0, cFlash95 = 0, cLent90 = 0, cLent95 = 0, cPiege = 0;
    for (int i = 1; i <= 365; ++i) {
        const int k = VarJourAnnee(i, m0);
        switch (ev[k]) {
        case veAucun:
            break;
        case veReprisePonte:
            // A restart acts on a falling population and a stop on a growing one; otherwise the
            // event changes nothing, though its marker is still recorded below.
            if (facteur < 1.0f)
                cReprise = 26;
            break;
        case veArretPonte:
            if (facteur > 1.0f)
                cArret = 21;
            break;
        case veFlash90: cFlash90 = 5; break;
        case veFlash95: cFlash95 = 5; break;
        case veLent90: cLent90 = 35; break;
        case veLent95: cLent95 = 35; break;
        case vePiegeage: cPiege = 15; break;
        default: break;
        }
        if (ev[k] != veAucun && ev[k] <= vePiegeage)
            r.marqueurs.append({i, ev[k]});

        // The factor climbs by 0.001 a day, and the 26th day sets exactly 1.02, whatever value the
        // climb began from. The stop below works the same way: 21 steps of 0.0015 down, the last
        // one replaced by 0.99.
        if (cReprise > 0) {
            facteur = Simple(double(facteur) + 0.001);
            if (--cReprise == 0)
                facteur = Simple(1.02);
        }
        if (cArret > 0) {
            facteur = Simple(double(facteur) - 0.0015);
            if (--cArret == 0)
                facteur = Simple(0.99);
        }
        // The divisors spread a treatment over its days: 1.584893 to the power 5 is about 10,
        // which leaves 10%, and 1.8205642 to the power 5 is about 20, which leaves 5%. The slow
        // ones reach the same totals over 35 days. Repeating an event before its end restarts its
        // count, while different treatments add up.
        if (cFlash90 > 0) {
            charge = Simple(double(charge) / 1.584893);
            --cFlash90;
        }
        if (cFlash95 > 0) {
            charge = Simple(double(charge) / 1.8205642);
            --cFlash95;
        }
        if (cLent90 > 0) {
            charge = Simple(double(charge) / 1.068);
            --cLent90;
        }
        if (cLent95 > 0) {
            charge = Simple(double(charge) / 1.08936216);
            --cLent95;
        }
        // Comes after the two ramps so that trapping overrides their factor for the day, although
        // their counters keep running. The 15th day halves the load and leaves 1.021 as the factor
        // for the days that follow.
        if (cPiege > 0) {
            facteur = Simple(1.01);
            if (--cPiege == 0) {
                charge = Simple(double(charge) / 2.0);
                facteur = Simple(1.021);
            }
        }
        charge = Simple(double(charge) * double(facteur));
        r.charge[i] = charge;
        r.facteur[i] = facteur;
        r.y[i] = ArrondiPair(double(charge) * 10.0);
    }
    r.chargeFinale = charge;
    r.bilan = ArrondiPair(double(charge) * 10.0);
    // Tested on the unrounded load: 0.96 is a positive result although it is shown as 10, the same
    // figure as a load of 1.0.
    r.positif = charge < 1.0f;
    r.texteBilan = r.positif ? QStringLiteral("Bilan positif : ") + QString::number(r.bilan)
                                   + QStringLiteral(" varroas pour 1000 abeilles en fin de saison")
                             : QStringLiteral("Trop de varroas en fin de saison: ") + QString::number(r.bilan)
                                   + QStringLiteral(" pour 1000 abeilles");
    return r;
}

QColor VarCouleurPoint(int y, bool fondNoir)
{
    if (y <= 50)
        return QColor(0, 255, 0);
    if (y <= 120)
        return fondNoir ? QColor(204, 204, 0) : QColor(224, 112, 0);
    return QColor(255, 0, 0);
}

namespace {

QColor Xor(const QColor &a, const QColor &b)
{
    return QColor(a.red() ^ b.red(), a.green() ^ b.green(), a.blue() ^ b.blue());
}

void Grille(QPainter &p, std::uint8_t m0, const QColor &fond)
{
    const bool noir = fond == Qt::black;
    const QColor dcl = noir ? QColor(42, 42, 42) : QColor(24, 24, 24);
    p.fillRect(0, 0, VarLargeur, VarHauteur, fond);
    // The bands hold a left edge and the pixel after the right one. A QRect made from two points
    // includes both corners, hence the -1.
    static const int bandes[6][2] = {{22, 78}, {134, 196}, {256, 318}, {378, 440}, {502, 562}, {624, 684}};
    for (const auto &b : bandes)
        p.fillRect(QRect(QPoint(b[0], 0), QPoint(b[1] - 1, 199)), Xor(fond, dcl));
    p.setPen(noir ? QColor(85, 85, 85) : QColor(170, 170, 170));
    // A day is 2 pixels wide, so the vertical lines are a week apart; the horizontal ones are 20
    // mites per 1000 bees apart, which the scale labels as 2.
    for (int x = 20; x <= VarLargeur; x += 14)
        p.drawLine(x, 0, x, 200);
    for (int y = 20; y <= 200; y += 20)
        p.drawLine(20, y, VarLargeur, y);
    p.setPen(Xor(fond, QColor(170, 170, 170)));
    const QFontMetrics fm(p.font());
    // MonthName is given 1..12. With m0 = 10 the first label is month 11 and the third wraps to
    // month 1.
    for (int a = 1; a <= 12; ++a)
        p.drawText(59 * a - 24, 202 + fm.ascent(), MonthName(std::uint8_t((m0 + a - 1) % 12 + 1)));
    for (int b = 0; b <= 9; ++b)
        p.drawText(4, 192 - 20 * b + fm.ascent(), QString::number(2 * b));
}

void Fleche(QPainter &p, int x)
{
    p.drawLine(x, 14, x, 40);
    const QPoint tete[3] = {QPoint(x + 5, 40), QPoint(x, 45), QPoint(x - 5, 40)};
    p.drawPolyline(tete, 3);
}

void Repere(QPainter &p, int x, std::uint8_t id, const QColor &fond)
{
    QPen pen(VarCouleurEvenement(id));
    pen.setWidth(3);
    p.setPen(pen);
    Fleche(p, 2 * x + 20);
    // Trapping lasts 15 days counting its first, so the second arrow stands on the day after it
    // ends.
    if (id == vePiegeage)
        Fleche(p, 2 * (x + 15) + 20);
    p.setPen(QPen(Xor(fond, QColor(204, 204, 204)), 1));
    const QFontMetrics fm(p.font());
    p.drawText(2 * x, 1 + fm.ascent(), Texte(VarLabelsEvenements[id]));
}

} // namespace

void VarPeint(QImage &img, const TVarResultat &r, std::uint8_t m0, bool fondNoir)
{
    if (img.width() != VarLargeur || img.height() != VarHauteur || img.format() != QImage::Format_RGB32)
        img = QImage(VarLargeur, VarHauteur, QImage::Format_RGB32);
    const QColor fond = fondNoir ? QColor(Qt::black) : QColor(Qt::white);
    {
        // The inner block ends the painter before setPixel writes to the same image.
        QPainter p(&img);
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(11);
        p.setFont(f);
        Grille(p, m0, fond);
        for (const TVarMarqueur &m : r.marqueurs)
            Repere(p, m.jour, m.ev, fond);
    }
    for (int i = 1; i <= 365; ++i) {
        const QRgb c = VarCouleurPoint(r.y[i], fondNoir).rgb();
        const int x = 2 * i + 20;
        // One pixel per mite per 1000 bees, with 0 at row 200. Loads above 201 fall off the top
        // and day 365 starts at x = 750, just past the right edge; img.valid skips those pixels.
        const int y = 200 - r.y[i];
        for (int dx = 0; dx < 2; ++dx)
            for (int dy = 0; dy < 2; ++dy)
                if (img.valid(x + dx, y + dy))
                    img.setPixel(x + dx, y + dy, c);
    }
}
