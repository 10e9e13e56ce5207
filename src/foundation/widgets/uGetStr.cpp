/*
 * Asks the user for one line of text in a modal box and hands back the text with an accepted flag.
 * Prepare must run before exec: it loads the rules, the proposals and the colours, then sizes and
 * places the box and starts the focus timer. Keys pass through eventFilter, which drops refused
 * characters, while bOkClick checks the complete text. OK and cancel both set ok and Done before
 * closing, and showGetStr reads the result once exec has returned.
 */
#include "uGetStr.h"

#include "uCouleurs.h"
#include "uDiversOutils.h"
#include "uFormesOutils.h"
#include "uRichInfo.h"
#include "uTraceur.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>

namespace {
constexpr int kMargin = 8;
constexpr int kDefaultWidth = 300;
constexpr int kButtonWidth = 80;
constexpr int kBoutonTitre = 24; // a button of the window manager's title bar, with its gap
constexpr int kButtonGap = 12;
constexpr int kFocusInterval = 300;

// Only the ASCII digits count; QChar::isDigit would also accept digits of other scripts.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Starts from the edit's current palette, so the Base colour set by Prepare is kept.
void setTextColour(QComboBox *box, const QColor &colour)
{
    QPalette p = box->lineEdit()->palette();
    p.setColor(QPalette::Text, colour);
    box->lineEdit()->setPalette(p);
}
} // namespace

TGetStrForm::TGetStrForm(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("GetStrForm"));
    setWindowModality(Qt::ApplicationModal);

    ExplicLab = new QLabel(this);
    ExplicLab->setObjectName(QStringLiteral("ExplicLab"));
    ExplicLab->setWordWrap(true);

    cbox = new QComboBox(this);
    cbox->setObjectName(QStringLiteral("cbox"));
    // Must come before any use of lineEdit(), which is null while the combo is not editable.
    cbox->setEditable(true);
    cbox->setInsertPolicy(QComboBox::NoInsert);
    cbox->setCompleter(nullptr); // what the user types stays what he typed
    cbox->installEventFilter(this);
    cbox->lineEdit()->installEventFilter(this);
    // textEdited and activated come from the user's actions only, so the setEditText calls in
    // Prepare do not end the hint.
    connect(cbox->lineEdit(), &QLineEdit::textEdited, this, [this] { endHint(); });
    connect(cbox, &QComboBox::activated, this, [this] { endHint(); });

    bOk = new QPushButton(QStringLiteral("OK"), this);
    bOk->setObjectName(QStringLiteral("bOk"));
    bOk->setAutoDefault(false);
    connect(bOk, &QPushButton::clicked, this, &TGetStrForm::bOkClick);

    bAnnul = new QPushButton(QStringLiteral("Annuler"), this);
    bAnnul->setObjectName(QStringLiteral("bAnnul"));
    bAnnul->setAutoDefault(false);
    connect(bAnnul, &QPushButton::clicked, this, &TGetStrForm::bAnnulClick);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kFocusInterval);
    connect(Timer1, &QTimer::timeout, this, &TGetStrForm::Timer1Timer);
}

