// The status line and its voice, the canned status texts, and the information bubble (its
// button and its dragging).
#include "MainUnit.h"

#include "uApiBox.h"
#include "uCommandes.h"
#include "uOBoxVue.h"
#include "uParole.h"
#include "uReglages.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStatusBar>

namespace {

// The status bar's pointer entry and popup, and the bubble's dragging.
class FiltreStatut : public TAuxiliaireFenetre {
public:
    using TAuxiliaireFenetre::TAuxiliaireFenetre;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == m_f.StatusBar) {
            if (e->type() == QEvent::Enter)
                m_f.StatusBarMouseEnter();
            return false;
        }
        if (o != m_f.BulLab)
            return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            m_f.BulLabMouseDown(static_cast<QMouseEvent *>(e)->position().toPoint());
            return true;
        case QEvent::MouseMove:
            m_f.BulLabMouseMove(static_cast<QMouseEvent *>(e)->position().toPoint());
            return true;
        case QEvent::MouseButtonRelease:
            m_f.BulLabMouseUp();
            return true;
        default:
            return false;
        }
    }
};

const QString kAideBulle = QStringLiteral("Placer le pointeur sur une ruche pour voir la bulle");

} // namespace

// ---- Status line -------------------------------------------------------------------------

bool TmainForm::FenetreActive() const { return isActiveWindow(); }

void TmainForm::Status(const QString &texte)
{
    if (texte == OldStatus)
        return;
    OldStatus = texte;
    StatusBar->showMessage(texte);
    // Texts meant only for the eye begin with a blank. The voice speaks on its own: the
    // window goes on meanwhile.
    const bool parle = Reglages.StatusVoix == 2 || (Reglages.StatusVoix == 1 && !FenetreActive());
    if (parle && !texte.isEmpty() && !texte.startsWith(QLatin1Char(' ')))
        Parole().say(texte);
}

void TmainForm::SetStatus(char c, const QString &Ajout)
{
    auto attente = [this](bool oui) {
        if (oui && !m_curseurAttente)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else if (!oui && m_curseurAttente)
            QApplication::restoreOverrideCursor();
        m_curseurAttente = oui;
    };
    switch (c) {
    case 'c':
        Status(QStringLiteral(" Déplacer le pointeur sur une autre ruche pour changer ")
               + (Ajout.isEmpty() ? QStringLiteral("l'affichage") : Ajout));
        break;
    case 'i':
        Status(QStringLiteral(" Recherche Internet en cours... Patienter"));
        attente(true);
        break;
    case 'p':
        Status(QStringLiteral("En cours... Patienter")
               + (Ajout.isEmpty() ? QString() : QStringLiteral(" pendant ") + Ajout));
        attente(true);
        break;
    case 'q':
        Status(QString());
        attente(false);
        break;
    case 'r':
        Status(QStringLiteral(" Ruche(s) à repositionner dans le rucher"));
        break;
    case 't':
        Status(QStringLiteral(" Touches + et - pour règler la transparence"));
        break;
    default:
        break;
    }
    TraiteMessages();
}

void TmainForm::StatusBarMouseEnter()
{
    Status(QStringLiteral(" Clic droit sur cette barre d'état pour la rendre parlante ou muette"));
}

void TmainForm::ChoixVoixClick(int Tag) { Reglages.StatusVoix = std::uint8_t(Tag); }

// ---- Information bubble ------------------------------------------------------------------

void TmainForm::bBulleClick(bool down)
{
    Reglages.bulBouton = down;
    OutilsPlan.BoutonBulle = down;
    TOBox *box = RucherCourant;
    if (!box)
        return;
    TOBoxVue *vue = TOBoxVue::VueDe(box);
    box->Hint = down ? kAideBulle : QString();
    if (vue)
        vue->Plan()->setToolTip(box->Hint);
    if (!down) {
        BulLab->hide();
        RedessineRucher(*box);
    }
}

void TmainForm::BulLabMouseDown(QPoint pos)
{
    DragX = pos.x();
    DragY = pos.y();
    Down = true;
}

void TmainForm::BulLabMouseMove(QPoint pos)
{
    if (Down)
        BulLab->move(BulLab->pos() + QPoint(pos.x() - DragX, pos.y() - DragY));
}

void TmainForm::BulLabMouseUp()
{
    Down = false;
    if (RucherCourant)
        RedessineRucher(*RucherCourant);
}

// ---- Wiring ------------------------------------------------------------------------------

void TmainForm::LieCommandesStatut()
{
    using Commandes::Lie;
    Lie(QStringLiteral("ChoixVoixClick"), [this](const TAppel &a) { ChoixVoixClick(a.tag); });
    Lie(QStringLiteral("bBulleClick"), [this](const TAppel &a) { bBulleClick(a.coche); });
    if (property("statutLie").toBool())
        return;
    setProperty("statutLie", true);
    auto *filtre = new FiltreStatut(*this);
    StatusBar->installEventFilter(filtre);
    BulLab->installEventFilter(filtre);
    // The popup "puStatus" ticks the voice in use.
    if (QMenu *menu = Menu(QStringLiteral("puStatus")))
        connect(menu, &QMenu::aboutToShow, this, [menu] {
            for (QAction *a : menu->actions()) {
                const TLigneCommande *l = Commandes::Ligne(a->objectName());
                a->setCheckable(true);
                a->setChecked(l && l->tag == Reglages.StatusVoix);
            }
        });
}
