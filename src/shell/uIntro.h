#pragma once
// The splash form and the start-up sequence that runs while it is shown, before the event loop:
// program folder, portable test, data folder, settings, hidden reset, data folders, then the
// main window's Go. Also the start-up alerts and the program's orderly end.
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <optional>

class QLabel;
class TKWLabel;
class TOBox;

// The user's logon name.
extern QString NomUtilisateur;
// Result of the Wine test (the about box shows it).
extern bool Wine;

// The first argument the "Initialiser" command passes to the new instance: asks the reset
// questions instead of opening an apiary.
inline constexpr const char JetonReinit[] = "R7kQ2mX9vB4nT8wZ3pL6yH1cF5dJ";

// "24.05" for 2405.
QString VersionStr(int version);
// The program's base folder (with "/") for the executable's folder: its parent when the folder
// is named "bin" or "Bin", the folder itself otherwise.
QString DossierDeBase(const QString &dossierExe);
// A portable copy: the base folder holds a folder "AppData" or "Documents".
bool EstCopiePortable(const QString &base);

class TIntroForm : public QWidget {
    Q_OBJECT
public:
    explicit TIntroForm(QWidget *parent = nullptr);

    // Where the sequence takes the executable's folder and the command line from (the
    // application's own unless a test sets them).
    QString DossierExe;
    QStringList Arguments;

    // The whole sequence, then the main window's Go. nullopt when the event loop is to run,
    // otherwise the exit code of a program that ended during start-up.
    std::optional<int> FormActivate();
    // Steps before Go; false when the program ends (CodeTerminaison then says with which code).
    bool Prepare();
    // The start-up alerts, box's own among them (nullptr: none open); Toutes shows every kind
    // whatever the alert options. True when any alert was found. Reads no state of the splash:
    // the menu's "Alertes" runs it without one.
    static bool Alertes(bool Toutes, TOBox *box);

    QLabel *Image1 = nullptr;
    TKWLabel *vsLabel = nullptr;
    TKWLabel *VersionLab = nullptr;

private:
    bool choisitDossierDonnees();
    void reinitialisation();
};

extern TIntroForm *IntroForm;
