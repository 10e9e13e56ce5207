/*
 * Starts programs either detached or watched for a limited time, depending on waitMs.
 */
#include "uProcessLauncher.h"

#include "uProcessState.h"

#include <QtCore/QProcess>

namespace {
class RealLauncher final : public IProcessLauncher {
public:
    bool start(const QString &program, const QStringList &args, int waitMs, qint64 *pid) override
    {
        // Without a wait the program is detached at once and no QProcess is left to free.
        if (waitMs <= 0)
            return QProcess::startDetached(program, args, QString(), pid);
        // On the heap because it may have to outlive this call: destroying a QProcess whose
        // program still runs kills that program.
        auto *process = new QProcess;
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(program, args);
        if (!process->waitForStarted()) {
            delete process;
            return false;
        }
        // Read before the wait, since processId() gives 0 once the program has ended.
        if (pid)
            *pid = process->processId();
        if (process->waitForFinished(waitMs)) {
            delete process;
            return true;
        }
        // Still running: let it go on, and free its watcher when it ends.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
};

IProcessLauncher *g_service = nullptr;

void reset()
{
    g_service = nullptr;
}
const ProcessState::Registration registration(reset);
} // namespace

IProcessLauncher &ProcessLauncher()
{
    static RealLauncher real;
    return g_service ? *g_service : real;
}

void SetProcessLauncher(IProcessLauncher *service)
{
    g_service = service;
}
