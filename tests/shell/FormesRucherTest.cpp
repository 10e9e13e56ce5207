// The small editing forms on the current apiary: hive colour, visit-date correction, position
// and the search in visits.
#include "MainFixture.h"
#include "TestCourant.h"

#include "uDialoguesSysteme.h"

#include "FakeDesktop.h"
#include "FakeNetState.h"
#include "MoisJour.h"
#include "kwBox.h"
#include "kwRichEdit.h"
#include "uColore.h"
#include "uCorrige.h"
#include "uDicoVisite.h"
#include "uPosition.h"
#include "uRecherche.h"

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStatusBar>

namespace {

// Packs a calendar day the way visits, date lists and forms hold it, so the tests can compare
// these values directly.
PackedDate J(int y, int m, int d) { return DateToPacked(QDate(y, m, d)); }

// Fixture for the forms that edit one apiary. The apiary is a plain member that no tab owns, made
// current through TCourantPourTests, and most forms also receive it as an argument. It starts with
// three hives and no visits, and A1 is the current hive.
struct Formes : MainFixture {
    TOBox box;
    void SetUp() override
    {
        MainFixture::SetUp();
        // Fixed so that no result depends on the day the tests run; the June 2026 visits added
        // below all fall before it.
        DateCourante = J(2026, 6, 15);
        box.Nom = QStringLiteral("Le Bois");
        for (const char *n : {"A1", "A2", "B2"}) {
            TFigure *f = box.NouvelleFigure();
            f->NomR = QString::fromLatin1(n);
            f->cTyp = 'R';
            box.Ruches.PlaceEnOrdre(f);
        }
        TCourantPourTests::Rucher(&box);
        TCourantPourTests::Ruche(box.Ruches.GetByName(QStringLiteral("A1")));
    }
    void TearDown() override
    {
        // Both current pointers lead into box, which is destroyed with the fixture after TearDown,
        // so they are cleared first and nothing is left pointing at a dead apiary or hive.
        TCourantPourTests::Rucher(nullptr);
        TCourantPourTests::Ruche(nullptr);
        MainFixture::TearDown();
    }
    TFigure *r(const char *n) { return box.Ruches.GetByName(QString::fromLatin1(n)); }
    // Adds a visit straight to the hive's list, with texte in the stored form that SplitTexte
    // takes apart. The apiary's own list of dates is not updated here, so tests of the date form
    // call AddDates afterwards.
    void visite(const char *n, PackedDate d, const QString &texte = QString())
    {
        TVisite v;
        v.Clear(true);
        v.VisData.dw[0] = d;
        v.SplitTexte(texte);
        r(n)->Visits.PlaceEnOrdre(v);
    }
};

// ---- Hive colour

TEST_F(Formes, CancellingTheColourDialogLeavesTheApiaryUntouched)
{
    TColorForm f;
    // An empty optional plays the user cancelling the system colour dialog. Prepare must then
    // return false and leave neither an undo step nor a modified mark.
    SetChoixCouleurHandler([](const TDemandeCouleur &) { return std::nullopt; });
    EXPECT_FALSE(f.Prepare(box, *r("A1")));
    EXPECT_EQ(0, box.iUndo());
    EXPECT_FALSE(box.Modified());
}

// Prepare itself records the undo step and marks the apiary, as soon as a colour is chosen and
// before OK. Rejecting the form afterwards takes neither back, but the hive keeps its default
// colour because only OK applies the new one.
TEST_F(Formes, AChosenColourMarksTheApiaryEvenWhenTheFormIsCancelled)
{
    TColorForm f;
    SetChoixCouleurHandler([](const TDemandeCouleur &) { return std::optional<QColor>(QColor(0x10, 0x20, 0xF0)); });
    ASSERT_TRUE(f.Prepare(box, *r("A1")));
    EXPECT_EQ(1, box.iUndo());
    EXPECT_TRUE(box.Modified());
    EXPECT_EQ(QStringLiteral("A1"), f.pnRuche->text());
    EXPECT_EQ(QStringLiteral("à la ruche(tte) A1 seulement"), f.rgItems[0]->text());
    EXPECT_EQ(QStringLiteral("à certaines ruche(tte)s de \"Le Bois\""), f.rgItems[1]->text());
    EXPECT_EQ(QStringLiteral("à toutes les ruche(tte)s de \"Le Bois\""), f.rgItems[2]->text());
    EXPECT_TRUE(f.Clb->isHidden());
    f.reject();
    EXPECT_EQ(CouleurRucheDefaut, r("A1")->ColRuche);

    // The wording of the last two choices depends on the sort of apiary and is set again by each
    // Prepare, so the same form can be reused.
    box.rrSorte = TSorte::Atelier;
    ASSERT_TRUE(f.Prepare(box, *r("A1")));
    EXPECT_EQ(QStringLiteral("à certaines ruche(tte)s de l'atelier"), f.rgItems[1]->text());
    EXPECT_EQ(QStringLiteral("à toutes les ruche(tte)s de l'atelier"), f.rgItems[2]->text());
}

TEST_F(Formes, ColourGoesToTheHiveTheTickedHivesOrAll)
{
    TColorForm f;
    const QColor c(0x10, 0x20, 0xF0);
    SetChoixCouleurHandler([&](const TDemandeCouleur &) { return std::optional<QColor>(c); });
    // ColRuche keeps blue in the high byte and red in the low one: red 0x10, green 0x20 and blue
    // 0xF0 give 0xF02010.
    const std::uint32_t bgr = 0xF02010;

    // With no call to SetQuoi after Prepare, the colour goes to the given hive alone.
    ASSERT_TRUE(f.Prepare(box, *r("A1")));
    f.bOkClick();
    EXPECT_EQ(bgr, r("A1")->ColRuche);
    EXPECT_EQ(CouleurRucheDefaut, r("A2")->ColRuche);

    ASSERT_TRUE(f.Prepare(box, *r("A1")));
    f.SetQuoi(1);
    EXPECT_FALSE(f.Clb->isHidden());
    ASSERT_EQ(3, f.Clb->count());
    // B2 is ticked before A1, yet the edit reads "A1,B2": the names follow the order of the list,
    // not the order of ticking.
    f.Clb->item(2)->setCheckState(Qt::Checked); // B2
    f.Clb->item(0)->setCheckState(Qt::Checked); // A1
    EXPECT_EQ(QStringLiteral("A1,B2"), f.edRuches->text());

    // The typed names decide, not the earlier ticks: A2 is coloured while B2, ticked a moment ago,
    // stays at the default. The space after the comma is accepted, and the unknown ZZ9 is reported
    // without stopping the work on A2.
    f.edRuches->setText(QStringLiteral("A2, ZZ9"));
    TestBoxes::Answer(mrOk);
    f.bOkClick();
    EXPECT_EQ(bgr, r("A2")->ColRuche);
    EXPECT_EQ(CouleurRucheDefaut, r("B2")->ColRuche);
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.startsWith(QStringLiteral("La colonie \"ZZ9\" n'a pas été trouvée")));

