// The visit history window: filtering the pane, the search list, the exports and the keys.
#include "DossierDonneesTemp.h"
#include "../FakeVisitHotes.h"
#include "FakeDesktop.h"
#include "QtPrinters.h"
#include "TestBoxes.h"
#include "VisitFixtures.h"
#include "kwRichEdit.h"
#include "uApiBox.h"
#include "uDialoguesSysteme.h"
#include "uDicoVisite.h"
#include "uHistoForm.h"
#include "uHistorique.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QScreen>
#include <QtGui/QTextDocument>
#include <QtPrintSupport/QPrinter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// The four visits go to R1 in date order with the weights 42, 39, none and 51 kg, and only the one
// of April 2024 has a remark. The tests below count on exactly this set. The box is declared
// before the form, so the form is destroyed first.
struct HistoFenetre : testing::Test {
    DossierDonneesTemp dossier;
    TOBox box;
    FakeDesktop desktop;
    THistoForm form;
    TFigure *r1 = nullptr;

    void SetUp() override
    {
        // Today is pinned to 15 June 2024, after the last of these four visits, so the results do
        // not change with the day the tests run.
        FixToday(15, 6, 2024);
        // With this setting off the tests expect the newest visit first: the 51 kg of June 2024
        // comes before the 39 and 42 kg of 2023.
        Reglages.DatVisCroissantes = false;
        box.Nom = QStringLiteral("Bois");
        r1 = RucheDeTest(box, QStringLiteral("R1"));
        visite(PackedOf(12, 9, 2023), 42, QString());
        visite(PackedOf(2, 10, 2023), 39, QString());
        visite(PackedOf(3, 4, 2024), 0, QStringLiteral("<b>Reine</b> vue & \"marquée\""));
        visite(PackedOf(5, 6, 2024), 51, QString());
    }

    // Adds a visit to whichever hive r1 points to at the time, so a test can fill another hive by
    // reassigning r1. The date goes into the hive's visits and also into the apiary's own list of
    // visit dates.
    void visite(std::uint16_t d, int kg, const QString &remarque)
    {
        TVisite v;
        v.Clear(true);
        v.VisData.dw[dwDate] = d;
        // A weight of 0 means a visit without weighing: the word keeps what Clear left in it, and
        // the weight filter then shows no line for that visit.
        if (kg)
            v.VisData.dw[dwPoids] = static_cast<std::uint16_t>(kg);
        v.VisData.db[dbPopu] = 3;
        if (!remarque.isEmpty())
            v.SetRem(remarque);
        r1->Visits.PlaceEnOrdre(v);
        box.DatesVisit.PlaceEnOrdre(d);
    }

    // The pane's lines, without the break that ends its last line.
    QStringList texte() const
    {
        // A text "a\r\nb\r\n" splits into "a", "b" and an empty string. Just that last empty piece
        // is dropped, so blank lines inside the text stay and can be compared.
        QStringList l = form.VisitMemo->GetText().split(QStringLiteral("\r\n"));
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        return l;
    }
};

TEST_F(HistoFenetre, FilteringByWeightGivesTheWeightLinesThenTheFilterIsOff)
{
    ASSERT_TRUE(form.Go('h', box, r1, 0));
    EXPECT_EQ(QStringLiteral("\"Bois\" - Historique de R1"), form.windowTitle());
    ASSERT_TRUE(form.Filtrer1->isEnabled());
    form.FiltrerClick(2); // "Poids"
    // Three of the four visits have a weight, so three lines remain. The year stands on the first
    // line of its group only: 39 kg carries "En 2023", and the older 42 kg of the same year does
    // not repeat it.
    EXPECT_EQ(QStringList({QStringLiteral("\t\t\t R1 "), QString(), QStringLiteral("Ruche  \tEn 2024  \tPoids: 51 kg"), QString(),
                           QStringLiteral("Ruche  \tEn 2023  \tPoids: 39 kg"), QString(), QStringLiteral("Ruche  \tPoids: 42 kg")}),
              texte());
    // One filtering uses the command up; it stays disabled until Go fills the pane again.
    EXPECT_FALSE(form.Filtrer1->isEnabled());
    // Opened again, the filter is back; not for the hint list.
    ASSERT_TRUE(form.Go('c', box, r1, 0));
    EXPECT_TRUE(form.Filtrer1->isEnabled());
    ASSERT_TRUE(form.Go('l', box, r1, 0));
    EXPECT_FALSE(form.Filtrer1->isEnabled());
}

