// The hive operations without a window: the routines are handed the box and the hive they act
// on, ask through the scripted boxes and dialogs, and write in a temporary data folder. Truck
// and cellar, destroying with the dead-colony record, merging and swapping.
#include "AvisEdition.h"
#include "TestEdition.h"
#include "EspaceFixture.h"
#include "QtPrinters.h"
#include "ProcessusFils.h"
#include "TestBoxes.h"
#include "TestDialogs.h"
#include "uApiBox.h"
#include "uApiFichier.h"
#include "uClock.h"
#include "uDatesOutils.h"
#include "uDeplacements.h"
#include "uDialogues.h"
#include "uDicoVisite.h"
#include "uEnregistrement.h"
#include "uEspaceTravail.h"
#include "uOperationsRuches.h"
#include "uOuverture.h"
#include "uReglages.h"
#include "uRenTransModele.h"
#include "uRichInfo.h"
#include "uJournalMouvements.h"
#include "uLieuxColonies.h"
#include "uRucherOutils.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QDirIterator>
#include <gtest/gtest.h>

#include <csignal>
#include <map>

namespace {

TEST(IntegreDansVisite, TheMoveJoinsTheVisitOfTheWorkingDateOnlyInASeasonApiaryThatAgrees)
{
    struct Cas {
        const char *nom;
        TSorte sorte;
        int reponse; // -1: no question
        bool visiteAvant;
        TDestination Ou;
        std::uint8_t idx;
        const char *statut;
        int mouv; // -1: no visit afterwards
    };
    const Cas cas[] = {
        {"truck, new visit", TSorte::Saison, mrOui, false, TDestination::Camion, 4, "Visite créée", 4},
        {"cellar, visit kept", TSorte::Saison, mrOui, true, TDestination::Cave, 6, "Visite modifiée", 7},
        {"refused", TSorte::Saison, mrNon, false, TDestination::Camion, 4, "", -1},
        {"earlier season", TSorte::Annee, -1, false, TDestination::Camion, 4, "", -1},
        {"workshop", TSorte::Atelier, -1, false, TDestination::Cave, 6, "", -1},
    };
    DateCourante = DateToPacked(QDate(2026, 6, 15));
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        TestBoxes::Install();
        TOBox box;
        box.rrSorte = c.sorte;
        TFigure &f = EspaceFixture::Ruche(box, QStringLiteral("R1"));
        if (c.visiteAvant) {
            TVisite v;
            v.Clear(true);
            v.VisData.dw[dwDate] = DateCourante;
            v.Rem = QStringLiteral("calme");
            f.Visits.vSet(DateCourante, v);
        }
        if (c.reponse >= 0)
            TestBoxes::Answer(std::uint8_t(c.reponse));
        EXPECT_EQ(QString::fromUtf8(c.statut), IntegreDansVisite(box, f, c.Ou, c.idx));
        EXPECT_EQ(c.reponse >= 0 ? 1u : 0u, TestBoxes::Shown().size());
        TVisite v;
        const bool visite = f.Visits.vGet(DateCourante, v) != AucunIndex;
        EXPECT_EQ(c.mouv >= 0 || c.visiteAvant, visite);
        // Only the visit changes: the move's own edit marks the box and tells it, once.
        EXPECT_FALSE(box.Modified());
        if (c.mouv >= 0) {
            EXPECT_EQ(c.mouv, v.VisData.db[dbMouv]);
        }
        if (c.visiteAvant) {
            EXPECT_EQ(QStringLiteral("calme"), v.Rem);
        }
    }
}

struct Operations : EspaceFixture {
    // Apiary nom of hives noms (in a row), written to its file and opened in its tab.
    TOBox &ouvre(const QString &nom, const QStringList &noms)
    {
        TOBox box;
        box.Nom = nom;
        int x = 10;
        for (const QString &n : noms) {
            Ruche(box, n, 'R', x);
            x += 100;
        }
        Ecrit(box);
        EXPECT_TRUE(Charge(espace, fenetre, nom, QString(), 0, true));
        return *RucherCourant;
    }
    static TFigure &laRuche(TOBox &box, const QString &nom)
    {
        TFigure *f = box.Ruches.GetByName(nom);
        EXPECT_NE(nullptr, f) << nom.toStdString();
        return *f;
    }
    // The hives logged with action a at the working date; empty when none.
    static QString Journal(const TOBox &box, char a)
    {
        for (std::size_t i = 0; i < box.Modif.Actions.size(); ++i)
            if (box.Modif.Actions[i] == a && box.Modif.Dates[i] == DateCourante)
                return box.Modif.slm[qsizetype(i)];
        return QString();
    }
    static QString Camion(const QString &fichier) { return CheminCamion() + fichier; }
    // The hives of the file chemin as read back from the disk, in name order.
    static QStringList SurDisque(const QString &chemin)
    {
        TOBox lu;
        QStringList noms;
        if (lu.ChargeDiscret(chemin) == TLecture::Reussie)
            for (const TFigure *f : lu.Ruches.Items)
                noms << f->NomR;
        noms.sort();
        return noms;
    }
    static QString Actuel(const QString &rucher) { return CheminRucher(rucher) + QStringLiteral("Actuel"); }
    // Hive nom alone in the truck's file fichier.
    static void SurLeCamion(const QString &fichier, const QString &nom)
    {
        TOBox autre;
        TFigure *f = autre.NouvelleFigure();
        f->NomR = nom;
        f->cTyp = 'R';
        Ecrit(Camion(fichier), ImageFichierRuche(*f));
    }
};

