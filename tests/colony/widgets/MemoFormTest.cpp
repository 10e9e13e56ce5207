// The memo window: an apiary's memo and its day lines, the questions before unsaved text goes,
// the supers taken off a hive, the queens sold, the calendars and the modal free entry.
#include "Contraste.h"
#include "TestEdition.h"
#include "DossierDonneesTemp.h"
#include "../FakeVisitHotes.h"
#include "TestBoxes.h"
#include "TestFichiers.h"
#include "VisitFixtures.h"
#include "kwRichEdit.h"
#include "uApiBox.h"
#include "uApiHote.h"
#include "uChoixFichiers.h"
#include "uDicoVisite.h"
#include "uMemo.h"
#include "uPilHausModele.h"
#include "uReglages.h"
#include "uReine.h"
#include "uRichInfo.h"
#include "uRucheTextes.h"
#include "uRucherOutils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <gtest/gtest.h>

namespace {

// The stock of supers is shared by the whole program, so it is emptied before each test. With
// nPilHaus at 2, entries 0 and 1 are the stacks and entry 2 holds the supers that are not stacked.
struct MemoFenetre : testing::Test {
    DossierDonneesTemp dossier;
    TOBox box;
    FakeEspaceVisite espace;
    TMemoForm form;

    void SetUp() override
    {
        FixToday(15, 6, 2025);
        box.Nom = QStringLiteral("Bois");
        form.SetEspace(&espace);
        Reglages.nPilHaus = 2;
        PilesDeHausses = {QString(), QString(), QString()};
    }
    // An answer still queued means that a question the test expected was never asked, so that
    // fails the test here.
    void TearDown() override
    {
        EXPECT_EQ(TestBoxes::Pending(), 0);
        form.hide();
    }
    // Makes the missing folders and writes the bytes as given, so a test controls line ends and
    // Latin-1 letters exactly. The file is closed when f goes out of scope, hence complete before
    // the caller opens it. A failed ASSERT leaves this helper only, not the test that called it.
    static void ecrit(const QString &chemin, const QByteArray &octets)
    {
        QDir().mkpath(QFileInfo(chemin).path());
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    // The year in the path is the one of the fixed date, so the two must change together.
    QString memoRucher() const { return DossierDonnees + QStringLiteral("Ruchers/2025/Bois/Memo.txt"); }
};

TEST_F(MemoFenetre, TheDayLinesGoOnlyIntoAnEmptyMemo)
{
    ecrit(memoRucher(), "Traiter A1\r\n");
    ASSERT_TRUE(form.Go(mmRucher, QString(), QString(), &box));
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral(" - Un memo par rucher : Bois")));
    // The file's closing line break is not part of the text the window gives back; saving adds it
    // again.
    EXPECT_EQ(form.Texte(), QStringLiteral("Traiter A1"));
    EXPECT_TRUE(form.bJours->isVisible());
    EXPECT_FALSE(form.bSauver->isEnabled());
    TestBoxes::Answer(mrOk);
    form.bJoursClick();
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, QStringLiteral("Action impossible car le texte n'est pas vide"));
    EXPECT_EQ(form.Texte(), QStringLiteral("Traiter A1"));

    form.bViderClick();
    form.bJoursClick();
    const QStringList l = form.Texte().split(QStringLiteral("\r\n"));
    // With two separators, 62 lines remain. That fits one line a day from 15 May to 15 July: 17 +
    // 30 + 15 = 62, a month on each side of the fixed date.
    EXPECT_EQ(l.size(), 64);
    EXPECT_EQ(l.count(QStringLiteral("---")), 2);
    EXPECT_FALSE(form.bJours->isVisible());
    EXPECT_TRUE(form.bSauver->isEnabled());

    // Closed with the text unsaved: Cancel keeps the window, Yes writes the memo.
    TestBoxes::Answer(mrAnnuler);
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    TestBoxes::Answer(mrOui);
    EXPECT_TRUE(form.close());
    EXPECT_EQ(TestBoxes::Shown().back().texte, QStringLiteral("Enregistrer ce texte ?"));
    EXPECT_TRUE(TestFichiers::LitTout(memoRucher()).startsWith("Jeu \t15/5\t\r\n"));
}

