// The queen form on a hive of an apiary: what it shows, what a refused or accepted validation
// leaves in the hive and the apiary, the erase, and the unsaved close.
#include "../FakeVisitHotes.h"
#include "MoisJour.h"
#include "RadioGroup.h"
#include "TestBoxes.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uReine.h"
#include "uRichInfo.h"

#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>
#include <gtest/gtest.h>

namespace {

struct ReineForm : testing::Test {
    TOBox box;
    TFigure *f = nullptr;
    FakeEspaceVisite espace;
    TReineForm form{espace};

    void SetUp() override
    {
        FixToday(15, 6, 2025);
        box.Nom = QStringLiteral("Bois");
        f = RucheDeTest(box, QStringLiteral("R12"));
        // A Buckfast queen born 1 April 2025, number 44, marked on 2 April.
        f->Reine = {PackedOf(1, 4, 2025), PackedOf(2, 4, 2025), 44, 0, 1, 0, 2, 0xFFFF, 0xFFFF, 'A', 3, 0};
        f->attribRn = QStringLiteral("Calme`B2544");
        f->RaceReine = QStringLiteral("Buckfast");
    }
    void TearDown() override { EXPECT_EQ(TestBoxes::Pending(), 0); }
    static void tape(QLineEdit *e, const QString &t)
    {
        e->clear();
        QTest::keyClicks(e, t);
    }
};

TEST_F(ReineForm, OpensOnTheStoredQueen)
{
    form.Ouvre(box, *f);
    EXPECT_EQ(form.rgRnState->ItemIndex(), efAvecReine);
    EXPECT_EQ(form.edNum->text(), QStringLiteral("44"));
    EXPECT_EQ(form.edSouche->text(), QStringLiteral("A3"));
    EXPECT_EQ(form.edPedigree->text(), QStringLiteral("B2544"));
    EXPECT_EQ(form.Re->toPlainText(), QStringLiteral("Calme"));
    EXPECT_EQ(form.dtNaiss->GetDate(), PackedOf(1, 4, 2025));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("\"Bois\" - Reine de  R12"));
    EXPECT_EQ(form.bValider->text(), QStringLiteral("   Fermer"));
    EXPECT_TRUE(form.bVendre->isEnabled()) << "a queen present can be sold";
}

// A visit that marked the queen wrote the marking date already: the form opens on it unsaved,
// so a plain "Valider/Fermer" stores the block with its snapshot.
// The picture carries the dot of the marking colour on the queen's thorax, follows the dates and
// the marking boxes, and disappears into the panel when the hive has no laying queen.
TEST_F(ReineForm, ThePictureShowsTheMarkingDotOfTheQueensYear)
{
    const auto thorax = [this] { return form.img->pixmap().toImage().pixelColor(23, 29); };
    const QColor sansPoint = form.bmp.toImage().pixelColor(23, 29);
    form.Ouvre(box, *f);
    EXPECT_EQ(form.idCol, 0);
    EXPECT_EQ(thorax(), QColor(0x00, 0x80, 0xFF)) << "born in 2025: blue";
    form.cbAnticiper->setChecked(true);
    EXPECT_EQ(thorax(), QColor(0xEE, 0xEE, 0xEE)) << "anticipated: next year's white";
    form.cbAnticiper->setChecked(false);
    form.dtNaiss->bAn->click(); // a year back: born 1 January 2024
    EXPECT_EQ(form.idCol, 4);
    EXPECT_EQ(thorax(), QColor(0x0C, 0xD0, 0x06)) << "2024: green";
    form.cbBlanc->setChecked(true);
    EXPECT_EQ(thorax(), QColor(0xEE, 0xEE, 0xEE)) << "always white";
    form.bMarqMoins->click();
    EXPECT_EQ(form.idCol, 5);
    EXPECT_EQ(thorax(), sansPoint) << "not marked: no dot";
    form.rgRnState->setItemIndex(efOrpheline);
    form.rgRnStateClick();
    const QImage couverte = form.img->pixmap().toImage();
    EXPECT_EQ(couverte.pixelColor(2, 2), QColor(0xFF, 0x80, 0x80));
    EXPECT_EQ(couverte.pixelColor(23, 29), QColor(0xFF, 0x80, 0x80)) << "an orphan hive shows no queen";
}

