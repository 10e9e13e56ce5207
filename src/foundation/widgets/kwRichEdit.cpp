#include "kwRichEdit.h"

#include "kwMiseEnPage.h"
#include "uAnsi.h"
#include "uApplication.h"
#include "uCouleurs.h"
#include "uDesktop.h"
#include "uDialogues.h"
#include "uDiversOutils.h"
#include "uEcritureSure.h"
#include "uFichiersOutils.h"
#include "uProcessState.h"
#include "uRichInfo.h"
#include "uRtf.h"
#include "uTextesOutils.h"
#include "uTraceur.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHashFunctions>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QScopeGuard>
#include <QtCore/QStringDecoder>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtCore/QtMath>
#include <QtGui/QClipboard>
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocumentFragment>
#include <QtGui/QTextDocument>
#include <QtGui/QTextTable>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace {

PrinterSetup g_printerSetup;

void reset()
{
    g_printerSetup = nullptr;
}
const ProcessState::Registration registration(reset);

const QString kPaneFont = QStringLiteral("Arial");
constexpr int kMaxStyledLine = 4095;
// A pane filled in parts writes this many lines at once, more than the tallest screen shows,
// then parts of kPartie lines while the program is idle: a shown pane lays each part out as it
// comes, some 20 ms for a thousand lines.
constexpr qsizetype kPremierePartie = 400;
constexpr qsizetype kPartie = 1000;
// Lines laid out by one step of the idle job, some 10 ms.
constexpr int kPartiePlacement = 600;

// Writes the file; a failure is told with its reason.
bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QString raison;
    if (WriteWholeFile(path, bytes, &raison))
        return true;
    InfoBox(TexteEcritureImpossible(QDir::toNativeSeparators(path), raison), ibErreur);
    return false;
}

// Windows-1252 text with every other character as a numeric reference.
QString ansiSafeHtml(const QString &html)
{
    QString out;
    out.reserve(html.size());
    for (const QChar c : html) {
        if (c.unicode() < 0x80 || CharToAnsi(c) != '?')
            out += c;
        else
            out += QStringLiteral("&#%1;").arg(c.unicode());
    }
    return out;
}

bool isWordChar(QChar c, std::uint16_t mode)
{
    if (c.unicode() < 256 && c.isLetterOrNumber())
        return true;
    return c == QLatin1Char('_') || (c == QLatin1Char(',') && (mode & 1)) || (c == QLatin1Char('.') && (mode & 2))
        || (c == QLatin1Char('/') && (mode & 4));
}

// Compared once with a copy of its own, a format keeps its hash: the document looks up the
// format of each inserted run by it, and would otherwise compute it again every time.
QTextCharFormat avecHache(const QTextCharFormat &f)
{
    QTextCharFormat copie = f;
    copie.clearProperty(QTextFormat::ObjectIndex);
    [[maybe_unused]] const bool pareil = f == copie;
    return f;
}

// The format of a line break: the pane's font, no colour of its own.
QTextCharFormat formatSimple(int taille)
{
    // One a size, made once: a long text asks for it at every line.
    static std::unordered_map<int, QTextCharFormat> faits;
    if (const auto it = faits.find(taille); it != faits.end())
        return it->second;
    QTextCharFormat plain;
    plain.setFontFamilies({kPaneFont});
    plain.setFontPointSize(taille);
    return faits.emplace(taille, avecHache(plain)).first->second;
}

struct TFormatRun {
    QTextCharFormat format;
    QFont police;
    qreal hauteurLigne; // one line in this style, rounded as the layout rounds it
};

// The character formats and font metrics of the runs written so far (by every pane), by their
// style: a pane of a thousand lines uses a few dozen of them, each made once instead of once a
// run.
struct TFormats {
    struct Cle {
        QString famille;
        int taille;
        qint64 couleur, fond; // -1: no colour
        bool gras, italique, souligne;
        bool operator==(const Cle &o) const
        {
            return taille == o.taille && couleur == o.couleur && fond == o.fond && gras == o.gras
                   && italique == o.italique && souligne == o.souligne && famille == o.famille;
        }
    };
    struct Hache {
        std::size_t operator()(const Cle &c) const
        {
            // Two or three families in all: their length sets them apart, at a fraction of the
            // cost of hashing the name for every run.
            return qHashMulti(0, c.famille.size(), c.taille, c.couleur, c.fond, c.gras, c.italique, c.souligne);
        }
    };
    std::unordered_map<Cle, TFormatRun, Hache> connus;

