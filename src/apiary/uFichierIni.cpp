/*
 * Reads and writes INI text, keeping sections and keys in their order. depuisOctets parses bytes
 * into sections; the ajoute methods build the content in memory, and octets turns it back into
 * bytes through texte. In a section, valeurs holds the pairs in order and index maps a lower-case
 * key to the position of its first pair, so lookups ignore case. EntierIni stands apart and parses
 * a number from a value.
 */
#include "uFichierIni.h"

#include "uAnsi.h"

#include <QtCore/QByteArray>

#include <limits>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// A line break would split one entry into two lines, so it becomes "£". CR LF counts as one break:
// "a", CR LF, "b" gives "a£b".
QString sansSautDeLigne(const QString &s)
{
    if (!s.contains(u'\r') && !s.contains(u'\n'))
        return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\r' || c == u'\n') {
            out += u'£';
            if (c == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}
} // namespace

TFichierIni TFichierIni::depuisOctets(const QByteArray &octets)
{
    QString texte;
    if (octets.startsWith("\xEF\xBB\xBF"))
        texte = QString::fromUtf8(octets.constData() + 3, octets.size() - 3);
    else
        texte = AnsiToString(octets);

    TFichierIni ini;
    Section *courante = nullptr;
    qsizetype debut = 0;
    const qsizetype n = texte.size();
    while (debut <= n) {
        qsizetype fin = debut;
        while (fin < n && texte[fin] != u'\r' && texte[fin] != u'\n')
            ++fin;
        const QStringView ligne = QStringView(texte).mid(debut, fin - debut);
        debut = fin + 1;
        if (fin < n && texte[fin] == u'\r' && fin + 1 < n && texte[fin + 1] == u'\n')
            ++debut;
        // A final line break leaves an empty piece at the end, which is no line.
        if (fin == n && ligne.isEmpty())
            break;

        const QStringView nette = ligne.trimmed();
        if (nette.isEmpty() || nette.startsWith(u';'))
            continue;
        if (nette.startsWith(u'[')) {
            const qsizetype ferme = nette.indexOf(u']');
            const QString nom = nette.mid(1, ferme < 0 ? -1 : ferme - 1).trimmed().toString();
            courante = ini.trouve(nom);
            if (!courante) {
                ini.m_sections.append({nom, {}, {}});
                // The append may move the sections in memory, so the pointer is taken again from
                // the list.
                courante = &ini.m_sections.last();
            }
            continue;
        }
        const qsizetype egal = ligne.indexOf(u'=');
        if (!courante || egal < 0)
            continue;
        // The key is trimmed, but the value keeps its blanks and any further "=": " a = b=c" gives
        // key "a" and value " b=c".
        const QString cle = ligne.left(egal).trimmed().toString();
        const QString cleMin = cle.toLower();
        // When a key comes twice in a section, whatever its case, the first value stays.
        if (cle.isEmpty() || courante->index.contains(cleMin))
            continue;
        courante->index.insert(cleMin, courante->valeurs.size());
        courante->valeurs.append({cle, ligne.mid(egal + 1).toString()});
    }
    return ini;
}

void TFichierIni::ajouteCommentaire(const QString &ligne)
{
    m_commentaires.append(sansSautDeLigne(ligne));
}

void TFichierIni::ajouteSection(const QString &nom)
{
    m_sections.append({nom, {}, {}});
}

// Keeps a repeated key as a further pair, which texte writes, while valeur still finds the first
// one. A value given before any section goes into an unnamed one.
void TFichierIni::ajouteValeur(const QString &cle, const QString &valeur)
{
    if (m_sections.isEmpty())
        ajouteSection(QString());
    Section &s = m_sections.last();
    const QString cleMin = cle.toLower();
    if (!s.index.contains(cleMin))
        s.index.insert(cleMin, s.valeurs.size());
    s.valeurs.append({cle, valeur});
}

TFichierIni::Section *TFichierIni::trouve(QStringView nom)
{
    for (Section &s : m_sections)
        if (nom.compare(s.nom, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const TFichierIni::Section *TFichierIni::trouve(QStringView nom) const
{
    return const_cast<TFichierIni *>(this)->trouve(nom);
}

std::optional<QString> TFichierIni::valeur(QStringView section, QStringView cle) const
{
    const Section *s = trouve(section);
    if (!s)
        return std::nullopt;
    const auto it = s->index.constFind(cle.toString().toLower());
    if (it == s->index.cend())
        return std::nullopt;
    return s->valeurs[*it].second;
}

bool TFichierIni::aSection(QStringView section) const
{
    return trouve(section) != nullptr;
}

QStringList TFichierIni::sections() const
{
    QStringList out;
    for (const Section &s : m_sections)
        out.append(s.nom);
    return out;
}

QStringList TFichierIni::cles(QStringView section) const
{
    QStringList out;
    if (const Section *s = trouve(section))
        for (const auto &v : s->valeurs)
            out.append(v.first);
    return out;
}

// Line breaks in names, keys and values are replaced only in this output; the stored ones keep
// them. Comments lost theirs when added.
QString TFichierIni::texte(bool avecCommentaires) const
{
    QString out;
    if (avecCommentaires)
        for (const QString &c : m_commentaires)
            out += c + kCrLf;
    for (const Section &s : m_sections) {
        out += u'[' + sansSautDeLigne(s.nom) + u']' + kCrLf;
        for (const auto &v : s.valeurs)
            out += sansSautDeLigne(v.first) + u'=' + sansSautDeLigne(v.second) + kCrLf;
    }
    return out;
}

QByteArray TFichierIni::octets() const
{
    // A folder name outside Windows-1252 ("/home/Łukasz") would come back as "?": such a file is
    // written in UTF-8 behind its mark, which the reader takes as well.
    const QString t = texte(true);
    if (IsAnsiText(t))
        return StringToAnsi(t);
    return QByteArrayLiteral("\xEF\xBB\xBF") + t.toUtf8();
}

// Accepts a sign, then decimal digits, or hexadecimal ones after "$" or "0x": "-$1F" gives 1 * 16
// + 15 = 31, so -31. Empty text, a lone prefix or any other character gives no value.
std::optional<qint64> EntierIni(QStringView valeur)
{
    QStringView s = valeur.trimmed();
    bool negatif = false;
    if (!s.isEmpty() && (s[0] == u'-' || s[0] == u'+')) {
        negatif = s[0] == u'-';
        s = s.mid(1);
    }
    int base = 10;
    if (s.startsWith(u'$')) {
        base = 16;
        s = s.mid(1);
    } else if (s.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        s = s.mid(2);
    }
    if (s.isEmpty())
        return std::nullopt;
    quint64 v = 0;
    for (const QChar c : s) {
        const int d = c.isDigit() && c.unicode() < 0x80 ? c.unicode() - u'0'
            : base == 16 && c.toLower() >= u'a' && c.toLower() <= u'f' ? c.toLower().unicode() - u'a' + 10
                                                                      : -1;
        if (d < 0 || d >= base)
            return std::nullopt;
        // Tested before the multiplication, because an unsigned overflow would wrap silently: v *
        // base + d fits exactly when v is at most (max - d) / base.
        if (v > (std::numeric_limits<quint64>::max() - d) / base)
            return std::nullopt;
        v = v * base + d;
    }
    // The sign is applied after this check, so the range is the same on both sides of zero and the
    // lowest qint64 is refused.
    if (v > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return negatif ? -qint64(v) : qint64(v);
}
