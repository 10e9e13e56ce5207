#include "TestCommun.h"

#include "QtMessageGuard.h"
#include "TestBoxes.h"
#include "TestDialogs.h"
#include "uProcessState.h"
#include "uTacheFond.h"
#include "uWait.h"

#include <QtCore/QCoreApplication>
#include <gtest/gtest.h>

namespace TestCommun {
namespace {
class ResetListener : public testing::EmptyTestEventListener {
public:
    explicit ResetListener(void (*parTest)()) : m_parTest(parTest) {}

private:
    void OnTestStart(const testing::TestInfo &) override
    {
        ProcessState::ResetAll();
        TestBoxes::Install();
        TestDialogs::Install();
        if (m_parTest)
            m_parTest();
        Wait::SetHandler([](int) {});
        // Background jobs are dropped unless a test collects them.
        TacheFond::SetLanceur([](TacheFond::Job) {});
    }
    // Still the running test's: an answer queued for a box or dialog that never came fails it,
    // as a box nobody expected does.
    void OnTestEnd(const testing::TestInfo &) override
    {
        if (TestBoxes::Pending() > 0)
            ADD_FAILURE() << TestBoxes::Pending() << " InfoBox answer(s) queued and never used";
        if (TestDialogs::Pending() > 0)
            ADD_FAILURE() << TestDialogs::Pending() << " dialog answer(s) queued and never used";
    }
    void (*m_parTest)();
};
} // namespace

int Lance(int &argc, char **argv, void (*parTest)())
{
    QtMessageGuard::Install();
    QCoreApplication::setApplicationName(QStringLiteral("Melvado"));
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ResetListener(parTest));
    return RUN_ALL_TESTS();
}

} // namespace TestCommun