    const TFormatRun &de(const TRichRun &run, int taille)
    {
        const auto rgb = [](const QColor &c) { return c.isValid() ? qint64(c.rgba()) : qint64(-1); };
        const Cle cle{run.font.isEmpty() ? kPaneFont : run.font, taille, rgb(run.color), rgb(run.back), run.bold,
                      run.italic, run.underline};
        if (const auto it = connus.find(cle); it != connus.end())
            return it->second;
        QTextCharFormat f;
        f.setFontFamilies({cle.famille});
        f.setFontPointSize(taille);
        f.setForeground(run.color);
        f.setBackground(run.back);
        f.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(run.italic);
        f.setFontUnderline(run.underline);
        QFont measure(cle.famille, taille, run.bold ? QFont::Bold : QFont::Normal, run.italic);
        measure.setUnderline(run.underline);
        const QFontMetricsF fm(measure);
        const qreal ligne = qCeil(fm.ascent() + fm.descent() + fm.leading());
        return connus.emplace(cle, TFormatRun{avecHache(f), measure, ligne}).first->second;
    }
};

bool memeStyle(const TRichRun &a, const TRichRun &b)
{
    return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline && a.color == b.color
           && a.back == b.back && a.font == b.font;
}

const TFormatRun &formatDe(const TRichRun &run, int taille)
{
    // Never destroyed: its fonts must not outlive the application's font database at exit.
    static TFormats *const formats = new TFormats;
    return formats->de(run, taille);
}

} // namespace

TkwRe::TkwRe(QWidget *parent) : QTextEdit(parent)
{
    TraceStep("3D100");
    m_suite = new QTimer(this);
    m_suite->setSingleShot(true);
    m_suite->setInterval(0);
    connect(m_suite, &QTimer::timeout, this, &TkwRe::RemplitSuite);
    // Shown at its end, a pane laying its lines out stays at the end as the text grows taller.
    // A press on the scroll bar scrolls the whole text.
    verticalScrollBar()->installEventFilter(this);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int max) {
        QScrollBar *barre = verticalScrollBar();
        if (miseEnPage() && m_maxBarre > 0 && max > m_maxBarre && barre->value() == m_maxBarre)
            barre->setValue(max);
        m_maxBarre = max;
    });
    setFont(QFont(kPaneFont, m_size));
    document()->setDefaultFont(QFont(kPaneFont, m_size));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setBGtext(0);
    QPalette pal = palette();
    pal.setColor(QPalette::Text, BgrToColor(0xC0C0C0));
    setPalette(pal);
    resetFormat();
}

TkwRe::~TkwRe() = default;

void TkwRe::setFontSize(int points)
{
    Termine();
    m_size = qMax(1, points);
    setFont(QFont(kPaneFont, m_size));
    document()->setDefaultFont(QFont(kPaneFont, m_size));
}

QColor TkwRe::setBGtext(int q)
{
    TraceStep("3D101");
    Termine();
    const bool wantDark = q > 0 || (q < 0 && FondNoir);
    m_scheme = wantDark ? DarkRichScheme() : LightRichScheme(QApplication::palette().color(QPalette::Button));
    QPalette pal = palette();
    pal.setColor(QPalette::Base, m_scheme.pane);
    pal.setColor(QPalette::Window, m_scheme.pane);
    setPalette(pal);
    return m_scheme.pane;
}

void TkwRe::resetFormat()
{
    QTextCharFormat f;
    f.setFontFamilies({kPaneFont});
    f.setFontPointSize(m_size);
    setCurrentCharFormat(f);
}

