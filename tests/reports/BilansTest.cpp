// The balances built from the season's files: the harvest balance of a year (its pane text,
// its counting and its pies), the harvest syntheses, and the balances of the operation (list of
// apiaries, hive distribution, supers, queens, supers history, equipment list).
#include "BilansFixture.h"
#include "FakeHoteRucher.h"
#include "TestBoxes.h"
#include "uApiBox.h"
#include "uBilansModele.h"
#include "uDatesOutils.h"
#include "uLectureSaison.h"
#include "uRapportHote.h"
#include "uRichInfo.h"
#include "uReglages.h"
#include "uRucherOutils.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

// Inside the fixture's namespace: its helpers are found first, and nothing of this file
// meets a neighbour compiled in the same unit.
namespace BilansFixture {
namespace {

// Stands in for the host that TBilans asks before it reads the disk. It records each note it
// receives and answers with a preset value, so a test can check how often the question was put and
// what a refusal does.
class HoteEspion : public THoteRapports {
public:
    bool OffreSauvegardeRuchers(const QString &note) override
    {
        notes << note;
        return reponse;
    }
    QStringList notes;
    // True lets the build go on. False makes Go return Annule before a composition is read, as the
    // cancelling test shows.
    bool reponse = true;
};

// googletest builds a new fixture object for each test, so the folder, the fakes and the TBilans
// start fresh. The data folder, the dates and the registered host are globals, which is why SetUp
// sets them again each time.
struct Bilans : testing::Test {
    QTemporaryDir dir;
    HoteEspion hote;
    FakeHoteRucher statut;
    TBilans b;

