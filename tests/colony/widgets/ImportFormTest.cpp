// The pasted-message window as a beekeeper uses it: paste, preview, store, take it all back;
// a message that is no message; a hive name corrected or left out; the correction dialog.
#include "DossierDonneesTemp.h"
#include "TestEdition.h"
#include "../FakeVisitHotes.h"
#include "TestBoxes.h"
#include "VisitFixtures.h"
#include "kwRichEdit.h"
#include "uApiBox.h"
#include "uCorrigeNom.h"
#include "uDicoVisite.h"
#include "uImport.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QTextDocument>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// The window runs for real, but its clipboard and its correction dialog are replaced by functions
// that read and write the fixture's fields. A test therefore sets colle and reponseCorrection,
// clicks the buttons, then reads the panes and the hives.
struct FenetreImport : testing::Test {
    DossierDonneesTemp dossier;
    TOBox box;
    FakeEspaceVisite espace;
    // The form is built from espace, so espace must stay declared above it: members are
    // initialised in the order of their declaration.
    TImportForm form{espace};
    QString colle;
    QStringList corrections; // the names the correction dialog was asked about
    QString reponseCorrection;

    void SetUp() override
    {
        FixToday(15, 6, 2024);
        box.Nom = QStringLiteral("Bois");
        RucheDeTest(box, QStringLiteral("R1"));
        RucheDeTest(box, QStringLiteral("R2"));
        // The text is read at each click and not copied here, so a test can change colle between
        // two pastes.
        form.PressePapier = [this] { return colle; };
        form.CorrigeNom = [this](const QString &nom, const QString &liste) {
            // Keeps the unknown name and the hives offered for it in one string, for example
            // "R9|R2".
            corrections << nom + u'|' + liste;
            return reponseCorrection;
        };
        form.Ouvre(box);
    }
    void TearDown() override
    {
        // A window left open is cancelled, which takes back what the test stored; one already
        // closed is left alone.
        if (form.isVisible())
            form.reject();
    }
    // Another apiary, "Pre" with its R1, that the workspace opens when a message names it.
    void ouvrable(TOBox &pre)
    {
        pre.Nom = QStringLiteral("Pre");
        RucheDeTest(pre, QStringLiteral("R1"));
        espace.rucherPartenaire = &pre;
    }
    // For R1 and R2 of the fixture's own apiary only: the result of GetByName is used without a
    // check, so the name must exist.
    int visites(const char *nom) const { return box.Ruches.GetByName(QString::fromLatin1(nom))->Visits.Count(); }
    QString gauche() const { return form.reImport->toPlainText(); }
};

} // namespace

TEST_F(FenetreImport, APastedMessageIsPreviewedStoredAndTakenBackByCancel)
{
    // The apiary counts one step as soon as the window is open, before anything has been pasted.
    EXPECT_EQ(1, Pas({&box}));
    EXPECT_FALSE(form.bEnreg->isEnabled());
    EXPECT_TRUE(gauche().contains(QStringLiteral("Cliquer le bouton \"Coller et traiter\"")));

    // Only the part between braces is the message; the words around it are passed over. It names
    // the apiary, then the date, then two hives in one pair of brackets, so the values that follow
    // apply to both R1 and R2.
    colle = QStringLiteral("Visite du jour\r\n{aBois`b5/6/24[R1R2]s3e3Fponte vue`}\r\nMelvafon");
    form.bColler->click();
    ASSERT_TRUE(form.bEnreg->isEnabled()) << gauche().toStdString();
    EXPECT_TRUE(gauche().contains(QStringLiteral("Code traité:")));
    EXPECT_TRUE(gauche().contains(QStringLiteral("Visite de \"Bois\" le 5/6/2024")));
    // The heading's first "=" is the pane's line style.
    const QString apercu = form.ImportMemo->toPlainText();
    EXPECT_TRUE(apercu.contains(QStringLiteral("= Colonies R1 R2 ===============")));
    EXPECT_TRUE(apercu.contains(QStringLiteral("Population: Normale")));
    EXPECT_EQ(0, visites("R1")); // the preview stores nothing

    form.bEnreg->click();
    // Once stored, the message cannot be stored a second time by another click; the button for a
    // further message becomes available instead.
    EXPECT_FALSE(form.bEnreg->isEnabled());
    EXPECT_TRUE(form.bAutre->isEnabled());
    EXPECT_EQ(1, visites("R1"));
    EXPECT_EQ(1, visites("R2"));
    // The 3 comes from "s3" in the message, and reading it on R2 shows that the second hive of the
    // brackets got the values too.
    EXPECT_EQ(3, box.Ruches.GetByName(QStringLiteral("R2"))->Visits.Items[0].db[dbCCvus]);
    EXPECT_TRUE(gauche().contains(QStringLiteral("Visite de R2 enregistrée")));
    EXPECT_TRUE(box.Modified());

    // Cancel still works after storing: it closes the window and removes the visits from both
    // hives.
    form.bAnnul->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(0, visites("R1"));
    EXPECT_EQ(0, visites("R2"));
}

