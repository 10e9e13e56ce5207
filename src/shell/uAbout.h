#pragma once
// The about box: the program's identity, version and update level, its folders, the sharing
// state and the system, with links to the publisher's pages. It also carries the program's
// exception handler, which offers the exception report (uExcept.h).
#include <QtWidgets/QDialog>

#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;

// The update level of the program's files: the packed date 27 March 2025.
inline constexpr std::uint16_t NiveauMiseAJour = 12923;
// The format version of the apiary files.
inline constexpr int VersionStructureDonnees = 17;

// The publisher's contact address, the address exception reports go to, and the maker's name.
extern QString AdresseContact;
extern QString AdresseRapport;
extern QString NomAuteur;
// The main window's donation command; the about box's button is disabled while it is empty.
extern std::function<void()> CommandeDon;

// How the modal boxes of this unit run: exec() unless a test installed its own answer.
using ExecHandler = std::function<int(QDialog &)>;
ExecHandler SetExecHandler(ExecHandler handler);

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);
    ~TAboutBox() override;

    QLabel *Icone = nullptr;
    QLabel *NomPrg = nullptr;
    QLabel *VersionLab = nullptr;
    QLabel *msjLab = nullptr;
    QLabel *AuteurLab = nullptr;
    QLabel *mailLab = nullptr;
    QLabel *DataLab = nullptr;
    QLabel *ProgDirLab = nullptr;
    QLabel *BaseDirLab = nullptr;
    QLabel *partagLab = nullptr;
    QLabel *osLab = nullptr;
    QPushButton *bDon = nullptr;
    QPushButton *bOk = nullptr;

    // Fills the box and shows it modally; bit 0 of mode shows the OK button. True when it was
    // closed with OK.
    bool Go(std::uint8_t mode);
    // 2405 gives "24.05"; empty for 0.
    static QString VersionStr(int v);
    // The what's-new page (the version and update-level labels).
    void msjLabClick();
    // The publisher's site.
    void NomPrgClick();
    // A mail to the contact address.
    void mailLabClick();
    void bDonClick();
    void bOkClick();

    // The program's exception handler: freezes the trace trail, stops the main timer while it
    // asks, offers the report (after keeping every modified apiary as a copy beside the data,
    // never over its file), then lets the timer run
    // again if it ran. Does nothing while IgnorerExceptions is set. Never throws.
    static void AppException(QObject *Sender, const QString &message);
    // Installs AppException as the handler of every fault (uExceptions.h).
    static void InstalleGestionnaire();

private:
    void remplit(std::uint8_t mode);
};

extern TAboutBox *AboutBox;
