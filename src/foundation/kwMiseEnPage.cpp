/*
 * Keeps one height per block, guessed when the text changes and made exact when the block is laid
 * out, with a tree of partial sums to go between heights and document positions. documentChanged
 * replaces the entries of the changed blocks and marks them as not laid out. Drawing, hitting and
 * measuring then call place for the blocks they need, and PlaceSuite works through the rest from
 * m_prochain. A block whose real height differs from its guess moves the tops of those below it,
 * so the view must be told: at once from PlaceSuite, by a queued call from the others. m_hauteurs,
 * m_place and m_arbre must stay in step, by block number.
 */
#include "kwMiseEnPage.h"

#include <QtCore/QMetaObject>
#include <QtCore/QtMath>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextLayout>

#include <algorithm>

TMiseEnPageDifferee::TMiseEnPageDifferee(QTextDocument *doc) : QAbstractTextDocumentLayout(doc) {}

TMiseEnPageDifferee::~TMiseEnPageDifferee() = default;

qreal TMiseEnPageDifferee::marge() const
{
    return document()->documentMargin();
}

// The width inside both margins: a page of 500 with margins of 4 gives 492. 0 means lines do not
// wrap, which place tests; it comes from a page without width as well as from one narrower than
// its margins.
qreal TMiseEnPageDifferee::largeurLignes() const
{
    const qreal page = document()->pageSize().width();
    return page > 0 ? qMax<qreal>(0, page - 2 * marge()) : 0;
}

// The number returned is the entry's index, to be set as the block's state. n must be at least 1
// and the last range must end where the block's text ends: ligneDe reads that range to tell
// whether the entry still fits.
int TMiseEnPageDifferee::AjouteFormats(const QTextLayout::FormatRange *formats, int n, qreal hauteur)
{
    m_lignes.push_back({m_formats.size(), n, hauteur});
    m_formats.insert(m_formats.end(), formats, formats + n);
    return int(m_lignes.size()) - 1;
}

// Block states are left as they are; with the list empty, ligneDe finds no entry for them. Numbers
// start at 0 again afterwards.
void TMiseEnPageDifferee::OublieFormats()
{
    m_formats.clear();
    m_lignes.clear();
}

// The pointer returned is into m_lignes, so it holds until the next AjouteFormats or
// OublieFormats.
const TMiseEnPageDifferee::TLigneFormats *TMiseEnPageDifferee::ligneDe(const QTextBlock &b) const
{
    const int etat = b.userState();
    // A block without a state has -1, which must be ruled out before the cast to an unsigned
    // index.
    if (etat < 0 || std::size_t(etat) >= m_lignes.size())
        return nullptr;
    const TLigneFormats &l = m_lignes[std::size_t(etat)];
    const QTextLayout::FormatRange &dernier = m_formats[l.debut + std::size_t(l.nombre) - 1];
    // length() counts the block separator, hence the - 1: "abc" has length 4, and a last range of
    // start 1 and length 2 ends at 3, so the entry fits. Once a letter is added the sum no longer
    // matches and the entry is ignored.
    return dernier.start + dernier.length == b.length() - 1 ? &l : nullptr;
}

QList<QTextLayout::FormatRange> TMiseEnPageDifferee::FormatsDe(const QTextBlock &b) const
{
    const TLigneFormats *l = ligneDe(b);
    if (!l)
        return {};
    const auto debut = m_formats.begin() + std::ptrdiff_t(l->debut);
    return QList<QTextLayout::FormatRange>(debut, debut + l->nombre);
}

void TMiseEnPageDifferee::InscritFormats(QTextDocument &cible)
{
    QTextCursor c(&cible);
    // One edit block for the whole walk: the layout of cible hears of a single change at its end
    // instead of one for every run.
    c.beginEditBlock();
    for (QTextBlock b = document()->begin(), d = cible.begin(); b.isValid() && d.isValid(); b = b.next(), d = d.next()) {
        for (const QTextLayout::FormatRange &r : FormatsDe(b)) {
            c.setPosition(d.position() + r.start);
            c.setPosition(d.position() + r.start + r.length, QTextCursor::KeepAnchor);
            c.setCharFormat(r.format);
        }
        // The state named the formats here, nothing in a copy.
        if (d.userState() != -1)
            d.setUserState(-1);
    }
    c.endEditBlock();
    // Must come after the loop, which reads the formats through the states. For a copy, the
    // document keeps its states and entries.
    if (&cible == document())
        OublieFormats();
}

