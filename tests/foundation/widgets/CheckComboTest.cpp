#include "CheckCombo.h"
#include "TestBoxes.h"
#include "uRichInfo.h"

#include <QtGui/QScreen>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

namespace {
// A window holding one checked combo box at a given place of the screen.
struct ComboHost {
    explicit ComboHost(QPoint where = QPoint(100, 100))
    {
        host.setGeometry(QRect(where, QSize(240, 60)));
        combo = new TCheckedComboBox(&host);
        combo->move(10, 10);
        combo->setItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
    QToolButton *button() const { return combo->findChild<QToolButton *>(QStringLiteral("FButton")); }
    QListWidget *list() const { return combo->findChild<QListWidget *>(QStringLiteral("FListBox")); }
    QWidget *dropDown() const { return combo->findChild<QWidget *>(QStringLiteral("FPrivForm")); }
    // A press and release reaching the program as the window system sends them (while the
    // list is open Qt routes them to it).
    void clickOnScreen(QWidget *target, QPoint local) const
    {
        QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, target->mapTo(&host, local));
        QCoreApplication::processEvents();
    }

    QWidget host;
    TCheckedComboBox *combo;
};
} // namespace

TEST(CheckedComboBox, ButtonClickWhileOpenClosesWithoutReopening)
{
    ComboHost h;
    int opened = 0;
    int closed = 0;
    QObject::connect(h.combo, &TCheckedComboBox::OnClick, [&] { ++opened; });
    QObject::connect(h.combo, &TCheckedComboBox::OnCloseUp, [&] { ++closed; });

    h.clickOnScreen(h.button(), h.button()->rect().center());
    ASSERT_TRUE(h.combo->DroppedDown());
    h.clickOnScreen(h.button(), h.button()->rect().center());
    EXPECT_FALSE(h.combo->DroppedDown());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
    // On a desktop Qt hands the press that closed a popup on to the widget under it, which
    // would open the list again; offscreen cannot grab, so check the popup declined it.
    EXPECT_TRUE(h.dropDown()->testAttribute(Qt::WA_NoMouseReplay));

    // The next click opens it again: nothing was left armed.
    h.clickOnScreen(h.button(), h.button()->rect().center());
    EXPECT_TRUE(h.combo->DroppedDown());
    EXPECT_EQ(opened, 2);

    // A press elsewhere closes the list and may reach what lies there.
    h.clickOnScreen(&h.host, QPoint(200, 50));
    EXPECT_FALSE(h.combo->DroppedDown());
    EXPECT_FALSE(h.dropDown()->testAttribute(Qt::WA_NoMouseReplay));
}

TEST(CheckedComboBox, DropDownOpensBelowOrAboveNearTheScreenBottom)
{
    const int screenBottom = QGuiApplication::primaryScreen()->geometry().bottom() + 1;
    struct Case {
        int hostTop;
        bool above;
    } cases[] = {{100, false}, {screenBottom - 70, true}};
    for (const Case &c : cases) {
        ComboHost h(QPoint(100, c.hostTop));
        h.combo->ShowCheckList();
        ASSERT_TRUE(h.combo->DroppedDown());
        const QRect drop = h.dropDown()->geometry();
        const QRect combo(h.combo->mapToGlobal(QPoint(0, 0)), h.combo->size());
        if (c.above)
            EXPECT_EQ(drop.bottom() + 1, combo.top()) << "host top " << c.hostTop;
        else
            EXPECT_EQ(drop.top(), combo.bottom() + 1) << "host top " << c.hostTop;
        EXPECT_EQ(drop.left(), combo.left());
        EXPECT_EQ(drop.width(), combo.width()); // kWidth 2: two half widths
    }
}

TEST(CheckedComboBox, ClicksInTheListCheckAndUntickRefusedItems)
{
    ComboHost h;
    h.combo->setItems({QString(200, QLatin1Char('x')), QStringLiteral("b"), QString(60, QLatin1Char('y'))});
    int changes = 0;
    QObject::connect(h.combo, &TCheckedComboBox::OnChange, [&] { ++changes; });
    h.combo->ShowCheckList();
    QListWidget *list = h.list();
    const auto clickRow = [&](int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    };
    clickRow(1);
    clickRow(0);
    EXPECT_EQ(h.combo->Text(), QStringLiteral("b,") + QString(200, QLatin1Char('x')));
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);

    TestBoxes::Answer(mrOk);
    clickRow(2);
    EXPECT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(list->item(2)->checkState(), Qt::Unchecked);
    EXPECT_EQ(h.combo->GetValue(), 3);
    EXPECT_EQ(h.combo->CheckedCount(), 2);
    EXPECT_EQ(changes, 3);

    clickRow(1);
    EXPECT_EQ(h.combo->Text(), QString(200, QLatin1Char('x')));
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
}

TEST(CheckedComboBox, ValueSettersTickTheListAndFocusPaintsTheEdit)
{
    ComboHost h;
    h.combo->setSortDisplay(true);
    h.combo->setValue(5);
    EXPECT_EQ(h.combo->Text(), QStringLiteral("a,c"));
    EXPECT_EQ(h.list()->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(h.list()->item(1)->checkState(), Qt::Unchecked);

    h.combo->setEmptyValue(QStringLiteral("aucune"));
    h.combo->setValue(0);
    EXPECT_EQ(h.combo->Text(), QStringLiteral("aucune"));

    auto *edit = h.combo->findChild<QWidget *>(QStringLiteral("FEdit"));
    h.combo->setNotFocusColor(QColor(255, 255, 192));
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(255, 255, 192));
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(edit, &in);
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(Qt::white));
}

TEST(CheckedComboBox, HeightFollowsTheFontAndDropDownLinesStayInRange)
{
    ComboHost h;
    QFont big = h.combo->font();
    big.setPixelSize(30);
    h.combo->setFont(big);
    EXPECT_EQ(h.combo->height(), QFontMetrics(big).height() + 8);
    auto *button = h.button();
    EXPECT_EQ(button->height(), h.combo->height() - 2);

    h.combo->setDropDownLines(12);
    EXPECT_EQ(h.combo->DropDownLines(), 6);
    h.combo->setDropDownLines(9);
    EXPECT_EQ(h.combo->DropDownLines(), 9);
    h.combo->setVersion(QStringLiteral("2.0"));
    EXPECT_EQ(h.combo->Version(), QStringLiteral("1.7"));
}
