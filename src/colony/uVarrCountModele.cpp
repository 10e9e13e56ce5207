/*
 * Counts mites by letting clicks place or remove square marks on a photo, and follows which grid
 * cells have been worked through. Charge comes first, since it sizes the cell table that Clic then
 * indexes. Clic turns a point into a mark and a cell state, while Dessine and Vignette read the
 * same marks, cells and grid to paint the full-size view and the thumbnail. Grid division and mark
 * size are file-wide variables, so they outlive a photo and are shared by every TVarrComptage
 * object.
 */
#include "uVarrCountModele.h"

#include "uCouleurs.h"
#include "uProcessState.h"

#include <QtGui/QPainter>

#include <algorithm>

namespace {
int g_quad = 3;
int g_rayon = 4;

// Repeats the initial values of the two variables above, so a changed default has to be changed in
// both places.
void reset()
{
    g_quad = 3;
    g_rayon = 4;
}
const ProcessState::Registration registration(reset);

// Both coordinates must lie in 0..65535 to survive the round trip, which Clic checks before
// packing. For example (300, 20) becomes 0x012C0014.
std::uint32_t Pack(QPoint c) { return (std::uint32_t(c.x()) << 16) | std::uint32_t(c.y() & 0xFFFF); }
QPoint Unpack(std::uint32_t v) { return QPoint(int(v >> 16), int(v & 0xFFFF)); }

// The grid's line positions on one axis: k x (taille div quad), k = 0..quad.
int Ligne(int k, int taille, int quad) { return k * (taille / quad); }
} // namespace

int TVarrComptage::Quad() { return g_quad; }
int TVarrComptage::Rayon() { return g_rayon; }

void TVarrComptage::Charge(QImage photo)
{
    m_pict = std::move(photo);
    // The thumbnail cache is checked by size alone, so a new photo shown at the same size would
    // keep the old picture if this were not dropped.
    m_reduite = QImage();
    m_marques.Clear();
    effaceCases();
}

void TVarrComptage::effaceCases()
{
    // The table holds one state per cell, row by row, so it must be rebuilt whenever g_quad
    // changes.
    m_cases.assign(std::size_t(g_quad * g_quad), TEtatCase::Vierge);
    m_courante = -1;
}

QPoint TVarrComptage::Centre(int i) const { return Unpack(m_marques.Item(std::uint16_t(i))); }

// The square reaches one pixel less to the right and below: with a half side of 4, a centre at x =
// 10 covers 6 to 13.
QRect TVarrComptage::Carre(QPoint c) { return QRect(c.x() - g_rayon, c.y() - g_rayon, 2 * g_rayon, 2 * g_rayon); }

int TVarrComptage::MarqueEn(QPoint p) const
{
    const auto &m = m_marques.Items();
    for (int i = int(m.size()) - 1; i >= 0; --i)
        if (Carre(Unpack(m[std::size_t(i)])).contains(p))
            return i;
    return -1;
}

bool TVarrComptage::Clic(QPoint p)
{
    // Centres are packed in 16 bits each.
    if (!AUnePhoto() || !m_pict.rect().contains(p) || p.x() > 0xFFFF || p.y() > 0xFFFF)
        return false;
    // Hit-testing comes before adding, so a click on an existing mark never stacks a second one.
    // Removal leaves the cell states as they are.
    if (const int i = MarqueEn(p); i >= 0) {
        m_marques.Delete(std::uint16_t(i));
        return false;
    }
    // Marks are addressed by 16-bit indices, hence the ceiling on their number.
    if (m_marques.Count() == 0xFFFF)
        return false;
    m_marques.Add(Pack(p));
    const QPoint c = CaseDe(p);
    const int k = c.y() * g_quad + c.x();
    // Entering an untouched cell closes the one in progress. A later click in a cell already
    // touched moves m_courante but changes no state.
    if (m_cases[std::size_t(k)] == TEtatCase::Vierge) {
        if (m_courante >= 0 && m_cases[std::size_t(m_courante)] == TEtatCase::EnCours)
            m_cases[std::size_t(m_courante)] = TEtatCase::Faite;
        m_cases[std::size_t(k)] = TEtatCase::EnCours;
    }
    m_courante = k;
    return true;
}

bool TVarrComptage::Agrandir()
{
    if (g_rayon >= 20)
        return false;
    // Integer steps from 4 give 6, 9, 13, 19, 28, after which the test above refuses.
    g_rayon = std::min(g_rayon * 3 / 2, int(RayonMax));
    return true;
}

