// The main window binds the commands it runs to the command table. A feature whose routine
// lives elsewhere adds its line here (or binds from its own unit with Commandes::Lie).
#include "MainUnit.h"
#include "MainLiens.h"

#include "uApiBox.h"
#include "uCommandes.h"
#include "uDatesOutils.h"
#include "uDialogues.h"
#include "uOBoxVue.h"
#include "uReglages.h"
#include "uSauvegarde.h"

#include <QtGui/QAction>
#include <QtWidgets/QPushButton>

namespace {

// The operation's name, shown in the caption.
void Nom1Click(TmainForm &f)
{
    QString nom = Reglages.ExploitNam;
    if (GetStr(QStringLiteral("(re)nommer l'exploitation"), nom,
               QStringLiteral("Lieu-dit,\rraison sociale,\rappellation commerciale,\rmarque\r..."))) {
        Reglages.ExploitNam = nom;
        f.SetCaption(QString());
    }
}

} // namespace

void TmainForm::LieCommandes()
{
    using Commandes::Lie;
    LieCommandesOutils(*this);
    LieCommandesAide(*this);
    LieCommandesServices(*this);
    LieCommandesReines(*this);
    LieCommandesMemo();
    Lie(QStringLiteral("Nom1Click"), [this](const TAppel &) { Nom1Click(*this); });
    Lie(QStringLiteral("SauvegarderLesRuchers1Click"), [this](const TAppel &) { SauvegarderLesRuchers1Click(); });
    Lie(QStringLiteral("Exporter2Click"), [](const TAppel &a) { Exporter2Click(a.tag); });
    Lie(QStringLiteral("AtelierClick"), [this](const TAppel &) { Charge(Espace(), *this, QString(), QStringLiteral("Contenu"), 0, true); });
    Lie(QStringLiteral("Quitter1Click"), [this](const TAppel &) { Quitter1Click(); });
    Lie(QStringLiteral("NouveauRucherClick"), [this](const TAppel &) { NewRR(Espace(), *this); });
    Lie(QStringLiteral("OuvrirClick"), [this](const TAppel &a) { Charge(Espace(), *this, a.hint, QString(), 0, true); });
    Lie(QStringLiteral("Enregistrer1Click"), [this](const TAppel &a) {
        if (a.rucher)
            Enregistrer1Click(*a.rucher);
    });
    Lie(QStringLiteral("Fermer1Click"), [this](const TAppel &) { Fermer1Click(); });
    LieCommandesCadres(*this);
    LieCommandesProprietes(*this);
    Lie(QStringLiteral("Toutfermer1Click"), [this](const TAppel &) { Toutfermer1Click(true); });
    LieOperations();
    LieCommandesMenus();
    LieCommandesVisite(*this);
    LieCommandesColonies(*this);
    LieCommandesHistorique(*this);
    LieCommandesQR(*this);
    Lie(QStringLiteral("bDateClick"), [this](const TAppel &) {
        const TGetDateReponse rep = GetDate(gdIntervention);
        if (!rep.ok)
            return;
        DateCourante = rep.date;
        DateSysRemplacee = rep.remplaceSysteme;
        ActBDate();
    });
    // The status line, the drawing commands and the trees (their own files) bind last.
    LieCommandesStatut(*this);
    LieCommandesDessin(*this);
    LieCommandesArbres(*this);
    LieCommandesGraphes(*this);
    LieCommandesImport(*this);
}
