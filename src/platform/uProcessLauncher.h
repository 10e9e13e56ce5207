#pragma once
// Starting another program: a program and its argument list, never a command string for a
// shell. Tests run the real one; the recording fake serves callers that must not start anything.
#include <QtCore/QString>
#include <QtCore/QStringList>

class IProcessLauncher {
public:
    virtual ~IProcessLauncher() = default;
    // Starts program with args; with waitMs > 0 waits up to waitMs for it to end (it goes on
    // running past that). pid, when given, receives the process id. False when it did not start.
    virtual bool start(const QString &program, const QStringList &args, int waitMs, qint64 *pid) = 0;
};

IProcessLauncher &ProcessLauncher();
// Installs service (not owned; nullptr gives the real one back).
void SetProcessLauncher(IProcessLauncher *service);
