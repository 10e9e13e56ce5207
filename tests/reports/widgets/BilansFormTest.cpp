// The balances window: the pane and its pies, the synthesis pumped year after year and closed
// in the middle, the export as one RTF document, printing, and the equipment list edited and
// saved.
#include "../BilansFixture.h"
#include "FakeDesktop.h"
#include "FakeKeySender.h"
#include "TestBoxes.h"
#include "kwRichEdit.h"
#include "uCouleurs.h"
#include "uBilans.h"
#include "uDatesOutils.h"
#include "uDialoguesSysteme.h"
#include "uPompe.h"
#include "uRapportHote.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"

#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtCore/QTemporaryDir>
#include <QtGui/QTextDocument>
#include <QtPrintSupport/QPrinter>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

// Inside the fixture's namespace: its helpers are found first, and nothing of this file
// meets a neighbour compiled in the same unit.
namespace BilansFixture {
namespace {

class Hote : public THoteRapports {
public:
    bool OffreSauvegardeRuchers(const QString &) override
    {
        ++offres;
        return true;
    }
    void PanneauAJour() override { ++panneaux; }
    int offres = 0;
    int panneaux = 0;
};

struct FenetreBilans : testing::Test {
    QTemporaryDir dir;
    Hote hote;
    FakeDesktop bureau;
    FakeKeySender touches;
    std::unique_ptr<TBilansForm> f;

