// Storing a visit through the model and what it does to the hive, the apiary and the files.
#include "DossierDonneesTemp.h"
#include "TestEdition.h"
#include "FakeVisitHotes.h"
#include "TestCourant.h"
#include "TestBoxes.h"
#include "TestDialogs.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uDicoVisite.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uVisitModele.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Two days ten days apart, both in the 2024 season; kJour2 is also the day SetUp fixes as today.
// Written out, "15/6/2024" contains "5/6/2024", which lets the tests catch a search that takes one
// date for the other.
const std::uint16_t kJour = PackedOf(5, 6, 2024);
const std::uint16_t kJour2 = PackedOf(15, 6, 2024);

// Runs a TVisitModel against fake windows, a temporary data folder and one apiary. A test opens a
// visit with Go ('e' for a new one, 'm' for a stored one), fills modele.Saisie, calls store, then
// looks at the hive, the apiary's dates, the honey log or what the fakes recorded. The model is
// declared last, so the fakes are built before it and destroyed after it.
struct Modele : testing::Test {
    DossierDonneesTemp dossier;
    TOBox box;
    FakeEspaceVisite espace;
    FakeFormesVisite formes;
    TVisitModel modele{espace, formes};

    // A hive with these supers and excluders (nibble pairs, the previous ones alike), and an empty input.
    void HaussesEtGrilles(TFigure &f, int hausses, int grilles)
    {
        // The low nibble holds the current count and the high nibble the previous one. CopyToOld
        // brings the previous count level with the current, so 0x02 becomes 0x22 before the test
        // acts. A fresh input clears what an earlier case typed.
        f.NomR = QStringLiteral("X");
        f.PropRuche[ppHausses] = static_cast<std::uint8_t>(hausses);
        f.PropRuche[ppGrilles] = static_cast<std::uint8_t>(grilles);
        f.CopyToOld(ppHausses);
        f.CopyToOld(ppGrilles);
        modele.Saisie = TVisitInput();
    }

    void SetUp() override
    {
        FixToday(15, 6, 2024);
        // The current date and today are program-wide values, set again for each test. The
        // apiary's name matters as well: it appears in the honey log lines and in the path of the
        // saved file.
        DateCourante = kJour2;
        box.Nom = QStringLiteral("Bois");
    }

    TFigure *ruche(const QString &nom)
    {
        TFigure *f = box.NouvelleFigure();
        f->NomR = nom;
        f->cTyp = 'R';
        box.Ruches.PlaceEnOrdre(f);
        return f;
    }

    // A stored visit with one observation (the population), as an earlier store left it.
    static void visite(TFigure &f, std::uint16_t d)
    {
        // Goes straight into the hive's list, past the model: box.DatesVisit is not told, so a
        // test that checks the apiary's dates has to enter them itself.
        TVisite v;
        v.Clear(true);
        v.VisData.dw[0] = d;
        v.VisData.db[25] = 3;
        f.Visits.PlaceEnOrdre(v);
    }

