#pragma once
// Builds apiary files and hive records byte by byte, for any format version 1..17, from the
// layout tables of the apiary file format (offsets, sizes and the "older versions" table),
// independently of the program's reader and writer. Little-endian; strings are AnsiStr16
// (16-bit count and Windows-1252 bytes) unless a version keeps a ShortString.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <cstdint>
#include <utility>
#include <vector>

namespace ApiaryFile {

// A little-endian byte appender.
class Octets {
public:
    Octets &u8(int v);
    Octets &u16(int v);
    Octets &u32(std::uint32_t v);
    Octets &f32(float v);
    Octets &raw(const QByteArray &b);
    Octets &fill(int n, int byte);
    // 16-bit count, then the ANSI bytes.
    Octets &ansi16(const QString &s);
    // Length byte, then exactly capacity bytes (zero-filled).
    Octets &shortStr(const QString &s, int capacity);
    const QByteArray &bytes() const { return m_b; }
    int size() const { return int(m_b.size()); }

private:
    QByteArray m_b;
};

// One visit as stored in the current layout (versions 16 and 17).
struct VisiteActuelle {
    std::vector<std::uint8_t> db = std::vector<std::uint8_t>(35, 255);
    std::vector<std::uint16_t> dw = std::vector<std::uint16_t>(10, 0);
    QString texte;
};
// The visit list of versions 16 and 17.
QByteArray VisitesActuelles(const std::vector<VisiteActuelle> &visites);
// The visit list of versions 1..15: the count, fixed records of the version's size (given as
// full 50-byte slots; version 6 records are laid out 50 bytes apart), then one text whose
// CR LF separated lines are the visits' texts.
QByteArray VisitesAnciennes(int version, const std::vector<QByteArray> &slots50, const QString &texte);
// A list without visits in the layout of version v.
QByteArray VisitesVides(int version);

// A hive with every field a record may hold; a version writes the part it knows.
struct Ruche {
    int x = 0, y = 0;
    int typ = 'R';                        // a letter, or an old numeric code
    QString nom;
    QByteArray dessin = QByteArray(32, 0); // 32 bytes: a version keeps its first 17 or all
    std::vector<std::uint16_t> reine = std::vector<std::uint16_t>(12, 0);
    std::uint32_t couleur = 0xC0C0C0;
    int idRempliss = 0, idContour = 0;
    QByteArray prop = QByteArray(15, char(255)); // 15 bytes: a version keeps 11, 12 or 15
    QByteArray cadres = QByteArray(60, 0);
    QString anciensNoms;
    QString hausses;
    QString jetee;        // the string versions 11..13 carry and nobody reads
    QString attribRn;
    QByteArray visites;   // the visit list, already in the record's version
    int octetSaute = 0xEE; // value of the bytes a version skips
};
QByteArray Record(const Ruche &r, int version);

struct Rucher {
    int idFond = 7;
    int modifie = 0;
    int dCreation = 0;
    int depuisLe = 0;
    QString imgFond;
    QString nom;
    float lat = 0, lon = 0;
    int haut = 0, larg = 0;
    QByteArray journal = QByteArray(2, 0); // movement log stream (versions 2 on)
    QByteArray marge = QByteArray(10, 0);  // the 10 bytes of version 1
    std::vector<std::uint16_t> dates;
    std::vector<std::uint16_t> segs;
    std::vector<std::uint16_t> flood;      // as stored: 6 words a fill up to 16, 4 from 17
    std::vector<std::pair<std::uint32_t, QString>> textes;
    std::vector<QByteArray> ruches;        // records already in the file's version
    int nombre = -1;                       // the stored hive count; -1 = the records' count
};
QByteArray Fichier(const Rucher &a, int version);

// A movement log stream: dates, action letters and name lines.
QByteArray Journal(const std::vector<std::uint16_t> &dates, const QByteArray &actions, const std::vector<QString> &noms);

} // namespace ApiaryFile
