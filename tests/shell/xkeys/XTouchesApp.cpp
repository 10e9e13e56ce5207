// The main window under a real X server for the key test: every command of the table is
// recorded instead of run and printed as "command tag" on its own line; "pret" once the
// window has the focus. Argument: the data folder.
#include "../LieToutesCommandes.h"
#include "MainUnit.h"
#include "uApiBox.h"
#include "uEspaceTravail.h"
#include "uApplication.h"
#include "uCommandes.h"
#include "uReglages.h"
#include "uRucherOutils.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Melvado"));
    if (argc < 2)
        return 2;
    DossierDonnees = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    QDir().mkpath(DossierDonnees + QStringLiteral("Ruchers"));
    TmainForm m;
    NouveauRucher(Espace(), m, QStringLiteral("A"), 0);
    TFigure *f = RucherCourant->NouvelleFigure();
    f->NomR = QStringLiteral("R1");
    RucherCourant->Ruches.PlaceEnOrdre(f);
    Espace().Courante(*RucherCourant, f);
    RucherCourant->Annulable();
    LieToutesCommandes([](const QString &c, const TAppel &a) {
        std::printf("%s %d\n", c.toUtf8().constData(), a.tag);
        std::fflush(stdout);
        if (c == QLatin1String("Quitter1Click"))
            QCoreApplication::quit();
    });
    m.show();
    m.activateWindow();
    m.raise();
    QTimer::singleShot(0, &m, [&m] {
        // Reported once the window holds the keyboard focus.
        auto *t = new QTimer(&m);
        QObject::connect(t, &QTimer::timeout, &m, [&m, t] {
            if (!m.isActiveWindow())
                return;
            t->stop();
            std::printf("pret\n");
            std::fflush(stdout);
        });
        t->start(20);
    });
    return app.exec();
}
