// The wintering window: the save offer first, the page shown, its commands, and printing to
// PDF with the report's own pages and numbers.
#include "DossierDonneesTemp.h"
#include "../HiverFixture.h"
#include "uChoixFichiers.h"
#include "uDialoguesSysteme.h"
#include "FakeDesktop.h"
#include "QtPrinters.h"
#include "VisitFixtures.h"
#include "uDatesOutils.h"
#include "uHiverForm.h"
#include "uOBoxVue.h"
#include "uRapportHote.h"
#include "uRucherOutils.h"

#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QTextDocument>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

using namespace HiverFixture;

namespace {

// Answers the report window's save offer and counts how often it is made. A test sets accepte to
// false before Go to play a user who cancels.
class Hote : public THoteRapports {
public:
    bool OffreSauvegardeRuchers(const QString &) override
    {
        ++offres;
        return accepte;
    }
    int offres = 0;
    bool accepte = true;
};

// Runs a program and returns what it wrote to standard output. One that can't start or takes over
// 30 seconds fails the test under its name, but the text read so far, perhaps none, is still
// returned, so callers must cope with an empty string. The exit code is not looked at.
QString Lance(const QString &programme, const QStringList &args)
{
    QProcess p;
    p.start(programme, args);
    EXPECT_TRUE(p.waitForFinished(30000)) << programme.toStdString();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// Reads the count from pdfinfo's "Pages:" line, so "Pages:   3" gives 3. Without such a line the
// result is -1, which no expected count can equal.
int PagesPdf(const QString &pdf)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Lance(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Each test makes its own THiverForm as a local, so the window is gone before TearDown clears the
// host and before hote itself is destroyed.
struct FenetreHiver : testing::Test {
    DossierDonneesTemp dir;
    Hote hote;
    FakeDesktop bureau;

    void SetUp() override
    {
        // The day is fixed because the report prints it: the title checked below ends in
        // 10/1/2025. DateCourante is a separate variable and has to name the same day.
        FixToday(10, 1, 2025);
        DateCourante = PackedOf(10, 1, 2025);
        SetHoteRapports(&hote);
    }
    // The registered pointer leads to a member of this fixture, so it is cleared before that
    // member dies.
    void TearDown() override { SetHoteRapports(nullptr); }

    // An apiary of n hives fed once each in the period.
    void Rucher(const QString &nom, int n)
    {
        // Hives are named after the apiary's first letter: "Bas" with 2 gives B1 and B2, "Long"
        // with 62 gives L1 to L62.
        std::vector<QByteArray> ruches;
        for (int i = 1; i <= n; ++i)
            ruches.push_back(RucheOctets(nom.left(1) + QString::number(i), 0xC0C0C0, {{PackedOf(5, 11, 2024), {{12, 1}}, {{9, 1}}}}));
        // ASSERT_TRUE leaves only the function it stands in: a failed write marks the test as
        // failed, but its body goes on.
        ASSERT_TRUE(Ecrit(DossierDonnees, QStringLiteral("Ruchers/2025/") + nom + QStringLiteral("/Actuel"), nom, ruches));
    }
    // Prints through the window's own button and returns the path of the PDF. QFile::copy doesn't
    // overwrite, so a printout already kept under the same name stays as it was.
    QString Imprime(THiverForm &f, const QString &nom)
    {
        const QString pdf = dir.path() + u'/' + nom;
        // Plays the print dialog: the printer is turned into a PDF writer and true means accepted.
        // The path is captured by value because the handler stays installed after this method
        // returns.
        SetChoixImprimanteHandler([pdf](QPrinter &p, const QString &) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        });
        f.bPrint->click();
        // MELVADO_SHOTS names a folder that keeps the printouts for a look.
        if (const QString garde = qEnvironmentVariable("MELVADO_SHOTS"); !garde.isEmpty())
            QFile::copy(pdf, garde + u'/' + nom);
        return pdf;
    }
};

// The apiary is on disk, so the missing report can only come from the refused offer.
TEST_F(FenetreHiver, NothingIsBuiltWhenTheSaveOfferIsCancelled)
{
    Rucher(QStringLiteral("Bas"), 2);
    hote.accepte = false;
    THiverForm f;
    EXPECT_FALSE(f.Go(QString()));
    EXPECT_EQ(1, hote.offres);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(nullptr, f.Bilan());
}

// Takes one window through its whole life. The counts in hote and bureau add up from step to step,
// so a step added in between shifts the numbers expected after it.
TEST_F(FenetreHiver, TheReportIsShownWithItsCommands)
{
    Rucher(QStringLiteral("Bas"), 2);
    THiverForm f;
    ASSERT_TRUE(f.Go(QStringLiteral("Bas")));
    EXPECT_EQ(1, hote.offres);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(QStringLiteral("Bilan d'hivernage"), f.windowTitle());
    const QString texte = f.HV->toPlainText();
    EXPECT_TRUE(texte.contains(QStringLiteral("Melvado - Bilan provisoire d'hivernage construit le 10/1/2025")));
    EXPECT_TRUE(texte.contains(QStringLiteral("1,0 kg")));
    // findChild searches by object name, so each button needs that name set besides being a member
    // of the form.
    for (const char *nom : {"bPages", "bSave", "bNavig", "bPPrev", "bPrint", "bAide", "bClose"})
        EXPECT_NE(nullptr, f.findChild<QToolButton *>(QLatin1String(nom))) << nom;
    EXPECT_TRUE(f.bPages->isChecked());
    // The comparison is exact, down to the two spaces after the comma.
    EXPECT_EQ(QStringLiteral("Reconstruire, et, si enfoncé,  insérer des sauts et numéros de page"), f.bPages->toolTip());

    // Saving: ".html" added to a bare name, the page as shown, in Windows-1252.
    SetChoixFichiersHandler([&](const TDemandeFichiers &d) {
        EXPECT_TRUE(d.Sauver);
        EXPECT_EQ(QStringLiteral("Fichiers Html (*.html)"), FiltreQt(d.Filtre));
        return QStringList{dir.path() + QStringLiteral("/Hiver")};
    });
    f.bSave->click();
    QFile enregistre(dir.path() + QStringLiteral("/Hiver.html"));
    ASSERT_TRUE(enregistre.open(QIODevice::ReadOnly));
    // The file was opened without QIODevice::Text, so line ends and accents arrive just as they
    // lie on disk.
    const QByteArray octets = enregistre.readAll();
    EXPECT_TRUE(octets.contains("Bilan provisoire d'hivernage"));
    EXPECT_TRUE(octets.contains("\r\n"));
    EXPECT_TRUE(octets.contains("Arr\xEAt")); // ê as one byte

    // The browser gets Temp.htm of the data folder; help opens its page.
    f.bNavig->click();
    // ASSERT, not EXPECT: the next line reads entry 0, which must exist.
    ASSERT_EQ(1, bureau.opened.size());
    EXPECT_EQ(DossierDonnees + QStringLiteral("Temp.htm"), bureau.opened[0].toLocalFile());
    f.bAide->click();
    ASSERT_EQ(2, bureau.opened.size());
    EXPECT_TRUE(bureau.opened[1].toString().endsWith(QStringLiteral("doc/files/Hivernage.html"))) << bureau.opened[1].toString().toStdString();

    // "Pages" up: struck through, rebuilt without numbers.
    f.bPages->click();
    EXPECT_FALSE(f.bPages->isChecked());
    EXPECT_TRUE(f.bPages->font().strikeOut());
    EXPECT_FALSE(f.Bilan()->Writer()->Pages);
    f.bPages->click();
    EXPECT_FALSE(f.bPages->font().strikeOut());
    // One offer from Go and one from each of the two clicks on bPages make 3; saving, the browser
    // and help add none.
    EXPECT_EQ(3, hote.offres); // every rebuild reads the files again, after the offer

    f.bClose->click();
    EXPECT_FALSE(f.isVisible());
    // Closing drops the report, so a pointer taken earlier from Bilan() must not be used after it.
    EXPECT_EQ(nullptr, f.Bilan());
}

TEST_F(FenetreHiver, AThreePageReportPrintsOnThreePagesNumberedAtTheTopOnly)
{
    // 24 rows fill page 1, 28 page 2 (see the writer's height units), the rest goes on page 3.
    Rucher(QStringLiteral("Long"), 62);
    THiverForm f;
    ASSERT_TRUE(f.Go(QStringLiteral("Long")));
    // The writer's own count is checked first, so a wrong count in the PDF points to the printing
    // and not to the layout.
    ASSERT_EQ(3, f.Bilan()->Writer()->nPage);
    const QString pdf = Imprime(f, QStringLiteral("hiver.pdf"));
    EXPECT_EQ(3, PagesPdf(pdf));
    // pdftotext ends each page with a form feed, and "-" sends the text to standard output.
    // SkipEmptyParts drops the piece after the last form feed, but it would drop a blank page too;
    // the PagesPdf check above catches that one.
    const QStringList pages = Lance(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                                  .split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(3, pages.size());
    for (int i = 0; i < 3; ++i) {
        const QStringList lignes = pages[i].split(u'\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(lignes.isEmpty());
        EXPECT_EQ(QStringLiteral("- Page %1/3 -").arg(i + 1), lignes.first().trimmed()) << i;
        // The printing's own numbers would end the page.
        EXPECT_FALSE(QRegularExpression(QStringLiteral("^\\s*\\d+\\s*$")).match(lignes.last()).hasMatch()) << lignes.last().toStdString();
    }
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Suite")));
    // The space after L1 keeps L10 to L19 from matching.
    EXPECT_TRUE(pages[2].contains(QStringLiteral("L1 ")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Totaux")));

    // The preview draws the same pages.
    int dessins = 0;
    // Stands in for the preview window. The output format and file are set before paint, since a
    // printer's target can't change once painting has begun.
    SetApercuHandler([&](QPrinter &printer, const Peintre &paint, const QString &) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.path() + QStringLiteral("/apercu.pdf"));
        paint(&printer);
        ++dessins;
    });
    f.bPPrev->click();
    EXPECT_EQ(1, dessins);
    EXPECT_EQ(3, PagesPdf(dir.path() + QStringLiteral("/apercu.pdf")));
}

TEST_F(FenetreHiver, AOnePageReportPrintsOnOnePageWithoutNumber)
{
    Rucher(QStringLiteral("Bas"), 3);
    THiverForm f;
    ASSERT_TRUE(f.Go(QStringLiteral("Bas")));
    const QString pdf = Imprime(f, QStringLiteral("court.pdf"));
    EXPECT_EQ(1, PagesPdf(pdf));
    const QString texte = Lance(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_FALSE(texte.contains(QStringLiteral("Page")));
    // The text is trimmed first, so last() is the last line with something on it. Even an empty
    // text splits into one empty piece, so last() has an element to return.
    EXPECT_FALSE(QRegularExpression(QStringLiteral("^\\s*\\d+\\s*$")).match(texte.trimmed().split(u'\n').last()).hasMatch());
}

} // namespace

// Both windows are waited for, because frame positions can be compared only once the windows are
// really on screen.
TEST_F(FenetreHiver, TheWindowsFrameOpensTenPixelsBelowTheMainWindowsTop)
{
    Rucher(QStringLiteral("Bas"), 2);
    QWidget principal;
    principal.setGeometry(100, 60, 900, 600);
    principal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal));
    THiverForm f;
    ASSERT_TRUE(f.Go(QStringLiteral("Bas"), &principal));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // The frame, title bar included, is placed: the title stays on the screen and can be taken.
    EXPECT_EQ(principal.frameGeometry().top() + 10, f.frameGeometry().top());
    // Here 600 - 20 = 580. The floor of 200 takes over for a main window less than 220 pixels
    // high.
    EXPECT_EQ(std::max(200, principal.height() - 20), f.height());
}
