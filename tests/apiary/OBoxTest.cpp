// The apiary box: creation, hives it owns, undo ring, current hive, refusals, dates, lists,
// alerts and the cellar.
#include "ApiTestOutils.h"
#include "TestEdition.h"
#include "TestCourant.h"
#include "FakeHoteRucher.h"
#include "TestBoxes.h"
#include "uApiBox.h"
#include "uApiFichier.h"
#include "uReglages.h"
#include "uRichInfo.h"

#include <gtest/gtest.h>

using namespace ApiTest;

namespace {

// The first box is built with no page provider and falls back to fixed A4 dimensions, with a hint
// saying so. The second part installs a provider and shows that its answer replaces that fallback.
TEST(OBox, PageSizeIsAskedOnceAndA4WithoutPrinter)
{
    {
        TOBox box;
        EXPECT_EQ(9900, box.WA4);
        EXPECT_EQ(14000, box.HA4);
        EXPECT_EQ(QStringLiteral("Aucune imprimante installée: dimensions définies par défaut au format A4"), box.Hint);
        EXPECT_EQ(7, box.idFond);
        EXPECT_EQ(128, box.CopyPrint);
        EXPECT_EQ(0xFFFFFFu, CouleurFondRucher);
    }
    int demandes = 0;
    SetFournisseurPage([&] {
        ++demandes;
        return std::optional<QSize>(QSize(4961, 7016));
    });
    // Two boxes are built but the provider is asked once, so the second box reuses the size. The
    // box holds twice what the provider gives: 4961 x 7016 becomes 9922 x 14032.
    TOBox a, b;
    EXPECT_EQ(1, demandes);
    EXPECT_EQ(9922, b.WA4);
    EXPECT_EQ(14032, b.HA4);
    EXPECT_TRUE(b.Hint.isEmpty());
}

TEST(OBox, BackgroundAndDisplayModesCycle)
{
    FakeHoteRucher hote;
    TOBox box;
    // A new box starts with idFond at 7, so one step wraps round to 0. The new colour must reach
    // both the box and the global CouleurFondRucher, and the change counts as a modification.
    box.ChangeCoulFond();
    EXPECT_EQ(0, box.idFond);
    EXPECT_EQ(0xD7FFFFu, box.Couleur);
    EXPECT_EQ(0xD7FFFFu, CouleurFondRucher);
    EXPECT_TRUE(box.Modified());

    box.Display = 7;
    // 255 is not a mode to show: from mode 7 it brings the display back to 0, whereas 6 below is
    // taken as given. Each of the two calls leaves one line in the host's status texts.
    box.NewDisplay(255);
    EXPECT_EQ(0, box.Display);
    box.NewDisplay(6);
    EXPECT_EQ(6, box.Display);
    EXPECT_EQ((QStringList{QStringLiteral("Affichage sur ruche : Reine (présence, marquage, couleur..)"),
                           QStringLiteral("Affichage sur ruche : Nombre de cadres utilisables, éventuellement entre partitions. (touche F6)")}),
              hote.statuts);
}

TEST(OBox, TheTwoHundredFiftySixthHiveIsRefused)
{
    TOBox box;
    for (int i = 0; i < MaxRuchesParRucher; ++i)
        ASSERT_NE(nullptr, Ruche(box, QStringLiteral("R%1").arg(i + 10)));
    EXPECT_EQ(255, box.Ruches.Count());
    // Two messages are expected because both ways in are refused: creating a hive in the box, and
    // handing it one that already exists. Neither may leave a figure behind, hence the count of
    // 255 afterwards.
    Attend(2);
    EXPECT_EQ(nullptr, box.NouvelleFigure());
    EXPECT_EQ(nullptr, box.Adopte(std::make_unique<TFigure>()));
    ASSERT_EQ(2u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Un rucher ne peut contenir plus de 255 ruches.\r\rImpossible d'en ajouter.."),
              TestBoxes::Shown()[0].texte);
    EXPECT_EQ(255u, box.Figures().size());
    QByteArray ms;
    box.Pack(ms);
    // The packed image keeps the number of hives in the single byte at offset 289, and 255 is the
    // most a byte can hold. The cast matters where char is signed, since the byte would otherwise
    // read as -1.
    EXPECT_EQ(255, static_cast<std::uint8_t>(ms[289]));
}

// Hives are reached through raw pointers held outside the list that owns them: the global
// RucheCourante and the box's OldFCour. Freeing a hive has to clear both, and deleting a box has
// to clear RucherCourant.
TEST(OBox, FreedHivesLeaveNoDanglingCurrentHive)
{
    TOBox box;
    TFigure *a = Ruche(box, QStringLiteral("A1"));
    TCourantPourTests::Ruche(a);
    box.OldFCour = a;
    box.LibereFigure(a);
    EXPECT_EQ(nullptr, RucheCourante);
    EXPECT_EQ(nullptr, box.OldFCour);
    EXPECT_EQ(0, box.Ruches.Count());

    TOBox autre;
    TFigure *b = Ruche(autre, QStringLiteral("B1"));
    TCourantPourTests::Ruche(b);
    box.Clear(); // another box's current hive stays
    EXPECT_EQ(b, RucheCourante);
    // Detaching hands ownership to the caller: the hive lives on in the unique_ptr, no longer
    // points to a box, and is gone from the list it came from.
    std::unique_ptr<TFigure> seule = autre.Detache(b);
    EXPECT_EQ(nullptr, seule->Box());
    EXPECT_EQ(0, autre.Ruches.Count());
    {
        auto *box2 = new TOBox;
        TCourantPourTests::Rucher(box2);
        delete box2;
    }
    EXPECT_EQ(nullptr, RucherCourant);
}

QByteArray Paquet(const TOBox &box)
{
    QByteArray ms;
    box.Pack(ms);
    return ms;
}

// The packed apiary, its modified flag (byte 2) aside: what an undo must give back.
QByteArray Contenu(const TOBox &box)
{
    QByteArray ms = Paquet(box);
    // An undo can give back the same hives with a different modified flag, so comparing whole
    // images would fail on this byte alone. Zeroing it instead of removing it keeps the other
    // offsets unchanged.
    ms[2] = 0;
    return ms;
}

TEST(OBox, ThreeEditsAndThreeUndosGiveTheOriginalBytes)
{
    FixeAujourdhui();
    TOBox box;
    box.Nom = QStringLiteral("Bas");
    TFigure *r1 = Ruche(box, QStringLiteral("R1"));
    Visite(*r1, J(2025, 5, 2), QStringLiteral("N:1²~ok"));
    const QByteArray origine = Contenu(box);

    // Annulable records the state as it stands, so it must be called before the edit. Called
    // afterwards, it would record the edited state and the undo would have nothing earlier to
    // return to.
    box.Annulable();
    Ruche(box, QStringLiteral("R2"))->Left = 120;
    MarqueModifiee(box);
    box.Annulable();
    box.Ruches.GetByName(QStringLiteral("R1"))->ColRuche = 0x0000FF;
    box.Annulable();
    box.ChangeCoulFond();
    // No Annulable follows the third edit, so this state is recorded nowhere yet. The three redos
    // below can reach it again only if the first undo keeps the live state before leaving it.
    const QByteArray fin = Contenu(box);

    box.Undo();
    box.Undo();
    box.Undo();
    EXPECT_EQ(origine, Contenu(box));
    EXPECT_TRUE(box.Modified()); // never written: nothing on disk holds it
    box.Redo();
    box.Redo();
    box.Redo();
    EXPECT_EQ(fin, Contenu(box));
    Attend(2);
    box.Redo();
    EXPECT_EQ(QStringLiteral("Rien à refaire.."), TestBoxes::Shown().back().texte);

    // This undo leaves one step that could be redone. The Annulable that follows must cut it off,
    // so the redo warns instead of bringing back a state from the abandoned branch.
    box.Undo();
    box.Annulable(); // a new edit makes the later snapshots unreachable
    box.Redo();
    EXPECT_EQ(QStringLiteral("Rien à refaire.."), TestBoxes::Shown().back().texte);
}

// After an undo or redo the box reads as modified exactly when it differs from its file.
TEST(OBox, UndoAndRedoAreModifiedUnlessTheyGiveWhatWasWritten)
{
    FixeAujourdhui();
    DossierDonneesTemp donnees;
    FakeHoteRucher hote;
    const QString chemin = donnees.chemin(QStringLiteral("Actuel"));
    TOBox box;
    box.Nom = QStringLiteral("Bas");
    Ruche(box, QStringLiteral("R1"));
    ASSERT_TRUE(box.SaveToFile(chemin));
    box.Annulable();
    Ruche(box, QStringLiteral("R2"));
    MarqueModifiee(box);
    ASSERT_TRUE(box.SaveToFile(chemin));
    box.Annulable();
    Ruche(box, QStringLiteral("R3"));
    MarqueModifiee(box);

    const QStringList r1 = {QStringLiteral("R1")};
    // Noms gives the hive added last first, so R2 comes before R1.
    const QStringList r21 = {QStringLiteral("R2"), QStringLiteral("R1")};
    const QStringList r321 = {QStringLiteral("R3"), QStringLiteral("R2"), QStringLiteral("R1")};
    // The rows run in order on one box, each starting where the previous one ended: from R3 R2 R1
    // down to R2 R1, then R1, and up again. Reordering them would change the expected lists and
    // flags.
    const struct {
        void (TOBox::*pas)();
        QStringList ruches;
        bool modifie;
    } cas[] = {
        {&TOBox::Undo, r21, false}, // what the file holds
        {&TOBox::Undo, r1, true},   // saved before the last save: not what the file holds
        {&TOBox::Redo, r21, false},
        {&TOBox::Redo, r321, true},
    };
    for (const auto &c : cas) {
        (box.*c.pas)();
        EXPECT_EQ(c.ruches, Noms(box.Ruches));
        EXPECT_EQ(c.modifie, box.Modified()) << Noms(box.Ruches).join(u' ').toStdString();
    }
}

// Only a box read into a tab knows its file: undone back to what it read, it reads as saved. A
// quiet reading (a report, a walk, a configuration taken from another file) never does.
TEST(OBox, OnlyATabReadingKnowsItsFileAfterAnUndo)
{
    FixeAujourdhui();
    DossierDonneesTemp donnees;
    FakeHoteRucher hote;
    const QString chemin = donnees.chemin(QStringLiteral("Actuel"));
    {
        TOBox box;
        box.Nom = QStringLiteral("Bas");
        Ruche(box, QStringLiteral("R1"));
        ASSERT_TRUE(box.SaveToFile(chemin));
    }
    for (const bool onglet : {true, false}) {
        TOBox box;
        // Both readings succeed and leave the box unmodified, so they look alike at this point.
        // The difference shows after the undo below: the hives are the same, but the box read with
        // LoadFromFile is unmodified and the one read with ChargeDiscret is modified.
        ASSERT_EQ(TLecture::Reussie, onglet ? box.LoadFromFile(chemin, 0, 0) : box.ChargeDiscret(chemin));
        EXPECT_FALSE(box.Modified());
        box.Annulable();
        Ruche(box, QStringLiteral("R2"));
        MarqueModifiee(box);
        box.Undo();
        EXPECT_EQ(QStringList{QStringLiteral("R1")}, Noms(box.Ruches));
        EXPECT_EQ(!onglet, box.Modified()) << onglet;
    }
}

// A hive of 40 visits, its remarks numbered so that no two hives pack alike.
void RucheRemplie(TOBox &box, int i)
{
    // A letter for each hundred and a number from 1 to 100 keep the names distinct: hive 0 is A1,
    // 99 is A100, 100 is B1 and 254 is C55.
    TFigure *f = Ruche(box, QStringLiteral("%1%2").arg(QChar(u'A' + i / 100)).arg(i % 100 + 1));
    for (int k = 0; k < 40; ++k) {
        TVisite v;
        v.Clear(true);
        // The 40 visits fall on different days in rising order: k from 0 to 19 gives 1 to 20
        // March, and k from 20 to 39 gives 1 to 20 April.
        v.VisData.dw[0] = J(2025, 3 + k / 20, 1 + k % 20);
        v.SplitTexte(QStringLiteral("N:1²A:~R1²~Colonie calme, belle ponte sur six cadres, ruche %1 visite %2").arg(i).arg(k));
        f->Visits.PlaceEnOrdre(v);
    }
}

void Remplit(TOBox &box, int ruches)
{
    FixeAujourdhui();
    for (int i = 0; i < ruches; ++i)
        RucheRemplie(box, i);
}

// Steps share what they did not change; a step that changed every hive is kept compressed;
// every state comes back byte for byte.
TEST(OBox, TheRingKeepsWhatEachStepChangedAndGivesBackEveryState)
{
    TOBox box;
    Remplit(box, 255);
    const QByteArray origine = Contenu(box);
    // The image must exceed 1 MiB (1,048,576 bytes) for the compressed steps to be exercised,
    // which is why the box is filled to its limit of 255 hives. The next test stays below this
    // size on purpose.
    ASSERT_GT(origine.size(), 1 << 20);

    std::vector<QByteArray> etats;
    for (int i = 0; i < 200; ++i) {
        etats.push_back(Contenu(box));
        box.Annulable();
        // With i below 200 no hive is moved twice, so each step changes one record and leaves the
        // other 254 as they were.
        box.Ruches.Items[std::size_t(i % 255)]->Left = 10 + i;
    }
    // 200 steps of one hive each hold about one image, not 200.
    EXPECT_LT(box.Anneau().Octets(), std::size_t(3 * origine.size()));

    for (int k = 0; k < 3; ++k) {
        etats.push_back(Contenu(box));
        box.Annulable();
        // The factor k + 1 gives a new colour at each pass (0x010101, 0x020202, 0x030303), so no
        // record stays the same from one step to the next.
        for (TFigure *f : box.Ruches.Items)
            f->ColRuche = 0x010101u * std::uint32_t(k + 1);
    }
    EXPECT_LT(box.Anneau().Octets(), std::size_t(6 * origine.size()));
    // The live state is added last, making 204 entries: 200 moves, 3 recolourings and this one.
    // The walk back starts at index 202 because the box already stands at 203.
    etats.push_back(Contenu(box));

    for (int i = int(etats.size()) - 2; i >= 0; --i) {
        box.Undo();
        ASSERT_EQ(etats[std::size_t(i)], Contenu(box)) << "step " << i;
    }
    EXPECT_EQ(origine, Contenu(box));
    for (std::size_t i = 1; i < etats.size(); ++i) {
        box.Redo();
        ASSERT_EQ(etats[i], Contenu(box)) << "step " << i;
    }
}

// Recolouring every hive at every step: each step costs the bytes that changed in each record,
// not a whole image, and differences stacked on differences still give back every state.
TEST(OBox, StepsChangingEveryHiveCostTheirDifferencesAndComeBackWhole)
{
    TOBox box;
    Remplit(box, 40);
    const QByteArray origine = Contenu(box);
    ASSERT_LT(origine.size(), 1 << 20); // below the size where a step is compressed

    std::vector<QByteArray> etats;
    for (int k = 0; k < 40; ++k) {
        etats.push_back(Contenu(box));
        box.Annulable();
        // Each colour byte grows at its own pace without carrying into the next: the last step, k
        // = 39, gives 0x785028. All three bytes therefore change at each step.
        for (TFigure *f : box.Ruches.Items)
            f->ColRuche = 0x030201u * std::uint32_t(k + 1);
    }
    etats.push_back(Contenu(box));
    // Forty separate images would take about 40 times the original size; the limit of six shows
    // that the steps are held as differences.
    EXPECT_LT(box.Anneau().Octets(), std::size_t(6 * origine.size()));

    for (int i = int(etats.size()) - 2; i >= 0; --i) {
        box.Undo();
        ASSERT_EQ(etats[std::size_t(i)], Contenu(box)) << "step " << i;
    }
    for (std::size_t i = 1; i < etats.size(); ++i) {
        box.Redo();
        ASSERT_EQ(etats[i], Contenu(box)) << "step " << i;
    }
    // A step taken again after undoing: the new branch comes back, so does what was before it.
    for (int i = 0; i < 5; ++i)
        box.Undo();
    // etats has 41 entries, so five undos from index 40 lead to index 35, which is size - 6.
    // Annulable starts the new branch there: one undo must return to that entry, and one redo must
    // give the new colours.
    box.Annulable();
    for (TFigure *f : box.Ruches.Items)
        f->ColRuche = 0x0a0b0cu;
    const QByteArray branche = Contenu(box);
    box.Undo();
    EXPECT_EQ(etats[etats.size() - 6], Contenu(box));
    box.Redo();
    EXPECT_EQ(branche, Contenu(box));
}

TEST(OBox, TheRingHolds255SnapshotsAndWarnsPastTheFirst)
{
    TOBox box;
    const QByteArray origine = Contenu(box);
    // The last call comes when 255 snapshots are already held. The count stays at 255 and the
    // oldest snapshot survives, since 255 undos still lead back to the original bytes.
    for (int i = 0; i < 256; ++i) {
        box.Annulable();
        box.DCreation = std::uint16_t(i + 1);
    }
    EXPECT_EQ(255, box.iUndo());
    EXPECT_EQ(255, box.nUndo());
    for (int i = 0; i < 255; ++i)
        box.Undo();
    EXPECT_TRUE(TestBoxes::Shown().empty());
    EXPECT_EQ(origine, Contenu(box));
    Attend();
    box.Undo();
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Rien à défaire.."), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(ibAvertissement, TestBoxes::Shown()[0].genre);
    // The refused undo must not move the position in the ring: one redo from here gives the state
    // after the first edit, where DCreation was 1.
    box.Redo();
    EXPECT_EQ(1, box.DCreation);
}

// SetFCour answers true only when the designated hive really changes. It refuses when the mouse is
// off the plan, when the hive is null and when the hive is already current; none of these reaches
// the host, which sees three designations.
TEST(OBox, SetFCourFollowsThePlanOnly)
{
    FakeHoteRucher hote;
    TOBox box;
    TFigure *a = Ruche(box, QStringLiteral("A1"));
    TFigure *neuve = box.NouvelleFigure();
    // Both figures made with NouvelleFigure have no name. Only their distance from the left edge
    // differs, 50 against 10, and that decides whether the host is told to ask for a name.
    neuve->Left = 50;
    TFigure *bord = box.NouvelleFigure();
    bord->Left = 10;

    hote.sourisSurPlan = false;
    EXPECT_FALSE(box.SetFCour(a));
    hote.sourisSurPlan = true;
    EXPECT_FALSE(box.SetFCour(nullptr));
    EXPECT_TRUE(box.SetFCour(a));
    EXPECT_EQ(a, box.Courante());
    EXPECT_EQ(a, box.OldFCour);
    EXPECT_FALSE(box.SetFCour(a));
    EXPECT_TRUE(box.SetFCour(neuve));
    EXPECT_TRUE(box.SetFCour(bord));
    ASSERT_EQ(3u, hote.designees.size());
    EXPECT_FALSE(hote.designees[0].aNommer);
    EXPECT_TRUE(hote.designees[1].aNommer);  // an unnamed symbol away from the edge is named
    EXPECT_FALSE(hote.designees[2].aNommer); // at the edge it is not
    // A click on the empty plan designates nothing; pointing at the last hive again designates it.
    box.Designe(nullptr);
    EXPECT_TRUE(box.SetFCour(bord));
    EXPECT_EQ(bord, box.Courante());
}

TEST(OBox, FcourOkDesignatesTheSmallestNameOrWarns)
{
    FakeHoteRucher hote;
    TOBox box;
    Attend(3);
    EXPECT_FALSE(box.FcourOk(true));
    EXPECT_EQ(QStringLiteral("Aucune ruche n'est sélectionnée\r\rPointer une ruche et recommencer."), TestBoxes::Shown().back().texte);
    for (const char *n : {"A2", "B1", "A1"})
        Ruche(box, QString::fromLatin1(n));
    // The argument decides what happens when no hive is selected. With false the call refuses even
    // though three hives exist; with true it takes A1, the smallest of A2, B1 and A1, and says so
    // in the status line.
    EXPECT_FALSE(box.FcourOk(false));
    EXPECT_FALSE(box.RucheEnPlace());
    EXPECT_TRUE(box.FcourOk(true));
    EXPECT_EQ(QStringLiteral("A1"), box.Courante()->NomR);
    EXPECT_EQ(QStringList{QStringLiteral("La ruche \"A1\" est désignée par défaut")}, hote.statuts);
    EXPECT_TRUE(box.RucheEnPlace());
    // A1 is still the current hive here; the kind of apiary alone makes RucheEnPlace answer false.
    box.rrSorte = TSorte::Annee;
    EXPECT_FALSE(box.RucheEnPlace());
    EXPECT_EQ(3u, TestBoxes::Shown().size());
}

// NoModif and Vide both answer true to mean that the action is refused, and may show the reason
// themselves. Callers stop on true and need no message of their own.
TEST(OBox, RefusalsSayWhy)
{
    const std::pair<TSorte, QString> cas[] = {
        {TSorte::Annee, QStringLiteral("Les anciennes configurations ne sont plus modifiables.")},
        {TSorte::Atelier, QStringLiteral("En atelier, les ruches sont inhabitées.")},
        {TSorte::Mortes, QStringLiteral("Ce rucher n'existe pas réellement...")},
    };
    TOBox box;
    Attend(4);
    for (const auto &[sorte, texte] : cas) {
        box.rrSorte = sorte;
        EXPECT_TRUE(box.NoModif());
        EXPECT_EQ(texte, TestBoxes::Shown().back().texte);
    }
    // A Saison apiary is refused as well, but without a message: the count stays at the three
    // texts shown by the loop.
    box.rrSorte = TSorte::Saison;
    EXPECT_TRUE(box.NoModif());
    EXPECT_EQ(3u, TestBoxes::Shown().size());

    box.Nom = QStringLiteral("Le Bois");
    EXPECT_TRUE(box.Vide());
    EXPECT_EQ(QStringLiteral("Cette action ne peut être accomplie car le rucher\r\"Le Bois\" est vide.\r\rY mettre au moins une ruche."),
              TestBoxes::Shown().back().texte);
    Ruche(box, QStringLiteral("R1"));
    EXPECT_FALSE(box.Vide());
    EXPECT_EQ(4u, TestBoxes::Shown().size());
}

TEST(OBox, DatesWithoutVisitLeaveTheList)
{
    FixeAujourdhui();
    TOBox box;
    TFigure *r = Ruche(box, QStringLiteral("R1"));
    // Three dates go into the list by hand, but only 3 March has a visit behind it, so the other
    // two are the ones to be removed.
    for (int d : {1, 2, 3})
        box.DatesVisit.PlaceEnOrdre(J(2025, 3, d));
    Visite(*r, J(2025, 3, 3));
    EXPECT_TRUE(box.DateActive(J(2025, 3, 3)));
    EXPECT_FALSE(box.DateActive(J(2025, 3, 2)));
    Attend(2);
    // The result is the number of dates removed. With true, each removal also shows a message, in
    // date order, and the first of the month is written "1er".
    EXPECT_EQ(2, box.CleanUpDates(true));
    EXPECT_EQ(std::vector<std::uint16_t>{J(2025, 3, 3)}, box.DatesVisit.Items);
    ASSERT_EQ(2u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Aucun évênement le 1er Mars 2025.\r\rDate supprimée."), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(QStringLiteral("Aucun évênement le 2 Mars 2025.\r\rDate supprimée."), TestBoxes::Shown()[1].texte);
    EXPECT_TRUE(box.Modified());
}

// A1 and B1 share the date d0, so moving or deleting the visit of one hive must leave the date in
// the box's list as long as the other still uses it.
TEST(OBox, ChangeOrDeleteDateMovesOrRemovesVisits)
{
    FixeAujourdhui();
    TOBox box;
    TFigure *a = Ruche(box, QStringLiteral("A1"));
    TFigure *b = Ruche(box, QStringLiteral("B1"));
    const PackedDate d0 = J(2025, 4, 1), d1 = J(2025, 4, 2);
    Visite(*a, d0, QStringLiteral("~rem A"));
    Visite(*b, d0);
    box.AddDates(*a);
    EXPECT_EQ(0, box.ChangeOrDeleteDate(a, J(2025, 4, 9), 0));
    // The result tells what was done and is not a count: one visit moves here and the answer is 2,
    // the deletion below answers 1, and the call above answers 0 because A1 has no visit on that
    // date.
    EXPECT_EQ(2, box.ChangeOrDeleteDate(a, d0, d1));
    EXPECT_EQ(d1, a->Visits.Items[0].dw[0]);
    EXPECT_NE(AucunIndex, box.DatesVisit.DateToId(d0)); // B1 keeps a visit on d0
    EXPECT_NE(AucunIndex, box.DatesVisit.DateToId(d1));
    // A null hive means the whole box, and a new date of 0 means deletion. B1 held the last visit
    // on d0, so the date leaves the list with it.
    EXPECT_EQ(1, box.ChangeOrDeleteDate(nullptr, d0, 0));
    EXPECT_EQ(0, b->Visits.Count());
    EXPECT_EQ(AucunIndex, box.DatesVisit.DateToId(d0));

    // A1 still has its visit on d1, yet the date goes: the hive's own visits do not keep it in the
    // list, and no other hive has a visit that day.
    box.RetireDatesAbsentes(*a);
    EXPECT_EQ(AucunIndex, box.DatesVisit.DateToId(d1));
}

// Only visits whose text has the E: entry count, from the start of the given date's year up to
// that date. By 8 May there is one, as the N: visit is skipped; by 30 June there are two, and the
// one of 2024 is left out.
TEST(OBox, RearingVisitsCountFromTheFirstOfTheYear)
{
    FixeAujourdhui();
    TOBox box;
    TFigure *a = Ruche(box, QStringLiteral("A1"));
    Visite(*a, J(2024, 6, 1), QStringLiteral("E:1²~"));
    Visite(*a, J(2025, 5, 1), QStringLiteral("E:1²~"));
    Visite(*a, J(2025, 5, 8), QStringLiteral("N:1²~"));
    Visite(*a, J(2025, 5, 15), QStringLiteral("E:2²~"));
    EXPECT_EQ(1, box.getNumElev(J(2025, 5, 8)));
    EXPECT_EQ(2, box.getNumElev(J(2025, 6, 30)));
    // Three of the four visits remain, as many as 2025 holds.
    EXPECT_TRUE(box.ClearVisits(0));
    EXPECT_EQ(3, a->Visits.Count());
}

TEST(OBox, ListsOfTheHives)
{
    TOBox box;
    EXPECT_EQ(QStringLiteral("\r"), box.ListeRuches());
    TFigure *a1 = Ruche(box, QStringLiteral("A1"));
    TFigure *a2 = Ruche(box, QStringLiteral("A2"));
    Ruche(box, QStringLiteral("B1"), 'N');
    a2->ColRuche = 0x123456;
    FixeAujourdhui();
    Visite(*a1, J(2025, 5, 1));
    TCourantPourTests::Ruche(a2);
    TLm lm = box.ListeModules(0, nullptr);
    EXPECT_EQ(QStringLiteral("A1\rA2\rB1\r"), lm.Liste);
    EXPECT_EQ(1, lm.idCour);
    // With 1, A1 leaves the list: it is the one hive with a visit here. idCour is a position in
    // the list returned, so A2 moves from 1 to 0.
    lm = box.ListeModules(1, nullptr);
    EXPECT_EQ(QStringLiteral("A2\rB1\r"), lm.Liste);
    EXPECT_EQ(0, lm.idCour);
    // The second argument names a hive to leave out. As that hive is the current one, there is no
    // position to give and idCour is -1.
    lm = box.ListeModules(0, a2);
    EXPECT_EQ(QStringLiteral("A1\rB1\r"), lm.Liste);
    EXPECT_EQ(-1, lm.idCour);
    EXPECT_EQ(QStringLiteral("A1 A2 B1 "), box.ModulesStr());
    EXPECT_EQ(QStringLiteral("   - 2 ruches\r   - 1 nucleus\r"), box.ListeRuches());
    EXPECT_EQ(0x123456u, box.FindColor(QStringLiteral("A2")));
    // A name that no hive bears gives this grey instead of failing, so the result alone does not
    // tell whether the hive exists.
    EXPECT_EQ(0xC0C0C0u, box.FindColor(QStringLiteral("Z9")));
}

// A fixture apiary: an orphan colony, a drone-laying queen, a rearing in progress.
struct Alertes : testing::Test {
    FakeHoteRucher hote;
    TOBox box;
    void SetUp() override
    {
        FixeAujourdhui();
        Ruche(box, QStringLiteral("R1"))->Reine[3] = etOrpheline;
        Ruche(box, QStringLiteral("R2"))->Reine[3] = etBourdonneuse;
        TFigure *e = Ruche(box, QStringLiteral("R3"));
        e->Reine[3] = etElevage;
        // Today is fixed at 15 June 2025. The 12th counts as day 1, so the 15th is day 4, the
        // number passed to the host and shown in the alert.
        e->Reine[5] = J(2025, 6, 12);
        Ruche(box, QStringLiteral("R4"))->Reine[3] = 2;
        hote.etatElevage = 2;
    }
};

// Alerter(false) keeps to the kinds chosen in Reglages.Alertes, while Alerter(true) names all
// three kinds, provided the setting is not zero. R4 has an ordinary state and appears in none of
// the texts.
TEST_F(Alertes, AlerterNamesEachColonyOfTheChosenKinds)
{
    Reglages.Alertes = 0;
    EXPECT_FALSE(box.Alerter(true));
    Reglages.Alertes = 0x07;
    Attend(3);
    EXPECT_TRUE(box.Alerter(false));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Elevage de reines dans R3\rTâche du jour 4\rR2 est bourdonneuse\rR1 est orpheline\r"),
              TestBoxes::Shown()[0].texte);
    EXPECT_EQ(QStringLiteral("Alertes"), TestBoxes::Shown()[0].titre);
    EXPECT_EQ(ibAvertissement, TestBoxes::Shown()[0].genre);
    EXPECT_EQ(std::vector<std::uint8_t>{4}, hote.joursElevage);

    Reglages.Alertes = 0x04;
    // With the host's rearing state at 1 instead of 2, the alert for R3 loses its line about the
    // task of the day.
    hote.etatElevage = 1;
    EXPECT_TRUE(box.Alerter(false));
    EXPECT_EQ(QStringLiteral("R1 est orpheline\r"), TestBoxes::Shown()[1].texte);
    EXPECT_TRUE(box.Alerter(true));
    EXPECT_EQ(QStringLiteral("Elevage de reines dans R3\rR2 est bourdonneuse\rR1 est orpheline\r"), TestBoxes::Shown()[2].texte);
}

// The cellar of a temporary data folder.
struct Cave : testing::Test {
    DossierDonneesTemp donnees;
    FakeHoteRucher hote;
    void SetUp() override
    {
        FixeAujourdhui();
        donnees.creeDossier(QStringLiteral("Cave"));
    }
    TFigure &Range(const QString &nom, std::uint16_t etat)
    {
        auto f = std::make_unique<TFigure>();
        f->NomR = nom;
        f->cTyp = 'N';
        f->Reine[3] = etat;
        // The vector holds pointers, so when it grows the hives themselves stay where they are.
        // The reference returned remains valid across later calls to Range.
        m_ruches.push_back(std::move(f));
        return *m_ruches.back();
    }
    // Range only builds hives in memory, whereas the box reads the files of the Cave folder.
    // States, dates and visits must therefore be set before this call, or the box will not see
    // them.
    void Ecrit()
    {
        for (const auto &f : m_ruches)
            ASSERT_TRUE(EcritFichierRuche(donnees.chemin(QStringLiteral("Cave/") + f->NomR + QStringLiteral(".Rue")), *f));
    }
    std::vector<std::unique_ptr<TFigure>> m_ruches;
};

// N1 was fed on 7 June, eight days before the fixed date, and N3 has no visit at all: both are
// named. N2, fed three days before, is not, and neither is N4, whose visit is written without a
// feeding.
TEST_F(Cave, FeedingAlertForANucleusUnfedForEightDays)
{
    Visite(Range(QStringLiteral("N1"), 0), J(2025, 6, 7), QString(), 0x0501);
    Visite(Range(QStringLiteral("N2"), 0), J(2025, 6, 12), QString(), 2);
    Range(QStringLiteral("N3"), 0);
    Visite(Range(QStringLiteral("N4"), 0), J(2025, 6, 1));
    Ecrit();
    TOBox box;
    Attend(2);
    EXPECT_EQ(QStringLiteral("n"), box.InfoCave(1));
    ASSERT_EQ(2u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("N1, placée en cave, n'a pas été nourrie depuis 8 jours "), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(QStringLiteral("Alerte nourissement"), TestBoxes::Shown()[0].titre);
    EXPECT_EQ(QStringLiteral("N3, placée en cave, n'a pas été nourrie"), TestBoxes::Shown()[1].texte);
}

TEST_F(Cave, ContentOfTheCellarAndAHatchedCell)
{
    TFigure &a = Range(QStringLiteral("N1"), 0);
    // Reine[0] is read as the birth date and Reine[1] as the marking date: from 1 April 2024 to 15
    // June 2025 makes 1 year 2 months. For the cells below, Reine[0] is the hatching date, so the
    // 14th is one day past and the 20th five days ahead.
    a.Reine[0] = J(2024, 4, 1);
    a.Reine[1] = J(2024, 5, 1);
    Range(QStringLiteral("N2"), 2).Reine[0] = J(2025, 6, 15);
    Range(QStringLiteral("N3"), etCellule).Reine[0] = J(2025, 6, 14);
    Range(QStringLiteral("N4"), etCellule).Reine[0] = J(2025, 6, 20);
    Range(QStringLiteral("N5"), etOrpheline);
    Range(QStringLiteral("N6"), etBourdonneuse);
    Ecrit();
    TOBox box;
    EXPECT_EQ(QStringLiteral("Contenu de la cave:\r"
                             "N1 : Reine de 1 an 2 mois , marquée le 1/5/2024\r"
                             "N2 : La reine vient de naitre\r"
                             "N3 : Eclosion cellule royale depuis 1 jour  : Reine née.\r"
                             "N4 : Eclosion cellule royale dans 5 jours \r"
                             "N5 :  OrphelineN6 :  Bourdonneuse"),
              box.InfoCave(0));
    // Asking for the content also writes: N3's cell has hatched, so its file now holds a queen's
    // state instead of etCellule, and a .bak file stands beside it.
    std::unique_ptr<TFigure> n3 = LireFichierRuche(donnees.chemin(QStringLiteral("Cave/N3.Rue")), 0);
    ASSERT_NE(nullptr, n3);
    EXPECT_EQ(0u, n3->Reine[3]); // 2025 mod 5
    EXPECT_TRUE(QFileInfo::exists(donnees.chemin(QStringLiteral("Cave/N3.bak"))));
}

TEST_F(Cave, ReadingTheCellarLeavesTheUndoRingAndTheCurrentHiveAlone)
{
    // A cell due on 10 June has hatched by the 15th, so this reading also takes the path that
    // updates the hive's file, where a change to the box would be most likely to show.
    Range(QStringLiteral("N1"), etCellule).Reine[0] = J(2025, 6, 10);
    Ecrit();
    TOBox box;
    TFigure *r = Ruche(box, QStringLiteral("R1"));
    // The ring is filled to its limit of 255, and its last snapshot is compared as well as the
    // count: at the limit, the count alone could not show that a snapshot had been added or
    // replaced.
    for (int i = 0; i < 255; ++i) {
        box.Annulable();
        r->Left = i;
    }
    MarqueModifiee(box);
    TCourantPourTests::Ruche(r);
    // Paquet is used here and not Contenu, so the modified flag must stay the same too.
    const QByteArray avant = Paquet(box);
    const QByteArray derniere = box.Anneau().Image(254);
    box.InfoCave(0);
    Attend(); // N1 was never fed
    box.InfoCave(1);
    EXPECT_EQ(avant, Paquet(box));
    EXPECT_EQ(255, box.iUndo());
    EXPECT_EQ(derniere, box.Anneau().Image(254));
    EXPECT_EQ(r, RucheCourante);
    box.Undo();
    // The last snapshot was taken in the pass i = 254, before Left was set, so it holds the 253 of
    // the pass before.
    EXPECT_EQ(253, box.Ruches.Items[0]->Left);
}

} // namespace
