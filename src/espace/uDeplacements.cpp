#include "uDeplacements.h"


#include "uApiBox.h"
#include "uApiFichier.h"
#include "uApiHote.h"
#include "uDatesOutils.h"
#include "uEspaceTravail.h"
#include "uFichiersOutils.h"
#include "uIdentiteColonie.h"
#include "uJournalMouvements.h"
#include "uLieuxColonies.h"
#include "uOperationsRuches.h"
#include "uOuverture.h"
#include "uRenTransModele.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"

#include <algorithm>

namespace {

QString Guillemets(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

} // namespace

QString TRucherArbre::Caption() const { return atelier ? QStringLiteral("Atelier") : nom; }

TOBox *OuvreRucherArbre(TEspaceTravail &espace, IFenetreRuchers &fenetre, const TRucherArbre &r)
{
    if (r.atelier)
        Charge(espace, fenetre, QString(), QStringLiteral("Contenu"), 0, false);
    else
        Charge(espace, fenetre, r.nom, QString(), 0, false);
    return espace.Trouve(r.Caption());
}

void DeplaceRuche(TEspaceTravail &espace, IFenetreRuchers &fenetre, const TRucherArbre &origine, const QString &nomRuche,
                  const TRucherArbre &cible, int rang)
{
    // Both apiaries' files are written: nothing is asked or opened while read-only.
    if (espace.LectureSeule(true))
        return;
    QString nom = nomRuche;
    const bool versAtelier = cible.atelier;
    const QString nomCible = cible.Caption();
    if (versAtelier
        && InfoBox(QStringLiteral("Une fois remisée, ") + nom + QStringLiteral(" perdra trace\r")
                       + QStringLiteral("de sa reine, des visites et propriétés."),
                   ibOuiNon)
               != mrOui)
        return;
    TOBox *source = OuvreRucherArbre(espace, fenetre, origine);
    const QString nomOrigine = origine.Caption();
    if (!source)
        return;
    TFigure *f = RecordAuRang(*source, nom, rang);
    if (!f)
        return;
    auto ouvreCible = [&] { return OuvreRucherArbre(espace, fenetre, cible); };
    auto refuse = [&] {
        InfoBox(QStringLiteral("La ruche ") + nom + QStringLiteral(" n'a pas pu être placée dans ") + Guillemets(nomCible)
                    + QStringLiteral(" : elle reste dans ") + Guillemets(nomOrigine) + QLatin1Char('.'),
                ibErreur);
        fenetre.ArbreExploitation(true);
    };
    // What the target holds, from its tab or its file: a target that cannot take the hive, or
    // one where its name is taken, is known before it leaves, so nothing is logged or lost.
    TOBox lu;
    const TOBox *tient = espace.Trouve(nomCible);
    if (!tient) {
        const QString chemin = versAtelier ? CheminAtelier() + QStringLiteral("Contenu") : CheminRucher(nomCible) + QStringLiteral("Actuel");
        if (lu.ChargeDiscret(FindNoCase(chemin)) != TLecture::Reussie)
            lu.Clear();
        tient = &lu;
    }
    if (tient->Figures().size() >= std::size_t(MaxRuchesParRucher)) {
        refuse();
        return;
    }
    const bool homonyme = !versAtelier && std::any_of(tient->Ruches.Items.begin(), tient->Ruches.Items.end(),
                                                      [&nom](const TFigure *h) { return h->NomR == nom; });
    const int gauche = f->Left, haut = f->Top;
    QByteArray ms;
    source->PackRuche(ms, *f);
    // The move is one edit of the apiary it leaves, the removal's inside it: given up, the hive
    // goes back where it was, and the removal's step with it.
    TEdition depart(*source, TChamp::Structure);
    bool enleve = false;
    Enleve(espace, fenetre, *source, *f, TDestination::AutreRucher, QStringLiteral("vide"), &enleve);
    if (!enleve)
        return;
    const auto rentre = [&] { depart.Abandonne(); };
    TOBox *dest = ouvreCible();
    const std::uint8_t pasCible = dest ? dest->iUndo() : 0;
    TFigure *g = dest ? dest->UnPackRuche(ms, 0, VersionFormat) : nullptr;
    if (!g) {
        rentre();
        refuse();
        return;
    }
    espace.Courante(*g);
    dest->OldFCour = g;
    if (homonyme) {
        // Renamed once it left its apiary, as a hive from the truck: the references that follow
        // are its own partners', never the resident's. A rename given up takes it home: never
        // two hives of one name. The rename is part of the move's step, in the apiary it left.
        const bool renommee = RenameHive(fenetre, *dest, *g, nom, nomCible) && g->NomR != nom;
        const std::vector<TOBox::TReecriture> r = dest->OtePasDepuis(pasCible);
        if (!renommee) {
            SuitReecritures(*dest, r, true);
            if (dest->Courante() == g)
                espace.Courante(*dest, nullptr);
            dest->LibereFigure(g);
            dest->Signale(nullptr, TChamp::Structure);
            rentre();
            fenetre.ArbreExploitation(true);
            return;
        }
        source->NoteReecritures(r);
    }
    if (!versAtelier) {
        if (InfoBox(QStringLiteral("Conserver la position de ") + g->NomR + QStringLiteral(" ?"), ibOuiNon) == mrOui) {
            g->Left = gauche;
            g->Top = haut;
        }
        dest->AddDates(*g);
    } else {
        g->reSet(255);
    }
    // The colony leaves its apiary's file as the receiving one takes it, in one transaction
    // noted in the removal's undo step: read from the disk it is in one place at every instant,
    // whichever apiary is saved or not.
    // Its apiary's file knows it by the name it bore before a rename here.
    const TMouvement m = {{TOpDisque::Retire, FichierDuRucher(*source), source->NomAuFichier(nom), ms, nullptr},
                          {TOpDisque::Ajoute, FichierDuRucher(*dest), g->NomR, RecordDe(*dest, *g), dest}};
    if (!Transfere(espace, *source, m, g->NomR + QStringLiteral(" vers ") + Guillemets(nomCible))) {
        // Nothing moved on the disk: nor in the tabs. The removal's step goes with it.
        dest->RetireDatesAbsentes(*g);
        if (dest->Courante() == g)
            espace.Courante(*dest, nullptr);
        dest->LibereFigure(g);
        dest->Signale(nullptr, TChamp::Structure);
        if (homonyme)
            SuitReecritures(*source, source->ReecrituresDuPas(source->iUndo()), true);
        rentre();
        refuse();
        return;
    }
    dest->Modif.Place(DateCourante, g->NomR, 'm');
    // Its file holds the colony already: the composition it holds is the new one.
    TEdition(*dest, TChamp::Structure, g, TPas::Ecrit).Valide();
    depart.Garde();
    fenetre.ArbreExploitation(true);
}

void DeplaceReine(TEspaceTravail &espace, IFenetreRuchers &fenetre, const TRucherArbre &rucherSource, const QString &source,
                  const TRucherArbre &rucherCible, const QString &cible)
{
    TOBox *boxSource = OuvreRucherArbre(espace, fenetre, rucherSource);
    TFigure *fs = boxSource ? boxSource->Ruches.GetByName(source) : nullptr;
    if (!fs)
        return;
    TOBox *boxCible = OuvreRucherArbre(espace, fenetre, rucherCible);
    TFigure *fc = boxCible ? boxCible->Ruches.GetByName(cible) : nullptr;
    if (!fc)
        return;
    QString texte;
    if (fc->Reine[3] < 5)
        texte = QStringLiteral(" a déjà une reine...");
    else if (fc->Reine[3] == etBourdonneuse)
        texte = QStringLiteral(" est bourdonneuse.\rIl faudrait la débarrasser des abeilles pondeuses..");
    if (!texte.isEmpty()
        && InfoBox(QStringLiteral("Manoeuvre hasardeuse:\r") + fc->NomR + texte + QStringLiteral("\r\rContinuer ?"), ibOuiNon)
               != mrOui)
        return;
    fc->Reine = fs->Reine;
    fc->attribRn = fs->attribRn;
    fs->Reine.fill(0xFFFF);
    fs->clearReine();
    boxSource->Edite(fs, TChamp::Reine);
    boxCible->Edite(fc, TChamp::Reine);
    InfoBox(QStringLiteral("Dans ") + Guillemets(boxSource->Nom) + QStringLiteral(", la ruche ") + fs->NomR
                + QStringLiteral(" est maintenant orpheline.."),
            ibAvertissement);
    fenetre.ArbreExploitation(true);
}
