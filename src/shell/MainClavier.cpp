// The main window's key table: every key pressed while the window or one of its controls has
// the focus is first looked up in the command table by the code of what it types (uClavier).
#include "MainUnit.h"

#include "PageExtControl.h"

#include "uApiBox.h"
#include "uClavier.h"
#include "uCommandes.h"
#include "uEnregistrement.h"
#include "uOBoxVue.h"
#include "uPartage.h"
#include "uPompe.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uSauvegarde.h"
#include "uTraceur.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

#include <algorithm>

namespace {

// Keys taken from the focused control that do nothing: Inser, keypad + and -, ².
bool sansEffet(std::uint16_t vk) { return vk == 45 || vk == 107 || vk == 109 || vk == 222; }

int toucheQtDeFleche(int vk)
{
    switch (vk) {
    case 37: return Qt::Key_Left;
    case 38: return Qt::Key_Up;
    case 39: return Qt::Key_Right;
    default: return Qt::Key_Down;
    }
}

} // namespace

bool TmainForm::toucheFenetre(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::KeyPress || !o->isWidgetType() || static_cast<QWidget *>(o)->window() != this)
        return false;
    auto *k = static_cast<QKeyEvent *>(e);
    std::uint16_t vk = Clavier::DeEvenement(*k);
    return vk != 0 && FormKeyDown(vk, k->modifiers());
}

bool TmainForm::FormKeyDown(std::uint16_t &Key, Qt::KeyboardModifiers Shift)
{
    TraceStep("33170");
    if (Shift & Qt::AltModifier) {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        m_curseurAttente = false;
        unsetCursor();
    }
    if (sansEffet(Key)) {
        Key = 0;
        return true;
    }
    const TLigneCommande *l = Commandes::LigneDeTouche(Key);
    // Z says why nothing happens, where the menu item is shown disabled.
    TOBox *box = BoxOnglet(Classeur->currentIndex());
    if (!l && Key == 'Z' && box && box->rrSorte != TSorte::Annee && box->iUndo() == 0 && !Pompe::Occupe()) {
        Key = 0;
        InfoBox(QStringLiteral("Rien à défaire.."), ibAvertissement);
        return true;
    }
    if (!l)
        return false;
    Key = 0;
    Commandes::Execute(*l, TAppel{.ligne = l, .tag = l->tag, .hint = l->hint});
    return true;
}

void TmainForm::LieCommandesClavier()
{
    // A modal form closed right after the question it opened (the one-action form after naming
    // a super) can leave no window of the program active, and the next key reaches nothing: the
    // window takes the focus back once the command is over. Not while another window of the
    // program shows (a report just opened is still to be activated by the window manager).
    Commandes::SetFinCommande([this] {
        SuitEtat();
        if (!isVisible() || isMinimized() || QApplication::activeWindow())
            return;
        const QWidgetList fenetres = QApplication::topLevelWidgets();
        const bool autre = std::any_of(fenetres.begin(), fenetres.end(), [this](const QWidget *w) {
            const Qt::WindowType genre = w->windowType();
            return w != this && w->isVisible()
                   && (genre == Qt::Window || genre == Qt::Dialog || genre == Qt::Tool || genre == Qt::Sheet);
        });
        if (!autre)
            activateWindow();
    });
    using Commandes::Lie;
    Lie(QStringLiteral("Importer1Click"), [](const TAppel &) { Importer1Click(); });
    Lie(QStringLiteral("FlechesClavier"), [this](const TAppel &a) {
        TOBoxVue *v = a.rucher ? TOBoxVue::VueDe(a.rucher) : nullptr;
        if (!v)
            return;
        v->FlechesClavier(toucheQtDeFleche(a.tag), 10);
        Status(QStringLiteral("Maintenir Ctrl enfoncé pour règlage fin"));
    });
    Lie(QStringLiteral("MortesSuppr"), [](const TAppel &a) {
        if (a.rucher && a.ruche)
            MortesSuppr(Espace(), *a.rucher, *a.ruche);
    });
    Lie(QStringLiteral("MortesRanger"), [](const TAppel &a) {
        if (a.rucher)
            MortesRanger(Espace(), *a.rucher);
    });
    Lie(QStringLiteral("VoixParticularitesClick"), [this](const TAppel &) {
        Status(QStringLiteral("Particularités de ruches ")
               + (Reglages.CaptionVoix ? QStringLiteral("muettes") : QStringLiteral("parlantes")));
        Reglages.CaptionVoix = !Reglages.CaptionVoix;
    });
    Lie(QStringLiteral("Affichersurlaruche1Click"), [](const TAppel &a) {
        if (a.rucher)
            a.rucher->NewDisplay(std::uint8_t(a.tag));
    });
    Lie(QStringLiteral("InfosPartageClick"), [](const TAppel &) {
        if (partageForm)
            InfoBox(partageForm->infos());
    });
}
