// The queen form on a hive of an apiary: what it shows, what a refused or accepted validation
// leaves in the hive and the apiary, the erase, and the unsaved close.
#include "../FakeVisitHotes.h"
#include "TestEdition.h"
#include "MoisJour.h"
#include "RadioGroup.h"
#include "TestBoxes.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uReine.h"
#include "uReineModele.h"
#include "uRichInfo.h"

#include <QtGui/QAction>
#include <QtGui/QMouseEvent>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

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
    EXPECT_EQ(Pas({&box}), 1);
    EXPECT_EQ(espace.avis.Nombre(), 1);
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
    EXPECT_EQ(Pas({&box}), 0);
    EXPECT_EQ(espace.avis.Nombre(), 0);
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
    form.IndexNumeros = [] {
        QString index;
        AjouteNumeroReine(index, 44, QStringLiteral("R12"), QStringLiteral("Bois"));
        AjouteNumeroReine(index, 51, QStringLiteral("R3"), QStringLiteral("Bois"));
        return index;
    };
    EXPECT_TRUE(form.bValiderClick());
    EXPECT_EQ(f->Reine[2], 51);
    EXPECT_EQ(f->Reine[6] & 8, 8);
    EXPECT_EQ(f->Reine[3], 0); // 2025
    EXPECT_EQ(Pas({&box}), 1);
    EXPECT_EQ(espace.avis.Nombre(), 1);
    EXPECT_EQ(espace.redessinees, QStringList{QStringLiteral("R12")});
    EXPECT_EQ(espace.statuts, QStringList{QStringLiteral("Le numéro 51 est aussi utilisé pour la reine de R3 (Bois).")});
    EXPECT_FALSE(form.isVisible());
}

// Esc closes a dialog without its close event: the unsaved question must still come.
TEST_F(ReineForm, EscapeOnUnsavedEditsAsksAndStoresOnlyOnYes)
{
    const struct {
        std::uint8_t reponse;
        const char *tape;
        int numero, pas;
        bool ouverte = false;
    } cas[] = {{mrOui, "51", 51, 1}, {mrNon, "60", 51, 1}, {mrFerme, "61", 51, 1, true}};
    for (const auto &c : cas) {
        form.Ouvre(box, *f);
        tape(form.edNum, QLatin1String(c.tape));
        TestBoxes::Answer(c.reponse);
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_EQ(TestBoxes::Shown().back().texte, QStringLiteral("Sauver les modifications sur la reine de R12 ?")) << c.tape;
        EXPECT_EQ(f->Reine[2], c.numero) << c.tape;
        EXPECT_EQ(Pas({&box}), c.pas) << c.tape;
        // The question closed without an answer: the form stays with what was typed.
        EXPECT_EQ(c.ouverte, form.isVisible()) << c.tape;
        if (c.ouverte) {
            EXPECT_EQ(form.edNum->text(), QLatin1String(c.tape));
        }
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
    EXPECT_EQ(Pas({&box}), 1);
    EXPECT_EQ(espace.avis.Nombre(), 1);
    EXPECT_EQ(form.rgRnState->ItemIndex(), efAucun);
    EXPECT_TRUE(form.edNum->text().isEmpty());
    EXPECT_FALSE(form.dtNaiss->DateValide());
    EXPECT_TRUE(f->RaceReine.isEmpty());
    EXPECT_TRUE(form.cboxRace->currentText().isEmpty());
}

// Erased or sold, the queen's lines go and the form keeps no empty band: it is as tall as the
// form opened afresh on the hive it now shows.
TEST_F(ReineForm, AfterEraseOrSaleItIsAsTallAsWhatItShows)
{
    struct Cas {
        const char *bouton;
        QPushButton *TReineForm::*controle;
    };
    for (const Cas &c : {Cas{"Effacer", &TReineForm::bInit}, Cas{"Vendre", &TReineForm::bVendre}}) {
        SCOPED_TRACE(c.bouton);
        f->Reine = {PackedOf(1, 4, 2025), PackedOf(2, 4, 2025), 44, 0, 1, 0, 2, 0xFFFF, 0xFFFF, 'A', 3, 0};
        f->attribRn = QStringLiteral("Calme`B2544");
        form.Ouvre(box, *f);
        const int avecReine = form.height();
        TestBoxes::Answer(mrOui);
        (form.*c.controle)->click();
        ASSERT_NE(efAvecReine, form.rgRnState->ItemIndex());
        TReineForm neuve(espace);
        neuve.Ouvre(box, *f);
        EXPECT_LT(neuve.height(), avecReine);
        EXPECT_EQ(neuve.height(), form.height());
        neuve.bAnnulerClick();
        form.bAnnulerClick();
    }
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
    EXPECT_EQ(Pas({&box}), 1);
}

// Opened again on another hive, as the pointer does: a saved form follows at once; unsaved, it
// asks about the hive it shows first, and a refused validation keeps it there.
TEST_F(ReineForm, GoingToAnotherHiveWhileUnsavedAsksFirst)
{
    TFigure *r13 = RucheDeTest(box, QStringLiteral("R13"));
    form.Ouvre(box, *f);
    EXPECT_TRUE(form.Go(box, *r13)) << "nothing typed: no question";
    EXPECT_TRUE(TestBoxes::Shown().empty());
    EXPECT_EQ(form.Ruche(), r13);
    EXPECT_TRUE(form.isVisible());

    const struct {
        const char *quoi;
        std::uint8_t reponse;
        const char *tape;
        bool suit;
        int numero; // R12's queen number afterwards
        bool erreur = false; // the number's error box follows
    } cas[] = {
        {"yes stores it", mrOui, "51", true, 51},
        {"no drops it", mrNon, "60", true, 51},
        {"a refused number stays", mrOui, "70000", false, 51, true},
        {"closed, what was typed stays", mrFerme, "62", false, 51},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.quoi);
        form.Go(box, *f);
        tape(form.edNum, QLatin1String(c.tape));
        TestBoxes::Answer(c.reponse);
        if (c.erreur)
            TestBoxes::Answer(mrOk); // the number's error
        EXPECT_EQ(c.suit, form.Go(box, *r13));
        ASSERT_FALSE(TestBoxes::Shown().empty());
        const std::size_t question = TestBoxes::Shown().size() - (c.erreur ? 2 : 1);
        EXPECT_EQ(QStringLiteral("Sauver les modifications sur la reine de R12 ?"), TestBoxes::Shown()[question].texte);
        EXPECT_EQ(c.numero, f->Reine[2]);
        EXPECT_EQ(c.suit ? r13 : f, form.Ruche());
        EXPECT_TRUE(form.isVisible());
        if (c.suit) {
            EXPECT_FALSE(form.NonSauve());
            EXPECT_TRUE(form.windowTitle().contains(QStringLiteral("R13"))) << form.windowTitle().toStdString();
        } else {
            EXPECT_EQ(form.edNum->text(), QLatin1String(c.tape)) << "what was typed is still there";
            form.bAnnulerClick();
        }
    }
}