    QByteArray histoMiel() const
    {
        // Returns the raw bytes, since the log is compared in its 8-bit coding. A missing file and
        // an empty one both give an empty array, so a test that cares about the difference must
        // look at the folder.
        QFile f(DossierDonnees + QStringLiteral("Ruchers/2024/histoMiel.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void recolte(TFigure &f, char mode, std::uint16_t d, const QString &kg, int sorte)
    {
        // A failed ASSERT in here leaves this helper and not the calling test, which goes on with
        // its next line. sorte is the index of the honey kind: 0, 4 and 6 give "toutes fleurs",
        // "acacia" and "bruyère" in the log.
        ASSERT_TRUE(modele.Go(mode, box, f, d));
        modele.Saisie.RecMiel = kg;
        modele.Saisie.Miels = sorte;
        ASSERT_EQ(TEnreg::Enregistree, modele.store());
    }
};

TEST_F(Modele, BodiesAddedAndTheSameVisitSavedUnchanged)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    ASSERT_EQ(0x01, r1->PropRuche[ppCorps]);
    ASSERT_TRUE(modele.Go('e', box, *r1, kJour));
    modele.Saisie.Corps = 1; // "2 corps ajoutés"
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    // From one body, two added make three: the previous count 1 goes to the high nibble and 3 to
    // the low one, giving 0x13. The visit keeps the choice itself as 0x81, the index 1 with the
    // top bit set.
    EXPECT_EQ(0x13, r1->PropRuche[ppCorps]);
    EXPECT_EQ(1, r1->Visits.Count());
    EXPECT_EQ(0x81, r1->Visits.Items[0].db[15]);
    EXPECT_TRUE(box.Modified());
    EXPECT_EQ(0, Pas({&box})); // a stored visit takes no snapshot

    ASSERT_TRUE(modele.Go('m', box, *r1, kJour));
    EXPECT_EQ(1, modele.Saisie.Corps);
    // Saving what was just reopened must not add the two bodies again; the hive stays at 0x13.
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    EXPECT_EQ(0x13, r1->PropRuche[ppCorps]);
    EXPECT_EQ(1, r1->Visits.Count());
}

TEST_F(Modele, CountsOfSupersAndExcluders)
{
    struct Cas {
        const char *nom;
        int hausses, grilles; // nibble pairs before the visit (current = previous)
        int hausse, gar;
        int haussesApres, grillesApres;
        bool ok;
    };
    // In the inputs -1 means nothing chosen. Three supers added to one give 0x14; a replacement
    // leaves the count at 2 with both nibbles alike, 0x22. In the last case a super is taken from
    // a hive without one: the call returns false and the excluder is not removed either, so the
    // counts stay as they were.
    const Cas cas[] = {
        {"all excluders removed", 0x00, 0x02, -1, 3, 0x00, 0x20, true},
        {"one replaced with one excluder added", 0x02, 0x00, 8, 1, 0x22, 0x01, true},
        {"three supers added", 0x01, 0x00, 7, -1, 0x14, 0x00, true},
        {"removing from none changes none", 0x00, 0x01, 1, 2, 0x00, 0x11, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        TFigure f;
        HaussesEtGrilles(f, c.hausses, c.grilles);
        modele.Saisie.Hausse = c.hausse;
        modele.Saisie.GAR = c.gar;
        EXPECT_EQ(c.ok, modele.ActProps(f, false));
        EXPECT_EQ(c.haussesApres, f.PropRuche[ppHausses]);
        EXPECT_EQ(c.grillesApres, f.PropRuche[ppGrilles]);
    }
}

TEST_F(Modele, TheBeforeAndAfterLabelsShowBothCounts)
{
    struct Cas {
        const char *nom;
        int hausses, grilles; // nibble pairs before the visit (current = previous)
        int hausse, haus, gar;
        const char *haussesAv, *haussesAp, *garAv, *garAp;
    };
    const Cas cas[] = {
        {"all half supers and all excluders removed", 0x03, 0x02, 5, 1, 3, "3", "0", "2", "0"},
        {"all supers removed", 0x02, 0x00, 5, 0, -1, "2", "0", "0", "0"},
        {"one super added, one excluder removed", 0x01, 0x01, 0, 0, 2, "1", "2", "1", "0"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        TFigure f;
        HaussesEtGrilles(f, c.hausses, c.grilles);
        modele.Saisie.Hausse = c.hausse;
        modele.Saisie.Haus = c.haus;
        modele.Saisie.GAR = c.gar;
        TAvantApres l;
        // With the second argument true and a label record passed, the same computation fills the
        // before and after texts the form shows. The counts come out as plain digits, and half
        // supers (Haus 1) are counted like full ones.
        EXPECT_TRUE(modele.ActProps(f, true, &l));
        EXPECT_EQ(QString::fromLatin1(c.haussesAv), l.HaussesAv);
        EXPECT_EQ(QString::fromLatin1(c.haussesAp), l.HaussesAp);
        EXPECT_EQ(QString::fromLatin1(c.garAv), l.GarAv);
        EXPECT_EQ(QString::fromLatin1(c.garAp), l.GarAp);
    }
}

TEST_F(Modele, AnEmptyVisitIsNotStoredAndLeavesTheDates)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    ASSERT_TRUE(modele.Go('e', box, *r1, kJour));
    // Nothing was entered, so the store gives up before it touches the hive, the list of visited
    // days or the modified flag. The opening remains usable: the same visit is stored below once a
    // population is entered.
    EXPECT_EQ(TEnreg::Vide, modele.store());
    EXPECT_EQ((QStringList{QString(), QStringLiteral("Visite de R1, vide, non enregistrée.")}), modele.Message());
    EXPECT_EQ(0, r1->Visits.Count());
    EXPECT_TRUE(box.DatesVisit.Items.empty());
    EXPECT_FALSE(box.Modified());

    modele.Saisie.Popu = 3;
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    EXPECT_EQ(std::vector<std::uint16_t>{kJour}, box.DatesVisit.Items);
    EXPECT_EQ((QStringList{QString(), QStringLiteral("Visite de R1 enregistrée.")}), modele.Message());
}

TEST_F(Modele, AVisitMovedToAnotherDateTakesItsDateAlong)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    TFigure *r2 = ruche(QStringLiteral("R2"));
    // visite leaves the apiary's day list alone, so the two days are entered by hand to match the
    // three visits.
    visite(*r1, kJour);
    visite(*r1, PackedOf(1, 6, 2024));
    visite(*r2, PackedOf(1, 6, 2024));
    box.DatesVisit.PlaceEnOrdre(kJour);
    box.DatesVisit.PlaceEnOrdre(PackedOf(1, 6, 2024));
    ASSERT_TRUE(modele.Go('m', box, *r1, kJour));
    // R1 was the one hive visited on 5/6, so that day leaves the apiary's list and 15/6 enters it.
    // The hive's visits stay in date order, which puts the moved one at index 1.
    modele.Saisie.Date = kJour2;
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    EXPECT_EQ((std::vector<std::uint16_t>{PackedOf(1, 6, 2024), kJour2}), box.DatesVisit.Items);
    ASSERT_EQ(2, r1->Visits.Count());
    EXPECT_EQ(kJour2, r1->Visits.Items[1].dw[0]);
    // A day another hive was visited stays.
    ASSERT_TRUE(modele.Go('m', box, *r1, PackedOf(1, 6, 2024)));
    modele.Saisie.Date = PackedOf(2, 6, 2024);
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    EXPECT_EQ((std::vector<std::uint16_t>{PackedOf(1, 6, 2024), PackedOf(2, 6, 2024), kJour2}), box.DatesVisit.Items);
}

TEST_F(Modele, ATooLongTextIsRefusedWithAMessage)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    ASSERT_TRUE(modele.Go('e', box, *r1, kJour));
    // The flag tells whether the remark field still holds its sample text. It must be false for
    // the remark to count as typed, or the 600 characters would not come into play.
    modele.Saisie.RemarqueExemple = false;
    modele.Saisie.Remarque = QString(600, u'x');
    TestBoxes::Answer(mrOk);
    EXPECT_EQ(TEnreg::TropLongue, modele.store());
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(ibAvertissement, TestBoxes::Shown()[0].genre);
    EXPECT_EQ(0, r1->Visits.Count());
}

TEST_F(Modele, HoneyLogLinesFollowTheStoredVisits)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    TFigure *r12 = ruche(QStringLiteral("R12"));
    // Two traps for the later edit: "R1" begins "R12", and the line of 15/6 contains the whole key
    // "5/6/2024 R1 (Bois)". A plain substring search would hit the wrong line.
    recolte(*r1, 'e', kJour, QStringLiteral("12,5"), 6);
    recolte(*r12, 'e', kJour, QStringLiteral("3"), 0);
    recolte(*r1, 'e', kJour2, QStringLiteral("8"), 4);
    EXPECT_EQ(QByteArray("\tHistorique des retraits de miel\r\n\r\n"
                         "5/6/2024 R1 (Bois): 12,5 kg bruy\xE8re\r\n"
                         "5/6/2024 R12 (Bois): 3 kg toutes fleurs\r\n"
                         "15/6/2024 R1 (Bois): 8 kg acacia\r\n"),
              histoMiel());
    // The line of 5/6 R1 changes, never the lines that merely contain its key.
    recolte(*r1, 'm', kJour, QStringLiteral("10"), 6);
    EXPECT_EQ(QByteArray("\tHistorique des retraits de miel\r\n\r\n"
                         "5/6/2024 R1 (Bois): 10 kg bruy\xE8re\r\n"
                         "5/6/2024 R12 (Bois): 3 kg toutes fleurs\r\n"
                         "15/6/2024 R1 (Bois): 8 kg acacia\r\n"),
              histoMiel());
    // A harvest taken out of its visit leaves the log.
    ASSERT_TRUE(modele.Go('m', box, *r12, kJour));
    modele.Saisie.RecMiel.clear();
    // The population keeps the visit from being empty once its honey is cleared; an empty visit
    // would not be stored and its log line would stay.
    modele.Saisie.Popu = 2;
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    EXPECT_EQ(QByteArray("\tHistorique des retraits de miel\r\n\r\n"
                         "5/6/2024 R1 (Bois): 10 kg bruy\xE8re\r\n"
                         "15/6/2024 R1 (Bois): 8 kg acacia\r\n"),
              histoMiel());
}

TEST_F(Modele, EachColonyKeepsItsOwnHoneyLogLine)
{
    // A line of an older log, which names no apiary, is shown and never taken for another's.
    QDir().mkpath(DossierDonnees + QStringLiteral("Ruchers/2024"));
    {
        // The inner block closes the file, which writes it out before the model reads it.
        QFile f(DossierDonnees + QStringLiteral("Ruchers/2024/histoMiel.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\tHistorique des retraits de miel\r\n\r\n5/6/2024 R1: 2 kg acacia\r\n");
    }
    TFigure *r1 = ruche(QStringLiteral("R1"));
    recolte(*r1, 'e', kJour, QStringLiteral("12"), 4);
    // R1 of another apiary, harvested the same day, then its visit edited.
    TOBox haut;
    haut.Nom = QStringLiteral("Haut");
    TFigure *h1 = haut.NouvelleFigure();
    h1->NomR = QStringLiteral("R1");
    h1->cTyp = 'R';
    haut.Ruches.PlaceEnOrdre(h1);
    ASSERT_TRUE(modele.Go('e', haut, *h1, kJour));
    // Miels is left at its default here, which is why Haut's line reads "toutes fleurs" while the
    // others read "acacia".
    modele.Saisie.RecMiel = QStringLiteral("7");
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    ASSERT_TRUE(modele.Go('m', haut, *h1, kJour));
    modele.Saisie.RecMiel = QStringLiteral("9");
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    // A new visit stored over R1's of that day, without honey, adds nothing and takes nothing.
    ASSERT_TRUE(modele.Go('e', box, *r1, kJour));
    modele.Saisie.Popu = 2;
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    // A second harvest of that day in a new visit is one more line.
    recolte(*r1, 'e', kJour, QStringLiteral("3"), 4);
    EXPECT_EQ(QByteArray("\tHistorique des retraits de miel\r\n\r\n"
                         "5/6/2024 R1: 2 kg acacia\r\n"
                         "5/6/2024 R1 (Bois): 12 kg acacia\r\n"
                         "5/6/2024 R1 (Haut): 9 kg toutes fleurs\r\n"
                         "5/6/2024 R1 (Bois): 3 kg acacia\r\n"),
              histoMiel());
}

TEST_F(Modele, AHarvestMovedToAnotherDateMovesItsLogLine)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    recolte(*r1, 'e', kJour, QStringLiteral("5"), 4);
    ASSERT_TRUE(modele.Go('m', box, *r1, kJour));
    // The line is found under the old date and rewritten under the new one; searching with the new
    // date would leave the 5/6 line behind and add a second.
    modele.Saisie.Date = PackedOf(6, 6, 2024);
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    EXPECT_EQ(QByteArray("\tHistorique des retraits de miel\r\n\r\n6/6/2024 R1 (Bois): 5 kg acacia\r\n"), histoMiel());
}

