/*
 * Edits and paints the plan of an apiary: its lines, colour fills, texts and grid. Lines live in
 * Segs as pairs of 16-bit words, where a start pair (marker bit and colour) is followed by the x,
 * y pairs of its points; Flood holds groups of four words: colour high, colour low, x, y. The
 * editing functions work on these word lists by index and must keep pairs and groups whole.
 * PeintPlan decodes them, and while painting it also prunes Flood through RegleRemplissage and, on
 * request, GardeMotifs.
 */
#include "uPlanRucher.h"

#include "uApiBox.h"
#include "uCouleurs.h"
#include "uDiversOutils.h"
#include "uPeintRuche.h"
#include "uPool.h"
#include "uRichInfo.h"

#include <QtGui/QFont>
#include <QtGui/QPaintDevice>
#include <QtGui/QPainter>
#include <QtGui/QPolygon>

#include <algorithm>
#include <cstdlib>

namespace {

// Limits a coordinate to 15 bits. The top bit marks a start pair in Segs, so a larger value such
// as 0x8005 would be taken for the start of a line.
std::uint16_t Mot(int v) { return static_cast<std::uint16_t>(std::clamp(v, 0, 0x7FFF)); }

QPolygon EnPolygone(const std::vector<QPoint> &pts)
{
    QPolygon poly;
    poly.reserve(int(pts.size()));
    for (const QPoint &pt : pts)
        poly << pt;
    return poly;
}

} // namespace

// Turns the word list into separate polylines, with Debut the word index of the start pair. Points
// met before the first start pair are dropped, as is an odd last word.
std::vector<TPolyligne> LitPolylignes(const TWordStack &Segs)
{
    std::vector<TPolyligne> res;
    const auto &w = Segs.Items();
    for (std::size_t i = 0; i + 1 < w.size(); i += 2) {
        if (EstDebutSeg(w[i])) {
            TPolyligne pl;
            pl.Couleur = CouleurDebutSeg(w[i], w[i + 1]);
            pl.Debut = static_cast<std::uint16_t>(i);
            res.push_back(std::move(pl));
        } else if (!res.empty()) {
            res.back().Points.emplace_back(w[i], w[i + 1]);
        }
    }
    return res;
}

void AjouteDebutSeg(TWordStack &Segs, std::uint32_t col)
{
    // The colour is split over the two words, with the marker in the top bit of the first:
    // 0xC0FF80 is stored as 0x80C0, 0xFF80.
    Segs.Add(static_cast<std::uint16_t>(((col >> 16) & 0x7FFF) | 0x8000));
    Segs.Add(static_cast<std::uint16_t>(col & 0xFFFF));
}

// SegCount is the caller's count of points in the line being drawn; 0 opens a new line.
void AjoutePointLigne(TWordStack &Segs, std::uint8_t &SegCount, std::uint32_t col, int x, int y)
{
    if (SegCount == 0) {
        const std::uint16_t n = Segs.Count();
        // A start pair still without points at the end of the list belongs to a line that was
        // given up; it is removed so that two starts do not follow each other.
        if (n >= 2 && n % 2 == 0 && EstDebutSeg(Segs.Item(n - 2)))
            Segs.Delete(n - 2, 2);
        AjouteDebutSeg(Segs, col);
    }
    Segs.Add(Mot(x));
    Segs.Add(Mot(y));
    // Stops at 255: wrapping round to 0 would make the next point open a new line.
    if (SegCount < 255)
        ++SegCount;
}

