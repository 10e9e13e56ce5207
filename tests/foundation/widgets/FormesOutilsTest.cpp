#include "uDiversOutils.h"
#include "uFormesOutils.h"
#include "uGetStr.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTextEdit>
#include <gtest/gtest.h>

TEST(FormesOutils, PanelsFollowTheTheme)
{
    struct Case {
        bool dark;
        QColor back;
        QColor text;
    } cases[] = {{true, QColor(Qt::black), QColor(0, 255, 255)},
                 {false, QApplication::palette().color(QPalette::Button), QColor(0, 0, 128)}};
    for (const Case &c : cases) {
        FondNoir = c.dark;
        QFrame panel;
        QTextEdit rich;
        DarkPanelColors(&panel);
        DarkPanelColors(&rich);
        EXPECT_EQ(panel.palette().color(QPalette::Window), c.back) << c.dark;
        EXPECT_EQ(panel.palette().color(QPalette::WindowText), c.text) << c.dark;
        EXPECT_EQ(rich.palette().color(QPalette::Base), c.back) << c.dark;
        EXPECT_EQ(rich.palette().color(QPalette::Text), c.text) << c.dark;
    }
}

TEST(FormesOutils, TextInputStaysReadableInTheDarkTheme)
{
    FondNoir = true;
    TGetStrForm form;
    TGetStrDemande d;
    d.Chaine = QStringLiteral("R12");
    form.Prepare(d);
    QLineEdit *edit = form.cbox->lineEdit();
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(Qt::black));
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(0x88, 0x88, 0x88)); // the dimmed hint
    QTest::keyClicks(edit, QStringLiteral("R9"));
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(Qt::white));
}
