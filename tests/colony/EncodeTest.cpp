// Encoding the typed controls into a visit, and filling them back from stored visits.
#include "VisitFixtures.h"
#include "uDicoVisite.h"
#include "uVisitSaisie.h"
#include "uVisiStack.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

// Checks both directions between the inspection form and the stored visit. Encode turns the typed
// controls of a TVisitInput into the bytes and words of VisData, the tokens of Pool and the remark
// Rem; FillControls reads a visit back into the controls. The first tests compare Encode with
// expected records, the round trip expects stored visits to come back unchanged, and the last ones
// cover old codes and values left in the form. Table cases hold small functions that alter a fresh
// form or record. Both sides share this date.
const std::uint16_t kJour = PackedOf(5, 6, 2024);

// A fresh record as the form writes it: every byte 255 but the brood ticks (0), the date set.
TVisData fraiche()
{
    TVisData v;
    // With the date, this is what Encode writes for an untouched form, so the "fresh visit" case
    // expects exactly this record.
    v.db[31] = 0;
    v.dw[0] = kJour;
    return v;
}

// Gives the form with nothing typed but the date. The 16 plans are ten blanks each, and blank
// plans produce no P token, so a case gets one by filling a plan.
TVisitInput saisie()
{
    TVisitInput in;
    in.Date = kJour;
    for (int i = 0; i < 16; ++i)
        in.Plans[i] = QString(10, u' ');
    return in;
}

// saisir types into a fresh form and attendu makes the matching change in a fresh record. Bytes
// that attendu leaves alone are compared too, so a stray write fails the case.
struct CasOctets {
    const char *nom;
    std::function<void(TVisitInput &)> saisir;
    std::function<void(TVisData &)> attendu;
};

