// The tabular reports window: the register over the season files with its summary pane and
// its printout, the queens' state and the actions summary of an apiary held by its handle, and
// the commands of the toolbar.
#include "DossierDonneesTemp.h"
#include "../HiverFixture.h"
#include "CheckCombo.h"
#include "FakeDesktop.h"
#include "FakeHoteRucher.h"
#include "QtPrinters.h"
#include "TestBoxes.h"
#include "VisitFixtures.h"
#include "kwRichEdit.h"
#include "uApiBox.h"
#include "uChoixFichiers.h"
#include "uDialoguesSysteme.h"
#include "uHtml.h"
#include "uOBoxVue.h"
#include "uPompe.h"
#include "uRapportHote.h"
#include "uRucherOutils.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uTable.h"

#include <QtCore/QProcess>
#include <QtCore/QScopeGuard>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextLayout>
#include <QtGui/QTextTable>
#include <QtGui/QTextDocument>
#include <QtPrintSupport/QPrinter>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

using namespace HiverFixture;

namespace {

// Answers the calls the reports window makes to its host and counts each kind. Tests read panneaux
// after a close and declarations after the question about participants; accepte set to false
// refuses the save offer.
class HoteTables : public THoteRapports {
public:
    bool OffreSauvegardeRuchers(const QString &) override
    {
        ++offres;
        return accepte;
    }
    void PanneauAJour() override { ++panneaux; }
    void DeclareIntervenants() override { ++declarations; }
    int offres = 0, panneaux = 0, declarations = 0;
    bool accepte = true;
};

// Returns the program's standard output. A program that can't start or runs past 30 seconds is
// reported by name, and the text returned may then be empty.
QString Sortie(const QString &programme, const QStringList &args)
{
    QProcess p;
    p.start(programme, args);
    EXPECT_TRUE(p.waitForFinished(30000)) << programme.toStdString();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The window is a member here, so one instance serves several calls of Go in a test. It is
// declared last and therefore destroyed first, while the host, the desktop and the status line it
// works with still exist.
struct FenetreTables : testing::Test {
    DossierDonneesTemp dir;
    HoteTables hote;
    FakeDesktop bureau;
    FakeHoteRucher statut;
    TTableForm f;

    void SetUp() override
    {
        FixToday(10, 6, 2025);
        Exploitation();
        SetHoteRapports(&hote);
    }
    void TearDown() override
    {
        // The close comes before the host is withdrawn, because closing a shown report calls the
        // host's PanneauAJour.
        f.close();
        SetHoteRapports(nullptr);
    }
    // One apiary a season from first to 2025, each of n hives treated twice in the season.
    void Saisons(int first, int n)
    {
        // Saisons(2023, 4) writes three files: 2023 and 2024 under "du 1-1 au 31-12" and 2025
        // under "Actuel", each with R1 to R4 treated on 3 April and 3 May. A failed write ends the
        // loop, so later seasons are then missing.
        for (int an = first; an <= 2025; ++an) {
            std::vector<QByteArray> ruches;
            for (int i = 1; i <= n; ++i)
                ruches.push_back(RucheOctets(QStringLiteral("R%1").arg(i), 0xC0C0C0,
                                             {{PackedOf(3, 4, an), {{14, 5}, {13, 4}}, {{7, 2}}},
                                              {PackedOf(3, 5, an), {{14, 5}, {13, 4}}, {{7, 2}}}}));
            const QString nom = an == 2025 ? QStringLiteral("Actuel") : QStringLiteral("du 1-1 au 31-12");
            ASSERT_TRUE(Ecrit(DossierDonnees, QStringLiteral("Ruchers/%1/Bas/%2").arg(an).arg(nom), QStringLiteral("Bas"), ruches));
        }
    }
    // Builds an apiary in memory, with nothing written to disk. The caller owns it, so a test can
    // destroy it while the window still shows it.
    static std::unique_ptr<TOBox> Rucher()
    {
        auto box = std::make_unique<TOBox>();
        box->Nom = QStringLiteral("Haut");
        for (const char *nom : {"A1", "B2", "C3"}) {
            TFigure *f = box->NouvelleFigure();
            f->NomR = QString::fromLatin1(nom);
            f->Reine[0] = PackedOf(5, 5, 2024);
            f->Reine[3] = 1;
            TVisData v;
            v.dw[0] = PackedOf(3, 5, 2025);
            // The one value set besides the date: the actions summary shows it as "-2CC".
            v.db[4] = 2;
            f->Visits.Items = {v};
            box->Ruches.Items.push_back(f);
        }
        return box;
    }
    // The text of the whole report, while HV holds just the page on view. Without a report it is
    // empty, so a check that a text is absent passes then too.
    QString Page() const { return f.Writer() ? f.Writer()->Text() : QString(); }
    // Whether one of the pages, shown in turn through the page box, shows texte; page 1 is
    // shown again after.
    bool UnePageMontre(const QString &texte)
    {
        // The search stops at the first page that shows the text. Going through sePage tests what
        // the reader would see, not only what the writer holds.
        bool vu = false;
        for (int n = 1; n <= f.NombrePages() && !vu; ++n) {
            f.sePage->setValue(n);
            vu = f.HV->toPlainText().contains(texte);
        }
        f.sePage->setValue(1);
        return vu;
    }
};

// The period menu is expected to go back to 2021 although the files start in 2023, so its entries
// don't depend on the seasons found.
TEST_F(FenetreTables, TheRegisterWithItsSummaryPaneAndPeriod)
{
    Saisons(2023, 4);
    ASSERT_TRUE(f.Go(qtRegistre));
    EXPECT_EQ(1, hote.offres);
    EXPECT_EQ(QStringLiteral("Rapport d'élevage"), f.windowTitle());
    ASSERT_NE(nullptr, f.ccElBox);
    // The value is a set of bits, one for each item: 63 is bits 0 to 5, so all six sections start
    // ticked.
    EXPECT_EQ(63, f.ccElBox->GetValue());
    EXPECT_EQ(QStringLiteral("Propriétés de l'exploitation"), f.ccElBox->Items().first());
    // A star is added to the ticked entry, so one comparison covers the wording, the order and the
    // tick.
    QStringList periodes;
    for (QAction *a : f.puPeriode->actions())
        periodes << a->text() + (a->isChecked() ? QStringLiteral("*") : QString());
    EXPECT_EQ(QStringList({"Depuis 2021*", "Depuis 2022", "Depuis 2023", "Depuis 2024", "Seulement 2025"}), periodes);
    // isVisibleTo asks whether the viewer would show inside the form, whatever the state of the
    // form itself.
    EXPECT_TRUE(f.HV->isVisibleTo(&f));
    EXPECT_TRUE(UnePageMontre(QStringLiteral("Maladies et soins en 2024")));
    // The build says it is at work, then clears the line.
    EXPECT_EQ(QStringList({QStringLiteral("En cours... Patienter"), QString()}), statut.statuts);

    // "Seulement 2025": one season in every section.
    f.puPeriode->actions().last()->trigger();
    EXPECT_TRUE(f.puPeriode->actions().last()->isChecked());
    EXPECT_FALSE(f.puPeriode->actions().first()->isChecked());
    // Page() covers every page at once, so 2024 has to be gone from the whole report and not just
    // from the page on view.
    EXPECT_FALSE(Page().contains(QStringLiteral("en 2024")));
    EXPECT_TRUE(Page().contains(QStringLiteral("Maladies et soins en 2025")));

    // Only section 1 ticked through the check list.
    f.ccElBox->setValue(2);
    // The list is never opened here, so its closing is played by calling the handler, which
    // rebuilds the report from the ticks.
    f.CheckedComboBoxCloseUp();
    EXPECT_TRUE(f.HV->toPlainText().contains(QStringLiteral("- Les modifications de structure des ruchers.")));
    EXPECT_FALSE(UnePageMontre(QStringLiteral("Maladies et soins en")));

    // The summary button shows the pane, with its page buttons off.
    f.bSommaire->click();
    EXPECT_TRUE(f.Re->isVisibleTo(&f));
    EXPECT_FALSE(f.HV->isVisibleTo(&f));
    EXPECT_FALSE(f.bSave->isEnabled());
    EXPECT_TRUE(f.Re->toPlainText().contains(QStringLiteral("Intervenants sur l'exploitation")));
    f.bSommaire->click();
    EXPECT_TRUE(f.HV->isVisibleTo(&f));
}

// The number of pages is not fixed in the test: it is read from the report's first page number,
// then compared with the PDF.
TEST_F(FenetreTables, AThreeSeasonRegisterPrintsTheNumberOfPagesItAnnounces)
{
    Saisons(2023, 30);
    ASSERT_TRUE(f.Go(qtRegistre));
    // Entries count from 0, so 2 is "Depuis 2023", the first season written.
    f.PuPeriodeClick(2);
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("- Page 1/(\\d+) -")).match(Page());
    ASSERT_TRUE(m.hasMatch());
    const int n = m.captured(1).toInt();
    // Guards against a report so short that the comparison with the PDF would prove little.
    EXPECT_GE(n, 3);
    const QString pdf = dir.path() + QStringLiteral("/registre.pdf");
    SetChoixImprimanteHandler([pdf](QPrinter &p, const QString &) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    });
    f.bPrint->click();
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Sortie(QStringLiteral("pdfinfo"), {pdf}));
    ASSERT_TRUE(pages.hasMatch());
    EXPECT_EQ(n, pages.captured(1).toInt());
    // The text is cut at the form feeds that end the pages, so textes[0] is page 1.
    const QStringList textes = Sortie(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                                   .split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(n, textes.size());
    // Starts at the second page, since n itself came from the number on page 1: textes[1] must
    // hold "- Page 2/n -".
    for (int i = 1; i < n; ++i)
        EXPECT_TRUE(textes[i].contains(QStringLiteral("- Page %1/%2 -").arg(i + 1).arg(n))) << i;
}