// Tries the height given with the block's formats first, then one already measured for the same
// character format, and measures a font last. An empty block has no fragment, so its own character
// format stands in.
qreal TMiseEnPageDifferee::estimee(const QTextBlock &b) const
{
    if (const TLigneFormats *l = ligneDe(b))
        return l->hauteur;
    QTextBlock::iterator it = b.begin();
    const bool vide = it.atEnd();
    const int index = vide ? b.charFormatIndex() : it.fragment().charFormatIndex();
    if (const auto trouve = m_hauteurLigne.find(index); trouve != m_hauteurLigne.end())
        return trouve->second;
    const QTextCharFormat f = vide ? b.charFormat() : it.fragment().charFormat();
    // resolve fills what the format leaves unset from the default font; that is why the cached
    // heights are dropped when the whole document is laid out again.
    const QFontMetricsF fm(f.font().resolve(document()->defaultFont()));
    // As the document's own layout rounds a line: up, its leading included.
    const qreal h = qCeil(fm.ascent() + fm.descent() + fm.leading());
    m_hauteurLigne.emplace(index, h);
    return h;
}

namespace {

// The Fenwick tree of heights: arbre[i] sums the heights of the (i & -i) blocks ending at i.
void construit(std::vector<qreal> &arbre, const std::vector<qreal> &hauteurs)
{
    // Linear: when i is reached its sum is complete, and it is passed on once to the next node
    // that covers it. Heights 10, 20, 30, 40 give arbre[1..4] = 10, 30, 30, 100; arbre[0] is
    // unused.
    const std::size_t n = hauteurs.size();
    arbre.assign(n + 1, 0);
    for (std::size_t i = 1; i <= n; ++i) {
        arbre[i] += hauteurs[i - 1];
        // i & (~i + 1) is the lowest set bit of i, as i & -i but on an unsigned type.
        const std::size_t parent = i + (i & (~i + 1));
        if (parent <= n)
            arbre[parent] += arbre[i];
    }
}

} // namespace

// Adds the difference to the nodes that cover block n, which has index n + 1 in the tree: with 4
// blocks, a change of block 0 touches nodes 1, 2 and 4. The number of blocks must not have changed
// since construit.
void TMiseEnPageDifferee::changeHauteur(int n, qreal h) const
{
    const qreal delta = h - m_hauteurs[std::size_t(n)];
    m_hauteurs[std::size_t(n)] = h;
    for (std::size_t i = std::size_t(n) + 1; i < m_arbre.size(); i += i & (~i + 1))
        m_arbre[i] += delta;
}

// Sums the heights of the n blocks before it, by at most one node per bit of n. n is clamped, and
// the block count itself is a valid n: it gives the bottom of the last block, which documentSize
// uses.
qreal TMiseEnPageDifferee::HautDuBloc(int n) const
{
    qreal s = 0;
    for (std::size_t i = std::size_t(qBound(0, n, int(m_hauteurs.size()))); i > 0; i -= i & (~i + 1))
        s += m_arbre[i];
    return marge() + s;
}

// Goes down the tree by halving steps, skipping whole groups of blocks that end at or above y.
// With heights 10, 20, 30, 40, no margin and y = 35: step 4 is too far (100), step 2 fits (30,
// leaving 5), step 1 does not (30 > 5), so the answer is block 2, whose top is 30.
int TMiseEnPageDifferee::BlocA(qreal y) const
{
    const std::size_t n = m_hauteurs.size();
    if (n == 0)
        return 0;
    qreal reste = y - marge();
    std::size_t pos = 0;
    std::size_t pas = 1;
    while (pas * 2 <= n)
        pas *= 2;
    for (; pas > 0; pas /= 2)
        if (pos + pas <= n && m_arbre[pos + pas] <= reste) {
            pos += pas;
            reste -= m_arbre[pos];
        }
    // Below the text every block is skipped and pos equals n, one past the last.
    return int(std::min(pos, n - 1));
}