TEST_F(MemoFenetre, TheDayLinesAreReadableOnThePane)
{
    ASSERT_TRUE(form.Go(mmRucher, QString(), QString(), &box));
    form.bJoursClick();
    QTextCursor c(form.Memo->document());
    // A cursor reports the format of the character before it, so it has to step past the first
    // character to read that one's colour.
    c.movePosition(QTextCursor::NextCharacter);
    const QTextCharFormat f = c.charFormat();
    // Text without a colour of its own is drawn in the palette's text colour, so that one is
    // compared in its place.
    const QColor texte = f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : form.Memo->palette().color(QPalette::Text);
    const QColor fond = form.Memo->palette().color(QPalette::Base);
    // Lightness runs from 0 to 255. Taking the absolute difference lets the check hold for a dark
    // pane as well as a light one.
    EXPECT_GT(std::abs(texte.lightness() - fond.lightness()), 100) << texte.name().toStdString() << " on " << fond.name().toStdString();
}

TEST_F(MemoFenetre, TheEndOfTheProgramAsksAboutUnsavedText)
{
    // Nothing unsaved: nothing asked.
    ASSERT_TRUE(form.Go(mmRucher, QString(), QString(), &box));
    EXPECT_TRUE(form.QuestionFin());
    QTest::keyClicks(form.Memo, QStringLiteral("Nourrir"));
    const struct {
        std::uint8_t reponse;
        bool fin;
        bool ecrit;
    } cas[] = {{mrAnnuler, false, false}, {mrNon, true, false}, {mrOui, true, true}};
    // The order of the cases matters: Cancel and No leave the text unsaved, so the same typed text
    // serves the next case, while Yes saves it and must come last.
    for (const auto &c : cas) {
        TestBoxes::Install();
        TestBoxes::Answer(c.reponse);
        EXPECT_EQ(c.fin, form.QuestionFin()) << int(c.reponse);
        EXPECT_EQ(QStringLiteral("Enregistrer ce texte ?"), TestBoxes::Shown().at(0).texte);
        // QuestionFin only asks and saves. Whatever the answer, the window and its text stay in
        // place.
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(QStringLiteral("Nourrir"), form.Texte());
        EXPECT_EQ(c.ecrit, QFileInfo::exists(memoRucher())) << int(c.reponse);
        // A No at the end leaves the text unsaved on screen: a quit stopped later asks again.
        EXPECT_EQ(!c.ecrit, form.NonEnregistre()) << int(c.reponse);
    }
    EXPECT_EQ(TestFichiers::LitTout(memoRucher()), QByteArray("Nourrir\r\n"));
}

TEST_F(MemoFenetre, AMemoFollowsItsApiarysRename)
{
    ecrit(memoRucher(), "Traiter A1\r\n");
    ASSERT_TRUE(form.Go(mmRucher, QString(), QString(), &box));
    QTest::keyClicks(form.Memo, QStringLiteral("Nourrir "));
    // The rename moves the apiary's folder and names the box anew.
    const QString annee = DossierDonnees + QStringLiteral("Ruchers/2025/");
    ASSERT_TRUE(QDir().rename(annee + QStringLiteral("Bois"), annee + QStringLiteral("Haut")));
    box.Nom = QStringLiteral("Haut");
    // The path follows the apiary's present name; one kept from the opening would still point to
    // Bois.
    EXPECT_EQ(annee + QStringLiteral("Haut/Memo.txt"), form.Fichier());
    // Where the typed word lands depends on the cursor, so the text is read back and compared as
    // it is with the saved file.
    const QString texte = form.Texte();
    ASSERT_TRUE(texte.contains(QStringLiteral("Nourrir")) && texte.contains(QStringLiteral("Traiter A1")));
    TestBoxes::Answer(mrOui);
    EXPECT_TRUE(form.close());
    EXPECT_EQ(TestFichiers::LitTout(annee + QStringLiteral("Haut/Memo.txt")), (texte + QStringLiteral("\r\n")).toLatin1());
    // Saving creates missing folders, so a path to the old name would bring the old folder back.
    EXPECT_FALSE(QFileInfo::exists(annee + QStringLiteral("Bois"))) << "no apiary left under the old name";
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral(" - Un memo par rucher : Haut")));
}

