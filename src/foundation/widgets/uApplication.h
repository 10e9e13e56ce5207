#pragma once
// The application object of the program and of the test programs: its event dispatch is the
// last place where a fault is stopped before it crosses Qt's frames (uExceptions.h).
#include <QtWidgets/QApplication>

// With MELVADO_CHRONO set, it also tells on stderr, on the system's monotonic clock in
// milliseconds, when a key or a mouse button reaches a window ("chrono touche End 1234.5",
// "chrono clic 1240.0") and when a window was drawn and its image is on the screen
// ("chrono dessin <title> 1250.1"): what a measuring script reads to time a window as the user
// waits for it.
class TApplication : public QApplication {
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

private:
    bool notifieChrono(QObject *receiver, QEvent *event);
    bool m_chrono = false;
};

class QTranslator;

// Qt's own dialogs, buttons and context menus in French: installs Debian's qtbase_fr from Qt's
// translations folder into the application. The translator (owned by the application), or
// nullptr when the file is missing.
QTranslator *ChargeTraductionsQt();
