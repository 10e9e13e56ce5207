// The main window's photos, background slideshow, hive search, the reset and the data folder
// shown, and the openings of the small editing forms on the current apiary.
#include "MainUnit.h"

#include "ImagesPanel.h"
#include "PageExtControl.h"
#include "uApiBox.h"
#include "uChoixFichiers.h"
#include "uColore.h"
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

namespace {

QString guillemets(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// The folder the photo dialog showed last (the documents folder at first).
QString g_dossierAjout;

// The time-out of a web background picture.
constexpr int kDelaiFondWebMs = 8000;

TImagesPanel *bandeau(QFrame *f) { return qobject_cast<TImagesPanel *>(f); }

// The hive chooser building a list of the current apiary's hives ("_" when cancelled).
QString listeDeRuches() { return RucheForm().get(u'X', RucherCourant, nullptr, QString(), QString(), true); }

} // namespace

// ---- Photos ---------------------------------------------------------------------------------

bool TmainForm::pPhotos(const QString &Titre, const QString &Ruche, std::uint16_t d)
{
    TraceStep("33190");
    TOBox *box = RucherCourant;
    if (!box || LectureSeule(true))
        return false;
    const QString dossier = CheminPhotos(box->Nom);
    QDir().mkpath(dossier);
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
        dem.Filtre = FiltreRetraitPhotos(Ruche, box->Nom, d);
        dem.Dossier = dossier;
    }
    const QStringList fichiers = ChoisirFichiers(dem);
    if (fichiers.isEmpty())
        return false;
    TImagesPanel *strip = bandeau(phPanel);
    const bool visible = strip && strip->isVisible();
    SetStatus('p');
    for (const QString &f : fichiers) {
        if (ajout) {
            g_dossierAjout = QFileInfo(f).absolutePath() + QLatin1Char('/');
            const QString mini = AjoutePhoto(f, dossier, Ruche, d);
            if (visible && !mini.isEmpty())
                strip->slNf.append(mini);
        } else {
            const QString mini = RetirePhoto(f, dossier);
            if (visible)
                strip->slNf.removeAll(mini);
        }
    }
    SetStatus('q');
    return true;
}

void TmainForm::AjoutRetirePhotosClick(int Tag)
{
    if (!RucherCourant)
        return;
    const QString titre = (Tag == 0 ? QStringLiteral("Ajouter") : QStringLiteral("Retirer"))
                          + QStringLiteral(" des photos du rucher ") + guillemets(RucherCourant->Nom);
    if (pPhotos(titre, QStringLiteral("RR"), 0))
        if (TImagesPanel *strip = bandeau(phPanel); strip && strip->isVisible())
            strip->Actualise();
}

void TmainForm::bPhotosClick(bool down) { phPanel->setVisible(down); }

void TmainForm::bTopBottomClick(int Tag)
{
    TImagesPanel *strip = bandeau(phPanel);
    if (!strip)
        return;
    if (Tag > 0) {
        if (strip->wh.Count() == 0 || strip->height() - 75 >= int(strip->wh.Items().back()))
            return;
    } else if (strip->I0 <= 0) {
        return;
    }
    strip->I0 += Tag;
    strip->Actualise();
}

// ---- Background slideshow -------------------------------------------------------------------

