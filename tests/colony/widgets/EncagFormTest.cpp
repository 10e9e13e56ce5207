// The caging calendar: a new cycle with its colours and visits in its own apiary only, one
// apiary shown, a cycle deleted from the menu, the changes cancelled.
#include "../FakeVisitHotes.h"
#include "TestEdition.h"
#include "DossierDonneesTemp.h"
#include "FakeDesktop.h"
#include "TestBoxes.h"
#include "TestDialogs.h"
#include "VisitFixtures.h"
#include "kwRichEdit.h"
#include "uApiBox.h"
#include "uDialoguesSysteme.h"
#include "uDicoVisite.h"
#include "uEncag.h"
#include "uReglages.h"
#include "uRichInfo.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtGui/QTextDocument>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QString Pre = QStringLiteral("Le Pré");

// Fixture for the caging calendar. Each test sets the answers that the hive chooser, the date
// dialog and the message boxes will give, opens the form on box, then checks the text in
// Reglages.encag, the hives and the pane. The form keeps a reference to espace, so espace is
// declared before it and destroyed after it. Reglages and ReglagesFenetres outlive a test, so
// SetUp resets what the tests change in them.
struct EncagForm : testing::Test {
    TOBox box;
    TFigure *r1 = nullptr;
    TFigure *r2 = nullptr;
    FakeEspaceVisite espace;
    TencagForm form{espace};
    QString choixRuches = QStringLiteral("R1,R2");
    QString choixRucher = Pre;

    void SetUp() override
    {
        FixToday(15, 6, 2025);
        box.Nom = Pre;
        r1 = RucheDeTest(box, QStringLiteral("R1"));
        r2 = RucheDeTest(box, QStringLiteral("R2"));
        Reglages.encag.clear();
        // The caged queen's line stands at index 2, counting the title as 0, and 2 is the
        // idRempliss that coloured hives are expected to take.
        ReglagesFenetres.legendeRemplissage = {QStringLiteral("* Légende des couleurs de remplissage"),
                                               QStringLiteral("$55D0FF Ruche à visiter prochainement"),
                                               QStringLiteral("$0000FF Reine encagée")};
        // Stands in for the hive chooser. The lambda captures this and reads the two fields at
        // each call, so a test can change choixRucher after SetUp, even between two cycles.
        form.ChoixRuches = [this](QString &ruches, QString &rucher) {
            ruches = choixRuches;
            rucher = choixRucher;
            return true;
        };
    }
    void TearDown() override
    {
        // Every queued answer must have been used. A question the form no longer asks fails here,
        // even if the test's own checks pass.
        EXPECT_EQ(TestBoxes::Pending(), 0);
        EXPECT_EQ(TestDialogs::Pending(), 0);
    }
};

TEST_F(EncagForm, ANewCycleColoursAndWritesItsApiarysHives)
{
    form.Ouvre(0, QString(), &box);
    // Answers are queued before the click, because bNouveauClick asks its questions and uses the
    // replies before it returns. The box replies are taken in order, colour first and then visits.
    TestDialogs::AnswerGetDate(PackedOf(2, 6, 2025));
    TestBoxes::Answer(mrOui); // colour
    TestBoxes::Answer(mrOui); // visits
    form.bNouveauClick();
    // A cycle is stored as date²apiary£hives. The date is packed as (year - 2000) * 512 + month *
    // 32 + day, so 2 June 2025 gives 12800 + 192 + 2 = 12994.
    EXPECT_EQ(Reglages.encag, QStringLiteral("12994²Le Pré£R1,R2"));
    ASSERT_EQ(TestBoxes::Shown().size(), 2u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, QStringLiteral("Colorer l'encadrement des ruches\rdont la reine est encagée ?"));
    EXPECT_EQ(TestBoxes::Shown()[1].texte, QStringLiteral("Intégrer cet encagement dans\rune visite du Lundi 2 Juin 2025 ?"));
    EXPECT_EQ(TestDialogs::GetDates(), std::vector<std::uint8_t>{gdEncagement});
    EXPECT_EQ(r1->idRempliss, 2);
    EXPECT_EQ(r2->idRempliss, 2);
    for (TFigure *f : {r1, r2}) {
        TVisite v;
        // vGet gives AucunIndex when the hive has no visit on that date; the assertion stops the
        // test before v is read unfilled.
        ASSERT_NE(f->Visits.vGet(PackedOf(2, 6, 2025), v), AucunIndex);
        EXPECT_EQ(v.VisData.dw[dwRnBox], 0x100);
    }
    // Two hives were written, hence 2 here and in the notices below; the tests where no hive is
    // touched expect 0.
    EXPECT_EQ(Pas({&box}), 2);
    EXPECT_EQ(espace.avis.Nombre(), 2);
    // The date joins the apiary's visit dates and the visit tree is refilled with it.
    EXPECT_EQ(box.DatesVisit.Items, std::vector<std::uint16_t>{PackedOf(2, 6, 2025)});
    EXPECT_EQ(espace.panneaux, 1);
    const QString texte = form.Re->GetText();
    EXPECT_TRUE(texte.contains(QStringLiteral("Cycle 1 (Le Pré)")));
    EXPECT_TRUE(texte.contains(QStringLiteral("Encager reine de R1,R2")));
}

