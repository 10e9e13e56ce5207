/*
 * Turns an apiary's name, file and season into a box read in its own tab, and makes new apiaries.
 * Charge looks for an open tab, has RegleOuverture work out path, caption and kind, then creates
 * the tab before reading, so a failed reading must free the box and let the window follow the tab
 * that remains. The workshop goes through chargeAtelier instead. NewRR gets its name from
 * NommeRucher, settles each refusal before it creates anything, and saves the new box at once.
 */
#include "uOuverture.h"

#include "uApiBox.h"
#include "uApiFichier.h"
#include "uDatesOutils.h"
#include "uDialogues.h"
#include "uEspaceTravail.h"
#include "uFichiersOutils.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uTextesOutils.h"
#include "uTraceur.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace {

const QString kAtelierNom = QStringLiteral("Atelier");

QString Guillemets(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// The workshop's name whatever accents, upper-case ones included, and case it is written with.
bool NomReserve(const QString &nom)
{
    // Canonical decomposition splits an accented letter into its base letter and a combining mark;
    // dropping the marks turns "ATÉLIER" into "ATELIER", which the case-insensitive comparison
    // then matches.
    QString sansAccents;
    for (const QChar c : nom.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            sansAccents += c;
    return sansAccents.compare(kAtelierNom, Qt::CaseInsensitive) == 0;
}

// The workshop in its tab (shown when open already). Never a "new file" answer.
void chargeAtelier(TEspaceTravail &espace, IFenetreRuchers &fenetre)
{
    if (DejaCharge(espace, QStringLiteral("L'atelier"), kAtelierNom, true, false))
        return;
    TOBox &box = NouveauRucher(espace, fenetre, kAtelierNom, 0, TSorte::Atelier);
    const QString fichier = CheminAtelier() + QStringLiteral("Contenu");
    const TLecture res = box.LoadFromFile(fichier, 0, 0);
    // The window frees the box in this case, so nothing may touch it after the call. A missing
    // file matches neither this test nor the next, and the workshop's tab stays open.
    if (res == TLecture::VersionPosterieure) {
        fenetre.VersionPosterieure(fichier, box);
        return;
    }
    if (res == TLecture::Illisible) {
        // The tab was created before the reading, so it has to go again; SuitOnglet must follow
        // Libere, as the current box is then that of the tab now shown.
        espace.Libere(box);
        fenetre.SuitOnglet();
        InfoBox(QStringLiteral("L'atelier n'a pas pu être lu :\r") + Guillemets(fichier)
                    + QStringLiteral("\rest endommagé ou incomplet."),
                ibErreur);
        return;
    }
    box.DatesVisit.Clear();
    // The workshop's own picture, when the data folder has one: a missing one would warn and
    // mark the plan modified at every opening.
    if (const QString image = CheminAtelier() + QStringLiteral("Atelier.jpg"); QFileInfo::exists(image))
        box.Pbx.ImgFond = image;
    espace.ActualiseCouleurs();
    box.Signale(nullptr, TChamp::Structure); // read, not changed: shown, not marked
}

} // namespace

// The caption depends on Annee as it was asked, not on the widened o.an: season 19 reads the 2019
// folder but keeps the bare name, while 2019 gives the quoted name followed by nf. The dead
// colonies' caption wins over both.
TOuvertureRucher RegleOuverture(const QString &Nam, const QString &nfDemande, std::uint16_t Annee)
{
    const QString kMortes = QStringLiteral("Mortes");
    TOuvertureRucher o;
    o.nf = nfDemande.isEmpty() ? QStringLiteral("Actuel") : nfDemande;
    o.mortes = o.nf == kMortes;
    // A season given by its last two digits is looked for in its four-digit folder.
    o.an = Annee;
    // 19 becomes 2019; 0 stays 0, the current season, and 21 or more is taken as it stands.
    if (o.an >= 1 && o.an <= 20)
        o.an = static_cast<std::uint16_t>(2000 + o.an);
    // Season 0 must not reach the path as text: it selects the form of CheminRucher without a
    // season.
    o.fichier = FindNoCase((o.an != 0 ? CheminRucher(Nam, QString::number(o.an)) : CheminRucher(Nam)) + o.nf);
    if (o.mortes)
        o.caption = o.nf + QStringLiteral(" ou vendues");
    else if (Annee > 20)
        o.caption = QLatin1Char('"') + Nam + QStringLiteral("\" ") + o.nf;
    else
        o.caption = Nam;
    // For other files sorte stays empty, which leaves the kind to be settled by name and season
    // when the box is opened.
    if (o.mortes)
        o.sorte = TSorte::Mortes;
    return o;
}

TOBox *DejaCharge(TEspaceTravail &espace, const QString &Quoi, const QString &Nam, bool Act, bool msg)
{
    TraceStep("33101");
    TOBox *box = espace.Trouve(Nam);
    if (!box)
        return nullptr;
    if (msg && !Quoi.isEmpty())
        InfoBox(Quoi + QStringLiteral(" était déjà chargé."), ibAvertissement);
    // Without Act this is a plain lookup: the tab shown does not change and no redraw is asked
    // for.
    if (!Act)
        return box;
    espace.Montre(*box);
    DiffereAction(JobRedessin, true);
    return box;
}

// Caption and panels follow the current box, so they are refreshed only after Ouvre. The box is
// still empty then; a caller that fills it has to refresh the panels again. The workspace keeps
// the box, and Libere is the way to get rid of it.
TOBox &NouveauRucher(TEspaceTravail &espace, IFenetreRuchers &fenetre, const QString &rName, std::uint16_t wAnnee,
                     std::optional<TSorte> sorte)
{
    TraceStep("33102");
    TOBox &box = espace.Ouvre(rName, wAnnee, sorte);
    fenetre.ActCaption();
    fenetre.ActPanel();
    return box;
}

bool Charge(TEspaceTravail &espace, IFenetreRuchers &fenetre, const QString &Nam, const QString &nfDemande,
            std::uint16_t Annee, bool mess, QStringList *illisibles)
{
    TraceStep("33103");
    // The open tab is shown in either case, but only a request without a file name ends here: the
    // dead colonies or an archive get a tab of their own beside the apiary's.
    if (DejaCharge(espace, QStringLiteral("Le rucher ") + Guillemets(Nam), Nam, true, false) && nfDemande.isEmpty())
        return false;
    // Nam and Annee play no part in opening the workshop, and the answer is false whatever its
    // reading gave.
    if (nfDemande == QStringLiteral("Contenu")) {
        chargeAtelier(espace, fenetre);
        return false;
    }
    const TOuvertureRucher o = RegleOuverture(Nam, nfDemande, Annee);
    const QString &fichier = o.fichier;
    // Tested before any tab exists, so a missing file leaves the workspace as it was.
    if (!QFileInfo(fichier).isFile()) {
        fenetre.TraiteMessages();
        if (mess) {
            if (!o.mortes)
                InfoBox(QStringLiteral("Le rucher ") + Guillemets(Nam)
                            + QStringLiteral(" \rn'a pas été trouvé dans l'exploitation..."),
                        ibErreur);
            else
                InfoBox(QStringLiteral("Aucune colonie morte n'a été trouvée pour le rucher ") + Guillemets(Nam),
                        ibAvertissement);
        }
        return false;
    }
    TOBox &box = NouveauRucher(espace, fenetre, o.caption, o.an, o.sorte);
    if (o.mortes)
        box.Annee = QString::number(o.an);
    switch (box.LoadFromFile(fichier, 0, 0)) {
    case TLecture::Reussie:
        break;
    // The box is already freed when this call returns, hence the immediate exit.
    case TLecture::VersionPosterieure:
        fenetre.VersionPosterieure(fichier, box);
        return false;
    // The file was there a moment ago but may have gone since, so a missing file is handled like a
    // damaged one.
    case TLecture::Manquant:
    case TLecture::Illisible: {
        // The message can still be built once the box is gone, because fichier refers to the local
        // o and not to the box.
        espace.Libere(box);
        fenetre.SuitOnglet();
        const QString texte = QStringLiteral("Le rucher ") + Guillemets(Nam) + QStringLiteral(" n'a pas pu être lu :\rle fichier ")
                              + Guillemets(fichier) + QStringLiteral("\rest endommagé ou incomplet.");
        if (illisibles)
            *illisibles << texte;
        else
            InfoBox(texte, ibErreur);
        return false;
    }
    }
    espace.ActualiseCouleurs();
    box.Signale(nullptr, TChamp::Structure); // read, not changed: shown, not marked
    // An archive read reads as unchanged, whatever its file version (the reading sees to it).
    if (box.rrSorte == TSorte::Annee)
        box.DatesVisit.RetireAvant(box.DepuisLe);
    else if (box.rrSorte == TSorte::Mortes)
        box.Nom = o.nf;
    // NouveauRucher refreshed the panels while the box was empty; they need its content now.
    fenetre.ActPanel();
    return true;
}

// The content of a on entry chooses between the naming and the renaming title. A reserved name
// empties a, so the caller cannot go on with it by mistake.
bool NommeRucher(QString &a)
{
    TraceStep("33104");
    const QString titre = a.isEmpty() ? QStringLiteral("Nommer ce nouveau rucher") : QStringLiteral("Renommer ce rucher");
    const QString explic = QStringLiteral("En général, choisir un nom représentatif\rdu lieu d'implantation du rucher.\r")
                           + QStringLiteral("Pour reprendre l'implantation d'un rucher\rde ") + PreviousYearText()
                           + QStringLiteral(", utiliser le même nom\r") + QStringLiteral("Eviter les accents");
    // The name becomes the apiary's folder and the name kept in its file: one rule for both,
    // told while the name is typed.
    if (!GetStr(titre, a, explic, QString(), 0, gsRefusNoms, false,
                [](const QString &t) { return TexteRefusNomRucher(t.trimmed()); }))
        return false;
    // The check made during typing judged the trimmed text, so the same trimmed text has to be the
    // one kept.
    a = a.trimmed();
    // Reserved once its accents are gone too: "Atélier" would become the workshop.
    if (NomReserve(a)) {
        InfoBox(a + QStringLiteral(" est un mot réservé non utilisable ici."), ibErreur);
        a.clear();
        return false;
    }
    return !a.isEmpty();
}

TOBox *NewRR(TEspaceTravail &espace, IFenetreRuchers &fenetre)
{
    TraceStep("33105");
    // Read-only data: nothing is created, not even the folder.
    if (espace.LectureSeule(true))
        return nullptr;
    QString nom;
    if (!NommeRucher(nom))
        return nullptr;
    // From here on the open-tab test, the folder, the caption and the saved name all use this
    // form, not the one typed; testing the typed name could miss an existing apiary.
    nom = RemoveAccents(nom, false, false);
    // Two tabs never write one file.
    if (TOBox *ouvert = espace.AutreEcrivain(nullptr, nom)) {
        InfoBox(QStringLiteral("Le rucher ") + Guillemets(nom) + QStringLiteral(" est déjà ouvert dans l'onglet ")
                    + Guillemets(espace.Caption(ouvert)) + QStringLiteral("."),
                ibAvertissement);
        return nullptr;
    }
    const QString dossier = CheminRucher(nom);
    // The question comes only when the folder exists, and any answer but yes leaves before the
    // disk is touched.
    if (QFileInfo::exists(dossier)
        && InfoBox(QStringLiteral("Le rucher ") + Guillemets(nom) + QStringLiteral(" existe déjà.\r")
                       + QStringLiteral("Toutes ses données seront perdues.\r\r")
                       + QStringLiteral("Continuer en écrasant l'ancien rucher ?"),
                   ibOuiNon)
               != mrOui)
        return nullptr;
    // mkpath also succeeds on a folder that already exists, so an accepted overwrite passes here.
    if (!QDir().mkpath(dossier)) {
        InfoBox(QStringLiteral("Impossible de créer le dossier ") + Guillemets(dossier));
        return nullptr;
    }
    TOBox &box = NouveauRucher(espace, fenetre, nom, 0);
    box.DCreation = TodayPacked();
    const QString ancien = CheminRucher(nom, PreviousYearText()) + QStringLiteral("Actuel");
    if (QFileInfo::exists(ancien)
        && InfoBox(QStringLiteral("Le rucher ") + Guillemets(nom) + QStringLiteral(" existait déjà en ")
                       + PreviousYearText() + QStringLiteral(".\r") + QStringLiteral("Voulez-vous reprendre sa configuration pour ")
                       + CurrentYearText() + QStringLiteral(" ?"),
                   ibOuiNon)
               == mrOui) {
        // The box takes back the chosen name, whatever name last season's file carried.
        if (box.ChargeDiscret(ancien) == TLecture::Reussie)
            box.Nom = nom;
    }
    fenetre.MontrePanneau();
    // The tree rebuilt later re-selects the tab current now: the new one.
    fenetre.ArbreExploitation(true);
    // Saved only after last season's configuration was taken over, so that the first file already
    // holds it.
    espace.Enregistrer(box);
    fenetre.ActPanel();
    return &box;
}
