/*
 * Checks the views and searches over the flowering files, one file per season. The fixture fixes
 * the date in June 2025 and writes four small files under the data folder, which the functions
 * tested then read by themselves. The last test works on plain strings and needs neither files nor
 * clock.
 */
#include "uFleurModele.h"

#include "DossierDonneesTemp.h"
#include "uClock.h"
#include "uRucherOutils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FleurModeleTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The recent seasons are counted back from the current year, so a fixed date keeps them at
        // 2021 to 2025.
        Clock::SetNowProvider([] { return QDateTime(QDate(2025, 6, 15), QTime(9, 0)); });
        // The byte E8 is è in Latin-1. The literal is split after it because the f that follows is
        // also a hexadecimal digit and would be read as part of the escape.
        ecrire("2025", "$00FFFF Colza : 15/4 10/5\r\nTilleul : 20/6 \r\nTr\xE8""fle blanc : 1/5 \r\n");
        ecrire("2024", "Colza : 2/4 \r\nLierre :\r\n");
        ecrire("2022", "Colza : 10/4 30/4\r\n");
        ecrire("2019", "Colza : 1/4 \r\n"); // older than five seasons: never read
    }
    void ecrire(const char *saison, const char *octets)
    {
        const QString nf = DossierDonnees + QStringLiteral("Agenda/Floraisons/") + QLatin1String(saison) + QStringLiteral(".flr");
        // Opening a file for writing does not create its folder, so the path is made first.
        QDir().mkpath(QFileInfo(nf).path());
        QFile f(nf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    DossierDonneesTemp dir;
};

} // namespace

TEST_F(FleurModeleTest, SeasonViews)
{
    // The recent seasons come newest first, whether or not they have a file, and the seasons with
    // a file come oldest first.
    EXPECT_EQ(SaisonsRecentes(), QStringList({"2025", "2024", "2023", "2022", "2021"}));
    EXPECT_EQ(SaisonsAvecFichier(), QStringList({"2022", "2024", "2025"}));
    // Two dates read as a period, "du ... au ...", and a single date as "autour du". In 2024
    // "Lierre :" has no date and is left out.
    EXPECT_EQ(LitSaison(QStringLiteral("2025")), QStringList({"2025", " $00FFFF Colza : du 15 Avril au 10 Mai",
                                                              " Tilleul : autour du 20 Juin", " Trèfle blanc : autour du 1 Mai"}));
    EXPECT_EQ(LitSaison(QStringLiteral("2024")), QStringList({"2024", " Colza : autour du 2 Avril"}));
    EXPECT_TRUE(LitSaison(QStringLiteral("2023")).isEmpty());
    EXPECT_EQ(VueSaison(QStringLiteral("2024")),
              QStringList({QChar(0x8D) + QStringLiteral("Recherche des floraisons constatées"), "2024", " Colza : autour du 2 Avril"}));
    EXPECT_EQ(VueToutesSaisons().mid(0, 5), QStringList({"Recherche des floraisons sur la période 2021..2025", "2022",
                                                         " Colza : du 10 Avril au 30 Avril", "2024", " Colza : autour du 2 Avril"}));
}

TEST_F(FleurModeleTest, MonthSearchNeedsABlankAfterTheMonth)
{
    EXPECT_EQ(ChercheMois(4, QStringLiteral("Avril")),
              QStringList({"\tFloraisons en Avril", "", "2025", " $00FFFF Colza : 15/4 10/5", "2024", " Colza : 2/4 ", "2022",
                           " Colza : 10/4 30/4"}));
    // The search wants "/5" followed by a blank. "1/5 " has one, but the 10/5 of Colza is the last
    // thing on its line.
    EXPECT_EQ(ChercheMois(5, QStringLiteral("Mai")), QStringList({"\tFloraisons en Mai", "", "2025", " Trèfle blanc : 1/5 "}))
        << "10/5 ends the Colza line";
    EXPECT_EQ(ChercheMois(8, QStringLiteral("Aout")),
              QStringList({"\tFloraisons en Aout", "", "Aucune référence n'a été trouvée en Aout.."}));
}

TEST_F(FleurModeleTest, PlantSearchFindsTheExactPlantInEachSeason)
{
    // The & and the bracketed part are removed from the name, and the colour code moves to a line
    // of its own. 2023 has no file and gives no line.
    EXPECT_EQ(CherchePlante(QStringLiteral("&Colza (hiver) $00FFFF")),
              QStringList({"\tFloraisons de Colza ", "", "Couleur du pollen: $00FFFF", "", " En 2025, du 15 Avril au 10 Mai",
                           " En 2024, autour du 2 Avril", " En 2022, du 10 Avril au 30 Avril"}));
    // The whole name has to match: "Trèfle" does not find "Trèfle blanc".
    EXPECT_EQ(CherchePlante(QStringLiteral("Trèfle")),
              QStringList({"\tFloraisons de Trèfle", "", "Aucune référence n'a été trouvée pour Trèfle.."}));
    EXPECT_EQ(CherchePlante(QStringLiteral("Bruyère $FF00FF")).last(),
              QStringLiteral("Aucune référence n'a été trouvée pour Bruyère $FF00FF.."))
        << "the colour lines do not hide an empty search";
}

TEST(FleurModele, PollenColourOfAPlantLine)
{
    const struct {
        const char *ligne;
        quint32 couleur;
        const char *attendu;
    } cas[] = {
        {" Colza $00FFFF", 0xFFFFFF, " Colza [BLANC]"},
        {" Colza $00FFFF", 0x0080FF, " Colza  $0080FF"},
        {" Tilleul", 0x12AB34, " Tilleul $12AB34"},
        {" Acacia (robinier)", 0x00CCFF, " Acacia (robinier) $00CCFF"},
    };
    // An old code is taken out before the new one is added, and the blank before it remains, hence
    // the two blanks in " Colza  $0080FF". White is written as [BLANC].
    for (const auto &c : cas)
        EXPECT_EQ(LigneAvecPollen(QString::fromUtf8(c.ligne), c.couleur), QString::fromUtf8(c.attendu)) << c.ligne;
    EXPECT_TRUE(PollenPossible(QStringLiteral(" Colza")));
    EXPECT_FALSE(PollenPossible(QStringLiteral(" Coli")));
    // The same kind of text without its leading blank is not accepted as a plant line.
    EXPECT_FALSE(PollenPossible(QStringLiteral("Colza plant")));
}
