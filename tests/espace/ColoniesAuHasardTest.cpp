// Three apiaries with namesakes everywhere, the truck and the cellar, every colony given the
// same visit by the copy form and told apart by a colour of its own; a few hundred moves,
// copies, destructions, storages, renames, undos, redos and saves drawn from a seed. Then each
// colony is in exactly one place, no dead colony or stored box replaced another, and the start's
// check has nothing to ask.
#include "EspaceFixture.h"
#include "TestDialogs.h"
#include "uApiFichier.h"
#include "uDeplacements.h"
#include "uDialogues.h"
#include "uDicoVisite.h"
#include "uEnregistrement.h"
#include "uEspaceTravail.h"
#include "uJournalMouvements.h"
#include "uLieuxColonies.h"
#include "uOperationsRuches.h"
#include "uOuverture.h"
#include "uRenTransModele.h"
#include "uRichInfo.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QSet>
#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

// Builds sixteen colonies on disk, opens the three apiaries as tabs, then lets a seeded generator
// choose which operation to run on which hive. The colour given at creation is the only identity
// that lasts, since names repeat from the start and change on the way. The handlers set in the
// test answer the questions the operations raise, so a run needs nobody at the screen. At the end
// the tabs are saved and the verdict comes from the files alone, by counting colours and comparing
// the counts with those noted at creation.
const QStringList kRuchers{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")};

struct AuHasard : EspaceFixture {
    std::mt19937 alea;
    int prochainNom = 0;
    // Each colony adds 0x010101, so the sixteen run from 0x102030 to 0x1F2F3F without a carry
    // between bytes, and no two are equal.
    std::uint32_t prochaineCouleur = 0x102030;
    std::map<std::uint32_t, int> creees; // every colony's colour

    // Gives 0 to n - 1, both included; n must be at least 1, so callers rule out an empty list
    // before drawing from it.
    int tire(int n) { return std::uniform_int_distribution<int>(0, n - 1)(alea); }

    // A colony named nom in box, its colour its tag, with the visit the copy form gave everyone.
    TFigure &colonie(TOBox &box, const QString &nom)
    {
        // The count is taken before the hive is added: the four hives of an apiary stand at 10,
        // 100, 190 and 280.
        TFigure &f = Ruche(box, nom, 'R', 10 + 90 * box.Ruches.Count());
        f.ColRuche = prochaineCouleur;
        // The 1 is the number of times this colour must be found on disk at the end.
        creees[prochaineCouleur] = 1;
        prochaineCouleur += 0x010101;
        TVisite v;
        v.Clear(true);
        v.VisData.dw[dwDate] = J(2026, 5, 2);
        v.Rem = QStringLiteral("T:Apivar");
        f.Visits.vSet(v.VisData.dw[dwDate], v);
        box.AddDates(f);
        return f;
    }
    void prepare()
    {
        for (const QString &r : kRuchers) {
            TOBox box;
            box.Nom = r;
            for (const char *n : {"R1", "R2", "R3", "R4"})
                colonie(box, QString::fromLatin1(n));
            Ecrit(box);
        }
        // Hives in the truck or the cellar are single .Rue files named after the hive, so R1 and
        // R2 here share their names with hives of all three apiaries. The box b only serves to
        // build the hive and is never written itself.
        for (TDestination ou : {TDestination::Camion, TDestination::Cave})
            for (const char *n : {"R1", "R2"}) {
                TOBox b;
                Ecrit(CheminCamCav(ou) + QString::fromLatin1(n) + QStringLiteral(".Rue"), ImageFichierRuche(colonie(b, QString::fromLatin1(n))));
            }
        for (const QString &r : kRuchers)
            ASSERT_TRUE(Charge(espace, fenetre, r, QString(), 0, true));
    }
    QString nouveauNom() { return QStringLiteral("Z") + QString::number(++prochainNom); }
    // Dereferences the tab found without a test, so it relies on prepare having opened all three
    // apiaries.
    TOBox &rucher(int i) { return *espace.Trouve(kRuchers[i]); }
    TFigure *uneRuche(TOBox &box)
    {
        return box.Ruches.Count() == 0 ? nullptr : box.Ruches.Items[std::size_t(tire(box.Ruches.Count()))];
    }
    // Read from the disk at each call and sorted by name, so that a seed picks the same hive again
    // whatever order the file system lists them in. Dropping four characters turns "R1.Rue" into
    // "R1".
    static QStringList rues(TDestination ou)
    {
        QStringList l;
        for (const QString &n : QDir(CheminCamCav(ou)).entryList({QStringLiteral("*.Rue")}, QDir::Files, QDir::Name))
            l << n.chopped(4);
        return l;
    }

    // One step drawn at random.
    void pas()
    {
        TOBox &box = rucher(tire(3));
        // Eleven equal draws; taking away and putting back hold two cases each, so they come up
        // twice as often as any other step.
        switch (tire(11)) {
        case 0:
        case 1:
            if (TFigure *f = uneRuche(box))
                Enlever(espace, fenetre, box, *f, tire(2) == 0 ? TDestination::Camion : TDestination::Cave);
            break;
        case 2:
        case 3: {
            const TDestination ou = tire(2) == 0 ? TDestination::Camion : TDestination::Cave;
            const QStringList l = rues(ou);
            if (!l.isEmpty())
                Replacer(espace, fenetre, box, ou, l[tire(int(l.size()))]);
            break;
        }
        case 4:
            if (TFigure *f = uneRuche(box))
                Enlever(espace, fenetre, box, *f, TDestination::Detruite);
            break;
        case 5:
            if (TFigure *f = uneRuche(box)) {
                espace.Courante(box, f);
                ViderEtRemiser(espace, fenetre, box, *f, tire(2));
                espace.Montre(box);
            }
            break;
        case 6:
            // The Z names come from one counter shared with the rename handler, so a rename never
            // brings in a namesake.
            if (TFigure *f = uneRuche(box))
                AppliqueNom(box, *f, nouveauNom(), 0, -1, true);
            break;
        case 7: {
            // The copy form: one hive's visit of the day given to a hive of another apiary.
            TFigure *f = uneRuche(box);
            TOBox &autre = rucher(tire(3));
            TFigure *g = uneRuche(autre);
            if (!f || !g || &autre == &box)
                break;
            TVisite v;
            const PackedDate jour = J(2026, 6, 1 + tire(14));
            // When f already has a visit that day, v now holds it and is what g receives;
            // otherwise a new one is written to f first. Either way both hives end with the same
            // visit under the same date.
            if (f->Visits.vGet(jour, v) == AucunIndex) {
                v.Clear(true);
                v.VisData.dw[dwDate] = jour;
                v.Rem = QStringLiteral("Nourri");
                f->Visits.vSet(jour, v);
                box.AddDates(*f);
                box.Edite(f, TChamp::Visites);
            }
            autre.Annulable();
            g->Visits.vSet(jour, v);
            autre.AddDates(*g);
            autre.Edite(g, TChamp::Visites);
            break;
        }
        case 8: {
            const QString vers = kRuchers[tire(3)];
            if (TFigure *f = uneRuche(box); f && vers != box.Nom)
                DeplaceRuche(espace, fenetre, TRucherArbre{box.Nom}, f->NomR, TRucherArbre{vers});
            break;
        }
        case 9:
            (tire(2) ? Defaire : Refaire)(espace, box);
            break;
        case 10:
            espace.Enregistrer(box);
            break;
        }
    }
};

// The questions these steps ask get their harmless or usual answer; messages are read; any
// other question fails the test.
std::uint8_t repond(const QString &texte, std::uint8_t genre, const QString &)
{
    if (genre != ibOuiNon && genre != ibNonOui && genre != ibOuiNonAnnuler)
        return mrOk;
    // Matched by their beginning because the hive's name follows, as in "Conserver la position de
    // R1 ?".
    if (texte.startsWith(QStringLiteral("Intégrer cette action")) || texte.startsWith(QStringLiteral("Conserver la position")))
        return mrNon;
    ADD_FAILURE() << "Question inattendue : " << texte.toStdString();
    return genre == ibOuiNonAnnuler ? mrAnnuler : mrNon;
}

} // namespace