    ASSERT_TRUE(f.Prepare(box, *r("A1")));
    // Choice 2 needs no names; B2, still at the default colour until now, shows that every hive is
    // reached.
    f.SetQuoi(2);
    f.bOkClick();
    EXPECT_EQ(bgr, r("B2")->ColRuche);
}

// ---- Visit-date correction

TEST_F(Formes, PlusAndMinusChangeTheOpacityAndAreSwallowed)
{
    TmainForm &m = Fenetre();
    TCourantPourTests::Rucher(&box);
    TCorrigeForm f;
    f.Prepare(1, box);
    EXPECT_EQ(QStringLiteral(" Touches + et - pour règler la transparence"), m.StatusBar->currentMessage());
    // Plus makes the form more transparent by 10 a press, so eight presses take it from 255 to
    // 175. The keys are sent to the date box, which shows that the form gets them even when a
    // child has the focus.
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(f.cboxDate, Qt::Key_Plus, Qt::NoModifier);
    EXPECT_EQ(175, f.AlphaBlendValue);
    struct Cas {
        int depart;
        char touche;
        int apres;
        bool avalee;
    };
    // The opacity stays between 95 and 255: a press at either limit changes nothing but is still
    // swallowed. Any other key, such as 'a', returns false and leaves the value alone.
    for (const Cas c : {Cas{95, '+', 95, true}, Cas{105, '+', 95, true}, Cas{245, '-', 255, true}, Cas{255, '-', 255, true},
                        Cas{175, 'a', 175, false}}) {
        f.AlphaBlendValue = c.depart;
        EXPECT_EQ(c.avalee, f.FormKeyPress(QLatin1Char(c.touche))) << c.depart << c.touche;
        EXPECT_EQ(c.apres, f.AlphaBlendValue) << c.depart << c.touche;
    }
}

