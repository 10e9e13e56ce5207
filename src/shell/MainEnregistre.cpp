// The main window's commands on whole apiary files besides saving: undo and redo, saving
// under another name and renaming, the archived compositions and the dead colonies.
#include "MainUnit.h"

#include "uEspaceCourant.h"
#include "PageExtControl.h"
#include "uApiBox.h"
#include "uApiFichier.h"
#include "uCommandes.h"
#include "uCouleurs.h"
#include "uDatesOutils.h"
#include "uDialogues.h"
#include "uFichiersOutils.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uRucherParcours.h"
#include "uMenus.h"
#include "uTraceur.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtGui/QPixmap>
#include <QtWidgets/QMenu>

namespace {

const QString kMortes = QStringLiteral("Mortes");

QString Guillemets(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// The apiary a box belongs to: a dead-colonies box bears the name "Mortes".
QString NomRucher(const TOBox &box) { return box.rrSorte == rrMortes && !box.DirNam.isEmpty() ? box.DirNam : box.Nom; }

// The archived compositions of folder d: files without extension starting with "du " or "-le".
QStringList Compositions(const QString &d, bool duSeulement)
{
    QStringList out;
    for (const QString &n : QDir(d).entryList(QDir::Files, QDir::Name)) {
        if (!QFileInfo(n).suffix().isEmpty())
            continue;
        if (n.startsWith(QStringLiteral("du ")) || (!duSeulement && n.startsWith(QStringLiteral("-le"))))
            out << n;
    }
    return out;
}

} // namespace

// ---- Undo ---------------------------------------------------------------------------------

namespace {

QStringList NomsDesRuches(const TOBox &box)
{
    QStringList noms;
    for (const TFigure *f : box.Ruches.Items)
        noms << f->NomR;
    return noms;
}

// A hive sent to the truck or the cellar is in one place only, whichever way the undo ring
// goes: back on the plan its file goes (its bytes kept), off the plan again it is written back.
// False when a hive undone back to the plan has meanwhile left the truck for another apiary.
bool SuitSorties(TOBox &box, const QStringList &avant, QString &ailleurs)
{
    const QStringList apres = NomsDesRuches(box);
    for (TOBox::TSortie &s : box.Sorties) {
        if (!avant.contains(s.nom) && apres.contains(s.nom)) {
            if (!QFileInfo::exists(s.fichier)) {
                ailleurs = s.nom;
                return false;
            }
            QFile::remove(s.fichier);
        } else if (avant.contains(s.nom) && !apres.contains(s.nom) && !s.octets.isEmpty()
                   && !QFileInfo::exists(s.fichier)) {
            QFile f(s.fichier);
            if (f.open(QIODevice::WriteOnly))
                f.write(s.octets);
        }
    }
    return true;
}

} // namespace

void TmainForm::Defaire1Click()
{
    TraceStep("33130");
    if (!RucherCourant)
        return;
    TOBox &box = *RucherCourant;
    const QStringList avant = NomsDesRuches(box);
    box.Undo();
    QString ailleurs;
    if (!SuitSorties(box, avant, ailleurs)) {
        box.Redo();
        InfoBox(Guillemets(ailleurs) + QStringLiteral(" a quitté le camion ou la cave depuis ce retrait :\r")
                    + QStringLiteral("impossible de le défaire."),
                ibAvertissement);
    }
    ActPanel();
    Commandes::MiseAJour();
}

void TmainForm::Refaire1Click()
{
    TraceStep("33131");
    if (!RucherCourant)
        return;
    TOBox &box = *RucherCourant;
    const QStringList avant = NomsDesRuches(box);
    box.Redo();
    QString ailleurs;
    SuitSorties(box, avant, ailleurs);
    ActPanel();
    Commandes::MiseAJour();
}

// ---- Save as and rename -------------------------------------------------------------------

void TmainForm::EnregistrersousRenommer1Click(int Tag)
{
    TraceStep("33132");
    TOBox *box = RucherCourant;
    if (!box || box->rrSorte == rrAtelier || box->rrSorte == rrMortes)
        return;
    const bool renommer = Tag == 2;
    const QString ancien = box->Nom;
    QString nom = renommer ? ancien : QString();
    if (!NommeRucher(nom))
        return;
    if (!NomDeFichierSur(nom)) {
        InfoBox(QStringLiteral("Le nom de rucher ") + Guillemets(nom) + QStringLiteral(" n'est pas utilisable."), ibErreur);
        return;
    }
    if (renommer && nom == ancien)
        return;
    // Two tabs never write one file.
    if (TOBox *autre = Espace().AutreEcrivain(box, nom)) {
        InfoBox(QStringLiteral("Le rucher ") + Guillemets(nom) + QStringLiteral(" est ouvert dans l'onglet ")
                    + Guillemets(Espace().Caption(autre)) + QStringLiteral(".\rFermer cet onglet d'abord."),
                ibAvertissement);
        return;
    }
    if (QFileInfo::exists(CheminRucher(nom) + QStringLiteral("Actuel"))
        && InfoBox(QStringLiteral("Le rucher ") + Guillemets(nom) + QStringLiteral("\r")
                       + QStringLiteral("existe déjà. Voulez-vous le remplacer ?"),
                   ibOuiNon)
               != mrOui) {
        TraiteMessages();
        DiffereAction(JobRedessin, true);
        return;
    }
    if (!renommer) {
        box->Nom = nom.left(128);
        Espace().ChangeCaption(*box, box->Nom);
        QDir().mkpath(CheminRucher(box->Nom));
        box->Modified = true;
        Espace().Enregistrer(*box);
    } else {
        const QString de = QDir::cleanPath(CheminRucher(ancien));
        const QString vers = QDir::cleanPath(CheminRucher(nom));
        // Never merged into another apiary's folder: the move only goes to a free name.
        const bool bouge = QDir().rename(de, vers);
        if (!bouge) {
            InfoBox(QStringLiteral("Impossible de renommer le dossier\r") + QDir::toNativeSeparators(de) + QStringLiteral("\r\r")
                        + QStringLiteral("Opération annulée.."),
                    ibErreur);
        } else {
            box->Nom = nom.left(128);
            box->DirNam = box->Nom;
            Espace().ChangeCaption(*box, box->Nom);
            box->Modified = true;
            // The other tabs of this season's apiary (its dead colonies, its archives) write
            // into the folder that moved: they follow it.
            for (TOBox *b : Espace().Boxes()) {
                if (b == box || NomRucher(*b).compare(ancien, Qt::CaseInsensitive) != 0)
                    continue;
                const std::uint16_t saison = Espace().Saison(b);
                if (saison != 0 && saison != CurrentYear())
                    continue;
                if (b->rrSorte == rrMortes) {
                    b->DirNam = box->Nom;
                } else {
                    b->Nom = box->Nom;
                    b->DirNam = box->Nom;
                    QString caption = Espace().Caption(b);
                    caption.replace(ancien, box->Nom);
                    Espace().ChangeCaption(*b, caption);
                }
            }
            BuildExploitTV();
        }
    }
    SetCaption(QString());
    TraiteMessages();
    DiffereAction(JobRedessin, true);
}

// ---- Archived compositions ----------------------------------------------------------------

bool TmainForm::OldMenus(QMenu *mn, std::uint8_t Mode)
{
    TraceStep("33133");
    if (!mn)
        return false;
    mn->setEnabled(RucherCourant != nullptr);
    mn->clear();
    if (!RucherCourant)
        return false;
    const QString nom = NomRucher(*RucherCourant);
    const QString objet = Mode == 0   ? QStringLiteral("Anciennescompositions1")
                          : Mode == 1 ? QStringLiteral("Anciennesstructures1")
                                      : QStringLiteral("Coloniesmortesouvendues1");
    bool liste = false;
    const QString racine = DossierDonnees + QStringLiteral("Ruchers/");
    for (const QString &y : ListFolders(racine, QStringLiteral("\r")).split(QLatin1Char('\r'), Qt::SkipEmptyParts)) {
        const QString d = racine + y + QLatin1Char('/') + nom + QLatin1Char('/');
        const int an = y.toInt();
        if (Mode == 2) {
            if (!QFileInfo::exists(FindNoCase(d + kMortes)))
                continue;
            ItemDynamique(mn, objet, QStringLiteral("En ") + y, an, QString())->setIcon(IconeAnnee(an));
            liste = true;
            continue;
        }
        if (Compositions(d, true).isEmpty())
            continue;
        QMenu *saison = mn->addMenu(IconeAnnee(an), y);
        saison->setToolTip(y);
        for (const QString &f : Compositions(d, false))
            ItemDynamique(saison, objet, f, an, f);
        liste = true;
    }
    return liste;
}

void TmainForm::OldCompClick(int Tag, const QString &Hint)
{
    TraceStep("33134");
    if (RucherCourant)
        Charge(NomRucher(*RucherCourant), Hint, std::uint16_t(Tag), true);
}

void TmainForm::OldEraseClick(int Tag, const QString &Hint)
{
    TraceStep("33135");
    if (!RucherCourant || !NomDeFichierSur(Hint))
        return;
    const QString nom = NomRucher(*RucherCourant);
    const QString chemin = CheminRucher(nom, QString::number(Tag)) + Hint;
    if (!QFileInfo(chemin).isFile())
        return;
    if (InfoBox(QStringLiteral("Effacer cette ancienne structure de ") + Guillemets(nom) + QStringLiteral(" ?"), ibOuiNon) == mrOui)
        RecycleFile(chemin, true);
}

// ---- Dead colonies ------------------------------------------------------------------------

void TmainForm::ColoniesmortesClick(int Tag)
{
    TraceStep("33136");
    if (!RucherCourant)
        return;
    const QString nom = NomRucher(*RucherCourant);
    const std::uint16_t annee = Tag > 20 ? std::uint16_t(Tag) : std::uint16_t(CurrentYear());
    // One tab per file: the one open already is shown.
    for (TOBox *b : Espace().Boxes())
        if (b->rrSorte == rrMortes && NomRucher(*b).compare(nom, Qt::CaseInsensitive) == 0
            && (Espace().Saison(b) == 0 ? CurrentYear() : Espace().Saison(b)) == annee) {
            MontreBox(*b);
            return;
        }
    if (!ActMortes())
        return;
    if (Charge(nom, kMortes, annee, true))
        Status(QStringLiteral(" Cliquer sur une ruche pour voir son historique (") + Guillemets(QStringLiteral("Suppr"))
               + QStringLiteral(" pour supprimer, ") + Guillemets(QStringLiteral("R")) + QStringLiteral(" pour ranger)"));
}

bool TmainForm::ActMortes()
{
    TraceStep("33137");
    TOBox *avant = RucherCourant;
    bool ferme = false;
    bool reste = false;
    for (TOBox *box : Espace().Boxes()) {
        if (box->rrSorte != rrMortes)
            continue;
        // Its changes are asked about, not dropped; Cancel keeps it, and stops the caller.
        if (box->Modified ? Espace().Ferme(*box) : (Espace().Libere(*box), true))
            ferme = true;
        else
            reste = true;
    }
    if (!ferme)
        return !reste;
    if (Espace().Ouverte(avant))
        MontreBox(*avant);
    else if (Classeur->PageCount() > 0) {
        Classeur->SetActivePageIndex(0);
        ClasseurChange();
    } else {
        Espace().Active(nullptr);
        SetCaption(QString());
        ActPanel();
    }
    return !reste;
}

void TmainForm::ColoniesMortesOuVendues1Click() { ListeEssaimsVendus(); }

void TmainForm::MortesSuppr()
{
    TraceStep("33138");
    TOBox *box = RucherCourant;
    TFigure *f = RucheCourante;
    if (!box || box->rrSorte != rrMortes || !f || f->Box() != box)
        return;
    const QString r = f->NomR;
    if (InfoBox(QStringLiteral("L'historique de ") + r + QStringLiteral(" sera perdu.\r") + QStringLiteral("Si ") + r
                    + QStringLiteral(" est morte en hiver, elle ne figurera plus dans le bilan d'hivernage\r\r")
                    + QStringLiteral("Continuer ?"),
                ibOuiNon)
        != mrOui)
        return;
    box->RetireDatesAbsentes(*f);
    EspaceCourant::Ruche(nullptr);
    box->OldFCour = nullptr;
    box->LibereFigure(f);
    box->Modified = true;
    if (!LectureSeule(false))
        Espace().Enregistrer(*box);
    RedessineRucher(*box);
}

void TmainForm::MortesRanger()
{
    TraceStep("33139");
    TOBox *box = RucherCourant;
    if (!box || box->rrSorte != rrMortes)
        return;
    box->Ruches.Ranger();
    box->Modified = true;
    if (!LectureSeule(false))
        Espace().Enregistrer(*box);
    RedessineRucher(*box);
}
