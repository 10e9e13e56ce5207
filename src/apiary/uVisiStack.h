#pragma once
// A hive's visits: the stored record, the working form of one visit with its tokens and
// remark, the list of a hive's visits in date order, and beside them the apiary's lists of
// visit dates and movements and the feeding aggregation of the reports.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <array>
#include <cstdint>
#include <vector>

class TBinReader;
class TBinWriter;
struct TFormePlan;
class TDateStack;

inline constexpr std::uint16_t AucunIndex = 0xFFFF;
// Above this value an index-or-date argument is a PackedDate.
inline constexpr std::uint16_t LimiteIndexDate = 5000;
// The most visits a hive's list holds (16-bit counts, $FFFF for "none").
inline constexpr std::uint16_t MaxVisites = 0xFFFE;
// The stored text of a visit: two parts of 255 Windows-1252 bytes.
inline constexpr int LongueurPartie = 255;
inline constexpr int LongueurTexteVisite = 2 * LongueurPartie;
// Format version from which the visit list has the current layout.
inline constexpr std::uint8_t VersionVisitesActuelles = 16;

// One stored visit.
struct TVisData {
    std::array<std::uint8_t, 35> db;  // observation bytes, 255 = not observed
    std::array<std::uint16_t, 10> dw; // dw[0] the visit's PackedDate
    QString ds1;                      // characters 1..255 of the text
    QString ds2;                      // characters 256..510

    TVisData() { db.fill(255); dw.fill(0); }
    QString Texte() const { return ds1 + ds2; }
    // Splits text over ds1 and ds2; what lies past 510 characters is dropped.
    void SetTexte(const QString &texte);
};

// How a visit reached its list.
enum class TEcriture : std::uint8_t {
    Entiere,        // stored as it was
    RemarqueCoupee, // the text was too long: the end of the remark was dropped
    JetonsPerdus,   // even without remark it was too long: the oldest tokens were dropped
    Refusee,        // bad date: not stored
};

// The working form of a visit: the record, its remark and its token pool.
class TVisite {
public:
    TVisData VisData;
    QString Rem;  // the remark, line breaks stored as "²"
    QString Pool; // tokens "L:value²", newest first

    // Every byte 255, every word 0; with StrAussi also Pool and Rem emptied.
    void Clear(bool StrAussi);
    // True (after the error box) when the date, or the visit's own one for 0, is invalid.
    bool BadDate(std::uint16_t Dat) const;
    QString sDate(std::uint8_t m) const;
    QString GetRem() const;
    void SetRem(const QString &a);

    // A token is found only at the start of the pool or right after a "²": a value may
    // itself hold letters followed by ":".
    QString GetToken(QChar c) const;
    void SetToken(QChar c, const QString &a);
    void ClearToken(QChar c);

    // Pool and remark rebuilt from a stored text (older texts without "~" included).
    void SplitTexte(const QString &t);
    // The stored text "pool~remark", shortened to 510 characters: the remark goes first.
    TEcriture JoinTexte(QString &texte);
};

// The visit the forms, imports and reports work on. Visit lists leave it alone: each
// caller fills it through vGet and stores it through vSet.
extern TVisite VisiteTravail;

// A hive's visits in ascending date order, at most one a date.
class TVisiStack {
public:
    std::vector<TVisData> Items;

    std::uint16_t Count() const { return static_cast<std::uint16_t>(Items.size()); }
    void Clear() { Items.clear(); }

    // The visit-date list of the apiary the hive belongs to (none for a scratch hive); the
    // hive sets it when it joins an apiary. A visit stored by date adds its date there.
    void SetDatesRucher(TDateStack *dates) { m_datesRucher = dates; }
    TDateStack *DatesRucher() const { return m_datesRucher; }

    std::uint16_t vGet(std::uint16_t IndexOrDate, TVisite &v) const;
    TEcriture vSet(std::uint16_t IndexOrDate, TVisite &v);
    TEcriture PlaceEnOrdre(TVisite &v);
    void Add(const TVisite &v);
    void Insert(std::uint16_t Index, const TVisite &v);
    void Delete(std::uint16_t Index);

