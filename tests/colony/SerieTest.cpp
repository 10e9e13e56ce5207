// A series of new hives without the form: the choices that allow it, the hives it makes, the
// names it would repeat and the files it writes.
#include "DossierDonneesTemp.h"
#include "FakeHoteRucher.h"
#include "FakeVisitHotes.h"
#include "TestBoxes.h"
#include "TestFichiers.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uApiFichier.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uSerieModele.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Serie : testing::Test {
    DossierDonneesTemp dossier;
    FakeHoteRucher hote;
    TSerieRuches s;

    void SetUp() override
    {
        FixToday(15, 6, 2025);
        // The base case the tests start from: three hives numbered from 8. Nature 2 gives names in
        // N and place 1 the Camion folder. Tests that need another choice change one field or work
        // on a copy.
        s.nombre = 3;
        s.premier = 8;
        s.nature = 2;
        s.lieu = 1;
    }
};

TEST_F(Serie, ThreeNucleiFromEightGoOnTheTruck)
{
    // The last number counts the first hive in: 8 + 3 - 1 = 10.
    EXPECT_EQ(s.Dernier(), 10);
    const TBilanSerie b = EcritSerie(s);
    EXPECT_EQ(b.ecrits, (QStringList{QStringLiteral("N8.Rue"), QStringLiteral("N9.Rue"), QStringLiteral("N10.Rue")}));
    EXPECT_TRUE(b.existants.isEmpty());
    EXPECT_TRUE(b.echec.isEmpty());
    // The folder is listed by name as text, so N10 comes before N8, unlike the report above, which
    // follows the numbers.
    EXPECT_EQ(QDir(DossierDonnees + QStringLiteral("Camion")).entryList(QDir::Files),
              (QStringList{QStringLiteral("N10.Rue"), QStringLiteral("N8.Rue"), QStringLiteral("N9.Rue")}));
    for (const char *n : {"N8", "N9", "N10"}) {
        // The files are read back from disk, so this checks what was really written and not the
        // hives in memory.
        const auto f = LireFichierRuche(DossierDonnees + QStringLiteral("Camion/") + QLatin1String(n) + QStringLiteral(".Rue"), 0);
        ASSERT_TRUE(f) << n;
        EXPECT_EQ(f->NomR, QLatin1String(n));
        EXPECT_EQ(f->cTyp, 'N');
        EXPECT_EQ(f->ColRuche, 0xFFFFFFu);
        EXPECT_EQ(f->Dessin, TFigure::Gabarit('N'));
    }
    EXPECT_FALSE(QDir(DossierDonnees + QStringLiteral("Cave")).exists());
}

TEST_F(Serie, QueenDateAndStateFollowWhatWasTicked)
{
    const std::uint16_t naissance = PackedOf(10, 5, 2024);
    // Each row gives the ticked choices and the date, then the two queen words expected: the date
    // in word 0 and the state in word 3. An unticked queen must clear both even though a date is
    // still entered.
    struct Cas {
        bool reine, vaNaitre, blanc;
        std::uint16_t date;
        std::uint16_t mot0, mot3;
    } const cas[] = {
        {true, true, false, PackedOf(20, 6, 2025), PackedOf(20, 6, 2025), 5},
        {true, false, false, naissance, naissance, 4}, // the colour of 2024, not of 2025
        {true, false, true, naissance, naissance, 1},
        {false, false, false, naissance, 0, etAucun},
        {true, false, false, 0, 0, etAucun}, // no valid date: nothing of the queen
    };
    for (const Cas &c : cas) {
        // A global setting, so it is set on every pass. The last row leaves it false for the tests
        // that follow.
        Reglages.RnBlanc = c.blanc;
        s.reine = c.reine;
        s.vaNaitre = c.vaNaitre;
        s.date = c.date;
        const auto f = RucheDeSerie(s, 8);
        EXPECT_EQ(f->Reine[0], c.mot0) << c.date;
        EXPECT_EQ(f->Reine[3], c.mot3) << c.date;
    }
}

