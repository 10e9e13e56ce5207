/*
 * Assembles the bytes of test apiary files through Octets, whose calls return the same object so
 * that writes chain in file order. Building goes from the inside out: a visit list goes into
 * Ruche::visites, Record turns the hive into bytes for Rucher::ruches, and Fichier joins these
 * with the Journal stream into a whole file. Nested parts are copied as they are, so the caller
 * must build each for the same version.
 */
#include "ApiaryFileBuilder.h"

#include "uAnsi.h"

#include <cstring>

namespace ApiaryFile {

Octets &Octets::u8(int v)
{
    m_b.append(char(v & 0xFF));
    return *this;
}

// The low byte goes first and u8 masks each one, so 0x1234 becomes 34 12 and bits above the
// sixteenth are dropped.
Octets &Octets::u16(int v) { return u8(v).u8(v >> 8); }

Octets &Octets::u32(std::uint32_t v) { return u16(int(v & 0xFFFF)).u16(int(v >> 16)); }

Octets &Octets::f32(float v)
{
    std::uint32_t x;
    // Copies the float's bit pattern; a cast would convert the value instead, and 1.0f must give
    // 0x3F800000, not 1.
    std::memcpy(&x, &v, 4);
    return u32(x);
}

Octets &Octets::raw(const QByteArray &b)
{
    m_b.append(b);
    return *this;
}

Octets &Octets::fill(int n, int byte)
{
    m_b.append(n, char(byte));
    return *this;
}

Octets &Octets::ansi16(const QString &s)
{
    const QByteArray a = StringToAnsi(s);
    return u16(int(a.size())).raw(a);
}

Octets &Octets::shortStr(const QString &s, int capacity)
{
    // Cutting to capacity first keeps the fill count from going negative: with capacity 4, "R1"
    // gives 02 52 31 00 00 and "RUCHE" is stored as "RUCH".
    QByteArray a = StringToAnsi(s).left(capacity);
    u8(int(a.size())).raw(a);
    return fill(capacity - int(a.size()), 0);
}

QByteArray VisitesActuelles(const std::vector<VisiteActuelle> &visites)
{
    // count; per visit: 35 bytes, ten words, text length and text
    Octets o;
    o.u16(int(visites.size()));
    for (const VisiteActuelle &v : visites) {
        for (std::uint8_t b : v.db)
            o.u8(b);
        for (std::uint16_t w : v.dw)
            o.u16(w);
        o.ansi16(v.texte);
    }
    return o.bytes();
}

QByteArray VisitesAnciennes(int version, const std::vector<QByteArray> &slots50, const QString &texte)
{
    const int taille = version <= 4 ? 32 : version == 5 ? 40 : 50;
    Octets o;
    o.u16(int(slots50.size()));
    for (const QByteArray &s : slots50)
        o.raw(s.left(taille));
    return o.ansi16(texte).bytes();
}

QByteArray VisitesVides(int version)
{
    // an empty old list still carries its 2-byte text length
    return version >= 16 ? Octets().u16(0).bytes() : Octets().u16(0).u16(0).bytes();
}

QByteArray Record(const Ruche &r, int v)
{
    Octets o;
    o.u16(r.x).u16(r.y).u8(r.typ);
    if (v >= 13)
        o.ansi16(r.nom);
    else
        o.shortStr(r.nom, 4); // 5 bytes
    o.raw(r.dessin.left(v >= 3 ? 32 : 17));
    // The loop indexes reine unchecked, so the caller must leave at least this many words in it.
    const int motsReine = v == 1 ? 4 : v <= 4 ? 8 : v == 5 ? 11 : 12;
    for (int i = 0; i < motsReine; ++i)
        o.u16(r.reine[std::size_t(i)]);
    o.u32(r.couleur);
    if (v >= 6)
        o.u8(r.idRempliss).u8(r.idContour);
    else
        o.fill(v <= 3 ? 1 : 2, r.octetSaute);
    // These come on top of the skipped bytes above: version 3 has 1 + 2, version 5 has 2 + 2,
    // version 8 only these 2.
    if (v <= 10)
        o.fill(2, r.octetSaute);
    o.raw(r.prop.left(v <= 5 ? 11 : v <= 10 ? 12 : 15));
    if (v >= 12)
        o.raw(r.cadres);
    if (v >= 13)
        o.ansi16(r.anciensNoms);
    else if (v >= 6)
        o.shortStr(r.anciensNoms, 64); // 65 bytes
    if (v >= 9)
        o.ansi16(r.hausses);
    if (v >= 11 && v <= 13)
        o.ansi16(r.jetee);
    o.raw(r.visites);
    if (v >= 15)
        o.ansi16(r.attribRn);
    return o.bytes();
}

QByteArray Journal(const std::vector<std::uint16_t> &dates, const QByteArray &actions, const std::vector<QString> &noms)
{
    Octets o;
    o.u16(int(dates.size()));
    // An empty log is the zero count alone, without the text length that otherwise ends the
    // stream.
    if (dates.empty())
        return o.bytes();
    for (std::uint16_t d : dates)
        o.u16(d);
    o.raw(actions);
    QString lignes;
    for (const QString &n : noms)
        lignes += n + QStringLiteral("\r\n");
    return o.ansi16(lignes).bytes();
}

QByteArray Fichier(const Rucher &a, int v)
{
    Octets o;
    o.u8(v).u8(a.idFond).u8(a.modifie);
    if (v >= 8)
        o.u16(a.dCreation);
    o.u16(a.depuisLe);
    o.shortStr(a.imgFond, 128).shortStr(a.nom, 128);
    o.f32(a.lat).f32(a.lon);
    if (v >= 10)
        o.u16(a.haut).u16(a.larg);
    if (v >= 2)
        o.raw(a.journal);
    else
        o.raw(a.marge.left(10));
    o.u16(int(a.dates.size()));
    for (std::uint16_t d : a.dates)
        o.u16(d);
    o.u16(int(a.segs.size()));
    for (std::uint16_t w : a.segs)
        o.u16(w);
    o.u16(int(a.flood.size()));
    for (std::uint16_t w : a.flood)
        o.u16(w);
    // texts: count, the keys, then the lines as one text, each ended by CR LF
    o.u16(int(a.textes.size()));
    QString lignes;
    for (const auto &[cle, texte] : a.textes) {
        o.u32(cle);
        lignes += texte + QStringLiteral("\r\n");
    }
    o.ansi16(lignes);
    // A nombre of 0 or more replaces the real count, so a test can store one that disagrees with
    // the records that follow.
    o.u8(a.nombre >= 0 ? a.nombre : int(a.ruches.size()));
    for (const QByteArray &r : a.ruches)
        o.raw(r);
    return o.bytes();
}

} // namespace ApiaryFile
