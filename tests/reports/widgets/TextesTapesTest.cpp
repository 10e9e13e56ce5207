// The planning windows keep what the user typed: closing asks, Yes writes it, and the next
// opening shows it; a reopening never replaces typed text unasked. Their panes print where the
// print dialog says (a PDF file here, read back), and a printing that fails is said.
#include "uAgDiv.h"
#include "uAgGlob.h"
#include "uAgenda.h"
#include "uFleur.h"

#include "PlanningFixture.h"
#include "QtMessageGuard.h"
#include "RichEditUrl.h"
#include "TestBoxes.h"
#include "kwRichEdit.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRtf.h"

#include <QtCore/QProcess>
#include <QtGui/QTextDocument>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>

namespace {

class TextesTapes : public PlanningFixture {
protected:
    // Typing at the end of a pane, as the keyboard would.
    static void tape(QTextEdit *e, const QString &texte)
    {
        QTextCursor c(e->document());
        c.movePosition(QTextCursor::End);
        e->setTextCursor(c);
        const QStringList lignes = texte.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lignes.size(); ++i) {
            if (i > 0)
                QTest::keyClick(e, Qt::Key_Return);
            QTest::keyClicks(e, lignes[i]);
        }
    }
    // The text of a PDF file, after checking that its first page renders.
    static QString texteDuPdf(const QString &pdf)
    {
        QProcess rendu;
        rendu.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"), QStringLiteral("-f"),
                                                 QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf, pdf + QStringLiteral("-p")});
        EXPECT_TRUE(rendu.waitForFinished(30000));
        EXPECT_EQ(rendu.exitCode(), 0) << rendu.readAllStandardError().toStdString();
        const QStringList pages = QDir(QFileInfo(pdf).path()).entryList({QFileInfo(pdf).fileName() + QStringLiteral("-p*.png")});
        EXPECT_EQ(pages.size(), 1);
        QProcess texte;
        texte.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        EXPECT_TRUE(texte.waitForFinished(30000));
        return QString::fromUtf8(texte.readAllStandardOutput());
    }
    QString actions(const QString &texte) { return listeActions(texte); }
};

} // namespace

// The global agenda: typing counts even with "En couleurs" off; Yes to the close question with
// its save dialog cancelled keeps the window, then a save keeps the text for the next opening.
TEST_F(TextesTapes, GlobalAgendaTypeCloseAnswerReopen)
{
    auto f = std::make_unique<TagGlobForm>();
    f->go();
    ASSERT_FALSE(f->cbCoul->isChecked());
    tape(f->reSrc, QStringLiteral("\n1/4 ouvrir les ruches"));
    EXPECT_TRUE(f->bSave->isEnabled());

    TestBoxes::Answer(mrOui);
    fichiers = {QString()}; // the save dialog cancelled
    EXPECT_FALSE(f->close());
    EXPECT_TRUE(f->isVisible());

    TestBoxes::Answer(mrOui);
    fichiers = {DossierDonnees + QStringLiteral("Agenda/Global/Saison")};
    EXPECT_TRUE(f->close());
    f.reset();
    TagGlobForm g;
    g.go();
    EXPECT_TRUE(g.reSrc->toPlainText().contains(QStringLiteral("1/4 ouvrir les ruches")));
    EXPECT_EQ(TestBoxes::Pending(), 0);

    // Open with typed text, opened again: asked first, Cancel keeps the text.
    tape(g.reSrc, QStringLiteral(" et nourrir"));
    TestBoxes::Answer(mrAnnuler);
    g.go();
    EXPECT_TRUE(g.reSrc->toPlainText().contains(QStringLiteral("et nourrir")));
    TestBoxes::Answer(mrNon);
    g.close();
}

// The agenda: notes typed into the laid-out agenda are what is saved, shifted and truncated;
// the action list typed is asked about at the close and comes back at the next opening.
TEST_F(TextesTapes, AgendaTypeCloseAnswerReopen)
{
    Reglages.lastAgenda = actions(QStringLiteral("Mon agenda\nJ0 Visite\nJ3 Traitement"));
    auto f = std::make_unique<TAgendaForm>();
    f->Go();
    f->bImplantClick();
    tape(f->agMemo, QStringLiteral(" note du soir"));
    fichiers = {DossierDonnees + QStringLiteral("Agenda/Semaine")};
    f->bSaveAgendaClick(1);
    EXPECT_TRUE(lire(DossierDonnees + QStringLiteral("Agenda/Semaine.Txt")).contains("note du soir"));
    f->bRemoveLinesClick();
    EXPECT_TRUE(f->agMemo->GetText().contains(QStringLiteral("note du soir")));

    tape(f->Re, QStringLiteral("\nJ5 Recolte"));
    TestBoxes::Answer(mrOui); // save the action list
    fichiers = {DossierDonnees + QStringLiteral("Agenda/Actions/Ete")};
    TestBoxes::Answer(mrNon); // the agenda's new note need not be kept
    tape(f->agMemo, QStringLiteral(" autre"));
    EXPECT_TRUE(f->close());
    EXPECT_EQ(Reglages.lastAgenda, DossierDonnees + QStringLiteral("Agenda/Actions/Ete.rtf"));
    f.reset();
    TAgendaForm g;
    g.Go();
    EXPECT_TRUE(g.Re->toPlainText().contains(QStringLiteral("J5 Recolte")));

    // Opened again over typed text: Cancel keeps it.
    tape(g.Re, QStringLiteral(" du miel"));
    TestBoxes::Answer(mrAnnuler);
    g.Go();
    EXPECT_TRUE(g.Re->toPlainText().contains(QStringLiteral("du miel")));
    TestBoxes::Answer(mrNon);
    g.close();
    EXPECT_EQ(TestBoxes::Pending(), 0);
}

