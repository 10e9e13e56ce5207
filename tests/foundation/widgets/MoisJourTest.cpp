/*
 * Drives a TMoisJour through real key and mouse events and reads back its lists, year button and
 * packed date. The fixture fixes the clock and shows a fresh widget, then each test calls Init
 * before acting, since Init sets the starting date. Expected years and months follow from that
 * fixed clock, 10 June 2025.
 */
#include "MoisJour.h"
#include "uClock.h"

#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {
class MoisJourWidget : public testing::Test {
protected:
    // The clock is fixed before the widget is built, so that a read of the time from construction
    // onwards gives the same day.
    void SetUp() override
    {
        Clock::SetNowProvider([] { return QDateTime(QDate(2025, 6, 10), QTime(9, 0)); });
        mj = std::make_unique<TMoisJour>();
        mj->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mj.get()));
    }
    std::unique_ptr<TMoisJour> mj;
};
} // namespace

TEST_F(MoisJourWidget, ListsAndYearButtonShowTheModel)
{
    // The date is packed as (year - 2000) * 512 + month * 32 + day: 25 * 512 + 3 * 32 + 15 =
    // 12911.
    mj->Init(12911, true);
    EXPECT_EQ(mj->Mois->currentText(), QStringLiteral("     Mars"));
    EXPECT_EQ(mj->Jour->currentText(), QStringLiteral("Samedi     15"));
    EXPECT_EQ(mj->bAn->text(), QStringLiteral("2025"));
    EXPECT_TRUE(mj->bAn->isVisibleTo(mj.get()));
    EXPECT_EQ(mj->toolTip(), QStringLiteral("15/3/2025"));

    // 0xFE00 is 127 in the year field, and the expected result is a date shown without its year.
    mj->Init(0xFE00 + 32 * 11 + 1, false);
    EXPECT_FALSE(mj->bAn->isVisibleTo(mj.get()));
    EXPECT_FALSE(mj->lab->isVisibleTo(mj.get()));
    EXPECT_FALSE(mj->isEnabled());
    EXPECT_EQ(mj->Mois->currentText(), QStringLiteral("     Novembre"));
}

TEST_F(MoisJourWidget, UserPicksMonthDayAndYearButton)
{
    int changes = 0;
    QObject::connect(mj.get(), &TMoisJour::OnChange, [&] { ++changes; });
    mj->Init(0, true);
    QTest::keyClick(mj->Mois, Qt::Key_Down); // no month -> Janvier
    QTest::keyClick(mj->Mois, Qt::Key_Down);
    QTest::keyClick(mj->Mois, Qt::Key_Down);
    EXPECT_EQ(mj->MoisIndex, 2);
    QTest::keyClicks(mj->Jour, QStringLiteral("1")); // typing picks nothing
    EXPECT_EQ(mj->JourIndex, -1);
    // From -1, fifteen presses end on index 14, the 15th.
    for (int i = 0; i < 15; ++i)
        QTest::keyClick(mj->Jour, Qt::Key_Down);
    EXPECT_EQ(mj->JourIndex, 14);
    EXPECT_EQ(mj->GetDate(), 12911);

    QTest::mouseClick(mj->bAn, Qt::LeftButton);
    // Stepping the year back also puts both lists on their first entry.
    EXPECT_EQ(mj->bAn->text(), QStringLiteral("2024"));
    EXPECT_EQ(mj->Mois->currentIndex(), 0);
    EXPECT_EQ(mj->Jour->currentIndex(), 0);
    EXPECT_GT(changes, 4);
}

TEST_F(MoisJourWidget, MouseOverAnEmptyControlOnlyOffersToday)
{
    mj->Init(0, true);
    QTest::mouseMove(mj.get(), QPoint(60, 40));
    QTest::mouseMove(mj.get(), QPoint(70, 45));
    EXPECT_TRUE(mj->Inited);
    EXPECT_EQ(mj->Mois->currentIndex(), -1);
    EXPECT_FALSE(mj->Modified);

    mj->Mois->showPopup();
    EXPECT_EQ(mj->Mois->view()->currentIndex().row(), 5); // June, today's month
    EXPECT_EQ(mj->Mois->currentIndex(), -1);
    mj->Mois->hidePopup();
}
