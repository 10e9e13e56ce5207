// Quitting with unsaved work in an open window: the window's own question comes first, on both
// roads to the end (the window's close, the Q key), Oui keeps what was typed, and the answer
// that keeps the window keeps the program running.
#include "MainFixture.h"

#include "TestDialogs.h"
#include "TestFichiers.h"
#include "kwRichEdit.h"
#include "uRtf.h"
#include "uAgenda.h"
#include "uChoixFichiers.h"
#include "uMemo.h"
#include "uPilHaus.h"
#include "uPilHausModele.h"
#include "uVisit.h"

#include <QtCore/QFileInfo>
#include <QtGui/QColor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QPushButton>

namespace {

// Opens the apiary "Bois" with one hive, R1, and offers both ways of ending the program. The tests
// queue the answers to the coming message boxes, trigger the end, then compare the texts of the
// boxes shown and look at codes, which stays empty while the program runs and holds a single 0
// once it has ended.
struct QuitterFenetres : MainFixture {
    TFigure *r1 = nullptr;

    void SetUp() override
    {
        MainFixture::SetUp();
        // DossierDonnees has to end with a separator, because paths are appended to it directly,
        // here and in memoBois.
        FichierConfig = DossierDonnees + QStringLiteral("Melvado.ini");
    }
    void ouvre()
    {
        r1 = OuvreAvecRuches(QStringLiteral("Bois"), {QStringLiteral("R1")}).Ruches.GetByName(QStringLiteral("R1"));
        ASSERT_NE(nullptr, r1);
    }
    // The two roads to the end: the window closed (its title bar, the system), the Q key.
    static void quitte(TmainForm &m, bool toucheQ)
    {
        // The Q key is replaced by a direct call to its handler, so no keyboard focus is needed.
        if (toucheQ)
            m.Quitter1Click();
        else
            m.close();
    }
    QStringList textes() const
    {
        QStringList t;
        for (const TestBoxes::Box &b : TestBoxes::Shown())
            t << b.texte;
        return t;
    }
    // Year and name are fixed and must match the apiary that ouvre opens.
    QString memoBois() const { return DossierDonnees + QStringLiteral("Ruchers/2026/Bois/Memo.txt"); }
};

TEST_F(QuitterFenetres, TheMemosTextIsAskedForOnBothRoads)
{
    for (const bool toucheQ : {false, true}) {
        SCOPED_TRACE(toucheQ ? "Q" : "fermeture");
        TestBoxes::Install();
        // The first pass ends with 0 in codes and a Memo.txt on disk. Left in place, either one
        // would break the second pass, which expects both to be missing after Annuler.
        codes.clear();
        form.reset();
        QFile::remove(memoBois());
        ouvre();
        ASSERT_TRUE(Commandes::Execute(QStringLiteral("Textememo1")));
        TMemoForm &memo = MemoForm();
        QTest::keyClicks(memo.Memo, QStringLiteral("Nourrir R1"));

        // Answers are queued before the action, since the question comes up while quitte is still
        // running.
        TestBoxes::Answer(mrAnnuler);
        quitte(Fenetre(), toucheQ);
        EXPECT_EQ(QStringList{QStringLiteral("Enregistrer ce texte ?")}, textes());
        EXPECT_TRUE(codes.empty());
        EXPECT_EQ(1, Fenetre().NbOnglets());
        EXPECT_TRUE(memo.isVisible());
        EXPECT_EQ(QStringLiteral("Nourrir R1"), memo.Texte());
        EXPECT_FALSE(QFileInfo::exists(memoBois()));

        TestBoxes::Answer(mrOui);
        quitte(Fenetre(), toucheQ);
        EXPECT_EQ(std::vector<int>{0}, codes);
        // The typed text had no line break; the saved file ends with CR LF.
        EXPECT_EQ(QByteArray("Nourrir R1\r\n"), TestFichiers::LitTout(memoBois()));
    }
}

TEST_F(QuitterFenetres, TheStacksAskBeforeTheirUnsavedChangesGo)
{
    Reglages.GestHaus = true;
    Reglages.nPilHaus = 1;
    // These stacks are in the settings before the window opens. The "a" of the first one is what
    // the settings file must still hold at the end.
    PilesDeHausses = {QStringLiteral("a"), QString()};
    ouvre();
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Remisage1")));
    TPilHausForm &piles = PilHausForm();
    ASSERT_TRUE(piles.isVisible());
    piles.Ajouter(1, 2);

    TestBoxes::Answer(mrNon); // "Quitter sans sauver ?" No: the window stays, and the program
    Fenetre().Quitter1Click();
    EXPECT_EQ(QStringList{QStringLiteral("Quitter sans sauver ?")}, textes());
    EXPECT_TRUE(codes.empty());
    EXPECT_TRUE(piles.isVisible());
    // Still the height reached through Ajouter, so refusing to quit has not undone the change.
    EXPECT_EQ(3, PilesHausses().Hauteur(0));

    // Oui has the opposite effect here to the memo's question: it accepts the loss of the changes,
    // and the program ends.
    TestBoxes::Answer(mrOui);
    Fenetre().close();
    EXPECT_EQ(std::vector<int>{0}, codes);
    // The settings keep the stacks as they were saved.
    EXPECT_TRUE(TestFichiers::LitTout(FichierConfig).contains("\r\nHaus0=a\r\n"));
}

TEST_F(QuitterFenetres, ARemarkTypedInTheInspectionFormIsStoredFirst)
{
    ouvre();
    const PackedDate jour = DateToPacked(QDate(2026, 6, 15));
    ASSERT_TRUE(Fenetre().CreeVisite(*r1->Box(), r1, 'e', jour));
    TVisitForm &f = Fenetre().VisitForm();
    QTest::keyClicks(f.NoteMemo, QStringLiteral("Reine vue"));
    // An enabled button shows that the form has noticed the typing; only then is there something
    // to ask about.
    ASSERT_TRUE(f.bEnreg->isEnabled());

    TestBoxes::Answer(mrOui);     // the form's question: store the visit
    TestBoxes::Answer(mrAnnuler); // the apiary's: the program keeps running
    Fenetre().Quitter1Click();
    // The order counts: the form's question comes before the apiary's, matching the order in which
    // the two answers were queued.
    EXPECT_EQ((QStringList{QStringLiteral("Enregistrer les modifications ?"), QStringLiteral("Sauver \"Bois\" ?")}), textes());
    EXPECT_TRUE(codes.empty());
    ASSERT_EQ(1, Fenetre().NbOnglets());
    TVisite v;
    // The visit is found although the end was cancelled at the second question: storing it in the
    // hive does not depend on saving the apiary, which therefore still counts as modified.
    ASSERT_NE(AucunIndex, r1->Visits.vGet(jour, v));
    EXPECT_TRUE(RucherCourant->Modified());
}

TEST_F(QuitterFenetres, AShortenedAgendaIsOfferedForSaving)
{
    // mkpath also creates the parent folder Agenda, where Court.Txt is written later on.
    QDir().mkpath(DossierDonnees + QStringLiteral("Agenda/Actions"));
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("J0 Visite\nJ6 Traitement"));
    const QString actions = DossierDonnees + QStringLiteral("Agenda/Actions/Printemps.rtf");
    Ecrit(actions, DocumentToRtf(doc, QColor(Qt::white)));
    // Set before the window opens, so that the agenda starts from this two-line file.
    Reglages.lastAgenda = actions;
    ouvre();
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Actions2")));
    auto *agenda = Fenetre().findChild<TAgendaForm *>();
    ASSERT_NE(nullptr, agenda);
    agenda->bImplantClick();
    agenda->bRemoveLinesClick();
    // A copy taken after the lines were removed. It serves twice: to show that Annuler leaves the
    // agenda as it was, and as the expected content of the saved file.
    const QStringList court = agenda->lignes;