TEST_F(MemoFenetre, TheWindowStandsWithinTheZoneItIsGiven)
{
    // The window starts at the top of the screen, above the zone, and its 700 pixels exceed the
    // zone's 480. It has to be both moved and made smaller to fit.
    const QRect zone(0, 120, 800, 480);
    form.ZoneLibre = [zone] { return zone; };
    TFigure *a3 = RucheDeTest(box, QStringLiteral("A3"));
    form.move(0, 0);
    form.resize(620, 700);
    ASSERT_TRUE(form.Go(mmHausses, QString(), QString(), &box, a3));
    EXPECT_TRUE(zone.contains(form.frameGeometry())) << form.frameGeometry().y() << " " << form.frameGeometry().height();
    ASSERT_TRUE(form.Go(mmRucher, QString(), QString(), &box));
    EXPECT_TRUE(zone.contains(form.frameGeometry()));
}

TEST_F(MemoFenetre, AnotherModeFirstOffersToSaveTheText)
{
    ASSERT_TRUE(form.Go(mmRucher, QString(), QString(), &box));
    QTest::keyClicks(form.Memo, QStringLiteral("Nourrir"));
    EXPECT_TRUE(form.bSauver->isEnabled());
    // Cancel makes Go return false and leaves mode and text as they were. With Yes, the memo is
    // written under its own name before the new mode replaces it.
    TestBoxes::Answer(mrAnnuler);
    EXPECT_FALSE(form.Go(mmCondit));
    EXPECT_EQ(form.Mode(), mmRucher);
    EXPECT_EQ(form.Texte(), QStringLiteral("Nourrir"));
    TestBoxes::Answer(mrOui);
    ASSERT_TRUE(form.Go(mmCondit));
    EXPECT_EQ(TestFichiers::LitTout(memoRucher()), QByteArray("Nourrir\r\n"));
    // No packaging file yet: the example header.
    EXPECT_TRUE(form.Texte().startsWith(QStringLiteral("* Ce texte décrit le conditionnement du miel récolté\r\n* Exemples :")))
        << form.Texte().toStdString();
    // The example header is only a suggestion, so leaving now would ask nothing.
    EXPECT_FALSE(form.NonEnregistre());
}

TEST_F(MemoFenetre, ReloadingAnotherFileImportsIt)
{
    const QString autre = DossierDonnees + QStringLiteral("ailleurs.txt");
    ecrit(autre, "Texte d'ailleurs\r\n");
    ASSERT_TRUE(form.Go(mmRucher, QString(), QString(), &box));
    SetChoixFichiersHandler([&](const TDemandeFichiers &) { return QStringList{autre}; });
    form.bRechargerClick();
    // The handler refers to a local of this test, so it is removed as soon as the file has been
    // chosen.
    SetChoixFichiersHandler({});
    EXPECT_EQ(form.Texte(), QStringLiteral("Texte d'ailleurs"));
    // Only the text is taken from the other file. The window still belongs to the apiary's memo,
    // and closing it saves there and leaves the source as it was.
    EXPECT_EQ(form.Fichier(), memoRucher());
    TestBoxes::Answer(mrOui);
    form.close();
    EXPECT_EQ(TestFichiers::LitTout(memoRucher()), QByteArray("Texte d'ailleurs\r\n"));
    EXPECT_EQ(TestFichiers::LitTout(autre), QByteArray("Texte d'ailleurs\r\n"));
}

