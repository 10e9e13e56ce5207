/*
 * Runs HTTP requests over Qt's network manager, with helpers on top that fetch text, pictures,
 * dates and files or hand a target to the desktop. Blocking and callback requests both start in
 * lance(), gather their bytes in Requete::prend() and end in resultat(), which turns the finished
 * reply into a Result. A blocking call waits in a local event loop; an asynchronous one lives in
 * its reply's finished connection. The default time-out and the connection state are globals
 * shared by the run.
 */
#include "uInternetOutils.h"

#include "uAnsi.h"
#include "uDesktop.h"
#include "uEcritureSure.h"
#include "uNetState.h"
#include "uProcessState.h"
#include "uRichInfo.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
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

// Forgetting the connection state makes the next InternetAvailable ask again.
void reset()
{
    g_timeoutMs = kDefaultTimeoutMs;
    g_connected = 255;
}
const ProcessState::Registration registration(reset);

// Override cursors form a stack in Qt, so each one set must be restored exactly once; m_on
// remembers whether this object set one. Without a QGuiApplication nothing is touched.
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

// The byte-order mark wins over the declared charset, and its three bytes are dropped from the
// text.
QString decodeBody(const QByteArray &body, const QByteArray &contentType)
{
    if (body.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(body.mid(3));
    if (contentType.toLower().contains("charset=utf-8"))
        return QString::fromUtf8(body);
    return AnsiToString(body);
}
} // namespace

// Zero or a negative value takes the global time-out as it stands now; a later SetHttpTimeoutMs
// does not reach this client.
THttpClient::THttpClient(int timeoutMs)
    : m_net(std::make_unique<QNetworkAccessManager>()), m_timeoutMs(timeoutMs > 0 ? timeoutMs : g_timeoutMs)
{
    m_net->setProxy(QNetworkProxy::NoProxy);
}

// Defaulted here and not in the header, where QNetworkAccessManager is only declared: unique_ptr
// needs the complete type to delete it.
THttpClient::~THttpClient() = default;

THttpClient::Result THttpClient::get(const QString &url, QIODevice *sink)
{
    return run(url, false, sink, sink ? Fichier : Texte);
}

THttpClient::Result THttpClient::get(const QString &url, QIODevice *sink, Limites limites)
{
    return run(url, false, sink, limites);
}

THttpClient::Result THttpClient::head(const QString &url)
{
    return run(url, true, nullptr, Texte);
}

// One request under way: its reply, what it may take, and what went wrong on the way.
struct THttpClient::Requete {
    QNetworkReply *reply = nullptr; // a child of the client's manager
    QString url;
    QIODevice *sink = nullptr;
    QByteArray body;
    Limites limites{};
    int timeoutMs = 0;
    qint64 recus = 0;
    // A failed write does not stop the transfer: later chunks are read and dropped, and resultat()
    // reports the sink's error.
    bool sinkFailed = false;
    bool tropLong = false;
    bool horsDelai = false;
    QTimer delai;

    // The bytes that came, into the sink or the body, within the size allowed.
    void prend()
    {
        if (!reply->isOpen() || tropLong)
            return;
        // readAll() empties the reply's buffer, so each byte is counted once. With Texte, a body
        // of exactly 1048576 bytes passes and one more byte ends the request; a sink already holds
        // the earlier chunks by then, so its owner must discard them.
        const QByteArray chunk = reply->readAll();
        recus += chunk.size();
        if (recus > limites.octetsMax) {
            // Set before abort(), which emits finished() at once: an asynchronous request then
            // runs resultat() inside this call, and must find the flag there.
            tropLong = true;
            reply->abort();
            return;
        }
        if (!sink)
            body += chunk;
        else if (!sinkFailed && sink->write(chunk) != chunk.size())
            sinkFailed = true;
    }

