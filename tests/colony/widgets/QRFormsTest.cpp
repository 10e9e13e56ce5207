// The QR windows: the phone link window (its link, its code as painted, the hive choice) and the
// label window (its text, its code as painted, copy, export through the desktop, print to PDF).
#include "FakeDesktop.h"
#include "FakeHoteRucher.h"
#include "FakeNetState.h"
#include "LectureQR.h"
#include "TestBoxes.h"
#include "uApiBox.h"
#include "uApiTypes.h"
#include "uDialoguesSysteme.h"
#include "uOBoxVue.h"
#include "uPrepVis.h"
#include "uQRCode.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uVueQR.h"
#include "kwRichEdit.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtPrintSupport/QPrinter>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Tests two QR windows on small apiaries built hive by hive with this helper. The link window is
// opened by Prepare, which may refuse, and rebuilds its link and code as the address or the hives
// change. The label window is opened by go, with 0 for one hive or 1 for every hive, and its code
// then leaves by clipboard, document or printer. In both, the code is mostly checked by reading
// the final picture back with LitQR, so encoding and painting are tested together.
TFigure *ruche(TOBox &box, const QString &nom)
{
    TFigure *f = box.NouvelleFigure();
    f->NomR = nom;
    f->cTyp = 'R';
    // Filed once it has its name: the export test expects N3, R1, R2 although R1 was added first.
    box.Ruches.PlaceEnOrdre(f);
    return f;
}

// What the control shows, read back by zxing.
QString luSurEcran(QWidget *w)
{
    // grab renders the widget as it paints itself, so a fault in scaling or margin shows here even
    // when the modules are right.
    return LitQR(w->grab().toImage()).texte;
}

// ---------------------------------------------------------------- the link window

struct LienFenetre : testing::Test {
    FakeNetState reseau{true};
    FakeHoteRucher hote;
    TOBox box;
    // Declared after the network, the host and the apiary, so it is destroyed before them.
    TprepVisForm form;
    // The answer of the hive choice: names split by commas, "_" for a cancelled choice, empty for
    // none ticked. The callback reads it when called, so a test can change it after prepare().
    QString reponseChoix = QStringLiteral("R1,R12,N3");
    int choix = 0;

    void SetUp() override
    {
        box.Nom = QStringLiteral("Les Prés");
        for (const char *n : {"R1", "R12", "N3"})
            ruche(box, QString::fromLatin1(n));
    }
    bool prepare()
    {
        return form.Prepare(box, QStringLiteral("a@b.fr"), [this] {
            ++choix;
            return reponseChoix;
        });
    }
    // The link up to the address. The apiary's name is percent-encoded as UTF-8: the space of "Les
    // Prés" gives %20 and its é gives %C3%A9.
    QString debut() const { return SiteEditeur + QStringLiteral("Melvafon.php?o=7&r=Les%20Pr%C3%A9s&m="); }
};

TEST_F(LienFenetre, OpensWithEveryHiveAndTheBeekeepersAddressAndItsCodeReadsBack)
{
    ASSERT_TRUE(prepare());
    EXPECT_EQ(QStringLiteral("     Lancer \"Melvafon\" sur le  téléphone"), form.windowTitle());
    EXPECT_EQ(QStringLiteral("a@b.fr"), form.edeMail->text());
    const QString lien = form.Lien();
    EXPECT_TRUE(lien.startsWith(debut() + QStringLiteral("a%40b.fr&u="))) << lien.toStdString();
    // section keeps what follows "&u=", so a name found earlier in the link does not count.
    for (const char *n : {"R1", "R12", "N3"})
        EXPECT_TRUE(lien.section(QStringLiteral("&u="), 1).contains(QLatin1String(n))) << lien.toStdString();
    EXPECT_TRUE(form.bRuches->isEnabled());
    EXPECT_EQ(QStringList{QStringLiteral("Avec le téléphone, scanner ce qr-code pour obtenir un lien actualisé")}, hote.statuts);
    // 4 modules of quiet zone.
    EXPECT_EQ(0, (form.Code().cote - 8 - 17) % 4);
    EXPECT_EQ(lien, luSurEcran(form.img));
    // Closing the window must also clear the hint it had put in the status line.
    form.reject();
    EXPECT_EQ(QString(), hote.statuts.last());
}

