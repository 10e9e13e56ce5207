/*
 * Builds the first plan, the texts and the creation visit of a new nucleus, then stores that visit
 * or moves the nucleus to another apiary. VisiteCreation fills the visit, using RemarqueCreation
 * for its remark, and StockeCreation adds the plan to a copy before storing it at the visit's
 * date. PlaceRuchette works by copy: it opens the destination, settles name clashes, unpacks an
 * image of the nucleus there, and only then asks the workspace to take the original out of its
 * source.
 */
#include "uRuchetteModele.h"

#include "uApiBox.h"
#include "uApiHote.h"
#include "uDicoVisite.h"
#include "uRichInfo.h"
#include "uTraceur.h"
#include "uVisiStack.h"

QString PlanInitialRuchette(int nCC, int nCadres)
{
    QString p;
    if (nCC >= 1 && nCC <= 6)
        p = u' ' + QString(nCC, u'c') + u' ';
    else if (nCC > 6)
        p = QString(6, u' ');
    // Two blanks more than the frame count are added, so the text is long enough for the cut
    // whatever nCC is. For nCC 2 and nCadres 6, " cc " grows to 12 characters and is cut to " cc
    // ".
    p += QString(nCadres + 2, u' ');
    return p.left(nCadres);
}

QString PlanAuNombre(const QString &plan, int n)
{
    QString p = plan;
    // Only blanks at the end go; those between frames hold a position and stay. "c b  " fitted to
    // 4 becomes "c b ", and fitted to 2 it loses the b.
    while (!p.isEmpty() && p.back() == u' ')
        p.chop(1);
    if (p.size() < n)
        p += QString(n - p.size(), u' ');
    return p.left(n);
}

QString ResumeRuchette(int nCP, int nCV)
{
    QString t = QStringLiteral("Compléter le plan avec:\r");
    const auto ligne = [&t](int n, const char *quoi) {
        if (n > 0)
            t += QStringLiteral("  ") + QString::number(n) + QStringLiteral(" cadre") + (n >= 2 ? QStringLiteral("s") : QString())
                 + QLatin1String(quoi);
    };
    ligne(nCP, " de provision\r");
    ligne(nCV, " de cire\r");
    t += QStringLiteral("  Une ou deux partitions");
    return t;
}

QString RemarqueCreation(const QString &source, const QString &rucher, std::uint16_t etatReine)
{
    QString r = QStringLiteral("Création nouvelle colonie depuis ") + source + QStringLiteral(" (rucher \"") + rucher
                + QStringLiteral("\")²");
    // 10: a laying queen whose birth date is not known.
    if (etatReine < 5 || etatReine == 10)
        r += QStringLiteral("Reine en ponte");
    else if (etatReine == etCellule)
        r += QStringLiteral("Cellule royale ajoutée");
    else if (etatReine == 9)
        r += QStringLiteral("Elevage avec les oeufs présents");
    return r;
}

void VisiteCreation(TVisite &v, PackedDate d, const QString &source, const QString &rucher, const TFigure &ruchette, int nCC,
                    int nCP)
{
    v.Clear(true);
    v.VisData.dw[dwDate] = d;
    // A state of "with queen" that no date or number backs was never stated: nothing is said.
    const auto &r = ruchette.Reine;
    // A state above 4 stands by itself. Otherwise one of words 0 to 2 must back it: a valid date
    // in word 0 (its top bit masked off) or in word 1, or a number in word 2 other than 0 and
    // 0xFFFF. With state 1, words 0, 0, 12 are enough, while 0, 0, 0 are not.
    const bool dite = r[3] > 4 || IsValidPackedDate(r[0] & 0x7FFF) || IsValidPackedDate(r[1]) || (r[2] != 0 && r[2] != 0xFFFF);
    v.Rem = RemarqueCreation(source, rucher, dite ? r[3] : std::uint16_t(etAucun));
    if (nCC > 0) {
        v.VisData.db[dbCCajout] = std::uint8_t(nCC);
        v.SetToken(tkCCsource, source);
    }
    if (nCP > 0) {
        v.VisData.db[dbCPajout] = std::uint8_t(nCP);
        v.SetToken(tkCPsource, source);
    }
}

