// The plant menus of "Fleurs et miel" and the recording of a flowering from them.
#include "MainFixture.h"
#include "MainLiens.h"

#include "uDialogues.h"
#include "uFichiersOutils.h"
#include "uFloraisons.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

namespace {

// Drives the plant menus built from the plant file and checks what choosing a plant records. SetUp
// fixes the working date, writes a small plant file and installs a prompt handler that logs each
// request in demandes and hands back the front entry of reponses. The tests fill the menus with
// puFleurPopup, trigger an entry, then look at the prompts and the flowering lines of 2026. A test
// has to queue its answers before it triggers an entry that prompts.
struct Fleurs : MainFixture {
    std::vector<TGetStrDemande> demandes;
    std::vector<TGetStrReponse> reponses;
    void SetUp() override
    {
        MainFixture::SetUp();
        DateCourante = DateToPacked(QDate(2026, 6, 15));
        QDir().mkpath(DossierDonnees + QStringLiteral("Modèles"));
        // Lines without indent become groups and lines indented by a space become their plants;
        // "*notes" gives no group. "Trèfle" is also the start of "Trèfle blanc", which puts exact
        // matching to the test.
        ASSERT_TRUE(WriteTextFile(FichierPlantes(),
                                  QStringLiteral("Prairie\r\n Trèfle blanc (mellifère) $00FFFF\r\n Trèfle\r\n*notes\r\n"
                                                 "Arbres\r\n Acacia"),
                                  false));
        SetGetStrHandler([this](const TGetStrDemande &d) {
            demandes.push_back(d);
            TGetStrReponse r = reponses.front();
            reponses.erase(reponses.begin());
            return r;
        });
    }
    static QMenu *floraison(TmainForm &m) { return m.MenuFleurs()->findChild<QMenu *>(QStringLiteral("ConstaterFloraison1")); }
    // Returns null when the group or the plant is not there, so callers assert the result before
    // triggering it.
    QAction *plante(TmainForm &m, const QString &groupe, const QString &nom)
    {
        for (QAction *g : floraison(m)->actions())
            if (g->text() == groupe && g->menu())
                for (QAction *a : g->menu()->actions())
                    if (a->text() == nom)
                        return a;
        return nullptr;
    }
};

TEST_F(Fleurs, RecordingFromThePlantMenuAddsAndReplacesByExactPlant)
{
    TmainForm &m = Fenetre();
    puFleurPopup(m, nullptr, 0);
    QStringList groupes;
    for (QAction *g : floraison(m)->actions())
        groupes << g->text();
    EXPECT_EQ((QStringList{"Prairie", "Arbres"}), groupes);
    QAction *blanc = plante(m, "Prairie", "Trèfle blanc (mellifère) $00FFFF");
    QAction *trefle = plante(m, "Prairie", "Trèfle");
    ASSERT_TRUE(blanc && trefle && plante(m, "Arbres", "Acacia"));

    // Taken in trigger order: blanc, trefle, blanc, blanc. The second answer for blanc has to
    // replace "15/4  10/5".
    reponses = {{true, "15/4  10/5"}, {true, "20/5 "}, {true, "1/5 "}, {false, "2/2 "}};
    blanc->trigger();
    ASSERT_EQ(1u, demandes.size());
    EXPECT_EQ(QStringLiteral("Entrer la ou les dates de floraison de \"Trèfle blanc\" en 2026"), demandes[0].Capt);
    // The default answer is the working date set in SetUp.
    EXPECT_EQ(QStringLiteral("15/6 "), demandes[0].Chaine);
    EXPECT_EQ(QStringLiteral("Exemples:\r\"15/6 \"              (floraison autour du 15/6 )\r\"15/4  10/5\"   "
                             "(floraison du 15/4 au 10/5)"),
              demandes[0].Explic);
    trefle->trigger();
    blanc->trigger();
    blanc->trigger(); // cancelled: nothing written
    // One line per plant: blanc keeps its last confirmed answer, 1/5, and recording "Trèfle" has
    // not touched "Trèfle blanc".
    EXPECT_EQ((QStringList{"$00FFFF Trèfle blanc : 1/5 ", "Trèfle : 20/5 "}), LignesFloraisons(QStringLiteral("2026")));
}

TEST_F(Fleurs, NothingIsRecordedWhileTheDataAreReadOnly)
{
    Fenetre();
    DonneesEnLectureSeule = true;
    TestBoxes::Answer(mrOk);
    const TLigneCommande *l = Commandes::Ligne(QStringLiteral("ConstaterFloraison1"));
    ASSERT_NE(nullptr, l);
    // The row says why and runs nothing.
    EXPECT_FALSE(Commandes::Execute(*l, TAppel{.hint = QStringLiteral("Acacia")}));
    EXPECT_EQ(1u, TestBoxes::Shown().size());
    // The refusal comes before the date prompt, which would have needed an entry in reponses.
    EXPECT_TRUE(demandes.empty());
    EXPECT_FALSE(QFileInfo::exists(FichierFloraisons(QStringLiteral("2026"))));
}

TEST_F(Fleurs, TheFloweringFormsSearchButtonGetsItsOwnItems)
{
    TmainForm &m = Fenetre();
    QMenu bouton;
    QStringList cherchees;
    puFleurPopup(m, &bouton, 1, [&](const QString &p) { cherchees << p; });
    ASSERT_EQ(2, bouton.actions().size());
    // Groups keep the file's order, so index 1 is "Arbres" and its first plant is Acacia. The
    // callback receives the plant and no date is asked.
    bouton.actions()[1]->menu()->actions()[0]->trigger();
    EXPECT_EQ(QStringList{QStringLiteral("Acacia")}, cherchees);
    EXPECT_TRUE(demandes.empty());
}

} // namespace
