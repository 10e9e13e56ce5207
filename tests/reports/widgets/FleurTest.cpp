/*
 * Drives TFleurForm over a small data folder that holds a plant list and two season files,
 * rewritten before each test. A test calls Go, works the menus, buttons or keyboard, then compares
 * the memo's text or the bytes of the saved files. Answers for dialogs and message boxes have to
 * be queued before the action that opens them.
 */
#include "uFleur.h"

#include "PlanningFixture.h"
#include "TestBoxes.h"
#include "TestDialogs.h"
#include "kwRichEdit.h"
#include "uRichInfo.h"
#include "uTextesOutils.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

namespace {

const QByteArray kPlantes = " sans groupe\r\n* plantes\r\nPrintemps\r\n Colza $00FFFF\r\n Tr\xE8""fle\r\nEt\xE9\r\n Tilleul (ville)\r\n";

class FleurTest : public PlanningFixture {
protected:
    void SetUp() override
    {
        PlanningFixture::SetUp();
        ecrire(DossierDonnees + QStringLiteral("Modèles/Fleurs.txt"), kPlantes);
        ecrire(DossierDonnees + QStringLiteral("Agenda/Floraisons/2025.flr"), "$00FFFF Colza $00FFFF : 15/4 10/5\r\n");
        // The name begins with Trèfle but is a different plant, which the exact search relies on.
        // There is no file for 2024, so the year menu must skip it.
        ecrire(DossierDonnees + QStringLiteral("Agenda/Floraisons/2023.flr"), "Tr\xE8""fle blanc : 1/5 \r\n");
    }
};

QStringList Titres(const QMenu *m)
{
    QStringList l;
    for (const QAction *a : m->actions())
        l.append(a->text());
    return l;
}

// Lines count from 0, like the indexes into SplitLines, so Caret(e, 3) lands on the text that
// value(3) returns.
void Caret(QTextEdit *e, int ligne)
{
    e->setTextCursor(QTextCursor(e->document()->findBlockByNumber(ligne)));
}

} // namespace

TEST_F(FleurTest, OpensOnThePlantListWithTheSeasonsThatHaveAFile)
{
    TFleurForm f;
    f.Go();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Floraisons et miélées"));
    EXPECT_EQ(Titres(f.puVoirAnnee), QStringList({"2023", "2025", "&Toutes"}));
    f.Go();
    EXPECT_EQ(Titres(f.puVoirAnnee).size(), 3) << "the seasons are added once";
    EXPECT_FALSE(f.FleurMemo->isReadOnly());
    EXPECT_FALSE(f.bSaveList->isEnabled());
    EXPECT_FALSE(f.bColPollen->isEnabled());
    EXPECT_EQ(SplitLines(f.FleurMemo->GetText()).value(3), QStringLiteral(" Colza $00FFFF"));

    // Entry 1 is 2025. The season text is read-only, unlike the plant list, and the first line is
    // left out of the comparison.
    f.puVoirAnnee->actions()[1]->trigger();
    EXPECT_TRUE(f.FleurMemo->isReadOnly());
    EXPECT_EQ(SplitLines(f.FleurMemo->GetText()).mid(1), QStringList({"2025", " $00FFFF Colza $00FFFF : du 15 Avril au 10 Mai"}));
    // This listing reaches the 2023 file and keeps the date as written, with its trailing blank,
    // where the year listing spelled out "15/4 10/5" as a range.
    f.puMois->actions()[4]->trigger();
    EXPECT_EQ(SplitLines(f.FleurMemo->GetText()).last(), QStringLiteral(" Trèfle blanc : 1/5 "));
}

