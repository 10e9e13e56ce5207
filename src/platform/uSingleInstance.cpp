/*
 * Uses a listening local socket as the mark of a running instance: the process that accepts
 * connections on the title's path holds the title. claim() probes the path, clears a dead socket
 * and listens; the servers stay in a map keyed by title, and dropping one from the map gives the
 * title up.
 */
#include "uSingleInstance.h"

#include "uDossierPrive.h"
#include "uProcessState.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QHash>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

#include <memory>
#include <unordered_map>

namespace {
// The socket lives in the user's private temporary folder, so the user is part of its place
// and no other user can take the name first.
QString socketPath(const QString &title)
{
    // Sixteen hex digits make a name of fixed length, whatever characters the title has; socket
    // paths have a short length limit.
    const QByteArray hash = QCryptographicHash::hash(title.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return DossierTemporairePrive() + QStringLiteral("Melvado-instance-") + QString::fromLatin1(hash);
}

bool answers(const QString &path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool up = probe.waitForConnected(1000);
    probe.abort();
    return up;
}

class RealSingleInstance final : public ISingleInstance {
public:
    bool othersRunning(const QString &title) override
    {
        // Must come before the probe, which would reach this process's own socket and count it as
        // another instance.
        if (m_servers.contains(title))
            return false;
        return answers(socketPath(title));
    }

    bool claim(const QString &title) override
    {
        if (m_servers.contains(title))
            return true;
        const QString path = socketPath(title);
        if (path.isEmpty() || answers(path))
            return false;
        // A socket file left by an instance that died answers nobody: it can go.
        QLocalServer::removeServer(path);
        auto server = std::make_unique<QLocalServer>();
        server->setSocketOptions(QLocalServer::UserAccessOption);
        if (!server->listen(path))
            return false;
        QLocalServer *s = server.get();
        QObject::connect(s, &QLocalServer::newConnection, s, [s] {
            // Connecting is already the whole answer a probe needs, so each peer is dropped
            // unread.
            while (QLocalSocket *peer = s->nextPendingConnection()) {
                peer->abort();
                peer->deleteLater();
            }
        });
        m_servers.emplace(title, std::move(server));
        return true;
    }

    void release(const QString &title) override { m_servers.erase(title); }

    void releaseAll() { m_servers.clear(); }

private:
    std::unordered_map<QString, std::unique_ptr<QLocalServer>> m_servers;
};

RealSingleInstance &real()
{
    static RealSingleInstance instance;
    return instance;
}

ISingleInstance *g_service = nullptr;

void reset()
{
    g_service = nullptr;
    // Also ends the real claims, so a title held before the reset can be claimed afresh.
    real().releaseAll();
}
const ProcessState::Registration registration(reset);
} // namespace

ISingleInstance &SingleInstance()
{
    return g_service ? *g_service : real();
}

void SetSingleInstance(ISingleInstance *service)
{
    g_service = service;
}
