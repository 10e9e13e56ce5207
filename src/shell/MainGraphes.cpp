// The charts, the hive synthesis, the colony evaluation and the plan copy and print options:
// their commands, and what these windows ask of the main window (IHoteFenetres) served over the
// workspace.
#include "MainUnit.h"
#include "MainLiens.h"

#include "uApiBox.h"
#include "uCommandes.h"
#include "uCopyPrint.h"
#include "uEspaceTravail.h"
#include "uEval.h"
#include "uGraph.h"
#include "uHistoForm.h"
#include "uHoteFenetres.h"
#include "uInfoColor.h"
#include "uOBoxVue.h"
#include "uReglages.h"
#include "uRucherOutils.h"
#include "uRuchesForm.h"
#include "uVisit.h"

#include <QtCore/QPointer>
#include <QtWidgets/QToolButton>

#include <memory>

namespace {

QPointer<TGraphForm> graphForm;
QPointer<TInfosForm> infosForm;
QPointer<TCopyPrintForm> copyPrintForm;
QPointer<THistoForm> histoGraphe;

template <class T>
T &fenetreDe(QPointer<T> &p, QWidget *parent)
{
    if (!p) {
        p = new T(parent);
        p->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    return *p;
}

class THoteFenetresPrincipale final : public IHoteFenetres {
public:
    explicit THoteFenetresPrincipale(TmainForm &m) : m_main(m) {}

    void RendCourante(TOBox &box, const QString &nom) override
    {
        TFigure *f = box.Ruches.GetByName(nom);
        if (!f || &box != RucherCourant || RucheCourante == f)
            return;
        Espace().Courante(box, f);
        m_main.RedessineRucher(box);
    }

    void Historique(TOBox &box, const QString &nom) override
    {
        if (TFigure *f = box.Ruches.GetByName(nom))
            fenetreDe(histoGraphe, &m_main).Go('h', box, f, 0, &m_main.VisitForm().Espace());
    }

    QString ChoixRuches(TOBox &box, const QString &complement) override
    {
        return RucheForm().get(QLatin1Char('X'), &box, nullptr, complement, QString(), false);
    }

    void Statut(char c, const QString &ajout) override { m_main.SetStatus(c, ajout); }

    QRect CadrePrincipal() override { return m_main.frameGeometry(); }

    void CopieImage(TOBox &box, std::uint8_t drapeaux) override
    {
        if (TOBoxVue *v = TOBoxVue::VueDe(&box))
            v->CopyAsImage(drapeaux);
    }

private:
    TmainForm &m_main;
};

std::unique_ptr<THoteFenetresPrincipale> hoteFenetres;

} // namespace

void TmainForm::SyntheseSuit(TFigure &f)
{
    if (infosForm && infosForm->isVisible() && f.Box())
        infosForm->Go(infosForm->Quoi(), *f.Box(), f);
}

void DelieGraphes()
{
    SetHoteFenetres(nullptr);
    hoteFenetres.reset();
}

void LieCommandesGraphes(TmainForm &w)
{
    hoteFenetres = std::make_unique<THoteFenetresPrincipale>(w);
    SetHoteFenetres(hoteFenetres.get());

    using Commandes::Lie;
    const auto synthese = [&w](const TAppel &a) {
        if (a.rucher && a.ruche)
            fenetreDe(infosForm, &w).Go(std::uint8_t(a.tag), *a.rucher, *a.ruche);
    };
    Lie(QStringLiteral("SynthseS1Click"), synthese);
    Lie(QStringLiteral("Inforapide1Click"), synthese);

    // The toolbar's "Imprimer" and the Rucher menu's two print items have no action of their
    // own: they run their twin, the Edition menu's "Imprimer".
    const auto copiePrint = [&w](const TAppel &a) {
        if (TOBox *box = a.rucher)
            fenetreDe(copyPrintForm, &w).go(std::uint8_t(a.tag), *box, Reglages.Grille != 0);
    };
    Lie(QStringLiteral("Imprimer1Click"), copiePrint);
    Lie(QStringLiteral("bPrintClick"), [copiePrint](const TAppel &a) {
        TAppel imprimer = a;
        imprimer.tag = 1;
        copiePrint(imprimer);
    });

    Lie(QStringLiteral("GraphicClick"), [&w](const TAppel &a) {
        TOBox *box = a.rucher;
        if (!box)
            return;
        // A zoomed chart starts again at its own size.
        if (graphForm && graphForm->bZoom->isChecked())
            delete graphForm.data();
        fenetreDe(graphForm, &w).Go(std::uint8_t(a.tag), *box, nullptr);
    });
    const auto courbe = [&w](const TAppel &a) {
        if (a.rucher && a.ruche)
            fenetreDe(graphForm, &w).Go(std::uint8_t(a.tag), *a.rucher, a.ruche);
    };
    Lie(QStringLiteral("Courbedepoids1Click"), courbe);
    Lie(QStringLiteral("Testsvarroas1Click"), courbe);

    // The apiary menu's "Evaluer des ruches" and the hive's "Evaluer" (key A): modal on the
    // apiary and hive current when the command ran; a dated guide line opens its visit.
    Lie(QStringLiteral("Evaluer1Click"), [&w](const TAppel &a) {
        TOBox *box = a.rucher;
        if (!box)
            return;
        TEvalForm form(w.VisitForm().Espace(), &w);
        form.OuvreVisite = [&w](char mode, TOBox &b, TFigure &f, PackedDate d) {
            w.VisitForm().Go(mode, d, &b, &f, true);
        };
        form.Go(*box, a.ruche);
        DiffereAction(JobRedessin, false);
    });
}
