// The one main of every test program: an offscreen application object (the program's own, whose
// event dispatch stops faults), the scripted message and dialog responders, an instant wait,
// dropped background jobs, and process-wide state reset before each test.
#include "QtMessageGuard.h"
#include "TestBoxes.h"
#include "TestDialogs.h"
#include "uProcessState.h"
#include "uApplication.h"
#include "uTacheFond.h"
#include "uWait.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

namespace {
class ResetListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override
    {
        ProcessState::ResetAll();
        TestBoxes::Install();
        TestDialogs::Install();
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
};
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    QtMessageGuard::Install();
    QApplication::setApplicationName(QStringLiteral("Melvado"));
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ResetListener);
    return RUN_ALL_TESTS();
}
