// Naming, renaming and transfers without the form: the name rules, the check over the
// season's apiaries, the references followed, the rename and the exchange with a workshop box.
#include "DossierDonneesTemp.h"
#include "TestEdition.h"
#include "FakeHoteRucher.h"
#include "FakeVisitHotes.h"
#include "TestBoxes.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uRefRuche.h"
#include "uRenTransModele.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A visit of f on d whose token pool is pool.
void visiteAvecPool(TFigure &f, std::uint16_t d, const QString &pool)
{
    TVisite v;
    v.Clear(true);
    v.VisData.dw[0] = d;
    v.Pool = pool;
    f.Visits.PlaceEnOrdre(v);
}

QString poolDe(const TFigure &f, int i)
{
    TVisite v;
    f.Visits.vGet(std::uint16_t(i), v);
    return v.Pool;
}

struct RenTrans : testing::Test {
    DossierDonneesTemp dossier;
    FakeHoteRucher hote;
    TOBox bois; // the apiary of the hive being named, open
    const std::uint16_t jour = PackedOf(15, 6, 2024);

    void SetUp() override
    {
        FixToday(15, 6, 2024);
        DateCourante = jour;
        bois.Nom = QStringLiteral("Bois");
        for (const char *n : {"R1", "R3", "R12"})
            RucheDeTest(bois, QString::fromLatin1(n));
        // Another apiary of the season and the workshop, on disk only.
        TOBox pre;
        pre.Nom = QStringLiteral("Le-Pre");
        visiteAvecPool(*RucheDeTest(pre, QStringLiteral("R7")), jour, QStringLiteral("A:~R3²"));
        visiteAvecPool(*RucheDeTest(pre, QStringLiteral("R8")), jour, QStringLiteral("C:~R31²"));
        ASSERT_TRUE(EcritRucherDeTest(pre, CheminRucher(QStringLiteral("Le-Pre")) + QStringLiteral("Actuel")));
        TOBox atelier;
        atelier.Nom = QStringLiteral("-Atelier-");
        RucheDeTest(atelier, QStringLiteral("C7"));
        ASSERT_TRUE(EcritRucherDeTest(atelier, DossierDonnees + QStringLiteral("Atelier/Contenu")));
        // A colony on the truck and one in the cellar (its file name in another case).
        ASSERT_TRUE(EcritFichierDeTest(DossierDonnees + QStringLiteral("Camion/R32.Rue"), QByteArray("R32")));
        ASSERT_TRUE(EcritFichierDeTest(DossierDonnees + QStringLiteral("Cave/n9.rue"), QByteArray("N9")));
    }

    static QStringList textes()
    {
        QStringList l;
        for (const auto &b : TestBoxes::Shown())
            l << b.texte;
        return l;
    }
};

