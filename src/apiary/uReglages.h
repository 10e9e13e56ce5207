#pragma once
// The settings record TS (global Reglages) and the settings file FichierConfig: read at start,
// written at exit and whenever the main window loads an apiary. Nothing goes to the registry.
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <cstdint>
#include <span>

class TFichierIni;

// The port the phone applications listen on, and the link's port when the settings name none
// that can be one.
inline constexpr quint16 PortTelephone = 6000;

// Every user preference, in field order. A value-initialised TS is the state of a first start
// (all False, 0 or empty, the phone's port aside). Word = quint16, Byte = quint8.
struct TS {
    quint16 VersionCFG = 0;  // program version that last wrote the settings
    QString ExploitNam;      // name of the beekeeping operation
    QString Apicult;         // beekeeper's identity, one item per line (CR LF)
    QString VetCons;         // consulting veterinarian, one item per line
    QString AgSan;           // sanitary agent, one item per line
    quint16 Clic = 0;        // a click on a hive: 0 declares a visit, 1 shows its history
    quint16 TextSize = 0;    // size of added texts
    quint16 VoletExp = 0;    // operation panel: 0 none, 1 right, 2 left
    quint16 PoidsSuf = 0;    // hive weight in kg that suffices for wintering
    quint16 PoidsMin = 0;    // minimum hive weight in kg
    quint16 AutoChange = 0;  // windows that follow the pointer to another hive
    quint16 cbGraph = 0;     // option bits of the weight chart
    quint8 Grille = 0;       // grid of the apiary plan
    bool bulBouton = false;  // information bubble option
    bool bulTranspar = false;
    bool bulPosAuto = false;
    bool bulAge = false;
    bool Gras = false;       // bold texts (the main window's bold button)
    bool ScaledVisit = false;
    bool rePlacer = false;   // move hives lying outside the printable page
    bool Diapo = false;      // slideshow on the main window's background
    bool Rn = false;         // show the queens
    bool DatVisCroissantes = false;
    bool FondNoir = false;   // dark theme
    qint32 SensDatArbre = 0; // date order of the trees
    quint32 RRState = 0;     // apiaries expanded in the operation tree
    QString AutresMiels;     // further honey kinds
    QString RSurv;           // hives under test
    bool recharger = false;  // reopen the last apiaries at start
    bool SaveFen = false;    // restore the main window's position
    bool Cave = false;
    bool DemDatEclos = false;
    bool GestHaus = false;   // manage supers
    bool RnBlanc = false;
    bool noRac = false;      // no desktop shortcut
    quint8 DureeIncub = 0;   // incubation of queen cells in days
    quint8 msjMode = 0;      // when to warn about updates
    quint8 SCount = 0;       // backup levels, 1 or 2
    quint8 IgnoreWeb = 0;
    quint8 VersCamCav = 0;   // format version of the truck and cellar files
    quint8 nPilHaus = 0;     // number of super stacks
    std::array<QString, 2> SaveFolder; // backup folders of level 1 ([0]) and level 2 ([1])
    QString dernFich;        // apiaries open at the last exit, joined by "£"
    QString pxHaus;          // prefix of super names
    QString RModels;         // hive models (comma list)
    QString TModels;         // nucleus models (comma list)
    QString encag;           // queen-caging settings
    QString SrcPoids;        // source file of the weight chart
    quint16 debHiver = 0;    // start of wintering (month * 32 + day)
    quint16 finHiver = 0;    // end of wintering
    bool anDouble = false;   // the season spans two calendar years
    quint8 Alertes = 0;      // bits of the start-up alerts
    bool CaptionVoix = false; // speech options of the main window, never stored
    quint8 StatusVoix = 0;
    quint8 archivOldCompos = 0; // old composition: 0 always archive, 1 ask, 2 never
    std::array<quint8, 3> CritSel{}; // importance of productive, gentle, hygienic
    QString mail;
    QString lastAgenda;
    QString lastAgGlob;
    QString divReine;        // days for a division with a queen
    QString divOrph;         // days for an orphan division
    QString divLastFile;     // last division plan
    QString WebCam;
    QString PhotoPath;
    quint8 PhotoNum = 0;
    bool ConservRemarq = false;
    quint16 Dictarel = 0;    // packed parameters of the voice-entry phone application
    quint8 useMobil = 0;     // 0 none, 1 Dictarel, 2 Carnelo, 3 Melvafon
    quint16 optionPopup = 0; // phone-link options
    QString ipVox;
    quint16 portVox = PortTelephone; // the phone's port (Mobil/Port): 1..65535
    QString urlMeteo;
    QString siteEditeur; // the publisher's web server (SiteEditeur)

