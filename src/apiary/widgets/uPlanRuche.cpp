/*
 * Shows hive frames as a row of coloured cells, with a strip of one-letter codes above them in the
 * full form. The plan is a string with one letter per frame; a letter's position in Alphabet is
 * also its row in Contenus, which gives colour and label. SetPlan spreads such a string over
 * letters and cells, and LitLettres reads it back from the letter fields as far as the width of pv
 * reaches. A click changes one cell and its letter at once, while typing goes through a short
 * timer that reapplies the whole plan; both end in Clic.
 */
#include "uPlanRuche.h"

#include "uCouleurs.h"
#include "uDiversOutils.h"
#include "uReglages.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtCore/QTimer>

#include <algorithm>
#include <cmath>

namespace {

struct TContenu {
    const char *libelle;
    std::uint32_t couleur;
};

// Rows run parallel to TPlanRuche::Alphabet, so both must change together: 'c' is at index 2, the
// row of " Couvain". The colours must stay distinct, because getIdColor finds a row by its colour.
// A leading space in a label makes ColoreCadre put the frame number above it.
const TContenu Contenus[16] = {
    {" Partition", 0x8080FF}, {" Vide", 0x000000},   {" Couvain", 0xD0FFD0},   {" Nectar", 0xF1D0EF},
    {" Miel", 0x359FFF},      {" Pollen", 0xFEFF80}, {" miXte M+P", 0xFF0000}, {" Gaufré", 0x00FFFF},
    {"Nourrisseur", 0xDDDDDD}, {" Bâti vide ", 0xD0FFFF}, {"  Mâles ", 0x00FF00}, {" amoRce", 0xFF00FF},
    {" Jambage", 0x808080},   {" Operculé", 0xAACE9D}, {" ciragE", 0x000080},   {" Aucun", 0xFFFFFF},
};

// Splitting on an empty separator yields single characters plus empty ends, which SkipEmptyParts
// drops; "Vide" becomes four lines, to fit a narrow cell.
QString UnParLigne(const QString &a) { return a.split(QString(), Qt::SkipEmptyParts).join(QLatin1Char('\n')); }

QString CssFond(std::uint32_t fond, std::uint32_t texte)
{
    return QStringLiteral("background-color:%1; color:%2; border:1px solid black;")
        .arg(BgrToColor(fond).name(), BgrToColor(texte).name());
}

} // namespace

const QString TPlanRuche::Alphabet = QStringLiteral("|vcnmpxg:barjoe ");

TPlanRuche::TPlanRuche(QWidget *AOwner)
    : QFrame(AOwner)
{
    Complet = true;
    Construit();
}

TPlanRuche::TPlanRuche(int mode)
    : QFrame(nullptr)
{
    // The mode bits must be decoded before Construit, which sizes the widget and its cells from
    // Complet.
    Complet = (mode & 1) != 0;
    Hausse = (mode & 2) != 0;
    Construit();
}

TPlanRuche::~TPlanRuche() = default;

void TPlanRuche::Construit()
{
    setObjectName(QStringLiteral("PlanRuche"));
    setFrameShape(QFrame::NoFrame);
    setGeometry(10, 0, 216, Complet ? 215 : 60);
    advP = new QFrame(this);
    advP->setObjectName(QStringLiteral("advP"));
    m_hauteur = height();
    advP->setGeometry(0, 0, 50, height());
    advP->installEventFilter(this);
    // All 12 cells are created once, whatever the frame count; the width of the parent frame clips
    // the surplus. Cell i spans 16 * i - 14 to 16 * i, leaving a 2-pixel gap.
    for (int i = 1; i <= 12; ++i) {
        auto *c = new QLabel(QString::number(i), advP);
        c->setObjectName(QStringLiteral("Cdr%1").arg(i));
        c->setAlignment(Qt::AlignCenter);
        c->setProperty("tag", i);
        c->setGeometry(16 * i - 14, Complet ? 28 : 0, 14, Complet ? 177 : 60);
        c->setStyleSheet(CssFond(0xC0C0C0, 0x000000));
        // Without tracking, the label would get move events only while a button is held, and
        // eventFilter could not follow the hover.
        c->setMouseTracking(true);
        c->installEventFilter(this);
        Cdr[i - 1] = c;
    }
    pv = new QFrame(advP);
    pv->setObjectName(QStringLiteral("pv"));
    pv->setGeometry(0, 0, 192, 22);
    for (int i = 1; i <= 12; ++i) {
        auto *e = new QLineEdit(pv);
        e->setObjectName(QStringLiteral("Chars%1").arg(i));
        e->setProperty("tag", i);
        e->setGeometry(16 * (i - 1), 0, 16, 22);
        e->setAlignment(Qt::AlignCenter);
        e->setFrame(false);
        e->setMaxLength(1);
        QFont f = e->font();
        f.setPointSize(10);
        f.setBold(true);
        e->setFont(f);
        e->setStyleSheet(QStringLiteral("color:#000080;"));
        e->installEventFilter(this);
        Chars[i - 1] = e;
    }
    pv->setVisible(Complet);
    pvTimer = new QTimer(this);
    pvTimer->setInterval(100);
    pvTimer->setSingleShot(false);
    connect(pvTimer, &QTimer::timeout, this, &TPlanRuche::pvTimerTimer);
}