TEST_F(Formes, DeletingAVisitForTwoHivesReportsEach)
{
    visite("A1", J(2026, 6, 3), QStringLiteral("~une"));
    visite("A2", J(2026, 6, 5));
    // The date box is filled from the apiary's dates, not from one hive's visits, so both hives
    // must be added before Prepare.
    for (TFigure *f : box.Ruches.Items)
        box.AddDates(*f);
    TCorrigeForm f;
    // Mode 1 deletes a visit and hides the new date; mode 0, used in the next tests, moves one.
    f.Prepare(1, box);
    EXPECT_EQ(QStringLiteral("Supprimer une visite."), f.windowTitle());
    EXPECT_EQ(QStringLiteral("Date à supprimer"), f.DatLab->text());
    EXPECT_EQ(QStringLiteral("A1"), f.rchLab->text());
    EXPECT_TRUE(f.NewDate->isHidden());
    EXPECT_FALSE(f.bOk->isEnabled());
    f.RuchesChoisies(QStringLiteral("A1,A2"));
    ASSERT_EQ(2, f.cboxDate->count());
    f.cboxDate->setCurrentIndex(1); // the apiary's dates, newest first: 3 June is second
    f.cboxDateChange();
    EXPECT_TRUE(f.bOk->isEnabled());
    TestBoxes::Answer(mrOk);
    f.bOkClick();
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    // One box gathers the results for all the chosen hives. A2 has a visit on 5 June but none on 3
    // June, so it is reported as having nothing to change while A1 loses its visit.
    EXPECT_EQ(QStringLiteral("Pas de date à modifier pour A2\r\rVisite du 3/6/2026 supprimée pour A1\r\r"),
              TestBoxes::Shown()[0].texte);
    EXPECT_EQ(0, r("A1")->Visits.Count());
}

TEST_F(Formes, MovingADateWaitsForTheMouseOverTheNewDate)
{
    visite("A1", J(2026, 6, 3));
    box.AddDates(*r("A1"));
    TCorrigeForm f;
    f.Prepare(0, box);
    EXPECT_EQ(QStringLiteral("Modifier une date de visite"), f.windowTitle());
    ASSERT_EQ(1, f.cboxDate->count());
    EXPECT_EQ(QStringLiteral("3 Juin 2026"), f.cboxDate->itemText(0));
    f.cboxDateChange();
    // Unlike a deletion, a move is not ready once the old date is picked: OK stays disabled until
    // the mouse passes over the new date.
    EXPECT_FALSE(f.bOk->isEnabled());
    EXPECT_EQ(QStringLiteral(" Entrer la nouvelle date "), f.NewDate->title());
    f.NewDateMouseMove();
    EXPECT_TRUE(f.bOk->isEnabled());
    // OK before a new date is chosen: the move must not become a deletion of the visit.
    TestBoxes::Answer(mrOk);
    f.bOkClick();
    EXPECT_EQ(QStringLiteral("Entrer la nouvelle date."), TestBoxes::Shown().back().texte);
    ASSERT_EQ(1, r("A1")->Visits.Count());
    EXPECT_EQ(J(2026, 6, 3), r("A1")->Visits.Items[0].dw[dwDate]);
    EXPECT_FALSE(box.Modified());
    // SetDate followed by DefDate leaves the day in LaDate, as the check below confirms before OK
    // is pressed.
    f.NewDate->SetDate(J(2026, 6, 5), true);
    f.NewDate->DefDate();
    ASSERT_EQ(J(2026, 6, 5), f.NewDate->LaDate);
    TestBoxes::Answer(mrOk);
    f.bOkClick();
    EXPECT_EQ(QStringLiteral("Date modifiée (3/6/2026 => 5/6/2026) pour A1"), TestBoxes::Shown().back().texte);
    // A completed move puts LaDate back to 0, so the day just used does not linger as the new
    // date.
    EXPECT_EQ(0, f.NewDate->LaDate);
}