void TMiseEnPageDifferee::documentChanged(int from, int charsRemoved, int charsAdded)
{
    Q_UNUSED(charsRemoved);
    QTextDocument *doc = document();
    const std::size_t total = std::size_t(doc->blockCount());
    const int premier = qMax(0, doc->findBlock(from).blockNumber());
    // The block after the change too: a line break inserted at its start leaves it with a layout
    // the document cleared.
    const int dernier = qMin(qMax(premier, doc->findBlock(qMax(0, from + charsAdded - 1)).blockNumber()) + 1, int(total) - 1);
    // The block count must match too, since this branch keeps the heights by their old numbers.
    if (from == 0 && charsAdded >= doc->characterCount() && total == m_hauteurs.size()) {
        // The whole document again (a new width, a new font): every block is laid out anew
        // when needed, its last height kept until then.
        std::fill(m_place.begin(), m_place.end(), std::uint8_t(0));
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            b.clearLayout();
        m_prochain = 0;
        // Reset here alone; between two such changes the width can only grow.
        m_largeurMax = 0;
        m_hauteurLigne.clear(); // the default font may be another
    } else {
        // Blocks [premier, dernier] are new or changed; the old ones they replace end where the
        // blocks after them, shifted, begin.
        const long long ajoutes = (long long)total - (long long)m_hauteurs.size();
        const long long finAncienne =
            qBound<long long>(premier - 1, dernier - ajoutes, (long long)m_hauteurs.size() - 1);
        const auto debutAncien = std::ptrdiff_t(qMin<std::size_t>(std::size_t(premier), m_hauteurs.size()));
        const auto finAncien = std::ptrdiff_t(finAncienne + 1);
        // qMax keeps the end from falling before the start, which erase does not allow.
        m_hauteurs.erase(m_hauteurs.begin() + debutAncien, m_hauteurs.begin() + qMax(debutAncien, finAncien));
        m_place.erase(m_place.begin() + debutAncien, m_place.begin() + qMax(debutAncien, finAncien));
        std::vector<qreal> neuves;
        for (QTextBlock b = doc->findBlockByNumber(premier); b.isValid() && b.blockNumber() <= dernier; b = b.next()) {
            b.clearLayout();
            neuves.push_back(estimee(b));
        }
        m_hauteurs.insert(m_hauteurs.begin() + debutAncien, neuves.begin(), neuves.end());
        m_place.insert(m_place.begin() + debutAncien, neuves.size(), std::uint8_t(0));
        if (m_hauteurs.size() != total) {
            // Not the change this layout was told of: every block counts again.
            m_hauteurs.clear();
            for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
                m_hauteurs.push_back(estimee(b));
            m_place.assign(m_hauteurs.size(), 0);
            m_prochain = 0;
        }
        // Blocks before premier keep their flags, so moving back this far is enough to keep every
        // block not laid out at or after m_prochain.
        m_prochain = qMin(m_prochain, std::size_t(premier));
    }
    // Insertions shift the numbers, and a node's sum depends on its number, so the tree is rebuilt
    // whole, before documentSize reads it.
    construit(m_arbre, m_hauteurs);
    Q_EMIT documentSizeChanged(documentSize());
    Q_EMIT update();
}

