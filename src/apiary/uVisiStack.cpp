/*
 * Holds a hive's dated visits in memory, with the lists of visit dates, hive movements and
 * feedings that go beside them, and converts the first three to and from binary streams. A visit
 * is stored as fixed bytes, words and one text; reading it through vGet splits that text into a
 * token pool and a remark, and vSet joins them again before storing. Visits and dates are kept
 * oldest first, movements newest first, and several searches stop early because of that order.
 * Loaders fill temporaries and hand them over at the end, so a visit or movement load that fails
 * leaves an empty list.
 */
#include "uVisiStack.h"

#include <cstring>

#include "uAnsi.h"
#include "uBinStream.h"
#include "uDatesOutils.h"
#include "uDicoVisite.h"
#include "uDiversOutils.h"
#include "uNombresOutils.h"
#include "uProcessState.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uTextesOutils.h"

// Shared working visit; resetVisiteTravail puts it back to the empty state.
TVisite VisiteTravail;

namespace {
// Assigning a fresh object also resets what Clear leaves alone, such as the two stored text parts;
// Clear(true) then puts the "not recorded" values into the bytes and words.
void resetVisiteTravail()
{
    VisiteTravail = TVisite();
    VisiteTravail.Clear(true);
}
// Globals of one source file are built in the order they are defined, so VisiteTravail already
// exists when this object is constructed. Keep it below.
const ProcessState::Registration registration(resetVisiteTravail);

// db, dw and the text length of one current-layout record.
constexpr qsizetype kOctetsFixesVisite = 35 + 20 + 2;

// ASCII only: an accented letter counts as a word boundary for ReplaceRef.
bool isAsciiAlnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

// A packed date is year since 2000 * 512 + month * 32 + day, so plain integer comparison follows
// the calendar. 21/09/2020 is 20 * 512 + 9 * 32 + 21 = 10549, and 10549 >> 9 gives 20.
std::uint8_t yearOf(std::uint16_t d)
{
    return static_cast<std::uint8_t>(d >> 9);
}

bool dateValide(std::uint16_t d)
{
    return IsValidPackedDate(d, false);
}

QString dateTexte(std::uint16_t d, std::uint8_t mode)
{
    return PackedDateToText(d, mode, u'/', false);
}

// Position of the token of letter c: at the start of the pool or right after a "²".
qsizetype tokenStart(const QString &pool, QChar c)
{
    // The letter must be followed by ":" and stand at a token boundary, so the same two characters
    // inside another token's value are not taken for a token.
    for (qsizetype i = 0; i + 1 < pool.size(); ++i)
        if (pool[i] == c && pool[i + 1] == u':' && (i == 0 || pool[i - 1] == FinJeton))
            return i;
    return -1;
}

// End of the token starting at start: just after its "²", or the end of the pool.
qsizetype tokenEnd(const QString &pool, qsizetype start)
{
    // The search starts after the letter and its colon. A last token without its closing mark runs
    // to the end of the pool.
    const qsizetype fin = pool.indexOf(FinJeton, start + 2);
    return fin < 0 ? pool.size() : fin + 1;
}

// The "~" that separates pool and remark: the first one that starts the text or follows a
// "²" (the values of reference tokens hold "~" themselves).
qsizetype separateur(const QString &t)
{
    for (qsizetype i = t.indexOf(u'~'); i >= 0; i = t.indexOf(u'~', i + 1))
        if (i == 0 || t[i - 1] == FinJeton)
            return i;
    return -1;
}

// Old coded feeding amounts and treatment doses, as Decim words.
constexpr std::uint16_t kNourAncienne[9] = {256, 512, 1280, 1, 257, 2, 1282, 5, 10};
// Both tables are indexed by the old code itself, so the order of the values matters and none may
// be removed.
constexpr std::uint16_t kDoseAncienne[23] = {1280, 1792, 1,   1281, 2,   3,   5,   7,
                                            10,   15,   20,  50,   100, 110, 120, 130,
                                            140,  150,  160, 170,  180, 190, 200};

// Slot bytes of the old fixed records, by current field.
constexpr std::uint8_t kSlotDb[32] = {4,  5,  6,  7,  8,  9,  10, 11, 44, 24, 28,
                                      16, 17, 18, 19, 21, 22, 23, 37, 30, 31, 32,
                                      38, 49, 15, 25, 26, 27, 36, 39, 42, 43};
// Low byte offset first, then high byte offset. Many pairs are not adjacent, and some high bytes
// lie past offset 40, where the shorter records have no data.
constexpr std::uint8_t kSlotDw[9][2] = {{0, 1},   {12, 48}, {13, 14}, {33, 41}, {34, 46},
                                        {35, 47}, {2, 3},   {20, 45}, {29, 40}};
// Every old record is widened to this size before decoding, whatever its length in the stream.
constexpr qsizetype kSlot = 50;

// Turns one widened old record into the current layout. Bytes the record did not have must be 255
// on entry, because that value is how a missing field or high byte is recognised here.
TVisData fromSlot(const std::uint8_t *slot)
{
    TVisData v;
    for (int i = 0; i < 32; ++i)
        v.db[i] = slot[kSlotDb[i]];
    // These three fields have no offset in the old records and start at 0, not at the 255 that
    // marks other bytes as not recorded.
    v.db[32] = v.db[33] = v.db[34] = 0;
    for (int k = 0; k < 9; ++k) {
        const std::uint8_t lo = slot[kSlotDw[k][0]];
        const std::uint8_t hi = slot[kSlotDw[k][1]];
        std::uint16_t w = static_cast<std::uint16_t>(lo | (hi << 8));
        // The date (word 0) is taken as read. For the others, two bytes of 255 mean no value, and
        // a high byte of 255 alone means that only the low byte was recorded: 12 and 255 give 12,
        // not 65292.
        if (k > 0) {
            if (w == 0xFFFF)
                w = 0;
            else if (hi == 0xFF)
                w = lo;
        }
        v.dw[k] = w;
    }
    v.dw[9] = 0;

    std::uint8_t &suc = v.db[dbNourSuc];
    std::uint8_t &quant = v.db[dbMiels];
    // Bit 7 tells the two old amount forms apart. When set, the amount byte holds two swapped
    // nibbles: 0x52 becomes (2 << 8) | 5 = 0x0205. When clear, its low nibble indexes
    // kNourAncienne, so 3 gives 1, and codes from 9 up give 0. The flag is removed from the kind
    // once used.
    if (suc != 255) {
        if (suc & 0x80) {
            v.dw[dwNourQuant] = static_cast<std::uint16_t>(((quant & 0x0F) << 8) | (quant >> 4));
            suc &= 0x7F;
        } else {
            const int i = quant & 0x0F;
            v.dw[dwNourQuant] = i < 9 ? kNourAncienne[i] : 0;
        }
    }
    quant = 255; // the byte now holds the honey kind, not recorded then

    // 255 is a visit without treatment, whose dose word holds no code.
    std::uint8_t &medic = v.db[dbMedic];
    if (medic != 255) {
        // With bit 7 set the dose word is already in its final form and only the flag goes.
        // Otherwise its low 7 bits are an index: code 2 gives 1, and 23 or more gives 0.
        if (medic & 0x80) {
            medic &= 0x7F;
        } else {
            const int c = v.dw[dwDoseTrait] & 0x7F;
            v.dw[dwDoseTrait] = c < 23 ? kDoseAncienne[c] : 0;
        }
    }
    return v;
}
} // namespace

