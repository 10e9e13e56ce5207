/*
 * Collects a report as a list of HTML lines, with styled text, tables that can be undone, page
 * breaks and an automatic colouring of plain notes. Text goes through AdStr, either styled or
 * coloured by Colorise; cells wait in Cels until adRow writes them, and EndTable closes the table
 * or rolls the text back to sLen. Positions such as sLen count characters of the finished text, so
 * m_longueur must follow every change made to m_lignes. A running height in hp decides where
 * NewPage cuts. Page totals are filled in by SetPagesNum once the report is complete.
 */
#include "uHtml.h"

#include "uAnsi.h"
#include "uPartage.h"
#include "uApiBox.h"
#include "uApiFichier.h"
#include "uFichiersOutils.h"
#include "uDiversOutils.h"
#include "uInternetOutils.h"
#include "uRucherOutils.h"

#include <algorithm>

namespace {

// Colours below are stored values ($BBGGRR).
constexpr std::uint32_t kBlanc = 0xFFFFFF;
// Red is the low byte of a stored colour, so navy, #000080 on a web page, is written with its
// digits the other way round.
constexpr std::uint32_t kMarine = 0x800000;    // #000080
constexpr std::uint32_t kMotCle = 0xFF8000;    // #0080FF
constexpr std::uint32_t kAbrev = 0x008000;     // #008000
constexpr std::uint32_t kRouge = 0x0000FF;     // #FF0000
constexpr std::uint32_t kBleu = 0xFF0000;      // #0000FF
constexpr std::uint32_t kFondDate = 0xFFD6D6;  // #D6D6FF
constexpr std::uint32_t kGuillemets = 0x0070DF; // #DF7000
constexpr std::uint32_t kPourpre = 0x800080;   // #800080
constexpr std::uint32_t kParentheses = 0x5F6A1A; // #1A6A5F
constexpr std::uint32_t kOrange = 0x0070E0;    // #E07000
constexpr std::uint32_t kArgent = 0xC0C0C0;

enum : std::uint8_t { stGras = 1, stItalique = 2, stSouligne = 4 };

// The blanks at both ends matter: regles looks for the word with a blank on each side, so a part
// of an entry does not match. The comparison respects capitals.
const QString kAbreviations = QStringLiteral(
    " AF AL AC AZ CC C1 C3J C10J CF CM CP CR CV DT EA GR GAR HE KTBH LGT OP POP VT JC VC ");
// Entries are in lower case and without a final "s", because regles brings each word to that form
// first; "Corps" is found as "corp".
const QString kMotsCles = QStringLiteral(
    " lun mar mer jeu ven sam dim amorce grille vendu vendue huile essentielle remise suite abeille reine "
    "ruche ruchette nucleus nuclei cadre rucher test essaim apport elevage remarque meteo négative division "
    "aucune atelier recherche floraison agenda corp hausse toit fond grille_à_reine lien ");

const QString kNbsp = QStringLiteral("&nbsp;");
const QString kNumeroPage = QStringLiteral("<div style=\"text-align: center;\">- Page ");
// Stands for the page total until SetPagesNum replaces it, and must therefore be written exactly
// as it is searched.
const QString kCompte = QStringLiteral("/_?");
// Coupes and PieceContenant recognise a page break by comparing the whole line with this text.
const QString kSaut = QStringLiteral("<p style=\"page-break-before: always\"></p>");

bool estLettre(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool estChiffre(QChar c)
{
    return c >= u'0' && c <= u'9';
}
bool estHexa(QChar c)
{
    return estChiffre(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// v (0 to 255) in decimal at the end of s.
void ajouteOctet(QString &s, int v)
{
    // For 105 the three steps write "1", "0" and "5": the tens digit is also written when it is
    // zero after a hundred.
    if (v >= 100)
        s += QChar(char16_t(u'0' + v / 100));
    if (v >= 10)
        s += QChar(char16_t(u'0' + v / 10 % 10));
    s += QChar(char16_t(u'0' + v % 10));
}

// "color: rgb(r, g, b); " of a stored colour, at the end of s (a row writes thousands of them:
// no formatting pass).
void ajouteCouleur(QString &s, TColor c)
{
    // For 0x0070DF this writes 223, 112, 0, the low byte being red.
    s += QLatin1String("color: rgb(");
    ajouteOctet(s, c & 0xFF);
    s += QLatin1String(", ");
    ajouteOctet(s, (c >> 8) & 0xFF);
    s += QLatin1String(", ");
    ajouteOctet(s, (c >> 16) & 0xFF);
    s += QLatin1String("); ");
}

// Six hexadecimal digits: a shorter code is completed with its last digit ("eeeee" is meant as
// "eeeeee"), anything that is no code gives white.
QString couleurTable(const QString &coul)
{
    if (coul.isEmpty() || coul.size() > 6 || !std::all_of(coul.begin(), coul.end(), estHexa))
        return QStringLiteral("FFFFFF");
    // "1A6" becomes "1A6666".
    QString c = coul;
    while (c.size() < 6)
        c += c.back();
    return c;
}

// The runs of one coloured text, each in a span with its whole style; neighbours with the same
// attributes share a span.
class Runs {
public:
    void ajoute(const QString &texte, std::uint32_t cl, std::uint32_t bg, std::uint8_t style)
    {
        if (texte.isEmpty())
            return;
        // Text with the same colours and style is appended to the pending run. That keeps the page
        // small, since regles hands over punctuation one character at a time.
        if (m_ouvert && cl == m_cl && bg == m_bg && style == m_style) {
            m_texte += texte;
            return;
        }
        // The pending run has to be written out before its fields are replaced by the new one.
        vide();
        m_ouvert = true;
        m_texte = texte;
        m_cl = cl;
        m_bg = bg;
        m_style = style;
    }
    QString html()
    {
        // The last run is still pending at this point and would be missing from the result
        // otherwise.
        vide();
        return m_html;
    }

private:
    void vide()
    {
        if (!m_ouvert)
            return;
        QString style = CssColor(m_cl);
        if (m_style & stItalique)
            style += QLatin1String("font-style: italic;");
        if (m_style & stSouligne)
            style += QLatin1String("text-decoration: underline;");
        if (m_style & stGras)
            style += QLatin1String("font-weight: bold;");
        // Builds the background property by putting a prefix before CssColor's text, which
        // therefore has to start with the word "color".
        style += QLatin1String("background-") + CssColor(m_bg);
        m_html += QLatin1String("<span style=\"") + style + QLatin1String("\">") + EchappeHtml(m_texte)
            + QLatin1String("</span>");
        m_ouvert = false;
    }

    QString m_html;
    QString m_texte;
    std::uint32_t m_cl = 0;
    std::uint32_t m_bg = 0;
    std::uint8_t m_style = 0;
    bool m_ouvert = false;
};

// The text of a cell with a text colour: escaped, "£" line breaks, "µ" style markers.
QString celluleHtml(const QString &texte)
{
    // Most cells are plain words and numbers: nothing to escape or replace.
    const auto special = [](QChar c) {
        const char16_t u = c.unicode();
        return u == u'&' || u == u'<' || u == u'>' || u == u'"' || u == 0xA3 || u == 0xB5;
    };
    if (std::none_of(texte.cbegin(), texte.cend(), special))
        return texte;
    // One pass: the four characters escaped, "£" a line break, "µ0" "µ1" "µ2" opening a span
    // the next "µ" closes (left open without one); any other "µ" stays, and past 1000 markers
    // looked at every "µ" stays.
    QString t;
    t.reserve(texte.size() + 64);
    const qsizetype n = texte.size();
    int marques = 0;
    bool ouvert = false;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texte[i];
        switch (c.unicode()) {
        case u'&':
            t += QLatin1String("&amp;");
            continue;
        case u'<':
            t += QLatin1String("&lt;");
            continue;
        case u'>':
            t += QLatin1String("&gt;");
            continue;
        case u'"':
            t += QLatin1String("&quot;");
            continue;
        case 0xA3:
            t += QLatin1String("<br>");
            continue;
        case 0xB5:
            // While a span is open, the next "µ" closes it whatever follows, so spans do not nest.
            // "µ1Arrêtµ traitement" gives a struck "Arrêt" followed by plain text.
            if (ouvert) {
                t += QLatin1String("</span>");
                ouvert = false;
                continue;
            }
            if (marques < 1000 && i + 1 < n) {
                ++marques;
                const char16_t k = texte[i + 1].unicode();
                QLatin1String style;
                if (k == u'0')
                    style = QLatin1String("font-weight: bold");
                else if (k == u'1')
                    style = QLatin1String("text-decoration: line-through");
                else if (k == u'2')
                    style = QLatin1String("color: rgb(0, 0, 153); background-color: rgb(204, 204, 255)");
                if (!style.isEmpty()) {
                    t += QLatin1String("<span style=\"");
                    t += style;
                    t += QLatin1String(";\">");
                    ouvert = true;
                    // Steps over the digit of the marker, which must not show.
                    ++i;
                    continue;
                }
            } else {
                // A last "µ", or the markers' end: nothing after it is a marker.
                marques = 1000;
            }
            t += c;
            continue;
        default:
            t += c;
        }
    }
    return t;
}

} // namespace

QString EchappeHtml(const QString &texte)
{
    // The same four characters as ever: & < > "
    return texte.toHtmlEscaped();
}

// Packs each width into one character whose code is the percentage, held between 1 and 100.
// BeginTable reads back both the number of columns and their widths from the string. The letter
// "d" has code 100, so it is the same as a single column of full width.
QString LargeursColonnes(std::initializer_list<int> pourcents)
{
    QString s;
    for (int p : pourcents)
        s += QChar(char16_t(std::clamp(p, 1, 100)));
    return s;
}

// Cuts a text into lines of at most len characters, joined by "£", each cut coming just after the
// last comma that fits. With len 5, "aa, bb, cc" gives "aa,£ bb,£ cc". Every pass removes at least
// one character, so the loop ends even without a comma; a len of 0 is treated as 1.
QString scinde(QString a, std::uint8_t len)
{
    QString res;
    const int l = std::max<int>(len, 1);
    while (a.size() > l) {
        int k = -1;
        for (int i = std::min<int>(l, int(a.size())) - 1; i >= 1; --i) {
            if (a[i] == u',') {
                k = i;
                break;
            }
        }
        if (k < 0)
            k = 0; // no comma where it may cut: one character a line until the rest fits
        res += a.left(k + 1) + QChar(0xA3);
        a.remove(0, k + 1);
    }
    return res + a;
}

// Keeps the first three and the last two characters: "Rucher" gives "Rucer". Short names repeat
// letters, and different names can give the same symbol.
QString Symbolise(const QString &a)
{
    return a.left(3) + a.right(2);
}

// ==== TslHtml =================================================================================

TslHtml::TslHtml(const QString &titre)
    : Titre(titre)
{
    const std::optional<QSize> page = PageImprimante();
    // A quarter of the printer's page height, in the unit hp is counted in. Heights under 4 would
    // divide down to 0, so they fall back to 1000, as a missing printer does.
    PageHeight = page && page->height() >= 4 ? page->height() / 4 : 1000;
    Entete();
}

QString TslHtml::Text() const
{
    QString t;
    // m_longueur counts each line plus its two end characters, which is the size of the text built
    // here.
    t.reserve(m_longueur);
    for (const QString &l : m_lignes) {
        t += l;
        t += QLatin1String("\r\n");
    }
    return t;
}

namespace {
const QLatin1String kFinPage("</body>\r\n</html>\r\n");
} // namespace

// Index just past the last line of the body. Once ToHtm has closed the page, its two closing lines
// are left out.
int TslHtml::finCorps() const { return int(m_lignes.size()) - (m_ferme ? 2 : 0); }

// Gives the index of the first line of each page. The list holds at least the line after the body
// tag, then the line after each break: a body tag at 8 and a break at 40 give 9 and 41.
std::vector<int> TslHtml::Coupes() const
{
    std::vector<int> coupes{m_body + 1};
    const int dernier = finCorps();
    for (int i = m_body + 1; i < dernier; ++i)
        if (m_lignes[i] == kSaut)
            coupes.push_back(i + 1);
    return coupes;
}

QString TslHtml::Piece(const std::vector<int> &coupes, int i) const
{
    if (i < 0 || std::size_t(i) >= coupes.size())
        return QString();
    const int debut = coupes[std::size_t(i)];
    const int fin = std::size_t(i) + 1 < coupes.size() ? coupes[std::size_t(i) + 1] - 1 : std::max(debut, finCorps());
    return Extrait(debut, fin);
}

QString TslHtml::Extrait(int debut, int fin) const
{
    const QLatin1String crlf("\r\n");
    // A start inside the head is moved past the body tag, as the head is copied in front of every
    // extract anyway.
    debut = std::max(debut, m_body + 1);
    fin = std::min(fin, int(m_lignes.size()));
    // Sized first, then written once.
    qsizetype taille = kFinPage.size();
    for (int k = 0; k <= m_body && k < m_lignes.size(); ++k)
        taille += m_lignes[k].size() + 2;
    for (int k = debut; k < fin; ++k)
        taille += m_lignes[k].size() + 2;
    QString page;
    page.reserve(taille);
    for (int k = 0; k <= m_body && k < m_lignes.size(); ++k) {
        page += m_lignes[k];
        page += crlf;
    }
    for (int k = debut; k < fin; ++k) {
        page += m_lignes[k];
        page += crlf;
    }
    page += kFinPage;
    return page;
}

// Finds which piece shows a text, or -1 when none does. The search is made in the HTML lines, so a
// text with escaped characters must be given in its escaped form, and one cut by tags is not
// found.
int TslHtml::PieceContenant(const std::vector<int> &coupes, const QString &texte) const
{
    if (coupes.empty())
        return -1;
    // The head and the closing lines are in every piece.
    for (int k = 0; k <= m_body && k < m_lignes.size(); ++k)
        if (m_lignes[k].contains(texte))
            return 0;
    if (QString(kFinPage).contains(texte))
        return 0;
    const int dernier = finCorps();
    for (int k = coupes.front(); k < dernier; ++k)
        if (m_lignes[k] != kSaut && m_lignes[k].contains(texte))
            return int(std::upper_bound(coupes.cbegin(), coupes.cend(), k) - coupes.cbegin()) - 1;
    return -1;
}

QStringList TslHtml::DecoupePages() const
{
    const std::vector<int> coupes = Coupes();
    QStringList pages;
    for (int i = 0; i < int(coupes.size()); ++i)
        pages << Piece(coupes, i);
    return pages;
}

void TslHtml::ajoute(const QString &ligne)
{
    m_lignes.append(ligne);
    // The 2 stands for the line end that Text adds.
    m_longueur += int(ligne.size()) + 2;
}

void TslHtml::ajouteEnLigne(const QString &html)
{
    // Text after a block joins that block's line in the text browser (and takes its alignment),
    // where a web browser starts a new line: it gets a block of its own.
    // The pieces that follow it without a break (a list of years, notes written one after the
    // other) share that block, as they share a line in a web browser.
    if (!InTable && m_apresBloc && !html.startsWith(QLatin1String("<div"))) {
        const int derniere = int(m_lignes.size()) - 1;
        // Joining needs the shared block to be the last line and the roll-back point not to lie
        // beyond its start. Text merged into a line standing before sLen would survive a roll-back
        // meant to remove it.
        if (derniere >= 0 && derniere == m_blocEnLigne && sLen <= m_longueur - int(m_lignes[derniere].size()) - 2) {
            QString &l = m_lignes[derniere];
            l.insert(l.size() - 6, html); // before its "</div>"
            m_longueur += int(html.size());
        } else {
            ajoute(QLatin1String("<div>") + html + QLatin1String("</div>"));
            m_blocEnLigne = int(m_lignes.size()) - 1;
        }
    } else {
        ajoute(html);
    }
    // From the first closed block on, later text outside tables needs blocks of its own; the flag
    // is lowered again only by Entete.
    if (!InTable && html.endsWith(QLatin1String("</div>")))
        m_apresBloc = true;
}

// Inserts a line in the middle of the text and keeps what refers to later places right: the index
// of the shared block, the total length and sLen. A plain insertion into m_lignes would leave
// EndTable cutting at the wrong spot.
void TslHtml::insere(int index, const QString &ligne)
{
    int avant = 0;
    for (int i = 0; i < index && i < m_lignes.size(); ++i)
        avant += int(m_lignes[i].size()) + 2;
    m_lignes.insert(index, ligne);
    if (m_blocEnLigne >= index)
        ++m_blocEnLigne;
    const int n = int(ligne.size()) + 2;
    m_longueur += n;
    // The roll-back point moves with the text it stands after.
    if (sLen > avant)
        sLen += n;
}

// Shortens the text to the given length, counted as in Text. With lines of 4 and 6 characters,
// which end at 6 and 14, a length of 6 keeps the first line whole; a length of 10 also keeps 4
// characters of the second, and the recorded length is then 12 with its line end.
void TslHtml::coupeA(int longueur)
{
    int cumul = 0;
    int i = 0;
    for (; i < m_lignes.size(); ++i) {
        const int n = int(m_lignes[i].size()) + 2;
        if (cumul + n > longueur)
            break;
        cumul += n;
    }
    if (i < m_lignes.size() && longueur > cumul) {
        // A point set by a caller inside a line keeps that line's beginning.
        m_lignes[i] = m_lignes[i].left(longueur - cumul);
        cumul += int(m_lignes[i].size()) + 2;
        ++i;
    }
    m_lignes.resize(i);
    m_longueur = cumul;
    // What follows a roll-back starts a line of its own.
    m_blocEnLigne = -1;
}

// Starts an empty page and puts the height, page number, roll-back point and remembered colouring
// back to their beginning. m_body is noted just before the body tag is added, so it is that tag's
// index.
void TslHtml::Entete()
{
    m_lignes.clear();
    m_longueur = 0;
    ajoute(QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//FR\" \"http://www.w3.org/TR/html4/strict.dtd\">"));
    ajoute(QStringLiteral("<html>"));
    ajoute(QStringLiteral("<head>"));
    ajoute(QStringLiteral("\t<meta content=\"text/html; charset=ISO-8859-1\""));
    ajoute(QStringLiteral("\thttp-equiv=\"content-type\">"));
    ajoute(QStringLiteral("\t<title>") + EchappeHtml(Titre) + QStringLiteral("</title>"));
    ajoute(QStringLiteral("\t<style type=\"text/css\">.break (pagebreak-before: always)</style>"));
    ajoute(QStringLiteral("</head>"));
    m_body = int(m_lignes.size());
    ajoute(QStringLiteral("<body>"));
    m_ferme = false;
    m_apresBloc = false;
    m_blocEnLigne = -1;
    m_coloree.valide = false;
    hp = 0;
    nPage = 1;
    sLen = m_longueur;
    InTable = false;
}

void TslHtml::Nl(std::uint8_t n)
{
    if (n == 0)
        return;
    ajoute(QString());
    for (int i = 0; i < n; ++i)
        ajoute(QStringLiteral("<br>"));
    // Blank lines use up page height too, but do not cut the page themselves; that is left to the
    // callers' next check.
    hp += HauteurSaut * n;
}

// Returns the opening tags for a style and leaves the matching closing tags in EndStyl, so a
// caller must use EndStyl before asking for another style. The last 16 styles composed are
// remembered, the oldest leaving first. InTable is part of the key because the same style gives a
// cell inside a table and a block outside.
QString TslHtml::ouvreStyle(TColor pc, TColor fc, const QString &st)
{
    for (const TStyleOuvert &o : m_styles)
        if (o.pc == pc && o.fc == fc && o.enTable == InTable && o.st == st) {
            EndStyl = o.fin;
            return o.ouvre;
        }
    const QString ouvre = composeStyle(pc, fc, st);
    if (m_styles.size() >= 16)
        m_styles.erase(m_styles.begin());
    m_styles.push_back({pc, fc, st, InTable, ouvre, EndStyl});
    return ouvre;
}

// Turns style letters into tags. When several alignments are given the last one wins, so "lic+1"
// is centred, italic and one size larger. A colour of 0 means no colour. Outside a table "c+2"
// opens a block and then a font tag, with a span between them if there is a colour or text style.
QString TslHtml::composeStyle(TColor pc, TColor fc, const QString &st)
{
    QString style;
    style.reserve(128);
    if (fc > 0) {
        style += QLatin1String("background-");
        ajouteCouleur(style, fc);
    }
    if (pc > 0)
        ajouteCouleur(style, pc);
    QLatin1String align;
    QStringView taille;
    for (int i = 0; i < st.size(); ++i) {
        switch (st[i].unicode()) {
        case 'b':
            style += QLatin1String("text-decoration: line-through;");
            break;
        case 'g':
            style += QLatin1String("font-weight: bold;");
            break;
        case 'i':
            style += QLatin1String("font-style: italic;");
            break;
        case 's':
            style += QLatin1String("text-decoration: underline;");
            break;
        case 'c':
            align = QLatin1String("center");
            break;
        case 'l':
            align = QLatin1String("left");
            break;
        case 'r':
            align = QLatin1String("right");
            break;
        case '+':
        case '-':
            // Takes the sign and the digit after it; the loop then meets the digit again and
            // ignores it.
            taille = QStringView(st).mid(i, 2);
            break;
        default:
            break;
        }
    }
    QString ouvre;
    ouvre.reserve(style.size() + 64);
    EndStyl.clear();
    if (InTable) {
        // Every cell is a table cell, aligned by itself (the table's alignment does not reach
        // the cells here); header cells carry the column widths.
        ouvre += QLatin1String("<td align=\"");
        ouvre += align.isEmpty() ? QLatin1String("center") : align;
        ouvre += u'"';
        if (!style.isEmpty()) {
            ouvre += QLatin1String(" style=\"");
            ouvre += style;
            ouvre += QLatin1String(" \"");
        }
        ouvre += u'>';
        EndStyl = QStringLiteral("</td>");
    } else {
        if (!align.isEmpty()) {
            ouvre += QLatin1String("<div style=\"text-align: ");
            ouvre += align;
            ouvre += QLatin1String(";\">");
            EndStyl = QStringLiteral("</div>");
        }
        if (!style.isEmpty()) {
            ouvre += QLatin1String("<span style=\"");
            ouvre += style;
            ouvre += QLatin1String(" \">");
            // Each closing tag goes in front of those already there, so that tags close in the
            // reverse order of their opening.
            EndStyl.prepend(QStringLiteral("</span>"));
        }
    }
    if (!taille.isEmpty()) {
        ouvre += QLatin1String("<font size=\"");
        ouvre += taille;
        ouvre += QLatin1String("\">");
        EndStyl.prepend(QStringLiteral("</font>"));
    }
    return ouvre;
}

void TslHtml::ecritLigneHtml(const QString &html, TColor pc, TColor fc, const QString &st, std::uint8_t Tab)
{
    QString a = html;
    // An indent of 1 writes two fixed blanks, an indent of 0 none.
    if (Tab > 0)
        a.prepend(kNbsp.repeated(Tab + 1));
    // Kept as a statement of its own because it sets EndStyl, which the next line reads.
    const QString ouvre = ouvreStyle(pc, fc, st);
    ajouteEnLigne(ouvre + a + EndStyl);
}

void TslHtml::AdStr(const QString &a, TColor pc, TColor fc, const QString &st, std::uint8_t Tab)
{
    // Without any colour the text goes to the colouriser, and st and Tab are not used. With one it
    // is escaped first, and only then does "_" become a fixed blank, whose "&" must not be
    // escaped.
    if (pc <= 0 && fc <= 0) {
        Colorise(a);
        return;
    }
    QString html = EchappeHtml(a);
    html.replace(u'_', kNbsp);
    ecritLigneHtml(html, pc, fc, st, Tab);
}

void TslHtml::AdLine(const QString &a, TColor pc, TColor fc, const QString &st, std::uint8_t Tab)
{
    AdStr(a, pc, fc, st, Tab);
    Nl(1);
    // Nl has already counted the line break; this adds the height of the text, doubled for an
    // enlarged font.
    hp += st.contains(u'+') ? 2 * HauteurSaut : HauteurSaut;
    if (hp > PageHeight)
        NewPage(0);
}

// An empty title writes nothing but nlSauf line breaks. Otherwise nlAvant and nlApres breaks
// surround it, the latter after a possible page cut.
void TslHtml::AdTitre(const QString &a, std::uint8_t nlAvant, std::uint8_t nlApres, std::uint8_t nlSauf)
{
    if (a.isEmpty()) {
        Nl(nlSauf);
        return;
    }
    Nl(nlAvant);
    QString html = EchappeHtml(a);
    html.replace(u'_', kNbsp);
    ecritLigneHtml(kNbsp + html + kNbsp, RgbCouleur(0, 128, 0), RgbCouleur(249, 194, 6), QStringLiteral("c+2"), 0);
    Nl(1);
    hp += 2 * HauteurSaut;
    if (hp > PageHeight)
        NewPage(0);
    Nl(nlApres);
}

// Starts a page when Pages is set and the current one is filled beyond Seuil100 percent. At height
// 300 of 1000 a threshold of 40 keeps the page and 0 cuts it. The percentage is a whole number, so
// less than one percent never cuts.
void TslHtml::NewPage(std::uint8_t Seuil100)
{
    if (!Pages || PageHeight <= 0 || hp * 100 / PageHeight <= Seuil100)
        return;
    ajoute(kSaut);
    // Page 1 gets its number only now, so that a one-page report has none; what was written
    // before it follows a block from now on, as the rest of the page does.
    if (nPage == 1 && m_body >= 0)
        insere(m_body + 1, kNumeroPage + QStringLiteral("1") + kCompte + QStringLiteral("</div>"));
    ++nPage;
    ajoute(QStringLiteral("<A NAME=\"Pge%1\"></A>").arg(nPage));
    ajoute(kNumeroPage + QString::number(nPage) + kCompte + QStringLiteral("</div>"));
    // The page number was added without ajouteEnLigne, so the flag it would have raised is set
    // here.
    m_apresBloc = true;
    hp = 0;
}

void TslHtml::BeginTable(const QString &Nam, const QString &Larg, const QString &coul, QChar bord)
{
    // An empty name or width string keeps the previous one. adRow depends on this to reopen a
    // table on a new page without losing its name, widths or saved header.
    if (!Nam.isEmpty())
        TabNam = Nam;
    if (!Larg.isEmpty()) {
        Lrg = Larg;
        // Widths that add up to more than the page are left to the browser.
        int somme = 0;
        // Widths 33, 33 and 34 make 100 and are kept; 10 with four times 30 makes 130, and the
        // header cells then get none.
        for (const QChar c : Larg)
            somme += c.unicode();
        m_pourcents.clear();
        if (somme <= 100) {
            for (const QChar c : Larg)
                m_pourcents.push_back(int(c.unicode()));
        }
        Cels.assign(size_t(Larg.size()), TCel{});
        // The next row written is taken as the header.
        Titr = true;
        // A band of one full-width cell marks the point EndTable goes back to. For other tables
        // sLen stays as it was, so an empty table takes away whatever has been written since.
        if (Larg == QLatin1String("d"))
            sLen = m_longueur;
    }
    RowFound = false;
    RowNum = 0;
    idCel = 0;
    hp += 2;
    InTable = true;
    const QChar b = bord.isDigit() ? bord : QChar(u'0');
    ajoute(QLatin1String("<table bgcolor=\"#") + couleurTable(coul)
           + QLatin1String("\" width=\"650\" style=\"text-align: center; width: 650px; height: 25px;\" border=\"") + b
           + QLatin1String("\" cellpadding=\"2\" cellspacing=\"2\">"));
    ajoute(QStringLiteral("<tbody>"));
}

// Fills a waiting cell; nothing is written before adRow. A number of 255 means the next cell in
// turn, and a number beyond the columns is ignored. An empty text becomes "-", while a colour of 0
// or an empty style leaves what the cell already has.
void TslHtml::SetCel(const QString &tx, TColor pc, TColor fc, const QString &st, std::uint8_t n)
{
    if (n == 255)
        n = idCel++;
    if (n >= Cels.size())
        return;
    TCel &c = Cels[n];
    c.Texte = tx.isEmpty() ? QStringLiteral("-") : tx;
    if (pc > 0)
        c.fcl = pc;
    if (fc > 0)
        c.bcl = fc;
    if (!st.isEmpty())
        c.styl = st;
}

void TslHtml::FixRow(const QString &tx, TColor pc, TColor fc, const QString &st)
{
    // The cells are separated by "²".
    const QStringList pieces = tx.split(QChar(0xB2));
    for (int i = 0; i < pieces.size() && i < 255; ++i)
        SetCel(pieces[i], pc, fc, st, std::uint8_t(i));
    adRow();
}

void TslHtml::fermeTable()
{
    InTable = false;
    ajoute(QStringLiteral("</tbody>"));
    ajoute(QStringLiteral("</table>"));
    hp += 2;
}

void TslHtml::adRow()
{
    m_entete = Titr;
    if (Titr) {
        // A copy of the header is kept because ecritRang empties the cells it writes, and the
        // header is needed again after a page cut.
        sCels = Cels;
        Titr = false;
    }
    if (Pages && hp > PageHeight && RowNum >= NumColBreak) {
        // The table goes on on the next page under its name and its header row. It is closed
        // as it is: a cut never rolls back what was written.
        fermeTable();
        NewPage(0);
        hp = 0;
        AdLine(TabNam + QStringLiteral(" : Suite"), 0, 0, QString(), 0);
        // The row waiting to be written is set aside while the header is repeated through the same
        // cells, then put back.
        TCels attente = std::move(Cels);
        const bool entete = m_entete;
        BeginTable(QString(), QString(), QStringLiteral("FDF0BB"), u'2');
        Cels = sCels;
        m_entete = true;
        ecritRang();
        Cels = std::move(attente);
        m_entete = entete;
    }
    ecritRang();
}

// Writes the waiting cells as one row and empties them. A cell that was never set writes nothing.
// One with a text colour has its "µ" markers turned into styles; one without is coloured by
// regles, each "£" line on its own.
void TslHtml::ecritRang()
{
    ajoute(QStringLiteral("\t<tr>"));
    int lignes = 1;
    for (size_t i = 0; i < Cels.size(); ++i) {
        TCel &c = Cels[i];
        if (c.Texte.isEmpty())
            continue;
        QString t = c.Texte;
        if (t.trimmed().isEmpty())
            t = QStringLiteral("-");
        // The tallest cell sets the row's height: two "£" make three lines, counted as 28 * 3 + 6
        // = 90.
        lignes = std::max(lignes, 1 + int(t.count(QChar(0xA3))));
        QString ouvre = ouvreStyle(c.fcl, c.bcl, c.styl);
        // The position 3 is just behind "<td", with which composeStyle starts every tag inside a
        // table.
        if (m_entete && i < m_pourcents.size())
            ouvre.insert(3, QStringLiteral(" width=\"%1%\"").arg(m_pourcents[i]));
        if (c.fcl > 0) {
            ajoute(ouvre + celluleHtml(t) + EndStyl);
        } else {
            const QString fin = EndStyl;
            ajoute(ouvre);
            const QStringList morceaux = t.trimmed().split(QChar(0xA3));
            QStringList html;
            for (const QString &m : morceaux)
                html << regles(m, 0, int(m.size()));
            ajoute(html.join(QLatin1String("<br>")));
            ajoute(fin);
        }
        c = TCel{};
    }
    ajoute(QStringLiteral("\t</tr>"));
    // Lrg still holds the widths during the first row, so a header of two columns or more does not
    // count as content; from the second row on it is empty and RowFound is set.
    if (Lrg.size() < 2)
        RowFound = true;
    Lrg.clear();
    hp += 28 * lignes + 6;
    ++RowNum;
    idCel = 0;
}

// Closes the table, or, if it got no row beyond its header, cuts the text back to sLen and writes
// a line saying there is nothing. retireLigne is called before that cut, and only in that case. A
// table without a name disappears without a word.
void TslHtml::EndTable(const std::function<void()> &retireLigne)
{
    if (RowFound) {
        fermeTable();
        return;
    }
    // Lowered before the message is written, which would otherwise come out as a table cell.
    InTable = false;
    if (retireLigne)
        retireLigne();
    coupeA(sLen);
    if (TabNam.isEmpty())
        return;
    QString nom = TabNam;
    // The name now stands inside a sentence: the table Rucher "X" gives: Rien pour le rucher "X".
    if (nom[0] >= u'A' && nom[0] <= u'Z')
        nom[0] = nom[0].toLower();
    const QString ligne = RienPourLe ? QString(QStringLiteral("Rien pour le ") + nom)
                                     : QString(QStringLiteral("Pas de \"") + nom + u'"');
    AdStr(ligne, RgbCouleur(255, 0, 0), 0, QStringLiteral("i-1"), 0);
    // It stands in place of a table: a line of its own.
    m_blocEnLigne = -1;
}

// Replaces the first occurrence in line i, both texts being escaped as they are in the page; an
// index outside the page or a text not found changes nothing. The length and a roll-back point
// lying beyond the line's start move by the difference.
void TslHtml::RemplaceDansLigne(int i, const QString &de, const QString &par)
{
    if (i < 0 || i >= m_lignes.size())
        return;
    QString &l = m_lignes[i];
    const qsizetype p = l.indexOf(EchappeHtml(de));
    if (p < 0)
        return;
    int avant = 0;
    for (int k = 0; k < i; ++k)
        avant += int(m_lignes[k].size()) + 2;
    const int taille = int(l.size());
    l.replace(p, EchappeHtml(de).size(), EchappeHtml(par));
    const int d = int(l.size()) - taille;
    m_longueur += d;
    if (sLen > avant)
        sLen += d;
}

// This is not the line kSaut, so Coupes does not cut here, and hp and the page number go on
// unchanged.
void TslHtml::SautDePage() { ajoute(QStringLiteral("<p style=\"page-break-before: always\">")); }

// With three pages, "- Page 1/_?" becomes "- Page 1/3 -". The placeholder is used up by this, so
// it has to run after the last page is begun. A report of one page has no such line and stays as
// it is.
void TslHtml::SetPagesNum()
{
    const QString total = QLatin1Char('/') + QString::number(nPage) + QStringLiteral(" -");
    for (QString &l : m_lignes) {
        if (l.startsWith(kNumeroPage) && l.contains(kCompte)) {
            const int avant = int(l.size());
            l.replace(kCompte, total);
            m_longueur += int(l.size()) - avant;
        }
    }
}

void TslHtml::PlaceTarget(const QString &a)
{
    ajoute(QLatin1String("<A NAME=\"") + EchappeHtml(Symbolise(a)) + QLatin1String("\"></A>"));
}

// Writes one byte per character. A character that CharToAnsi turns into "?" without being one is
// written as a numeric reference instead, so that the browser can still show it. A failed write is
// reported to the user and gives false.
bool EcritPageHtml(const QString &chemin, const QString &texte)
{
    QByteArray octets;
    octets.reserve(texte.size());
    for (const QChar c : texte) {
        const char b = CharToAnsi(c);
        if (b == '?' && c != u'?')
            octets += "&#" + QByteArray::number(c.unicode()) + ';';
        else
            octets += b;
    }
    QString raison;
    if (!WriteWholeFile(chemin, octets, &raison)) {
        ErreurEcriture(chemin, raison);
        return false;
    }
    return true;
}

bool TslHtml::ToHtm(const QString &nf, bool ouvrir)
{
    // The closing lines are added once, even when the page is saved several times; finCorps relies
    // on the flag to leave them out.
    if (!m_ferme) {
        ajoute(QStringLiteral("</body>"));
        ajoute(QStringLiteral("</html>"));
        m_ferme = true;
    }
    // Without a name the page goes to Temp.htm and is opened in any case. A name without a dot
    // gets the extension.
    QString nom = nf.isEmpty() ? QStringLiteral("Temp.htm") : nf;
    if (!nom.contains(u'.'))
        nom += QStringLiteral(".htm");
    const QString chemin = DossierDesPages() + nom;
    // A name that does not pass the check is reported and nothing is written.
    if (!NomDeFichierSur(nom)) {
        ErreurEcriture(chemin);
        return false;
    }
    if (!EcritPageHtml(chemin, Text()))
        return false;
    if (nf.isEmpty() || ouvrir)
        OuvreOuDit(chemin);
    return true;
}

// ==== The colouriser ==========================================================================

QString TslHtml::regles(const QString &s, int p, int pf)
{
    Runs r;
    while (p < pf) {
        const QChar c = s[p];
        if (c >= u'A' && c <= u'Z') {
            int q = p + 1;
            while (q < pf && estChiffre(s[q]))
                ++q;
            const bool fin = q >= pf || s[q] == u' ' || s[q] == u',' || s[q] == u'.' || s[q] == u':';
            // A hive name is one capital and at least one digit, ended by a blank, some
            // punctuation or the end: "R12," matches, "R12b" does not.
            if (q - p >= 2 && fin) {
                const QString nom = s.mid(p, q - p);
                const std::uint32_t fond = OB ? OB->FindColor(nom) : kArgent;
                r.ajoute(nom, ContrastTextColor(fond), fond, stGras);
                p = q;
                continue;
            }
        }
        // A slash one or two places further on marks a date, so "5/04" and "12/04/20" are each
        // taken whole.
        if ((p + 1 < pf && s[p + 1] == u'/') || (p + 2 < pf && s[p + 2] == u'/')) {
            int q = p + 1;
            while (q < pf && (estChiffre(s[q]) || s[q] == u'/'))
                ++q;
            r.ajoute(s.mid(p, q - p), kBleu, kFondDate, stGras);
            p = q;
            continue;
        }
        auto jusqua = [&](QChar fermant, std::uint32_t cl, std::uint8_t style, bool &ouvert) {
            // The search starts after the opening character, since a quote would otherwise close
            // itself. A closing character beyond pf does not count; the text then runs to pf and
            // the mode stays open.
            int q = int(s.indexOf(fermant, p + 1));
            if (q >= pf)
                q = -1;
            const int stop = q < 0 ? pf : q + 1;
            r.ajoute(s.mid(p, stop - p), cl, kBlanc, style);
            ouvert = q < 0;
            p = stop;
        };
        if (c == u'"') {
            jusqua(u'"', kGuillemets, stGras, ModeChaine);
        } else if (c == u'{') {
            jusqua(u'}', kPourpre, stItalique, ModeCom);
        } else if (c == u'(') {
            jusqua(u')', kParentheses, stItalique, ModePar);
        } else if (c == u'$') {
            int q = p + 1;
            while (q < pf && estHexa(s[q]))
                ++q;
            const QString code = s.mid(p, q - p);
            // "$" and six digits are shown as a patch of that colour, text and background being
            // the same: "$0000FF" gives a red one. Other lengths are written in red as ordinary
            // text.
            if (code.size() == 7) {
                const std::uint32_t v = std::uint32_t(code.mid(1).toUInt(nullptr, 16));
                r.ajoute(code, v, v, 0);
            } else {
                r.ajoute(code, kRouge, kBlanc, 0);
            }
            p = q;
        } else if (estChiffre(c)) {
            int q = p + 1;
            while (q < pf && estChiffre(s[q]))
                ++q;
            r.ajoute(s.mid(p, q - p), kRouge, kBlanc, stGras);
            p = q;
        } else if (estLettre(c) || c == u'_') {
            int q = p + 1;
            while (q < pf && (estLettre(s[q]) || s[q] == u'_'))
                ++q;
            const QString mot = s.mid(p, q - p);
            std::uint32_t cl = kMarine;
            if (kAbreviations.contains(QLatin1Char(' ') + mot + QLatin1Char(' '))) {
                cl = kAbrev;
            } else {
                QString cle = mot.toLower();
                // Takes off a plural: "Ruches" is looked up as "ruche".
                if (cle.endsWith(u's'))
                    cle.chop(1);
                if (kMotsCles.contains(QLatin1Char(' ') + cle + QLatin1Char(' ')))
                    cl = kMotCle;
            }
            r.ajoute(mot, cl, kBlanc, 0);
            p = q;
        } else {
            r.ajoute(QString(c), kMarine, kBlanc, 0);
            ++p;
        }
    }
    return r.html();
}

// Colours one line and adds it to the page, reusing the previous result if the text, the box and
// the open modes are all the same. Colouring also changes the modes, so the ones it ended with are
// stored and put back on reuse; without that the next line would start in the wrong state.
void TslHtml::Colorise(const QString &a)
{
    if (a.isEmpty())
        return;
    const std::array<bool, 3> modes{ModeChaine, ModeCom, ModePar};
    TDerniereColoree &d = m_coloree;
    if (!d.valide || d.texte != a || d.ob != OB || d.modes != modes) {
        d.texte = a;
        d.ob = OB;
        d.modes = modes;
        d.html = coloriseHtml(a);
        d.modesApres = {ModeChaine, ModeCom, ModePar};
        d.valide = true;
    }
    ModeChaine = d.modesApres[0];
    ModeCom = d.modesApres[1];
    ModePar = d.modesApres[2];
    ajouteEnLigne(d.html);
}

// Colours a whole line, which must not be empty since its first character is read. What an earlier
// line left open is finished first, and p then stands where the normal rules take over.
QString TslHtml::coloriseHtml(const QString &a)
{
    const int pf = int(a.size());
    int p = 0;
    Runs suite;
    // A quoted text or comment left open on the line before goes on from this line's start.
    auto continue_ = [&](QChar fermant, std::uint32_t cl, std::uint8_t style, bool &ouvert) {
        int q = int(a.indexOf(fermant, p + 1));
        const int stop = q < 0 ? pf : q + 1;
        suite.ajoute(a.mid(p, stop - p), cl, kBlanc, style);
        ouvert = q < 0;
        p = stop;
    };
    if (ModeChaine)
        continue_(u'"', kGuillemets, stGras, ModeChaine);
    if (ModeCom && p < pf)
        continue_(u'}', kPourpre, stItalique, ModeCom);

    std::uint32_t cl = 0;
    std::uint8_t style = 0;
    // The first character can choose the look of the whole line: "*" gives bold purple italics and
    // ":" bold underlined text.
    switch (a[0].unicode()) {
    case '*':
        cl = kPourpre;
        style = stGras | stItalique;
        break;
    case ',':
        cl = kAbrev;
        style = stGras;
        break;
    case '.':
        cl = kRouge;
        style = stGras;
        break;
    case ':':
        cl = kMotCle;
        style = stGras | stSouligne;
        break;
    case ';':
        cl = kOrange;
        style = stGras;
        break;
    default:
        break;
    }
    if (style) {
        // The whole line in one style; its first character stays in the text, unseen. What a
        // continuation took is part of that line, so it is not written twice.
        Runs r;
        r.ajoute(a.left(1), kBlanc, kBlanc, 0);
        r.ajoute(a.mid(1, 255), cl, kBlanc, style);
        return r.html();
    }
    QString html = suite.html();
    if (a[0] == u'\t') {
        // The tab itself is skipped, unless a continued text has already taken it.
        if (p == 0)
            p = 1;
        html += kNbsp.repeated(9) + QStringLiteral("<big><big>") + regles(a, p, pf) + QStringLiteral("</big></big>");
    } else {
        html += regles(a, p, pf);
    }
    return html;
}