TEST(Encode, WritesEachControlIntoItsByteOrWord)
{
    // Several bytes carry a flag in bit 7: 0x85 is item 5 for the bodies and minus 5 for the
    // temperature, 0x83 is 3 brood frames taken with their bees. Starter strips use two flags, 5 +
    // 0x40 + 0x80 = 0xC5. The wintering byte packs three choices, 1 + (2 << 2) + (3 << 4) = 0x39.
    // A mite count has its flag in bit 15 of the word, 35 giving 0x8023.
    const std::vector<CasOctets> cas = {
        {"fresh visit", [](TVisitInput &) {}, [](TVisData &) {}},
        {"2 corps retirés", [](TVisitInput &i) { i.Corps = 5; }, [](TVisData &v) { v.db[15] = 0x85; }},
        {"1 corps ajouté", [](TVisitInput &i) { i.Corps = 0; }, [](TVisData &v) { v.db[15] = 0x80; }},
        {"3 brood frames removed, all bees",
         [](TVisitInput &i) { i.CCenlev = 3; i.RetBees = true; }, [](TVisData &v) { v.db[4] = 0x83; }},
        {"5 starter strips with jambage",
         [](TVisitInput &i) { i.CCgauf = 5; i.Amorce = true; i.Jambage = true; }, [](TVisData &v) { v.db[9] = 0xC5; }},
        {"-5 degrees", [](TVisitInput &i) { i.Temp = QStringLiteral("-5"); }, [](TVisData &v) { v.db[19] = 0x85; }},
        {"12 degrees", [](TVisitInput &i) { i.Temp = QStringLiteral("12"); }, [](TVisData &v) { v.db[19] = 12; }},
        {"honey toutes fleurs",
         [](TVisitInput &i) { i.RecMiel = QStringLiteral("12,5"); i.Miels = 0; }, [](TVisData &v) { v.dw[8] = 0x050C; }},
        {"honey acacia",
         [](TVisitInput &i) { i.RecMiel = QStringLiteral("8"); i.Miels = 4; },
         [](TVisData &v) { v.dw[8] = 8; v.db[11] = 4; }},
        {"kind without honey is not stored", [](TVisitInput &i) { i.Miels = 4; }, [](TVisData &) {}},
        {"35 mites in 7 days after a treatment",
         [](TVisitInput &i) { i.Varroas = QStringLiteral("35"); i.JourVar = QStringLiteral("7"); i.SuiteTraitVar = true; },
         [](TVisData &v) { v.dw[3] = 0x8023; v.db[28] = 0x87; }},
        {"days without a count are not stored", [](TVisitInput &i) { i.JourVar = QStringLiteral("7"); }, [](TVisData &) {}},
        {"one half super added",
         [](TVisitInput &i) { i.Hausse = 0; i.Haus = 1; }, [](TVisData &v) { v.db[16] = 0x80; }},
        {"kind of box alone stores nothing", [](TVisitInput &i) { i.Haus = 1; }, [](TVisData &) {}},
        {"queen seen and caged during the treatment",
         [](TVisitInput &i) { i.RnBox = 0x0002; i.RnTrait = 1; i.Num = QStringLiteral("123"); },
         [](TVisData &v) { v.dw[1] = 0x0102; v.dw[2] = 123; v.db[32] = 1; }},
        {"a queen number alone", [](TVisitInput &i) { i.Num = QStringLiteral("5"); }, [](TVisData &v) { v.dw[2] = 5; }},
        {"brood ticks", [](TVisitInput &i) { i.CouvBox = 0x83; }, [](TVisData &v) { v.db[31] = 0x83; }},
        {"end of a varroa treatment",
         [](TVisitInput &i) { i.Maladie = 5; i.TraitAction = 1; i.Medic = 4; i.DoseTrait = QStringLiteral("2"); },
         [](TVisData &v) { v.db[14] = 0x85; v.db[13] = 4; v.dw[7] = 2; }},
        {"wintering grid, insulation and cause of death",
         [](TVisitInput &i) { i.GrilleEntree = 1; i.Isolation = 2; i.Mort = 3; }, [](TVisData &v) { v.db[30] = 0x39; }},
        {"dead bees", [](TVisitInput &i) { i.Mortes = 0x05; }, [](TVisData &v) { v.db[27] = 5; }},
        {"frames and partitions",
         [](TVisitInput &i) {
             // Droit and CCvus are 0 here: a zero that was entered is stored as 0, unlike an
             // untouched control, which leaves 255.
             i.Gauche = 2; i.Droit = 0; i.CadresOccupes = 8; i.CCvus = 0; i.CPvus = 3; i.CCajout = 2;
             i.CPajout = 1; i.CPenlev = 4; i.Construits = 2;
         },
         [](TVisData &v) {
             v.db[0] = 2; v.db[1] = 0; v.db[8] = 8; v.db[2] = 0; v.db[5] = 3; v.db[3] = 2; v.db[6] = 1; v.db[7] = 4;
             v.db[10] = 2;
         }},
        {"weight, feeding, pollen, propolis, royal jelly",
         [](TVisitInput &i) {
             // Decimals go in the high byte. "32,05" gives 0x8520: 0x20 is 32, and 5 with bit 7
             // set means 05, whereas the honey quantity "12,5" gives 0x050C without that bit.
             i.Poids = QStringLiteral("32,05"); i.NourQuant = QStringLiteral("2"); i.NourSuc = 1;
             i.RecPollen = QStringLiteral("300"); i.RecPropo = QStringLiteral("45"); i.RecGR = QStringLiteral("20");
         },
         [](TVisData &v) { v.dw[6] = 0x8520; v.dw[9] = 2; v.db[12] = 1; v.dw[4] = 300; v.dw[5] = 45; v.db[18] = 20; }},
        {"weather", [](TVisitInput &i) { i.Ciel = 2; i.Vent = 3; i.DirVent = 1; i.Sol = 4; },
         [](TVisData &v) { v.db[20] = 2; v.db[21] = 3; v.db[23] = 1; v.db[22] = 4; }},
        {"mites above 5000 are no count",
         [](TVisitInput &i) { i.Varroas = QStringLiteral("6000"); i.JourVar = QStringLiteral("7"); }, [](TVisData &) {}},
    };
    for (const CasOctets &c : cas) {
        SCOPED_TRACE(c.nom);
        TVisitInput in = saisie();
        c.saisir(in);
        TVisite v;
        // Encode writes into the visit it is given, so the visit must start cleared for the
        // comparison with a fresh record to hold.
        v.Clear(true);
        Encode(in, v);
        TVisData attendu = fraiche();
        c.attendu(attendu);
        EXPECT_EQ(attendu.db, v.VisData.db);
        EXPECT_EQ(attendu.dw, v.VisData.dw);
    }
}

// Encode updates the pool instead of rebuilding it, so a case gives the pool before and after. A
// token is a letter, a colon, its text and a closing "²".
struct CasJetons {
    const char *nom;
    QString poolAvant;
    std::function<void(TVisitInput &)> saisir;
    QString poolApres;
    QString remarque;
};

