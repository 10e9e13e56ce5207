/*
 * Exercises the window that turns a source text into a dated agenda: building, export, error
 * display, colouring, shifting by a day, replacing, saving and closing. The source opens with a
 * date, and later lines begin with a number of days counted from it. go() loads the source, and
 * bBuildClick() writes the agenda into reAg or reports what stopped it. Answers for message boxes,
 * text prompts and file dialogs are queued before the handler that will ask, so the order of those
 * two steps matters.
 */
#include "uAgGlob.h"

#include "FakeDesktop.h"
#include "PlanningFixture.h"
#include "TestBoxes.h"
#include "TestDialogs.h"
#include "kwRichEdit.h"
#include "uCouleurs.h"
#include "uReglages.h"
#include "uRtf.h"
#include "uRichInfo.h"
#include "uTextesOutils.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>

namespace {

class AgGlobTest : public PlanningFixture {};

// Returns the format of the character at column col of a line, both counted from 0. charFormat()
// describes the character before the cursor, hence the extra 1; col must lie inside the line.
QTextCharFormat FormatA(const QTextEdit *e, int ligne, int col)
{
    const QTextBlock b = e->document()->findBlockByNumber(ligne);
    QTextCursor c(b);
    c.setPosition(b.position() + col + 1);
    return c.charFormat();
}

// Puts the caret at the start of a line with nothing selected. The shift buttons work from the
// caret's line, so tests call this first.
void Caret(QTextEdit *e, int ligne)
{
    e->setTextCursor(QTextCursor(e->document()->findBlockByNumber(ligne)));
}

} // namespace

TEST_F(AgGlobTest, BuildsTheDesignExample)
{
    TagGlobForm f;
    f.go();
    EXPECT_TRUE(QFileInfo(DossierDonnees + QStringLiteral("Agenda/Global")).isDir());
    EXPECT_FALSE(f.bSave->isEnabled());
    f.bBuildClick();
    EXPECT_EQ(SplitLines(f.reAg->GetText()).mid(1, 3),
              QStringList({"Mer 15 visite de printemps", "Lun 20 placer langes pour controle varroas", "Lun 27 compter varroas"}));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Agenda apicole en 2023"));
    EXPECT_TRUE(f.bExport->isEnabled());
    // setChecked() does not emit clicked, but click() does, and it also flips the box back to
    // unticked.
    f.cbAll->setChecked(true);
    f.cbAll->click(); // unticks again, through the handler: rebuilt
    EXPECT_EQ(SplitLines(f.reAg->GetText()).size(), 8);
}

// "Exporter" hands the built agenda to the desktop as a rich-text file holding the same text.
TEST_F(AgGlobTest, ExportGivesTheDesktopTheAgendaAsARichTextFile)
{
    // Records the addresses handed to the desktop. It is declared before the form so that it
    // outlives it.
    FakeDesktop bureau;
    TagGlobForm f;
    f.go();
    f.bBuildClick();
    const QString agenda = f.reAg->toPlainText();
    // Without this check, two empty texts would pass the comparison at the end.
    ASSERT_TRUE(agenda.contains(QStringLiteral("Mer 15 visite de printemps")));
    // A real click, unlike a call to the handler, has no effect on a disabled button, so this also
    // needs the build to have enabled it.
    QTest::mouseClick(f.bExport, Qt::LeftButton);
    ASSERT_EQ(1, bureau.opened.size());
    const QString fichier = bureau.opened[0].toLocalFile();
    EXPECT_TRUE(fichier.endsWith(QStringLiteral(".rtf")));
    EXPECT_FALSE(fichier.startsWith(DossierDonnees)); // a scratch file, not the user's data
    const QByteArray octets = lire(fichier);
    ASSERT_TRUE(octets.startsWith("{\\rtf"));
    QTextDocument doc;
    ASSERT_TRUE(RtfToDocument(octets, doc));
    EXPECT_EQ(agenda, doc.toPlainText());
    EXPECT_EQ(agenda, f.reAg->toPlainText()); // the pane stays as it was
}

TEST_F(AgGlobTest, ABadDelayIsShownAndHighlighted)
{
    TagGlobForm f;
    f.go();
    // Delays may not go backwards: 12 after 15 is refused. The message goes to the pane, and the
    // offending word is selected and highlighted in the source.
    f.reSrc->setPlainText(QStringLiteral("15/03/2023 a\n15 b\n12 c"));
    f.bBuildClick();
    EXPECT_TRUE(SplitLines(f.reAg->GetText())[0].contains(QStringLiteral("Erreur ligne 3: Mauvaise date ( 12 )")));
    EXPECT_EQ(f.reSrc->textCursor().selectedText(), QStringLiteral("12"));
    EXPECT_EQ(FormatA(f.reSrc, 2, 0).background().color(), BgrToColor(0x0070E0));

    // A source that does not open with a date is reported in a box instead. The count of one below
    // shows that the bad delay raised none.
    f.reSrc->setPlainText(QStringLiteral("visite 15/3"));
    TestBoxes::Answer(mrOk);
    f.bBuildClick();
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.startsWith(QStringLiteral("Ligne 1: Le premier mot doit être une\r")));
    EXPECT_EQ(TestBoxes::Shown()[0].genre, ibErreur);
}

