#include "uChoix.h"
#include "uDialogues.h"

#include <QtCore/QTimer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTextEdit>
#include <gtest/gtest.h>

namespace {
const QString kCadres = QStringLiteral("2|3|5|6|10|12|Annuler|");

QRadioButton *itemButton(QWidget *form, const QString &text)
{
    for (QRadioButton *b : form->findChildren<QRadioButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}
} // namespace

TEST(ChoixForm, ShowsOneRadioButtonPerItemAndAnswersOnClick)
{
    TChoixForm form;
    form.Prepare(QStringLiteral("Combien de cadres ?\rChoisir un nombre"), ChoixItems(kCadres), false,
                 QStringLiteral("Cadres"));
    form.show();
    EXPECT_EQ(form.rg->findChildren<QRadioButton *>().size(), 7);
    EXPECT_EQ(form.rg->title(), QStringLiteral("  Choisir ici  "));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Cadres"));
    EXPECT_EQ(form.REd->toPlainText(), QStringLiteral("Combien de cadres ?\nChoisir un nombre"));
    EXPECT_GE(form.Panel1->width(), 100);
    EXPECT_GE(form.height(), 50 + 2 * 23);

    QTest::mouseClick(itemButton(&form, QStringLiteral("10")), Qt::LeftButton);
    EXPECT_EQ(form.Clicked(), 4);
    EXPECT_EQ(form.result(), QDialog::Accepted);

    // Reused for another question: the old items go.
    form.Prepare(QStringLiteral("Erreur"), ChoixItems(QStringLiteral("OUI|NON|")), true, QString());
    EXPECT_EQ(form.rg->findChildren<QRadioButton *>().size(), 2);
    EXPECT_EQ(form.Clicked(), -1);
    EXPECT_EQ(form.REd->palette().color(QPalette::Text), QColor(255, 0, 0));
}

TEST(ChoixForm, PanelWidensToTheLongestItem)
{
    TChoixForm form;
    const QString longItem = QStringLiteral("Ne plus jamais poser cette question");
    form.Prepare(QStringLiteral("?"), {QStringLiteral("OUI"), longItem}, false, QString());
    EXPECT_EQ(form.Panel1->width(), QFontMetrics(form.rg->font()).horizontalAdvance(longItem) + 50);
    EXPECT_GE(form.width(), form.Panel1->width() + 24);
}

TEST(ChoixForm, ChoisirThroughTheRealForm)
{
    InstallChoixForm();
    for (const char *answer : {"10", "Annuler"}) {
        QTimer::singleShot(0, [answer] {
            QWidget *form = QApplication::activeModalWidget();
            ASSERT_NE(form, nullptr);
            QTest::mouseClick(itemButton(form, QString::fromLatin1(answer)), Qt::LeftButton);
        });
        Choisir(QStringLiteral("Combien de cadres ?"), kCadres, false, QStringLiteral("Cadres"));
        EXPECT_EQ(Choix().Item, QString::fromLatin1(answer));
    }
    EXPECT_EQ(Choix().ValChoix(), 0);
    EXPECT_EQ(Choix().Quoi, 6);
}

// Escape after an earlier click answers nothing, and a widget holding the mouse lets it go
// while the form asks.
TEST(ChoixForm, EscapeAnswersNothingAndTheMouseIsFreeWhileTheFormAsks)
{
    InstallChoixForm();
    QWidget suit;
    suit.show();
    suit.grabMouse();
    QWidget *pendant = &suit;
    QTimer::singleShot(0, [] { itemButton(QApplication::activeModalWidget(), QStringLiteral("2"))->click(); });
    EXPECT_TRUE(Choisir(QStringLiteral("Combien de cadres ?"), kCadres).Clic);
    QTimer::singleShot(0, [&pendant] {
        pendant = QWidget::mouseGrabber();
        static_cast<QDialog *>(QApplication::activeModalWidget())->reject(); // what Escape does
    });
    const TChoix &c = Choisir(QStringLiteral("Combien de cadres ?"), kCadres);
    EXPECT_FALSE(c.Clic);
    EXPECT_EQ(ChoixFerme, c.Quoi);
    EXPECT_EQ(QString(), c.Item);
    EXPECT_EQ(nullptr, pendant);
    EXPECT_EQ(&suit, QWidget::mouseGrabber());
    suit.releaseMouse();
}
