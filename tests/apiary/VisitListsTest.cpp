/*
 * Checks the containers behind the visit lists: a sorted stack of packed dates, a log of hive
 * movements and a list of feedings. The first two are tested for the order and merging of
 * insertions, the texts they produce, the purge of earlier years and the exact bytes they write
 * and read back. The feeding list is tested for how it merges lines, keeps large values and
 * clears. Where a result depends on the current day, the test calls FixToday first, because the
 * purge, the validity window and some texts are measured from that day.
 */
#include "QtPrinters.h"
#include "TestBoxes.h"
#include "VisitFixtures.h"
#include "uBinStream.h"
#include "uDicoVisite.h"
#include "uRichInfo.h"
#include "uVisiStack.h"

#include <gtest/gtest.h>

namespace {

using Dates = std::vector<std::uint16_t>;

// Each date goes through PlaceEnOrdre, so the stack comes out sorted and free of duplicates
// whatever the order of the arguments.
TDateStack Pile(std::initializer_list<std::uint16_t> dates)
{
    TDateStack s;
    for (std::uint16_t d : dates)
        s.PlaceEnOrdre(d);
    return s;
}

} // namespace

TEST(DateStack, PlacesDatesInOrderWithoutDuplicates)
{
    TDateStack s = Pile({PackedOf(10, 5, 2026), PackedOf(2, 3, 2026)});
    // PlaceEnOrdre returns the index where the date stands: 1 April falls between 2 March and 10
    // May, hence 1. A date already present is not added again; its existing index comes back, here
    // 2.
    EXPECT_EQ(s.PlaceEnOrdre(PackedOf(1, 4, 2026)), 1);
    EXPECT_EQ(s.PlaceEnOrdre(PackedOf(10, 5, 2026)), 2);
    EXPECT_EQ(s.Items, (Dates{PackedOf(2, 3, 2026), PackedOf(1, 4, 2026), PackedOf(10, 5, 2026)}));
    EXPECT_EQ(s.DateToId(PackedOf(1, 4, 2026)), 1);
    EXPECT_EQ(s.DateToId(PackedOf(1, 4, 2025)), AucunIndex);
    s.DeleteDate(PackedOf(1, 4, 2026));
    // With two dates left, index 9 deletes nothing and index 99 inserts at the end. Insert does
    // not sort, so 7 stays last although it is lower than both dates.
    s.Delete(9);
    s.Insert(7, 99);
    EXPECT_EQ(s.Items, (Dates{PackedOf(2, 3, 2026), PackedOf(10, 5, 2026), 7}));
}

TEST(DateStack, DayMonthListIsReadTolerantly)
{
    TDateStack s;
    // Entries without a slash, with a non-number or with a zero day or month are skipped, and
    // extra spaces do no harm. 1/03 equals 1/3 and is dropped as a duplicate. A value is month *
    // 32 + day with no year, so 1/3 gives 97 and sorts before 15/11, which gives 367.
    s.PlaceListe(QStringLiteral("15/11  1/3 x/2 0/4 5/0 7 1/03"));
    EXPECT_EQ(s.Items, (Dates{3 * 32 + 1, 11 * 32 + 15}));
}

TEST(DateStack, YearsOfTheList)
{
    FixToday(1, 6, 2025);
    // The result is the index of the last date before the current year, 2025 here, or -1 when
    // there is none.
    EXPECT_EQ(Pile({PackedOf(1, 5, 2024), PackedOf(1, 2, 2025), PackedOf(1, 3, 2025)}).GetLastAnPrec(), 0);
    EXPECT_EQ(Pile({PackedOf(1, 2, 2025), PackedOf(1, 3, 2025)}).GetLastAnPrec(), -1);
    EXPECT_EQ(Pile({}).GetLastAnPrec(), -1);

    EXPECT_EQ(Pile({PackedOf(1, 5, 2022)}).NbAnnees(), 1);
    // The count spans the first to the last date inclusive, gaps counted: 2025 - 2022 + 1 = 4.
    // Today plays no part, as the single 2022 date above gives 1.
    EXPECT_EQ(Pile({PackedOf(1, 5, 2022), PackedOf(1, 1, 2025)}).NbAnnees(), 4);

    TDateStack s = Pile({PackedOf(1, 5, 2023), PackedOf(1, 5, 2024), PackedOf(1, 2, 2025)});
    // Everything before the current year goes, and the result tells whether anything was removed,
    // so a second call returns false.
    EXPECT_TRUE(s.DeleteOld());
    EXPECT_EQ(s.Items, Dates{PackedOf(1, 2, 2025)});
    EXPECT_FALSE(s.DeleteOld());

    s = Pile({PackedOf(1, 5, 2023), PackedOf(1, 5, 2024), PackedOf(1, 2, 2025)});
    // The limit itself is kept: only dates strictly before 1 May 2024 are removed.
    s.RetireAvant(PackedOf(1, 5, 2024));
    EXPECT_EQ(s.Items, (Dates{PackedOf(1, 5, 2024), PackedOf(1, 2, 2025)}));
}

