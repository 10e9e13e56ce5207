#pragma once
// The application object of the program and of the test programs: its event dispatch is the
// last place where a fault is stopped before it crosses Qt's frames (uExceptions.h).
#include <QtWidgets/QApplication>

class TApplication : public QApplication {
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

class QTranslator;

// Qt's own dialogs, buttons and context menus in French: installs Debian's qtbase_fr from Qt's
// translations folder into the application. The translator (owned by the application), or
// nullptr when the file is missing.
QTranslator *ChargeTraductionsQt();
