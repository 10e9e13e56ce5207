/*
 * Lays out a hive's plan history, one row per visit that has a plan token, with a label for each
 * season block. HistoPlans splits the visits at the first one of the current season and drives
 * TConstructeur, which moves a vertical position down as it adds rows. For each block lignes must
 * run before etiquette, because the label's text and the next label's top depend on the rows just
 * laid out.
 */
#include "uPlansHistorique.h"

#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uDicoVisite.h"
#include "uPlans.h"
#include "uRucherOutils.h"
#include "uTextesOutils.h"
#include "uTraceur.h"
#include "uVisiStack.h"

namespace {

constexpr int kLargeurCadre = 16;

class TConstructeur {
public:
    // The frame geometry is read once here; the hive and the result are held by reference and must
    // outlive this object.
    TConstructeur(TFigure &f, THistoPlans &h) : m_f(f), m_h(h), m_forme(FormePlan(f)) {}

    // Rows of visits i..j, newest first.
    void lignes(int i, int j)
    {
        for (int k = j; k >= i; --k) {
            TVisite v;
            v.Clear(true);
            if (m_f.Visits.vGet(static_cast<std::uint16_t>(k), v) == AucunIndex)
                continue;
            QString p = v.GetToken(tkPlans);
            if (p.isEmpty())
                continue;
            // The converted token goes back under the same index k, so the loop's numbering holds,
            // and the row is built from the converted text.
            if (actOldFormat(p, m_forme)) {
                v.SetToken(tkPlans, p);
                m_f.Visits.vSet(static_cast<std::uint16_t>(k), v);
                m_h.Converti = true;
            }
            const QStringList segments = p.split(u'+');
            TLignePlans l;
            const std::uint16_t d = v.VisData.dw[dwDate];
            l.Date = d;
            l.Legende = PackedDateToText(d, 4);
            l.Aide = QStringLiteral("Cliquer pour voir / modifier la visite du ") + PackedDateToText(d, 1);
            l.Y = m_y;
            int x = 40;
            for (int s = 0; s < segments.size() && s < 16; ++s) {
                // A blank box takes no room in the row, but Index keeps its slot, so the caption
                // still names the right box.
                if (TrimText(segments[s]).isEmpty())
                    continue;
                TPlanLigne c;
                c.Index = s;
                c.Hausse = s >= 8;
                c.Cadres = c.Hausse ? m_forme.CadresHausse : m_forme.CadresCorps;
                // This pads a short plan and does not cut a longer one; the width below follows
                // Cadres, not the text.
                c.Plan = segments[s].leftJustified(c.Cadres, u' ');
                c.Aide = c.Hausse ? QStringLiteral("Hausse ") + QString::number(s - 7) : QStringLiteral("Corps ") + QString::number(s + 1);
                c.X = x;
                c.Largeur = kLargeurCadre * c.Cadres;
                // A 10-frame body is 160 wide, so the plan after a first one at 40 starts at 215.
                x += c.Largeur + 15;
                l.Plans.push_back(c);
            }
            m_h.Lignes.push_back(l);
            // Set even when each segment was blank: such a visit still has its row and date.
            m_dessine = true;
            m_y += 75;
        }
    }

    void etiquette(int yy)
    {
        TEtiquettePlans e;
        e.Annee = yy;
        e.Texte = (m_dessine ? QStringLiteral(" Evolution de ") : QStringLiteral(" Aucun plan pour ")) + m_f.NomR + QStringLiteral(" en 20")
                  + QString::number(yy).rightJustified(2, u'0') + u' ';
        // The label sits where the previous block ended, above its own rows: after two rows from
        // 40, m_y is 190, so the next label is at 190 and its rows, 34 lower, start at 224.
        e.Top = m_haut;
        e.Couleur = CouleurAnnee(static_cast<quint8>(yy));
        m_h.Etiquettes.push_back(e);
        m_dessine = false;
        m_haut = m_y;
    }

    void saute(int dy) { m_y += dy; }

private:
    TFigure &m_f;
    THistoPlans &m_h;
    TFormePlan m_forme;
    int m_y = 40;
    int m_haut = 8;
    bool m_dessine = false;
};

} // namespace

THistoPlans HistoPlans(TFigure &f, int annees)
{
    TraceStep("0F102");
    THistoPlans h;
    const int a = f.Visits.Count();
    // A hive without visits gets neither rows nor labels.
    if (a == 0)
        return h;
    const int yy = CurrentYY();
    const int k = f.Visits.FirstId(static_cast<std::uint8_t>(yy));
    // Without any visit of this season every visit is an earlier one.
    const int avant = k < 0 ? a : k;
    TConstructeur c(f, h);
    const auto courante = [&] {
        if (k >= 0)
            c.lignes(k, a - 1);
        c.etiquette(yy);
    };
    const auto precedente = [&] {
        // All the earlier visits form one block, under the label of the year before.
        if (avant > 0)
            c.lignes(0, avant - 1);
        c.etiquette(yy - 1);
    };
    if (annees == apCourante) {
        courante();
    } else if (annees == apPrecedente) {
        precedente();
    } else {
        courante();
        c.saute(34);
        precedente();
    }
    return h;
}