// The register's first page is on screen while the seasons are read and written; the program is
// busy meanwhile, and the whole register is there at the end.
TEST_F(FenetreTables, TheRegistersFirstPageShowsWhileTheRestIsBuilt)
{
    Saisons(2021, 30);
    int pompes = 0;
    QString premiere;
    bool occupe = true;
    Pompe::SetTraitement([&] {
        // Once one call finds the program not busy, occupe stays false. It starts out true, so the
        // check on pompes is needed to show that the handler ran at all.
        occupe = occupe && Pompe::Occupe();
        // Only the first call keeps the text, before later ones can see more of the report. A
        // viewer not yet visible gives an empty string, which fails the check on the first page.
        if (++pompes == 1)
            premiere = f.HV->isVisibleTo(&f) ? f.HV->toPlainText() : QString();
    });
    // The handler refers to local variables. This guard is declared after them and so runs before
    // they go, even when an ASSERT leaves the test early.
    const auto reprise = qScopeGuard([] { Pompe::SetTraitement(nullptr); });
    ASSERT_TRUE(f.Go(qtRegistre));
    EXPECT_GT(pompes, 5);
    EXPECT_TRUE(occupe);
    EXPECT_TRUE(premiere.contains(QStringLiteral("Intervenants sur l'exploitation"))) << premiere.toStdString();
    // No season section may be there yet, or the page was shown only after the seasons had been
    // read.
    EXPECT_FALSE(premiere.contains(QStringLiteral("Maladies et soins en")));
    EXPECT_FALSE(Pompe::Occupe());
    EXPECT_GE(f.NombrePages(), 5);
    EXPECT_TRUE(UnePageMontre(QStringLiteral("Maladies et soins en 2025")));
}