TEST_F(FenetreImport, WhatIsNoMessageChangesNothing)
{
    colle = QStringLiteral("Bonjour, pas de code ici");
    TestBoxes::Answer(mrOk);
    form.bColler->click();
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Aucun texte pertinent n'a été trouvé dans le presse-papier\r\rImpossible de continuer"),
              TestBoxes::Shown()[0].texte);
    EXPECT_FALSE(form.bEnreg->isEnabled());

    // The braces make this a message, but it has no date. The error goes to the left pane and no
    // box is shown, which is why no answer is queued.
    colle = QStringLiteral("{[R1]s3}");
    form.bColler->click();
    EXPECT_FALSE(form.bEnreg->isEnabled());
    EXPECT_TRUE(gauche().contains(QStringLiteral("Erreur : Date non trouvée")));
    EXPECT_TRUE(gauche().contains(QStringLiteral("Impossible de continuer")));
    EXPECT_EQ(0, visites("R1"));
}

TEST_F(FenetreImport, AnUnknownHiveIsCorrectedToARemainingOneOrLeftOut)
{
    // R1 exists and R9 does not. As R1 is already named by the message, the correction offers R2
    // alone.
    colle = QStringLiteral("{b5/6/24[R1R9]s3}");
    TestBoxes::Answer(mrOui);
    reponseCorrection = QStringLiteral("R2");
    form.bColler->click();
    ASSERT_TRUE(form.bEnreg->isEnabled()) << gauche().toStdString();
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("La ruche R9 est introuvable dans ce rucher..\r\rRépondre\r"
                             "  - OUI pour corriger ce nom de ruche\r  - NON pour ignorer sa visite"),
              TestBoxes::Shown()[0].texte);
    EXPECT_EQ(QStringList{QStringLiteral("R9|R2")}, corrections);
    form.bEnreg->click();
    EXPECT_EQ(1, visites("R1"));
    EXPECT_EQ(1, visites("R2"));

    // Answered No: the name is left out and nothing asks again.
    form.bAnnul->click();
    // The cancel above took back the first import, so R1 ends with one visit and not two.
    form.Ouvre(box);
    TestBoxes::Answer(mrNon);
    form.bColler->click();
    ASSERT_TRUE(form.bEnreg->isEnabled());
    form.bEnreg->click();
    EXPECT_EQ(1, visites("R1"));
    EXPECT_EQ(0, visites("R2"));
    // One box from the first pass and one from this pass; the count covers the whole test.
    EXPECT_EQ(2u, TestBoxes::Shown().size());
}

TEST_F(FenetreImport, AnotherApiarysMessageGoesInOnlyWhenTheUserSaysSo)
{
    // No partner apiary is given to the workspace here, so Pre cannot be opened and the window
    // asks whether to use Bois instead.
    colle = QStringLiteral("{aPre`b5/6/24[R1]s3}");
    TestBoxes::Answer(mrNon);
    form.bColler->click();
    EXPECT_FALSE(form.bEnreg->isEnabled());
    EXPECT_EQ(QStringLiteral("Les noms de ruchers sont différents:\r\"Pre\" et \"Bois\"\r\rContinuer quand-même ?"),
              TestBoxes::Shown()[0].texte);
    TestBoxes::Answer(mrOui);
    form.bColler->click();
    EXPECT_TRUE(form.bEnreg->isEnabled());
}

TEST_F(FenetreImport, TenThousandUnknownNamesAreGivenUpInOneAnswer)
{
    colle = QStringLiteral("{b5/6/24");
    // Builds [X1]s3 to [X10000]s3, none of them a hive of Bois. Asking about each would take 10000
    // answers, and only one is queued.
    for (int i = 1; i <= 10000; ++i)
        colle += QStringLiteral("[X%1]s3").arg(i);
    // The message ends with a valid hive, which shows that giving up drops the whole message and
    // not just the unknown names.
    colle += QStringLiteral("[R1]s2}");
    TestBoxes::Answer(mrAnnuler);
    form.bColler->click();
    EXPECT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(ibOuiNonAnnuler, TestBoxes::Shown()[0].genre);
    EXPECT_FALSE(form.bEnreg->isEnabled());
    EXPECT_TRUE(gauche().contains(QStringLiteral("Erreur : Décodage abandonné")));
    EXPECT_TRUE(form.ImportMemo->toPlainText().isEmpty());
    EXPECT_EQ(0, visites("R1"));
}

TEST_F(FenetreImport, AMegabyteTextIsRefusedWithoutBeingDrawnWhole)
{
    // 1 << 20 is 1048576 characters in one remark, far beyond the 510 allowed.
    colle = QStringLiteral("{b5/6/24[R1]F") + QString(1 << 20, u'x') + QStringLiteral("`}");
    form.bColler->click();
    EXPECT_FALSE(form.bEnreg->isEnabled());
    EXPECT_TRUE(gauche().contains(QStringLiteral("dépasse 510 caractères")));
    // The bound on the number of blocks shows that the pane received an extract and not the whole
    // megabyte.
    EXPECT_LT(form.reImport->document()->blockCount(), 200);
}

