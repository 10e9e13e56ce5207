/*
 * Keeps the open apiary boxes and takes them through opening, activation, saving and closing. Each
 * box is owned by one entry of m_entrees with its caption and season; Ouvre adds entries and
 * Libere removes them, telling the view m_vue if there is one. A closing tab goes through
 * SecuSave, which asks, then Enregistrer, which picks the file by the box's kind, and
 * enregistreRucher, which writes an apiary and archives last season's. The current box is shared
 * through RucherCourant, so code that must change it for a while holds a TGardeCourant, which puts
 * it back.
 */
#include "uEspaceTravail.h"

#include "uApiBox.h"
#include "uApiFichier.h"
#include "uCouleurs.h"
#include "uDatesOutils.h"
#include "uEcritureSure.h"
#include "uDialogues.h"
#include "uFichiersOutils.h"
#include "uPartage.h"
#include "uProcessState.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>

// Hive colours by hive name, as BGR numbers. ActualiseCouleurs rebuilds the whole table from the
// open boxes; nothing is updated in place.
TDWordString CouleursRuches;

std::optional<QColor> CouleurDeRuche(const QString &nom)
{
    std::uint32_t bgr = 0;
    // An unknown hive gives no colour at all, so the caller can tell it from a black one, whose
    // value is also 0.
    if (!CouleursRuches.S2dW(nom, bgr, false))
        return std::nullopt;
    return BgrToColor(bgr);
}

