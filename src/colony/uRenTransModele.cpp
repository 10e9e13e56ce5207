#include "uRenTransModele.h"

#include "uApiBox.h"
#include "uApiHote.h"
#include "uAutreCote.h"
#include "uDatesOutils.h"
#include "uFichiersOutils.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uRucherParcours.h"
#include "uTraceur.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

namespace {

const QString kAtelier = QStringLiteral("Atelier");

bool estAtelier(const TOBox &b) { return b.rrSorte == TSorte::Atelier; }

QString affiche(const TOBox &b, const QString &nom)
{
    return estAtelier(b) ? QStringLiteral("-Atelier-") : (b.Nom.isEmpty() ? nom : b.Nom);
}

} // namespace

// ---- Name rules -----------------------------------------------------------------------------

bool CleNomRuche(QChar c) { return c == u'\b' || CaractereNomRuche(c); }

TNomRuche VerifieNomRuche(const QString &nom)
{
    const QString n = nom.trimmed();
    if (n.size() < 2)
        return TNomRuche::Court;
    if (n[0] < u'A' || n[0] > u'Z')
        return TNomRuche::Minuscule;
    for (QChar c : n)
        if (!CaractereNomRuche(c))
            return TNomRuche::Interdit;
    return TNomRuche::Valide;
}

QString ConseilNomRuche()
{
    return QStringLiteral("Le nom doit commencer par une lettre majuscule.\r\rLettres conseillées:\rE : Eleveuse\rG ou D : "
                          "demie bi-ruche\rN : Nucleus\rM : Miniplus\rR : Ruche\rT : Ruchette\rV : Element de divisible\rX : "
                          "Maxiplus");
}

void InfoNomRuche() { InfoBox(ConseilNomRuche(), ibAvertissement); }

QString QuestionNomLong()
{
    return QStringLiteral("Un nom trop long\r- Risque de ne pas être entièrement affiché\r- Engendre une taille de fichier "
                          "plus grande\r\rContinuer ?");
}

// ---- The season's apiaries ------------------------------------------------------------------

QStringList ParcourtSaison(bool atelier, TOBox *courant, const std::function<bool(TEtapeSaison &)> &visite)
{
    TraceStep("14100");
    QStringList illisibles;
    QStringList noms;
    if (atelier)
        noms << kAtelier;
    noms << ListFolders(CheminRucher(), QStringLiteral("\r")).split(u'\r', Qt::SkipEmptyParts);
    // The box given first: it may not be on disk yet.
    bool courantVu = false;
    const auto estCourant = [&](const QString &nom, bool lAtelier) {
        if (!courant)
            return false;
        return lAtelier ? estAtelier(*courant) : (!estAtelier(*courant) && courant->Nom.compare(nom, Qt::CaseInsensitive) == 0);
    };
    if (courant && (atelier || !estAtelier(*courant))) {
        TEtapeSaison e;
        e.box = courant;
        e.nom = estAtelier(*courant) ? kAtelier : courant->Nom;
        e.chemin = courant->opnf;
        e.ouvert = true;
        courantVu = true;
        if (!visite(e))
            return illisibles;
    }
    for (int i = 0; i < noms.size(); ++i) {
        const QString &nom = noms[i];
        const bool lAtelier = atelier && i == 0;
        if (courantVu && estCourant(nom, lAtelier))
            continue;
        TEtapeSaison e;
        e.nom = nom;
        e.chemin = lAtelier ? DossierDonnees + QStringLiteral("Atelier/Contenu") : CheminRucher(nom) + QStringLiteral("Actuel");
        std::unique_ptr<TOBox> lu;
        if (TOBox *ouvert = Hote().DejaCharge(nom); ouvert && ouvert != courant && ouvert->rrSorte == (lAtelier ? TSorte::Atelier : TSorte::Saison)) {
            e.box = ouvert;
            e.ouvert = true;
        } else {
            lu = std::make_unique<TOBox>();
            const TLecture r = lu->ChargeDiscret(FindNoCase(e.chemin));
            if (r == TLecture::Manquant)
                continue;
            if (r != TLecture::Reussie) {
                illisibles << nom;
                continue;
            }
            if (lAtelier)
                lu->rrSorte = TSorte::Atelier;
            e.chemin = lu->opnf;
            e.box = lu.get();
        }
        if (!visite(e))
            break;
    }
    return illisibles;
}

// ---- The name check ---------------------------------------------------------------------------