// Quitting the program: Oui validates what was typed, Annuler keeps the program and the form,
// Non lets both go.
TEST_F(ReineForm, TheQuitQuestionStoresOnYesAndKeepsTheProgramOnCancel)
{
    EXPECT_TRUE(form.QuestionQuitter()) << "closed: nothing to ask";
    const struct {
        std::uint8_t reponse;
        bool quitte;
        int numero;
        bool ouverte;
    } cas[] = {{mrAnnuler, false, 44, true}, {mrFerme, false, 44, true}, {mrNon, true, 44, true}, {mrOui, true, 51, false}};
    for (const auto &c : cas) {
        SCOPED_TRACE(int(c.reponse));
        form.Ouvre(box, *f);
        tape(form.edNum, QStringLiteral("51"));
        TestBoxes::Answer(c.reponse);
        EXPECT_EQ(c.quitte, form.QuestionQuitter());
        EXPECT_EQ(QStringLiteral("Sauver les modifications sur la reine de R12 ?"), TestBoxes::Shown().back().texte);
        EXPECT_EQ(ibOuiNonAnnuler, TestBoxes::Shown().back().genre);
        EXPECT_EQ(c.numero, f->Reine[2]);
        EXPECT_EQ(c.ouverte, form.isVisible());
        if (c.ouverte) {
            EXPECT_EQ(form.edNum->text(), QStringLiteral("51"));
            // A quit that did not happen (a later window cancelled it): the next one asks again.
            const std::size_t vues = TestBoxes::Shown().size();
            TestBoxes::Answer(mrAnnuler);
            EXPECT_FALSE(form.QuestionQuitter());
            EXPECT_EQ(vues + 1, TestBoxes::Shown().size());
        }
        form.bAnnulerClick();
    }
    // "Non", then the program ends: its apiary closing shuts the form without a word.
    form.Ouvre(box, *f);
    tape(form.edNum, QStringLiteral("51"));
    TestBoxes::Answer(mrNon);
    EXPECT_TRUE(form.QuestionQuitter());
    const std::size_t vues = TestBoxes::Shown().size();
    box.LibereFigure(box.Ruches.GetByName(QStringLiteral("R12")));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(vues, TestBoxes::Shown().size());
    f = RucheDeTest(box, QStringLiteral("R12"));
    form.Ouvre(box, *f);
    EXPECT_TRUE(form.QuestionQuitter()) << "nothing typed: nothing asked";
}

