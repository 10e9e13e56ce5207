#include "TestCommun.h"

#include "QtMessageGuard.h"
#include "TestBoxes.h"
#include "TestDialogs.h"
#include "uProcessState.h"
#include "uTacheFond.h"
#include "uWait.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace TestCommun {
namespace {
void (*g_parTest)() = nullptr;

class ResetListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override { EtatDeDepart(); }
    // Still the running test's: an answer queued for a box or dialog that never came fails it,
    // as a box nobody expected does.
    void OnTestEnd(const testing::TestInfo &) override
    {
        if (TestBoxes::Pending() > 0)
            ADD_FAILURE() << TestBoxes::Pending() << " InfoBox answer(s) queued and never used";
        if (TestDialogs::Pending() > 0)
            ADD_FAILURE() << TestDialogs::Pending() << " dialog answer(s) queued and never used";
    }
};
} // namespace

void EtatDeDepart()
{
    ProcessState::ResetAll();
    TestBoxes::Install();
    TestDialogs::Install();
    if (g_parTest)
        g_parTest();
    Wait::SetHandler([](int) {});
    // Background jobs are dropped unless a test collects them.
    TacheFond::SetLanceur([](TacheFond::Job) {});
}

int Lance(int &argc, char **argv, void (*parTest)())
{
    // Test programs run side by side: each gets its own cache folder, where the program keeps
    // its temporary files (an export of one test must not be read back by another). A program
    // a test starts as its child shares its parent's, as a second instance of the program would.
    std::optional<QTemporaryDir> cache;
    if (!qEnvironmentVariableIsSet("MELVADO_CACHE_DES_TESTS")) {
        cache.emplace();
        if (cache->isValid()) {
            qputenv("XDG_CACHE_HOME", QFile::encodeName(cache->path()));
            qputenv("MELVADO_CACHE_DES_TESTS", "1");
        }
    }
    QtMessageGuard::Install();
    QCoreApplication::setApplicationName(QStringLiteral("Melvado"));
    testing::InitGoogleTest(&argc, argv);
    g_parTest = parTest;
    testing::UnitTest::GetInstance()->listeners().Append(new ResetListener);
    return RUN_ALL_TESTS();
}

} // namespace TestCommun
