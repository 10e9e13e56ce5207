// The main of the test programs without widgets: a GUI application object (fonts, images and
// painting need one), offscreen, whose event dispatch stops faults as the program's does.
#include "TestCommun.h"
#include "uExceptions.h"

#include <QtGui/QGuiApplication>

namespace {
class TGuiApplicationTest : public QGuiApplication {
public:
    using QGuiApplication::QGuiApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QGuiApplication::notify(receiver, event);
        } catch (...) {
            SignaleExceptionCourante(receiver);
            return false;
        }
    }
};
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TGuiApplicationTest app(argc, argv);
    return TestCommun::Lance(argc, argv);
}
