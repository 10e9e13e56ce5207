// The frame transfer diagram window over CadresFixture: the tree it shows, its check boxes,
// the clipboard text and picture, the node pop-up and the source list.
#include "CadresFixture.h"
#include "TestCourant.h"
#include "uDialoguesSysteme.h"
#include "TestBoxes.h"
#include "uCadres.h"
#include "uOBoxVue.h"
#include "uRichInfo.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtPrintSupport/QPrinter>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Drives the frame diagram form over the two fixture apiaries with simulated mouse and key events,
// R1 of op.bois being the current hive. A test calls Go, then compares Arbre() with an expected
// text, or reads the clipboard, the picture or the recorded message boxes. op is declared before
// form, so the form is destroyed first, while the boxes its Saison callback points to still exist.
struct CadresFenetre : testing::Test {
    CadresFixture op;
    TCadresForm form;
    int saisons = 0;

    void SetUp() override
    {
        TCourantPourTests::Rucher(&op.bois);
        TCourantPourTests::Ruche(op.bois.Ruches.GetByName(QStringLiteral("R1")));
        // Each call hands over a new season built on plain pointers to op's boxes. Both apiaries
        // are in the list, so the tree can show R2 (Bois) as well as P5 (Pré).
        form.Saison = [this] {
            ++saisons;
            return std::unique_ptr<ISaisonRuches>(std::make_unique<FakeSaison>(std::vector<TOBox *>{&op.bois, &op.pre}));
        };
        form.resize(500, 300);
    }
    void TearDown() override
    {
        // The current hive and apiary outlast the test, so they are reset here, before op and its
        // hives are destroyed.
        TCourantPourTests::Ruche(nullptr);
        TCourantPourTests::Rucher(nullptr);
    }

    // The tree as shown: each item's node line, two blanks a level (its text in brackets
    // when it has one).
    QString Arbre() const
    {
        QString t;
        std::function<void(QTreeWidgetItem *, int)> ecrit = [&](QTreeWidgetItem *it, int niveau) {
            // Column 0 keeps the node's index in Diagramme().Noeuds, and that node's ligne is the
            // index of its text in slCad. The dump therefore shows the diagram's data in the shape
            // of the tree; the item's own text only goes in the brackets.
            const int i = it->data(0, Qt::UserRole).toInt();
            t += QString(niveau * 2, u' ') + form.Diagramme().slCad[form.Diagramme().Noeuds[std::size_t(i)].ligne];
            if (!it->text(0).isEmpty())
                t += QStringLiteral(" [") + it->text(0) + u']';
            t += u'\n';
            for (int c = 0; c < it->childCount(); ++c)
                ecrit(it->child(c), niveau + 1);
        };
        for (int i = 0; i < form.TV->topLevelItemCount(); ++i)
            ecrit(form.TV->topLevelItem(i), 0);
        return t;
    }
    QTreeWidgetItem *item(std::initializer_list<int> chemin) const
    {
        // The first index picks a top-level item and each later one a child of the item before:
        // {0, 1, 1} is root R1, its second child R2, then R2's second child P5. An empty path
        // gives null.
        QTreeWidgetItem *it = nullptr;
        for (int c : chemin)
            it = it ? it->child(c) : form.TV->topLevelItem(c);
        return it;
    }
};

// Six nodes, from which the row counts of the picture tests follow. R1 comes back under R2 without
// children, and R2 under P5 likewise: that is how the cycle stops. The narrow literal holds "Pré"
// as UTF-8, hence fromUtf8 at each use.
const char *const kArbreR1 = "? ? R1 (Bois) \n"
                             "  B R1   RuchetteLongue7  (Bois) 10/05/2026\n"
                             "  C R1   R2  (Bois) 01/05/2026\n"
                             "    C R2   R1  (Bois) 05/05/2026\n"
                             "    C R2   P5  (Pré) 05/05/2026\n"
                             "      B P5   R2  (Bois) 06/05/2026\n";

TEST_F(CadresFenetre, GoOnR1DrawsTheWholeTreeAndTheCycleEnds)
{
    form.Go();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(QStringLiteral("Diagramme de suivi des cadres"), form.windowTitle());
    EXPECT_EQ(QStringLiteral("R1"), form.edSouches->text());
    EXPECT_EQ(QString::fromUtf8(kArbreR1), Arbre());
    EXPECT_TRUE(item({0, 1, 1})->isExpanded());
    EXPECT_TRUE(form.cbCouv->isChecked());
    EXPECT_TRUE(form.cbProvis->isChecked());
    EXPECT_EQ(40, form.TV->indentation());
}