TEST_F(Modele, AFailedLogWriteIsToldAndTheVisitStaysStored)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    // A folder with the log's own name makes the file impossible to open for writing, whatever the
    // rights of the account running the test.
    ASSERT_TRUE(QDir().mkpath(DossierDonnees + QStringLiteral("Ruchers/2024/histoMiel.txt")));
    TestBoxes::Answer(mrNon);
    recolte(*r1, 'e', kJour, QStringLiteral("5"), 4);
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.startsWith(QStringLiteral("Quelques difficultés pour écrire le fichier :\r")));
    // The log is written as a consequence of the store, so its failure does not take the visit
    // back, and the apiary still counts as modified.
    EXPECT_EQ(1, r1->Visits.Count());
    EXPECT_TRUE(box.Modified());
}

// Read-only: the season's log belongs to the computer holding the data. The visit is stored in
// the apiary shown (which cannot be saved), the warning is said once, and the log stays as it
// was, or absent.
TEST_F(Modele, ReadOnlyLeavesTheSharedHoneyLogAsItWas)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    // The first pass has no log at all, the second has one with another hive's line. Each pass
    // stores on its own day, which gives the two visits counted at the end.
    for (const bool existe : {false, true}) {
        SCOPED_TRACE(existe);
        const QByteArray avant = existe ? QByteArray("\tHistorique des retraits de miel\r\n\r\n5/6/2024 R7 (Haut): 2 kg acacia\r\n")
                                        : QByteArray();
        if (existe) {
            QDir().mkpath(DossierDonnees + QStringLiteral("Ruchers/2024"));
            QFile f(DossierDonnees + QStringLiteral("Ruchers/2024/histoMiel.txt"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(avant);
        }
        DonneesEnLectureSeule = true;
        // Starts a new record of message boxes, so the count of one below belongs to this pass
        // alone.
        TestBoxes::Install();
        TestBoxes::Answer(mrOk);
        recolte(*r1, 'e', existe ? kJour2 : kJour, QStringLiteral("5"), 4);
        // The flag is program-wide, so it is put back as soon as the store is done, before the
        // checks that could end the test early.
        DonneesEnLectureSeule = false;
        ASSERT_EQ(1u, TestBoxes::Shown().size());
        EXPECT_EQ(QStringLiteral("Action impossible maintenant car un\rautre utilisateur accède aux données"),
                  TestBoxes::Shown()[0].texte);
        EXPECT_EQ(avant, histoMiel());
        // Hidden files are listed too: a temporary file left beside the log would show here, as
        // would a log created in the pass that had none.
        EXPECT_EQ(existe ? QStringList{QStringLiteral("histoMiel.txt")} : QStringList(),
                  QDir(DossierDonnees + QStringLiteral("Ruchers/2024")).entryList(QDir::Files | QDir::Hidden));
    }
    EXPECT_EQ(2, r1->Visits.Count());
}

TEST_F(Modele, AMoveToABadDateKeepsTheStoredVisit)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    visite(*r1, kJour);
    ASSERT_TRUE(modele.Go('m', box, *r1, kJour));
    // The new date is refused, so the stored visit must not be removed before the new one has been
    // accepted; otherwise a failed move would lose it.
    modele.Saisie.Date = PackedOf(5, 6, 2010);
    TestBoxes::Answer(mrOk);
    EXPECT_EQ(TEnreg::Refusee, modele.store());
    ASSERT_EQ(1, r1->Visits.Count());
    EXPECT_EQ(kJour, r1->Visits.Items[0].dw[0]);
}

TEST_F(Modele, NoHoneyLogIsStartedWithoutAHarvest)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    ASSERT_TRUE(modele.Go('e', box, *r1, kJour));
    modele.Saisie.Popu = 3;
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    // The store succeeds, yet the log file with its title line is not created until there is honey
    // to write in it.
    EXPECT_FALSE(QFile::exists(TVisitModel::CheminHistoMiel()));
}

TEST_F(Modele, AnEmptiedColonyIsResetAfterASnapshotOnlyWhenTheUserSaysSo)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    visite(*r1, PackedOf(1, 6, 2024));
    r1->Hausses = QStringLiteral("samedi  1/6/2024\t+H1\r\n");
    r1->Reine[3] = 1;
    r1->PropRuche[ppCorps] = 0x22;

    ASSERT_TRUE(modele.Go('e', box, *r1, kJour));
    // Brood frames taken out together with the bees mean the colony has been emptied. The store
    // then asks its question instead of recording the visit.
    modele.Saisie.CCenlev = 3;
    modele.Saisie.RetBees = true;
    TestBoxes::Answer(mrAnnuler);
    // Cancel comes back before the snapshot and before any change: no undo step, the same visit,
    // the same queen.
    EXPECT_EQ(TEnreg::Annulee, modele.store());
    EXPECT_EQ(ibOuiNonAnnuler, TestBoxes::Shown().at(0).genre);
    EXPECT_EQ(QStringLiteral("La ruche R1 est vidée..\r\rLa visite saisie ne sera pas enregistrée.\r\rOublier son historique ?"),
              TestBoxes::Shown().at(0).texte);
    EXPECT_EQ(0, Pas({&box}));
    EXPECT_EQ(1, r1->Visits.Count());
    EXPECT_EQ(1, r1->Reine[3]);

    TestBoxes::Answer(mrNon);
    // No still empties the hive: supers and queen are reset after one snapshot, while past visits
    // stay. The count remains 1 because the visit being entered is not stored.
    EXPECT_EQ(TEnreg::Videe, modele.store());
    EXPECT_EQ(1, Pas({&box}));
    EXPECT_EQ(1, r1->Visits.Count()); // No: the history stays
    EXPECT_TRUE(r1->Hausses.isEmpty());
    EXPECT_EQ(etAucun, r1->Reine[3]);

    box.Undo();
    // The hive is looked up again by name, because the undo puts back the apiary's earlier content
    // and r1 may no longer be one of its hives.
    TFigure *avant = box.Ruches.GetByName(QStringLiteral("R1"));
    ASSERT_NE(nullptr, avant);
    EXPECT_EQ(QStringLiteral("samedi  1/6/2024\t+H1\r\n"), avant->Hausses);
    EXPECT_EQ(1, avant->Reine[3]);
    EXPECT_EQ(1, avant->Visits.Count());
}

