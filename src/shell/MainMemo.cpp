// The main window's memo, super stacks and one-action commands, and the memo requests of the
// models (queens sold, texts, a supers history shown).
#include "MainUnit.h"

#include "uOperationsRuches.h"

#include "PageExtControl.h"

#include "uActSimple.h"
#include "uApiBox.h"
#include "uApiHote.h"
#include "uAvantQuitter.h"
#include "uCommandes.h"
#include "uDatesOutils.h"
#include "uMemo.h"
#include "uPilHaus.h"
#include "uRucherOutils.h"
#include "uTraceur.h"
#include "uVisit.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QScreen>
#include <QtWidgets/QTabBar>

#include <algorithm>

namespace {

// The models' memo requests go to the program's memo window.
class TServeurMemo final : public IHoteMemo {
public:
    void Memo(const QString &texte, std::uint8_t mode) override
    {
        TMemoForm &m = MemoForm();
        switch (mode) {
        case mmVentes:
            m.AjouteVente(texte);
            break;
        case mmHausses:
        case mmTexte:
            m.Go(mode, texte);
            break;
        case 255:
            m.close();
            break;
        default:
            break;
        }
    }
};

QStringList ruchesDuCamion()
{
    QStringList l;
    const QDir d(DossierDonnees + QStringLiteral("Camion"));
    for (const QString &n : d.entryList({QStringLiteral("*.Rue")}, QDir::Files, QDir::Name))
        l << QFileInfo(n).completeBaseName();
    return l;
}

} // namespace

void TmainForm::LieCommandesMemo()
{
    using Commandes::Lie;
    static TServeurMemo serveur;
    SetHoteMemo(&serveur);
    // A dialog of the main window: the window manager keeps it above, a click there included.
    MemoForm().setParent(this, Qt::Dialog);
    MemoForm().SetEspace(&VisitForm().Espace());
    // Below the tabs, within the screen: the tab it was opened from stays in sight.
    MemoForm().ZoneLibre = [this] {
        const QScreen *s = screen();
        QRect zone = s ? s->availableGeometry() : QRect();
        if (const QTabBar *onglets = Classeur->tabBar(); onglets->isVisible())
            zone.setTop(std::max(zone.top(), onglets->mapToGlobal(QPoint(0, onglets->height())).y()));
        else if (const QWidget *c = centralWidget())
            zone.setTop(std::max(zone.top(), c->mapToGlobal(QPoint(0, 0)).y()));
        return zone;
    };
    PilHausForm().setParent(this, Qt::Window);
    // Their questions before the program ends (the windows are made once, the tabs' questions
    // come after them).
    AvantQuitter::Inscrit(&MemoForm(), [m = &MemoForm()] { return m->QuestionFin(); });
    AvantQuitter::Inscrit(&PilHausForm(), [p = &PilHausForm()] { return p->QuestionFin(); });
    // Each command opens the window on the apiary under the user's pointer; the window holds it
    // by its handle from then on.
    Lie(QStringLiteral("Textememo1Click"), [](const TAppel &a) {
        if (TOBox *box = a.rucher)
            MemoForm().Go(mmRucher, QString(), QString(), box);
    });
    Lie(QStringLiteral("Conditionnementmiel1Click"), [](const TAppel &) { MemoForm().Go(mmCondit); });
    Lie(QStringLiteral("Ventes1Click"), [](const TAppel &) { MemoForm().Go(mmVentes); });
    Lie(QStringLiteral("Remisage1Click"), [this](const TAppel &) {
        SauvegarderLesRuchers1Click();
        PilHausForm().Go();
    });
    // F9 shows the apiary's calendar, E (the hive's menu) the current hive's.
    Lie(QStringLiteral("Elevagesdereines1Click"), [](const TAppel &a) {
        TOBox *box = a.rucher;
        if (!box)
            return;
        TFigure *f = a.ligne && a.ligne->objet == QLatin1String("Elevagedereine1") ? static_cast<TFigure *>(a.ruche) : nullptr;
        const QString legende = QStringLiteral("Calendrier des élevages ")
                                + (f ? QString(QStringLiteral("sur ") + f->NomR)
                                     : QString(QStringLiteral("dans le rucher \"") + box->Nom + QStringLiteral("\" ")))
                                + QStringLiteral(" en //") + CurrentYearText();
        MemoForm().Go(f ? mmCalRuche : mmCalRucher, legende, QString(), box, f);
    });
    Lie(QStringLiteral("Actionsimple1Click"), [this](const TAppel &a) {
        TOBox *box = a.rucher;
        if (!box || a.tag < 0 || a.tag > asDecharger)
            return;
        TActSimpleForm form(VisitForm().Espace(), this);
        form.RuchesCamion = ruchesDuCamion;
        form.Hotes.charge = [this](TFigure &f) {
            bool parti = false;
            if (TOBox *b = f.Box())
                Enleve(Espace(), *this, *b, f, TDestination::Camion, QStringLiteral("vide"), &parti, false);
            return parti;
        };
        form.Hotes.decharge = [this, box](const QString &nom, PackedDate date) {
            return Espace().Ouverte(box) && Replacer(Espace(), *this, *box, TDestination::Camion, nom, date);
        };
        form.Go(std::uint8_t(a.tag), *box);
        ActPanel();
    });
}
