#pragma once
// The application object of the program and of the test programs: its event dispatch is the
// last place where a fault is stopped before it crosses Qt's frames (uExceptions.h).
#include <QtWidgets/QApplication>

#include <functional>

// With MELVADO_CHRONO set, it also tells on stderr, on the system's monotonic clock in
// milliseconds, when a key or a mouse button reaches a window ("chrono touche End 1234.5",
// "chrono clic 1240.0") and when a window was drawn and its image is on the screen
// ("chrono dessin <title> 1250.1"): what a measuring script reads to time a window as the user
// waits for it.
// It also guards the text controls. A paste of nothing does nothing: Qt 6.4's QTextEdit and
// QPlainTextEdit crash when the clipboard holds data without any format (nobody owns it, as in
// every fresh X session). A character the data files cannot hold (Windows-1252) never enters:
// a key that types one does nothing, an input method's text comes without it, and a paste that
// holds one (a key, a text control's own context menu, the middle button) is refused with a
// message naming it.
class TApplication : public QApplication {
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

private:
    bool notifieChrono(QObject *receiver, QEvent *event);
    bool m_chrono = false;
};

class QMimeData;
class QTranslator;

// Where the middle button (and Ctrl+Shift+Insert) finds the X11 selection it pastes: false when
// the platform keeps none. Tests put their own (offscreen has none); the previous one is given
// back, nullptr puts the system's.
using SourceSelection = std::function<bool(const QMimeData *&)>;
SourceSelection SetSourceSelection(SourceSelection source);

// True when a paste of source would bring nothing into a text pane: no data, no format, or only
// empty texts.
bool RienACollerDans(const QMimeData *source);
// True, after the warning naming them, when the text of source holds characters the data files
// cannot hold.
bool CollageHorsAnsi(const QMimeData *source);

// Qt's own dialogs, buttons and context menus in French: installs Debian's qtbase_fr from Qt's
// translations folder into the application. The translator (owned by the application), or
// nullptr when the file is missing.
QTranslator *ChargeTraductionsQt();
