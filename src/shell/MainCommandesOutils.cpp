// The commands of the reports, the planning tools, the preferences, the help and contact pages,
// the photos, the maintenance and the searches: their routines exist elsewhere, this unit binds
// them to the command table and makes their windows on first use.
#include "MainUnit.h"

#include "uAbout.h"
#include "uAgDiv.h"
#include "uAgGlob.h"
#include "uAgenda.h"
#include "uApiBox.h"
#include "uBilans.h"
#include "uCommandes.h"
#include "uEntretien.h"
#include "uEspaceTravail.h"
#include "uFleur.h"
#include "uHiverForm.h"
#include "uIntro.h"
#include "uOptions.h"
#include "uPortabForm.h"
#include "uRapportHote.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uRucherParcours.h"
#include "uSystemeOutils.h"
#include "uTable.h"
#include "uVarGraph.h"

#include <QtCore/QCoreApplication>

#include <QtCore/QPointer>

namespace {

// Before a report reads the season's files, every modified apiary is offered for saving, not
// only the current one: the report must read what the user sees.
class THoteRapportsFenetre : public THoteRapports {
public:
    bool OffreSauvegardeRuchers(const QString &note) override
    {
        const QString a = note.isEmpty() ? QStringLiteral("Cet état est construit avec les\rfichiers se trouvant sur le disque.") : note;
        for (TOBox *box : Espace().Boxes()) {
            const TReponseSauve r = Espace().SecuSave(*box, a);
            if (r == TReponseSauve::Annule || r == TReponseSauve::Echec)
                return false;
        }
        return true;
    }
    void PanneauAJour() override
    {
        if (mainForm)
            mainForm->ActPanel();
    }
    void DeclareIntervenants() override
    {
        if (mainForm)
            mainForm->Preferences().Go(pgApiculteur);
    }
};

// A tool window is made once and kept, so it reopens as it was left.
template <class T>
T &Fenetre(QPointer<T> &p, QWidget *parent)
{
    if (!p)
        p = new T(parent);
    return *p;
}

QPointer<THiverForm> hiverForm;
QPointer<TBilansForm> bilansForm;
QPointer<TTableForm> tableForm;
QPointer<TVarGraphForm> varGraphForm;
QPointer<TagGlobForm> agGlobForm;
QPointer<TAgendaForm> agendaForm;
QPointer<TFleurForm> fleurForm;
QPointer<TdivForm> divForm;
QPointer<TAboutBox> aboutBox;

} // namespace

TOptionForm &TmainForm::Preferences()
{
    if (!OptionForm)
        new TOptionForm(this);
    return *OptionForm;
}

void TmainForm::Hivernage(const QString &rucher)
{
    Fenetre(hiverForm, this).Go(rucher, this);
}

void TmainForm::Tableau(std::uint8_t q, TOBox *box)
{
    TTableForm &f = Fenetre(tableForm, this);
    TableForm = &f;
    f.Go(q, box, this);
}