TEST_F(Modele, AnEmptiedColonyAnsweredYesLosesItsHistory)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    visite(*r1, PackedOf(1, 6, 2024));
    ASSERT_TRUE(modele.Go('e', box, *r1, kJour));
    modele.Saisie.CCenlev = 2;
    modele.Saisie.RetBees = true;
    TestBoxes::Answer(mrOui);
    EXPECT_EQ(TEnreg::Videe, modele.store());
    // Yes drops the past visits as well, and the visit just entered is not stored in their place.
    EXPECT_EQ(0, r1->Visits.Count());
}

TEST_F(Modele, ExtensionStartsFromEachTargetsOwnCounts)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    TFigure *r2 = ruche(QStringLiteral("R2"));
    TFigure *r3 = ruche(QStringLiteral("R3"));
    // R2 starts from three bodies so that copying R1's result would show. One added to each hive's
    // own count gives 0x12 for R1 and R3, but 0x34 for R2: 3 before, 4 now.
    r2->PropRuche[ppCorps] = 0x13; // 3 bodies now, 1 before an older visit
    ASSERT_TRUE(modele.Go('e', box, *r1, kJour));
    modele.Saisie.Corps = 0; // one body added
    ASSERT_EQ(TEnreg::Enregistree, modele.store(TSourceEnreg::ToutLeRucher));
    EXPECT_EQ(0x12, r1->PropRuche[ppCorps]);
    EXPECT_EQ(0x34, r2->PropRuche[ppCorps]);
    EXPECT_EQ(0x12, r3->PropRuche[ppCorps]);
    EXPECT_EQ(1, r2->Visits.Count());
    EXPECT_EQ(1, r3->Visits.Count());
    // The hive being visited is not in the list of targets, though it received the visit first.
    // The order of the targets is left open.
    EXPECT_THAT(modele.RuchesEtendues(), testing::UnorderedElementsAre(QStringLiteral("R2"), QStringLiteral("R3")));
    EXPECT_TRUE(modele.Message().last().startsWith(QStringLiteral("Visite étendue à \r")));
}

TEST_F(Modele, ExtensionToChosenHives)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    TFigure *r2 = ruche(QStringLiteral("R2"));
    ruche(QStringLiteral("R3"));
    ASSERT_TRUE(modele.Go('e', box, *r1, kJour));
    modele.Saisie.Popu = 3;
    // The fake chooser returns this answer and records what it was asked; "_" further down stands
    // for no hive chosen. In that case the visit is still stored in R1 and the message says that
    // no target was added.
    formes.reponseChoix = QStringLiteral("R2");
    ASSERT_EQ(TEnreg::Enregistree, modele.store(TSourceEnreg::AutresRuches));
    EXPECT_EQ(QStringList{QStringLiteral("X R1")}, formes.choix);
    EXPECT_EQ(QStringList{QStringLiteral("R2")}, modele.RuchesEtendues());
    EXPECT_EQ(QStringLiteral("Visite étendue à \rR2"), modele.Message().last());
    EXPECT_EQ(1, r2->Visits.Count());

    formes.reponseChoix = QStringLiteral("_");
    ASSERT_TRUE(modele.Go('e', box, *r1, kJour2));
    modele.Saisie.Popu = 3;
    ASSERT_EQ(TEnreg::Enregistree, modele.store(TSourceEnreg::AutresRuches));
    EXPECT_EQ(QStringLiteral("Aucune ruche-cible n'est ajoutée"), modele.Message().last());
}

TEST_F(Modele, TheDeadMarkFollowsTheNewestVisitOnly)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    visite(*r1, kJour);
    visite(*r1, kJour2);
    // The older visit may record a dead colony without marking the hive, since a later visit has
    // seen it since. From the newest visit, 2 sets the mark and -1, no choice, clears it.
    const std::uint8_t avant = r1->PropRuche[ppMorte];
    ASSERT_TRUE(modele.Go('m', box, *r1, kJour));
    modele.Saisie.Mort = 2;
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    EXPECT_EQ(avant, r1->PropRuche[ppMorte]);
    ASSERT_TRUE(modele.Go('m', box, *r1, kJour2));
    modele.Saisie.Mort = 2;
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    EXPECT_EQ(1, r1->PropRuche[ppMorte]);
    ASSERT_TRUE(modele.Go('m', box, *r1, kJour2));
    modele.Saisie.Mort = -1;
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    EXPECT_EQ(0, r1->PropRuche[ppMorte]);
}

TEST_F(Modele, ADeadHiveOpensOnlyWhenTheUserSaysItLives)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    r1->PropRuche[ppMorte] = 1;
    // The question asks whether the hive is still dead: Yes and a closed box both leave the mark
    // and open nothing. No clears the mark as soon as the visit opens, without waiting for a
    // store.
    TestBoxes::Answer(mrOui);
    EXPECT_FALSE(modele.Go('e', box, *r1, kJour));
    EXPECT_EQ(1, r1->PropRuche[ppMorte]);
    // Closed without an answer: she stays dead and nothing opens.
    TestBoxes::Answer(mrFerme);
    EXPECT_FALSE(modele.Go('e', box, *r1, kJour));
    EXPECT_EQ(1, r1->PropRuche[ppMorte]);
    TestBoxes::Answer(mrNon);
    EXPECT_TRUE(modele.Go('e', box, *r1, kJour));
    EXPECT_EQ(0, r1->PropRuche[ppMorte]);
}

TEST_F(Modele, NothingOpensWithoutAStoredVisitOrOnTheWorkshop)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    // A date of 0 is refused without a message: the first box recorded below is already the one
    // about 5/6/2024.
    EXPECT_FALSE(modele.Go('m', box, *r1, 0));
    TestBoxes::Answer(mrOk);
    EXPECT_FALSE(modele.Go('m', box, *r1, kJour));
    EXPECT_EQ(QStringLiteral("Aucune visite n'a été trouvée pour R1 le 5/6/2024\r\rImpossible de continuer"),
              TestBoxes::Shown().at(0).texte);
    // An apiary called "Atelier" takes no visits, so even a new one is refused.
    box.Nom = QStringLiteral("Atelier");
    EXPECT_FALSE(modele.Go('e', box, *r1, kJour));
}