TEST_F(CadresFenetre, UntickingStoresFramesDropsTheBBranches)
{
    form.Go();
    QTest::mouseClick(form.cbProvis, Qt::LeftButton);
    EXPECT_FALSE(form.cbProvis->isChecked());
    // Two lines go, RuchetteLongue7 under the root and R2 under P5, so B nodes are dropped at both
    // depths where they occur and six lines become four.
    EXPECT_EQ(QStringLiteral("? ? R1 (Bois) \n"
                             "  C R1   R2  (Bois) 01/05/2026\n"
                             "    C R2   R1  (Bois) 05/05/2026\n"
                             "    C R2   P5  (Pré) 05/05/2026\n"),
              Arbre());
    QTest::mouseClick(form.cbProvis, Qt::LeftButton);
    EXPECT_EQ(QString::fromUtf8(kArbreR1), Arbre());
}

TEST_F(CadresFenetre, NamesOnlyShowsPlainNames)
{
    form.Go();
    QTest::mouseClick(form.cbN, Qt::LeftButton);
    // These checks read the item's own text. Before the tick it is empty, as the lack of brackets
    // in kArbreR1 shows.
    EXPECT_EQ(QStringLiteral("R1"), item({0})->text(0));
    EXPECT_EQ(QStringLiteral("RuchetteLongue7"), item({0, 0})->text(0));
    EXPECT_EQ(QStringLiteral("P5"), item({0, 1, 1})->text(0));
}

TEST_F(CadresFenetre, TexteAssocieIsAskedAboutAndCopied)
{
    form.Go();
    QGuiApplication::clipboard()->clear();
    TestBoxes::Answer(mrOui);
    QTest::mouseClick(form.bTexte, Qt::LeftButton);
    const QString attendu = QStringLiteral("Souche R1 (Bois) \n"
                                           "P R1 -> RuchetteLongue7  (Bois) 10/05/2026\n"
                                           "C R1 -> R2  (Bois) 01/05/2026\n"
                                           "C R2 -> R1  (Bois) 05/05/2026\n"
                                           "C R2 -> P5  (Pré) 05/05/2026\n"
                                           "P P5 -> R2  (Bois) 06/05/2026\n");
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    // The box separates lines with \r while the clipboard keeps \n. The last line end of the text
    // becomes a \r too, so three stand before the question. The replacement works on a copy, since
    // attendu is compared again below.
    EXPECT_EQ(QString(attendu).replace(u'\n', u'\r') + QStringLiteral("\r\rCopier ce texte ?"), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(ibOuiNon, TestBoxes::Shown()[0].genre);
    EXPECT_EQ(attendu, QGuiApplication::clipboard()->text());
    // No leaves the clipboard alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
    TestBoxes::Answer(mrNon);
    QTest::mouseClick(form.bTexte, Qt::LeftButton);
    EXPECT_EQ(QStringLiteral("avant"), QGuiApplication::clipboard()->text());
}

// Pixels that are not white.
int Encre(const QImage &img)
{
    // The mask used below drops the alpha byte, so a transparent white pixel counts as white too;
    // the comparison then adds 0 or 1 per pixel.
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
}

TEST_F(CadresFenetre, CopyGivesTheWholeTreeAsANonBlankPicture)
{
    form.Go();
    form.resize(300, 120); // far fewer rows in view than the tree has
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(form.bCopier, Qt::LeftButton);
    const QImage img = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(6 * HauteurNoeudCadres, img.height());
    EXPECT_EQ(form.Ymax, img.height());
    EXPECT_EQ(form.Xmax, img.width());
    // The deepest node's text starts right of four indents.
    EXPECT_GT(img.width(), 4 * 40 + 7 + 32);
    EXPECT_GT(Encre(img), 500);
    // Every row holds something, the last one too.
    const QImage dernier = img.copy(0, 5 * HauteurNoeudCadres, img.width(), HauteurNoeudCadres);
    // Rows count from 0, so the sixth starts at 5 * HauteurNoeudCadres. A picture limited to the
    // rows in view would leave this strip blank even if its height were right.
    EXPECT_GT(Encre(dernier), 50);
}

TEST_F(CadresFenetre, CollapsedBranchesAreLeftOutOfThePicture)
{
    form.Go();
    // Closing R2 hides the three nodes below it (R1, P5 and P5's R2), which leaves the root,
    // RuchetteLongue7 and R2: three rows.
    item({0, 1})->setExpanded(false);
    const QImage img = form.ImageDiagramme();
    EXPECT_EQ(3 * HauteurNoeudCadres, img.height());
    form.Repliertout1Click();
    EXPECT_EQ(HauteurNoeudCadres, form.ImageDiagramme().height());
    form.Dpliertout1Click();
    EXPECT_EQ(6 * HauteurNoeudCadres, form.ImageDiagramme().height());
}

TEST_F(CadresFenetre, PrintingAsksThePrintDialogAndPrintsThePicture)
{
    QTemporaryDir dir;
    const QString pdf = dir.path() + QStringLiteral("/diagramme.pdf");
    // The handler takes the place of the print dialog: it points the printer at a PDF file and
    // returns true to accept. The previous handler is put back right after the click, so that
    // later tests don't get this one.
    const ChoixImprimanteHandler avant = SetChoixImprimanteHandler([pdf](QPrinter &p, const QString &) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    });
    form.Go();
    QTest::mouseClick(form.bPrint, Qt::LeftButton);
    SetChoixImprimanteHandler(avant);
    // QFileInfo reports size 0 for a file that does not exist, so this also proves that the file
    // was written.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

TEST_F(CadresFenetre, AClickOnAChildNodeTellsWhatItsHiveReceivedAndNothingStaysSelected)
{
    form.Go();
    QTreeWidgetItem *r2 = item({0, 1});
    TestBoxes::Answer(mrOk);
    const QRect rect = form.TV->visualItemRect(r2);
    QTest::mouseClick(form.TV->viewport(), Qt::LeftButton, {}, rect.center());
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Ruche(tte) R2:\r\r2 cadres de couvain ajoutés\r"
                             "Division:\rTransfert vers N3: 2CC, 1CP, reine dans une cellule royale"
                             "\rTransfert vers N4: 1CV,  "),
              TestBoxes::Shown()[0].texte);
    EXPECT_TRUE(form.TV->selectedItems().isEmpty());
    // A root tells nothing.
    QTest::mouseClick(form.TV->viewport(), Qt::LeftButton, {}, form.TV->visualItemRect(item({0})).center());
    EXPECT_EQ(1u, TestBoxes::Shown().size());
}