// TVisData ---------------------------------------------------------------------------------

void TVisData::SetTexte(const QString &texte)
{
    // The text is cut into two consecutive parts; characters beyond twice LongueurPartie are
    // dropped. JoinTexte limits the length before vSet calls this.
    ds1 = texte.left(LongueurPartie);
    ds2 = texte.mid(LongueurPartie, LongueurPartie);
}

// TVisite ----------------------------------------------------------------------------------

void TVisite::Clear(bool StrAussi)
{
    // 255 in a byte and 0 in a word mean "not recorded", which is what LastVisData and Modifies
    // test for. With StrAussi false the pool and remark survive.
    VisData.db.fill(255);
    VisData.dw.fill(0);
    if (StrAussi) {
        Pool.clear();
        Rem.clear();
    }
}

// Dat 0 stands for the visit's own date. A bad date shows a message box before true is returned,
// so calling this is not a silent test; PlaceEnOrdre reaches the user through it.
bool TVisite::BadDate(std::uint16_t Dat) const
{
    const std::uint16_t d = Dat == 0 ? VisData.dw[dwDate] : Dat;
    if (dateValide(d))
        return false;
    InfoBox(QStringLiteral("Impossible de tenir compte de cette\rvisite car sa date est incorrecte :\r\r")
                + dateTexte(d, 0),
            ibErreur);
    return true;
}

QString TVisite::sDate(std::uint8_t m) const
{
    return dateTexte(VisData.dw[dwDate], m);
}

QString TVisite::GetRem() const
{
    QString out = Rem;
    return out.replace(FinJeton, QStringLiteral("\r\n"));
}

// Stores a line break as the single token mark: "a\r\nb" becomes "a²b", because the "\r" is
// replaced and the "\n" removed. GetRem does the reverse.
void TVisite::SetRem(const QString &a)
{
    Rem = a;
    Rem.replace(u'\r', FinJeton);
    Rem.remove(u'\n');
}

// Gives the value without its letter, colon and mark, or an empty string when the token is absent.
// For the three reference tokens an old value without "~" is brought to the current form: "12,15"
// reads as "~12,~15". The pool itself is not changed.
QString TVisite::GetToken(QChar c) const
{
    const qsizetype start = tokenStart(Pool, c);
    if (start < 0)
        return QString();
    const qsizetype fin = Pool.indexOf(FinJeton, start + 2);
    QString v = Pool.mid(start + 2, fin < 0 ? -1 : fin - start - 2);
    // An empty value is no reference: it reads as empty, not as a lone "~".
    if (!v.isEmpty() && (c == tkCCsource || c == tkCPdest || c == tkCCdest) && !v.contains(u'~'))
        v = u'~' + v.replace(u',', QStringLiteral(",~"));
    return v;
}

// An existing token is replaced where it stands; a new one goes to the front. JoinTexte relies on
// this order when it drops tokens from the end. The closing mark is needed both by tokenEnd and
// for the "~" after the pool to be recognised.
void TVisite::SetToken(QChar c, const QString &a)
{
    const QString token = c + QStringLiteral(":") + a + FinJeton;
    const qsizetype start = tokenStart(Pool, c);
    if (start < 0)
        Pool.prepend(token);
    else
        Pool.replace(start, tokenEnd(Pool, start) - start, token);
}

void TVisite::ClearToken(QChar c)
{
    // The token goes whatever form its value has (old reference tokens lack the "~").
    const qsizetype start = tokenStart(Pool, c);
    if (start >= 0)
        Pool.remove(start, tokenEnd(Pool, start) - start);
}

