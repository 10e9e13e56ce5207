#include "uOperationsRuches.h"

#include "uApiBox.h"
#include "uApiFichier.h"
#include "uApiHote.h"
#include "uDatesOutils.h"
#include "uDialogues.h"
#include "uDicoVisite.h"
#include "uDiversOutils.h"
#include "uEnregistrement.h"
#include "uEspaceTravail.h"
#include "uFichiersOutils.h"
#include "uJournalMouvements.h"
#include "uLieuxColonies.h"
#include "uOuverture.h"
#include "uProcessState.h"
#include "uReglages.h"
#include "uRenTransModele.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uTraceur.h"
#include "uWait.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

const QString kMortes = QStringLiteral("Mortes");

RenommeHandler g_renomme;
const ProcessState::Registration registration([] { g_renomme = nullptr; });

QString Guillemets(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }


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

// The verb and the reason proposed for the record of F's removal to Ou (destroyed, or stored in
// the workshop for pourquoi).
std::pair<QString, QString> verbeEtRaison(TDestination Ou, const TFigure &F, const QString &pourquoi)
{
    QString verbe = QStringLiteral("destruction");
    QString raison = QStringLiteral("Mauvais état");
    if (Ou == TDestination::Atelier) {
        verbe = QStringLiteral("remisage");
        if (pourquoi != QStringLiteral("vide"))
            raison = QStringLiteral("Essaim");
        else if (F.cTyp == 'D' || F.cTyp == 'G')
            raison = QStringLiteral("Demie biruche");
        else if (F.cTyp == 'N')
            raison = QStringLiteral("Nucleus");
        else if (F.cTyp == 'T')
            raison = QStringLiteral("Ruchette");
        else
            raison = QStringLiteral("Ruche");
        raison += QLatin1Char(' ') + pourquoi;
    }
    if (pourquoi.contains(QStringLiteral("réuni")))
        verbe = QStringLiteral("réunion et ") + verbe;
    return {verbe, raison};
}

} // namespace

RenommeHandler SetRenommeHandler(RenommeHandler handler)
{
    RenommeHandler avant = std::move(g_renomme);
    g_renomme = std::move(handler);
    return avant;
}

bool RenommeRuche(TOBox &box, TFigure &f, const QString &titre) { return g_renomme && g_renomme(box, f, titre); }

QString IntegreDansVisite(TOBox &box, TFigure &f, TDestination Ou, std::uint8_t idx)
{
    TraceStep("3312A");
    if (box.rrSorte != TSorte::Saison || InfoBox(QStringLiteral("Intégrer cette action dans une visite ?"), ibOuiNon) != mrOui)
        return QString();
    TVisite v;
    const bool nouvelle = f.Visits.vGet(DateCourante, v) == AucunIndex;
    v.VisData.db[dbMouv] = Ou == TDestination::Cave ? std::uint8_t(idx + 1) : idx;
    f.Visits.vSet(DateCourante, v);
    return QStringLiteral("Visite ") + (nouvelle ? QStringLiteral("créée") : QStringLiteral("modifiée"));
}

// ---- Removing -----------------------------------------------------------------------------

