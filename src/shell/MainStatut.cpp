// The status line and its voice, the canned status texts, and the information bubble (its
// button and its dragging).
#include "MainUnit.h"
#include "MainLiens.h"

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

// The status bar's pointer entry, and the bubble dragged by the mouse.
class FiltreStatut : public TAuxiliaireFenetre {
public:
    using TAuxiliaireFenetre::TAuxiliaireFenetre;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == m_f.StatusBar) {
            if (e->type() == QEvent::Enter)
                m_f.Status(QStringLiteral(" Clic droit sur cette barre d'état pour la rendre parlante ou muette"));
            return false;
        }
        if (o != m_f.BulLab)
            return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            m_prise = static_cast<QMouseEvent *>(e)->position().toPoint();
            m_tenue = true;
            return true;
        case QEvent::MouseMove:
            if (m_tenue)
                m_f.BulLab->move(m_f.BulLab->pos() + static_cast<QMouseEvent *>(e)->position().toPoint() - m_prise);
            return true;
        case QEvent::MouseButtonRelease:
            m_tenue = false;
            if (RucherCourant)
                m_f.RedessineRucher(*RucherCourant);
            return true;
        default:
            return false;
        }
    }

private:
    QPoint m_prise;      // where the bubble was taken, in its own coordinates
    bool m_tenue = false; // the button is down on it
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

namespace {

// ---- Information bubble ------------------------------------------------------------------

void bBulleClick(TmainForm &f, TOBox *box, bool down)
{
    Reglages.bulBouton = down;
    OutilsPlan.BoutonBulle = down;
    if (!box)
        return;
    TOBoxVue *vue = TOBoxVue::VueDe(box);
    box->Hint = down ? kAideBulle : QString();
    if (vue)
        vue->Plan()->setToolTip(box->Hint);
    if (!down) {
        f.BulLab->hide();
        f.RedessineRucher(*box);
    }
}

} // namespace

// ---- Wiring ------------------------------------------------------------------------------

void LieCommandesStatut(TmainForm &w)
{
    using Commandes::Lie;
    // The voice of the status line: Tag 0 silent, 1 speaking while the window is inactive, 2 always.
    Lie(QStringLiteral("ChoixVoixClick"), [](const TAppel &a) { Reglages.StatusVoix = std::uint8_t(a.tag); });
    Lie(QStringLiteral("bBulleClick"), [&w](const TAppel &a) { bBulleClick(w, a.rucher, a.coche); });
    if (w.property("statutLie").toBool())
        return;
    w.setProperty("statutLie", true);
    auto *filtre = new FiltreStatut(w);
    w.StatusBar->installEventFilter(filtre);
    w.BulLab->installEventFilter(filtre);
    // The popup "puStatus" ticks the voice in use.
    if (QMenu *menu = w.Menu(QStringLiteral("puStatus")))
        QObject::connect(menu, &QMenu::aboutToShow, &w, [menu] {
            for (QAction *a : menu->actions()) {
                const TLigneCommande *l = Commandes::Ligne(a->objectName());
                a->setCheckable(true);
                a->setChecked(l && l->tag == Reglages.StatusVoix);
            }
        });
}
