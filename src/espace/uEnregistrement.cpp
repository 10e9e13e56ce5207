#include "uEnregistrement.h"

#include "uApiBox.h"
#include "uApiFichier.h"
#include "uDatesOutils.h"
#include "uDialogues.h"
#include "uEcritureSure.h"
#include "uEncagModele.h"
#include "uEspaceTravail.h"
#include "uFichiersOutils.h"
#include "uJournalMouvements.h"
#include "uLieuxColonies.h"
#include "uOuverture.h"
#include "uRefRuche.h"
#include "uReglages.h"
#include "uRenTransModele.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uTraceur.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <cerrno>

namespace {

const QString kMortes = QStringLiteral("Mortes");

QString Guillemets(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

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

// The side files of an undo or redo step of box take their state as one transaction; the open
// tabs of those files (the workshop, the dead colonies, another apiary) follow in memory.
// False, after saying why, when they cannot: the step is then left as it is.
bool suitMouvement(TEspaceTravail &espace, TOBox &box, const TMouvement &m, const QString &verbe)
{
    if (m.empty())
        return true;
    QString raison;
    if (!AppliqueMouvement(m, verbe + QStringLiteral(" dans \"") + box.Nom + u'"', &raison)) {
        InfoBox(QStringLiteral("Impossible de ") + verbe + QStringLiteral(" :\r") + raison, ibAvertissement);
        return false;
    }
    for (const TOpDisque &op : m) {
        for (TOBox *b : espace.Boxes()) {
            const QString fichier = FichierDuRucher(*b);
            if (b == &box || fichier.isEmpty()
                || QFileInfo(FindNoCase(fichier)).absoluteFilePath() != QFileInfo(FindNoCase(op.fichier)).absoluteFilePath())
                continue;
            if (op.genre == TOpDisque::Retire) {
                // The tab's hive that the file knew by that name, renamed in the tab since or not.
                const auto &h = b->Ruches.Items;
                const auto it = std::find_if(h.begin(), h.end(), [&](const TFigure *g) { return b->NomAuFichier(g->NomR) == op.nom; });
                if (TFigure *f = it == h.end() ? nullptr : *it) {
                    b->RetireDatesAbsentes(*f);
                    b->LibereFigure(f);
                }
            } else if (op.genre == TOpDisque::Ajoute && !b->Ruches.GetByName(op.nom)) {
                if (TFigure *f = b->UnPackRuche(op.ruche, 0, VersionFormat))
                    b->AddDates(*f);
            }
            // The tab is again as its file: shown anew, not marked.
            b->Signale(nullptr, TChamp::Structure);
        }
    }
    SuitFichiers(espace, m);
    return true;
}

// The other tabs of this season's apiary ancien (its dead colonies, its archives) write into
// the folder that moved to box's name: they follow it.
void suitDossier(TEspaceTravail &espace, const TOBox &box, const QString &ancien)
{
    for (TOBox *b : espace.Boxes()) {
        if (b == &box || NomRucher(*b).compare(ancien, Qt::CaseInsensitive) != 0)
            continue;
        const std::uint16_t saison = espace.Saison(b);
        if (saison != 0 && saison != CurrentYear())
            continue;
        if (b->rrSorte == TSorte::Mortes) {
            b->DirNam = box.Nom;
        } else {
            b->Nom = box.Nom;
            b->DirNam = box.Nom;
            QString caption = espace.Caption(b);
            caption.replace(ancien, box.Nom);
            espace.ChangeCaption(*b, caption);
        }
    }
}

} // namespace

QString NomRucher(const TOBox &box) { return box.rrSorte == TSorte::Mortes && !box.DirNam.isEmpty() ? box.DirNam : box.Nom; }

// ---- Undo ---------------------------------------------------------------------------------

void Defaire(TEspaceTravail &espace, TOBox &box)
{
    TraceStep("33130");
    if (box.iUndo() == 0) {
        box.Undo(); // says there is nothing to undo
        return;
    }
    // The side files of the step go back first, as one transaction, then the references a
    // rename rewrote in other apiaries: the step stays as it is when either cannot.
    const TMouvement mouvement = Inverse(box.MouvementDuPas(box.iUndo()));
    if (!suitMouvement(espace, box, mouvement, QStringLiteral("défaire")))
        return;
    const std::vector<TOBox::TReecriture> reecritures = box.ReecrituresDuPas(box.iUndo());
    if (!SuitReecritures(box, reecritures, true)) {
        suitMouvement(espace, box, Inverse(mouvement), QStringLiteral("refaire"));
        return;
    }
    box.Undo();
}

void Refaire(TEspaceTravail &espace, TOBox &box)
{
    TraceStep("33131");
    if (box.iUndo() >= box.nUndo()) {
        box.Redo(); // says there is nothing to redo
        return;
    }
    const TMouvement mouvement = box.MouvementDuPas(box.iUndo() + 1);
    if (!suitMouvement(espace, box, mouvement, QStringLiteral("refaire")))
        return;
    if (!SuitReecritures(box, box.ReecrituresDuPas(box.iUndo() + 1), false)) {
        suitMouvement(espace, box, Inverse(mouvement), QStringLiteral("défaire"));
        return;
    }
    box.Redo();
}

// ---- Save as and rename -------------------------------------------------------------------

void EnregistreSousOuRenomme(TEspaceTravail &espace, IFenetreRuchers &fenetre, TOBox &box, int Tag)
{
    TraceStep("33132");
    if (box.rrSorte == TSorte::Atelier || box.rrSorte == TSorte::Mortes)
        return;
    // Both act on the folders at once: never while another computer holds the data.
    if (espace.LectureSeule(true))
        return;
    const bool renommer = Tag == 2;
    const QString ancien = box.Nom;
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
    if (TOBox *autre = espace.AutreEcrivain(&box, nom)) {
        InfoBox(QStringLiteral("Le rucher ") + Guillemets(nom) + QStringLiteral(" est ouvert dans l'onglet ")
                    + Guillemets(espace.Caption(autre)) + QStringLiteral(".\rFermer cet onglet d'abord."),
                ibAvertissement);
        return;
    }
    if (QFileInfo::exists(CheminRucher(nom) + QStringLiteral("Actuel"))
        && InfoBox(QStringLiteral("Le rucher ") + Guillemets(nom) + QStringLiteral("\r")
                       + QStringLiteral("existe déjà. Voulez-vous le remplacer ?"),
                   ibOuiNon)
               != mrOui) {
        fenetre.TraiteMessages();
        DiffereAction(JobRedessin, true);
        return;
    }
    if (!renommer) {
        box.Nom = nom;
        espace.ChangeCaption(box, box.Nom);
        QDir().mkpath(CheminRucher(box.Nom));
        box.Edite(nullptr, TChamp::Texte);
        espace.Enregistrer(box);
    } else {
        const QString de = QDir::cleanPath(CheminRucher(ancien));
        const QString vers = QDir::cleanPath(CheminRucher(nom));
        // Never merged into another apiary's folder: the move only goes to a free name.
        if (!QDir().rename(de, vers)) {
            const int err = errno;
            const QString raison = QFileInfo::exists(vers) ? QStringLiteral("le dossier ") + Guillemets(QDir::toNativeSeparators(vers))
                                                                 + QStringLiteral(" existe déjà")
                                                           : RaisonErreurSysteme(err ? err : EIO);
            InfoBox(QStringLiteral("Impossible de renommer le dossier\r") + QDir::toNativeSeparators(de) + QStringLiteral("\r\rCause : ")
                        + raison + QStringLiteral("\r\rOpération annulée.."),
                    ibErreur);
        } else {
            box.Nom = nom;
            box.DirNam = box.Nom;
            espace.ChangeCaption(box, box.Nom);
            box.Edite(nullptr, TChamp::Texte);
            suitDossier(espace, box, ancien);
            // Its caging cycles follow it.
            Reglages.encag = RenommeRucherDesCycles(Reglages.encag, ancien, box.Nom);
            fenetre.ArbreExploitation(false);
        }
    }
    if (box.Nom != ancien)
        Q_EMIT AvisEspace().RucherRenomme(TRefRucher(&box).Id());
    fenetre.ActCaption();
    fenetre.TraiteMessages();
    DiffereAction(JobRedessin, true);
}

// ---- Archived compositions ----------------------------------------------------------------

std::vector<TSaisonArchivee> SaisonsArchivees(const TOBox &box, std::uint8_t Mode)
{
    TraceStep("33133");
    std::vector<TSaisonArchivee> saisons;
    const QString nom = NomRucher(box);
    for (const QString &y : ListFolders(CheminSaisons(), QStringLiteral("\r")).split(QLatin1Char('\r'), Qt::SkipEmptyParts)) {
        const QString d = CheminRucher(nom, y);
        if (Mode == 2) {
            if (QFileInfo::exists(FindNoCase(d + kMortes)))
                saisons.push_back({y, {}});
        } else if (!Compositions(d, true).isEmpty())
            saisons.push_back({y, Compositions(d, false)});
    }
    return saisons;
}

void OuvreAncienneComposition(TEspaceTravail &espace, IFenetreRuchers &fenetre, const TOBox &box, int Tag, const QString &Hint)
{
    TraceStep("33134");
    Charge(espace, fenetre, NomRucher(box), Hint, std::uint16_t(Tag), true);
}

void EffaceAncienneComposition(const TOBox &box, int Tag, const QString &Hint)
{
    TraceStep("33135");
    if (!NomDeFichierSur(Hint))
        return;
    const QString nom = NomRucher(box);
    const QString chemin = CheminRucher(nom, QString::number(Tag)) + Hint;
    if (!QFileInfo(chemin).isFile())
        return;
    if (InfoBox(QStringLiteral("Effacer cette ancienne structure de ") + Guillemets(nom) + QStringLiteral(" ?"), ibOuiNon) == mrOui)
        RecycleFile(chemin, true);
}

// ---- Dead colonies ------------------------------------------------------------------------

void OuvreColoniesMortes(TEspaceTravail &espace, IFenetreRuchers &fenetre, TOBox &box, int Tag)
{
    TraceStep("33136");
    // The box may be one of the tabs closed below: its name is kept.
    const QString nom = NomRucher(box);
    const std::uint16_t annee = Tag > 20 ? std::uint16_t(Tag) : std::uint16_t(CurrentYear());
    // One tab per file: the one open already is shown.
    for (TOBox *b : espace.Boxes())
        if (b->rrSorte == TSorte::Mortes && NomRucher(*b).compare(nom, Qt::CaseInsensitive) == 0
            && (espace.Saison(b) == 0 ? CurrentYear() : espace.Saison(b)) == annee) {
            espace.Montre(*b);
            return;
        }
    if (!ActMortes(espace, fenetre, &box))
        return;
    if (Charge(espace, fenetre, nom, kMortes, annee, true))
        Hote().Status(QStringLiteral(" Cliquer sur une ruche pour voir son historique (") + Guillemets(QStringLiteral("Suppr"))
                      + QStringLiteral(" pour supprimer, ") + Guillemets(QStringLiteral("R")) + QStringLiteral(" pour ranger)"));
}

bool ActMortes(TEspaceTravail &espace, IFenetreRuchers &fenetre, TOBox *montre)
{
    TraceStep("33137");
    bool ferme = false;
    bool reste = false;
    for (TOBox *box : espace.Boxes()) {
        if (box->rrSorte != TSorte::Mortes)
            continue;
        // Its changes are asked about, not dropped; Cancel keeps it, and stops the caller.
        if (box->Modified() ? espace.Ferme(*box) : (espace.Libere(*box), true))
            ferme = true;
        else
            reste = true;
    }
    if (!ferme)
        return !reste;
    if (espace.Ouverte(montre))
        espace.Montre(*montre);
    else if (const std::vector<TOBox *> boxes = espace.Boxes(); !boxes.empty())
        espace.Montre(*boxes.front());
    else {
        espace.Active(nullptr);
        fenetre.ActCaption();
        fenetre.ActPanel();
    }
    return !reste;
}

void MortesSuppr(TEspaceTravail &espace, TOBox &box, TFigure &f)
{
    TraceStep("33138");
    if (box.rrSorte != TSorte::Mortes || f.Box() != &box)
        return;
    const QString r = f.NomR;
    if (InfoBox(QStringLiteral("L'historique de ") + r + QStringLiteral(" sera perdu.\r") + QStringLiteral("Si ") + r
                    + QStringLiteral(" est morte en hiver, elle ne figurera plus dans le bilan d'hivernage\r\r")
                    + QStringLiteral("Continuer ?"),
                ibOuiNon)
        != mrOui)
        return;
    box.RetireDatesAbsentes(f);
    box.OldFCour = nullptr;
    box.LibereFigure(&f);
    box.Edite(nullptr, TChamp::Structure);
    if (!espace.LectureSeule(false))
        espace.Enregistrer(box);
}

void MortesRanger(TEspaceTravail &espace, TOBox &box)
{
    TraceStep("33139");
    if (box.rrSorte != TSorte::Mortes)
        return;
    box.Ruches.Ranger();
    box.Edite(nullptr, TChamp::Dessin);
    if (!espace.LectureSeule(false))
        espace.Enregistrer(box);
}
