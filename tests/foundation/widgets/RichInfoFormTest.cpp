#include "QtPrinters.h"
#include "TestBoxes.h"
#include "kwRichEdit.h"
#include "uCouleurs.h"
#include "uRichInfo.h"
#include "uRichInfoForm.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

const QString kStyled = QStringLiteral(
    "\tRuche A12\r,Reine marquée le 12/05/2024\r.Attention : varroa\r;Nourrir (sirop) {note}\r"
    ":Titre souligné\rle \"rucher\" lundi 3 cadres $0000FF");

struct KindCase {
    std::uint8_t kind;
    const char *title;
    std::uint32_t strip; // $BBGGRR
    std::uint32_t text;  // $BBGGRR
    int minWidth;
    std::vector<const char *> buttons;
};

const std::vector<KindCase> kKinds = {
    {ibInformation, " Information", 0xD0FFD0, 0x000001, 100, {"bOk"}},
    {ibOuiNon, " Question", 0xFEFF80, 0x000001, 200, {"bNo", "bYes"}},
    {ibAvertissement, " Avertissement", 0x88C4FF, 0x000001, 100, {"bOk"}},
    {ibErreur, " Erreur", 0x0000FF, 0xFFFFFF, 100, {"bOk"}},
    {ibOuiNonAnnuler, " Question", 0xFEFF80, 0x000001, 280, {"bNo", "bYes", "bCancel"}},
    {ibNonOui, " Question", 0xFEFF80, 0x000001, 200, {"bNo", "bYes"}},
};

std::vector<std::string> visibleButtons(const TrichInfoForm &f)
{
    std::vector<std::string> out;
    for (const QPushButton *b : {f.bNo, f.bYes, f.bCancel, f.bOk})
        if (!b->isHidden())
            out.push_back(b->objectName().toStdString());
    return out;
}

// Presses key on the box once it runs modally, then reads the answer go() left (a key that
// answers nothing leaves the box to be closed, which answers as closed).
std::uint8_t answerWithKey(TrichInfoForm &f, std::uint8_t kind, int key)
{
    QTimer::singleShot(0, &f, [&f, key] {
        QTest::keyClick(&f, Qt::Key(key));
        if (f.isVisible())
            f.reject();
    });
    f.go(QString(), QStringLiteral("Continuer ?"), kind);
    return f.res;
}

TEST(RichInfoForm, KindsGiveTitleColoursButtonsAndMinimumWidth)
{
    TrichInfoForm f;
    for (const KindCase &k : kKinds) {
        f.prepare(QString(), QStringLiteral("x"), k.kind);
        EXPECT_EQ(f.titlePanel->text(), QString::fromLatin1(k.title)) << int(k.kind);
        EXPECT_EQ(ColorToBgr(f.titlePanel->palette().color(QPalette::Window)), k.strip) << int(k.kind);
        EXPECT_EQ(ColorToBgr(f.titlePanel->palette().color(QPalette::WindowText)), k.text) << int(k.kind);
        // The kind's minimum, unless its title needs more ("Avertissement" in the bold strip).
        const int titre = f.titlePanel->fontMetrics().horizontalAdvance(QString::fromLatin1(k.title)) + 5;
        const int largeur = std::max(k.minWidth, titre);
        EXPECT_EQ(f.re->width(), largeur) << int(k.kind);
        EXPECT_EQ(f.width(), 10 + largeur + 5) << int(k.kind);
        EXPECT_GE(f.titlePanel->width(), titre) << int(k.kind);
        EXPECT_EQ(f.height(), f.re->height() + 80) << int(k.kind);
        std::vector<std::string> want(k.buttons.begin(), k.buttons.end());
        EXPECT_EQ(visibleButtons(f), want) << int(k.kind);
    }
}

TEST(RichInfoForm, ButtonsStandWhereTheFormulasPutThem)
{
    TrichInfoForm f;
    for (const QString &text : {QStringLiteral("x"), kStyled}) {
        f.prepare(QString(), text, ibOuiNonAnnuler);
        const int w = f.width();
        const int top = 28 + f.re->height() + 10;
        EXPECT_EQ(f.bNo->pos(), QPoint((w - 200) / 4, top));
        EXPECT_EQ(f.bYes->pos(), QPoint((w - 200) / 4 + 85, top));
        EXPECT_EQ(f.bCancel->pos(), QPoint((w - 200) / 4 + 175, top));
        f.prepare(QString(), text, ibOuiNon);
        EXPECT_EQ(f.bNo->pos(), QPoint((f.width() - 130) / 3, top));
        EXPECT_EQ(f.bYes->pos(), QPoint((f.width() - 130) / 3 + 85, top));
        f.prepare(QString(), text, ibErreur);
        EXPECT_EQ(f.bOk->pos(), QPoint((f.width() - 80) / 2, top));
    }
}