std::uint16_t Enleve(TEspaceTravail &espace, IFenetreRuchers &fenetre, TOBox &box, TFigure &F, TDestination Ou,
                     const QString &pourquoi, bool *enleve, bool integrer, const QByteArray &caisse)
{
    TraceStep("33121");
    if (enleve)
        *enleve = false;
    if (F.Box() != &box || espace.LectureSeule(true))
        return 0;
    // A dead colony is not removed a second time (its tab is closed by the record below).
    if (box.rrSorte == TSorte::Mortes) {
        box.NoModif();
        return 0;
    }
    // Opened before the first change, given up with the removal.
    std::optional<TEdition> edition;
    const char action = Ou == TDestination::Detruite ? 'd' : Ou == TDestination::Atelier ? 'r' : 'x';
    const bool camionCave = Ou == TDestination::Camion || Ou == TDestination::Cave;
    const QString nom = F.NomR;

    // The truck or cellar file first: the hive leaves the plan only once it is written.
    if (camionCave) {
        if (!NomDeFichierSur(nom)) {
            InfoBox(QStringLiteral("Le nom de ruche ") + Guillemets(nom) + QStringLiteral(" ne peut pas devenir un nom de fichier.\r")
                        + QStringLiteral("La renommer d'abord."),
                    ibErreur);
            return 0;
        }
        QDir().mkpath(CheminCamCav(Ou));
        // The colony there keeps its place: replacing its file would leave it only in a ".bak".
        if (const QString la = FichierCamCav(Ou, nom); !la.isEmpty()) {
            InfoBox(QStringLiteral("Le fichier\r") + Guillemets(QDir::toNativeSeparators(la)) + QStringLiteral("\rexiste déjà : ")
                        + (Ou == TDestination::Camion ? QStringLiteral("une colonie ") + nom + QStringLiteral(" est sur le camion.\r")
                                   : QStringLiteral("une colonie ") + nom + QStringLiteral(" est en cave.\r"))
                        + QStringLiteral("Renommer l'une des deux d'abord."),
                    ibErreur);
            return 0;
        }
        const QString fichier = CheminCamCav(Ou) + nom + QStringLiteral(".Rue");
        // Each removal is one undo step, taken before the hive's visit says where it went.
        edition.emplace(box, TChamp::Structure);
        const QByteArray avant = RecordDe(box, F);
        const TVisiStack visites = F.Visits;
        if (const QString t = integrer ? IntegreDansVisite(box, F, Ou, 4) : QString(); !t.isEmpty())
            Hote().Status(t);
        // The truck file and the apiary's file change together.
        const TMouvement m = {{TOpDisque::Retire, FichierDuRucher(box), box.NomAuFichier(nom), avant, nullptr},
                              {TOpDisque::EcritRue, fichier, nom, RecordDe(box, F), nullptr}};
        if (!Transfere(espace, box, m, nom + (Ou == TDestination::Camion ? QStringLiteral(" sur le camion") : QStringLiteral(" en cave")))) {
            // Not on the truck: its visit does not say so either.
            F.Visits = visites;
            return 0;
        }
    }

    std::uint16_t date = 0;
    if (box.rrSorte != TSorte::Atelier && (Ou == TDestination::Detruite || Ou == TDestination::Atelier || Ou == TDestination::DetruiteSortie)) {
        const auto [verbe, raison] = verbeEtRaison(Ou, F, pourquoi);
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
        // file read below is the last one written; kept open, it stops the removal. The box
        // shown before comes back.
        if (!ActMortes(espace, fenetre, &box))
            return 0;
        const QString fichier = CheminRucher(box.Nom) + kMortes;
        TOBox mortes;
        mortes.rrSorte = TSorte::Mortes;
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
        edition.emplace(box, TChamp::Structure);
        const QByteArray avant = RecordDe(box, F);
        // The remark goes with the colony; it is taken back if the record cannot be written.
        const TVisiStack visites = F.Visits;
        const TDateStack dates = box.DatesVisit;
        AjouteRemarque(F, date, QStringLiteral("²") + verbe + QStringLiteral(" car : ") + reste);
        // The dead colonies' file, the apiary's file and (stored in the workshop) the workshop's
        // file change together.
        TMouvement m = {{TOpDisque::Ajoute, QFileInfo(existant).isFile() ? existant : fichier, nom, RecordDe(box, F), &mortes},
                        {TOpDisque::Retire, FichierDuRucher(box), box.NomAuFichier(nom), avant, nullptr}};
        if (!caisse.isEmpty())
            m.push_back({TOpDisque::Ajoute, CheminAtelier() + QStringLiteral("Contenu"), nom, caisse, nullptr});
        // Not written: the colony stays in its apiary, nothing of it is lost.
        if (!Transfere(espace, box, m, nom + QStringLiteral(" : ") + verbe)) {
            F.Visits = visites;
            box.DatesVisit = dates;
            return 0;
        }
    }

    // The dead-colony record took its own snapshot (date set); the other removals take one here.
    if (!edition)
        edition.emplace(box, TChamp::Structure);
    box.Modif.Place(DateCourante, nom, action);
    box.RetireDatesAbsentes(F);
    if (box.Courante() == &F)
        espace.Courante(box, nullptr);
    box.LibereFigure(&F);
    edition->Valide();
    if (enleve)
        *enleve = true;
    fenetre.TraiteMessages();
    return date;
}