TEST_F(MemoFenetre, AFailedWriteKeepsTheWindowOpen)
{
    // The apiary's folder is a file: the memo cannot be written there.
    ecrit(DossierDonnees + QStringLiteral("Ruchers/2025/Bois"), "x");
    ASSERT_TRUE(form.Go(mmRucher, QString(), QString(), &box));
    QTest::keyClicks(form.Memo, QStringLiteral("Note"));
    TestBoxes::Answer(mrOui); // save it
    TestBoxes::Answer(mrNon); // no help page
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(TestBoxes::Shown().back().texte.startsWith(QStringLiteral("Quelques difficultés pour écrire le fichier :")));
    EXPECT_TRUE(form.NonEnregistre());
    // The text is still unsaved, so the question comes again; No is the way to close without
    // writing.
    TestBoxes::Answer(mrNon);
    EXPECT_TRUE(form.close());
}

// Read-only data: saving the typed text gives the sharing warning, writes nothing and keeps the
// window open with its text.
TEST_F(MemoFenetre, WhileReadOnlyTheTextStaysInTheOpenWindow)
{
    ASSERT_TRUE(form.Go(mmRucher, QString(), QString(), &box));
    QTest::keyClicks(form.Memo, QStringLiteral("Note"));
    // Set after the window is open and the text typed, so that only the saving meets the read-only
    // state.
    DonneesEnLectureSeule = true;
    TestBoxes::Answer(mrOui); // save it
    TestBoxes::Answer(mrOk);
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(QStringLiteral("Action impossible maintenant car un\rautre utilisateur accède aux données"),
              TestBoxes::Shown().back().texte);
    EXPECT_FALSE(QFileInfo::exists(memoRucher()));
    EXPECT_TRUE(form.NonEnregistre());
    // The flag is global and must be put back before the test ends, or the following tests could
    // not write.
    DonneesEnLectureSeule = false;
    TestBoxes::Answer(mrNon);
    EXPECT_TRUE(form.close());
}

TEST_F(MemoFenetre, SupersTakenOffGoToTheNotStackedColumn)
{
    TFigure *a3 = RucheDeTest(box, QStringLiteral("A3"));
    a3->Hausses = QStringLiteral("lun 12/5/2025\t+H9.1.2\r\nmar 20/5/2025\t+B7\r\n");
    ASSERT_TRUE(form.Go(mmHausses, QStringLiteral("Cliquer sur la ou les hausse(s) déposée(s) le 1/6/2025"),
                        QStringLiteral("1/6/2025"), &box, a3));
    EXPECT_TRUE(form.Memo->isReadOnly());
    const QStringList avant = form.Texte().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(avant.size(), 2);
    // Lines count from 0, so this click takes off B7, the second super.
    form.LigneClick(1);
    const QStringList apres = form.Texte().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(apres.size(), 3);
    // The removal is added under the two lines already there, with the date given to Go as third
    // argument.
    EXPECT_TRUE(apres[2].startsWith(QStringLiteral("1/6/2025\t dépose hausse \"B7 posée "))) << apres[2].toStdString();

    // Leaving asks; No keeps the window.
    TestBoxes::Answer(mrNon);
    EXPECT_FALSE(form.close());
    EXPECT_EQ(TestBoxes::Shown().back().texte, QStringLiteral("1 hausse empilée..\r\rQuitter sans valider ?"));

    form.bValiderClick();
    EXPECT_FALSE(form.isVisible());
    // The super lands in entry 2, the column of those not stacked, and the hive's history gains a
    // line that starts with a minus sign.
    EXPECT_EQ(PilesDeHausses[2], QStringLiteral("B7"));
    EXPECT_TRUE(a3->Hausses.contains(QStringLiteral("1/6/2025\t-B7 posée"))) << a3->Hausses.toStdString();
    // The whole removal counts as a single undo step, and the workspace is notified once.
    EXPECT_EQ(Pas({&box}), 1);
    EXPECT_EQ(espace.avis.Nombre(), 1);
    EXPECT_TRUE(box.Modified());
}