TEST_F(AuHasard, EveryColonyStaysInOnePlaceThroughRandomMovesWhateverItsNamesakes)
{
    // A value that is not a number gives seed 0.
    const unsigned graine = qEnvironmentVariableIsSet("MELVADO_GRAINE") ? qEnvironmentVariable("MELVADO_GRAINE").toUInt() : 20261218u;
    SCOPED_TRACE("graine " + std::to_string(graine) + " (MELVADO_GRAINE pour la rejouer)");
    alea.seed(graine);
    SetInfoBoxHandler(repond);
    SetGetStrHandler([](const TGetStrDemande &) { return TGetStrReponse{true, QStringLiteral("15/6/2026 Fin")}; });
    SetRenommeHandler([this](TOBox &b, TFigure &f, const QString &) {
        // Returning true tells the move that the hive has its new name and may go on; false would
        // mean the rename was given up.
        AppliqueNom(b, f, nouveauNom(), 0, -1, true);
        return true;
    });
    prepare();
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE("pas " + std::to_string(i));
        pas();
        // A journal left after a step would mean a move not carried to its end. Stopping here
        // keeps the seed and the step in the failure message.
        ASSERT_FALSE(QFileInfo::exists(CheminJournalMouvements()));
    }
    // Quitting saves every tab.
    for (TOBox *b : espace.Boxes())
        EXPECT_EQ(TSauvegarde::Ecrite, espace.Enregistrer(*b)) << b->Nom.toStdString();
    // The handler captures this fixture and must not outlive it.
    SetRenommeHandler(nullptr);

    // Read back from the disk: every colony once; a stored colony's box once in the workshop.
    std::map<std::uint32_t, int> vues, caisses;
    // Holds 1 however many visits match, so comparing it with caisses demands exactly one box for
    // each stored colony.
    std::map<std::uint32_t, int> remisees;
    const auto noms = [](const TOBox &b) {
        QStringList l;
        for (const TFigure *f : b.Ruches.Items)
            l << f->NomR;
        return l;
    };
    QDirIterator it(DossierDonnees, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        if (fi.suffix() == QStringLiteral("Rue")) {
            const std::unique_ptr<TFigure> f = LireFichierRuche(fi.filePath(), 0);
            ASSERT_NE(nullptr, f) << fi.filePath().toStdString();
            EXPECT_EQ(fi.completeBaseName(), f->NomR);
            ++vues[f->ColRuche];
        } else if (fi.fileName() == QStringLiteral("Actuel") || fi.fileName() == QStringLiteral("Mortes")
                   || fi.fileName() == QStringLiteral("Contenu")) {
            TOBox lu;
            ASSERT_EQ(TLecture::Reussie, lu.ChargeDiscret(fi.filePath())) << fi.filePath().toStdString();
            if (fi.fileName() == QStringLiteral("Actuel")) {
                const QStringList l = noms(lu);
                // A set drops duplicates: R1, R1, Z3 gives 3 against 2. Only an apiary's current
                // hives must have distinct names; the dead and the workshop may hold namesakes.
                EXPECT_EQ(l.size(), QSet<QString>(l.begin(), l.end()).size()) << fi.filePath().toStdString();
            }
            for (const TFigure *f : lu.Ruches.Items) {
                // A stored colony leaves its colour twice, on the dead colony and on its empty
                // box. Counting the box apart keeps the colony at one in vues.
                if (fi.fileName() == QStringLiteral("Contenu")) {
                    ++caisses[f->ColRuche];
                    continue;
                }
                ++vues[f->ColRuche];
                if (fi.fileName() == QStringLiteral("Mortes"))
                    for (const TVisData &v : f->Visits.Items)
                        if (v.Texte().contains(QStringLiteral("remisage")))
                            remisees[f->ColRuche] = 1;
            }
        }
    }
    // Comparing whole maps catches a lost colony as a missing key, a doubled one as a count of 2,
    // and an unknown colour as an extra key.
    EXPECT_EQ(creees, vues);
    EXPECT_EQ(remisees, caisses);
    // The start's check finds no colony in two places to ask about.
    EXPECT_EQ(QString(), ReprendMouvement());
    TestDialogs::Install();
    EXPECT_TRUE(ColoniesEnDeuxLieux().empty());
    ControleLieuxAuDemarrage();
    EXPECT_TRUE(TestDialogs::Choix().empty());
}
