#include "uOperationsRuches.h"

#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uDicoVisite.h"
#include "uEspaceTravail.h"
#include "uRichInfo.h"
#include "uTraceur.h"

QString IntegreDansVisite(TOBox &box, TFigure &f, std::uint8_t Ou, std::uint8_t idx)
{
    TraceStep("3312A");
    if (box.rrSorte != rrSaison || InfoBox(QStringLiteral("Intégrer cette action dans une visite ?"), ibOuiNon) != mrOui)
        return QString();
    TVisite v;
    const bool nouvelle = f.Visits.vGet(DateCourante, v) == AucunIndex;
    v.VisData.db[dbMouv] = Ou == 2 ? std::uint8_t(idx + 1) : idx;
    f.Visits.vSet(DateCourante, v);
    box.Modified = true;
    return QStringLiteral("Visite ") + (nouvelle ? QStringLiteral("créée") : QStringLiteral("modifiée"));
}