// The truck and the cellar: the colony's move changes its truck or cellar file and the apiary's
// file together, so that read from the disk it is in one place whether the apiary is saved or
// not; the truck file is one hive record, no header.
TEST_F(Operations, TheTruckRoundTripMovesTheColonyBetweenTheFilesAtOnce)
{
    const struct {
        TDestination ou;
        const char *lieu, *dossier;
    } lieux[] = {
        {TDestination::Camion, "truck", "Camion/"},
        {TDestination::Cave, "cellar", "Cave/"},
    };
    for (const auto &l : lieux) {
        SCOPED_TRACE(l.lieu);
        TOBox &box = ouvre(QStringLiteral("Bois") + QString::number(int(l.ou)), {QStringLiteral("R12"), QStringLiteral("R13")});
        const QString fichier = DossierDonnees + QLatin1String(l.dossier) + QStringLiteral("R12.Rue");
        TestBoxes::Answer(mrNon); // not in a visit
        const AvisEdition avis;
        Enlever(espace, fenetre, box, laRuche(box, QStringLiteral("R12")), l.ou);
        const QByteArray octets = Lit(fichier);
        EXPECT_FALSE(octets.startsWith(QByteArray(MarqueFichierRuche, 4)));
        const std::unique_ptr<TFigure> lue = LitRucheSeule(octets, 17);
        ASSERT_NE(nullptr, lue);
        EXPECT_EQ(QStringLiteral("R12"), lue->NomR);
        // Not saved: the apiary's file no longer holds it all the same.
        EXPECT_EQ(QStringList{QStringLiteral("R13")}, SurDisque(Actuel(box.Nom)));
        EXPECT_EQ(nullptr, box.Ruches.GetByName(QStringLiteral("R12")));
        EXPECT_EQ(1, box.Ruches.Count());
        EXPECT_EQ(QStringLiteral("R12"), Journal(box, 'x'));
        EXPECT_TRUE(box.Modified());
        // One notice, the box marked when it comes: the plan and the panels follow it.
        ASSERT_EQ(1u, avis.recus.size());
        EXPECT_EQ(&box, avis.recus[0].box);
        EXPECT_EQ(TChamp::Structure, avis.recus[0].champ);
        EXPECT_TRUE(avis.recus[0].modifie);

        TestBoxes::Answer(mrNon);
        ASSERT_TRUE(Replacer(espace, fenetre, box, l.ou, QStringLiteral("R12")));
        TFigure *r12 = box.Ruches.GetByName(QStringLiteral("R12"));
        ASSERT_NE(nullptr, r12);
        EXPECT_EQ(r12, RucheCourante);
        EXPECT_EQ(QStringLiteral("R12"), Journal(box, 'm'));
        // Out of the truck and into the apiary's file at once: it comes out only once.
        EXPECT_FALSE(QFileInfo::exists(fichier));
        EXPECT_EQ((QStringList{QStringLiteral("R12"), QStringLiteral("R13")}), SurDisque(Actuel(box.Nom)));
        TestBoxes::Answer(mrOk);
        EXPECT_FALSE(Replacer(espace, fenetre, box, l.ou, QStringLiteral("R12")));
        EXPECT_EQ(QStringLiteral("La ruche \"R12\" n'a pas été trouvée dans ") + QLatin1String(l.ou == TDestination::Camion ? "le camion." : "la cave."),
                  TestBoxes::Shown().back().texte);
    }
}

TEST_F(Operations, EachTruckMoveIsOneUndoStepAndTheHiveIsNeverInTwoPlaces)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R12"), QStringLiteral("R13")});
    box.Annulable();
    laRuche(box, QStringLiteral("R13")).Left = 300; // an edit before the load: Z must not undo it instead
    TestBoxes::Answer(mrNon); // not in a visit
    Enlever(espace, fenetre, box, laRuche(box, QStringLiteral("R12")), TDestination::Camion);
    const QString fichier = Camion(QStringLiteral("R12.Rue"));
    const QByteArray octets = Lit(fichier);
    ASSERT_FALSE(octets.isEmpty());

    // Z and Y carry the truck file and the apiary's file with the box, nothing saved.
    Defaire(espace, box);
    EXPECT_NE(nullptr, box.Ruches.GetByName(QStringLiteral("R12")));
    EXPECT_EQ(300, laRuche(box, QStringLiteral("R13")).Left);
    EXPECT_FALSE(QFileInfo::exists(fichier)); // back in the apiary only
    EXPECT_EQ((QStringList{QStringLiteral("R12"), QStringLiteral("R13")}), SurDisque(Actuel(box.Nom)));
    Refaire(espace, box);
    EXPECT_EQ(nullptr, box.Ruches.GetByName(QStringLiteral("R12")));
    EXPECT_EQ(octets, Lit(fichier)); // on the truck only
    EXPECT_EQ(QStringList{QStringLiteral("R13")}, SurDisque(Actuel(box.Nom)));

    // Brought back, then Z: back on the truck, whose file is still there.
    TestBoxes::Answer(mrNon);
    ASSERT_TRUE(Replacer(espace, fenetre, box, TDestination::Camion, QStringLiteral("R12")));
    Defaire(espace, box);
    EXPECT_EQ(nullptr, box.Ruches.GetByName(QStringLiteral("R12")));
    EXPECT_EQ(octets, Lit(fichier));
    ASSERT_EQ(TSauvegarde::Ecrite, espace.Enregistrer(box));
    EXPECT_EQ(octets, Lit(fichier));
}