TControleNom ControleNom(std::uint8_t mode, const QString &nomDonne, TOBox &box, const QString &ruche)
{
    TraceStep("14101");
    TControleNom res;
    const QString nom = nomDonne.trimmed();
    try {
        bool trouve = false;
        const QStringList illisibles = ParcourtSaison(true, &box, [&](TEtapeSaison &e) {
            if (!e.box->Ruches.GetByName(nom))
                return true;
            trouve = true;
            res.rucher = affiche(*e.box, e.nom);
            if (mode != 2) {
                res.resultat = nomPris;
                AvertitDoublon(nom, e.box != &box ? res.rucher : QString());
            } else if (!estAtelier(*e.box)) {
                res.resultat = nomPris;
                RefuseCaisse(nom, res.rucher);
            } else {
                res.resultat = ProposeCaisse(nom, ruche) ? nomCaisse : nomPris;
            }
            return false;
        });
        // A colony on the truck or in the cellar keeps its name there: its file bears it.
        for (TDestination ou : {TDestination::Camion, TDestination::Cave}) {
            if (trouve || FichierCamCav(ou, nom).isEmpty())
                continue;
            trouve = true;
            res.rucher = ou == TDestination::Camion ? QStringLiteral("Camion") : QStringLiteral("Cave");
            res.resultat = nomPris;
            if (mode != 2)
                AvertitDoublon(nom, res.rucher);
            else
                RefuseCaisse(nom, res.rucher);
        }
        // Where the name was not met, an apiary left unread may hold it.
        if (!trouve && !illisibles.isEmpty()) {
            res.resultat = nomEchec;
            res.rucher = illisibles.first();
            res.message = QStringLiteral("Le rucher \"") + res.rucher
                          + QStringLiteral("\" n'a pas pu être lu :\rle nom n'a pas pu y être vérifié.");
        }
    } catch (const std::exception &) {
        res = TControleNom();
        res.resultat = nomEchec;
        res.message = QStringLiteral("La vérification du nom ") + nom + QStringLiteral(" a échoué.");
    }
    return res;
}

// ---- References followed --------------------------------------------------------------------

QString TSuiviRefs::Texte(const QString &ancien) const
{
    const QString s = ruches >= 2 ? QStringLiteral("s") : QString();
    QString t = QStringLiteral("Suivi des cadres: ")
                + (ruches > 0 ? QString(QString::number(ruches) + QStringLiteral(" ruche") + s + QStringLiteral(" traitée") + s)
                              : QString(QStringLiteral("Aucune référence à ") + ancien + QStringLiteral(" trouvée")));
    const auto ligne = [&t](const QString &titre, const QStringList &l) {
        if (!l.isEmpty())
            t += u'\r' + titre + QStringLiteral(" : \"") + l.join(QStringLiteral("\", \"")) + u'"';
    };
    ligne(QStringLiteral("Ruchers réécrits"), reecrits);
    ligne(QStringLiteral("Ruchers non lus"), nonLus);
    ligne(QStringLiteral("Ruchers non enregistrés"), nonEcrits);
    return t;
}

namespace {

// The tokens naming other hives: the frame partners (A, B, C, M, as references "~R1" or as the
// plain names divisions and nuclei write) and the division lines (D).
bool jetonDeRuches(const QString &jeton)
{
    return jeton.size() >= 2 && jeton[1] == u':' && QStringView(u"ABCMD").contains(jeton[0]);
}

// ancien becomes nouveau wherever a hive token of pool names it; true when anything changed.
bool remplaceDansPool(QString &pool, const QString &ancien, const QString &nouveau)
{
    QStringList jetons = pool.split(u'²');
    bool change = false;
    for (QString &j : jetons) {
        if (!jetonDeRuches(j))
            continue;
        const QList<qsizetype> pos = PlacesDuNom(j, ancien);
        for (auto it = pos.crbegin(); it != pos.crend(); ++it)
            j.replace(*it, ancien.size(), nouveau);
        change = change || !pos.isEmpty();
    }
    if (change)
        pool = jetons.join(u'²');
    return change;
}

// The colony's own visit of date d names hive nom: the entry of another hive on that day
// that names the colony's name is about this colony (transfers and divisions are written on
// both sides), not about another colony that bore the name.
bool mentionne(const TFigure &colonie, std::uint16_t d, const QString &nom)
{
    const std::uint16_t i = colonie.Visits.idFromDate(d);
    if (i == AucunIndex)
        return false;
    TVisite v;
    colonie.Visits.vGet(i, v);
    return !PlacesDuNom(v.Pool, nom).isEmpty() || !PlacesDuNom(v.Rem, nom).isEmpty();
}

// The visits of f naming the colony by ancien, rewritten to nouveau; each rewrite is added
// to faites (for rucher) when given. An entry that a hive of f's own place bearing ancien
// explains (ici, its hives) is about that hive, whatever the colony's visit says.
// In another apiary than the colony's, the colony's own entry must not be explained in its
// apiary either (chezElle, its hives; none for a newcomer renamed beside a hive of its name,
// whose history was written elsewhere), where its partners may bear the new name already.
int remplaceDansRuche(TFigure &f, const TFigure &colonie, const QString &ancien, const QString &nouveau,
                      const QString &rucher, std::vector<TOBox::TReecriture> *faites, const std::vector<TFigure *> &ici,
                      const std::vector<TFigure *> *chezElle)
{
    if (&f == &colonie)
        return 0;
    int n = 0;
    for (std::uint16_t i = 0; i < f.Visits.Count(); ++i) {
        TVisite v;
        f.Visits.vGet(i, v);
        const QString avant = v.Pool;
        const std::uint16_t d = v.VisData.dw[0];
        if (!mentionne(colonie, d, f.NomR) || ExpliqueSurPlace(ici, &colonie, ancien, d, f.NomR)
            || (chezElle && (ExpliqueSurPlace(*chezElle, &f, f.NomR, d, ancien) || ExpliqueSurPlace(*chezElle, &f, f.NomR, d, nouveau)))
            || !remplaceDansPool(v.Pool, ancien, nouveau))
            continue;
        f.Visits.vSet(i, v);
        ++n;
        if (faites)
            faites->push_back({rucher, f.NomR, v.VisData.dw[0], avant, v.Pool});
    }
    return n;
}

} // namespace

