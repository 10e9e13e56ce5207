// The one main of every test program: an offscreen application object, the scripted message
// and dialog responders, an instant wait, and process-wide state reset before each test.
#include "QtMessageGuard.h"
#include "TestBoxes.h"
#include "TestDialogs.h"
#include "uProcessState.h"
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
    }
};
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QtMessageGuard::Install();
    QApplication::setApplicationName(QStringLiteral("Melvado"));
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ResetListener);
    return RUN_ALL_TESTS();
}