void TGetStrForm::Prepare(const TGetStrDemande &d)
{
    modes = d.Modes;
    intCar = GetStrRefus(d.Modes, d.Refus);
    controle = d.Controle;
    Done = false;
    ok = false;
    firstME = false;

    // Comes before the colours below, which are derived from the form's Window colour set here.
    DarkPanelColors(this);
    setWindowTitle(d.Capt);
    ExplicLab->setText(QString(d.Explic).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    ExplicLab->setVisible(!d.Explic.isEmpty());

    // Each CR LF pair is first reduced to one CR, otherwise splitting at either character would
    // add an empty line between two proposals. "A\r\nB" gives A and B. The first line becomes the
    // text shown, and an empty string gives one empty line.
    const QStringList lines = QString(d.Chaine).replace(QStringLiteral("\r\n"), QStringLiteral("\r"))
                                  .split(QRegularExpression(QStringLiteral("[\r\n]")));
    cbox->clear();
    cbox->addItems(lines);
    cbox->setEditText(lines.value(0));
    cbox->lineEdit()->selectAll();

    // In the dark theme the input is dark too, so that the contrast colour below stays readable.
    QPalette ip = cbox->lineEdit()->palette();
    ip.setColor(QPalette::Base, FondNoir ? palette().color(QPalette::Window) : QColor(Qt::white));
    cbox->lineEdit()->setPalette(ip);
    // The proposal stands dimmed: the input's colour with each component XORed with $88.
    const QColor base = ip.color(QPalette::Base);
    // On a white input each component goes from 255 to 119 (0xFF ^ 0x88 = 0x77), a mid grey; on
    // black it becomes 136.
    setTextColour(cbox, QColor(base.red() ^ 0x88, base.green() ^ 0x88, base.blue() ^ 0x88));
    // Kept for endHint, which gives the text its normal colour once the proposal is taken or
    // replaced.
    m_textColour = BgrToColor(ContrastTextColor(ColorToBgr(palette().color(QPalette::Window))));
    m_hintShown = true;

    // Size before place: placeForm centres the box with its final width and height.
    placeParts(largeurPourTitre(d.Largeur > 0 ? d.Largeur : kDefaultWidth, d.Capt), !d.Explic.isEmpty());
    placeForm(d.Posit);
    cbox->setFocus();
    Timer1->start();
}

QString TGetStrForm::Text() const
{
    return cbox->currentText();
}

int TGetStrForm::largeurPourTitre(int width, const QString &caption) const
{
    // The title bar's bold caption beside the window manager's icon and three buttons; never
    // wider than the screen.
    QFont gras = font();
    gras.setBold(true);
    // A caption of 400 pixels asks for 400 + 4 * 24 = 496, so a box of 300 grows to 496 on a wide
    // enough screen.
    const int voulue = QFontMetrics(gras).horizontalAdvance(caption) + 4 * kBoutonTitre;
    const QScreen *s = QGuiApplication::primaryScreen();
    const int ecran = s ? s->availableGeometry().width() : voulue;
    // The screen limits only what the caption asks for; the width passed in is always the minimum.
    return std::max(width, std::min(voulue, ecran));
}

void TGetStrForm::placeParts(int width, bool hasExplanation)
{
    int y = kMargin;
    if (hasExplanation) {
        // The label wraps its words, so its height depends on the width it is given.
        const int h = ExplicLab->heightForWidth(width - 2 * kMargin);
        ExplicLab->setGeometry(kMargin, y, width - 2 * kMargin, h);
        y += h + kMargin;
    }
    const int boxHeight = cbox->sizeHint().height();
    cbox->setGeometry(kMargin, y, std::max(width - 4 * kMargin, 40), boxHeight);
    y += boxHeight + kMargin + 4;
    const int buttonHeight = bOk->sizeHint().height();
    // Centres the pair of buttons: for a width of 300, OK starts at 64 and Annuler at 156, ending
    // at 236 with 64 left over.
    const int left = (width - 2 * kButtonWidth - kButtonGap) / 2;
    bOk->setGeometry(left, y, kButtonWidth, buttonHeight);
    bAnnul->setGeometry(left + kButtonWidth + kButtonGap, y, kButtonWidth, buttonHeight);
    setFixedSize(width, y + buttonHeight + kMargin);
}

void TGetStrForm::placeForm(bool besideActiveForm)
{
    const QWidget *active = QApplication::activeWindow();
    // With no other active window the box falls through to the centre of the primary screen, even
    // when a place beside the form was asked for.
    if (besideActiveForm && active && active != this) {
        move(active->frameGeometry().x() + 50, active->geometry().y()); // just below its title bar
        return;
    }
    const QScreen *s = QGuiApplication::primaryScreen();
    if (s)
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TGetStrForm::endHint()
{
    // Called for every edit, but only the first one after Prepare changes the colour.
    if (!m_hintShown)
        return;
    m_hintShown = false;
    setTextColour(cbox, m_textColour);
}

void TGetStrForm::bOkClick()
{
    TraceStep("35020");
    const QString text = cbox->currentText();
    const int bad = GetStrPremierRefuse(text, intCar, modes);
    if (bad >= 0) {
        // In digits-only mode a character absent from intCar gets the general message about
        // digits; one listed there is named in the message.
        const QString what = (modes & gsChiffres) && !intCar.contains(text.at(bad))
                                 ? QStringLiteral("Seuls des chiffres sont acceptés ici.")
                                 : QStringLiteral("Le caractère \"") + text.at(bad) +
                                       QStringLiteral("\" n'est pas accepté ici.");
        InfoBox(what, ibAvertissement);
        cbox->setFocus();
        return;
    }
    if (controle) {
        // The control sees the text as GetStrResultat gives it, not as typed; an empty answer
        // means accepted.
        if (const QString refus = controle(GetStrResultat(text)); !refus.isEmpty()) {
            InfoBox(refus, ibAvertissement);
            cbox->setFocus();
            return;
        }
    }
    ok = true;
    Done = true;
    Timer1->stop();
    QDialog::accept();
}

void TGetStrForm::bAnnulClick()
{
    TraceStep("35029");
    // Text() is read after a cancel too, so in digits-only mode the caller gets an empty string.
    if (modes & gsChiffres)
        cbox->setEditText(QString());
    ok = false;
    Done = true;
    Timer1->stop();
    // The base class is named on purpose: a plain reject() would come back here through the
    // override without end.
    QDialog::reject();
}

// Escape or closing the window ends in reject, so these ways out set the same flags and stop the
// timer as the button does.
void TGetStrForm::reject()
{
    bAnnulClick();
}

// Runs every 300 ms from Prepare until OK or cancel. An open popup, such as the combo's own list,
// is left alone.
void TGetStrForm::Timer1Timer()
{
    // Only pulls the focus back inside the program: another application keeps it.
    if (Done || !isVisible() || isActiveWindow() || !QApplication::activeWindow() || QApplication::activePopupWidget())
        return;
    activateWindow();
    cbox->setFocus();
}

bool TGetStrForm::eventFilter(QObject *watched, QEvent *event)
{
    // Happens once per Prepare. If the user has already typed or picked a line, the hint is over
    // and his text stays.
    if (watched == cbox && event->type() == QEvent::Enter && !firstME) {
        firstME = true;
        if (m_hintShown) {
            cbox->setEditText(QString()); // the proposal gives way to the user's own text
            endHint();
        }
    } else if ((watched == cbox || watched == cbox->lineEdit()) && event->type() == QEvent::KeyPress) {
        // A window system gives the keys to the combo, which hands them to its edit without
        // this filter seeing them again: both are watched.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            bOkClick();
            // The key is consumed, so the dialog does not act on it a second time.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            bAnnulClick();
            return true;
        }
        const Qt::KeyboardModifiers mods = key->modifiers();
        // Ctrl with Alt goes on to the check, because AltGr can arrive as that pair and does type
        // characters.
        if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier))
            return QDialog::eventFilter(watched, event); // a shortcut, not a typed character
        for (const QChar c : key->text()) {
            if (c.unicode() < 0x20 || c == QChar(0x7F))
                continue; // editing keys and shortcuts (a paste is checked at OK)
            // Returning true drops the key before the edit receives it.
            if (intCar.contains(c) || ((modes & gsChiffres) && !isDigit(c)))
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

namespace {
TGetStrReponse showGetStr(const TGetStrDemande &demande)
{
    TGetStrForm form(QApplication::activeWindow());
    form.Prepare(demande);
    // Declared after the form, so it is destroyed first: the mouse goes back once exec has ended
    // and the answer is built.
    const TSourisLibre libre;
    form.exec();
    return {form.ok, form.Text()};
}
} // namespace

void InstallGetStrForm()
{
    SetGetStrHandler(showGetStr);
}