TEST_F(Modele, QueenChangesReachTheHiveWhenStored)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    ASSERT_TRUE(modele.Go('e', box, *r1, kJour));
    modele.Saisie.RnBox = 0x0004 | 0x0100; // marked, caged
    modele.Saisie.Num = QStringLiteral("42");
    // Encoding builds the visit record from the input but leaves the hive alone. The queen's
    // number, date and state may change just in the store, so a visit that is given up leaves no
    // trace on her.
    modele.Encode();
    EXPECT_EQ(etAucun, r1->Reine[3]);
    EXPECT_EQ(0, r1->Reine[2]);
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    EXPECT_EQ(10, r1->Reine[3]); // with queen, no birth date
    EXPECT_EQ(kJour, r1->Reine[1]);
    EXPECT_EQ(42, r1->Reine[2]);
    EXPECT_EQ(QStringList{QStringLiteral("R1 v")}, formes.reines);
    // The form, open beside the plan, shows the state the store left: validated, it writes it back.
    EXPECT_EQ(std::vector<std::uint16_t>{10}, formes.etatsReine);
    EXPECT_EQ(QStringLiteral("R1,"), modele.encagList());

    struct Cas {
        const char *nom;
        std::uint16_t rn;
        QString remarque;
        std::uint16_t etat;
    };
    const Cas cas[] = {
        {"removed", 0x0020, QString(), etOrpheline},
        {"orphan in the remarks", 0, QStringLiteral("Colonie orpheline ?"), etOrpheline},
        {"drone-laying in the remarks", 0, QStringLiteral("Colonie bourdonneuse"), etBourdonneuse},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The first six letters of the case name the hive ("remove", "orphan", "drone-"), which
        // keeps the three names different within one apiary.
        TFigure *f = ruche(QString::fromLatin1(c.nom).left(6));
        f->Reine[3] = 1;
        ASSERT_TRUE(modele.Go('e', box, *f, kJour));
        modele.Saisie.RnBox = c.rn;
        modele.Saisie.Popu = 3;
        // A remark is read for its words once it no longer counts as the sample text. The
        // population gives each visit some content, so the last two cases do not rest on the
        // remark alone.
        modele.Saisie.RemarqueExemple = c.remarque.isEmpty();
        modele.Saisie.Remarque = c.remarque;
        ASSERT_EQ(TEnreg::Enregistree, modele.store());
        EXPECT_EQ(c.etat, f->Reine[3]);
    }
}

TEST_F(Modele, FreshEggsClearTheVirginQueenBit)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    r1->Reine[6] = 0x0F;
    ASSERT_TRUE(modele.Go('e', box, *r1, kJour));
    modele.Saisie.CouvBox = 0x01;
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    // From 0x0F, only the 0x08 bit goes, which leaves 0x07: fresh eggs show that she is laying.
    // The hive is also drawn again on the plan.
    EXPECT_EQ(0x07, r1->Reine[6]);
    EXPECT_EQ(QStringList{QStringLiteral("R1")}, espace.redessinees);
}

TEST_F(Modele, DivisionLinesCompleteTheirNuclei)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    TFigure *n3 = ruche(QStringLiteral("N3"));
    TFigure *n4 = ruche(QStringLiteral("N4"));
    r1->Reine[3] = 1;
    r1->Reine[2] = 77;
    ASSERT_TRUE(modele.Go('e', box, *r1, kJour));
    // N9 is not in the apiary: its line is passed over without a form but stays in the stored
    // text. The two others show a frame count of one and of two digits, and the two ways a nucleus
    // gets a queen.
    modele.Saisie.DivText = QStringLiteral("N3: 2CC, 1CP, reine dans une cellule royale\r\nN9: 1CC, \r\n"
                                           "N4: 12CC, 1CV, reine de la souche R1");
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    EXPECT_EQ(etCellule, n3->Reine[3]);
    // The queen of the stock moves with her number: N4 gets 77 and state 1, and R1 is left orphan
    // with 0xFFFF as number.
    EXPECT_EQ(77, n4->Reine[2]);
    EXPECT_EQ(1, n4->Reine[3]);
    EXPECT_EQ(etOrpheline, r1->Reine[3]);
    EXPECT_EQ(0xFFFF, r1->Reine[2]);
    ASSERT_EQ(2u, formes.ruchettes.size());
    const auto &a = formes.ruchettes[0];
    EXPECT_EQ(QStringLiteral("N3"), a.cible);
    EXPECT_EQ(2, a.cc);
    EXPECT_EQ(1, a.cp);
    EXPECT_EQ(0, a.cv);
    EXPECT_EQ(0, a.ligne);
    EXPECT_EQ(kJour, a.date);
    // The lines are handled in order. When N3's is read R1 still has its queen; N4's line then
    // takes her, so the remark differs.
    EXPECT_EQ(QStringLiteral("La souche R1 a toujours sa reine."), a.remarque);
    const auto &b = formes.ruchettes[1];
    EXPECT_EQ(QStringLiteral("N4"), b.cible);
    EXPECT_EQ(12, b.cc);
    EXPECT_EQ(1, b.cv);
    // The line number counts from 0 in the text as typed, N9's line included, so N4 is at 2 and
    // not at 1.
    EXPECT_EQ(2, b.ligne);
    EXPECT_EQ(QStringLiteral("La souche \"R1\" n'a plus de reine.\rSi vide, il faudra la supprimer"), b.remarque);
    // Once stored, the field goes back to its empty text, so saving again does not handle the same
    // lines twice. The visit itself keeps them, joined by the pound sign.
    EXPECT_EQ(TexteDivisionVide, modele.Saisie.DivText);
    EXPECT_EQ(QStringLiteral("N3: 2CC, 1CP, reine dans une cellule royale£N9: 1CC, £N4: 12CC, 1CV, reine de la souche R1"),
              modele.Visite().GetToken(tkDivision));
}

TEST_F(Modele, PlansSetTheFeederAndThePartitions)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    ASSERT_TRUE(modele.Go('e', box, *r1, kJour));
    modele.Saisie.Plans[0] = QStringLiteral(" |cc:mm |  ");
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    EXPECT_EQ(1, r1->PropRuche[ppNourrisseur]);
    // The partition places are counted from 1 along the plan text: the first bar is character 2
    // and the second is character 9.
    EXPECT_EQ(2, r1->PropRuche[ppPartitionG]);
    EXPECT_EQ(9, r1->PropRuche[ppPartitionD]);
}

TEST_F(Modele, PartitionsComeFromTheNewestVisitHoldingOne)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    TVisite v;
    v.Clear(true);
    v.VisData.dw[0] = PackedOf(1, 6, 2024);
    v.VisData.db[0] = 3;
    v.VisData.db[1] = 8;
    r1->Visits.PlaceEnOrdre(v);
    // Makes r1 the program's current hive before the visit opens.
    TCourantPourTests::Ruche(r1);
    ASSERT_TRUE(modele.Go('e', box, *r1, kJour));
    modele.Saisie.Gauche = 0; // "Enlever"
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    EXPECT_EQ(0, r1->PropRuche[ppPartitionG]);
    // The older visit had 8 on the right. The new visit records a change on the left and is the
    // newest to hold a partition entry, so it decides both sides and the 8 is not carried over.
    EXPECT_EQ(0, r1->PropRuche[ppPartitionD]); // the right combo showed nothing
}

TEST_F(Modele, NewSupersAreNamedWhenSupersAreManaged)
{
    Reglages.GestHaus = true;
    TFigure *r1 = ruche(QStringLiteral("R1"));
    // The first item is the heading of the stack window, not a super; H7 and H8 are the names that
    // can be taken.
    formes.pile = {QStringLiteral("--- Sommets de piles ---"), QStringLiteral("H7"), QStringLiteral("H8")};
    ASSERT_TRUE(modele.Go('e', box, *r1, kJour));
    modele.Saisie.Hausse = 6; // 2 added
    TestDialogs::AnswerGetStr(true, QStringLiteral("H7"));
    // The second name is declined. The super is still counted and enters the history as "SansNom",
    // and nothing more is taken off the stack.
    TestDialogs::AnswerGetStr(false, QString());
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    EXPECT_EQ(QStringLiteral("mercredi  5/6/2024\t+H7\r\nmercredi  5/6/2024\t+SansNom\r\n"), r1->Hausses);
    EXPECT_EQ(QStringList{QStringLiteral("H7")}, formes.enlevees);
    ASSERT_EQ(2u, TestDialogs::GetStrs().size());
    EXPECT_EQ(QStringLiteral("Nommer la 1ère nouvelle Hausse de R1"), TestDialogs::GetStrs()[0].Capt);
    EXPECT_EQ(QStringLiteral("Nommer la 2ème nouvelle Hausse de R1"), TestDialogs::GetStrs()[1].Capt);

    ASSERT_TRUE(modele.Go('e', box, *r1, kJour2));
    // Two small supers removed. There is no name to ask for: the model opens the memo with the
    // hive's history, where the user clicks those taken off, and passes it the question and the
    // visit's date.
    modele.Saisie.Hausse = 2;
    modele.Saisie.Haus = 1;
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    EXPECT_EQ(QStringList{QStringLiteral("R1|Cliquer sur la ou les Haussette(s) déposée(s) le 15/6/2024|15/6/2024")},
              formes.memos);
}