void TVisite::SplitTexte(const QString &t)
{
    Pool.clear();
    Rem.clear();
    if (t.size() <= 2)
        return;
    // In the current form "A:1²~note" gives the pool "A:1²" and the remark "note". Later "~"
    // characters stay in the remark, since only the first valid separator counts.
    const qsizetype sep = separateur(t);
    if (sep >= 0) {
        Pool = t.left(sep);
        Rem = t.mid(sep + 1);
        return;
    }
    // Older texts: tokens and remark were not separated.
    if (t[1] != u':') {
        Rem = t;
        return;
    }
    // Looks from the end for the last old token letter followed by ":"; the pool then ends at the
    // next mark. With A and B among those letters, "A:1²B:2²note" gives the pool "A:1²B:2²" and
    // the remark "note". Without a letter found, the whole text is remark; without a mark after
    // it, the whole text is pool.
    qsizetype valeur = -1;
    for (qsizetype q = t.size() - 1; q >= 2; --q) {
        if (t[q - 1] == u':' && LettresAnciennes.contains(t[q - 2])) {
            valeur = q;
            break;
        }
    }
    if (valeur < 0) {
        Rem = t;
        return;
    }
    const qsizetype fin = t.indexOf(FinJeton, valeur);
    if (fin < 0) {
        Pool = t;
        return;
    }
    Pool = t.left(fin + 1);
    Rem = t.mid(fin + 1);
}

// Builds the stored text as pool, "~", remark within LongueurTexteVisite characters. What does not
// fit is also removed from Rem and Pool, so the caller's visit matches what was stored, and the
// result tells what was lost.
TEcriture TVisite::JoinTexte(QString &texte)
{
    TEcriture res = TEcriture::Entiere;
    // Room for the remark once the pool and the "~" are in. With a limit of 100 and a pool of 90
    // it is 9; a pool of 105 gives -6, and even an empty remark then enters the branch below,
    // where tokens are dropped.
    const qsizetype place = LongueurTexteVisite - 1 - Pool.size();
    if (Rem.size() > place) {
        res = TEcriture::RemarqueCoupee;
        if (place >= 0) {
            Rem.truncate(place);
        } else {
            // Whole tokens go, the oldest (last) first, so that no value is cut.
            Rem.clear();
            res = TEcriture::JetonsPerdus;
            while (Pool.size() > LongueurTexteVisite - 1) {
                // Searching from the last but one character skips the final token's own mark and
                // finds the end of the token before it. Without one, the pool becomes empty and
                // the loop ends.
                const qsizetype fin = Pool.lastIndexOf(FinJeton, Pool.size() - 2);
                Pool.truncate(fin < 0 ? 0 : fin + 1);
            }
        }
    }
    texte = Pool + u'~' + Rem;
    return res;
}

// TVisiStack -------------------------------------------------------------------------------

std::uint16_t TVisiStack::vGet(std::uint16_t IndexOrDate, TVisite &v) const
{
    // Values above LimiteIndexDate are dates, the others positions. An unknown date gives an empty
    // visit carrying that date, ready to be filled and passed to vSet; a position past the end
    // leaves v as it was.
    std::uint16_t index = IndexOrDate;
    if (IndexOrDate > LimiteIndexDate) {
        index = idFromDate(IndexOrDate);
        if (index == AucunIndex) {
            v.Clear(true);
            v.VisData.dw[dwDate] = IndexOrDate;
            return AucunIndex;
        }
    } else if (index >= Items.size()) {
        return AucunIndex;
    }
    v.VisData = Items[index];
    v.SplitTexte(v.VisData.Texte());
    return index;
}

// Stores v at a position, or under a date, adding the visit if the date is new. May shorten the
// pool and remark of v through JoinTexte.
TEcriture TVisiStack::vSet(std::uint16_t IndexOrDate, TVisite &v)
{
    if (IndexOrDate > LimiteIndexDate) {
        const std::uint16_t index = idFromDate(IndexOrDate);
        if (index != AucunIndex)
            return vSet(index, v);
        // PlaceEnOrdre files the visit under the date inside v, while the date list receives
        // IndexOrDate: the two must be equal for both lists to agree.
        const TEcriture res = PlaceEnOrdre(v);
        // The date joins the list of the hive's own apiary, and only once it has a visit.
        if (res != TEcriture::Refusee && m_datesRucher)
            m_datesRucher->PlaceEnOrdre(IndexOrDate);
        return res;
    }
    if (IndexOrDate >= Items.size())
        return TEcriture::Refusee;
    QString texte;
    const TEcriture res = v.JoinTexte(texte);
    v.VisData.SetTexte(texte);
    // Overwrites the whole record, date included, without moving it. A caller that changes the
    // date by position must keep the order itself.
    Items[IndexOrDate] = v.VisData;
    return res;
}

// Keeps one visit per date, oldest first: a visit of the same date is overwritten, a new one goes
// before the first later date. The search for the same date precedes the capacity check, so a full
// list still accepts changes to its existing visits.
TEcriture TVisiStack::PlaceEnOrdre(TVisite &v)
{
    if (v.BadDate(0))
        return TEcriture::Refusee;
    const std::uint16_t d = v.VisData.dw[dwDate];
    const std::uint16_t same = idFromDate(d);
    if (same != AucunIndex)
        return vSet(same, v);
    const std::uint16_t after = FirstIndexAfter(d);
    if (Items.size() >= MaxVisites)
        return TEcriture::Refusee;
    const std::uint16_t index = after == AucunIndex ? Count() : after;
    // The empty record only makes room; vSet by position then fills it with the joined text.
    Items.insert(Items.begin() + index, TVisData());
    return vSet(index, v);
}

void TVisiStack::Add(const TVisite &v)
{
    Insert(Count(), v);
}

// Neither the date nor the order is checked here, unlike PlaceEnOrdre. A full list ignores the
// call, and a position past the end appends.
void TVisiStack::Insert(std::uint16_t Index, const TVisite &v)
{
    if (Items.size() >= MaxVisites)
        return;
    if (Index > Items.size())
        Index = Count();
    // vSet may shorten the visit it receives, so it works on a copy and the caller's v stays
    // whole.
    TVisite copie = v;
    Items.insert(Items.begin() + Index, TVisData());
    vSet(Index, copie);
}

void TVisiStack::Delete(std::uint16_t Index)
{
    if (Index < Items.size())
        Items.erase(Items.begin() + Index);
}