// A hive from the truck whose name the apiary holds comes in only renamed, and the unload with
// its rename is one step: Z takes it back to the truck under the name it bore there, never
// leaving two hives of one name in the apiary, nor in its file once saved.
TEST_F(Operations, UndoingAnUnloadWhoseNewcomerWasRenamedLeavesOneHiveOfEachName)
{
    TOBox &box = ouvre(QStringLiteral("Alpha"), {QStringLiteral("R1"), QStringLiteral("R2")});
    SurLeCamion(QStringLiteral("R2.Rue"), QStringLiteral("R2"));
    const QByteArray octets = Lit(Camion(QStringLiteral("R2.Rue")));
    SetRenommeHandler([](TOBox &b, TFigure &f, const QString &) {
        AppliqueNom(b, f, QStringLiteral("R8"), 0, -1, true);
        return true;
    });
    TestBoxes::Answer(mrOk);  // "R2 existe déjà dans le rucher..."
    TestBoxes::Answer(mrNon); // not in a visit
    ASSERT_TRUE(Replacer(espace, fenetre, box, TDestination::Camion, QStringLiteral("R2")));
    EXPECT_EQ((QStringList{QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R8")}), SurDisque(Actuel(box.Nom)));

    Defaire(espace, box);
    QStringList noms;
    for (const TFigure *f : box.Ruches.Items)
        noms << f->NomR;
    noms.sort();
    EXPECT_EQ((QStringList{QStringLiteral("R1"), QStringLiteral("R2")}), noms);
    EXPECT_EQ(octets, Lit(Camion(QStringLiteral("R2.Rue"))));
    ASSERT_EQ(TSauvegarde::Ecrite, espace.Enregistrer(box));
    EXPECT_EQ((QStringList{QStringLiteral("R1"), QStringLiteral("R2")}), SurDisque(Actuel(box.Nom)));
    // Y brings it in again, renamed.
    Refaire(espace, box);
    EXPECT_NE(nullptr, box.Ruches.GetByName(QStringLiteral("R8")));
    EXPECT_FALSE(QFileInfo::exists(Camion(QStringLiteral("R2.Rue"))));
    SetRenommeHandler(nullptr);
}

// A hive renamed since its apiary was saved leaves the file under the name the file knows: read
// from the disk it is never both in the apiary (by its old name) and on the truck, the cellar
// or the dead colonies; Z puts it back there under its new one.
TEST_F(Operations, AHiveRenamedSinceTheSaveLeavesItsFileUnderTheNameTheFileKnows)
{
    const struct {
        TDestination ou;
        const char *lieu;
    } retraits[] = {{TDestination::Camion, "truck"}, {TDestination::Cave, "cellar"}, {TDestination::Detruite, "destroyed"}};
    for (const auto &r : retraits) {
        SCOPED_TRACE(r.lieu);
        TOBox &box = ouvre(QStringLiteral("Bois") + QString::number(int(r.ou)), {QStringLiteral("R12"), QStringLiteral("R13")});
        box.Annulable();
        box.Renomme(laRuche(box, QStringLiteral("R12")), QStringLiteral("R20"));
        // And a new R12 that the file has never held.
        box.Annulable();
        Ruche(box, QStringLiteral("R12"), 'R', 500);
        if (r.ou != TDestination::Detruite)
            TestBoxes::Answer(mrNon); // not in a visit
        else
            TestDialogs::AnswerGetStr(true, QStringLiteral("15/6/2026 Mauvais état"));
        bool enleve = false;
        Enleve(espace, fenetre, box, laRuche(box, QStringLiteral("R20")), r.ou, QStringLiteral("vide"), &enleve);
        ASSERT_TRUE(enleve);
        EXPECT_EQ(QStringList{QStringLiteral("R13")}, SurDisque(Actuel(box.Nom)));
        Defaire(espace, box);
        EXPECT_EQ((QStringList{QStringLiteral("R13"), QStringLiteral("R20")}), SurDisque(Actuel(box.Nom)));
        // The new R12 goes next: the file, which never held it, keeps R20.
        if (r.ou != TDestination::Detruite)
            TestBoxes::Answer(mrNon);
        else
            TestDialogs::AnswerGetStr(true, QStringLiteral("15/6/2026 Mauvais état"));
        Enleve(espace, fenetre, box, laRuche(box, QStringLiteral("R12")), r.ou, QStringLiteral("vide"), &enleve);
        ASSERT_TRUE(enleve);
        EXPECT_EQ((QStringList{QStringLiteral("R13"), QStringLiteral("R20")}), SurDisque(Actuel(box.Nom)));
        QDir(CheminCamion()).removeRecursively();
        QDir(CheminCave()).removeRecursively();
    }
}

// The other removals (cellar, workshop, moved to another apiary) are one undo step each: Z
// takes back that removal, not the edit before it.
TEST_F(Operations, EveryRemovalIsOneUndoStep)
{
    const struct {
        TDestination ou;
        const char *lieu;
    } retraits[] = {{TDestination::Detruite, "destroyed"},
                    {TDestination::Cave, "cellar"},
                    {TDestination::Atelier, "workshop"},
                    {TDestination::AutreRucher, "moved away"}};
    for (const auto &r : retraits) {
        SCOPED_TRACE(r.lieu);
        TOBox &box = ouvre(QStringLiteral("Bois") + QString::number(int(r.ou)), {QStringLiteral("R12"), QStringLiteral("R13")});
        box.Annulable();
        laRuche(box, QStringLiteral("R13")).Left = 300;
        if (r.ou == TDestination::Cave)
            TestBoxes::Answer(mrNon); // not in a visit
        if (r.ou == TDestination::Atelier || r.ou == TDestination::Detruite)
            TestDialogs::AnswerGetStr(true, QStringLiteral("15/6/2026 Ruche vide"));
        bool enleve = false;
        Enleve(espace, fenetre, box, laRuche(box, QStringLiteral("R12")), r.ou, QStringLiteral("vide"), &enleve);
        ASSERT_TRUE(enleve);
        ASSERT_EQ(nullptr, box.Ruches.GetByName(QStringLiteral("R12")));
        const QString mortes = CheminRucher(box.Nom) + QStringLiteral("Mortes");
        Defaire(espace, box);
        EXPECT_NE(nullptr, box.Ruches.GetByName(QStringLiteral("R12")));
        EXPECT_EQ(300, laRuche(box, QStringLiteral("R13")).Left);
        EXPECT_FALSE(QFileInfo::exists(CheminCave() + QStringLiteral("R12.Rue")));
        // A dead-colony record goes back with it.
        EXPECT_FALSE(SurDisque(mortes).contains(QStringLiteral("R12")));
        Refaire(espace, box);
        EXPECT_EQ(nullptr, box.Ruches.GetByName(QStringLiteral("R12")));
        EXPECT_EQ(r.ou == TDestination::Detruite || r.ou == TDestination::Atelier, SurDisque(mortes).contains(QStringLiteral("R12")));
        // The next rows start with an empty cellar.
        EXPECT_EQ(r.ou == TDestination::Cave, QFile::remove(CheminCave() + QStringLiteral("R12.Rue")));
    }
}

// A hive taken out of the cellar into another apiary, that apiary written: Z on the apiary it
// left would put it in two places, so it is refused and the hive stays where it went.
TEST_F(Operations, UndoingARemovalWhoseHiveHasSinceLeftTheCellarIsRefused)
{
    TOBox &bois = ouvre(QStringLiteral("Bois"), {QStringLiteral("R12"), QStringLiteral("R13")});
    TestBoxes::Answer(mrNon); // not in a visit
    Enlever(espace, fenetre, bois, laRuche(bois, QStringLiteral("R12")), TDestination::Cave);
    TOBox &pre = ouvre(QStringLiteral("Pre"), {QStringLiteral("P1")});
    TestBoxes::Answer(mrNon);
    ASSERT_TRUE(Replacer(espace, fenetre, pre, TDestination::Cave, QStringLiteral("R12")));
    ASSERT_EQ(TSauvegarde::Ecrite, espace.Enregistrer(pre));
    ASSERT_FALSE(QFileInfo::exists(CheminCave() + QStringLiteral("R12.Rue")));

    espace.Montre(bois);
    ASSERT_EQ(&bois, RucherCourant);
    TestBoxes::Answer(mrOk);
    Defaire(espace, bois);
    EXPECT_EQ(QStringLiteral("Impossible de défaire :\r\"R12\" a quitté le camion ou la cave depuis."),
              TestBoxes::Shown().back().texte);
    EXPECT_EQ(QStringList{QStringLiteral("R13")}, SurDisque(Actuel(QStringLiteral("Bois"))));
    EXPECT_EQ(nullptr, bois.Ruches.GetByName(QStringLiteral("R12")));
    EXPECT_NE(nullptr, pre.Ruches.GetByName(QStringLiteral("R12")));
    EXPECT_FALSE(QFileInfo::exists(CheminCave() + QStringLiteral("R12.Rue")));
}

// What the truck and cellar lists run: while another computer holds the data the hive stays on
// the truck, its file as it was, the apiary untouched and nothing told as an edit.
TEST_F(Operations, ATruckListsUnloadWhileReadOnlyGivesTheWarningAndWritesNothing)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R12")});
    SurLeCamion(QStringLiteral("R40.Rue"), QStringLiteral("R40"));
    const QByteArray camion = Lit(Camion(QStringLiteral("R40.Rue")));
    const QByteArray actuel = Lit(Actuel(QStringLiteral("Bois")));
    const int undo = box.iUndo();
    DonneesEnLectureSeule = true;
    TestBoxes::Answer(mrOk);
    const AvisEdition avis;
    EXPECT_FALSE(Replacer(espace, fenetre, box, TDestination::Camion, QStringLiteral("R40")));
    DonneesEnLectureSeule = false;
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Action impossible maintenant car un\rautre utilisateur accède aux données"),
              TestBoxes::Shown()[0].texte);
    EXPECT_EQ(camion, Lit(Camion(QStringLiteral("R40.Rue"))));
    EXPECT_EQ(actuel, Lit(Actuel(QStringLiteral("Bois"))));
    EXPECT_EQ(1, box.Ruches.Count());
    EXPECT_FALSE(box.Modified());
    EXPECT_EQ(undo, box.iUndo());
    EXPECT_TRUE(avis.recus.empty());
}

TEST_F(Operations, TruckFilesAreFoundWhateverTheCaseOfTheirName)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R12")});
    // A file of another program's spelling: same hive, its own case.
    SurLeCamion(QStringLiteral("r40.rue"), QStringLiteral("R40"));
    TestBoxes::Answer(mrNon);
    ASSERT_TRUE(Replacer(espace, fenetre, box, TDestination::Camion, QStringLiteral("R40")));
    EXPECT_NE(nullptr, box.Ruches.GetByName(QStringLiteral("R40")));
    ASSERT_EQ(TSauvegarde::Ecrite, espace.Enregistrer(box));
    EXPECT_FALSE(QFileInfo::exists(Camion(QStringLiteral("r40.rue"))));

    // Loaded again under another case, the colony there keeps its file: it would be left only
    // in a ".bak".
    Ecrit(Camion(QStringLiteral("r12.RUE")), QByteArray("garde"));
    TestBoxes::Answer(mrOk);
    EXPECT_EQ(0, Enleve(espace, fenetre, box, laRuche(box, QStringLiteral("R12")), TDestination::Camion, QStringLiteral("vide")));
    EXPECT_NE(nullptr, box.Ruches.GetByName(QStringLiteral("R12")));
    EXPECT_EQ(QByteArray("garde"), Lit(Camion(QStringLiteral("r12.RUE"))));
    EXPECT_TRUE(TestBoxes::Shown().back().texte.endsWith(QStringLiteral("existe déjà : une colonie R12 est sur le camion.\r"
                                                                        "Renommer l'une des deux d'abord.")));
    EXPECT_EQ(QStringList{"r12.RUE"}, QDir(CheminCamion()).entryList(QDir::Files));
}

