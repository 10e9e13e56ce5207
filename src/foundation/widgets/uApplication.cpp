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
#include <QtWidgets/QMenu>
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

SourceSelection g_selection;

// The X11 selection, when the platform keeps one.
bool selection(const QMimeData *&m)
{
    if (g_selection)
        return g_selection(m);
    QClipboard *presse = QGuiApplication::clipboard();
    if (!presse->supportsSelection())
        return false;
    m = presse->mimeData(QClipboard::Selection);
    return true;
}

// What the clipboard gives a paste key.
const QMimeData *collePar(const QKeyEvent *k)
{
    const QMimeData *m = nullptr;
    if (k->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) && k->key() == Qt::Key_Insert && selection(m))
        return m;
    return QGuiApplication::clipboard()->mimeData();
}

bool clicMilieuLache(const QEvent *event)
{
    return event->type() == QEvent::MouseButtonRelease && static_cast<const QMouseEvent *>(event)->button() == Qt::MiddleButton;
}

// Characters the files cannot hold: 1 when the event was taken (refused, or sent on without
// them), -1 when it goes on as it is.
int horsAnsi(QApplication &app, QObject *receiver, QEvent *event)
{
    if (clicMilieuLache(event)) {
        const QMimeData *m = nullptr;
        if ((!saisieEditable(receiver) && !paneEditable(receiver)) || !selection(m))
            return -1;
        return CollageHorsAnsi(m) ? 1 : -1;
    }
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
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // A line edit pastes nothing over its selection, which goes: a paste of nothing does
        // nothing in every text control.
        return k->matches(QKeySequence::Paste) && saisieEditable(receiver) && RienACollerDans(collePar(k));
    }
    const QMimeData *m = nullptr;
    return clicMilieuLache(event) && paneEditable(receiver) && selection(m) && RienACollerDans(m);
}

// The paste item of a text control's own context menu (a line edit's, an editable list's line,
// a text pane's): the checks of the paste keys before the control pastes.
void gardeMenuCollage(QObject *receiver, QEvent *event)
{
    if (event->type() != QEvent::Show)
        return;
    auto *menu = qobject_cast<QMenu *>(receiver);
    QWidget *controle = menu ? menu->parentWidget() : nullptr;
    // A text pane's menu belongs to its viewport.
    if (controle && !saisieEditable(controle))
        controle = paneEditable(controle);
    if (!controle)
        return;
    // Qt names the item, or writes the paste key after a tab in its text, whatever the language.
    const QString touche = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction *a : menu->actions()) {
        const bool coller = a->objectName() == QLatin1String("edit-paste") || a->text().section(u'\t', 1) == touche;
        if (!coller || a->property("collageGarde").toBool())
            continue;
        a->setProperty("collageGarde", true);
        QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
        QObject::connect(a, &QAction::triggered, controle, [controle] {
            const QMimeData *m = QGuiApplication::clipboard()->mimeData();
            if (RienACollerDans(m) || CollageHorsAnsi(m))
                return;
            if (auto *l = qobject_cast<QLineEdit *>(controle))
                l->paste();
            else if (auto *t = qobject_cast<QTextEdit *>(controle))
                t->paste();
            else if (auto *p = qobject_cast<QPlainTextEdit *>(controle))
                p->paste();
        });
    }
}

} // namespace

SourceSelection SetSourceSelection(SourceSelection source)
{
    SourceSelection avant = std::move(g_selection);
    g_selection = std::move(source);
    return avant;
}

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
        gardeMenuCollage(receiver, event);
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