bool TVarrComptage::Reduire()
{
    if (g_rayon < 3)
        return false;
    // Rounding down means the way back differs: 28 gives 18, 12, 8, 5, 3, 2.
    g_rayon = std::max(g_rayon * 2 / 3, int(RayonMin));
    return true;
}

void TVarrComptage::EnleveTous()
{
    m_marques.Clear();
    effaceCases();
}

bool TVarrComptage::SetQuad(int quad)
{
    if (!GrilleModifiable() || quad < 1 || quad > 5)
        return false;
    g_quad = quad;
    effaceCases();
    return true;
}

QPoint TVarrComptage::CaseDe(QPoint p) const
{
    if (!AUnePhoto())
        return QPoint(0, 0);
    // At least 1, so that a photo narrower than the grid does not cause a division by zero. With
    // width 1000 and 3 columns the step is 333, and x = 999 gives 3, clamped to column 2.
    const int lx = std::max(1, m_pict.width() / g_quad), ly = std::max(1, m_pict.height() / g_quad);
    return QPoint(std::clamp(p.x() / lx, 0, g_quad - 1), std::clamp(p.y() / ly, 0, g_quad - 1));
}

TEtatCase TVarrComptage::Etat(QPoint cas) const
{
    const int k = cas.y() * g_quad + cas.x();
    return k >= 0 && std::size_t(k) < m_cases.size() ? m_cases[std::size_t(k)] : TEtatCase::Vierge;
}

QColor TVarrComptage::CouleurEtat(TEtatCase e)
{
    switch (e) {
    case TEtatCase::EnCours:
        return BgrToColor(0xD0FFFF);
    case TEtatCase::Faite:
        return BgrToColor(0x00FFFF);
    case TEtatCase::Vierge:
        break;
    }
    return QColor();
}

void TVarrComptage::Dessine(QPainter &p, const QRect &zone) const
{
    if (!AUnePhoto())
        return;
    const QRect z = zone.intersected(m_pict.rect());
    p.drawImage(z.topLeft(), m_pict, z);
    p.setPen(BgrToColor(0xFF0000));
    const int w = m_pict.width(), h = m_pict.height();
    for (int k = 0; k <= g_quad; ++k) {
        const int x = Ligne(k, w, g_quad), y = Ligne(k, h, g_quad);
        if (x >= z.left() && x <= z.right())
            p.drawLine(x, z.top(), x, z.bottom());
        if (y >= z.top() && y <= z.bottom())
            p.drawLine(z.left(), y, z.right(), y);
    }
    const QColor rouge = BgrToColor(0x0000FF);
    for (std::uint32_t v : m_marques.Items())
        if (const QRect r = Carre(Unpack(v)); r.intersects(z))
            p.fillRect(r.intersected(z), rouge);
}

QImage TVarrComptage::Vignette(QSize taille) const
{
    QImage v(taille, QImage::Format_RGB32);
    v.fill(Qt::white);
    if (!AUnePhoto() || taille.isEmpty())
        return v;
    if (m_reduite.size() != taille)
        m_reduite = m_pict.scaled(taille, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter p(&v);
    p.drawImage(0, 0, m_reduite);
    const double sx = double(taille.width()) / m_pict.width(), sy = double(taille.height()) / m_pict.height();
    const int w = m_pict.width(), h = m_pict.height();
    auto bord = [&](int k, int t, double s) { return int(Ligne(k, t, g_quad) * s); };
    for (int r = 0; r < g_quad; ++r)
        for (int c = 0; c < g_quad; ++c) {
            const TEtatCase e = m_cases[std::size_t(r * g_quad + c)];
            if (e == TEtatCase::Vierge)
                continue;
            const int x1 = bord(c, w, sx), y1 = bord(r, h, sy);
            // The last column and row run to the thumbnail's edge, covering the remainder that the
            // integer grid step leaves over.
            const int x2 = c == g_quad - 1 ? taille.width() : bord(c + 1, w, sx);
            const int y2 = r == g_quad - 1 ? taille.height() : bord(r + 1, h, sy);
            p.fillRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), CouleurEtat(e));
        }
    QPen vert(BgrToColor(0x008000));
    vert.setWidth(5);
    p.setPen(vert);
    // Drawn after the fills, which are opaque and would otherwise hide the lines.
    for (int k = 0; k <= g_quad; ++k) {
        const int x = bord(k, w, sx), y = bord(k, h, sy);
        p.drawLine(x, 0, x, taille.height());
        p.drawLine(0, y, taille.width(), y);
    }
    return v;
}
