/*
 * Checks the flowering records, from the menu caption of a plant to the line kept in the season's
 * file. A caption is split into name, colour and plant; the plant then decides whether recording
 * replaces a line or appends one. The first tests work on strings alone, while those with the
 * fixture write real files under a temporary data folder and compare them byte for byte, so
 * encoding, blanks and line ends count. The last test covers the whole path, including the dialog
 * that asks for the dates.
 */
#include "uFloraisons.h"

#include "DossierDonneesTemp.h"
#include "uClock.h"
#include "uRucherOutils.h"

#include "TestDialogs.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns nothing because ASSERT_TRUE needs a void function. A failed open ends this helper but
// not the calling test.
void ecrire(const QString &chemin, const QByteArray &octets)
{
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

// A missing file and an empty one both read as an empty array, so existence has to be checked
// separately.
QByteArray lire(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fixes the clock at 15 June 2025, which supplies both the default season and the date proposed in
// the dialog.
class FloraisonsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Clock::SetNowProvider([] { return QDateTime(QDate(2025, 6, 15), QTime(10, 0)); });
    }
    DossierDonneesTemp dir{QStringLiteral("Données/")};
};

} // namespace

TEST(Floraisons, PlantFromCaption)
{
    const struct {
        const char *legende, *nom, *couleur, *plante;
    } cas[] = {
        {"&Colza", "Colza", "", "Colza"},
        {"Colza (tardif) $00FFFF", "Colza (tardif) $00FFFF", "$00FFFF", "Colza"},
        {"Tr&èfle blanc", "Trèfle blanc", "", "Trèfle blanc"},
        {"Acacia   (robinier)", "Acacia   (robinier)", "", "Acacia"},
        {"Bruyère[BLANC]", "Bruyère[BLANC]", "", "Bruyère[BLANC]"},
    };
    for (const auto &c : cas) {
        const TPlanteChoisie p = PlanteDeLegende(QString::fromUtf8(c.legende));
        EXPECT_EQ(p.nom, QString::fromUtf8(c.nom)) << c.legende;
        EXPECT_EQ(p.couleur, QString::fromUtf8(c.couleur)) << c.legende;
        EXPECT_EQ(p.plante, QString::fromUtf8(c.plante)) << c.legende;
    }
}

TEST(Floraisons, RecordLinesReadBack)
{
    const struct {
        const char *ligne;
        bool compte;
        const char *couleur, *plante, *debut, *fin;
    } cas[] = {
        {"$00FFFF Colza : 15/4 10/5", true, "$00FFFF", "Colza", "15/4", "10/5"},
        {"Colza : 15/4 ", true, "", "Colza", "15/4", ""},
        {"Lierre : 1/9\t\t 30/9  extra", true, "", "Lierre", "1/9", "30/9"},
        {"Tilleul : ", false, "", "", "", ""},
        {"Tilleul :", false, "", "", "", ""},
        {"sans deux-points 15/4", false, "", "", "", ""},
        {"", false, "", "", "", ""},
    };
    for (const auto &c : cas) {
        TFloraison f;
        ASSERT_EQ(LitLigneFloraison(QString::fromUtf8(c.ligne), f), c.compte) << c.ligne;
        // For a rejected line the content of f is left unchecked.
        if (!c.compte)
            continue;
        EXPECT_EQ(f.couleur, QString::fromUtf8(c.couleur)) << c.ligne;
        EXPECT_EQ(f.plante, QString::fromUtf8(c.plante)) << c.ligne;
        EXPECT_EQ(f.debut, QString::fromUtf8(c.debut)) << c.ligne;
        EXPECT_EQ(f.fin, QString::fromUtf8(c.fin)) << c.ligne;
    }
}

TEST(Floraisons, ExactPlantNeverMatchesALongerName)
{
    const QStringList lignes = {QStringLiteral("Trèfle blanc : 1/5 "), QStringLiteral("$EEEEEE Trèfle : 10/5 "),
                                QStringLiteral("Colza blanc : 2/4 ")};
    // The whole plant field is compared, after setting the colour aside: "Trèfle" passes over
    // "Trèfle blanc" at 0 and finds "$EEEEEE Trèfle" at 1. A match on the start of the line would
    // overwrite the record of another plant.
    EXPECT_EQ(LigneDePlante(lignes, QStringLiteral("Trèfle")), 1);
    EXPECT_EQ(LigneDePlante(lignes, QStringLiteral("Trèfle blanc")), 0);
    EXPECT_EQ(LigneDePlante(lignes, QStringLiteral("blanc")), -1);
    EXPECT_EQ(LigneDePlante(lignes, QStringLiteral("Colza")), -1);
    EXPECT_EQ(LigneDePlante(lignes, QString()), -1);
}

