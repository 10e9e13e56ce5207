/*
 * Routes Qt's messages through one handler that fails the running test on a warning or critical
 * message no allowance takes. Live allowances form a chain from g_allowance outwards through
 * m_outer, so they must be destroyed in the reverse order of their creation, as nested scopes do.
 * Debug and info messages are dropped.
 */
#include "QtMessageGuard.h"

#include <QtCore/QtGlobal>
#include <gtest/gtest.h>

#include <cstdio>

namespace QtMessageGuard {
namespace {
AllowQtWarnings *g_allowance = nullptr;

void handler(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    const QByteArray text = msg.toLocal8Bit();
    // What the offscreen platform says it cannot do (size hints, raising and grabbing for popups).
    const bool offscreenNoise = msg.contains(QLatin1String("propagateSizeHints")) ||
                                msg.startsWith(QLatin1String("This plugin does not support"));
    if ((type == QtWarningMsg || type == QtCriticalMsg) && !offscreenNoise) {
        // Between tests there is no test to blame, so the message is only printed.
        if (!testing::UnitTest::GetInstance()->current_test_info()) {
            std::fprintf(stderr, "%s\n", text.constData());
            return;
        }
        if (g_allowance && g_allowance->prend(msg))
            return;
        ADD_FAILURE() << "Unexpected Qt message: " << text.constData();
        return;
    }
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "Qt fatal: %s\n", text.constData());
        std::abort();
    }
}
} // namespace

void Install()
{
    qInstallMessageHandler(handler);
}

AllowQtWarnings::AllowQtWarnings(QString fragment) : m_fragment(std::move(fragment)), m_outer(g_allowance)
{
    g_allowance = this;
}

AllowQtWarnings::~AllowQtWarnings()
{
    g_allowance = m_outer;
}

bool AllowQtWarnings::prend(const QString &msg)
{
    // An empty fragment would match every message, so it takes none.
    if (!m_fragment.isEmpty() && msg.contains(m_fragment)) {
        ++m_count;
        return true;
    }
    return m_outer && m_outer->prend(msg);
}

} // namespace QtMessageGuard
