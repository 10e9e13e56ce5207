#pragma once
// The layout of a long text pane: a block is laid out when it is drawn, hit or measured, and
// the others a part at a time while the program is idle, so that a pane of tens of thousands
// of lines shows any of them at once. Until then a block counts one line of its first
// character's font. Lines, positions and sizes are those of the document's own layout once the
// blocks are laid out. A block may also name, by its state, formats this layout draws over its
// plain text. Plain blocks only: a document with tables, frames or lists needs the document's
// own layout.
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QTextLayout>
#include <QtGui/QTextObject>

#include <cstdint>
#include <unordered_map>
#include <vector>

class QTextBlock;

class TMiseEnPageDifferee : public QAbstractTextDocumentLayout {
    Q_OBJECT
    Q_PROPERTY(int cursorWidth READ cursorWidth WRITE setCursorWidth)
public:
    explicit TMiseEnPageDifferee(QTextDocument *doc);
    ~TMiseEnPageDifferee() override;

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    QRectF blockBoundingRect(const QTextBlock &block) const override;

    int cursorWidth() const { return m_largeurCurseur; }
    void setCursorWidth(int w) { m_largeurCurseur = w; }

    // The formats of a line written as plain text, run by run (ranges within the line): the
    // layout draws them over the block whose state (QTextBlock::userState) is the number this
    // returns, so that a long text goes into its document at the cost of its plain lines.
    // hauteur: one line of the block, in its tallest font.
    int AjouteFormats(const QTextLayout::FormatRange *formats, int n, qreal hauteur);
    // Forgets the formats of every line (the document was emptied).
    void OublieFormats();
    bool TientDesFormats() const { return !m_lignes.empty(); }
    // The formats block b holds for its text as it is now (none for a block edited since).
    QList<QTextLayout::FormatRange> FormatsDe(const QTextBlock &b) const;
    // Writes the formats the blocks hold into the same blocks of cible: a copy of the document,
    // or the document itself, whose blocks then hold them no more.
    void InscritFormats(QTextDocument &cible);

    // Lays out the next n blocks not laid out yet, in their order (the idle job; tests call it
    // directly). Sizes that change are told by documentSizeChanged and update.
    void PlaceSuite(int n);
    // Blocks not laid out yet.
    bool EnAttente() const { return m_prochain < m_hauteurs.size(); }
    // The block at document height y (the last one below the text).
    int BlocA(qreal y) const;
    // The top of block number n in the document.
    qreal HautDuBloc(int n) const;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    // Lays out block b (number n) at the current width when it is not laid out; true when its
    // height changed.
    bool place(const QTextBlock &b, int n) const;
    // The height a block not laid out counts: one line of its first character's font.
    qreal estimee(const QTextBlock &b) const;
    void changeHauteur(int n, qreal h) const;
    qreal largeurLignes() const;
    // Tells the view that sizes changed, once the current paint or hit is over.
    void signaleChangement() const;
    qreal marge() const;

    // Heights by block number, with a Fenwick tree over them for the tops.
    mutable std::vector<qreal> m_hauteurs;
    mutable std::vector<qreal> m_arbre;
    mutable std::vector<std::uint8_t> m_place;
    // The first block that may not be laid out yet.
    mutable std::size_t m_prochain = 0;
    mutable std::unordered_map<int, qreal> m_hauteurLigne; // by character format index
    // The lines' formats, by block state: theirs are m_formats[debut, debut + nombre).
    struct TLigneFormats {
        std::size_t debut;
        int nombre;
        qreal hauteur;
    };
    // The entry of block b's state when it holds the formats of its text as it is now.
    const TLigneFormats *ligneDe(const QTextBlock &b) const;
    std::vector<QTextLayout::FormatRange> m_formats;
    std::vector<TLigneFormats> m_lignes;
    mutable qreal m_largeurMax = 0; // the widest line laid out
    mutable bool m_avisEnAttente = false;
    int m_largeurCurseur = 1;
};