void TkwRe::SetText(const QString &a, bool Surb)
{
    TraceStep("3D102");
    if (!a.isEmpty()) {
        hText = 40;
        m_wText = 10;
        m_aMesurer.clear();
        m_runsAMesurer.clear();
        clear();
        resetFormat();
        if (Surb) {
            m_attente = SplitLines(a);
            const qsizetype premiere = m_enParties ? qMin(kPremierePartie, m_attente.size()) : m_attente.size();
            ecritLignes(0, premiere);
            m_prochaine = premiere;
            if (EnAttente())
                m_suite->start();
            else
                oublieAttente();
        } else {
            // A text put in whole is not the user's to undo; the undo history starts after it.
            const bool annulable = document()->isUndoRedoEnabled();
            document()->setUndoRedoEnabled(false);
            QTextCursor c(document());
            c.insertText(QString(a).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n')));
            document()->setUndoRedoEnabled(annulable);
        }
    }
    QTextCursor c = textCursor();
    c.movePosition(QTextCursor::Start);
    setTextCursor(c);
}

void TkwRe::ecritLignes(qsizetype debut, qsizetype fin)
{
    if (debut >= fin)
        return;
    // A text put in whole is not the user's to undo, and recording it would cost as much as the
    // insertion itself; the undo history starts again after it.
    const bool annulable = document()->isUndoRedoEnabled();
    document()->setUndoRedoEnabled(false);
    const auto reprise = qScopeGuard([this, annulable] { document()->setUndoRedoEnabled(annulable); });
    // One edit of the document: it is laid out once, when the edit ends, not after every line.
    QTextCursor c(document());
    c.beginEditBlock();
    // Inside the edit: moved outside it, the caret would lay out the whole text to find its place.
    c.movePosition(QTextCursor::End);
    const QTextCharFormat finDeLigne = formatSimple(m_size);
    if (TMiseEnPageDifferee *mp = miseEnPage()) {
        // The lines go in as one plain text, each block holding its line's formats.
        const int premier = c.blockNumber();
        QString tout;
        std::vector<int> etats;
        etats.reserve(std::size_t(fin - debut));
        for (qsizetype i = debut; i < fin; ++i) {
            etats.push_back(rendPourBloc(m_attente[i], tout, *mp));
            tout += QChar::ParagraphSeparator;
        }
        c.insertText(tout, finDeLigne);
        QTextBlock b = document()->findBlockByNumber(premier);
        for (std::size_t j = 0; j < etats.size() && b.isValid(); ++j, b = b.next())
            b.setUserState(etats[j]);
    } else {
        for (qsizetype i = debut; i < fin; ++i) {
            RenderLine(c, m_attente[i]);
            c.insertBlock(QTextBlockFormat(), finDeLigne);
        }
    }
    c.endEditBlock();
}

void TkwRe::montreFin()
{
    TMiseEnPageDifferee *mp = miseEnPage();
    if (m_premierePrete < m_pretes.size())
        return; // the last lines are there already
    const qsizetype reste = m_attente.size() - m_prochaine;
    if (!mp || reste <= kPremierePartie) {
        Termine();
        return;
    }
    // Every line rendered in its order, for the states it carries to the next; the text goes in
    // at Qt's cost of a block a line, which only the last lines pay now.
    m_pretes.reserve(reste);
    m_etatsPrets.reserve(std::size_t(reste));
    for (qsizetype i = m_prochaine; i < m_attente.size(); ++i) {
        QString ligne;
        ligne.reserve(m_attente[i].size() + 8); // its runs' text, a few blanks more at most
        m_etatsPrets.push_back(rendPourBloc(m_attente[i], ligne, *mp));
        m_pretes.push_back(ligne);
    }
    m_attente.clear();
    m_prochaine = 0;
    m_blocTrou = document()->blockCount() - 1; // the empty block after the last line written
    const qsizetype dernieres = m_pretes.size() - kPremierePartie;
    ecritAuTrou(dernieres, m_pretes.size());
    m_pretes.resize(dernieres);
    m_etatsPrets.resize(std::size_t(dernieres));
    m_suite->start();
}

void TkwRe::ecritAuTrou(qsizetype debut, qsizetype fin)
{
    TMiseEnPageDifferee *mp = miseEnPage();
    if (debut >= fin || !mp)
        return;
    QScrollBar *barre = verticalScrollBar();
    const int haut = barre->value();
    const bool auBas = haut > 0 && haut == barre->maximum();
    const int premier = mp->BlocA(haut);
    const qreal decalage = haut - mp->HautDuBloc(premier);
    const bool annulable = document()->isUndoRedoEnabled();
    document()->setUndoRedoEnabled(false);
    const auto reprise = qScopeGuard([this, annulable] { document()->setUndoRedoEnabled(annulable); });
    QTextCursor c(document());
    c.beginEditBlock();
    const QTextBlock trou = document()->findBlockByNumber(m_blocTrou);
    // Split, the block keeps its state in its first part: the first line written here.
    const int etatTrou = trou.userState();
    c.setPosition(trou.position());
    QString tout;
    for (qsizetype i = debut; i < fin; ++i) {
        tout += m_pretes[i];
        tout += QChar::ParagraphSeparator;
    }
    c.insertText(tout, formatSimple(m_size));
    QTextBlock b = document()->findBlockByNumber(m_blocTrou);
    for (qsizetype i = debut; i < fin && b.isValid(); ++i, b = b.next())
        b.setUserState(m_etatsPrets[std::size_t(i)]);
    if (b.isValid())
        b.setUserState(etatTrou);
    c.endEditBlock();
    if (auBas)
        barre->setValue(barre->maximum());
    else if (premier >= m_blocTrou)
        barre->setValue(qRound(mp->HautDuBloc(premier + int(fin - debut)) + decalage));
}

int TkwRe::rendPourBloc(const QString &a, QString &tout, TMiseEnPageDifferee &mp)
{
    if (a.isEmpty()) {
        hText = std::uint16_t(hText + m_size + 5);
        return -1;
    }
    const TRichLine line = ScanRichLine(a, m_modes, m_scheme);
    const int size = line.big ? m_size * 3 / 2 : m_size;
    const int debut = int(tout.size());
    m_formatsLigne.clear();
    const TFormatRun *style = nullptr;
    int debutRun = debut;
    qreal hauteur = 0;
    const auto ferme = [&] {
        if (style)
            m_formatsLigne.push_back({debutRun - debut, int(tout.size()) - debutRun, style->format});
    };
    const TRichRun *avant = nullptr;
    for (const TRichRun &run : line.runs) {
        // Most runs look like the one before them: its format, without a lookup.
        const TFormatRun *f = avant && memeStyle(*avant, run) ? style : &formatDe(run, size);
        avant = &run;
        if (f != style) {
            ferme();
            style = f;
            debutRun = int(tout.size());
            hauteur = qMax(hauteur, f->hauteurLigne);
        }
        tout += run.text;
    }
    ferme();
    hText = std::uint16_t(hText + size + 5);
    if (int(tout.size()) == debut)
        return -1;
    m_blocsAMesurer = true;
    return mp.AjouteFormats(m_formatsLigne.data(), int(m_formatsLigne.size()), hauteur);
}

void TkwRe::setRemplissageEnParties(bool oui)
{
    m_enParties = oui;
    if (oui == (miseEnPage() != nullptr))
        return;
    if (!oui) {
        // The document's own layout draws only the formats the document holds.
        ecritFormats();
        document()->setDocumentLayout(nullptr); // the document makes its own again
        return;
    }
    auto *mp = new TMiseEnPageDifferee(document());
    document()->setDocumentLayout(mp);
    // A new text or a new width leaves lines to lay out while idle.
    connect(mp, &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] {
        if (PlacementEnAttente() && !m_suite->isActive())
            m_suite->start();
    });
}