TEST_F(HistoFenetre, AWindowWithoutParentIsNoTallerThanTheScreen)
{
    for (int i = 1; i <= 28; ++i)
        visite(PackedOf(std::uint8_t(i), 7, 2024), 30 + i, QStringLiteral("calme"));
    ASSERT_TRUE(form.Go('h', box, r1, 0));
    ASSERT_NE(nullptr, form.screen());
    // Checks the test's own premise: at 18 pixels a line plus 130, the text must need more than
    // the screen offers, or the next check would prove nothing. With 1080 pixels available, for
    // example, it takes 53 lines, since 18 * 53 + 130 = 1084.
    EXPECT_GT(18 * form.VisitMemo->document()->blockCount() + 130, form.screen()->availableGeometry().height());
    EXPECT_LE(form.height(), form.screen()->availableGeometry().height());
}

// An apiary's long history opens on its first lines; the window is as high as the whole text
// would make it, and a search or a filter reaches its last line.
TEST_F(HistoFenetre, ALongApiaryHistoryOpensOnItsFirstLinesAndIsSearchedWhole)
{
    // Fourteen more hives of 20 visits each, every hive with its own weight of 20 + r kg. The
    // remark that is searched for later sits on one visit of R15 alone, the last hive added, so
    // finding it means the end of the text was reached.
    for (int r = 2; r <= 15; ++r) {
        r1 = RucheDeTest(box, QStringLiteral("R") + QString::number(r));
        for (int i = 1; i <= 20; ++i)
            visite(PackedOf(std::uint8_t(i), 5, 2024), 20 + r, r == 15 && i == 1 ? QStringLiteral("la toute dernière") : QString());
    }
    ASSERT_TRUE(form.Go('c', box, nullptr, 0));
    EXPECT_TRUE(form.VisitMemo->EnAttente());
    ASSERT_NE(nullptr, form.screen());
    // The height is worked out from NombreLignes and not from the document's block count, because
    // the document does not hold the whole text while EnAttente is true.
    EXPECT_GT(18 * form.VisitMemo->NombreLignes() + 130, form.screen()->availableGeometry().height());
    EXPECT_EQ(form.height(), form.screen()->availableGeometry().height());
    form.cboxSearch->setEditText(QStringLiteral("toute dernière"));
    form.bSearch->click();
    EXPECT_EQ(QStringLiteral("toute dernière"), form.VisitMemo->textCursor().selectedText());
    EXPECT_FALSE(form.VisitMemo->EnAttente());

    // The search has brought in the rest of the text, so the history is opened again to put the
    // filter to work on a pane that is still waiting.
    ASSERT_TRUE(form.Go('c', box, nullptr, 0));
    ASSERT_TRUE(form.VisitMemo->EnAttente());
    form.FiltrerClick(2); // "Poids"
    EXPECT_TRUE(texte().contains(QStringLiteral("Ruche  \tPoids: 35 kg"))) << "R15's weight, at the end";
}

TEST_F(HistoFenetre, AHiveWithoutVisitsOpensNothing)
{
    TFigure *r2 = RucheDeTest(box, QStringLiteral("R2"));
    // The answer is queued before the call, since the message box is shown and answered inside Go.
    TestBoxes::Answer(mrOk);
    EXPECT_FALSE(form.Go('h', box, r2, 0));
    EXPECT_EQ(QStringLiteral("Aucune visite n'a été trouvée pour R2"), TestBoxes::Shown().back().texte);
}

