#pragma once
// TkwRe: the program's text pane. Filled line by line, each line coloured from its own text
// (kwRichScan.h); light and dark schemes; exports to the clipboard, an RTF file opened with the
// desktop's default application, an HTML file and the printer.
#include "kwRichScan.h"

#include <QtCore/QStringList>
#include <QtGui/QTextLayout>
#include <QtWidgets/QTextEdit>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QPrinter;
class QTextCursor;
class QTextDocument;
class QTimer;
class TMiseEnPageDifferee;
class TOBox;

class TkwRe : public QTextEdit {
    Q_OBJECT
public:
    explicit TkwRe(QWidget *parent = nullptr);
    ~TkwRe() override;

    // q > 0 dark scheme, q = 0 light scheme, q < 0 the scheme of the dark-background setting.
    // Returns the new background; does not re-render (callers follow with Redraw).
    QColor setBGtext(int q);
    // A non-empty a replaces the content: line by line through AddLine (Surb) or as plain text.
    // An empty a keeps the content. The caret goes to the start in both cases.
    void SetText(const QString &a, bool Surb = true);
    // A pane filled in parts shows the first lines of a long styled text at once and writes the
    // rest a part at a time while the program is idle; whatever reads or adds to the whole text
    // writes the waiting lines first. Its lines go in as plain text, their runs' formats named
    // by their blocks; it lays out a line when it is shown, the others while the program is idle
    // (kwMiseEnPage.h), keeping the first line shown where it is. Its copies (clipboard, RTF,
    // print) hold every format; a table first writes the formats into the document and goes back
    // to the document's own layout. Such a pane is written only through this class. End in such
    // a pane, read-only, writes the last lines at once and the lines before them while idle
    // (or as soon as the pane is scrolled, dragged through or read).
    void setRemplissageEnParties(bool oui);
    // Writes the next part of the waiting lines, or else lays out the next part of the lines
    // not laid out yet (the idle job; tests call it directly).
    void RemplitSuite();
    // Lines not laid out yet (a pane filled in parts).
    bool PlacementEnAttente() const;
    // Writes every waiting line. The line shown first stays where it is shown.
    void Termine();
    bool EnAttente() const { return m_prochaine < m_attente.size() || m_premierePrete < m_pretes.size(); }
    // The lines of the content, those still waiting included.
    int NombreLignes() const;
    // Empties the pane and forgets the waiting lines.
    void clear();
    // The content, lines joined by CR LF, without "██" and "●".
    QString GetText() const;
    // Renders the pane's own text again (style characters are gone, so styled lines become
    // ordinary ones); the font colour follows the background.
    void Redraw(bool SurBril = true);
    // Plain text (written without its styles) in black on a light background, white on the
    // dark one, in place of the pane's pale default.
    void setContrastText();
    // Shows the text file nf (byte-order mark honoured, else ANSI). Throws std::runtime_error
    // when the file cannot be read.
    void LoadFromFile(const QString &nf);
    void AddLine(const QString &a);
    // Renders a on a new line inserted before line L (at the end when L is past it).
    void InsLine(const QString &a, std::uint16_t L);
    // AddLine of a after a style character: 'o' ";", 'r' ".", 'v' ",", any other c itself.
    void LigneCoul(QChar c, const QString &a);
    void newLine(std::uint8_t n);
    std::uint16_t CaretY() const;
    std::uint16_t CaretX() const;
    // Focuses the pane, caret to the end (ou = 1) or the start.
    void Go_To(std::uint8_t ou);
    // Options bit 0 whole words, bit 1 match case, bit 2 wrap around (at most 4 times, nBoucle).
    void SearchAndSelect(const QString &SearchText, std::uint8_t Options);
    // The word holding the character left of the caret; mode bits add "," (0), "." (1), "/" (2).
    QString getWordUnderCaret(std::uint16_t mode) const;
    // Writes the text without style characters (ANSI, CR LF); an empty pane gives an empty file.
    // False (after an error box) when the file cannot be written.
    bool SaveTxt(const QString &nf);
    // The content as an HTML document in Windows-1252 (other characters as references).
    QString HtmlText() const;
    // 0 clipboard, 1 RTF file opened with the default application, 2 HTML file a_nf opened the
    // same way, 3 the default printer with a_nf as the document name (a failure is told).
    void Exporter(std::uint8_t q, const QString &a_nf = QString());
    // Prints the pane (in the light scheme) on printer as the print dialog set it up (a printer
    // or a PDF file), titre as the document name. False, after saying so, when nothing could
    // be printed.
    bool Imprime(QPrinter &printer, const QString &titre = QString());
    // Appends one table row of nCol (1..10) cells cut from a at "²"; widths from Lrg.
    void AddTable(std::uint8_t nCol, const QString &a);
    // Removes the last line break (two characters of the text) or the last two characters.
    void delete13();

