#pragma once
// A loopback peer speaking the phone's line protocol: it listens on 127.0.0.1 at a port the
// system chooses, takes one client, records the lines it receives and sends what the test says.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <cstdint>
#include <functional>

class LinePeer {
public:
    LinePeer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            m_client = m_server.nextPendingConnection();
            QObject::connect(m_client, &QTcpSocket::readyRead, m_client, [this] {
                m_recu += m_client->readAll();
                qsizetype fin;
                while ((fin = m_recu.indexOf("\r\n")) >= 0) {
                    lignes.append(m_recu.left(fin));
                    brut += m_recu.left(fin + 2);
                    m_recu.remove(0, fin + 2);
                    if (onLine)
                        onLine(lignes.last());
                }
            });
        });
    }
    std::uint16_t port() const { return m_server.serverPort(); }
    bool connected() const { return m_client && m_client->state() == QAbstractSocket::ConnectedState; }
    void send(const QByteArray &bytes)
    {
        m_client->write(bytes);
        m_client->flush();
    }
    void close()
    {
        if (m_client)
            m_client->disconnectFromHost();
    }

    QList<QByteArray> lignes;   // every line received, without CR LF
    QByteArray brut;            // the bytes received, CR LF included
    std::function<void(const QByteArray &)> onLine;

private:
    QTcpServer m_server;
    QTcpSocket *m_client = nullptr;
    QByteArray m_recu;
};
