#pragma once
// What every byte, word and token of a stored visit means, and the item lists of the
// inspection form. A stored value is the 0-based position of an item in its list, so the
// lists are kept letter for letter, odd blanks included, and never reordered.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>
#include <cstdint>

// One constant item list (the items of one form control).
class TListeItems {
public:
    constexpr TListeItems(const QStringView *items, int count) : m_items(items), m_count(count) {}
    constexpr int Count() const { return m_count; }
    constexpr bool Contient(int index) const { return index >= 0 && index < m_count; }
    // The item at index; empty past either end.
    QString Item(int index) const;
    QStringList Items() const;

private:
    const QStringView *m_items;
    int m_count;
};

// Observation bytes db[i], named after the control that writes them.
enum : int {
    dbGauche = 0,        // left partition position, 0 = removed
    dbDroit = 1,         // right partition position, 0 = removed
    dbCCvus = 2,         // brood frames seen (ItemsCCvus)
    dbCCajout = 3,       // brood frames added (from: token A)
    dbCCenlev = 4,       // brood frames removed, bit 7 all bees removed (to: token C)
    dbCPvus = 5,         // honey frames seen (ItemsCPvus)
    dbCPajout = 6,       // honey frames added (from: token M)
    dbCPenlev = 7,       // honey frames removed (to: token B)
    dbCadresOccupes = 8, // frames occupied by the bees
    dbCCgauf = 9,        // foundation frames: bits 0..3 count, bit 7 starter strip, bit 6 jambage
    dbConstruits = 10,   // drawn frames added
    dbMiels = 11,        // honey kind of the harvest dw[8]
    dbNourSuc = 12,      // food kind of the feeding dw[9]
    dbMedic = 13,        // medicine of the treatment dw[7]
    dbMaladie = 14,      // disease bits 0..6, bit 7 end of treatment
    dbCorps = 15,        // bodies change: bit 7 + item of ItemsCorps()
    dbHausse = 16,       // supers action bits 0..6, bit 7 half supers
    dbGAR = 17,          // queen excluder action
    dbRecGR = 18,        // royal jelly, grams
    dbTemp = 19,         // temperature: bits 0..6 absolute value, bit 7 below zero
    dbCiel = 20,
    dbVent = 21,
    dbSol = 22,
    dbDirVent = 23,
    dbMouv = 24,         // movement of the hive
    dbPopu = 25,
    dbComport = 26,
    dbMortes = 27,       // dead bees, bit set of ItemsMortes
    dbJourVar = 28,      // days of the varroa count: bit 7 + days
    dbInutilise29 = 29,
    dbHivernage = 30,    // bits 0..1 entrance grid, 2..3 insulation, 4..7 cause of death
    dbCouvBox = 31,      // brood and queen cells, bit set of ItemsCouvBox
    dbRnTrait = 32,      // the queen during the treatment
    NbOctetsVisite = 35,
};

// Words dw[k].
enum : int {
    dwDate = 0,      // PackedDate
    dwRnBox = 1,     // queen observations, bit set of ItemsRnBox
    dwNum = 2,       // queen number, 0 and $FFFF none
    dwVarroas = 3,   // bits 0..14 mites fallen, bit 15 after a recent treatment
    dwRecPollen = 4, // grams
    dwRecPropo = 5,  // grams
    dwPoids = 6,     // kg, Decim
    dwDoseTrait = 7, // Decim, in the unit that starts the medicine label
    dwRecMiel = 8,   // kg, Decim
    dwNourQuant = 9, // Decim, in the unit that starts the food label
    NbMotsVisite = 10,
};

// Bits inside the bytes and words above.
enum : std::uint16_t {
    bitToutesAbeilles = 0x80,   // db[4]
    bitAmorce = 0x80,           // db[9]
    bitJambage = 0x40,          // db[9]
    masqueGaufres = 0x0F,       // db[9]
    bitArretTraitement = 0x80,  // db[14]
    bitCorpsCode = 0x80,        // db[15]
    bitHaussette = 0x80,        // db[16]
    bitSousZero = 0x80,         // db[19]
    bitJoursVar = 0x80,         // db[28]
    bitSuiteTraitVar = 0x8000,  // dw[3]
    masqueVarroas = 0x7FFF,     // dw[3]
    bitRnEncagee = 0x100,       // dw[1]
};

// A flag of a byte that holds a value and its flags. The form writes such a byte only with its
// value, so 255, a byte it did not write, holds no flag.
constexpr bool BitDonne(std::uint8_t octet, std::uint8_t bit) { return octet != 255 && (octet & bit) != 0; }