TEST_F(Operations, AHiveStaysOnThePlanWhenItsFileCannotBeWrittenOrRead)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R12")});
    for (const TDestination ou : {TDestination::Camion, TDestination::Cave}) {
        SCOPED_TRACE(ou == TDestination::Camion ? "truck" : "cellar");
        // A folder where the truck or cellar file goes: the write fails.
        QDir().mkpath((ou == TDestination::Camion ? CheminCamion() : CheminCave()) + QStringLiteral("R12.Rue"));
        TestBoxes::Answer(mrOui); // in a visit: but only once the file is written
        TestBoxes::Answer(mrNon); // the write-failure message's help page
        bool enleve = true;
        EXPECT_EQ(0, Enleve(espace, fenetre, box, laRuche(box, QStringLiteral("R12")), ou, QStringLiteral("vide"), &enleve));
        EXPECT_FALSE(enleve);
        TFigure *r12 = box.Ruches.GetByName(QStringLiteral("R12"));
        ASSERT_NE(nullptr, r12);
        EXPECT_EQ(0, r12->Visits.Count());
        EXPECT_EQ(0, box.Modif.Count());
        EXPECT_EQ(0, TestBoxes::Pending());
    }

    // A broken truck file stays on the truck.
    Ecrit(Camion(QStringLiteral("R50.Rue")), QByteArray("\xFF\xFF\xFF\xFFRue\x11\x03", 9));
    TestBoxes::Answer(mrOk);
    EXPECT_FALSE(Replacer(espace, fenetre, box, TDestination::Camion, QStringLiteral("R50")));
    EXPECT_TRUE(QFileInfo::exists(Camion(QStringLiteral("R50.Rue"))));
    EXPECT_EQ(nullptr, box.Ruches.GetByName(QStringLiteral("R50")));
}