TSuiviRefs RemplaceRefs(const TFigure &colonie, const QString &ancien, const QString &nouveau, TOBox *courant)
{
    TraceStep("14102");
    TSuiviRefs res;
    if (ancien.isEmpty() || ancien == nouveau)
        return res;
    std::vector<TOBox::TReecriture> faites;
    const TOBox *sienne = colonie.Box();
    const bool arrivante = sienne && std::any_of(sienne->Ruches.Items.begin(), sienne->Ruches.Items.end(),
                                                 [&](const TFigure *h) { return h != &colonie && h->NomR == ancien; });
    const std::vector<TFigure *> *chezElle = sienne && !arrivante ? &sienne->Ruches.Items : nullptr;
    res.nonLus = ParcourtSaison(false, courant, [&](TEtapeSaison &e) {
        // The box's own hives are in its snapshots; the other apiaries' rewrites are noted.
        const bool propre = e.box == courant;
        std::vector<TOBox::TReecriture> ici;
        int changees = 0;
        for (TFigure *f : e.box->Ruches.Items)
            if (remplaceDansRuche(*f, colonie, ancien, nouveau, e.nom, propre ? nullptr : &ici, e.box->Ruches.Items,
                                  e.box == sienne ? nullptr : chezElle) > 0)
                ++changees;
        if (changees == 0)
            return true;
        if (e.ouvert) {
            e.box->Edite(nullptr, TChamp::Visites);
            res.ruches += changees;
        } else if (e.box->SaveToFile(e.chemin)) {
            res.reecrits << e.nom;
            res.ruches += changees;
        } else {
            res.nonEcrits << e.nom;
            return true;
        }
        faites.insert(faites.end(), ici.begin(), ici.end());
        return true;
    });
    if (courant)
        courant->NoteReecritures(faites);
    return res;
}