    bool operator==(const TS &) const = default;
};

// Settings kept in the controls of the main window and of the preferences form: those forms
// apply them when they open and put their controls' values back here before a write.
struct TReglagesFenetres {
    bool maximisee = true; // main window maximised, else the bounds below
    int gauche = 0;
    int haut = 0;
    int hauteur = 0;
    int largeur = 0;
    int largeurVoletExp = 50;         // width of the main window's side panel
    QStringList listeRecherche;       // search list of the inspection form
    QStringList legendeRemplissage;   // fill legend: a heading, then "$BBGGRR text" lines
    QStringList legendeContour;       // outline legend, same form

    bool operator==(const TReglagesFenetres &) const = default;
};

// Everything the settings file holds.
struct TEtatReglages {
    TS ts;
    TReglagesFenetres fenetres;
    QStringList piles; // the super stacks (PilesDeHausses)

    bool operator==(const TEtatReglages &) const = default;
};

// The version this program writes into VersionCFG (shown 24.05).
inline constexpr quint16 VersionProgramme = 2405;

extern TS Reglages;
extern TReglagesFenetres ReglagesFenetres;
// Line k is super stack k + 1; the line at index nPilHaus holds the supers not stacked.
extern QStringList PilesDeHausses;
// Numbers of legend lines read, each at most 255 so that it fits its byte.
extern quint8 NbCouleursRemplissage;
extern quint8 NbCouleursContour;
// The settings file: DossierDonnees + application title + ".ini".
extern QString FichierConfig;

// Called once at start: True on a first use (no readable file, defaults set). A file written by
// an older version shows a note, gets the models folder and the current version.
bool InitConfig();
// Reads FichierConfig into the globals, rebuilds the palettes and hands the wintering bounds and
// the dark-theme flag to the foundation. False when the file is missing or cannot be read (the
// globals are then unchanged); after such a failure on an existing file the next write first
// keeps a copy of it as FichierConfig + ".bak".
bool LoadConfig();
// With memo none, writes FichierConfig unless the data are read-only (a failure asks the
// write-failure question and changes nothing in memory); with a memo, puts the same text without
// the comment lines into it. False when the file was not written.
bool SaveConfig(QString *memo = nullptr);
// After a restore put an older settings file in place: each backup folder the file leaves
// empty takes this run's (the archive may have been made before the folder was chosen). False,
// after the write-failure question, when the file could not be written.
bool GardeDossiersSauvegarde(const std::array<QString, 2> &dossiers);
// Sets the Default column, the side panel's width and the two default legends.
void DefaultConfig();
// Hands the values other units keep for themselves (wintering bounds, dark theme, the
// publisher's address) to them and
// rebuilds the palettes; LoadConfig and DefaultConfig do it, the preferences form after OK.
void PropageReglages();
// True when the e-mail address is empty, the placeholder "x@y", or holds no "@".
bool MailManquant();
// True, after the warning that says where to change it, when the preferences ignore internet.
bool SecuWeb();
// False while the three identity texts still have the shape of the blank templates.
bool IntervenantsDeclares();

// The file's text for a state; the comment lines come first when asked.
TFichierIni EcritReglages(const TEtatReglages &etat, bool avecCommentaires);
// Reads every key of ini into etat (a missing key takes its "missing" value); ecran is the
// screen size that the window bounds must fit. CaptionVoix and StatusVoix stay as they were.
void LitReglages(const TFichierIni &ini, QSize ecran, TEtatReglages &etat);

// Fenetre: "0 0 0 0 " when maximised, else left, top, height and width.
QString TexteFenetre(const TReglagesFenetres &f);
// Restores the bounds when height and width exceed 99 and the window fits ecran, else maximises.
void LitFenetre(const QString &valeur, QSize ecran, TReglagesFenetres &f);

// The default legends, line by line.
QStringList LegendeRemplissageDefaut();
QStringList LegendeContourDefaut();

// One fixed key of the file.
struct CleReglage {
    const char *section;
    const char *cle;
};
// Every fixed key in file order; the numbered keys (Haus0.., the legend lines) are not listed.
std::span<const CleReglage> ClesReglages();
// The sections in file order.
std::span<const char *const> SectionsReglages();