TEST_F(Operations, NothingComesBackIntoDeadColoniesOrAnOldSeason)
{
    const struct {
        TSorte sorte;
        const char *quoi;
    } cas[] = {{TSorte::Mortes, "dead colonies"}, {TSorte::Annee, "earlier season"}};
    for (const auto &c : cas) {
        SCOPED_TRACE(c.quoi);
        TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R12")});
        box.rrSorte = c.sorte;
        SurLeCamion(QStringLiteral("R40.Rue"), QStringLiteral("R40"));
        TestBoxes::Answer(mrOk);
        EXPECT_FALSE(Replacer(espace, fenetre, box, TDestination::Camion, QStringLiteral("R40")));
        EXPECT_TRUE(TestBoxes::Shown().back().texte.startsWith(QStringLiteral("Impossible de placer une colonie ici.")));
        EXPECT_EQ(nullptr, box.Ruches.GetByName(QStringLiteral("R40")));
        EXPECT_TRUE(QFileInfo::exists(Camion(QStringLiteral("R40.Rue"))));
        espace.LibereTout();
    }
}

TEST_F(Operations, DestroyingProposesTodayAndBadStateAndCancelKeepsTheHive)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R12"), QStringLiteral("R13")});
    TestDialogs::AnswerGetStr(false, QString());
    EXPECT_FALSE(QFileInfo::exists(CheminRucher(QStringLiteral("Bois")) + QStringLiteral("Mortes")));
    Enlever(espace, fenetre, box, laRuche(box, QStringLiteral("R12")), TDestination::Detruite);
    ASSERT_EQ(1u, TestDialogs::GetStrs().size());
    const TGetStrDemande &d = TestDialogs::GetStrs()[0];
    EXPECT_EQ(QStringLiteral("Commenter le retrait de R12"), d.Capt);
    EXPECT_EQ(QStringLiteral("15/6/2026 Mauvais état"), d.Chaine);
    EXPECT_EQ(QStringLiteral("Indiquer la date de destruction de R12\rpuis la raison de cette action."), d.Explic);
    EXPECT_NE(nullptr, box.Ruches.GetByName(QStringLiteral("R12")));
    EXPECT_EQ(0, box.Modif.Count());
    EXPECT_FALSE(QFileInfo::exists(CheminRucher(QStringLiteral("Bois")) + QStringLiteral("Mortes")));

    // OK: the hive goes to the dead colonies with its remark, their tab shows it, and the
    // operation tree follows.
    TestDialogs::AnswerGetStr(true, QStringLiteral("12/06/2026 Mauvais état loque"));
    Enlever(espace, fenetre, box, laRuche(box, QStringLiteral("R12")), TDestination::Detruite);
    EXPECT_EQ(nullptr, box.Ruches.GetByName(QStringLiteral("R12")));
    EXPECT_EQ(QStringLiteral("R12"), Journal(box, 'd'));
    EXPECT_EQ(1, fenetre.arbresPlusTard);
    OuvreColoniesMortes(espace, fenetre, box, 0);
    TOBox *mortes = RucherCourant;
    ASSERT_NE(nullptr, mortes);
    EXPECT_EQ(TSorte::Mortes, mortes->rrSorte);
    EXPECT_EQ(QStringLiteral("Bois"), mortes->DirNam);
    TFigure *morte = mortes->Ruches.GetByName(QStringLiteral("R12"));
    ASSERT_NE(nullptr, morte);
    TVisite v;
    ASSERT_NE(AucunIndex, morte->Visits.vGet(J(2026, 6, 12), v));
    EXPECT_EQ(QStringLiteral("²destruction car : Mauvais état loque"), v.Rem);
    EXPECT_TRUE(mortes->DatesVisit.Count() > 0);
    // Opening them again leaves one dead-colonies tab.
    espace.Montre(box);
    OuvreColoniesMortes(espace, fenetre, box, 0);
    int n = 0;
    for (TOBox *b : espace.Boxes())
        n += b->rrSorte == TSorte::Mortes;
    EXPECT_EQ(1, n);
    EXPECT_EQ(2, espace.Nombre());
}