void TmainForm::LieCommandesOutils()
{
    static THoteRapportsFenetre hoteRapports;
    SetHoteRapports(&hoteRapports);
    CommandeDon = [this] { SoutenirMelvado1Click(); };

    using Commandes::Lie;
    // Reports
    Lie(QStringLiteral("Bilandhivernage1Click"), [this](const TAppel &) { Hivernage(QString()); });
    Lie(QStringLiteral("Hivernage1Click"), [this](const TAppel &) {
        if (RucherCourant)
            Hivernage(RucherCourant->Nom);
    });
    // Tabular reports: the Tag is the report (0 the register, 1 the queens' state, 2 the operation sheet)
    Lie(QStringLiteral("RapElevClick"), [this](const TAppel &a) { Tableau(std::uint8_t(a.tag), RucherCourant); });
    Lie(QStringLiteral("Resume1Click"), [this](const TAppel &) { Tableau(qtActions, RucherCourant); });
    // Balances: the Tag is the balance (a harvest item's is its two-digit year)
    auto bilan = [this](int quoi, const QString &arg) { Fenetre(bilansForm, this).Go(std::uint8_t(quoi), arg); };
    Lie(QStringLiteral("BilansClick"), [bilan](const TAppel &a) { bilan(a.tag, QString()); });
    Lie(QStringLiteral("Materiel1Click"), [bilan](const TAppel &) { bilan(qbMateriel, QString()); });
    Lie(QStringLiteral("Initialiserlemateriel1Click"), [bilan](const TAppel &) { bilan(qbMateriel, QStringLiteral("Reset")); });
    // Planning tools
    Lie(QStringLiteral("Modelisationvarroas1Click"), [this](const TAppel &) { Fenetre(varGraphForm, this).Go(); });
    Lie(QStringLiteral("Global1Click"), [this](const TAppel &) { Fenetre(agGlobForm, this).go(); });
    Lie(QStringLiteral("Actions2Click"), [this](const TAppel &) { Fenetre(agendaForm, this).Go(); });
    Lie(QStringLiteral("Miellees1Click"), [this](const TAppel &) { Fenetre(fleurForm, this).Go(); });
    Lie(QStringLiteral("Divisions1Click"), [this](const TAppel &) { Fenetre(divForm, this).go(); });
    // Preferences, about box, help and contact
    Lie(QStringLiteral("Preferences1Click"), [this](const TAppel &) { Preferences().Go(255); });
    Lie(QStringLiteral("Apropos1Click"), [this](const TAppel &) { Fenetre(aboutBox, this).Go(1); });
    Lie(QStringLiteral("AideEnLigne1Click"), [this](const TAppel &) { AideEnLigne1Click(); });
    Lie(QStringLiteral("Meteo1Click"), [this](const TAppel &) { Meteo1Click(); });
    Lie(QStringLiteral("SiteInternet1Click"), [this](const TAppel &) { SiteInternet1Click(); });
    Lie(QStringLiteral("SoutenirMelvado1Click"), [this](const TAppel &) { SoutenirMelvado1Click(); });
    Lie(QStringLiteral("Licence1Click"), [this](const TAppel &) { Licence1Click(); });
    Lie(QStringLiteral("Msj1Click"), [this](const TAppel &a) { Msj1Click(a.tag); });
    Lie(QStringLiteral("Contacterlauteur1Click"), [this](const TAppel &a) { Contacterlauteur1Click(a.tag); });
    Lie(QStringLiteral("FichePapier1Click"), [this](const TAppel &) { FichePapier1Click(); });
    Lie(QStringLiteral("TesterMelvafon1Click"), [this](const TAppel &) { TesterMelvafon1Click(); });
    // Photos, hive search, flowering records
    Lie(QStringLiteral("ChercherRuche"), [this](const TAppel &a) { ChercherRuche(std::uint8_t(a.tag)); });
    Lie(QStringLiteral("AjoutRetirePhotosClick"), [this](const TAppel &a) { AjoutRetirePhotosClick(a.tag); });
    Lie(QStringLiteral("bPhotosClick"), [this](const TAppel &a) { bPhotosClick(a.coche); });
    // Data maintenance
    // The data upkeep (uEntretien.h), on the current tab's box where one is needed.
    Lie(QStringLiteral("OublieVisAnPrec1Click"), [this](const TAppel &) {
        if (TOBox *box = RucherCourant)
            OublieVisAnPrec1Click(*this, *box);
    });
    Lie(QStringLiteral("IntegrerAnPreced1Click"), [this](const TAppel &) {
        if (TOBox *box = RucherCourant)
            IntegrerAnPreced1Click(*this, *box);
    });
    Lie(QStringLiteral("Ouvrirdanslexplorateur1Click"), [this](const TAppel &) { Ouvrirdanslexplorateur1Click(); });
    Lie(QStringLiteral("CopierVersPC1Click"), [](const TAppel &) { CopierVersPC1Click(Espace()); });
    Lie(QStringLiteral("Enleverlesdatesinvalides1Click"), [this](const TAppel &) {
        if (TOBox *box = RucherCourant)
            Enleverlesdatesinvalides1Click(*this, *box);
    });
    Lie(QStringLiteral("SupprimeRucher"), [this](const TAppel &a) { SupprimeRucher(Espace(), *this, a.hint); });
    Lie(QStringLiteral("ViderAtelier1Click"), [this](const TAppel &) { ViderAtelier1Click(Espace(), *this); });
    Lie(QStringLiteral("ToutInitialiser1Click"), [this](const TAppel &) { ToutInitialiser1Click(); });
    Lie(QStringLiteral("Allger1Click"), [this](const TAppel &) { Allger1Click(*this); });
    Lie(QStringLiteral("Proprietes1Click"), [](const TAppel &) {
        if (TOBox *box = RucherCourant)
            Proprietes1Click(*box);
    });
    Lie(QStringLiteral("Alertes1Click"), [](const TAppel &) {
        if (!TIntroForm::Alertes(true))
            InfoBox(QStringLiteral("Aucune alerte n'a été trouvée."), ibInformation);
    });
    Lie(QStringLiteral("Recherchedesdoublons1Click"), [](const TAppel &a) {
        TResDoublons res;
        ControleDoublons(std::uint8_t(a.tag), QString(), QString(), res);
    });
    Lie(QStringLiteral("Creerversionportable1Click"), [](const TAppel &) { PortabForm().Go(); });
    // A link to the data folder; an existing one is left as it is, and nothing is said.
    Lie(QStringLiteral("Liensurlebureau1Click"), [](const TAppel &) {
        DesktopShortcut(DossierDonnees, QCoreApplication::applicationName() + QStringLiteral("-AppData"), false);
    });
    // Corrections, position, searches
    Lie(QStringLiteral("CorrigeDate1Click"), [this](const TAppel &a) {
        CorrigeDate1Click(std::uint8_t(a.tag));
        ActPanel();
    });
    Lie(QStringLiteral("Localiser1Click"), [this](const TAppel &) { Localiser1Click(); });
    Lie(QStringLiteral("Rechercher1Click"), [this](const TAppel &) { Rechercher1Click(); });
}
