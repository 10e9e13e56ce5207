#pragma once
// The apiary file and the single-hive (".Rue") file: one writer of the current version, one
// reader of every version from 1 on, driven by a table of what each version stores (the apiary
// header and the hive record). Files are written whole and atomically, after the ".bak" step.
//
// A reading either hands over a complete apiary or fails: a short file, a lying count, a
// nameless hive or a version of a newer program leave the box without hives and nothing of
// the file. The reader never shows a message and never ends the program; the opener tells a
// newer version apart (TLecture::VersionPosterieure) and shows TexteVersionPosterieure.
#include "uApiBox.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <cstdint>
#include <memory>
#include <vector>

class TBinReader;

inline constexpr std::uint8_t VersionFormat = 17;
// Lists of the plan longer than this are taken for a broken file.
inline constexpr std::uint16_t MaxElementsListe = 0xFFF5;

// Version of the last apiary file read (0 before any).
extern std::uint8_t VersionFichier;

// The apiary file of box (replaces ms). With debuts, the offset where each hive record
// starts is appended to it. Returns how many of the plan's last texts did not fit the record
// (65,535 bytes) and were left out.
int EcritRucher(const TOBox &box, QByteArray &ms, std::vector<qsizetype> *debuts = nullptr);
// Appends the record of hive f.
void EcritRuche(const TFigure &f, QByteArray &ms);
// Everything an apiary file holds, read without a box.
struct TContenuRucher {
    std::uint8_t version = 0; // the file's first byte (0 when not even that was read)
    std::uint8_t idFond = 7;
    bool modified = false;
    std::uint16_t dCreation = 0;
    std::uint16_t depuisLe = 0;
    QString imgFond;
    QString nom;
    float lat = 0, lon = 0;
    std::uint16_t haut = 0, larg = 0;
    std::array<std::uint8_t, 13> marge{};
    TModiStack modif;
    TDateStack dates;
    TWordStack segs, flood;
    TDWordString txt;
    std::vector<std::unique_ptr<TFigure>> ruches; // joined to no box
};
// Reads an apiary file's content, failing as LitRucher does. It touches nothing of the process
// (no box, no VersionFichier): files can be read so on several threads at once.
TLecture LitContenuRucher(const QByteArray &ms, TContenuRucher &c, TLectureVisites visites = TLectureVisites::Entieres);
// The box takes what c holds (its hives adopted in the file's order); c is left without hives.
void PrendContenu(TOBox &box, TContenuRucher &&c);
// Reads an apiary file into box (its hives replaced); see the header comment for failures.
// SansTextes fails on the same files.
TLecture LitRucher(TOBox &box, const QByteArray &ms, TLectureVisites visites = TLectureVisites::Entieres);
// One hive record of version v (1..17) at the reader's position; nullptr when the record is
// broken (the reader failed) or nameless. The hive belongs to the caller and joins nothing.
std::unique_ptr<TFigure> LitRuche(TBinReader &r, std::uint8_t v, TLectureVisites visites = TLectureVisites::Entieres);
// A single-hive image of version vers (0 = VersionFichier, or the current version when no
// apiary file was read yet); nullptr when unreadable.
std::unique_ptr<TFigure> LitRucheSeule(const QByteArray &ms, std::uint8_t vers);
// The same from a ".Rue" file; nullptr when missing or unreadable. A file that names its
// version is read in it, an older one without in vers.
std::unique_ptr<TFigure> LireFichierRuche(const QString &chemin, std::uint8_t vers);

// A ".Rue" file (truck and cellar) is one hive record, no header, in the version of the
// setting VersCamCav. The files this program wrote earlier start with a mark, FF FF FF FF "Rue"
// and the version byte: they are still read, in the version they name.
inline constexpr char MarqueFichierRuche[] = "\xFF\xFF\xFF\xFFRue";
inline constexpr qsizetype TailleEnteteRuche = 8;
// The ".Rue" file of f: its record, current version.
QByteArray ImageFichierRuche(const TFigure &f);
// The ".Rue" file holding the hive record record (current version).
QByteArray ImageRue(const QByteArray &record);
// Before the first write of a truck or cellar file while the setting VersCamCav names an older
// version: the unmarked files of "Camion" and "Cave" are written again in the current version
// and the setting becomes it (the settings file written). False, raison telling why, when a file
// or the settings could not be written; the files then still read whole.
bool AligneFichiersCamCav(QString *raison = nullptr);
// Takes the mark off ms and gives the version it names; ms unchanged and vers when unmarked
// (the current version when vers is 0, the setting never set).
std::uint8_t RetireEnteteRuche(QByteArray &ms, std::uint8_t vers);

// Set once a restore replaced the data folder's files: what memory holds is older than them,
// so no box or hive is written again in this run (the program restarts).
extern bool DonneesRemplacees;

// Writes octets to chemin atomically. Nothing is written once DonneesRemplacees is set. Unless its base name is "Mortes", an existing file is
// first kept as the same path with the extension ".bak" (an existing ".bak" is never
// replaced). False when the file could not be written, or its ".bak" could not be made
// (bakEchoue then true): the old file is then untouched, and raison tells why.
bool EcritFichierDonnees(const QString &chemin, const QByteArray &octets, bool *bakEchoue = nullptr,
                         QString *raison = nullptr);
// The ".Rue" file of f (with the ".bak" step).
bool EcritFichierRuche(const QString &chemin, const TFigure &f);
// chemin with ".bak" in place of the extension of its file name.
QString CheminBak(const QString &chemin);

// Where an apiary file lies: the year and the apiary folder of a path
// ".../Ruchers/<year>/<folder>/<file>", both empty when the path is not laid out so or the
// folder name could not be a name (a control character, only dots).
struct TCheminRucher {
    QString annee;
    QString dossier;
};
TCheminRucher AnalyseCheminRucher(const QString &chemin);
// A name that may become one path component: RefusNomComposant's rule.
bool NomDeFichierSur(const QString &nom);
// An apiary's name is a Str128 of its file and the name of its folder.
constexpr int kLongueurNomRucher = 128;
// Why nom cannot name an apiary (RefusNomComposant's rule with the record's length), empty when
// it can.
QString RefusNomRucher(const QString &nom);
// The message of a name RefusNomRucher refuses; empty for a name it takes, and for an empty one
// (nothing typed).
QString TexteRefusNomRucher(const QString &nom);
// Supers in stock from the workshop's equipment list: the numbers in the second field of the
// lines starting with a blank after the line "Hausses".
std::uint16_t HaussesEnStock(const QString &materiel);
// "-le d-m-yyyy" when the composition dates from today, else "du d-m au d-m" (same year) or
// "du d-m-yyyy au d-m-yyyy".
QString NomArchiveComposition(std::uint16_t depuisLe, std::uint16_t aujourdhui);
// The question shown before the program ends on a file of a newer version.
QString TexteVersionPosterieure(const QString &chemin);
