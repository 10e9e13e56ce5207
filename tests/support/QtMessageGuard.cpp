#include "QtMessageGuard.h"

#include <QtCore/QtGlobal>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace QtMessageGuard {
namespace {
AllowQtWarnings *g_allowance = nullptr;

void handler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    const QByteArray text = msg.toLocal8Bit();
    const bool platformNoise = context.category && std::strncmp(context.category, "qt.", 3) == 0;
    // What the offscreen platform says it cannot do (size hints, raising and grabbing for popups).
    const bool offscreenNoise = msg.contains(QLatin1String("propagateSizeHints")) ||
                                msg.startsWith(QLatin1String("This plugin does not support"));
    if ((type == QtWarningMsg || type == QtCriticalMsg) && !platformNoise && !offscreenNoise) {
        if (!testing::UnitTest::GetInstance()->current_test_info()) {
            std::fprintf(stderr, "%s\n", text.constData());
            return;
        }
        if (g_allowance) {
            countWarning();
            return;
        }
        ADD_FAILURE() << "Unexpected Qt message: " << text.constData();
        return;
    }
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "Qt fatal: %s\n", text.constData());
        std::abort();
    }
}
} // namespace

void countWarning()
{
    ++g_allowance->m_count;
}

void Install()
{
    qInstallMessageHandler(handler);
}

AllowQtWarnings::AllowQtWarnings() : m_outer(g_allowance)
{
    g_allowance = this;
}

AllowQtWarnings::~AllowQtWarnings()
{
    g_allowance = m_outer;
}

} // namespace QtMessageGuard