TEST_F(Modele, ASlowVarroaTreatmentOffersTheColour)
{
    // Item 0 is the legend's title, so the treatment's position in the list, 4, is also the fill
    // number the hive receives on Yes.
    ReglagesFenetres.legendeRemplissage = {QStringLiteral("Légende"), QStringLiteral("$FF a"), QStringLiteral("$FF b"),
                                           QStringLiteral("$FF c"), QStringLiteral("$FF Traitement varroa")};
    TFigure *r1 = ruche(QStringLiteral("R1"));
    ASSERT_TRUE(modele.Go('e', box, *r1, kJour));
    modele.Saisie.Maladie = 5;
    modele.Saisie.Medic = 4;
    modele.Saisie.DoseTrait = QStringLiteral("2");
    TestBoxes::Answer(mrOui);
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    EXPECT_EQ(QStringLiteral("Colorer l'encadrement de R1 pour \"Traitement varroa\" ?"), TestBoxes::Shown().at(0).texte);
    EXPECT_EQ(4, r1->idRempliss);
}

TEST_F(Modele, AStoredVisitReachesTheFileAndComesBack)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    ASSERT_TRUE(modele.Go('e', box, *r1, kJour));
    TVisitInput &s = modele.Saisie;
    s.Popu = 4;
    s.Corps = 5;
    s.CCenlev = 2;
    s.Varroas = QStringLiteral("35");
    s.JourVar = QStringLiteral("7");
    s.PosCire = QStringLiteral("2,8");
    s.Plans[0] = QStringLiteral("|ccmm");
    s.RemarqueExemple = false;
    s.Remarque = QStringLiteral("Bruyère\r\nà voir");
    s.Temp = QStringLiteral("-3");
    modele.SetJeton(tkCCdest, QStringLiteral("R5"));
    // Three bodies, so that the two taken off by this visit (Corps 5) can be removed.
    r1->PropRuche[ppCorps] = 0x33;
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    // A copy taken before the file is written, so the visit read back is compared with what the
    // store left in memory.
    const TVisData stockee = r1->Visits.Items.at(0);

    const QString chemin = CheminRucher(QStringLiteral("Bois")) + QStringLiteral("Actuel");
    ASSERT_TRUE(QDir().mkpath(CheminRucher(QStringLiteral("Bois"))));
    ASSERT_TRUE(box.SaveToFile(chemin));
    TOBox relu;
    ASSERT_EQ(TLecture::Reussie, relu.ChargeDiscret(chemin));
    TFigure *r = relu.Ruches.GetByName(QStringLiteral("R1"));
    ASSERT_NE(nullptr, r);
    ASSERT_EQ(1, r->Visits.Count());
    EXPECT_EQ(stockee.db, r->Visits.Items[0].db);
    EXPECT_EQ(stockee.dw, r->Visits.Items[0].dw);
    EXPECT_EQ(0x85, r->Visits.Items[0].db[15]);
    EXPECT_EQ(0x83, r->Visits.Items[0].db[19]);
    // 0x23 is 35, the mite count typed, without the top bit.
    EXPECT_EQ(0x8023 & 0x7FFF, r->Visits.Items[0].dw[3]);
    TVisite v;
    r->Visits.vGet(0, v);
    // Each token is a letter, a colon and its text, closed by the superscript two. The same sign
    // replaces the line break in the remark, so a visit's texts stay on one line in the file.
    EXPECT_EQ(QStringLiteral("P:|ccmm²G:2,8²C:R5²"), v.Pool);
    EXPECT_EQ(QStringLiteral("Bruyère²à voir"), v.Rem);
    EXPECT_EQ((std::vector<std::uint16_t>{kJour}), relu.DatesVisit.Items);
}