TEST_F(RenTrans, NamesAreCheckedWhole)
{
    struct Cas {
        const char *nom;
        TNomRuche attendu;
    } const cas[] = {
        {"R12", TNomRuche::Valide},       {"  R12 ", TNomRuche::Valide},     {"Reine-1_!", TNomRuche::Valide},
        {"r12", TNomRuche::Minuscule},    {"12", TNomRuche::Minuscule},      {"R", TNomRuche::Court},
        {"  ", TNomRuche::Court},         {"R1/2", TNomRuche::Interdit},     {"R..", TNomRuche::Interdit},
        {"R1\\2", TNomRuche::Interdit},   {"R 12", TNomRuche::Interdit},     {"Ré1", TNomRuche::Interdit},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(VerifieNomRuche(QString::fromUtf8(c.nom)), c.attendu) << c.nom;
    for (QChar k : {QChar(u'/'), QChar(u'.'), QChar(u' '), QChar(u'\\'), QChar(u'é')})
        EXPECT_FALSE(CleNomRuche(k)) << int(k.unicode());
    for (QChar k : {QChar(u'\b'), QChar(u'!'), QChar(u'-'), QChar(u'_'), QChar(u'z'), QChar(u'Z'), QChar(u'0')})
        EXPECT_TRUE(CleNomRuche(k)) << int(k.unicode());
}

TEST_F(RenTrans, CheckFindsTheNameWhereverTheSeasonUsesIt)
{
    struct Cas {
        std::uint8_t mode;
        const char *nom;
        std::uint8_t reponse; // 0: no box expected
        std::uint8_t resultat;
        const char *boite;    // the start of the box shown, '' none
    } const cas[] = {
        {0, "R40", 0, nomLibre, ""},
        {0, " R12 ", mrOk, nomPris, "Le nom R12 est déjà utilisé pour une autre colonie de ce rucher"},
        {0, "R7", mrOk, nomPris, "Le nom R7 est aussi utilisé dans :\r\"Le Pre\"\r\rPour la traçabilité"},
        {0, "C7", mrOk, nomPris, "Le nom C7 est aussi utilisé dans :\r\" Atelier \""},
        {2, "R40", 0, nomLibre, ""},
        {2, "R7", mrOk, nomPris, "Impossible de placer cette colonie dans la caisse R7\rcar elle existe déjà dans \"Le-Pre\""},
        {2, "C7", mrOui, nomCaisse, "La caisse \"C7\" existe à l'atelier.\r\rL'utiliser maintenant\ret y ranger la caisse R3 ?"},
        {2, "C7", mrNon, nomPris, "La caisse \"C7\""},
        {0, "R32", mrOk, nomPris, "Le nom R32 est aussi utilisé dans :\r\"Camion\"\r\rPour la traçabilité"},
        {0, "N9", mrOk, nomPris, "Le nom N9 est aussi utilisé dans :\r\"Cave\""},
        {2, "R32", mrOk, nomPris, "Impossible de placer cette colonie dans la caisse R32\rcar elle existe déjà dans \"Camion\""},
    };
    for (const Cas &c : cas) {
        TestBoxes::Install();
        if (c.reponse)
            TestBoxes::Answer(c.reponse);
        const TControleNom r = ControleNom(c.mode, QString::fromUtf8(c.nom), bois, QStringLiteral("R3"));
        EXPECT_EQ(r.resultat, c.resultat) << c.nom;
        const QStringList vues = textes();
        if (*c.boite) {
            ASSERT_EQ(vues.size(), 1) << c.nom;
            EXPECT_TRUE(vues[0].startsWith(QString::fromUtf8(c.boite))) << vues[0].toStdString();
        } else {
            EXPECT_TRUE(vues.isEmpty()) << c.nom;
        }
        EXPECT_EQ(TestBoxes::Pending(), 0);
    }
}

TEST_F(RenTrans, CheckReadsAnOpenTabRatherThanItsFile)
{
    TOBox ouvert;
    ouvert.Nom = QStringLiteral("Le-Pre");
    RucheDeTest(ouvert, QStringLiteral("R70"));
    hote.Ouvre(QStringLiteral("Le-Pre"), &ouvert);
    EXPECT_EQ(ControleNom(0, QStringLiteral("R7"), bois, QStringLiteral("R3")).resultat, nomLibre);
    TestBoxes::Answer(mrOk);
    EXPECT_EQ(ControleNom(0, QStringLiteral("R70"), bois, QStringLiteral("R3")).resultat, nomPris);
}

TEST_F(RenTrans, AnUnreadableApiaryFailsTheCheckAndIsNamed)
{
    ASSERT_TRUE(EcritFichierDeTest(CheminRucher(QStringLiteral("Vigne")) + QStringLiteral("Actuel"), QByteArray("\x11\x00\x05", 3)));
    const TControleNom r = ControleNom(0, QStringLiteral("R40"), bois, QStringLiteral("R3"));
    EXPECT_EQ(r.resultat, nomEchec);
    EXPECT_EQ(r.rucher, QStringLiteral("Vigne"));
    EXPECT_TRUE(r.message.contains(QStringLiteral("\"Vigne\""))) << r.message.toStdString();
    // A name met before it still counts as taken.
    TestBoxes::Answer(mrOk);
    EXPECT_EQ(ControleNom(0, QStringLiteral("R7"), bois, QStringLiteral("R3")).resultat, nomPris);
}

TEST_F(RenTrans, RenameKeepsFormerNamesOrderAndFollowsReferences)
{
    TFigure *r3 = bois.Ruches.GetByName(QStringLiteral("R3"));
    r3->OldNames = QStringLiteral("R1");
    visiteAvecPool(*r3, jour, QStringLiteral("C:~R7²")); // its side of R7's entry
    const TRefRuche ouverte(r3); // a window open on R3
    const QStringList rapport = AppliqueNom(bois, *r3, QStringLiteral(" R30 "), 0, -1, true);
    EXPECT_EQ(r3->NomR, QStringLiteral("R30"));
    EXPECT_EQ(r3->OldNames, QStringLiteral("R1,R3"));
    EXPECT_EQ(NomsDuRucher(bois), (QStringList{QStringLiteral("R30"), QStringLiteral("R12"), QStringLiteral("R1")}));
    EXPECT_TRUE(bois.Modified());
    EXPECT_TRUE(bois.NewStruct());
    EXPECT_EQ(bois.Modif.Count(), 0);
    ASSERT_EQ(rapport.size(), 2);
    EXPECT_EQ(rapport[0], QStringLiteral("Suivi des cadres: 1 ruche traitée\rRuchers réécrits : \"Le-Pre\""));
    EXPECT_EQ(rapport[1], QStringLiteral("R3 renommée en R30"));
    // The closed apiary was written back: "~R3" followed, "~R31" left alone.
    TOBox relu;
    ASSERT_EQ(relu.ChargeDiscret(CheminRucher(QStringLiteral("Le-Pre")) + QStringLiteral("Actuel")), TLecture::Reussie);
    EXPECT_EQ(poolDe(*relu.Ruches.GetByName(QStringLiteral("R7")), 0), QStringLiteral("A:~R30²"));
    EXPECT_EQ(poolDe(*relu.Ruches.GetByName(QStringLiteral("R8")), 0), QStringLiteral("C:~R31²"));
    // The window follows R30, even once the apiary changed again; one undo gives the old name
    // back and the window follows again.
    bois.LibereFigure(bois.Ruches.GetByName(QStringLiteral("R1")));
    EXPECT_EQ(r3, ouverte.get());
    bois.Undo();
    EXPECT_TRUE(bois.Ruches.GetByName(QStringLiteral("R3")));
    ASSERT_NE(nullptr, ouverte.get());
    EXPECT_EQ(QStringLiteral("R3"), ouverte->NomR);
}

TEST_F(RenTrans, ReferencesCountEveryChangedHiveAndNameWhatCouldNotBeRead)
{
    TOBox vigne;
    vigne.Nom = QStringLiteral("Vigne");
    visiteAvecPool(*RucheDeTest(vigne, QStringLiteral("T1")), jour, QStringLiteral("A:~R3²"));
    hote.Ouvre(QStringLiteral("Vigne"), &vigne);
    QDir().mkpath(CheminRucher(QStringLiteral("Vigne")));
    visiteAvecPool(*bois.Ruches.GetByName(QStringLiteral("R1")), jour, QStringLiteral("B:~R3²"));
    ASSERT_TRUE(EcritFichierDeTest(CheminRucher(QStringLiteral("Zone")) + QStringLiteral("Actuel"), QByteArray("\x11", 1)));

    TFigure *r3 = bois.Ruches.GetByName(QStringLiteral("R3"));
    visiteAvecPool(*r3, jour, QStringLiteral("C:~T1,~R7²M:~R1²"));
    const TSuiviRefs s = RemplaceRefs(*r3, QStringLiteral("R3"), QStringLiteral("R30"), &bois);
    EXPECT_EQ(s.ruches, 3);
    EXPECT_EQ(s.reecrits, QStringList{QStringLiteral("Le-Pre")});
    EXPECT_EQ(s.nonLus, QStringList{QStringLiteral("Zone")});
    EXPECT_TRUE(vigne.Modified()); // an open tab is marked, not written
    EXPECT_EQ(s.Texte(QStringLiteral("R3")), QStringLiteral("Suivi des cadres: 3 ruches traitées\rRuchers réécrits : "
                                                            "\"Le-Pre\"\rRuchers non lus : \"Zone\""));
    EXPECT_EQ(RemplaceRefs(*r3, QStringLiteral("R99"), QStringLiteral("R98"), &bois).Texte(QStringLiteral("R99")),
              QStringLiteral("Suivi des cadres: Aucune référence à R99 trouvée\rRuchers non lus : \"Zone\""));
}

TEST_F(RenTrans, NamingANewHiveLogsItsCreationOnce)
{
    TFigure *f = bois.NouvelleFigure();
    f->NomR = QStringLiteral("?");
    const QStringList rapport = AppliqueNom(bois, *f, QStringLiteral("R5"), 0, -1, true);
    EXPECT_EQ(rapport, QStringList{QStringLiteral(" Ruche(tte) nommée R5")});
    EXPECT_TRUE(f->OldNames.isEmpty());
    EXPECT_TRUE(bois.Ruches.Contient(f));
    ASSERT_EQ(bois.Modif.Count(), 1);
    EXPECT_EQ(bois.Modif.Dates[0], jour);
    EXPECT_EQ(bois.Modif.Actions[0], 'c');
    EXPECT_EQ(bois.Modif.slm[0], QStringLiteral("R5"));
}

TEST_F(RenTrans, TransferKindOnlyWhenOneIsChosen)
{
    struct Cas {
        int genre;
        char typ;
    } const cas[] = {{-1, 'R'}, {0, 'R'}, {1, 'T'}, {2, 'G'}, {3, 'N'}, {4, 'D'}};
    for (const Cas &c : cas) {
        TFigure *f = bois.Ruches.GetByName(QStringLiteral("R12"));
        f->cTyp = 'R';
        Td dessin{};
        dessin[0] = 9;
        f->Dessin = dessin;
        AppliqueNom(bois, *f, QStringLiteral("R12"), 1, c.genre, false);
        EXPECT_EQ(f->cTyp, c.typ) << c.genre;
        EXPECT_EQ(f->Dessin == dessin, c.genre < 0) << c.genre;
    }
}

TEST_F(RenTrans, ColonyAndWorkshopBoxExchangeTheirBox)
{
    TOBox atelier;
    atelier.Nom = QStringLiteral("-Atelier-");
    atelier.rrSorte = TSorte::Atelier;
    RucheDeTest(atelier, QStringLiteral("A2"));
    TFigure *c7 = RucheDeTest(atelier, QStringLiteral("C7"));
    RucheDeTest(atelier, QStringLiteral("Z1"));
    c7->ColRuche = 0x00FF00;
    c7->cTyp = 'T';
    c7->Dessin.fill(7);
    c7->PropRuche.fill(3);
    TFigure *r3 = bois.Ruches.GetByName(QStringLiteral("R3"));
    r3->ColRuche = 0x0000FF;
    r3->Dessin.fill(1);
    r3->PropRuche.fill(9);
    r3->Reine[3] = 2;
    r3->Cadres.fill(4);
    visiteAvecPool(*r3, jour, QStringLiteral("A:~R1²"));

    const TRefRuche surR3(r3), surC7(c7);
    EchangeAvecCaisse(bois, *r3, atelier, *c7);
    EXPECT_EQ(r3->NomR, QStringLiteral("C7"));
    EXPECT_EQ(r3->ColRuche, 0x00FF00u);
    EXPECT_EQ(r3->cTyp, 'T');
    EXPECT_EQ(r3->Dessin[5], 7);
    EXPECT_EQ(r3->PropRuche[5], 3);
    EXPECT_EQ(r3->OldNames, QStringLiteral("R3"));
    // What the colony is stays with it.
    EXPECT_EQ(r3->Visits.Count(), 1);
    EXPECT_EQ(r3->Reine[3], 2);
    EXPECT_EQ(r3->Cadres[10], 4);
    EXPECT_EQ(c7->NomR, QStringLiteral("R3"));
    EXPECT_EQ(c7->ColRuche, 0x0000FFu);
    EXPECT_EQ(c7->cTyp, 'R');
    EXPECT_EQ(c7->PropRuche[5], 9);
    EXPECT_EQ(c7->Visits.Count(), 0);
    EXPECT_EQ(NomsDuRucher(bois), (QStringList{QStringLiteral("R12"), QStringLiteral("R1"), QStringLiteral("C7")}));
    EXPECT_EQ(NomsDuRucher(atelier), (QStringList{QStringLiteral("Z1"), QStringLiteral("R3"), QStringLiteral("A2")}));
    EXPECT_TRUE(bois.Modified());
    EXPECT_TRUE(atelier.Modified());
    // Windows open on either follow it, even once the boxes changed again.
    bois.LibereFigure(bois.Ruches.GetByName(QStringLiteral("R12")));
    atelier.LibereFigure(atelier.Ruches.GetByName(QStringLiteral("Z1")));
    EXPECT_EQ(r3, surR3.get());
    EXPECT_EQ(c7, surC7.get());
    // Each box undoes its own half.
    atelier.Undo();
    EXPECT_TRUE(atelier.Ruches.GetByName(QStringLiteral("C7")));
    ASSERT_NE(nullptr, surC7.get());
    EXPECT_EQ(QStringLiteral("C7"), surC7->NomR);
}

// A rename follows the entries of other hives that are about this colony: those its own visit
// of the same day answers (a transfer or a division is written on both sides), as references
// or as the plain names divisions and nuclei write. An entry about another colony that bore the
// name (a newcomer renamed because a resident has it) stays.
TEST_F(RenTrans, ARenameFollowsOnlyTheEntriesAboutThisColony)
{
    struct Cas {
        const char *quoi;
        const char *poolColonie; // the renamed R31's visit of the day ('' none)
        const char *remColonie;
        const char *autre;       // the other hive and its visit of the day
        const char *poolAutre;
        const char *attendu;
    } const cas[] = {
        {"a newcomer", "", "", "R1", "C:~R31,R12²", "C:~R31,R12²"},
        {"the resident", "A:~R1²", "", "R1", "C:~R31,R12²", "C:~R39,R12²"},
        {"a nucleus named by its division", "A:R1²M:R1²", "", "R1", "C:~R5,R31²B:R31²D:R31: 2CC, 1CP²",
         "C:~R5,R39²B:R39²D:R39: 2CC, 1CP²"},
        {"the source of a nucleus", "C:N3²D:N3: 2CC²", "", "N3", "A:R31²M:R31²", "A:R39²M:R39²"},
        {"a nucleus of empty frames only", "", "Création nouvelle colonie depuis R1 (rucher \"Bois\")", "R1",
         "D:R31: 2CV²", "D:R39: 2CV²"},
        {"longer names and other tokens", "A:~R1²", "", "R1", "P:R31²C:~R312,R31-b,R31²", "P:R31²C:~R312,R31-b,R39²"},
    };
    const QString lePre = CheminRucher(QStringLiteral("Le-Pre")) + QStringLiteral("Actuel");
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.quoi);
        TOBox box;
        box.Nom = QStringLiteral("Bois");
        TFigure *r31 = RucheDeTest(box, QStringLiteral("R31"));
        visiteAvecPool(*r31, PackedOf(1, 5, 2024), QStringLiteral("A:~R8²")); // another day
        if (*c.poolColonie || *c.remColonie) {
            TVisite v;
            v.Clear(true);
            v.VisData.dw[0] = jour;
            v.Pool = QString::fromUtf8(c.poolColonie);
            v.Rem = QString::fromUtf8(c.remColonie);
            r31->Visits.PlaceEnOrdre(v);
        }
        TFigure *autre = RucheDeTest(box, QString::fromUtf8(c.autre));
        visiteAvecPool(*autre, jour, QString::fromUtf8(c.poolAutre));
        AppliqueNom(box, *r31, QStringLiteral("R39"), 0, -1, true);
        EXPECT_EQ(poolDe(*autre, 0), QString::fromUtf8(c.attendu));
        // R8's entry of the day in another apiary is about a colony R31 never met that day.
        TOBox relu;
        ASSERT_EQ(relu.ChargeDiscret(lePre), TLecture::Reussie);
        EXPECT_EQ(poolDe(*relu.Ruches.GetByName(QStringLiteral("R8")), 0), QStringLiteral("C:~R31²"));
    }
}

