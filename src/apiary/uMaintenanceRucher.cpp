/*
 * Drops the visits of past seasons from a box, finds the previous year's archive on disk, merges
 * its visits back and builds the information text. Forgetting and restoring each open a TEdition
 * on the visits before the first change and validate it only when the work is complete, so the
 * early exits never reach Valide. LastAnPrec ties the two together: forgetting sets it to -1, and
 * a restore with msg goes on only while it is negative.
 */
#include "uMaintenanceRucher.h"

#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uFichiersOutils.h"
#include "uNombresOutils.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <cmath>

namespace {

QString guillemets(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

QString nomDossier(const TOBox &box) { return box.DirNam.isEmpty() ? box.Nom : box.DirNam; }

} // namespace

bool OublieVieillesVisites(TOBox &box, bool chAn)
{
    if (chAn) {
        const QString q = QStringLiteral("Conserver les visites de ") + PreviousYearText() + QStringLiteral(" ?\r\r")
                          + QStringLiteral("Si le rucher est actuellement actif (hors France Métropolitaine), il est\r")
                          + QStringLiteral("conseillé de répondre ") + guillemets(QStringLiteral("Oui"))
                          + QStringLiteral(" car la saison s'étale sur 2 années civiles.\r\r")
                          + QStringLiteral("Si le rucher est actuellement en hivernage, pour réduire le volume\r")
                          + QStringLiteral("de données, vous pouvez répondre ") + guillemets(QStringLiteral("Non"))
                          + QStringLiteral(".");
        // Only an explicit No goes on here, and only an explicit Yes in the other branch, so
        // closing either box without an answer keeps the visits.
        if (InfoBox(q, ibOuiNon) != mrNon)
            return false;
    } else {
        const QString q = QStringLiteral("Etes vous certain de vouloir oublier les visites antérieures à ")
                          + CurrentYearText() + QStringLiteral(" ?");
        if (InfoBox(q, ibOuiNon) != mrOui)
            return false;
    }
    // No visit to forget: nothing changed, no step left.
    TEdition edition(box, TChamp::Visites);
    if (!box.ClearVisits(0)) {
        InfoBox(TexteAucuneVisite(false), ibAvertissement);
        return false;
    }
    box.DelOldAn();
    box.DepuisLe = DateToPacked(QDate(CurrentYear(), 1, 1));
    // This is the index of the last date kept from the previous season; -1 means none, and the
    // restore counts up from it.
    box.LastAnPrec = -1;
    edition.Valide();
    return true;
}

QString DossierAnneePrecedente(const TOBox &box)
{
    return CheminRucher(nomDossier(box), PreviousYearText());
}

QString ArchiveAnneePrecedente(const TOBox &box)
{
    const QDir dossier(DossierAnneePrecedente(box));
    const QStringList fichiers = dossier.entryList(QDir::Files, QDir::Name);
    // A dot anywhere in the name rules the file out, so a copy such as "x au 31-12.bak" is never
    // taken. The listing is sorted by name, which makes the choice stable when several files
    // match.
    for (const QString &f : fichiers)
        if (QFileInfo(f).suffix().isEmpty() && !f.contains(QLatin1Char('.')) && f.contains(QStringLiteral("au 31-12")))
            return dossier.filePath(f);
    return QString();
}

bool IntegrerVieillesVisites(TOBox &box, bool msg)
{
    const QString suite = QStringLiteral("\r\rImpossible de continuer");
    if (msg && box.LastAnPrec >= 0) {
        InfoBox(QStringLiteral("Des données de ") + PreviousYearText() + QStringLiteral(" sont déjà présentes..") + suite,
                ibAvertissement);
        return false;
    }
    const QString archive = ArchiveAnneePrecedente(box);
    TOBox ancien;
    // The archive is loaded into a separate box before the edition opens, so a missing or
    // unreadable one leaves the apiary untouched.
    if (archive.isEmpty() || ancien.ChargeDiscret(archive) != TLecture::Reussie) {
        if (msg)
            InfoBox(QStringLiteral("Données de ") + PreviousYearText() + QStringLiteral(" introuvables") + suite, ibErreur);
        return false;
    }
    TEdition edition(box, TChamp::Visites);
    if (msg) {
        // Walking from the last date to the first while inserting at 0 keeps the archive's order.
        // With three dates, LastAnPrec goes from -1 to 2, the index of the last one restored.
        for (std::size_t i = ancien.DatesVisit.Items.size(); i-- > 0;) {
            box.DatesVisit.Insert(ancien.DatesVisit.Items[i], 0);
            ++box.LastAnPrec;
        }
    }
    // Hives are matched by name: one that exists only in the archive, or was renamed since, gets
    // nothing back.
    for (TFigure *f : box.Ruches.Items) {
        const TFigure *a = ancien.Ruches.GetByName(f->NomR);
        if (!a)
            continue;
        for (auto it = a->Visits.Items.rbegin(); it != a->Visits.Items.rend(); ++it) {
            const std::uint16_t d = it->dw[0];
            // The lookup runs against the list being filled, so a date occurring twice in the
            // archive goes in once, and the later entry wins because the walk is backwards.
            if (!IsValidPackedDate(d) || f->Visits.idFromDate(d) != AucunIndex)
                continue;
            f->Visits.Items.insert(f->Visits.Items.begin(), *it);
        }
    }
    edition.Valide();
    return true;
}

QString InfoRucher(const TOBox &box)
{
    QString s = QStringLiteral("Rucher ") + guillemets(box.Nom) + QLatin1Char('\r');
    if (IsValidPackedDate(box.DCreation))
        s += QStringLiteral(" créé le ") + PackedDateToText(box.DCreation, 0, u'/') + QStringLiteral(", ");
    s += QStringLiteral(" restructuré le ") + PackedDateToText(box.DepuisLe, 0, u'/') + QStringLiteral(" :\r")
         + box.ListeRuches();
    const auto &dates = box.DatesVisit.Items;
    if (!dates.empty()) {
        // The bits above the low nine hold the year counted from 2000: 12321 >> 9 is 24, shown as
        // "2024", and the padding turns 9 into "09", hence "2009".
        const auto yy = [](std::uint16_t d) { return QString::number(d >> 9).rightJustified(2, QLatin1Char('0')); };
        // Taking the two ends as first and last year relies on the dates being kept in
        // chronological order.
        const QString premier = yy(dates.front()), dernier = yy(dates.back());
        s += QString::number(dates.size()) + QStringLiteral(" visites en ") + QStringLiteral("20") + premier;
        if (premier != dernier)
            s += QStringLiteral(" .. ") + QStringLiteral("20") + dernier;
    }
    s += QStringLiteral(".\r----\r");
    if (box.Lat > 0 || std::isnan(box.Lat))
        s += QStringLiteral("Lattitude: ") + FloatToStrFixe(box.Lat, 15) + QLatin1Char('\r') + QStringLiteral("Longitude: ")
             + FloatToStrFixe(box.Long, 15);
    else
        s += QStringLiteral("Position géographique inconnue.");
    return s;
}