void EcritPlanRuchette(TVisite &v, const QString &plan)
{
    if (plan.trimmed().isEmpty())
        return;
    // The plan is written untrimmed, because its leading blanks are frame positions. " cgb" gives
    // the token " cgb----", with one foundation frame and one drawn frame counted below.
    v.SetToken(tkPlans, plan + QStringLiteral("----"));
    const auto g = plan.count(u'g'), b = plan.count(u'b');
    if (g > 0)
        v.VisData.db[dbCCgauf] = std::uint8_t(g);
    if (b > 0)
        v.VisData.db[dbConstruits] = std::uint8_t(b);
}

void StockeCreation(TFigure &ruchette, const TVisite &creation, const QString &plan, bool sansPlan, int nCadres)
{
    // The plan goes into a copy, so the caller's visit stays without it and can serve for another
    // nucleus.
    TVisite v = creation;
    if (!sansPlan)
        EcritPlanRuchette(v, plan);
    ruchette.Visits.vSet(v.VisData.dw[dwDate], v);
    ruchette.PropRuche[ppCadresCorps] = std::uint8_t(nCadres);
}

TPlacement PlaceRuchette(IEspaceRuchette &espace, TOBox &source, TFigure &ruchette, const QString &destination, int ordre,
                         const TVisite &creation)
{
    TraceStep("16100");
    const bool nouveau = destination == QLatin1String(NouveauRucherTexte);
    if (!nouveau && destination.compare(source.Nom, Qt::CaseInsensitive) == 0)
        return TPlacement::Ici;
    const auto reste = [&] {
        espace.Montre(source);
        InfoBox(QStringLiteral("La ruchette ") + ruchette.NomR + QStringLiteral(" reste dans \"") + source.Nom + u'"',
                ibAvertissement);
        return TPlacement::Restee;
    };
    TOBox *dest = nouveau ? espace.NouveauRucher() : espace.OuvreRucher(destination);
    if (!dest)
        return reste();
    // The names differed, yet the workspace may still hand back the source box itself; copying the
    // nucleus into its own apiary is avoided here.
    if (dest == &source)
        return TPlacement::Ici;
    // Never two hives of one name in one apiary: asked before anything moves.
    while (dest->Ruches.GetByName(ruchette.NomR)) {
        // The loop asks again after a rename, since the new name may be taken as well. The naming
        // form opens only after a yes; a no or a cancelled form leaves the nucleus in its source.
        if (InfoBox(QStringLiteral("La ruche ") + ruchette.NomR + QStringLiteral(" existe déjà dans \"") + dest->Nom
                        + QStringLiteral("\"...\r\r") + QStringLiteral("La renommer maintenant ?\r(Non : elle reste dans \"")
                        + source.Nom + QStringLiteral("\")"),
                    ibOuiNon)
                != mrOui
            || !espace.Renomme(source, ruchette))
            return reste();
    }
    QByteArray ms;
    // Packed after any rename, so the image carries the final name.
    source.PackRuche(ms, ruchette);
    // Given up below, the apiary is as it was: no step, no hive, no date.
    TEdition arrivee(*dest, TChamp::Structure);
    TFigure *g = dest->UnPackRuche(ms, 0, 17);
    if (!g) {
        InfoBox(QStringLiteral("La ruchette ") + ruchette.NomR + QStringLiteral(" n'a pas pu être placée dans \"") + dest->Nom + u'"',
                ibErreur);
        return reste();
    }
    g->Left = RuchetteGauche();
    g->Top = RuchetteHaut(ordre);
    // A nucleus that arrives with visits keeps them as they are; the creation visit is added only
    // to one that has none. This comes before AddDates so that the visit's date is there to be
    // collected.
    if (g->Visits.Count() == 0) {
        TVisite v = creation;
        g->Visits.vSet(v.VisData.dw[dwDate], v);
    }
    dest->AddDates(*g);
    arrivee.Sur(g);
    arrivee.Valide();
    // It is there: now it may leave.
    if (!espace.Enleve(source, ruchette)) {
        dest->LibereFigure(g);
        return reste();
    }
    espace.Montre(source);
    return TPlacement::Envoyee;
}