// Returns whether the height changed and leaves it to the caller to tell the view, since only the
// caller knows if a paint is under way.
bool TMiseEnPageDifferee::place(const QTextBlock &b, int n) const
{
    if (m_place[std::size_t(n)])
        return false;
    m_place[std::size_t(n)] = 1;
    // Skips blocks already laid out by drawing or hitting, so that EnAttente turns false as soon
    // as the last one is done.
    while (m_prochain < m_place.size() && m_place[m_prochain])
        ++m_prochain;
    const QTextBlockFormat bf = b.blockFormat();
    QTextOption option = document()->defaultTextOption();
    if (bf.hasProperty(QTextFormat::BlockAlignment))
        option.setAlignment(bf.alignment());
    option.setTextDirection(b.textDirection());
    const qreal largeur = largeurLignes();
    if (largeur <= 0)
        option.setWrapMode(QTextOption::NoWrap);
    const qreal gauche = bf.leftMargin() + bf.indent() * document()->indentWidth();
    // What the block's own margins leave for text: 492 with a left margin of 10, one indent of 40
    // and a right margin of 10 gives 432.
    const qreal place = qMax<qreal>(0, largeur - gauche - bf.rightMargin());
    QTextLayout *tl = b.layout();
    // A layout may still carry ranges from an entry that no longer fits the text; they are
    // cleared, or they would be drawn over the new text.
    if (ligneDe(b))
        tl->setFormats(FormatsDe(b));
    else if (!tl->formats().isEmpty())
        tl->clearFormats();
    tl->setTextOption(option);
    tl->beginLayout();
    qreal y = 0;
    for (bool premiere = true;; premiere = false) {
        QTextLine line = tl->createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        const qreal retrait = premiere ? bf.textIndent() : 0;
        line.setLineWidth(qMax<qreal>(0, place - retrait));
        line.setPosition(QPointF(gauche + retrait, y));
        // Rounded as estimee rounds, so that a block of one line in one font often keeps its
        // height and costs no notice.
        y += qCeil(line.ascent() + line.descent() + line.leading());
        m_largeurMax = qMax(m_largeurMax, line.x() + line.naturalTextWidth());
    }
    tl->endLayout();
    // Both margins count in the height, so HautDuBloc gives the top above the top margin; draw,
    // hitTest and blockBoundingRect add that margin themselves.
    const qreal h = y + bf.topMargin() + bf.bottomMargin();
    if (h == m_hauteurs[std::size_t(n)])
        return false;
    changeHauteur(n, h);
    return true;
}

// Several changes before the queue is served make one notice. The queued call has this object as
// its context, so Qt drops it if the layout is destroyed first.
void TMiseEnPageDifferee::signaleChangement() const
{
    if (m_avisEnAttente)
        return;
    m_avisEnAttente = true;
    auto *moi = const_cast<TMiseEnPageDifferee *>(this);
    QMetaObject::invokeMethod(
        moi,
        [moi] {
            // Cleared before the signals: a change made while they are handled then queues a new
            // notice.
            moi->m_avisEnAttente = false;
            Q_EMIT moi->documentSizeChanged(moi->documentSize());
            Q_EMIT moi->update();
        },
        Qt::QueuedConnection);
}

void TMiseEnPageDifferee::PlaceSuite(int n)
{
    if (!EnAttente())
        return;
    bool change = false;
    // A local counter, because place moves m_prochain on. Blocks already laid out do not count in
    // n: with block 5 done and n = 2, a start at 4 lays out 4 and 6.
    int num = int(m_prochain);
    for (QTextBlock b = document()->findBlockByNumber(num); b.isValid() && n > 0; b = b.next(), ++num) {
        if (m_place[std::size_t(num)])
            continue;
        // With |= place runs for each block; a short-circuit || would stop calling it after the
        // first change.
        change |= place(b, num);
        --n;
    }
    if (change) {
        Q_EMIT documentSizeChanged(documentSize());
        Q_EMIT update();
    }
}

// HautDuBloc brings the top margin and the second term the bottom one: two blocks of 15 with
// margins of 4 give 38. An unwrapped line wider than the page widens the document.
QSizeF TMiseEnPageDifferee::documentSize() const
{
    const qreal largeur = qMax(document()->pageSize().width(), m_largeurMax + 2 * marge());
    return QSizeF(largeur, HautDuBloc(int(m_hauteurs.size())) + marge());
}

QRectF TMiseEnPageDifferee::frameBoundingRect(QTextFrame *frame) const
{
    if (frame != document()->rootFrame())
        return QRectF();
    return QRectF(QPointF(0, 0), documentSize());
}