TEST_F(CadresFenetre, GoOnAReceiverStartsFromItsSourceColony)
{
    TCourantPourTests::Ruche(op.bois.Ruches.GetByName(QStringLiteral("R2")));
    form.Go();
    EXPECT_EQ(QStringLiteral("R1"), form.edSouches->text());
    TCourantPourTests::Ruche(nullptr);
    // Emptied by hand, because otherwise the R1 left by the first Go would hide whether the second
    // one wrote to the field.
    form.edSouches->clear();
    form.Go(); // nothing without a current hive
    EXPECT_TRUE(form.edSouches->text().isEmpty());
}

TEST_F(CadresFenetre, TypedLettersBecomeCapitalsAndACommaRedraws)
{
    form.Go();
    form.edSouches->clear();
    QTest::keyClicks(form.edSouches, QStringLiteral("r12"));
    EXPECT_EQ(QStringLiteral("R12"), form.edSouches->text());
    EXPECT_EQ(QString::fromUtf8(kArbreR1), Arbre()); // not redrawn yet
    QTest::keyClicks(form.edSouches, QStringLiteral(","));
    EXPECT_EQ(QStringLiteral("R12,"), form.edSouches->text());
    EXPECT_TRUE(Arbre().startsWith(QStringLiteral("? ? R12 (Bois) \n  C R12   R1  (Bois) 03/05/2026\n")));
}

TEST_F(CadresFenetre, EnterInTheSourceListRedrawsTheDiagram)
{
    form.Go();
    // setText sends no key events, so the tree stays on R1 until Return. Qt has separate codes for
    // the main Return key and the keypad's Enter, and both must redraw.
    form.edSouches->setText(QStringLiteral("R12"));
    EXPECT_EQ(QString::fromUtf8(kArbreR1), Arbre());
    QTest::keyClick(form.edSouches, Qt::Key_Return);
    EXPECT_TRUE(Arbre().startsWith(QStringLiteral("? ? R12 (Bois) \n  C R12   R1  (Bois) 03/05/2026\n")));
    form.edSouches->setText(QStringLiteral("R1"));
    QTest::keyClick(form.edSouches, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(QString::fromUtf8(kArbreR1), Arbre());
}

TEST_F(CadresFenetre, PlusNeedsTheHiveChooserAndTakesItsAnswer)
{
    EXPECT_FALSE(form.bSouches->isEnabled());
    QList<QChar> modes;
    QString reponse = QStringLiteral("R12");
    form.SetChoixRuches([&](QChar m) {
        modes << m;
        return reponse;
    });
    EXPECT_TRUE(form.bSouches->isEnabled());
    form.Go();
    QTest::mouseClick(form.bSouches, Qt::LeftButton);
    EXPECT_EQ(QList<QChar>{u'X'}, modes);
    EXPECT_EQ(QStringLiteral("R12,"), form.edSouches->text());
    EXPECT_EQ(7, form.Diagramme().slCad.size());
    // An underscore from the chooser leaves the list as it was, whereas the first answer, R12,
    // replaced R1 and gained a comma.
    reponse = QStringLiteral("_");
    QTest::mouseClick(form.bSouches, Qt::LeftButton);
    EXPECT_EQ(QStringLiteral("R12,"), form.edSouches->text());
}

} // namespace
