#pragma once
// A small HTTP server on 127.0.0.1 for the network tests: GET and HEAD, an answer chosen per
// path (status, body, Last-Modified), paths that stall or are cut short (the request is read, no answer ever
// comes), and the address of a closed port. It answers from the test's own event loop.
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QSet>

class QTcpServer;
class QTcpSocket;

class HttpTestServer : public QObject {
public:
    HttpTestServer();
    ~HttpTestServer() override;

    void serve(const QString &path, int status, const QByteArray &body, const QDateTime &lastModified = QDateTime(),
               const QByteArray &contentType = "text/plain");
    void stall(const QString &path);
    // GET of path announces the whole body but only its first bytes come, then the
    // connection closes.
    void cut(const QString &path, qsizetype bytes);
    // GET of path sends its body one byte every intervalMs (a server trickling bytes).
    void trickle(const QString &path, int intervalMs);
    // GET of path announces no length: the body comes until the connection closes.
    void unannounced(const QString &path);

    // http://127.0.0.1:port + path
    QString url(const QString &path) const;
    // An address on a port where nothing listens.
    static QString closedPortUrl(const QString &path);

    // "GET /path" for each request received.
    QStringList requests;

private:
    struct Answer {
        int status;
        QByteArray body, contentType;
        QDateTime lastModified;
    };
    void onConnection();
    void onData(QTcpSocket *socket);

    QTcpServer *m_server;
    QHash<QString, Answer> m_answers;
    QSet<QString> m_stalled;
    QHash<QString, qsizetype> m_cuts;
    QHash<QString, int> m_trickles;
    QSet<QString> m_unannounced;
    QHash<QTcpSocket *, QByteArray> m_pending;
};