TEST_F(FenetreImport, AMessageNamingNoHiveOfTheApiarySaysNothingIsStored)
{
    colle = QStringLiteral("{b5/6/24[R9]s3}");
    TestBoxes::Answer(mrNon); // R9 left out
    form.bColler->click();
    EXPECT_FALSE(form.ImportMemo->toPlainText().contains(QStringLiteral("Colonie")));
    form.bEnreg->click();
    EXPECT_TRUE(gauche().contains(QStringLiteral("rien n'est enregistré"))) << gauche().toStdString();
    // The apiary's list of dates must stay empty as well, or the day would count as visited
    // without a visit in any hive.
    EXPECT_TRUE(box.DatesVisit.Items.empty());
    EXPECT_FALSE(form.bAutre->isEnabled());
}

TEST_F(FenetreImport, TheApiaryTheMessageNamesIsOpenedAndReceivesIt)
{
    TOBox pre;
    ouvrable(pre);
    colle = QStringLiteral("{aPre`b5/6/24[R1]s3}");
    form.bColler->click();
    ASSERT_TRUE(form.bEnreg->isEnabled()) << gauche().toStdString();
    EXPECT_TRUE(TestBoxes::Shown().empty());
    // The apiary was requested from the workspace by its name, and no question was put to the
    // user.
    EXPECT_TRUE(espace.demandes.contains(QStringLiteral("Pre #")));
    form.bEnreg->click();
    EXPECT_EQ(1, pre.Ruches.GetByName(QStringLiteral("R1"))->Visits.Count());
    EXPECT_EQ(0, visites("R1"));
    // Storing in Pre adds a step there beside the one of Bois, and Cancel has to undo both.
    EXPECT_EQ(2, Pas({&box, &pre}));
    form.bAnnul->click();
    EXPECT_EQ(0, pre.Ruches.GetByName(QStringLiteral("R1"))->Visits.Count());
}

// Every message pasted into the window goes to the apiary it names, not to the first one's.
TEST_F(FenetreImport, ASecondMessageNamingAnotherApiaryIsStoredInThatApiary)
{
    TOBox pre;
    ouvrable(pre);
    colle = QStringLiteral("{aBois`b5/6/24[R1]s3}");
    form.bColler->click();
    ASSERT_TRUE(form.bEnreg->isEnabled()) << gauche().toStdString();
    form.bEnreg->click();
    EXPECT_EQ(1, visites("R1"));

    // Both apiaries have a hive R1, so the second message differs in its date and in its value, 4
    // instead of 3. That tells which of the two hives received it.
    colle = QStringLiteral("{aPre`b6/6/24[R1]s4}");
    form.bColler->click();
    ASSERT_TRUE(form.bEnreg->isEnabled()) << gauche().toStdString();
    EXPECT_TRUE(TestBoxes::Shown().empty());
    form.bEnreg->click();
    EXPECT_EQ(1, visites("R1"));
    ASSERT_EQ(1, pre.Ruches.GetByName(QStringLiteral("R1"))->Visits.Count());
    EXPECT_EQ(4, pre.Ruches.GetByName(QStringLiteral("R1"))->Visits.Items[0].db[dbCCvus]);
    EXPECT_TRUE(gauche().contains(QStringLiteral("Visite de R1 enregistrée")));
}

TEST(CorrigeNom, TheDialogOffersTheRemainingHivesAndCancelGivesNothing)
{
    TCorrigeNomForm f;
    // The blank at the end of the list must not give an empty third entry.
    f.Prepare(QStringLiteral("R9"), QStringLiteral("R2 R12 "));
    EXPECT_EQ(QStringLiteral("Corriger le nom de R9"), f.windowTitle());
    ASSERT_EQ(2, f.cboxRuches->count());
    EXPECT_EQ(QStringLiteral("R12"), f.cboxRuches->itemText(1));
    f.cboxRuches->setCurrentIndex(1);
    // Reponse turns the dialog's result into a name without running it, so both outcomes are
    // checked here with no event loop.
    EXPECT_EQ(QStringLiteral("R12"), f.Reponse(QDialog::Accepted));
    EXPECT_TRUE(f.Reponse(QDialog::Rejected).isEmpty());

    // Run modally, OK gives the chosen name.
    QTimer::singleShot(0, &f, [&f] { f.bOk->click(); });
    EXPECT_EQ(QStringLiteral("R12"), f.Go(QStringLiteral("R9"), QStringLiteral("R2 R12")));
    QTimer::singleShot(0, &f, [&f] { f.bAnnul->click(); });
    EXPECT_TRUE(f.Go(QStringLiteral("R9"), QStringLiteral("R2 R12")).isEmpty());
}