    void SetUp() override
    {
        // Comes before the test body because Ecrit builds its paths from DossierDonnees. The dates
        // are pinned too, since the headings print 15/12/2025 and the syntheses take 2025 as their
        // year.
        Saison2025(dir.path());
        // Only the address of hote is handed over, so TearDown must withdraw it.
        SetHoteRapports(&hote);
        // Eight pixels a character: the padding does not depend on the fonts installed.
        b.Largeur = [](const QString &s) { return int(s.size()) * 8; };
    }
    // The fixture and its hote are destroyed right after this. Without the reset the global host
    // would point to a dead object.
    void TearDown() override { SetHoteRapports(nullptr); }
    QString rel(const char *s) { return QString::fromUtf8(s); }
};

// Two apiaries, each with its current composition and an archive of the same year.
void DeuxRuchers()
{
    // A2 is written before A1 on purpose: the hive lists and the pie slices keep the order of the
    // file. Kg(8, 4) packs to 8 | (4 << 8) = 1032 and prints as 8,4. Visits that leave the royal
    // jelly at its default of 255 must show none, so only A1's 12 g of 5 November appear.
    Ecrit(QStringLiteral("Ruchers/2025/Bois/Actuel"), QStringLiteral("Bois"),
          {{QStringLiteral("A2"), {Recolte(PackedOf(20, 6, 2025), Kg(8, 4), kLavande)}, 0x00FF00},
           {QStringLiteral("A1"),
            {Recolte(PackedOf(12, 5, 2025), Kg(10), kAcacia, 800), Recolte(PackedOf(5, 11, 2025), 0, 0, 0, 0, 12)},
            0x0000FF}});
    // The archive holds A1's visit of 12 May again, and a hive gone since.
    Ecrit(QStringLiteral("Ruchers/2025/Bois/du 1-4 au 20-5"), QStringLiteral("Bois"),
          {{QStringLiteral("A3"), {Recolte(PackedOf(3, 5, 2025), Kg(2), kAcacia)}},
           {QStringLiteral("A1"), {Recolte(PackedOf(25, 1, 2025), 0, 0, 0, 30), Recolte(PackedOf(12, 5, 2025), Kg(10), kAcacia, 800)}}});
    // Twelve hives, stored from P12 down to P01, make a pollen list long enough to be wrapped in
    // the pane.
    std::vector<Ruche> pre;
    for (int i = 12; i >= 1; --i) {
        // The number is padded to two digits, so i = 1 gives P01.
        Ruche r{QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')), {Recolte(PackedOf(12, 5, 2025), 0, 0, 100)}};
        // P01 alone carries honey, and also a visit of 2024 whose 50 kg must stay out of the 2025
        // balance. Its 100 g of pollen keep the apiary at 12 x 100 = 1200 g.
        if (i == 1)
            r.visites = {Recolte(PackedOf(12, 5, 2024), Kg(50), kAcacia), Recolte(PackedOf(12, 5, 2025), Kg(5), kAcacia, 100)};
        pre.push_back(r);
    }
    Ecrit(QString::fromUtf8("Ruchers/2025/Pré/Actuel"), QString::fromUtf8("Pré"), pre);
    // P13 exists only in this archive. Its 3 kg bring the apiary to 5 + 3 = 8 kg, which shows that
    // hives gone from the current composition still count.
    Ecrit(QString::fromUtf8("Ruchers/2025/Pré/-le 9-5-2025"), QString::fromUtf8("Pré"),
          {{QStringLiteral("P13"), {Recolte(PackedOf(2, 5, 2025), Kg(3), kLavande)}}});
    // The text is appended after the totals, and its title line, marked here with '*', comes out
    // with ':' in front.
    EcritTexte(DossierDonnees + QStringLiteral("Ruchers/2025/histoMiel.txt"),
               Ansi(QString::fromUtf8("*Miel retiré des ruches\r\nBois A1 12/05 10 kg\r\nPré P01 12/05 5 kg\r\n")));
}

TEST_F(Bilans, TheHarvestOfAYearOverTwoApiaries)
{
    DeuxRuchers();
    // The year is passed as two digits, 25 for 2025. The other Go calls pass a qb code in the same
    // parameter.
    ASSERT_EQ(TBilans::TOuverture::Pane, b.Go(25, QString()));
    // The hive list breaks after P02, and P01 continues on an indented line of its own.
    const QString detail = QStringLiteral("{P12:100,P11:100,P10:100,P09:100,P08:100,P07:100,P06:100,P05:100,P04:100,P03:100,P02:100,");
    // Bois has 8,4 + 10 + 2 = 20,4 kg, since A1's 12 May visit counts once although two
    // compositions hold it. With the 8 kg of Pré the total is 28,40 kg: acacia 12 + 5 = 17,
    // lavender 8,4 + 3 = 11,4. Pollen is 800 + 1200 = 2000 g. The dates of an apiary follow the
    // order in which the visits are met, current composition first, and are not sorted.
    const QStringList attendu = {
        QStringLiteral(":Miellerie du Val - Récolte en 2025"),
        QString(),
        QString(),
        QStringLiteral("Rucher Bois: 20/6 12/5 5/11 3/5 25/1 "),
        QStringLiteral("                   Miel: 20,4 kg (acacia:12 lavande:8,4)"),
        QStringLiteral(" \t\t        {A2:8,4,A1:10,A3:2}"),
        QStringLiteral("                Pollen: 800 g  {A1:800}"),
        QString::fromUtf8("      Gelée royale: 12  g  {A1:12}"),
        QStringLiteral("             Propolis: 30  g  {A1:30}"),
        QString(),
        QString::fromUtf8("Rucher Pré: 12/5 2/5 "),
        QStringLiteral("                   Miel: 8 kg (acacia:5 lavande:3)"),
        QStringLiteral(" \t\t        {P01:5,P13:3}"),
        QStringLiteral("                Pollen: 1200 g  ") + detail,
        QStringLiteral("                  P01:100}"),
        QString(),
        QStringLiteral(":Récolte totale:"),
        QStringLiteral("   Miel : \t28,40 kg (acacia:17,00 lavande:11,40)"),
        QStringLiteral("  Pollen : \t2000 g"),
        QStringLiteral("Propolis : \t30 g"),
        QString::fromUtf8("Gelée royale : \t12 g"),
        QString(),
        QString::fromUtf8(":Miel retiré des ruches"),
        QStringLiteral("Bois A1 12/05 10 kg"),
        QString::fromUtf8("Pré P01 12/05 5 kg"),
    };
    // Joined into one string so that a mismatch prints the two panes whole, not just the first
    // differing line.
    EXPECT_EQ(attendu.join(u'\n').toStdString(), b.Lignes.join(u'\n').toStdString());
    EXPECT_EQ(QStringLiteral("Miellerie du Val - Récolte en 2025"), b.Caption);
    EXPECT_EQ(QStringList{QString::fromUtf8("Ce bilan ne peut tenir compte des ruches disparues que si toutes les "
                                             "anciennes compositions ont été archivées")},
              statut.statuts);
    EXPECT_EQ(QStringList{QString::fromUtf8("Les bilans utilisent les données\rprésentes sur le disque.")}, hote.notes);
    // Four compositions, each read once.
    EXPECT_EQ(4, b.Lectures);

    // The pies: the kinds of the operation, then one a apiary with its hives.
    EXPECT_EQ(0, b.nDiag0);
    // One pie for the whole operation plus one for each of the two apiaries. Series[0] is the
    // total, and the apiaries follow from index 1.
    EXPECT_EQ(3, b.nDiag);
    EXPECT_TRUE(b.HistoPermis);
    // Pie titles and labels show whole kilos, here 28 for 28,4 and 11 for 11,4, while the slice
    // value is the exact share: 17 / 28,4 is about 0,5986.
    EXPECT_EQ(QStringLiteral("Miel total en 2025 (28kg)"), b.Series[0].titre);
    ASSERT_EQ(2u, b.Series[0].points.size());
    EXPECT_EQ(QStringLiteral("acacia (17kg)"), b.Series[0].points[0].label);
    EXPECT_NEAR(17.0 / 28.4, b.Series[0].points[0].valeur, 1e-4);
    EXPECT_EQ(QStringLiteral("lavande (11kg)"), b.Series[0].points[1].label);
    // Colours go with the honey kind, not with the slice's position: acacia, kind 4, takes palette
    // entry 4, and lavender, kind 18, takes entry 2.
    EXPECT_EQ(PaletteDiagramme[4], b.Series[0].points[0].couleur);
    EXPECT_EQ(PaletteDiagramme[2], b.Series[0].points[1].couleur);
    EXPECT_EQ(QStringLiteral("Rucher Bois:  (2025) :20kg"), b.Series[1].titre);
    ASSERT_EQ(3u, b.Series[1].points.size());
    // Hive slices use the colour stored with the hive. A1 is red's 0x0000FF from the current
    // composition, although its archived record has the default grey.
    EXPECT_EQ(QStringLiteral("A2 (8kg)"), b.Series[1].points[0].label);
    EXPECT_EQ(0x00FF00u, b.Series[1].points[0].couleur);
    EXPECT_EQ(QStringLiteral("A1 (10kg)"), b.Series[1].points[1].label);
    EXPECT_EQ(0x0000FFu, b.Series[1].points[1].couleur);
    EXPECT_EQ(QString::fromUtf8("Rucher Pré:  (2025) :8kg"), b.Series[2].titre);
    // Each menu entry holds the index of its pie in Series. The entries run opposite to the pies
    // here: Pré (pie 2) comes before Bois (pie 1).
    ASSERT_EQ(2u, b.Menu.size());
    EXPECT_EQ(QString::fromUtf8("Pré"), b.Menu[0].nom);
    EXPECT_EQ(2, b.Menu[0].serie);
    EXPECT_EQ(QStringLiteral("Bois"), b.Menu[1].nom);
    EXPECT_EQ(CouleurAnnee(25), b.CouleurLegende);

    // A rebuild reads the files again.
    b.Go(25, QString());
    // Still 4 and not 8: the counter covers the last Go only, and the rebuild did not reuse the
    // earlier reading.
    EXPECT_EQ(4, b.Lectures);
}

TEST_F(Bilans, WhatAHarvestCounts)
{
    // Each case writes its own files through a function, and only the end of the pane is compared,
    // where the totals stand.
    struct Cas {
        const char *nom;
        std::function<void()> donnees;
        QString attendu; // the last lines
    };
    const Cas cas[] = {
        {"the same visit in two compositions counts once",
         [] {
             // The two records are identical, so the result is 10 kg. Adding up the compositions
             // would give 20.
             Ecrit(QStringLiteral("Ruchers/2025/Bois/Actuel"), QStringLiteral("Bois"),
                   {{QStringLiteral("A1"), {Recolte(PackedOf(12, 5, 2025), Kg(10))}}});
             Ecrit(QStringLiteral("Ruchers/2025/Bois/du 1-4 au 20-5"), QStringLiteral("Bois"),
                   {{QStringLiteral("A1"), {Recolte(PackedOf(12, 5, 2025), Kg(10))}}});
         },
         QStringLiteral("   Miel : \t10,00 kg (toutes fleurs:10,00)")},
        {"the newest composition's record of a day is the one kept, even without a harvest",
         [] {
             // A1's current record for 12 May has no honey, and it replaces the archived one of
             // the same day with its 10 kg. Only A2's 1 kg remains; a rule that skipped empty
             // records would give 11.
             Ecrit(QStringLiteral("Ruchers/2025/Bois/Actuel"), QStringLiteral("Bois"),
                   {{QStringLiteral("A2"), {Recolte(PackedOf(12, 5, 2025), Kg(1))}},
                    {QStringLiteral("A1"), {Recolte(PackedOf(12, 5, 2025), 0)}}});
             Ecrit(QStringLiteral("Ruchers/2025/Bois/du 1-4 au 20-5"), QStringLiteral("Bois"),
                   {{QStringLiteral("A1"), {Recolte(PackedOf(12, 5, 2025), Kg(10), kAcacia, 300)}}});
         },
         QStringLiteral("   Miel : \t1,00 kg (toutes fleurs:1,00)")},
        {"25 January and 5 November are two days",
         [] {
             // The kilos differ so that a lost visit can be identified: 1 + 2 = 3 when both days
             // are kept, 1 or 2 when they are taken for one.
             Ecrit(QStringLiteral("Ruchers/2025/Bois/Actuel"), QStringLiteral("Bois"),
                   {{QStringLiteral("A1"), {Recolte(PackedOf(5, 11, 2025), Kg(1))}}});
             Ecrit(QStringLiteral("Ruchers/2025/Bois/du 1-4 au 20-5"), QStringLiteral("Bois"),
                   {{QStringLiteral("A1"), {Recolte(PackedOf(25, 1, 2025), Kg(2))}}});
         },
         QStringLiteral("   Miel : \t3,00 kg (toutes fleurs:3,00)")},
        {"grams are not cut at 65535",
         [] {
             std::vector<Ruche> r;
             // 100 hives of 800 g make 80000 g. A 16-bit sum would wrap to 80000 - 65536 = 14464.
             for (int i = 100; i >= 1; --i)
                 r.push_back({QStringLiteral("R%1").arg(i), {Recolte(PackedOf(12, 5, 2025), 0, 0, 800)}});
             Ecrit(QStringLiteral("Ruchers/2025/Bois/Actuel"), QStringLiteral("Bois"), r);
         },
         QStringLiteral("  Pollen : \t80000 g")},
        {"another year's visits and an empty year",
         [] {
             // The only visit is of 2024 although it lies in the 2025 folder: the date of the
             // visit decides, not the folder. The expected text starts with a line break, so the
             // blank line before the message is checked as well.
             Ecrit(QStringLiteral("Ruchers/2025/Bois/Actuel"), QStringLiteral("Bois"),
                   {{QStringLiteral("A1"), {Recolte(PackedOf(12, 5, 2024), Kg(10))}}});
         },
         QStringLiteral("\nAucune récolte trouvée")},
    };
    for (const Cas &c : cas) {
        // The cases share one temporary folder. Without this, the archive written by one case
        // would still be read in the next, because only files of the same path are overwritten.
        QDir(DossierDonnees + QStringLiteral("Ruchers")).removeRecursively();
        c.donnees();
        b.Go(25, QString());
        const QStringList attendu = c.attendu.split(u'\n');
        // Takes as many lines from the end as the case expects, so the apiary sections above may
        // differ freely.
        EXPECT_EQ(attendu.join(u'\n').toStdString(), b.Lignes.mid(b.Lignes.size() - attendu.size()).join(u'\n').toStdString()) << c.nom;
    }
}

// R1 and R2 in every apiary: each apiary's hives are its own colonies.
void TroisRuchersAuxMemesNoms()
{
    // Haut and Bas get identical hives, visits and amounts, so nothing but the apiary tells them
    // apart. Merging by hive name and day would lose 20 of the 45 kg (20 + 20 + 5).
    for (const char *nom : {"Haut", "Bas"})
        Ecrit(QStringLiteral("Ruchers/2025/%1/Actuel").arg(QLatin1String(nom)), QLatin1String(nom),
              {{QStringLiteral("R2"), {Recolte(PackedOf(15, 6, 2025), Kg(10))}},
               {QStringLiteral("R1"), {Recolte(PackedOf(15, 6, 2025), Kg(10))}}});
    Ecrit(QStringLiteral("Ruchers/2025/Colline/Actuel"), QStringLiteral("Colline"),
          {{QStringLiteral("R9"), {Recolte(PackedOf(15, 6, 2025), Kg(5))}}});
}

TEST_F(Bilans, HivesOfOneNameInSeveralApiariesAreEachCounted)
{
    TroisRuchersAuxMemesNoms();
    b.Go(25, QString());
    // contains on a string list compares whole lines, so the spacing and the trailing blank after
    // the dates are checked too.
    for (const char *l : {"Rucher Bas: 15/6 ", "Rucher Colline: 15/6 ", "Rucher Haut: 15/6 ", "   Miel : \t45,00 kg (toutes fleurs:45,00)"})
        EXPECT_TRUE(b.Lignes.contains(QString::fromUtf8(l))) << l << '\n' << b.Texte().toStdString();
    EXPECT_EQ(4, b.nDiag);
    // Haut was written first but has the last pie: the apiaries come in the order Bas, Colline,
    // Haut after the total at index 0. Its two slices show that its R1 and R2 were not taken for
    // those of Bas.
    EXPECT_EQ(QStringLiteral("Rucher Haut:  (2025) :20kg"), b.Series[3].titre);
    EXPECT_EQ(2u, b.Series[3].points.size());

    // 2025 is the only year on disk, so the synthesis of one year and that of all years must both
    // show these figures.
    for (std::uint8_t q : {qbSyntheseAnnee, qbSyntheseToutes}) {
        b.Go(q, QString());
        const QString page = b.swb->Text();
        EXPECT_TRUE(page.contains(QStringLiteral("Synthèse de la récolte en 2025 pour 3 ruchers sur 3"))) << int(q) << page.toStdString();
        // The '>' and '<' are the ends of the surrounding tags, so the cell must hold exactly this
        // amount.
        EXPECT_TRUE(page.contains(QStringLiteral(">45,00 kg<"))) << int(q);
    }
}

TEST_F(Bilans, AColonyMovedBetweenApiariesCountsItsVisitsOnce)
{
    // One date serves the harvest, the move and the logs, so the order of events cannot be told
    // from the dates alone.
    const std::uint16_t juin15 = PackedOf(15, 6, 2025);
    // R1 harvested at Haut on 15 June, then brought to Bas that day (Bas logs its arrival) and
    // harvested there on 1 July; the visit of 15 June goes with it, marked "déchargée du camion".
    HiverFixture::V arrivee = Recolte(juin15, Kg(10));
    // Added to the copy that Bas holds. Haut's own record of the same harvest, in its archive,
    // lacks this byte, so the two are not byte for byte equal.
    arrivee.db.push_back({24, 6});
    // Bas's file holds R1 with both visits, 10 + 3 = 13 kg, and a log entry 'm' for its arrival.
    // How much of this is booked to Bas depends on what Haut still holds.
    auto bas = [&] {
        Ecrit(QStringLiteral("Ruchers/2025/Bas/Actuel"), QStringLiteral("Bas"),
              {{QStringLiteral("R1"), {arrivee, Recolte(PackedOf(1, 7, 2025), Kg(3))}}}, 17, 0, 0, {},
              ApiaryFile::Journal({juin15}, "m", {QStringLiteral("R1")}));
    };
    // The 'x' entry logs R1's departure. The archive, when written, is the only file of Haut that
    // still holds R1's harvest; R2 is in both compositions and counts once.
    auto haut = [&](bool archive) {
        Ecrit(QStringLiteral("Ruchers/2025/Haut/Actuel"), QStringLiteral("Haut"),
              {{QStringLiteral("R2"), {Recolte(juin15, Kg(10))}}}, 17, 0, 0, {},
              ApiaryFile::Journal({juin15}, "x", {QStringLiteral("R1")}));
        if (archive)
            Ecrit(QStringLiteral("Ruchers/2025/Haut/du 1-4 au 15-6"), QStringLiteral("Haut"),
                  {{QStringLiteral("R2"), {Recolte(juin15, Kg(10))}}, {QStringLiteral("R1"), {Recolte(juin15, Kg(10))}}});
    };
    // Colline's own R1, harvested that day too, is another colony.
    auto colline = [&] {
        Ecrit(QStringLiteral("Ruchers/2025/Colline/Actuel"), QStringLiteral("Colline"),
              {{QStringLiteral("R1"), {Recolte(juin15, Kg(5))}}});
    };
    struct Cas {
        const char *nom;
        bool archive, colline;
        QStringList lignes;
    };
    // The amounts differ between apiaries within a case, so finding a line is enough to tell whose
    // it is.
    const QString bas3 = QStringLiteral("                   Miel: 3 kg (toutes fleurs:3)");
    const QString bas13 = QStringLiteral("                   Miel: 13 kg (toutes fleurs:13)");
    const QString haut10 = QStringLiteral("                   Miel: 10 kg (toutes fleurs:10)");
    const QString haut20 = QStringLiteral("                   Miel: 20 kg (toutes fleurs:20)");
    const QString colline5 = QStringLiteral("                   Miel: 5 kg (toutes fleurs:5)");
    // R1's 10 kg move between Bas and Haut but are counted once. With the archive, Haut has 10 +
    // 10 = 20 and Bas 3; without it, Haut has 10 and Bas 13. Either way the sum is 23, and
    // Colline's 5 kg raise it to 28 without changing the other two.
    const Cas cas[] = {
        {"the harvest stays where it was made", true, false, {bas3, haut20, QStringLiteral("   Miel : \t23,00 kg (toutes fleurs:23,00)")}},
        {"the apiary it left no longer holds it: the visit it brought counts where it is",
         false,
         false,
         {bas13, haut10, QStringLiteral("   Miel : \t23,00 kg (toutes fleurs:23,00)")}},
        {"another R1 harvested that day takes nothing from the colony that moved", false, true,
         {bas13, haut10, colline5, QStringLiteral("   Miel : \t28,00 kg (toutes fleurs:28,00)")}},
        {"nor gives it a second count", true, true, {bas3, haut20, colline5, QStringLiteral("   Miel : \t28,00 kg (toutes fleurs:28,00)")}},
    };
    for (const Cas &c : cas) {
        // The archive of the first case must be gone for the second, which is about its absence.
        QDir(DossierDonnees + QStringLiteral("Ruchers")).removeRecursively();
        bas();
        haut(c.archive);
        if (c.colline)
            colline();
        b.Go(25, QString());
        for (const QString &l : c.lignes)
            EXPECT_TRUE(b.Lignes.contains(l)) << c.nom << '\n' << l.toStdString() << '\n' << b.Texte().toStdString();
    }
}

// Beta's R1 goes by the truck to Alpha, which has an R1 of its own, and is renamed R9 there:
// its harvest of 15 June counts once, at Beta, and Alpha's R1 is another colony.
TEST_F(Bilans, ARenamedNewcomerIsCountedOnce)
{
    // The harvest comes five days before the move, so Alpha's file carries a visit made while the
    // colony was still at Beta.
    const std::uint16_t juin15 = PackedOf(15, 6, 2025), juin20 = PackedOf(20, 6, 2025);
    // In the first case Alpha's resident has the newcomer's old name, the same harvest day and the
    // same 10 kg; only the former name kept in R9's record links it to Beta's R1. In the second
    // the newcomer keeps its name and has no former one.
    struct Cas {
        const char *nom;
        QString resident; // Alpha's own hive harvested 10 kg like Beta's R1
        QString arrivee, anciens; // the newcomer's name in Alpha
    } const cas[] = {
        {"beside a namesake", QStringLiteral("R1"), QStringLiteral("R9"), QStringLiteral("R1")},
        {"without one", QStringLiteral("A1"), QStringLiteral("R1"), QString()},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        QDir(DossierDonnees + QStringLiteral("Ruchers")).removeRecursively();
        // The grey is the default colour, spelled out only because the former names come after it
        // in the initialiser. Alpha's log uses the name the colony has there, R9 in the first
        // case, while Beta's log says R1.
        Ecrit(QStringLiteral("Ruchers/2025/Alpha/Actuel"), QStringLiteral("Alpha"),
              {{c.resident, {Recolte(juin15, Kg(10))}},
               {QStringLiteral("R2"), {Recolte(juin15, Kg(3))}},
               {c.arrivee, {Recolte(juin15, Kg(10))}, 0xC0C0C0, c.anciens}},
              17, 0, 0, {}, ApiaryFile::Journal({juin20}, "m", {c.arrivee}));
        Ecrit(QStringLiteral("Ruchers/2025/Beta/Actuel"), QStringLiteral("Beta"), {{QStringLiteral("B2"), {Recolte(juin15, Kg(1))}}}, 17,
              0, 0, {}, ApiaryFile::Journal({juin20}, "x", {QStringLiteral("R1")}));
        // The archive is where Beta still holds R1's harvest, so it is booked here: 10 + 1 = 11
        // kg, with B2 counted once. Alpha keeps 10 + 3 = 13 kg from its resident and R2. The total
        // is 24; counting the newcomer again would make 34.
        Ecrit(QStringLiteral("Ruchers/2025/Beta/du 1-4 au 20-6"), QStringLiteral("Beta"),
              {{QStringLiteral("R1"), {Recolte(juin15, Kg(10))}}, {QStringLiteral("B2"), {Recolte(juin15, Kg(1))}}});
        b.Go(25, QString());
        for (const QString &l : {QStringLiteral("                   Miel: 13 kg (toutes fleurs:13)"),
                                 QStringLiteral("                   Miel: 11 kg (toutes fleurs:11)"),
                                 QStringLiteral("   Miel : \t24,00 kg (toutes fleurs:24,00)")})
            EXPECT_TRUE(b.Lignes.contains(l)) << l.toStdString() << '\n' << b.Texte().toStdString();
    }
}

// Migratory beekeeping: M1 harvested at Haut on 10 June, brought to Bas on 20 June, harvested
// there on 10 July, back at Haut on 1 August and harvested there on 10 August. Each harvest is
// booked to the apiary that held the colony that day, whatever the history its files carry.
TEST_F(Bilans, AColonyThatComesBackIsBookedWhereItWasOnEachHarvestDay)
{
    const PackedDate juin10 = PackedOf(10, 6, 2025), juin20 = PackedOf(20, 6, 2025), juillet10 = PackedOf(10, 7, 2025),
                     aout1 = PackedOf(1, 8, 2025), aout10 = PackedOf(10, 8, 2025);
    // h1 and h2 were made at Haut, b1 at Bas. The expected sums are 8 + 2 + 10 = 20 kg for Haut,
    // with R2, and 4 + 5 = 9 kg for Bas, with its own R1.
    const HiverFixture::V h1 = Recolte(juin10, Kg(8)), b1 = Recolte(juillet10, Kg(4)), h2 = Recolte(aout10, Kg(2));
    // Haut's file carries the colony's full history, b1 included. Booking by file would give Haut
    // 24 kg. The log's dates, letters and names run in parallel, newest first: 'm' arrived on 1
    // August, 'x' left on 20 June.
    Ecrit(QStringLiteral("Ruchers/2025/Haut/Actuel"), QStringLiteral("Haut"),
          {{QStringLiteral("M1"), {h1, b1, h2}}, {QStringLiteral("R2"), {Recolte(PackedOf(15, 6, 2025), Kg(10))}}}, 17, 0, 0, {},
          ApiaryFile::Journal({aout1, juin20}, "mx", {QStringLiteral("M1"), QStringLiteral("M1")}));
    Ecrit(QStringLiteral("Ruchers/2025/Haut/du 1-4 au 20-6"), QStringLiteral("Haut"),
          {{QStringLiteral("M1"), {h1}}, {QStringLiteral("R2"), {Recolte(PackedOf(15, 6, 2025), Kg(10))}}});
    // Bas's own R1 is harvested on the day M1 is too.
    Ecrit(QStringLiteral("Ruchers/2025/Bas/Actuel"), QStringLiteral("Bas"), {{QStringLiteral("R1"), {Recolte(juillet10, Kg(5))}}}, 17,
          0, 0, {}, ApiaryFile::Journal({aout1, juin20}, "xm", {QStringLiteral("M1"), QStringLiteral("M1")}));
    // This archive holds h1, made before the colony reached Bas, so its 8 kg must not be booked
    // here. Its own log has only the arrival, since it covers the stay up to 1 August.
    Ecrit(QStringLiteral("Ruchers/2025/Bas/du 20-6 au 1-8"), QStringLiteral("Bas"),
          {{QStringLiteral("M1"), {h1, b1}}, {QStringLiteral("R1"), {Recolte(juillet10, Kg(5))}}}, 17, 0, 0, {},
          ApiaryFile::Journal({juin20}, "m", {QStringLiteral("M1")}));
    b.Go(25, QString());
    QStringList titres;
    for (const TSerie &s : b.Series)
        titres << s.titre;
    for (const char *t : {"Rucher Haut:  (2025) :20kg", "Rucher Bas:  (2025) :9kg"})
        EXPECT_TRUE(titres.contains(QString::fromUtf8(t))) << t << '\n' << titres.join(u'\n').toStdString();
    EXPECT_TRUE(b.Lignes.contains(QStringLiteral("   Miel : \t29,00 kg (toutes fleurs:29,00)"))) << b.Texte().toStdString();
    // The synthesis has to book the visits as the year's balance does.
    b.Go(qbSyntheseAnnee, QString());
    const QString page = b.swb->Text();
    const qsizetype haut = page.indexOf(QStringLiteral(">Haut<")), bas = page.indexOf(QStringLiteral(">Bas<"));
    // indexOf gives -1 when the name is absent, and a search from -1 would start at the last
    // character, so the test stops here first.
    ASSERT_GE(haut, 0);
    ASSERT_GE(bas, 0);
    // Proves that the first amount after the name is the expected one. In ">20 kg<" the part "
    // kg<" starts 3 characters after the '>', so both searches must meet in the same cell. For ">9
    // kg<" the distance is 2.
    EXPECT_EQ(page.indexOf(QStringLiteral(">20 kg<"), haut), page.indexOf(QStringLiteral(" kg<"), haut) - 3) << page.toStdString();
    EXPECT_EQ(page.indexOf(QStringLiteral(">9 kg<"), bas), page.indexOf(QStringLiteral(" kg<"), bas) - 2) << page.toStdString();
}

TEST_F(Bilans, OneHoneyKindShowsTheFirstApiarysPieFirst)
{
    Ecrit(QStringLiteral("Ruchers/2025/Bois/Actuel"), QStringLiteral("Bois"),
          {{QStringLiteral("A1"), {Recolte(PackedOf(12, 5, 2025), Kg(10), kAcacia)}}});
    Ecrit(QStringLiteral("Ruchers/2025/Haut/Actuel"), QStringLiteral("Haut"),
          {{QStringLiteral("H1"), {Recolte(PackedOf(12, 6, 2025), Kg(4), kAcacia)}}});
    b.Go(25, QString());
    // With a single honey kind the operation's pie would be one full slice, so the first pie shown
    // is that of the first apiary. The total is still built at index 0; with two kinds, nDiag0 is
    // 0.
    EXPECT_EQ(1, b.nDiag0);
    EXPECT_EQ(QStringLiteral("Rucher Bois:  (2025) :10kg"), b.Series[b.nDiag0].titre);
    EXPECT_EQ(QStringLiteral("Miel total en 2025 (14kg)"), b.Series[0].titre);
}

TEST_F(Bilans, AYearBalanceReadsItsOwnYear)
{
    Ecrit(QStringLiteral("Ruchers/2024/Bois/Actuel"), QStringLiteral("Bois"),
          {{QStringLiteral("A1"), {Recolte(PackedOf(12, 5, 2024), Kg(7))}}});
    Ecrit(QStringLiteral("Ruchers/2025/Bois/Actuel"), QStringLiteral("Bois"),
          {{QStringLiteral("A1"), {Recolte(PackedOf(12, 5, 2025), Kg(9))}}});
    // The two years have different amounts, 7 and 9 kg. With the current date in 2025, a balance
    // that ignored its argument would find the 9.
    b.Go(24, QString());
    EXPECT_TRUE(b.Lignes.contains(QStringLiteral("   Miel : \t7,00 kg (toutes fleurs:7,00)"))) << b.Texte().toStdString();
}

TEST_F(Bilans, TheSynthesisStartsAtTheFirstYearOfAnUnbrokenRun)
{
    // Empty year folders are enough: FirstYear goes by their presence, not by their contents.
    for (int an = 2016; an <= 2025; ++an)
        QDir().mkpath(DossierDonnees + QStringLiteral("Ruchers/%1").arg(an));
    EXPECT_EQ(16, FirstYear());
    // rmdir removes only an empty folder, which holds here. The gap at 2023 cuts the run that
    // reaches back from 2025, leaving 2024 as its first year although 2016 to 2022 still exist.
    QDir().rmdir(DossierDonnees + QStringLiteral("Ruchers/2023"));
    EXPECT_EQ(24, FirstYear());
}

TEST_F(Bilans, TheSynthesisTitleCountsTheApiariesWithAHarvest)
{
    Ecrit(QStringLiteral("Ruchers/2025/Bois/Actuel"), QStringLiteral("Bois"),
          {{QStringLiteral("A1"), {Recolte(PackedOf(12, 5, 2025), Kg(10), kAcacia, 200)}}});
    // The second apiary has nothing: the count written is the year's, not the first apiary's.
    Ecrit(QStringLiteral("Ruchers/2025/Haut/Actuel"), QStringLiteral("Haut"), {{QStringLiteral("H1"), {}}});
    Ecrit(QStringLiteral("Ruchers/2025/Lande/Actuel"), QStringLiteral("Lande"),
          {{QStringLiteral("L1"), {Recolte(PackedOf(2, 6, 2025), Kg(3))}}});
    int pages = 0;
    // Called after each year of the synthesis. True asks for the next year, false stops the build.
    b.ApresAnnee = [&pages](const TslHtml &) {
        ++pages;
        return true;
    };
    ASSERT_EQ(TBilans::TOuverture::Synthese, b.Go(qbSyntheseAnnee, QString()));
    const QString page = b.swb->Text();
    EXPECT_TRUE(page.contains(QStringLiteral("Synthèse de la récolte en 2025 pour 2 ruchers sur 3"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral(">Lande<"))) << page.toStdString();
    // A hive's honey with up to two decimals, the totals with two.
    EXPECT_TRUE(page.contains(QStringLiteral(">10 kg<"))) << page.toStdString();
    // Searching from the totals row on keeps an amount in a hive or apiary row from passing for
    // the total of 10 + 3 = 13 kg.
    const qsizetype totaux = page.indexOf(QStringLiteral(">Totaux<"));
    ASSERT_GE(totaux, 0);
    EXPECT_TRUE(page.mid(totaux).contains(QStringLiteral(">13,00 kg<"))) << page.mid(totaux).toStdString();
    EXPECT_EQ(QStringLiteral("Synthèse récolte en 2025"), b.Caption);
    EXPECT_EQ(1, pages);
    EXPECT_EQ(1, hote.notes.size());
}

TEST_F(Bilans, TheTenYearSynthesisStopsWhenItsWindowCloses)
{
    // One composition a year, with the two-digit year as its kilos, from 16 kg in 2016 to 25 kg in
    // 2025.
    for (int an = 2016; an <= 2025; ++an)
        Ecrit(QStringLiteral("Ruchers/%1/Bois/Actuel").arg(an), QStringLiteral("Bois"),
              {{QStringLiteral("A1"), {Recolte(PackedOf(12, 5, an), Kg(an - 2000))}}});
    QStringList annees;
    b.ApresAnnee = [&annees](const TslHtml &w) {
        const QString page = w.Text();
        // "récolte en " is 11 characters long, so the four taken after it are the year, such as
        // 2025. The last occurrence is used so that the latest title in the page is read.
        annees << page.mid(page.lastIndexOf(QStringLiteral("récolte en 20")) + 11, 4);
        return annees.size() < 10;
    };
    b.Go(qbSyntheseToutes, QString());
    EXPECT_EQ(QStringLiteral("Synthèse récoltes depuis 2016"), b.Caption);
    EXPECT_EQ(10, annees.size());
    // The years are built from the newest back to the oldest.
    EXPECT_EQ(QStringLiteral("2025"), annees.first());
    EXPECT_EQ(QStringLiteral("2016"), annees.last());
    EXPECT_EQ(10, b.Lectures);
    // The save question is put once for the whole synthesis, not once a year.
    EXPECT_EQ(1, hote.notes.size());

    annees.clear();
    // The third call returns false, as a closed window would: no fourth year is built and
    // Interrompu is set.
    b.ApresAnnee = [&annees](const TslHtml &) {
        annees << QString();
        return annees.size() < 3;
    };
    b.Go(qbSyntheseToutes, QString());
    EXPECT_EQ(3, annees.size());
    EXPECT_TRUE(b.Interrompu);
}

TEST_F(Bilans, CancellingTheSaveCheckBuildsNothing)
{
    hote.reponse = false;
    EXPECT_EQ(TBilans::TOuverture::Annule, b.Go(25, QString()));
    EXPECT_EQ(TBilans::TOuverture::Annule, b.Go(qbSyntheseToutes, QString()));
    // The question comes before the reading, so a refusal costs no file access.
    EXPECT_EQ(0, b.Lectures);
}

// ---- the balances of the operation

TEST_F(Bilans, TheListOfApiariesNamesThoseOfAnOlderVersion)
{
    // Version 16 puts Bois in the closing list of apiaries saved with an older version. The last
    // argument is the date printed as its last modification.
    Ecrit(QStringLiteral("Ruchers/2025/Bois/Actuel"), QStringLiteral("Bois"), {{QStringLiteral("A1"), {}}}, 16, 0,
          PackedOf(1, 6, 2025));
    // A folder without an Actuel file: Pré is neither listed nor numbered in the expected text.
    QDir().mkpath(CheminRucher(QString::fromUtf8("Pré")));
    // Two bytes do not make an apiary file. Casse still gets its number and a line saying it is
    // unreadable, and it is left out of the count of older versions.
    EcritTexte(CheminRucher(QStringLiteral("Casse")) + QStringLiteral("Actuel"), QByteArray("\x11\x07", 2));
    b.Go(qbRuchers, QString());
    const QStringList attendu = {
        QStringLiteral("\tListe des ruchers de \"Miellerie du Val\" au  15/12/2025 "),
        QString(),
        QStringLiteral("  01. Rucher  \"Bois\"") + QString(6, u' ')
            + QString::fromUtf8("\t( dernière modification le 1/6/2025 )"),
        QString::fromUtf8("  02. Rucher  \"Casse\" : fichier illisible. (Pour le supprimer: menu Outils/Avancés/supprimer rucher)"),
        QString::fromUtf8("1 rucher a été sauvegardé avec une ancienne version de Melvado :"),
        QStringLiteral("\"Bois\""),
        QString::fromUtf8("(Pour mettre à jour un rucher, le charger puis le sauvegarder)"),
    };
    EXPECT_EQ(attendu.join(u'\n').toStdString(), b.Lignes.join(u'\n').toStdString());
    EXPECT_EQ(QStringLiteral("Bilan des ruchers de \"Miellerie du Val\""), b.Caption);
}

TEST_F(Bilans, QueensShowTheirPedigrees)
{
    // Fills the queen's slots directly; slot 1 is not set. The records go through Ecrit's brutes
    // argument, which gives them an empty set of visits.
    auto reine = [](const char *nom, int naissance, int numero, int etat, int race, const char *attrib) {
        ApiaryFile::Ruche h;
        h.nom = QString::fromUtf8(nom);
        h.reine[0] = std::uint16_t(naissance);
        h.reine[2] = std::uint16_t(numero);
        h.reine[3] = std::uint16_t(etat);
        h.reine[4] = std::uint16_t(race);
        h.attribRn = QString::fromUtf8(attrib);
        return h;
    };
    // Each hive shows one rule. R4 has no number, so its pedigree ends with the year: N23. R3 has
    // number 7 after the year 24, giving B247, and the line break in its remark becomes a space.
    // R2 has no birth date, hence dashes and no pedigree. In R1 the text after the backquote is
    // taken as the pedigree, and only "Vive" remains as the remark.
    Ecrit(QStringLiteral("Ruchers/2025/Bois/Actuel"), QStringLiteral("Bois"), {}, 17, 0, 0,
          {reine("R4", PackedOf(3, 4, 2023), 0, 0, 11, ""), reine("R3", PackedOf(20, 5, 2024), 7, 10, 1, "Douce\r\ncalme"),
           reine("R2", 0, 0, 5, 1, ""), reine("R1", PackedOf(1, 6, 2022), 3, 1, 0, "Vive`AB12")});
    b.Go(qbReines, QString());
    const QStringList attendu = {
        QStringLiteral("\tReines de \"Miellerie du Val\" au  15/12/2025 "),
        QString(),
        QStringLiteral("      Colonie\t   \"Pedigree\"\t               Date de naissance (Commentaires)"),
        QString(),
        QStringLiteral(", Rucher \"Bois\" "),
        QStringLiteral("\tR4 \t\"N23\"\t03/04/2023"),
        QStringLiteral("\tR3 \t\"B247\"\t20/05/2024 (Douce calme)"),
        QStringLiteral("\tR2 \t \t----------------"),
        QStringLiteral("\tR1 \t\"AB12\"\t01/06/2022 (Vive)"),
    };
    EXPECT_EQ(attendu.join(u'\n').toStdString(), b.Lignes.join(u'\n').toStdString());
    EXPECT_TRUE(b.Tabulations);
}

TEST_F(Bilans, SupersOnHivesAndInTheWorkshop)
{
    ApiaryFile::Ruche nue;
    nue.nom = QStringLiteral("A1");
    Ecrit(QStringLiteral("Ruchers/2025/Bois/Actuel"), QStringLiteral("Bois"), {}, 17, 0, 0, {nue});
    // Three supers lie in two piles, but the hive has none. The balance still ends with the line
    // saying that none was found.
    PilesDeHausses = QStringList{QStringLiteral("H1,H2"), QStringLiteral("H3")};
    b.Go(qbHausses, QString());
    EXPECT_EQ(QStringLiteral("  Aucune hausse n'a été trouvée.."), b.Lignes.last());
    // PilesDeHausses is a global that SetUp does not reset, so it is emptied for the tests that
    // follow.
    PilesDeHausses.clear();
}

TEST_F(Bilans, TheDistributionListsTheKindsAndFeedsThePies)
{
    ApiaryFile::Ruche r1, r2, n1;
    r1.nom = QStringLiteral("R1");
    r2.nom = QStringLiteral("R2");
    n1.nom = QStringLiteral("N1");
    // This type makes the colony a nucleus; r1 and r2 keep the default and count as hives.
    n1.typ = 'N';
    Ecrit(QStringLiteral("Ruchers/2025/Bois/Actuel"), QStringLiteral("Bois"), {}, 17, 0, 0, {r2, r1, n1});
    b.Go(qbRepartition, QString());
    // The lines are joined with '£' so that one search can check several consecutive lines and
    // where they break.
    const QString texte = b.Lignes.join(QChar(0xA3));
    EXPECT_TRUE(texte.contains(QString::fromUtf8("Rucher Bois: 3 colonies£  2 ruches {R2,R1}£  1 nucleus {N1}"))) << texte.toStdString();
    EXPECT_TRUE(texte.endsWith(QString::fromUtf8(":Bilan total:£   2 ruches£   1 nucleus"))) << texte.toStdString();
    EXPECT_EQ(QStringLiteral("3 colonies"), b.Series[0].titre);
    ASSERT_EQ(2u, b.Series[0].points.size());
    EXPECT_EQ(0x008000u, b.Series[0].points[0].couleur);
    EXPECT_EQ(0x0000FFu, b.Series[0].points[1].couleur);
    // The label's 1 is the number of nuclei at Bois, which has two hives and three colonies in
    // all.
    ASSERT_EQ(1u, b.Series[4].points.size());
    EXPECT_EQ(QStringLiteral("Bois (1)"), b.Series[4].points[0].label);
}

TEST_F(Bilans, TheSupersHistoryMatchesWholeSuperNames)
{
    ApiaryFile::Ruche h;
    h.nom = QStringLiteral("A1");
    // The history is a text of entries made of a date, a sign and the super's name.
    h.hausses = QStringLiteral("12/5/2025+H12");
    Ecrit(QStringLiteral("Ruchers/2025/Bois/Actuel"), QStringLiteral("Bois"), {}, 17, 0, 0, {h});
    // H1 is the beginning of H12, so a plain text search would report H12's entry here.
    b.Go(qbRechercheHausse, QStringLiteral("H1"));
    EXPECT_EQ(QStringLiteral("Recherche hausse H1"), b.Caption);
    EXPECT_EQ(QStringLiteral("  Aucune date de pose ou retrait n'a été trouvée.."), b.Lignes.last());
    // The same data searched by the full name, which shows that the empty result above is not due
    // to an unread history.
    b.Go(qbRechercheHausse, QStringLiteral("H12"));
    EXPECT_TRUE(b.Lignes.contains(QStringLiteral("---------------- Rucher \"Bois\" ----------------"))) << b.Texte().toStdString();
    EXPECT_TRUE(b.Texte().contains(QStringLiteral("H12"))) << b.Texte().toStdString();
}

TEST(Materiel, ResetKeepsItemsAndRemarks)
{
    // The quantity becomes 0 and sits between tabs, even where it was written with blanks: "Toits
    // 7 en bois" gives three columns. A digit that belongs to the name stays, so " H2 4" becomes "
    // H2" with 0. Lines without a number for quantity, such as "beaucoup" or an empty one, are
    // left as they are.
    struct Cas {
        const char *avant;
        const char *apres;
    } cas[] = {
        {"Hausse 10 cadres\t12\tdont 2 neuves", "Hausse 10 cadres\t0\tdont 2 neuves"},
        {"Toits 7 en bois", "Toits\t0\ten bois"},
        {"Grilles\t0\tà revoir", "Grilles\t0\tà revoir"},
        {"Nourrisseurs\tbeaucoup", "Nourrisseurs\tbeaucoup"},
        {"Hausses", "Hausses"},
        {" H1\t3", " H1\t0"},
        {" H2 4", " H2\t0"},
        {"", ""},
    };
    // The first two lines are a heading and are kept, even "12\t3", which would otherwise be
    // reset. The expected list starts as a copy of them for this reason.
    QStringList avant{QStringLiteral("Matériel\tNombre"), QStringLiteral("12\t3")};
    QStringList apres = avant;
    for (const Cas &c : cas) {
        avant << QString::fromUtf8(c.avant);
        apres << QString::fromUtf8(c.apres);
    }
    EXPECT_TRUE(InitialiseMateriel(avant));
    EXPECT_EQ(apres.join(u'\n').toStdString(), avant.join(u'\n').toStdString());
    // With only the two heading lines there is nothing to reset: the function returns false and
    // leaves "Ruches\t3" alone.
    QStringList deux{QStringLiteral("Matériel\tNombre"), QStringLiteral("Ruches\t3")};
    EXPECT_FALSE(InitialiseMateriel(deux));
    EXPECT_EQ(QStringLiteral("Ruches\t3"), deux[1]);
}

TEST_F(Bilans, TheEquipmentListSavedUnchangedKeepsItsBytes)
{
    // Accents in Windows-1252 and CRLF line ends: saving has to restore both from the pane's text
    // to give the same bytes.
    const QByteArray octets = Ansi(QString::fromUtf8("Matériel\tNombre\tRemarques\r\nListe au 1/12\r\nRuches\t12\tdont 2 à réparer\r\n"
                                                     "Hausses\r\n H1\t3\r\n"));
    const QString nf = DossierDonnees + QStringLiteral("Atelier/Materiel.txt");
    EcritTexte(nf, octets);
    ASSERT_EQ(TBilans::TOuverture::Pane, b.Go(qbMateriel, QString()));
    EXPECT_EQ(QStringLiteral("Matériels"), b.Caption);
    EXPECT_TRUE(b.SaveActif);
    EXPECT_FALSE(b.Modified);
    EXPECT_EQ(QString::fromUtf8("Ruches\t12\tdont 2 à réparer"), b.Lignes[2]);
    // Saves the text just as the pane gives it back, with no edit between.
    ASSERT_TRUE(b.SauveMateriel(b.Texte()));
    EXPECT_EQ(octets, Lit(nf));

    // Reset zeroes the quantities in the pane and marks it as modified. "Liste au 1/12" is the
    // second line, so its figures are not taken for a quantity.
    b.Go(qbMateriel, QStringLiteral("Reset"));
    EXPECT_TRUE(b.Modified);
    EXPECT_EQ(QString::fromUtf8("Ruches\t0\tdont 2 à réparer"), b.Lignes[2]);
    EXPECT_EQ(QStringLiteral(" H1\t0"), b.Lignes[4]);

    QFile::remove(nf);
    // The answer is set before Go, because the missing file opens a message box during that call.
    TestBoxes::Answer(mrOk);
    EXPECT_EQ(TBilans::TOuverture::SansFichier, b.Go(qbMateriel, QString()));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.contains(QStringLiteral("Materiel.txt")));
}

TEST_F(Bilans, TheEquipmentListIsNotWrittenWhileReadOnly)
{
    const QString nf = DossierDonnees + QStringLiteral("Atelier/Materiel.txt");
    EcritTexte(nf, QByteArray("Matériel\tNombre\r\nRuches\t12\r\n"));
    ASSERT_EQ(TBilans::TOuverture::Pane, b.Go(qbMateriel, QString()));
    // Set only after the list is open, so the refusal comes from the save and not from the
    // opening.
    statut.lectureSeule = true;
    // The text differs from the file, 13 against 12, so a write that slipped through would show in
    // the bytes compared below.
    EXPECT_FALSE(b.SauveMateriel(QStringLiteral("Matériel\tNombre\r\nRuches\t13\r\n")));
    EXPECT_EQ(1, statut.refusEcriture);
    EXPECT_EQ(QByteArray("Matériel\tNombre\r\nRuches\t12\r\n"), Lit(nf));
}

} // namespace
} // namespace BilansFixture