TEST_F(Serie, AnExistingFileIsNeverWrittenOver)
{
    // The file in the way is the middle one of the series: N8 and N10 must still be written around
    // it.
    const QString n9 = DossierDonnees + QStringLiteral("Camion/N9.Rue");
    ASSERT_TRUE(EcritFichierDeTest(n9, QByteArray("colonie du camion")));
    const TBilanSerie b = EcritSerie(s);
    EXPECT_EQ(b.ecrits, (QStringList{QStringLiteral("N8.Rue"), QStringLiteral("N10.Rue")}));
    EXPECT_EQ(b.existants, QStringList{QStringLiteral("N9.Rue")});
    EXPECT_EQ(TestFichiers::LitTout(n9), QByteArray("colonie du camion"));
    // A backup would mean that the file had gone through a save, even with the same content.
    EXPECT_FALSE(QFile::exists(n9 + QStringLiteral(".bak")));
    EXPECT_EQ(b.Texte(), QStringLiteral("Ruches écrites : N8.Rue, N10.Rue\rDéjà présentes, laissées telles quelles : N9.Rue"));
}

TEST_F(Serie, AFailedWriteStopsAndSaysWhatWasWritten)
{
    // The truck's folder is a file: nothing can be written there.
    ASSERT_TRUE(EcritFichierDeTest(DossierDonnees + QStringLiteral("Camion"), QByteArray()));
    // Answering No gives up on the write. The single answer must be used up, which the last line
    // of the test checks.
    TestBoxes::Answer(mrNon); // the write-failure question
    const TBilanSerie b = EcritSerie(s);
    EXPECT_TRUE(b.ecrits.isEmpty());
    // The series stops at its first failure: N9 and N10 are neither tried nor reported, and the
    // empty list of written files has no line in the text.
    EXPECT_EQ(b.echec, QStringLiteral("N8.Rue"));
    EXPECT_EQ(b.Texte(), QStringLiteral("Non écrite, la série s'arrête : N8.Rue"));
    EXPECT_EQ(TestBoxes::Pending(), 0);
}

TEST_F(Serie, OkWaitsForAKindAPlaceAndAWritableFolder)
{
    // An empty reason means that the series may be made.
    EXPECT_EQ(SerieRefusee(s), QString());
    // Each row spoils one condition of the accepted base case. For the third, 998 + 3 - 1 = 1000
    // goes past 999, though the first number itself is allowed.
    struct Cas {
        int nature, lieu, premier;
        bool lectureSeule;
        const char *pourquoi;
    } const cas[] = {
        {-1, 1, 8, false, "Choisir le genre des ruches"},
        {2, -1, 8, false, "Choisir où les placer"},
        {2, 0, 998, false, "Le dernier indice ne peut pas dépasser 999"},
        {2, 0, 8, true, "Données en lecture seule : rien ne peut être écrit"},
    };
    for (const Cas &c : cas) {
        TSerieRuches t = s;
        t.nature = c.nature;
        t.lieu = c.lieu;
        t.premier = c.premier;
        hote.lectureSeule = c.lectureSeule;
        EXPECT_EQ(SerieRefusee(t), QString::fromUtf8(c.pourquoi));
        // Writing applies the same refusal by itself, so a caller that skips the check still
        // creates nothing, not even the folders looked for below.
        EXPECT_TRUE(EcritSerie(t).ecrits.isEmpty());
    }
    EXPECT_FALSE(QDir(DossierDonnees + QStringLiteral("Camion")).exists());
    EXPECT_FALSE(QDir(DossierDonnees + QStringLiteral("Cave")).exists());
}

TEST_F(Serie, NamesAlreadyUsedInTheSeasonAreListed)
{
    TOBox pre;
    pre.Nom = QStringLiteral("Pre");
    RucheDeTest(pre, QStringLiteral("N9"));
    // N11 lies outside the series, 8 to 10, so it must not be listed though it is in the same
    // apiary as N9.
    RucheDeTest(pre, QStringLiteral("N11"));
    // Pre is known from its file alone, while Bois is passed in memory and not saved: both sources
    // must be searched.
    ASSERT_TRUE(EcritRucherDeTest(pre, CheminRucher(QStringLiteral("Pre")) + QStringLiteral("Actuel")));
    TOBox bois;
    bois.Nom = QStringLiteral("Bois");
    RucheDeTest(bois, QStringLiteral("N10"));
    EXPECT_EQ(NomsDejaUtilises(s, &bois), (QStringList{QStringLiteral("N10 (Bois)"), QStringLiteral("N9 (Pre)")}));
}

} // namespace
