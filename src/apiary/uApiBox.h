#pragma once
// The apiary model: a hive (TFigure), the ordered hive list of an apiary (TRuchesStack), the
// apiary itself with its plan data, undo ring, current hive, alerts and refusals (TOBox), and
// the walk over the apiaries of the season (TrrList). No widgets here: the symbols on the plan
// and the scrolling box are views over these models; whatever the models need from the program
// around them goes through Hote() (uApiHote.h). Every change made on the user's behalf goes
// through the edit door (TEdition, uEdition.h): the views learn of it by the
// workspace's notice (TAvisEspace::Edition), never by polling Modified.
//
// Ownership: an apiary box owns its hives (also the symbols not yet named, which stay out of the
// list); the hive list only orders them. A hive read on its own (a scratch reading) belongs to
// its caller. The process-wide RucherCourant and RucheCourante never own.
#include "uAnneauUndo.h"
#include "uApiTypes.h"
#include "uEdition.h"
#include "uJournalMouvements.h"
#include "uPool.h"
#include "uRefRuche.h"
#include "uVisiStack.h"

#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TOBox;
class TFigure;
struct TContenuRucher;

class TEspaceTravail;
class TGardeCourant;
struct TCourantPourTests;

// What an open box holds; the byte values are those the boxes have always kept.
enum class TSorte : std::uint8_t {
    Saison = 0,  // an apiary of the current season
    Annee = 1,   // an apiary opened with a year: an earlier season or an archived composition
    Atelier = 2, // the workshop
    Mortes = 3,  // the dead and sold colonies of an apiary
};

// One command's run (the command table opens one around each): inside it a box takes one undo
// step at most (TOBox::Annulable), however many of its changes the command makes. A command
// run from inside another belongs to the outer one.
class TCommandeEdition {
public:
    TCommandeEdition();
    ~TCommandeEdition();
    TCommandeEdition(const TCommandeEdition &) = delete;
    TCommandeEdition &operator=(const TCommandeEdition &) = delete;
};

// The apiary box of the active tab (nullptr when none). Only the workspace makes a box active
// (TEspaceTravail::Active); everyone else reads it. It is held by handle: a box freed while
// active leaves no dangling pointer behind.
class TRucherActif {
public:
    operator TOBox *() const { return m_box.get(); }
    TOBox *operator->() const { return m_box.get(); }
    TOBox &operator*() const { return *m_box.get(); }

private:
    friend class TEspaceTravail;
    friend class TGardeCourant;
    friend struct TCourantPourTests;
    TRefRucher m_box;
};

// The current hive: the active box's own current hive (TOBox::Courante), or nullptr. It is read
// through the active box, so a tab switch changes it with the box and a hive of another box is
// never current; nothing can assign it.
class TRucheActive {
public:
    operator TFigure *() const;
    TFigure *operator->() const { return *this; }
    TFigure &operator*() const { return *static_cast<TFigure *>(*this); }
};

extern TRucherActif RucherCourant;
extern const TRucheActive RucheCourante;
// Background colour ($BBGGRR) of the apiary created, read or recoloured last.
extern std::uint32_t CouleurFondRucher;

// Background colours of an apiary by idFond.
inline constexpr std::array<std::uint32_t, 8> CouleursFond = {
    0xD7FFFF, 0xD9FFD9, 0xE6E6FF, 0xFFF1D5, 0xD7EBFF, 0xDDDDDD, 0xCEE2E8, 0xFFFFFF};
inline constexpr std::uint32_t CouleurRucheDefaut = 0xC0C0C0;
// An apiary file counts its hives in one byte.
inline constexpr int MaxRuchesParRucher = 255;

// ---- Hive ------------------------------------------------------------------------------------

// A supers history as edited, in its stored form: the four phrases coded, the names bare.
QString CodeHausses(const QString &a);

class TFigure {
public:
    // A new symbol: silver body, reSet(255), 75 x 83, invisible until placed.
    explicit TFigure(TOBox *box = nullptr);
    ~TFigure();
    TFigure(const TFigure &) = delete;
    TFigure &operator=(const TFigure &) = delete;