std::uint16_t TVisiStack::idFromDate(std::uint16_t d) const
{
    for (std::size_t i = 0; i < Items.size(); ++i)
        if (Items[i].dw[dwDate] == d)
            return static_cast<std::uint16_t>(i);
    return AucunIndex;
}

// Strictly later, and the first one met, so on a list sorted oldest first the result is the
// insertion place for d.
std::uint16_t TVisiStack::FirstIndexAfter(std::uint16_t d) const
{
    for (std::size_t i = 0; i < Items.size(); ++i)
        if (Items[i].dw[dwDate] > d)
            return static_cast<std::uint16_t>(i);
    return AucunIndex;
}

// Position of the first visit of year An, given as years since 2000 (20 for 2020), or -1 when that
// year has none. An empty list or An 0 returns 0, so check that the list is not empty before using
// it as a position.
int TVisiStack::FirstId(std::uint8_t An) const
{
    if (Items.empty() || An == 0)
        return 0;
    for (std::size_t i = 0; i < Items.size(); ++i)
        if (yearOf(Items[i].dw[dwDate]) == An)
            return int(i);
    return -1;
}

// Searches from the newest visit back for the first recorded value of one field. When no visit has
// it, the "not recorded" value comes back (0 for a word, 255 for a byte); an empty list gives
// AucunIndex instead.
std::uint16_t TVisiStack::LastVisData(bool isword, std::uint16_t Prop) const
{
    if (Items.empty())
        return AucunIndex;
    for (auto it = Items.rbegin(); it != Items.rend(); ++it) {
        if (isword) {
            if (Prop < it->dw.size() && it->dw[Prop] != 0)
                return it->dw[Prop];
        } else if (Prop < it->db.size() && it->db[Prop] < 255) {
            return it->db[Prop];
        }
    }
    return isword ? 0 : 255;
}

// q 0 gives the date of the last visit; 1 to 4 give the newest visit holding a treatment, a
// feeding, a super change or a varroa count. Visits without that item leave t empty and the loop
// goes on to the older one. Another q gives an empty string.
QString TVisiStack::Last(std::uint8_t q) const
{
    if (Items.empty())
        return QString();
    if (q == 0)
        return QStringLiteral("Dernière visite le ") + dateTexte(Items.back().dw[dwDate], 5);
    for (auto it = Items.rbegin(); it != Items.rend(); ++it) {
        const TVisData &v = *it;
        QString t;
        switch (q) {
        case 1:
            if (ItemsMedic.Contient(v.db[dbMedic]))
                t = DecimToStr(v.dw[dwDoseTrait])
                    + ItemsMedic.Item(v.db[dbMedic]).remove(QStringLiteral("contenant "));
            break;
        case 2:
            if (ItemsNourSuc.Contient(v.db[dbNourSuc]))
                t = DecimToStr(v.dw[dwNourQuant])
                    + TextBefore(QStringLiteral("("), ItemsNourSuc.Item(v.db[dbNourSuc]), 1);
            break;
        case 3:
            // 255 must be tested before masking: 255 & 0x7F is 127 and would no longer be
            // recognised as "not recorded".
            if (v.db[dbHausse] != 255 && ItemsHausse.Contient(v.db[dbHausse] & 0x7F))
                t = u' ' + ItemsHausse.Item(v.db[dbHausse] & 0x7F);
            break;
        case 4: {
            // The count has 15 bits; bit 15 only says it followed a treatment.
            const int n = v.dw[dwVarroas] & masqueVarroas;
            if (n != 0)
                t = QString::number(n) + QStringLiteral(" en ") + QString::number(v.db[dbJourVar] & 0x7F)
                    + QStringLiteral(" jour(s)");
            break;
        }
        default:
            return QString();
        }
        if (!t.isEmpty())
            return dateTexte(v.dw[dwDate], 5) + QStringLiteral(" : ") + t;
    }
    return QString();
}

QString TVisiStack::Modifies(std::uint16_t index) const
{
    if (index >= Items.size())
        return QString();
    const TVisData &v = Items[index];
    // Each part ends with a comma, and the last one is cut at the end. An empty result therefore
    // means that none of these fields was recorded.
    QString s;
    if (v.dw[dwPoids] != 0)
        s += QStringLiteral("pesée,");
    if (v.dw[dwNourQuant] != 0)
        s += QStringLiteral("nourrie,");
    if (v.db[dbMedic] != 255)
        s += QStringLiteral("traitée,");
    if (v.db[dbMouv] >= 1 && v.db[dbMouv] <= 15 && ItemsMouv.Contient(v.db[dbMouv]))
        s += ItemsMouv.Item(v.db[dbMouv]) + u',';
    if (v.db[dbHausse] != 255) {
        // Bit 7 only tells half supers from supers.
        const int h = v.db[dbHausse] & 0x7F;
        // Codes 2 to 5 are the number removed, while 6 and 7 stand for 2 and 3 added, hence h - 4.
        // A byte of 0x86 has bit 7 set and reads as 6, so 2 added.
        if (h == 0)
            s += QStringLiteral("hausse ajoutée,");
        else if (h == 1)
            s += QStringLiteral("hausse retirée,");
        else if (h <= 5)
            s += QString::number(h) + QStringLiteral(" hausses retirées,");
        else if (h <= 7)
            s += QString::number(h - 4) + QStringLiteral("hausses ajoutées,");
    }
    if (s.isEmpty())
        return QStringLiteral("visitée");
    s.chop(1);
    return s;
}

// Drops visits of years before the current one, whatever the order of the list; true when at least
// one went.
bool TVisiStack::DeleteOld()
{
    const std::uint8_t an = CurrentYY();
    const auto before = Items.size();
    std::erase_if(Items, [an](const TVisData &v) { return yearOf(v.dw[dwDate]) < an; });
    return Items.size() != before;
}