// A close while the register is built stops it; the window serves again after.
TEST_F(FenetreTables, ClosingDuringTheRegisterEndsItCleanly)
{
    Saisons(2021, 4);
    int pompes = 0;
    Pompe::SetTraitement([&] {
        // Closes the window from inside its own build, at the third call.
        if (++pompes == 3)
            f.close();
    });
    const auto reprise = qScopeGuard([] { Pompe::SetTraitement(nullptr); });
    f.Go(qtRegistre);
    // Exactly 3: the build makes no further call once the window is closed.
    EXPECT_EQ(3, pompes);
    EXPECT_FALSE(f.isVisible());
    // The report and its check list go with the window, so both must be fetched again after the
    // next Go.
    EXPECT_EQ(nullptr, f.Writer());
    EXPECT_EQ(nullptr, f.ccElBox);
    EXPECT_FALSE(Pompe::Occupe());
    EXPECT_EQ(1, hote.panneaux);
    Pompe::SetTraitement([] {});
    ASSERT_TRUE(f.Go(qtRegistre));
    EXPECT_TRUE(UnePageMontre(QStringLiteral("Maladies et soins en 2025")));
    ASSERT_NE(nullptr, f.ccElBox);
}

// The viewer holds one page at a time: the page box and the summary choose it.
TEST_F(FenetreTables, AClickOnASummaryLineShowsItsPageAtItsSection)
{
    Saisons(2021, 12);
    ASSERT_TRUE(f.Go(qtRegistre));
    f.resize(760, 500);
    // Lets the new size reach the viewer before positions in it are measured.
    QCoreApplication::processEvents();
    const int n = f.NombrePages();
    ASSERT_GT(n, 3);
    // PageVue counts from 0 and the page box from 1, hence the "- 1" in the comparisons below.
    EXPECT_EQ(0, f.PageVue());
    EXPECT_EQ(1, f.sePage->value());
    EXPECT_EQ(n, f.sePage->maximum());
    EXPECT_TRUE(f.sePage->isVisibleTo(&f));
    EXPECT_TRUE(f.HV->toPlainText().contains(QStringLiteral("- Page 1/%1 -").arg(n)));
    EXPECT_FALSE(f.HV->toPlainText().contains(QStringLiteral("- Page 2/")));

    const QString titre = QStringLiteral("Maladies et soins en 2025");
    // A summary line holds the page number, a tab and the title. indexOf wants the expression to
    // match the whole line, so ".*" takes in what precedes the tab. A title not found gives -1,
    // which the next line catches.
    const int ligne = int(f.Sommaire().indexOf(QRegularExpression(QStringLiteral(".*\\t") + titre)));
    ASSERT_GT(ligne, 2);
    // The first field is the page number: "7", a tab and the title would give 7. trimmed removes
    // any blanks in front of it.
    const int annoncee = f.Sommaire()[ligne].trimmed().section(u'\t', 0, 0).toInt();
    ASSERT_GT(annoncee, 1);
    f.bSommaire->click();
    // The arguments are the line and the character clicked; 10 lies past the number, in the title.
    f.ReMouseUp(ligne, 10);
    EXPECT_FALSE(f.bSommaire->isChecked());
    EXPECT_TRUE(f.HV->isVisibleTo(&f));
    EXPECT_EQ(annoncee - 1, f.PageVue());
    EXPECT_EQ(annoncee, f.sePage->value());
    EXPECT_TRUE(f.HV->toPlainText().contains(QStringLiteral("- Page %1/%2 -").arg(annoncee).arg(n)));
    // The section's title is in sight; within the first characters, the page's number.
    auto enVue = [this](const QString &texte) {
        // find returns a null cursor when the text is not on the page shown. cursorRect is
        // measured from the top of the viewport, so a y from 0 to just under its height is in
        // sight.
        const QTextCursor c = f.HV->document()->find(texte);
        const int y = f.HV->cursorRect(c).top();
        return !c.isNull() && y >= 0 && y < f.HV->viewport()->height();
    };
    EXPECT_TRUE(enVue(titre));
    // Back to page 1, so the click that follows has a page to change.
    f.sePage->setValue(1);
    f.ReMouseUp(ligne, 2);
    EXPECT_EQ(annoncee - 1, f.PageVue());
    EXPECT_TRUE(enVue(QStringLiteral("- Page %1/").arg(annoncee)));
    // A line that is no entry moves nothing.
    f.ReMouseUp(0, 10);
    EXPECT_EQ(annoncee - 1, f.PageVue());
    // The page box leads anywhere, the last page included.
    f.sePage->setValue(n);
    EXPECT_EQ(n - 1, f.PageVue());
    EXPECT_TRUE(f.HV->toPlainText().contains(QStringLiteral("- Page %1/%1 -").arg(n)));
}

