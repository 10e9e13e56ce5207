/*
 * Paints one hive symbol into a small transparent image, which is then drawn at the hive's place
 * on the plan. ImageFigure makes the image and runs a Peintre on it for a single painting;
 * DessineFigure and PaintFigs build on that. Inside Peintre the order matters: frame and detail
 * texts, then body and outline, then labels, because a label finds its place by reading the body's
 * pixels back from the image. The pen and the text colour are kept in members and pass from step
 * to step. Painting can change the hive: the frame step counts Montrer down.
 */
#include "uPeintRuche.h"

#include "uApiBox.h"
#include "uCouleurs.h"
#include "uDiversOutils.h"
#include "uIdentiteColonie.h"
#include "uReglages.h"
#include "uRucheTextes.h"
#include "uRucherOutils.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPolygon>

#include <cmath>

namespace {

// The outline points, 4 pixels lower (up to the first x of 0).
QPolygon contour(const TFigure &F)
{
    QPolygon poly;
    for (int i = 0; i + 1 < int(F.Dessin.size()) && F.Dessin[i] != 0; i += 2)
        poly << QPoint(F.Dessin[i], F.Dessin[i + 1] + 4);
    return poly;
}

// Holds references to the image, the hive and the options, so all three must outlive it. It serves
// for one painting, since the steps alter its pen and colours.
class Peintre {
public:
    Peintre(QImage &img, TFigure &F, const TOptionsRuche &o) : m_img(img), m_f(F), m_o(o), m_p(&img)
    {
        m_W = F.Width;
        m_H = F.Height;
        m_police = PolicePlan(8, o.Gras);
        m_p.setFont(m_police);
    }

    void peint()
    {
        const int epais = (m_o.Gras || (m_o.CopyPrint & 1)) ? 2 : 1;
        m_plume = QPen(BgrToColor(m_o.Plume), epais);
        m_plume.setJoinStyle(Qt::MiterJoin);
        // Starts as the inverse of the body colour, for example 0x00FFFF gives 0xFF0000. When
        // cadre() paints a background it replaces this with a colour that contrasts with that
        // background, and the name label then uses it too.
        m_couleurTexte = (m_f.ColRuche ^ 0xFFFFFF) & 0xFFFFFF;
        if (m_o.Courante || (m_o.CopyPrint & 4))
            details();
        // Must follow details(): the frame's fillRect covers nearly the whole image and would wipe
        // out the body. It must also precede the labels, which look for body pixels.
        outline();
        m_police.setBold(m_o.Gras);
        m_p.setFont(m_police);
        const int decalNom = m_f.cTyp == 'D' ? -15 : m_f.cTyp == 'G' ? 22 : 0;
        etiquette(m_f.NomR, 17, 0xFFFFFF, decalNom, m_couleurTexte);
        if (m_o.rrSorte == TSorte::Mortes || m_o.rrSorte == TSorte::Atelier) {
            // These places keep every record of a name: each namesake says which it is.
            if (const QString d = DistinctionRecord(m_f); !d.isEmpty()) {
                etiquette(d, 35, 0xFFFFFF, 0, m_couleurTexte);
                return;
            }
        }
        if (m_o.rrSorte == TSorte::Mortes)
            return;
        if (m_f.PropRuche[ppMorte] == 1) {
            texteSur(QStringLiteral(" Morte "), 18, 40, 0x000000, 0xFFFFFF);
            return;
        }
        // The second label row holds one thing at most: the tests above return early for a
        // namesake's distinction, a place of kind Mortes or a dead hive. What is left shows the
        // queen's disc (Display 0, Saison) or the label chosen by Display.
        if (m_o.Display == 0) {
            if (m_o.rrSorte == TSorte::Saison)
                disque();
            return;
        }
        const TEtiquette e = EtiquetteRuche(m_f, m_o.Display);
        if (e.Montre)
            etiquette(e.Texte, 35, e.Fond, 0, e.Couleur);
    }

private:
    void details()
    {
        // Bit 0x08 without 0x80 or 0x04 gives the frame but no texts; either of those two gives
        // both, the texts being kept for Saison. A False from cadre() ends the details there.
        if ((m_o.CopyPrint & 0x8C) != 0 && !cadre())
            return;
        if (m_o.rrSorte == TSorte::Saison && (m_o.CopyPrint & 0x84) != 0)
            textesDetails();
    }

