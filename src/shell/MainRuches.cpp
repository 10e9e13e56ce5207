// The main window's hive operations: placing, removing (truck, cellar, workshop, destroyed,
// moved away) with the record of a dead or sold colony, merging, swapping, bringing back from
// the truck or the cellar, turning, symbols, super names and the information boxes.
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

const QString kMortes = QStringLiteral("Mortes");

QString Guillemets(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// The truck (1) or the cellar (2) folder.
QString DossierCamCav(int ou)
{
    return DossierDonnees + (ou == 1 ? QStringLiteral("Camion/") : QStringLiteral("Cave/"));
}

// The ".Rue" file of hive nom there, by its real name whatever its case; empty when none.
QString FichierRue(int ou, const QString &nom)
{
    const QDir d(DossierCamCav(ou));
    const QString cherche = nom + QStringLiteral(".Rue");
    for (const QString &n : d.entryList(QDir::Files, QDir::Name))
        if (n.compare(cherche, Qt::CaseInsensitive) == 0)
            return d.filePath(n);
    return QString();
}

// The hive's visit of date d (a new one when none) with texte added to its remark; True when
// the visit was new.
bool AjouteRemarque(TFigure &f, std::uint16_t d, const QString &texte)
{
    TVisite v;
    const bool nouvelle = f.Visits.vGet(d, v) == AucunIndex;
    v.Rem += texte;
    f.Visits.vSet(d, v);
    return nouvelle;
}

// A queen is there: states above 4 are none (cell, orphan, drone-laying...).
bool AReine(const TFigure &f) { return f.Reine[3] <= 4; }

const char *const kParticularites[] = {"couvre-cadres transparent", "corps plastique", "fond plastique", "fond ventilé",
                                       "isolation renforcée", "sur balance", "toit chalet", "demie biruche"};

} // namespace

// ---- Placing ------------------------------------------------------------------------------