namespace {

const QString kMortes = QStringLiteral("Mortes");

QString Guillemets(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// The start of box's composition: its own date; without one (a file made without it, a new
// apiary whose creation date was left unanswered) the apiary's creation, else 1 January of annee.
std::uint16_t DebutComposition(const TOBox &box, int annee)
{
    if (IsValidPackedDate(box.DepuisLe))
        return box.DepuisLe;
    return IsValidPackedDate(box.DCreation) ? box.DCreation : DateToPacked(QDate(annee, 1, 1));
}

// name, or name + " 2", " 3"... before extension, the first that does not exist.
QString NomLibre(const QString &dossier, const QString &nom, const QString &extension)
{
    QString chemin = dossier + nom + extension;
    for (int i = 2; QFileInfo::exists(chemin); ++i)
        chemin = dossier + nom + QLatin1Char(' ') + QString::number(i) + extension;
    return chemin;
}

void reset()
{
    TEspaceTravail &espace = Espace();
    // The view is detached first, so LibereTout frees the boxes without calling back into it.
    espace.SetVue(nullptr);
    espace.LibereTout();
    espace.SetFinForcee(false);
    espace.OublieReponses();
    espace.OublieCopies();
    CouleursRuches._clear();
}
const ProcessState::Registration r(reset);

} // namespace

TEspaceTravail &Espace()
{
    static TEspaceTravail espace;
    return espace;
}

TEspaceTravail::~TEspaceTravail()
{
    // As in reset, the view is let go before the boxes: at the end of the program it may be gone
    // already.
    m_vue = nullptr;
    LibereTout();
}

// ---- Open boxes ---------------------------------------------------------------------------

const TEspaceTravail::Entree *TEspaceTravail::entree(const TOBox *box) const
{
    // Only the address is compared, so a pointer to a freed box can be asked about without being
    // read. The entry returned is good only until m_entrees next changes.
    for (const Entree &e : m_entrees)
        if (e.box.get() == box)
            return &e;
    return nullptr;
}

std::vector<TOBox *> TEspaceTravail::Boxes() const
{
    std::vector<TOBox *> ordre = m_vue ? m_vue->Ordre() : std::vector<TOBox *>();
    // The view's tab order is used only when it lists as many boxes as are open and each of them
    // is open. While a tab is being added or removed the two differ, say three entries against two
    // tabs, and the order of opening serves instead. The list is a copy, so a caller may close
    // boxes while going through it.
    if (ordre.size() == m_entrees.size()
        && std::all_of(ordre.begin(), ordre.end(), [this](TOBox *b) { return Ouverte(b); }))
        return ordre;
    ordre.clear();
    for (const Entree &e : m_entrees)
        ordre.push_back(e.box.get());
    return ordre;
}

bool TEspaceTravail::Ouverte(const TOBox *box) const { return box && entree(box); }

QString TEspaceTravail::Caption(const TOBox *box) const
{
    const Entree *e = entree(box);
    return e ? e->caption.trimmed() : QString();
}

std::uint16_t TEspaceTravail::Saison(const TOBox *box) const
{
    const Entree *e = entree(box);
    return e ? e->saison : 0;
}

TOBox *TEspaceTravail::Trouve(const QString &nom) const
{
    // The caption is searched, not Nom: an earlier season's tab answers to "Sud 2022", not to
    // "Sud". Spaces at the ends and case do not count.
    const QString cherche = nom.trimmed();
    for (TOBox *b : Boxes())
        if (Caption(b).compare(cherche, Qt::CaseInsensitive) == 0)
            return b;
    return nullptr;
}

TOBox &TEspaceTravail::Ouvre(const QString &rName, std::uint16_t wAnnee, std::optional<TSorte> sorte)
{
    Entree e;
    e.box = std::make_unique<TOBox>();
    e.caption = rName;
    // Only the caption gets the year: with 2022 opened in 2024, "Sud" shows as "Sud 2022" while
    // Nom stays "Sud", the name its folder is found by. Season 0 and the current year add nothing.
    if (wAnnee != 0 && wAnnee < CurrentYear())
        e.caption += QLatin1Char(' ') + QString::number(wAnnee);
    e.saison = wAnnee;
    TOBox &box = *e.box;
    if (!rName.isEmpty())
        box.Nom = rName.left(128);
    // The kind is the caller's, never read from the name: a season apiary called "Atelier"
    // stays an apiary and is never saved over the workshop.
    box.rrSorte = sorte ? *sorte : wAnnee != 0 ? TSorte::Annee : TSorte::Saison;
    // The entry moves but the box itself stays where make_unique put it, so the reference box
    // remains good here and when m_entrees grows later.
    m_entrees.push_back(std::move(e));
    // Set on both sides of the view's call: BoxOuverte finds the new box current, and whatever tab
    // it activates, the new box is current on return.
    RucherCourant.m_box = &box;
    if (m_vue)
        m_vue->BoxOuverte(box, m_entrees.back().caption);
    RucherCourant.m_box = &box;
    return box;
}

void TEspaceTravail::ChangeCaption(TOBox &box, const QString &caption)
{
    for (Entree &e : m_entrees)
        if (e.box.get() == &box) {
            e.caption = caption;
            if (m_vue)
                m_vue->CaptionOnglet(box, caption);
            return;
        }
}

// Looks for another open box that would write the same apiary. Nom is compared because the folder
// is made from it: tabs "Sud" and "Sud 2022" both bear Nom "Sud" and both save to this season's
// file. The workshop and the dead colonies write files of their own and are passed over.
TOBox *TEspaceTravail::AutreEcrivain(const TOBox *box, const QString &nom) const
{
    for (TOBox *b : Boxes())
        if (b != box && (b->rrSorte == TSorte::Saison || b->rrSorte == TSorte::Annee)
            && b->Nom.trimmed().compare(nom.trimmed(), Qt::CaseInsensitive) == 0)
            return b;
    return nullptr;
}

void TEspaceTravail::Libere(TOBox &box)
{
    auto it = std::find_if(m_entrees.begin(), m_entrees.end(), [&box](const Entree &e) { return e.box.get() == &box; });
    if (it == m_entrees.end())
        return;
    // The view is told while the box is still alive and listed, so it can still look it up.
    if (m_vue)
        m_vue->BoxFermee(box);
    // The address must leave m_repondus too: a later box created at the same address would pass
    // for answered, and SecuSave would not ask about its changes.
    m_repondus.erase(std::remove(m_repondus.begin(), m_repondus.end(), &box), m_repondus.end());
    if (RucherCourant == &box)
        RucherCourant.m_box = nullptr;
    // Out of the list before it is freed: nothing its destruction calls finds it open.
    std::unique_ptr<TOBox> libre = std::move(it->box);
    m_entrees.erase(it);
    libre.reset();
    // Rebuilt once the entry is gone, so the closed box's hives leave the table, and a namesake in
    // another box gets its own colour.
    ActualiseCouleurs();
}

void TEspaceTravail::LibereTout()
{
    // Libere erases the entry it is given, so the loop always takes the new last one. Nothing is
    // asked here: changes not yet saved go with the boxes.
    while (!m_entrees.empty())
        Libere(*m_entrees.back().box);
    RucherCourant.m_box = nullptr;
}

void TEspaceTravail::Active(TOBox *box)
{
    // The box brings its own current hive: RucheCourante follows at once.
    RucherCourant.m_box = Ouverte(box) ? box : nullptr;
    if (RucherCourant)
        RucherCourant->OldFCour = nullptr;
}

void TEspaceTravail::Montre(TOBox &box)
{
    if (!Ouverte(&box))
        return;
    // With a view, the activation is left to it so that tab and current box move together; without
    // one the box is made current directly.
    if (m_vue)
        m_vue->MontreBox(box);
    else
        Active(&box);
}

void TEspaceTravail::Designe(TOBox &box, TFigure &f)
{
    // Acts only for the current box and a hive of its own. Courante below needs only the second
    // condition, so it can set the hive of a box that is not current.
    if (RucherCourant != &box || f.Box() != &box)
        return;
    box.SetFCour(&f);
    box.Designe(&f);
}

void TEspaceTravail::Courante(TOBox &box, TFigure *f)
{
    if (f && f->Box() != &box)
        return;
    box.Designe(f);
}

void TEspaceTravail::Courante(TFigure &f)
{
    if (TOBox *box = f.Box())
        box->Designe(&f);
}

// ---- Saving -------------------------------------------------------------------------------

TSauvegarde TEspaceTravail::Enregistrer(TOBox &box)
{
    // Whatever the model does with the flag, only a written file clears it.
    const bool modifie = box.Modified();
    // Stays the result when the data are read-only, in which case no branch below runs.
    TSauvegarde res = TSauvegarde::Refusee;
    if (!LectureSeule(true)) {
        switch (box.rrSorte) {
        case TSorte::Atelier:
            QDir().mkpath(DossierDonnees + QStringLiteral("Atelier"));
            res = box.SaveToFile(DossierDonnees + QStringLiteral("Atelier/Contenu")) ? TSauvegarde::Ecrite
                                                                                       : TSauvegarde::Echouee;
            break;
        case TSorte::Mortes:
            // DirNam comes first because a dead-colonies box may bear the name "Mortes" instead of
            // its apiary's; Nom serves only when DirNam is empty. The box's own Annee selects the
            // season's folder.
            res = box.SaveToFile(CheminRucher(box.DirNam.isEmpty() ? box.Nom : box.DirNam, box.Annee) + kMortes)
                      ? TSauvegarde::Ecrite
                      : TSauvegarde::Echouee;
            break;
        default:
            res = enregistreRucher(box);
            break;
        }
    }
    // Set after the save on every path: a refusal or a failure gives back the flag as it was on
    // entry, so the box is still asked about when it closes.
    box.m_modified = res == TSauvegarde::Ecrite ? false : modifie;
    return res;
}

void TEspaceTravail::OublieModifications()
{
    // Nothing is written: the changes stay in the boxes, but SecuSave and SauvegarderTout no
    // longer see them until the next change.
    for (const Entree &e : m_entrees)
        e.box->m_modified = false;
}

TSauvegarde TEspaceTravail::enregistreRucher(TOBox &box)
{
    // A box of an earlier season is saved over this season's file, as the path below is built from
    // Nom without a year. Hence the question, asked before anything is touched.
    if (box.rrSorte == TSorte::Annee
        && InfoBox(QStringLiteral("Vous êtes sur le point de restaurer une ancienne composition..\r\r")
                       + QStringLiteral("Elle écrasera la version actuelle !\r\rContinuer ?"),
                   ibOuiNon)
               != mrOui)
        return TSauvegarde::Refusee;
    // The season's own tab would later write its older state over the restored one.
    if (box.rrSorte == TSorte::Annee) {
        if (TOBox *autre = AutreEcrivain(&box, box.Nom); autre && autre->rrSorte == TSorte::Saison) {
            InfoBox(QStringLiteral("Le rucher ") + Guillemets(box.Nom) + QStringLiteral(" est ouvert dans l'onglet ")
                        + Guillemets(Caption(autre)) + QStringLiteral(".\rFermer cet onglet avant de restaurer."),
                    ibAvertissement);
            return TSauvegarde::Refusee;
        }
    }
    // Must come before the path is built, since the folder is named after Nom.
    if (m_vue)
        m_vue->NommeSansNom(box);
    const QString dossier = CheminRucher(box.Nom);
    if (!QDir().mkpath(dossier)) {
        ErreurEcriture(dossier);
        return TSauvegarde::Echouee;
    }
    const QString f = dossier + QStringLiteral("Actuel");
    // The composition a restore overwrites is kept under a name of its own first: "Actuel.bak"
    // would be replaced by the next save.
    QString ecrase;
    if (box.rrSorte == TSorte::Annee && QFileInfo::exists(f)) {
        ecrase = NomLibre(dossier, QStringLiteral("Actuel écrasé le ") + CurrentDate().toString(QStringLiteral("dd-MM-yyyy")),
                          QStringLiteral(".bak"));
        QString raison;
        // If the copy fails the restore stops here, while the current composition is still intact
        // on disk.
        if (!CopieFichierSure(f, ecrase, &raison)) {
            ErreurEcriture(ecrase, raison);
            return TSauvegarde::Echouee;
        }
    }
    // A composition without its start date (a file made without one, or a new apiary whose
    // creation date is left unanswered) starts with the apiary, else with the season: its
    // archive is named after real dates.
    box.DepuisLe = DebutComposition(box, CurrentYear());
    // A file already there means a later save, and SaveOldConfig runs before it is overwritten.
    // Without one this is the apiary's first save and its creation date is asked; left unanswered,
    // DepuisLe keeps the date worked out just above.
    if (QFileInfo::exists(f))
        box.SaveOldConfig();
    else if (const TGetDateReponse rep = GetDate(gdCreationRucher); rep.ok)
        // The creation date is also the date of the first composition.
        box.DCreation = box.DepuisLe = rep.date;
    if (!box.SaveToFile(f)) {
        // No restore took place, so the copy of the overwritten composition has no purpose.
        if (!ecrase.isEmpty())
            QFile::remove(ecrase);
        return TSauvegarde::Echouee;
    }
    if (!ecrase.isEmpty())
        InfoBox(QStringLiteral("Le fichier\r") + Guillemets(QDir::toNativeSeparators(ecrase)) + QStringLiteral("\r")
                + QStringLiteral("contient la composition écrasée"));
    // Last season's composition is archived under its own start date, read from its file: the
    // saved box's date is this season's (SaveOldConfig has just made it today's).
    const QString dossierPrec = CheminRucher(box.Nom, PreviousYearText());
    const QString g = dossierPrec + QStringLiteral("Actuel");
    TOBox ancienne;
    // The file is loaded into a local box only to read its dates; it never joins m_entrees and
    // gets no tab. A file that cannot be read is left under its name. Without any date in it, a
    // save made in 2025 names the archive from 1 January 2024.
    if (QFileInfo::exists(g) && ancienne.ChargeDiscret(g) == TLecture::Reussie) {
        const QString archive = dossierPrec + QStringLiteral("du ")
                                + PackedDateToText(DebutComposition(ancienne, CurrentYear() - 1), 4, QLatin1Char('-'))
                                + QStringLiteral(" au 31-12");
        // QFile::rename does not replace an existing file: if the archive name is taken, the old
        // file stays and the next save tries again. The result is Ecrite either way, since this
        // season's file is already written. Once renamed, the file is no longer found and later
        // saves skip this step.
        if (QFile::rename(g, archive))
            InfoBox(QStringLiteral("L'Ancien rucher ") + Guillemets(box.Nom) + QStringLiteral(" de ") + PreviousYearText()
                    + QStringLiteral(" est archivé sous:\r") + Guillemets(QDir::toNativeSeparators(archive)));
    }
    return TSauvegarde::Ecrite;
}

int TEspaceTravail::SauvegarderTout(QString &statut)
{
    QStringList sauves, manques;
    for (TOBox *box : Boxes()) {
        if (!box->Modified())
            continue;
        // Makes the box current for its own save only; at the end of each turn the guard puts the
        // previous one back.
        TGardeCourant garde(*box);
        (Enregistrer(*box) == TSauvegarde::Ecrite ? sauves : manques) << Guillemets(box->Nom);
    }
    const int n = int(sauves.size());
    auto pluriel = [](qsizetype k) { return k > 1 ? QStringLiteral("s") : QString(); };
    // With "Sud" written and "Nord" refused, the text reads: 1 rucher sauvegardé: "Sud" - non
    // sauvegardé: "Nord".
    if (n > 0)
        statut = QLatin1Char(' ') + QString::number(std::uint8_t(n)) + QStringLiteral(" rucher") + pluriel(n)
                 + QStringLiteral(" sauvegardé") + pluriel(n) + QStringLiteral(": ") + sauves.join(QStringLiteral(", "));
    else if (manques.isEmpty())
        statut = QStringLiteral(" Aucune modification, aucun rucher sauvegardé");
    else
        statut = QStringLiteral(" Aucun rucher sauvegardé");
    // A save that wrote nothing is named, never counted.
    if (!manques.isEmpty())
        statut += QStringLiteral(" - non sauvegardé") + pluriel(manques.size()) + QStringLiteral(": ")
                  + manques.join(QStringLiteral(", "));
    return n;
}

TReponseSauve TEspaceTravail::SecuSave(TOBox &box, const QString &a, TQuestion q)
{
    // A box given to MarqueRepondu has had its answer already and is not asked about twice.
    if (!box.Modified() || std::find(m_repondus.begin(), m_repondus.end(), &box) != m_repondus.end())
        return TReponseSauve::RienAFaire;
    QString texte = a.isEmpty() ? QString() : a + QStringLiteral("\r\r");
    texte += QStringLiteral("Sauver ") + Guillemets(box.Nom) + QStringLiteral(" ?");
    // At a forced end the program stops whatever the answer: no Cancel is offered.
    const bool annulable = q == TQuestion::AvecAnnuler && !m_finForcee;
    const std::uint8_t rep = InfoBox(texte, annulable ? ibOuiNonAnnuler : ibOuiNon);
    if (annulable && AnnuleOuFerme(rep))
        return TReponseSauve::Annule;
    // Without Cancel the program goes on to its end: a box closed keeps the changes.
    if (rep != mrOui && rep != mrFerme)
        return TReponseSauve::NonSauve;
    // At a forced end the shared folder is not written: the changes go to a copy on this computer,
    // and Enregistrer is not called.
    if (m_finForcee) {
        const QString copie = CopieHorsPartage(box);
        if (copie.isEmpty()) {
            InfoBox(QStringLiteral("La copie de ") + Guillemets(box.Nom) + QStringLiteral(" n'a pas pu être écrite :\r")
                        + QStringLiteral("son onglet reste ouvert avec ses modifications."),
                    ibErreur);
            return TReponseSauve::Echec;
        }
        InfoBox(QStringLiteral("Le dossier partagé n'est plus modifiable depuis cet ordinateur.\r")
                    + QStringLiteral("Les modifications de ") + Guillemets(box.Nom) + QStringLiteral(" sont enregistrées sous\r")
                    + Guillemets(QDir::toNativeSeparators(copie)),
                ibInformation);
        return TReponseSauve::Sauve;
    }
    TSauvegarde res;
    {
        // The inner block ends the guard before the warning below, so the previous box is current
        // again when the message shows.
        TGardeCourant garde(box);
        res = Enregistrer(box);
    }
    if (res == TSauvegarde::Ecrite)
        return TReponseSauve::Sauve;
    InfoBox(QStringLiteral("Le rucher ") + Guillemets(box.Nom) + QStringLiteral(" n'est pas enregistré :\r")
                + QStringLiteral("son onglet reste ouvert avec ses modifications."),
            ibAvertissement);
    return TReponseSauve::Echec;
}

bool TEspaceTravail::Ferme(TOBox &box)
{
    const TReponseSauve r = SecuSave(box);
    // Only a Cancel or a failed save keeps the tab. Nothing to do, saved and refused by a No all
    // free the box.
    if (r == TReponseSauve::Annule || r == TReponseSauve::Echec)
        return false;
    Libere(box);
    return true;
}

// ---- Ending the program -------------------------------------------------------------------

QString TEspaceTravail::CopieHorsPartage(TOBox &box)
{
    QString dossier = SpecialFolder(u'a', true);
    // An empty path is how failure is reported, here and below; SecuSave then keeps the tab open.
    if (dossier.isEmpty())
        return QString();
    dossier += QCoreApplication::applicationName() + QStringLiteral("/Copies hors partage/");
    if (!QDir().mkpath(dossier))
        return QString();
    // Gives names such as "Sud du 03-05-2025 14h07 sur PC1". The quoted h is plain text in the
    // date format, and stands where a colon would not be allowed in a Windows file name. A second
    // copy within the same minute gets " 2" from NomLibre.
    const QString nom = ComposantSur(box.Nom) + QStringLiteral(" du ")
                        + CurrentDate().toString(QStringLiteral("dd-MM-yyyy HH'h'mm")) + QStringLiteral(" sur ")
                        + ComposantSur(NomOrdinateur());
    const QString chemin = NomLibre(dossier, nom, QString());
    QByteArray octets;
    box.Pack(octets);
    if (!EcritFichierDonnees(chemin, octets))
        return QString();
    // Noted only once the file is written, so m_copies lists no copy that failed.
    m_copies << chemin;
    return chemin;
}

void TEspaceTravail::MarqueRepondu(TOBox &box)
{
    // Only open boxes are noted, because it is Libere that takes the address out again.
    if (Ouverte(&box))
        m_repondus.push_back(&box);
}

// ---- Hive colours -------------------------------------------------------------------------

void TEspaceTravail::ActualiseCouleurs()
{
    CouleursRuches._clear();
    // This season's hives first: an earlier season's namesake never hides them.
    for (const bool saison : {true, false})
        for (TOBox *box : Boxes()) {
            // The workshop counts with this season's apiaries; earlier seasons and dead colonies
            // come in the second pass.
            const bool deLaSaison = box->rrSorte == TSorte::Saison || box->rrSorte == TSorte::Atelier;
            if (deLaSaison != saison)
                continue;
            for (const TFigure *f : box->Ruches.Items)
                if (!CouleursRuches.SExiste(f->NomR))
                    CouleursRuches._add(f->ColRuche, f->NomR);
        }
}

// ---- Served to the models -----------------------------------------------------------------

void TEspaceTravail::RucherOuvert(TOBox &)
{
    if (m_vue)
        m_vue->CaptionChange();
}

bool TEspaceTravail::LectureSeule(bool message) { return PartageLectureSeule(message); }

// ---- The scope guard ----------------------------------------------------------------------

TGardeCourant::TGardeCourant() : m_box(RucherCourant), m_ruche(RucheCourante) {}

// The delegated constructor runs first and remembers the current box and hive; only then does box
// take their place. The other way round, the guard would remember box itself.
TGardeCourant::TGardeCourant(TOBox &box) : TGardeCourant() { RucherCourant.m_box = &box; }

TGardeCourant::~TGardeCourant()
{
    TOBox *box = m_box.get();
    // A box freed meanwhile is not given back, nor its hive.
    if (!m_box.Nul() && !box) {
        RucherCourant.m_box = nullptr;
        return;
    }
    // A tab opened or activated meanwhile: the remembered one is shown again.
    if (box && RucherCourant != box)
        Espace().Montre(*box);
    // Set whatever Montre did; when no box was current at the start, none is current again.
    RucherCourant.m_box = box;
    if (box) {
        TFigure *f = m_ruche.get();
        // The hive is given back only if it still exists and still belongs to this box; one
        // deleted or moved elsewhere meanwhile leaves the box without a designated hive.
        box->Designe(f && f->Box() == box ? f : nullptr);
    }
}
