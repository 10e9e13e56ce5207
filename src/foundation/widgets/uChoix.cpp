/*
 * Asks a one-of-n question in a modal form and returns the index of the chosen item. showChoix
 * builds a new form for each question, lets Prepare fill and size it, then blocks in exec(). A
 * click on a radio button stores its index and accepts, which ends exec(), and Clicked() is read
 * after that. InstallChoixForm registers showChoix as the choice handler.
 */
#include "uChoix.h"

#include "uDialogues.h"
#include "uFormesOutils.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QVBoxLayout>

namespace {
const QColor kRed(255, 0, 0);
constexpr int kPanelStartWidth = 100;
constexpr int kPanelStartHeight = 60;
constexpr int kItemHeight = 15;
constexpr int kTextLineHeight = 23;
} // namespace

// CustomizeWindowHint drops the default title bar buttons, so the form asks for a title but no
// close button. Escape still rejects the dialog.
TChoixForm::TChoixForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("ChoixForm"));
    setWindowModality(Qt::ApplicationModal);
    QPalette p = palette();
    p.setColor(QPalette::Window, MoneyGreen());
    setPalette(p);
    setAutoFillBackground(true);
    setFont(QFont(QStringLiteral("Comic Neue"), 10));

    REd = new QTextEdit(this);
    REd->setObjectName(QStringLiteral("REd"));
    REd->setReadOnly(true);
    REd->setFrameShape(QFrame::NoFrame);
    REd->setLineWrapMode(QTextEdit::NoWrap);
    REd->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    REd->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    REd->document()->setDocumentMargin(2);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    rg = new QGroupBox(QStringLiteral("  Choisir ici  "), Panel1);
    rg->setObjectName(QStringLiteral("rg"));
    // Being built on rg, this layout is the one Prepare gets back from rg->layout() to add the
    // buttons.
    new QVBoxLayout(rg);
    auto *panelBox = new QVBoxLayout(Panel1);
    panelBox->setContentsMargins(2, 2, 2, 2);
    panelBox->addWidget(rg);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    row->addWidget(REd, 1);
    row->addWidget(Panel1);
}

void TChoixForm::Prepare(const QString &Desc, const QStringList &items, bool Err, const QString &Titre)
{
    m_clicked = -1;
    setWindowTitle(Titre);
    DarkPanelColors(Panel1);
    DarkPanelColors(REd);

    // The explanation, in red for an error, else in the panel's text colour.
    const QStringList lines = QString(Desc).replace(QStringLiteral("\r\n"), QStringLiteral("\r"))
                                  .replace(QLatin1Char('\n'), QLatin1Char('\r'))
                                  .split(QLatin1Char('\r'));
    // CR LF was folded first so that it counts as one break: "a\r\nb\nc" gives three lines. The
    // same list sizes the form below.
    REd->setPlainText(lines.join(QLatin1Char('\n')));
    QPalette rp = REd->palette();
    rp.setColor(QPalette::Text, Err ? kRed : Panel1->palette().color(QPalette::WindowText));
    REd->setPalette(rp);

    // Radio buttons from an earlier question go.
    for (QRadioButton *old : rg->findChildren<QRadioButton *>())
        delete old;
    const QFontMetrics fm(rg->font());
    int panelWidth = kPanelStartWidth;
    int panelHeight = kPanelStartHeight;
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items.at(i), rg);
        b->setObjectName(QStringLiteral("rg%1").arg(i));
        rg->layout()->addWidget(b);
        // i is captured by value, so each button keeps its own index. It is stored before accept()
        // lets exec() return.
        connect(b, &QRadioButton::clicked, this, [this, i] {
            m_clicked = i;
            accept();
        });
        // An item 120 pixels wide asks for 170; texts of 50 pixels or less leave the panel at its
        // starting 100.
        panelWidth = std::max(panelWidth, fm.horizontalAdvance(items.at(i)) + 50);
        panelHeight += kItemHeight;
    }
    // Qt's radio buttons are taller than the old ones: never cut an item off.
    panelHeight = std::max(panelHeight, Panel1->sizeHint().height());
    Panel1->setFixedWidth(panelWidth);

    const QFontMetrics tm(REd->font());
    int w = 4;
    for (const QString &line : lines)
        w = std::max(w, tm.horizontalAdvance(line) + 8);
    // Two lines give 50 + 46 = 96. An empty Desc still splits into one empty line, hence 73.
    const int textHeight = 50 + kTextLineHeight * int(lines.size());
    // The 24 is the row's left and right margins and its spacing, 8 each.
    setFixedSize(w + panelWidth + 24, std::max(textHeight, panelHeight));

    // Centring reads width() and height(), so it must follow setFixedSize.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

namespace {
int showChoix(const QString &desc, const QStringList &items, bool err, const QString &titre)
{
    // A waiting cursor is put aside while the user chooses.
    const bool busy = QApplication::overrideCursor() != nullptr;
    // Override cursors form a stack: the arrow goes on top, and the restore after exec() uncovers
    // the waiting cursor again.
    if (busy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    TChoixForm form(QApplication::activeWindow());
    form.Prepare(desc, items, err, titre);
    const TSourisLibre libre;
    form.exec();
    if (busy)
        QApplication::restoreOverrideCursor();
    // Still -1 when the form was closed without a click.
    return form.Clicked();
}
} // namespace

void InstallChoixForm()
{
    SetChoixHandler(showChoix);
}
