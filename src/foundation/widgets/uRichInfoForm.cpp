/*
 * Shows a message in a borderless modal box and gives back the answer as a number.
 * InstallRichInfoForm puts a handler behind InfoBox; it calls go on the shared form, or on a
 * temporary one while that form is visible. go has prepare lay everything out, then centres the
 * box and runs the modal loop. A button, a key or a close ends that loop through bClick or reject,
 * which set res before done; the handler reads res afterwards. The form is used again for later
 * messages, so prepare must reset whatever the previous one left.
 */
#include "uRichInfoForm.h"

#include "kwRichEdit.h"
#include "uCouleurs.h"
#include "uDiversOutils.h"
#include "uFormesOutils.h"
#include "uRichInfo.h"
#include "uTraceur.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtGui/QTextDocument>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

#include <cmath>

TrichInfoForm *richInfoForm = nullptr;

namespace {

constexpr int kTitleHeight = 28;
constexpr int kPaneLeft = 10;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

// One row for each message kind. prepare indexes the table with q, so the rows must stay in the
// order of the kind values.
struct Kind {
    const char *title;
    std::uint32_t colour; // $BBGGRR
    int minWidth;
};
const Kind kKinds[] = {
    {" Information", 0xD0FFD0, 100}, {" Question", 0xFEFF80, 200}, {" Avertissement", 0x88C4FF, 100},
    {" Erreur", 0x0000FF, 100},      {" Question", 0xFEFF80, 280}, {" Question", 0xFEFF80, 200},
};

// Name of the property in which a button carries its answer: button() writes it and bClick reads
// it back into res.
const char *const kTag = "Tag";

QPushButton *button(QWidget *parent, const char *name, const QString &caption, int tag)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setProperty(kTag, tag);
    b->resize(kButtonWidth, kButtonHeight);
    // In a QDialog an auto-default button becomes the default when it gets the focus; with this
    // off, the default stays the one prepare chose.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TrichInfoForm::TrichInfoForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("richInfoForm"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setModal(true);
    setAutoFillBackground(true);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setAutoFillBackground(true);

    titlePanel = new QLabel(Panel1);
    titlePanel->setObjectName(QStringLiteral("titlePanel"));
    QFont tf(QStringLiteral("Tahoma"));
    tf.setPixelSize(13);
    tf.setBold(true);
    titlePanel->setFont(tf);
    titlePanel->setAutoFillBackground(true);
    titlePanel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Without a window frame there is no native title bar to drag, so the label's mouse events are
    // taken by this form's eventFilter.
    titlePanel->installEventFilter(this);

    re = new TkwRe(Panel1);
    re->setObjectName(QStringLiteral("re"));
    re->setReadOnly(true);
    re->setFrameShape(QFrame::NoFrame);
    re->setLineWrapMode(QTextEdit::NoWrap);
    // No scroll bars are needed, as prepare makes the pane as large as its text; shown, they would
    // take room from it.
    re->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    re->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    re->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(re, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The menu can live on the stack because exec returns only once it has closed.
        QMenu pu_rinf(this);
        pu_rinf.setObjectName(QStringLiteral("pu_rinf"));
        pu_rinf.addAction(QStringLiteral("&Tout copier"), this, &TrichInfoForm::ToutCopierClick);
        QAction *exporter = pu_rinf.addAction(QStringLiteral("&Exporter"), this, &TrichInfoForm::ExporterClick);
        exporter->setData(1);
        pu_rinf.exec(re->viewport()->mapToGlobal(at));
    });

    bYes = button(Panel1, "bYes", QStringLiteral("&Oui"), mrOui);
    bOk = button(Panel1, "bOk", QStringLiteral("OK"), mrOk);
    bNo = button(Panel1, "bNo", QStringLiteral("&Non"), mrNon);
    bCancel = button(Panel1, "bCancel", QStringLiteral("&Annuler"), mrAnnuler);
    for (QPushButton *b : {bYes, bOk, bNo, bCancel})
        connect(b, &QPushButton::clicked, this, &TrichInfoForm::bClick);
}

TrichInfoForm::~TrichInfoForm()
{
    // Only the shared form takes the handler away. A temporary box stacked above it is destroyed
    // after each answer and must leave InfoBox working.
    if (richInfoForm == this) {
        richInfoForm = nullptr;
        SetInfoBoxHandler(nullptr);
    }
}

std::uint8_t TrichInfoForm::closedAnswer(std::uint8_t)
{
    return mrFerme;
}