std::uint16_t TVisiStack::CleanBadDates()
{
    const auto before = Items.size();
    std::erase_if(Items, [](const TVisData &v) { return !dateValide(v.dw[dwDate]); });
    return static_cast<std::uint16_t>(before - Items.size());
}

QString TVisiStack::ListeDates(QChar Sep, std::uint8_t maxByLine, std::uint8_t sans) const
{
    if (Items.empty())
        return TexteAucuneVisite(true);
    // Besides choosing the short form, this return keeps 0 out of the modulo below.
    if (maxByLine == 0)
        return QStringLiteral("Dernière visite ") + WeekdayDateText(Items.back().dw[dwDate], 2, u'/', false, 0);
    QString s;
    int n = 0;
    // -1 means no date written yet, so no year gap precedes the first one. Invalid dates are
    // skipped and do not count towards a line.
    int an = -1;
    for (auto it = Items.rbegin(); it != Items.rend(); ++it) {
        const std::uint16_t d = it->dw[dwDate];
        if (!dateValide(d))
            continue;
        if (an >= 0 && yearOf(d) != an)
            s += QStringLiteral("\r\r");
        an = yearOf(d);
        s += dateTexte(d, sans) + Sep;
        // The count runs on across years, so the first line of a year may hold fewer dates than
        // maxByLine.
        if (++n % maxByLine == 0)
            s += u'\r';
    }
    return s;
}

QString TVisiStack::RecolteMiel() const
{
    // First of January of the current year as a packed date: for 2020, 20 * 512 + 32 + 1 = 10273.
    const std::uint16_t debutAnnee = static_cast<std::uint16_t>((CurrentYY() << 9) + 32 + 1);
    float somme = 0;
    for (auto it = Items.rbegin(); it != Items.rend(); ++it) {
        // The first visit older than this year ends the sum, which is correct only on a list
        // sorted oldest first. With anDouble set, every visit counts.
        if (!Reglages.anDouble && it->dw[dwDate] < debutAnnee)
            break;
        AddDecim(somme, it->dw[dwRecMiel]);
    }
    return somme > 0 ? FloatToStrFixe(somme, 2) + QStringLiteral(" kg") : QString();
}

QString TVisiStack::PlanPrecedent(std::uint8_t id, const TFormePlan &forme) const
{
    // Goes back from the newest visit until one has a non-empty segment id, counted from 0: in
    // "a+b+c" segment 1 is "b". Texts without any "~" are passed over.
    for (auto it = Items.rbegin(); it != Items.rend(); ++it) {
        const QString t = it->Texte();
        if (!t.contains(u'~'))
            continue;
        TVisite v;
        v.SplitTexte(t);
        QString plan = v.GetToken(tkPlans);
        actOldFormat(plan, forme);
        plan += u'+';
        const QString segment = plan.section(u'+', id, id);
        if (!segment.isEmpty())
            return segment;
    }
    return QString();
}

// Replaces a by b in the token pools as a whole word, leaving the remarks alone. v is only a
// workspace and ends up holding the last visit. An empty a is refused because it would match at
// every position.
bool TVisiStack::ReplaceRef(const QString &a, const QString &b, TVisite &v)
{
    if (Items.empty() || a == b || a.isEmpty())
        return false;
    bool any = false;
    for (std::uint16_t i = 0; i < Count(); ++i) {
        vGet(i, v);
        const QString &pool = v.Pool;
        QString out;
        qsizetype copied = 0;
        // Replacing "R1" in "~R1,~R12" changes the first only: the second match is followed by
        // "2". The text between matches is copied as it is, and copied marks how far the old pool
        // has been consumed.
        for (qsizetype p = pool.indexOf(a); p >= 0; p = pool.indexOf(a, p + 1)) {
            if (p < copied)
                continue; // overlaps the occurrence just replaced
            const qsizetype end = p + a.size();
            if ((p > 0 && isAsciiAlnum(pool[p - 1])) || (end < pool.size() && isAsciiAlnum(pool[end])))
                continue;
            out += QStringView(pool).mid(copied, p - copied) + b;
            copied = end;
            any = true;
        }
        if (copied > 0)
            v.Pool = out + QStringView(pool).mid(copied);
        // Every visit is written back, changed or not, so older texts gain the "~" separator here.
        // A longer b can push the text over its limit, in which case JoinTexte shortens it.
        vSet(i, v);
    }
    return any;
}

void TVisiStack::SaveToStream(TBinWriter &w) const
{
    // The count comes first, then for each visit its fixed part and its text. LoadFromStream reads
    // in exactly this order, so both must change together.
    w.u16(Count());
    for (std::size_t i = 0; i < Count(); ++i) {
        const TVisData &v = Items[i];
        // The fixed part in one piece, little-endian words.
        char fixe[kOctetsFixesVisite - 2];
        std::memcpy(fixe, v.db.data(), v.db.size());
        for (std::size_t k = 0; k < v.dw.size(); ++k) {
            // Low byte first whatever the machine: 10549 (0x2935) is written as 0x35, 0x29.
            fixe[v.db.size() + 2 * k] = static_cast<char>(v.dw[k] & 0xFF);
            fixe[v.db.size() + 2 * k + 1] = static_cast<char>(v.dw[k] >> 8);
        }
        w.raw(fixe, sizeof fixe);
        w.ansiStr16(v.ds1, v.ds2, LongueurTexteVisite);
    }
}