// Tag selects the edit: 2 clears lines and fills, 4 the fills alone, 5 inserts a point, 0 deletes
// a point, 1 deletes its whole polyline. For the last three, i is the word index of the point's x,
// as PointSousSouris returns it; an odd index, one past the end or one on a start pair is refused
// with false.
bool ModifieContour(TWordStack &Segs, TWordStack &Flood, int Tag, std::uint16_t i, int x, int y)
{
    const int n = Segs.Count();
    if (Tag == 2) {
        Segs.Clear();
        Flood.Clear();
        return true;
    }
    if (Tag == 4) {
        Flood.Clear();
        return true;
    }
    // The others need the first word of a point pair.
    if (i % 2 != 0 || i + 1 >= n || EstDebutSeg(Segs.Item(i)))
        return false;
    switch (Tag) {
    case 5:
        // Both words go in at i, y first, so that x pushes it to i + 1. The new point lands before
        // point i in the line, 20 pixels right and down of the given position.
        Segs.Insert(Mot(y + 20), i);
        Segs.Insert(Mot(x + 20), i);
        return true;
    case 0: {
        Segs.Delete(i, 2);
        // A start pair left with no point before the next start pair (or the end) goes too.
        const bool seul = i >= 2 && EstDebutSeg(Segs.Item(i - 2))
                          && (i + 1 >= Segs.Count() || EstDebutSeg(Segs.Item(i)));
        if (seul)
            Segs.Delete(i - 2, 2);
        return true;
    }
    case 1: {
        // Looks forward to the next start pair or the end, then back to this line's own start
        // pair. With a start at 0, points at 2 and 4 and the next start at 6, i = 4 gives debut 0
        // and fin 6, so six words go.
        int fin = i;
        while (fin + 1 < n && !EstDebutSeg(Segs.Item(fin)))
            fin += 2;
        if (fin + 1 >= n)
            fin = n;
        int debut = i;
        while (debut > 0 && !EstDebutSeg(Segs.Item(debut)))
            debut -= 2;
        Segs.Delete(debut, fin - debut);
        return true;
    }
    default:
        return false;
    }
}

bool EffaceDernierSegment(TWordStack &Segs)
{
    const std::uint16_t n = Segs.Count();
    if (n < 4)
        return false;
    // Removes the last two pairs, whatever they are. If that leaves a start pair alone at the end,
    // AjoutePointLigne drops it when the next line begins.
    Segs.Delete(n - 4, 4);
    return true;
}

void AjouteRemplissage(TWordStack &Flood, std::uint32_t col, int x, int y)
{
    Flood.Add(static_cast<std::uint16_t>(col >> 16));
    Flood.Add(static_cast<std::uint16_t>(col & 0xFFFF));
    Flood.Add(Mot(x));
    Flood.Add(Mot(y));
}

bool PointDansPolygone(QPoint pt, const std::vector<QPoint> &points)
{
    if (points.size() < 3)
        return false;
    // The same winding rule as the drawing in PeintPlan, so a seed counts as inside exactly where
    // the fill would be painted.
    return EnPolygone(points).containsPoint(pt, Qt::WindingFill);
}

// Finds the fill colour of one polygon and tidies Flood on the way: of several seeds inside it the
// last one wins and the earlier ones are deleted. A seed in the box's own colour acts as an eraser
// and is deleted as well. Without a seed inside, the box colour is returned, which PeintPlan takes
// as nothing to fill.
std::uint32_t RegleRemplissage(const std::vector<QPoint> &poly, TWordStack &Flood,
                               std::uint32_t boxColor, std::vector<std::uint16_t> *motifs)
{
    std::uint32_t col = boxColor;
    int prev = -1;
    int i = 0;
    while (i + 3 < Flood.Count()) {
        const QPoint seed(Flood.Item(i + 2), Flood.Item(i + 3));
        if (!PointDansPolygone(seed, poly)) {
            i += 4;
            continue;
        }
        if (motifs)
            motifs->push_back(Flood.Item(i + 2));
        const std::uint32_t c = (std::uint32_t(Flood.Item(i)) << 16) | Flood.Item(i + 1);
        col = c;
        if (prev >= 0) {
            Flood.Delete(static_cast<std::uint16_t>(prev), 4);
            // Deleting the earlier group moves the current one down by four words. With seeds at 0
            // and 4, the second ends up at 0 and i follows it.
            i -= 4;
        }
        if ((c & 0xFFFFFF) == (boxColor & 0xFFFFFF)) {
            Flood.Delete(static_cast<std::uint16_t>(i), 4);
            prev = -1;
            continue;
        }
        prev = i;
        i += 4;
    }
    return col;
}

// Drops the fills whose x word is not in motifs. It has to run after all polylines have been
// through RegleRemplissage, otherwise fills of polygons not yet visited would go too.
void GardeMotifs(TWordStack &Flood, const std::vector<std::uint16_t> &motifs)
{
    int i = 0;
    while (i + 3 < Flood.Count()) {
        if (std::find(motifs.begin(), motifs.end(), Flood.Item(i + 2)) == motifs.end())
            Flood.Delete(static_cast<std::uint16_t>(i), 4);
        else
            i += 4;
    }
}