    // The apiary holding the hive; nullptr for a hive read on its own.
    TOBox *Box() const { return m_box; }

    // Position on the plan (plan coordinates, scroll included) and size.
    int Left = 0;
    int Top = 0;
    int Width = 75;
    int Height = 83;

    bool Moving = false;
    QString NomR = QStringLiteral("?");
    QString Hausses;  // supers history, coded
    QString OldNames;
    QString attribRn; // queen comments, "`", pedigree code
    char cTyp = 0;    // 'R', 'T', 'N', 'D', 'G'
    std::uint8_t idContour = 0;
    std::uint8_t idRempliss = 0;
    std::uint8_t Montrer = 0;
    Td Dessin{};
    Tr Reine{};
    std::uint32_t ColRuche = CouleurRucheDefaut;
    Tp PropRuche{};
    TCadres Cadres{};
    TVisiStack Visits;
    bool HasMouse = false;
    QString RaceReine;

    // Queen block zeroed (state "none"), properties to their defaults (byte 0 kept unless
    // q bit 2), frames zeroed, former names and supers history emptied; q bit 1 also clears
    // the visits, bit 0 redraws the outline from the kind.
    void reSet(std::uint8_t q);
    // Queen block zeroed, state orphan.
    void clearReine();
    // Frames per super (h) or per body; a stored 0 or value above 12 becomes the default first.
    std::uint8_t getCad(bool h);
    // Previous (avant != 0) or current number of the nibble pair id (1 bodies, 3 supers,
    // 7 excluders); "none recorded" reads as 1 for bodies, 0 otherwise.
    std::uint8_t getP4(std::uint8_t id, std::uint8_t avant) const;
    // previous := current, current := n, True. A negative n counts as 0; 15 and above are
    // refused with the error box (for ids 1, 3, 7) and False.
    bool setP4(std::uint8_t id, int n);
    void CopyToOld(std::uint8_t id);
    // The outline template of kind typ (upside down in the southern hemisphere); other letters
    // change nothing.
    void SetDessin(char typ);
    // Kinds N, R, T: the kind's template turned by angle x 3 degrees; the apiary is modified.
    void Tourner(int angle);
    // N, R, T are; a double-hive half becomes a small hive when the user agrees.
    bool Orientable();
    bool isDivisible() const;
    bool isWarre() const;
    bool vide() const { return Visits.Count() == 0; }
    // "~" + name: the reference form inside visit tokens.
    QString namR() const { return QLatin1Char('~') + NomR; }
    // Distinct super names of the supers history, joined by CR.
    QString listeHausses() const;
    // Stores a history as edited (four phrases coded).
    void CodeHausse(const QString &a);
    // The history for display, one line per event, each ended by CR LF.
    QString DeCodeHausse() const;

    // The outline templates of the kinds, as stored (no hemisphere flip).
    static Td Gabarit(char typ);

private:
    friend class TOBox;
    TOBox *m_box = nullptr;
};

// ---- Hive list -------------------------------------------------------------------------------

// Hive-name order: above 0 when a is the greater name (the list holds the greatest first).
// Names whose second characters are both below ":" compare by first byte, then by the number
// in characters 2..4; any others by the French locale's case-sensitive collation.
int CompareNomsRuches(const QString &a, const QString &b);

class TRuchesStack {
public:
    std::vector<TFigure *> Items;

