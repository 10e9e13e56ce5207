#include "uOperationsRuches.h"

#include "uApiBox.h"
#include "uApiFichier.h"
#include "uDatesOutils.h"
#include "uDialogues.h"
#include "uDicoVisite.h"
#include "uEspaceTravail.h"
#include "uRichInfo.h"
#include "uTraceur.h"

#include <algorithm>

namespace {
QString Guillemets(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }
} // namespace

bool NommeRuche(TFigure &f, const QString &titre, const QString &explication, bool ancienNom)
{
    TOBox *box = f.Box();
    if (!box)
        return false;
    QString nom = f.NomR == QStringLiteral("?") ? QString() : f.NomR;
    while (GetStr(titre, nom, explication, QString(), 0, gsRefusNoms)) {
        nom = nom.trimmed();
        const bool pris = std::any_of(box->Ruches.Items.begin(), box->Ruches.Items.end(),
                                      [&](const TFigure *g) { return g != &f && g->NomR == nom; });
        if (nom.size() >= 2 && NomDeFichierSur(nom) && !nom.contains(u'?') && !pris) {
            if (ancienNom)
                f.OldNames += (f.OldNames.isEmpty() ? QString() : QStringLiteral(",")) + f.NomR;
            box->Renomme(f, nom);
            box->Modified = true;
            return true;
        }
        InfoBox(QStringLiteral("Le nom ") + Guillemets(nom) + QStringLiteral(" n'est pas utilisable dans ce rucher."), ibErreur);
    }
    return false;
}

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