TNettoyage NettoieSegs(TWordStack &Segs)
{
    TNettoyage n;
    int i = 0;
    bool avantPoint = false; // the pair before i is a point of the same polyline
    while (i + 1 < Segs.Count()) {
        if (EstDebutSeg(Segs.Item(i))) {
            // start, one point, then another start: nothing was drawn
            if (i + 5 < Segs.Count() && !EstDebutSeg(Segs.Item(i + 2)) && EstDebutSeg(Segs.Item(i + 4))) {
                Segs.Delete(static_cast<std::uint16_t>(i), 4);
                ++n.Avortes;
                avantPoint = false;
                continue;
            }
            avantPoint = false;
            i += 2;
            continue;
        }
        // Compares with the point that was kept, and i does not advance after a deletion, so three
        // equal points in a row become one and count as 2 in Doubles. avantPoint keeps a start
        // pair out of the comparison.
        if (avantPoint && Segs.Item(i) == Segs.Item(i - 2) && Segs.Item(i + 1) == Segs.Item(i - 1)) {
            Segs.Delete(static_cast<std::uint16_t>(i), 2);
            ++n.Doubles;
            continue;
        }
        avantPoint = true;
        i += 2;
    }
    return n;
}

void CleanSegs(TOBox &box)
{
    // Eight words are one start pair and three points; a shorter list is not examined.
    if (box.Pbx.Segs.Count() < 8) {
        InfoBox(QStringLiteral("Aucune donnée inutile n'a été trouvée."));
        return;
    }
    const TNettoyage n = NettoieSegs(box.Pbx.Segs);
    if (n.Avortes + n.Doubles > 0)
        box.Edite(nullptr, TChamp::Dessin);
    InfoBox(QStringLiteral("Données inutiles supprimées : \r  - Démarrages avortés : ") + QString::number(n.Avortes)
            + QStringLiteral("\r") + QStringLiteral("  - Points doubles : ") + QString::number(n.Doubles));
}

std::vector<TLigneGrille> LignesGrille(std::uint8_t grille, std::uint32_t fond, int etendue)
{
    std::vector<TLigneGrille> res;
    if (grille < 1 || grille > 3)
        return res;
    // Grid 1 has lines every 9 pixels with a stronger one every 45, grid 2 the same spacing
    // without strong lines, grid 3 lines every 45. Other values give no lines.
    const int pas = grille == 3 ? 45 : 9;
    for (int pos = 0; pos <= etendue; pos += pas) {
        const bool fort = grille == 1 && pos % 45 == 0;
        // XOR makes the line differ from any background: on 0xFFFFFF a normal line is 0xCFCFCF and
        // a strong one 0x9F9F9F.
        res.push_back({pos, (fond ^ (fort ? 0x606060u : 0x303030u)) & 0xFFFFFF});
    }
    return res;
}

// Returns the word index of the first point, in stored order, within 3 pixels in both directions,
// or AucunIndex. Start pairs are skipped because their words are a colour, not a position.
std::uint16_t PointSousSouris(const TWordStack &Segs, int x, int y)
{
    const auto &w = Segs.Items();
    for (std::size_t i = 0; i + 1 < w.size(); i += 2) {
        if (EstDebutSeg(w[i]))
            continue;
        if (std::abs(int(w[i]) - x) <= 3 && std::abs(int(w[i + 1]) - y) <= 3)
            return static_cast<std::uint16_t>(i);
    }
    return AucunIndex;
}

bool DeplacePoint(TWordStack &Segs, std::uint16_t i, int x, int y)
{
    if (i % 2 != 0 || i + 1 >= Segs.Count() || EstDebutSeg(Segs.Item(i)))
        return false;
    Segs.SetItem(i, Mot(x));
    Segs.SetItem(i + 1, Mot(y));
    return true;
}

std::uint16_t TexteSousSouris(const TDWordString &Txt, int x, int y,
                              const std::function<int(const QString &)> &largeur8, int textSize)
{
    for (std::uint16_t i = 0; i < Txt.Count(); ++i) {
        const QPoint pt = PosTexte(Txt.Item(i));
        // largeur8 measures the text at size 8 and the result is scaled: 40 pixels become 60 at
        // size 12. The height tested is a fixed 20 pixels.
        const int larg = largeur8(Txt.Line(i)) * textSize / 8;
        if (x >= pt.x() - 3 && x <= pt.x() + larg && y >= pt.y() - 3 && y <= pt.y() + 20)
            return i;
    }
    return AucunIndex;
}