void TrichInfoForm::prepare(const QString &titre, const QString &cont, std::uint8_t qu)
{
    // A kind above the last one becomes plain information, which also keeps the index within
    // kKinds.
    q = qu <= ibNonOui ? qu : std::uint8_t(ibInformation);
    const Kind &kind = kKinds[q];

    // 1. Form and panel take the pane's background of the current theme.
    const QColor back = re->setBGtext(-1);
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(Panel1)}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, back);
        w->setPalette(pal);
    }

    // 2-3. Title strip.
    const QColor strip = BgrToColor(kind.colour);
    QPalette tp = titlePanel->palette();
    tp.setColor(QPalette::Window, strip);
    tp.setColor(QPalette::WindowText, BgrToColor(ContrastTextColor(kind.colour)));
    titlePanel->setPalette(tp);
    // The caller's title is added to the kind's name, unless it begins with a space, when it
    // replaces it: "Disque" on a question gives " Question Disque", " Disque" gives "Disque"
    // alone.
    QString title = QString::fromLatin1(kind.title);
    if (titre.startsWith(QLatin1Char(' ')))
        title = titre.trimmed();
    else if (!titre.isEmpty())
        title += QLatin1Char(' ') + titre;
    titlePanel->setText(title);
    // The strip is drawn by the form; the window system and the task bar read the title.
    setWindowTitle(title.trimmed());

    // 4. The pane, sized to its laid-out text.
    res = closedAnswer(q);
    re->clear();
    re->resetModes();
    re->SetText(cont, true);
    // The text is measured on a copy with no width limit, so that each paragraph keeps its natural
    // length and the pane's own document is not laid out anew.
    const std::unique_ptr<QTextDocument> laid(re->document()->clone());
    laid->setTextWidth(-1);
    const QSizeF text = laid->size();
    // A title wider than the text widens the box: the strip never cuts it.
    const int titleWidth = titlePanel->fontMetrics().horizontalAdvance(title) + kPaneLeft - 5;
    // The widest of three wins: with a minimum of 100, a text of 143.2 and a title needing 120,
    // the pane is 144 wide and the form 159.
    const int paneWidth = qMax(qMax(kind.minWidth, int(std::ceil(text.width()))), titleWidth);
    const int paneHeight = int(std::ceil(text.height()));
    re->setGeometry(kPaneLeft, kTitleHeight, paneWidth, paneHeight);

    // 5. The form around it.
    const int formWidth = kPaneLeft + paneWidth + 5;
    // The 80 is made of the title strip (28), the gap above the buttons (10), their height (25)
    // and 17 left below.
    const int formHeight = paneHeight + 80;
    setFixedSize(formWidth, formHeight);
    Panel1->setGeometry(0, 0, formWidth, formHeight);
    titlePanel->setGeometry(0, 0, formWidth, kTitleHeight);

    // 6. Buttons.
    const int top = kTitleHeight + paneHeight + 10;
    // The previous message may have shown other buttons or another default.
    for (QPushButton *b : {bYes, bOk, bNo, bCancel}) {
        b->hide();
        b->setDefault(false);
    }
    if (q == ibOuiNon || q == ibNonOui || q == ibOuiNonAnnuler) {
        // Shares out the free width around the buttons. A pane of 200 gives a form of 215: No at
        // 28, Yes at 113, ending at 188. With Cancel, a pane of 280 gives 295: No at 23, Yes at
        // 108, Cancel at 198, ending at 273.
        const int no = q == ibOuiNonAnnuler ? (formWidth - 200) / 4 : (formWidth - 130) / 3;
        bNo->move(no, top);
        bYes->move(no + 85, top);
        bNo->show();
        bYes->show();
        defaultButton()->setDefault(true);
        if (q == ibOuiNonAnnuler) {
            bCancel->move(no + 175, top);
            bCancel->show();
        }
    } else {
        bOk->move((formWidth - 80) / 2, top);
        bOk->show();
        bOk->setDefault(true);
    }
}

void TrichInfoForm::go(const QString &titre, const QString &cont, std::uint8_t qu)
{
    TraceStep("3B000");
    // prepare comes first: centring needs the final size, and defaultButton depends on the q it
    // sets.
    prepare(titre, cont, qu);
    centreOnMainForm();
    defaultButton()->setFocus();
    const TSourisLibre libre;
    exec();
}

QPushButton *TrichInfoForm::defaultButton() const
{
    // This kind differs from ibOuiNon in its default: a hasty Enter answers No.
    if (q == ibNonOui)
        return bNo;
    return q == ibOuiNon || q == ibOuiNonAnnuler ? bYes : bOk;
}