// A change of the birth date tells the queen's age in the caption until the state changes.
TEST_F(ReineForm, ChangingTheBirthDateTellsTheQueensAge)
{
    form.Ouvre(box, *f);
    form.cbAnticiper->setChecked(true);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("\"Bois\" - Reine de  R12"));
    form.dtNaiss->bAn->click(); // 1 January 2024, seen on 15 June 2025
    EXPECT_EQ(form.windowTitle(), QStringLiteral("\"Bois\" - Reine de R12 agée de 1 an 5 mois "));
    form.dtNaiss->SelectMonth(4); // 1 May 2024
    EXPECT_EQ(form.windowTitle(), QStringLiteral("\"Bois\" - Reine de R12 agée de 1 an 1 mois "));
    form.bMarqMoins->click();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("\"Bois\" - Reine de R12 agée de 1 an 1 mois "));
    form.rgRnState->setItemIndex(efCellule);
    form.rgRnStateClick();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("\"Bois\" - R12 : Pas encore de reine"));
}

// The comment's placeholder goes when the pointer reaches the pane, and leaves nothing to save.
TEST_F(ReineForm, ThePlaceholderGoesWithoutMakingTheFormUnsaved)
{
    f->attribRn.clear();
    form.Ouvre(box, *f);
    EXPECT_TRUE(form.Re->toPlainText().startsWith(QStringLiteral("Commentaires sur la reine")));
    QMouseEvent survol(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.Re->viewport(), &survol);
    EXPECT_TRUE(form.Re->toPlainText().isEmpty());
    EXPECT_FALSE(form.NonSauve());
    EXPECT_EQ(form.bValider->text(), QStringLiteral("   Fermer"));
    QTest::keyClicks(form.Re, QStringLiteral("Douce"));
    EXPECT_TRUE(form.NonSauve());
    EXPECT_EQ(form.Saisie().commentaire, QStringLiteral("Douce"));
}

TEST_F(ReineForm, OpenedToValidateItStartsUnsaved)
{
    form.Ouvre(box, *f, true);
    EXPECT_EQ(form.bValider->text(), QStringLiteral("Valider/Fermer"));
    EXPECT_TRUE(form.bAnnuler->isEnabled());
    EXPECT_TRUE(form.bValiderClick());
    EXPECT_EQ(espace.instantanes, 1);
    EXPECT_EQ(espace.modifies, 1);
}

TEST_F(ReineForm, ARefusedValidationKeepsTheBlockAndTheFormOpen)
{
    const Tr avant = f->Reine;
    form.Ouvre(box, *f);
    tape(form.edSouche, QStringLiteral("a1 000|"));
    tape(form.edMere, QStringLiteral("12"));
    form.dtMarq->Init(PackedOf(20, 3, 2025), true);
    TestBoxes::Answer(mrOk);
    EXPECT_FALSE(form.bValiderClick());
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    // The key filter keeps the name's characters only; the name is still refused.
    EXPECT_EQ(TestBoxes::Shown()[0].texte, QStringLiteral("\"a1000\" n'est pas un nom de ruche correct"));
    EXPECT_EQ(TestBoxes::Shown()[0].genre, ibErreur);
    tape(form.edSouche, QStringLiteral("B7"));
    TestBoxes::Answer(mrOk);
    EXPECT_FALSE(form.bValiderClick());
    EXPECT_EQ(TestBoxes::Shown()[1].texte, QStringLiteral("Marquage antérieur à la naissance\r\rImpossible de valider"));
    EXPECT_EQ(f->Reine, avant);
    EXPECT_EQ(f->attribRn, QStringLiteral("Calme`B2544"));
    EXPECT_EQ(espace.instantanes, 0);
    EXPECT_EQ(espace.modifies, 0);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.edMere->text(), QStringLiteral("12"));
}

