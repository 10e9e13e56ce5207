/*
 * Checks what the shared pop-up menu notifier tells its listeners as a QMenu opens and closes. The
 * fixture installs it, records its three signals in one list and shows an active main window to
 * own the menus. The tests then open and hide menus and compare the recorded sequence, which for
 * one menu is start, closed, end. They also cover a plain widget, which must add nothing, and a
 * listener that throws.
 */
#include "uPopupListExt.h"
#include "uExceptions.h"

#include "QtMessageGuard.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <gtest/gtest.h>

namespace {

class PopupNotifier : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallPopupListEx();
        TPopupListEx &n = TPopupListEx::Instance();
        // The form is the context object of these connections, so they end with it and the shared
        // instance keeps no lambda that points to a dead fixture.
        QObject::connect(&n, &TPopupListEx::MenuLoopStarted, &form,
                         [this](QWidget *f, QMenu *) { events.push_back({"start", f}); });
        QObject::connect(&n, &TPopupListEx::MenuClosed, &form,
                         [this](QWidget *f, QMenu *) { events.push_back({"closed", f}); });
        QObject::connect(&n, &TPopupListEx::MenuLoopEnded, &form,
                         [this](QWidget *f, QMenu *) { events.push_back({"end", f}); });
        form.resize(300, 200);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    struct Event {
        std::string what;
        QWidget *form;
    };
    QMainWindow form;
    std::vector<Event> events;
};

TEST_F(PopupNotifier, MenuWithASubmenuGivesOneStartAndOneEnd)
{
    QMenu menu(&form);
    menu.addAction(QStringLiteral("Ouvrir"));
    QMenu *sub = menu.addMenu(QStringLiteral("Plus"));
    sub->addAction(QStringLiteral("Imprimer"));
    AllowQtWarnings offscreenPopups(QStringLiteral("grab")); // no keyboard grab offscreen
    menu.popup(form.mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(menu.isVisible());
    sub->popup(form.mapToGlobal(QPoint(120, 20)));
    sub->hide();
    // The submenu has opened and closed by now and added nothing: the sequence belongs to the
    // outermost menu.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].what, "start");
    EXPECT_EQ(events[0].form, &form);
    menu.hide();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].what, "closed");
    EXPECT_EQ(events[2].what, "end");
    EXPECT_EQ(events[2].form, &form);
}

TEST_F(PopupNotifier, OtherWidgetsShowingSendNothing)
{
    QWidget other(&form);
    other.show();
    other.hide();
    EXPECT_TRUE(events.empty());
}

TEST_F(PopupNotifier, AFaultOfAListenerIsReportedAndTheNextMenuStillCounts)
{
    QStringList fautes;
    SetExceptionHandler([&](QObject *, const QString &m) { fautes << m; });
    QObject ecouteur;
    // Connected after the fixture's own listener, and dropped with ecouteur when the test ends.
    QObject::connect(&TPopupListEx::Instance(), &TPopupListEx::MenuClosed, &ecouteur,
                     [](QWidget *, QMenu *) { throw std::runtime_error("menu"); });
    QMenu menu(&form);
    menu.addAction(QStringLiteral("Ouvrir"));
    AllowQtWarnings offscreenPopups(QStringLiteral("grab")); // no keyboard grab offscreen
    menu.popup(form.mapToGlobal(QPoint(20, 20)));
    menu.hide();
    EXPECT_EQ(fautes, QStringList{QStringLiteral("menu")});
    // Emptied so that the single start expected below can come from the second popup alone.
    events.clear();
    menu.popup(form.mapToGlobal(QPoint(20, 20)));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].what, "start");
    menu.hide();
}

} // namespace
