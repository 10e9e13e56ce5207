/*
 * Carries out the upkeep commands: visits forgotten or brought back, folders and the workshop file
 * sent to the trash, supers histories trimmed, apiaries copied to the installed program. Those
 * that touch files test for read-only data first, then ask or close tabs as each needs, and a
 * refusal there ends the command before it changes a file. DossierDonneesInstalle gives
 * CopieRuchersVersPC its target; both read the installed program's sharing settings through a
 * TpartageForm of their own.
 */
#include "uEntretien.h"

#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uDiversOutils.h"
#include "uEspaceTravail.h"
#include "uFichiersOutils.h"
#include "uMaintenanceRucher.h"
#include "uOuverture.h"
#include "uPartage.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uRucherParcours.h"
#include "uSystemeOutils.h"
#include "uTextesOutils.h"
#include "uTraceur.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>

void OublieVisitesAnPrecedent(TOBox &box)
{
    TraceStep("33193");
    // The kind is tested first, so a box that is not a season apiary never reaches the call that
    // drops visits. The display action is deferred only when that call returns true.
    if (box.rrSorte == TSorte::Saison && OublieVieillesVisites(box, false))
        DiffereAction(JobMontreVisitTV, false);
}

void ReintegreAnPrecedent(TOBox &box)
{
    TraceStep("33194");
    if (box.rrSorte != TSorte::Saison)
        return;
    if (IntegrerVieillesVisites(box, true))
        DiffereAction(JobMontreVisitTV, false);
}

void RetireDatesInvalides(TOBox &box)
{
    TraceStep("33195");
    // The dates taken out tell it themselves; none taken out leaves no step.
    TEdition edition(box, TChamp::Visites);
    // edition is built before the clean-up, since the undo step needs the dates as they were.
    if (box.CleanUpDates(true) > 0)
        edition.Garde();
}

void SupprimeRucher(TEspaceTravail &espace, IFenetreRuchers &fenetre, const QString &Hint)
{
    TraceStep("33196");
    // The folder goes at once: never while another computer holds the data.
    if (espace.LectureSeule(true))
        return;
    // A tab that stayed open would write the folder again.
    if (DejaCharge(espace, QString(), Hint, true, false) && !fenetre.FermeTout())
        return;
    const QString chemin = CheminRucher(Hint);
    if (InfoBox(QStringLiteral("Voulez-vous vraiment placer le dossier\r") + chemin + QLatin1Char('\r')
                    + QStringLiteral("dans la corbeille ?"),
                ibOuiNon)
        != mrOui)
        return;
    // The permanent deletion runs only when the trash refused the folder and a second question is
    // answered Yes; any other answer leaves the folder where it is.
    if (!RecycleFolder(chemin)
        && InfoBox(QStringLiteral("Impossible de placer le dossier:\r") + chemin + QLatin1Char('\r')
                       + QStringLiteral("dans la corbeille\r\r") + QStringLiteral("Suppression définitive ?"),
                   ibOuiNon)
               == mrOui)
        QDir(chemin).removeRecursively();
    DiffereAction(JobExploitTV, true);
}

void VideAtelier(TEspaceTravail &espace, IFenetreRuchers &fenetre)
{
    TraceStep("33197");
    // Read-only data is tested before FermeTout, so a refused command leaves the tabs open.
    if (espace.LectureSeule(true) || !fenetre.FermeTout())
        return;
    RecycleFile(CheminAtelier() + QStringLiteral("Contenu"), true);
}