// A move onto a day the hive already has a visit asks first; No changes nothing.
TEST_F(Formes, MovingOntoADayWithAVisitAsksFirst)
{
    visite("A1", J(2026, 6, 3), QStringLiteral("~déplacée"));
    visite("A1", J(2026, 6, 5), QStringLiteral("~déjà là"));
    box.AddDates(*r("A1"));
    TCorrigeForm f;
    f.Prepare(0, box);
    // The apiary has two dates here, so the one to move is found by its text rather than by its
    // position.
    f.cboxDate->setCurrentIndex(f.cboxDate->findText(QStringLiteral("3 Juin 2026")));
    f.cboxDateChange();
    f.NewDate->SetDate(J(2026, 6, 5), true);
    f.NewDate->DefDate();
    TestBoxes::Answer(mrNon);
    f.bOkClick();
    // Refusing ends the operation there: the question is the only box, with no report after it.
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Une visite de A1 le 5/6/2026 existe déjà.\r\rLa remplacer par celle du 3/6/2026 ?"),
              TestBoxes::Shown()[0].texte);
    EXPECT_EQ(ibNonOui, TestBoxes::Shown()[0].genre); // Enter keeps the visit already there
    EXPECT_EQ(2, r("A1")->Visits.Count());
    EXPECT_FALSE(box.Modified());

    // The form still holds both dates after the refusal, so OK can be pressed again at once. The
    // first answer accepts the replacement and the second closes the report.
    TestBoxes::Answer(mrOui);
    TestBoxes::Answer(mrOk);
    f.bOkClick();
    EXPECT_EQ(QStringLiteral("Date modifiée (3/6/2026 => 5/6/2026) pour A1"), TestBoxes::Shown().back().texte);
    // One visit is left, because the moved one replaced the visit of 5 June instead of joining it.
    ASSERT_EQ(1, r("A1")->Visits.Count());
    EXPECT_EQ(J(2026, 6, 5), r("A1")->Visits.Items[0].dw[dwDate]);
}

// ---- Position