    Result resultat()
    {
        delai.stop();
        Result result;
        // Picks up bytes that came after the last readyRead. It may still set tropLong, so it has
        // to precede the copy of the body and the choice of the error.
        prend();
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        const QDateTime modified = reply->header(QNetworkRequest::LastModifiedHeader).toDateTime();
        if (modified.isValid())
            result.lastModified = modified.toLocalTime();
        if (!sink)
            result.body = body;
        // The order matters. Every abort shows as OperationCanceledError, so the size and deadline
        // flags are tested first and what remains is the transfer time-out. The status comes
        // before Qt's own error, so that a missing page reads "HTTP/1.1 404 Not Found" and not
        // Qt's wording.
        if (tropLong)
            result.error = QStringLiteral("Réponse trop longue de ") + url + QStringLiteral(" (plus de %1 octets)").arg(limites.octetsMax);
        else if (horsDelai)
            result.error = QStringLiteral("Réponse incomplète après %1 ms").arg(limites.delaiTotalMs);
        else if (reply->error() == QNetworkReply::OperationCanceledError)
            result.error = QStringLiteral("Pas de réponse du serveur en %1 ms").arg(timeoutMs);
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
        // Only an overlong body is dropped; after another failure, such as a 404, the body
        // received stays in the result.
        if (tropLong)
            result.body.clear();
        return result;
    }
};

// Starts the request and returns it, or returns null with the reason in refus. The connections
// made here hold a raw pointer to the request, so the caller must keep it alive as long as its
// reply can emit.
std::shared_ptr<THttpClient::Requete> THttpClient::lance(const QString &url, bool headOnly, QIODevice *sink, Limites limites,
                                                         Result &refus)
{
    const QUrl address(url);
    if (!address.isValid() || (address.scheme() != u"http" && address.scheme() != u"https")) {
        refus.error = QStringLiteral("Adresse non valable : ") + url;
        return nullptr;
    }
    QNetworkRequest request(address);
    request.setTransferTimeout(m_timeoutMs);
    // Redirects are followed, except from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    auto r = std::make_shared<Requete>();
    r->url = url;
    r->sink = sink;
    r->limites = limites;
    r->timeoutMs = m_timeoutMs;
    r->reply = headOnly ? m_net->head(request) : m_net->get(request);
    QNetworkReply *reply = r->reply;
    Requete *brut = r.get();
    // A handler set after the launch is not connected for this request.
    if (onProgress && !headOnly)
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [this](qint64 recu, qint64 attendu) { onProgress(recu, attendu); });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [brut] { brut->prend(); });
    // A reply announcing more than it may take is refused before its body comes (a HEAD
    // announces the length of what it describes: no body follows).
    if (!headOnly)
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [brut] {
            // A reply without Content-Length gives 0 here and passes; prend() then counts the
            // bytes as they come.
            const qint64 annonce = brut->reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            if (annonce > brut->limites.octetsMax) {
                brut->tropLong = true;
                brut->reply->abort();
            }
        });
    r->delai.setSingleShot(true);
    QObject::connect(&r->delai, &QTimer::timeout, reply, [brut] {
        brut->horsDelai = true;
        brut->reply->abort();
    });
    // Runs from the launch and is not restarted by progress, unlike the transfer time-out.
    r->delai.start(limites.delaiTotalMs);
    return r;
}

