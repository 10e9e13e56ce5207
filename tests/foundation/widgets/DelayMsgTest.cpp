#include "uDelayMsg.h"
#include "uDialogues.h"
#include "uWait.h"

#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

TEST(DelayMsgForm, ColourWidthAndHintFollowTheArguments)
{
    struct Case {
        const char *a;
        const char *b;
        int width;
        QColor colour;
        const char *hint;
    } cases[] = {
        {"Ok", "B", 135, QColor(0, 0, 255), ""},
        {"Sauvé", "R", 135, QColor(255, 0, 0), ""},
        {"Enregistré", "V", 220, QColor(0, 255, 0), ""},
        {"Copie", "Patientez", 135, QColor(192, 220, 192), "Patientez.."},
        {"Copie", "", 135, QColor(192, 220, 192), ""}, // no hint of its own: the earlier one goes
    };
    TDelayMsgForm note;
    for (const Case &c : cases) {
        note.Go(0, QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        EXPECT_TRUE(note.isVisible()) << c.a;
        EXPECT_EQ(note.width(), c.width) << c.a;
        EXPECT_EQ(note.dlLab->width(), c.width - 8);
        EXPECT_EQ(note.dlLab->text(), QString::fromUtf8(c.a));
        EXPECT_EQ(note.palette().color(QPalette::Window), c.colour) << c.a;
        EXPECT_EQ(note.ConseilLab->text(), QString::fromUtf8(c.hint)) << c.a;
    }
}

TEST(DelayMsgForm, TimedNotePausesThenGoesAndUntimedOneStays)
{
    std::vector<int> pauses;
    Wait::SetHandler([&](int ms) { pauses.push_back(ms); });
    InstallDelayMsgForm();

    DelayMsg(800, QStringLiteral("Sauvegardé"), QStringLiteral("V"));
    EXPECT_EQ(pauses, std::vector<int>{800});
    TDelayMsgForm *note = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *n = qobject_cast<TDelayMsgForm *>(w))
            note = n;
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isVisible());

    DelayMsg(0, QStringLiteral("Import en cours"));
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(pauses.size(), 1u);
    HideDelayMsg();
    EXPECT_FALSE(note->isVisible());
}