// Paints from back to front: grid, then polygon by polygon its fill and its line, then texts. A
// later polygon therefore covers an earlier one. The box is not const because fills are pruned
// during painting.
void PeintPlan(QPainter &p, TOBox &box, const TOptionsPlan &o)
{
    p.save();
    const int larg = p.device() ? p.device()->width() : box.WA4;
    const int haut = p.device() ? p.device()->height() : box.HA4;
    // The grid is left out when the plan has a background picture.
    if ((o.CopyPrint & 0x90) != 0 && box.Pbx.ImgFond.isEmpty()) {
        const std::uint32_t fond = box.Couleur;
        p.setBrush(Qt::NoBrush);
        for (const TLigneGrille &l : LignesGrille(o.Grille, fond, haut)) {
            p.setPen(QPen(BgrToColor(l.Couleur), 1));
            p.drawLine(0, l.Pos, larg, l.Pos);
        }
        for (const TLigneGrille &l : LignesGrille(o.Grille, fond, larg)) {
            p.setPen(QPen(BgrToColor(l.Couleur), 1));
            p.drawLine(l.Pos, 0, l.Pos, haut);
        }
    }
    if ((o.CopyPrint & 0x88) != 0) {
        const int epais = (o.Gras || (o.CopyPrint & 1)) ? 2 : 1;
        const bool blanc = (o.CopyPrint & 2) != 0;
        const bool avecFills = box.Pbx.Flood.Count() > 0;
        for (const TPolyligne &pl : LitPolylignes(box.Pbx.Segs)) {
            if (avecFills && pl.Points.size() >= 3) {
                const std::uint32_t c = blanc ? 0xFFFFFF
                                              : RegleRemplissage(pl.Points, box.Pbx.Flood, box.Couleur, o.Motifs);
                if ((c & 0xFFFFFF) != (box.Couleur & 0xFFFFFF)) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(BgrToColor(c));
                    p.drawPolygon(EnPolygone(pl.Points), Qt::WindingFill);
                }
            }
            p.setPen(QPen(blanc ? QColor(Qt::black) : BgrToColor(pl.Couleur), epais));
            p.setBrush(Qt::NoBrush);
            if (pl.Points.size() >= 2)
                p.drawPolyline(EnPolygone(pl.Points));
        }
        if (o.Motifs) {
            GardeMotifs(box.Pbx.Flood, *o.Motifs);
            // Emptied after use so that the next painting collects its seeds afresh.
            o.Motifs->clear();
        }
        const std::uint32_t fondTxt = blanc ? 0xFFFFFF : o.FondTextes;
        const QFont f = PolicePlan(o.TextSize, o.Gras);
        p.setFont(f);
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(BgrToColor(fondTxt));
        p.setPen(BgrToColor(ContrastTextColor(fondTxt)));
        const QFontMetrics fm(f);
        for (std::uint16_t i = 0; i < box.Pbx.Txt.Count(); ++i) {
            const QPoint pt = PosTexte(box.Pbx.Txt.Item(i));
            // The stored position is the top left corner of the text, while drawText wants the
            // baseline.
            p.drawText(pt + QPoint(0, fm.ascent()), box.Pbx.Txt.Line(i));
        }
    }
    p.restore();
}