QRectF TMiseEnPageDifferee::blockBoundingRect(const QTextBlock &block) const
{
    if (!block.isValid() || block.document() != document())
        return QRectF();
    const int n = block.blockNumber();
    // Heights are counted in documentChanged; a block they do not cover yet has no rectangle.
    if (std::size_t(n) >= m_hauteurs.size())
        return QRectF();
    // The block itself is exact from here, but its top still rests on the guessed heights of
    // blocks above it that are not laid out.
    if (place(block, n))
        signaleChangement();
    return QRectF(QPointF(marge(), HautDuBloc(n) + block.blockFormat().topMargin()), block.layout()->boundingRect().size());
}

int TMiseEnPageDifferee::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    if (m_hauteurs.empty())
        return -1;
    const int n = BlocA(point.y());
    const QTextBlock b = document()->findBlockByNumber(n);
    if (!b.isValid())
        return -1;
    if (place(b, n))
        signaleChangement();
    // The point relative to the origin at which draw puts the block's layout.
    const QPointF ici = point - QPointF(marge(), HautDuBloc(n) + b.blockFormat().topMargin());
    const QTextLayout *tl = b.layout();
    for (int i = 0; i < tl->lineCount(); ++i) {
        const QTextLine l = tl->lineAt(i);
        // Passes over the lines that end above the point, but stops at the last one, which takes
        // what lies below the text.
        if (ici.y() >= l.y() + l.height() && i + 1 < tl->lineCount())
            continue;
        if (accuracy == Qt::ExactHit
            && (ici.y() < l.y() || ici.y() > l.y() + l.height() || ici.x() < l.x() || ici.x() > l.x() + l.naturalTextWidth()))
            return -1;
        // An exact hit names the character under the point (an anchor is hit on its whole width).
        return b.position()
               + l.xToCursor(ici.x(), accuracy == Qt::ExactHit ? QTextLine::CursorOnCharacter : QTextLine::CursorBetweenCharacters);
    }
    return accuracy == Qt::ExactHit ? -1 : b.position();
}

void TMiseEnPageDifferee::draw(QPainter *painter, const PaintContext &context)
{
    if (m_hauteurs.empty())
        return;
    const QRectF zone = context.clip.isValid() ? context.clip : QRectF(QPointF(0, 0), documentSize());
    painter->setPen(context.palette.color(QPalette::Text));
    bool change = false;
    int n = BlocA(zone.top());
    for (QTextBlock b = document()->findBlockByNumber(n); b.isValid(); b = b.next(), ++n) {
        // Read before place: a new height of block n moves the blocks after it, not its own top.
        const qreal haut = HautDuBloc(n);
        if (haut > zone.bottom())
            break;
        change |= place(b, n);
        const QTextBlockFormat bf = b.blockFormat();
        const QPointF origine(marge(), haut + bf.topMargin());
        // Spans the document's width from x = 0, margins included, and is painted before the text
        // so as to lie under it.
        if (bf.hasProperty(QTextFormat::BackgroundBrush))
            painter->fillRect(QRectF(QPointF(0, haut), QSizeF(documentSize().width(), m_hauteurs[std::size_t(n)])), bf.background());
        const int debut = b.position();
        // fin counts the separator. For "abc" at position 10 it is 14: a cursor at 13, after the
        // c, belongs to this block, while a selection from 12 to 20 is cut to the one character at
        // 12.
        const int fin = debut + b.length();
        QList<QTextLayout::FormatRange> choix;
        for (const Selection &s : context.selections) {
            const int a = qMax(s.cursor.selectionStart(), debut);
            const int z = qMin(s.cursor.selectionEnd(), fin - 1);
            if (a < z)
                choix.append({a - debut, z - a, s.format});
        }
        QTextLayout *tl = b.layout();
        tl->draw(painter, origine, choix, zone);
        if (context.cursorPosition >= debut && context.cursorPosition < fin)
            tl->drawCursor(painter, origine, context.cursorPosition - debut, m_largeurCurseur);
    }
    if (change)
        signaleChangement();
}