TEST_F(LienFenetre, TheChosenHivesGoIntoTheLinkAndTheCaption)
{
    ASSERT_TRUE(prepare());
    QTest::mouseClick(form.bRuches, Qt::LeftButton);
    EXPECT_EQ(1, choix);
    // The link joins the names with no separator, while the caption below keeps the commas of the
    // answer.
    EXPECT_EQ(debut() + QStringLiteral("a%40b.fr&u=R1R12N3"), form.Lien());
    EXPECT_EQ(QStringLiteral("Vister R1,R12,N3 avec Melvafon"), form.windowTitle());
    EXPECT_EQ(form.Lien(), luSurEcran(form.img));
    // Cancelled: nothing changes.
    reponseChoix = QStringLiteral("_");
    QTest::mouseClick(form.bRuches, Qt::LeftButton);
    EXPECT_EQ(debut() + QStringLiteral("a%40b.fr&u=R1R12N3"), form.Lien());
    // None ticked: no hive part.
    reponseChoix = QString();
    QTest::mouseClick(form.bRuches, Qt::LeftButton);
    EXPECT_EQ(debut() + QStringLiteral("a%40b.fr"), form.Lien());
}

TEST_F(LienFenetre, HivesDesignatedOnSiteLeaveTheHivesOutAndDisableTheirButton)
{
    ASSERT_TRUE(prepare());
    // click() emits clicked as the user's mouse would; setChecked would not.
    form.cbRuches->click();
    EXPECT_TRUE(form.cbRuches->isChecked());
    EXPECT_FALSE(form.bRuches->isEnabled());
    EXPECT_EQ(debut() + QStringLiteral("a%40b.fr"), form.Lien());
    EXPECT_EQ(form.Lien(), luSurEcran(form.img));
    // Unticking brings the hives back into the link without asking for them again.
    form.cbRuches->click();
    EXPECT_TRUE(form.bRuches->isEnabled());
    EXPECT_TRUE(form.Lien().contains(QStringLiteral("&u=")));
}

TEST_F(LienFenetre, EachKeyInTheAddressRedrawsTheCode)
{
    ASSERT_TRUE(prepare());
    // With the hives left out, the link ends with the address and can be compared whole after each
    // key.
    form.cbRuches->click();
    form.edeMail->clear();
    // The & is the case that matters: left as it is, it would start a new parameter in the link,
    // so it must become %26.
    const QString tape = QStringLiteral("x&y@b");
    const QString attendus[] = {QStringLiteral("x"), QStringLiteral("x%26"), QStringLiteral("x%26y"), QStringLiteral("x%26y%40"),
                                QStringLiteral("x%26y%40b")};
    // A copy of the modules, to be compared with those drawn after the next key.
    std::vector<bool> avant = form.Code().noirs;
    for (int i = 0; i < tape.size(); ++i) {
        QTest::keyClick(form.edeMail, tape[i].toLatin1());
        EXPECT_EQ(debut() + attendus[i], form.Lien());
        EXPECT_NE(avant, form.Code().noirs) << i;
        avant = form.Code().noirs;
        EXPECT_EQ(form.Lien(), luSurEcran(form.img)) << i;
    }
}

TEST_F(LienFenetre, AnEmptyApiaryOrNoInternetOpensNothing)
{
    TOBox vide;
    vide.Nom = QStringLiteral("Vide");
    TestBoxes::Answer(mrOk);
    TestBoxes::Answer(mrOk);
    // The network is still up here, so the refusal can only come from the empty apiary. The second
    // call has hives but no network.
    EXPECT_FALSE(form.Prepare(vide, QStringLiteral("a@b.fr"), nullptr));
    reseau.isUp = false;
    EXPECT_FALSE(prepare());
    ASSERT_EQ(2u, TestBoxes::Shown().size());
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.contains(QStringLiteral("\"Vide\" est vide.")));
    EXPECT_EQ(QStringLiteral("Pas d'accès à internet actuellement.\r\rImpossible de continuer"), TestBoxes::Shown()[1].texte);
    EXPECT_TRUE(hote.statuts.isEmpty());
}

// ---------------------------------------------------------------- the label window