bool TVisiStack::LoadFromStream(TBinReader &r, std::uint8_t version, bool textes)
{
    Items.clear();
    if (version == 0) {
        r.fail();
        return false;
    }
    const std::uint16_t n = r.u16();
    if (r.failed())
        return false;
    if (version < VersionVisitesActuelles)
        return LoadFromOldStream(r, n, version, textes);
    // A record takes at least 57 bytes, so 1000 visits need 57000 left in the stream. Checking
    // this before the vector is created keeps a wrong count from causing a huge allocation.
    if (qsizetype(n) * kOctetsFixesVisite > r.remaining()) {
        r.fail();
        return false;
    }
    std::vector<TVisData> lus(n);
    for (TVisData &v : lus) {
        const char *p = r.raw(kOctetsFixesVisite - 2);
        if (!p)
            return false;
        std::memcpy(v.db.data(), p, v.db.size());
        const auto *w = reinterpret_cast<const unsigned char *>(p) + v.db.size();
        for (std::size_t k = 0; k < v.dw.size(); ++k)
            v.dw[k] = static_cast<std::uint16_t>(w[2 * k] | (w[2 * k + 1] << 8));
        // The text is still stepped over when it is not wanted, as the next record starts after
        // it.
        if (!textes) {
            if (!r.skipStr16())
                return false;
            continue;
        }
        QString texte = r.ansiStr16();
        if (r.failed())
            return false;
        // Most texts fit the first part: taken as they are, no copy.
        if (texte.size() <= LongueurPartie)
            v.ds1 = std::move(texte);
        else
            v.SetTexte(texte);
    }
    Items = std::move(lus);
    return true;
}

// Reads nVisit records of the earlier layouts, then one text holding a line for each visit. The
// count has already been read by LoadFromStream.
bool TVisiStack::LoadFromOldStream(TBinReader &r, std::uint16_t nVisit, std::uint8_t version, bool textes)
{
    Items.clear();
    if (version == 0 || version >= VersionVisitesActuelles) {
        r.fail();
        return false;
    }
    const qsizetype debut = r.pos();
    const qsizetype taille = version <= 4 ? 32 : version == 5 || version == 6 ? 40 : 50;
    // Version 6 records take at least 40 bytes and the list resumes at 50 bytes a record.
    const qsizetype avance = version == 6 ? kSlot : taille;
    if (qsizetype(nVisit) * avance > r.remaining()) {
        r.fail();
        return false;
    }
    // Filled with 255 so that the bytes a shorter record lacks read as "not recorded" in fromSlot.
    std::vector<std::uint8_t> slots(std::size_t(nVisit) * kSlot, 255);
    for (std::size_t i = 0; i < nVisit; ++i) {
        qsizetype longueur = taille;
        if (version == 6) {
            // A long record is followed by a date of 2015 or 2016: offset 51 holds its high byte.
            const qsizetype at = r.pos();
            // Offsets 50 and 51 would be the next record's date if this one takes 50 bytes. The
            // high byte is 30 for July 2015, 31 for August 2015 and 32 for January 2016. The 52
            // bytes are only looked at, so the position is put back before the record is read.
            if (r.remaining() >= 52) {
                const auto haut = static_cast<std::uint8_t>(r.bytes(52).at(51));
                r.seek(at);
                if (haut >= 30 && haut <= 32)
                    longueur = 50;
            }
        }
        const QByteArray rec = r.bytes(longueur);
        if (r.failed())
            return false;
        // Only the first 40 bytes of a version-6 record are kept.
        const qsizetype garde = version == 6 ? 40 : longueur;
        std::copy_n(reinterpret_cast<const std::uint8_t *>(rec.constData()), garde, slots.begin() + i * kSlot);
    }
    // The records may have used fewer bytes than were reserved for them; the texts start after 50
    // bytes a record in either case. The size check above used the same 50.
    if (version == 6)
        r.seek(debut + kSlot * nVisit);
    QStringList lignes;
    if (textes)
        lignes = r.ansiStr16().split(QStringLiteral("\r\n"));
    else
        r.skipStr16();
    if (r.failed())
        return false;
    std::vector<TVisData> lus;
    lus.reserve(nVisit);
    for (std::size_t i = 0; i < nVisit; ++i) {
        TVisData v = fromSlot(slots.data() + i * kSlot);
        // Line i belongs to visit i. Visits beyond the last line keep no text.
        if (qsizetype(i) < lignes.size())
            v.SetTexte(lignes[i]);
        lus.push_back(std::move(v));
    }
    Items = std::move(lus);
    return true;
}

// TDateStack -------------------------------------------------------------------------------

namespace {
// The lists are saved with a 16-bit count, so they may not grow past what it can hold.
constexpr std::size_t kMaxDates = 0xFFFF;
} // namespace

void TDateStack::Add(std::uint16_t d)
{
    if (Items.size() < kMaxDates)
        Items.push_back(d);
}

void TDateStack::Insert(std::uint16_t d, std::uint16_t Index)
{
    if (Items.size() >= kMaxDates)
        return;
    Items.insert(Items.begin() + std::min<std::size_t>(Index, Items.size()), d);
}

void TDateStack::Delete(std::uint16_t Index)
{
    if (Index < Items.size())
        Items.erase(Items.begin() + Index);
}

// A date that is not in the list gives AucunIndex, which Delete ignores as long as it lies past
// the end.
void TDateStack::DeleteDate(std::uint16_t Dat)
{
    Delete(DateToId(Dat));
}

std::uint16_t TDateStack::DateToId(std::uint16_t d) const
{
    for (std::size_t i = 0; i < Items.size(); ++i)
        if (Items[i] == d)
            return static_cast<std::uint16_t>(i);
    return AucunIndex;
}

// Keeps the dates ascending and without duplicates; returns the position of d, whether it was
// there or has just been inserted.
std::uint16_t TDateStack::PlaceEnOrdre(std::uint16_t d)
{
    std::size_t i = 0;
    while (i < Items.size() && Items[i] < d)
        ++i;
    if (i < Items.size() && Items[i] == d)
        return static_cast<std::uint16_t>(i);
    Insert(d, static_cast<std::uint16_t>(i));
    return static_cast<std::uint16_t>(i);
}

