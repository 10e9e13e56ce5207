/*
 * Tests the dialog that sets the options of a plan's copy or printout. Each test opens it with
 * go() on an apiary, works its check boxes or its OK handler, then reads the widgets' state or the
 * calls recorded by the fixture's host. The last two destroy the apiary while the dialog still
 * refers to it, and expect no call.
 */
#include "uCopyPrint.h"

#include "FenetresFixture.h"
#include "QtPrinters.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>

#include <optional>

namespace {
class CopyPrintTest : public FenetresFixture {
protected:
    // Looks up by object name: a box renamed in the dialog gives null here, and the callers
    // dereference it.
    QCheckBox *cb(TCopyPrintForm &f, const char *nom) { return f.findChild<QCheckBox *>(QLatin1String(nom)); }
};
} // namespace

TEST_F(CopyPrintTest, PrintingAPlanWithoutPictureHandsTheFlagsToItsApiary)
{
    TCopyPrintForm f;
    f.go(1, *box, true);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Paramètrage de l'impression"));
    EXPECT_TRUE(f.isVisible());
    // Not modal, so the apiary can be closed while the dialog is open.
    EXPECT_FALSE(f.isModal());
    EXPECT_FALSE(cb(f, "cbImg")->isEnabled());
    EXPECT_TRUE(cb(f, "cbComment")->isEnabled());
    QTest::mouseClick(f.findChild<QPushButton *>(QStringLiteral("bOk")), Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(hote.appels, QStringList{QStringLiteral("copie Le Pre 19")});
}

TEST_F(CopyPrintTest, BlackAndWhiteTakesThePictureAway)
{
    // Set before go(), which is when the picture's box gets its state.
    box->Pbx.ImgFond = QStringLiteral("fond.jpg");
    TCopyPrintForm f;
    f.go(0xFE, *box, true); // only bit 0 says print
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Paramètrage de la copie"));
    EXPECT_FALSE(cb(f, "cbComment")->isEnabled());
    EXPECT_TRUE(cb(f, "cbImg")->isChecked());
    EXPECT_FALSE(cb(f, "cbQuadril")->isEnabled());
    QTest::mouseClick(cb(f, "cbNB"), Qt::LeftButton);
    EXPECT_FALSE(cb(f, "cbImg")->isEnabled());
    EXPECT_FALSE(cb(f, "cbImg")->isChecked());
    EXPECT_TRUE(cb(f, "cbQuadril")->isEnabled());
    // Of the 0xFE passed in, only bits 1 and 3 are left.
    EXPECT_EQ(f.etat().drapeaux, 0x02 | 0x08);
    QTest::mouseClick(cb(f, "cbNB"), Qt::LeftButton);
    EXPECT_TRUE(cb(f, "cbImg")->isEnabled());
}

TEST_F(CopyPrintTest, AnApiaryClosedMeanwhileGetsNothing)
{
    TCopyPrintForm f;
    f.go(1, *box, false);
    box.reset();
    f.bOkClick();
    EXPECT_TRUE(hote.appels.isEmpty());
}

TEST_F(CopyPrintTest, ClosingTheApiaryClosesTheDialogAndAnotherAtTheSameAddressGetsNothing)
{
    // The next apiary is built where the closed one was: only its handle tells them apart.
    std::optional<TOBox> ici(std::in_place);
    ici->Nom = QStringLiteral("Bois");
    TCopyPrintForm f;
    f.go(0, *ici, false);
    const TOBox *adresse = &*ici;
    ici.reset();
    EXPECT_FALSE(f.isVisible());
    ici.emplace();
    ici->Nom = QStringLiteral("Autre");
    ASSERT_EQ(&*ici, adresse);
    // Called directly, since the hidden dialog's button can't be clicked.
    f.bOkClick();
    EXPECT_TRUE(hote.appels.isEmpty());
}