// The form holds its hive by a handle: an undo refills what was not typed, a hive removed or an
// apiary closed closes it, saying so only when typed changes are lost.
TEST_F(ReineForm, AnUndoRefillsItAndAHiveGoneClosesIt)
{
    form.Ouvre(box, *f);
    f->Reine[2] = 9; // behind the form's back, then undone to that state
    box.Annulable();
    f->Reine[2] = 5;
    box.Undo();
    TFigure *rebatie = box.Ruches.GetByName(QStringLiteral("R12"));
    ASSERT_NE(nullptr, rebatie);
    EXPECT_EQ(9, rebatie->Reine[2]);
    EXPECT_EQ(form.Ruche(), rebatie);
    EXPECT_EQ(form.edNum->text(), QStringLiteral("9"));
    EXPECT_TRUE(form.isVisible());

    tape(form.edNum, QStringLiteral("51"));
    box.Annulable();
    box.Undo();
    EXPECT_EQ(form.edNum->text(), QStringLiteral("51")) << "what was typed stays";
    TestBoxes::Answer(mrOk);
    box.LibereFigure(box.Ruches.GetByName(QStringLiteral("R12")));
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("La ruche R12 n'est plus dans le rucher \"Bois\".\rLes modifications sur sa reine ne sont pas "
                             "enregistrées."),
              TestBoxes::Shown()[0].texte);
    EXPECT_EQ(nullptr, form.Ruche());

    {
        TOBox autre;
        autre.Nom = QStringLiteral("Pré");
        TFigure *p1 = RucheDeTest(autre, QStringLiteral("P1"));
        form.Ouvre(autre, *p1);
    }
    EXPECT_FALSE(form.isVisible()) << "its apiary closed, nothing typed: closed quietly";
    EXPECT_EQ(1u, TestBoxes::Shown().size());
}

// The comment's menu adds its example sentences once each, in green at the end.
TEST_F(ReineForm, TheCommentMenuAddsExampleSentencesOnce)
{
    f->attribRn.clear();
    form.Ouvre(box, *f);
    const auto phrase = [this](const QString &groupe, const QString &texte) -> QAction * {
        for (QAction *m : form.puRe->actions())
            if (m->text() == groupe && m->menu())
                for (QAction *a : m->menu()->actions())
                    if (a->text() == texte)
                        return a;
        return nullptr;
    };
    const struct {
        const char *groupe, *texte;
    } menus[] = {{"Source", "Achetée à"},           {"Source", "Issue de la ruche"},
                 {"Source", "Issue d'un remèrage naturel"}, {"Source", "Issue d'un essaim naturel"},
                 {"Comportement", "Passe les grilles à reine"}, {"Comportement", "N'a jamais été vue"},
                 {"Encagement", "Encagée le "}, {"Encagement", "Libérée le "},
                 {"Aspect", "Marquée plusieurs fois"}, {"Aspect", "Petite"}, {"Aspect", "Grosse"}};
    for (const auto &m : menus)
        EXPECT_NE(nullptr, phrase(QString::fromUtf8(m.groupe), QString::fromUtf8(m.texte))) << m.texte;
    for (const auto &[groupe, texte] : {std::pair{"Aspect", "Petite"}, std::pair{"Source", "Achetée à"}, std::pair{"Aspect", "Petite"}}) {
        QAction *a = phrase(QString::fromUtf8(groupe), QString::fromUtf8(texte));
        ASSERT_NE(nullptr, a) << texte;
        a->trigger();
    }
    EXPECT_EQ(QStringLiteral("Petite.\nAchetée à."), form.Re->toPlainText()) << "the placeholder went, no repeat";
    EXPECT_TRUE(form.NonSauve());
    QTextCursor c(form.Re->document()->lastBlock());
    c.movePosition(QTextCursor::EndOfBlock);
    EXPECT_EQ(QColor(0x00, 0x80, 0x00), c.charFormat().foreground().color());
    form.IndexNumeros = [] { return QString(); };
    EXPECT_TRUE(form.bValiderClick());
    EXPECT_TRUE(f->attribRn.startsWith(QStringLiteral("Petite."))) << f->attribRn.toStdString();
    EXPECT_TRUE(f->attribRn.endsWith(QStringLiteral("Achetée à.`B2544"))) << f->attribRn.toStdString();
}

// '+' and '-' outside the comment and the pedigree set the transparency within 100..255.
TEST_F(ReineForm, PlusAndMinusSetTheTransparency)
{
    form.Ouvre(box, *f);
    const auto alpha = [this] { return int(std::lround(form.windowOpacity() * 255)); };
    QTest::keyClick(form.edNum, Qt::Key_Plus);
    EXPECT_EQ(245, alpha());
    EXPECT_EQ(QStringLiteral("44"), form.edNum->text()) << "the number edit leaves the key to the window";
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(form.cbBlanc, Qt::Key_Plus);
    EXPECT_EQ(100, alpha());
    QTest::keyClick(form.edNum, Qt::Key_Minus);
    EXPECT_EQ(110, alpha());
    QTest::keyClicks(form.edPedigree, QStringLiteral("+-"));
    EXPECT_EQ(110, alpha());
    EXPECT_EQ(QStringLiteral("B2544+-"), form.edPedigree->text());
}

// The form stands 40 pixels above the bottom of the window it belongs to.
TEST_F(ReineForm, ItOpensFortyPixelsAboveTheMainWindowsBottom)
{
    QWidget principal;
    principal.setGeometry(50, 40, 900, 700);
    principal.show();
    TReineForm enfant(espace, &principal);
    enfant.Ouvre(box, *f);
    EXPECT_EQ(principal.frameGeometry().bottom() - 40, enfant.frameGeometry().bottom());
    enfant.hide();
}

} // namespace