void TrichInfoForm::keyPressEvent(QKeyEvent *event)
{
    const int k = event->key();
    if ((k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) && event->modifiers() == Qt::NoModifier) {
        QPushButton *b = nullptr;
        // A hidden button is passed over even if it still holds the focus from an earlier message.
        // The focus may also be outside the buttons: then Enter falls back on the default one and
        // Space does nothing here.
        for (QPushButton *candidat : {bYes, bOk, bNo, bCancel})
            if (candidat == focusWidget() && candidat->isVisible())
                b = candidat;
        if (!b && k != Qt::Key_Space)
            b = defaultButton();
        if (b) {
            b->click();
            return;
        }
    }
    // A button's letter answers alone too, as in the old platform's boxes ("n" for "&Non").
    const QString t = event->text();
    if (t.size() == 1 && t.at(0).isLetter() && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        for (QPushButton *b : {bYes, bOk, bNo, bCancel}) {
            // The letter is the one after the ampersand, so "&Annuler" answers to "a" while it is
            // visible; "OK" has none and gets no letter.
            const qsizetype et = b->text().indexOf(u'&');
            if (b->isVisible() && et >= 0 && et + 1 < b->text().size()
                && b->text().at(et + 1).toLower() == t.at(0).toLower()) {
                b->click();
                return;
            }
        }
    QDialog::keyPressEvent(event);
}

void TrichInfoForm::centreOnMainForm()
{
    QWidget *main = nullptr;
    // Takes the first visible top-level window that is not a dialog, in the order Qt lists them;
    // without one the box is centred on the primary screen.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && w->isWindow() && !qobject_cast<QDialog *>(w)) {
            main = w;
            break;
        }
    QRect area;
    if (main)
        area = main->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
}

void TrichInfoForm::bClick()
{
    TraceStep("3B100");
    // Called directly, not by a signal, there is no sender and res keeps its value, which prepare
    // set to the closed answer.
    if (const QObject *b = sender())
        res = std::uint8_t(b->property(kTag).toInt());
    done(res);
}

void TrichInfoForm::reject()
{
    // Escape and the window manager's close: never an earlier message's answer.
    res = closedAnswer(q);
    done(res);
}

void TrichInfoForm::ExporterClick()
{
    TraceStep("3B101");
    re->Exporter(1);
}

void TrichInfoForm::ToutCopierClick()
{
    re->Exporter(0);
}

void TrichInfoForm::titlePanelMouseDown(const QPointF &globalPos)
{
    TraceStep("3B102");
    // The window manager moves the borderless box when it can; otherwise we follow the mouse.
    if (QWindow *w = windowHandle(); w && w->startSystemMove())
        return;
    m_dragging = true;
    // Distance from the box's corner to the mouse. Pressed at (500, 300) on a box at (420, 290) it
    // is (80, 10), so a move to (520, 310) puts the box at (440, 300).
    m_dragOffset = globalPos - QPointF(pos());
}

bool TrichInfoForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == titlePanel) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *m = static_cast<QMouseEvent *>(event);
            if (m->button() == Qt::LeftButton) {
                titlePanelMouseDown(m->globalPosition());
                return true;
            }
        } else if (event->type() == QEvent::MouseMove && m_dragging) {
            // Reached only when the window system refused the move, since m_dragging is set in no
            // other case.
            move((static_cast<QMouseEvent *>(event)->globalPosition() - m_dragOffset).toPoint());
            return true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_dragging = false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::unique_ptr<TrichInfoForm> InstallRichInfoForm()
{
    auto form = std::make_unique<TrichInfoForm>();
    richInfoForm = form.get();
    // The handler captures nothing and reads the global pointer at each call, so it answers as
    // closed if the form is gone.
    SetInfoBoxHandler([](const QString &texte, std::uint8_t genre, const QString &titre) -> std::uint8_t {
        if (!richInfoForm)
            return TrichInfoForm::closedAnswer(genre);
        if (richInfoForm->isVisible()) {
            // The open box keeps its text and its own answer; this one stacks above it.
            TrichInfoForm dessus(richInfoForm->parentWidget());
            // Modal in its turn: the call returns when this upper box is answered, and the form
            // below keeps its own q and res.
            dessus.go(titre, texte, genre);
            return dessus.res;
        }
        richInfoForm->go(titre, texte, genre);
        return richInfoForm->res;
    });
    return form;
}
