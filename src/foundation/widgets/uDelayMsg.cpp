/*
 * Shows a short note in a translucent, frameless window that does not take the focus. One form,
 * created at the first note and held in g_note, is reused: each Go sets its text, hint, colour and
 * place again. With a positive ms, Go returns only after the pause, the note hidden; otherwise it
 * returns at once and the note stays up until the second handler hides it.
 */
#include "uDelayMsg.h"

#include "uDialogues.h"
#include "uFormesOutils.h"
#include "uPompe.h"
#include "uWait.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

namespace {
constexpr int kHeight = 64;

void paintBackground(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

TDelayMsgForm::TDelayMsgForm(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("DelayMsgForm"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Closing the note must not end the program when no other window is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowOpacity(180.0 / 255.0);
    paintBackground(this, MoneyGreen());

    dlLab = new QLabel(this);
    dlLab->setObjectName(QStringLiteral("dlLab"));
    dlLab->setAlignment(Qt::AlignCenter);
    QFont big(QStringLiteral("Comic Neue"));
    big.setPixelSize(35);
    dlLab->setFont(big);
    QPalette lp = dlLab->palette();
    lp.setColor(QPalette::WindowText, QColor(255, 0, 255));
    dlLab->setPalette(lp);

    ConseilLab = new QLabel(this);
    ConseilLab->setObjectName(QStringLiteral("ConseilLab"));
    QPalette cp = ConseilLab->palette();
    cp.setColor(QPalette::WindowText, QColor(255, 0, 0));
    ConseilLab->setPalette(cp);
    ConseilLab->move(2, 0);
}

void TDelayMsgForm::Go(int ms, const QString &a, const QString &b)
{
    // b is read by its length: one character is a colour code, 2 to 100 characters are a hint on
    // the green. Anything else, an unknown letter included, keeps the colour painted by the
    // previous note.
    QColor colour = palette().color(QPalette::Window);
    if (b.size() == 1) {
        if (b == QLatin1String("B"))
            colour = QColor(0, 0, 255);
        else if (b == QLatin1String("R"))
            colour = QColor(255, 0, 0);
        else if (b == QLatin1String("V"))
            colour = QColor(0, 255, 0);
    } else if (b.size() >= 2 && b.size() <= 100) {
        colour = MoneyGreen();
    }
    // A note without a hint of its own shows none: an earlier one would mislead.
    ConseilLab->setText(b.size() >= 2 && b.size() <= 100 ? b + QStringLiteral("..") : QString());
    ConseilLab->adjustSize();
    paintBackground(this, colour);
    paintBackground(dlLab, colour);
    paintBackground(ConseilLab, colour);

    // The width follows the character count, not the font: up to 6 characters give 135, 7 give
    // 154, 10 give 220.
    const int w = a.size() < 7 ? 135 : 22 * int(a.size());
    resize(w, kHeight);
    dlLab->setGeometry(4, 0, w - 8, kHeight);
    dlLab->setText(a);
    // dlLab spans the full height with a filled background and would hide the hint if it were
    // above it.
    ConseilLab->raise();

    const QWidget *ref = MainFormOrActive();
    const QRect area = ref ? ref->frameGeometry()
                           : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect());
    move(area.center() - QPoint(w / 2, kHeight / 2));
    show();
    raise();
    Pompe::Traite(); // let it paint

    if (ms > 0) {
        QApplication::beep();
        Wait::Pause(ms);
        hide();
        // WA_DeleteOnClose is not set, so the form survives for the next note.
        close();
    }
}

namespace {
// Becomes null by itself once the form is deleted, so the tests on it stay valid while the program
// quits.
QPointer<TDelayMsgForm> g_note;

TDelayMsgForm *note()
{
    if (!g_note) {
        g_note = new TDelayMsgForm;
        // The form has no parent to delete it, so the end of the application does.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, g_note.data(), &QObject::deleteLater);
    }
    return g_note;
}
} // namespace

void InstallDelayMsgForm()
{
    // The hiding handler tests g_note instead of calling note(), which would create a form just to
    // hide it.
    SetDelayMsgHandler({[](int ms, const QString &a, const QString &b) { note()->Go(ms, a, b); },
                        [] {
                            if (g_note)
                                g_note->hide();
                        }});
}
