/*
 * Exercises the hive plan widget through its children: labels named Cdr1, Cdr2 and so on show the
 * frames, and line edits named Chars1, Chars2 and so on take the letters. A plan is a string with
 * one letter per frame, changed by SetPlan, clicks, typing or DecalChars and read back through
 * GetPlan. The fixture builds a fresh ten-frame plan at scale 1 for each of its tests, while the
 * last test makes ownerless widgets of its own. Typed letters are applied by the timer handler,
 * which the typing test calls itself.
 */
#include "uPlanRuche.h"

#include "uCouleurs.h"
#include "uReglages.h"

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <cstdlib>

namespace {

// Frames are numbered from 1. The colour is worked out from the label's "contenu" property, not
// from painted pixels, and findChild's result is used unchecked, so i must name an existing frame.
std::uint32_t CouleurCadre(TPlanRuche &p, int i)
{
    auto *c = p.findChild<QLabel *>(QStringLiteral("Cdr%1").arg(i));
    return TPlanRuche::CouleurContenu(c->property("contenu").toInt());
}

QString TexteCadre(TPlanRuche &p, int i) { return p.findChild<QLabel *>(QStringLiteral("Cdr%1").arg(i))->text(); }

QLineEdit *Lettre(TPlanRuche &p, int i) { return p.findChild<QLineEdit *>(QStringLiteral("Chars%1").arg(i)); }

struct PlanRucheTest : ::testing::Test {
    QWidget fenetre;
    TPlanRuche *p = nullptr;
    void SetUp() override
    {
        // Reglages outlives each test, so the flag is set before Init rather than taken as another
        // test left it.
        Reglages.ScaledVisit = false;
        p = new TPlanRuche(&fenetre);
        p->Init(10, false, 1.0f);
        fenetre.resize(400, 300);
        fenetre.show();
    }
};

} // namespace

TEST_F(PlanRucheTest, SetPlanAcceptsTwoToTwelveLettersAndColoursTheFrames)
{
    p->SetPlan(QStringLiteral("cm"));
    EXPECT_EQ(0xD0FFD0u, CouleurCadre(*p, 1));
    EXPECT_EQ(0x359FFFu, CouleurCadre(*p, 2));
    EXPECT_EQ(QStringLiteral("1\nC\no\nu\nv\na\ni\nn"), TexteCadre(*p, 1));
    for (int i = 3; i <= 10; ++i) {
        EXPECT_EQ(0xFFFFFFu, CouleurCadre(*p, i));
        EXPECT_EQ(QString::number(i), TexteCadre(*p, i));
    }
    EXPECT_EQ(QStringLiteral("cm"), p->GetPlan(true));
    // With true, trailing blanks are dropped; with false, the plan is padded to the frame count,
    // here "cm" plus eight blanks.
    EXPECT_EQ(QStringLiteral("cm        "), p->GetPlan(false));

    // Lengths 1 and 13 lie just outside the accepted 2 to 12, and a refused plan leaves the
    // previous one in place.
    for (const char *refus : {"c", "cmcmcmcmcmcmc"}) {
        p->SetPlan(QString::fromLatin1(refus));
        EXPECT_EQ(QStringLiteral("cm"), p->GetPlan(true)) << refus;
    }
    p->SetPlan(QStringLiteral("z|"));  // outside the alphabet counts as blank
    EXPECT_EQ(0xFFFFFFu, CouleurCadre(*p, 1));
    EXPECT_EQ(0x8080FFu, CouleurCadre(*p, 2));
}

TEST_F(PlanRucheTest, ClickingCyclesThroughTheAlphabet)
{
    QSignalSpy clics(p, &TPlanRuche::Clic);
    auto *c3 = p->findChild<QLabel *>(QStringLiteral("Cdr3"));
    QTest::mouseClick(c3, Qt::LeftButton);
    EXPECT_EQ(0x8080FFu, CouleurCadre(*p, 3)); // blank -> partition
    EXPECT_EQ(QStringLiteral("  |"), p->GetPlan(true));
    ASSERT_EQ(1, clics.count());
    EXPECT_EQ(3, clics[0][0].toInt());
    // The click above already reached Alphabet[0], the partition, so these fifteen clicks go on to
    // Alphabet[15], the blank. The untrimmed plan is read because the last click empties it, and a
    // trimmed string would then have no index 2.
    for (int k = 1; k < 16; ++k) {
        QTest::mouseClick(c3, Qt::LeftButton);
        EXPECT_EQ(TPlanRuche::Alphabet[k], p->GetPlan(false)[2]) << k;
    }
    EXPECT_EQ(0xFFFFFFu, CouleurCadre(*p, 3)); // ciragE -> blank again
}

TEST_F(PlanRucheTest, TypedLettersAreLoweredAndAppliedByTheTimer)
{
    QSignalSpy clics(p, &TPlanRuche::Clic);
    QSignalSpy refus(p, &TPlanRuche::Refus);
    p->SetPlan(QStringLiteral("  "));
    QLineEdit *e1 = Lettre(*p, 1);
    e1->setFocus();
    QTest::keyClick(e1, Qt::Key_I, Qt::ShiftModifier);
    EXPECT_EQ(QStringLiteral("|"), e1->text());
    EXPECT_TRUE(p->pvTimer->isActive());
    QTest::keyClick(Lettre(*p, 2), Qt::Key_M);
    QTest::keyClick(Lettre(*p, 3), Qt::Key_Z);
    EXPECT_EQ(1, refus.count());
    EXPECT_EQ(QStringLiteral(" "), Lettre(*p, 3)->text());
    // Calling the handler directly avoids waiting for the timeout. It stops the timer and emits
    // one Clic for the whole batch, although two letters changed.
    p->pvTimerTimer();
    EXPECT_FALSE(p->pvTimer->isActive());
    EXPECT_EQ(QStringLiteral("|m"), p->GetPlan(true));
    EXPECT_EQ(0x359FFFu, CouleurCadre(*p, 2));
    EXPECT_EQ(1, clics.count());

    QTest::keyClick(Lettre(*p, 2), Qt::Key_Backspace);
    p->pvTimerTimer();
    EXPECT_EQ(QStringLiteral("|"), p->GetPlan(true));
}