TEST_F(Operations, AChangedDeadColoniesTabKeptOpenByCancelStopsTheNextDestructionAndStaysTheOnlyTab)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R12"), QStringLiteral("R13")});
    TestDialogs::AnswerGetStr(true, QStringLiteral("12/06/2026 Mauvais état"));
    Enlever(espace, fenetre, box, laRuche(box, QStringLiteral("R12")), TDestination::Detruite);
    OuvreColoniesMortes(espace, fenetre, box, 0);
    TOBox *mortes = RucherCourant;
    ASSERT_EQ(TSorte::Mortes, mortes->rrSorte);
    MarqueModifiee(*mortes);
    // Key M again: the same tab, not a second one on the same file.
    espace.Montre(box);
    OuvreColoniesMortes(espace, fenetre, box, 0);
    EXPECT_EQ(mortes, RucherCourant);
    EXPECT_EQ(2, espace.Nombre());

    const QString fichier = CheminRucher(QStringLiteral("Bois")) + QStringLiteral("Mortes");
    const QByteArray avant = Lit(fichier);
    espace.Montre(box);
    TestDialogs::AnswerGetStr(true, QStringLiteral("13/06/2026 Mauvais état"));
    TestBoxes::Answer(mrAnnuler); // the changed dead-colonies tab's question
    Enlever(espace, fenetre, box, laRuche(box, QStringLiteral("R13")), TDestination::Detruite);
    EXPECT_NE(nullptr, box.Ruches.GetByName(QStringLiteral("R13")));
    EXPECT_EQ(avant, Lit(fichier));
    EXPECT_TRUE(espace.Ouverte(mortes));
}

TEST_F(Operations, ADeadColonyFileThatCannotBeReadIsNeverWrittenOver)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R12")});
    const QString mortes = CheminRucher(QStringLiteral("Bois")) + QStringLiteral("Mortes");
    const QByteArray casse("\x11\x00\x05", 3);
    Ecrit(mortes, casse);
    TestDialogs::AnswerGetStr(true, QStringLiteral("12/06/2026 Mauvais état"));
    TestBoxes::Answer(mrOk);
    EXPECT_EQ(0, Enleve(espace, fenetre, box, laRuche(box, QStringLiteral("R12")), TDestination::Detruite, QStringLiteral("vide")));
    EXPECT_EQ(casse, Lit(mortes));
    EXPECT_NE(nullptr, box.Ruches.GetByName(QStringLiteral("R12")));
    EXPECT_TRUE(TestBoxes::Shown().back().texte.contains(QStringLiteral("n'a pas pu être lu en entier")));
}

TEST_F(Operations, MergingKeepsTheYoungerQueenWhenBothAreKept)
{
    struct Cas {
        PackedDate neeC, neeF;
        bool garde; // the current hive's queen block stays
    } cas[] = {{J(2024, 5, 1), J(2025, 5, 1), false}, {J(2025, 5, 1), J(2024, 5, 1), true}};
    for (const Cas &c : cas) {
        espace.LibereTout();
        TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R1"), QStringLiteral("R2")});
        TFigure &C = laRuche(box, QStringLiteral("R1"));
        TFigure &F = laRuche(box, QStringLiteral("R2"));
        for (int i = 0; i < 12; ++i) {
            C.Reine[i] = std::uint16_t(100 + i);
            F.Reine[i] = std::uint16_t(200 + i);
        }
        C.Reine[0] = c.neeC;
        F.Reine[0] = c.neeF;
        C.Reine[3] = F.Reine[3] = 1;
        const Tr reineC = C.Reine, reineF = F.Reine;
        espace.Courante(box, &C);
        TestDialogs::AnswerChoix(2);                                  // "Les deux"
        TestDialogs::AnswerGetStr(true, QStringLiteral("15/6/2026 Essaim réuni avec R1")); // R2's record
        TestBoxes::Answer(mrNon);                                     // not in a visit
        TestBoxes::Answer(mrOk);                                      // the queen kept
        Reunir(espace, fenetre, box, C, F);
        EXPECT_EQ(c.garde ? reineC : reineF, C.Reine);
        EXPECT_EQ(nullptr, box.Ruches.GetByName(QStringLiteral("R2")));
        const TGetStrDemande &d = TestDialogs::GetStrs().back();
        EXPECT_EQ(QStringLiteral("15/6/2026 Essaim réuni avec R1"), d.Chaine);
        EXPECT_EQ(QStringLiteral("Indiquer la date de réunion et remisage de R2\rpuis la raison de cette action."), d.Explic);
        EXPECT_EQ(QStringLiteral("La reine de ") + (c.garde ? QStringLiteral("R1") : QStringLiteral("R2"))
                      + QStringLiteral(" a été conservée (née le ") + PackedDateToText(c.garde ? c.neeC : c.neeF, 0, QLatin1Char('/'))
                      + QStringLiteral(").\r"),
                  TestBoxes::Shown().back().texte);
        // R2's box is in the workshop, emptied, with its colour.
        TOBox *atelier = espace.Trouve(QStringLiteral("Atelier"));
        ASSERT_NE(nullptr, atelier);
        TFigure *remise = atelier->Ruches.GetByName(QStringLiteral("R2"));
        ASSERT_NE(nullptr, remise);
        EXPECT_EQ(0, remise->Visits.Count());
        EXPECT_EQ(box.Nom, RucherCourant->Nom);
        EXPECT_EQ(&C, RucheCourante);
    }
}

TEST_F(Operations, AMergeClosedOrCancelledChangesNoQueen)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R1"), QStringLiteral("R2")});
    TFigure &C = laRuche(box, QStringLiteral("R1"));
    TFigure &F = laRuche(box, QStringLiteral("R2"));
    C.Reine = {J(2024, 5, 1), 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    F.Reine = {J(2025, 5, 1), 0, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    const Tr reineC = C.Reine, reineF = F.Reine;
    // An earlier choice box answered "Celle de ...": closing this one must not reuse it.
    TestDialogs::AnswerChoix(1);
    Choisir(QStringLiteral("?"), QStringLiteral("a|b|"));
    espace.Courante(box, &C);
    TestDialogs::AnswerChoix(-1);
    Reunir(espace, fenetre, box, C, F);
    EXPECT_EQ(reineC, C.Reine);
    EXPECT_EQ(&F, box.Ruches.GetByName(QStringLiteral("R2")));

    // "Celle de R2", then the record of R2 cancelled: R1 keeps its own queen.
    TestDialogs::AnswerChoix(1);
    TestDialogs::AnswerGetStr(false, QString());
    TestBoxes::Answer(mrOk); // "Erreur de date"
    Reunir(espace, fenetre, box, C, F);
    EXPECT_EQ(reineC, C.Reine);
    ASSERT_EQ(&F, box.Ruches.GetByName(QStringLiteral("R2")));
    EXPECT_EQ(reineF, F.Reine);
}

TEST_F(Operations, SwappingExchangesThePlacesAndCanBeUndone)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R1"), QStringLiteral("R2")});
    TFigure &a = laRuche(box, QStringLiteral("R1"));
    TFigure &b = laRuche(box, QStringLiteral("R2"));
    espace.Courante(box, &a);
    const QPoint pa(a.Left, a.Top), pb(b.Left, b.Top);
    Permuter(espace, fenetre, box, a, b);
    EXPECT_EQ(pb, QPoint(a.Left, a.Top));
    EXPECT_EQ(pa, QPoint(b.Left, b.Top));
    EXPECT_EQ(&b, RucheCourante);
    Defaire(espace, box);
    TFigure &r1 = laRuche(box, QStringLiteral("R1"));
    EXPECT_EQ(pa, QPoint(r1.Left, r1.Top));
}