TEST_F(AgGlobTest, SourceColouredOnTheDocumentAndShiftedByADay)
{
    TagGlobForm f;
    f.go();
    f.reSrc->setPlainText(QStringLiteral("* printemps\n15/03/2023 a\n5 b\n365 c"));
    f.cbCoul->setChecked(true);
    f.cbCoulClick();
    EXPECT_EQ(f.clAnnee, 0x4D51E6u) << "2023: red, the queens' colour of years ending in 3";
    EXPECT_TRUE(FormatA(f.reSrc, 0, 2).fontItalic());
    // BgrToColor takes blue from the high byte and red from the low one, so 0x4D51E6 has red E6,
    // green 51 and blue 4D.
    EXPECT_EQ(FormatA(f.reSrc, 0, 2).foreground().color(), BgrToColor(0x800080));
    EXPECT_EQ(FormatA(f.reSrc, 1, 0).background().color(), BgrToColor(0x4D51E6));
    EXPECT_EQ(FormatA(f.reSrc, 2, 0).fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatA(f.reSrc, 2, 0).foreground().color(), QColor(Qt::red));
    EXPECT_NE(FormatA(f.reSrc, 2, 2).fontWeight(), QFont::Bold) << "only the first word";
    EXPECT_TRUE(f.bSave->isEnabled());

    Caret(f.reSrc, 2);
    f.bEvanceRetardClick(1);
    // A changed number is padded to three characters, which is why 6 is followed by three spaces
    // and 366 by one.
    EXPECT_EQ(f.reSrc->toPlainText(), QStringLiteral("* printemps\n15/03/2023 a\n6   b\n366 c"));
    EXPECT_EQ(FormatA(f.reSrc, 3, 4).foreground().color(), QColor(Qt::red)) << "changed lines in red until recoloured";
    // The timer's handler is called directly, so the test does not wait for the recolouring.
    f.TimerTimer();
    EXPECT_NE(FormatA(f.reSrc, 3, 4).foreground().color(), QColor(Qt::red));

    Caret(f.reSrc, 2);
    TestBoxes::Answer(mrOk);
    f.bEvanceRetardClick(1);
    EXPECT_EQ(TestBoxes::Shown().back().texte,
              QStringLiteral("Ligne 4: Impossible de modifier le décalage de date \" 366 \"\r\rImpossible de continuer"));
    // One refused line cancels the whole shift: the 6 on the line above has not become 7.
    EXPECT_EQ(f.reSrc->toPlainText(), QStringLiteral("* printemps\n15/03/2023 a\n6   b\n366 c"));
}

TEST_F(AgGlobTest, ReplaceSaveReloadAndCloseQuestion)
{
    TagGlobForm f;
    f.go();
    // find() returns a cursor with the match selected, and it is this selection that enables the
    // button and fills its tooltip.
    QTextCursor c = f.reSrc->document()->find(QStringLiteral("R1"));
    f.reSrc->setTextCursor(c);
    EXPECT_TRUE(f.bReplace->isEnabled());
    EXPECT_EQ(f.bReplace->toolTip(), QStringLiteral("Remplacer \"R1\" dans tout le texte"));
    TestDialogs::AnswerGetStr(true, QStringLiteral("R7"));
    f.bReplaceClick();
    EXPECT_EQ(TestDialogs::GetStrs().back().Explic, QStringLiteral("Indiquer par quoi remplacer\r\"R1\"\rdans tout le texte"));
    EXPECT_FALSE(f.reSrc->toPlainText().contains(QStringLiteral("R1")));
    EXPECT_EQ(f.reSrc->toPlainText().count(QStringLiteral("R7")), 2);

    const QString nf = DossierDonnees + QStringLiteral("Agenda/Global/Printemps.rtf");
    // The name is given without an extension; the file must still end in .rtf, and the settings
    // keep the bare name.
    fichiers = {DossierDonnees + QStringLiteral("Agenda/Global/Printemps")};
    f.bSaveAsClick();
    EXPECT_EQ(Reglages.lastAgGlob, QStringLiteral("Printemps"));
    EXPECT_FALSE(f.bSave->isEnabled());
    const QByteArray rtf = lire(nf);
    ASSERT_TRUE(rtf.startsWith("{\\rtf"));

    TagGlobForm g;
    g.go(); // reopens the last source
    EXPECT_EQ(g.nfAct, QStringLiteral("Printemps"));
    EXPECT_EQ(g.reSrc->toPlainText(), f.reSrc->toPlainText());
    // A source just loaded has nothing to save, so the button is enabled by hand before its
    // handler is called.
    g.bSave->setEnabled(true);
    g.bSaveClick();
    EXPECT_EQ(lire(nf), rtf);

    // An enabled Save button makes closing ask its question. The window is shown first, otherwise
    // isVisible() would be false whatever the answer.
    g.bSave->setEnabled(true);
    TestBoxes::Answer(mrAnnuler);
    g.show();
    g.bCloseClick();
    EXPECT_TRUE(g.isVisible()) << "Cancel keeps the window open";
    TestBoxes::Answer(mrNon);
    g.bCloseClick();
    EXPECT_FALSE(g.isVisible());
}
