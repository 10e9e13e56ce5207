#pragma once
// A throw-away home for start-up and shutdown tests: HOME and the XDG folders point into a
// temporary folder, the sharing component reads its settings from there, the beep and the
// connection state are fakes.
#include "FakeNetState.h"
#include "FakeSystemBeep.h"
#include "MainUnit.h"
#include "TestBoxes.h"
#include "TestCommun.h"
#include "TestDialogs.h"
#include "uPartage.h"
#include "uProcessState.h"
#include "uTerminaison.h"
#include "uWait.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class DemarrageFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        const QString home = racine() + QStringLiteral("home");
        pose("HOME", home);
        pose("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
        pose("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
        pose("XDG_CACHE_HOME", home + QStringLiteral("/.cache"));
        QDir().mkpath(home);
        // An end is only recorded (CodeTerminaison): a real exit would make every later
        // local event loop of the test program return at once.
        SetTerminaisonHandler([](int) {});
        // Made after the folders moved: it takes the path of its settings when created.
        partage = &CreePartageForm();
    }
    void TearDown() override
    {
        SetTerminaisonHandler(nullptr);
        for (auto it = m_env.rbegin(); it != m_env.rend(); ++it) {
            if (it->second)
                qputenv(it->first, *it->second);
            else
                qunsetenv(it->first);
        }
    }

    // The temporary root, with "/".
    QString racine() const { return m_tmp.path() + u'/'; }

    // The state of a program started again on the same folders.
    // The test's fakes are installed again: without them a second start would reach the real
    // network, beep setting and exit, and run background jobs on threads that outlive the test.
    void redemarre()
    {
        TestCommun::EtatDeDepart();
        SetTerminaisonHandler([](int) {});
        SetNetState(&net);
        SetSystemBeepService(&beep);
        partage = &CreePartageForm();
    }

    TpartageForm *partage = nullptr;
    FakeSystemBeep beep{false};
    FakeNetState net{false};

private:
    void pose(const char *nom, const QString &valeur)
    {
        m_env.emplace_back(nom, qEnvironmentVariableIsSet(nom) ? std::optional(qgetenv(nom)) : std::nullopt);
        qputenv(nom, valeur.toLocal8Bit());
    }

    QTemporaryDir m_tmp;
    std::vector<std::pair<const char *, std::optional<QByteArray>>> m_env;
};