void TDateStack::PlaceListe(const QString &list)
{
    for (const QString &item : list.split(u' ', Qt::SkipEmptyParts)) {
        const std::int32_t jour = StrToIntSouple(TextBefore(QStringLiteral("/"), item, 1));
        const std::int32_t mois = StrToIntSouple(TextAfter(QStringLiteral("/"), item, true));
        // The year bits stay 0: "21/9" becomes 9 * 32 + 21 = 309. Items whose day or month reads
        // as 0 are skipped.
        if (jour != 0 && mois != 0)
            PlaceEnOrdre(static_cast<std::uint16_t>(mois * 32 + jour));
    }
}

// Removes invalid dates and returns how many, capped to fit the byte: 300 removals return 255.
std::uint8_t TDateStack::CleanUp(bool msg)
{
    const auto before = Items.size();
    std::erase_if(Items, [msg](std::uint16_t d) { return !IsValidPackedDate(d, msg); });
    return static_cast<std::uint8_t>(std::min<std::size_t>(before - Items.size(), 255));
}

bool TDateStack::DeleteOld()
{
    const std::uint8_t an = CurrentYY();
    std::size_t n = 0;
    // Stops at the first date that is recent enough, so it depends on the ascending order, unlike
    // the visit list's DeleteOld.
    while (n < Items.size() && yearOf(Items[n]) < an)
        ++n;
    Items.erase(Items.begin(), Items.begin() + n);
    return n > 0;
}

// Removes the dates before d from the front of the sorted list; d itself stays.
void TDateStack::RetireAvant(std::uint16_t d)
{
    std::size_t n = 0;
    while (n < Items.size() && Items[n] < d)
        ++n;
    Items.erase(Items.begin(), Items.begin() + n);
}

// Position of the last date whose year differs from the current one, or -1 when there is none.
int TDateStack::GetLastAnPrec() const
{
    const std::uint8_t an = CurrentYY();
    for (std::size_t i = Items.size(); i-- > 0;)
        if (yearOf(Items[i]) != an)
            return int(i);
    return -1;
}

// Years spanned from the first to the last date, years without visits included: 2018 and 2021 give
// 4.
std::uint8_t TDateStack::NbAnnees() const
{
    if (Items.size() < 2)
        return static_cast<std::uint8_t>(Items.size());
    return static_cast<std::uint8_t>(yearOf(Items.back()) - yearOf(Items.front()) + 1);
}

QString TDateStack::ListeDates(const QString &Sep, std::uint8_t Last) const
{
    if (Items.empty())
        return TexteAucuneVisite(true);
    const std::uint16_t dernier = Items.back();
    // Last carries both form and date format: below 10 a sentence in that format, 10 to 254 the
    // bare date in format Last - 10 (14 gives format 4), and 255 the whole list.
    if (Last < 10)
        return QStringLiteral("Dernière visite le ") + dateTexte(dernier, Last);
    if (Last != 255)
        return dateTexte(dernier, static_cast<std::uint8_t>(Last - 10));
    // One date a line, newest first, an empty line between years.
    QString s;
    for (std::size_t i = Items.size(); i-- > 0;) {
        if (i + 1 < Items.size() && yearOf(Items[i]) != yearOf(Items[i + 1]))
            s += Sep;
        s += WeekdayDateText(Items[i], 1, u'/', false, 1) + Sep;
    }
    // Removes the closing separator by dropping everything after the last digit.
    while (!s.isEmpty() && !s.back().isDigit())
        s.chop(1);
    return s;
}

QString TDateStack::ListeSimp() const
{
    QStringList out;
    for (std::uint16_t d : Items)
        out.append(dateTexte(d, 4));
    return out.join(u' ');
}

void TDateStack::SaveToStream(TBinWriter &w) const
{
    w.u16(Count());
    for (std::size_t i = 0; i < Count(); ++i)
        w.u16(Items[i]);
}

bool TDateStack::LoadFromStream(TBinReader &r)
{
    Items.clear();
    const std::uint16_t n = r.u16();
    // Two bytes a date must remain for the whole count before the list is sized.
    if (r.failed() || qsizetype(n) * 2 > r.remaining()) {
        r.fail();
        return false;
    }
    Items.resize(n);
    for (std::uint16_t &d : Items)
        d = r.u16();
    return true;
}

// TModiStack -------------------------------------------------------------------------------

namespace {
// The feminine participle for an action letter, empty for an unknown one. With logADetruites, 'e'
// gives nothing.
QString participe(char act, bool pluriel, std::uint16_t d, bool logADetruites)
{
    const QString s = pluriel ? QStringLiteral("s") : QString();
    switch (act) {
    case 'c':
        return QStringLiteral("créée") + s;
    case 'd':
        // Until that day one letter stood for both.
        if (d <= 10549) // 21/09/2020
            return QStringLiteral("détruite") + s + QStringLiteral(" ou exportée") + s;
        return QStringLiteral("détruite") + s;
    case 'e':
        return logADetruites ? QString() : QStringLiteral("enlevée") + s;
    case 'i':
        return QStringLiteral("installée") + s;
    case 'm':
        return QStringLiteral("importée") + s;
    case 'r':
        return QStringLiteral("remisée") + s;
    case 'x':
        return QStringLiteral("exportée") + s;
    default:
        return QString();
    }
}
} // namespace

void TModiStack::Clear()
{
    Dates.clear();
    slm.clear();
    Actions.clear();
}

// Dates, Actions and slm are parallel: entry i is spread over all three, so each change must touch
// them together.
void TModiStack::Delete(std::uint16_t Index)
{
    if (Index >= Dates.size())
        return;
    Dates.erase(Dates.begin() + Index);
    Actions.erase(Actions.begin() + Index);
    slm.removeAt(Index);
}

