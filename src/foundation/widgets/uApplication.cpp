#include "uApplication.h"

#include "uExceptions.h"

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        SignaleExceptionCourante(receiver);
        return false;
    }
}
