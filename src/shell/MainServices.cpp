// The main window's photos, background slideshow, hive search, the reset and the data folder
// shown, and the openings of the small editing forms on the current apiary.
#include "MainUnit.h"
#include "MainLiens.h"
#include "uArbreExploit.h"

#include "ImagesPanel.h"
#include "PageExtControl.h"
#include "uApiBox.h"
#include "uAutreCote.h"
#include "uChoixFichiers.h"
#include "uColore.h"
#include "uCommandes.h"
#include "uCorrige.h"
#include "uDatesOutils.h"
#include "uDialogues.h"
#include "uDiversOutils.h"
#include "uFichiersOutils.h"
#include "uFondsEcran.h"
#include "uInternetOutils.h"
#include "uIntro.h"
#include "uOBoxVue.h"
#include "uPhotosRucher.h"
#include "uPosition.h"
#include "uRecherche.h"
#include "uReineModele.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uRucherParcours.h"
#include "uRuchesForm.h"
#include "uSystemeOutils.h"
#include "uTextesOutils.h"
#include "uTraceur.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <QtWidgets/QApplication>

#include <algorithm>

namespace {

QString guillemets(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// The folder the photo dialog showed last (the documents folder at first).
QString g_dossierAjout;

// The time-out of a web background picture.
constexpr int kDelaiFondWebMs = 8000;

// The cast gives null for a null frame or one that is not a TImagesPanel, so callers test the
// result before touching the strip.
TImagesPanel *bandeau(QFrame *f) { return qobject_cast<TImagesPanel *>(f); }

// The hive chooser building a list of box's hives ("_" when cancelled, or box gone).
std::function<QString()> listeDeRuches(TOBox &box)
{
    // The form keeps this function after the opening command has returned, so it holds a
    // TRefRucher and asks it for the box at each call. A plain pointer could outlive a closed
    // apiary.
    return [rucher = TRefRucher(&box)] {
        TOBox *b = rucher.get();
        return b ? RucheForm().get(u'X', b, nullptr, QString(), QString(), true) : QStringLiteral("_");
    };
}

} // namespace

// ---- Photos ---------------------------------------------------------------------------------

bool TmainForm::pPhotos(const TOBox &box, const QString &Titre, const QString &Ruche, std::uint16_t d)
{
    TraceStep("33190");
    // Tested before the folder is created, so a read-only session writes nothing to disk. The
    // argument true asks for the user to be told.
    if (LectureSeule(true))
        return false;
    const QString dossier = CheminPhotos(box.Nom);
    QDir().mkpath(dossier);
    // The title's first letter carries the mode: "Ajouter des photos..." adds, and a title with
    // any other first letter removes. Rewording a caller's title can therefore change what is done
    // to the files.
    const bool ajout = Titre.startsWith(QLatin1Char('A'));
    TDemandeFichiers dem;
    dem.Titre = Titre;
    dem.Multiple = true;
    if (ajout) {
        dem.Filtre = QStringLiteral("Photos|*.jpg");
        if (g_dossierAjout.isEmpty())
            g_dossierAjout = SpecialFolder(u'd', true);
        dem.Dossier = g_dossierAjout;
    } else {
        dem.Filtre = FiltreRetraitPhotos(Ruche, box.Nom, d);
        dem.Dossier = dossier;
    }
    const QStringList fichiers = ChoisirFichiers(dem);
    // A cancelled dialog leaves here, before SetStatus('p') sets the wait cursor that only the 'q'
    // below takes off.
    if (fichiers.isEmpty())
        return false;
    TImagesPanel *strip = bandeau(phPanel);
    const bool visible = strip && strip->isVisible();
    SetStatus('p');
    for (const QString &f : fichiers) {
        if (ajout) {
            // The folder is kept for the next addition, whatever the apiary. absolutePath() ends
            // without a separator, hence the one added: "/home/a/x.jpg" gives "/home/a/".
            g_dossierAjout = QFileInfo(f).absolutePath() + QLatin1Char('/');
            const QString mini = AjoutePhoto(f, dossier, Ruche, d);
            // An empty thumbnail name adds no entry, so the strip gets no blank picture.
            if (visible && !mini.isEmpty())
                strip->slNf.append(mini);
        } else {
            const QString mini = RetirePhoto(f, dossier);
            if (visible)
                strip->slNf.removeAll(mini);
        }
    }
    // Pairs with the 'p' above: it clears the text and restores the cursor. A return added between
    // the two would leave the window waiting.
    SetStatus('q');
    // True means that files were chosen, not that each one was added or removed; an empty
    // thumbnail name does not change the result.
    return true;
}

namespace {

// Tag 0 adds, 1 removes photos of box itself.
void AjoutRetirePhotosClick(TmainForm &f, const TOBox &box, int Tag)
{
    // pPhotos reads the mode from this text: Tag 0 gives the initial 'A', so an addition, and any
    // other Tag gives 'R', so a removal.
    const QString titre = (Tag == 0 ? QStringLiteral("Ajouter") : QStringLiteral("Retirer"))
                          + QStringLiteral(" des photos du rucher ") + guillemets(box.Nom);
    // pPhotos changes only the strip's list of names; the strip itself is refreshed once, after
    // the last file.
    if (f.pPhotos(box, titre, QStringLiteral("RR"), 0))
        if (TImagesPanel *strip = bandeau(f.phPanel); strip && strip->isVisible())
            strip->Actualise();
}

} // namespace

// ---- Background slideshow -------------------------------------------------------------------

TChargeurFond &TmainForm::ChargeurFond()
{
    // The loader is made on first use and connected in the same step, so a finished picture is
    // handled once however often this is called.
    if (!m_chargeurFond) {
        m_chargeurFond = std::make_unique<TChargeurFond>();
        connect(m_chargeurFond.get(), &TChargeurFond::Termine, this, [this](int, bool ok, const QImage &img) {
            // A failed load keeps the picture already shown; the status line is cleared in both
            // cases.
            if (ok) {
                jpgFond = img;
                Classeur->SetPicture(QPixmap::fromImage(img));
                Classeur->update();
            }
            Status(QString());
        });
    }
    return *m_chargeurFond;
}

// Go() calls this with hasard true at start-up, and the timer with false on every eighth tick
// while no tab is open. It only asks for a picture: the Termine handler in ChargeurFond() puts it
// up later.
void TmainForm::ChangeFond(bool hasard)
{
    TraceStep("33191");
    // The slideshow never waits: a picture still loading lets this step pass.
    if (ChargeurFond().EnCours())
        return;
    // With IgnoreWeb set, the connection is not even tested.
    const bool horsLigne = Reglages.IgnoreWeb != 0 || !InternetAvailable(false);
    const int etendue = horsLigne ? NbFondsLocaux - 1 : NbFondsWeb;
    // The random draw is handed over as a function; bounded(e) yields 0 to e - 1.
    const int n = ProchainFond(hasard, idFond, etendue, [](int e) { return int(QRandomGenerator::global()->bounded(e)); });
    // Stored before the picture is known to load, so a missing file or a failed download does not
    // hold the slideshow on the same number. It is kept on eight bits: n must stay below 256.
    idFond = std::uint8_t(n);
    // Numbers below NbFondsLocaux are files on disk even when the web is available; offline, every
    // number is treated as one.
    if (n < NbFondsLocaux || horsLigne) {
        const QString f = FichierFondLocal(n);
        if (QFileInfo::exists(f))
            ChargeurFond().Demande(n, f, QString(), 0);
        return;
    }
    // The leading blank keeps the voice from reading this text, and the Termine handler clears it.
    Status(QStringLiteral(" Recherche Internet en cours... Patienter"));
    ChargeurFond().Demande(n, QString(), AdresseFondWeb(n), kDelaiFondWebMs);
}

// ---- Hive search ----------------------------------------------------------------------------

namespace {

// The hive named by the user, looked for in every apiary of the season (ou 0) or chosen in
// one apiary (1), opened and shown.
void ChercherRuche(TmainForm &f, TOBox *box, TFigure *ruche, std::uint8_t ou)
{
    TraceStep("33192");
    QString nom, rucher;
    if (ou != 0) {
        // One hive of the apiary the chooser shows last, starting from the call's.
        TRucheForm &choix = RucheForm();
        nom = choix.get(u'Z', box, ruche, QStringLiteral("recherchée"), QString(), true);
        // "_" is the chooser's answer for a cancel, so it must not be searched for as a hive name.
        if (nom.isEmpty() || nom == QStringLiteral("_"))
            return;
        rucher = choix.Choix().Rucher;
    } else {
        if (!GetStr(QStringLiteral("Trouver rucher et ruche"), nom, QStringLiteral("Indiquer le nom de la ruche recherchée"),
                    QString(), 0, gsRefusNoms))
            return;
        nom = nom.trimmed();
        // Tested after trimming, so a name made only of blanks counts as no answer.
        if (nom.isEmpty())
            return;
        TResDoublons res;
        // The duplicate check serves as the search: a count of 0 means the name was not found,
        // otherwise res.texte is taken as the apiary to open.
        ControleDoublons(4, nom, QString(), res);
        if (res.count == 0) {
            InfoBox(QStringLiteral("Ruche ") + guillemets(nom) + QStringLiteral(" non trouvée dans l'exploitation.."),
                    ibAvertissement);
            return;
        }
        rucher = res.texte;
    }
    MontreRucheDans(f, rucher, nom);
}

} // namespace

// Both searches, by name and by queen number, end here. An empty apiary name, an opening that
// failed, an unknown hive or a box without a view each end it without a message.
void MontreRucheDans(TmainForm &f, const QString &rucher, const QString &nom)
{
    if (rucher.isEmpty())
        return;
    Charge(Espace(), f, rucher, QString(), 0, true);
    // The box open under that name: an opening that failed leaves another tab shown, whose
    // namesake hive is not the one looked for.
    TOBox *box = Espace().Trouve(rucher);
    if (!box)
        return;
    if (TFigure *ruche = box->Ruches.GetByName(nom))
        if (TOBoxVue *v = TOBoxVue::VueDe(box))
            v->MontreRuche(ruche);
}

namespace {

// "Chercher par numéro": the colony whose queen carries a number.
void ChercherparN1Click(TmainForm &f)
{
    TraceStep("3319F");
    QString n;
    if (!GetStr(QStringLiteral("Trouver une colonie depuis le numéro de sa reine"), n,
                QStringLiteral("\rIndiquer le numéro de la reine recherchée"), QString(), 0, gsChiffres))
        return;
    n = n.trimmed();
    if (n.isEmpty())
        return;
    // The index keeps each hive's apiary: a namesake elsewhere is never the one shown. The
    // workshop's queens are no colony's.
    const std::vector<TNumeroReine> porteurs = findByNum(IndexNumerosReines, n);
    // Only the first hive in an apiary is shown when several carry the number. With carriers {"",
    // "R1"} then {"A", "3"}, hive 3 of A is the one.
    const auto p = std::find_if(porteurs.begin(), porteurs.end(), [](const TNumeroReine &x) { return !x.rucher.isEmpty(); });
    if (p == porteurs.end()) {
        InfoBox(QStringLiteral("Aucune colonie n'héberge une reine numérotée ") + n, ibAvertissement);
        return;
    }
    MontreRucheDans(f, p->rucher, p->ruche);
}

// ---- The reset ----------------------------------------------------------------------------

void ToutInitialiser1Click(TmainForm &f)
{
    TraceStep("33198");
    const QString t = QCoreApplication::applicationName();
    if (InfoBox(QStringLiteral("===== Initialisation (suppression des données) de ") + t + QStringLiteral(" =====\r\r") + t
                    + QStringLiteral(" sera redemarré.\r\r")
                    + QStringLiteral("Au redémarrage, il vous proposera de supprimer atelier, ruchers et préférences.\r\r")
                    + QStringLiteral("Continuer ?"),
                ibOuiNon)
        != mrOui)
        return;
    // Nothing is deleted here. The program is started again with JetonReinit as its argument, this
    // run ends, and the new one offers the deletions.
    f.hide();
    RunProcess(QCoreApplication::applicationFilePath(), {QString::fromLatin1(JetonReinit)}, 0, true);
    TermineApplication(1);
}

// ---- Small editing forms --------------------------------------------------------------------

void Localiser1Click(TmainForm &f, TOBox &box)
{
    // The result of new is not kept: the constructor is relied on to set PositionForm, which is
    // used just below. The other forms here follow the same pattern.
    if (!PositionForm)
        new TPositionForm(&f);
    PositionForm->Go(box);
}

// Mode 0 changes a date, 1 deletes a visit, on box.
void CorrigeDate1Click(TmainForm &f, TOBox &box, std::uint8_t mode)
{
    if (!CorrigeForm)
        new TCorrigeForm(&f);
    // The form is reused from one opening to the next, so its functions are set again each time;
    // otherwise the chooser would still list the previous apiary's hives.
    CorrigeForm->ChoisirRuches = listeDeRuches(box);
    CorrigeForm->AutreCote = [&f](TOBox &b, TFigure &r, const TVisite &ancienne, std::uint16_t d1) {
        SuitCorrectionDate(f.EspaceVisite(), b, r, ancienne, d1);
    };
    CorrigeForm->Go(mode, box);
    // Posted whatever the form's outcome, and run by a later timer tick, which redraws the apiary
    // current at that moment.
    DiffereAction(JobRedessin | JobMontreVisitTV, false);
}

void Rechercher1Click(TmainForm &f, TOBox &box)
{
    if (!ChercheForm)
        new TChercheForm(&f);
    ChercheForm->ChoisirRuches = listeDeRuches(box);
    // "Voir la visite": the inspection form on that hive and date.
    ChercheForm->OuvreVisite = [&f](TFigure &ruche, PackedDate d) {
        // This box hides the outer one on purpose of scope: the visit opens in the apiary of the
        // hive found, and a hive without a box opens nothing.
        if (TOBox *box = ruche.Box())
            f.CreeVisite(*box, &ruche, 'f', d);
    };
    ChercheForm->Go(box);
}

} // namespace

void TmainForm::Repeindre1Click(TOBox &box, TFigure &f)
{
    if (!ColorForm)
        new TColorForm(this);
    // Redrawn only when the form reports a change, and by the next tick rather than at once.
    if (ColorForm->Go(box, f))
        DiffereAction(JobRedessin, false);
}

// Binds command names to the functions above. The handlers hold the window by reference, so they
// must be unbound before it goes; its destructor does so through Commandes::DelieTout().
void LieCommandesServices(TmainForm &f)
{
    using Commandes::Lie;
    // A null apiary is let through here, unlike in the commands below that need one, because the
    // search by name (tag 0) does not use it.
    Lie(QStringLiteral("ChercherRuche"), [&f](const TAppel &a) { ChercherRuche(f, a.rucher, a.ruche, std::uint8_t(a.tag)); });
    Lie(QStringLiteral("ChercherparN1Click"), [&f](const TAppel &) { ChercherparN1Click(f); });
    Lie(QStringLiteral("AjoutRetirePhotosClick"), [&f](const TAppel &a) {
        if (const TOBox *box = a.rucher)
            AjoutRetirePhotosClick(f, *box, a.tag);
    });
    Lie(QStringLiteral("bPhotosClick"), [&f](const TAppel &a) { f.phPanel->setVisible(a.coche); });
    Lie(QStringLiteral("Ouvrirdanslexplorateur1Click"), [](const TAppel &) { OuvreOuDit(DossierDonnees); });
    Lie(QStringLiteral("ToutInitialiser1Click"), [&f](const TAppel &) { ToutInitialiser1Click(f); });
    Lie(QStringLiteral("CorrigeDate1Click"), [&f](const TAppel &a) {
        if (!a.rucher)
            return;
        CorrigeDate1Click(f, *a.rucher, std::uint8_t(a.tag));
        // The panels are refilled at once, since a changed date or deleted visit alters the visit
        // tree; the plan waits for the posted redraw.
        f.ActPanel();
    });
    Lie(QStringLiteral("Localiser1Click"), [&f](const TAppel &a) {
        if (TOBox *box = a.rucher)
            Localiser1Click(f, *box);
    });
    Lie(QStringLiteral("Rechercher1Click"), [&f](const TAppel &a) {
        if (a.rucher)
            Rechercher1Click(f, *a.rucher);
    });
}