    // The coloured frame; False for the plain white one of a dead/sold file.
    bool cadre()
    {
        if (m_f.Montrer > 0) {
            // The pen stays in m_plume after the frame, so the outline comes out red as well,
            // unless outline() picks a pen of its own.
            m_plume = QPen(Qt::red, 2);
            --m_f.Montrer;
        } else {
            if (m_o.PropreCanevas && m_o.rrSorte == TSorte::Mortes) {
                m_p.setPen(QPen(Qt::white, 1));
                m_p.setBrush(Qt::NoBrush);
                m_p.drawRect(0, 0, m_W - 1, m_H - 1);
                return false;
            }
            if (m_f.idContour == 0)
                m_plume = QPen(Qt::black, 1);
            else
                m_plume.setColor(BgrToColor(CouleursContour.value(m_f.idContour, 0)));
        }
        m_fondCadre = m_f.idRempliss == 0 ? 0xFFFFFF : CouleursRemplissage.value(m_f.idRempliss, 0xFFFFFF);
        m_p.fillRect(QRect(QPoint(2, 2), QPoint(m_W - 2, m_H - 2)), BgrToColor(m_fondCadre));
        m_p.setPen(m_plume);
        m_p.drawPolyline(QPolygon({QPoint(1, m_H - 2), QPoint(m_W - 2, m_H - 2), QPoint(m_W - 2, 1), QPoint(1, 1)}));
        m_couleurTexte = ContrastTextColor(m_fondCadre);
        const int pg = m_f.PropRuche[ppPartitionG], pd = m_f.PropRuche[ppPartitionD];
        if (pg != 0 || pd != 0) {
            m_p.setPen(QPen(BgrToColor(m_couleurTexte), 1));
            const int x = m_f.idContour != 0 ? 6 : 4;
            const int x2 = m_f.idContour != 0 ? m_W - 8 : m_W - 6;
            // Middle of the partition line, which runs from 15 to m_H - 17: with a height of 83,
            // (15 + 83 - 17) / 2 = 40. The number's top is put 6 pixels above it, and the ascent
            // is added because drawText expects the baseline.
            const int milieu = (15 + m_H - 17) / 2;
            const QFontMetrics fm(m_police);
            if (pg != 0) {
                m_p.drawLine(x, 15, x, m_H - 17);
                m_p.drawText(x - 1, milieu - 6 + fm.ascent(), QString::number(pg));
            }
            if (pd != 0) {
                m_p.drawLine(x2, 15, x2, m_H - 17);
                const QString n = QString::number(pd);
                // Right-aligned against the line: a one-digit number ends at x2 - 1, a longer one
                // 4 pixels further left.
                m_p.drawText(x2 - 1 - fm.horizontalAdvance(n) + (pd < 10 ? 4 : 0) - 4, milieu - 6 + fm.ascent(), n);
            }
        }
        return true;
    }

    void textesDetails()
    {
        const int hausses = m_f.getP4(ppHausses, 0);
        const int grilles = m_f.getP4(ppGrilles, 0);
        const int corps = m_f.getP4(ppCorps, 0);
        // With supers the two counts share the top row, so both are shortened; without them the
        // queen excluders have the row to themselves and are written in full.
        if (hausses > 0) {
            texte(QString::number(hausses) + QStringLiteral(" haus."), 4, 3);
            if (grilles > 0)
                texte(QString::number(grilles) + QStringLiteral(" GAR"), m_W - 34, 3);
        } else if (grilles > 0) {
            texte(QString::number(grilles) + QStringLiteral(" grille") + (grilles >= 2 ? QStringLiteral("s") : QString())
                      + QStringLiteral(" à reine"),
                  4, 3);
        }
        if (m_f.cTyp == 'D' || m_f.cTyp == 'G')
            texte(QStringLiteral("1/2 biruche"), 5, m_H - 17);
        else if (corps > 1)
            texte(QString::number(corps) + QStringLiteral(" corps"), 4, m_H - 17);
        static const char *nourrisseurs[] = {"", "N.C", "NCC", "N.E", "NGG"};
        const int nour = m_f.PropRuche[ppNourrisseur];
        // The range test also guards the array index; 0 means nothing is written.
        if (nour >= 1 && nour <= 4)
            texte(QString::fromLatin1(nourrisseurs[nour]), m_W - 26, m_H - 17);
    }

