/*
 * Answers HTTP requests on a loopback port from tables keyed by path. onData gathers the bytes of
 * each socket in m_pending until the blank line that ends the headers, logs the request, then
 * builds the answer from the tables. They are read when the request arrives, so a test fills them
 * before it. Everything runs from signals, so nothing is accepted or answered until the event loop
 * turns.
 */
#include "HttpTestServer.h"

#include <QtCore/QLocale>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <memory>

namespace {
QByteArray httpDate(const QDateTime &date)
{
    // The C locale keeps day and month names in English, as HTTP wants, whatever the machine's
    // language; GMT is true only after toUTC.
    return QLocale::c().toString(date.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss")).toLatin1() + " GMT";
}

QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}
} // namespace

HttpTestServer::HttpTestServer() : m_server(new QTcpServer(this))
{
    // Port 0 lets the system pick a free port, so test programs running side by side do not
    // collide; url reads it back.
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, &HttpTestServer::onConnection);
}

HttpTestServer::~HttpTestServer() = default;

void HttpTestServer::serve(const QString &path, int status, const QByteArray &body, const QDateTime &lastModified,
                           const QByteArray &contentType)
{
    m_answers.insert(path, {status, body, contentType, lastModified});
}

void HttpTestServer::stall(const QString &path)
{
    m_stalled.insert(path);
}

void HttpTestServer::cut(const QString &path, qsizetype bytes)
{
    m_cuts.insert(path, bytes);
}

void HttpTestServer::trickle(const QString &path, int intervalMs)
{
    m_trickles.insert(path, intervalMs);
}

void HttpTestServer::unannounced(const QString &path)
{
    m_unannounced.insert(path);
}

QString HttpTestServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server->serverPort()).arg(path);
}

QString HttpTestServer::closedPortUrl(const QString &path)
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path);
}

void HttpTestServer::onConnection()
{
    // One newConnection signal can stand for several waiting clients, hence the loop.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Buffers are keyed by address: without this, a later socket allocated at the same address
        // would inherit old bytes.
        connect(socket, &QObject::destroyed, this, [this, socket] { m_pending.remove(socket); });
    }
}

void HttpTestServer::onData(QTcpSocket *socket)
{
    QByteArray &buffer = m_pending[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    // "GET /a?x=1 HTTP/1.1" gives method GET and path "/a?x=1": a query stays in the path and must
    // be in the key given to serve.
    const QList<QByteArray> first = buffer.left(buffer.indexOf("\r\n")).split(' ');
    buffer.clear();
    if (first.size() < 2)
        return;
    const QByteArray method = first[0];
    const QString path = QString::fromLatin1(first[1]);
    requests.append(QString::fromLatin1(method) + QLatin1Char(' ') + path);
    if (m_stalled.contains(path))
        return;

    const Answer answer = m_answers.value(path, Answer{404, "absent", "text/plain", QDateTime()});
    QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reason(answer.status) + "\r\n";
    out += "Content-Type: " + answer.contentType + "\r\n";
    if (!m_unannounced.contains(path))
        out += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    if (answer.lastModified.isValid())
        out += "Last-Modified: " + httpDate(answer.lastModified) + "\r\n";
    out += "Connection: close\r\n\r\n";
    if (method != "HEAD" && m_trickles.contains(path)) {
        socket->write(out);
        // The timer is the socket's child, so a client that leaves early ends it. A 3-byte body
        // takes three ticks, and the fourth closes.
        auto *timer = new QTimer(socket);
        auto rest = std::make_shared<QByteArray>(answer.body);
        connect(timer, &QTimer::timeout, socket, [socket, timer, rest] {
            if (rest->isEmpty()) {
                timer->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(rest->left(1));
            rest->remove(0, 1);
        });
        timer->start(m_trickles.value(path));
        return;
    }
    // Content-Length above keeps the full size: a 10-byte body cut at 4 announces 10 and sends 4.
    if (method != "HEAD")
        out += m_cuts.contains(path) ? answer.body.left(m_cuts.value(path)) : answer.body;
    socket->write(out);
    // Closes only once the bytes waiting to be written have gone out.
    socket->disconnectFromHost();
}