// Supers and half supers are taken off alike, each with its own word: the history keeps no
// quote in their names, they go back to the stock and the hive's equipment line drops them.
TEST_F(MemoFenetre, SupersAndHalfSupersTakenOffLeaveTheHiveAndReachTheStock)
{
    struct Cas {
        const char *genre, *code, *depose;
    } cas[] = {
        {"hausse", "+", "dépose hausse"},
        {"Haussette", "+*", "dépose haussette"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.genre);
        PilesDeHausses = {QString(), QString(), QString()};
        // The stock's model keeps its own copy of the piles, so emptying the global list is not
        // enough: the model is loaded again for each case.
        PilesHausses().Charge(PilesDeHausses, Reglages.nPilHaus);
        // Removes the hive of the case before, so that A3 is created afresh with no supers in its
        // history.
        box.Clear();
        TFigure *a3 = RucheDeTest(box, QStringLiteral("A3"));
        a3->PropRuche[ppModele] = 8;
        a3->PropRuche[ppHausses] = 0x31;
        const QString code = QString::fromUtf8(c.code);
        a3->Hausses = QStringLiteral("lun 12/5/2025\t") + code + QStringLiteral("HS1\r\nmar 20/5/2025\t") + code
                      + QStringLiteral("HS2\r\nmer 21/5/2025\t") + code + QStringLiteral("HS3\r\n");
        ASSERT_TRUE(form.Go(mmHausses,
                            QStringLiteral("Cliquer sur la ou les ") + QString::fromUtf8(c.genre)
                                + QStringLiteral("(s) déposée(s) le 1/6/2025"),
                            QStringLiteral("1/6/2025"), &box, a3));
        form.LigneClick(0);
        form.LigneClick(1);
        const QStringList lignes = form.Texte().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Three supers were put on and two lines clicked, which makes five lines, the removals
        // standing last.
        ASSERT_EQ(lignes.size(), 5) << form.Texte().toStdString();
        EXPECT_TRUE(lignes[3].startsWith(QStringLiteral("1/6/2025\t ") + QString::fromUtf8(c.depose) + QStringLiteral(" \"HS1 posée lun")))
            << lignes[3].toStdString();
        form.bValiderClick();
        EXPECT_EQ(PilesDeHausses[2], QStringLiteral("HS1,HS2"));
        EXPECT_FALSE(a3->Hausses.contains(u'"')) << a3->Hausses.toStdString();
        // code.mid(1) drops the plus sign and keeps the mark of a half super. The expected line
        // thus has "-HS2" for a super and "-*HS2" for a half super.
        EXPECT_TRUE(a3->Hausses.contains(QStringLiteral("1/6/2025\t-") + code.mid(1) + QStringLiteral("HS2 posée")))
            << a3->Hausses.toStdString();
        const QString info = InfoRuche(*a3, 0, nullptr, u'\r');
        // HS1 and HS2 are gone, so HS3 must be the only name in the equipment line.
        EXPECT_TRUE(info.contains(QStringLiteral(": \"HS3\""))) << info.toStdString();
    }
}

