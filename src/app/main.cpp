#include "MainUnit.h"
#include "uAbout.h"
#include "uExcept.h"
#include "kwRichScan.h"
#include "uApplication.h"
#include "uCouleurs.h"
#include "uDialoguesSysteme.h"
#include "uIntro.h"
#include "uMsj.h"
#include "uNavigInternet.h"
#include "uOptions.h"
#include "uPartage.h"
#include "uPetitsDialogues.h"
#include "uPlaceFenetre.h"
#include "uPopupListExt.h"
#include "uRichInfoForm.h"
#include "uRucherOutils.h"

#include <QtWidgets/QApplication>

#if defined(__SANITIZE_ADDRESS__)
// The session bus library keeps one buffer until the process ends; any leak of ours still fails the run.
extern "C" const char *__lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

int main(int argc, char *argv[])
{
    // The installer run of an update: no window, no settings, no data folder.
    if (argc > 1 && qstrcmp(argv[1], JetonMsj) == 0) {
        QCoreApplication installeur(argc, argv);
        return InstalleMsj(QCoreApplication::arguments().mid(2));
    }
    TApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Melvado"));
    ChargeTraductionsQt();
    // The splash stays the hidden main form: only the main window's close handler ends the run.
    QApplication::setQuitOnLastWindowClosed(false);
    const auto richInfo = InstallRichInfoForm();
    InstallPetitsDialogues();
    InstallFolderPicker();
    InstallDialoguesSysteme();
    InstallPopupListEx();
    const auto dansEcran = InstalleFenetresDansEcran();
    SetQueenColourSource([](int yearIndex) { return BgrToColor(CouleursReine[size_t(yearIndex % 5)]); });

    // Help and information pages open in the program's page window.
    TInternetForm pages;
    SetNavigateurInterne([&pages](const QString &url) { pages.Go(url, 0, 0); });

    TpartageForm &partage = CreePartageForm();
    TIntroForm intro;
    IntroForm = &intro;
    TmainForm fenetre;
    mainForm = &fenetre;
    fenetre.Splash = &intro;
    TAboutBox about;
    TexceptForm rapport;
    TOptionForm options;
    partage.fermeFenetre = [&fenetre] { fenetre.close(); };

    // An end asked for during start-up (Wine, sharing refused, another instance, the date)
    // never reaches the event loop.
    if (const auto code = intro.FormActivate())
        return *code;
    return app.exec();
}