// Limits a shift so that everything on the plan stays between 0 and 0x7FFF. Positive values move
// left and up, as DeplaceTout subtracts them: with the leftmost item at 30, dx = 50 becomes 30.
QPoint DeplacementPossible(const TOBox &box, int dx, int dy)
{
    // Never past an edge: a point stopped there would change its shape.
    int l = 0x7FFF, t = 0x7FFF, r = 0, b = 0;
    auto etend = [&](int x, int y) {
        l = std::min(l, x);
        t = std::min(t, y);
        r = std::max(r, x);
        b = std::max(b, y);
    };
    for (const auto &f : box.Figures())
        etend(f->Left, f->Top);
    const TWordStack &s = box.Pbx.Segs;
    for (int i = 0; i + 1 < s.Count(); i += 2)
        if (!EstDebutSeg(s.Item(i)))
            etend(s.Item(i), s.Item(i + 1));
    const TWordStack &fl = box.Pbx.Flood;
    for (int i = 0; i + 3 < fl.Count(); i += 4)
        etend(fl.Item(i + 2), fl.Item(i + 3));
    for (std::uint16_t i = 0; i < box.Pbx.Txt.Count(); ++i) {
        const QPoint pt = PosTexte(box.Pbx.Txt.Item(i));
        etend(pt.x(), pt.y());
    }
    // Still the starting values: the plan holds nothing, so there is no shift.
    if (l > r)
        return {};
    // The max with 0 keeps the upper bound from falling below zero when a hive lies at a negative
    // place. With the rightmost item at 32000, the lowest dx is 32000 - 32767 = -767.
    return {std::clamp(dx, r - 0x7FFF, std::max(0, l)), std::clamp(dy, b - 0x7FFF, std::max(0, t))};
}

void DeplaceTout(TOBox &box, int dx, int dy)
{
    // One limited shift is used for hives, points, fill seeds and texts alike, so their relative
    // places are kept.
    const QPoint d = DeplacementPossible(box, dx, dy);
    dx = d.x();
    dy = d.y();
    for (const auto &f : box.Figures()) {
        f->Left -= dx;
        f->Top -= dy;
    }
    TWordStack &s = box.Pbx.Segs;
    for (int i = 0; i + 1 < s.Count(); i += 2) {
        // The words of a start pair are marker and colour; shifting them would change the colour
        // or break the line.
        if (EstDebutSeg(s.Item(i)))
            continue;
        s.SetItem(i, Mot(s.Item(i) - dx));
        s.SetItem(i + 1, Mot(s.Item(i + 1) - dy));
    }
    TWordStack &fl = box.Pbx.Flood;
    for (int i = 0; i + 3 < fl.Count(); i += 4) {
        fl.SetItem(i + 2, Mot(fl.Item(i + 2) - dx));
        fl.SetItem(i + 3, Mot(fl.Item(i + 3) - dy));
    }
    TDWordString &t = box.Pbx.Txt;
    for (std::uint16_t i = 0; i < t.Count(); ++i) {
        const QPoint pt = PosTexte(t.Item(i));
        t.SetItem(i, CleTexte(Mot(pt.x() - dx), Mot(pt.y() - dy)));
    }
}

// Rectangle that encloses the plan's contents with margins, or an empty QRect when there are none.
// A single point at (100, 80) gives left 95, top 75 and a size of 30 x 30.
QRect GetRect(const TOBox &box, int textSize)
{
    int l = box.WA4, t = box.HA4, r = 0, b = 0;
    auto etend = [&](int x0, int y0, int x1, int y1) {
        l = std::min(l, x0);
        t = std::min(t, y0);
        r = std::max(r, x1);
        b = std::max(b, y1);
    };
    for (const auto &f : box.Figures()) {
        l = std::min(l, f->Left);
        t = std::min(t, f->Top);
        // A hive counts as 200 pixels wide and high, but a side that would pass the edge of the
        // box does not extend the rectangle.
        if (f->Left + 200 <= box.WA4)
            r = std::max(r, f->Left + 200);
        if (f->Top + 200 <= box.HA4)
            b = std::max(b, f->Top + 200);
    }
    for (const TPolyligne &pl : LitPolylignes(box.Pbx.Segs))
        for (const QPoint &pt : pl.Points)
            etend(pt.x() - 5, pt.y() - 5, pt.x() + 25, pt.y() + 25);
    const QFontMetrics fm(PolicePlan(textSize));
    for (std::uint16_t i = 0; i < box.Pbx.Txt.Count(); ++i) {
        const QPoint pt = PosTexte(box.Pbx.Txt.Item(i));
        etend(pt.x() - 5, pt.y() - 5, pt.x() + fm.horizontalAdvance(box.Pbx.Txt.Line(i)) + 5, pt.y() + fm.height() + 5);
    }
    // The 5-pixel margin can pass the edge: a point at x = 2 gives -3, which is brought back to 1.
    if (l < 0)
        l = 1;
    if (t < 0)
        t = 1;
    if (r <= l || b <= t)
        return QRect();
    return QRect(l, t, r - l, b - t);
}