TEST_F(Operations, AFullApiaryKeepsTheHiveOnTheTruckAndSaysWhy)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R1")});
    while (box.Figures().size() < std::size_t(MaxRuchesParRucher))
        box.NouvelleFigure();
    SurLeCamion(QStringLiteral("R40.Rue"), QStringLiteral("R40"));
    TestBoxes::Answer(mrOk);
    EXPECT_FALSE(Replacer(espace, fenetre, box, TDestination::Camion, QStringLiteral("R40")));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Un rucher ne peut contenir plus de 255 ruches.\r\r\"R40\" reste sur le camion."),
              TestBoxes::Shown()[0].texte);
    EXPECT_TRUE(QFileInfo::exists(Camion(QStringLiteral("R40.Rue"))));
}

// Storing a colony's box in the workshop writes its dead-colony record, the empty box of the
// workshop and the apiary's file together; Z takes all three back, the open workshop tab
// included, and Y makes them again.
TEST_F(Operations, StoringInTheWorkshopIsUndoneFully)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R12"), QStringLiteral("R13")});
    TFigure &r12 = laRuche(box, QStringLiteral("R12"));
    espace.Courante(box, &r12);
    TestDialogs::AnswerGetStr(true, QStringLiteral("15/6/2026 Ruche vide"));
    ASSERT_NE(0, ViderEtRemiser(espace, fenetre, box, r12, 0));
    // The apiary's tab stays shown, so that Z there takes the removal back.
    EXPECT_EQ(&box, RucherCourant);
    const QString mortes = CheminRucher(QStringLiteral("Bois")) + QStringLiteral("Mortes");
    const QString contenu = CheminAtelier() + QStringLiteral("Contenu");
    TOBox *atelier = espace.Trouve(QStringLiteral("Atelier"));
    ASSERT_NE(nullptr, atelier);
    EXPECT_NE(nullptr, atelier->Ruches.GetByName(QStringLiteral("R12")));
    EXPECT_EQ(QStringList{QStringLiteral("R12")}, SurDisque(mortes));
    EXPECT_EQ(QStringList{QStringLiteral("R12")}, SurDisque(contenu));
    EXPECT_EQ(QStringList{QStringLiteral("R13")}, SurDisque(Actuel(QStringLiteral("Bois"))));

    Defaire(espace, box);
    EXPECT_NE(nullptr, box.Ruches.GetByName(QStringLiteral("R12")));
    EXPECT_EQ(nullptr, atelier->Ruches.GetByName(QStringLiteral("R12")));
    EXPECT_EQ(QStringList(), SurDisque(mortes));
    EXPECT_EQ(QStringList(), SurDisque(contenu));
    EXPECT_EQ((QStringList{QStringLiteral("R12"), QStringLiteral("R13")}), SurDisque(Actuel(QStringLiteral("Bois"))));

    Refaire(espace, box);
    EXPECT_EQ(nullptr, box.Ruches.GetByName(QStringLiteral("R12")));
    EXPECT_NE(nullptr, atelier->Ruches.GetByName(QStringLiteral("R12")));
    EXPECT_EQ(QStringList{QStringLiteral("R12")}, SurDisque(mortes));
    EXPECT_EQ(QStringList{QStringLiteral("R12")}, SurDisque(contenu));
}

