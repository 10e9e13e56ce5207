// The phone link's commands from the main window: which window each opens for the phone
// application chosen, on which apiary, and what the configuration command clears.
#include "MainFixture.h"
#include "kwRichEdit.h"
#include "uMelvMobil.h"
#include "uOptions.h"

#include <QtWidgets/QLabel>

namespace {

// Checks which window the phone link commands open according to Reglages.useMobil. SetUp empties
// the stored ipVox after the base set-up, so each test starts without one. The tests set useMobil,
// open an apiary, execute the command and look at the link window found by vox or at the
// preferences.
class MainLiaison : public MainFixture {
protected:
    void SetUp() override
    {
        MainFixture::SetUp();
        Reglages.ipVox.clear();
    }
    // Null until the link window has been created. Closing it only hides it, so a later call still
    // finds it.
    TVoxForm *vox() { return Fenetre().findChild<TVoxForm *>(QStringLiteral("VoxForm")); }
};

} // namespace

TEST_F(MainLiaison, TheLinksCommandsAreBound)
{
    Fenetre();
    LigneLiee("ImporterVisiteTeleph1", "ImporterVisiteTeleph1Click", 0);
    LigneLiee("ConfigurerDictarel1", "ConfigurerDictarel1Click", 0);
    // Shares its command with ConfigurerDictarel1; the tag, 1 instead of 0, tells the two rows
    // apart.
    LigneLiee("DictarelF8", "ConfigurerDictarel1Click", 1);
}

TEST_F(MainLiaison, ThePhoneImportOpensTheLinkOnTheCurrentApiary)
{
    Reglages.useMobil = 2;
    TOBox &box = OuvreAvecRuches(QStringLiteral("Bois"), {QStringLiteral("R1")});
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("ImporterVisiteTeleph1")));
    ASSERT_NE(nullptr, vox());
    EXPECT_TRUE(vox()->isVisible());
    // Compares addresses: the window works on the open apiary itself, not on a copy.
    EXPECT_EQ(&box, vox()->Rucher());
    EXPECT_TRUE(vox()->ReVox->toPlainText().contains(QStringLiteral("Lancer Carnelo")));
    vox()->close();
}

TEST_F(MainLiaison, TheConfigurationMenuClearsThePendingNoticeAndWithoutAnApplicationOpensThePreferences)
{
    Reglages.useMobil = 1;
    OuvreAvecRuches(QStringLiteral("Bois"), {QStringLiteral("R1")});
    // Set by hand so that its clearing by the command can be seen.
    MobilAInformer = true;
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("ConfigurerDictarel1")));
    EXPECT_FALSE(MobilAInformer);
    ASSERT_NE(nullptr, vox());
    EXPECT_TRUE(vox()->isVisible());
    vox()->close();

    // With 0 no application is chosen: the same command leaves the link window hidden and opens
    // the preferences on the pgVocal page, with a label asking for the choice.
    Reglages.useMobil = 0;
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("ConfigurerDictarel1")));
    EXPECT_FALSE(vox()->isVisible());
    EXPECT_TRUE(Fenetre().Preferences().isVisible());
    EXPECT_EQ(pgVocal, Fenetre().Preferences().PageActive());
    EXPECT_EQ(QStringLiteral("Préciser quelle application est utilisée"), Fenetre().Preferences().lbMobil->text());
    Fenetre().Preferences().close();
}