void TModiStack::Insert(std::uint16_t d, const QString &Ruche, char Act, std::uint16_t Index)
{
    if (Dates.size() >= kMaxDates)
        return;
    const std::size_t i = std::min<std::size_t>(Index, Dates.size());
    Dates.insert(Dates.begin() + i, d);
    Actions.insert(Actions.begin() + i, Act);
    slm.insert(qsizetype(i), Ruche);
}

// Hives with the same date and action share one entry, their names joined by ", ". A new entry
// goes after those of the same or a later date, which keeps the newest first.
void TModiStack::Place(std::uint16_t d, const QString &Ruche, char Act)
{
    for (std::size_t i = 0; i < Dates.size(); ++i) {
        if (Dates[i] == d && Actions[i] == Act) {
            slm[qsizetype(i)] += QStringLiteral(", ") + Ruche;
            return;
        }
    }
    std::size_t i = 0;
    while (i < Dates.size() && Dates[i] >= d)
        ++i;
    Insert(d, Ruche, Act, static_cast<std::uint16_t>(i));
}

// Gives the display texts of one entry. An invalid date leaves both date fields unset, and a
// position past the end gives a default TModif.
TModif TModiStack::vGet(std::uint16_t index) const
{
    TModif m;
    if (index >= Dates.size())
        return m;
    const std::uint16_t d = Dates[index];
    if (dateValide(d)) {
        m.Dat = dateTexte(d, 4);
        m.LaDate = dateTexte(d, 1);
    }
    const QString &ligne = slm[index];
    if (ligne.contains(u'?'))
        return m; // a hive not named yet
    m.Ruche = ligne;
    const bool logADetruites = std::find(Actions.begin(), Actions.end(), 'd') != Actions.end();
    // A comma in the line means several hives and so the plural form. The search for 'd' covers
    // the whole list, so one destruction affects how every 'e' entry reads.
    m.Act = participe(Actions[index], ligne.contains(u','), d, logADetruites);
    return m;
}

bool TModiStack::DeleteOld()
{
    const std::uint8_t an = CurrentYY();
    bool any = false;
    // Going backwards, a deletion shifts only entries already examined.
    for (std::size_t i = Dates.size(); i-- > 0;) {
        if (yearOf(Dates[i]) < an) {
            Delete(static_cast<std::uint16_t>(i));
            any = true;
        }
    }
    return any;
}

void TModiStack::SaveToStream(TBinWriter &w) const
{
    w.u16(Count());
    // An empty list is its count alone, without a text; LoadFromStream likewise stops after a
    // count of 0.
    if (Dates.empty())
        return;
    for (std::size_t i = 0; i < Count(); ++i)
        w.u16(Dates[i]);
    for (std::size_t i = 0; i < Count(); ++i)
        w.u8(static_cast<std::uint8_t>(Actions[i]));
    QString texte;
    for (qsizetype i = 0; i < Count(); ++i)
        texte += slm[i] + QStringLiteral("\r\n");
    w.ansiStr16(texte);
}

bool TModiStack::LoadFromStream(TBinReader &r)
{
    Clear();
    const std::uint16_t n = r.u16();
    if (r.failed())
        return false;
    if (n == 0)
        return true;
    // Each entry needs 2 bytes of date and 1 of action, and the text adds a 2-byte length: 10
    // entries need at least 32 bytes.
    if (qsizetype(n) * 3 + 2 > r.remaining()) {
        r.fail();
        return false;
    }
    std::vector<std::uint16_t> dates(n);
    for (std::uint16_t &d : dates)
        d = r.u16();
    std::vector<char> actions(n);
    for (char &a : actions)
        a = static_cast<char>(r.u8());
    QString texte = r.ansiStr16();
    if (r.failed())
        return false;
    texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList lignes = texte.split(u'\n');
    // The text ends with a line break, so the split leaves an empty last item that is no entry.
    if (!lignes.isEmpty() && lignes.last().isEmpty())
        lignes.removeLast();
    // One line an entry, whatever the text held.
    lignes.resize(n);
    // The three lists are replaced together only once all reads have succeeded and their lengths
    // are equal.
    Dates = std::move(dates);
    Actions = std::move(actions);
    slm = std::move(lignes);
    return true;
}

// TNourStack -------------------------------------------------------------------------------

void TNourStack::_Clear()
{
    // The five lists are parallel and must keep the same length.
    Lines.clear();
    Dats.clear();
    nRucher.clear();
    bNour.clear();
    bSuc.clear();
}

// One line is kept for each combination of date, nr, n and s. A further hive with the same four
// values is added to that line instead of starting another.
void TNourStack::AddOrComplete(std::uint16_t d, std::uint8_t nr, std::uint16_t n, std::uint16_t s,
                               const QString &DateEtRucher, const QString &Ruche)
{
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        if (Dats[i] == d && nRucher[i] == nr && bNour[i] == n && bSuc[i] == s) {
            const QString marque = FinJeton + QStringLiteral(" ");
            const qsizetype p = Lines[i].indexOf(marque);
            // The new name goes in front of the earlier ones: "² A²" completed with B becomes "² B
            // ,A²". Only the first mark followed by a space is used, so DateEtRucher must not
            // contain that pair.
            if (p >= 0)
                Lines[i].replace(p, marque.size(), marque + Ruche + QStringLiteral(" ,"));
            return;
        }
    }
    QString ligne = DateEtRucher + FinJeton + u' ' + Ruche + FinJeton;
    if (n != 0) {
        // Bit 7 of s is ignored for the label, though it does count in the comparison above. An
        // index past the end of Sucs gives an empty label.
        const qsizetype k = s & 0x7F;
        const QString label = k < Sucs.size() ? Sucs[k] : QString();
        ligne += DecimToStr(n) + ExtractField(1, label) + u' ' + FieldRange(3, 4, label) + FinJeton;
    }
    Lines.append(ligne);
    Dats.push_back(d);
    nRucher.push_back(nr);
    bNour.push_back(n);
    bSuc.push_back(s);
}