// A fresh data folder has no plant list: the window opens on an empty list to type, without an
// error box, and its first save writes the file.
TEST_F(FleurTest, WithoutAPlantListAnEmptyOneOpensAndTheFirstSaveWritesIt)
{
    const QString fichier = DossierDonnees + QStringLiteral("Modèles/Fleurs.txt");
    // The whole folder goes, not just the file, so it has to be created again before the first
    // save can succeed.
    ASSERT_TRUE(QDir(DossierDonnees + QStringLiteral("Modèles")).removeRecursively());
    TFleurForm f;
    f.Go();
    EXPECT_TRUE(TestBoxes::Shown().empty());
    EXPECT_FALSE(f.FleurMemo->isReadOnly());
    EXPECT_TRUE(f.FleurMemo->toPlainText().isEmpty());
    EXPECT_FALSE(f.FleurMemo->placeholderText().isEmpty());
    EXPECT_FALSE(f.bSaveList->isEnabled());
    f.puChercheClick(f.bChercheFleur);
    EXPECT_TRUE(f.puCherche->actions().isEmpty());
    f.FleurMemo->setFocus();
    QTest::keyClicks(f.FleurMemo, QStringLiteral("Printemps"));
    QTest::keyClick(f.FleurMemo, Qt::Key_Return);
    QTest::keyClicks(f.FleurMemo, QStringLiteral(" Colza"));
    ASSERT_TRUE(f.bSaveList->isEnabled());
    QTest::mouseClick(f.bSaveList, Qt::LeftButton);
    // No Return was typed after Colza, yet the last line is saved with its CRLF too.
    EXPECT_EQ(QByteArray("Printemps\r\n Colza\r\n"), lire(fichier));
    EXPECT_FALSE(f.bSaveList->isEnabled());
    // The same click gave an empty menu before the typing, so the menu has to be built anew at
    // each click.
    f.puChercheClick(f.bChercheFleur);
    EXPECT_EQ(Titres(f.puCherche), QStringList{QStringLiteral("Printemps")});
}

TEST_F(FleurTest, PlantMenusAreBuiltOnceEachTimeAndSearchTheExactPlant)
{
    TFleurForm f;
    f.Go();
    f.puChercheClick(f.bChercheFleur);
    f.puChercheClick(f.bChercheFleur);
    // Two clicks must not double the entries, and the two lines ahead of Printemps give no group.
    // The button passed to puChercheClick decides which menu is filled: puConstat stays empty
    // here.
    EXPECT_EQ(Titres(f.puCherche), QStringList({"Printemps", "Eté"}));
    EXPECT_TRUE(f.puConstat->actions().isEmpty());
    const QMenu *printemps = f.puCherche->actions()[0]->menu();
    EXPECT_EQ(Titres(printemps), QStringList({"Colza $00FFFF", "Trèfle"}));
    printemps->actions()[1]->trigger();
    EXPECT_EQ(SplitLines(f.FleurMemo->GetText()).last(), QStringLiteral("Aucune référence n'a été trouvée pour Trèfle.."))
        << "Trèfle blanc is another plant";
    // The menu title carries a colour after the name and the season line has one on both sides;
    // the search must still match them on Colza alone.
    printemps->actions()[0]->trigger();
    EXPECT_EQ(SplitLines(f.FleurMemo->GetText()).last(), QStringLiteral(" En 2025, du 15 Avril au 10 Mai"));
}

TEST_F(FleurTest, RecordingAFloweringFromTheWindow)
{
    TFleurForm f;
    f.Go();
    f.puChercheClick(f.bConstat);
    EXPECT_TRUE(f.puCherche->actions().isEmpty());
    TestDialogs::AnswerGetStr(true, QStringLiteral("20/6  15/7"));
    // Group Eté, plant "Tilleul (ville)": the question and the season file both drop the part in
    // parentheses.
    f.puConstat->actions()[1]->menu()->actions()[0]->trigger();
    ASSERT_EQ(TestDialogs::GetStrs().size(), 1u);
    const TGetStrDemande &d = TestDialogs::GetStrs()[0];
    EXPECT_EQ(d.Capt, QStringLiteral("Entrer la ou les dates de floraison de \"Tilleul\" en 2025"));
    EXPECT_EQ(d.Chaine, QStringLiteral("15/6 "));
    EXPECT_EQ(d.Explic, QStringLiteral("Exemples:\r\"15/6 \"              (floraison autour du 15/6 )\r"
                                       "\"15/4  10/5\"   (floraison du 15/4 au 10/5)"));
    // The new line goes after the existing one, and the answer is stored as typed, with its two
    // blanks.
    EXPECT_EQ(lire(DossierDonnees + QStringLiteral("Agenda/Floraisons/2025.flr")),
              QByteArray("$00FFFF Colza $00FFFF : 15/4 10/5\r\nTilleul : 20/6  15/7\r\n"));
}

