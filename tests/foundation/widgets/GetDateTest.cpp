#include "MoisJour.h"
#include "uClock.h"
#include "uDialogues.h"
#include "uGetDate.h"

#include <QtCore/QTimer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {
class GetDateForm : public testing::Test {
protected:
    void SetUp() override
    {
        Clock::SetNowProvider([] { return QDateTime(QDate(2025, 6, 10), QTime(9, 0)); });
    }
};
} // namespace

TEST_F(GetDateForm, OkStaysDisabledUntilTheDateIsChosenAndValid)
{
    TGetDateForm form;
    form.Prepare(gdIntervention);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Date d'intervention"));
    EXPECT_FALSE(form.bOk->isEnabled());
    EXPECT_FALSE(form.cbSyst->isChecked());
    EXPECT_TRUE(form.cbSyst->isVisibleTo(&form));
    EXPECT_TRUE(form.cbSyst->toolTip().startsWith(QStringLiteral("Pour ")));
    EXPECT_TRUE(form.cbSyst->toolTip().endsWith(QStringLiteral(", cette date se substituera à la date du système")));
    EXPECT_EQ(form.mjDate->title(), QStringLiteral(" Entrer la date "));

    form.mjDate->SelectMonth(2);
    EXPECT_FALSE(form.bOk->isEnabled()) << "a month alone is not a date";
    form.mjDate->SelectDay(14);
    EXPECT_TRUE(form.bOk->isEnabled());
    EXPECT_EQ(form.Date(), 12911);
    form.mjDate->SelectDay(-1);
    EXPECT_FALSE(form.bOk->isEnabled());
}

TEST_F(GetDateForm, PartsShownByMode)
{
    struct Case {
        std::uint8_t md;
        bool yearButton;
        bool box;
    } cases[] = {{gdIntervention, true, true}, {gdEclosion, false, false}, {gdCreationRucher, true, false},
                 {gdEncagement, true, false}};
    for (const Case &c : cases) {
        TGetDateForm form;
        form.Prepare(c.md);
        EXPECT_EQ(form.windowTitle(), GetDateCaption(c.md));
        EXPECT_EQ(form.mjDate->bAn->isVisibleTo(&form), c.yearButton) << int(c.md);
        EXPECT_EQ(form.cbSyst->isVisibleTo(&form), c.box) << int(c.md);
    }
}

TEST_F(GetDateForm, GetDateThroughTheRealFormReturnsTheDateOnly)
{
    InstallGetDateForm();
    const PackedDate before = DateCourante;
    for (const std::uint8_t md : {gdIntervention, gdEclosion}) {
        QTimer::singleShot(0, [] {
            auto *form = qobject_cast<TGetDateForm *>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            form->mjDate->SelectMonth(2);
            form->mjDate->SelectDay(14);
            form->cbSyst->setChecked(true);
            QTest::mouseClick(form->bOk, Qt::LeftButton);
        });
        const TGetDateReponse r = GetDate(md);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.date, 12911);
        EXPECT_EQ(r.remplaceSysteme, md == gdIntervention);
    }
    EXPECT_EQ(DateCourante, before);
    EXPECT_FALSE(DateSysRemplacee);

    QTimer::singleShot(0, [] { QTest::mouseClick(QApplication::activeModalWidget()->findChild<QPushButton *>(QStringLiteral("bAnnul")), Qt::LeftButton); });
    EXPECT_FALSE(GetDate(gdCreationRucher).ok);
}

TEST_F(GetDateForm, TheFormStandsOverTheModalWindowThatAsked)
{
    InstallGetDateForm();
    QMainWindow principale;
    principale.show();
    QDialog modale(&principale);
    modale.setModal(true);
    modale.show();
    // The main window active again under the modal form, as when a new apiary's tab opens.
    QApplication::setActiveWindow(&principale);
    QWidget *parent = nullptr;
    QTimer::singleShot(0, [&parent] {
        auto *form = qobject_cast<TGetDateForm *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        parent = form->parentWidget();
        form->reject();
    });
    EXPECT_FALSE(GetDate(gdCreationRucher).ok);
    EXPECT_EQ(parent, &modale);
}

// The box is as wide as its title needs, whatever the mode: the title bar never cuts it.
TEST_F(GetDateForm, TheBoxIsSizedByItsTitle)
{
    for (const std::uint8_t mode : {gdIntervention, gdEclosion, gdCreationRucher, gdEncagement}) {
        TGetDateForm form;
        form.Prepare(mode);
        form.show();
        QFont gras = form.font();
        gras.setBold(true);
        EXPECT_GE(form.width(), QFontMetrics(gras).horizontalAdvance(GetDateCaption(mode)) + 60) << int(mode);
    }
}
