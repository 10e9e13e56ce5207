/*
 * Picks the box that receives a copy by trying candidates in order of precedence, each checked for
 * the hive name before the final lookup.
 */
#include "uCopieCibles.h"

#include "uApiBox.h"
#include "uEspaceTravail.h"
#include "uVisitHotes.h"

TOBox *RucherDeLaCible(TEspaceVisite &hote, TOBox &source, const QString &rucherChoisi, const QString &nom)
{
    const auto tient = [&nom](TOBox *b) { return b && b->Ruches.GetByName(nom); };
    const bool saison = source.rrSorte == TSorte::Saison;
    if (!rucherChoisi.isEmpty()) {
        TOBox *b = saison && source.Nom.compare(rucherChoisi, Qt::CaseInsensitive) == 0 ? &source
                                                                                       : hote.OuvreRucher(rucherChoisi);
        // A ticked apiary that gives no box or lacks the hive falls through to the next candidate.
        if (tient(b))
            return b;
    }
    if (saison && tient(&source))
        return &source;
    return hote.RucherDeLaRuche(nom, true);
}