TEST_F(HistoFenetre, TheSearchListKeepsItsTenMostRecentEntries)
{
    ASSERT_TRUE(form.Go('h', box, r1, 0));
    // Twelve different terms go in and ten stay: Poids12 is at the top, Poids3 at the bottom, and
    // Poids1 and Poids2 have dropped out. A term enters the list even though the pane has no such
    // text, as its weights read "Poids: ".
    for (int i = 1; i <= 12; ++i) {
        form.cboxSearch->setEditText(QStringLiteral("Poids") + QString::number(i));
        QTest::keyClick(form.cboxSearch->lineEdit(), Qt::Key_Return);
    }
    ASSERT_EQ(10, form.cboxSearch->count());
    EXPECT_EQ(QStringLiteral("Poids12"), form.cboxSearch->itemText(0));
    EXPECT_EQ(QStringLiteral("Poids3"), form.cboxSearch->itemText(9));
    // Searching again for a term already in the list adds no second copy: the count stays at 10
    // and Poids11 keeps the second place.
    form.cboxSearch->setEditText(QStringLiteral("Poids12"));
    form.bSearch->click();
    EXPECT_EQ(10, form.cboxSearch->count());
    EXPECT_EQ(1, form.cboxSearch->findText(QStringLiteral("Poids11")));
    // A search finds and selects.
    form.cboxSearch->setEditText(QStringLiteral("kg"));
    form.bDebut->click();
    form.bSearch->click();
    EXPECT_EQ(QStringLiteral("kg"), form.VisitMemo->textCursor().selectedText());
}

