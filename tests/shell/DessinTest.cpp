// The plan drawing commands: erasing, the outline popup, the key L, re-centring, the
// background picture, the drawing colour and the grid on a render.
#include "MainFixture.h"
#include "TestEdition.h"

#include "TestDialogs.h"
#include "uChoixFichiers.h"
#include "uCommandes.h"
#include "uCouleurs.h"
#include "uDialoguesSysteme.h"
#include "uOBoxVue.h"
#include "uPlanRucher.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStatusBar>

#include <vector>

namespace {

using Mots = std::vector<std::uint16_t>;

// Two polylines: green ($00FF00: start pair $8000 $FF00, its second word has bit 15 set) with
// three points, red ($0000FF: $8000 $00FF) with two.
const Mots kDeux = {0x8000, 0xFF00, 10, 10, 20, 20, 30, 30, 0x8000, 0x00FF, 100, 100, 110, 110};

// Runs the drawing commands on an apiary opened in the real window, then reads the result from its
// Pbx lists, its plan view or a rendered image. A test calls ouvre, which leaves the apiary
// current and unmodified, executes commands by name and checks the data, the modified mark and
// often the undo index. Tests that loop over several cases mark the apiary written and close it
// before the next one, since every case opens the same name.
struct Dessin : MainFixture {
    // The drawing is built in a local box, written to disk and loaded back, so the reference
    // returned is the loaded apiary and not the local one. The single fill has four words, the
    // last two being its seed's x and y, here (15, 15).
    TOBox &ouvre(const Mots &segs = {}, bool texte = false)
    {
        TOBox box;
        box.Nom = QStringLiteral("Bois");
        for (std::uint16_t w : segs)
            box.Pbx.Segs.Add(w);
        box.Pbx.Flood.Add(0);
        box.Pbx.Flood.Add(0xFF);
        box.Pbx.Flood.Add(15);
        box.Pbx.Flood.Add(15);
        if (texte)
            box.Pbx.Txt._add(CleTexte(60, 120), QStringLiteral("Source"));
        Ecrit(box, QStringLiteral("Bois"));
        EXPECT_TRUE(Charge(Espace(), Fenetre(), QStringLiteral("Bois"), QString(), 0, true));
        EXPECT_FALSE(RucherCourant->Modified());
        return *RucherCourant;
    }
    // Looked up at each call, so it follows RucherCourant when an apiary is closed and opened
    // again within a test.
    TPbxVue *plan() { return TOBoxVue::VueDe(RucherCourant)->Plan(); }
};

} // namespace

TEST_F(Dessin, EraseCommandsTakeAnUndoSnapshotAndMarkTheApiary)
{
    // The flags tell what is left after the command: true means the list still has items. Erasing
    // the lines or outlines takes the fills with them, while erasing the fills leaves the lines.
    const struct {
        const char *objet;
        bool segs, flood, txt;
    } cas[] = {
        {"Touteszonesremplies1", true, false, true},
        {"Toutesleslignes1", false, false, true},
        {"Touslestextes1", true, true, false},
        {"SupprimerRemplissage1", true, false, true},
        {"SupprimerContoursEtRemplissage1", false, false, true},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.objet);
        TOBox &box = ouvre(kDeux, true);
        const int undo = box.iUndo();
        ASSERT_TRUE(Commandes::Execute(QLatin1String(c.objet)));
        EXPECT_EQ(c.segs, box.Pbx.Segs.Count() > 0);
        EXPECT_EQ(c.flood, box.Pbx.Flood.Count() > 0);
        EXPECT_EQ(c.txt, box.Pbx.Txt.Count() > 0);
        // Kept like any change: the close asks about it.
        EXPECT_TRUE(box.Modified());
        // One command takes one snapshot, so a single Undo brings back both the lines and the
        // text.
        EXPECT_EQ(undo + 1, box.iUndo());
        box.Undo();
        EXPECT_EQ(kDeux, box.Pbx.Segs.Items());
        EXPECT_EQ(1, box.Pbx.Txt.Count());
        // Clears the modified mark, otherwise the close would ask about the changes.
        Ecrite(box);
        Fenetre().Fermer1Click();
    }
}

