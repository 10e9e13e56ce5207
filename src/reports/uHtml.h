#pragma once
// The HTML writer of the printable reports: one page built in memory line by line, with its
// head, styled lines and section titles, tables whose header row comes back after a page break,
// page breaks and page numbers from an estimate of the height written, and the roll-back of a
// table that received no data row. Lines written without colours go through the note
// colouriser (hive names, dates, numbers, quotes, comments, colour codes, keywords).
//
// Texts given to the writer are plain text, never HTML: the writer escapes them, then applies
// its own markers:
//   - in a line (AdStr, AdLine): "_" is a non-breaking blank;
//   - in a cell (SetCel, FixRow): "²" separates the cells given to FixRow, "£" breaks the line,
//     "µ0" ... "µ" is bold, "µ1" ... "µ" struck through, "µ2" ... "µ" dark blue on lavender.
// The page count of "- Page n/_? -" is filled in by SetPagesNum once the page is complete.
//
// Colours are stored values, $BBGGRR (red in the low byte); 0 or below means none.
//
// A report: TslHtml w(title); set Pages; write lines, titles and tables; w.SetPagesNum();
// then show w.Text() or call w.ToHtm().
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

class TOBox;

using TColor = std::int32_t;

// The stored value of rgb(r, g, b).
constexpr TColor RgbCouleur(int r, int g, int b)
{
    return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}

// Colours the reports write with.
namespace CouleursRapport {
inline constexpr TColor kBleu = RgbCouleur(0, 0, 255);
inline constexpr TColor kVert = RgbCouleur(0, 128, 0);
inline constexpr TColor kPourpre = RgbCouleur(128, 0, 128);
inline constexpr TColor kMarine = RgbCouleur(0, 0, 128);
inline constexpr TColor kRouge = RgbCouleur(255, 0, 0);
inline constexpr TColor kBlanc = RgbCouleur(255, 255, 255);
inline constexpr TColor kGrisBande = RgbCouleur(238, 238, 238);
inline constexpr TColor kGris = RgbCouleur(204, 204, 204);
// 0 means "no colour" to the writer: black is written one step off.
inline constexpr TColor kQuasiNoir = RgbCouleur(1, 0, 0);
} // namespace CouleursRapport

// One cell of the row being filled.
struct TCel {
    QString Texte; // plain text with the cell markers; empty = never filled
    TColor bcl = 0; // background
    TColor fcl = 0; // text colour; a cell without one goes through the colouriser
    QString styl;   // style letters
};
using TCels = std::vector<TCel>;

// Column widths in percent, one character a column (its code is the width): the form BeginTable
// takes. "d" alone is one column at full width, the title band of a section.
QString LargeursColonnes(std::initializer_list<int> pourcents);

class TslHtml {
public:
    // An empty page titled titre (its head written): Pages on, NumColBreak 2, PageHeight from
    // the printer (its page height in pixels / 4), 1000 without one.
    explicit TslHtml(const QString &titre);

    // ---- what callers set and read
    bool RowFound = false;   // the current table received a data row
    bool Pages = true;       // insert page breaks and page numbers
    std::uint8_t idCel = 0;  // next cell filled by SetCel with index 255
    std::uint8_t NumColBreak = 2; // a table is cut by a page break only once it holds this many rows
    int nPage = 1;           // current page, from 1
    int hp = 0;              // height used on the current page, in height units
    int PageHeight = 1000;   // height of a page, in the same units
    int sLen = 0;            // roll-back point (characters of Text()); starts after the head
    QString TitreTab;        // a table title kept for the callers
    // The apiary whose hive colours the colouriser uses, set by the report for the apiary whose
    // lines it writes; nullptr: no hive colours (silver).
    const TOBox *OB = nullptr;
    bool RienPourLe = false; // an empty table says "Rien pour le …" (the wintering report)
                             // rather than "Pas de "…""

    // Height units: 20 a line break, 20 more a line (40 when its style holds "+"), 28 a text
    // line of a table row plus 6 a row, 2 when a table opens and 2 when it closes.
    static constexpr int HauteurSaut = 20;

    // ---- the page
    const QStringList &Lignes() const { return m_lignes; }
    // Every line followed by CR LF.
    QString Text() const;
    // Length of Text() in characters.
    int Longueur() const { return m_longueur; }
    // The report cut at its page breaks, each piece a page of its own (the head, its lines, the
    // closing lines) without the break; the whole report as one piece when it has none. A viewer
    // lays out only the piece it shows.
    QStringList DecoupePages() const;
    // The same cut without writing the pieces out (a register is tens of megabytes): the first
    // line of each piece after the head. A piece is then written when it is shown, from the
    // page as it is then.
    std::vector<int> Coupes() const;
    // Piece i of the cut, as DecoupePages gives it.
    QString Piece(const std::vector<int> &coupes, int i) const;
    // The lines debut to fin (excluded) of the body as a page of their own: the head, those
    // lines, the closing lines. A page that grows is shown so, a part at a time.
    QString Extrait(int debut, int fin) const;
    // The first line of the body.
    int DebutCorps() const { return m_body + 1; }
    // The first piece of the cut whose text holds texte; -1 for none.
    int PieceContenant(const std::vector<int> &coupes, const QString &texte) const;