TEST_F(HistoFenetre, TheTextExportHasNoStyleCharactersAndLeavesTheCurrentFolder)
{
    const QString avant = QDir::currentPath();
    ASSERT_TRUE(form.Go('h', box, r1, 0));
    form.Exporter1Click(2);
    EXPECT_EQ(avant, QDir::currentPath());
    QFile f(DossierDonnees + QStringLiteral("Export.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The export is read as Latin-1 with CRLF line ends; splitting on "\n" alone would leave a
    // "\r" on each line and break the exact comparisons below.
    const QStringList lignes = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_FALSE(lignes.isEmpty());
    // A TAB line loses its first TAB only; the headers lose their ":".
    EXPECT_EQ(QStringLiteral("\t\t R1 "), lignes[0]);
    EXPECT_TRUE(lignes.contains(QStringLiteral("Ruche ")));
    // The pane's style marks are looked for where they act: the four punctuation marks at the
    // start of a line, the tilde anywhere in it.
    for (const QString &l : lignes) {
        EXPECT_FALSE(l.startsWith(u':') || l.startsWith(u';') || l.startsWith(u'.') || l.startsWith(u',')
            )
            << l.toStdString();
        EXPECT_FALSE(l.contains(u'~')) << l.toStdString();
    }
    // The fake desktop records the address it is asked to open, which shows that the export is
    // handed over once and under its full path.
    ASSERT_EQ(1, desktop.opened.size());
    EXPECT_EQ(QUrl::fromLocalFile(DossierDonnees + QStringLiteral("Export.txt")), desktop.opened[0]);
}

TEST_F(HistoFenetre, TheHtmlExportEscapesEveryText)
{
    ASSERT_TRUE(form.Go('h', box, r1, 0));
    form.Exporter1Click(1);
    QFile f(DossierDonnees + QStringLiteral("Export.html"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromLatin1(f.readAll());
    // The remark of 3 April 2024 holds "<", ">" and "&", so this one text exercises all three
    // replacements checked here.
    EXPECT_FALSE(html.contains(QStringLiteral("<b>Reine</b>")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;")));
    EXPECT_TRUE(html.contains(QStringLiteral("&gt;")));
    EXPECT_TRUE(html.contains(QStringLiteral("&amp;")));
    // Read back as HTML, the remark is text, not markup (each run is a span of its own).
    QTextDocument doc;
    doc.setHtml(html);
    // The blanks around the angle brackets and the slash are expected: the remark is cut into runs
    // at these characters, and the runs come back separated.
    EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("< b > Reine < / b > vue & \"marquée\""))) << doc.toPlainText().toStdString();
    ASSERT_EQ(1, desktop.opened.size());
    EXPECT_EQ(QUrl::fromLocalFile(DossierDonnees + QStringLiteral("Export.html")), desktop.opened[0]);
}

TEST_F(HistoFenetre, ThePaneIsNeverTypedInto)
{
    ASSERT_TRUE(form.Go('h', box, r1, 0));
    const QString avant = form.VisitMemo->GetText();
    // A single answer is queued for the whole test. The X key uses it, and the plus and C keys
    // must then raise no box of their own; the count of pending answers at the end confirms that
    // it was used.
    TestBoxes::Answer(mrOk);
    QTest::keyClick(form.VisitMemo, Qt::Key_X);
    EXPECT_EQ(QStringLiteral("Impossible d'écrire directement dans ce texte.\rSeules les commandes (C, P) sont acceptées."),
              TestBoxes::Shown().back().texte);
    QTest::keyClick(form.VisitMemo, Qt::Key_Plus);
    // The clipboard is emptied first, so the text found in it afterwards can only come from the C
    // key.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(form.VisitMemo, Qt::Key_C);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("Poids: 51 kg")));
    EXPECT_EQ(avant, form.VisitMemo->GetText());
    EXPECT_EQ(0, TestBoxes::Pending());
}

// The print goes where the print dialog says: a PDF file here, which holds the pane's text.
TEST_F(HistoFenetre, PrintingWritesTheFileChosenInTheDialog)
{
    ASSERT_TRUE(form.Go('h', box, r1, 0));
    const QString pdf = dossier.path() + QStringLiteral("/histo.pdf");
    std::vector<QString> titres;
    // Stands in for the print dialog: it sets the printer up as a user's choice would, and
    // returning true accepts the dialog.
    SetChoixImprimanteHandler([&](QPrinter &p, const QString &titre) {
        titres.push_back(titre);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    });
    form.Imprimer1Click();
    EXPECT_EQ(1u, titres.size());
    QProcess texte;
    // The argument "-" makes pdftotext write to its standard output. The program must be installed
    // on the machine; if it cannot start, waitForFinished returns false and the test stops here.
    texte.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(texte.waitForFinished(30000));
    EXPECT_EQ(0, texte.exitCode()) << texte.readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromUtf8(texte.readAllStandardOutput()).contains(QStringLiteral("Poids: 51 kg")));
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

TEST_F(HistoFenetre, CaptionsOfTheOtherModes)
{
    // The last argument changes meaning with the mode: 24 gives the year 2024 here, while modes
    // 'd' and 'f' take a packed date. A hive is passed as well, yet this caption names the apiary
    // alone.
    ASSERT_TRUE(form.Go('c', box, r1, 24));
    EXPECT_EQ(QStringLiteral("Historique du rucher \"Bois\" en 2024"), form.windowTitle());
    ASSERT_TRUE(form.Go('d', box, nullptr, PackedOf(5, 6, 2024)));
    // The two blanks before the 5 are part of the caption, as a day of one digit is padded.
    EXPECT_EQ(QStringLiteral("Visite du rucher \"Bois\" le mercredi  5/6/2024"), form.windowTitle());
    ASSERT_TRUE(form.Go('f', box, r1, PackedOf(5, 6, 2024)));
    EXPECT_EQ(QStringLiteral("\"Bois\" - Visite de R1 mercredi  5/6/2024"), form.windowTitle());
    ASSERT_TRUE(form.Go('o', box, r1, 0));
    EXPECT_EQ(QStringLiteral("Suivi sanitaire lié au mouvement de cadres dans \"Bois\""), form.windowTitle());
    EXPECT_TRUE(form.VisitMemo->GetText().contains(QStringLiteral("Aucun mouvement n'a été trouvé..")));
    ASSERT_TRUE(form.Go('l', box, r1, 0));
    EXPECT_EQ(QStringLiteral("Liste des infoBulles de Bois"), form.windowTitle());
}

} // namespace
