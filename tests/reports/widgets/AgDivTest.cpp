/*
 * Drives the division-planning window through its handlers and reads back the plan, the colours
 * and the saved files. go() loads the source named in Reglages.divLastFile and builds a first plan
 * from it, so a test starts from a planned form. An error in the source is written into the plan
 * pane, whereas a bad delay raises a message box. File dialogs take their answer from fichiers,
 * which must be filled beforehand, and leave their request in demandes.
 */
#include "uAgDiv.h"
#include "uAgDivModele.h"

#include "PlanningFixture.h"
#include "TestBoxes.h"
#include "kwRichEdit.h"
#include "uCouleurs.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uTextesOutils.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>

namespace {

class AgDivTest : public PlanningFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first so that the values below are the ones in force. divLastFile
        // is a bare name, without folder or .div.
        PlanningFixture::SetUp();
        Reglages.divReine = QStringLiteral("30");
        Reglages.divOrph = QStringLiteral("60");
        Reglages.divLastFile = QStringLiteral("Courant");
    }
};

// Reads the colour of the first character of a line counted from 0. A text cursor reports the
// format of the character before it, hence the step past the line's start. The line must exist and
// not be empty, or the cursor would end up outside it.
QColor Couleur(const QTextEdit *e, int ligne)
{
    const QTextBlock b = e->document()->findBlockByNumber(ligne);
    QTextCursor c(b);
    c.setPosition(b.position() + 1);
    return c.charFormat().foreground().color();
}

} // namespace

// Delays never set (a fresh data folder) or left empty or wrong last time open as the settings'
// defaults: the first plan is built without an error box. Whole numbers are kept.
TEST_F(AgDivTest, StoredDelaysThatAreNoWholeNumbersOpenAsTheirDefaults)
{
    const struct {
        const char *quoi;
        QString reine, orph;
        QString vuReine, vuOrph;
    } cas[] = {
        {"never set", QString(), QString(), QStringLiteral("30"), QStringLiteral("60")},
        {"blanks and a letter O", QStringLiteral("  "), QStringLiteral("6O"), QStringLiteral("30"), QStringLiteral("60")},
        {"whole numbers", QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("25"), QStringLiteral("50")},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.quoi);
        // The settings are filled before the form is created, since it takes its delays from them
        // as it opens.
        Reglages.divReine = c.reine;
        Reglages.divOrph = c.orph;
        TdivForm f;
        f.go();
        EXPECT_TRUE(TestBoxes::Shown().empty());
        EXPECT_EQ(c.vuReine, f.edReine->text());
        EXPECT_EQ(c.vuOrph, f.edOrph->text());
        EXPECT_TRUE(f.bSave->isEnabled());
        EXPECT_EQ(QStringLiteral("1 -> 9"), f.EvolLab->text());
    }
}

TEST_F(AgDivTest, FirstOpeningWritesTheBuiltInSourcesAndPlansTheExample)
{
    TdivForm f;
    f.go();
    EXPECT_EQ(lire(DossierDonnees + QStringLiteral("Modèles/Division_1_4.div")), QByteArray("28/4 -R1 T1 +T2 T3\r\nT2 T4\r\n"));
    // The comparison is on raw bytes: an accented letter is one byte, E9 for é, and lines end in
    // CRLF.
    EXPECT_TRUE(lire(DossierDonnees + QStringLiteral("Modèles/Courant.div"))
                    .startsWith("* Produire 8 reines depuis miniplus 3 \xE9l\xE9ments\r\n\r\n*1ere division"));
    EXPECT_EQ(f.EvolLab->text(), QStringLiteral("1 -> 9"));
    EXPECT_TRUE(f.bSave->isEnabled());
    const QStringList l = SplitLines(f.reAg->GetText());
    // An ASSERT, because l[2] below would be out of range on a shorter plan.
    ASSERT_GE(l.size(), 3);
    EXPECT_EQ(l[1], QStringLiteral("Mar 15 Diviser M0 vers M1 M2 "));
    EXPECT_EQ(l[2].trimmed(), QStringLiteral("Confiner M0"));
    EXPECT_EQ(Couleur(f.mDiv, 0), BgrToColor(0xFF00FF)) << "comments in fuchsia";
    EXPECT_NE(Couleur(f.mDiv, 3), BgrToColor(0xFF00FF));
}