TEST_F(FleurTest, PollenColourTypingAndSavingTheList)
{
    TFleurForm f;
    f.Go();
    Caret(f.FleurMemo, 3);
    EXPECT_TRUE(f.bColPollen->isEnabled());
    Caret(f.FleurMemo, 2);
    EXPECT_FALSE(f.bColPollen->isEnabled()) << "a group line";
    Caret(f.FleurMemo, 3);
    couleurs = {QColor(255, 255, 255)};
    f.bColPollenClick();
    // The new colour replaces the $00FFFF already on the line, and white is written as a word
    // instead of a code.
    EXPECT_EQ(SplitLines(f.FleurMemo->GetText()).value(3), QStringLiteral(" Colza [BLANC]"));
    Caret(f.FleurMemo, 4);
    couleurs = {QColor(0xFF, 0x80, 0x00)}; // orange: $0080FF
    f.bColPollenClick();
    // Colour codes run blue, green, red: red FF, green 80 and blue 00 give $0080FF. Trèfle had no
    // colour, so the code is appended.
    EXPECT_EQ(SplitLines(f.FleurMemo->GetText()).value(4), QStringLiteral(" Trèfle $0080FF"));
    EXPECT_TRUE(f.bSaveList->isEnabled());
    f.bSaveListClick();
    EXPECT_EQ(lire(DossierDonnees + QStringLiteral("Modèles/Fleurs.txt")),
              QByteArray(" sans groupe\r\n* plantes\r\nPrintemps\r\n Colza [BLANC]\r\n Tr\xE8""fle $0080FF\r\nEt\xE9\r\n Tilleul (ville)\r\n"));
    EXPECT_FALSE(f.bSaveList->isEnabled());

    // Typed change, then closing: the question; closed without an answer it keeps the list as
    // typed (the next close asks again), No closes without saving.
    f.FleurMemo->textCursor().insertText(QStringLiteral("x"));
    EXPECT_TRUE(f.bSaveList->isEnabled());
    const bool vu = f.isVisible();
    TestBoxes::Answer(mrFerme);
    f.close();
    // Compared with the state before the close, so the check holds whether or not Go showed the
    // window.
    EXPECT_EQ(vu, f.isVisible());
    EXPECT_TRUE(f.bSaveList->isEnabled());
    TestBoxes::Answer(mrNon);
    f.close();
    // One question per close: the unanswered one must not count as a refusal to save.
    ASSERT_EQ(TestBoxes::Shown().size(), 2u);
    for (const auto &b : TestBoxes::Shown())
        EXPECT_EQ(b.texte, QStringLiteral("Sauver la liste des plantes mélifères ?"));
    // The list saved above holds no x, so finding one would mean that the typed change was
    // written.
    EXPECT_FALSE(lire(DossierDonnees + QStringLiteral("Modèles/Fleurs.txt")).contains("x"));
}

TEST_F(FleurTest, UnchangedPlantListRoundTripsByteForByte)
{
    TFleurForm f;
    f.Go();
    // Inserting an empty text changes nothing, so the save button is enabled by hand to let the
    // save run. Reading the list and writing it back must then keep the accents, line ends and
    // blanks of kPlantes.
    f.FleurMemo->textCursor().insertText(QString());
    f.bSaveList->setEnabled(true);
    f.bSaveListClick();
    EXPECT_EQ(lire(DossierDonnees + QStringLiteral("Modèles/Fleurs.txt")), kPlantes);
}