// Hives are numbered alike in every apiary: an entry is about a partner of its own apiary
// when a hive there explains it, on either side. Only a counterpart that nothing explains, in
// the colony's apiary or in the other, follows the rename into another apiary.
TEST_F(RenTrans, ARenameLeavesTheEntriesOfANamesakesPartnerInAnotherApiary)
{
    struct Cas {
        const char *quoi;
        const char *poolColonie;                  // Bois's R1 (renamed R5) on the day
        bool partenaireChezElle;                  // Bois holds an R2 that gave it frames that day
        const char *poolCompagnon, *poolHomonyme; // Gamma's R2 and Gamma's own R1 ('' none)
        const char *attendu;                      // Gamma's R2 afterwards
    } const cas[] = {
        {"frames between namesakes", "A:~R2²", true, "C:~R1²", "A:~R2²", "C:~R1²"},
        {"a division's plain names", "A:R2²M:R2²", true, "B:R1²C:~R1²", "A:R2²M:R2²", "B:R1²C:~R1²"},
        {"explained in the colony's apiary", "A:~R2²", true, "C:~R1²", "", "C:~R1²"},
        {"explained in the other apiary", "A:~R2²", false, "C:~R1²", "A:~R2²", "C:~R1²"},
        {"a counterpart nothing explains", "A:~R2²", false, "C:~R1²", "", "C:~R5²"},
        {"the namesake visited on another matter", "A:~R2²", false, "C:~R1²", "N:1²", "C:~R5²"},
    };
    const QString gamma = CheminRucher(QStringLiteral("Gamma")) + QStringLiteral("Actuel");
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.quoi);
        TOBox g;
        g.Nom = QStringLiteral("Gamma");
        visiteAvecPool(*RucheDeTest(g, QStringLiteral("R2")), jour, QString::fromUtf8(c.poolCompagnon));
        if (*c.poolHomonyme)
            visiteAvecPool(*RucheDeTest(g, QStringLiteral("R1")), jour, QString::fromUtf8(c.poolHomonyme));
        ASSERT_TRUE(EcritRucherDeTest(g, gamma));
        TOBox box;
        box.Nom = QStringLiteral("Bois");
        TFigure *r1 = RucheDeTest(box, QStringLiteral("R1"));
        visiteAvecPool(*r1, jour, QString::fromUtf8(c.poolColonie));
        // The colony's partner in its own apiary follows in every case.
        TFigure *r2 = c.partenaireChezElle ? RucheDeTest(box, QStringLiteral("R2")) : nullptr;
        if (r2)
            visiteAvecPool(*r2, jour, QStringLiteral("C:~R1²"));
        AppliqueNom(box, *r1, QStringLiteral("R5"), 0, -1, true);
        if (r2) {
            EXPECT_EQ(poolDe(*r2, 0), QStringLiteral("C:~R5²"));
        }
        TOBox relu;
        ASSERT_EQ(relu.ChargeDiscret(gamma), TLecture::Reussie);
        EXPECT_EQ(poolDe(*relu.Ruches.GetByName(QStringLiteral("R2")), 0), QString::fromUtf8(c.attendu));
    }
}