TEST(Encode, WritesTokensAndRemarkAndKeepsTheTransferTokens)
{
    // The text of an untouched division pane. Encode must recognise it and treat the pane as
    // empty, otherwise the prompt itself would be stored as a division.
    const QString dv = TexteDivisionVide.toString();
    const std::vector<CasJetons> cas = {
        {"nothing", QString(), [](TVisitInput &) {}, QString(), QString()},
        {"transfer tokens survive", QStringLiteral("A:R5²C:N3²"), [](TVisitInput &) {}, QStringLiteral("A:R5²C:N3²"), QString()},
        {"foundation positions without separators", QString(),
         [](TVisitInput &i) { i.PosCire = QStringLiteral("2²,8~£"); }, QStringLiteral("G:2,8²"), QString()},
        {"an empty position edit leaves the token", QStringLiteral("G:3²"), [](TVisitInput &) {}, QStringLiteral("G:3²"), QString()},
        {"natural swarm with its source", QString(),
         [](TVisitInput &i) { i.TailleEN = 3; i.PrimSec = 0; i.ProvEN = 1; i.RucheEN = QStringLiteral("R4"); },
         QStringLiteral("N:Gros essaim primaire enruché, en provenance supposée de R4²"), QString()},
        {"natural swarm without source", QStringLiteral("N:old²"),
         [](TVisitInput &i) { i.TailleEN = 0; i.PrimSec = 1; }, QStringLiteral("N:Tout petit essaim secondaire enruché²"), QString()},
        {"no swarm size clears the swarm", QStringLiteral("N:old²"), [](TVisitInput &) {}, QString(), QString()},
        {"rearing", QString(),
         [](TVisitInput &i) {
             // The token gets rearing 4, the visit's packed date 12485 (24 * 512 + 6 * 32 + 5),
             // origin 12 and 30 grafts. The field not filled in becomes "_", the incubator "X",
             // and the line break in the destinations "£".
             i.ElevNum = QStringLiteral("4"); i.Orig = QStringLiteral("12"); i.NGreff = QStringLiteral("30");
             i.Couveuse = true; i.DestCRExemples = false; i.DestCR = QStringLiteral("R1,R2\r\n2 vendues");
         },
         QStringLiteral("E:0 4 12485 12 30 _ X R1,R2£2 vendues²"), QString()},
        {"rearing examples are never stored", QStringLiteral("E:0 3 12485 _ _ _ _ old²"),
         [](TVisitInput &i) { i.DestCR = QStringLiteral("Exemples:"); }, QStringLiteral("E:0 3 12485 _ _ _ _ old²"), QString()},
        {"plans", QString(),
         [](TVisitInput &i) { i.Plans[0] = QStringLiteral("|ccmm     "); i.Plans[8] = QStringLiteral("mmm"); },
         QStringLiteral("P:|ccmm++++++++mmm²"), QString()},
        {"plans of blanks and partitions only clear the token", QStringLiteral("P:cc²"),
         [](TVisitInput &i) { i.Plans[0] = QStringLiteral("|   |"); }, QString(), QString()},
        {"remark with line breaks, separators dropped", QString(),
         [](TVisitInput &i) { i.RemarqueExemple = false; i.Remarque = QStringLiteral("Calme\r\nbon ~couvain²£"); },
         QString(), QStringLiteral("Calme²bon couvain")},
        {"the remark placeholder is never stored", QString(),
         [](TVisitInput &i) { i.Remarque = QStringLiteral("Placer vos remarques ici."); }, QString(), QString()},
        {"division lines", QString(),
         [dv](TVisitInput &i) { i.DivisionVisible = true; i.DivText = QStringLiteral("N3: 2CC, 1CP, \r\nN4: 1CV, "); },
         QStringLiteral("D:N3: 2CC, 1CP, £N4: 1CV, ²"), QString()},
        {"an untouched division pane clears the division", QStringLiteral("D:N3: 2CC, ²"),
         [dv](TVisitInput &i) { i.DivisionVisible = true; i.DivText = dv; }, QString(), QString()},
        {"a hidden division page keeps the stored division", QStringLiteral("D:N3: 2CC, ²"),
         [dv](TVisitInput &i) { i.DivisionVisible = false; i.DivText = dv; }, QStringLiteral("D:N3: 2CC, ²"), QString()},
    };
    for (const CasJetons &c : cas) {
        SCOPED_TRACE(c.nom);
        TVisitInput in = saisie();
        c.saisir(in);
        TVisite v;
        v.Clear(true);
        v.Pool = c.poolAvant;
        Encode(in, v);
        // In a plan token "+" joins the plans, so the signs before a plan give its index: eight of
        // them lead to plan 8, and empty plans at the end are left out. Separators typed in a text
        // are dropped, since kept they would be read as the end of a token or line.
        EXPECT_EQ(c.poolApres, v.Pool);
        EXPECT_EQ(c.remarque, v.Rem);
    }
}

