// The commands of the reports, the planning tools, the preferences, the help and contact pages,
// the photos, the maintenance and the searches: their routines exist elsewhere, this unit binds
// them to the command table and makes their windows on first use.
#include "MainUnit.h"
#include "MainLiens.h"

#include "uAbout.h"
#include "uAgDiv.h"
#include "uAgGlob.h"
#include "uAgenda.h"
#include "uApiBox.h"
#include "uBilans.h"
#include "uAvantQuitter.h"
#include "uPilHaus.h"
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

void LieCommandesOutils(TmainForm &w)
{
    static THoteRapportsFenetre hoteRapports;
    SetHoteRapports(&hoteRapports);

    using Commandes::Lie;
    // Reports
    Lie(QStringLiteral("Bilandhivernage1Click"), [&w](const TAppel &) { w.Hivernage(QString()); });
    Lie(QStringLiteral("Hivernage1Click"), [&w](const TAppel &a) {
        if (a.rucher)
            w.Hivernage(a.rucher->Nom);
    });
    // Tabular reports: the Tag is the report (0 the register, 1 the queens' state, 2 the operation sheet)
    Lie(QStringLiteral("RapElevClick"), [&w](const TAppel &a) { w.Tableau(std::uint8_t(a.tag), a.rucher); });
    Lie(QStringLiteral("Resume1Click"), [&w](const TAppel &a) { w.Tableau(qtActions, a.rucher); });
    // Balances: the Tag is the balance (a harvest item's is its two-digit year)
    auto bilan = [&w](int quoi, const QString &arg) { Fenetre(bilansForm, &w).Go(std::uint8_t(quoi), arg); };
    Lie(QStringLiteral("BilansClick"), [bilan](const TAppel &a) { bilan(a.tag, QString()); });
    // The stacks' "Chercher son historique": that super's history in the balances.
    PilHausForm().ChercheHistorique = [bilan](const QString &hausse) { bilan(qbRechercheHausse, hausse); };
    Lie(QStringLiteral("Materiel1Click"), [bilan](const TAppel &) { bilan(qbMateriel, QString()); });
    Lie(QStringLiteral("Initialiserlemateriel1Click"), [bilan](const TAppel &) { bilan(qbMateriel, QStringLiteral("Reset")); });
    // Planning tools
    Lie(QStringLiteral("Modelisationvarroas1Click"), [&w](const TAppel &) { Fenetre(varGraphForm, &w).Go(); });
    Lie(QStringLiteral("Global1Click"), [&w](const TAppel &) { Fenetre(agGlobForm, &w).go(); });
    Lie(QStringLiteral("Actions2Click"), [&w](const TAppel &) {
        TAgendaForm &a = Fenetre(agendaForm, &w);
        AvantQuitter::Inscrit(&a, [f = &a] { return f->QuestionFin(); });
        a.Go();
    });
    Lie(QStringLiteral("Miellees1Click"), [&w](const TAppel &) { Fenetre(fleurForm, &w).Go(); });
    Lie(QStringLiteral("Divisions1Click"), [&w](const TAppel &) { Fenetre(divForm, &w).go(); });
    // Preferences and the about box (help and contact: MainAide.cpp)
    Lie(QStringLiteral("Preferences1Click"), [&w](const TAppel &) { w.Preferences().Go(255); });
    Lie(QStringLiteral("Apropos1Click"), [&w](const TAppel &) { Fenetre(aboutBox, &w).Go(1); });
    // Data maintenance
    // The data upkeep (uEntretien.h), on the current tab's box where one is needed.
    Lie(QStringLiteral("OublieVisAnPrec1Click"), [](const TAppel &a) {
        if (TOBox *box = a.rucher)
            OublieVisitesAnPrecedent(*box);
    });
    Lie(QStringLiteral("IntegrerAnPreced1Click"), [](const TAppel &a) {
        if (TOBox *box = a.rucher)
            ReintegreAnPrecedent(*box);
    });
    Lie(QStringLiteral("CopierVersPC1Click"), [](const TAppel &) { CopieRuchersVersPC(Espace()); });
    Lie(QStringLiteral("Enleverlesdatesinvalides1Click"), [](const TAppel &a) {
        if (TOBox *box = a.rucher)
            RetireDatesInvalides(*box);
    });
    Lie(QStringLiteral("SupprimeRucher"), [&w](const TAppel &a) { SupprimeRucher(Espace(), w, a.hint); });
    Lie(QStringLiteral("ViderAtelier1Click"), [&w](const TAppel &) { VideAtelier(Espace(), w); });
    Lie(QStringLiteral("Allger1Click"), [&w](const TAppel &) { AllegeHistoriqueHausses(w); });
    Lie(QStringLiteral("Proprietes1Click"), [](const TAppel &a) {
        if (TOBox *box = a.rucher)
            MontreInfoRucher(*box);
    });
    Lie(QStringLiteral("Alertes1Click"), [](const TAppel &a) {
        if (!TIntroForm::Alertes(true, a.rucher))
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
    // Photos, searches, corrections and the position: MainServices.cpp.
}
