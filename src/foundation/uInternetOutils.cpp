#include "uInternetOutils.h"

#include "uAnsi.h"
#include "uDesktop.h"
#include "uNetState.h"
#include "uProcessState.h"
#include "uRichInfo.h"

#include <QtCore/QBuffer>
#include <QtCore/QEventLoop>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QUrl>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkProxy>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

namespace {
constexpr int kDefaultTimeoutMs = 15000;
int g_timeoutMs = kDefaultTimeoutMs;
std::uint8_t g_connected = 255; // 255 not asked yet, 1 connected, 0 not

void reset()
{
    g_timeoutMs = kDefaultTimeoutMs;
    g_connected = 255;
}
const ProcessState::Registration registration(reset);

class Hourglass {
public:
    explicit Hourglass(bool on) : m_on(on && qGuiApp)
    {
        if (m_on)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~Hourglass()
    {
        if (m_on)
            QGuiApplication::restoreOverrideCursor();
    }

private:
    bool m_on;
};

QString decodeBody(const QByteArray &body, const QByteArray &contentType)
{
    if (body.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(body.mid(3));
    if (contentType.toLower().contains("charset=utf-8"))
        return QString::fromUtf8(body);
    return AnsiToString(body);
}
} // namespace

THttpClient::THttpClient(int timeoutMs)
    : m_net(std::make_unique<QNetworkAccessManager>()), m_timeoutMs(timeoutMs > 0 ? timeoutMs : g_timeoutMs)
{
    m_net->setProxy(QNetworkProxy::NoProxy);
}

THttpClient::~THttpClient() = default;

THttpClient::Result THttpClient::get(const QString &url, QIODevice *sink)
{
    return run(url, false, sink);
}

THttpClient::Result THttpClient::head(const QString &url)
{
    return run(url, true, nullptr);
}

THttpClient::Result THttpClient::run(const QString &url, bool headOnly, QIODevice *sink)
{
    Result result;
    const QUrl address(url);
    if (!address.isValid() || (address.scheme() != u"http" && address.scheme() != u"https")) {
        result.error = QStringLiteral("Adresse non valable : ") + url;
        return result;
    }
    QNetworkRequest request(address);
    request.setTransferTimeout(m_timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = headOnly ? m_net->head(request) : m_net->get(request);
    std::unique_ptr<QNetworkReply> owner(reply);

    bool sinkFailed = false;
    if (onProgress && !headOnly)
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [this](qint64 recu, qint64 attendu) { onProgress(recu, attendu); });
    if (sink)
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
            if (!reply->isOpen())
                return;
            const QByteArray chunk = reply->readAll();
            if (!sinkFailed && sink->write(chunk) != chunk.size())
                sinkFailed = true;
        });
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    const QDateTime modified = reply->header(QNetworkRequest::LastModifiedHeader).toDateTime();
    if (modified.isValid())
        result.lastModified = modified.toLocalTime();
    // A reply cut by the time-out is closed: nothing more to read from it.
    if (reply->isOpen()) {
        const QByteArray rest = reply->readAll();
        if (!sink)
            result.body = rest;
        else if (!sinkFailed && sink->write(rest) != rest.size())
            sinkFailed = true;
    }

    if (reply->error() == QNetworkReply::OperationCanceledError)
        result.error = QStringLiteral("Pas de réponse du serveur en %1 ms").arg(m_timeoutMs);
    else if (result.status != 0 && (result.status < 200 || result.status > 299))
        result.error = QStringLiteral("HTTP/1.1 %1 %2")
                           .arg(result.status)
                           .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    else if (reply->error() != QNetworkReply::NoError)
        result.error = reply->errorString();
    else if (sinkFailed)
        result.error = sink->errorString();
    result.ok = result.error.isEmpty() && result.status >= 200 && result.status <= 299;
    if (!result.ok && result.error.isEmpty())
        result.error = QStringLiteral("Réponse incomplète de ") + url;
    return result;
}

int HttpTimeoutMs()
{
    return g_timeoutMs;
}

void SetHttpTimeoutMs(int ms)
{
    g_timeoutMs = ms > 0 ? ms : kDefaultTimeoutMs;
}

bool InternetAvailable(bool msg)
{
    if (g_connected == 255)
        g_connected = NetState().connected() ? 1 : 0;
    if (g_connected == 1)
        return true;
    if (msg)
        InfoBox(QStringLiteral("Pas d'accès à internet actuellement.\r\rImpossible de continuer"), ibAvertissement);
    return false;
}

bool ShellOpen(const QString &target)
{
    QUrl url(target, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https" || scheme == u"mailto")
        return url.isValid() && Desktop().openUrl(url);
    // A local document: a path, or a file: address (a one-letter scheme is a drive, not a scheme).
    const QString path = scheme == u"file" ? url.toLocalFile() : target;
    if (!scheme.isEmpty() && scheme != u"file" && scheme.size() > 1)
        return false;
    const QFileInfo info(path);
    if (!info.exists() || !info.isAbsolute())
        return false;
    if (info.isFile() && (info.isExecutable() || info.suffix().compare(u"desktop", Qt::CaseInsensitive) == 0))
        return false;
    return Desktop().openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

void HttpGetText(THttpClient &http, const QString &url, unsigned flags, QString &reply)
{
    THttpClient::Result r;
    {
        const Hourglass hourglass(flags & hgHourglass);
        r = http.get(url);
    }
    if (r.ok) {
        reply = decodeBody(r.body, r.contentType);
        return;
    }
    if (flags & hgErrorBox)
        InfoBox(QStringLiteral("Problème lié à internet:\rErreur pour \"") + url + QStringLiteral("\" : \r") + r.error
                    + QStringLiteral("\r\rImpossible de continuer"),
                ibErreur);
    else
        reply = QLatin1Char('-') + r.error;
}

bool HttpGetJpeg(THttpClient &http, const QString &url, QImage &jpeg)
{
    const THttpClient::Result r = http.get(url);
    if (!r.ok)
        return false;
    QImage picture;
    if (!picture.loadFromData(r.body, "JPEG"))
        return false;
    jpeg = picture;
    return true;
}

bool HttpHeadDate(THttpClient &http, const QString &url, QDateTime &date, QString *error)
{
    const THttpClient::Result r = http.head(url);
    if (r.ok && r.lastModified.isValid()) {
        date = r.lastModified;
        return true;
    }
    if (error)
        *error = r.ok ? QStringLiteral("Date inconnue pour ") + url : r.error;
    return false;
}

QString HttpGetFile(const QString &url, const QString &file)
{
    QString error;
    DownloadFile(url, file, nullptr, error);
    return error;
}

void DownloadFile(const QString &url, const QString &file, THttpClient *http, QString &error)
{
    error.clear();
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        error = QLatin1Char(' ') + out.errorString();
        return;
    }
    const Hourglass hourglass(true);
    std::unique_ptr<THttpClient> own;
    if (!http) {
        own = std::make_unique<THttpClient>();
        http = own.get();
    }
    const THttpClient::Result r = http->get(url, &out);
    if (!r.ok) {
        out.cancelWriting();
        error = r.error;
        return;
    }
    if (!out.commit())
        error = QLatin1Char(' ') + out.errorString();
}
