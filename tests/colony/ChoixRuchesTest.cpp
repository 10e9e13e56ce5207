// The hive chooser's logic: what each mode offers and says, the tick step and the answer.
#include "DossierDonneesTemp.h"
#include "FakeVisitHotes.h"
#include "TestCourant.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uRuches.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test starts with three hives in the current apiary "Bois", two in "Pré" on disk and one in
// the workshop file. The chooser itself is a plain object here, with its state read directly from
// its fields.
struct ChoixRuches : testing::Test {
    DossierDonneesTemp dossier;
    TOBox bois;
    TChoixRuches choix;

    void SetUp() override
    {
        FixToday(15, 6, 2024);
        bois.Nom = QStringLiteral("Bois");
        // The names go through fromUtf8 because "Abbé" holds an accented letter, which also checks
        // that names survive being listed and returned.
        for (const char *n : {"R1", "R2", "Abbé"})
            RucheDeTest(bois, QString::fromUtf8(n));
        TCourantPourTests::Rucher(&bois);
        // Another apiary of the season and the workshop, on disk.
        TOBox pre;
        pre.Nom = QStringLiteral("Pré");
        RucheDeTest(pre, QStringLiteral("R7"));
        // R1 exists in both apiaries on purpose: the test with several apiaries needs the same
        // name twice.
        RucheDeTest(pre, QStringLiteral("R1"));
        ASSERT_TRUE(EcritRucherDeTest(pre, CheminRucher(QStringLiteral("Pré")) + QStringLiteral("Actuel")));
        // "Bois" is saved as well as being current, so it can be chosen again after a change to
        // "Pré".
        ASSERT_TRUE(EcritRucherDeTest(bois, CheminRucher(QStringLiteral("Bois")) + QStringLiteral("Actuel")));
        TOBox atelier;
        atelier.Nom = QStringLiteral("Atelier");
        RucheDeTest(atelier, QStringLiteral("V1"));
        ASSERT_TRUE(EcritRucherDeTest(atelier, DossierDonnees + QStringLiteral("Atelier/Contenu")));
    }
    // bois dies with the fixture, so the pointer registered in SetUp must be cleared first.
    void TearDown() override { TCourantPourTests::Rucher(nullptr); }

    // Ticks go by index into Noms, which changes with the apiary shown, so the index is looked up
    // on each call. A failed ASSERT leaves only this helper, not the test that called it.
    void coche(const QString &nom)
    {
        const int i = int(choix.Noms.indexOf(nom));
        ASSERT_GE(i, 0) << nom.toStdString();
        choix.Coche(i, true);
    }
    // A sorted copy, so a test can check which names are offered without depending on their order.
    QStringList tries() const
    {
        QStringList l = choix.Noms;
        l.sort();
        return l;
    }
};

TEST_F(ChoixRuches, EachModesCaptionInfoAndButtons)
{
    TFigure *r2 = bois.Ruches.GetByName(QStringLiteral("R2"));
    struct Cas {
        char mode;
        const TFigure *sauf;
        const char *caption;
        const char *info;
        bool aide, toutes;
    };
    // The letters pair up: A and C concern brood, M and B stores; A and M ask where frames came
    // from, C and B where they went. The caption names the hive only in the rows that pass one.
    const Cas cas[] = {
        {'A', r2, "Suivi sanitaire de couvain pour la ruche \"R2\"", "Vous pouvez indiquer la provenance\rde ces cadres de couvain", true, true},
        {'M', nullptr, "Suivi sanitaire de provisions", "Vous pouvez indiquer la provenance\rde ces cadres de provisions", true, true},
        {'C', r2, "Suivi sanitaire de couvain pour la ruche \"R2\"", "Vous pouvez indiquer la destination\rde ces cadres de couvain", true, true},
        {'B', nullptr, "Suivi sanitaire de provisions", "Vous pouvez indiquer la destination\rde ces cadres de provisions", true, true},
        {'W', nullptr, "Ruches à traiter", "Il est conseillé de traiter\rsimultanément toutes les ruches", false, false},
        {'X', nullptr, "Liste des ruches", "Construire la liste des ruches\rà visiter", false, true},
        {'Y', nullptr, "Contenu de l'atelier", "Choisir une ruche(tte) dans l'atelier", false, false},
        {'Z', nullptr, "Liste des ruches", "Choisir la ruche à visiter", false, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.mode);
        // One chooser serves all rows, so Prepare must clear what the previous mode left. After
        // 'W' has ticked every hive, 'X' has to start with OK disabled.
        choix.Prepare(QChar(c.mode), &bois, c.sauf, QStringLiteral("à visiter"), QString(), true);
        EXPECT_EQ(QString::fromUtf8(c.caption), choix.Caption);
        EXPECT_EQ(QString::fromUtf8(c.info), choix.Info);
        EXPECT_EQ(c.aide, choix.AideEnabled);
        EXPECT_EQ(c.toutes, choix.ToutesEnabled);
        // 'Y' reads the workshop file instead of an apiary, which is why it offers V1 alone and
        // hides the apiary choice.
        if (c.mode == 'Y') {
            EXPECT_FALSE(choix.RucherVisible);
            EXPECT_EQ(QStringLiteral("Atelier"), choix.RucherLab);
            EXPECT_EQ(QStringList{QStringLiteral("V1")}, choix.Noms);
        } else {
            EXPECT_EQ(QStringLiteral("Rucher"), choix.RucherLab);
            EXPECT_EQ((QStringList{QStringLiteral("Bois"), QStringLiteral("Pré")}), choix.Ruchers);
            // The excluded hive is never offered.
            EXPECT_EQ(c.sauf == nullptr, choix.Noms.contains(QStringLiteral("R2")));
        }
        // 'W' ticks every hive at once and may be confirmed.
        EXPECT_EQ(c.mode == 'W', choix.OkEnabled);
        if (c.mode == 'W') {
            // The answer is sorted before comparing because the order in which 'W' ticks the hives
            // is not part of what is checked.
            QStringList l = choix.Resultat().split(u',');
            l.sort();
            EXPECT_EQ(QStringLiteral("Abbé,R1,R2"), l.join(u','));
        }
    }
}

