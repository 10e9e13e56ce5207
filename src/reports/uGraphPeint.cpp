/*
 * Draws a chart twice: once for the eye, and once on an index picture whose pixel colours tell
 * which curve or marker lies there. PeintGrille has to run first, since it sizes and empties both
 * pictures; PeintCourbes then puts the markers and curves on both at the same coordinates.
 * SousPointeur reads the index picture back and turns the pixels around a position into a hive
 * number or a marker. That reading compares exact colours, so a blended or shifted pixel on the
 * index picture would name the wrong thing.
 */
#include "uGraphPeint.h"

#include "uCouleurs.h"
#include "uTraceur.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace {

// The marker's colour on the index picture: no index bits, so it never names a hive.
constexpr std::uint32_t IndexMarqueur = 0x808080;

void prepare(QImage &img, std::uint32_t fond)
{
    // A picture that already has the right size and format keeps its buffer and is just refilled.
    if (img.size() != QSize(GraphLargeur, GraphHauteur) || img.format() != QImage::Format_RGB32)
        img = QImage(GraphLargeur, GraphHauteur, QImage::Format_RGB32);
    img.fill(BgrToColor(fond));
}

void texte(QPainter &p, int x, int y, const QString &t)
{
    // The label's top-left corner is at (x, y).
    p.drawText(QRect(x, y, 200, 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, t);
}

// The 5 x 5 disc of a point, drawn once a curve and stamped at each point: one ellipse a
// point made most of a chart's drawing time. Drawn at integer offsets only, the stamp gives
// the ellipse's very pixels.
constexpr int MargeDisque = 2;
QImage disque(const QColor &col, bool lisse)
{
    // The margin leaves room for the outline, which can spill past the 5 x 5 rectangle: the stamp
    // is 9 x 9 with the rectangle starting at (2, 2).
    QImage d(5 + 2 * MargeDisque, 5 + 2 * MargeDisque, QImage::Format_ARGB32_Premultiplied);
    d.fill(Qt::transparent);
    QPainter p(&d);
    p.setRenderHint(QPainter::Antialiasing, lisse);
    p.setPen(QPen(col, 1));
    p.setBrush(col);
    p.drawEllipse(QRect(MargeDisque, MargeDisque, 5, 5));
    return d;
}

void courbe(QPainter &p, const TCourbe &c, std::uint32_t couleur, bool relier)
{
    const QColor col = BgrToColor(couleur);
    if (relier && c.points.size() > 1) {
        p.setPen(QPen(col, 1));
        QPolygon l;
        l.reserve(qsizetype(c.points.size()));
        for (const TPointGraphe &pt : c.points)
            l << QPoint(pt.x, pt.y);
        p.drawPolyline(l);
    }
    if (c.points.empty())
        return;
    // The stamp follows the painter's own antialiasing, so the index picture gets discs of one
    // flat colour. For a point at x = 100 it lands at 96, which puts the disc's rectangle at 98 to
    // 102, centred on the point.
    const QImage d = disque(col, p.testRenderHint(QPainter::Antialiasing));
    for (const TPointGraphe &pt : c.points)
        p.drawImage(QPoint(pt.x - 2 - MargeDisque, pt.y - 2 - MargeDisque), d);
}

} // namespace

QFont PoliceMois()
{
    // "Septembre" is wider than its September at 12 pixels: the size shrinks until every name
    // ends before the next one starts.
    QFont f(QStringLiteral("Liberation Mono"));
    const std::vector<TEtiquetteGraphe> mois = EtiquettesMois();
    // Sizes run from 12 down to 8, and the first where each name ends at least 3 pixels before the
    // next begins is kept. If none fits, the font stays at 8.
    for (int taille = 12; taille > 7; --taille) {
        f.setPixelSize(taille);
        const QFontMetrics m(f);
        bool tient = true;
        for (std::size_t k = 0; k + 1 < mois.size() && tient; ++k)
            tient = mois[k].x + m.horizontalAdvance(mois[k].texte) + 3 <= mois[k + 1].x;
        if (tient)
            break;
    }
    return f;
}