TEST(RichInfoForm, TitleReplacedOrAppended)
{
    TrichInfoForm f;
    f.prepare(QStringLiteral(" Sauvegarde "), QStringLiteral("x"), ibOuiNon);
    EXPECT_EQ(f.titlePanel->text(), QStringLiteral("Sauvegarde"));
    f.prepare(QStringLiteral("X"), QStringLiteral("x"), ibOuiNon);
    EXPECT_EQ(f.titlePanel->text(), QStringLiteral(" Question X"));
    // The window system's title is the strip's: what a task bar or a script sees.
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Question X"));
    f.prepare(QString(), QStringLiteral("x"), ibErreur);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Erreur"));
    // A long title over a short text: the box widens so that the strip shows all of it.
    f.prepare(QStringLiteral("sur la reine de la ruche R12"), QString(), ibInformation);
    EXPECT_GE(f.titlePanel->width(), f.titlePanel->fontMetrics().horizontalAdvance(f.titlePanel->text()));
}

TEST(RichInfoForm, BoxWidensWithItsTextAndStaysMinimalWhenEmpty)
{
    TrichInfoForm f;
    f.prepare(QString(), QString(), ibInformation);
    EXPECT_EQ(f.width(), 115);
    EXPECT_TRUE(f.re->GetText().isEmpty());
    f.prepare(QString(), QString(200, QLatin1Char('m')) + QStringLiteral("\rdeux"), ibInformation);
    EXPECT_GT(f.re->width(), 1000);
    EXPECT_EQ(f.width(), 10 + f.re->width() + 5);
    const int twoLines = f.re->height();
    f.prepare(QString(), kStyled, ibInformation);
    EXPECT_GT(f.re->height(), 2 * twoLines);
    EXPECT_EQ(f.re->document()->blockCount(), 7);
}

TEST(RichInfoForm, EnterEscapeAndCloseAnswers)
{
    TrichInfoForm f;
    EXPECT_EQ(answerWithKey(f, ibOuiNon, Qt::Key_Return), mrOui);
    EXPECT_EQ(answerWithKey(f, ibOuiNonAnnuler, Qt::Key_Return), mrOui);
    EXPECT_EQ(answerWithKey(f, ibInformation, Qt::Key_Return), mrOk);
    // The question whose Yes throws something away: Enter keeps it.
    EXPECT_EQ(answerWithKey(f, ibNonOui, Qt::Key_Return), mrNon);

    // Escape and the window manager's close answer "closed", never a button's answer, and never
    // the answer of the box before (here a Yes, then a No).
    for (const std::uint8_t kind : {ibInformation, ibOuiNon, ibAvertissement, ibErreur, ibOuiNonAnnuler, ibNonOui}) {
        QTimer::singleShot(0, &f, [&f] { QTest::mouseClick(f.bYes->isVisible() ? f.bYes : f.bOk, Qt::LeftButton); });
        f.go(QString(), QStringLiteral("a"), kind);
        EXPECT_NE(f.res, mrFerme) << int(kind);
        EXPECT_EQ(answerWithKey(f, kind, Qt::Key_Escape), mrFerme) << int(kind);
        QTimer::singleShot(0, &f, [&f] { QTest::mouseClick(f.bNo->isVisible() ? f.bNo : f.bOk, Qt::LeftButton); });
        f.go(QString(), QStringLiteral("b"), kind);
        QTimer::singleShot(0, &f, [&f] { f.close(); });
        f.go(QString(), QStringLiteral("c"), kind);
        EXPECT_EQ(f.res, mrFerme) << int(kind);
    }
}

// Enter and Space answer the button that has the focus; Enter elsewhere answers the default.
TEST(RichInfoForm, EnterAndSpaceAnswerTheFocusedButton)
{
    TrichInfoForm f;
    const struct {
        std::uint8_t kind;
        QPushButton *TrichInfoForm::*focus; // nullptr: the text pane
        int key;
        std::uint8_t answer;
    } cas[] = {
        {ibOuiNon, &TrichInfoForm::bNo, Qt::Key_Return, mrNon},
        {ibOuiNon, &TrichInfoForm::bNo, Qt::Key_Space, mrNon},
        {ibOuiNonAnnuler, &TrichInfoForm::bCancel, Qt::Key_Enter, mrAnnuler},
        {ibOuiNonAnnuler, &TrichInfoForm::bYes, Qt::Key_Space, mrOui},
        {ibOuiNon, nullptr, Qt::Key_Return, mrOui},
        {ibNonOui, nullptr, Qt::Key_Return, mrNon},
        {ibNonOui, &TrichInfoForm::bYes, Qt::Key_Return, mrOui},
        {ibInformation, nullptr, Qt::Key_Return, mrOk},
    };
    for (const auto &c : cas) {
        QTimer::singleShot(0, &f, [&f, &c] {
            if (c.focus)
                (f.*c.focus)->setFocus();
            else
                f.re->setFocus();
            QTest::keyClick(&f, Qt::Key(c.key));
        });
        f.go(QString(), QStringLiteral("Continuer ?"), c.kind);
        EXPECT_EQ(f.res, c.answer) << int(c.kind) << " key " << c.key;
    }
}

