#include "uOuverture.h"

#include "uEspaceTravail.h"
#include "uFichiersOutils.h"
#include "uRucherOutils.h"

TOuvertureRucher RegleOuverture(const QString &Nam, const QString &nfDemande, std::uint16_t Annee)
{
    const QString kMortes = QStringLiteral("Mortes");
    TOuvertureRucher o;
    o.nf = nfDemande.isEmpty() ? QStringLiteral("Actuel") : nfDemande;
    o.mortes = o.nf == kMortes;
    // A season given by its last two digits is looked for in its four-digit folder.
    o.an = Annee;
    if (o.an >= 1 && o.an <= 20)
        o.an = static_cast<std::uint16_t>(2000 + o.an);
    o.fichier = FindNoCase((o.an != 0 ? CheminRucher(Nam, QString::number(o.an)) : CheminRucher(Nam)) + o.nf);
    if (o.mortes)
        o.caption = o.nf + QStringLiteral(" ou vendues");
    else if (Annee > 20)
        o.caption = QLatin1Char('"') + Nam + QStringLiteral("\" ") + o.nf;
    else
        o.caption = Nam;
    o.sorte = o.mortes ? rrMortes : -1;
    return o;
}