bool SuitReecritures(TOBox &box, const std::vector<TOBox::TReecriture> &r, bool arriere)
{
    TraceStep("14110");
    if (r.empty())
        return true;
    // The honey log is the season's, beside every apiary.
    for (const TOBox::TReecriture &x : r)
        if (x.miel)
            RemetHistoMiel(arriere ? x.apres : x.avant, arriere ? x.avant : x.apres);
    // One rewrite taken back (arriere) or made again in the hive named by the entry.
    const auto applique = [](TOBox &b, const TOBox::TReecriture &e, bool sens) {
        if (e.miel)
            return false;
        if (e.entiere)
            return RemetVisite(b, e.ruche, e.date, sens ? e.visiteApres : e.visiteAvant, sens ? e.visiteAvant : e.visiteApres);
        TFigure *f = b.Ruches.GetByName(e.ruche);
        const std::uint16_t i = f ? f->Visits.idFromDate(e.date) : AucunIndex;
        if (i == AucunIndex)
            return false;
        TVisite v;
        f->Visits.vGet(i, v);
        const QString &de = sens ? e.apres : e.avant;
        const QString &vers = sens ? e.avant : e.apres;
        if (v.Pool != de)
            return false;
        v.Pool = vers;
        f->Visits.vSet(i, v);
        return true;
    };
    struct TFait {
        QString rucher;
        bool ouvert;
    };
    std::vector<TFait> faits;
    QString echec;
    ParcourtSaison(false, &box, [&](TEtapeSaison &e) {
        if (e.box == &box)
            return true;
        bool change = false;
        for (const TOBox::TReecriture &x : r)
            if (x.rucher == e.nom)
                change = applique(*e.box, x, arriere) || change;
        if (!change)
            return true;
        if (e.ouvert)
            e.box->Edite(nullptr, TChamp::Visites);
        else if (!e.box->SaveToFile(e.chemin)) {
            echec = e.nom;
            return false;
        }
        faits.push_back({e.nom, e.ouvert});
        return true;
    });
    if (echec.isEmpty())
        return true;
    // The apiaries already changed get their references as the box holds them.
    ParcourtSaison(false, &box, [&](TEtapeSaison &e) {
        if (std::none_of(faits.begin(), faits.end(), [&](const TFait &f) { return f.rucher == e.nom; }))
            return true;
        for (const TOBox::TReecriture &x : r)
            if (x.rucher == e.nom)
                applique(*e.box, x, !arriere);
        if (!e.ouvert)
            e.box->SaveToFile(e.chemin);
        return true;
    });
    for (const TOBox::TReecriture &x : r)
        if (x.miel)
            RemetHistoMiel(arriere ? x.avant : x.apres, arriere ? x.apres : x.avant);
    InfoBox(QStringLiteral("Les références aux noms de ruches du rucher \"") + echec
                + QStringLiteral("\" n'ont pas pu être rétablies :\r") + (arriere ? QStringLiteral("rien n'est défait.") : QStringLiteral("rien n'est refait.")),
            ibErreur);
    return false;
}

// ---- Naming, renaming and transfers ---------------------------------------------------------

QStringList AppliqueNom(TOBox &box, TFigure &f, const QString &nouveauDonne, std::uint8_t mode, int genre, bool suivi)
{
    TraceStep("14103");
    QStringList rapport;
    const QString nouveau = nouveauDonne.trimmed();
    TEdition edition(box, TChamp::Structure, &f);
    const QString ancien = f.NomR.isEmpty() ? QStringLiteral("?") : f.NomR;
    const bool nouvelle = ancien.contains(u'?');
    if (!nouvelle && suivi)
        rapport << RemplaceRefs(f, ancien, nouveau, &box).Texte(ancien);
    // Through the box, so the windows holding the hive follow it to its new name.
    box.Renomme(f, nouveau);
    if (mode == 1 && genre >= 0 && genre <= 4) {
        f.cTyp = TypeRucheCode(genre + 1);
        f.SetDessin(f.cTyp);
    }
    if (nouvelle) {
        rapport << QStringLiteral(" Ruche(tte) nommée ") + nouveau;
    } else {
        rapport << ancien + QStringLiteral(" renommée en ") + nouveau;
        f.OldNames += (f.OldNames.isEmpty() ? QString() : QStringLiteral(",")) + ancien;
    }
    if (nouvelle)
        box.Modif.Place(DateCourante, nouveau, 'c');
    edition.Valide();
    return rapport;
}

void EchangeAvecCaisse(TOBox &rucher, TFigure &f, TOBox &atelier, TFigure &caisse)
{
    TraceStep("14104");
    TEdition edRucher(rucher, TChamp::Structure, &f);
    std::optional<TEdition> edAtelier;
    if (&atelier != &rucher)
        edAtelier.emplace(atelier, TChamp::Structure, &caisse);
    const QString ancien = f.NomR;
    const QString nomCaisse = caisse.NomR;
    // Through the boxes, so the windows holding either follow it; within one box by a name of
    // passage, since a swap is no chain of renames.
    if (&atelier == &rucher) {
        rucher.Renomme(f, QStringLiteral("?echange"));
        rucher.Renomme(caisse, ancien);
        rucher.Renomme(f, nomCaisse);
    } else {
        rucher.Renomme(f, nomCaisse);
        atelier.Renomme(caisse, ancien);
    }
    std::swap(f.ColRuche, caisse.ColRuche);
    std::swap(f.Dessin, caisse.Dessin);
    std::swap(f.PropRuche, caisse.PropRuche);
    std::swap(f.cTyp, caisse.cTyp);
    if (!ancien.isEmpty() && !ancien.contains(u'?'))
        f.OldNames += (f.OldNames.isEmpty() ? QString() : QStringLiteral(",")) + ancien;
    edRucher.Valide();
    if (edAtelier)
        edAtelier->Valide();
}