TDestination DestinationDuTag(int tag)
{
    return tag == 1 ? TDestination::Camion : tag == 2 ? TDestination::Cave : TDestination::Detruite;
}

void Enlever(TEspaceTravail &espace, IFenetreRuchers &fenetre, TOBox &box, TFigure &f, TDestination Ou)
{
    TraceStep("33122");
    if (Enleve(espace, fenetre, box, f, Ou, QStringLiteral("vide")) != 0)
        fenetre.ArbreExploitation(true);
}

std::uint16_t ViderEtRemiser(TEspaceTravail &espace, IFenetreRuchers &fenetre, TOBox &box, TFigure &F, int action,
                             const QString &avec)
{
    TraceStep("33123");
    if (F.Box() != &box || !box.FcourOk(false))
        return 0;
    // The empty box the workshop keeps, written with the colony's record.
    QByteArray caisse;
    {
        TOBox scratch;
        if (TFigure *g = scratch.UnPackRuche(RecordDe(box, F), 3, VersionFormat)) {
            const std::uint32_t couleur = g->ColRuche;
            g->reSet(255);
            g->ColRuche = couleur;
            caisse = RecordDe(scratch, *g);
        }
    }
    const QString nom = F.NomR;
    QString raison = QStringLiteral("vide");
    if (action == 1)
        raison = QStringLiteral("vendu à Mr ");
    else if (action == 7 && !avec.isEmpty())
        raison = QStringLiteral("réuni avec ") + avec;
    const std::uint16_t date = Enleve(espace, fenetre, box, F, TDestination::Atelier, raison, nullptr, true, caisse);
    if (date == 0)
        return 0;
    const TOBox *ouvert = espace.Trouve(QStringLiteral("Atelier"));
    const bool dejaOuvert = ouvert && ouvert->rrSorte == TSorte::Atelier;
    Charge(espace, fenetre, QString(), QStringLiteral("Contenu"), 0, false);
    TOBox *atelier = espace.Trouve(QStringLiteral("Atelier"));
    // Read from its file just now, the workshop holds the box already; one open before takes
    // it, beside any box of that name it keeps (the workshop keeps every one).
    if (dejaOuvert && atelier && atelier->rrSorte == TSorte::Atelier)
        if (TFigure *g = atelier->UnPackRuche(caisse, 0, VersionFormat)) {
            atelier->AddDates(*g);
            TEdition(*atelier, TChamp::Structure, g, TPas::Ecrit).Valide();
        }
    // The user stays on the apiary, where Z takes the removal back.
    if (espace.Ouverte(&box))
        espace.Montre(box);
    return date;
}

void SortColonie(TEspaceTravail &espace, IFenetreRuchers &fenetre, TOBox &box, TFigure &f, int Tag)
{
    if (ViderEtRemiser(espace, fenetre, box, f, Tag) != 0)
        fenetre.ArbreExploitation(true);
}

