#include "uApplication.h"

#include "uAnsi.h"
#include "uExceptions.h"
#include "uRichInfo.h"

#include <QtCore/QLibraryInfo>
#include <QtCore/QLocale>
#include <QtCore/QTranslator>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QKeyEvent>
#include <QtGui/QKeySequence>
#include <QtGui/QScreen>
#include <QtGui/QTextDocumentFragment>
#include <QtGui/QWindow>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QWidget>

#include <chrono>
#include <cstdio>

namespace {

double maintenantMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The editable text pane a widget is, or the viewport of.
QWidget *paneEditable(QObject *o)
{
    auto *w = qobject_cast<QWidget *>(o);
    if (!w)
        return nullptr;
    for (QWidget *p : {w, w->parentWidget()}) {
        if (auto *t = qobject_cast<QTextEdit *>(p); t && !t->isReadOnly() && (p == w || t->viewport() == w))
            return t;
        if (auto *t = qobject_cast<QPlainTextEdit *>(p); t && !t->isReadOnly() && (p == w || t->viewport() == w))
            return t;
    }
    return nullptr;
}

// A text control a user types into.
bool saisieEditable(QObject *o)
{
    if (auto *l = qobject_cast<QLineEdit *>(o))
        return !l->isReadOnly();
    if (auto *c = qobject_cast<QComboBox *>(o))
        return c->isEditable();
    if (auto *t = qobject_cast<QTextEdit *>(o))
        return !t->isReadOnly();
    if (auto *p = qobject_cast<QPlainTextEdit *>(o))
        return !p->isReadOnly();
    return false;
}

// What the clipboard gives a paste key.
const QMimeData *collePar(const QKeyEvent *k)
{
    QClipboard *presse = QGuiApplication::clipboard();
    const bool selection = k->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) && k->key() == Qt::Key_Insert
                           && presse->supportsSelection();
    return presse->mimeData(selection ? QClipboard::Selection : QClipboard::Clipboard);
}

// Characters the files cannot hold: 1 when the event was taken (refused, or sent on without
// them), -1 when it goes on as it is.
int horsAnsi(QApplication &app, QObject *receiver, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->matches(QKeySequence::Paste)) {
            if (!saisieEditable(receiver))
                return -1;
            return CollageHorsAnsi(collePar(k)) ? 1 : -1;
        }
        if (k->text().isEmpty() || IsAnsiText(k->text()) || !saisieEditable(receiver))
            return -1;
        QApplication::beep();
        return 1;
    }
    if (event->type() != QEvent::InputMethod)
        return -1;
    auto *im = static_cast<QInputMethodEvent *>(event);
    if (IsAnsiText(im->commitString()) || !saisieEditable(receiver))
        return -1;
    QInputMethodEvent sans(im->preeditString(), im->attributes());
    sans.setCommitString(SansHorsAnsi(im->commitString()), im->replacementStart(), im->replacementLength());
    QApplication::beep();
    return app.QApplication::notify(receiver, &sans) ? 1 : 0;
}

// A paste into a text pane that would bring nothing: the keys of Paste, and on X11 the middle
// button that pastes the selection.
bool collageVide(QObject *receiver, QEvent *event)
{
    QClipboard::Mode mode = QClipboard::Clipboard;
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (!k->matches(QKeySequence::Paste))
            return false;
        if (k->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) && k->key() == Qt::Key_Insert)
            mode = QClipboard::Selection;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent *>(event)->button() != Qt::MiddleButton)
            return false;
        mode = QClipboard::Selection;
    } else {
        return false;
    }
    // A line edit pastes nothing over its selection, which goes: a paste of nothing does nothing
    // in every text control.
    if (event->type() == QEvent::KeyPress ? !saisieEditable(receiver) : !paneEditable(receiver))
        return false;
    QClipboard *presse = QGuiApplication::clipboard();
    if (mode == QClipboard::Selection && !presse->supportsSelection())
        return event->type() == QEvent::KeyPress ? RienACollerDans(presse->mimeData()) : false;
    return RienACollerDans(presse->mimeData(mode));
}

} // namespace

bool RienACollerDans(const QMimeData *source)
{
    if (!source || source->formats().isEmpty())
        return true;
    // The formats the text panes read.
    for (const char *f : {"text/plain", "text/html", "application/x-qrichtext", "application/x-qt-richtext", "text/markdown"})
        if (!source->data(QString::fromLatin1(f)).isEmpty())
            return false;
    return true;
}

bool CollageHorsAnsi(const QMimeData *source)
{
    if (!source)
        return false;
    QString texte = source->text();
    if (source->hasHtml())
        texte += QTextDocumentFragment::fromHtml(source->html()).toPlainText();
    const QString refuses = CaracteresHorsAnsi(texte);
    if (refuses.isEmpty())
        return false;
    InfoBox(QStringLiteral("Le texte à coller contient des caractères que les fichiers ne peuvent pas garder :\r\r") + refuses
                + QStringLiteral("\r\rIl n'est pas collé."),
            ibAvertissement);
    return true;
}

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv), m_chrono(qEnvironmentVariableIsSet("MELVADO_CHRONO"))
{
}

bool TApplication::notifieChrono(QObject *receiver, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress && receiver->isWindowType())
        std::fprintf(stderr, "chrono touche %s %.1f\n",
                     qPrintable(QKeySequence(static_cast<QKeyEvent *>(event)->key()).toString()), maintenantMs());
    else if (type == QEvent::MouseButtonPress && receiver->isWindowType())
        std::fprintf(stderr, "chrono clic %.1f\n", maintenantMs());
    const bool fait = QApplication::notify(receiver, event);
    if (type != QEvent::UpdateRequest && type != QEvent::Expose)
        return fait;
    auto *w = qobject_cast<QWidget *>(receiver);
    if (w && !w->isWindow())
        return fait;
    QWindow *fenetre = w ? w->windowHandle() : qobject_cast<QWindow *>(receiver);
    if (!fenetre || !fenetre->isExposed())
        return fait;
    // The window system answers for a pixel of the window once it has drawn what came before.
    if (QScreen *ecran = fenetre->screen())
        (void)ecran->grabWindow(fenetre->winId(), 0, 0, 1, 1);
    std::fprintf(stderr, "chrono dessin %s %.1f\n", qPrintable(fenetre->title()), maintenantMs());
    return fait;
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        if (collageVide(receiver, event))
            return true;
        if (const int pris = horsAnsi(*this, receiver, event); pris >= 0)
            return pris == 1;
        if (m_chrono)
            return notifieChrono(receiver, event);
        return QApplication::notify(receiver, event);
    } catch (...) {
        SignaleExceptionCourante(receiver);
        return false;
    }
}

QTranslator *ChargeTraductionsQt()
{
    auto *t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(t)) {
        delete t;
        return nullptr;
    }
    return t;
}