void TkwRe::ecritFormats()
{
    TMiseEnPageDifferee *mp = miseEnPage();
    if (!mp || !mp->TientDesFormats())
        return;
    // Part of the text put in whole: not the user's to undo.
    const bool annulable = document()->isUndoRedoEnabled();
    document()->setUndoRedoEnabled(false);
    mp->InscritFormats(*document());
    document()->setUndoRedoEnabled(annulable);
}

void TkwRe::insertFromMimeData(const QMimeData *source)
{
    // The context menu and a drop come here without the keys' guard.
    if (RienACollerDans(source) || CollageHorsAnsi(source))
        return;
    ecritFormats();
    QTextEdit::insertFromMimeData(source);
}

TMiseEnPageDifferee *TkwRe::miseEnPage() const
{
    return qobject_cast<TMiseEnPageDifferee *>(document()->documentLayout());
}

bool TkwRe::PlacementEnAttente() const
{
    const TMiseEnPageDifferee *mp = miseEnPage();
    return mp && mp->EnAttente();
}

void TkwRe::RemplitSuite()
{
    if (m_premierePrete < m_pretes.size()) {
        const qsizetype fin = qMin(m_premierePrete + kPartie, m_pretes.size());
        ecritAuTrou(m_premierePrete, fin);
        m_blocTrou += int(fin - m_premierePrete);
        m_premierePrete = fin;
        if (!EnAttente())
            oublieAttente();
    } else if (EnAttente()) {
        const qsizetype fin = qMin(m_prochaine + kPartie, m_attente.size());
        ecritLignes(m_prochaine, fin);
        m_prochaine = fin;
        if (!EnAttente())
            oublieAttente();
    } else if (PlacementEnAttente()) {
        // The lines above the first one shown may take another height: that line stays put.
        TMiseEnPageDifferee *mp = miseEnPage();
        QScrollBar *barre = verticalScrollBar();
        const int haut = barre->value();
        const bool auBas = haut == barre->maximum();
        const int premier = mp->BlocA(haut);
        const qreal decalage = haut - mp->HautDuBloc(premier);
        mp->PlaceSuite(kPartiePlacement);
        barre->setValue(auBas ? barre->maximum() : qRound(mp->HautDuBloc(premier) + decalage));
    }
    if (EnAttente() || PlacementEnAttente())
        m_suite->start();
}

void TkwRe::Termine()
{
    ecritAuTrou(m_premierePrete, m_pretes.size());
    ecritLignes(m_prochaine, m_attente.size());
    oublieAttente();
}

void TkwRe::oublieAttente()
{
    if (PlacementEnAttente())
        m_suite->start();
    else
        m_suite->stop();
    m_attente.clear();
    m_prochaine = 0;
    m_pretes.clear();
    m_etatsPrets.clear();
    m_premierePrete = 0;
    m_blocTrou = -1;
}

int TkwRe::NombreLignes() const
{
    return document()->blockCount() + int(m_attente.size() - m_prochaine) + int(m_pretes.size() - m_premierePrete);
}

void TkwRe::clear()
{
    oublieAttente();
    QTextEdit::clear();
    if (TMiseEnPageDifferee *mp = miseEnPage())
        mp->OublieFormats();
    m_blocsAMesurer = false;
}

