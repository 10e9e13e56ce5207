// The inspection form from the main window: its hosts (the workspace and the colony forms as
// the visit model sees them), its opening on a hive, and the commands that open it.
#include "MainUnit.h"
#include "MainLiens.h"

#include "ImagesPanel.h"
#include "uApiBox.h"
#include "uAvantQuitter.h"
#include "uCommandes.h"
#include "uCopieCibles.h"
#include "uDatesOutils.h"
#include "uEspaceTravail.h"
#include "uFichiersOutils.h"
#include "uFormesColonie.h"
#include "uOBoxVue.h"
#include "uPompe.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uRuchetteModele.h"
#include "uVisit.h"
#include "uVisitHotes.h"

#include <QtCore/QPointer>

namespace {

// The workspace as the visit model sees it.
class TEspaceVisiteShell final : public TEspaceVisite {
public:
    explicit TEspaceVisiteShell(TmainForm &f) : m_f(f) {}

    TOBox *RucherDeLaRuche(const QString &nom, bool ouvrir) override
    {
        for (TOBox *b : Espace().Boxes())
            if (b->rrSorte == TSorte::Saison && b->Ruches.GetByName(nom))
                return b;
        const QString rucher = rucherLu(nom);
        if (rucher.isEmpty())
            return nullptr;
        if (ouvrir) {
            // Opening the partner's apiary makes its tab current: the visited one comes back.
            TGardeCourant garde;
            Charge(Espace(), m_f, rucher, QString(), 0, false);
            return Espace().Trouve(rucher);
        }
        return &m_lu;
    }
    TOBox *RucherCible(TOBox &source, const QString &rucherChoisi, const QString &nom) override
    {
        return RucherDeLaCible(*this, source, rucherChoisi, nom);
    }
    QString NomRucherDeRuche(const QString &nom) override
    {
        for (TOBox *b : Espace().Boxes())
            if (b->rrSorte == TSorte::Saison && b->Ruches.GetByName(nom))
                return QStringLiteral(" (") + b->Nom + QStringLiteral(") ");
        const QString rucher = rucherLu(nom);
        return rucher.isEmpty() ? QString() : QString(QStringLiteral(" (") + rucher + QStringLiteral(") "));
    }
    TOBox *OuvreRucher(const QString &rucher) override
    {
        if (TOBox *b = Espace().Trouve(rucher); b && b->rrSorte == TSorte::Saison)
            return b;
        // As for a partner found by name: the visited apiary's tab comes back.
        TGardeCourant garde;
        Charge(Espace(), m_f, rucher, QString(), 0, false);
        TOBox *b = Espace().Trouve(rucher);
        return b && b->rrSorte == TSorte::Saison ? b : nullptr;
    }
    void Status(const QString &texte) override { m_f.Status(texte); }
    void Differe(std::uint32_t bits) override { DiffereAction(bits, true); }
    void ActPanel() override { m_f.ActPanel(); }
    void RedessineRuche(TFigure &f) override { m_f.RedessineRuche(f); }
    void Designe(TOBox &box, TFigure &f) override { Espace().Designe(box, f); }

private:
    // The season's apiary that holds hive nom, read quietly into m_lu; '' when none.
    QString rucherLu(const QString &nom)
    {
        const QStringList ruchers = ListFolders(CheminRucher(), QStringLiteral("\r")).split(u'\r', Qt::SkipEmptyParts);
        for (const QString &r : ruchers) {
            m_lu.Clear();
            if (m_lu.ChargeDiscret(FindNoCase(CheminRucher(r) + QStringLiteral("Actuel"))) == TLecture::Reussie
                && m_lu.Ruches.GetByName(nom))
                return r;
        }
        m_lu.Clear();
        return QString();
    }

    TmainForm &m_f;
    TOBox m_lu;
};

} // namespace

// The form and its hosts, owned by the window.
class TVisiteShell : public TAuxiliaireFenetre {
public:
    explicit TVisiteShell(TmainForm &f) : TAuxiliaireFenetre(f), espace(f)
    {
        setObjectName(Nom());
        espaceRuchette = f.CreeEspaceRuchette();
        formes.SetEspaceRuchette(espaceRuchette.get());
        formes.SetReine([&f](TOBox &box, TFigure &r, bool valider) { f.OuvreFormeReine(box, r, valider); });
        form = std::make_unique<TVisitForm>(espace, formes);
    }
    static QString Nom() { return QStringLiteral("TVisiteShell"); }
    // The window's one (nullptr before its first use).
    static TVisiteShell *De(TmainForm &f)
    {
        return static_cast<TVisiteShell *>(f.findChild<QObject *>(Nom(), Qt::FindDirectChildrenOnly));
    }
    ~TVisiteShell() override
    {
        form.reset();
        TVisitForm::SetMeteo(nullptr);
    }
    TEspaceVisiteShell espace;
    std::unique_ptr<IEspaceRuchette> espaceRuchette;
    TFormesColonie formes;
    std::unique_ptr<TVisitForm> form;
};

TEspaceVisite &TmainForm::EspaceVisite()
{
    VisitForm();
    return TVisiteShell::De(*this)->espace;
}

