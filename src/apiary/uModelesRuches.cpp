/*
 * Builds the lists that turn a hive's stored model byte into a label. The fixed names are built
 * once, while the user's names are parsed from the settings on each call and appended, so a
 * changed setting shows at the next call. Adding or removing a fixed name would shift every user
 * model behind it.
 */
#include "uModelesRuches.h"

#include "uApiBox.h"
#include "uReglages.h"

QStringList ModelesUtilisateur(const QString &liste)
{
    QStringList l;
    // SkipEmptyParts drops "" but not " ", hence the second test: "A, ,B" gives A and B, which
    // take positions 30 and 31 in the hive list.
    for (const QString &m : liste.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!m.trimmed().isEmpty())
            l << m.trimmed();
    return l;
}

namespace {

// The list is taken by value: appending to the static one itself would pile up the user's models
// at each call.
QStringList avecModelesUtilisateur(QStringList l, const QString &liste) { return l << ModelesUtilisateur(liste); }

} // namespace

QStringList ModelesRuches()
{
    static const QStringList fixes = {
        QStringLiteral("à définir"), QStringLiteral("Alberti"), QStringLiteral("Beaudoux"),
        QStringLiteral("Belge"), QStringLiteral("Bruneau"), QStringLiteral("Burki-jeker"),
        QStringLiteral("Campinoise"), QStringLiteral("Congres"), QStringLiteral("Dadant corps"),
        QStringLiteral("Dadant divisible"), QStringLiteral("Decroly"), QStringLiteral("De kessel"),
        QStringLiteral("Dugat"), QStringLiteral("Halleux"), QStringLiteral("Huber"),
        QStringLiteral("Ideale"), QStringLiteral("K.F."), QStringLiteral("Langstroth"),
        QStringLiteral("Layens"), QStringLiteral("Paille"), QStringLiteral("Sagot"),
        QStringLiteral("Scherlinck"), QStringLiteral("Tombu"), QStringLiteral("Voirnot"),
        QStringLiteral("Warré"), QStringLiteral("W.B.C"), QStringLiteral("Kényane KTBH"),
        QStringLiteral("Zander"), QStringLiteral("Claerr"), QStringLiteral("Dadant hausse 10C"),
    };
    return avecModelesUtilisateur(fixes, Reglages.RModels);
}

QStringList ModelesAutres()
{
    static const QStringList fixes = {
        QStringLiteral("à définir"), QStringLiteral("Dadant corps"), QStringLiteral("Langstroth"),
        QStringLiteral("Miniplus"), QStringLiteral("EWK"), QStringLiteral("1/2 Duo nuc"),
        QStringLiteral("1/3 Trio nuc"), QStringLiteral("1/4 Quadro nuc"), QStringLiteral("Apidea"),
        QStringLiteral("Kemp"), QStringLiteral("Kieler"), QStringLiteral("Queenuc"),
        QStringLiteral("Le Parfait"), QStringLiteral("Lyson"), QStringLiteral("Dadant hausse"),
        QStringLiteral("MaxiPlus"),
    };
    return avecModelesUtilisateur(fixes, Reglages.TModels);
}

QStringList ModelesDuType(char cTyp)
{
    return (cTyp == 'R' || cTyp == 'D' || cTyp == 'G') ? ModelesRuches() : ModelesAutres();
}

// The same byte means different models by kind: 8 is "Dadant corps" for 'R' but "Apidea" in the
// other list. value() returns an empty string for a bad index, where at() would not tolerate it.
QString ModeleDeRuche(const TFigure &F) { return ModelesDuType(F.cTyp).value(F.PropRuche[ppModele]); }