TEST_F(Formes, ThePositionFormOpensTheMapAndTakesTheCoordinatesBack)
{
    FakeNetState en(true);
    FakeDesktop bureau;
    // Floats near 46 are about 0.000004 apart, so the six decimals shown in the link and the edit
    // are already at the limit of what Lat can hold.
    box.Lat = 46.123451f;
    box.Long = 2.543209f;
    TPositionForm f;
    f.Go(box);
    ASSERT_EQ(1, bureau.opened.size());
    EXPECT_EQ(QStringLiteral("https://www.google.com/maps/@46.123451,2.543209,20.76z"), bureau.opened[0].toString());
    EXPECT_EQ(QStringLiteral("46.123451,2.543209"), f.ed->text());
    EXPECT_TRUE(f.isVisible());

    // Bad coordinates: told, the form stays, the apiary is left alone.
    f.ed->setText(QStringLiteral("quarante-six"));
    TestBoxes::Answer(mrOk);
    f.bOkClick();
    EXPECT_TRUE(TestBoxes::Shown().back().texte.startsWith(QStringLiteral("Coordonnées non reconnues : quarante-six")));
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(box.Modified());

    // Another apiary became current meanwhile: the form still writes the one it was opened for.
    TOBox autre;
    TCourantPourTests::Rucher(&autre);
    f.ed->setText(QStringLiteral("46.12345,2.54321"));
    f.bOkClick();
    EXPECT_FLOAT_EQ(46.12345f, box.Lat);
    EXPECT_FLOAT_EQ(2.54321f, box.Long);
    EXPECT_TRUE(box.Modified());
    EXPECT_EQ(0.0f, autre.Lat);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(Formes, WithoutInternetThePositionFormOpensNothing)
{
    FakeDesktop bureau;
    FakeNetState hors(false);
    TPositionForm f;
    TestBoxes::Answer(mrOk);
    f.Go(box);
    EXPECT_TRUE(bureau.opened.isEmpty());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(QStringLiteral("Pas d'accès à internet actuellement.\r\rImpossible de continuer"), TestBoxes::Shown()[0].texte);
}

TEST_F(Formes, ThePositionFormClosesWithTheTabOfItsApiary)
{
    FakeDesktop bureau;
    FakeNetState en(true);
    TPositionForm f;
    // Held by pointer so that the test can free the apiary while the form is still open, as
    // closing its tab would. Meanwhile box remains the current apiary.
    auto sienne = std::make_unique<TOBox>();
    f.Go(*sienne);
    ASSERT_EQ(sienne.get(), f.Rucher());
    // Another apiary freed: the form stays.
    std::make_unique<TOBox>().reset();
    EXPECT_EQ(sienne.get(), f.Rucher());
    EXPECT_TRUE(f.isVisible());
    sienne.reset();
    EXPECT_EQ(nullptr, f.Rucher());
    EXPECT_FALSE(f.isVisible());
    // OK with valid coordinates after the form has lost its apiary must write nowhere, and above
    // all not into box, the current one.
    f.ed->setText(QStringLiteral("46.1,2.5"));
    f.bOkClick();
    EXPECT_EQ(0.0f, box.Lat);
    EXPECT_FALSE(box.Modified());
}

// ---- Search in visits

TEST_F(Formes, SearchResultsAreListedAndALineOpensItsVisit)
{
    visite("A1", J(2026, 6, 3), QStringLiteral("~reine calme"));
    visite("A1", J(2026, 6, 9), QStringLiteral("E:0 12 12000 _ _ _ _ vendue à Luc²~"));
    TChercheForm f;
    std::vector<std::pair<QString, PackedDate>> ouvertes;
    // Records the hive and date of each visit the form asks to open, in place of a real visit
    // window.
    f.OuvreVisite = [&](TFigure &h, PackedDate d) { ouvertes.emplace_back(h.NomR, d); };
    f.Prepare(box);
    EXPECT_EQ(QStringLiteral("A1"), f.edRuches->text());
    EXPECT_EQ(QStringLiteral("Abeilles calmes"), f.edQuoi->text());
    f.edQuoi->setText(QStringLiteral("calme"));
    EXPECT_FALSE(f.bVoir->isEnabled());
    EXPECT_FALSE(f.bRuches->isEnabled()); // no hive chooser yet
    f.bChercherClick();
    const QStringList lignes = f.FindMemo->GetText().split(QStringLiteral("\r\n"));
    ASSERT_GE(lignes.size(), 3);
    EXPECT_EQ(QStringLiteral("  A1 3/6 ..calme.."), lignes[0]);
    // A click on a result line picks its visit: the date goes to DateVis and the view button is
    // enabled.
    f.FindMemoClick(0);
    EXPECT_TRUE(f.bVoir->isEnabled());
    EXPECT_EQ(J(2026, 6, 3), f.DateVis);
    f.bVoirClick();
    ASSERT_EQ(1u, ouvertes.size());
    EXPECT_EQ(QStringLiteral("A1"), ouvertes[0].first);
    EXPECT_EQ(J(2026, 6, 3), ouvertes[0].second);
    // Opening the visit uses up the choice, so a line must be clicked again before another
    // viewing.
    EXPECT_FALSE(f.bVoir->isEnabled());

    // The closing hint and the rearing kinds never open a visit.
    f.FindMemoClick(2);
    EXPECT_FALSE(f.bVoir->isEnabled());
    // This kind looks for rearing records, so it needs no search text and finds the visit of 9
    // June by its "E:" line.
    f.kwCBoxOu->setCurrentIndex(2);
    EXPECT_TRUE(f.edQuoi->isHidden());
    f.bChercherClick();
    EXPECT_TRUE(f.FindMemo->GetText().startsWith(QStringLiteral("Cellules royales vendues ( Visite du 9/6 )")));
    f.FindMemoClick(1);
    EXPECT_FALSE(f.bVoir->isEnabled());
    // Kind 5 searches by number: the edit gets a new label and its own sample value in place of
    // the earlier text.
    f.kwCBoxOu->setCurrentIndex(5);
    EXPECT_EQ(QStringLiteral("Numéro :"), f.qLab->text());
    EXPECT_EQ(QStringLiteral("12345"), f.edQuoi->text());
}

} // namespace