    bool dark() const { return m_scheme.dark; }
    const TRichScheme &scheme() const { return m_scheme; }
    const TRichState &modes() const { return m_modes; }
    // Forgets strings and comments left open (a new message starts fresh).
    void resetModes()
    {
        Termine();
        m_modes = TRichState();
    }
    // The pane's base size in points (lines grow hText by size + 5).
    int fontSize() const { return m_size; }
    void setFontSize(int points);
    // The RTF of the content, runs on the pane colour without highlight.
    QByteArray rtf() const;
    // The same with the lines plus after the pane's own, rendered as AddLine renders them, in
    // the document only: the pane keeps its text, its place and its caret.
    QByteArray rtfAvec(const QStringList &plus);

    std::uint8_t nBoucle = 0;
    std::uint16_t hText = 40;
    // The width the rendered text needs. Measured when asked: measuring every run while filling
    // would shape the whole text a second time, for a figure few callers read.
    std::uint16_t wText() const;
    std::array<std::uint8_t, 10> Lrg{};
    TOBox *OB = nullptr; // an apiary a caller may attach (not owned, not read here)

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void RenderLine(QTextCursor &cursor, const QString &a);
    // Appends line a, rendered, to tout as plain text, its formats given to mp; the state its
    // block takes (-1: none).
    int rendPourBloc(const QString &a, QString &tout, TMiseEnPageDifferee &mp);
    // Renders lines [debut, fin) of m_attente at the end, in one edit of the document.
    void ecritLignes(qsizetype debut, qsizetype fin);
    // The end of a text waiting in parts: every waiting line rendered, the last ones written at
    // the end, the others kept for the gap before them.
    void montreFin();
    // Writes rendered lines [debut, fin) of m_pretes into the gap, in one edit of the document,
    // the line shown first kept where it is shown.
    void ecritAuTrou(qsizetype debut, qsizetype fin);
    void oublieAttente();
    // The const readers of the whole text write the waiting lines first: they are part of it.
    void termine() const { const_cast<TkwRe *>(this)->Termine(); }
    // A copy of the whole document, every line with its formats.
    std::unique_ptr<QTextDocument> documentEntier() const;
    // A copy of the document in the light scheme (the dark scheme's colours swapped).
    std::unique_ptr<QTextDocument> documentClair() const;
    void resetFormat();
    // The deferred layout of a pane filled in parts, else nullptr.
    TMiseEnPageDifferee *miseEnPage() const;
    // Writes the formats the blocks hold into the document (before the text is edited, or
    // drawn by the document's own layout).
    void ecritFormats();

    TRichScheme m_scheme;
    TRichState m_modes;
    int m_size = 11;
    // The runs written since the last SetText, line by line, with the width each line starts at
    // (the fonts are the pane's shared ones, kept for the program's life).
    struct TLigneAMesurer {
        int depart;
        std::size_t fin; // its runs end there in m_runsAMesurer
    };
    mutable std::vector<TLigneAMesurer> m_aMesurer;
    mutable std::vector<std::pair<const QFont *, QString>> m_runsAMesurer;
    // Lines written as plain text since the last SetText: measured from their blocks.
    mutable bool m_blocsAMesurer = false;
    std::vector<QTextLayout::FormatRange> m_formatsLigne; // the formats of the line being written
    mutable std::uint16_t m_wText = 10;
    bool m_enParties = false;
    QStringList m_attente;   // the lines of a text filled in parts
    qsizetype m_prochaine = 0; // the first of them not written yet
    // Once the end is shown: the lines between those written first and the last ones, rendered
    // (plain text, and the state naming their formats), to write into the gap at block
    // m_blocTrou (the first of the last lines).
    QStringList m_pretes;
    std::vector<int> m_etatsPrets;
    qsizetype m_premierePrete = 0;
    int m_blocTrou = -1;
    QTimer *m_suite = nullptr;
    int m_maxBarre = 0; // the vertical scroll bar's maximum before its last change
};

// Prints doc on printer; false, after the error box naming the printer or file, when nothing
// could be printed (no printer, a file that cannot be written).
bool ImprimeDocument(const QTextDocument &doc, QPrinter &printer);
// The error box of a printing that did not happen, naming the printer or the file.
void SignaleEchecImpression(const QPrinter &printer);

// How the printer of Exporter(3) is set up before printing (process-wide; tests print to PDF).
using PrinterSetup = std::function<void(QPrinter &)>;
void SetPrinterSetup(PrinterSetup setup);