// The mask drops the top byte before comparing; -1 means that no row has this colour.
int TPlanRuche::getIdColor(std::uint32_t cl)
{
    for (int k = 0; k < 16; ++k)
        if (Contenus[k].couleur == (cl & 0xFFFFFF))
            return k;
    return -1;
}

std::uint32_t TPlanRuche::CouleurContenu(int k) { return k >= 0 && k < 16 ? Contenus[k].couleur : 0xFFFFFF; }

QString TPlanRuche::LibelleContenu(int k) { return k >= 0 && k < 16 ? QString::fromUtf8(Contenus[k].libelle) : QString(); }

void TPlanRuche::SetWidth(std::uint8_t CadresCount, float Scale)
{
    // 255 keeps the present frame count and changes the scale alone.
    if (CadresCount != 255)
        nCadres = CadresCount;
    // The 3-pixel margin is not scaled: 10 frames at 1.5 give 240 + 3 = 243.
    const int w = int(std::lround(nCadres * 16 * double(Scale))) + 3;
    Place(Scale);
    setFixedWidth(std::max(w, 1));
    advP->resize(w, advP->height());
    pv->resize(w, pv->height());
}

void TPlanRuche::Place(float Scale)
{
    // A zero or negative scale, or the one already applied, leaves the geometry alone.
    if (Scale <= 0 || Scale == m_echelle)
        return;
    m_echelle = Scale;
    const double k = double(Scale);
    // Positions are computed from the unscaled measures, not from the current ones, so repeated
    // scaling does not pile up rounding errors.
    const auto r = [k](double v) { return int(std::lround(v * k)); };
    advP->resize(advP->width(), r(m_hauteur));
    for (int i = 1; i <= 12; ++i) {
        // Cells and letters keep their places on the 16-pixel pitch, scaled.
        Cdr[i - 1]->setGeometry(r(16 * i - 14), Complet ? r(28) : 0, std::max(1, r(14)), Complet ? r(177) : r(60));
        QLineEdit *e = Chars[i - 1];
        // The width is the difference of two rounded edges, so neighbours touch without gap or
        // overlap: at 1.3 the edges 0, 21, 42, 62 give widths 21, 21, 20.
        e->setGeometry(r(16 * (i - 1)), 0, r(16 * i) - r(16 * (i - 1)), r(22));
        QFont f = e->font();
        f.setPointSizeF(10 * k);
        e->setFont(f);
    }
    pv->resize(pv->width(), r(22));
}

void TPlanRuche::ShowChars(bool b)
{
    if (!Complet)
        return;
    for (int i = 0; i < 12; ++i)
        Chars[i]->setVisible(b && i < nCadres);
}

QString TPlanRuche::LitLettres()
{
    QString s;
    for (QLineEdit *e : Chars) {
        // An empty field becomes a space, otherwise the following letters would shift to the wrong
        // frame.
        if (e->text().isEmpty())
            e->setText(QStringLiteral(" "));
        // The strip's width decides the plan's length: at 163 pixels field 10 ends at 160 and is
        // read, field 11 ends at 176 and stops the loop.
        if (e->x() + e->width() > pv->width())
            break;
        s += e->text().left(1);
    }
    return s;
}