    void SetUp() override
    {
        Saison2025(dir.path());
        SetHoteRapports(&hote);
        f = std::make_unique<TBilansForm>();
    }
    void TearDown() override
    {
        f.reset();
        SetHoteRapports(nullptr);
        Pompe::SetTraitement(nullptr);
    }
    int Visibles()
    {
        int n = 0;
        for (QPieSeries *s : f->Series)
            n += s->isVisible() ? 1 : 0;
        return n;
    }
};

void DeuxSortes()
{
    Ecrit(QStringLiteral("Ruchers/2025/Bois/Actuel"), QStringLiteral("Bois"),
          {{QStringLiteral("A2"), {Recolte(PackedOf(20, 6, 2025), Kg(8, 4), kLavande)}, 0x00FF00},
           {QStringLiteral("A1"), {Recolte(PackedOf(12, 5, 2025), Kg(10), kAcacia, 800)}, 0x0000FF}});
    Ecrit(QStringLiteral("Ruchers/2025/Haut/Actuel"), QStringLiteral("Haut"),
          {{QStringLiteral("H1"), {Recolte(PackedOf(2, 6, 2025), Kg(4), kAcacia)}}});
}

TEST_F(FenetreBilans, TheHarvestShowsItsPaneThenItsPiesOneAtATime)
{
    DeuxSortes();
    ASSERT_TRUE(f->Go(25));
    EXPECT_EQ(QStringLiteral("Miellerie du Val - Récolte en 2025"), f->windowTitle());
    EXPECT_TRUE(f->Re->isVisible());
    EXPECT_TRUE(f->Re->toPlainText().contains(QStringLiteral("Récolte totale:")));
    EXPECT_FALSE(f->Chart1->isVisible());
    ASSERT_TRUE(f->bHisto->isVisible());
    ASSERT_TRUE(f->bHisto->isEnabled());
    QCoreApplication::processEvents(); // the tool bar lays its widgets out when asked
    EXPECT_FALSE(f->bAn->isVisible()) << "the year filter is the supers history's";
    f->bHisto->click();
    EXPECT_TRUE(f->Chart1->isVisible());
    EXPECT_FALSE(f->Re->isVisible());
    EXPECT_FALSE(f->bExp->isEnabled());
    // Two kinds: the kinds' pie first, alone.
    EXPECT_EQ(1, Visibles());
    EXPECT_TRUE(f->Series[0]->isVisible());
    EXPECT_EQ(2, f->Series[0]->count());
    // The popup lists the apiaries, the last one first; an item shows its pie.
    ASSERT_EQ(2, f->puHisto->actions().size());
    EXPECT_EQ(QStringLiteral("Haut"), f->puHisto->actions()[0]->text());
    // Each item carries the marking colour of its year.
    EXPECT_EQ(BgrToColor(CouleurAnnee(25)).rgb(), f->puHisto->actions()[0]->icon().pixmap(12, 12).toImage().pixel(6, 6));
    f->puHisto->actions()[1]->trigger();
    EXPECT_EQ(1, Visibles());
    EXPECT_TRUE(f->Series[1]->isVisible());
    EXPECT_EQ(QStringLiteral("Rucher Bois:  (2025) :18kg"), f->Chart1->chart()->title());
    EXPECT_EQ(BgrToColor(0x0000FF), f->Series[1]->slices()[1]->brush().color());
    f->bHisto->click();
    EXPECT_TRUE(f->Re->isVisible());
    EXPECT_TRUE(f->bExp->isEnabled());
}

// A closed balance keeps nothing of what it showed (its pane, its viewer, its pies): the memory
// goes back, and the next opening builds the balance again.
TEST_F(FenetreBilans, AClosedBalanceKeepsNothingOfWhatItShowedAndOpensAgainWhole)
{
    DeuxSortes();
    ASSERT_TRUE(f->Go(25));
    ASSERT_EQ(2, f->Series[0]->count());
    f->close();
    EXPECT_TRUE(f->Re->document()->isEmpty());
    EXPECT_TRUE(f->HV->document()->isEmpty());
    for (QPieSeries *s : f->Series)
        EXPECT_EQ(0, s->count()) << s->name().toStdString();
    EXPECT_TRUE(f->Chart1->chart()->series().isEmpty());
    ASSERT_TRUE(f->Go(25));
    EXPECT_TRUE(f->Re->toPlainText().contains(QStringLiteral("Récolte totale:")));
    EXPECT_EQ(2, f->Series[0]->count());
}

TEST_F(FenetreBilans, TheExportIsOneRtfDocumentWithThePaneAndEachPie)
{
    ApiaryFile::Ruche r1, t1, g1, n1;
    r1.nom = QStringLiteral("R1");
    t1.nom = QStringLiteral("T1");
    t1.typ = 'T';
    g1.nom = QStringLiteral("G1");
    g1.typ = 'G';
    n1.nom = QStringLiteral("N1");
    n1.typ = 'N';
    Ecrit(QStringLiteral("Ruchers/2025/Bois/Actuel"), QStringLiteral("Bois"), {}, 17, 0, 0, {t1, r1, n1, g1});
    ASSERT_TRUE(f->Go(qbRepartition));
    const int lignes = f->Re->document()->blockCount();
    f->bExp->click();
    ASSERT_EQ(1, bureau.opened.size());
    const QByteArray rtf = Lit(bureau.opened[0].toLocalFile());
    EXPECT_TRUE(rtf.startsWith("{\\rtf"));
    EXPECT_TRUE(rtf.contains("Diagrammes de r\\'e9partition"));
    EXPECT_TRUE(rtf.contains("Bilan total:"));
    EXPECT_EQ(5, rtf.count("\\pngblip"));
    // Each picture is a PNG.
    const qsizetype p = rtf.indexOf("\\pngblip");
    const qsizetype debut = rtf.indexOf('\n', p) + 1;
    EXPECT_EQ(QByteArray("89504e47"), rtf.mid(debut, 8));
    EXPECT_TRUE(touches.events.isEmpty());
    EXPECT_EQ(0, touches.foregroundAsked);
    // The pane shows what it showed.
    EXPECT_EQ(lignes, f->Re->document()->blockCount());

    // No program to open it: the user is told where the document is.
    bureau.accept = false;
    TestBoxes::Answer(mrOk);
    f->bExp->click();
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Impossible d'ouvrir le document\r") + QDir::toNativeSeparators(bureau.opened.last().toLocalFile()),
              TestBoxes::Shown()[0].texte);
    EXPECT_TRUE(QFileInfo::exists(bureau.opened.last().toLocalFile()));
}

// The PNG files of an RTF document's pictures, in their order.
std::vector<QByteArray> Pngs(const QByteArray &rtf)
{
    std::vector<QByteArray> r;
    for (qsizetype p = rtf.indexOf("\\pngblip"); p >= 0; p = rtf.indexOf("\\pngblip", p + 1)) {
        const qsizetype debut = rtf.indexOf('\n', p) + 1;
        r.push_back(QByteArray::fromHex(rtf.mid(debut, rtf.indexOf('}', debut) - debut).replace('\n', QByteArray())));
    }
    return r;
}

// The pictures of an RTF document, in their order.
std::vector<QImage> Images(const QByteArray &rtf)
{
    std::vector<QImage> r;
    for (const QByteArray &png : Pngs(rtf))
        r.push_back(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32));
    return r;
}