// Captions of the check boxes whose state is a bit of a byte or word.
inline constexpr QStringView TexteRetBees = u"Toutes abeilles retirées";
inline constexpr QStringView TexteAmorce = u"Amorce seulement";
inline constexpr QStringView TexteJambage = u"Jambage";
inline constexpr QStringView TexteSuiteTraitVar = u"Suite à un traitement récent";
inline constexpr QStringView TexteEnlever = u"Enlever"; // item 0 of the partition lists

// Item lists, named after their control.
extern const TListeItems ItemsCCvus;        // db[2]
extern const TListeItems ItemsCPvus;        // db[5]
extern const TListeItems ItemsNourSuc;      // db[12]
extern const TListeItems ItemsMedic;        // db[13]
extern const TListeItems ItemsMaladie;      // db[14]
extern const TListeItems ItemsTraitAction;  // db[14] bit 7
extern const TListeItems ItemsHausse;       // db[16]
extern const TListeItems ItemsHaus;         // db[16] bit 7
extern const TListeItems ItemsGAR;          // db[17]
extern const TListeItems ItemsCiel;         // db[20]
extern const TListeItems ItemsVent;         // db[21]
extern const TListeItems ItemsSol;          // db[22]
extern const TListeItems ItemsDirVent;      // db[23]
extern const TListeItems ItemsMouv;         // db[24]
extern const TListeItems ItemsPopu;         // db[25]
extern const TListeItems ItemsComport;      // db[26]
extern const TListeItems ItemsMortes;       // db[27], one item a bit
extern const TListeItems ItemsGrilleEntree; // db[30] bits 0..1 (0 = nothing)
extern const TListeItems ItemsIsolation;    // db[30] bits 2..3 (0 = nothing)
extern const TListeItems ItemsMort;         // db[30] bits 4..7 (0 = nothing)
extern const TListeItems ItemsCouvBox;      // db[31], one item a bit
extern const TListeItems ItemsRnTrait;      // db[32]
extern const TListeItems ItemsRnBox;        // dw[1], one item a bit
extern const TListeItems ItemsTailleEN;     // token N
extern const TListeItems ItemsPrimSec;      // token N
extern const TListeItems ItemsProvEN;       // token N

// The slow-release varroa treatments of ItemsMedic.
bool EstTraitementLent(int medic);

// The bodies-change list, built when the form opens: 1..4 added, then 1..4 removed.
QStringList ItemsCorps();
// Item of ItemsCorps() a stored db[15] stands for; -1 for none (255). Older visits hold
// the item without bit 7, and their value 1 meant one body removed.
int CorpsItem(std::uint8_t db15);

// Days over which the varroa fall was counted, from db[28] (older codes included).
int JoursVarroa(std::uint8_t db28);

// The built-in honey kinds, one item a comma; the user's kinds follow them.
inline constexpr QStringView MielsIntegres =
    u"toutes fleurs,printemps,été,automne,acacia,arbousier,bruyère,buis,calune,cerisier,"
    u"chataignier,chène,citronnier,clémentinier,colza,eucaliptus,framboisier,fenouil,lavande,"
    u"menthe,luzerne,oranger,pissenlit,ronce,romarin,sapin,sarrasin,thym,tilleul,tournesol,"
    u"trèfle,";
// The honey-kind items: the built-in list followed by autresMiels (comma-separated).
QStringList ItemsMiels(const QString &autresMiels);

// Token letters.
enum : char16_t {
    tkCCsource = u'A',  // brood frames came from
    tkCPdest = u'B',    // honey frames went to
    tkCCdest = u'C',    // brood frames went to
    tkDivision = u'D',  // division lines, CR LF as "£"
    tkElevage = u'E',   // one queen rearing, 8 fields
    tkGaufres = u'G',   // positions of the foundation frames
    tkCPsource = u'M',  // honey frames came from
    tkEssaim = u'N',    // natural swarm housed
    tkPlans = u'P',     // frame plans
    tkAncien = u'H',    // only recognised in old texts
};
// The letters that start a token in an old text without the "~" separator.
inline constexpr QStringView LettresAnciennes = u"ABCMENH";
// Line breaks inside a token value.
inline constexpr QChar SautJeton = QChar(0xA3); // "£"
// End of a token, and line break of the remark.
inline constexpr QChar FinJeton = QChar(0xB2); // "²"

// Field n (1-based) of a rearing token; field 8 runs to the end of the value.
QString ChampElevage(const QString &valeur, int n);

// Frame-plan geometry of a hive, for the plan strings of older visits.
struct TFormePlan {
    int CadresCorps = 10;  // frames per body
    int CadresHausse = 9;  // frames per super
    int NbCorps = 1;       // bodies of the hive
};

// A plan string holds a plan when it has a character other than blank, "+" and "|".
bool PlanValide(const QString &a);
// Converts a plan string of the old "-" form in place; True when it held a "-".
bool actOldFormat(QString &a, const TFormePlan &forme);
