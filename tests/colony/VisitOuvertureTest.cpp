// The inspection form's window-free rules: captions by mode and the supers lines of one day.
#include "VisitFixtures.h"
#include "uVisitOuverture.h"

#include <gtest/gtest.h>

namespace {

// Checks functions that take plain values and return text or lists, so no form is opened. They
// build a caption from a mode letter, drop one day's lines from the supers text, split a remarks
// text into headings and entries, and strip refused characters.
TEST(VisitOuverture, CaptionOfEachMode)
{
    FixToday(15, 6, 2024);
    const std::uint16_t d = PackedOf(5, 6, 2024); // a Wednesday
    struct Cas {
        char mode;
        std::uint16_t dat;
        const char *attendu;
    };
    // The last argument changes meaning with the mode: a packed date for 'd' and 'f', a two-digit
    // year for 'c' and 'o' (24 gives 2024, 5 gives 2005). For 'c', 0 means no year.
    const Cas cas[] = {
        {'e', d, "\"Bois\" - Visite de R1"},
        {'h', 0, "\"Bois\" - Historique de R1"},
        {'c', 0, "Historique du rucher \"Bois\""},
        {'c', 24, "Historique du rucher \"Bois\" en 2024"},
        {'d', d, "Visite du rucher \"Bois\" le mercredi 5/6/2024"},
        {'f', d, "\"Bois\" - Visite de R1 mercredi 5/6/2024"},
        {'l', 0, "Liste des infoBulles de Bois"},
        {'o', 5, "Suivi sanitaire lié au mouvement de cadres dans \"Bois\" en 2005"},
        {'m', d, ""},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(QString::fromUtf8(c.attendu), CaptionVisite(c.mode, QStringLiteral("Bois"), QStringLiteral("R1"), c.dat).simplified())
            << c.mode;
}

TEST(VisitOuverture, OnlyTheSupersLinesOfExactlyThatDateGo)
{
    // The text "1/5/2024" also occurs inside 11/5/2024 and 21/5/2024, so a plain substring search
    // would remove too much. A line without a year stays, while the short form 1/05/24 counts as
    // the same day.
    const QString h = QStringLiteral("mer. 1/5/2024\t+A1\r\nsam. 11/5/2024\t+A2\r\nmar. 21/5/2024\t+A3\r\n"
                                     " 01/05+A4\r\n 1/05/24-B1\r\nlun. 1/5/2023\t+A6\r\nlun. 1/6/2024\t+A5\r\n 1/55 x");
    EXPECT_EQ(QStringLiteral("sam. 11/5/2024\t+A2\r\nmar. 21/5/2024\t+A3\r\n 01/05+A4\r\nlun. 1/5/2023\t+A6\r\n"
                             "lun. 1/6/2024\t+A5\r\n 1/55 x"),
              RetireHaussesDuJour(h, PackedOf(1, 5, 2024)));
    EXPECT_EQ(QStringLiteral("mer. 1/5/2024\t+A1\r\nmar. 21/5/2024\t+A3\r\n 01/05+A4\r\n 1/05/24-B1\r\nlun. 1/5/2023\t+A6\r\n"
                             "lun. 1/6/2024\t+A5\r\n 1/55 x"),
              RetireHaussesDuJour(h, PackedOf(11, 5, 2024)));
    EXPECT_EQ(h, RetireHaussesDuJour(h, 0));
}

TEST(VisitOuverture, RemarksMenuLines)
{
    // Indented lines are trimmed and go under the heading above them. One with no heading yet is
    // dropped, as are the starred and blank lines.
    const TMenuRemarques m = LitMenuRemarques(QStringLiteral("  orphelin\r\nReine\r\n  vue\r\n\t marquée \r\n*note\r\n   \r\nCouvain\r\n"));
    ASSERT_EQ(2, m.rubriques.size());
    EXPECT_EQ(QStringLiteral("Reine"), m.rubriques[0].titre);
    EXPECT_EQ((QStringList{QStringLiteral("vue"), QStringLiteral("marquée")}), m.rubriques[0].textes);
    EXPECT_EQ(QStringLiteral("Couvain"), m.rubriques[1].titre);
    EXPECT_TRUE(m.rubriques[1].textes.isEmpty());
}

TEST(VisitOuverture, RefusedCharacters)
{
    EXPECT_EQ(QStringLiteral("ab cd"), SansCaracteres(QStringLiteral("a²b: c~d|#$µ£"), CarsRefusesMemo));
    // This set also removes the space, which the memo set keeps.
    EXPECT_EQ(QStringLiteral("abcd"), SansCaracteres(QStringLiteral("a²b: c~d"), CarsRefusesOrig));
}

} // namespace