TEST_F(ReineForm, AnAcceptedValidationWritesWithOneSnapshot)
{
    form.Ouvre(box, *f);
    tape(form.edNum, QStringLiteral("51"));
    EXPECT_EQ(form.bValider->text(), QStringLiteral("Valider/Fermer"));
    EXPECT_EQ(form.lbLignee->text(), QStringLiteral("?-?-51"));
    form.cbVierge->setChecked(true);
    form.IndexNumeros = [] { return QStringLiteral(" 44(R12) 51(R3) "); };
    EXPECT_TRUE(form.bValiderClick());
    EXPECT_EQ(f->Reine[2], 51);
    EXPECT_EQ(f->Reine[6] & 8, 8);
    EXPECT_EQ(f->Reine[3], 0); // 2025
    EXPECT_EQ(espace.instantanes, 1);
    EXPECT_EQ(espace.modifies, 1);
    EXPECT_EQ(espace.redessinees, QStringList{QStringLiteral("R12")});
    EXPECT_EQ(espace.statuts, QStringList{QStringLiteral("Le numéro 51 est aussi utilisé pour la reine de R3.")});
    EXPECT_FALSE(form.isVisible());
}

// Esc closes a dialog without its close event: the unsaved question must still come.
TEST_F(ReineForm, EscapeOnUnsavedEditsAsksAndStoresOnlyOnYes)
{
    const struct {
        std::uint8_t reponse;
        const char *tape;
        int numero, instantanes;
    } cas[] = {{mrOui, "51", 51, 1}, {mrNon, "60", 51, 1}};
    for (const auto &c : cas) {
        form.Ouvre(box, *f);
        tape(form.edNum, QLatin1String(c.tape));
        TestBoxes::Answer(c.reponse);
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_EQ(TestBoxes::Shown().back().texte, QStringLiteral("Sauver les modifications sur la reine de R12 ?")) << c.tape;
        EXPECT_EQ(f->Reine[2], c.numero) << c.tape;
        EXPECT_EQ(espace.instantanes, c.instantanes) << c.tape;
        EXPECT_FALSE(form.isVisible()) << c.tape;
    }
    // Nothing typed: Esc closes at once.
    const std::size_t vues = TestBoxes::Shown().size();
    form.Ouvre(box, *f);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(vues, TestBoxes::Shown().size());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ReineForm, EraseEmptiesTheBlockAfterTheQuestion)
{
    form.Ouvre(box, *f);
    TestBoxes::Answer(mrNon);
    form.bInitClick();
    EXPECT_EQ(f->Reine[2], 44);
    TestBoxes::Answer(mrOui);
    form.bInitClick();
    Tr vide;
    vide.fill(0xFFFF);
    EXPECT_EQ(f->Reine, vide);
    EXPECT_TRUE(f->attribRn.isEmpty());
    EXPECT_EQ(espace.instantanes, 1);
    EXPECT_EQ(espace.modifies, 1);
    EXPECT_EQ(form.rgRnState->ItemIndex(), efAucun);
    EXPECT_TRUE(form.edNum->text().isEmpty());
    EXPECT_FALSE(form.dtNaiss->DateValide());
    EXPECT_TRUE(f->RaceReine.isEmpty());
    EXPECT_TRUE(form.cboxRace->currentText().isEmpty());
}

TEST_F(ReineForm, APastRoyalCellOpensUnsavedAndAClosingAsks)
{
    f->Reine[3] = etCellule;
    f->Reine[1] = 0;
    f->Reine[0] = PackedOf(1, 6, 2025);
    TestBoxes::Answer(mrOk);
    form.Ouvre(box, *f);
    EXPECT_EQ(TestBoxes::Shown().back().texte, QStringLiteral("Une Nouvelle reine est née le 1/6/2025\r\rElle est marquée \"vierge\""));
    EXPECT_EQ(form.rgRnState->ItemIndex(), efAvecReine);
    EXPECT_TRUE(form.cbVierge->isChecked());
    EXPECT_EQ(form.bValider->text(), QStringLiteral("Valider/Fermer"));

    TestBoxes::Answer(mrOui);
    form.close();
    EXPECT_EQ(TestBoxes::Shown().back().texte, QStringLiteral("Sauver les modifications sur la reine de R12 ?"));
    EXPECT_EQ(f->Reine[3], 0);
    EXPECT_EQ(f->Reine[6] & 8, 8);
    EXPECT_EQ(espace.instantanes, 1);
}

} // namespace