QString TkwRe::GetText() const
{
    termine();
    // As toPlainText, but the non-breaking spaces (thousands separators) stay.
    QString t = document()->toRawText();
    for (QChar &c : t)
        if (c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1 || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    t.remove(QStringLiteral("██"));
    t.remove(QChar(0x25CF)); // ●
    return t;
}

void TkwRe::Redraw(bool SurBril)
{
    TraceStep("3D103");
    // The whole text is rendered again from its start: nothing carries over from its end.
    m_modes = TRichState();
    SetText(GetText(), SurBril);
    setContrastText();
}

void TkwRe::setContrastText()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Text, dark() ? Qt::white : Qt::black);
    setPalette(pal);
}

void TkwRe::LoadFromFile(const QString &nf)
{
    TraceStep("3D104");
    QFile f(nf);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QString(QStringLiteral("Impossible d'ouvrir le fichier ") + QDir::toNativeSeparators(nf)).toStdString());
    const QByteArray bytes = f.readAll();
    QString text;
    if (const auto enc = QStringConverter::encodingForData(bytes)) {
        QStringDecoder dec(*enc);
        text = dec.decode(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
    } else {
        text = AnsiToString(bytes);
    }
    SetText(text, true);
}

void TkwRe::RenderLine(QTextCursor &cursor, const QString &a)
{
    // Formats the block held for a line written as plain text are not this line's.
    if (cursor.block().userState() != -1)
        cursor.block().setUserState(-1);
    if (a.isEmpty()) {
        hText = std::uint16_t(hText + m_size + 5);
        return;
    }
    const TRichLine line = ScanRichLine(a, m_modes, m_scheme);
    const int size = line.big ? m_size * 3 / 2 : m_size;

    // Neighbouring runs of one style go in as one: the document would join them anyway, and each
    // insertion costs as much as a short run's text.
    const TFormatRun *style = nullptr;
    QString texte;
    const auto ecrit = [&] {
        if (!style)
            return;
        cursor.insertText(texte, style->format);
        m_runsAMesurer.emplace_back(&style->police, texte);
    };
    for (const TRichRun &run : line.runs) {
        const TFormatRun &f = formatDe(run, size);
        if (&f == style) {
            texte += run.text;
            continue;
        }
        ecrit();
        style = &f;
        texte = run.text;
    }
    ecrit();
    m_aMesurer.push_back({line.big ? 42 : 10, m_runsAMesurer.size()});
    hText = std::uint16_t(hText + size + 5);
}

std::uint16_t TkwRe::wText() const
{
    termine();
    std::size_t run = 0;
    for (const TLigneAMesurer &ligne : m_aMesurer) {
        int ll = ligne.depart;
        for (; run < ligne.fin; ++run)
            ll += QFontMetrics(*m_runsAMesurer[run].first).horizontalAdvance(m_runsAMesurer[run].second);
        m_wText = std::uint16_t(qMax<int>(m_wText, qMin(ll, 0xFFFF)));
    }
    m_aMesurer.clear();
    m_runsAMesurer.clear();
    if (const TMiseEnPageDifferee *mp = miseEnPage(); mp && m_blocsAMesurer) {
        for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
            const QString t = b.text();
            int ll = t.startsWith(QLatin1Char('\t')) ? 42 : 10;
            for (const QTextLayout::FormatRange &r : mp->FormatsDe(b))
                ll += QFontMetrics(r.format.font()).horizontalAdvance(t.mid(r.start, r.length));
            m_wText = std::uint16_t(qMax<int>(m_wText, qMin(ll, 0xFFFF)));
        }
        m_blocsAMesurer = false;
    }
    return m_wText;
}

void TkwRe::AddLine(const QString &a)
{
    TraceStep("3D105");
    Termine();
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    RenderLine(c, a);
    newLine(1);
}

void TkwRe::InsLine(const QString &a, std::uint16_t L)
{
    TraceStep("3D106");
    Termine();
    const QTextBlock block = document()->findBlockByNumber(L);
    QTextCursor c(document());
    if (block.isValid()) {
        // A block split at its start keeps its state in its first part: the formats it names
        // go with the line.
        const int etat = block.userState();
        c.setPosition(block.position());
        c.insertBlock(QTextBlockFormat(), currentCharFormat());
        c.block().setUserState(etat);
        c.movePosition(QTextCursor::PreviousBlock);
    } else {
        c.movePosition(QTextCursor::End);
        c.insertBlock();
    }
    RenderLine(c, a);
    setTextCursor(c);
}

void TkwRe::LigneCoul(QChar c, const QString &a)
{
    QChar style = c;
    if (c == QLatin1Char('o'))
        style = QLatin1Char(';');
    else if (c == QLatin1Char('r'))
        style = QLatin1Char('.');
    else if (c == QLatin1Char('v'))
        style = QLatin1Char(',');
    AddLine(style + a);
}

void TkwRe::newLine(std::uint8_t n)
{
    Termine();
    const QTextCharFormat plain = formatSimple(m_size);
    for (int i = 0; i < n; ++i) {
        QTextCursor c(document());
        c.movePosition(QTextCursor::End);
        c.insertBlock(QTextBlockFormat(), plain);
        setTextCursor(c);
    }
}