TEST_F(EncagForm, ACycleOfAnotherApiaryTouchesNoHive)
{
    // The chosen apiary differs from the one the form was opened on. The cycle is still recorded
    // under its own name, but neither question is asked, so no box answer is queued.
    choixRucher = QStringLiteral("Bois");
    form.Ouvre(0, QString(), &box);
    TestDialogs::AnswerGetDate(PackedOf(2, 6, 2025));
    form.bNouveauClick();
    EXPECT_EQ(Reglages.encag, QStringLiteral("12994²Bois£R1,R2"));
    EXPECT_TRUE(TestBoxes::Shown().empty());
    EXPECT_EQ(r1->idRempliss, 0);
    EXPECT_EQ(r1->Visits.Count(), 0);
    EXPECT_EQ(Pas({&box}), 0);
    EXPECT_EQ(espace.panneaux, 0);

    // With no caged line in the legend nothing is offered either.
    ReglagesFenetres.legendeRemplissage.removeLast();
    choixRucher = Pre;
    TestDialogs::AnswerGetDate(PackedOf(3, 6, 2025));
    TestBoxes::Answer(mrNon); // visits only
    form.bNouveauClick();
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.startsWith(QStringLiteral("Intégrer cet encagement")));
    EXPECT_EQ(r1->idRempliss, 0);
}

TEST_F(EncagForm, OneApiaryShownAndTheLastOfThreeDeleted)
{
    // Cycles are separated by a bar. The text is set before Ouvre, so it is also the state that
    // AnnulerChangements must bring back.
    Reglages.encag = QStringLiteral("12994²Le Pré£R1|13000²Bois£R7|13019²Le Pré£R2");
    form.Ouvre(0, QString(), &box);
    form.Construire(Pre);
    const QString texte = form.Re->GetText();
    EXPECT_TRUE(texte.contains(QStringLiteral("Cycle 1 (Le Pré)")));
    // A cycle's number is its place in the whole list, not among those shown: with Bois hidden,
    // the second Le Pré cycle is still number 3.
    EXPECT_TRUE(texte.contains(QStringLiteral("Cycle 3 (Le Pré)")));
    EXPECT_FALSE(texte.contains(QStringLiteral("Bois")));

    form.Construire(QString());
    // The popup handler is called directly, before the actions are read, since the test never
    // opens the menu on screen.
    form.puSupPopup();
    const QList<QAction *> actions = form.puSup->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[2]->text(), QStringLiteral("Cycle 3 (Le Pré)"));
    actions[2]->trigger();
    // Deleting the last cycle also removes the bar before it, so no empty entry is left at the
    // end. The deletion asks for no confirmation.
    EXPECT_EQ(Reglages.encag, QStringLiteral("12994²Le Pré£R1|13000²Bois£R7"));
    EXPECT_TRUE(form.bSupprimer->isEnabled());

    form.AnnulerChangements();
    EXPECT_EQ(Reglages.encag, QStringLiteral("12994²Le Pré£R1|13000²Bois£R7|13019²Le Pré£R2"));
    form.EffacerTout();
    EXPECT_TRUE(Reglages.encag.isEmpty());
    // The delete button follows the list: still enabled with two cycles left, disabled once there
    // are none.
    EXPECT_FALSE(form.bSupprimer->isEnabled());
}

TEST_F(EncagForm, TheInspectionFormsCagedHivesMakeACycleAtOnce)
{
    TestBoxes::Answer(mrNon); // colour
    // With a date and hives passed in, Ouvre creates the cycle itself. The stored "R1," keeps its
    // trailing comma and is not the chooser's "R1,R2", so the chooser was not consulted. Only the
    // colour question is asked, and no visit is written.
    form.Ouvre(PackedOf(2, 6, 2025), QStringLiteral("R1,"), &box);
    EXPECT_EQ(Reglages.encag, QStringLiteral("12994²Le Pré£R1,"));
    EXPECT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(r1->Visits.Count(), 0);
}

