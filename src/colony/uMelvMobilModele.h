#pragma once
// The phone TCP link without its window: the answer listing the phone's visits, the version
// letter, the visit code read into checked inputs of the visit model, the store of a decoded
// visit through that model under one undo snapshot, and the configuration sent to the phone.
// Everything the phone sends is checked whole before anything is stored: a refused code stores
// nothing and says why in French.
#include "uVisitSaisie.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>
#include <vector>

class TOBox;
class TEspaceVisite;
class TFormesVisite;

// The phone's waits (polls of 200 ms); its port is a setting (Reglages.portVox).
inline constexpr int DelaiConnexionTel = 1000;
inline constexpr int PasAttenteTel = 200;
inline constexpr int EssaisListeTel = 25;  // ">3"
inline constexpr int EssaisConfigTel = 7;  // the configuration line
inline constexpr int EssaisEffaceTel = 2;  // ">0" and ">1"

// Bits of the settings key Options (section Mobil).
enum : std::uint16_t {
    optAvertirAvant = 1,      // "Avertir avant de créer la visite"
    optReperageHausses = 2,   // "Repérer les hausses ajoutées"
    optMouvementCadres = 4,   // "Préciser le mouvement de cadres"
};

// The phone application of UseMobil (1 Dictarel, 2 Carnelo), '' otherwise.
QString NomAppMobile(int useMobil);

// ---- The answer to ">3"

// One visit the phone holds.
struct TVisiteTel {
    std::uint16_t Date = 0;   // PackedDate of the phone's date (0 when refused)
    QString DateTexte;        // dd/mm/yyyy as the phone gave it
    QString Rucher;           // the apiary's name
    QString Code;             // the visit code after its "{", its "}" included
    QString Refus;            // why this visit cannot be taken over ('' when it can)
};

struct TListeTel {
    bool Ok = false;          // the answer could be read (it may hold no visit)
    QString Erreur;           // why not
    QChar Version;            // the version letter
    std::vector<TVisiteTel> Visites;
};

// Reads the answer: a version letter, then visits "dd/mm/yyyy", one character, the apiary,
// "{", the code, "}". An empty answer is no error: it holds no visit. A visit whose date is no
// date of the accepted years is listed refused (Refus), in its place: the phone's numbers
// stay. An answer whose visits cannot be told apart is refused whole.
TListeTel DecodeListeTel(const QString &reponse);
// k + "  \"" + apiary + "\" visité " + weekday + " " + dd/mm/yyyy + "\r"; a refused visit:
// k + "  \"" + apiary + "\" du " + the phone's date + " : " + why + "\r".
QString LigneVisiteTel(int k, const TVisiteTel &v);
// The pane's text for a listing with title titr (no-visit line when there are none).
QString TexteListeTel(const TListeTel &l, const QString &titr, bool sansConsigne);
inline constexpr QStringView AucuneVisiteTel = u"\rAucune visite n'a été trouvée dans le téléphone..";

// ---- Version letter

enum class TVersionTel : std::uint8_t {
    Egale,            // as expected: nothing asked
    TelephoneAncien,  // the phone application is older than the program expects
    ProgrammeAncien,  // the program is older than the phone application
    Inconnue,         // UseMobil names no phone application
};
// 'i' for Dictarel, 'h' for Carnelo, none otherwise.
QChar VersionAttendue(int useMobil);
TVersionTel CompareVersion(QChar recue, int useMobil);
// The check with its messages (error box, or the out-of-date question): True means stop.
// titreProgramme names the program when it is the older one.
bool SecuVersion(QChar recue, int useMobil, const QString &titreProgramme);

// ---- The visit code

// A hive of the receiving apiary, in the apiary's order (the swarm source list follows it).
struct TRucheTel {
    QString Nom;
    int CadresCorps = 10;
    int CadresHausse = 9;
};

// The inputs decoded for one hive.
struct TRucheDecodee {
    QString Nom;
    TVisitInput Saisie;       // Visible, with its plans and remark
    QString Transferts;       // tags of the frame transfers named ("A", "C", "M", "B")
};

struct TCodeTel {
    bool Ok = false;
    QString Erreur;           // the French error (the box's text)
    QStringList Avertissements; // plan lines refused, shown before storing
    // The hives decoded. A hive the apiary lacks ends the code with Ok false: the hives named
    // before it are kept here, to be stored; any other error leaves none.
    std::vector<TRucheDecodee> Ruches;
    QString Inconnue;     // the hive the apiary lacks that ended the code
    QStringList NonLues;  // the hives named after it, not read
};

// Reads code (after its "{", up to its "}"). depart: the inputs as the emptied form holds them
// (its temperature and kind of super carry over from one hive to the next).
TCodeTel DecodeCodeTel(const QString &code, const std::vector<TRucheTel> &ruches, const TVisitInput &depart = {});
// The hives of box as the decoder needs them.
std::vector<TRucheTel> RuchesTel(const TOBox &box);

// How a take-over ended.
struct TBilanTel {
    bool Enregistree = false;  // at least one hive received its visit, and it was kept
    QStringList Enregistrees;  // the hives that received their visit
    // One line for each hive left as it was: "Visite de " + hive + ", vide, non enregistrée.",
    // or "Visite de " + hive + " non enregistrée: " + why + ".".
    QStringList NonEnregistrees;
};
// Stores a decoded visit into box at date (the phone's) through a visit model of its own, as a
// visit typed by hand, hive by hive: a hive that has a visit that day asks whether to overwrite
// it (the new visit replaces it whole, its effects counting once) or to leave it; "Abandonner",
// or the question closed, leaves that hive alone and the others go on. A hive the model refuses
// is left the same way. Every box the take-over changes (the partners of its frame transfers
// included) gets one undo snapshot, and one undo of each takes it all back: on No to the
// question of optAvertirAvant, and when no hive had anything to store.
TBilanTel EnregistreCodeTel(TEspaceVisite &espace, TFormesVisite &formes, TOBox &box, std::uint16_t date,
                            const TCodeTel &code, std::uint16_t options);
// The lines that say which hives were stored and which not.
QStringList LignesBilanTel(const TBilanTel &b);

// ---- Configuration

struct TRucherTel {
    QString Nom;
    QStringList Ruches;       // in the order of TOBox.ListeModules
};

struct TConfigTel {
    QStringList Lignes;       // the word, then "*" + apiary and its hives
    QStringList Ecartes;      // apiaries whose name the phone's line cannot carry
};
// The configuration of the phone: its settings word (1024 added when sent), then every apiary
// with at least one hive, sorted by name. A name holding "/" or starting with "*" is left out
// and listed in Ecartes.
TConfigTel ConfigTel(std::uint16_t mot, bool envoi, std::vector<TRucherTel> ruchers);
// The one command line sent: every line followed by "/".
QString LigneConfigTel(const TConfigTel &c);
// The lines shown by "Voir la config actuelle".
QString TexteConfigTel(const TConfigTel &c);
// The apiaries of the current year folder, each read quietly from its "Actuel".
std::vector<TRucherTel> RuchersDeLAnnee();