TChargeurFond &TmainForm::ChargeurFond()
{
    if (!m_chargeurFond) {
        m_chargeurFond = std::make_unique<TChargeurFond>();
        connect(m_chargeurFond.get(), &TChargeurFond::Termine, this, [this](int, bool ok, const QImage &img) {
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

void TmainForm::ChangeFond(bool hasard)
{
    TraceStep("33191");
    // The slideshow never waits: a picture still loading lets this step pass.
    if (ChargeurFond().EnCours())
        return;
    const bool horsLigne = Reglages.IgnoreWeb != 0 || !InternetAvailable(false);
    const int etendue = horsLigne ? NbFondsLocaux - 1 : NbFondsWeb;
    const int n = ProchainFond(hasard, idFond, etendue, [](int e) { return int(QRandomGenerator::global()->bounded(e)); });
    idFond = std::uint8_t(n);
    if (n < NbFondsLocaux || horsLigne) {
        const QString f = FichierFondLocal(n);
        if (QFileInfo::exists(f))
            ChargeurFond().Demande(n, f, QString(), 0);
        return;
    }
    Status(QStringLiteral(" Recherche Internet en cours... Patienter"));
    ChargeurFond().Demande(n, QString(), AdresseFondWeb(n), kDelaiFondWebMs);
}

// ---- Hive search ----------------------------------------------------------------------------

void TmainForm::ChercherRuche(std::uint8_t ou)
{
    TraceStep("33192");
    QString nom, rucher;
    if (ou != 0) {
        // One hive of the apiary the chooser shows last.
        TRucheForm &choix = RucheForm();
        nom = choix.get(u'Z', RucherCourant, RucheCourante, QStringLiteral("recherchée"), QString(), true);
        if (nom.isEmpty() || nom == QStringLiteral("_"))
            return;
        rucher = choix.Choix().Rucher;
    } else {
        if (!GetStr(QStringLiteral("Trouver rucher et ruche"), nom, QStringLiteral("Indiquer le nom de la ruche recherchée"),
                    QString(), 0, gsRefusNoms))
            return;
        nom = nom.trimmed();
        if (nom.isEmpty())
            return;
        TResDoublons res;
        ControleDoublons(4, nom, QString(), res);
        if (res.count == 0) {
            InfoBox(QStringLiteral("Ruche ") + guillemets(nom) + QStringLiteral(" non trouvée dans l'exploitation.."),
                    ibAvertissement);
            return;
        }
        rucher = res.texte;
    }
    MontreRucheDans(rucher, nom);
}

void TmainForm::MontreRucheDans(const QString &rucher, const QString &nom)
{
    if (rucher.isEmpty())
        return;
    Charge(Espace(), *this, rucher, QString(), 0, true);
    if (!RucherCourant)
        return;
    if (TFigure *f = RucherCourant->Ruches.GetByName(nom))
        if (TOBoxVue *v = TOBoxVue::VueDe(RucherCourant))
            v->MontreRuche(f);
}

// ---- The reset ----------------------------------------------------------------------------

void TmainForm::ToutInitialiser1Click()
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
    hide();
    RunProcess(QCoreApplication::applicationFilePath(), {QString::fromLatin1(JetonReinit)}, 0, true);
    TermineApplication(1);
}

void TmainForm::Ouvrirdanslexplorateur1Click() { ShellOpen(DossierDonnees); }

// ---- Small editing forms --------------------------------------------------------------------

void TmainForm::Localiser1Click()
{
    if (!RucherCourant)
        return;
    if (!PositionForm)
        new TPositionForm(this);
    PositionForm->Go(*RucherCourant);
}

void TmainForm::Repeindre1Click()
{
    if (!RucherCourant || !RucheCourante)
        return;
    if (!ColorForm)
        new TColorForm(this);
    if (ColorForm->Go())
        DiffereAction(JobRedessin, false);
}

void TmainForm::CorrigeDate1Click(std::uint8_t mode)
{
    if (!RucherCourant)
        return;
    if (!CorrigeForm)
        new TCorrigeForm(this);
    CorrigeForm->ChoisirRuches = listeDeRuches;
    CorrigeForm->Go(mode);
    DiffereAction(JobRedessin | JobMontreVisitTV, false);
}

void TmainForm::Rechercher1Click()
{
    if (!RucherCourant)
        return;
    if (!ChercheForm)
        new TChercheForm(this);
    ChercheForm->ChoisirRuches = listeDeRuches;
    // "Voir la visite": the inspection form on that hive and date.
    ChercheForm->OuvreVisite = [this](TFigure &f, PackedDate d) { CreeVisite('f', d, &f); };
    ChercheForm->Go();
}
