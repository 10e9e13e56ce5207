#pragma once
// The application object of the program and of the test programs: its event dispatch is the
// last place where a fault is stopped before it crosses Qt's frames (uExceptions.h).
#include <QtWidgets/QApplication>

class TApplication : public QApplication {
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