std::uint16_t TkwRe::CaretY() const
{
    return std::uint16_t(document()->findBlock(textCursor().selectionEnd()).blockNumber());
}

std::uint16_t TkwRe::CaretX() const
{
    const int end = textCursor().selectionEnd();
    return std::uint16_t(end - document()->findBlock(end).position());
}

void TkwRe::Go_To(std::uint8_t ou)
{
    if (ou == 1)
        Termine();
    setFocus();
    QTextCursor c = textCursor();
    c.movePosition(ou == 1 ? QTextCursor::End : QTextCursor::Start);
    setTextCursor(c);
    ensureCursorVisible();
}

void TkwRe::SearchAndSelect(const QString &SearchText, std::uint8_t Options)
{
    TraceStep("3D107");
    if (SearchText.isEmpty())
        return;
    Termine();
    QTextDocument::FindFlags flags;
    if (Options & 1)
        flags |= QTextDocument::FindWholeWords;
    if (Options & 2)
        flags |= QTextDocument::FindCaseSensitively;
    for (;;) {
        // Right after the previous match (the caret when nothing is selected).
        const int from = qMin(textCursor().selectionEnd(), document()->characterCount() - 1);
        const QTextCursor found = document()->find(SearchText, from, flags);
        if (!found.isNull()) {
            setTextCursor(found);
            setFocus();
            return;
        }
        if (!(Options & 4)) {
            DelayMsg(2000, QStringLiteral("Fin du texte atteinte"));
            return;
        }
        ++nBoucle;
        QTextCursor start = textCursor();
        start.movePosition(QTextCursor::Start);
        setTextCursor(start);
        if (nBoucle >= 4)
            return;
    }
}

QString TkwRe::getWordUnderCaret(std::uint16_t mode) const
{
    const QTextCursor c = textCursor();
    const QTextBlock block = c.block();
    if (!block.isValid())
        return QString();
    const QString line = block.text();
    const int x = c.position() - block.position();
    if (x <= 0 || x > line.size() || !isWordChar(line[x - 1], mode))
        return QString();
    int start = x - 1;
    while (start > 0 && isWordChar(line[start - 1], mode))
        --start;
    int end = x;
    while (end < line.size() && isWordChar(line[end], mode))
        ++end;
    return line.mid(start, end - start);
}

bool TkwRe::SaveTxt(const QString &nf)
{
    TraceStep("3D108");
    QString out;
    for (const QString &line : SplitLines(GetText())) {
        QString l = line;
        const QChar first = l.isEmpty() ? QChar() : l[0];
        if (first == QLatin1Char('\t') || first == QLatin1Char(',') || first == QLatin1Char('.')
            || first == QLatin1Char(':') || first == QLatin1Char(';')) {
            l = l.mid(1, kMaxStyledLine);
        } else if (first == QLatin1Char('$')) {
            l = l.mid(7);
            const int dollar = int(l.indexOf(QLatin1Char('$')));
            if (dollar >= 0)
                l.truncate(dollar);
            l = l.trimmed();
        }
        out += l + QLatin1String("\r\n");
    }
    return writeWhole(nf, StringToAnsi(out));
}

QString TkwRe::HtmlText() const
{
    TraceStep("3D109");
    // Always in the light scheme, rendered afresh from the text: the pane itself is untouched.
    const TRichScheme light = LightRichScheme(QApplication::palette().color(QPalette::Button));
    TRichState state;
    QString body;
    for (const QString &line : SplitLines(GetText()))
        body += RichLineToHtml(ScanRichLine(line, state, light)) + QLatin1String("<br>");
    const QString head = QStringLiteral("<head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                        "charset=windows-1252\"></head>\r\n<body style=\"background-")
        + CssColor(ColorToBgr(light.pane)) + QStringLiteral(" font-family: Arial, 'Liberation Sans', sans-serif; "
                                                             "font-size: %1pt;\">")
                                                 .arg(m_size);
    return QStringLiteral("<html>\r\n") + ansiSafeHtml(head + body) + QStringLiteral("\r\n</body>\r\n</html>\r\n");
}

QByteArray TkwRe::rtf() const
{
    return DocumentToRtf(*documentEntier(), m_scheme.pane);
}

QByteArray TkwRe::rtfAvec(const QStringList &plus)
{
    const std::unique_ptr<QTextDocument> d = documentEntier();
    // What rendering changes of the pane's own state is given back.
    const TRichState modes = m_modes;
    const std::uint16_t h = hText;
    const std::size_t lignes = m_aMesurer.size(), runs = m_runsAMesurer.size();
    for (const QString &l : plus) {
        QTextCursor c(d.get());
        c.movePosition(QTextCursor::End);
        RenderLine(c, l);
        c.insertBlock(QTextBlockFormat(), formatSimple(m_size));
    }
    m_modes = modes;
    hText = h;
    m_aMesurer.resize(lignes);
    m_runsAMesurer.resize(runs);
    return DocumentToRtf(*d, m_scheme.pane);
}