TEST_F(MemoFenetre, AnUndoRebuildsTheCalendarAndARemovedHiveClosesIt)
{
    TFigure *e1 = RucheDeTest(box, QStringLiteral("E1"));
    TVisite v;
    v.Clear(true);
    v.VisData.dw[dwDate] = PackedOf(12, 5, 2025);
    v.SetToken(tkElevage, QStringLiteral("0 3 12972 _ 20 15 X 1"));
    e1->Visits.vSet(v.VisData.dw[dwDate], v);
    ASSERT_TRUE(form.Go(mmCalRuche, QStringLiteral("Calendrier"), QString(), &box, e1));
    EXPECT_TRUE(form.Texte().contains(QStringLiteral("#3:Greffer 20 cupules.")));
    // Level 0 leaves out the minor steps, such as getting the bar accepted, which level 2 shows
    // again below.
    form.VerbosClick(0);
    EXPECT_FALSE(form.Texte().contains(QStringLiteral("Familiariser")));
    // Opens the undo step before the visits are cleared; Undo returns to this point.
    box.Annulable();
    e1->Visits.Clear();
    // Changing the level rebuilds the text from the hive's visits. With none left, the grafting
    // step disappears.
    form.VerbosClick(2);
    EXPECT_FALSE(form.Texte().contains(QStringLiteral("Greffer")));
    box.Undo(); // the hive as it was, rebuilt with its visit
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.Texte().contains(QStringLiteral("#3:Familiariser barrette.")));
    // The hive is looked up by name again and e1 is not reused, because Undo has rebuilt the hive.
    box.LibereFigure(box.Ruches.GetByName(QStringLiteral("E1")));
    EXPECT_FALSE(form.isVisible());
}

// Serves the memo requests of the models with the window, as the shell does.
struct ServeurMemo : IHoteMemo {
    void Memo(const QString &texte, std::uint8_t mode) override
    {
        // Only sales are passed on; a request in another mode is ignored.
        if (mode == mmVentes)
            MemoForm().AjouteVente(texte);
    }
};

TEST_F(MemoFenetre, ASaleReachesTheRecordOfQueensSold)
{
    Reglages.ExploitNam = QStringLiteral("Pic");
    ServeurMemo serveur;
    // The previous host is kept and put back before serveur goes out of scope, so no pointer to
    // this local stays behind.
    IHoteMemo *avant = SetHoteMemo(&serveur);
    TFigure *r = RucheDeTest(box, QStringLiteral("R12"));
    r->Reine = {PackedOf(1, 4, 2025), PackedOf(2, 4, 2025), 44, 0, 1, 0, 2, 0xFFFF, 0xFFFF, 'A', 3, 0};
    r->attribRn = QStringLiteral("Calme`B2544");
    {
        TReineForm reine(espace);
        reine.Ouvre(box, *r);
        ASSERT_TRUE(reine.bVendre->isEnabled());
        TestBoxes::Answer(mrOui);
        reine.bVendreClick();
        EXPECT_EQ(TestBoxes::Shown().back().texte, QStringLiteral("R12 sera orpheline.\r\rContinuer ?"));
        reine.hide();
    }
    SetHoteMemo(avant);
    EXPECT_EQ(r->Reine[3], 6) << "the hive is orphan";
    // The line is in the record on screen, its legend in words; "Sauver" writes it.
    TMemoForm &memo = MemoForm();
    EXPECT_EQ(memo.Mode(), mmVentes);
    EXPECT_TRUE(memo.Memo->toPlainText().contains(QStringLiteral("██ 2025 : bleu\n   Reine B2544 issue de R12 vendue le 15/6 à")))
        << memo.Memo->toPlainText().toStdString();
    EXPECT_TRUE(memo.NonEnregistre());
    ASSERT_TRUE(memo.bSauver->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(DossierDonnees + QStringLiteral("VenteReines.rtx")));
    QTest::mouseClick(memo.bSauver, Qt::LeftButton);
    // The legend has two forms: the file holds the colour code around the year, and the pane shows
    // a swatch with the colour's name. \xE0 is the letter à in Latin-1.
    EXPECT_EQ(TestFichiers::LitTout(DossierDonnees + QStringLiteral("VenteReines.rtx")),
              QByteArray("\tPic - Vente des reines\r\n$FF8000 2025 $FF8000\r\n   Reine B2544 issue de R12 vendue le 15/6 \xE0\r\n"));
    EXPECT_FALSE(memo.NonEnregistre());
    EXPECT_FALSE(memo.bSauver->isEnabled());
    memo.hide();
}

