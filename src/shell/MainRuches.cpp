// The main window's hive commands: placing a new symbol, turning, symbols, super names and the
// information boxes, and the wiring of the hive operations (uOperationsRuches.h) to the menus,
// the truck and cellar lists and the cellar panel.
#include "MainUnit.h"

#include "PageExtControl.h"
#include "uApiBox.h"
#include "uApiFichier.h"
#include "uColore.h"
#include "uCommandes.h"
#include "uDatesOutils.h"
#include "uDialogues.h"
#include "uDicoVisite.h"
#include "uDiversOutils.h"
#include "uEnregistrement.h"
#include "uFichiersOutils.h"
#include "uFormesOutils.h"
#include "uOBoxVue.h"
#include "uOperationsRuches.h"
#include "uRenTrans.h"
#include "uOptions.h"
#include "uPompe.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uRucherParcours.h"
#include "uTextesOutils.h"
#include "uTraceur.h"
#include "uWait.h"
#include "uFigureVue.h"

#include <QtCore/QCoreApplication>
#include <algorithm>
#include <optional>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>

namespace {

QString Guillemets(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

const char *const kParticularites[] = {"couvre-cadres transparent", "corps plastique", "fond plastique", "fond ventilé",
                                       "isolation renforcée", "sur balance", "toit chalet", "demie biruche"};

} // namespace

// ---- Placing ------------------------------------------------------------------------------

void TmainForm::bRucheClick(TOBox *box, int Tag)
{
    TraceStep("33120");
    if (!box) {
        if (InfoBox(QStringLiteral("Aucun rucher n'a été défini ou chargé..\r\rEn créer un maintenat ?"), ibOuiNon) != mrOui)
            return;
        box = NewRR(Espace(), *this);
        if (!box)
            return;
    }
    TOBoxVue *vue = TOBoxVue::VueDe(box);
    if (!vue)
        return;
    const char genre = TypeRucheCode(Tag);
    box->Annulable();
    TFigure *f = vue->NouvelleFigure(genre);
    if (!f)
        return;
    if (genre == 'N') {
        // The new symbol holds the mouse: it lets it go while these questions and forms ask.
        const TSourisLibre libre;
        Espace().Courante(*box, f);
        if (Reglages.DemDatEclos
            && InfoBox(QStringLiteral("Si vous avez placé une cellule royale dans ce nucleus,\r")
                           + QStringLiteral("il faudrait déterminer la date de son éclosion.\r\r")
                           + QStringLiteral("Indiquer la date de naissance de la reine maintenant ?"),
                       ibOuiNon)
                   == mrOui) {
            const TGetDateReponse rep = GetDate(gdEclosion);
            if (rep.ok) {
                f->Reine[0] = rep.date;
                f->Reine[3] = etCellule;
            }
        }
        // Named first: its cellar file takes its name.
        if (Reglages.Cave && InfoBox(QStringLiteral("Placer ce nucleus en cave ?"), ibOuiNon) == mrOui
            && RenameForm().Go(0, *box, *f)) {
            box->FAPlacer = nullptr;
            Espace().Courante(*box, f);
            Enlever(Espace(), *this, *box, *f, TDestination::Cave);
            return;
        }
    }
    SourisSurFig(*f);
}

void TmainForm::SourisSurFig(const TFigure &f)
{
    const int px = x() + Classeur->x() + f.Left + 50;
    const int py = height() + y() + tbFichier->height() + f.Top - geometry().height() + 60;
    QCursor::setPos(px, py);
}

void TmainForm::RucheDesignee(TFigure &f, bool aNommer)
{
    SuitEtat();
    if (!aNommer) {
        SyntheseSuit(f);
        FormesRucheSuivent(f);
    }
    if (!aNommer || m_nommage)
        return;
    // Asked once the mouse event that designated it is over, and no pump runs.
    m_nommage = true;
    QTimer::singleShot(0, this, [this, p = &f] { nommeDesignee(p); });
}

void TmainForm::nommeDesignee(TFigure *p)
{
    // Posted during a pump (the status line's): asked once it ends, from the event loop again
    // rather than inside the code that pumped; never dropped.
    if (Pompe::Occupe()) {
        Pompe::Apres([this, garde = QPointer<TmainForm>(this), p] {
            if (garde)
                QTimer::singleShot(0, this, [this, p] { nommeDesignee(p); });
        });
        return;
    }
    TOBox *box = RucherCourant;
    const bool la = box && std::any_of(box->Figures().begin(), box->Figures().end(),
                                       [p](const auto &g) { return g.get() == p; });
    // Still following the pointer: a form now would take the press that lays it down. It is
    // asked once laid down (FigurePlacee).
    if (!la || box->FAPlacer == p || !p->NomR.contains(u'?')) {
        m_nommage = false;
        return;
    }
    // It is the symbol under the pointer: closed without a name, it stays "?", out of the hive
    // list, and is asked again once the pointer comes back to it (or its apiary is written),
    // not as the form leaves it.
    box->OldFCour = p;
    if (RenameForm().Go(0, *box, *p)) {
        RedessineRucher(*box);
        SToDraw();
    }
    m_nommage = false;
}

void TmainForm::NommeSansNom(TOBox &box)
{
    std::vector<TFigure *> sansNom;
    for (const auto &g : box.Figures())
        if (g.get() != box.FAPlacer && (g->NomR.isEmpty() || g->NomR.contains(u'?')))
            sansNom.push_back(g.get());
    for (TFigure *f : sansNom)
        RenameForm().Go(0, box, *f);
}

// ---- Symbol, orientation, place -----------------------------------------------------------

void TmainForm::SymboleClick(TOBox &box, TFigure &f, int Tag)
{
    TraceStep("3312B");
    TEdition edition(box, TChamp::Dessin, &f);
    f.cTyp = TypeRucheCode(Tag);
    f.SetDessin(f.cTyp);
    edition.Valide();
    SToDraw();
    // Asked only when the properties form can open.
    const TLigneCommande *proprietes = Commandes::Ligne(QStringLiteral("Voirdfinir1"));
    if (!proprietes || !Commandes::Construite(proprietes->commande))
        return;
    WaitPumping(1000);
    if (InfoBox(QStringLiteral("Changer d'autres propriétés ?"), ibOuiNon) == mrOui) {
        TAppel a;
        a.rucher = &box;
        a.ruche = &f;
        Commandes::Enchaine(proprietes->objet, a);
    }
}

void TmainForm::Orienter1Click(TOBox &box, TFigure &f)
{
    TraceStep("3312C");
    box.Annulable();
    if (!f.Orientable())
        return;
    if (TOBoxVue *vue = TOBoxVue::VueDe(&box)) {
        if (TFigureVue *fv = vue->VueFigure(&f)) {
            fv->Plume = 0xFF0000;
            fv->setCursor(Qt::SizeVerCursor);
        }
        RedessineRuche(f);
    }
    SourisSurFig(f);
}

void TmainForm::Directions(TOBox &box, TFigure &f, int Tag)
{
    TraceStep("3312D");
    if (Tag == 60 && (f.cTyp == 'D' || f.cTyp == 'G'))
        return;
    if (!f.Orientable())
        return;
    // The turn tells it itself.
    TEdition edition(box, TChamp::Dessin, &f);
    f.Tourner(Tag);
    edition.Garde();
}

// ---- Supers ---------------------------------------------------------------------------------

void TmainForm::renHausse1Click(TOBox &rucher, TFigure &ruche)
{
    TraceStep("3312F");
    TOBox *box = &rucher;
    TFigure *f = &ruche;
    Hote().Memo(f->DeCodeHausse(), 4);
    QString nom = f->listeHausses();
    if (!GetStr(QStringLiteral("nom de hausse à remplacer"), nom, QStringLiteral("Quel nom de hausse remplacer ?"))) {
        Hote().Memo(QString(), 255);
        return;
    }
    nom = nom.trimmed();
    const int n = nom.isEmpty() ? 0 : CountOccurrences(nom, f->Hausses);
    if (n == 0) {
        InfoBox(QStringLiteral("Le nom ") + Guillemets(nom) + QStringLiteral(" n'existe pas dans la liste des hausses de ")
                    + f->NomR + QStringLiteral("\r\rImpossible de continuer"),
                ibErreur);
        return;
    }
    if (n == 1) {
        QString nouveau;
        if (!GetStr(QStringLiteral("remplacer ") + Guillemets(nom), nouveau,
                    QStringLiteral("Indiquer le nouveau nom de hausse\r\rIl faudra sauvegarder le rucher\rpour valider cette modification")))
            return;
        const int i = f->Hausses.indexOf(nom);
        f->Hausses.replace(i, nom.size(), nouveau.trimmed());
        Hote().Memo(f->DeCodeHausse(), 4);
        box->Edite(f, TChamp::Hausses);
        return;
    }
    QString proposition;
    for (int i = 1; i <= n; ++i)
        proposition += QStringLiteral("H9.") + QString::number(i) + QLatin1Char(' ');
    if (!GetStr(QStringLiteral("remplacer ") + Guillemets(nom), proposition,
                Guillemets(nom) + QStringLiteral(" est utilisé ") + QString::number(n) + QStringLiteral(" fois dans les hausses de ")
                    + f->NomR + QStringLiteral("\r\r") + QStringLiteral("Indiquer dans l'odre les nouveaux nom de hausse séparés par\r")
                    + QStringLiteral("des espaces conformément à cet exemple"),
                QString(), 420))
        return;
    const QStringList mots = proposition.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Replaced from where the last replacement ended: a new name holding the old one is not
    // taken for a further occurrence.
    int depuis = 0;
    for (int i = 0; i < n; ++i) {
        if (i >= mots.size()) {
            // The replacements made stay: the apiary holds them and must be saved.
            box->Edite(f, TChamp::Hausses);
            InfoBox(QStringLiteral("Chaine de remplacement incomplète\r\rImpossible de continuer"), ibErreur);
            return;
        }
        const int j = f->Hausses.indexOf(nom, depuis);
        if (j < 0)
            break;
        f->Hausses.replace(j, nom.size(), mots[i]);
        depuis = j + int(mots[i].size());
    }
    Hote().Memo(f->DeCodeHausse(), 4);
    box->Edite(f, TChamp::Hausses);
}

// ---- Information boxes --------------------------------------------------------------------

void TmainForm::Particular1Click(const TFigure &ruche)
{
    const TFigure *f = &ruche;
    const std::uint8_t masque = std::uint8_t(~f->PropRuche[10]);
    QStringList lignes;
    for (int i = 0; i < 8; ++i)
        if (masque & (1u << i))
            lignes << QString::fromUtf8(kParticularites[i]);
    if (lignes.isEmpty())
        InfoBox(QStringLiteral("Acune particularité pour ") + f->NomR);
    else
        InfoBox(lignes.join(QLatin1Char('\r')), ibInformation, QStringLiteral("Particularités de ") + f->NomR);
}

void TmainForm::Anciensnoms1Click(const TFigure &ruche)
{
    const TFigure *f = &ruche;
    if (f->OldNames.trimmed().isEmpty())
        InfoBox(f->NomR + QStringLiteral(" n'a jamais été renommée"), ibAvertissement);
    else
        InfoBox(f->NomR + QStringLiteral(" s'est appelée ") + QString(f->OldNames).replace(QLatin1Char(','), QStringLiteral(" puis ")));
}

void TmainForm::DernierClick(const TFigure &ruche, int Tag, const QString &caption)
{
    const TFigure *f = &ruche;
    const QString texte = f->Visits.Last(std::uint8_t(Tag));
    if (texte.isEmpty())
        InfoBox(QStringLiteral("Aucun évènement n'a été trouvé.."));
    else
        InfoBox(texte, ibInformation, QStringLiteral(" dernier ") + QString(caption).remove(u'&').section(QLatin1Char('_'), 0, 0));
}

void TmainForm::ColorerRuche1Click(TOBox &box, TFigure &f)
{
    Repeindre1Click(box, f);
    SToDraw();
}

void TmainForm::SToDraw()
{
    if (Reglages.VoletExp == 0)
        return;
    ExploitTV->setEnabled(false);
    sPage = std::uint8_t(std::max(0, Classeur->ActivePageIndex()));
    DiffereAction(JobExploitTV, true);
}

// ---- Wiring -------------------------------------------------------------------------------

namespace {

// The cellar's content as a bubble on box's plan, beside the visit tree.
void MontreCave(TmainForm &fenetre, TOBox &box)
{
    const QString texte = TexteCave(Espace(), box);
    TOBoxVue *vue = texte.isEmpty() ? nullptr : TOBoxVue::VueDe(&box);
    if (!vue)
        return;
    QLabel *bulle = fenetre.BulLab;
    bulle->setParent(vue->viewport());
    bulle->setText(QString(texte).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    bulle->setWindowOpacity(Reglages.bulTranspar ? 0.8 : 1.0);
    bulle->setStyleSheet(QStringLiteral("QLabel { background: #FFFFE1; border: 1px solid gray; padding: 4px; }"));
    bulle->adjustSize();
    const QPoint treeLeft = vue->viewport()->mapFromGlobal(fenetre.TreePanel->mapToGlobal(QPoint(0, 0)));
    bulle->move(std::max(0, treeLeft.x() - bulle->width() - 40), std::max(0, vue->viewport()->height() - bulle->height() - 30));
    bulle->show();
    bulle->raise();
}

// A click on the cellar panel (or its picture).
class ClicCave : public TAuxiliaireFenetre {
public:
    using TAuxiliaireFenetre::TAuxiliaireFenetre;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonPress)
            Commandes::Execute(QStringLiteral("CavPanel"));
        return QObject::eventFilter(o, e);
    }
};

// The call's box and hive (those its rule was checked on), run through f; nothing without both.
TRoutine SurRuche(std::function<void(TOBox &, TFigure &, const TAppel &)> f)
{
    return [f = std::move(f)](const TAppel &a) {
        if (a.rucher && a.ruche && a.ruche->Box() == a.rucher)
            f(*a.rucher, *a.ruche, a);
    };
}

// The call's box, its hive and the hive a dynamic item names (its hint) in that box, run
// through f; nothing without all three.
TRoutine AvecRucheNommee(std::function<void(TOBox &, TFigure &courante, TFigure &nommee)> f)
{
    return [f = std::move(f)](const TAppel &a) {
        TFigure *nommee = a.rucher ? a.rucher->Ruches.GetByName(a.hint) : nullptr;
        if (a.ruche && a.ruche->Box() == a.rucher && nommee)
            f(*a.rucher, *a.ruche, *nommee);
    };
}

} // namespace

