// The guarded pump: the busy state it holds, and the window closed while it pumped.
#include "uPompe.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

TEST(Pompe, PendingEventsRunWithTheBusyStateHeld)
{
    EXPECT_FALSE(Pompe::Occupe());
    bool vu = false, occupe = false;
    QObject cible;
    // A queued call runs only when events are processed, so the lambda executes inside Traite. The
    // flag vu proves that it ran at all.
    QMetaObject::invokeMethod(&cible, [&] {
        vu = true;
        occupe = Pompe::Occupe();
    }, Qt::QueuedConnection);
    EXPECT_TRUE(Pompe::Traite());
    EXPECT_TRUE(vu);
    EXPECT_TRUE(occupe);
    EXPECT_FALSE(Pompe::Occupe());
}

TEST(Pompe, LongJobsNestAndEndTheirBusyState)
{
    {
        Pompe::TOccupation a;
        {
            Pompe::TOccupation b;
            EXPECT_TRUE(Pompe::Occupe());
        }
        // The inner object is gone but the outer one still counts; a plain flag cleared by the
        // first destructor would fail here.
        EXPECT_TRUE(Pompe::Occupe());
    }
    EXPECT_FALSE(Pompe::Occupe());
}

TEST(Pompe, AWindowClosedOrFreedWhilePumpingIsNoticed)
{
    struct Cas {
        const char *nom;
        bool montree;
        // Takes the pointer by reference so that a row freeing the window can also null it, which
        // turns the later delete into a no-op.
        std::function<void(QWidget *&)> pendant; // run by the pump
        bool ouverte;
    };
    const Cas cas[] = {
        {"RienNeSePasse", true, [](QWidget *&) {}, true},
        {"Fermee", true, [](QWidget *&w) { w->close(); }, false},
        {"Liberee", true,
         [](QWidget *&w) {
             delete w;
             w = nullptr;
         },
         false},
        // Never shown: only its end is noticed.
        {"JamaisMontree", false, [](QWidget *&) {}, true},
    };
    for (const Cas &c : cas) {
        QWidget *w = new QWidget;
        if (c.montree)
            w->show();
        QObject cible;
        QMetaObject::invokeMethod(&cible, [&] { c.pendant(w); }, Qt::QueuedConnection);
        EXPECT_EQ(c.ouverte, Pompe::Traite(w)) << c.nom;
        delete w;
    }
}

TEST(Pompe, TestsCanStandInForTheEvents)
{
    int n = 0;
    // Adds 1 if called while busy and 100 otherwise, so a total of 1 proves one call with the busy
    // state held.
    Pompe::SetTraitement([&n] { n += Pompe::Occupe() ? 1 : 100; });
    Pompe::Traite();
    EXPECT_EQ(1, n);
    // The handler refers to the local n and must be removed before n goes out of scope.
    Pompe::SetTraitement(nullptr);
}
