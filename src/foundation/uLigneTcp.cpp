#include "uLigneTcp.h"

#include "uAnsi.h"

#include <QtCore/QStringDecoder>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpSocket>

#include <algorithm>

namespace {
// One part of a dotted address: 1 to 3 digits, no leading zero, at most 255.
int partieIPv4(QStringView p)
{
    if (p.isEmpty() || p.size() > 3 || (p.size() > 1 && p.front() == u'0'))
        return -1;
    int n = 0;
    for (QChar c : p) {
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n <= 255 ? n : -1;
}

// Takes the socket out of service without deleting it inside one of its own signals. Gently, the
// bytes still queued are written before the socket closes.
void retire(std::unique_ptr<QTcpSocket> &s, bool doucement = false)
{
    if (!s)
        return;
    QTcpSocket *sock = s.release();
    sock->disconnect();
    if (doucement && sock->state() == QAbstractSocket::ConnectedState && sock->bytesToWrite() > 0) {
        QObject::connect(sock, &QTcpSocket::disconnected, sock, &QObject::deleteLater);
        QObject::connect(sock, &QTcpSocket::errorOccurred, sock, &QObject::deleteLater);
        sock->disconnectFromHost();
        return;
    }
    sock->abort();
    sock->deleteLater();
}
} // namespace

TLigneTcp::TLigneTcp() : m_delai(std::make_unique<QTimer>())
{
    m_delai->setSingleShot(true);
    QObject::connect(m_delai.get(), &QTimer::timeout, m_delai.get(), [this] {
        if (m_connexion) {
            retire(m_socket);
            auto fini = std::move(m_connexion);
            m_connexion = nullptr;
            fini(false);
        } else if (m_fini) {
            termine(false, QString());
        }
    });
}

TLigneTcp::~TLigneTcp()
{
    m_fini = nullptr;
    m_connexion = nullptr;
    retire(m_socket);
}

bool TLigneTcp::AdresseAdmise(const QString &ip)
{
    const QList<QStringView> parties = QStringView(ip).split(u'.');
    if (parties.size() != 4)
        return false;
    int o[4];
    for (int i = 0; i < 4; ++i)
        if ((o[i] = partieIPv4(parties[i])) < 0)
            return false;
    return o[0] == 10 || o[0] == 127 || (o[0] == 172 && o[1] >= 16 && o[1] <= 31)
           || (o[0] == 192 && o[1] == 168) || (o[0] == 169 && o[1] == 254);
}

void TLigneTcp::Connecte(const QString &ip, std::uint16_t port, int delaiMs, std::function<void(bool)> fini)
{
    Deconnecte();
    if (!AdresseAdmise(ip) || port == 0) {
        QTimer::singleShot(0, m_delai.get(), [fini = std::move(fini)] { fini(false); });
        return;
    }
    m_socket = std::make_unique<QTcpSocket>();
    QTcpSocket *s = m_socket.get();
    m_connexion = std::move(fini);
    QObject::connect(s, &QTcpSocket::connected, s, [this] {
        m_delai->stop();
        auto f = std::move(m_connexion);
        m_connexion = nullptr;
        if (f)
            f(true);
    });
    QObject::connect(s, &QTcpSocket::readyRead, s, [this] { lit(); });
    QObject::connect(s, &QTcpSocket::disconnected, s, [this] { perdue(); });
    QObject::connect(s, &QTcpSocket::errorOccurred, s, [this](QAbstractSocket::SocketError) { perdue(); });
    m_delai->start(std::max(1, delaiMs));
    s->connectToHost(QHostAddress(ip), port);
}

bool TLigneTcp::Connecte() const
{
    return m_socket && !m_connexion && m_socket->state() == QAbstractSocket::ConnectedState;
}

void TLigneTcp::Deconnecte()
{
    m_delai->stop();
    retire(m_socket, true);
    m_tampon.clear();
    m_connexion = nullptr;
    if (m_fini)
        termine(false, QString());
}

bool TLigneTcp::Envoie(const QString &ligne)
{
    if (!Connecte() || m_fini)
        return false;
    // An answer that came late, or that nobody asked for, is not the answer to this command.
    m_socket->readAll();
    m_tampon.clear();
    m_socket->write(ligne.toUtf8() + "\r\n");
    m_socket->flush();
    return true;
}

bool TLigneTcp::Demande(const QString &ligne, int delaiMs, std::function<void(bool, const QString &)> fini)
{
    if (!Envoie(ligne))
        return false;
    if (delaiMs != 0 && fini) {
        m_fini = std::move(fini);
        if (delaiMs > 0)
            m_delai->start(delaiMs);
    }
    return true;
}

void TLigneTcp::Abandonne()
{
    if (m_fini)
        termine(false, QString());
}

namespace {
// Length of the UTF-8 sequence that starts at p, 0 when none does.
int sequenceUtf8(const QByteArray &o, qsizetype p)
{
    const auto b = [&](qsizetype i) { return i < o.size() ? static_cast<unsigned char>(o.at(i)) : 0u; };
    const unsigned c = b(p);
    const auto suite = [&](qsizetype i) { return (b(i) & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF)
        return suite(p + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        const unsigned d = b(p + 1);
        if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d >= 0xA0))
            return 0;
        return suite(p + 1) && suite(p + 2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const unsigned d = b(p + 1);
        if ((c == 0xF0 && d < 0x90) || (c == 0xF4 && d >= 0x90))
            return 0;
        return suite(p + 1) && suite(p + 2) && suite(p + 3) ? 4 : 0;
    }
    return 0;
}

// One part of a line: UTF-8 when it is; Windows-1252 when no byte of it begins a UTF-8
// sequence (an older phone); otherwise neither, and U+FFFD stands for every byte not read.
QString textePartie(const QByteArray &o)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString t = utf8(o);
    if (!utf8.hasError())
        return t;
    bool sequence = false;
    for (qsizetype i = 0; i < o.size() && !sequence; ++i)
        sequence = sequenceUtf8(o, i) > 0;
    if (sequence)
        return t;
    QString ansi = AnsiToString(o);
    // The five bytes Windows-1252 leaves undefined are no text.
    for (QChar &c : ansi)
        if (c.unicode() >= 0x80 && c.unicode() <= 0x9F)
            c = QChar::ReplacementCharacter;
    return ansi;
}
} // namespace