// The flowering calendar: the list edited, then a search and a season shown: the close asks,
// Yes writes the edited list.
TEST_F(TextesTapes, FloweringCalendarTypeSearchCloseAnswerReopen)
{
    ecrire(DossierDonnees + QStringLiteral("Modèles/Fleurs.txt"), "Printemps\r\n Colza\r\n");
    auto f = std::make_unique<TFleurForm>();
    f->Go();
    tape(f->FleurMemo, QStringLiteral("\n Acacia"));
    f->ChercheFleurClick(QStringLiteral("Colza"), 0);
    f->VoirAnneeClick(0);
    EXPECT_TRUE(f->FleurMemo->isReadOnly());
    TestBoxes::Answer(mrOui);
    EXPECT_TRUE(f->close());
    EXPECT_TRUE(lire(DossierDonnees + QStringLiteral("Modèles/Fleurs.txt")).contains("Colza\r\n Acacia"));
    f.reset();
    TFleurForm g;
    g.Go();
    EXPECT_TRUE(g.FleurMemo->toPlainText().contains(QStringLiteral(" Acacia")));
    EXPECT_EQ(TestBoxes::Pending(), 0);
}

// The division planner: a typed source is asked about at the close and at a reopening.
TEST_F(TextesTapes, DivisionPlannerTypeCloseAnswerReopen)
{
    Reglages.divLastFile = QStringLiteral("Courant");
    auto f = std::make_unique<TdivForm>();
    f->go();
    tape(f->mDiv, QStringLiteral("\n* ma note"));
    TestBoxes::Answer(mrAnnuler);
    f->go();
    EXPECT_TRUE(f->mDiv->toPlainText().contains(QStringLiteral("* ma note")));
    TestBoxes::Answer(mrOui);
    fichiers = {DossierDonnees + QStringLiteral("Modèles/Essai")};
    EXPECT_TRUE(f->close());
    EXPECT_EQ(Reglages.divLastFile, QStringLiteral("Essai"));
    f.reset();
    TdivForm g;
    g.go();
    EXPECT_TRUE(g.mDiv->toPlainText().contains(QStringLiteral("* ma note")));
    EXPECT_EQ(TestBoxes::Pending(), 0);
}

// A failed write of an example source is said.
TEST_F(TextesTapes, DivisionPlannerSaysWhenItsExampleCannotBeWritten)
{
    ecrire(DossierDonnees + QStringLiteral("Modèles"), "un fichier à la place du dossier");
    TestBoxes::Answer(mrNon);
    TestBoxes::Answer(mrNon);
    TdivForm f;
    f.go();
    ASSERT_GE(TestBoxes::Shown().size(), 2u);
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.contains(QStringLiteral("Modèles/Division_1_4.div"))) << TestBoxes::Shown()[0].texte.toStdString();
    EXPECT_TRUE(TestBoxes::Shown()[1].texte.contains(QStringLiteral("Modèles/Courant.div"))) << TestBoxes::Shown()[1].texte.toStdString();
}

// Printing goes to the printer the dialog chose: here a PDF file, which holds the pane's text.
TEST_F(TextesTapes, PanesPrintToTheFileChosenInTheDialogAndSayWhenTheyCannot)
{
    Reglages.lastAgenda = actions(QStringLiteral("Mon agenda\nJ0 Visite du rucher\nJ3 Traitement"));
    TAgendaForm a;
    a.Go();
    a.bImplantClick();
    pdf = dir.path() + QStringLiteral("/agenda.pdf");
    a.bPrintClick();
    EXPECT_TRUE(texteDuPdf(pdf).contains(QStringLiteral("Visite du rucher")));

    ecrire(DossierDonnees + QStringLiteral("Modèles/Fleurs.txt"), "Printemps\r\n Colza\r\n");
    ecrire(DossierDonnees + QStringLiteral("Agenda/Floraisons/2025.flr"), "Colza : 15/4 10/5\r\n");
    TFleurForm fl;
    fl.Go();
    fl.VoirAnneeClick(2025);
    pdf = dir.path() + QStringLiteral("/fleurs.pdf");
    fl.bPrintClick();
    EXPECT_TRUE(texteDuPdf(pdf).contains(QStringLiteral("Colza")));
    EXPECT_TRUE(TestBoxes::Shown().empty());

    // A file that cannot be written: said, nothing pretended.
    pdf = dir.path() + QStringLiteral("/absent/agenda.pdf");
    const AllowQtWarnings painter(QStringLiteral("QPainter::begin(): Returned false"));
    TestBoxes::Answer(mrOk);
    a.bPrintClick();
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, QStringLiteral("L'impression n'a pas pu se faire sur le fichier \"") + pdf + QStringLiteral("\"."));
    EXPECT_EQ(TestBoxes::Shown()[0].genre, ibErreur);
}
