// New colonies from the main window: the rename and transfer form, the nucleus form's
// workspace and the series of new hives.
#include "MainUnit.h"
#include "MainLiens.h"

#include "uOperationsRuches.h"

#include "uApiBox.h"
#include "uCommandes.h"
#include "uDatesOutils.h"
#include "uEspaceTravail.h"
#include "UVarrCount.h"
#include "uOBoxVue.h"
#include "uPhoto.h"
#include "uRenTrans.h"
#include "uRuchetteModele.h"
#include "uSerie.h"
#include "uVisit.h"

#include <QtCore/QPointer>
#include <QtWidgets/QTabWidget>

namespace {

// The workspace as the nucleus placement sees it: apiaries open in their tabs.
class TEspaceRuchetteShell final : public IEspaceRuchette {
public:
    explicit TEspaceRuchetteShell(TmainForm &f) : m_f(&f) {}

    TOBox *OuvreRucher(const QString &rucher) override
    {
        if (!m_f)
            return nullptr;
        if (TOBox *b = Espace().Trouve(rucher); b && b->rrSorte == TSorte::Saison)
            return b;
        Charge(Espace(), *m_f, rucher, QString(), 0, true);
        TOBox *b = Espace().Trouve(rucher);
        return b && b->rrSorte == TSorte::Saison ? b : nullptr;
    }
    TOBox *NouveauRucher() override { return m_f ? NewRR(Espace(), *m_f) : nullptr; }
    bool Enleve(TOBox &, TFigure &f) override
    {
        bool enleve = false;
        if (m_f && f.Box())
            ::Enleve(Espace(), *m_f, *f.Box(), f, TDestination::AutreRucher, QStringLiteral("vide"), &enleve);
        return enleve;
    }
    bool Renomme(TOBox &box, TFigure &f) override
    {
        return RenameForm().Go(0, box, f, QStringLiteral("Renommer ") + f.NomR);
    }
    void Montre(TOBox &box) override
    {
        if (Espace().Ouverte(&box))
            Espace().Montre(box);
    }

private:
    QPointer<TmainForm> m_f;
};

} // namespace

std::unique_ptr<IEspaceRuchette> TmainForm::CreeEspaceRuchette() { return std::make_unique<TEspaceRuchetteShell>(*this); }

void LieCommandesColonies(TmainForm &w)
{
    using Commandes::Lie;
    const QPointer<TmainForm> moi(&w);
    TRenameForm::THotes h;
    h.OuvreAtelier = [moi]() -> TOBox * {
        if (!moi)
            return nullptr;
        Charge(Espace(), *moi, QString(), QStringLiteral("Contenu"), 0, true);
        for (TOBox *b : Espace().Boxes())
            if (b->rrSorte == TSorte::Atelier)
                return b;
        return nullptr;
    };
    h.Montre = [moi](TOBox &box, TFigure *f) {
        if (!moi || !Espace().Ouverte(&box))
            return;
        Espace().Montre(box);
        if (TOBoxVue *vue = TOBoxVue::VueDe(&box); vue && f)
            vue->MontreRuche(f);
    };
    h.ModifierPlan = [moi](TOBox &box, TFigure &f) {
        if (!moi || !Espace().Ouverte(&box))
            return;
        Espace().Montre(box);
        if (moi->CreeVisite(box, &f, 'e', TodayPacked()))
            moi->VisitForm()._Classeur->setCurrentIndex(8);
    };
    h.ArbreChange = [moi] {
        if (moi)
            moi->SToDraw();
    };
    RenameForm().SetHotes(std::move(h));
    Lie(QStringLiteral("RenameOrTransfertClick"), [&w](const TAppel &a) {
        TOBox *box = a.rucher;
        TFigure *f = a.ruche;
        if (!box || !f)
            return;
        RenameForm().Go(std::uint8_t(a.tag == 1 ? 1 : 0), *box, *f);
        w.SToDraw();
    });
    // The photo form and the tray count stay open beyond their command: the photo form holds
    // the apiary and hive it was given by handles; the count from the menu has no visit to fill.
    Lie(QStringLiteral("Prendreunephoto1Click"), [](const TAppel &a) { PhotoForm().Go(a.rucher, a.ruche); });
    Lie(QStringLiteral("Compter1Click"), [](const TAppel &) { VarForm().Go(); });
    Lie(QStringLiteral("Placerungroupe1Click"), [&w](const TAppel &a) {
        SerieForm().Apres = [moi = QPointer<TmainForm>(&w)] {
            if (moi)
                moi->ActPanel();
        };
        SerieForm().Go(a.rucher);
        w.ActPanel();
    });
}