TEST_F(Dessin, TheKeyAndTheMenuItemEraseTheLastSegment)
{
    TOBox &box = ouvre(kDeux);
    const TLigneCommande *l = Commandes::LigneDeTouche('L');
    ASSERT_NE(nullptr, l);
    EXPECT_EQ(QStringLiteral("EraseLastLine"), l->commande);
    ASSERT_TRUE(Commandes::Execute(*l, TAppel()));
    // kDeux has 14 words: 2 + 3 x 2 for the green line and 2 + 2 x 2 for the red one. Four go,
    // which leaves as many as the green line and the red start pair take.
    EXPECT_EQ(10, box.Pbx.Segs.Count());
    EXPECT_TRUE(box.Modified());
    // Now a lone start pair without any point: there is no segment to erase, so the command still
    // counts as run but must change nothing, mark nothing and take no snapshot.
    box.Pbx.Segs.Clear();
    box.Pbx.Segs.Add(0x8000);
    box.Pbx.Segs.Add(0xFF00);
    Ecrite(box);
    const int undo = box.iUndo();
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Laderniereligne1")));
    EXPECT_EQ(2, box.Pbx.Segs.Count());
    EXPECT_FALSE(box.Modified());
    EXPECT_EQ(undo, box.iUndo());
}

TEST_F(Dessin, TheOutlinePopupActsOnThePointUnderTheMouse)
{
    TOBox &box = ouvre(kDeux);
    // Word 4 is the x of the green line's second point (20, 20): the index counts words, not
    // points.
    plan()->SegIndex = 4;
    plan()->mx = 50;
    plan()->my = 60;
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Ajouterunangle1")));
    // The new point is inserted before the selected one, 20 to the right of and below the mouse:
    // (50, 60) gives (70, 80).
    EXPECT_EQ(70, box.Pbx.Segs.Item(4));
    EXPECT_EQ(80, box.Pbx.Segs.Item(5));
    EXPECT_TRUE(box.Modified());
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Touslesmotifs1")));
    EXPECT_EQ(0, box.Pbx.Segs.Count());
    EXPECT_EQ(0, box.Pbx.Flood.Count());
    // No outline stays selected.
    EXPECT_EQ(AucunIndex, plan()->SegIndex);
    EXPECT_EQ(0, plan()->SegCount);
    box.Undo();
    // 16 is the 14 words of kDeux plus the inserted point: the undo takes back only the last
    // command.
    EXPECT_EQ(16, box.Pbx.Segs.Count());
}

TEST_F(Dessin, RecentringMovesTheDrawingToTheOriginOr50Points)
{
    // Points at (100, 80) and (200, 150), a text at (60, 120): the content rectangle starts at
    // (55, 75) (5 pixels around the text on the left, 5 above the first point). A fill seed
    // nearer an edge than the move leaves room for only that much: everything moves by it.
    const Mots segs = {0x8000, 0xFF00, 100, 80, 200, 150};
    // Row 1 moves by the rectangle's corner (55, 75): 100 - 55 = 45 and 80 - 75 = 5. In row 4 the
    // seed at (15, 15) limits the move to 15 both ways, giving 85 and 65; in row 5 it cuts the 50
    // points up to 15 and x stays.
    const struct {
        const char *objet;
        QPoint graine;
        Mots apres;
        QPoint texte, graineApres;
    } cas[] = {
        {"Automatiquement1", {150, 120}, {0x8000, 0xFF00, 45, 5, 145, 75}, {5, 45}, {95, 45}},
        {"Pointsverslagauche1", {150, 120}, {0x8000, 0xFF00, 50, 80, 150, 150}, {10, 120}, {100, 120}},
        // "20 points vers le haut" moves 50 points up.
        {"Pointsverslehaut1", {150, 120}, {0x8000, 0xFF00, 100, 30, 200, 100}, {60, 70}, {150, 70}},
        {"Automatiquement1", {15, 15}, {0x8000, 0xFF00, 85, 65, 185, 135}, {45, 105}, {0, 0}},
        {"Pointsverslehaut1", {15, 15}, {0x8000, 0xFF00, 100, 65, 200, 135}, {60, 105}, {15, 0}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.objet);
        TOBox &box = ouvre(segs, true);
        // Words 2 and 3 of the fill are its seed, replaced here after the load because ouvre
        // always writes (15, 15).
        box.Pbx.Flood.SetItem(2, static_cast<std::uint16_t>(c.graine.x()));
        box.Pbx.Flood.SetItem(3, static_cast<std::uint16_t>(c.graine.y()));
        ASSERT_TRUE(Commandes::Execute(QLatin1String(c.objet)));
        EXPECT_EQ(c.apres, box.Pbx.Segs.Items());
        EXPECT_EQ(c.texte, PosTexte(box.Pbx.Txt.Item(0)));
        EXPECT_EQ(c.graineApres, QPoint(box.Pbx.Flood.Item(2), box.Pbx.Flood.Item(3)));
        EXPECT_TRUE(box.Modified());
        Ecrite(box);
        Fenetre().Fermer1Click();
    }
}