// A box asked while another is open stacks above it; each returns its own answer.
TEST(RichInfoForm, ABoxAskedFromAnOpenOneHasItsOwnRunAndAnswer)
{
    const auto form = InstallRichInfoForm();
    std::uint8_t second = 0;
    QString texteDessous;
    QTimer::singleShot(0, form.get(), [&] {
        QTimer::singleShot(0, form.get(), [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *b = qobject_cast<TrichInfoForm *>(w); b && b != form.get() && b->isVisible())
                    QTest::mouseClick(b->bYes, Qt::LeftButton);
        });
        second = InfoBox(QStringLiteral("Deux ?"), ibOuiNon);
        texteDessous = form->re->GetText();
        QTest::mouseClick(form->bNo, Qt::LeftButton);
    });
    EXPECT_EQ(mrNon, InfoBox(QStringLiteral("Un ?"), ibOuiNon));
    EXPECT_EQ(mrOui, second);
    EXPECT_TRUE(texteDessous.startsWith(QStringLiteral("Un ?"))) << texteDessous.toStdString(); // its own text kept
}

// A button's letter answers alone, as Alt with it does.
TEST(RichInfoForm, AButtonsLetterAnswersIt)
{
    TrichInfoForm f;
    EXPECT_EQ(answerWithKey(f, ibOuiNonAnnuler, Qt::Key_N), mrNon);
    EXPECT_EQ(answerWithKey(f, ibOuiNon, Qt::Key_O), mrOui);
    EXPECT_EQ(answerWithKey(f, ibNonOui, Qt::Key_O), mrOui);
    EXPECT_EQ(answerWithKey(f, ibOuiNonAnnuler, Qt::Key_A), mrAnnuler);
}

// A widget holding the mouse (a new symbol following the pointer) would take the click meant
// for the box: it lets the mouse go while the box asks and has it back afterwards.
TEST(RichInfoForm, ABoxAskedWhileAWidgetHoldsTheMouseFreesItForTheTimeOfTheQuestion)
{
    const auto form = InstallRichInfoForm();
    QWidget suit;
    suit.show();
    suit.grabMouse();
    ASSERT_EQ(&suit, QWidget::mouseGrabber());
    QWidget *pendant = &suit;
    QTimer::singleShot(0, form.get(), [&] {
        pendant = QWidget::mouseGrabber();
        form->bNo->click();
    });
    EXPECT_EQ(mrNon, InfoBox(QStringLiteral("Placer ce nucleus en cave ?"), ibOuiNon));
    EXPECT_EQ(nullptr, pendant);
    EXPECT_EQ(&suit, QWidget::mouseGrabber());
    suit.releaseMouse();
}

TEST(RichInfoForm, InstalledFormAnswersInfoBox)
{
    const auto form = InstallRichInfoForm();
    ASSERT_EQ(richInfoForm, form.get());
    QTimer::singleShot(0, form.get(), [&form] { QTest::mouseClick(form->bNo, Qt::LeftButton); });
    EXPECT_EQ(InfoBox(QStringLiteral(".Supprimer ?"), ibOuiNon, QStringLiteral("ruche")), mrNon);
    EXPECT_EQ(form->titlePanel->text(), QStringLiteral(" Question ruche"));
    EXPECT_EQ(form->re->GetText(), QStringLiteral("Supprimer ? \r\n"));
}

// Offscreen pictures of the five kinds; MELVADO_SHOTS names a folder to keep them in.
TEST(RichInfoForm, PicturesShowTitleStripAndStyledText)
{
    TrichInfoForm f;
    const QString keep = qEnvironmentVariable("MELVADO_SHOTS");
    for (const KindCase &k : kKinds) {
        f.prepare(QStringLiteral("Essai"), kStyled, k.kind);
        const QImage shot = f.grab().toImage();
        ASSERT_EQ(shot.size(), f.size() * shot.devicePixelRatio());
        EXPECT_EQ(ColorToBgr(shot.pixelColor(f.width() - 3, 14)), k.strip) << int(k.kind);
        bool green = false;
        for (int y = 28; y < f.re->height() + 28 && !green; ++y)
            for (int x = 10; x < f.re->width() && !green; ++x)
                green = ColorToBgr(shot.pixelColor(x, y)) == 0x008000;
        EXPECT_TRUE(green) << "the ',' line is drawn in green";
        if (!keep.isEmpty())
            shot.save(QDir(keep).filePath(QStringLiteral("infobox-%1.png").arg(k.kind)));
    }
}

} // namespace