TEST(Encode, ATextBeyondWhatAVisitKeepsIsTold)
{
    TVisitInput in = saisie();
    // Marks the remark as typed text and not the placeholder, which Encode does not store.
    in.RemarqueExemple = false;
    in.Remarque = QString(509, u'x');
    TVisite v;
    v.Clear(true);
    Encode(in, v);
    EXPECT_FALSE(TexteTropLong(v)); // "~" and 509 characters: 510
    // One character more makes 511 with the "~", past the limit. The same visit is encoded again,
    // so the new remark has to replace the first one and not follow it.
    in.Remarque = QString(510, u'x');
    Encode(in, v);
    EXPECT_TRUE(TexteTropLong(v));
}

// ---- fill then encode ---------------------------------------------------------------------

struct Stockee {
    // Names the case in the failure trace. The rest of the entry gives what differs from an empty
    // visit: pairs of index and value for the byte and word arrays, then the pool and the remark.
    const char *nom;
    std::vector<std::pair<int, int>> octets;
    std::vector<std::pair<int, int>> mots;
    QString pool;
    QString rem;
};

// Starts from the same base as a fresh record and then applies the pairs, an order that lets a
// case override the base, as the one setting byte 31 to 0xFE does. The casts cut values down to
// their field's width, so a corpus value must fit it.
TVisite construit(const Stockee &s)
{
    TVisite v;
    v.Clear(true);
    v.VisData.dw[0] = kJour;
    v.VisData.db[31] = 0;
    for (auto [i, b] : s.octets)
        v.VisData.db[i] = static_cast<std::uint8_t>(b);
    for (auto [i, w] : s.mots)
        v.VisData.dw[i] = static_cast<std::uint16_t>(w);
    v.Pool = s.pool;
    v.Rem = s.rem;
    return v;
}

TEST(FillControls, ThenEncodeGivesBackTheStoredVisit)
{
    // Today is set ten days after the date of the visits, so the result does not depend on the day
    // the test is run.
    FixToday(15, 6, 2024);
    const std::vector<Stockee> corpus = {
        {"empty", {}, {}, {}, {}},
        {"two bodies removed", {{15, 0x85}}, {}, {}, {}},
        {"one half super added", {{16, 0x80}}, {}, {}, {}},
        {"three supers removed", {{16, 3}, {17, 2}}, {}, {}, {}},
        {"brood removed with all bees", {{4, 0x83}}, {}, QStringLiteral("C:R5,N3²"), {}},
        {"no brood seen after 2020", {{2, 0}, {5, 0}}, {}, {}, {}},
        {"brood ticks of every bit but the first (255 is no record)", {{31, 0xFE}}, {}, {}, {}},
        {"queen cells gnawed", {{31, 0x82}}, {{1, 0x000E}, {2, 77}}, {}, {}},
        {"end of a slow treatment", {{14, 0x85}, {13, 4}, {32, 2}}, {{7, 0x0202}}, {}, {}},
        {"treatment", {{14, 5}, {13, 1}}, {{7, 30}}, {}, {}},
        {"varroa count after treatment", {{28, 0x87}}, {{3, 0x8023}}, {}, {}},
        {"varroa count without days", {}, {{3, 40}}, {}, {}},
        {"varroa count of zero after treatment", {{28, 0x8E}}, {{3, 0x8000}}, {}, {}},
        {"foundation and drawn frames", {{9, 0xC5}, {10, 2}}, {}, QStringLiteral("G:2,8²"), {}},
        {"harvests", {{11, 16}, {18, 12}}, {{8, 0x050C}, {4, 250}, {5, 40}, {6, 0x0520}}, {}, {}},
        {"wintering", {{30, 0x39}, {27, 6}}, {}, {}, {}},
        {"weather below zero", {{19, 0x85}, {20, 4}, {21, 0}, {22, 5}, {23, 2}}, {}, {}, {}},
        {"frames moved and partitions", {{0, 2}, {1, 9}, {3, 2}, {6, 1}, {7, 3}, {8, 7}, {5, 6}, {2, 15}},
         {}, QStringLiteral("A:R1²M:R2,R3²B:N4²"), {}},
        {"plans with a one-letter segment",
         {}, {}, QStringLiteral("P:|cmm+c++++++++mmm²"), {}},
        {"division while its page is hidden, swarm, remark", {{25, 3}, {26, 1}, {24, 1}},
         {}, QStringLiteral("D:N3: 2CC, 1CP, reine dans une cellule royale²N:Moyen essaim primaire enruché, en provenance certaine de Rucher bas²"),
         QStringLiteral("Calme²Couvain compact")},
        {"rearing with its own graft date and a feeding", {{12, 3}},
         {{9, 0x0301}}, QStringLiteral("E:0 7 12480 12 30 25 X R1,R2£2 vendues²"), {}},
    };
    TFormePlan forme;
    for (const Stockee &s : corpus) {
        SCOPED_TRACE(s.nom);
        // Kept as a separate copy because FillControls can rewrite the visit it reads; v alone
        // could not show what was lost.
        const TVisite stockee = construit(s);
        TVisite v = stockee;
        // FillControls can leave a control as it was, the kind of box for one, so a form reused
        // from the previous visit could leak its values into this one.
        TVisitInput in = saisie();
        FillControls(v, in, forme);
        Encode(in, v);
        // A control that is not filled, or not written back, shows here as a lost value. A mite
        // count of zero must survive as 0x8000 with its 14 days in 0x8E, and not pass for a
        // missing count.
        EXPECT_EQ(stockee.VisData.db, v.VisData.db);
        EXPECT_EQ(stockee.VisData.dw, v.VisData.dw);
        EXPECT_EQ(stockee.Pool, v.Pool);
        EXPECT_EQ(stockee.Rem, v.Rem);
    }
}

