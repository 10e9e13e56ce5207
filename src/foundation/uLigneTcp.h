#pragma once
// A line client over TCP for the phone link: one command line out, one answer line back, one
// command at a time. Nothing here waits: connecting and every answer end in a callback, from
// the event loop, never before the call returns. The peer is only ever an address typed by the
// user; names are never resolved and nothing listens.
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <memory>

class QTcpSocket;
class QTimer;

class TLigneTcp {
public:
    // A line longer than this drops the connection (the peer is not speaking the protocol).
    static constexpr qsizetype LigneMax = qsizetype(1) << 20;

    TLigneTcp();
    ~TLigneTcp();
    TLigneTcp(const TLigneTcp &) = delete;
    TLigneTcp &operator=(const TLigneTcp &) = delete;

    // ip is a strict dotted IPv4 address ("192.168.1.20": four parts 0..255 without leading
    // zeros) in 10/8, 172.16/12, 192.168/16, 169.254/16 or 127/8.
    static bool AdresseAdmise(const QString &ip);

    // Connects to ip:port; fini(true) once connected, fini(false) when the address is refused,
    // the peer refuses or delaiMs passed. A connection already there is dropped first.
    void Connecte(const QString &ip, std::uint16_t port, int delaiMs, std::function<void(bool)> fini);
    bool Connecte() const;
    // Drops the connection (nothing when there is none) once what was sent has gone; a pending
    // answer ends unanswered.
    void Deconnecte();
    // Called when the connection drops by itself (peer closed, error, a line too long).
    std::function<void()> onPerdue;

    // Sends ligne and CR LF (UTF-8). Input that came before is discarded. With delaiMs > 0,
    // fini gets the first non-empty line that arrives within delaiMs (recu true) or recu false;
    // a line arriving later is dropped. With delaiMs < 0 the answer is awaited until it comes or
    // Abandonne is called (the caller keeps its own deadline). False (fini never called) when
    // not connected or when an answer is still awaited.
    bool Demande(const QString &ligne, int delaiMs, std::function<void(bool recu, const QString &reponse)> fini);
    // Sends without awaiting an answer (the same discarding); false when not connected.
    bool Envoie(const QString &ligne);
    bool Occupee() const { return static_cast<bool>(m_fini); }
    // The awaited answer ends unanswered (its deadline passed); nothing when none is awaited.
    void Abandonne();
    // Lines that came while no answer was awaited, dropped (late or unasked answers).
    int LignesIgnorees() const { return m_ignorees; }

    // A received line as text: UTF-8 when it is valid UTF-8, else Windows-1252.
    static QString TexteLigne(const QByteArray &octets);

private:
    void lit();
    void perdue();
    void termine(bool recu, const QString &reponse);

    std::unique_ptr<QTcpSocket> m_socket;
    std::unique_ptr<QTimer> m_delai;
    std::function<void(bool)> m_connexion;
    std::function<void(bool, const QString &)> m_fini;
    QByteArray m_tampon;
    int m_ignorees = 0;
};
