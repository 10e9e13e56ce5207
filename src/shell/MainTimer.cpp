// The main timer's tick: the splash, the deferred jobs, the toolbars, the version check, the
// hives outside the printable page, the slideshow and the sharing watch.
#include "MainUnit.h"

#include "uArbreExploit.h"

#include "PageExtControl.h"
#include "uApiBox.h"
#include "uApiHote.h"
#include "uCommandes.h"
#include "uExceptions.h"
#include "uPompe.h"
#include "uFigureVue.h"
#include "uOBoxVue.h"
#include "uReglages.h"
#include "uRucheTextes.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uTraceur.h"

#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>

#include <array>

namespace {

// The hives of box outside its printable area go back inside it, and the user is told.
void replaceHorsPage(TOBox &box)
{
    QString noms;
    // Moved first, told afterwards: a tick that comes in under the box finds nothing to move.
    for (TFigure *f : box.Ruches.Items) {
        if (box.WA4 - f->Width < f->Left) {
            f->Left = 10;
            noms += f->NomR + QLatin1Char(' ');
        }
        if (box.HA4 - f->Height < f->Top) {
            f->Top = 10;
            noms += f->NomR + QLatin1Char(' ');
        }
    }
    if (noms.isEmpty())
        return;
    box.Edite(nullptr, TChamp::Dessin);
    InfoBox(noms + QStringLiteral("déplacée(s) car hors de la zône imprimable.\r\r") + QStringLiteral("A repositionner."));
}

} // namespace

void TmainForm::SuitEtat()
{
    TOBox *box = RucherCourant;
    const bool rucher = box && box->rrSorte <= TSorte::Annee;
    tbFigures->setVisible(box != nullptr);
    tbMenu->setVisible(rucher);
    tbDate->setVisible(rucher);
    tbDraw->setVisible(box != nullptr && rucher);
    tbHausse->setVisible(box && box->rrSorte == TSorte::Atelier);
    // Every button by its row of the command table: its rule, and disabled while not built.
    Commandes::MiseAJour();
}

void TmainForm::suitEdition(TOBox &box, TChamp champ)
{
    // The plan views repaint themselves on the same notice; the panels show the hives' records.
    if (&box == RucherCourant && champ != TChamp::Dessin && champ != TChamp::Texte && !m_panneauxDus) {
        // Once for a whole command, however many edits it makes.
        m_panneauxDus = true;
        Pompe::Apres([fenetre = QPointer<TmainForm>(this)] {
            if (!fenetre)
                return;
            fenetre->m_panneauxDus = false;
            fenetre->ActPanel();
        });
    }
    // The operation panel lists every box's hives: a box that gained or lost one (a command, an
    // undo, the tab that follows a file) rebuilds it, once the command is over.
    if (champ == TChamp::Structure)
        SToDraw();
    SuitEtat();
}

void TmainForm::ExecuteJob(std::uint32_t bit)
{
    switch (bit) {
    case JobClasseurChange:
        ClasseurChange();
        break;
    case JobMontreClasseur:
        Classeur->show();
        Classeur->update();
        break;
    case JobExploitTV:
        Espace().ActualiseCouleurs();
        ArbreExploit().BuildExploitTV();
        break;
    case JobRedessin:
        if (RucherCourant)
            RedessineRucher(*RucherCourant);
        break;
    case JobMontreVisitTV:
        VisitTV->show();
        ElargitPanneauVisites();
        break;
    default:
        break;
    }
}

void TmainForm::Actualiser()
{
    TraceStep("33111");
    // A job is pumping messages: this tick waits for the next one. Under a command's question it
    // runs as the command ends instead, before any input that follows: the toolbars and the plan
    // the command made are there for the next click, not up to a tick later.
    if (Pompe::Occupe()) {
        if (Commandes::EnCours() && !m_tickApres) {
            m_tickApres = true;
            Pompe::Apres([fenetre = QPointer<TmainForm>(this)] {
                if (!fenetre)
                    return;
                fenetre->m_tickApres = false;
                if (fenetre->MainTimer->isActive())
                    fenetre->Actualiser();
            });
        }
        return;
    }
    if (Splash && Splash->isVisible() && Tim % 3 == 0) {
        Splash->hide();
        AlertesDemarrage();
    }
    // A box opened by a job lets further ticks in: they leave the jobs to this one.
    if (!m_dansJobs) {
        quint32 tag = PrendActionsDifferees();
        if (tag > 0) {
            // Cleared on every way out: a job that fails must not stop the jobs for good.
            struct Garde {
                bool &b;
                ~Garde() { b = false; }
            } garde{m_dansJobs};
            m_dansJobs = true;
            // A failing job goes to the report; the jobs after it still run.
            if (tag & JobClasseurChange)
                Protege([this] { ExecuteJob(JobClasseurChange); }, this);
            for (std::uint32_t bit : {JobMontreClasseur, JobExploitTV, JobRedessin, JobMontreVisitTV}) {
                tag |= PrendActionsDifferees();
                if (tag & bit)
                    Protege([this, bit] { ExecuteJob(bit); }, this);
            }
            PrendActionsDifferees();
        }
    }
    if (MenuState == 1)
        MenuState = 0;
    try {
        if (toMsj != 0 && Tim % 5 == 0) {
            const std::uint8_t niveau = toMsj;
            toMsj = 0;
            VersionAuDemarrage(niveau);
        }
        if (RucherCourant && RucheCourante && toolTip().isEmpty()) {
            BulleRuche = TexteBulleRuche(*RucheCourante);
            if (TOBoxVue *v = TOBoxVue::VueDe(RucherCourant))
                if (TFigureVue *fv = v->VueFigure(RucheCourante))
                    fv->setToolTip(BulleRuche);
        }
    } catch (...) {
        // A failing upkeep step must not stop the ticks; the fault goes to the report.
        SignaleExceptionCourante(this);
    }
    ++Tim;
    if (Reglages.Diapo && Reglages.IgnoreWeb == 0 && Tim % 8 == 0 && NbOnglets() == 0)
        ChangeFond(false);
    if (Reglages.rePlacer && RucherCourant && Tim % 10 == 0)
        replaceHorsPage(*RucherCourant);
    if (Tim % 120 == 0) {
        SuiviPartage();
        SuitEtat(); // the shared folder may have become read-only
    }
}