    std::uint16_t idFromDate(std::uint16_t d) const;
    std::uint16_t FirstIndexAfter(std::uint16_t d) const;
    int FirstId(std::uint8_t An) const;
    std::uint16_t LastVisData(bool isword, std::uint16_t Prop) const;
    QString Last(std::uint8_t q) const;
    QString Modifies(std::uint16_t index) const;
    bool DeleteOld();
    std::uint16_t CleanBadDates();
    QString ListeDates(QChar Sep, std::uint8_t maxByLine, std::uint8_t sans) const;
    QString RecolteMiel() const;
    QString PlanPrecedent(std::uint8_t id, const TFormePlan &forme) const;
    bool ReplaceRef(const QString &a, const QString &b, TVisite &v);

    void SaveToStream(TBinWriter &w) const;
    // Reads the list of a hive record of the given format version. On failure the list is
    // left empty and the reader failed. Without textes the visits' texts are passed over
    // (left empty), the bytes checked as when read.
    bool LoadFromStream(TBinReader &r, std::uint8_t version, bool textes = true);
    // The fixed-record layout of versions 1..15, after the count.
    bool LoadFromOldStream(TBinReader &r, std::uint16_t nVisit, std::uint8_t version, bool textes = true);

private:
    TDateStack *m_datesRucher = nullptr;
};

// Sorted 16-bit dates (an apiary's visit dates, or any list of PackedDates).
class TDateStack {
public:
    std::vector<std::uint16_t> Items;

    std::uint16_t Count() const { return static_cast<std::uint16_t>(Items.size()); }
    void Clear() { Items.clear(); }
    void Add(std::uint16_t d);
    void Insert(std::uint16_t d, std::uint16_t Index);
    void Delete(std::uint16_t Index);
    void DeleteDate(std::uint16_t Dat);
    std::uint16_t DateToId(std::uint16_t d) const;
    std::uint16_t PlaceEnOrdre(std::uint16_t d);
    void PlaceListe(const QString &list);
    std::uint8_t CleanUp(bool msg);
    bool DeleteOld();
    void RetireAvant(std::uint16_t d);
    int GetLastAnPrec() const;
    std::uint8_t NbAnnees() const;
    QString ListeDates(const QString &Sep, std::uint8_t Last) const;
    QString ListeSimp() const;

    void SaveToStream(TBinWriter &w) const;
    // On failure the list is left empty and the reader failed.
    bool LoadFromStream(TBinReader &r);
};

// One movement of the log, as texts.
struct TModif {
    QString Dat;    // date mode 4
    QString LaDate; // date mode 1
    QString Ruche;
    QString Act;
};

// An apiary's movement log, newest first.
class TModiStack {
public:
    std::vector<std::uint16_t> Dates;
    QStringList slm;           // hive names of each entry, joined by ", "
    std::vector<char> Actions; // action letters c d e i m r x

    std::uint16_t Count() const { return static_cast<std::uint16_t>(Dates.size()); }
    void Clear();
    void Delete(std::uint16_t Index);
    void Insert(std::uint16_t d, const QString &Ruche, char Act, std::uint16_t Index);
    void Place(std::uint16_t d, const QString &Ruche, char Act);
    TModif vGet(std::uint16_t index) const;
    bool DeleteOld();

    void SaveToStream(TBinWriter &w) const;
    bool LoadFromStream(TBinReader &r);
};

// Feedings gathered by date, apiary, amount and food kind, one line each.
class TNourStack {
public:
    explicit TNourStack(const QStringList &SucItems) : Sucs(SucItems) {}

    QStringList Lines;
    QStringList Sucs;
    std::vector<std::uint16_t> Dats;
    std::vector<std::uint8_t> nRucher;
    std::vector<std::uint16_t> bNour; // whole Decim amounts
    std::vector<std::uint16_t> bSuc;

    int Count() const { return int(Lines.size()); }
    void _Clear();
    void AddOrComplete(std::uint16_t d, std::uint8_t nr, std::uint16_t n, std::uint16_t s,
                       const QString &DateEtRucher, const QString &Ruche);
};