// What a visit opened in mode 'm' and saved unchanged does to the hive: nothing, whatever it
// records, whether it is the hive's newest visit or an older one after which the hive changed.
TEST_F(Modele, AVisitSavedUnchangedInModeMLeavesTheHiveAsItWas)
{
    Reglages.GestHaus = true;
    struct Cas {
        std::string nom;
        std::function<void(TVisitInput &)> saisie;
    };
    std::vector<Cas> cas = {
        {"1 body added", [](TVisitInput &s) { s.Corps = 0; }},
        {"2 bodies added", [](TVisitInput &s) { s.Corps = 1; }},
        {"3 bodies added", [](TVisitInput &s) { s.Corps = 2; }},
        {"4 bodies added", [](TVisitInput &s) { s.Corps = 3; }},
        {"1 body removed", [](TVisitInput &s) { s.Corps = 4; }},
        {"2 bodies removed", [](TVisitInput &s) { s.Corps = 5; }},
        {"1 super added", [](TVisitInput &s) { s.Hausse = 0; }},
        {"1 super removed", [](TVisitInput &s) { s.Hausse = 1; }},
        {"2 supers removed", [](TVisitInput &s) { s.Hausse = 2; }},
        {"all supers removed", [](TVisitInput &s) { s.Hausse = 5; }},
        {"2 supers added", [](TVisitInput &s) { s.Hausse = 6; }},
        {"3 small supers added", [](TVisitInput &s) { s.Hausse = 7; s.Haus = 1; }},
        {"1 super replaced", [](TVisitInput &s) { s.Hausse = 8; }},
        {"1 excluder added", [](TVisitInput &s) { s.GAR = 1; }},
        {"1 excluder removed", [](TVisitInput &s) { s.GAR = 2; }},
        {"all excluders removed", [](TVisitInput &s) { s.GAR = 3; }},
        {"queen seen", [](TVisitInput &s) { s.RnBox = 0x02; }},
        {"queen marked", [](TVisitInput &s) { s.RnBox = 0x04; }},
        {"queen numbered", [](TVisitInput &s) { s.RnBox = 0x08; s.Num = QStringLiteral("42"); }},
        {"queen introduced", [](TVisitInput &s) { s.RnBox = 0x10; }},
        {"queen removed", [](TVisitInput &s) { s.RnBox = 0x20; }},
        {"queen replaced", [](TVisitInput &s) { s.RnBox = 0x40; }},
        {"fresh eggs", [](TVisitInput &s) { s.CouvBox = 0x01; }},
        {"orphan in the remarks", [](TVisitInput &s) { s.RemarqueExemple = false; s.Remarque = QStringLiteral("Colonie orpheline"); }},
        {"drone-laying in the remarks",
         [](TVisitInput &s) { s.RemarqueExemple = false; s.Remarque = QStringLiteral("Colonie bourdonneuse"); }},
        {"3 bodies removed", [](TVisitInput &s) { s.Corps = 6; }},
        {"4 bodies removed", [](TVisitInput &s) { s.Corps = 7; }},
        {"3 supers removed", [](TVisitInput &s) { s.Hausse = 3; }},
        {"4 supers removed", [](TVisitInput &s) { s.Hausse = 4; }},
        {"1 small super added", [](TVisitInput &s) { s.Hausse = 0; s.Haus = 1; }},
    };
    // Every other queen item, the queen's state and every brood item.
    for (const int bit : {0, 7, 8, 9, 10, 11, 12})
        cas.push_back({"queen item " + std::to_string(bit), [bit](TVisitInput &s) { s.RnBox = std::uint16_t(1u << bit); }});
    // The ends of these two loops come from the program's own item lists, so an item added there
    // is tested without a change here. Brood bit 0 is left out because "fresh eggs" covers it.
    for (int etat = 0; etat < ItemsRnTrait.Count(); ++etat)
        cas.push_back({"queen state " + std::to_string(etat), [etat](TVisitInput &s) { s.RnTrait = etat; }});
    for (int bit = 1; bit < ItemsCouvBox.Count(); ++bit)
        cas.push_back({"brood item " + std::to_string(bit), [bit](TVisitInput &s) { s.CouvBox = std::uint8_t(1u << bit); }});
    for (const bool recente : {true, false}) {
        for (const Cas &c : cas) {
            SCOPED_TRACE(c.nom + (recente ? " (newest visit)" : " (older visit)"));
            TOBox b;
            b.Nom = QStringLiteral("Bois");
            TFigure *f = RucheDeTest(b, QStringLiteral("R1"));
            // Three bodies, three supers and two excluders leave room both to add and to remove.
            // The queen's 0x08 bit is set so that fresh eggs have something to clear in the first
            // store. Removing four from three is also among the cases, and the visit is stored all
            // the same.
            f->PropRuche[ppCorps] = 0x33;
            f->PropRuche[ppHausses] = 0x33;
            f->PropRuche[ppGrilles] = 0x22;
            f->Reine = {0x1234, PackedOf(1, 4, 2023), 11, 1, 0, 0, 0x08, 0, 0, 0, 0, 0};
            ASSERT_TRUE(modele.Go('e', b, *f, kJour));
            modele.Saisie.Popu = 3;
            c.saisie(modele.Saisie);
            // Up to three names are prepared, the most supers a case adds; a case that adds fewer
            // leaves some unused.
            for (int i = 0; i < 3; ++i)
                TestDialogs::AnswerGetStr(true, QStringLiteral("H") + QString::number(i));
            ASSERT_EQ(TEnreg::Enregistree, modele.store());
            // Throws away the unused answers and the boxes of the first store, so the empty lists
            // checked at the end speak of the second store alone.
            TestDialogs::Install();
            TestBoxes::Install();
            if (!recente) {
                // A later visit: one super added, a new marked queen.
                visite(*f, kJour2);
                f->PropRuche[ppHausses] = 0x34;
                f->PropRuche[ppCorps] = 0x55;
                f->Reine = {0x2345, kJour2, 99, 1, 0, 0, 0x00, 0, 0, 0, 0, 0};
                f->Hausses += QStringLiteral("samedi 15/6/2024\t+H9\r\n");
            }
            const auto proprietes = f->PropRuche;
            const auto reine = f->Reine;
            const QString hausses = f->Hausses;
            // The fake forms are shared by all the cases and not reset, so their number is
            // compared with the one taken here.
            const std::size_t reines = formes.reines.size();
            QByteArray octets;
            b.PackRuche(octets, *f);

            ASSERT_TRUE(modele.Go('m', b, *f, kJour));
            ASSERT_EQ(TEnreg::Enregistree, modele.store());
            QByteArray apres;
            b.PackRuche(apres, *f);
            // The packed bytes cover what a saved hive holds, including fields the checks below do
            // not name; those checks then tell which part moved.
            EXPECT_EQ(octets, apres);
            EXPECT_EQ(proprietes, f->PropRuche);
            EXPECT_EQ(reine, f->Reine);
            EXPECT_EQ(hausses, f->Hausses);
            EXPECT_TRUE(TestDialogs::GetStrs().empty());
            EXPECT_TRUE(TestBoxes::Shown().empty());
            EXPECT_EQ(reines, formes.reines.size());
        }
    }
}

// In mode 'm' the inputs changed act on the hive as it is now; a count that sets an absolute
// number acts only from the newest visit.
TEST_F(Modele, ChangedCountsOfAModifiedVisitActOnTheHiveAsItIsNow)
{
    struct Cas {
        const char *nom;
        bool recente;
        int hausse;
        int haussesApres;
    };
    const Cas cas[] = {
        {"one more super on an older visit", false, 0, 4},
        {"all removed on the newest visit", true, 5, 0},
        {"all removed on an older visit", false, 5, 3},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        TOBox b;
        b.Nom = QStringLiteral("Bois");
        TFigure *f = RucheDeTest(b, QStringLiteral("R1"));
        visite(*f, kJour);
        if (!c.recente)
            visite(*f, kJour2);
        // Previous count 2, current 3. One more gives 4 even from an older visit, since a
        // difference still makes sense later. "All removed" means zero on the day of that visit,
        // so from an older one it must not empty the hive of today.
        f->PropRuche[ppHausses] = 0x23;
        ASSERT_TRUE(modele.Go('m', b, *f, kJour));
        modele.Saisie.Hausse = c.hausse;
        ASSERT_EQ(TEnreg::Enregistree, modele.store());
        // The low nibble is the current count; the previous one is not at issue here.
        EXPECT_EQ(c.haussesApres, f->PropRuche[ppHausses] & 0x0F);
    }
}

TEST_F(Modele, AVisitSavedTwiceInOneOpeningNamesItsSuperOnceAndKeepsItsDivision)
{
    Reglages.GestHaus = true;
    TFigure *r1 = ruche(QStringLiteral("R1"));
    ruche(QStringLiteral("N3"));
    ASSERT_TRUE(modele.Go('e', box, *r1, kJour));
    modele.Saisie.Hausse = 0;
    modele.Saisie.DivText = QStringLiteral("N3: 2CC, ");
    // One answer is prepared for two stores: a second question about the super's name would show
    // in the count of dialogs.
    TestDialogs::AnswerGetStr(true, QStringLiteral("H7"));
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    ASSERT_EQ(1u, formes.ruchettes.size());
    modele.Saisie.Popu = 2;
    // The first store has already acted on the hive, so this one counts only what changed since,
    // the population. The division field is empty again by now, and the text must come from the
    // visit itself instead of being wiped by the empty field.
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    EXPECT_EQ(QStringLiteral("mercredi  5/6/2024\t+H7\r\n"), r1->Hausses);
    EXPECT_EQ(1u, TestDialogs::GetStrs().size());
    EXPECT_EQ(1, r1->PropRuche[ppHausses] & 0x0F);
    EXPECT_EQ(1u, formes.ruchettes.size());
    EXPECT_EQ(QStringLiteral("N3: 2CC, "), modele.Visite().GetToken(tkDivision));
    TVisite v;
    r1->Visits.vGet(kJour, v);
    EXPECT_EQ(QStringLiteral("N3: 2CC, "), v.GetToken(tkDivision));
}