std::unique_ptr<QTextDocument> TkwRe::documentEntier() const
{
    termine();
    std::unique_ptr<QTextDocument> d(document()->clone());
    if (TMiseEnPageDifferee *mp = miseEnPage())
        mp->InscritFormats(*d);
    return d;
}

QMimeData *TkwRe::createMimeDataFromSelection() const
{
    if (!miseEnPage())
        return QTextEdit::createMimeDataFromSelection();
    // The selection with the formats its blocks hold.
    const std::unique_ptr<QTextDocument> d = documentEntier();
    QTextCursor c(d.get());
    c.setPosition(textCursor().selectionStart());
    c.setPosition(textCursor().selectionEnd(), QTextCursor::KeepAnchor);
    const QTextDocumentFragment morceau(c);
    auto *mime = new QMimeData;
    mime->setText(morceau.toPlainText());
    mime->setHtml(morceau.toHtml());
    return mime;
}

std::unique_ptr<QTextDocument> TkwRe::documentClair() const
{
    std::unique_ptr<QTextDocument> d = documentEntier();
    if (!dark())
        return d;
    const TRichScheme light = LightRichScheme(QApplication::palette().color(QPalette::Button));
    const auto clair = [&](const QColor &c, bool fond) {
        if (fond && c == m_scheme.pane)
            return light.pane;
        for (std::size_t i = 0; i < m_scheme.colText.size(); ++i)
            if (m_scheme.colText[i] == c)
                return light.colText[i];
        return c;
    };
    struct Morceau {
        int debut, longueur;
        QTextCharFormat format;
    };
    std::vector<Morceau> morceaux;
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            QTextCharFormat fmt = f.charFormat();
            if (fmt.hasProperty(QTextFormat::ForegroundBrush))
                fmt.setForeground(clair(fmt.foreground().color(), false));
            if (fmt.hasProperty(QTextFormat::BackgroundBrush))
                fmt.setBackground(clair(fmt.background().color(), true));
            morceaux.push_back({f.position(), f.length(), fmt});
        }
    QTextCursor c(d.get());
    for (const Morceau &m : morceaux) {
        c.setPosition(m.debut);
        c.setPosition(m.debut + m.longueur, QTextCursor::KeepAnchor);
        c.setCharFormat(m.format);
    }
    return d;
}

void TkwRe::Exporter(std::uint8_t q, const QString &a_nf)
{
    TraceStep("3D10A");
    // Exported in the light scheme from a copy: the pane stays as it is shown.
    const std::unique_ptr<QTextDocument> doc = documentClair();
    const QColor fond = dark() ? LightRichScheme(QApplication::palette().color(QPalette::Button)).pane : m_scheme.pane;
    switch (q) {
    case 0: {
        auto *mime = new QMimeData;
        mime->setText(doc->toPlainText());
        mime->setHtml(doc->toHtml());
        const QByteArray r = DocumentToRtf(*doc, fond);
        mime->setData(QStringLiteral("text/rtf"), r);
        mime->setData(QStringLiteral("application/rtf"), r);
        QGuiApplication::clipboard()->setMimeData(mime);
        break;
    }
    case 1: {
        // The program's own temporary folder: no other user reads the text.
        const QString path = TempFileName(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral(".rtf"));
        if (path.isEmpty())
            InfoBox(TexteEcritureImpossible(path, QString()), ibErreur);
        else if (writeWhole(path, DocumentToRtf(*doc, fond)))
            Desktop().openUrl(QUrl::fromLocalFile(path));
        break;
    }
    case 2:
        if (writeWhole(a_nf, StringToAnsi(HtmlText())))
            Desktop().openUrl(QUrl::fromLocalFile(a_nf));
        break;
    case 3: {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(a_nf);
        if (g_printerSetup)
            g_printerSetup(printer);
        ImprimeDocument(*doc, printer);
        break;
    }
    default:
        break;
    }
}

bool TkwRe::Imprime(QPrinter &printer, const QString &titre)
{
    if (!titre.isEmpty())
        printer.setDocName(titre);
    const std::unique_ptr<QTextDocument> doc = documentClair();
    return ImprimeDocument(*doc, printer);
}

bool ImprimeDocument(const QTextDocument &doc, QPrinter &printer)
{
    bool ok = printer.isValid();
    if (ok) {
        doc.print(&printer);
        ok = printer.printerState() != QPrinter::Error && printer.printerState() != QPrinter::Aborted;
        // A file that could not be made leaves nothing behind to show for it.
        if (ok && printer.outputFormat() == QPrinter::PdfFormat)
            ok = QFileInfo(printer.outputFileName()).isFile() && QFileInfo(printer.outputFileName()).size() > 0;
    }
    if (!ok)
        SignaleEchecImpression(printer);
    return ok;
}