    void outline()
    {
        // The first match wins and replaces the pen left by peint() or cadre(), including the red
        // one of a highlighted hive.
        if (m_o.rrSorte == TSorte::Mortes)
            m_plume = QPen(Qt::white, 2);
        else if (m_f.PropRuche[ppContourVert] == 1)
            m_plume = QPen(Qt::green, 3);
        else if (m_f.PropRuche[ppNucleiHausse] == 1 || m_f.PropRuche[ppNucleiHausse] == 2)
            m_plume = QPen(BgrToColor(0xFF0000), 3);
        const QPolygon poly = contour(m_f);
        if (poly.size() < 2)
            return;
        const QColor corps = BgrToColor((m_o.CopyPrint & 2) ? 0xFFFFFF : m_f.ColRuche);
        QPolygon caisse;
        if (m_f.cTyp == 'N')
            caisse = poly;
        else if (poly.size() >= 7)
            caisse = QPolygon({poly[5], poly[1], poly[2], poly[6]});
        if (caisse.size() >= 3) {
            m_p.setPen(Qt::NoPen);
            // The body is filled before the polyline so that the line stays on top. With CopyPrint
            // bit 2 it is white instead of ColRuche, and etiquette() may then find no body pixel
            // and use its fixed places.
            m_p.setBrush(corps);
            m_p.drawPolygon(caisse, Qt::WindingFill);
        }
        m_p.setPen(m_plume);
        m_p.setBrush(Qt::NoBrush);
        m_p.drawPolyline(poly);
    }

    void disque()
    {
        const TDisqueReine d = DisqueReine(m_f, m_o.CopyPrint);
        if (!d.Montre)
            return;
        // Shifts the disc into the half hive's side: 22 pixels left for 'D', 25 right for 'G'. The
        // letter below takes the same shift.
        const int o = m_f.cTyp == 'D' ? -22 : m_f.cTyp == 'G' ? 25 : 0;
        const int haut = m_f.cTyp == 'N' ? -2 : 0;
        m_p.setPen(QPen(BgrToColor(d.Plume), 2));
        m_p.setBrush(BgrToColor(d.Fond));
        m_p.drawEllipse(QRect(QPoint(27 + o, 35 + haut), QPoint(46 + o - 1, 54 + haut - 1)));
        QFont f = PolicePlan(8, m_o.Gras);
        m_p.setFont(f);
        m_p.setPen(BgrToColor(d.Texte));
        m_p.drawText(31 + o, 38 + haut + QFontMetrics(f).ascent(), QString(d.Lettre));
        m_p.setFont(m_police);
    }

    void texte(const QString &t, int x, int y)
    {
        m_p.setPen(BgrToColor(m_couleurTexte));
        m_p.drawText(x, y + QFontMetrics(m_police).ascent(), t);
    }

    void texteSur(const QString &t, int x, int y, std::uint32_t fond, std::uint32_t couleur)
    {
        const QFontMetrics fm(m_police);
        m_p.fillRect(QRect(x, y, fm.horizontalAdvance(t), fm.height()), BgrToColor(fond));
        m_p.setPen(BgrToColor(couleur));
        m_p.drawText(x, y + fm.ascent(), t);
    }

