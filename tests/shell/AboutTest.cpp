/*
 * Tests the about box by running it without a user: an exec handler stands in for the modal loop,
 * records whether OK is shown, then clicks OK or rejects the dialog. The fixture sets the global
 * data and program folders before each test. The labels are read once Go has returned, and links
 * are checked through the addresses collected by the fake desktop.
 */
#include "FakeDesktop.h"
#include "TestBoxes.h"
#include "uAbout.h"
#include "uPartage.h"
#include "uRucherOutils.h"

#include <QtCore/QDir>
#include <QtGui/QTextDocumentFragment>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// Some labels hold rich text, so the markup is stripped before comparing with the visible words.
QString texte(const QLabel *l) { return QTextDocumentFragment::fromHtml(l->text()).toPlainText(); }

TEST(AboutVersion, VersionTextInsertsThePointBeforeTheLastTwoDigits)
{
    // Zero gives an empty text, and only the last two digits follow the point: 12345 becomes
    // "123.45".
    const struct {
        int v;
        const char *t;
    } cas[] = {{2405, "24.05"}, {2406, "24.06"}, {0, ""}, {1910, "19.10"}, {12345, "123.45"}};
    for (const auto &c : cas)
        EXPECT_EQ(TAboutBox::VersionStr(c.v), QString::fromLatin1(c.t)) << c.v;
}

class About : public testing::Test {
protected:
    FakeDesktop desktop;
    TAboutBox box;
    // One entry per run of the handler, so comparing with a one-element vector also proves the
    // dialog ran exactly once.
    std::vector<bool> okVisible;

    void SetUp() override
    {
        DossierDonnees = QStringLiteral("/home/u/.local/share/Melvado/");
        DossierProgramme = QStringLiteral("/opt/Melvado/");
        CreePartageForm();
    }
    // Runs Go with the given answer: OK clicked, or the box closed.
    bool go(std::uint8_t mode, bool clicOk)
    {
        SetExecHandler([this, clicOk](QDialog &d) {
            // isHidden reports the button's own state, whereas isVisible would also be false
            // whenever the dialog itself is not shown.
            okVisible.push_back(!box.bOk->isHidden());
            // A picture is saved only if this variable names a folder that exists or can be
            // created.
            const QString dir = qEnvironmentVariable("MELVADO_SHOTS");
            if (!dir.isEmpty() && QDir().mkpath(dir))
                d.grab().save(dir + QStringLiteral("/about.png"));
            if (clicOk)
                box.bOk->click();
            else
                d.reject();
            return d.result();
        });
        return box.Go(mode);
    }
};

TEST_F(About, ShowsVersionUpdateLevelDataStructureAndFolders)
{
    EXPECT_TRUE(go(1, true));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("A propos de Melvado"));
    EXPECT_EQ(texte(box.NomPrg), QStringLiteral("Melvado"));
    EXPECT_EQ(texte(box.VersionLab), QStringLiteral("24.05"));
    EXPECT_EQ(texte(box.msjLab), QStringLiteral("MSJ : 12923 du 27/3/2025 "));
    EXPECT_EQ(box.DataLab->text(), QStringLiteral("Data structure: 17 "));
    EXPECT_EQ(box.ProgDirLab->text(), QStringLiteral("/opt/Melvado"));
    EXPECT_EQ(box.BaseDirLab->text(), QStringLiteral("/home/u/.local/share/Melvado"));
    EXPECT_EQ(box.partagLab->text(), QStringLiteral("Vous êtes le seul à\naccéder aux données"));
    EXPECT_FALSE(box.osLab->text().isEmpty());
    EXPECT_EQ(okVisible, std::vector<bool>{true});
}

TEST_F(About, ModeZeroHidesOkAndClosingIsNotOk)
{
    EXPECT_FALSE(go(0, false));
    EXPECT_EQ(okVisible, std::vector<bool>{false});
}

TEST_F(About, LinksOpenThePublishersPagesAndTheMail)
{
    go(1, true);
    // The order of this list fixes the indexes checked below: msjLab gives opened[0], mailLab
    // opened[3].
    for (QLabel *l : {box.msjLab, box.VersionLab, box.NomPrg, box.mailLab})
        Q_EMIT l->linkActivated(QStringLiteral("#"));
    ASSERT_EQ(desktop.opened.size(), 4);
    EXPECT_EQ(desktop.opened[0].toString(), SiteEditeur + QStringLiteral("QneufMelv.htm"));
    EXPECT_EQ(desktop.opened[1].toString(), SiteEditeur + QStringLiteral("QneufMelv.htm"));
    EXPECT_EQ(desktop.opened[2].toString(), SiteEditeur);
    EXPECT_EQ(desktop.opened[3].toString(), QStringLiteral("mailto:") + AdresseContact);
}

TEST_F(About, TheDonationButtonRunsTheWindowsCommandOnlyWhenThereIsOne)
{
    go(1, true);
    EXPECT_FALSE(box.bDon->isEnabled());
    int dons = 0;
    CommandeDon = [&] { ++dons; };
    // The same box is run again because the button's state is expected to follow CommandeDon as it
    // stands at that run.
    go(1, true);
    ASSERT_TRUE(box.bDon->isEnabled());
    QTest::mouseClick(box.bDon, Qt::LeftButton);
    EXPECT_EQ(dons, 1);
}

} // namespace
