#pragma once
// The helpers that tie the data model to the data folder and to the user: apiary and year
// folders, the yearly rollover, the packed decimal Decim, hive codes, queen-marking colours and
// symbol palettes, key filters of numeric edits, help pages, deferred main-window jobs and the
// cut trace trail of the exception report. GUI thread only.
#include "uApiTypes.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <functional>

// Packed decimal of at most two decimals (three when the first is 0): bits 7..0 the integer part
// (255 = no value), bits 14..8 the decimal digits D, bit 15 a "0" in front of D. 0 = empty.
using Decim = quint16;

// The data folder, with a trailing "/" (set at start-up).
extern QString DossierDonnees;
// The program's base folder, with a trailing "/".
extern QString DossierProgramme;
// The program runs as a portable copy.
extern bool ModePortable;
// Base address of the publisher's web server, ending with "/": the setting Internet/SiteEditeur
// once the settings are read, kSiteEditeurDefaut before.
extern QString SiteEditeur;
inline constexpr const char *kSiteEditeurDefaut = "https://melvado.example.org/";
// A change must still reach the phone application.
extern bool MobilAInformer;
// The data may not be changed (another computer holds the shared folder).
extern bool DonneesEnLectureSeule;

// Queen-marking colours ($BBGGRR) by year mod 5, and their names.
inline constexpr std::array<quint32, 5> CouleursReine = {0xFF8000, 0xEEEEEE, 0x13DAEA, 0x4D51E6, 0x06D00C};
extern const std::array<const char *, 5> NomsCouleursReine;
// The help-section folder of a phone application (index 1 and 2).
extern const std::array<const char *, 3> NomsAppMobile;
// Fill and outline palettes of hive symbols ($BBGGRR), built by ChargePalettes.
extern QList<quint32> CouleursRemplissage;
extern QList<quint32> CouleursContour;

// Paths and years ---------------------------------------------------------------------------

// DossierDonnees + "Ruchers/" + year + "/" [+ name + "/"]; year empty = the current season, name
// empty = the year folder. A separator, a control character or a name of dots becomes "_", so
// the path never leaves the year folder.
QString CheminRucher(const QString &nom = QString(), const QString &annee = QString());
// DossierDonnees + "Ruchers/": the folder holding one folder a season.
QString CheminSaisons();
// DossierDonnees + "Atelier/": the workshop's folder ("Contenu" its file).
QString CheminAtelier();
// DossierDonnees + "Camion/" and "Cave/": the truck's and the cellar's folders, one ".Rue" file
// a hive.
QString CheminCamion();
QString CheminCave();
// DossierDonnees + "Photos/" + the current season + "/" + rucher + "/".
QString CheminPhotos(const QString &rucher);
// The season year of a path: the folder right after "Ruchers" (under DossierDonnees when the path
// lies there), when it is four digits; empty otherwise.
QString AnneeDuChemin(const QString &chemin);
// DossierDonnees + "Camion/" (ou the truck) or "Cave/" (ou the cellar).
QString CheminCamCav(TDestination ou);
// The ".Rue" file of hive nom on the truck or in the cellar (ou), by its real name whatever its
// case; empty when there is none.
QString FichierCamCav(TDestination ou, const QString &nom);
// The yearly rollover: when forced, or last season's folder exists and this season's does not,
// creates this season's folder and copies every apiary's "Actuel" into it (never over a file).
// Nothing while the data are read-only. Throws std::runtime_error when a folder cannot be made.
void NouvelleAnnee(bool force);
// "Aucune visite antérieure à <year> " or "Aucune visite n'a été trouvée ".
QString TexteAucuneVisite(bool anterieure);

// Decim -------------------------------------------------------------------------------------

// Digits with at most one ","; out of range: the 0..254 message and 0.
Decim StrToDecim(const QString &texte);
// Empty for 0; else "12", "1,5", "1,05"...
QString DecimToStr(Decim d);
// 0 when the integer part is 255.
float DecimToFloat(Decim d);
// DecimToFloat(d), added to somme when it is not 0.
float AddDecim(float &somme, Decim d);
// valeur < 255; otherwise the message "Ce nombre doit être compris entre 0 et 254".
bool Verif254(int valeur);