// The pane's menu: its two exports, the print through the dialog with the caption as title,
// and "Fermer".
TEST_F(EncagForm, ThePaneExportsPrintsAndCloses)
{
    DossierDonneesTemp dossier;
    FakeDesktop desktop;
    // The ampersand is there to check the escaping: it must be &amp; in the HTML source and a
    // plain & once the page is read back.
    Reglages.encag = QStringLiteral("12994²Le Pré£R1 & R2");
    form.Ouvre(0, QString(), &box);
    auto *menu = form.findChild<QMenu *>(QStringLiteral("puRe"));
    ASSERT_NE(nullptr, menu);
    // Finds a menu entry by its exact text, without going into submenus. This is why the print
    // entry is looked up with its two leading spaces and the exports through exporter->menu().
    const auto action = [](QMenu *m, const QString &texte) -> QAction * {
        for (QAction *a : m->actions())
            if (a->text() == texte)
                return a;
        return nullptr;
    };
    QAction *exporter = action(menu, QStringLiteral("Exporter"));
    ASSERT_TRUE(exporter && exporter->menu());
    QAction *web = action(exporter->menu(), QStringLiteral("Page WEB"));
    QAction *rtf = action(exporter->menu(), QStringLiteral("Texte riche"));
    ASSERT_TRUE(web && rtf);
    web->trigger();
    const QString html = DossierDonnees + QStringLiteral("Encag.html");
    ASSERT_EQ(1, desktop.opened.size());
    EXPECT_EQ(QUrl::fromLocalFile(html), desktop.opened[0]);
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString page = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(page.contains(QStringLiteral("&amp;"))) << "escaped";
    // Read back as HTML, the page holds the calendar's text.
    QTextDocument doc;
    doc.setHtml(page);
    EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("encagement de reines")));
    EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("Encager reine de R1 & R2")));
    rtf->trigger();
    ASSERT_EQ(2, desktop.opened.size());
    QFile r(desktop.opened[1].toLocalFile());
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    EXPECT_TRUE(r.readAll().startsWith("{\\rtf"));

    const QString pdf = dossier.path() + QStringLiteral("/encag.pdf");
    std::vector<QString> titres;
    // Replaces the print dialog: the output goes to a PDF file, and returning true lets the
    // printing go on. The previous handler is kept so that it can be put back.
    const ChoixImprimanteHandler avant = SetChoixImprimanteHandler([&](QPrinter &p, const QString &titre) {
        titres.push_back(titre);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    });
    QAction *imprimer = action(menu, QStringLiteral("  Imprimer"));
    ASSERT_NE(nullptr, imprimer);
    imprimer->trigger();
    // The handler refers to titres and pdf, which are locals of this test, so it must not outlive
    // them.
    SetChoixImprimanteHandler(avant);
    EXPECT_EQ(1u, titres.size());
    EXPECT_GT(QFileInfo(pdf).size(), 0);

    ASSERT_TRUE(form.isVisible());
    QAction *fermer = action(menu, QStringLiteral("Fermer"));
    ASSERT_NE(nullptr, fermer);
    fermer->trigger();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

// Modeless, the calendar keeps its apiary by a handle: once that apiary is closed a cycle from
// the inspection form colours and writes nothing, and nothing freed is read.
TEST_F(EncagForm, ACycleAfterItsApiaryClosedTouchesNoHive)
{
    // This apiary is held by pointer so that it can be destroyed while the form is open. It has
    // the same name as box and also holds an R1, so the last check shows that box is not written
    // to in its place.
    auto autre = std::make_unique<TOBox>();
    autre->Nom = Pre;
    TFigure *p1 = RucheDeTest(*autre, QStringLiteral("R1"));
    form.Ouvre(0, QString(), autre.get());
    EXPECT_TRUE(form.isVisible());
    autre.reset();
    (void)p1;
    choixRucher = Pre;
    TestDialogs::AnswerGetDate(PackedOf(2, 6, 2025));
    form.bNouveauClick();
    // The cycle is still recorded, since its text needs only names and a date, not a live apiary.
    EXPECT_EQ(Reglages.encag, QStringLiteral("12994²Le Pré£R1,R2"));
    EXPECT_TRUE(TestBoxes::Shown().empty()) << "no apiary to colour or write visits into";
    EXPECT_EQ(Pas({&box}), 0);
}

} // namespace