void TmainForm::bRucheClick(int Tag)
{
    TraceStep("33120");
    if (!RucherCourant) {
        if (InfoBox(QStringLiteral("Aucun rucher n'a été défini ou chargé..\r\rEn créer un maintenat ?"), ibOuiNon) != mrOui)
            return;
        if (!NewRR(Espace(), *this) || !RucherCourant)
            return;
    }
    TOBox *box = RucherCourant;
    TOBoxVue *vue = TOBoxVue::VueDe(box);
    if (!vue)
        return;
    const char genre = TypeRucheCode(Tag);
    box->_do();
    TFigure *f = vue->NouvelleFigure(genre);
    if (!f)
        return;
    if (genre == 'N') {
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
            Enlever(2);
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

// ---- Removing -----------------------------------------------------------------------------

std::uint16_t TmainForm::Enleve(TFigure *F, std::uint8_t Ou, const QString &pourquoi, bool *enleve, bool integrer)
{
    TraceStep("33121");
    if (enleve)
        *enleve = false;
    if (!F || !F->Box() || LectureSeule(true))
        return 0;
    TOBox &box = *F->Box();
    // A dead colony is not removed a second time (its tab is closed by the record below).
    if (box.rrSorte == rrMortes) {
        box.NoModif();
        return 0;
    }
    box.NewStruct = true;
    const char action = Ou == 0 ? 'd' : (Ou == 1 || Ou == 2 || Ou == 4 || Ou == 5) ? 'x' : Ou == 3 ? 'r' : 'e';
    const QString nom = F->NomR;

    // The truck or cellar file first: the hive leaves the plan only once it is written.
    if (Ou == 1 || Ou == 2) {
        if (!NomDeFichierSur(nom)) {
            InfoBox(QStringLiteral("Le nom de ruche ") + Guillemets(nom) + QStringLiteral(" ne peut pas devenir un nom de fichier.\r")
                        + QStringLiteral("La renommer d'abord."),
                    ibErreur);
            return 0;
        }
        QDir().mkpath(DossierCamCav(Ou));
        QString fichier = FichierRue(Ou, nom);
        if (!fichier.isEmpty()) {
            if (InfoBox(QStringLiteral("Le fichier\r") + Guillemets(QDir::toNativeSeparators(fichier))
                            + QStringLiteral("\rexiste déjà. Le remplacer par ") + nom + QStringLiteral(" ?"),
                        ibOuiNon)
                != mrOui)
                return 0;
        } else {
            fichier = DossierCamCav(Ou) + nom + QStringLiteral(".Rue");
        }
        // Each removal is one undo step, taken before the hive's visit says where it went.
        box._do();
        const TVisiStack visites = F->Visits;
        if (const QString t = integrer ? IntegreDansVisite(box, *F, Ou, 4) : QString(); !t.isEmpty())
            Status(t);
        Reglages.VersCamCav = VersionFormat;
        if (!box.SaveToFile(fichier, F)) {
            // Not on the truck: its visit does not say so either.
            F->Visits = visites;
            return 0;
        }
        QFile ecrit(fichier);
        box.Sorties.push_back({nom, fichier, ecrit.open(QIODevice::ReadOnly) ? ecrit.readAll() : QByteArray()});
    }

    std::uint16_t date = 0;
    if (box.rrSorte != rrAtelier && (Ou == 0 || Ou == 3 || Ou == 5)) {
        QString verbe = QStringLiteral("destruction");
        QString raison = QStringLiteral("Mauvais état");
        if (Ou == 3) {
            verbe = QStringLiteral("remisage");
            if (pourquoi != QStringLiteral("vide"))
                raison = QStringLiteral("Essaim");
            else if (F->cTyp == 'D' || F->cTyp == 'G')
                raison = QStringLiteral("Demie biruche");
            else if (F->cTyp == 'N')
                raison = QStringLiteral("Nucleus");
            else if (F->cTyp == 'T')
                raison = QStringLiteral("Ruchette");
            else
                raison = QStringLiteral("Ruche");
            raison += QLatin1Char(' ') + pourquoi;
        }
        if (pourquoi.contains(QStringLiteral("réuni")))
            verbe = QStringLiteral("réunion et ") + verbe;
        QString reponse = TodayPackedText(0) + QLatin1Char(' ') + raison;
        const bool ok = GetStr(QStringLiteral("Commenter le retrait de ") + nom, reponse,
                               QStringLiteral("Indiquer la date de ") + verbe + QStringLiteral(" de ") + nom
                                   + QStringLiteral("\r") + QStringLiteral("puis la raison de cette action."));
        reponse = reponse.trimmed();
        const QString premier = reponse.section(QLatin1Char(' '), 0, 0);
        date = ok ? TextToPackedDate(premier) : 0;
        if (!ok || !IsValidPackedDate(date, true))
            return 0;
        const QString reste = reponse.section(QLatin1Char(' '), 1).trimmed();

        // A stale dead-colonies tab goes first (its own question when it holds changes), so the
        // file read below is the last one written; kept open, it stops the removal.
        if (!ActMortes(Espace(), *this, RucherCourant))
            return 0;
        const QString fichier = CheminRucher(box.Nom) + kMortes;
        TOBox mortes;
        mortes.rrSorte = rrMortes;
        mortes.Nom = box.Nom;
        mortes.DirNam = box.Nom;
        const QString existant = FindNoCase(fichier);
        if (QFileInfo(existant).isFile() && mortes.ChargeDiscret(existant) != TLecture::Reussie) {
            InfoBox(QStringLiteral("Le fichier des colonies mortes\r") + Guillemets(QDir::toNativeSeparators(existant))
                        + QStringLiteral("\rn'a pas pu être lu en entier.\r\r") + nom
                        + QStringLiteral(" reste dans le rucher."),
                    ibErreur);
            return 0;
        }
        box._do();
        // The remark goes with the colony; it is taken back if the record cannot be written.
        const TVisiStack visites = F->Visits;
        const TDateStack dates = box.DatesVisit;
        AjouteRemarque(*F, date, QStringLiteral("²") + verbe + QStringLiteral(" car : ") + reste);
        QByteArray ms;
        box.PackRuche(ms, *F);
        if (TFigure *copie = mortes.UnPackRuche(ms, 0, VersionFormat)) {
            mortes.AddDates(*copie);
        }
        mortes.Ruches.Ranger();
        // Not written: the colony stays in its apiary, nothing of it is lost.
        if (!mortes.SaveToFile(QFileInfo(existant).isFile() ? existant : fichier)) {
            F->Visits = visites;
            box.DatesVisit = dates;
            return 0;
        }
    }

    // The dead-colony record took its own snapshot (date set); the other removals take one here.
    if (Ou != 1 && Ou != 2 && date == 0)
        box._do();
    box.Modif.Place(DateCourante, nom, action);
    box.RetireDatesAbsentes(*F);
    if (box.Courante() == F)
        Espace().Courante(box, nullptr);
    box.LibereFigure(F);
    box.Modified = true;
    if (enleve)
        *enleve = true;
    RedessineRucher(box);
    TraiteMessages();
    ActPanel();
    return date;
}

void TmainForm::Enlever(int Tag)
{
    TraceStep("33122");
    if (!RucherCourant || !RucheCourante)
        return;
    if (Enleve(RucheCourante, std::uint8_t(Tag), QStringLiteral("vide")) != 0)
        SToDraw();
}

std::uint16_t TmainForm::ViderEtRemiser(TFigure *F, int action)
{
    TraceStep("33123");
    if (!F || !F->Box() || !F->Box()->FcourOk(false))
        return 0;
    const std::uint32_t couleur = F->ColRuche;
    QByteArray ms;
    F->Box()->PackRuche(ms, *F);
    QString raison = QStringLiteral("vide");
    if (action == 1)
        raison = QStringLiteral("vendu à Mr ");
    else if (action == 7 && RucheCourante && RucheCourante != F)
        raison = QStringLiteral("réuni avec ") + RucheCourante->NomR;
    const std::uint16_t date = Enleve(F, 3, raison);
    if (date == 0)
        return 0;
    Charge(Espace(), *this, QString(), QStringLiteral("Contenu"), 0, false);
    TOBox *atelier = Espace().Trouve(QStringLiteral("Atelier"));
    if (!atelier || atelier->rrSorte != rrAtelier)
        return date;
    if (TFigure *g = atelier->UnPackRuche(ms, 0, VersionFormat)) {
        g->reSet(255);
        g->ColRuche = couleur;
        atelier->Modified = true;
        RedessineRucher(*atelier);
    }
    return date;
}

void TmainForm::Videretremiser1Click(int Tag)
{
    if (RucheCourante && ViderEtRemiser(RucheCourante, Tag) != 0)
        SToDraw();
}

void TmainForm::Reunir(TFigure *F)
{
    TraceStep("33124");
    TFigure *C = RucheCourante;
    TOBox *box = RucherCourant;
    if (!C || !F || C == F || !box || F->Box() != box)
        return;
    box->_do();
    const QString nc = C->NomR, nf = F->NomR;
    int etat = 0;
    QString msg;
    if (!AReine(*C) || !AReine(*F)) {
        if (AReine(*C)) {
            etat = 0;
            msg = nc + QStringLiteral(" garde sa reine");
        } else if (AReine(*F)) {
            etat = 1;
            msg = nc + QStringLiteral(" récupère la reine de ") + nf;
        } else {
            etat = 4;
            msg = QStringLiteral("Pas de reine dans ") + nc;
        }
    } else {
        const QString titre = QCoreApplication::applicationName();
        const TChoix &c = Choisir(QStringLiteral("Quelle reine conserver ?\r\rSi vous conservez les deux,\rle résultat est aléatoire..\r")
                                      + titre + QStringLiteral(" retiendra la plus jeune."),
                                  QStringLiteral("Celle de ") + nc + QStringLiteral("|Celle de ") + nf
                                      + QStringLiteral("|Les deux|Abandonner|"),
                                  false, QStringLiteral("Choisir la rubrique désirée"));
        // The box closed without a click cancels, whatever an earlier box answered.
        etat = c.Clic && c.Quoi <= 2 ? c.Quoi : 3;
    }
    if (etat == 3)
        return;
    // The queen kept, applied only once the merged-away hive's record is answered.
    std::optional<Tr> reine;
    if (etat == 1)
        reine = F->Reine;
    else if (etat == 2) {
        const PackedDate neeC = C->Reine[0] & 0x7FFF, neeF = F->Reine[0] & 0x7FFF;
        const bool plusJeune = IsValidPackedDate(neeF) && neeF > neeC;
        if (plusJeune)
            reine = F->Reine;
        msg += QStringLiteral("La reine de ") + (plusJeune ? nf : nc) + QStringLiteral(" a été conservée (née le ")
               + PackedDateToText((plusJeune ? F->Reine[0] : C->Reine[0]) & 0x7FFF, 0, QLatin1Char('/')) + QStringLiteral(").\r");
    }
    const std::uint16_t date = ViderEtRemiser(F, 7);
    if (date == 0) {
        InfoBox(QStringLiteral("Erreur de date\r\r\rImpossible de continuer"), ibErreur);
        return;
    }
    if (reine)
        C->Reine = *reine;
    WaitPumping(1000);
    if (!Espace().Ouverte(box))
        return;
    Espace().Montre(*box);
    Espace().Courante(*box, C);
    if (InfoBox(QStringLiteral("Intégrer cette réunion dans\rune visite du ") + WeekdayDateText(date, 2, QLatin1Char('/'), false, 0)
                    + QStringLiteral(" ?"),
                ibOuiNon)
        == mrOui) {
        QString rem = QStringLiteral("²Réunion de ") + nc + QStringLiteral(" avec ") + nf + QStringLiteral("²");
        if (etat == 0)
            rem += nc + QStringLiteral(" garde sa reine");
        else if (etat == 1)
            rem += QStringLiteral("Reine remplacée par celle de ") + nf;
        const bool nouvelle = AjouteRemarque(*C, date, rem);
        box->Modified = true;
        Status(QStringLiteral("Visite de ") + Guillemets(nc) + QLatin1Char(' ')
               + (nouvelle ? QStringLiteral("créée") : QStringLiteral("modifiée")));
    }
    if (!msg.isEmpty())
        InfoBox(msg, msg.contains(QStringLiteral("Pas")) ? ibAvertissement : ibInformation);
    SToDraw();
}

void TmainForm::Permuter(TFigure *F)
{
    TraceStep("33125");
    TFigure *C = RucheCourante;
    TOBox *box = RucherCourant;
    if (!C || !F || C == F || !box || F->Box() != box)
        return;
    box->_do();
    std::swap(C->Left, F->Left);
    std::swap(C->Top, F->Top);
    Espace().Courante(*box, F);
    box->Modified = true;
    RedessineRucher(*box);
    SToDraw();
}

// ---- Truck and cellar ---------------------------------------------------------------------

bool TmainForm::Replacer(int Tag, const QString &nom, std::uint16_t dateVisite)
{
    TraceStep("33126");
    TOBox *box = RucherCourant;
    if (!box || box->rrSorte == rrMortes || box->rrSorte == rrAnnee || box->Nom.contains(QStringLiteral("Morte"))) {
        InfoBox(QStringLiteral("Impossible de placer une colonie ici.\r\rPour déclarer une ruche morte, la visiter et\r")
                    + QStringLiteral("  - Onglet Abeilles, boite Population / Aucune abeille\rou\r")
                    + QStringLiteral("  - Onglet Ruche, boite Hivernage / Mort constatée..."),
                ibErreur);
        return false;
    }
    if (box->rrSorte == rrAtelier
        && InfoBox(QStringLiteral("Une fois placée à l'atelier,\rl'historique de cette ruche sera perdu..\r\rContinuer ?"),
                   ibOuiNon)
               != mrOui)
        return false;
    const QString fichier = FichierRue(Tag, nom.trimmed());
    if (fichier.isEmpty()) {
        InfoBox(QStringLiteral("La ruche ") + Guillemets(nom) + QStringLiteral(" n'a pas été trouvée dans ")
                    + (Tag == 1 ? QStringLiteral("le camion.") : QStringLiteral("la cave.")),
                ibErreur);
        ActPanel();
        return false;
    }
    // Already brought into an open tab that is not saved yet: the file stays until then, and
    // a second copy of the colony must not come out of it.
    for (TOBox *b : Espace().Boxes())
        for (const TOBox::TEntree &e : b->Entrees)
            if (e.fichier == fichier && b->Ruches.GetByName(e.nom)) {
                InfoBox(QStringLiteral("La ruche ") + Guillemets(e.nom) + QStringLiteral(" est déjà placée dans ")
                            + Guillemets(b->Nom) + QStringLiteral(".\rEnregistrer ce rucher pour la retirer ")
                            + (Tag == 1 ? QStringLiteral("du camion.") : QStringLiteral("de la cave.")),
                        ibAvertissement);
                return false;
            }
    if (box->Figures().size() >= std::size_t(MaxRuchesParRucher)) {
        InfoBox(QStringLiteral("Un rucher ne peut contenir plus de 255 ruches.\r\r") + Guillemets(nom.trimmed())
                    + QStringLiteral(" reste ") + (Tag == 1 ? QStringLiteral("sur le camion.") : QStringLiteral("en cave.")),
                ibAvertissement);
        return false;
    }
    box->NewStruct = true;
    // One undo step: Z takes the hive back to the truck, whose file is still there.
    box->_do();
    if (box->LoadFromFile(fichier, std::uint8_t(Tag), Reglages.VersCamCav) != TLecture::Reussie) {
        InfoBox(QStringLiteral("Le fichier\r") + Guillemets(QDir::toNativeSeparators(fichier))
                    + QStringLiteral("\rn'a pas pu être lu : la ruche reste ") + (Tag == 1 ? QStringLiteral("sur le camion.") : QStringLiteral("en cave.")),
                ibErreur);
        return false;
    }
    TFigure *f = RucheCourante;
    box->Modified = true;
    const bool homonyme = std::any_of(box->Ruches.Items.begin(), box->Ruches.Items.end(),
                                      [f](const TFigure *g) { return g != f && g->NomR == f->NomR; });
    if (homonyme && !RenameHive(f->NomR, box->Nom)) {
        // Never two hives of one name in an apiary: it stays on the truck, whose file is untouched.
        if (box->Courante() == f)
            Espace().Courante(*box, nullptr);
        box->LibereFigure(f);
        RedessineRucher(*box);
        ActPanel();
        SToDraw();
        return false;
    }
    box->Modif.Place(DateCourante, f->NomR, 'm');
    box->Ruches.Delete(f);
    box->Ruches.PlaceEnOrdre(f);
    if (dateVisite != 0) {
        TVisite v;
        if (f->Visits.vGet(dateVisite, v) == AucunIndex) {
            v.Clear(true);
            v.VisData.dw[dwDate] = dateVisite;
        }
        v.VisData.db[dbMouv] = 6;
        f->Visits.vSet(dateVisite, v);
    } else if (const QString t = IntegreDansVisite(*box, *f, std::uint8_t(Tag), 6); !t.isEmpty()) {
        Status(t);
    }
    if (box->rrSorte == rrAtelier) {
        f->Visits.Clear();
        box->DatesVisit.Clear();
    } else {
        box->AddDates(*f);
    }
    // The file goes once the box is written with the hive in it: a "Non" at the save question
    // or a crash leaves the colony on the truck.
    box->Entrees.push_back({f->NomR, fichier});
    Wait::Pause(50);
    RedessineRucher(*box);
    ActPanel();
    SToDraw();
    return true;
}

void TmainForm::EnleverTout1Click()
{
    TraceStep("33127");
    if (InfoBox(QStringLiteral("Attention: pas de retour arrière possible.\rLe chargement du camion sera perdu...\r\rContinuer ?"),
                ibOuiNon)
        != mrOui)
        return;
    const QDir d(DossierCamCav(1));
    for (const QString &n : d.entryList(QDir::Files, QDir::Name))
        QFile::remove(d.filePath(n));
    ActPanel();
}

void TmainForm::CavPanelClick()
{
    TraceStep("33128");
    if (!RucherCourant)
        return;
    TOBox &box = *RucherCourant;
    TFigure *avant = box.Courante();
    const QString texte = box.InfoCave(0);
    Espace().Courante(box, avant);
    if (texte.isEmpty() || RucherCourant->rrSorte == rrAnnee)
        return;
    TOBoxVue *vue = TOBoxVue::VueDe(RucherCourant);
    if (!vue)
        return;
    BulLab->setParent(vue->viewport());
    BulLab->setText(QString(texte).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    BulLab->setWindowOpacity(Reglages.bulTranspar ? 0.8 : 1.0);
    BulLab->setStyleSheet(QStringLiteral("QLabel { background: #FFFFE1; border: 1px solid gray; padding: 4px; }"));
    BulLab->adjustSize();
    const QPoint treeLeft = vue->viewport()->mapFromGlobal(TreePanel->mapToGlobal(QPoint(0, 0)));
    BulLab->move(std::max(0, treeLeft.x() - BulLab->width() - 40),
                 std::max(0, vue->viewport()->height() - BulLab->height() - 30));
    BulLab->show();
    BulLab->raise();
}

bool TmainForm::RenameHive(const QString &Ru, const QString &Rr)
{
    TraceStep("33129");
    InfoBox(Ru + QStringLiteral(" existe déjà dans le rucher ") + Guillemets(Rr) + QStringLiteral("..\r")
                + QStringLiteral("Il faut renommer cette ruche apportée."),
            ibAvertissement);
    if (!RucheCourante || !RucheCourante->Box())
        return false;
    const bool fait = RenameForm().Go(0, *RucheCourante->Box(), *RucheCourante, QStringLiteral("Renommer ") + Ru);
    SToDraw();
    return fait;
}

void TmainForm::RucheDesignee(TFigure &f, bool aNommer)
{
    if (!aNommer)
        SyntheseSuit(f);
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

void TmainForm::SymboleClick(int Tag)
{
    TraceStep("3312B");
    TOBox *box = RucherCourant;
    TFigure *f = RucheCourante;
    if (!box || !f)
        return;
    box->_do();
    f->cTyp = TypeRucheCode(Tag);
    f->SetDessin(f->cTyp);
    box->Modified = true;
    RedessineRucher(*box);
    SToDraw();
    // Asked only when the properties form can open.
    const TLigneCommande *proprietes = Commandes::Ligne(QStringLiteral("Voirdfinir1"));
    if (!proprietes || !Commandes::Construite(proprietes->commande))
        return;
    WaitPumping(1000);
    if (InfoBox(QStringLiteral("Changer d'autres propriétés ?"), ibOuiNon) == mrOui)
        Commandes::Enchaine(proprietes->objet);
}

void TmainForm::Orienter1Click()
{
    TraceStep("3312C");
    TOBox *box = RucherCourant;
    TFigure *f = RucheCourante;
    if (!box || !f)
        return;
    box->_do();
    if (!f->Orientable())
        return;
    if (TOBoxVue *vue = TOBoxVue::VueDe(box)) {
        if (TFigureVue *fv = vue->VueFigure(f)) {
            fv->Plume = 0xFF0000;
            fv->setCursor(Qt::SizeVerCursor);
        }
        RedessineRuche(*f);
    }
    SourisSurFig(*f);
}

void TmainForm::Directions(int Tag)
{
    TraceStep("3312D");
    TOBox *box = RucherCourant;
    TFigure *f = RucheCourante;
    if (!box || !f)
        return;
    if (Tag == 60 && (f->cTyp == 'D' || f->cTyp == 'G'))
        return;
    if (!f->Orientable())
        return;
    box->_do();
    f->Tourner(Tag);
    RedessineRucher(*box);
}

void TmainForm::PlacerIci(TFigure *F)
{
    TraceStep("3312E");
    TOBox *box = RucherCourant;
    TOBoxVue *vue = box ? TOBoxVue::VueDe(box) : nullptr;
    if (!F || !vue || F->Box() != box)
        return;
    box->_do();
    F->Left = std::max(0, vue->Plan()->mx - 37);
    F->Top = std::max(0, vue->Plan()->my - 37);
    box->Modified = true;
    RedessineRucher(*box);
}

// ---- Supers ---------------------------------------------------------------------------------

void TmainForm::renHausse1Click()
{
    TraceStep("3312F");
    TOBox *box = RucherCourant;
    TFigure *f = RucheCourante;
    if (!box || !f)
        return;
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
        box->Modified = true;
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
            box->Modified = true;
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
    box->Modified = true;
}

// ---- Information boxes --------------------------------------------------------------------

void TmainForm::Particular1Click()
{
    TFigure *f = RucheCourante;
    if (!f)
        return;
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

void TmainForm::Anciensnoms1Click()
{
    TFigure *f = RucheCourante;
    if (!f)
        return;
    if (f->OldNames.trimmed().isEmpty())
        InfoBox(f->NomR + QStringLiteral(" n'a jamais été renommée"), ibAvertissement);
    else
        InfoBox(f->NomR + QStringLiteral(" s'est appelée ") + QString(f->OldNames).replace(QLatin1Char(','), QStringLiteral(" puis ")));
}

void TmainForm::DernierClick(int Tag, const QString &caption)
{
    TFigure *f = RucheCourante;
    if (!f)
        return;
    const QString texte = f->Visits.Last(std::uint8_t(Tag));
    if (texte.isEmpty())
        InfoBox(QStringLiteral("Aucun évènement n'a été trouvé.."));
    else
        InfoBox(texte, ibInformation, QStringLiteral(" dernier ") + QString(caption).remove(u'&').section(QLatin1Char('_'), 0, 0));
}

void TmainForm::ColorerRuche1Click()
{
    Repeindre1Click();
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

// A click on the cellar panel (or its picture).
class ClicCave : public TAuxiliaireFenetre {
public:
    using TAuxiliaireFenetre::TAuxiliaireFenetre;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonPress)
            Commandes::Execute([this] { m_f.CavPanelClick(); });
        return QObject::eventFilter(o, e);
    }
};

// The hive a dynamic item names (its hint) in the current box.
TFigure *RucheNommee(const TAppel &a)
{
    return RucherCourant ? RucherCourant->Ruches.GetByName(a.hint) : nullptr;
}

} // namespace

void TmainForm::LieOperations()
{
    using Commandes::Lie;
    Lie(QStringLiteral("bRucheClick"), [this](const TAppel &a) { bRucheClick(a.tag); });
    Lie(QStringLiteral("Enlever"), [this](const TAppel &a) { Enlever(a.tag); });
    Lie(QStringLiteral("Videretremiser1Click"), [this](const TAppel &a) { Videretremiser1Click(a.tag); });
    Lie(QStringLiteral("Reunir"), [this](const TAppel &a) { Reunir(RucheNommee(a)); });
    Lie(QStringLiteral("Permuter"), [this](const TAppel &a) { Permuter(RucheNommee(a)); });
    Lie(QStringLiteral("PlacerIci"), [this](const TAppel &a) { PlacerIci(RucheNommee(a)); });
    Lie(QStringLiteral("EnleverTout1Click"), [this](const TAppel &) { EnleverTout1Click(); });
    Lie(QStringLiteral("renHausse1Click"), [this](const TAppel &) { renHausse1Click(); });
    Lie(QStringLiteral("Orienter1Click"), [this](const TAppel &) { Orienter1Click(); });
    Lie(QStringLiteral("Directions"), [this](const TAppel &a) { Directions(a.tag); });
    Lie(QStringLiteral("SymboleClick"), [this](const TAppel &a) { SymboleClick(a.tag); });
    Lie(QStringLiteral("Particular1Click"), [this](const TAppel &) { Particular1Click(); });
    Lie(QStringLiteral("Anciensnoms1Click"), [this](const TAppel &) { Anciensnoms1Click(); });
    Lie(QStringLiteral("DernierClick"), [this](const TAppel &a) {
        DernierClick(a.tag, a.ligne ? a.ligne->caption : QString());
    });
    Lie(QStringLiteral("ColorerRuche1Click"), [this](const TAppel &) { ColorerRuche1Click(); });
    // Saving, undo, compositions, dead colonies
    // The commands on the current tab's whole apiary (uEnregistrement.h).
    Lie(QStringLiteral("Defaire1Click"), [this](const TAppel &) {
        if (TOBox *box = RucherCourant) {
            Defaire1Click(*this, *box);
            Commandes::MiseAJour();
        }
    });
    Lie(QStringLiteral("Refaire1Click"), [this](const TAppel &) {
        if (TOBox *box = RucherCourant) {
            Refaire1Click(*this, *box);
            Commandes::MiseAJour();
        }
    });
    Lie(QStringLiteral("EnregistrersousRenommer1Click"), [this](const TAppel &a) {
        if (TOBox *box = RucherCourant)
            EnregistrersousRenommer1Click(Espace(), *this, *box, a.tag);
    });
    Lie(QStringLiteral("OldCompClick"), [this](const TAppel &a) {
        if (TOBox *box = RucherCourant)
            OldCompClick(Espace(), *this, *box, a.tag, a.hint);
    });
    Lie(QStringLiteral("OldEraseClick"), [](const TAppel &a) {
        if (TOBox *box = RucherCourant)
            OldEraseClick(*box, a.tag, a.hint);
    });
    Lie(QStringLiteral("ColoniesmortesClick"), [this](const TAppel &a) {
        if (TOBox *box = RucherCourant)
            ColoniesmortesClick(Espace(), *this, *box, a.tag);
    });
    Lie(QStringLiteral("ColoniesMortesOuVendues1Click"), [](const TAppel &) { ListeEssaimsVendus(); });

    // The truck and cellar lists bring a hive back; the truck panel's popup empties it.
    if (!property("operationsLiees").toBool()) {
        setProperty("operationsLiees", true);
        for (QComboBox *cb : {gboxCam, gboxCav}) {
            const int tag = cb == gboxCam ? 1 : 2;
            connect(cb, &QComboBox::activated, this, [this, cb, tag](int i) {
                const QString nom = cb->itemText(i);
                Commandes::Execute([this, tag, nom] {
                    Replacer(tag, nom);
                    ActPanel();
                });
            });
        }
        auto *clic = new ClicCave(*this);
        CavPanel->installEventFilter(clic);
        imgCav->installEventFilter(clic);
        CamPanel->setContextMenuPolicy(Qt::ActionsContextMenu);
        CamPanel->addAction(Commandes::Action(QStringLiteral("Enlevertout1"), this));
    }
}