TEST_F(PlanRucheTest, DecalCharsShiftsOnlyOverABlankEnd)
{
    struct Cas { const char *plan; std::uint8_t nCad, sens; bool bouge; const char *apres; };
    // Direction 0 shifts left and 1 shifts right. " cm " shifted left gives "cm  ": the blank at
    // the left end gives way and a new one enters on the right. A letter at that end blocks the
    // move, and a wholly blank plan reports no move.
    const Cas cas[] = {
        {" cm ", 4, 0, true, "cm  "}, {" cm ", 4, 1, true, "  cm"}, {"cm", 2, 1, false, "cm"},
        {"cm", 2, 0, false, "cm"},    {"    ", 4, 0, false, "    "},
    };
    for (const Cas &c : cas) {
        p->Init(c.nCad, false, 1.0f);
        p->SetPlan(QString::fromLatin1(c.plan));
        EXPECT_EQ(c.bouge, p->DecalChars(c.sens)) << c.plan;
        EXPECT_EQ(QString::fromLatin1(c.apres), p->GetPlan(false)) << c.plan;
    }
}

TEST_F(PlanRucheTest, WidthFollowsFramesAndSnapsAfterResizing)
{
    p->SetWidth(10, 1.5f);
    EXPECT_EQ(243, p->advP->width());
    EXPECT_EQ(10, p->nCadres);
    // 255 does not ask for 255 frames: the width matches the ten already there, 10 * 16 + 3 = 163,
    // just as 10 * 24 + 3 gave 243 at scale 1.5.
    p->SetWidth(255, 1.0f);
    EXPECT_EQ(163, p->advP->width());
    // Releasing the mouse snaps the width to a multiple of 16 plus 4, at most 8 pixels away: 170
    // must become 164, since 180 would be 10 away.
    for (int avant : {170, 181, 10}) {
        p->advP->resize(avant, p->advP->height());
        QTest::mouseRelease(p->advP, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_EQ(4, p->advP->width() % 16) << avant;
        EXPECT_LE(std::abs(p->advP->width() - avant), 8) << avant;
        EXPECT_EQ(p->advP->width(), p->pv->width());
    }
}

TEST_F(PlanRucheTest, AtEveryScaleEachFrameKeepsItsCellAndItsLetter)
{
    // The enlarged inspection form draws its plans to scale.
    Reglages.ScaledVisit = true;
    for (const float s : {0.8F, 1.0F, 1.5F, 2.2F}) {
        SCOPED_TRACE(s);
        p->Init(10, false, s);
        p->SetPlan(QStringLiteral("cm       |"));
        EXPECT_EQ(QStringLiteral("cm       |"), p->GetPlan(true));
        // Each of the ten cells lies inside the plan, after the one before it.
        int droite = -1;
        for (int i = 1; i <= 10; ++i) {
            const QRect g = p->findChild<QLabel *>(QStringLiteral("Cdr%1").arg(i))->geometry();
            // QRect::right() is the last column inside the cell, so touching cells pass and a
            // one-pixel overlap fails.
            EXPECT_GT(g.left(), droite) << i;
            EXPECT_LE(g.right(), p->width()) << i;
            droite = g.right();
        }
        EXPECT_EQ(0x8080FFu, CouleurCadre(*p, 10));
    }
    // The test below does not use the fixture, so no SetUp would clear this flag for it.
    Reglages.ScaledVisit = false;
}

TEST(PlanRucheCompact, OwnerlessModesAndShortLabels)
{
    struct Cas { int mode; bool complet, hausse; };
    // Bit 0 of the mode sets Complet, which also decides the height, and bit 1 sets Hausse.
    for (const Cas c : {Cas{0, false, false}, Cas{1, true, false}, Cas{2, false, true}, Cas{3, true, true}}) {
        TPlanRuche p(c.mode);
        EXPECT_EQ(c.complet, p.Complet);
        EXPECT_EQ(c.hausse, p.Hausse);
        EXPECT_EQ(c.complet ? 215 : 60, p.height());
    }
    TPlanRuche p(0);
    p.Init(10, false, 1.0f);
    p.SetPlan(QStringLiteral("c "));
    // In this mode a filled frame loses its number and its word is cut to four letters, while a
    // blank frame still shows its number.
    EXPECT_EQ(QStringLiteral("C\no\nu\nv"), TexteCadre(p, 1));
    EXPECT_EQ(QStringLiteral("2"), TexteCadre(p, 2));
    QTest::mouseClick(p.findChild<QLabel *>(QStringLiteral("Cdr2")), Qt::LeftButton); // not editable
    EXPECT_EQ(0xFFFFFFu, CouleurCadre(p, 2));
    EXPECT_EQ(-1, TPlanRuche::getIdColor(0x123456));
    EXPECT_EQ(14, TPlanRuche::getIdColor(0x000080));
}