struct EtiquetteFenetre : testing::Test {
    TOBox box;
    TFigure *r1 = nullptr;
    TqrForm form;
    // Must last as long as the test, as its folder is removed when it is destroyed.
    QTemporaryDir cache;
    QByteArray cacheAvant = qgetenv("XDG_CACHE_HOME");

    void SetUp() override
    {
        // The export's temporary file lands in this test's own folder.
        qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
        box.Nom = QStringLiteral("Bois");
        r1 = ruche(box, QStringLiteral("R1"));
        // The three hives cover the partition wordings: R2 has the left one only, N3 the right one
        // only, R1 both.
        ruche(box, QStringLiteral("R2"))->PropRuche[ppPartitionG] = 4;
        ruche(box, QStringLiteral("N3"))->PropRuche[ppPartitionD] = 9;
        r1->PropRuche[ppPartitionG] = 3;
        r1->PropRuche[ppPartitionD] = 7;
    }
    void TearDown() override
    {
        // qgetenv gives an empty array for a variable that was not set, so an empty value is put
        // back by unsetting it.
        if (cacheAvant.isEmpty())
            qunsetenv("XDG_CACHE_HOME");
        else
            qputenv("XDG_CACHE_HOME", cacheAvant);
    }

    // The text of the exported file, or an empty string unless exactly one document was opened and
    // can be read.
    QString document(const FakeDesktop &desktop)
    {
        if (desktop.opened.size() != 1)
            return QString();
        QFile f(desktop.opened[0].toLocalFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
};

TEST_F(EtiquetteFenetre, OneHivesLabelFollowsTheOptionsAndTheMarginAndIsPaintedReadably)
{
    form.go(0, box, r1);
    EXPECT_EQ(QStringLiteral("Etiquettes QRCode"), form.windowTitle());
    EXPECT_EQ(QStringLiteral("Exporter le code de R1"), form.bExport->text());
    EXPECT_EQ(QStringLiteral(" Infos colonie R1 "), form.gb->title());
    EXPECT_TRUE(form.bCopy->isVisible());
    EXPECT_EQ(QStringLiteral("R1:"), form.re->GetText());
    EXPECT_EQ(QStringLiteral("R1:"), luSurEcran(form.pbxCode));
    // The smallest QR code has 21 modules a side; the margin at opening adds one on each side,
    // giving 23.
    EXPECT_EQ(21 + 2, form.Code().cote);
    form.cbPartit->click();
    EXPECT_EQ(QStringLiteral("R1:\r\nPartition en position 3 et 7"), form.re->GetText());
    EXPECT_EQ(QStringLiteral("R1:\r\nPartition en position 3 et 7"), luSurEcran(form.pbxCode));
    // 33 bytes need version 3 (29 modules) at level L.
    form.edMarge->setText(QStringLiteral("x"));
    // A margin that is not a number counts as four modules a side: 29 + 8 = 37. A zero is taken as
    // given and leaves 29.
    EXPECT_EQ(29 + 8, form.Code().cote);
    form.edMarge->setText(QStringLiteral("0"));
    EXPECT_EQ(29, form.Code().cote);
    // Typed into the pane, held by the code.
    form.re->setPlainText(QStringLiteral("Cœur 5 €"));
    // œ and € are both outside Latin-1, so reading them back shows that the encoding keeps such
    // characters.
    EXPECT_EQ(QStringLiteral("Cœur 5 €"), luSurEcran(form.pbxCode));
    // The picture fills the narrower side from the top-left corner.
    form.pbxCode->resize(200, 300);
    EXPECT_EQ(QRect(0, 0, 200, 200), form.pbxCode->Cible());
    form.pbxCode->resize(300, 150);
    EXPECT_EQ(QRect(0, 0, 150, 150), form.pbxCode->Cible());
}

TEST_F(EtiquetteFenetre, EveryCheckBoxGetsItsFullHeightInBothModes)
{
    for (std::uint8_t quoi : {std::uint8_t(0), std::uint8_t(1)}) {
        // Given a small size first, the window has to grow by itself if its boxes need more room.
        form.resize(305, 320);
        form.go(quoi, box, r1);
        // Lets the pending layout run before heights are read.
        QCoreApplication::processEvents();
        for (QCheckBox *c : {form.cbReine, form.cbLastVisDate, form.cbNour, form.cbTrait, form.cbVar, form.cbPartit})
            EXPECT_GE(c->height(), c->sizeHint().height()) << int(quoi) << ' ' << c->text().toStdString();
        EXPECT_GE(form.width(), 305);
        EXPECT_GE(form.height(), 320);
    }
}

// One hive's label window is 558 pixels wide, every hive's 308; in both every control shown
// is whole and in the window.
TEST_F(EtiquetteFenetre, EachModeOpensAtItsWidthWithEveryControlWhole)
{
    for (const auto &[quoi, largeur] : {std::pair{std::uint8_t(0), 558}, std::pair{std::uint8_t(1), 308}}) {
        SCOPED_TRACE(int(quoi));
        form.go(quoi, box, r1);
        QCoreApplication::processEvents();
        EXPECT_EQ(form.width(), largeur);
        for (QWidget *w : form.findChildren<QWidget *>()) {
            // Only direct children are measured: a deeper widget's geometry is relative to its own
            // parent and cannot be compared with the form's rectangle.
            if (!w->isVisible() || w->parentWidget() != &form)
                continue;
            // A widget without a minimum hint reports -1 and passes.
            EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString();
            EXPECT_TRUE(form.rect().contains(w->geometry())) << w->objectName().toStdString();
        }
        form.hide();
    }
}

TEST_F(EtiquetteFenetre, ACodeThatCannotBeMadeShowsAWhiteBoxWithItsMessage)
{
    form.go(0, box, r1);
    // Lower-case letters force byte mode, where the largest QR code holds 2953 bytes at level L;
    // 3000 cannot fit.
    form.re->setPlainText(QString(3000, QLatin1Char('a')));
    EXPECT_TRUE(form.Code().vide());
    EXPECT_TRUE(form.Code().erreur.startsWith(QStringLiteral("Texte trop long pour un QR code")));
    form.pbxCode->resize(150, 150);
    const QImage vu = form.pbxCode->grab().toImage();
    // Two opposite corners of the 150-pixel box are sampled, away from the message.
    EXPECT_EQ(qRgb(255, 255, 255), vu.pixel(2, 2));
    EXPECT_EQ(qRgb(255, 255, 255), vu.pixel(147, 147));
    form.re->clear();
    EXPECT_TRUE(form.Code().vide());
    // An empty text also gives an empty code, but it is no error and leaves no message.
    EXPECT_TRUE(form.Code().erreur.isEmpty());
    // Nothing to copy, print or export.
    FakeDesktop desktop;
    // No answer is queued: both calls must return without showing a box.
    form.bCopyClick();
    form.bPrintClick();
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

TEST_F(EtiquetteFenetre, CopyPutsTheCodeAt25PixelsAModuleOnTheClipboard)
{
    // Emptied first, so the image read below can only come from this copy.
    QGuiApplication::clipboard()->clear();
    form.go(0, box, r1);
    form.cBoxScale->setCurrentIndex(3); // "2.5"
    QTest::mouseClick(form.bCopy, Qt::LeftButton);
    const QImage img = QGuiApplication::clipboard()->image();
    // 21 modules and a margin of one on each side make 23, at 25 pixels each: 575 pixels a side.
    ASSERT_EQ(QSize(23 * 25, 23 * 25), img.size());
    EXPECT_EQ(QStringLiteral("R1:"), LitQR(img).texte);
    // A module is 25 pixels: the finder's corner module (1, 1) is dark edge to edge.
    EXPECT_EQ(qRgb(0, 0, 0), img.pixel(25, 25) | 0xFF000000u);
    EXPECT_EQ(qRgb(0, 0, 0), img.pixel(49, 49) | 0xFF000000u);
    // Pixel 24 is the last of the margin and 25 the first of the code. The mask forces the alpha
    // to opaque, so only the colours are compared.
    EXPECT_EQ(qRgb(255, 255, 255), img.pixel(24, 24) | 0xFF000000u);
}

TEST_F(EtiquetteFenetre, ExportOfEveryHiveWritesOneDocumentAndTheDesktopOpensIt)
{
    FakeDesktop desktop;
    // Every hive is labelled in this mode, so no hive is passed.
    form.go(1, box, nullptr);
    EXPECT_EQ(QStringLiteral("Etiquettes pour Bois"), form.bExport->text());
    EXPECT_EQ(QStringLiteral(" Eléments signalés "), form.gb->title());
    EXPECT_FALSE(form.bCopy->isVisible());
    EXPECT_FALSE(form.edMarge->isVisible());
    form.cBoxScale->setCurrentIndex(3);
    form.cbPartit->click();
    QTest::mouseClick(form.bExport, Qt::LeftButton);
    ASSERT_EQ(1, desktop.opened.size());
    EXPECT_TRUE(desktop.opened[0].toLocalFile().startsWith(cache.path())) << desktop.opened[0].toString().toStdString();
    const QString rtf = document(desktop);
    // Three labels need two separators. count also finds overlapping matches, so a line of 121
    // dashes would count twice.
    EXPECT_EQ(2, rtf.count(QString(120, QLatin1Char('-'))));
    // In the order of the document: N3, R1, R2.
    const QString labels[] = {QStringLiteral("Partition en position 9"), QStringLiteral("Partition en position 3 et 7"),
                              QStringLiteral("Partition en position 4")};
    // Group 1 is the hive's name printed above its code, group 2 the picture's PNG bytes in
    // hexadecimal, broken over several lines.
    static const QRegularExpression re(QStringLiteral("([A-Z][0-9])\\\\par\\r\\n\\{\\\\pict\\\\pngblip[^\\r]*\\r\\n([0-9a-f\\r\\n]+)\\}"));
    int i = 0;
    for (auto it = re.globalMatch(rtf); it.hasNext(); ++i) {
        const auto m = it.next();
        QString hex = m.captured(2);
        hex.remove(QLatin1Char('\r'));
        hex.remove(QLatin1Char('\n'));
        const QImage img = QImage::fromData(QByteArray::fromHex(hex.toLatin1()), "PNG");
        // Keeps i within the two arrays of three if the document holds more labels than expected.
        ASSERT_LT(i, 3);
        EXPECT_EQ((QStringList{QStringLiteral("N3"), QStringLiteral("R1"), QStringLiteral("R2")}[i]), m.captured(1));
        EXPECT_EQ(labels[i], LitQR(img).texte);
        // The width is a whole number of 25-pixel modules, so the chosen scale reached the export.
        EXPECT_EQ(0, img.width() % 25);
    }
    // Without this count, a document in which the pattern matched nothing would pass.
    EXPECT_EQ(3, i);
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

TEST_F(EtiquetteFenetre, ExportWithNothingTickedLabelsEachHiveWithItsName)
{
    FakeDesktop desktop;
    form.go(1, box, nullptr);
    // Gives the labels without writing a document, so each code can be read directly.
    const std::vector<TEtiquetteQR> e = form.Etiquettes();
    ASSERT_EQ(3u, e.size());
    EXPECT_EQ(QStringLiteral("N3:"), LitQR(ImageQR(e[0].code, 4)).texte);
    // A refused desktop says so.
    desktop.accept = false;
    TestBoxes::Answer(mrOk);
    form.bExportClick();
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.startsWith(QStringLiteral("Impossible d'ouvrir le document\r")));
}

TEST_F(EtiquetteFenetre, OneHivesExportHoldsItsNameAndItsCode)
{
    FakeDesktop desktop;
    form.go(0, box, r1);
    form.bExportClick();
    const QString rtf = document(desktop);
    EXPECT_TRUE(rtf.contains(QStringLiteral("R1\\par\r\n{\\pict\\pngblip"))) << rtf.left(400).toStdString();
    EXPECT_EQ(1, rtf.count(QStringLiteral("{\\pict")));
    // A single label has nothing to be separated from.
    EXPECT_FALSE(rtf.contains(QStringLiteral("---")));
}

TEST_F(EtiquetteFenetre, TheWindowFollowsItsHiveThroughUndoAndRenameAndClosesWhenItGoes)
{
    FakeHoteRucher hote;
    form.go(0, box, r1);
    form.cbPartit->click();
    // Undo frees and rebuilds every hive: the label is drawn from the rebuilt R1.
    box.Annulable();
    r1->PropRuche[ppPartitionD] = 9;
    // The partition was written straight into the hive, so the window has to be told to redraw.
    form.toUpdate();
    EXPECT_EQ(QStringLiteral("R1:\r\nPartition en position 3 et 9"), form.re->GetText());
    box.Undo();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(QStringLiteral("R1:\r\nPartition en position 3 et 7"), form.re->GetText());
    EXPECT_EQ(QStringLiteral("R1:\r\nPartition en position 3 et 7"), luSurEcran(form.pbxCode));
    // The hive is looked up again by name because r1 points to the one the undo freed.
    TFigure *r1b = box.Ruches.GetByName(QStringLiteral("R1"));
    ASSERT_NE(nullptr, r1b);
    box.Renomme(*r1b, QStringLiteral("R7"));
    // Nothing calls toUpdate here: the rename alone must refresh the button and the label.
    EXPECT_EQ(QStringLiteral("Exporter le code de R7"), form.bExport->text());
    EXPECT_EQ(QStringLiteral("R7:\r\nPartition en position 3 et 7"), form.re->GetText());
    // Removed: the window closes and holds nothing.
    box.LibereFigure(r1b);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.Etiquettes().empty());
}

TEST_F(EtiquetteFenetre, TheApiarysLabelsCloseWithTheirApiary)
{
    // Held by pointer so that the apiary can be destroyed while the window is still open on it.
    auto autre = std::make_unique<TOBox>();
    autre->Nom = QStringLiteral("Haut");
    ruche(*autre, QStringLiteral("H1"));
    form.go(1, *autre, nullptr);
    // Etiquettes follows the apiary as it stands at each call: one label now, two once H2 is
    // added.
    ASSERT_EQ(1u, form.Etiquettes().size());
    // A hive added to its apiary gets its label too.
    ruche(*autre, QStringLiteral("H2"));
    EXPECT_EQ(2u, form.Etiquettes().size());
    autre.reset();
    // The window must close by itself and drop its apiary, or the next call would read freed
    // memory.
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.Etiquettes().empty());
}

TEST_F(EtiquetteFenetre, PrintingPutsTheTitleAndTheCodeInItsSquareOnThePrinterChosen)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("etiquette.pdf"));
    const ChoixImprimanteHandler avant = SetChoixImprimanteHandler([pdf](QPrinter &p, const QString &) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        // The positions measured below depend on the paper: A4 is 210 mm wide, which is 4961 units
        // at 600 dpi.
        p.setPageSize(QPageSize(QPageSize::A4));
        return true;
    });
    form.go(0, box, r1);
    QTest::mouseClick(form.bPrint, Qt::LeftButton);
    SetChoixImprimanteHandler(avant);
    ASSERT_TRUE(QFileInfo::exists(pdf));

    QProcess texte;
    // The "-" sends the text to standard output. Finding the title there shows it was printed as
    // text and not as a picture.
    texte.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(texte.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(texte.readAllStandardOutput()).contains(QStringLiteral("Ruche R1")));

    // At 150 dpi a printer unit (600 dpi) is a quarter pixel.
    QProcess ppm;
    // With -singlefile the page number is left out of the name, so the picture is page.png.
    ppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                           pdf, dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(ppm.waitForFinished(30000));
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(QStringLiteral("R1:"), LitQR(page).texte);
    // The square runs from 300 to 0.8 x 4961 units; its 23 modules hold a quiet zone of one,
    // so the dark part starts one module (3668 / 23 units) inside it.
    const double module = (0.8 * 4961 - 300) / 23 / 4;
    // Starts inside out, so the first dark pixel met sets all four bounds.
    int gauche = page.width(), haut = page.height(), droite = -1, bas = -1;
    // The square starts at pixel 75 and its dark part near 115. Row 90 lies in the quiet zone
    // between them, so anything printed above is skipped without losing a module.
    for (int y = 90; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128) {
                gauche = std::min(gauche, x), droite = std::max(droite, x);
                haut = std::min(haut, y), bas = std::max(bas, y);
            }
    // A module is about 39.9 pixels, so the dark part should run from about 115 to 952 both ways.
    // The 3 pixels allow for rounding in the rendering.
    EXPECT_NEAR(75 + module, gauche, 3);
    EXPECT_NEAR(75 + module, haut, 3);
    EXPECT_NEAR(75 + 22 * module, droite, 3);
    EXPECT_NEAR(75 + 22 * module, bas, 3);
}

} // namespace