TEST(FillControls, ReadsOldCodesAndTheKindOfBoxAsTheyMean)
{
    TFormePlan forme;
    struct Cas {
        const char *nom;
        // The stored codes for bodies and supers, and the kind of box that the form holds before
        // the visit is read.
        int db15, db16, hausAvant;
        // What the form must show, -1 being no selection, and the body byte once the visit has
        // been read.
        int corps, hausse, haus, db15Apres;
    };
    const Cas cas[] = {
        {"old one body removed", 1, 255, 0, 4, -1, 0, 0x84},
        {"old three bodies added", 2, 255, 0, 2, -1, 0, 0x82},
        {"old item 5 (two removed)", 5, 255, 0, 5, -1, 0, 0x85},
        {"no supers keep the kind of box", 255, 255, 0, -1, -1, 0, 255},
        {"no supers keep Haussette", 255, 255, 1, -1, -1, 1, 255},
        {"Hausse added", 255, 0, 1, -1, 0, 0, 255},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        TVisite v;
        v.Clear(true);
        v.VisData.dw[0] = kJour;
        v.VisData.db[15] = static_cast<std::uint8_t>(c.db15);
        v.VisData.db[16] = static_cast<std::uint8_t>(c.db16);
        TVisitInput in = saisie();
        // Without stored supers the kind of box must stay as it was. A stored super decides it: 0
        // in byte 16 turns the 1 held here into 0.
        in.Haus = c.hausAvant;
        // Body codes without bit 7 come from an older list: 1 becomes item 4, while 2 and 5 keep
        // their number. The visit is rewritten with bit 7 set, so that a second reading takes 0x84
        // as item 4 and does not convert it again.
        FillControls(v, in, forme);
        EXPECT_EQ(c.corps, in.Corps);
        EXPECT_EQ(c.hausse, in.Hausse);
        EXPECT_EQ(c.haus, in.Haus);
        EXPECT_EQ(c.db15Apres, v.VisData.db[15]);
    }
}

TEST(FillControls, AVisitWithoutTemperatureShowsNone)
{
    TVisite v;
    v.Clear(true);
    TVisitInput in = saisie();
    in.Temp = QStringLiteral("12"); // left by the last hive
    // The missing temperature has to empty the edit; skipping it would leave 12 degrees there to
    // be encoded into this visit.
    FillControls(v, in, TFormePlan());
    EXPECT_EQ(QString(), in.Temp);
}

TEST(FillControls, ConvertsAnOldPlanStringAndSaysSo)
{
    TVisite v;
    v.Clear(true);
    // In the old string "-" parts the body from what stands above it. With one body, "ccc" goes to
    // plan 0 and "mm" to plan 8, hence the eight "+" signs expected below.
    v.Pool = QStringLiteral("P:ccc-mm²");
    TVisitInput in = saisie();
    TFormePlan forme; // one body of 10 frames
    // True tells the caller that v.Pool was rewritten, so the visit in memory no longer matches
    // the stored one.
    EXPECT_TRUE(FillControls(v, in, forme));
    EXPECT_EQ(QStringLiteral("P:ccc++++++++mm²"), v.Pool);
    EXPECT_EQ(QStringLiteral("ccc"), in.Plans[0]);
    EXPECT_EQ(QStringLiteral("mm"), in.Plans[8]);
}

} // namespace