// The rewrites in the other apiaries are noted in the rename's undo step, and taken back or
// made again from there; one that no longer holds what was written is left alone.
TEST_F(RenTrans, TheRewritesOfARenameGoBackAndComeAgainWithItsStep)
{
    TFigure *r3 = bois.Ruches.GetByName(QStringLiteral("R3"));
    visiteAvecPool(*r3, jour, QStringLiteral("C:~R7,~T1²"));
    TOBox vigne;
    vigne.Nom = QStringLiteral("Vigne");
    TFigure *t1 = RucheDeTest(vigne, QStringLiteral("T1"));
    visiteAvecPool(*t1, jour, QStringLiteral("A:~R3²"));
    hote.Ouvre(QStringLiteral("Vigne"), &vigne);
    QDir().mkpath(CheminRucher(QStringLiteral("Vigne")));
    AppliqueNom(bois, *r3, QStringLiteral("R30"), 0, -1, true);
    const std::vector<TOBox::TReecriture> r = bois.ReecrituresDuPas(bois.iUndo());
    ASSERT_EQ(r.size(), 2u);
    const QString lePre = CheminRucher(QStringLiteral("Le-Pre")) + QStringLiteral("Actuel");
    const auto poolR7 = [&] {
        TOBox relu;
        EXPECT_EQ(relu.ChargeDiscret(lePre), TLecture::Reussie);
        const TFigure *r7 = relu.Ruches.GetByName(QStringLiteral("R7"));
        return r7 ? poolDe(*r7, 0) : QString();
    };
    EXPECT_EQ(poolR7(), QStringLiteral("A:~R30²"));
    EXPECT_EQ(poolDe(*t1, 0), QStringLiteral("A:~R30²"));

    Ecrite(vigne);
    ASSERT_TRUE(SuitReecritures(bois, r, true));
    EXPECT_EQ(poolR7(), QStringLiteral("A:~R3²"));
    EXPECT_EQ(poolDe(*t1, 0), QStringLiteral("A:~R3²"));
    EXPECT_TRUE(vigne.Modified());
    ASSERT_TRUE(SuitReecritures(bois, r, false));
    EXPECT_EQ(poolR7(), QStringLiteral("A:~R30²"));
    EXPECT_EQ(poolDe(*t1, 0), QStringLiteral("A:~R30²"));

    // T1's entry changed since: it stays as it is now.
    visiteAvecPool(*t1, jour, QStringLiteral("A:~R30,~R12²"));
    ASSERT_TRUE(SuitReecritures(bois, r, true));
    EXPECT_EQ(poolDe(*t1, 0), QStringLiteral("A:~R30,~R12²"));
    EXPECT_EQ(poolR7(), QStringLiteral("A:~R3²"));
}

} // namespace
