#include "uRenTransModele.h"

#include "uApiBox.h"
#include "uApiHote.h"
#include "uDatesOutils.h"
#include "uFichiersOutils.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uRucherParcours.h"
#include "uTraceur.h"

#include <exception>
#include <memory>

namespace {

const QString kAtelier = QStringLiteral("Atelier");

bool estAtelier(const TOBox &b) { return b.rrSorte == 2; }

QString affiche(const TOBox &b, const QString &nom)
{
    return estAtelier(b) ? QStringLiteral("-Atelier-") : (b.Nom.isEmpty() ? nom : b.Nom);
}

} // namespace

// ---- Name rules -----------------------------------------------------------------------------

bool CaractereNomRuche(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'!' || u == u'-' || u == u'_' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z')
           || (u >= u'a' && u <= u'z');
}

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
        if (TOBox *ouvert = Hote().DejaCharge(nom); ouvert && ouvert != courant && ouvert->rrSorte == (lAtelier ? 2 : 0)) {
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
                lu->rrSorte = 2;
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

TSuiviRefs RemplaceRefs(const QString &ancien, const QString &nouveau, TOBox *courant)
{
    TraceStep("14102");
    TSuiviRefs res;
    if (ancien.isEmpty() || ancien == nouveau)
        return res;
    const QString a = QLatin1Char('~') + ancien, b = QLatin1Char('~') + nouveau;
    res.nonLus = ParcourtSaison(false, courant, [&](TEtapeSaison &e) {
        int changees = 0;
        for (TFigure *f : e.box->Ruches.Items) {
            TVisite v;
            if (f->Visits.ReplaceRef(a, b, v))
                ++changees;
        }
        if (changees == 0)
            return true;
        if (e.ouvert) {
            e.box->Modified = true;
            res.ruches += changees;
        } else if (e.box->SaveToFile(e.chemin)) {
            res.reecrits << e.nom;
            res.ruches += changees;
        } else {
            res.nonEcrits << e.nom;
        }
        return true;
    });
    return res;
}

// ---- Naming, renaming and transfers ---------------------------------------------------------

QStringList AppliqueNom(TOBox &box, TFigure &f, const QString &nouveauDonne, std::uint8_t mode, int genre, bool suivi)
{
    TraceStep("14103");
    QStringList rapport;
    const QString nouveau = nouveauDonne.trimmed();
    box._do();
    box.Modified = true;
    const QString ancien = f.NomR.isEmpty() ? QStringLiteral("?") : f.NomR;
    const bool nouvelle = ancien.contains(u'?');
    if (!nouvelle && suivi)
        rapport << RemplaceRefs(ancien, nouveau, &box).Texte(ancien);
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
    box.NewStruct = true;
    if (nouvelle)
        box.Modif.Place(DateCourante, nouveau, 'c');
    Hote().RedessineRuche(f);
    return rapport;
}

void EchangeAvecCaisse(TOBox &rucher, TFigure &f, TOBox &atelier, TFigure &caisse)
{
    TraceStep("14104");
    rucher._do();
    if (&atelier != &rucher)
        atelier._do();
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
    for (TOBox *b : {&rucher, &atelier}) {
        b->NewStruct = true;
        b->Modified = true;
    }
}