void AllegeHistoriqueHausses(IFenetreRuchers &fenetre)
{
    TraceStep("33199");
    // The apiaries are rewritten at once.
    if (PartageLectureSeule(true))
        return;
    if (InfoBox(QStringLiteral("Toute manipulation de hausse antérieure à ") + PreviousYearText()
                    + QStringLiteral("\rsera supprimée de l'historique\r") + QStringLiteral("*Les ruchers ouverts seront fermés")
                    + QStringLiteral("\r\rContinuer ?") + QStringLiteral("  (Action irréversible)"),
                ibOuiNon)
        != mrOui)
        return;
    // Closing comes after the question, so a No leaves the tabs alone. A box kept open would still
    // hold the old histories and could write them back over the lightened files.
    if (!fenetre.FermeTout())
        return;
    TResDoublons res;
    ControleDoublons(5, QString(), QString(), res);
    const QString s = PluralS(std::uint16_t(res.count));
    InfoBox(QString::number(res.count) + QStringLiteral(" manipulation") + s + QStringLiteral(" de hausse\r")
                + QStringLiteral("supprimée") + s + QStringLiteral(" dans l'historique"),
            ibInformation);
}

void MontreInfoRucher(const TOBox &box)
{
    TraceStep("3319A");
    InfoBox(InfoRucher(box), ibInformation, QStringLiteral("sur le rucher"));
}

QString DossierDonneesInstalle()
{
    TpartageForm installe;
    QString dossier;
    // Mode 2 counts only with a path; with an empty one it falls to the folder for u'a', like the
    // other modes except 1.
    if (installe.cnfRead() && installe.mode == 2 && !installe.path.isEmpty())
        dossier = installe.path;
    else
        dossier = SpecialFolder(installe.mode == 1 ? u'c' : u'a', true);
    AddBackslash(dossier);
    AppendIfMissing(QCoreApplication::applicationName() + u'/', dossier);
    return dossier;
}

void CopieRuchersVersPC(TEspaceTravail &espace)
{
    TraceStep("3319B");
    if (espace.LectureSeule(true))
        return;
    const QString source = CheminSaisons();
    const QString cible = DossierDonneesInstalle() + QStringLiteral("Ruchers/");
    // Stops a copy of the folder onto itself. cleanPath evens out the spelling first:
    // D:/X/Ruchers/ and D:/X//Ruchers compare equal.
    if (QDir::cleanPath(source) == QDir::cleanPath(cible))
        return;
    if (InfoBox(QStringLiteral("Recopier le dossier:\r") + source + QLatin1Char('\r') + QStringLiteral("vers")
                    + QLatin1Char('\r') + cible + QStringLiteral("\r\r") + QStringLiteral("En écrasant les ruchers sur le PC ?"),
                ibOuiNon)
        != mrOui)
        return;
    // The computer's data in a shared folder: written only under its lock, as its own program would.
    TpartageForm installe;
    const bool partage = installe.cnfRead() && installe.mode == 2 && !installe.path.isEmpty();
    // Noted before usrWrite takes the lock, so the end of the copy can tell a lock this computer
    // already held, which must stay, from one taken just for the copy.
    const bool dejaTenu = partage && installe.usrRead() && installe.fileID == installe.localID;
    if (partage && !installe.usrWrite()) {
        InfoBox(QStringLiteral("Les données du PC sont actuellement modifiables\rpar un autre utilisateur..\r\rCopie refusée.."),
                ibErreur);
        return;
    }
    bool ok = QDir().mkpath(cible);
    const QString base = QDir(source).absolutePath();
    // Lists files only, hidden ones included: a folder without files is not recreated, and target
    // files that the source lacks stay.
    QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (ok && it.hasNext()) {
        const QString f = it.next();
        const QString dest = cible + QDir(base).relativeFilePath(f);
        ok = QDir().mkpath(QFileInfo(dest).absolutePath());
        if (!ok)
            break;
        // Caught here so that a failed file ends the loop but still reaches the release of the
        // lock below.
        try {
            CopyFileChecked(f, dest, true);
        } catch (const EInOutError &) {
            ok = false;
        }
    }
    if (partage && !dejaTenu)
        installe.libere();
    if (ok)
        InfoBox(QStringLiteral("Ruchers recopiés vers le PC"), ibInformation);
    else
        InfoBox(QStringLiteral("Copie refusée.."), ibErreur);
}