// A sale while the window keeps another unsaved text (Annuler to its question) goes into the
// record's file itself: the line is never lost, the other text stays on screen.
TEST_F(MemoFenetre, ASaleWhileAnotherTextIsKeptGoesIntoTheFile)
{
    Reglages.ExploitNam = QStringLiteral("Pic");
    TMemoForm &memo = MemoForm();
    ASSERT_TRUE(memo.Go(mmRucher, QString(), QString(), &box));
    QTest::keyClicks(memo.Memo, QStringLiteral("Nourrir"));
    TestBoxes::Answer(mrAnnuler);
    // The result is true although the window did not change: it tells that the sale was recorded,
    // not that it is on screen.
    EXPECT_TRUE(memo.AjouteVente(QStringLiteral("   Reine B2544 issue de R12 vendue le 15/6 à")));
    EXPECT_EQ(TestBoxes::Shown().back().texte, QStringLiteral("Enregistrer ce texte ?"));
    EXPECT_EQ(memo.Mode(), mmRucher);
    EXPECT_EQ(memo.Texte(), QStringLiteral("Nourrir"));
    EXPECT_EQ(TestFichiers::LitTout(DossierDonnees + QStringLiteral("VenteReines.rtx")),
              QByteArray("\tPic - Vente des reines\r\n$FF8000 2025 $FF8000\r\n   Reine B2544 issue de R12 vendue le 15/6 \xE0\r\n"));
    // The typed text is dropped on purpose, so that the shared window holds nothing unsaved when
    // another test uses it.
    TestBoxes::Answer(mrNon);
    memo.close();
}

// Read-only: a sale while another text is kept is refused with the sharing warning, and the
// record's file is not written.
TEST_F(MemoFenetre, WhileReadOnlyASaleDoesNotWriteTheRecord)
{
    Reglages.ExploitNam = QStringLiteral("Pic");
    TMemoForm &memo = MemoForm();
    ASSERT_TRUE(memo.Go(mmRucher, QString(), QString(), &box));
    QTest::keyClicks(memo.Memo, QStringLiteral("Nourrir"));
    DonneesEnLectureSeule = true;
    // Two answers are needed, in this order: Cancel to the question about the unsaved text, then
    // OK to the sharing warning.
    TestBoxes::Answer(mrAnnuler);
    TestBoxes::Answer(mrOk);
    EXPECT_FALSE(memo.AjouteVente(QStringLiteral("   Reine B2544 issue de R12 vendue le 15/6 à")));
    DonneesEnLectureSeule = false;
    EXPECT_EQ(QStringLiteral("Action impossible maintenant car un\rautre utilisateur accède aux données"),
              TestBoxes::Shown().back().texte);
    EXPECT_FALSE(QFileInfo::exists(DossierDonnees + QStringLiteral("VenteReines.rtx")));
    EXPECT_EQ(memo.Texte(), QStringLiteral("Nourrir"));
    TestBoxes::Answer(mrNon);
    memo.close();
}