TEST_F(FloraisonsTest, RecordingWritesAppendsAndReplacesByteForByte)
{
    const QString nf = FichierFloraisons(QStringLiteral("2025"));
    EXPECT_EQ(nf, DossierDonnees + QStringLiteral("Agenda/Floraisons/2025.flr"));
    EXPECT_EQ(FichierFloraisons(), nf); // the season of the clock
    // A file another program wrote, ANSI (0xE8 = è), CR LF after every line.
    ecrire(nf, QByteArray("Tr\xE8""fle blanc : 1/5 \r\n$00FFFF Colza : 15/4 10/5\r\n"));

    ASSERT_TRUE(EnregistreFloraison(QStringLiteral("2025"), PlanteDeLegende(QStringLiteral("Tr&èfle")), QStringLiteral("12/5 ")));
    // "Trèfle" is appended because "Trèfle blanc" is a different plant, and the file stays ANSI.
    // The literal is split after \xE8 since the f that follows is a hexadecimal digit and would be
    // taken into the escape.
    EXPECT_EQ(lire(nf), QByteArray("Tr\xE8""fle blanc : 1/5 \r\n$00FFFF Colza : 15/4 10/5\r\nTr\xE8""fle : 12/5 \r\n"));

    ASSERT_TRUE(EnregistreFloraison(QStringLiteral("2025"), PlanteDeLegende(QStringLiteral("Colza $00FFFF")),
                                    QStringLiteral("20/4  12/5")));
    EXPECT_EQ(lire(nf), QByteArray("Tr\xE8""fle blanc : 1/5 \r\n$00FFFF Colza : 15/4 10/5\r\nTr\xE8""fle : 12/5 \r\n"
                                   "$00FFFF Colza $00FFFF : 20/4  12/5\r\n"))
        << "a caption without a remark keeps its code in the plant field: another plant than Colza";

    TFloraison f;
    ASSERT_TRUE(ChercheFloraison(QStringLiteral("2025"), QStringLiteral("Trèfle"), f));
    EXPECT_EQ(f.debut, QStringLiteral("12/5"));
    // There is no record file for 2024, and the search then answers false.
    EXPECT_FALSE(ChercheFloraison(QStringLiteral("2024"), QStringLiteral("Trèfle"), f));
}

TEST_F(FloraisonsTest, RecordingTheSamePlantTwiceReplacesItsLine)
{
    const QString nf = FichierFloraisons(QStringLiteral("2025"));
    // The remark in brackets makes the plant plain "Colza", and the colour code moves to the front
    // of the line.
    const TPlanteChoisie colza = PlanteDeLegende(QStringLiteral("Colza (hiver) $00FFFF"));
    ASSERT_TRUE(EnregistreFloraison(QStringLiteral("2025"), colza, QStringLiteral("15/4 ")));
    EXPECT_EQ(lire(nf), QByteArray("$00FFFF Colza : 15/4 \r\n")) << "the folder is created";
    ASSERT_TRUE(EnregistreFloraison(QStringLiteral("2025"), colza, QStringLiteral("15/4  10/5")));
    // The line found for the same plant is rewritten, so the file still has one line. The dates
    // are stored as typed, double blank included.
    EXPECT_EQ(lire(nf), QByteArray("$00FFFF Colza : 15/4  10/5\r\n"));
}

TEST_F(FloraisonsTest, AFailedWriteSaysSoAndLeavesTheFile)
{
    // A folder where the record file should be: the write cannot succeed.
    const QString nf = FichierFloraisons(QStringLiteral("2025"));
    ASSERT_TRUE(QDir().mkpath(nf));
    EXPECT_FALSE(EnregistreFloraison(QStringLiteral("2025"), PlanteDeLegende(QStringLiteral("Colza")), QStringLiteral("1/4 ")));
    // The failed recording must not remove what stands at the target path.
    EXPECT_TRUE(QFileInfo(nf).isDir());
}

TEST(Floraisons, PlantListGroups)
{
    // A line that starts at the margin opens a group and an indented one is a plant of it. Lines
    // starting with '*' and empty lines are skipped, and so is "Orpheline", which comes before any
    // group.
    const QString liste = QStringLiteral(" Orpheline\r\n* commentaire\r\nPrintemps\r\n Colza (hiver) $00FFFF\r\n"
                                         "  Pissenlit \r\n\r\nEté\r\n Tilleul\r\n*  pas une plante\r\n");
    const QList<TGroupePlantes> g = GroupesDePlantes(liste);
    ASSERT_EQ(g.size(), 2);
    EXPECT_EQ(g[0].groupe, QStringLiteral("Printemps"));
    EXPECT_EQ(g[0].plantes, QStringList({QStringLiteral("Colza (hiver) $00FFFF"), QStringLiteral("Pissenlit")}));
    EXPECT_EQ(g[1].groupe, QStringLiteral("Eté"));
    EXPECT_EQ(g[1].plantes, QStringList({QStringLiteral("Tilleul")}));
    EXPECT_EQ(FichierPlantes(), DossierDonnees + QStringLiteral("Modèles/Fleurs.txt"));
}

TEST_F(FloraisonsTest, RecordingCommandAsksTheDatesAndWritesOnlyWhenConfirmed)
{
    const QString nf = FichierFloraisons(QStringLiteral("2025"));
    // The cancelled dialog still hands back a text, so this shows that the command goes by the
    // answer and not by the text.
    TestDialogs::AnswerGetStr(false, QStringLiteral("1/4 "));
    EXPECT_FALSE(ConstateFloraison(QStringLiteral("&Acacia (robinier) $00CCFF")));
    EXPECT_FALSE(QFileInfo::exists(nf)) << "cancelled: nothing written";
    ASSERT_EQ(TestDialogs::GetStrs().size(), 1u);
    const TGetStrDemande &d = TestDialogs::GetStrs()[0];
    // The question names the plant alone, without '&', remark or colour code.
    EXPECT_EQ(d.Capt, QStringLiteral("Entrer la ou les dates de floraison de \"Acacia\" en 2025"));
    // The proposed text is today's day and month from the fixed clock, with a trailing blank.
    EXPECT_EQ(d.Chaine, QStringLiteral("15/6 "));
    EXPECT_EQ(d.Explic, QStringLiteral("Exemples:\r\"15/6 \"              (floraison autour du 15/6 )\r"
                                       "\"15/4  10/5\"   (floraison du 15/4 au 10/5)"));
    TestDialogs::AnswerGetStr(true, QStringLiteral("20/5  10/6"));
    EXPECT_TRUE(ConstateFloraison(QStringLiteral("&Acacia (robinier) $00CCFF")));
    EXPECT_EQ(lire(nf), QByteArray("$00CCFF Acacia : 20/5  10/6\r\n"));
}