TVisitForm &TmainForm::VisitForm()
{
    TVisiteShell *v = TVisiteShell::De(*this);
    if (!v) {
        v = new TVisiteShell(*this);
        AvantQuitter::Inscrit(v->form.get(), [f = v->form.get()] { return f->QuestionFin(); });
        // The form's "Prévisions" button opens the weather page of the window.
        TVisitForm::SetMeteo([] { Meteo1Click(); });
        v->form->SetVueHistorique(
            [this](char mode, TOBox &box, TFigure *f, std::uint16_t d) { return OuvreHistorique(*this, mode, box, f, d); });
        // The visit's photos: the window's photo picker and its photo strip.
        const auto masque = [](const QString &ruche, std::uint16_t d) -> QString {
            return CodeRuche4(ruche) + u'.' + DayMonthKey(d, QDate()) + QStringLiteral("*.bmp");
        };
        TVisitForm::TPhotos photos;
        // The photos of the form's own apiary, whatever tab is shown.
        photos.Choisir = [this](const TOBox &box, const QString &titre, const QString &ruche, std::uint16_t d) {
            return pPhotos(box, titre, ruche, d);
        };
        photos.Existe = [masque](const TOBox &box, const QString &ruche, std::uint16_t d) {
            return !ListFiles(CheminPhotos(box.Nom), masque(ruche, d), QStringLiteral("\r\n")).isEmpty();
        };
        photos.Bandeau = [this, masque](const TOBox &box, const QString &ruche, std::uint16_t d) {
            auto *strip = qobject_cast<TImagesPanel *>(phPanel);
            if (!strip || strip->isHidden())
                return;
            const QString dossier = CheminPhotos(box.Nom);
            // A leading blank marks the photos of one visit.
            QString liste = ListFiles(dossier, masque(ruche, d), QStringLiteral("\r\n"));
            liste.prepend(u' ');
            strip->Actualise(true, dossier, liste);
            strip->update();
        };
        v->form->SetPhotos(std::move(photos));
    }
    return *v->form;
}

TFormesVisite &TmainForm::FormesVisite()
{
    VisitForm();
    return TVisiteShell::De(*this)->formes;
}

bool TmainForm::CreeVisite(TOBox &box, TFigure *f, char Mode, PackedDate Dat)
{
    if (f && f->Box() != &box)
        return false;
    if (f) {
        box.SetFCour(f);
        Espace().Courante(box, f);
    }
    // The command's apiary and hive are handed to the form, which never reads the current ones.
    return VisitForm().Go(Mode, Dat, &box, f ? f : box.Courante(), true);
}

void OublieVisite(TmainForm &w, TOBox &box)
{
    TVisiteShell *v = TVisiteShell::De(w);
    if (v && v->form->Modele().Rucher() == &box) {
        // Its apiary goes: the form closes without a question, nothing of it is kept.
        v->form->Oublie();
    }
}

void ConnecteVisite(TmainForm &w, TOBoxVue *vue)
{
    // A click on a hive symbol (as the Clic setting says) and a double click declare a visit
    // or show the hive's history through the command table, on the view's own box and hive
    // whatever tab is shown; the history also serves old compositions and dead colonies. The
    // hive becomes current only once the command runs.
    const auto appel = [vue](TFigure *f) {
        TAppel a;
        a.rucher = vue->Box();
        a.ruche = f;
        return a;
    };
    QObject::connect(vue, &TOBoxVue::OuvreVisite, &w, [appel](TFigure *f, int mode) {
        if (!f || Pompe::Occupe())
            return;
        Commandes::Execute(QLatin1String(mode == 'e' ? "Declarerunevisite1" : "OBoxHistorique"), appel(f));
    });
    QObject::connect(vue, &TOBoxVue::DoubleClicRuche, &w, [appel](TFigure *f) {
        if (f && !Pompe::Occupe())
            Commandes::Execute(QStringLiteral("Declarerunevisite1"), appel(f));
    });
}

void LieCommandesVisite(TmainForm &w)
{
    using Commandes::Lie;
    Lie(QStringLiteral("Declarerunevisite1Click"), [&w](const TAppel &a) {
        if (!a.rucher)
            return;
        if (a.ruche)
            Espace().Courante(*a.rucher, a.ruche);
        w.CreeVisite(*a.rucher, a.ruche, 'e', 0);
    });
    Lie(QStringLiteral("OBoxHistoriqueClic"), [&w](const TAppel &a) {
        if (!a.rucher || !a.ruche)
            return;
        Espace().Courante(*a.rucher, a.ruche);
        w.CreeVisite(*a.rucher, a.ruche, 'h', 0);
    });
    Lie(QStringLiteral("DerniereVisiteClick"), [&w](const TAppel &a) {
        TFigure *f = a.ruche;
        if (!f)
            return;
        if (f->Visits.Count() == 0) {
            InfoBox(TexteAucuneVisite(false) + QStringLiteral("pour ") + f->NomR, ibAvertissement);
            return;
        }
        if (a.rucher)
            w.CreeVisite(*a.rucher, f, 'm', f->Visits.Items.back().dw[0]);
    });
    // The rows of the menus' visit items (the menus of the main window bind nothing else).
    Lie(QStringLiteral("Modifierlavisitedu1Click"), [&w](const TAppel &a) {
        if (a.rucher)
            w.CreeVisite(*a.rucher, a.ruche, 'm', std::uint16_t(a.tag));
    });
    // The history modes (h, c, l, o) are bound with the history window (MainHistorique.cpp).
}