void SignaleEchecImpression(const QPrinter &printer)
{
    const QString ou = printer.outputFormat() == QPrinter::PdfFormat ? QStringLiteral("le fichier \"") + printer.outputFileName() + u'"'
                       : printer.printerName().isEmpty()             ? QStringLiteral("aucune imprimante")
                                                                     : QStringLiteral("l'imprimante \"") + printer.printerName() + u'"';
    InfoBox(QStringLiteral("L'impression n'a pas pu se faire sur ") + ou + u'.', ibErreur);
}

void TkwRe::AddTable(std::uint8_t nCol, const QString &a)
{
    TraceStep("3D10B");
    Termine();
    // A table needs the document's own layout.
    setRemplissageEnParties(false);
    const int n = qBound(1, int(nCol), 10);
    QList<QTextLength> widths;
    for (int i = 0; i < n; ++i)
        widths.append(QTextLength(QTextLength::FixedLength, Lrg[size_t(i)] * 128.0 / 15.0)); // 15 twips a pixel
    QStringList cells;
    QString rest = a;
    for (int i = 0; i < n - 1; ++i) {
        const int cut = int(rest.indexOf(QChar(0x00B2))); // ²
        cells.append(cut < 0 ? rest : rest.left(cut));
        rest = cut < 0 ? QString() : rest.mid(cut + 1);
    }
    cells.append(rest);

    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    // A row right after a table of the same shape joins it.
    QTextTable *table = nullptr;
    if (c.block().text().isEmpty() && c.block().previous().isValid()) {
        QTextCursor prev(c.block().previous());
        QTextTable *t = prev.currentTable();
        if (t && t->columns() == n && t->format().columnWidthConstraints() == widths) {
            t->appendRows(1);
            table = t;
        }
    }
    if (!table) {
        QTextTableFormat tf;
        tf.setColumnWidthConstraints(widths);
        tf.setCellPadding(2);
        tf.setBorder(1);
        table = c.insertTable(1, n, tf);
    }
    const int row = table->rows() - 1;
    for (int i = 0; i < n; ++i)
        table->cellAt(row, i).firstCursorPosition().insertText(cells[i]);
}

void TkwRe::delete13()
{
    Termine();
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    int n = 2; // CR LF count as two characters of the text
    while (n > 0 && c.position() > 0) {
        const bool lineBreak = c.atBlockStart();
        c.deletePreviousChar();
        n -= lineBreak ? 2 : 1;
    }
}

void TkwRe::keyPressEvent(QKeyEvent *e)
{
    // End in a read-only pane scrolls to the last lines: those before them may come after. The
    // other keys that move the caret go as far as the whole text.
    if (e->key() == Qt::Key_End && e->modifiers() == Qt::NoModifier
        && !(textInteractionFlags() & (Qt::TextEditable | Qt::TextSelectableByKeyboard)))
        montreFin();
    else
        Termine();
    // What is typed takes the format of the text around it, which the document must hold.
    if (!isReadOnly())
        ecritFormats();
    QTextEdit::keyPressEvent(e);
    if (isReadOnly())
        return;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return;
    default:
        break;
    }
    const QColor at = textCursor().charFormat().foreground().color();
    if (at == m_scheme.colText[9] || at == m_scheme.colText[10])
        return;
    const int pos = textCursor().position();
    const QTextBlock block = textCursor().block();
    QString text = block.text();
    text.remove(QStringLiteral("██"));
    text.remove(QChar(0x25CF));
    m_modes = ScanOpenStates(document()->toPlainText().left(block.position()));
    // A style that adds blanks or drops a tilde would scramble what is being typed: such a
    // line keeps its characters as typed, left unstyled.
    TRichState essai = m_modes;
    if (ScanRichLine(text, essai, m_scheme).text() != text)
        return;
    QTextCursor c(document());
    c.setPosition(block.position());
    c.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    RenderLine(c, text);
    QTextCursor back(document());
    back.setPosition(qMin(pos, document()->characterCount() - 1));
    setTextCursor(back);
}

void TkwRe::mouseMoveEvent(QMouseEvent *e)
{
    // A drag selects through the whole text, and scrolls through it.
    if (e->buttons() != Qt::NoButton)
        Termine();
    QTextEdit::mouseMoveEvent(e);
}

void TkwRe::wheelEvent(QWheelEvent *e)
{
    Termine();
    QTextEdit::wheelEvent(e);
}

bool TkwRe::eventFilter(QObject *o, QEvent *e)
{
    if (o == verticalScrollBar() && e->type() == QEvent::MouseButtonPress)
        Termine();
    return QTextEdit::eventFilter(o, e);
}

void SetPrinterSetup(PrinterSetup setup)
{
    g_printerSetup = std::move(setup);
}