TEST(DateStack, CleanUpRemovesInvalidDatesTellingWhenAsked)
{
    FixToday(1, 6, 2025);
    TDateStack s = Pile({PackedOf(0, 5, 2025), PackedOf(1, 5, 2025), PackedOf(1, 5, 2010)});
    // CleanUp changes the stack it runs on, so the run with messages needs its own copy.
    TDateStack t = s;
    EXPECT_EQ(s.CleanUp(false), 2);
    EXPECT_TRUE(TestBoxes::Shown().empty());
    EXPECT_EQ(s.Items, Dates{PackedOf(1, 5, 2025)});
    // One answer is queued for each invalid date, before the call that opens the boxes. The 2010
    // date sorts first, so it is reported first.
    TestBoxes::Answer(mrOk);
    TestBoxes::Answer(mrOk);
    EXPECT_EQ(t.CleanUp(true), 2);
    ASSERT_EQ(TestBoxes::Shown().size(), 2u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, QStringLiteral("1/5/2010 n'est pas une date correcte"));
}

TEST(DateStack, DateTextsInTheirModes)
{
    FixToday(20, 12, 2026);
    EXPECT_EQ(TDateStack().ListeDates(QStringLiteral("\r"), 255), QStringLiteral("Aucune visite antérieure à 2026 "));
    const TDateStack s = Pile({PackedOf(20, 11, 2025), PackedOf(10, 3, 2026), PackedOf(14, 12, 2026)});
    struct Cas {
        QString sep;
        std::uint8_t last;
        QString texte;
    };
    // Dates are listed newest first. A change of year adds an empty entry, which shows as a
    // doubled separator between March 2026 and November 2025. A last of 255 lists them all; the
    // other values here give the latest date alone, in three formats.
    const Cas cas[] = {
        {QStringLiteral("\r"), 255, QStringLiteral("lun  14 Décembre 2026\rmar  10 Mars 2026\r\rjeu  20 Novembre 2025")},
        {QStringLiteral(",  "), 255, QStringLiteral("lun  14 Décembre 2026,  mar  10 Mars 2026,  ,  jeu  20 Novembre 2025")},
        {QString(), 1, QStringLiteral("Dernière visite le 14 Décembre 2026")},
        {QString(), 5, QStringLiteral("Dernière visite le 14/12/26")},
        {QString(), 14, QStringLiteral("14/12")},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(s.ListeDates(c.sep, c.last), c.texte) << int(c.last);
    // Unlike ListeDates, this runs oldest first and leaves out the year.
    EXPECT_EQ(s.ListeSimp(), QStringLiteral("20/11 10/3 14/12"));
}

TEST(DateStack, StreamIsACountAndTheWords)
{
    const TDateStack s = Pile({0x3201, 0x3402});
    QByteArray out;
    TBinWriter w(out);
    s.SaveToStream(w);
    EXPECT_EQ(out, FixtureBytes().u16(2).u16(0x3201).u16(0x3402).data);

    TDateStack lue;
    TBinReader r(out);
    ASSERT_TRUE(lue.LoadFromStream(r));
    EXPECT_EQ(lue.Items, s.Items);

    // The count announces three words but two follow. The load must fail and also drop the dates
    // read earlier, leaving an empty stack.
    const QByteArray menteur = FixtureBytes().u16(3).u16(1).u16(2).data;
    TBinReader rm(menteur);
    EXPECT_FALSE(lue.LoadFromStream(rm));
    EXPECT_EQ(lue.Count(), 0);
}

TEST(ModiStack, MovementsOfOneDayAndActionShareAnEntry)
{
    FixToday(1, 6, 2024);
    TModiStack m;
    // Entries are kept newest first, unlike TDateStack. R2 joins R1 because both day and action
    // match; R3 has the same day but another action, so it gets its own entry after theirs.
    m.Place(PackedOf(10, 5, 2024), QStringLiteral("R1"), 'c');
    m.Place(PackedOf(2, 3, 2024), QStringLiteral("R7"), 'i');
    m.Place(PackedOf(10, 5, 2024), QStringLiteral("R2"), 'c');
    m.Place(PackedOf(10, 5, 2024), QStringLiteral("R3"), 'x');
    m.Place(PackedOf(20, 5, 2024), QStringLiteral("R4"), 'r');
    EXPECT_EQ(m.Dates, (Dates{PackedOf(20, 5, 2024), PackedOf(10, 5, 2024), PackedOf(10, 5, 2024), PackedOf(2, 3, 2024)}));
    EXPECT_EQ(m.slm, (QStringList{QStringLiteral("R4"), QStringLiteral("R1, R2"), QStringLiteral("R3"), QStringLiteral("R7")}));

    const TModif e = m.vGet(1);
    EXPECT_EQ(e.Dat, QStringLiteral("10/5"));
    EXPECT_EQ(e.LaDate, QStringLiteral("10 Mai 2024"));
    EXPECT_EQ(e.Ruche, QStringLiteral("R1, R2"));
    // The plural comes from the entry holding two names; the single R7 below gets the singular.
    EXPECT_EQ(e.Act, QStringLiteral("créées"));
    EXPECT_EQ(m.vGet(3).Act, QStringLiteral("installée"));
    EXPECT_EQ(m.vGet(9).Ruche, QString());
}

TEST(ModiStack, ActionTexts)
{
    FixToday(1, 6, 2024);
    struct Cas {
        std::uint16_t date;
        QString ruches;
        char act;
        bool avecD; // the log also holds a 'd' entry
        QString texte;
    };
    // The wording of 'd' changes between 21 and 22 September 2020. The text of 'e' depends on the
    // whole log: it becomes empty as soon as a 'd' entry exists. An unknown action gives an empty
    // text.
    const Cas cas[] = {
        {PackedOf(21, 9, 2020), QStringLiteral("R1"), 'd', false, QStringLiteral("détruite ou exportée")},
        {PackedOf(21, 9, 2020), QStringLiteral("R1, R2"), 'd', false, QStringLiteral("détruites ou exportées")},
        {PackedOf(22, 9, 2020), QStringLiteral("R1"), 'd', false, QStringLiteral("détruite")},
        {PackedOf(1, 5, 2024), QStringLiteral("R1"), 'e', false, QStringLiteral("enlevée")},
        {PackedOf(1, 5, 2024), QStringLiteral("R1"), 'e', true, QString()},
        {PackedOf(1, 5, 2024), QStringLiteral("R1, R2"), 'm', false, QStringLiteral("importées")},
        {PackedOf(1, 5, 2024), QStringLiteral("R1"), 'x', false, QStringLiteral("exportée")},
        {PackedOf(1, 5, 2024), QStringLiteral("R1"), 'r', false, QStringLiteral("remisée")},
        {PackedOf(1, 5, 2024), QStringLiteral("R1"), 'z', false, QString()},
    };
    for (const Cas &c : cas) {
        TModiStack m;
        m.Place(c.date, c.ruches, c.act);
        if (c.avecD)
            m.Place(PackedOf(1, 1, 2023), QStringLiteral("R9"), 'd');
        // The added 'd' entry dates from 2023 and sorts after the 2024 one, so index 0 is still
        // the entry under test.
        EXPECT_EQ(m.vGet(0).Act, c.texte) << c.act;
    }

    TModiStack m;
    m.Place(PackedOf(1, 5, 2024), QStringLiteral("?"), 'c');
    m.Place(PackedOf(1, 5, 2000), QStringLiteral("R5"), 'c');
    // A hive named "?" hides both name and action but keeps its date. The entry of 2000 does the
    // reverse: its date is blank and its action remains.
    EXPECT_EQ(m.vGet(0).Ruche, QString());
    EXPECT_EQ(m.vGet(0).Act, QString());
    EXPECT_EQ(m.vGet(0).Dat, QStringLiteral("1/5"));
    EXPECT_EQ(m.vGet(1).Dat, QString()); // outside the validity window
    EXPECT_EQ(m.vGet(1).Act, QStringLiteral("créée"));
}

TEST(ModiStack, StreamAndOldEntries)
{
    FixToday(1, 6, 2024);
    TModiStack m;
    m.Place(PackedOf(10, 5, 2024), QStringLiteral("R1, R2"), 'c');
    m.Place(PackedOf(2, 3, 2023), QStringLiteral("Réa"), 'x');
    QByteArray out;
    TBinWriter w(out);
    m.SaveToStream(w);
    // The layout is the count, all dates, all actions, then the byte length of the names and the
    // names, each ended by CR LF. Accented letters take one byte, so 6 + 2 + 3 + 2 = 13. The
    // literal is split after \xE9 because the following 'a' would be read as another hex digit.
    const QByteArray attendu = FixtureBytes()
                                   .u16(2)
                                   .u16(PackedOf(10, 5, 2024))
                                   .u16(PackedOf(2, 3, 2023))
                                   .u8('c')
                                   .u8('x')
                                   .u16(13)
                                   .raw("R1, R2\r\nR\xE9" "a\r\n")
                                   .data;
    EXPECT_EQ(out.toHex(' '), attendu.toHex(' '));

    TModiStack lue;
    TBinReader r(out);
    ASSERT_TRUE(lue.LoadFromStream(r));
    EXPECT_EQ(lue.Dates, m.Dates);
    EXPECT_EQ(lue.Actions, m.Actions);
    EXPECT_EQ(lue.slm, m.slm);

    // The purge must remove the name together with its date, or the parallel lists would go out of
    // step.
    EXPECT_TRUE(lue.DeleteOld());
    EXPECT_EQ(lue.slm, QStringList{QStringLiteral("R1, R2")});
    EXPECT_FALSE(lue.DeleteOld());

    QByteArray vide;
    TBinWriter wv(vide);
    TModiStack().SaveToStream(wv);
    // An empty log is its zero count alone, with no length for the names.
    EXPECT_EQ(vide, QByteArray(2, '\0'));

    // Fewer name lines than entries: each entry still has its line.
    const QByteArray court = FixtureBytes().u16(2).u16(1).u16(2).u8('c').u8('c').u16(4).raw("R1\r\n").data;
    TBinReader rc(court);
    ASSERT_TRUE(lue.LoadFromStream(rc));
    EXPECT_EQ(lue.slm, (QStringList{QStringLiteral("R1"), QString()}));

    const QByteArray menteur = FixtureBytes().u16(9).u16(1).data;
    TBinReader rm(menteur);
    // A failed load clears the names as well as the dates.
    EXPECT_FALSE(lue.LoadFromStream(rm));
    EXPECT_EQ(lue.Count(), 0);
    EXPECT_EQ(lue.slm.size(), 0);
}

TEST(NourStack, FeedingsOfOneDayApiaryAmountAndKindShareALine)
{
    TNourStack n(ItemsNourSuc.Items());
    const std::uint16_t d = PackedOf(1, 9, 2026);
    n.AddOrComplete(d, 1, 0x0501, 0, QStringLiteral("1/9 Bois"), QStringLiteral("R1"));
    n.AddOrComplete(d, 1, 0x0501, 0, QStringLiteral("1/9 Bois"), QStringLiteral("R2"));
    n.AddOrComplete(d, 1, 2, 0x83, QStringLiteral("1/9 Bois"), QStringLiteral("R3"));
    n.AddOrComplete(d, 2, 0x0501, 0, QStringLiteral("1/9 Pré"), QStringLiteral("R4"));
    n.AddOrComplete(d, 1, 0, 1, QStringLiteral("1/9 Bois"), QStringLiteral("R5"));
    ASSERT_EQ(n.Count(), 4);
    // The sign ² separates label, hives and feed. A hive added to an existing line is put in front
    // of the earlier ones, and 0x0501 is shown as 1,5.
    EXPECT_EQ(n.Lines[0], QStringLiteral("1/9 Bois² R2 ,R1²1,5l sirop léger²"));
    EXPECT_EQ(n.Lines[1], QStringLiteral("1/9 Bois² R3²2kg miel, pollen²"));
    EXPECT_EQ(n.Lines[2], QStringLiteral("1/9 Pré² R4²1,5l sirop léger²"));
    // A zero amount leaves the feed part empty, even with a kind given.
    EXPECT_EQ(n.Lines[3], QStringLiteral("1/9 Bois² R5²"));

    // Counts and amounts are kept whole.
    for (int i = 0; i < 300; ++i)
        n.AddOrComplete(static_cast<std::uint16_t>(d + 1 + i), 1, 300, 0, QStringLiteral("x"), QStringLiteral("R"));
    // 4 lines plus 300 new days make 304. Both this count and the amount of 300 exceed 255; held
    // in one byte they would come back as 48 and 44.
    EXPECT_EQ(n.Count(), 304);
    EXPECT_EQ(n.bNour.back(), 300);
    n._Clear();
    EXPECT_EQ(n.Count(), 0);
    EXPECT_TRUE(n.Dats.empty());
}