TEST_F(ChoixRuches, CancelGivesAnUnderscoreAndNothingTickedGivesEmpty)
{
    choix.Prepare(u'X', &bois, nullptr, QString(), QString(), true);
    EXPECT_EQ(QString(), choix.Resultat());
    coche(QStringLiteral("R1"));
    // R1 is already ticked, yet cancelling wins over it. The underscore lets a caller tell a
    // cancelled choice from an empty one.
    choix.Annuler();
    EXPECT_EQ(QStringLiteral("_"), choix.Resultat());
    EXPECT_TRUE(choix.Ferme);
}

TEST_F(ChoixRuches, NamesComeBackAsTheyAreWithoutTheLastComma)
{
    choix.Prepare(u'X', &bois, nullptr, QString(), QString(), true);
    coche(QStringLiteral("Abbé"));
    // The running list keeps a comma after each name, and only Resultat removes the last one.
    EXPECT_EQ(QStringLiteral("Abbé,"), choix.listLab);
    EXPECT_EQ(QStringLiteral("Abbé"), choix.Resultat());
    EXPECT_TRUE(choix.OkEnabled);
    // Unticking the only name brings back the starting state: an empty answer and OK disabled
    // again.
    choix.Coche(int(choix.Noms.indexOf(QStringLiteral("Abbé"))), false);
    EXPECT_EQ(QString(), choix.Resultat());
    EXPECT_FALSE(choix.OkEnabled);
}

TEST_F(ChoixRuches, OneHiveModesCloseOnTheFirstTick)
{
    for (const char m : {'Z', 'Y'}) {
        // The first pass leaves the chooser closed, so the second also checks that Prepare opens
        // it again.
        choix.Prepare(QChar(m), &bois, nullptr, QString(), QString(), true);
        EXPECT_FALSE(choix.Ferme);
        coche(m == 'Z' ? QStringLiteral("R2") : QStringLiteral("V1"));
        EXPECT_TRUE(choix.Ferme);
        EXPECT_EQ(m == 'Z' ? QStringLiteral("R2") : QStringLiteral("V1"), choix.Resultat());
    }
}

TEST_F(ChoixRuches, SeveralApiariesOrTheLastOneShown)
{
    // With the last argument false, ticks from different apiaries add up in one answer. The second
    // half passes true and keeps only those of the apiary shown last.
    choix.Prepare(u'X', &bois, nullptr, QString(), QString(), false);
    coche(QStringLiteral("R1"));
    ASSERT_TRUE(choix.ChangeRucher(QStringLiteral("Pré")));
    EXPECT_EQ((QStringList{QStringLiteral("R1"), QStringLiteral("R7")}), tries());
    coche(QStringLiteral("R7"));
    EXPECT_EQ(QStringLiteral("R1,R7"), choix.Resultat());
    // R1 of "Pré" is the same name: not twice.
    coche(QStringLiteral("R1"));
    EXPECT_EQ(QStringLiteral("R1,R7"), choix.Resultat());
    // Back in "Bois" the ticks are still there; unticking takes the name out.
    ASSERT_TRUE(choix.ChangeRucher(QStringLiteral("Bois")));
    EXPECT_TRUE(choix.Coches[std::size_t(choix.Noms.indexOf(QStringLiteral("R1")))]);

    choix.Prepare(u'X', &bois, nullptr, QString(), QString(), true);
    coche(QStringLiteral("R1"));
    ASSERT_TRUE(choix.ChangeRucher(QStringLiteral("Pré")));
    coche(QStringLiteral("R7"));
    // R1 was ticked in "Bois" and is dropped on changing to "Pré", so only R7 is returned.
    EXPECT_EQ(QStringLiteral("R7"), choix.Resultat());
}

TEST_F(ChoixRuches, AGivenListReplacesTheApiaryAndDisablesItsChoice)
{
    TFigure *r1 = bois.Ruches.GetByName(QStringLiteral("R1"));
    // The list has one name per line ending in CR LF. The excluded hive is taken out of it too:
    // three names go in and two are offered.
    choix.Prepare(u'X', &bois, r1, QString(), QStringLiteral("R1\r\nN4\r\nN5\r\n"), true);
    EXPECT_FALSE(choix.RucherEnabled);
    EXPECT_TRUE(choix.Ruchers.isEmpty());
    EXPECT_EQ((QStringList{QStringLiteral("N4"), QStringLiteral("N5")}), choix.Noms);
}

TEST_F(ChoixRuches, AnApiaryWhoseFileCannotBeReadOffersNothing)
{
    choix.Prepare(u'X', &bois, nullptr, QString(), QString(), true);
    // Noms held the hives of "Bois" just before. They must not stay after the failed read, or they
    // would be offered under the wrong apiary.
    EXPECT_FALSE(choix.ChangeRucher(QStringLiteral("Absent")));
    EXPECT_TRUE(choix.Noms.isEmpty());
}

} // namespace