    // Starts the page again: its nine head lines only; hp 0, page 1.
    void Entete();
    // n line breaks (nothing for 0).
    void Nl(std::uint8_t n);
    // One line of text with text colour pc, background fc and style letters st (b struck, g
    // bold, i italic, s underlined, c/l/r alignment, "+2"/"-1" font size), after Tab + 1
    // non-breaking blanks when Tab > 0. Without either colour the colouriser writes it.
    void AdStr(const QString &a, TColor pc, TColor fc, const QString &st, std::uint8_t Tab = 0);
    // AdStr, a line break, the height, and a page break when the page is full.
    void AdLine(const QString &a, TColor pc, TColor fc, const QString &st, std::uint8_t Tab = 0);
    // A section title (green on gold, centred, larger) with line breaks before and after;
    // an empty a writes only nlSauf line breaks.
    void AdTitre(const QString &a, std::uint8_t nlAvant, std::uint8_t nlApres, std::uint8_t nlSauf);
    // A page break when Pages is set and more than Seuil100 % of the page is used.
    void NewPage(std::uint8_t Seuil100);
    // Opens a table named Nam with the widths Larg (see LargeursColonnes), background coul
    // (hexadecimal RRGGBB) and border bord; an empty Nam or Larg keeps the previous one.
    void BeginTable(const QString &Nam, const QString &Larg, const QString &coul, QChar bord);
    // Fills cell n of the current row (255: the next cell). An empty text shows "-"; the
    // colours and letters are kept only when given.
    void SetCel(const QString &tx, TColor pc, TColor fc, const QString &st, std::uint8_t n = 255);
    // One cell per "²"-separated piece of tx, then the row is written.
    void FixRow(const QString &tx, TColor pc, TColor fc, const QString &st);
    // Writes the current row (the first row of a table is its header, repeated after a page
    // break inside the table).
    void adRow();
    // Closes the table, or, when it received no data row, cuts the page back to sLen (the
    // table and the title band begun before it go) and writes the empty-table line.
    // retireLigne, when given, is told of a roll-back (a caller's pane drops its last line).
    void EndTable(const std::function<void()> &retireLigne = {});
    // Every page count placeholder gets the number of pages.
    void SetPagesNum();
    // Closes the page and writes it, Windows-1252 with CR LF, as DossierDonnees + nf (".htm"
    // added to a name without "."), opened in the browser when ouvrir; an empty nf writes
    // "Temp.htm" and opens it. False (after the write-failure message) when not written, or
    // when nf is no plain file name.
    bool ToHtm(const QString &nf, bool ouvrir);
    // Replaces the first de of line i (as the page holds it, escaped) by par, escaped.
    void RemplaceDansLigne(int i, const QString &de, const QString &par);
    // A page break of the caller's own, whatever Pages says.
    void SautDePage();
    // The anchor of a: "<A NAME="…"></A>" with Symbolise(a).
    void PlaceTarget(const QString &a);

private:
    void ajoute(const QString &ligne);
    void ajouteEnLigne(const QString &html);
    void insere(int index, const QString &ligne);
    QString ouvreStyle(TColor pc, TColor fc, const QString &st);
    void ecritLigneHtml(const QString &html, TColor pc, TColor fc, const QString &st, std::uint8_t Tab);
    void ecritRang();
    void fermeTable();
    void coupeA(int longueur);
    // The lines the pieces of a cut take from: from the head's end to before the closing ones.
    int finCorps() const;
    // The colouriser.
    void Colorise(const QString &a);
    QString coloriseHtml(const QString &a);
    QString regles(const QString &a, int p, int pf);

    QStringList m_lignes;
    int m_longueur = 0;
    int m_body = -1; // line of "<body>"
    bool m_ferme = false; // the closing lines are written
    bool m_apresBloc = false; // a block (an aligned line, a page number) was written
    int m_blocEnLigne = -1;   // the last line, when it is a block of text pieces still open to more
    QString Titre;
    QString TabNam;
    QString Lrg;
    std::vector<int> m_pourcents; // widths of the current table's header cells
    QString EndStyl;
    // The styles opened lately: a report writes the same few thousands of times.
    struct TStyleOuvert {
        TColor pc, fc;
        QString st;
        bool enTable;
        QString ouvre, fin;
    };
    std::vector<TStyleOuvert> m_styles;
    QString composeStyle(TColor pc, TColor fc, const QString &st);
    TCels Cels;
    TCels sCels;
    bool Titr = false;
    bool InTable = false;
    bool m_entete = false; // the row being written is a header
    int RowNum = 0;
    // colouriser states carried from line to line
    bool ModeCom = false;
    bool ModeChaine = false;
    bool ModePar = false;
    // The last line coloured in this build (Entete forgets it), with what it depended on and
    // what it left: a table cut by page breaks writes its "… : Suite" line on every page.
    struct TDerniereColoree {
        QString texte, html;
        const TOBox *ob = nullptr;
        std::array<bool, 3> modes{}, modesApres{};
        bool valide = false;
    } m_coloree;
};

// A comma-separated list broken into cell lines ("£") of at most len characters, each
// piece keeping its comma.
QString scinde(QString a, std::uint8_t len);
// The first three characters of a followed by its last two.
QString Symbolise(const QString &a);
// Writes a page's text to chemin, Windows-1252 (characters it lacks as character references),
// atomically; False after the write-failure message.
bool EcritPageHtml(const QString &chemin, const QString &texte);
// Text with & < > " written as entities.
QString EchappeHtml(const QString &texte);