// Names, codes and colours ------------------------------------------------------------------

// 2 to 4 characters, all but the first digits (A12).
bool EstCodeRuche(const QString &nom);
// The four-character code of photo names: "RR" stays, A1 -> A001, Essaim7 -> Essa, AB -> __AB.
QString CodeRuche4(const QString &nom);
// Hive-kind letter from an old numeric code or a letter: 2/T, 3/G, 4/N, 5/D, else R.
char TypeRucheCode(int code);
// CouleursReine[yy mod 5]; yy = 255 means the current year.
quint32 CouleurAnnee(quint8 yy);
// "$" + the colour in six hex digits + " " + year + " " + the same: a memo window's legend line.
QString CouleurAnneeStr(int annee);
// Rebuilds both palettes from the two legends of the settings: entry 0 white (fill) or black
// (outline), entry i the number in the first field of legend line i.
void ChargePalettes();

// Messages, keys and help -------------------------------------------------------------------

// "Ce nombre doit être compris entre " + a + " et " + b.
void MsgHorsLimites(int a, int b);
// The self-closing note for ms milliseconds, with the hint "Patienter".
void AffichePatienter(const QString &texte, int ms);
// The write-failure question naming the file and, when known, the system's reason ("disque
// plein"...); Yes opens the help page on the users' rights.
void ErreurEcriture(const QString &fichier, const QString &raison = QString());

// What an edit does with one typed key. cle 0 = refused; backspace is u'\b'.
struct TVerdictCle {
    QChar cle;                // the key that goes in (',' for a typed '.')
    bool horsLimites = false; // the edit shows candidat, then texte with the caret at its end
    QString candidat;
    QString texte;

    bool passe() const { return !cle.isNull(); }
};
// The range check of a typed digit: a candidate of two characters or more outside min..max is
// refused with MsgHorsLimites and the text loses its last character.
TVerdictCle FiltreCleNombre(const QString &texte, QChar cle, int min, int max);
// An integer edit whose limits come from the low byte of its tag (bit 0 signed; max 12 bit 2,
// 50 bit 3, 5000 bit 5, 65534 bit 4, else 254).
TVerdictCle FiltreCleEntier(const QString &texte, QChar cle, int tag);
// A Decim edit, the caret counted in characters before it. A key that would take the integer
// part above 254 is refused with MsgHorsLimites.
TVerdictCle FiltreCleDecimal(const QString &texte, int caret, QChar cle);
// texte as a Decim edit may hold it: digits, at most one "," and the decimals the key filter
// admits, its integer part 0..254. horsLimites: the form is right and the integer part too big.
bool DecimalAdmis(const QString &texte, bool *horsLimites = nullptr);

// Opens SiteEditeur + section + "/" [+ phone application + "/"] + "files/" + topic + ".html"
// (topic + ".htm" directly for the application's own page).
void AfficheAide(const QString &topic, const QString &section, int index);
void OuvreUrl(const QString &url);
// The program's page window behind OuvreUrl (installed by the shell); empty = the desktop's
// browser.
void SetNavigateurInterne(std::function<void(const QString &url)> navigateur);

// Deferred main-window jobs, in the order a tick runs them: 1 operation tree, 2 tab change,
// 4 redraw, 8 tabs, 16 visit tree. The bits are OR-ed in; with restart the main timer's next
// tick comes a full interval later.
enum : quint32 {
    JobExploitTV = 1,
    JobClasseurChange = 2,
    JobRedessin = 4,
    JobMontreClasseur = 8,
    JobMontreVisitTV = 16,
};
void DiffereAction(quint32 bits, bool restart);
// The jobs posted since the last call, cleared (the main timer's tick).
quint32 PrendActionsDifferees();
// The main window installs how its timer restarts; empty = none.
void SetRedemarrageMinuterie(std::function<void()> redemarre);

// "G" + the trace trail cut by sep after 50 and 100 characters (the exception report's lines).
QString CoupeLignesRapport(const QString &sep);