TEST_F(FenetreBilans, EachExportedPieIsTheOneTheScreenShows)
{
    // Two kinds (the kinds' pie first), Bois with two hives, Haut with one: a pie of one slice.
    DeuxSortes();
    ASSERT_TRUE(f->Go(25));
    f->Chart1->setFixedSize(640, 420);
    f->bHisto->click();
    ASSERT_TRUE(f->Chart1->isVisible());
    const QStringList titres = {QStringLiteral("Miel total en 2025 (22kg)"), QStringLiteral("Rucher Bois:  (2025) :18kg"),
                                QStringLiteral("Rucher Haut:  (2025) :4kg")};
    std::vector<QImage> ecran;
    for (int s = 0; s < 3; ++s) {
        f->showSerie(s);
        QCoreApplication::processEvents(); // the chart on screen lays itself out when its events come
        ASSERT_EQ(titres[s], f->Chart1->chart()->title());
        ecran.push_back(f->Chart1->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
    f->bHisto->click();
    ASSERT_FALSE(f->Chart1->isVisible());
    f->bExp->click();
    ASSERT_EQ(1, bureau.opened.size());
    const std::vector<QImage> exportees = Images(Lit(bureau.opened[0].toLocalFile()));
    ASSERT_EQ(3u, exportees.size());
    for (int s = 0; s < 3; ++s)
        EXPECT_TRUE(exportees[std::size_t(s)] == ecran[std::size_t(s)]) << titres[s].toStdString();
    EXPECT_FALSE(exportees[1] == exportees[2]);
}

// The legend beside a pie names that pie's slices and nothing else, also once the balance was
// opened again in the same window.
TEST_F(FenetreBilans, TheLegendNamesTheSlicesOfThePieShownOnly)
{
    DeuxSortes();
    const auto legende = [this] {
        QStringList l;
        for (QLegendMarker *m : f->Chart1->chart()->legend()->markers())
            l << m->label();
        return l;
    };
    const QList<QStringList> tranches = {{QStringLiteral("acacia (14kg)"), QStringLiteral("lavande (8kg)")},
                                         {QStringLiteral("A2 (8kg)"), QStringLiteral("A1 (10kg)")},
                                         {QStringLiteral("H1 (4kg)")}};
    for (int fois = 0; fois < 2; ++fois) {
        SCOPED_TRACE(fois);
        ASSERT_TRUE(f->Go(25));
        f->bHisto->click();
        for (int s = 0; s < 3; ++s) {
            f->showSerie(s);
            EXPECT_EQ(tranches[s], legende()) << s;
        }
        f->bHisto->click();
    }
}

TEST_F(FenetreBilans, AnEmptySeriesIsNoPictureOfTheExport)
{
    // Hives only: the other kinds' pies are empty.
    ApiaryFile::Ruche r1, r2;
    r1.nom = QStringLiteral("R1");
    r2.nom = QStringLiteral("R2");
    Ecrit(QStringLiteral("Ruchers/2025/Bois/Actuel"), QStringLiteral("Bois"), {}, 17, 0, 0, {r1, r2});
    ASSERT_TRUE(f->Go(qbRepartition));
    f->bExp->click();
    ASSERT_EQ(1, bureau.opened.size());
    EXPECT_EQ(2u, Images(Lit(bureau.opened[0].toLocalFile())).size());
}

// A pie is flat colours: its PNG is compressed, well under a byte a pixel (stored as they are,
// the pixels took three, and a balance of fifty apiaries wrote 30 MB of pictures).
TEST_F(FenetreBilans, TheExportsPicturesAreCompressed)
{
    DeuxSortes();
    ASSERT_TRUE(f->Go(25));
    const std::vector<QByteArray> pngs = Pngs(f->DocumentExporte());
    ASSERT_EQ(3u, pngs.size());
    for (const QByteArray &png : pngs) {
        const QImage image = QImage::fromData(png, "PNG");
        ASSERT_FALSE(image.isNull());
        EXPECT_LT(png.size(), qsizetype(image.width()) * image.height() / 4);
    }
}

TEST_F(FenetreBilans, ClosingDuringTheTenYearSynthesisEndsItCleanly)
{
    for (int an = 2016; an <= 2025; ++an)
        Ecrit(QStringLiteral("Ruchers/%1/Bois/Actuel").arg(an), QStringLiteral("Bois"),
              {{QStringLiteral("A1"), {Recolte(PackedOf(12, 5, an), Kg(an - 2000))}}});
    int pompes = 0;
    bool occupe = true;
    Pompe::SetTraitement([&] {
        occupe = occupe && Pompe::Occupe();
        if (++pompes == 3)
            f->close();
    });
    EXPECT_FALSE(f->Go(qbSyntheseToutes));
    EXPECT_EQ(3, pompes);
    EXPECT_TRUE(occupe);
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(f->EnCours());
    EXPECT_FALSE(Pompe::Occupe());
    // The window serves again.
    Pompe::SetTraitement([&] { ++pompes; });
    ASSERT_TRUE(f->Go(qbSyntheseToutes));
    EXPECT_EQ(13, pompes);
    EXPECT_TRUE(f->HV->isVisible());
    EXPECT_TRUE(f->Bilan().swb->Text().contains(QStringLiteral("Synthèse de la récolte en 2016 pour 1 rucher sur 1")))
        << f->Bilan().swb->Text().toStdString();
    EXPECT_TRUE(f->HV->toPlainText().contains(QStringLiteral("2016")));
    EXPECT_EQ(QStringLiteral("Synthèse récoltes depuis 2016"), f->windowTitle());
    EXPECT_FALSE(f->bCopy->isEnabled());
}

// The page of the ten-year synthesis grows by each year as it is read, each year's part added
// to what the viewer shows and never the whole page laid out again, and what it shows in the
// end is the page.
TEST_F(FenetreBilans, TheTenYearSynthesisGrowsByAYearAtEachStepAndIsNeverLaidOutAgain)
{
    for (int an = 2016; an <= 2025; ++an)
        for (const QString &rucher : {QStringLiteral("Bois"), QStringLiteral("Haut")})
            Ecrit(QStringLiteral("Ruchers/%1/%2/Actuel").arg(an).arg(rucher), rucher,
                  {{QStringLiteral("A1"), {Recolte(PackedOf(12, 5, an), Kg(an - 2000))}},
                   {QStringLiteral("A2"), {Recolte(PackedOf(20, 6, an), Kg(3), kAcacia, 40)}}});
    QTextDocument *doc = f->HV->document();
    QStringList vues;
    // Once the first year is shown, nothing of the page is taken away.
    int retraits = 0;
    QObject::connect(doc, &QTextDocument::contentsChange, [&](int, int enleves, int) {
        if (!vues.isEmpty() && enleves > 0)
            ++retraits;
    });
    Pompe::SetTraitement([&] { vues << doc->toPlainText(); });
    ASSERT_TRUE(f->Go(qbSyntheseToutes));
    ASSERT_EQ(10, vues.size());
    for (int k = 0; k < vues.size(); ++k) {
        SCOPED_TRACE(k);
        // Newest year first.
        EXPECT_EQ(k + 1, vues[k].count(QStringLiteral("Synthèse de la récolte en ")));
        EXPECT_TRUE(vues[k].contains(QStringLiteral("Synthèse de la récolte en %1 pour 2 ruchers sur 2").arg(2025 - k)));
        if (k > 0) {
            EXPECT_TRUE(vues[k].startsWith(vues[k - 1]));
        }
    }
    EXPECT_EQ(0, retraits);
    QTextDocument page;
    page.setHtml(f->Bilan().swb->Text());
    EXPECT_EQ(page.toPlainText(), doc->toPlainText());
}

// The export writes the pane's lines and its title into the document it makes: the pane stays
// where the user had scrolled it, its caret where it was.
TEST_F(FenetreBilans, TheExportLeavesThePaneWhereTheUserHadIt)
{
    std::vector<Ruche> ruches;
    for (int i = 1; i <= 60; ++i)
        ruches.push_back({QStringLiteral("A%1").arg(i), {Recolte(PackedOf(12, 5, 2025), Kg(i), i % 2 ? kAcacia : kLavande, 30)}});
    for (const QString &rucher : {QStringLiteral("Bois"), QStringLiteral("Haut"), QStringLiteral("Pre")})
        Ecrit(QStringLiteral("Ruchers/2025/%1/Actuel").arg(rucher), rucher, ruches);
    f->resize(500, 300);
    ASSERT_TRUE(f->Go(25));
    QCoreApplication::processEvents();
    QScrollBar *v = f->Re->verticalScrollBar();
    ASSERT_GT(v->maximum(), 0) << "the pane must be longer than it shows";
    for (int y : {v->maximum() / 2, 0}) {
        SCOPED_TRACE(y);
        v->setValue(y);
        QTextCursor c = f->Re->cursorForPosition(QPoint(5, 5));
        f->Re->setTextCursor(c);
        v->setValue(y);
        const int caret = f->Re->textCursor().position();
        const QString texte = f->Re->toPlainText();
        EXPECT_TRUE(f->DocumentExporte().contains("Diagrammes de r\\'e9partition"));
        QCoreApplication::processEvents();
        EXPECT_EQ(y, v->value());
        EXPECT_EQ(caret, f->Re->textCursor().position());
        EXPECT_EQ(texte, f->Re->toPlainText());
    }
}

TEST_F(FenetreBilans, PrintingGoesToThePrinterChosen)
{
    DeuxSortes();
    const QString pdf = dir.path() + QStringLiteral("/bilan.pdf");
    int dialogues = 0;
    const ChoixImprimanteHandler avant = SetChoixImprimanteHandler([&](QPrinter &p, const QString &) {
        ++dialogues;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    });
    ASSERT_TRUE(f->Go(25));
    f->bPrint->click();
    SetChoixImprimanteHandler(avant);
    EXPECT_EQ(1, dialogues);
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

TEST_F(FenetreBilans, TheEquipmentListIsEditedAndSavedWhole)
{
    const QString nf = DossierDonnees + QStringLiteral("Atelier/Materiel.txt");
    const QByteArray octets = Ansi(QString::fromUtf8("Matériel\tNombre\r\nau 1/12\r\nRuches\t12\tà peindre\r\n"));
    EcritTexte(nf, octets);
    ASSERT_TRUE(f->Go(qbMateriel));
    EXPECT_EQ(QStringLiteral("Matériels"), f->windowTitle());
    EXPECT_TRUE(f->bSave->isEnabled());
    EXPECT_EQ(nf, f->bSave->toolTip());
    EXPECT_FALSE(f->Modified());
    // Shown in the pane's text colour, not the silver of an empty pane.
    const QTextCharFormat vu = f->Re->document()->begin().begin().fragment().charFormat();
    EXPECT_EQ(QColor(Qt::black), vu.hasProperty(QTextFormat::ForegroundBrush) ? vu.foreground().color()
                                                                              : f->Re->palette().color(QPalette::Text));
    // Saved unchanged: the same bytes.
    f->bSave->click();
    EXPECT_EQ(octets, Lit(nf));

    QTextCursor c(f->Re->document());
    c.movePosition(QTextCursor::End);
    f->Re->setTextCursor(c);
    f->Re->setFocus();
    QTest::keyClick(f->Re, Qt::Key_Return);
    QTest::keyClicks(f->Re, QStringLiteral("Toits\t4\tposes le 12/05/2024 sur R12"));
    EXPECT_TRUE(f->Modified());
    f->bSave->click();
    EXPECT_FALSE(f->Modified());
    EXPECT_EQ(Ansi(QString::fromUtf8("Matériel\tNombre\r\nau 1/12\r\nRuches\t12\tà peindre\r\n"
                                     "Toits\t4\tposes le 12/05/2024 sur R12\r\n")),
              Lit(nf));

    // A paste is a change too; closing asks, and No keeps the file.
    f->Re->insertPlainText(QStringLiteral("\r\nCadres\t40"));
    EXPECT_TRUE(f->Modified());
    TestBoxes::Answer(mrNon);
    f->close();
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Sauver les modifications du matériel ?"), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(ibOuiNon, TestBoxes::Shown()[0].genre);
    EXPECT_FALSE(Lit(nf).contains("Cadres"));
    EXPECT_EQ(1, hote.panneaux);

    // "Initialiser": counts to 0, the text modified.
    ASSERT_TRUE(f->Go(qbMateriel, QStringLiteral("Reset")));
    EXPECT_TRUE(f->Modified());
    EXPECT_TRUE(f->Re->toPlainText().contains(QString::fromUtf8("Ruches\t0\tà peindre")));
    TestBoxes::Answer(mrOui);
    f->close();
    EXPECT_TRUE(Lit(nf).contains("Ruches\t0\t"));
}

TEST_F(FenetreBilans, AnotherBalanceAsksBeforeTakingThePlaceOfEditedEquipment)
{
    const QString nf = DossierDonnees + QStringLiteral("Atelier/Materiel.txt");
    EcritTexte(nf, Ansi(QString::fromUtf8("Matériel\tNombre\r\nau 1/12\r\n")));
    DeuxSortes();
    auto edite = [this](const QString &ligne) {
        ASSERT_TRUE(f->Go(qbMateriel));
        f->Re->insertPlainText(ligne);
        ASSERT_TRUE(f->Modified());
    };
    edite(QStringLiteral("\r\nCadres\t40"));
    TestBoxes::Answer(mrOui);
    ASSERT_TRUE(f->Go(25));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Sauver les modifications du matériel ?"), TestBoxes::Shown()[0].texte);
    EXPECT_TRUE(Lit(nf).contains("Cadres\t40"));
    EXPECT_TRUE(f->Re->toPlainText().contains(QStringLiteral("Récolte totale:")));

    edite(QStringLiteral("\r\nToits\t4"));
    TestBoxes::Answer(mrNon);
    ASSERT_TRUE(f->Go(qbHausses));
    EXPECT_FALSE(Lit(nf).contains("Toits"));

    // A save that fails keeps the edits on screen.
    edite(QStringLiteral("\r\nGrilles\t3"));
    QFile::remove(nf);
    ASSERT_TRUE(QDir().mkpath(nf));
    TestBoxes::Answer(mrOui);
    TestBoxes::Answer(mrNon);
    EXPECT_FALSE(f->Go(25));
    EXPECT_TRUE(f->Modified());
    EXPECT_TRUE(f->Re->toPlainText().contains(QStringLiteral("Grilles")));
    EXPECT_TRUE(TestBoxes::Shown().back().texte.startsWith(QStringLiteral("Quelques difficultés pour écrire le fichier :\r")));

    // The question closed without an answer: the edits stay on screen, in its place.
    TestBoxes::Answer(mrFerme);
    EXPECT_FALSE(f->Go(25));
    EXPECT_EQ(QStringLiteral("Sauver les modifications du matériel ?"), TestBoxes::Shown().back().texte);
    EXPECT_TRUE(f->Modified());
    EXPECT_TRUE(f->Re->toPlainText().contains(QStringLiteral("Grilles")));
    EXPECT_EQ(0, TestBoxes::Pending());
}

TEST_F(FenetreBilans, EachBalanceSizesTheWindowAndShowsOnlyItsButtons)
{
    EcritTexte(DossierDonnees + QStringLiteral("Atelier/Materiel.txt"), Ansi(QStringLiteral("Matériel\r\n\r\n")));
    ASSERT_TRUE(f->Go(qbMateriel));
    const int avant = f->height();
    const QRect ecran = f->screen()->availableGeometry();
    EXPECT_LE(f->frameGeometry().bottom(), ecran.bottom());

    // One short year: the window shrinks to its table, and stays on the screen.
    ASSERT_TRUE(f->Go(qbSyntheseAnnee));
    EXPECT_LT(f->height(), avant);
    EXPECT_LE(f->frameGeometry().bottom(), ecran.bottom());
    ASSERT_TRUE(f->Go(qbMateriel));
    EXPECT_EQ(avant, f->height());
    EXPECT_TRUE(f->bSave->isVisible());
    EXPECT_FALSE(f->bHisto->isVisible());
    EXPECT_FALSE(f->bAn->isVisible());
    ASSERT_TRUE(f->Go(qbHistoHausses));
    QCoreApplication::processEvents(); // the tool bar lays its widgets out when asked
    EXPECT_TRUE(f->bAn->isVisible());
    ASSERT_EQ(6, f->puAn->actions().size());
    EXPECT_EQ(QStringLiteral("2024"), f->puAn->actions()[2]->text());
    EXPECT_EQ(BgrToColor(CouleurAnnee(24)).rgb(), f->puAn->actions()[2]->icon().pixmap(12, 12).toImage().pixel(6, 6));
}

} // namespace
} // namespace BilansFixture
