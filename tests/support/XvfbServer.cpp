/*
 * Starts an X server child process in the constructor, reads its display number from standard
 * output and stops it in the destructor; an early return leaves m_display empty, so running() is
 * false.
 */
#include "XvfbServer.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>

XvfbServer::XvfbServer()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty())
        return;
    m_process = std::make_unique<QProcess>();
    // -displayfd: the server writes its display number once it accepts clients.
    m_process->start(program, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
    if (!m_process->waitForStarted(5000))
        return;
    QByteArray out;
    // The number may arrive in pieces, so reading goes on until the newline; "99\n" gives ":99".
    while (!out.contains('\n') && m_process->waitForReadyRead(10000))
        out += m_process->readAllStandardOutput();
    const QByteArray number = out.trimmed();
    if (!number.isEmpty())
        m_display = ':' + number;
}

XvfbServer::~XvfbServer()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(5000))
            m_process->kill();
        // Waits again after a kill; returns at once if the process has already ended.
        m_process->waitForFinished(5000);
    }
}
