#pragma once
// Internet access: the connection state of the run, opening addresses and documents on the
// desktop, and the HTTP helpers. Every request has a transfer time-out and goes without proxy;
// the helpers wait for their answer in a local event loop (the one blocking wait of the program).
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <functional>
#include <memory>

class QIODevice;
class QImage;
class QNetworkAccessManager;

// The program's HTTP client (one is shared by the update form and lent to the helpers).
class THttpClient {
public:
    struct Result {
        bool ok = false;         // a complete 2xx reply
        int status = 0;          // the HTTP status, 0 when no reply came
        QByteArray body;         // the reply (empty when it went to a sink)
        QByteArray contentType;
        QDateTime lastModified;  // Last-Modified, local time; invalid when absent
        QString error;           // why it failed
    };

    // timeoutMs: the transfer time-out (no progress for that long ends the request).
    explicit THttpClient(int timeoutMs = -1);
    ~THttpClient();
    THttpClient(const THttpClient &) = delete;
    THttpClient &operator=(const THttpClient &) = delete;

    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    // Called as a GET's body comes in: bytes received and expected (-1 when unknown).
    std::function<void(qint64 recu, qint64 attendu)> onProgress;
    int timeoutMs() const { return m_timeoutMs; }

    // What one kind of request may take: at most so many bytes of body, and so long in all
    // (a server trickling bytes is cut at the deadline, not only one that stops).
    struct Limites {
        qint64 octetsMax;
        int delaiTotalMs;
    };
    // Texts and pages (the update list, the what's-new page), pictures, downloaded files.
    static constexpr Limites Texte{1 << 20, 30000};
    static constexpr Limites Image{8 << 20, 30000};
    static constexpr Limites Fichier{qint64(256) << 20, 600000};

    // GET; with a sink the body is written there as it comes instead of into Result::body.
    // Without limits: Fichier with a sink, Texte otherwise.
    Result get(const QString &url, QIODevice *sink = nullptr);
    Result get(const QString &url, QIODevice *sink, Limites limites);
    Result head(const QString &url);
    // The same GET without waiting: fini gets the result from the event loop, never before
    // this returns. Nothing is blocked meanwhile; the client must outlive the request.
    void getAsync(const QString &url, Limites limites, std::function<void(const Result &)> fini);
    void headAsync(const QString &url, std::function<void(const Result &)> fini);

private:
    struct Requete;
    std::shared_ptr<Requete> lance(const QString &url, bool headOnly, QIODevice *sink, Limites limites, Result &refus);
    Result run(const QString &url, bool headOnly, QIODevice *sink, Limites limites);
    void asynchrone(const QString &url, bool headOnly, Limites limites, std::function<void(const Result &)> fini);
    std::unique_ptr<QNetworkAccessManager> m_net;
    int m_timeoutMs;
};

// The time-out of clients made without one (15 s; tests make it short).
int HttpTimeoutMs();
void SetHttpTimeoutMs(int ms);

// The connection state, asked once a run; with msg, when not connected, the warning box.
bool InternetAvailable(bool msg);
// Opens an http, https or mailto address or a local document with the desktop; programs,
// ".desktop" files and other schemes are refused. True when the desktop accepted it.
bool ShellOpen(const QString &target);
// ShellOpen, and when nothing took the target a warning that names it (the page, the mail's
// address or the document's path). True when it opened.
bool OuvreOuDit(const QString &target);

// A reply's body as text: UTF-8 with a byte-order mark or a UTF-8 charset, else Windows-1252.
QString TexteHttp(const THttpClient::Result &r);

// Flags of HttpGetText.
enum : unsigned { hgHourglass = 1, hgErrorBox = 2 };
// GET of url as text into reply. On failure: with hgErrorBox the error box (reply unchanged),
// otherwise reply := "-" + the error's message.
void HttpGetText(THttpClient &http, const QString &url, unsigned flags, QString &reply);
// GET of a JPEG picture; false (picture unchanged) when the GET failed or it is no picture.
bool HttpGetJpeg(THttpClient &http, const QString &url, QImage &jpeg);
// HEAD of url: its Last-Modified date; false when the HEAD failed or gave no date.
bool HttpHeadDate(THttpClient &http, const QString &url, QDateTime &date, QString *error = nullptr);
// GET of url into file with a client of its own; the error text, empty on success.
QString HttpGetFile(const QString &url, const QString &file);
// Downloads url into file (http or a temporary client). The file is replaced only after a
// complete 2xx reply. error: empty on success; " " + the reason when the file cannot be
// made (nothing asked of the network then); otherwise the network's reason.
void DownloadFile(const QString &url, const QString &file, THttpClient *http, QString &error);
