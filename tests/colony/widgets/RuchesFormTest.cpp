// The hive chooser's window: scripted clicks inside its modal run.
#include "DossierDonneesTemp.h"
#include "VisitFixtures.h"
#include "TestCourant.h"
#include "uApiBox.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uRuchesForm.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// The chooser is run on a small apiary, Bois, with R1, R2 and R3, which SetUp makes the current
// one. A test queues its clicks with puis, then calls get, which blocks until the window closes
// and returns the ticked names joined by commas, or "_" after a cancel. The letter given first to
// get selects the mode: what is ticked at the start, which buttons work and whether a tick closes
// the window. The form is a member of the fixture, so one test can open it twice.
struct FenetreChoix : testing::Test {
    DossierDonneesTemp dossier;
    TOBox bois;
    TRucheForm form;

    void SetUp() override
    {
        bois.Nom = QStringLiteral("Bois");
        for (const char *n : {"R1", "R2", "R3"}) {
            TFigure *f = bois.NouvelleFigure();
            f->NomR = QString::fromUtf8(n);
            f->cTyp = 'R';
            bois.Ruches.PlaceEnOrdre(f);
        }
        TCourantPourTests::Rucher(&bois);
    }
    // Runs before the fixture's members are destroyed, so the current apiary never points to a
    // dead box.
    void TearDown() override { TCourantPourTests::Rucher(nullptr); }

    // What the user does once the dialog runs.
    void puis(std::function<void()> geste) { QTimer::singleShot(0, &form, std::move(geste)); }
    void coche(const QString &nom)
    {
        // An exact match, since a looser one would also find R10 when asked for R1.
        const auto items = form.Clb->findItems(nom, Qt::MatchExactly);
        ASSERT_EQ(1, items.size());
        items[0]->setCheckState(Qt::Checked);
    }
};

TEST_F(FenetreChoix, CancelGivesAnUnderscore)
{
    puis([this] { QTest::mouseClick(form.bAnnul, Qt::LeftButton); });
    EXPECT_EQ(QStringLiteral("_"), form.get(u'X', RucherCourant, nullptr, QString(), QString(), true));
}

TEST_F(FenetreChoix, ListModeTicksAndOk)
{
    puis([this] {
        EXPECT_EQ(QStringLiteral("Liste des ruches"), form.windowTitle());
        EXPECT_FALSE(form.bOk->isEnabled());
        coche(QStringLiteral("R1"));
        coche(QStringLiteral("R3"));
        // The label holds zero-width spaces, which are taken out before comparing. It also ends
        // with a comma that the result of get doesn't have.
        EXPECT_EQ(QStringLiteral("R1,R3,"), form.listLab->text().remove(QChar(0x200B)));
        EXPECT_TRUE(form.bOk->isEnabled());
        QTest::mouseClick(form.bOk, Qt::LeftButton);
    });
    EXPECT_EQ(QStringLiteral("R1,R3"), form.get(u'X', RucherCourant, nullptr, QStringLiteral("à traiter"), QString(), true));
}

// A hundred hives ticked: their list wraps, and the window stays narrow enough for its buttons.
TEST_F(FenetreChoix, ALongListOfTickedHivesWrapsInsteadOfWideningTheWindow)
{
    // SetUp has placed R1 to R3; these 97 make a hundred.
    for (int i = 4; i <= 100; ++i) {
        TFigure *f = bois.NouvelleFigure();
        f->NomR = QStringLiteral("R") + QString::number(i);
        f->cTyp = 'R';
        bois.Ruches.PlaceEnOrdre(f);
    }
    puis([this] {
        QTest::mouseClick(form.bToutes, Qt::LeftButton);
        EXPECT_TRUE(form.listLab->text().remove(QChar(0x200B)).startsWith(QStringLiteral("R1,R2,R3,R4,")));
        // The full list is 392 characters long, commas included, without one ordinary space.
        // Wrapping needs the zero-width spaces as places to break; otherwise the label would ask
        // for the whole width.
        EXPECT_LT(form.minimumSizeHint().width(), 800);
        QTest::mouseClick(form.bAnnul, Qt::LeftButton);
    });
    form.get(u'X', RucherCourant, nullptr, QStringLiteral("à traiter"), QString(), true);
}

TEST_F(FenetreChoix, OneHiveModeClosesOnTheFirstTick)
{
    TFigure *r1 = bois.Ruches.GetByName(QStringLiteral("R1"));
    puis([this] {
        EXPECT_TRUE(form.findChild<QPushButton *>(QStringLiteral("bToutes"))->isEnabled() == false);
        // The hive passed to get is left out of the list, so R2 and R3 remain.
        EXPECT_EQ(2, form.Clb->count());
        // The tick closes the window by itself, so no click on OK follows.
        coche(QStringLiteral("R2"));
    });
    EXPECT_EQ(QStringLiteral("R2"), form.get(u'Z', RucherCourant, r1, QStringLiteral("à visiter"), QString(), true));
}

TEST_F(FenetreChoix, TreatmentModeTicksEveryHiveAndAllAndNone)
{
    puis([this] {
        // Every hive is ticked at the opening, so OK is on before any click.
        EXPECT_TRUE(form.bOk->isEnabled());
        EXPECT_FALSE(form.bAide->isEnabled());
        QTest::mouseClick(form.bAucune, Qt::LeftButton);
        EXPECT_FALSE(form.bOk->isEnabled());
        QTest::mouseClick(form.bAnnul, Qt::LeftButton);
    });
    EXPECT_EQ(QStringLiteral("_"), form.get(u'W', RucherCourant, nullptr, QString(), QString(), true));
    // The first run ended with nothing ticked. Getting all three hives here shows that the ticks
    // are set anew at each opening.
    puis([this] { QTest::mouseClick(form.bOk, Qt::LeftButton); });
    QStringList l = form.get(u'W', RucherCourant, nullptr, QString(), QString(), true).split(u',');
    // Sorted because the test makes no demand on the order of the names.
    l.sort();
    EXPECT_EQ((QStringList{QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3")}), l);
}

TEST_F(FenetreChoix, ClosingTheWindowCountsAsCancel)
{
    // QDialog also goes through reject for Esc and for the window's close button.
    puis([this] { form.reject(); });
    EXPECT_EQ(QStringLiteral("_"), form.get(u'A', RucherCourant, nullptr, QString(), QString(), true));
}

} // namespace