QString TLigneTcp::TexteLigne(const QByteArray &octets)
{
    // Each visit of the phone's answer ends with "}": each is read on its own, so that a bad
    // byte in one leaves the others as they came.
    QString t;
    qsizetype debut = 0;
    while (debut < octets.size()) {
        const qsizetype accolade = octets.indexOf('}', debut);
        const qsizetype fin = accolade < 0 ? octets.size() : accolade + 1;
        t += textePartie(octets.sliced(debut, fin - debut));
        debut = fin;
    }
    return t;
}

void TLigneTcp::lit()
{
    m_tampon += m_socket->readAll();
    qsizetype fin;
    while ((fin = m_tampon.indexOf('\n')) >= 0) {
        QByteArray ligne = m_tampon.left(fin);
        m_tampon.remove(0, fin + 1);
        if (ligne.endsWith('\r'))
            ligne.chop(1);
        if (ligne.size() > LigneMax) {
            perdue();
            return;
        }
        if (ligne.isEmpty())
            continue;
        if (!m_fini) {
            ++m_ignorees;
            continue;
        }
        termine(true, TexteLigne(ligne));
        if (!m_socket)
            return;
    }
    if (m_tampon.size() > LigneMax)
        perdue();
}

void TLigneTcp::perdue()
{
    const bool connexion = static_cast<bool>(m_connexion);
    m_delai->stop();
    retire(m_socket);
    m_tampon.clear();
    if (connexion) {
        auto f = std::move(m_connexion);
        m_connexion = nullptr;
        f(false);
        return;
    }
    if (m_fini)
        termine(false, QString());
    if (onPerdue)
        onPerdue();
}

void TLigneTcp::termine(bool recu, const QString &reponse)
{
    m_delai->stop();
    auto f = std::move(m_fini);
    m_fini = nullptr;
    if (f)
        f(recu, reponse);
}
