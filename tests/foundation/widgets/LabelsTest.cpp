/*
 * Checks how two label widgets react to the mouse and how they paint. Mouse entry and exit are
 * sent as events straight to labels that are never shown, while painting is checked by grabbing a
 * label into an image and reading single pixels. The last test lays the styles side by side in a
 * window and takes a picture of them.
 */
#include "KW_Show.h"
#include "RoundLabel.h"
#include "WidgetShots.h"
#include "uCouleurs.h"
#include "WidgetShots.h"

#include <QtGui/QEnterEvent>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

TEST(KWLabel, SensibleLabelSinksWhileTheMouseIsOver)
{
    TKWLabel label(QStringLiteral("Rucher"));
    // Only a sensitive label changes its style under the mouse. Leaving must bring back the raised
    // style as well as clear SousSouris.
    label.SetSensible(true);
    label.resize(120, 30);
    EXPECT_EQ(label.TextStyle(), tsRaised);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&label, &enter);
    EXPECT_EQ(label.TextStyle(), tsRecessed);
    EXPECT_TRUE(label.SousSouris());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&label, &leave);
    EXPECT_EQ(label.TextStyle(), tsRaised);
    EXPECT_FALSE(label.SousSouris());
}

TEST(KWLabel, InsensitiveLabelOnlyTracksTheMouse)
{
    TKWLabel label(QStringLiteral("Rucher"));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&label, &enter);
    // Without SetSensible the style stays raised, yet SousSouris still follows the mouse.
    EXPECT_EQ(label.TextStyle(), tsRaised);
    EXPECT_TRUE(label.SousSouris());
}

// The colour found just below-right of the text's ink tells which layer lies there.
QColor inkNeighbour(TTextStyle style)
{
    // Upright strokes make sure the middle row of the image crosses the text.
    TKWLabel label(QStringLiteral("IIIIII"));
    QFont f = label.font();
    f.setPixelSize(28);
    f.setBold(true);
    // Smoothed edges would mix the colours; without them the ink is pure black and the exact
    // comparisons below hold.
    f.setStyleStrategy(QFont::NoAntialias);
    label.setFont(f);
    QPalette pal = label.palette();
    // Each palette role gets its own colour, so the pixel found names its layer: red for Dark,
    // green for Light, white for the bare background.
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::Dark, Qt::red);
    pal.setColor(QPalette::Light, Qt::green);
    label.setPalette(pal);
    label.resize(160, 50);
    label.SetTextStyle(style);
    const QImage img = label.grab().toImage();
    // The first black pixel of the middle row, scanning left; then the colour right of the run.
    const int y = img.height() / 2;
    for (int x = 0; x < img.width() - 1; ++x) {
        if (img.pixelColor(x, y) == QColor(Qt::black)) {
            int e = x;
            while (e < img.width() - 1 && img.pixelColor(e + 1, y) == QColor(Qt::black))
                ++e;
            return img.pixelColor(e + 1, y);
        }
    }
    // No ink was found. An invalid colour equals none of the expected ones, so the test fails
    // instead of passing by chance.
    return QColor();
}

TEST(KWLabel, RaisedAndRecessedSwapTheShadowAndTheLight)
{
    // Raised text has the Dark layer at its right, recessed text the Light one, and flat text
    // nothing but the background.
    EXPECT_EQ(inkNeighbour(tsRaised), QColor(Qt::red));
    EXPECT_EQ(inkNeighbour(tsRecessed), QColor(Qt::green));
    EXPECT_EQ(inkNeighbour(tsNone), QColor(Qt::white));
}

TEST(RoundLabel, BoxUnlessTransparent)
{
    TRoundLabel label;
    label.setText(QStringLiteral("  R12  "));
    label.resize(80, 30);
    QImage img = label.grab().toImage();
    // In the same column, y 3 is inside the box and y 0 on its outline.
    EXPECT_EQ(img.pixelColor(40, 3), BgrToColor(0xD0FFFF));
    EXPECT_EQ(img.pixelColor(40, 0), BgrToColor(0x0070E0));
    label.Transpar = true;
    // grab paints the label again, so setting the plain field is enough and no update call is
    // needed.
    img = label.grab().toImage();
    EXPECT_NE(img.pixelColor(40, 3), BgrToColor(0xD0FFFF));
}

TEST(LabelsShot, RaisedRecessedAndRound)
{
    QWidget form;
    form.resize(420, 60);
    const TTextStyle styles[] = {tsRaised, tsRecessed, tsNone};
    const char *names[] = {"En relief", "En creux", "Plat"};
    for (int i = 0; i < 3; ++i) {
        // The labels are children of the form, which deletes them when it goes out of scope.
        auto *l = new TKWLabel(QString::fromUtf8(names[i]), &form);
        QFont f = l->font();
        f.setPixelSize(18);
        f.setBold(true);
        l->setFont(f);
        l->SetTextStyle(styles[i]);
        // Steps of 100 put the labels at 5, 105 and 205, each 95 wide, which leaves the round one
        // free room from 305.
        l->setGeometry(5 + i * 100, 10, 95, 40);
    }
    auto *r = new TRoundLabel(&form);
    r->setText(QStringLiteral(" R12 : 8 cadres "));
    r->setGeometry(305, 15, 110, 30);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Only the taking of the picture is checked, not its pixels.
    EXPECT_FALSE(Shot(form, QStringLiteral("labels")).isNull());
}

} // namespace