QString TPlanRuche::GetPlan(bool Reduit)
{
    QString s = LitLettres();
    if (Reduit) {
        while (!s.isEmpty() && s.back() == QLatin1Char(' '))
            s.chop(1);
    }
    return s;
}

void TPlanRuche::SetPlan(const QString &S)
{
    // A string outside 2 to 12 characters is ignored and the present plan stays.
    if (S.size() < 2 || S.size() > 12)
        return;
    if (!Reglages.ScaledVisit)
        advP->resize(nCadres * 16 + 3, advP->height());
    QString s = S;
    // Short plans are filled with blanks up to the frame count, so nCadres must be set beforehand.
    while (s.size() < nCadres)
        s += QLatin1Char(' ');
    for (int i = 0; i < 12; ++i)
        Chars[i]->setText(i < s.size() ? s.mid(i, 1) : QStringLiteral(" "));
    if (Complet && !Reglages.ScaledVisit)
        pv->resize(int(s.size()) * 16 + 2, pv->height());
    for (int i = 0; i < int(s.size()) && i < 12; ++i) {
        int k = int(Alphabet.indexOf(s[i]));
        // A character outside Alphabet stays in its field, but its cell is coloured as the blank
        // row 15.
        if (k < 0)
            k = 15;
        ColoreCadre(i + 1, Contenus[k].couleur, false);
    }
}

// Moves the plan one frame left (0) or right (1), but only when the end it moves towards is blank,
// so no letter is lost: " cm " becomes "cm  " or "  cm". Returns false when nothing moved,
// including for a blank plan.
bool TPlanRuche::DecalChars(std::uint8_t Sens)
{
    const QString s = GetPlan(false);
    if (s.trimmed().isEmpty() || s.size() < 2)
        return false;
    if (Sens == 0 && s.front() == QLatin1Char(' ')) {
        SetPlan(s.mid(1) + QLatin1Char(' '));
        return true;
    }
    if (Sens == 1 && s.back() == QLatin1Char(' ')) {
        SetPlan(QLatin1Char(' ') + s.left(s.size() - 1));
        return true;
    }
    return false;
}

void TPlanRuche::Init(std::uint8_t nCad, bool h, float Scale)
{
    if (nCad == 0)
        return;
    Hausse = h;
    nCadres = nCad;
    // Two blanks are the shortest string SetPlan accepts; it pads them to nCadres, which clears
    // the plan.
    SetPlan(QStringLiteral("  "));
    SetWidth(nCadres, Scale);
}

void TPlanRuche::ColoreCadre(int i, std::uint32_t colour, bool cycle)
{
    if (i < 1 || i > 12)
        return;
    int k = getIdColor(colour);
    if (cycle)
        k = (k + 1) % 16;
    if (k < 0)
        k = 15;
    QLabel *c = Cdr[i - 1];
    c->setProperty("contenu", k);
    c->setStyleSheet(CssFond(Contenus[k].couleur, ContrastTextColor(Contenus[k].couleur)));
    const QString num = QString::number(i);
    const QString lib = k == 15 ? num : QString::fromUtf8(Contenus[k].libelle);
    QString t;
    if (Complet) {
        if (lib.isEmpty() || lib.startsWith(QLatin1Char(' ')))
            t = num + QLatin1Char('\n') + UnParLigne(lib.trimmed());
        else if (lib.startsWith(QLatin1Char('1')))
            t = lib;
        else
            t = UnParLigne(lib);
    } else {
        t = lib.startsWith(QLatin1Char('1')) ? lib : UnParLigne(lib.trimmed().left(4));
    }
    c->setText(t);
}