    std::uint16_t Count() const { return static_cast<std::uint16_t>(Items.size()); }
    TFigure *Item(int i) const { return i >= 0 && i < int(Items.size()) ? Items[i] : nullptr; }
    // Empties the list; with DetruireRuches the hives are freed too.
    void Clear(bool DetruireRuches);
    // Inserts R before the first smaller hive; nothing when R is listed or its name is
    // shorter than 2 characters.
    void PlaceEnOrdre(TFigure *R);
    void Delete(TFigure *R);
    bool Contient(const TFigure *R) const;
    // The first hive named Nam (case included); when none and msg and Nam are not empty,
    // the error box names the apiary.
    TFigure *GetByName(const QString &Nam, const QString &msg = QString(), const QString &NomRucher = QString()) const;
    // Lays the symbols out 10 a row.
    void Ranger();
    std::uint16_t CountByType(char LeType) const;
    std::uint16_t CountBySorte(std::uint8_t Sorte) const;
    QString ListeSimple(QChar sep) const;
    // For each super action 0..7 (the low four bits of the visit's byte; above 7 no action),
    // the hives whose visits of year an (its two digits; 0 every year) carry it, once a visit,
    // each with its date: "A1(µ2d/mµ),B2(µ2d/mµ)". One walk over the visits for them all.
    std::array<QString, 8> ListesMouvHausse(std::uint8_t an) const;
    QString Liste(std::uint16_t &R, std::uint16_t &T, std::uint16_t &N, std::uint16_t &B) const;
    QString CountHausses(std::uint8_t Deb, std::uint16_t &nh) const;
    QString HistoHausses(const QString &hn) const;
};

// ---- Apiary ----------------------------------------------------------------------------------

// The plan's own data (the drawing is the plan view's): background picture, polylines,
// flood fills (4 words each) and texts.
struct TPbx {
    QString ImgFond;
    TWordStack Segs;
    TWordStack Flood;
    TDWordString Txt;
};

// Hive names for a list control.
struct TLm {
    QString Liste; // names each followed by CR, ascending
    int idCour = -1; // line of the current hive in Liste, -1 when not listed
};

// How a reading ended.
enum class TLecture : std::uint8_t {
    Reussie,
    Manquant,           // no such file
    Illisible,          // truncated, lying count, nameless hive, too many hives...
    VersionPosterieure, // written by a newer program: never read
};

// What a reading keeps of the visits: everything, or their records without their texts (a
// report that only counts dates and numbers; such a box is never saved over its file).
enum class TLectureVisites : std::uint8_t {
    Entieres,
    SansTextes,
};

// The printer page in device pixels, asked once; nullopt when no printer is installed.
using FournisseurPage = std::function<std::optional<QSize>()>;
void SetFournisseurPage(FournisseurPage fournisseur);
// The printer page the provider gave (asked on the first call).
std::optional<QSize> PageImprimante();

class TOBox {
public:
    TOBox();
    ~TOBox();
    TOBox(const TOBox &) = delete;
    TOBox &operator=(const TOBox &) = delete;

    std::uint8_t idFond = 7;
    std::uint16_t DCreation = 0;
    std::uint16_t DepuisLe = 0;
    QString Nom;
    std::array<std::uint8_t, 13> Marge{};
    TModiStack Modif;
    TDateStack DatesVisit;
    float Lat = 0;
    float Long = 0;
    std::uint16_t hautImgFond = 0;
    std::uint16_t LargImgFond = 0;
    TPbx Pbx;
    TFigure *OldFCour = nullptr;
    TFigure *FAPlacer = nullptr;
    TRuchesStack Ruches;
    std::uint16_t HA4 = 14000;
    std::uint16_t WA4 = 9900;
    std::uint16_t nbHausses = 0;
    std::uint16_t xPlace = 0;
    int LastAnPrec = -1;
    QByteArray msFich;
    TSorte rrSorte = TSorte::Saison;
    std::uint8_t Display = 0;
    bool Capturing = false;
    bool NonPlacee = false;
    bool Scroll = false;
    std::uint8_t CopyPrint = 128;
    QStringList SL;
    std::uint32_t ColYear = 0;
    QString Annee;
    QString DirNam;
    QString opnf;


    // What the view shows of the box: its colour, its hint, the scroll positions and the
    // visible size (the view keeps them up to date).
    std::uint32_t Couleur = 0xFFFFFF;
    QString Hint;
    int HorzPos = 0;
    int VertPos = 0;
    int LargeurVue = 800;
    int HauteurVue = 600;