// The queens sold and a hive's supers history read on the pane: in each line what is drawn
// stands out from the fill by a contrast of at least 4.5 to 1 (the white year's swatch aside,
// its words carry it).
TEST_F(MemoFenetre, TheQueensSoldAndASupersHistoryReadOnThePane)
{
    FixToday(15, 6, 2026);
    Reglages.ExploitNam = QStringLiteral("Pic");
    ecrit(DossierDonnees + QStringLiteral("VenteReines.rtx"),
          "\tPic - Vente des reines\r\n$EEEEEE 2026 $EEEEEE\r\n   Reine B2644 issue de R12 vendue le 15/6 \xE0\r\n");
    TFigure *r = RucheDeTest(box, QStringLiteral("R3"));
    r->CodeHausse(QStringLiteral("lun 12/05/26\t pose hausse \"H1\r\nmar 20/05/26\t pose hausse \"H2\r\n"));
    form.resize(620, 400);
    for (std::uint8_t mode : {mmVentes, mmHausses}) {
        SCOPED_TRACE(int(mode));
        ASSERT_TRUE(form.Go(mode, QString(), QString(), &box, mode == mmHausses ? r : nullptr));
        // Lets the pending layout and painting finish, so that the picture shows the text in its
        // final place.
        QCoreApplication::processEvents();
        const QImage img = form.Memo->viewport()->grab().toImage();
        const qreal dpr = img.devicePixelRatio();
        QTextDocument *doc = form.Memo->document();
        int lignes = 0;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            if (b.text().trimmed().isEmpty())
                continue;
            ++lignes;
            // The block's rectangle is in document coordinates. Taking off the scroll position
            // brings it into the viewport that was grabbed.
            const QRectF zone = doc->documentLayout()->blockBoundingRect(b).translated(0, -form.Memo->verticalScrollBar()->value());
            const TContraste c = ContrasteDuTexte(img, QRectF(zone.topLeft() * dpr, zone.size() * dpr).toRect());
            EXPECT_GE(c.ratio, 4.5) << b.text().toStdString() << ": " << c.texte.name().toStdString() << " on "
                                    << c.fond.name().toStdString();
        }
        // Counts the lines measured, so the loop cannot pass on an empty pane: heading, year and
        // queen for the sales, two supers for the history.
        EXPECT_EQ(mode == mmVentes ? 3 : 2, lignes);
        if (mode == mmVentes) {
            EXPECT_TRUE(form.Memo->toPlainText().contains(QStringLiteral("██ 2026 : blanc")));
        }
        form.hide();
    }
}

TEST_F(MemoFenetre, TheFreeEntryIsAModalDialogGivingItsText)
{
    // Queued before the call, because SaisieTexteMemo does not return until its dialog closes. The
    // function runs in the dialog's event loop, where the dialog is the active modal widget.
    QTimer::singleShot(0, [] {
        QWidget *d = QApplication::activeModalWidget();
        ASSERT_TRUE(d);
        d->findChild<TkwRe *>(QStringLiteral("Memo"))->insertPlainText(QStringLiteral("Légende"));
        d->findChild<QPushButton *>(QStringLiteral("bValider"))->click();
    });
    EXPECT_EQ(SaisieTexteMemo(), QStringLiteral("Légende"));
    // Leaving by the other button gives an empty text.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->findChild<QPushButton *>(QStringLiteral("bQuitter"))->click(); });
    EXPECT_TRUE(SaisieTexteMemo().isEmpty());
}

} // namespace

namespace {
// A shown text's caption is its first line, without the mark that styles it in the pane.
TEST_F(MemoFenetre, AShownTextsCaptionIsItsFirstLineWithoutItsStyleMark)
{
    // The two samples end their first line differently, one with "\r" and the other with "\r\n";
    // neither may leave a trace in the caption. Only the first begins with the TAB mark.
    const struct {
        const char *texte, *titre;
    } cas[] = {
        {"\tEssaims vendus\r\r //2025\r", " - Essaims vendus"},
        {"Essaims vendus\r\nsuite", " - Essaims vendus"},
    };
    for (const auto &c : cas) {
        ASSERT_TRUE(form.Go(mmTexte, QString::fromUtf8(c.texte)));
        EXPECT_TRUE(form.windowTitle().endsWith(QString::fromUtf8(c.titre))) << form.windowTitle().toStdString();
        EXPECT_FALSE(form.windowTitle().contains(u'\t'));
        form.hide();
    }
}
} // namespace