    TestBoxes::Answer(mrAnnuler);
    Fenetre().close();
    EXPECT_EQ(QStringList{QStringLiteral("Sauver l'agenda ?")}, textes());
    EXPECT_TRUE(codes.empty());
    EXPECT_TRUE(agenda->isVisible());
    EXPECT_EQ(court, agenda->lignes);

    const QString nf = DossierDonnees + QStringLiteral("Agenda/Court.Txt");
    // Stands in for the file dialog and returns nf whatever is requested. The previous handler is
    // kept and put back right after the quit, so later tests do not receive this path.
    const ChoixFichiersHandler avant = SetChoixFichiersHandler([nf](const TDemandeFichiers &) { return QStringList{nf}; });
    TestBoxes::Answer(mrOui);
    Fenetre().Quitter1Click();
    SetChoixFichiersHandler(avant);
    EXPECT_EQ(std::vector<int>{0}, codes);
    // The lines written, whatever line break ends the file.
    const auto sansFin = [](QString t) {
        // Strips one character at a time, so "x\r\n" becomes "x\r" and then "x". Both sides of the
        // comparison go through it.
        while (t.endsWith(u'\n') || t.endsWith(u'\r'))
            t.chop(1);
        return t;
    };
    EXPECT_EQ(sansFin(court.join(QStringLiteral("\r\n"))), sansFin(QString::fromLatin1(TestFichiers::LitTout(nf))));
}

TEST_F(QuitterFenetres, AMemoOpenDuringItsApiarysRenameIsSavedUnderTheNewName)
{
    for (const bool fermeOnglet : {false, true}) {
        SCOPED_TRACE(fermeOnglet ? "tab closed after the rename" : "tab open");
        TestBoxes::Install();
        form.reset();
        // Removes the "Haut" folder of the first pass as well, so the second pass can rename to
        // that name again.
        QDir(DossierDonnees + QStringLiteral("Ruchers/2026")).removeRecursively();
        QDir().mkpath(DossierDonnees + QStringLiteral("Ruchers/2026"));
        ouvre();
        ASSERT_TRUE(Commandes::Execute(QStringLiteral("Textememo1")));
        TMemoForm &memo = MemoForm();
        QTest::keyClicks(memo.Memo, QStringLiteral("Nourrir R1"));
        // The new name is queued first, because Renommer1 asks for it while it executes.
        TestDialogs::AnswerGetStr(true, QStringLiteral("Haut"));
        ASSERT_TRUE(Commandes::Execute(QStringLiteral("Renommer1")));
        ASSERT_EQ(QStringLiteral("Haut"), RucherCourant->Nom);
        // In this case the memo outlives its apiary's tab, and must still find the new folder when
        // it is saved.
        if (fermeOnglet) {
            TestBoxes::Answer(mrNon); // the renamed apiary is not saved again
            Fenetre().Fermer1Click();
            ASSERT_EQ(0, Fenetre().NbOnglets());
        }
        TestBoxes::Answer(mrOui);
        ASSERT_TRUE(memo.close());
        EXPECT_EQ(QByteArray("Nourrir R1\r\n"), TestFichiers::LitTout(CheminRucher(QStringLiteral("Haut")) + QStringLiteral("Memo.txt")));
        // Saving to the path known when the memo was opened would bring the old folder back.
        EXPECT_FALSE(QFileInfo::exists(CheminRucher(QStringLiteral("Bois")))) << "no phantom apiary";
    }
}

} // namespace