    // ---- hives owned by the box
    // A new symbol of the box, not in the list yet. nullptr (after the warning) when the
    // box already holds the most hives a file can count.
    TFigure *NouvelleFigure();
    // Takes f (out of any other box); nullptr and f freed when the box is full.
    TFigure *Adopte(std::unique_ptr<TFigure> f);
    // Hands f over to the caller, out of the box and its list.
    std::unique_ptr<TFigure> Detache(TFigure *f);
    // Frees f (out of the list).
    void LibereFigure(TFigure *f);
    const std::vector<std::unique_ptr<TFigure>> &Figures() const { return m_figures; }
    // Frees every hive; the current hive is cleared when it was one of them.
    void Clear();
    // f (of this box) takes the name nom and its place in the list; the handles on it follow.
    void Renomme(TFigure &f, const QString &nom);

    // ---- handles (uRefRuche.h): the box's serial number, never reused, and the generation of
    // its hives, renewed whenever a hive pointer of the box may have gone stale.
    std::uint64_t Id() const { return m_id; }
    std::uint64_t Generation() const { return m_generation; }
    // The name a hive named nom at generation depuis bears now (renames followed).
    QString NomApres(QString nom, std::uint64_t depuis) const;
    // The name the box's file knows hive nom by: the renames since the file was last read or
    // written whole walked back; empty when no hive of the file is this one.
    QString NomAuFichier(QString nom) const;
    // A move wrote hive nom into the box's file as it is now.
    void FichierPrend(const QString &nom) { m_fichier.push_back({QString(), nom}); }

    // ---- the state of record, read here; only an edit (uEdition.h), the file reader and the
    // workspace's save and close change it
    // The box holds changes its file does not.
    bool Modified() const { return m_modified; }
    // Hives came or went since the composition its file holds (archived at the next save).
    bool NewStruct() const { return m_newStruct; }
    // The undo position, and the last step a redo reaches.
    std::uint8_t iUndo() const { return m_iUndo; }
    std::uint16_t nUndo() const { return m_nUndo; }
    const TAnneauUndo &Anneau() const { return m_anneau; }

    // The two halves of an edit for a change made in one go (a command that may give up opens
    // a TEdition instead): the undo step before it, taken once per command (TCommandeEdition;
    // outside a command every call takes one), and after it the edit committed without a step
    // of its own (TEdition(box, champ, f, TPas::Aucun)).
    void Annulable() { annulable(); }
    void Edite(TFigure *f, TChamp champ);
    // The notice alone, for a box that is again as its file has it (a change given up, a tab
    // following what a move wrote into its file): the views follow, nothing is marked.
    void Signale(TFigure *f, TChamp champ);

    // ---- undo: whole-apiary snapshots. After an undo or redo the box is modified unless it
    // holds what was last written to (or read from) its file.
    void Undo();
    void Redo();
    // What a step wrote beyond this box: a reference to a renamed colony rewritten in a visit
    // of another apiary's hive (the apiary's folder name, the hive, the visit's date and its
    // token pool before and after), a frame transfer's entry there, or the honey log.
    // The other apiaries are no part of this box's snapshots: an undo of the step takes these
    // back and a redo makes them again.
    struct TReecriture {
        QString rucher, ruche;
        std::uint16_t date = 0;
        QString avant, apres;
        // A whole visit written (a frame transfer's entry and its count): the records before
        // and after, none when the hive had no visit that day; avant and apres unused.
        bool entiere = false;
        std::optional<TVisData> visiteAvant = std::nullopt, visiteApres = std::nullopt;
        // The season's honey log (rucher and ruche empty): its text in avant and apres.
        bool miel = false;
    };
    void NoteReecritures(const std::vector<TReecriture> &r);
    // The steps taken after step pas become part of it: one undo takes them all back (a
    // command whose question made a step of its own, like a newcomer's rename).
    void JoinsAuPas(std::uint8_t pas);
    // The steps taken after step pas are given up, the box keeping what it holds: no undo goes
    // back to a state between them. Their rewrites in other apiaries are handed back, for the
    // step that stands for them elsewhere.
    std::vector<TReecriture> OtePasDepuis(std::uint8_t pas);
    // The files a step moved a colony between (the truck, the cellar, the dead colonies, the
    // workshop, this apiary's own file), written as one transaction when the step was made: an
    // undo applies its inverse, a redo applies it again.
    void NoteMouvement(const TMouvement &m, int pas = -1);
    const TMouvement &MouvementDuPas(int pas) const { return m_mouvementDuPas[std::size_t(pas & 0xFF)]; }
    // Those of step pas (the step an undo from iUndo pas takes back, a redo to pas makes again).
    const std::vector<TReecriture> &ReecrituresDuPas(int pas) const { return m_reecrituresDuPas[std::size_t(pas & 0xFF)]; }