void TPlanRuche::CliqueCadre(int i)
{
    // A cell that was never coloured has no "contenu" yet and counts as row 15, so its first click
    // gives row 0.
    const int k0 = Cdr[i - 1]->property("contenu").isValid() ? Cdr[i - 1]->property("contenu").toInt() : 15;
    ColoreCadre(i, Contenus[k0].couleur, true);
    const int k = Cdr[i - 1]->property("contenu").toInt();
    QString s = LitLettres();
    // The letters read may stop before frame i; padding makes index i - 1 valid for the write
    // below.
    while (s.size() < i)
        s += QLatin1Char(' ');
    s[i - 1] = Alphabet[k];
    for (int j = 0; j < 12; ++j)
        Chars[j]->setText(j < s.size() ? s.mid(j, 1) : QStringLiteral(" "));
    if (!Reglages.ScaledVisit)
        pv->resize(int(s.size()) * 16 + 2, pv->height());
    Q_EMIT Clic(i);
}

void TPlanRuche::Focalise(int i)
{
    // Out-of-range numbers are ignored, so the arrow keys can pass i - 1 or i + 1 unchecked and
    // the focus stays put at either end.
    if (i < 1 || i > 12)
        return;
    QLineEdit *e = Chars[i - 1];
    if (Reglages.ScaledVisit || e->x() + e->width() <= pv->width())
        e->setFocus();
}

// Returning true consumes the key, so the line edit does not process it as well; false lets it
// through.
bool TPlanRuche::ToucheLettre(int i, QKeyEvent *ke)
{
    switch (ke->key()) {
    case Qt::Key_Home: Focalise(1); return true;
    case Qt::Key_End: Focalise(nCadres); return true;
    case Qt::Key_Left: Focalise(i - 1); return true;
    case Qt::Key_Right: Focalise(i + 1); return true;
    case Qt::Key_Delete:
        Chars[i - 1]->setText(QStringLiteral(" "));
        pvTimer->start();
        return true;
    case Qt::Key_Backspace:
        Chars[i - 1]->setText(QStringLiteral(" "));
        Focalise(i - 1);
        pvTimer->start();
        return true;
    default:
        break;
    }
    const QString t = ke->text().toLower();
    if (t.isEmpty())
        return false; // modifiers, Tab and the like go their usual way
    QChar c = t[0];
    // 'i' is a typing shortcut for the partition sign '|'.
    if (c == QLatin1Char('i'))
        c = QLatin1Char('|');
    if (!Alphabet.contains(c)) {
        QApplication::beep();
        Q_EMIT Refus();
        return true;
    }
    Chars[i - 1]->setText(QString(c));
    Focalise(i + 1);
    // Restarting the running timer pushes the refresh back, so a quick burst of keys causes one
    // SetPlan and one Clic.
    pvTimer->start();
    return true;
}

void TPlanRuche::pvTimerTimer()
{
    // The timer is periodic, so it has to be stopped here or the plan would be reapplied every 100
    // ms.
    pvTimer->stop();
    if (!isEnabled())
        return;
    SetPlan(LitLettres());
    // 0 reports a typed change, whereas CliqueCadre sends the frame number.
    Q_EMIT Clic(0);
}

bool TPlanRuche::eventFilter(QObject *o, QEvent *e)
{
    if (o == advP) {
        if (e->type() == QEvent::MouseButtonRelease && !(Complet && Reglages.ScaledVisit)) {
            // Snaps the width to whole frames: 90 pixels give 86 / 16, rounded to 5, hence 84.
            const int n = std::max(0, int(std::lround((advP->width() - 4) / 16.0)));
            const int w = n * 16 + 4;
            advP->resize(w, advP->height());
            pv->resize(w, pv->height());
        }
        return QFrame::eventFilter(o, e);
    }
    const int tag = o->property("tag").toInt();
    if (tag < 1 || tag > 12)
        return QFrame::eventFilter(o, e);
    if (o == Cdr[tag - 1]) {
        if (e->type() == QEvent::MouseButtonRelease && Complet) {
            CliqueCadre(tag);
            return true;
        }
        if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove) {
            cdrCour = std::uint8_t(tag);
            // Moves inside the same cell are dropped, so Statut is emitted once per cell entered.
            if (cdrCour != OldCdrCour) {
                OldCdrCour = cdrCour;
                Q_EMIT Statut(QStringLiteral("Cadre ") + Cdr[tag - 1]->text());
            }
        }
    } else if (o == Chars[tag - 1] && e->type() == QEvent::KeyPress && Complet) {
        return ToucheLettre(tag, static_cast<QKeyEvent *>(e));
    }
    return QFrame::eventFilter(o, e);
}