TEST_F(Dessin, TheBackgroundPictureIsChosenOrDropped)
{
    TOBox &box = ouvre();
    TDemandeFichiers vu;
    QStringList reponse;
    // The handler captures reponse by reference, so changing it sets the answer to the next
    // request. It starts empty, which is a cancelled choice.
    SetChoixFichiersHandler([&](const TDemandeFichiers &d) {
        vu = d;
        return reponse;
    });
    // Cancelled: still marked modified.
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Choisir1")));
    EXPECT_EQ(QStringLiteral("Images JPEG|*.jpg"), vu.Filtre);
    EXPECT_EQ(QString(), box.Pbx.ImgFond);
    EXPECT_TRUE(box.Modified());

    const QString image = DossierDonnees + QStringLiteral("fond.jpg");
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(image, "JPG"));
    reponse = {image};
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Choisir1")));
    EXPECT_EQ(image, box.Pbx.ImgFond);
    plan()->ChargeImageFond();
    EXPECT_FALSE(plan()->Bmp().isNull());
    // A name longer than 128 characters is cut.
    reponse = {DossierDonnees + QString(200, QLatin1Char('x')) + QStringLiteral(".jpg")};
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Choisir1")));
    EXPECT_EQ(128, box.Pbx.ImgFond.size());

    // The cut name matches no picture, so a real one is put back, and the mark cleared, before the
    // removal is tested.
    box.Pbx.ImgFond = image;
    Ecrite(box);
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Aucune1")));
    EXPECT_EQ(QString(), box.Pbx.ImgFond);
    EXPECT_TRUE(plan()->Bmp().isNull());
    EXPECT_TRUE(box.Modified());
}

// The picture the arrows resized keeps that size in the file and at the next opening; another
// picture chosen takes its own.
TEST_F(Dessin, ABackgroundPictureChosenAndResizedIsSavedAndReopenedAtItsSize)
{
    TOBox &box = ouvre();
    const QString image = DossierDonnees + QStringLiteral("fond.jpg");
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(image, "JPG"));
    const QString autre = DossierDonnees + QStringLiteral("bande.jpg");
    ASSERT_TRUE(img.scaled(200, 50).save(autre, "JPG"));
    QStringList reponse = {image};
    SetChoixFichiersHandler([&](const TDemandeFichiers &) { return reponse; });
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Choisir1")));
    plan()->ChargeImageFond();
    // The picture first takes a quarter of WA4 as its width. At 200 x 100 its height is half of
    // that, rounded: a width of 101 gives 51.
    const int l = box.WA4 / 4;
    ASSERT_EQ(l, box.LargImgFond);
    ASSERT_EQ((l + 1) / 2, box.hautImgFond);
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("FlecheDroite")));
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("FlecheDroite")));
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("FlecheHaut")));
    // Each arrow press changes one dimension by 10: two to the right widen by 20, one up lowers
    // the height by 10.
    EXPECT_EQ(l + 20, box.LargImgFond);
    EXPECT_EQ((l + 1) / 2 - 10, box.hautImgFond);
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Enregistrer1")));
    ASSERT_FALSE(box.Modified());
    Fenetre().Fermer1Click();
    // The current apiary is gone after the close, so what follows reads the reopened one through
    // relu.
    ASSERT_EQ(nullptr, RucherCourant);

    ASSERT_TRUE(Charge(Espace(), Fenetre(), QStringLiteral("Bois"), QString(), 0, true));
    TOBox &relu = *RucherCourant;
    EXPECT_EQ(image, relu.Pbx.ImgFond);
    plan()->ChargeImageFond();
    EXPECT_FALSE(plan()->Bmp().isNull());
    EXPECT_EQ(l + 20, relu.LargImgFond);
    EXPECT_EQ((l + 1) / 2 - 10, relu.hautImgFond);
    EXPECT_FALSE(relu.Modified());

    reponse = {autre};
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Choisir1")));
    plan()->ChargeImageFond();
    EXPECT_EQ(l, relu.LargImgFond);
    // The second picture is four times as wide as high, so its height is a quarter of the width,
    // rounded: 101 gives 25. Nothing of the earlier resizing remains.
    EXPECT_EQ((l + 2) / 4, relu.hautImgFond);
}

