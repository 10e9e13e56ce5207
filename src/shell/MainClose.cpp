// The main window's close handler: the phone notice, the reopen list, the save questions of the
// tabs, then the settings and the sharing lock, and the end of the program.
#include "MainUnit.h"
#include "MainLiens.h"

#include "PageExtControl.h"
#include "uApiBox.h"
#include "uAvantQuitter.h"
#include "uDiversOutils.h"
#include "uSingleInstance.h"
#include "uSystemeOutils.h"
#include "uPartage.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uTraceur.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

namespace {
// The open apiaries to reopen at the next start, in tab order, joined by "£".
QString ListeReouverture(const TmainForm &f)
{
    QStringList noms;
    for (int i = 0; i < f.NbOnglets(); ++i) {
        const QString c = f.CaptionOnglet(i);
        if (c == u"Atelier" || c.startsWith(u"Morte") || c.contains(u'"'))
            continue;
        // An earlier season's tab ("Le Bois 2024") would be looked for in this season at the
        // next start and reported missing.
        const TOBox *box = f.BoxOnglet(i);
        if (box && box->rrSorte == TSorte::Annee && c.compare(box->Nom.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        noms << c;
    }
    return noms.join(u'£');
}
} // namespace

void TmainForm::RedemarreSansEcrire()
{
    m_sansEcriture = true;
    close();
}

void TmainForm::FormClose(TCloseAction &Action)
{
    TraceStep("3300C");
    if (m_sansEcriture) {
        if (m_relance)
            return;
        m_relance = true;
        // After a restore: the tabs go unsaved, the settings unwritten; only the lock is freed.
        Espace().OublieModifications();
        Toutfermer1Click(false);
        MainTimer->stop();
        Classeur->hide();
        if (partageForm)
            partageForm->libere();
        const QString titre = QCoreApplication::applicationName();
        SingleInstance().release(titre);
        RunProcess(QCoreApplication::applicationFilePath(), QStringList(), 0, true);
        TermineApplication(2);
        return;
    }
    // For Melvafon (3) nothing is pending on a link: it reads the pasted message and the QR code.
    // A forced end cannot wait for the phone.
    if (!Espace().FinForcee() && MobilAInformer && (Reglages.useMobil == 1 || Reglages.useMobil == 2)) {
        MobilAInformer = false;
        const QString nom = QString::fromUtf8(NomsAppMobile[Reglages.useMobil]);
        const std::uint8_t rep = InfoBox(nom + QStringLiteral(" doit être informé du changement\r\rProcéder maintenant ?"), ibOuiNon);
        // Closed without an answer: the program stays, and the next close asks again.
        if (rep == mrFerme) {
            MobilAInformer = true;
            Action = caNone;
            return;
        }
        if (rep == mrOui) {
            InfoBox(QStringLiteral("Lancer ") + nom + QStringLiteral(" puis \"Ok\""), ibInformation);
            // The configuration holds every apiary of the season: no apiary of its own.
            OuvreLiaison(*this, nullptr, true);
            Action = caNone;
            return;
        }
    }

    // The open windows' own questions come before the tabs': saving a memo or the stacks may
    // still need its apiary. A forced end cannot wait for them.
    if (!Espace().FinForcee() && !m_fenetresRepondues && !AvantQuitter::ToutesAcceptent()) {
        Action = caNone;
        return;
    }

    Reglages.dernFich = Reglages.recharger ? ListeReouverture(*this) : QString();

    Toutfermer1Click(false);
    Espace().OublieReponses();
    if (CloseCanceled) {
        CloseCanceled = false;
        Action = caNone;
        return;
    }

    // Before the tabs are hidden: the splitter would give their width to the side panel.
    retientGeometrie(*this);
    MainTimer->stop();
    Classeur->hide();
    SetSystemBeep(BipSysteme);

    const bool lectureSeule = PartageLectureSeule(false);
    if (!lectureSeule) {
        SaveConfig();
        // A portable copy never read this computer's sharing settings: writing them would
        // put its own mode 0 over the installed program's.
        if (partageForm && !ModePortable) {
            QString raison;
            if (!partageForm->cnfWrite(&raison))
                ErreurEcriture(partageForm->nfConf, raison);
        }
    }
    ListeTravail.clear();
    PilesDeHausses.clear();
    // It releases the shared-folder lock.
    TermineApplication(0);
}