TEST_F(AgDivTest, ErrorsColourTheLineAndAnEmptyDelayIsRefusedWithItsMessage)
{
    TdivForm f;
    f.go();
    f.mDiv->setPlainText(QStringLiteral("28/4 -R1 T1 T2\nR1 T5"));
    f.bActClick();
    // The first source line takes R1 away, so the second line, which names it again, finds it
    // empty. That second line, number 1 here, turns red: BgrToColor reads red from the low byte.
    EXPECT_EQ(SplitLines(f.reAg->GetText()).mid(1), QStringList({"Erreur: ", "R1 est vide. "}));
    EXPECT_EQ(Couleur(f.mDiv, 1), BgrToColor(0x0000FF));
    EXPECT_EQ(f.EvolLab->text(), QStringLiteral("1 -> 9")) << "kept from the last plan";

    // A valid source is put back so that the empty delay is the one thing left to fail.
    f.mDiv->setPlainText(AgDivSourceCourant().join(QLatin1Char('\n')));
    f.edOrph->clear();
    TestBoxes::Answer(mrOk);
    f.bActClick();
    // One box in total also shows that the source error before it opened none.
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, QStringLiteral("«  » n'est pas un nombre entier valide"));
    EXPECT_TRUE(f.reAg->document()->isEmpty());
}

TEST_F(AgDivTest, CellsOfTenDaysDisableTheTreatment)
{
    TdivForm f;
    f.go();
    f.cbTraiter->setChecked(true);
    f.cboxJ->setCurrentText(QStringLiteral("10"));
    // The handler is called directly, so the result does not depend on which signal the change
    // emits.
    f.cboxJChange();
    EXPECT_FALSE(f.cbTraiter->isEnabled());
    EXPECT_FALSE(f.cbTraiter->isChecked());
    f.cboxJ->setCurrentText(QStringLiteral("6"));
    f.cboxJChange();
    EXPECT_TRUE(f.cbTraiter->isEnabled());
}

TEST_F(AgDivTest, SaveProposesTheCountLoadsBackAndKeepsTheDelays)
{
    TdivForm f;
    f.go();
    fichiers = {DossierDonnees + QStringLiteral("Modèles/Division_1-9.div")};
    f.bSaveClick();
    ASSERT_EQ(demandes.size(), 1u);
    // The proposed name carries the plan's count, 1 -> 9. The settings then keep it without its
    // extension.
    EXPECT_EQ(demandes[0].Nom, QStringLiteral("Division_1-9.div"));
    EXPECT_EQ(Reglages.divLastFile, QStringLiteral("Division_1-9"));
    EXPECT_FALSE(f.bSave->isEnabled());
    const QByteArray rtf = lire(DossierDonnees + QStringLiteral("Modèles/Division_1-9.div"));
    // A saved source is rich text even under .div, while the built-in ones are plain text, so
    // loading has to accept both.
    ASSERT_TRUE(rtf.startsWith("{\\rtf"));

    TdivForm g;
    g.go(); // the last saved source
    EXPECT_EQ(g.windowTitle(), QStringLiteral("Melvado - divisions - Division_1-9"));
    EXPECT_EQ(g.mDiv->toPlainText(), f.mDiv->toPlainText());
    EXPECT_EQ(g.EvolLab->text(), QStringLiteral("1 -> 9"));
    fichiers = {DossierDonnees + QStringLiteral("Modèles/Division_1-9.div")};
    // Saving a reloaded source must give the same bytes, or repeated loading and saving would
    // slowly alter the file.
    g.bSaveClick();
    EXPECT_EQ(lire(DossierDonnees + QStringLiteral("Modèles/Division_1-9.div")), rtf);

    g.edReine->setText(QStringLiteral("25"));
    g.close();
    EXPECT_EQ(Reglages.divReine, QStringLiteral("25"));
}
