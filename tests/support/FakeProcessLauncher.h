/*
 * Stands in for the process launcher from construction to destruction: start logs each attempt in
 * started and reports whatever the test put in accept.
 */
#pragma once
// Records the programs the code asked to start, without starting them.
#include "uProcessLauncher.h"

#include <QtCore/QList>

class FakeProcessLauncher final : public IProcessLauncher {
public:
    struct Start {
        QString program;
        QStringList args;
        int waitMs;
    };
    FakeProcessLauncher() { SetProcessLauncher(this); }
    ~FakeProcessLauncher() override { SetProcessLauncher(nullptr); }
    bool start(const QString &program, const QStringList &args, int waitMs, qint64 *pid) override
    {
        started.append({program, args, waitMs});
        if (pid)
            *pid = 0;
        return accept;
    }

    QList<Start> started;
    // False makes start report failure; the attempt is recorded all the same.
    bool accept = true;
};
