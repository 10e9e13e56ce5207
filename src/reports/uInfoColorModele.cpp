/*
 * Builds the text of the hive synthesis pane, and the height and top of its window. BlocSynthese
 * turns one hive into a label and a content, and Go stacks these blocks in lignes under a heading
 * taken from the first one. ruches gains one name with each block, so the two lists must be
 * emptied together, as Vide does. A carriage return parts the lines, inside a block as between
 * blocks.
 */
#include "uInfoColorModele.h"

#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uDicoVisite.h"
#include "uRucheTextes.h"
#include "uTraceur.h"

#include <algorithm>

namespace {

// Continuation lines get the three spaces that Go puts before a content's first line, so the block
// stays aligned.
QString indente(QString t) { return t.replace(QLatin1Char('\r'), QStringLiteral("\r   ")); }

// The legend line of attribute id without its first word (the colour); empty when none.
QString ligneLegende(const QStringList &legende, int id)
{
    // Entry 0 is the legend's heading, so an id of 0 has no meaning to show, like one past the
    // end.
    if (id <= 0 || id >= legende.size())
        return QString();
    const QString l = legende[id].trimmed();
    const qsizetype b = l.indexOf(QLatin1Char(' '));
    return b < 0 ? QString() : l.mid(b + 1).trimmed();
}

QString premierMot(const QString &libelle)
{
    const QString t = libelle.trimmed();
    const qsizetype b = t.indexOf(QLatin1Char(' '));
    return b < 0 ? t : t.left(b);
}

} // namespace

QString DerniersApercus(const TFigure &f)
{
    TraceStep("0B100");
    PackedDate reine = 0, ponte = 0;
    const auto &v = f.Visits.Items;
    // Walks back from the last visit and stops once both dates are found; the first match is the
    // latest one as long as Items runs in date order.
    for (auto it = v.rbegin(); it != v.rend() && !(reine && ponte); ++it) {
        if (!IsValidPackedDate(it->dw[dwDate]))
            continue;
        if (!reine && (it->dw[dwRnBox] & 2))
            reine = it->dw[dwDate];
        // 255 says "not observed", not "every item seen".
        if (!ponte && it->db[dbCouvBox] != 255 && (it->db[dbCouvBox] & 1))
            ponte = it->dw[dwDate];
    }
    QString t;
    auto apercu = [&t](const QString &mot, PackedDate d) {
        if (d)
            t += QStringLiteral("\r* Dernier aperçu de ") + mot + QStringLiteral(" le ") + PackedDateToText(d, 0);
    };
    apercu(QStringLiteral("la reine"), reine);
    apercu(QStringLiteral("ponte fraiche"), ponte);
    return t;
}

std::optional<TBlocSynthese> BlocSynthese(std::uint8_t q, const TFigure &f, const QStringList &legendeRemplissage,
                                          const QStringList &legendeContour)
{
    TraceStep("0B101");
    switch (q) {
    case syEtat:
        return TBlocSynthese{QStringLiteral("\tRuche "), indente(InfoRuche(f, 1, nullptr, QLatin1Char('\r')))};
    case syReine:
        return TBlocSynthese{QStringLiteral("\tReine de "),
                             indente(InfoReine(f, QStringLiteral("\r"))) + QLatin1Char('\r') + DerniersApercus(f)};
    default: {
        QStringList l;
        for (const QString &t :
             {ligneLegende(legendeRemplissage, f.idRempliss), ligneLegende(legendeContour, f.idContour)})
            if (!t.isEmpty())
                l.append(t);
        if (l.isEmpty())
            return std::nullopt;
        return TBlocSynthese{QStringLiteral("Attribut de "), l.join(QLatin1Char('\r'))};
    }
    }
}

void TSynthese::Vide()
{
    lignes.clear();
    ruches.clear();
}

TSynthese::TSuite TSynthese::Go(std::uint8_t q, const QString &titre, const QString &rucher, const TFigure &f,
                                bool ajout, const QStringList &legendeRemplissage, const QStringList &legendeContour)
{
    TraceStep("0B102");
    Quoi = q;
    if (ajout && ruches.contains(f.NomR))
        return Montre;
    // Emptied before the block is built, so that a hive without attributes leaves an empty pane,
    // not the former hive's text.
    if (!ajout)
        Vide();
    const std::optional<TBlocSynthese> b = BlocSynthese(q, f, legendeRemplissage, legendeContour);
    if (!b)
        return ajout ? Montre : Arret;
    // The label "\tReine de " gives "Reine(s)" here; blocks added later keep this heading.
    if (lignes.isEmpty())
        lignes << QString(QLatin1Char('\t') + titre + QStringLiteral(" - \"") + rucher + QStringLiteral("\" - ")
                          + premierMot(b->libelle) + QStringLiteral("(s)"));
    lignes << QString() << QString(b->libelle + f.namR() + QStringLiteral(" : "));
    if (q != syAttributs)
        lignes << QString();
    lignes << QString(QStringLiteral("   ") + b->contenu);
    ruches << f.NomR;
    return Montre;
}

// Counted on the joined text, because one entry of lignes can hold several lines.
int TSynthese::NombreLignes() const { return lignes.isEmpty() ? 0 : int(Texte().count(QLatin1Char('\r'))) + 1; }

QString TSynthese::TitreImpression(const QString &titre) const
{
    switch (Quoi) {
    case syEtat: return titre + QStringLiteral(" - Synthèse de ruches");
    case syReine: return titre + QStringLiteral(" - Reines");
    default: return QString();
    }
}

int HauteurSynthese(int hauteurTexte, int hauteurEcran)
{
    // On a screen of 800, a text of 300 gives 400 and one of 900 gives 800; 100 is the floor even
    // on a smaller screen.
    return std::max(100, std::min(hauteurTexte + 100, hauteurEcran));
}

int HautSynthese(int hautPrincipale, int hauteurPrincipale, int hauteurFenetre, int hautEcran)
{
    // Main window at 100 and 700 high, pane of 300: 100 + 700 - 300 - 40 = 460.
    return std::max(hautEcran, hautPrincipale + hauteurPrincipale - hauteurFenetre - 40);
}