TEST_F(Dessin, TheDrawingColourSaysWhatItIsForAndEndsTheLine)
{
    TOBox &box = ouvre({0x8000, 0xFF00, 10, 10});
    box.SetFond(1); // $D9FFD9
    std::vector<std::optional<std::uint32_t>> offerts;
    std::optional<std::uint32_t> reponse = 0x0000FF;
    SetChoixCouleurHandler([&](const TDemandeCouleur &d) -> std::optional<QColor> {
        // Every custom colour is white but the first, which the fill offers as transparent.
        EXPECT_EQ(16, d.Perso.size());
        const bool blanc = d.Perso[0] == QColor(Qt::white);
        // Records an empty value for white, so a case expects a colour only where the tool offers
        // the background as transparent.
        offerts.push_back(blanc ? std::nullopt : std::optional<std::uint32_t>(ColorToBgr(d.Perso[0])));
        if (!reponse)
            return std::nullopt;
        return BgrToColor(*reponse);
    });
    const struct {
        // The order matters: the text tool comes last, and the checks after the loop expect it to
        // be still selected.
        const char *outil;
        const char *statut;
        std::optional<std::uint32_t> perso0;
    } cas[] = {
        {"PlacerLigne1", "Couleur du contour", std::nullopt},
        {"PlacerSurface1", "Pour rendre le motif tansparent, utiliser la 1ère couleur personnalisée", 0xD9FFD9},
        {"PlacerTexte1", "", std::nullopt},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.outil);
        ASSERT_TRUE(Commandes::Execute(QLatin1String(c.outil)));
        // A known message is shown first, so the empty text expected for the text tool proves that
        // the command clears the bar.
        Fenetre().Status(QStringLiteral("avant"));
        ASSERT_TRUE(Commandes::Execute(QStringLiteral("bCouleur")));
        EXPECT_EQ(QString::fromUtf8(c.statut), Fenetre().StatusBar->currentMessage());
        EXPECT_EQ(c.perso0, offerts.back());
        EXPECT_EQ(0x0000FFu, OutilsPlan.Couleur);
    }
    EXPECT_EQ(46, OutilsPlan.Outil);
    EXPECT_EQ(QStringLiteral("Texte"), Fenetre().bPlacer->text());
    // A line of one point is dropped by the colour change.
    plan()->SegCount = 1;
    reponse = 0x00FF00;
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("bCouleur")));
    EXPECT_EQ(0, box.Pbx.Segs.Count());
    EXPECT_EQ(0, plan()->SegCount);
    // Cancelled: the colour stays.
    reponse.reset();
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("bCouleur")));
    EXPECT_EQ(0x00FF00u, OutilsPlan.Couleur);
}

TEST_F(Dessin, TheGridIsDrawnAtItsStepInTheColourOfTheBackground)
{
    TOBox &box = ouvre();
    box.SetFond(7); // white
    // Lines on white: $303030 away ($CFCFCF), the combined grid's every fifth $606060 away.
    const QColor fin(0xCF, 0xCF, 0xCF), fort(0x9F, 0x9F, 0x9F), blanc(Qt::white);
    // Lines are 9 pixels apart for 10 cm, so every fifth falls on 45, the 50 cm step. Pixel 4 lies
    // between lines in every mode, which also keeps row 4 clear of the horizontal ones.
    const struct {
        const char *objet;
        int grille;
        QColor a9, a45, a4;
    } cas[] = {
        {"GrilleAucune1", 0, blanc, blanc, blanc},
        {"GrilleCombinee1", 1, fin, fort, blanc},
        {"Grille10cm1", 2, fin, fin, blanc},
        {"Grille50cm1", 3, blanc, fin, blanc},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.objet);
        ASSERT_TRUE(Commandes::Execute(QLatin1String(c.objet)));
        EXPECT_EQ(c.grille, Reglages.Grille);
        const QImage img = plan()->grab().toImage();
        EXPECT_EQ(c.a9, img.pixelColor(9, 4));
        EXPECT_EQ(c.a45, img.pixelColor(45, 4));
        EXPECT_EQ(c.a4, img.pixelColor(4, 4));
        EXPECT_EQ(c.a45, img.pixelColor(4, 45));
    }
    // The chosen item is ticked.
    auto *menu = Fenetre().findChild<QMenu *>(QStringLiteral("PuGrille"));
    ASSERT_NE(nullptr, menu);
    // The position in the menu equals the value of Reglages.Grille, left at 3 by the last case.
    EXPECT_TRUE(menu->actions()[3]->isChecked());
    EXPECT_FALSE(menu->actions()[1]->isChecked());
    // Settings read since: the menu shows them when it opens.
    Reglages.Grille = 1;
    // Sends the signal without opening the popup, which is enough to refresh the ticks from the
    // settings.
    Q_EMIT menu->aboutToShow();
    EXPECT_TRUE(menu->actions()[1]->isChecked());
    EXPECT_FALSE(menu->actions()[3]->isChecked());
}

TEST_F(Dessin, TheBackgroundColourButtonStepsThroughTheEightColours)
{
    TOBox &box = ouvre();
    box.SetFond(6);
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("bFond")));
    EXPECT_EQ(7, box.idFond);
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("bFond")));
    // Indexes run from 0 to 7, so the step after 7 wraps to 0.
    EXPECT_EQ(0, box.idFond);
    // The mask leaves out the top byte and compares only the three colour bytes.
    EXPECT_EQ(0xD7FFFFu, box.Couleur & 0xFFFFFF);
    EXPECT_TRUE(box.Modified());
}