void Reunir(TEspaceTravail &espace, IFenetreRuchers &fenetre, TOBox &box, TFigure &C, TFigure &F)
{
    TraceStep("33124");
    if (&C == &F || C.Box() != &box || F.Box() != &box)
        return;
    // F's box goes to the workshop's file: asked before any question or change.
    if (espace.LectureSeule(true))
        return;
    // The merge is one step of the box, the removal's inside it: given up, none is left.
    TEdition edition(box, TChamp::Structure, &C);
    const QString nc = C.NomR, nf = F.NomR;
    int etat = 0;
    QString msg;
    if (!AReine(C) || !AReine(F)) {
        if (AReine(C)) {
            etat = 0;
            msg = nc + QStringLiteral(" garde sa reine");
        } else if (AReine(F)) {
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
        reine = F.Reine;
    else if (etat == 2) {
        const PackedDate neeC = C.Reine[0] & 0x7FFF, neeF = F.Reine[0] & 0x7FFF;
        const bool plusJeune = IsValidPackedDate(neeF) && neeF > neeC;
        if (plusJeune)
            reine = F.Reine;
        msg += QStringLiteral("La reine de ") + (plusJeune ? nf : nc) + QStringLiteral(" a été conservée (née le ")
               + PackedDateToText((plusJeune ? F.Reine[0] : C.Reine[0]) & 0x7FFF, 0, QLatin1Char('/')) + QStringLiteral(").\r");
    }
    const std::uint16_t date = ViderEtRemiser(espace, fenetre, box, F, 7, nc);
    if (date == 0) {
        InfoBox(QStringLiteral("Erreur de date\r\r\rImpossible de continuer"), ibErreur);
        return;
    }
    // The removal told the structure; the queen kept is told on its own.
    edition.Garde();
    if (reine) {
        C.Reine = *reine;
        box.Edite(&C, TChamp::Reine);
    }
    WaitPumping(1000);
    if (!espace.Ouverte(&box))
        return;
    espace.Montre(box);
    espace.Courante(box, &C);
    if (InfoBox(QStringLiteral("Intégrer cette réunion dans\rune visite du ") + WeekdayDateText(date, 2, QLatin1Char('/'), false, 0)
                    + QStringLiteral(" ?"),
                ibOuiNon)
        == mrOui) {
        QString rem = QStringLiteral("²Réunion de ") + nc + QStringLiteral(" avec ") + nf + QStringLiteral("²");
        if (etat == 0)
            rem += nc + QStringLiteral(" garde sa reine");
        else if (etat == 1)
            rem += QStringLiteral("Reine remplacée par celle de ") + nf;
        const bool nouvelle = AjouteRemarque(C, date, rem);
        box.Edite(&C, TChamp::Visites);
        Hote().Status(QStringLiteral("Visite de ") + Guillemets(nc) + QLatin1Char(' ')
                      + (nouvelle ? QStringLiteral("créée") : QStringLiteral("modifiée")));
    }
    if (!msg.isEmpty())
        InfoBox(msg, msg.contains(QStringLiteral("Pas")) ? ibAvertissement : ibInformation);
    fenetre.ArbreExploitation(true);
}

void Permuter(TEspaceTravail &espace, IFenetreRuchers &fenetre, TOBox &box, TFigure &C, TFigure &F)
{
    TraceStep("33125");
    if (&C == &F || C.Box() != &box || F.Box() != &box)
        return;
    TEdition edition(box, TChamp::Dessin);
    std::swap(C.Left, F.Left);
    std::swap(C.Top, F.Top);
    espace.Courante(box, &F);
    edition.Valide();
    fenetre.ArbreExploitation(true);
}

void PlacerIci(TOBox &box, TFigure &F, QPoint souris)
{
    TraceStep("3312E");
    if (F.Box() != &box)
        return;
    TEdition edition(box, TChamp::Dessin, &F);
    F.Left = std::max(0, souris.x() - 37);
    F.Top = std::max(0, souris.y() - 37);
    edition.Valide();
}

// ---- Truck and cellar ---------------------------------------------------------------------

bool Replacer(TEspaceTravail &espace, IFenetreRuchers &fenetre, TOBox &box, TDestination depuis, const QString &nom,
              std::uint16_t dateVisite)
{
    TraceStep("33126");
    // Its file leaves the truck or the cellar: never while another computer holds the data.
    if (espace.LectureSeule(true))
        return false;
    if (box.rrSorte == TSorte::Mortes || box.rrSorte == TSorte::Annee) {
        InfoBox(QStringLiteral("Impossible de placer une colonie ici.\r\rPour déclarer une ruche morte, la visiter et\r")
                    + QStringLiteral("  - Onglet Abeilles, boite Population / Aucune abeille\rou\r")
                    + QStringLiteral("  - Onglet Ruche, boite Hivernage / Mort constatée..."),
                ibErreur);
        return false;
    }
    if (box.rrSorte == TSorte::Atelier
        && InfoBox(QStringLiteral("Une fois placée à l'atelier,\rl'historique de cette ruche sera perdu..\r\rContinuer ?"),
                   ibOuiNon)
               != mrOui)
        return false;
    const QString fichier = FichierCamCav(depuis, nom.trimmed());
    if (fichier.isEmpty()) {
        InfoBox(QStringLiteral("La ruche ") + Guillemets(nom) + QStringLiteral(" n'a pas été trouvée dans ")
                    + (depuis == TDestination::Camion ? QStringLiteral("le camion.") : QStringLiteral("la cave.")),
                ibErreur);
        fenetre.ActPanel();
        return false;
    }
    if (box.Figures().size() >= std::size_t(MaxRuchesParRucher)) {
        InfoBox(QStringLiteral("Un rucher ne peut contenir plus de 255 ruches.\r\r") + Guillemets(nom.trimmed())
                    + QStringLiteral(" reste ") + (depuis == TDestination::Camion ? QStringLiteral("sur le camion.") : QStringLiteral("en cave.")),
                ibAvertissement);
        return false;
    }
    // The record an undo writes back to the truck: as it lies there, its place included.
    const std::unique_ptr<TFigure> surLeCamion = LireFichierRuche(fichier, Reglages.VersCamCav);
    const auto illisible = [&] {
        InfoBox(QStringLiteral("Le fichier\r") + Guillemets(QDir::toNativeSeparators(fichier))
                    + QStringLiteral("\rn'a pas pu être lu : la ruche reste ") + (depuis == TDestination::Camion ? QStringLiteral("sur le camion.") : QStringLiteral("en cave.")),
                ibErreur);
        return false;
    };
    if (!surLeCamion)
        return illisible();
    const QByteArray origine = RecordDe(box, *surLeCamion);
    // One undo step, a newcomer's rename in it: Z takes the hive back to the truck under the
    // name it bore there, never beside a hive of that name. The one-action form took one step
    // for its whole action already. Given up, the steps it took go with it.
    TEdition edition(box, TChamp::Structure, nullptr, dateVisite == 0 ? TPas::Pris : TPas::Aucun);
    const int pas = box.iUndo();
    if (box.LoadFromFile(fichier, depuis == TDestination::Camion ? 1 : 2, Reglages.VersCamCav) != TLecture::Reussie)
        return illisible();
    // The hive read is the box's current one.
    TFigure *f = box.Courante();
    const QString nomLu = f->NomR;
    // The hive leaves the box again, and so do the steps it took: it stays where it came from.
    auto renonce = [&] {
        if (box.Courante() == f)
            espace.Courante(box, nullptr);
        box.LibereFigure(f);
        fenetre.ArbreExploitation(true);
        return false;
    };
    const bool homonyme = std::any_of(box.Ruches.Items.begin(), box.Ruches.Items.end(),
                                      [f](const TFigure *g) { return g != f && g->NomR == f->NomR; });
    // Never two hives of one name in an apiary: it stays on the truck, whose file is untouched.
    const std::size_t reecrituresAvant = box.ReecrituresDuPas(pas).size();
    if (homonyme) {
        if (!RenameHive(fenetre, box, *f, f->NomR, box.Nom))
            return renonce();
        box.JoinsAuPas(std::uint8_t(pas));
    }
    box.Ruches.Delete(f);
    box.Ruches.PlaceEnOrdre(f);
    if (dateVisite != 0) {
        TVisite v;
        if (f->Visits.vGet(dateVisite, v) == AucunIndex) {
            v.Clear(true);
            v.VisData.dw[dwDate] = dateVisite;
        }
        v.VisData.db[dbMouv] = 6;
        f->Visits.vSet(dateVisite, v);
    } else if (const QString t = IntegreDansVisite(box, *f, depuis, 6); !t.isEmpty()) {
        Hote().Status(t);
    }
    if (box.rrSorte == TSorte::Atelier) {
        f->Visits.Clear();
        box.DatesVisit.Clear();
    } else {
        box.AddDates(*f);
    }
    // The truck file goes as the apiary's file takes the colony, in one transaction noted in
    // the unload's step.
    const TMouvement m = {{TOpDisque::SupprimeRue, fichier, nomLu, origine, nullptr},
                          {TOpDisque::Ajoute, FichierDuRucher(box), f->NomR, RecordDe(box, *f), &box}};
    if (!Transfere(espace, box, m, f->NomR + (depuis == TDestination::Camion ? QStringLiteral(" déchargée du camion") : QStringLiteral(" sortie de la cave")), pas)) {
        // It stays where it was: the hive leaves the box again, and so do the steps it took
        // (its rename's rewrites in other apiaries taken back); hives the same one-action
        // unload brought in before stay.
        const std::vector<TOBox::TReecriture> &r = box.ReecrituresDuPas(pas);
        SuitReecritures(box, std::vector<TOBox::TReecriture>(r.begin() + std::ptrdiff_t(reecrituresAvant), r.end()), true);
        box.RetireDatesAbsentes(*f);
        return renonce();
    }
    // The one-action unload installs the hive; the truck panel brings it in.
    box.Modif.Place(DateCourante, f->NomR, dateVisite != 0 ? 'i' : 'm');
    Wait::Pause(50);
    edition.Sur(f);
    edition.Valide();
    fenetre.ArbreExploitation(true);
    return true;
}

bool RenameHive(IFenetreRuchers &fenetre, TOBox &box, TFigure &f, const QString &Ru, const QString &Rr)
{
    TraceStep("33129");
    InfoBox(Ru + QStringLiteral(" existe déjà dans le rucher ") + Guillemets(Rr) + QStringLiteral("..\r")
                + QStringLiteral("Il faut renommer cette ruche apportée."),
            ibAvertissement);
    if (f.Box() != &box)
        return false;
    const bool fait = RenommeRuche(box, f, QStringLiteral("Renommer ") + Ru);
    fenetre.ArbreExploitation(true);
    return fait;
}

void VideCamion(TEspaceTravail &espace, IFenetreRuchers &fenetre)
{
    TraceStep("33127");
    if (espace.LectureSeule(true))
        return;
    if (InfoBox(QStringLiteral("Attention: pas de retour arrière possible.\rLe chargement du camion sera perdu...\r\rContinuer ?"),
                ibOuiNon)
        != mrOui)
        return;
    const QDir d(CheminCamion());
    for (const QString &n : d.entryList(QDir::Files, QDir::Name))
        QFile::remove(d.filePath(n));
    fenetre.ActPanel();
}

QString TexteCave(TEspaceTravail &espace, TOBox &box)
{
    TraceStep("33128");
    TFigure *avant = box.Courante();
    const QString texte = box.InfoCave(0);
    espace.Courante(box, avant);
    return box.rrSorte == TSorte::Annee ? QString() : texte;
}