    // ---- current hive and refusals
    // The box's own current hive (nullptr: none); RucheCourante while the box is active.
    TFigure *Courante() const { return m_courante; }
    // f (a hive of this box; anything else is ignored) becomes its current hive, nullptr none.
    void Designe(TFigure *f);
    bool SetFCour(TFigure *F);
    bool FcourOk(bool AutoChoice);
    bool RucheEnPlace();
    bool Vide() const;
    bool NoModif() const;

    // ---- dates and visits
    void AddDates(const TFigure &F);
    bool DateActive(std::uint16_t d) const;
    std::uint8_t CleanUpDates(bool msg);
    std::uint8_t ChangeOrDeleteDate(TFigure *Fig, std::uint16_t d0, std::uint16_t d1);
    void RetireDatesAbsentes(const TFigure &FaSupprimer);
    bool DelOldAn();
    bool ClearVisits(std::uint8_t An);
    std::uint16_t getNumElev(std::uint16_t d) const;

    // ---- lists
    TLm ListeModules(std::uint8_t Quoi, const TFigure *FSauf) const;
    QString ModulesStr() const;
    QString ListeRuches() const;
    std::uint32_t FindColor(const QString &Tit) const;

    // ---- plan and view state
    void ChangeCoulFond();
    void NewDisplay(std::uint8_t id);
    // idFond chosen (0..7): box colour and CouleurFondRucher follow.
    void SetFond(std::uint8_t id);

    // ---- alerts and cellar
    bool Alerter(bool Toutes);
    QString InfoCave(std::uint8_t mode);

