// Opening an apiary and making a new one without a window: the files looked for, what is said
// when one is missing or broken, an open box shown rather than read twice, and the new apiary's
// name, folder, first file and last season's layout.
#include "DossierDonneesTemp.h"
#include "FakeFenetreRuchers.h"
#include "TestBoxes.h"
#include "TestDialogs.h"
#include "uApiBox.h"
#include "uClock.h"
#include "uDatesOutils.h"
#include "uEspaceTravail.h"
#include "uOuverture.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>
#include <gtest/gtest.h>

namespace {

// Members are initialised in the order they are declared, so the reference espace has to stay
// above fenetre, whose initialiser uses it.
struct Ouverture : testing::Test {
    DossierDonneesTemp dir;
    // The process's one workspace, emptied before each test.
    TEspaceTravail &espace = Espace();
    FakeFenetreRuchers fenetre{espace};

    // The date is pinned to 15 June 2026 so that the season does not depend on the day the tests
    // run. It has to agree with the "2026" that ecrit takes by default, and with the 2025 and 2026
    // expected in the question about last season's layout.
    void SetUp() override
    {
        QDir().mkpath(CheminRucher(QString(), QStringLiteral("2026")));
        Clock::SetNowProvider([] { return QDateTime(QDate(2026, 6, 15), QTime(10, 0)); });
    }
    // The file of box written to apiary dossier's folder of season annee.
    static QString ecrit(const TOBox &box, const QString &dossier, const QString &fichier = QStringLiteral("Actuel"),
                         const QString &annee = QStringLiteral("2026"))
    {
        // Opening a QFile for writing creates the file but not its folders, so the path is made
        // first.
        QDir().mkpath(CheminRucher(dossier, annee));
        QByteArray ms;
        box.Pack(ms);
        QFile f(CheminRucher(dossier, annee) + fichier);
        // An ASSERT macro returns from its function without a value and cannot be used in one that
        // returns a QString, hence EXPECT here.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ms);
        // The file is closed, and so flushed, when f goes out of scope on return; the caller can
        // then read, resize or load it by the returned name.
        return f.fileName();
    }
    // The box carries the same name as its folder, which lets the tests compare tab captions with
    // the names given here.
    static QString ecritVide(const QString &nom)
    {
        TOBox box;
        box.Nom = nom;
        return ecrit(box, nom);
    }
    // Captions come in tab order and duplicates are kept, so one comparison checks the number of
    // tabs, their order and their names.
    QStringList captions() const
    {
        QStringList l;
        for (TOBox *b : espace.Boxes())
            l << espace.Caption(b);
        return l;
    }
};

TEST_F(Ouverture, AnOpenTabIsOnlyActivatedUnlessAFileIsNamed)
{
    ecritVide(QStringLiteral("A"));
    ecritVide(QStringLiteral("B"));
    {
        // The inner block ends the life of f before the first Charge, so the bytes are on disk
        // when the workshop is read.
        TOBox atelier;
        QByteArray ms;
        atelier.Pack(ms);
        QDir().mkpath(CheminAtelier());
        QFile f(CheminAtelier() + QStringLiteral("Contenu"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ms);
    }
    ASSERT_TRUE(Charge(espace, fenetre, QStringLiteral("A"), QString(), 0, true));
    ASSERT_TRUE(Charge(espace, fenetre, QStringLiteral("B"), QString(), 0, true));
    // For the file "Contenu" the name "x" plays no part in the caption: the tab is listed as
    // "Atelier" below.
    Charge(espace, fenetre, QStringLiteral("x"), QStringLiteral("Contenu"), 0, true);
    // "a" finds the open tab "A" whatever the case. Charge answers false because nothing was read,
    // yet that tab becomes the current one.
    EXPECT_FALSE(Charge(espace, fenetre, QStringLiteral("a"), QString(), 0, true));
    EXPECT_EQ(espace.Boxes()[0], RucherCourant);
    Charge(espace, fenetre, QStringLiteral("x"), QStringLiteral("Contenu"), 0, true);
    EXPECT_EQ(espace.Boxes()[2], RucherCourant);
    EXPECT_EQ(TSorte::Atelier, RucherCourant->rrSorte);
    // Naming the file, even the usual "Actuel", gets past the check for an open tab and reads "A"
    // a second time.
    EXPECT_TRUE(Charge(espace, fenetre, QStringLiteral("A"), QStringLiteral("Actuel"), 0, true));
    // Six calls to Charge leave four tabs: the lower-case "a" and the second "Contenu" added none,
    // and the second "A" went to the end.
    EXPECT_EQ((QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Atelier"), QStringLiteral("A")}),
              captions());
    // The search by name ignores surrounding spaces as well as case, so " b " leads to the tab at
    // index 1.
    EXPECT_EQ(espace.Boxes()[1], DejaCharge(espace, QString(), QStringLiteral(" b "), false, false));
}

TEST_F(Ouverture, TheWorkshopTakesItsPictureOnlyWhenTheFileIsThere)
{
    // A missing picture warns and marks the plan modified at each opening: the workshop's own
    // picture is taken only when the data folder has it.
    TOBox vide;
    QByteArray ms;
    vide.Pack(ms);
    QDir().mkpath(CheminAtelier());
    {
        QFile f(CheminAtelier() + QStringLiteral("Contenu"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ms);
    }
    const QString image = CheminAtelier() + QStringLiteral("Atelier.jpg");
    // The pass without a picture must come first, since the one saved in the second pass stays in
    // the folder.
    for (const bool presente : {false, true}) {
        SCOPED_TRACE(presente);
        if (presente) {
            ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(image, "JPG"));
        }
        // Charge returns false here even though the workshop does open, so the checks go through
        // RucherCourant and not through the result.
        EXPECT_FALSE(Charge(espace, fenetre, QStringLiteral("Haut"), QStringLiteral("Contenu"), 0, true));
        ASSERT_NE(nullptr, RucherCourant);
        EXPECT_EQ(TSorte::Atelier, RucherCourant->rrSorte);
        EXPECT_EQ(presente ? image : QString(), RucherCourant->Pbx.ImgFond);
        // Without this the second pass would find the workshop already open and just activate it,
        // with ImgFond still empty from the first.
        espace.LibereTout();
    }
}

TEST_F(Ouverture, MissingDeadColoniesWarnWithTheirOwnText)
{
    ecritVide(QStringLiteral("A"));
    TestBoxes::Answer(mrOk);
    // Folder "A" holds "Actuel" but no "Mortes". The last argument decides whether the absence is
    // announced: the call with true shows the warning, the one with false stays silent, hence one
    // box for two calls.
    EXPECT_FALSE(Charge(espace, fenetre, QStringLiteral("A"), QStringLiteral("Mortes"), 0, true));
    EXPECT_FALSE(Charge(espace, fenetre, QStringLiteral("A"), QStringLiteral("Mortes"), 0, false));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Aucune colonie morte n'a été trouvée pour le rucher \"A\""), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(ibAvertissement, TestBoxes::Shown()[0].genre);
    EXPECT_EQ(0, espace.Nombre());
}

TEST_F(Ouverture, ABrokenFileClosesItsTabWithAnError)
{
    ecritVide(QStringLiteral("A"));
    const QString f = ecritVide(QStringLiteral("Casse"));
    // The file keeps its name and place but is forced to 100 bytes, so it is found and then fails
    // while being read.
    QFile::resize(f, 100);
    ASSERT_TRUE(Charge(espace, fenetre, QStringLiteral("A"), QString(), 0, true));
    TestBoxes::Answer(mrOk);
    EXPECT_FALSE(Charge(espace, fenetre, QStringLiteral("Casse"), QString(), 0, true));
    EXPECT_EQ(QStringList{QStringLiteral("A")}, captions());
    // Once the failed tab is gone, the current apiary is again "A", the one open before.
    EXPECT_EQ(espace.Boxes()[0], RucherCourant);
    EXPECT_EQ(1, fenetre.suivis);
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.startsWith(QStringLiteral("Le rucher \"Casse\" n'a pas pu être lu")));
    EXPECT_EQ(ibErreur, TestBoxes::Shown()[0].genre);
    // The size is still 100: the failed reading neither rewrote nor removed the damaged file.
    EXPECT_EQ(100, QFileInfo(f).size());
}

TEST_F(Ouverture, NewApiaryCreatesItsFolderTabAndFile)
{
    // Answers are queued beforehand because NewRR puts its questions during the call. The accent
    // typed in "Prés" is dropped from both the caption and the folder, which become "Pres".
    TestDialogs::AnswerGetStr(true, QStringLiteral("Prés"));
    TestDialogs::AnswerGetDate(TodayPacked());
    EXPECT_TRUE(NewRR(espace, fenetre));
    EXPECT_EQ(QStringList{QStringLiteral("Pres")}, captions());
    EXPECT_EQ(TodayPacked(), RucherCourant->DCreation);
    EXPECT_TRUE(QFileInfo::exists(CheminRucher(QStringLiteral("Pres")) + QStringLiteral("Actuel")));
    // The first save is part of the creation, so the new tab starts with nothing left to save.
    EXPECT_FALSE(RucherCourant->Modified());
    EXPECT_EQ(QStringLiteral("Nommer ce nouveau rucher"), TestDialogs::GetStrs()[0].Capt);
    // The side panel shows the tree, rebuilt by the next tick on the new tab.
    EXPECT_EQ(1, fenetre.montres);
    EXPECT_EQ(1, fenetre.arbresPlusTard);
}

TEST_F(Ouverture, TheWorkshopNameIsRefusedForAnApiaryWithOrWithoutAccents)
{
    for (const QString &nom : {QStringLiteral("Atelier"), QStringLiteral("Atélier"), QStringLiteral("atélier"),
                               QStringLiteral("ATÉLIER"), QStringLiteral("ATELIER"), QStringLiteral("Atëlier")}) {
        SCOPED_TRACE(nom.toStdString());
        // Starting afresh on each pass keeps the count of boxes shown at one per spelling.
        TestBoxes::Install();
        TestDialogs::AnswerGetStr(true, nom);
        TestBoxes::Answer(mrOk);
        EXPECT_FALSE(NewRR(espace, fenetre));
        EXPECT_EQ(0, espace.Nombre());
        ASSERT_EQ(1u, TestBoxes::Shown().size());
        // The refusal quotes the name as it was typed, accents and case included, though the
        // comparison ignores both.
        EXPECT_EQ(nom + QStringLiteral(" est un mot réservé non utilisable ici."), TestBoxes::Shown()[0].texte);
        EXPECT_FALSE(QFileInfo::exists(CheminAtelier() + QStringLiteral("Contenu")));
    }
}

TEST_F(Ouverture, NoApiaryIsCreatedWhileTheDataAreReadOnly)
{
    const QString annee = CheminRucher();
    // The season folder is listed before the attempt, so that a folder left behind by a refused
    // creation would show up in the comparison.
    const QStringList avant = QDir(annee).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    DonneesEnLectureSeule = true;
    TestBoxes::Answer(mrOk);
    EXPECT_FALSE(NewRR(espace, fenetre));
    // The flag is global: it is put back before the checks so that it cannot spill over into later
    // tests.
    DonneesEnLectureSeule = false;
    EXPECT_EQ(0, espace.Nombre());
    EXPECT_EQ(avant, QDir(annee).entryList(QDir::AllEntries | QDir::NoDotAndDotDot));
}

TEST_F(Ouverture, NewApiaryCanTakeOverLastSeasonsLayout)
{
    TOBox ancien;
    ancien.Nom = QStringLiteral("Haut");
    TFigure *f = ancien.NouvelleFigure();
    f->NomR = QStringLiteral("H1");
    ancien.Ruches.PlaceEnOrdre(f);
    // The file goes into 2025 while the clock says 2026, which is what makes NewRR find a former
    // season for "Haut".
    ecrit(ancien, QStringLiteral("Haut"), QStringLiteral("Actuel"), QStringLiteral("2025"));
    TestDialogs::AnswerGetStr(true, QStringLiteral("Haut"));
    TestBoxes::Answer(mrOui);  // take last season's layout
    TestDialogs::AnswerGetDate(TodayPacked()); // creation date of the first save
    TestBoxes::Answer(mrOk);   // last season's file archived
    EXPECT_TRUE(NewRR(espace, fenetre));
    // Two boxes are expected in this order: the question at index 0, then the archive notice at
    // index 1. The size is asserted first because both are indexed below.
    ASSERT_EQ(2u, TestBoxes::Shown().size());
    EXPECT_TRUE(TestBoxes::Shown()[1].texte.startsWith(QStringLiteral("L'Ancien rucher \"Haut\" de 2025 est archivé sous:\r")));
    EXPECT_EQ(QStringLiteral("Le rucher \"Haut\" existait déjà en 2025.\rVoulez-vous reprendre sa configuration pour 2026 ?"),
              TestBoxes::Shown()[0].texte);
    EXPECT_EQ(QStringLiteral("Haut"), RucherCourant->Nom);
    EXPECT_NE(nullptr, RucherCourant->Ruches.GetByName(QStringLiteral("H1")));
    // Reading the file back into a separate box shows that the hive taken over reached the disk,
    // and not just the open tab.
    TOBox relu;
    ASSERT_EQ(TLecture::Reussie, relu.ChargeDiscret(CheminRucher(QStringLiteral("Haut")) + QStringLiteral("Actuel")));
    EXPECT_EQ(1, relu.Ruches.Count());
    // Last season's file now carries the name of its composition's span.
    EXPECT_FALSE(QFileInfo::exists(CheminRucher(QStringLiteral("Haut"), QStringLiteral("2025")) + QStringLiteral("Actuel")));
}

} // namespace