    // Centred on the run of body-coloured pixels of row y.
    void etiquette(const QString &t, int y, std::uint32_t fond, int dx, std::uint32_t couleur)
    {
        // rgb() gives full opacity, so a black body is still told apart from the transparent
        // background, whose alpha is 0.
        const QRgb corps = BgrToColor(m_f.ColRuche).rgb();
        auto estCorps = [&](int x) {
            return x >= 0 && x < m_img.width() && y >= 0 && y < m_img.height() && m_img.pixel(x, y) == corps;
        };
        int debut = -1;
        for (int x = 15; x < 15 + 11; ++x)
            if (estCorps(x)) {
                debut = x;
                break;
            }
        const QFontMetrics fm(m_police);
        const int largeur = fm.horizontalAdvance(t);
        int x;
        if (debut >= 0) {
            // The run is taken to be at least 22 pixels wide and is followed for at most 21 more.
            // With debut 18, fin 58 and a text 20 wide, x = 18 + (40 - 20 - 4) / 2 + 2 = 28, so
            // text and run share the centre 38.
            int fin = debut + 22;
            while (fin < debut + 22 + 21 && estCorps(fin))
                ++fin;
            x = debut + (fin - debut - largeur - 4) / 2 + 2 + dx;
        } else {
            // these places already sit on the body of each kind: no shift
            switch (m_f.cTyp) {
            case 'D': x = 3; break;
            case 'G': x = m_W - 25; break;
            case 'N':
            case 'T': x = 25; break;
            default: x = 18; break;
            }
        }
        texteSur(t, x, y + (m_f.cTyp == 'N' ? 3 : 0), fond, couleur);
    }

    QImage &m_img;
    TFigure &m_f;
    const TOptionsRuche &m_o;
    QPainter m_p;
    QFont m_police;
    // Current pen of frame and outline. texte() and the labels set the painter's pen directly and
    // leave this one alone.
    QPen m_plume;
    int m_W = 75;
    int m_H = 83;
    std::uint32_t m_couleurTexte = 0;
    std::uint32_t m_fondCadre = 0xFFFFFF;
};

} // namespace

QFont PolicePlan(int points, bool gras)
{
    QFont f(QStringLiteral("Liberation Sans"));
    // 8 points give 8 * 96 / 72 = 10.67, rounded to 11 pixels. The minimum of 1 is there because
    // Qt refuses a pixel size of 0.
    f.setPixelSize(std::max(1, int(std::lround(points * 96.0 / 72.0))));
    f.setBold(gras);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

TOptionsRuche OptionsEcran(const TFigure &F, const TOBox &box)
{
    TOptionsRuche o;
    o.CopyPrint = box.CopyPrint;
    o.Gras = Reglages.Gras;
    // Compares addresses: F must be the hive object itself, as a copy would not count as the
    // current one.
    o.Courante = &F == RucheCourante;
    o.PropreCanevas = true;
    o.rrSorte = box.rrSorte;
    o.Display = box.Display;
    o.Fond = box.Couleur;
    return o;
}

QImage ImageFigure(TFigure &F, const TOptionsRuche &o)
{
    // At least 1 x 1, since an empty QImage could not be painted on.
    QImage img(std::max(1, F.Width), std::max(1, F.Height), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    // The temporary dies at the end of this statement, which ends its QPainter before the image is
    // returned.
    Peintre(img, F, o).peint();
    return img;
}

void DessineFigure(QPainter &p, TFigure &F, const TOptionsRuche &o) { p.drawImage(F.Left, F.Top, ImageFigure(F, o)); }

void PaintFigs(QPainter &p, TOBox &box, std::uint8_t CopyPrint, bool Gras)
{
    for (const auto &f : box.Figures()) {
        TOptionsRuche o = OptionsEcran(*f, box);
        o.CopyPrint = CopyPrint;
        o.Gras = Gras;
        // With this off, a box of kind Mortes goes through the normal coloured frame instead of
        // the plain white rectangle.
        o.PropreCanevas = false;
        DessineFigure(p, *f, o);
    }
}