void PeintGrille(QImage &vue, QImage &index, const TGrilleGraphe &g)
{
    TraceStep("2F103");
    prepare(vue, g.fond);
    prepare(index, 0);
    // The painter is opened after prepare, which may replace the picture it would be drawing on.
    QPainter p(&vue);
    const QColor pair = BgrToColor(CouleurMoisPair(g.fond));
    for (const auto &b : BandesMois)
        p.fillRect(QRect(b[0], 0, b[1] - b[0] + 1, GraphY0 + 1), pair);
    p.setPen(QPen(BgrToColor(CouleurGrille(g.fond)), 1));
    for (int x = GraphX0; x <= GraphLargeur; x += 14)
        p.drawLine(x, 0, x, GraphY0);
    for (int y = 20; y <= GraphY0; y += 20)
        p.drawLine(GraphX0, y, GraphLargeur, y);

    p.setFont(PoliceMois());
    p.setPen(BgrToColor(CouleurTexteMois(g.fond)));
    for (const TEtiquetteGraphe &e : EtiquettesMois())
        texte(p, e.x, e.y, e.texte);
    if (g.q == grPoids) {
        if (const auto lim = LimitesPoids(g.zoom, g.poidsSuffisant, g.poidsMinimum); lim && g.limites) {
            p.setPen(BgrToColor(CouleurPoidsSuffisant));
            p.drawLine(GraphX0, lim->ySuffisant, GraphLargeur, lim->ySuffisant);
            p.setPen(BgrToColor(CouleurPoidsMinimum));
            p.drawLine(GraphX0, lim->yMinimum, GraphLargeur, lim->yMinimum);
        }
        p.setPen(BgrToColor(CouleurTexteMois(g.fond)));
        for (const TEtiquetteGraphe &e : EtiquettesPoids(g.zoom))
            texte(p, e.x, e.y, e.texte);
    } else {
        p.setPen(BgrToColor(CouleurTexteMois(g.fond)));
        for (const TEtiquetteGraphe &e : EtiquettesVarroas())
            texte(p, e.x, e.y, e.texte);
        if (g.limiteTolerable) {
            const auto &t = PointsTolerable;
            // Two cubic curves laid end to end: t[0] to t[3], then t[3] to t[6], the points
            // between being control points.
            QPainterPath chemin(QPointF(t[0][0], t[0][1]));
            chemin.cubicTo(t[1][0], t[1][1], t[2][0], t[2][1], t[3][0], t[3][1]);
            chemin.cubicTo(t[4][0], t[4][1], t[5][0], t[5][1], t[6][0], t[6][1]);
            p.setPen(QPen(BgrToColor(CouleurTolerable), 1));
            p.drawPath(chemin);
        }
    }
}

void PeintCourbes(QImage &vue, QImage &index, const TGrapheModele &m, bool relier)
{
    TraceStep("2F104");
    QPainter pv(&vue);
    QPainter pi(&index);
    pv.setPen(BgrToColor(CouleurMarqueur));
    pi.setPen(BgrToColor(IndexMarqueur));
    for (const TMarqueur &mq : m.marqueurs) {
        pv.drawLine(mq.x, 0, mq.x, GraphY0);
        pi.drawLine(mq.x, 0, mq.x, GraphY0);
    }
    // Only the visible picture is smoothed, and only from here, so the vertical markers stay
    // sharp. Curves come after the markers and therefore win where they cross.
    pv.setRenderHint(QPainter::Antialiasing, true);
    for (const TCourbe &c : m.courbes) {
        courbe(pv, c, c.couleur, relier);
        const std::uint32_t ic = CouleurIndexee(0, c.index);
        // A curve whose index colour decodes to 0 is drawn on the visible picture alone, as 0
        // means no hive to SousPointeur.
        if (IndexDeCouleur(ic) != 0)
            courbe(pi, c, ic, relier);
    }
}

TSousPointeur SousPointeur(const QImage &index, int x, int y)
{
    TSousPointeur r;
    // The first hit ends the search, not the nearest: for x = 100 the column 99 is read from top
    // to bottom before 100 and 101.
    for (int i = x - 1; i <= x + 1; ++i)
        for (int j = y - 1; j <= y + 1; ++j) {
            // At the picture's edge part of the 3 x 3 square falls outside and is skipped.
            if (!index.valid(i, j))
                continue;
            const std::uint32_t c = ColorToBgr(QColor::fromRgb(index.pixel(i, j)));
            if (c == IndexMarqueur) {
                r.genre = TSousPointeur::Marqueur;
                r.x = i;
                return r;
            }
            if (const int n = IndexDeCouleur(c); n != 0) {
                r.genre = TSousPointeur::Ruche;
                r.index = n;
                return r;
            }
        }
    return r;
}