void TmainForm::LieOperations()
{
    using Commandes::Lie;
    // The operations name or rename a hive through the rename form.
    SetRenommeHandler([](TOBox &box, TFigure &f, const QString &titre) { return RenameForm().Go(0, box, f, titre); });
    Lie(QStringLiteral("bRucheClick"), [this](const TAppel &a) { bRucheClick(a.rucher, a.tag); });
    Lie(QStringLiteral("Enlever"),
        SurRuche([this](TOBox &box, TFigure &f, const TAppel &a) { Enlever(Espace(), *this, box, f, DestinationDuTag(a.tag)); }));
    Lie(QStringLiteral("Videretremiser1Click"),
        SurRuche([this](TOBox &box, TFigure &f, const TAppel &a) { SortColonie(Espace(), *this, box, f, a.tag); }));
    Lie(QStringLiteral("Reunir"), AvecRucheNommee([this](TOBox &box, TFigure &c, TFigure &f) { Reunir(Espace(), *this, box, c, f); }));
    Lie(QStringLiteral("Permuter"),
        AvecRucheNommee([this](TOBox &box, TFigure &c, TFigure &f) { Permuter(Espace(), *this, box, c, f); }));
    // Where the popup opened on the plan.
    Lie(QStringLiteral("PlacerIci"), [](const TAppel &a) {
        TOBox *box = a.rucher;
        TOBoxVue *vue = box ? TOBoxVue::VueDe(box) : nullptr;
        if (TFigure *f = vue ? box->Ruches.GetByName(a.hint) : nullptr)
            PlacerIci(*box, *f, QPoint(vue->Plan()->mx, vue->Plan()->my));
    });
    Lie(QStringLiteral("EnleverTout1Click"), [this](const TAppel &) { VideCamion(Espace(), *this); });
    Lie(QStringLiteral("renHausse1Click"), SurRuche([this](TOBox &box, TFigure &f, const TAppel &) { renHausse1Click(box, f); }));
    Lie(QStringLiteral("Orienter1Click"), SurRuche([this](TOBox &box, TFigure &f, const TAppel &) { Orienter1Click(box, f); }));
    Lie(QStringLiteral("Directions"), SurRuche([this](TOBox &box, TFigure &f, const TAppel &a) { Directions(box, f, a.tag); }));
    Lie(QStringLiteral("SymboleClick"), SurRuche([this](TOBox &box, TFigure &f, const TAppel &a) { SymboleClick(box, f, a.tag); }));
    Lie(QStringLiteral("Particular1Click"), SurRuche([this](TOBox &, TFigure &f, const TAppel &) { Particular1Click(f); }));
    Lie(QStringLiteral("Anciensnoms1Click"), SurRuche([this](TOBox &, TFigure &f, const TAppel &) { Anciensnoms1Click(f); }));
    Lie(QStringLiteral("DernierClick"), SurRuche([this](TOBox &, TFigure &f, const TAppel &a) {
        DernierClick(f, a.tag, a.ligne ? a.ligne->caption : QString());
    }));
    Lie(QStringLiteral("ColorerRuche1Click"), SurRuche([this](TOBox &box, TFigure &f, const TAppel &) { ColorerRuche1Click(box, f); }));
    // Saving, undo, compositions, dead colonies
    // The commands on the current tab's whole apiary (uEnregistrement.h).
    Lie(QStringLiteral("Defaire1Click"), [](const TAppel &a) {
        if (TOBox *box = a.rucher)
            Defaire(Espace(), *box);
    });
    Lie(QStringLiteral("Refaire1Click"), [](const TAppel &a) {
        if (TOBox *box = a.rucher)
            Refaire(Espace(), *box);
    });
    Lie(QStringLiteral("EnregistrersousRenommer1Click"), [this](const TAppel &a) {
        if (TOBox *box = a.rucher)
            EnregistreSousOuRenomme(Espace(), *this, *box, a.tag);
    });
    Lie(QStringLiteral("OldCompClick"), [this](const TAppel &a) {
        if (TOBox *box = a.rucher)
            OuvreAncienneComposition(Espace(), *this, *box, a.tag, a.hint);
    });
    Lie(QStringLiteral("OldEraseClick"), [](const TAppel &a) {
        if (TOBox *box = a.rucher)
            EffaceAncienneComposition(*box, a.tag, a.hint);
    });
    Lie(QStringLiteral("ColoniesmortesClick"), [this](const TAppel &a) {
        if (TOBox *box = a.rucher)
            OuvreColoniesMortes(Espace(), *this, *box, a.tag);
    });
    Lie(QStringLiteral("ColoniesMortesOuVendues1Click"), [](const TAppel &) { ListeEssaimsVendus(); });

    // The truck and cellar lists bring the hive chosen (the call's name) back into the call's
    // box; the truck panel's popup empties the truck.
    Lie(QStringLiteral("Replacer"), [this](const TAppel &a) {
        if (a.rucher)
            Replacer(Espace(), *this, *a.rucher, DestinationDuTag(a.tag), a.nom);
        ActPanel();
    });
    Lie(QStringLiteral("CavPanelClick"), [this](const TAppel &a) {
        if (a.rucher)
            MontreCave(*this, *a.rucher);
    });
    if (!property("operationsLiees").toBool()) {
        setProperty("operationsLiees", true);
        // The list's row acts on the tab shown as the user chooses.
        for (QComboBox *cb : {gboxCam, gboxCav}) {
            connect(cb, &QComboBox::activated, this, [cb](int i) {
                TAppel a;
                a.nom = cb->itemText(i);
                if (!Commandes::Execute(cb->objectName(), a))
                    cb->setEditText(QString::number(cb->count())); // the list shows its count again
            });
        }
        auto *clic = new ClicCave(*this);
        CavPanel->installEventFilter(clic);
        imgCav->installEventFilter(clic);
        CamPanel->setContextMenuPolicy(Qt::ActionsContextMenu);
        CamPanel->addAction(Commandes::Action(QStringLiteral("Enlevertout1"), this));
    }
}