TEST_F(Modele, AnOldEmptiedColonyVisitSavedAgainAsksNothing)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    TVisite v;
    v.Clear(true);
    v.VisData.dw[0] = kJour;
    // Written by hand as a visit that already records the emptying, which Go reads back as RetBees
    // true. As nothing is changed in the form, the store must not ask again or reset the queen.
    v.VisData.db[dbCCenlev] = 0x83;
    r1->Visits.PlaceEnOrdre(v);
    r1->Reine[3] = 1;
    ASSERT_TRUE(modele.Go('m', box, *r1, kJour));
    EXPECT_TRUE(modele.Saisie.RetBees);
    EXPECT_EQ(TEnreg::Enregistree, modele.store());
    EXPECT_TRUE(TestBoxes::Shown().empty());
    EXPECT_EQ(1, r1->Reine[3]);
    EXPECT_EQ(1, r1->Visits.Count());
}

TEST_F(Modele, AMiteCountOfZeroKeepsItsDays)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    ASSERT_TRUE(modele.Go('e', box, *r1, kJour));
    // Zero mites is a result, not a missing one. The 7 days are kept as 0x87, the value with the
    // top bit set, and must come back with the "0" when the visit is reopened and saved.
    modele.Saisie.Varroas = QStringLiteral("0");
    modele.Saisie.JourVar = QStringLiteral("7");
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    ASSERT_EQ(0x87, r1->Visits.Items.at(0).db[dbJourVar]);
    ASSERT_TRUE(modele.Go('m', box, *r1, kJour));
    EXPECT_EQ(QStringLiteral("0"), modele.Saisie.Varroas);
    EXPECT_EQ(QStringLiteral("7"), modele.Saisie.JourVar);
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    EXPECT_EQ(0x87, r1->Visits.Items.at(0).db[dbJourVar]);
    EXPECT_EQ(0, r1->Visits.Items.at(0).dw[dwVarroas]);
}

// A hive counted with no body still has its first one: an old-form plan opened and saved
// again keeps its frames in that body, never moved to the super slots.
TEST_F(Modele, AnOldFormPlanOfAHiveCountedWithNoBodyIsStoredBackInItsFirstBody)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    r1->PropRuche[ppCorps] = 0;
    r1->PropRuche[ppHausses] = 1;
    TVisite v;
    v.Clear(true);
    v.VisData.dw[0] = kJour;
    v.VisData.db[25] = 3;
    // In the old form a dash parts the body's frames from the super's. On opening, "abc" goes to
    // slot 0, the first body, and "de" to slot 8, the first super.
    v.SetToken(tkPlans, QStringLiteral("abc-de"));
    r1->Visits.PlaceEnOrdre(v);
    ASSERT_TRUE(modele.Go('m', box, *r1, kJour));
    EXPECT_TRUE(modele.Saisie.Plans[0].startsWith(QStringLiteral("abc"))) << modele.Saisie.Plans[0].toStdString();
    EXPECT_TRUE(modele.Saisie.Plans[8].startsWith(QStringLiteral("de"))) << modele.Saisie.Plans[8].toStdString();
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    TVisite relue;
    relue.Clear(true);
    ASSERT_NE(AucunIndex, r1->Visits.vGet(kJour, relue));
    // In the stored form a plus sign ends each slot: eight of them between "abc" and "de" put "de"
    // back in slot 8.
    EXPECT_EQ(QStringLiteral("abc++++++++de"), relue.GetToken(tkPlans));
}

TEST_F(Modele, OverwritingTakesThatDaysSupersLinesOnlyOnceTheVisitIsStored)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    visite(*r1, kJour);
    // Only the first line belongs to the day overwritten. The second has the same day and month in
    // another year, and the third contains "5/6/2024" inside "15/6/2024"; both must survive.
    const QString h = QStringLiteral("mercredi  5/6/2024\t+A1\r\nlundi  5/6/2023\t+A2\r\nsamedi 15/6/2024\t+A3");
    r1->Hausses = h;
    ASSERT_TRUE(modele.Go('e', box, *r1, kJour));
    // This call just notes the day. The lines go when a store succeeds, so the empty visit below
    // leaves the history whole and the next store still removes the line.
    modele.EcraseHaussesDuJour(kJour);
    EXPECT_EQ(TEnreg::Vide, modele.store());
    EXPECT_EQ(h, r1->Hausses);
    modele.Saisie.Popu = 2;
    ASSERT_EQ(TEnreg::Enregistree, modele.store());
    EXPECT_EQ(QStringLiteral("lundi  5/6/2023\t+A2\r\nsamedi 15/6/2024\t+A3"), r1->Hausses);
}

TEST_F(Modele, AStoreRefusedAtTheVisitLimitSaysSoAndChangesNothing)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    TVisData ancienne{};
    ancienne.db.fill(255);
    ancienne.dw[0] = PackedOf(1, 1, 2001);
    // Fills the list directly with copies of one old visit, up to the limit. Its date differs from
    // kJour, so the new visit would need a place of its own.
    r1->Visits.Items.assign(MaxVisites, ancienne);
    r1->Reine[3] = 1;
    const auto reine = r1->Reine;
    ASSERT_TRUE(modele.Go('e', box, *r1, kJour));
    modele.Saisie.RnBox = 0x24; // marked, removed
    TestBoxes::Answer(mrOk);
    EXPECT_EQ(TEnreg::Refusee, modele.store());
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("La ruche R1 a déjà le nombre maximal de visites.\r\rCette visite n'est pas enregistrée."),
              TestBoxes::Shown()[0].texte);
    // The visit marks and removes the queen, changes that would reach the hive in a successful
    // store. The refusal has to come first, or she would be gone with no visit to explain it.
    EXPECT_EQ(reine, r1->Reine);
    EXPECT_TRUE(formes.reines.empty());
    EXPECT_EQ(MaxVisites, r1->Visits.Count());
}

} // namespace

// Storing a visit takes no snapshot: a redo of an undone step would rebuild the apiary without
// it, so the store leaves nothing to redo.
TEST_F(Modele, AVisitStoredAfterAnUndoIsNeverDroppedByARedo)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    visite(*r1, kJour);
    // Snapshot, change, then undo: this order leaves one step that could be redone. The assertion
    // on the two counters makes sure of it; without such a step the rest would prove nothing.
    box.Annulable();
    r1->ColRuche = 0x0000FF;
    box.Undo();
    ASSERT_LT(box.iUndo(), box.nUndo());

    // The undo may have replaced the hives, so the old pointer is dropped and the hive is found
    // again by name; the same is done after the redo.
    r1 = box.Ruches.GetByName(QStringLiteral("R1"));
    ASSERT_TRUE(modele.Go('e', box, *r1, kJour2));
    modele.Saisie.Popu = 4;
    ASSERT_EQ(TEnreg::Enregistree, modele.store());

    TestBoxes::Answer(mrOk);
    box.Redo();
    ASSERT_FALSE(TestBoxes::Shown().empty());
    EXPECT_EQ(QStringLiteral("Rien à refaire.."), TestBoxes::Shown().back().texte);
    r1 = box.Ruches.GetByName(QStringLiteral("R1"));
    ASSERT_NE(nullptr, r1);
    EXPECT_EQ(2, r1->Visits.Count());
    // Both visits are there: the one put in before the snapshot and the one stored after the undo.
    EXPECT_EQ(kJour2, r1->Visits.Items.back().dw[0]);
}
