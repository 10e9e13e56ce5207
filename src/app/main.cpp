#include "kwRichScan.h"
#include "uCouleurs.h"
#include "uPetitsDialogues.h"
#include "uRichInfoForm.h"
#include "uRucherOutils.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Melvado"));
    const auto richInfo = InstallRichInfoForm();
    InstallPetitsDialogues();
    SetQueenColourSource([](int yearIndex) { return BgrToColor(CouleursReine[size_t(yearIndex % 5)]); });

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Melvado"));
    window.resize(900, 600);
    window.show();
    return app.exec();
}