// A child process runs each move (load, cellar, unload, destroy, workshop, to another apiary),
// its undo or its redo, and is killed at each step of its file work; once the start completed what its journal
// holds, the files read back hold each colony exactly once (the workshop's empty box, which
// bears the colony's name, with its dead-colony record).
TEST_F(Operations, AMoveItsUndoOrItsRedoKilledAtAnyStepLeavesEachColonyInOnePlace)
{
    enum Quoi { Camion, Cave, Decharge, Detruit, Atelier, Deplace };
    // Each colony is told by its tag, the remark of its first visit: Pre's hives bear the names
    // of those that move. Run again with namesakes whose records agree (the copy form gave
    // them one visit), each told by its colour.
    bool egaux = false;
    const auto marque = [&egaux](const TFigure &f) {
        TVisite v;
        if (egaux)
            return QString::number(f.ColRuche, 16);
        return f.Visits.Count() > 0 && f.Visits.vGet(0, v) != AucunIndex ? v.Rem : QStringLiteral("?") + f.NomR;
    };
    const auto colonies = [&marque] {
        std::map<QString, int> n;
        QDirIterator it(DossierDonnees, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo fi(it.next());
            if (fi.suffix() == QStringLiteral("Rue")) {
                if (const std::unique_ptr<TFigure> f = LireFichierRuche(fi.filePath(), 0))
                    ++n[marque(*f)];
            } else if (fi.fileName() == QStringLiteral("Actuel") || fi.fileName() == QStringLiteral("Mortes")) {
                TOBox lu;
                if (lu.ChargeDiscret(fi.filePath()) == TLecture::Reussie)
                    for (const TFigure *f : lu.Ruches.Items)
                        ++n[marque(*f)];
            }
        }
        return n;
    };
    // Hive n of box, tagged with where it was made.
    const auto ruche = [&egaux](TOBox &box, const QString &n, const QString &lieu, int x) -> TFigure & {
        TFigure &f = Ruche(box, n, 'R', x);
        f.ColRuche = (qHash(lieu + u'/' + n) & 0xFFFFFF) | 1;
        TVisite v;
        v.Clear(true);
        v.VisData.dw[dwDate] = J(2026, 5, 2);
        v.Rem = egaux ? QStringLiteral("T:Apivar") : lieu + u'/' + n;
        f.Visits.vSet(v.VisData.dw[dwDate], v);
        box.AddDates(f);
        return f;
    };
    // Apiary nom of tagged hives noms, written to its file.
    const auto ecritMarque = [&ruche](const QString &nom, const QStringList &noms) {
        TOBox box;
        box.Nom = nom;
        int x = 10;
        for (const QString &n : noms)
            ruche(box, n, nom, x += 100);
        Ecrit(box);
    };
    // What the child does: the move, or it and its undo, or those and the redo; the last of
    // them is killed at step etape.
    const auto joue = [this](Quoi q, int fin, int etape) {
        // A namesake of the colony that moves waits in Pre: a drag there renames it.
        SetRenommeHandler([](TOBox &box, TFigure &f, const QString &) {
            AppliqueNom(box, f, QStringLiteral("R20"), 0, -1, true);
            return true;
        });
        ASSERT_TRUE(Charge(espace, fenetre, QStringLiteral("Bois"), QString(), 0, true));
        TOBox &bois = *RucherCourant;
        for (int k = 0; k <= fin; ++k) {
            if (k == fin)
                SetEtapeMouvement([etape](int n) {
                    if (n == etape)
                        ::kill(::getpid(), SIGKILL);
                });
            if (k == 1) {
                Defaire(espace, bois);
                continue;
            }
            if (k == 2) {
                Refaire(espace, bois);
                continue;
            }
            TestBoxes::Answer(mrNon); // not in a visit
            switch (q) {
            case Camion:
                Enlever(espace, fenetre, bois, laRuche(bois, QStringLiteral("R12")), TDestination::Camion);
                break;
            case Cave:
                Enlever(espace, fenetre, bois, laRuche(bois, QStringLiteral("R12")), TDestination::Cave);
                break;
            case Decharge:
                Replacer(espace, fenetre, bois, TDestination::Camion, QStringLiteral("C1"));
                break;
            case Detruit:
                TestDialogs::AnswerGetStr(true, QStringLiteral("15/6/2026 Mauvais état"));
                Enlever(espace, fenetre, bois, laRuche(bois, QStringLiteral("R12")), TDestination::Detruite);
                break;
            case Atelier:
                espace.Courante(bois, &laRuche(bois, QStringLiteral("R12")));
                TestDialogs::AnswerGetStr(true, QStringLiteral("15/6/2026 Ruche vide"));
                ViderEtRemiser(espace, fenetre, bois, laRuche(bois, QStringLiteral("R12")), 0);
                espace.Montre(bois);
                break;
            case Deplace:
                TestBoxes::Answer(mrOk); // "R12 existe déjà dans le rucher "Pre".."
                DeplaceRuche(espace, fenetre, TRucherArbre{QStringLiteral("Bois")}, QStringLiteral("R12"),
                             TRucherArbre{QStringLiteral("Pre")});
                break;
            }
        }
    };
    for (bool e : {false, true})
        for (Quoi q : {Camion, Cave, Decharge, Detruit, Atelier, Deplace})
            for (int fin = 0; fin <= 2; ++fin)
                for (int etape = 0;; ++etape) {
                    egaux = e;
                    SCOPED_TRACE(std::string(egaux ? "equal records, " : "") + std::to_string(int(q)) + " " + std::to_string(fin)
                                 + " killed at step " + std::to_string(etape));
                    QDir(DossierDonnees).removeRecursively();
                    QDir().mkpath(CheminRucher(QString(), QStringLiteral("2026")));
                    ecritMarque(QStringLiteral("Bois"), {QStringLiteral("R12"), QStringLiteral("R13")});
                    ecritMarque(QStringLiteral("Pre"), {QStringLiteral("P1"), QStringLiteral("R12"), QStringLiteral("R13"), QStringLiteral("C1")});
                    if (q == Decharge) {
                        TOBox camion;
                        Ecrit(CheminCamion() + QStringLiteral("C1.Rue"),
                              ImageFichierRuche(ruche(camion, QStringLiteral("C1"), QStringLiteral("Camion"), 10)));
                    }
                    const TFinFils issue = JoueDansUnFils([&] { joue(q, fin, etape); });
                    ASSERT_NE(TFinFils::Autre, issue);
                    const bool tue = issue == TFinFils::Tue;
                    // The start's check afterwards: nothing to complete twice, no namesake asked
                    // about (an unexpected question fails the test).
                    ReprendMouvement();
                    TestDialogs::Install();
                    ControleLieuxAuDemarrage();
                    EXPECT_TRUE(TestDialogs::Choix().empty());
                    const std::map<QString, int> n = colonies();
                    for (const auto &[nom, compte] : n)
                        EXPECT_EQ(1, compte) << nom.toStdString();
                    EXPECT_EQ(q == Decharge ? 7u : 6u, n.size());
                    const QStringList caisses = SurDisque(CheminAtelier() + QStringLiteral("Contenu"));
                    EXPECT_EQ(caisses.contains(QStringLiteral("R12")),
                              SurDisque(CheminRucher(QStringLiteral("Bois")) + QStringLiteral("Mortes")).contains(QStringLiteral("R12"))
                                  && q == Atelier);
                    if (!tue)
                        break;
                }
}

} // namespace
