#include "uRucheTextes.h"

#include "uApiBox.h"

#include <gtest/gtest.h>

// Cases name only the queen words they set.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// 1 March 2025 packed
constexpr std::uint16_t Mars2025 = (25 << 9) | (3 << 5) | 1;

struct Reine {
    std::uint16_t etat = 0, race = 0, heredite = 0, ne = 0, marque = 0, num = 0, mere = 0, ancetre = 0;
    std::uint16_t lettre = 0, numSouche = 0;
    QString attrib;
};

void Applique(TFigure &f, const Reine &r)
{
    f.Reine = {};
    f.Reine[0] = r.ne;
    f.Reine[1] = r.marque;
    f.Reine[2] = r.num;
    f.Reine[3] = r.etat;
    f.Reine[4] = r.race;
    f.Reine[6] = r.heredite;
    f.Reine[7] = r.mere;
    f.Reine[8] = r.ancetre;
    f.Reine[9] = r.lettre;
    f.Reine[10] = r.numSouche;
    f.attribRn = r.attrib;
}

} // namespace

TEST(RucheTextes, QueenNumberWithItsPedigree)
{
    struct Cas { std::uint16_t num, mere, ancetre; const char *attendu; };
    const Cas cas[] = {
        {12, 0, 7, "7-?-12"}, {123, 0xFFFF, 0, "?-?-123"}, {5, 40, 3, "3-40-5"},
        {0, 1, 1, ""}, {10000, 1, 1, ""}, {0xFFFF, 1, 1, ""}, {9999, 1, 1, "1-1-9999"},
    };
    TFigure f;
    for (const Cas &c : cas) {
        f.Reine[2] = c.num;
        f.Reine[7] = c.mere;
        f.Reine[8] = c.ancetre;
        EXPECT_EQ(QString::fromUtf8(c.attendu), buildNumRn(f)) << c.num;
    }
}

TEST(RucheTextes, MotherHiveName)
{
    TFigure f;
    struct Cas { std::uint16_t l, n; const char *attendu; };
    const Cas cas[] = {{'A', 12, "A12"}, {'Z', 999, "Z999"}, {'a', 12, ""}, {'B', 0, ""}, {'B', 1000, ""}};
    for (const Cas &c : cas) {
        f.Reine[9] = c.l;
        f.Reine[10] = c.n;
        EXPECT_EQ(QString::fromUtf8(c.attendu), GetSoucheName(f));
    }
}

TEST(RucheTextes, QueenTextByStateAndSeparator)
{
    struct Cas { Reine r; const char *sep; const char *attendu; };
    const Cas cas[] = {
        {{.etat = 11}, ",", ""},
        {{.etat = 0xFFFF}, ",", ""},
        {{.etat = 5, .race = 1, .heredite = 2}, "\r", "Cellule royale de race Buckfast, de filiation F1\r"},
        {{.etat = 5, .race = 1, .heredite = 2}, ",", "CR Buckfast (F1),"},
        {{.etat = 6}, ",", "Ruche orpheline"},
        {{.etat = 7}, ",", "Ruche bourdonneuse"},
        {{.etat = 8}, ",", "Elevage royal dans A1"},
        {{.etat = 9}, ",", "Ruche orpheline mais oeufs vus"},
        {{.etat = 10}, ",", "Avec reine. Date de naissance inconnue"},
        {{.etat = 0}, ",", "Reine "},
        // the short form cuts the race before "(" and puts the filiation in braces
        {{.etat = 3, .race = 11, .heredite = 3}, ",", "Reine Melifera{F2}"},
        {{.etat = 3, .race = 11, .heredite = 3}, "\r", "Reine de race Melifera (noire), de filiation F2"},
        // a race outside the list is no race
        {{.etat = 3, .race = 200}, ",", "Reine "},
        {{.etat = 1, .race = 1, .heredite = 8, .ne = Mars2025 | 0x8000}, "\r",
         "Reine de race Buckfast\r   (vierge) née le 1er Mars 2025"},
        {{.etat = 1, .ne = Mars2025, .marque = Mars2025, .num = 12, .ancetre = 7, .lettre = 'B', .numSouche = 4,
          .attrib = QStringLiteral("calme`B25012")},
         ",", "Reine  née le 1er Mars 2025, issue de B4, numéro, hérédité: 7-?-12, ,,calme"},
    };
    TFigure f;
    f.NomR = QStringLiteral("A1");
    for (const Cas &c : cas) {
        Applique(f, c.r);
        EXPECT_EQ(QString::fromUtf8(c.attendu), InfoReine(f, QString::fromUtf8(c.sep))) << c.r.etat;
    }
}

TEST(RucheTextes, QueenDiscLetterAndColours)
{
    struct Cas { Reine r; std::uint8_t copyPrint; bool montre; char lettre; std::uint32_t fond, plume; };
    const Cas cas[] = {
        {{.etat = 6}, 0x80, true, 'O', 0x000000, 0x0000FF},
        {{.etat = 6}, 0x02, true, 'O', 0xFFFFFF, 0x000000},
        {{.etat = 5}, 0x80, true, 'C', 0x000000, 0x0000FF},
        {{.etat = 8}, 0x80, true, 'E', 0x800080, 0xFF00FF},
        {{.etat = 9}, 0x80, true, 'F', 0x800000, 0x0070E0},
        // year ending in 3: red marking colour; marked and numbered
        {{.etat = 3, .marque = Mars2025, .num = 12}, 0x80, true, 'N', 0x4D51E6, 0x000000},
        {{.etat = 3, .marque = Mars2025}, 0x80, true, 'M', 0x4D51E6, 0x000000},
        {{.etat = 1, .heredite = 8}, 0x80, true, 'V', 0x777777, 0x000000},
        {{.etat = 0}, 0x80, true, 'R', 0xFF8000, 0x000000},
        {{.etat = 10, .marque = Mars2025, .num = 3}, 0x80, true, 'N', 0x88C4FF, 0x000000},
        {{.etat = 10, .marque = Mars2025, .num = 3}, 0x02, true, 'R', 0xFFFFFF, 0x000000},
        {{.etat = 11}, 0x80, false, 0, 0, 0},
    };
    TFigure f;
    for (const Cas &c : cas) {
        Applique(f, c.r);
        const TDisqueReine d = DisqueReine(f, c.copyPrint);
        EXPECT_EQ(c.montre, d.Montre) << c.r.etat;
        if (!c.montre)
            continue;
        EXPECT_EQ(QChar(QLatin1Char(c.lettre)), d.Lettre) << c.r.etat;
        EXPECT_EQ(c.fond, d.Fond) << c.r.etat;
        EXPECT_EQ(c.plume, d.Plume) << c.r.etat;
        EXPECT_EQ(c.copyPrint & 2 ? 0u : c.fond == 0x4D51E6 ? 0xFFFFFFu : d.Texte, d.Texte);
    }
}
