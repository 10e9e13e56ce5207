#include "uExceptions.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct Recu {
    QObject *sender;
    QString message;
};

class Exceptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetExceptionHandler([this](QObject *s, const QString &m) { recus.push_back({s, m}); });
    }
    std::vector<Recu> recus;
};

struct Cas {
    const char *nom;
    std::function<void()> lance;
    QString message;
    bool ecriture;
};

TEST_F(Exceptions, EachKindOfFaultReachesTheHandlerWithItsMessage)
{
    const std::vector<Cas> cas = {
        {"runtime_error", [] { throw std::runtime_error("Index hors limites"); }, QStringLiteral("Index hors limites"), false},
        {"accents", [] { throw std::runtime_error("Accès refusé"); }, QStringLiteral("Accès refusé"), false},
        {"stream write", [] { throw EErreurEcriture(); }, QStringLiteral("Erreur d'écriture dans le flux"), true},
        {"not std", [] { throw 42; }, QStringLiteral("Exception inconnue"), false},
    };
    for (const Cas &c : cas) {
        recus.clear();
        QObject o;
        EXPECT_FALSE(Protege(c.lance, &o)) << c.nom;
        ASSERT_EQ(recus.size(), 1u) << c.nom;
        EXPECT_EQ(recus[0].sender, &o) << c.nom;
        EXPECT_EQ(recus[0].message, c.message) << c.nom;
        EXPECT_EQ(EstErreurEcritureFlux(recus[0].message), c.ecriture) << c.nom;
    }
    EXPECT_TRUE(Protege([] {}));
    EXPECT_EQ(recus.size(), 1u);
}

// Throws from its event handler, as a widget of ours would from a mouse press.
class Lanceur : public QObject {
public:
    int vus = 0;
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        if (++vus == 1)
            throw std::runtime_error("Division par zéro");
        return true;
    }
};

TEST_F(Exceptions, AFaultInAnEventStopsAtTheApplicationAndDispatchGoesOn)
{
    Lanceur l;
    QCoreApplication::postEvent(&l, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&l, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&l, QEvent::User);
    EXPECT_EQ(l.vus, 2);
    ASSERT_EQ(recus.size(), 1u);
    EXPECT_EQ(recus[0].sender, &l);
    EXPECT_EQ(recus[0].message, QStringLiteral("Division par zéro"));
}

TEST_F(Exceptions, AGuardedSlotHandsItsFaultOverAndLaterSlotsStillRun)
{
    QPushButton b;
    QObject contexte;
    int arg = -1;
    bool suivant = false;
    ConnectProtege(&b, &QPushButton::toggled, &contexte, [&](bool on) {
        arg = on;
        throw std::runtime_error("slot");
    });
    QObject::connect(&b, &QPushButton::toggled, &contexte, [&] { suivant = true; });
    b.setCheckable(true);
    b.setChecked(true);
    EXPECT_EQ(arg, 1);
    EXPECT_TRUE(suivant);
    ASSERT_EQ(recus.size(), 1u);
    EXPECT_EQ(recus[0].sender, &contexte);
    EXPECT_EQ(recus[0].message, QStringLiteral("slot"));
}

TEST_F(Exceptions, AFaultInTheHandlerItselfGoesNoFurther)
{
    SetExceptionHandler([](QObject *, const QString &) { throw std::runtime_error("encore"); });
    EXPECT_FALSE(Protege([] { throw std::runtime_error("première"); }));
}

} // namespace