// A report of one page shows no page box.
TEST_F(FenetreTables, AOnePageReportHasNoPageBox)
{
    auto box = Rucher();
    ASSERT_TRUE(f.Go(qtReines, box.get()));
    EXPECT_EQ(1, f.NombrePages());
    EXPECT_FALSE(f.sePage->isVisibleTo(&f));
}

TEST_F(FenetreTables, TheQueensOrderTurnsWithAClickInTheTopLeftCorner)
{
    auto box = Rucher();
    ASSERT_TRUE(f.Go(qtReines, box.get()));
    // A report on an apiary held in memory makes no save offer, unlike the register.
    EXPECT_EQ(0, hote.offres);
    EXPECT_EQ(QStringLiteral("Etat des reines"), f.windowTitle());
    EXPECT_EQ(nullptr, f.ccElBox);
    EXPECT_FALSE(f.bPeriode->isEnabled());
    // Compares where the first and last hives appear. The first display is "inverse", with C3
    // ahead of A1.
    auto ordre = [this] {
        const QString t = f.HV->toPlainText();
        return QStringList{t.indexOf(QStringLiteral("A1")) < t.indexOf(QStringLiteral("C3")) ? QStringLiteral("liste") : QStringLiteral("inverse")};
    };
    EXPECT_EQ(QStringList{"inverse"}, ordre());
    // The click goes to the viewport, the widget inside the viewer that receives the mouse, so the
    // point counts from the page's visible corner.
    QTest::mouseClick(f.HV->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(QStringList{"liste"}, ordre());
    // Elsewhere on the page nothing turns.
    QTest::mouseClick(f.HV->viewport(), Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_EQ(QStringList{"liste"}, ordre());
    QTest::mouseClick(f.HV->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(QStringList{"inverse"}, ordre());

    // A hive renamed in the apiary shows at once; the apiary closed closes the window.
    box->Renomme(*box->Ruches.GetByName(QStringLiteral("A1")), QStringLiteral("Z9"));
    EXPECT_TRUE(f.HV->toPlainText().contains(QStringLiteral("Z9")));
    // The window reads from the box it was given, so when the box is destroyed it must close and
    // drop its report.
    box.reset();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(nullptr, f.Writer());
    EXPECT_EQ(1, hote.panneaux);
}

TEST_F(FenetreTables, ActionsSummaryKeepsItsPageWhenNoColumnIsTicked)
{
    auto box = Rucher();
    ASSERT_TRUE(f.Go(qtActions, box.get()));
    EXPECT_EQ(QStringLiteral("Résumé des actions"), f.windowTitle());
    ASSERT_NE(nullptr, f.ccElBox);
    EXPECT_EQ(QStringLiteral("Manipulation de cadres"), f.ccElBox->Items().first());
    // Kept whole, formatting included, to show that the refused rebuild leaves the page untouched.
    const QString avant = f.HV->toHtml();
    EXPECT_TRUE(f.HV->toPlainText().contains(QStringLiteral("-2CC")));
    f.ccElBox->setValue(0);
    // The answer is queued before the handler runs, because the message box opens inside it.
    TestBoxes::Answer(mrOk);
    f.CheckedComboBoxCloseUp();
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Aucune information à afficher\r\rChoisir au moins une colonne"), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(avant, f.HV->toHtml());

    // Another report asked for while this one is shown: the window is set up for it.
    ASSERT_TRUE(f.Go(qtRegistre));
    // No close comes between the two reports, so the title, the check list and the periods of the
    // first must all be replaced.
    EXPECT_EQ(QStringLiteral("Rapport d'élevage"), f.windowTitle());
    ASSERT_NE(nullptr, f.ccElBox);
    EXPECT_EQ(QStringLiteral("Propriétés de l'exploitation"), f.ccElBox->Items().first());
    EXPECT_EQ(63, f.ccElBox->GetValue());
    EXPECT_EQ(5, f.puPeriode->actions().size());
    EXPECT_TRUE(f.bPeriode->isEnabled());
    // Nothing without an apiary.
    f.close();
    EXPECT_FALSE(f.Go(qtActions, nullptr));
    EXPECT_FALSE(f.isVisible());
}

// On screen the actions summary cuts no word of its headers and entries: a hive named R100, a
// visit that took two supers off and treated the colony, each column ticked.
TEST_F(FenetreTables, TheActionsSummaryCutsNoWordOnScreen)
{
    auto box = Rucher();
    // The first hive is A1. Its visit keeps the db[4] = 2 set by Rucher, so the frames column has
    // an entry as well.
    TFigure *r = box->Ruches.Items.front();
    r->NomR = QStringLiteral("R100");
    TVisData &v = r->Visits.Items.front();
    v.db[16] = 2;     // -2 supers
    v.db[13] = 4;     // amitraz strips
    v.dw[7] = 20;     // 2 of them
    v.db[12] = 1;     // solid food
    v.dw[9] = 15;     // 1,5 kg
    v.dw[1] = 1 << 4; // a queen introduced
    f.resize(900, 700);
    ASSERT_TRUE(f.Go(qtActions, box.get()));
    f.show();
    QCoreApplication::processEvents();
    QTextDocument *doc = f.HV->document();
    // Asking for the size forces the whole document to be laid out; without it the line counts
    // read below might not be there yet.
    doc->documentLayout()->documentSize();
    QStringList cellules, coupes;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // Only blocks inside a table count: a block outside one has no current table and is
        // skipped.
        if (!QTextCursor(b).currentTable())
            continue;
        const QString t = b.text();
        cellules << t;
        const QTextLayout *l = b.layout();
        // Starts at 1 because the first line of a block can't begin in the middle of a word.
        for (int i = 1; i < l->lineCount(); ++i) {
            const int p = l->lineAt(i).textStart();
            // A word is cut when the characters on both sides of the line break are not blank.
            // "Médicament" broken at 6 is recorded as "Médica|ment"; "Aliment kg" broken at 8 has
            // the space at 7 and passes.
            if (p > 0 && p < t.size() && !t[p - 1].isSpace() && !t[p].isSpace())
                coupes << t.left(p) + u'|' + t.mid(p);
        }
    }
    for (const char *mot : {"Ruche", "Cadres", "Aliment kg", "Aliment litres", "Médicament", "Structure", "Reine", "R100"})
        EXPECT_TRUE(cellules.contains(QString::fromUtf8(mot))) << mot;
    // The -2 comes from db[16], set above.
    EXPECT_TRUE(f.HV->toPlainText().contains(QStringLiteral("-2Hausses"))) << f.HV->toPlainText().toStdString();
    EXPECT_TRUE(coupes.isEmpty()) << coupes.join(QStringLiteral(" ; ")).toStdString();
}

TEST_F(FenetreTables, SaveBrowserAndTheParticipantsQuestion)
{
    ASSERT_TRUE(f.Go(qtFiche));
    EXPECT_EQ(QStringLiteral("Exploitation"), f.windowTitle());
    EXPECT_TRUE(f.HV->toPlainText().contains(QStringLiteral("Vétérinaire conseil")));
    // "Naviguer" opens Rapport.htm; twice, the page is closed once.
    f.bToNav->click();
    f.bToNav->click();
    ASSERT_EQ(2, bureau.opened.size());
    EXPECT_EQ(DossierDonnees + QStringLiteral("Rapport.htm"), bureau.opened[0].toLocalFile());
    QFile rapport(DossierDonnees + QStringLiteral("Rapport.htm"));
    ASSERT_TRUE(rapport.open(QIODevice::ReadOnly));
    // The closing tag belongs to the file and not to the report kept in memory, or the second
    // click would add another.
    EXPECT_EQ(1, rapport.readAll().count("</body>"));
    SetChoixFichiersHandler([&](const TDemandeFichiers &d) {
        EXPECT_EQ(QStringLiteral("Fichiers Html (*.Html)"), FiltreQt(d.Filtre));
        return QStringList{dir.path() + QStringLiteral("/Fiche")};
    });
    f.bSave->click();
    QFile fiche(dir.path() + QStringLiteral("/Fiche.html"));
    ASSERT_TRUE(fiche.open(QIODevice::ReadOnly));
    const QByteArray octets = fiche.readAll();
    EXPECT_EQ(1, octets.count("</body>"));
    // é is the single byte E9. A hex escape takes in every hex digit that follows, but t and r are
    // none, so the string needs no split.
    EXPECT_TRUE(octets.contains("V\xE9t\xE9rinaire"));
    f.bAide->click();
    EXPECT_TRUE(bureau.opened.last().toString().endsWith(QStringLiteral("doc/files/Rapportdlevage.html")));
    f.close();

    // Participants not declared in full: Yes opens their page and builds nothing.
    Reglages.AgSan.clear();
    TestBoxes::Answer(mrOui);
    EXPECT_FALSE(f.Go(qtRegistre));
    EXPECT_EQ(1, hote.declarations);
    EXPECT_FALSE(f.isVisible());
    // The save offer cancelled: nothing either.
    hote.accepte = false;
    EXPECT_FALSE(f.Go(qtFiche));
    EXPECT_FALSE(f.isVisible());
    // The one queued answer went to the register's question; the refused offer brought up no
    // message box.
    EXPECT_EQ(0, TestBoxes::Pending());
}

// Plus makes the window more transparent and minus more opaque.
TEST_F(FenetreTables, PlusAndMinusChangeTheOpacityWithinItsBounds)
{
    ASSERT_TRUE(f.Go(qtFiche));
    // Twenty presses are meant to run past the limit, so the value read is the bound itself.
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(&f, '+');
    // 95 / 255 is about 0.37. The tolerance absorbs the rounding of the opacity to whole steps of
    // 255.
    EXPECT_NEAR(95 / 255.0, f.windowOpacity(), 0.01);
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(&f, '-');
    EXPECT_NEAR(1.0, f.windowOpacity(), 0.01);
}

} // namespace