THttpClient::Result THttpClient::run(const QString &url, bool headOnly, QIODevice *sink, Limites limites)
{
    // The loop comes first: on a thread that Qt did not start (a worker of another library),
    // making it gives the thread the event dispatcher that the deadline's timer needs.
    QEventLoop loop;
    Result refus;
    const std::shared_ptr<Requete> r = lance(url, headOnly, sink, limites, refus);
    if (!r)
        return refus;
    // Declared after r, so destroyed before it: the reply and its connections go while the request
    // they point to still exists.
    const std::unique_ptr<QNetworkReply> garde(r->reply);
    // A reply already finished will not emit finished() again, and the loop would never quit.
    if (!r->reply->isFinished()) {
        QObject::connect(r->reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Clicks and keys wait until the loop ends, but timers and other events still run, so
        // other code can be entered during a blocking call.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return r->resultat();
}

void THttpClient::asynchrone(const QString &url, bool headOnly, Limites limites, std::function<void(const Result &)> fini)
{
    Result refus;
    std::shared_ptr<Requete> r = lance(url, headOnly, nullptr, limites, refus);
    if (!r) {
        // Deferred to the event loop so that a refused address, too, is answered only after this
        // function has returned.
        QTimer::singleShot(0, [fini, refus] { fini(refus); });
        return;
    }
    // The request lives in its reply's connection until its answer is handed over; a client
    // destroyed first takes the reply, and the request, with it.
    QObject::connect(r->reply, &QNetworkReply::finished, r->reply, [r, fini] {
        const Result res = r->resultat();
        // The reply is still emitting its signal here, so it cannot be deleted directly.
        r->reply->deleteLater();
        fini(res);
    });
}

void THttpClient::getAsync(const QString &url, Limites limites, std::function<void(const Result &)> fini)
{
    asynchrone(url, false, limites, std::move(fini));
}

void THttpClient::headAsync(const QString &url, std::function<void(const Result &)> fini)
{
    // No body follows a HEAD, so of these limits only the 30 s deadline counts.
    asynchrone(url, true, Texte, std::move(fini));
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
    // A "not connected" answer is kept as well: later calls do not ask again until reset().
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
    // A relative path is refused, as its meaning would depend on the current folder.
    if (!info.exists() || !info.isAbsolute())
        return false;
    // Folders usually carry the execute permission on Unix; testing isFile() first lets them be
    // opened.
    if (info.isFile() && (info.isExecutable() || info.suffix().compare(u"desktop", Qt::CaseInsensitive) == 0))
        return false;
    return Desktop().openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool OuvreOuDit(const QString &target)
{
    if (ShellOpen(target))
        return true;
    const QUrl url(target);
    const QString scheme = url.scheme().toLower();
    QString texte;
    // path() leaves out what follows "?", such as a subject, so the warning shows the address
    // alone.
    if (scheme == u"mailto")
        texte = QStringLiteral("Impossible de préparer le message à ") + url.path()
                + QStringLiteral("\r\rAucun programme de messagerie ne l'a pris en charge.");
    else if (scheme == u"http" || scheme == u"https")
        texte = QStringLiteral("Impossible d'ouvrir la page\r") + target + QStringLiteral("\r\rAucun navigateur ne l'a prise en charge.");
    else
        texte = QStringLiteral("Impossible d'ouvrir le document\r")
                + QDir::toNativeSeparators(scheme == u"file" ? url.toLocalFile() : target);
    InfoBox(texte, ibAvertissement);
    return false;
}

QString TexteHttp(const THttpClient::Result &r) { return decodeBody(r.body, r.contentType); }

void HttpGetText(THttpClient &http, const QString &url, unsigned flags, QString &reply)
{
    THttpClient::Result r;
    {
        // The inner block ends the hourglass before an error box can appear.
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
    const THttpClient::Result r = http.get(url, nullptr, THttpClient::Image);
    if (!r.ok)
        return false;
    QImage picture;
    // Naming the format makes data of another kind, such as a PNG, fail. Loading into a local
    // picture keeps the caller's unchanged on failure.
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
    // A successful reply without a usable date fails too, with its own message since r.error is
    // empty then.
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
    // Opened before the request, so a file that cannot be made costs no download. The leading
    // space in error marks a file problem, as opposed to a network one.
    TSortieSure out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        error = QLatin1Char(' ') + out.Raison();
        return;
    }
    const Hourglass hourglass(true);
    std::unique_ptr<THttpClient> own;
    if (!http) {
        own = std::make_unique<THttpClient>();
        http = own.get();
    }
    // Passing a sink without limits selects Fichier: 256 MB and ten minutes at most.
    const THttpClient::Result r = http->get(url, &out);
    if (!r.ok) {
        // The sink may already hold part of the body, or an error page, which must not replace the
        // file.
        out.cancelWriting();
        error = r.error;
        return;
    }
    if (!out.commit())
        error = QLatin1Char(' ') + out.Raison();
}