    // ---- files
    // The apiary file (current version) of this box.
    void Pack(QByteArray &ms) const;
    // Reads an apiary file into the box. Anything but success leaves the box without hives
    // and nothing of the file: it must not be saved over the file.
    TLecture UnPack(const QByteArray &ms, TLectureVisites visites = TLectureVisites::Entieres);
    // Appends the record of hive f.
    void PackRuche(QByteArray &ms, const TFigure &f) const;
    // Reads one hive record of version VRuche (0 = the version of the last apiary file read)
    // in mode DeCamionCave: 0 a hive of the apiary file, 1 from the truck, 2 from the cellar
    // (placed in a row from the right, made current), 3 a scratch reading (made current, kept
    // by the box but out of its list, so never saved with it). nullptr for a broken or
    // nameless record. A reading that must touch no box at all is LitRucheSeule.
    TFigure *UnPackRuche(const QByteArray &ms, std::uint8_t DeCamionCave, std::uint8_t VRuche);
    // md 0: a whole apiary file, with the folder-name correction, status, re-save and the
    // caption; md 1..3: a single-hive file read as UnPackRuche in that mode, version vers.
    TLecture LoadFromFile(const QString &pnf, std::uint8_t md, std::uint8_t vers);
    // The same reading without any side effect outside the box (reports, walks): no status,
    // no save, no caption.
    TLecture ChargeDiscret(const QString &pnf, TLectureVisites visites = TLectureVisites::Entieres);
    // The same from the content of its file read beforehand (LitContenuRucher, on any thread).
    TLecture ChargeDiscret(const QString &pnf, TContenuRucher &&lu);
    // Writes the apiary file, or the single-hive file of f (marked with its version); False,
    // after the message, when nothing was written: Modified then stays as it was.
    bool SaveToFile(const QString &pnf, const TFigure *f = nullptr);
    // Archives a copy of the old composition's file before the changed one is saved over it:
    // the file stays in place until the new one replaces it.
    bool SaveOldConfig();

private:
    friend class TEdition;
    // The file reader, the save and the close set what the file holds.
    friend class TEspaceTravail;
    friend void PrendContenu(TOBox &box, TContenuRucher &&c);
    // Before a change: its undo step, taken once per command (TCommandeEdition); outside a
    // command every call takes one.
    void annulable();
    void prendPas();
    // The steps taken since position pas are given up, nothing left to redo; with restaure (the
    // edit took the step at pas) the box is as it was then, rebuilt when it changed since, and
    // its flags as they were.
    void rendPas(std::uint8_t pas, bool restaure, bool modifie, bool structure, std::uint64_t avis);
    TLecture Charge(const QString &pnf, bool onglet, TLectureVisites visites = TLectureVisites::Entieres);
    // What a reading does once the file's content is in the box.
    TLecture apresLecture(const QString &pnf, bool onglet);
    void placeALEcart(TFigure &f, int left, int top) const;
    void prendInstantane(int i);
    // What the file holds now is the box as it is.
    void noteEcrit();
    void nouvelleGeneration();
    TAnneauUndo m_anneau; // the undo steps
    std::uint16_t m_nUndo = 0;
    std::uint8_t m_iUndo = 0;
    bool m_modified = false;
    bool m_newStruct = false;
    // Notices sent about the box (an edit given up tells the views again only when one was).
    std::uint64_t m_avis = 0;
    // The command whose undo step the box took last, and the step it made.
    std::uint64_t m_commandeAnnulee = 0;
    int m_pasAnnule = -1;
    std::vector<std::unique_ptr<TFigure>> m_figures;
    TFigure *m_courante = nullptr;
    struct TRenommage {
        std::uint64_t generation;
        QString ancien, nouveau;
    };
    std::vector<TRenommage> m_renommages;
    // Since the file was last read or written whole: the renames (ancien, nouveau) and, with
    // ancien empty, the hives a move wrote into it, in their order.
    std::vector<std::pair<QString, QString>> m_fichier;
    // The renames of each undo step (index iUndo when they were made): an undo takes them back
    // and a redo makes them again, so the handles follow the hives both ways.
    std::array<std::vector<std::pair<QString, QString>>, 256> m_renomsDuPas;
    std::array<std::vector<TReecriture>, 256> m_reecrituresDuPas;
    std::array<TMouvement, 256> m_mouvementDuPas;
    void suitRenoms(int pas, bool arriere);
    std::uint64_t m_id = 0;
    std::uint64_t m_generation = 0;
};

// ---- The walk over the apiaries of the season --------------------------------------------

class TrrList {
public:
    // "Atelier", then the apiary folders of the season year.
    TrrList();
    ~TrrList();
    TrrList(const TrrList &) = delete;
    TrrList &operator=(const TrrList &) = delete;

    QStringList sListe;
    std::unique_ptr<TOBox> NewO; // the scratch box of the last step
    std::uint8_t iRR = 0;

    // The apiary of line id: the open tab's box when the program shows it (never freed here),
    // else a scratch box read from its file (freed by the next step); nullptr past the list or
    // when the file is missing. A file that cannot be read is passed by for the next line.
    TOBox *Get(std::uint8_t id);
    // From line sansAtel (1 leaves the workshop out), stepping over one missing file.
    TOBox *First(std::uint8_t sansAtel);
    TOBox *Next();
    // The folder name of line i ("Atelier" for line 0).
    QString NomLigne(int i) const { return i >= 0 && i < sListe.size() ? sListe[i] : QString(); }
};
