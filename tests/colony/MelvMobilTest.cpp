// The phone TCP link without its window: the listing answer, the version letter, the visit
// code read into the visit model's inputs, its store under one snapshot, and the configuration
// line as the phone receives it.
#include "DossierDonneesTemp.h"
#include "TestEdition.h"
#include "FakeVisitHotes.h"
#include "LinePeer.h"
#include "TestBoxes.h"
#include "TestDialogs.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uDicoVisite.h"
#include "uLigneTcp.h"
#include "uMelvMobilModele.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uVisitModele.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

std::vector<TRucheTel> ruchesTel()
{
    return {{QStringLiteral("R1"), 10, 9}, {QStringLiteral("R2"), 10, 9}, {QStringLiteral("R6"), 6, 9}};
}

// The code of one visit with these commands, as the phone ends it.
TCodeTel code(const char *commandes)
{
    return DecodeCodeTel(QString::fromUtf8(commandes), ruchesTel());
}

} // namespace

TEST(ListeTel, TheAnswerListsEachVisitWithItsApiaryAndDate)
{
    // After the version letter i, each visit is a date of ten characters, one separator, the
    // apiary's name up to the opening brace and the code up to the closing one. The separator may
    // be something other than a blank: the second visit has an x there.
    const TListeTel l = DecodeListeTel(
        QStringLiteral("i12/03/2024 Rucher A{UR1`s3}13/03/2024xRucher B{UN3`F`}"));
    ASSERT_TRUE(l.Ok) << l.Erreur.toStdString();
    EXPECT_EQ(u'i', l.Version);
    ASSERT_EQ(2u, l.Visites.size());
    EXPECT_EQ(PackedOf(12, 3, 2024), l.Visites[0].Date);
    EXPECT_EQ(QStringLiteral("Rucher A"), l.Visites[0].Rucher);
    EXPECT_EQ(QStringLiteral("UR1`s3}"), l.Visites[0].Code);
    EXPECT_EQ(QStringLiteral("Rucher B"), l.Visites[1].Rucher);
    EXPECT_EQ(QStringLiteral("UN3`F`}"), l.Visites[1].Code);
    EXPECT_EQ(QStringLiteral("1  \"Rucher A\" visité mardi 12/03/2024\r"), LigneVisiteTel(1, l.Visites[0]));
    EXPECT_EQ(QStringLiteral("\rAcquérir une visite en mémoire dans le téléphone:\r\r"
                             "1  \"Rucher A\" visité mardi 12/03/2024\r"
                             "2  \"Rucher B\" visité mercredi 13/03/2024\r\r"
                             "(Cliquer la visite à acquérir)"),
              TexteListeTel(l, QStringLiteral("Acquérir une visite"), false));
}

TEST(ListeTel, AnEmptyAnswerHoldsNoVisitAndAnswersWhoseVisitsCannotBeToldApartAreRefusedWhole)
{
    // Both an empty answer and a lone version letter give no visit; the empty one still has Ok
    // set, so that having nothing to fetch is told apart from an unreadable answer.
    const TListeTel vide = DecodeListeTel(QString());
    EXPECT_TRUE(vide.Ok);
    EXPECT_EQ(AucuneVisiteTel.toString(), TexteListeTel(vide, QStringLiteral("Acquérir une visite"), false));
    EXPECT_TRUE(DecodeListeTel(QStringLiteral("i")).Visites.empty());

    // In the second row the first visit is complete, yet it is dropped with the rest: once the
    // text stops matching, where one visit ends and the next begins can no longer be told.
    const char *casses[] = {
        "i12/03/2024 Rucher A{UR1`s3",                 // no closing brace
        "i12/03/2024 Rucher A{UR1`}13/03/20",          // a second visit cut short
        "i12/03/2024 Rucher A",                        // no code
        "i12/03/2024 {UR1`}",                          // no apiary
    };
    for (const char *c : casses) {
        const TListeTel l = DecodeListeTel(QString::fromUtf8(c));
        EXPECT_FALSE(l.Ok) << c;
        EXPECT_TRUE(l.Visites.empty()) << c;
        EXPECT_TRUE(l.Erreur.startsWith(QStringLiteral("Réponse du téléphone illisible"))) << c;
    }
}

// A date the program refuses refuses its own visit: the others stay listed, under the numbers
// the phone gives them.
TEST(ListeTel, ARefusedDateRefusesItsVisitAloneAndTheOthersKeepTheirNumbers)
{
    // The three are refused for different reasons: dashes instead of slashes, a day February does
    // not have, and a real day of 2015 that lies outside what the program accepts. Each is ten
    // characters long, so the apiary and code after it are still found.
    const char *dates[] = {"12-03-2024", "31/02/2024", "12/03/2015"};
    for (const char *d : dates) {
        const TListeTel l = DecodeListeTel(QStringLiteral("i12/03/2024 Rucher A{UR1`}") + QString::fromUtf8(d)
                                           + QStringLiteral(" Rucher B{UR2`}13/03/2024 Rucher C{UR3`}"));
        ASSERT_TRUE(l.Ok) << d << l.Erreur.toStdString();
        // The refused visit keeps its place in the list with its reason in Refus. Dropping it
        // would make Rucher C number 2, while the phone knows it as 3.
        ASSERT_EQ(3u, l.Visites.size()) << d;
        EXPECT_TRUE(l.Visites[0].Refus.isEmpty()) << d;
        EXPECT_FALSE(l.Visites[1].Refus.isEmpty()) << d;
        EXPECT_TRUE(l.Visites[2].Refus.isEmpty()) << d;
        EXPECT_EQ(QStringLiteral("UR3`}"), l.Visites[2].Code) << d;
        EXPECT_EQ(QStringLiteral("\rAcquérir une visite en mémoire dans le téléphone:\r\r"
                                 "1  \"Rucher A\" visité mardi 12/03/2024\r"
                                 "2  \"Rucher B\" du ")
                      + QString::fromUtf8(d)
                      + QStringLiteral(" : date refusée\r"
                                       "3  \"Rucher C\" visité mercredi 13/03/2024\r\r"
                                       "(Cliquer la visite à acquérir)"),
                  TexteListeTel(l, QStringLiteral("Acquérir une visite"), false))
            << d;
    }
}

// A visit whose bytes could not be read (U+FFFD where they stood) is refused alone.
TEST(ListeTel, AnUnreadableVisitIsRefusedAloneAndListedAsRefused)
{
    // The replacement character sits in the code of the second visit and in the apiary's name of
    // the third, and either place is enough to refuse. The é of the first visit is a properly read
    // character and passes.
    const TListeTel l = DecodeListeTel(QStringLiteral("i12/03/2024 Rucher A{UR1`Fété`}12/03/2024 Rucher A{UR2`F\uFFFD`}"
                                                      "13/03/2024 Rucher \uFFFD{UR3`}14/03/2024 Rucher A{UR4`}"));
    ASSERT_TRUE(l.Ok) << l.Erreur.toStdString();
    ASSERT_EQ(4u, l.Visites.size());
    EXPECT_TRUE(l.Visites[0].Refus.isEmpty());
    EXPECT_EQ(QStringLiteral("UR1`Fété`}"), l.Visites[0].Code);
    EXPECT_EQ(QStringLiteral("octets illisibles"), l.Visites[1].Refus);
    EXPECT_EQ(QStringLiteral("octets illisibles"), l.Visites[2].Refus);
    EXPECT_TRUE(l.Visites[3].Refus.isEmpty());
    EXPECT_TRUE(TexteListeTel(l, QStringLiteral("Acquérir une visite"), false)
                    .contains(QStringLiteral("2  \"Rucher A\" du 12/03/2024 : octets illisibles\r")));
}

TEST(VersionTel, TheLetterNamesWhoIsOutOfDate)
{
    // The expected letter depends on the application: i for 1, h for 2. A letter earlier in the
    // alphabet means the phone is behind, a later one that the program is, so i is equal for 1 and
    // too new for 2. Another application number, such as 0 or 3, gives Inconnue.
    const struct {
        int useMobil;
        char16_t lettre;
        TVersionTel attendu;
    } cas[] = {
        {1, u'i', TVersionTel::Egale},           {2, u'h', TVersionTel::Egale},
        {1, u'h', TVersionTel::TelephoneAncien}, {1, u'j', TVersionTel::ProgrammeAncien},
        {2, u'i', TVersionTel::ProgrammeAncien}, {0, u'i', TVersionTel::Inconnue},
        {3, u'h', TVersionTel::Inconnue},
    };
    for (const auto &c : cas)
        EXPECT_EQ(c.attendu, CompareVersion(QChar(c.lettre), c.useMobil)) << c.useMobil << char(c.lettre);
}

TEST(VersionTel, TheExpectedLetterAsksNothingAnOlderOneAsks)
{
    // SecuVersion returns true when the transfer must stop. Equal letters let it go on without a
    // box.
    EXPECT_FALSE(SecuVersion(u'i', 1, QStringLiteral("Melvado")));
    EXPECT_TRUE(TestBoxes::Shown().empty());

    TestBoxes::Answer(mrNon);
    EXPECT_TRUE(SecuVersion(u'h', 1, QStringLiteral("Melvado")));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Vous utilisez une version de Dictarel qui n'est pas à jour.\r\r"
                             "Le transfert risque de ne pas fonctionner correctement.\r\r"
                             "Il faudrait mettre Dictarel à jour.\r\rContinuer ?"),
              TestBoxes::Shown()[0].texte);

    // z is later than the h expected for 2, so it is the program that is named as out of date;
    // answering yes goes on, with false as the result.
    TestBoxes::Answer(mrOui);
    EXPECT_FALSE(SecuVersion(u'z', 2, QStringLiteral("Melvado")));
    EXPECT_TRUE(TestBoxes::Shown()[1].texte.startsWith(QStringLiteral("Vous utilisez une version de Melvado ")));

    TestBoxes::Answer(mrOk);
    EXPECT_TRUE(SecuVersion(u'i', 0, QStringLiteral("Melvado")));
    EXPECT_EQ(QStringLiteral("Application mobile inconnue"), TestBoxes::Shown()[2].texte);
}

TEST(CodeTel, EachCommandSetsItsInput)
{
    struct Cas {
        const char *code;
        std::function<bool(const TVisitInput &)> verifie;
    };
    // A decimal point turns into a comma, 12.5 into 12,5, while d keeps the whole part only. H is
    // mapped, not copied: 1 gives 0, 2 gives 6, 12 gives 2, and 4, 9 and 10 give -1, the value of
    // an input not set. N1 is the second hive of the list, counted from 0. For a12, 12 = 8 + 4 and
    // the lowest bit is 4. Two F texts are joined, each with a line break in front. P and Q are no
    // commands here and are passed over with their digits.
    const Cas cas[] = {
        {"UR1`h12.5}", [](const TVisitInput &s) { return s.Poids == u"12,5"; }},
        {"UR1`d12.5}", [](const TVisitInput &s) { return s.Num == u"12"; }},
        {"UR1`H4}", [](const TVisitInput &s) { return s.Hausse == -1; }},
        {"UR1`H9}", [](const TVisitInput &s) { return s.Hausse == -1; }},
        {"UR1`H10}", [](const TVisitInput &s) { return s.Hausse == -1; }},
        {"UR1`H1}", [](const TVisitInput &s) { return s.Hausse == 0; }},
        {"UR1`H2}", [](const TVisitInput &s) { return s.Hausse == 6; }},
        {"UR1`H12}", [](const TVisitInput &s) { return s.Hausse == 2; }},
        {"UR1`b-5}", [](const TVisitInput &s) { return s.Temp == u"-5"; }},
        {"UR1`b18}", [](const TVisitInput &s) { return s.Temp == u"18"; }},
        {"UR1`A5}", [](const TVisitInput &s) { return s.Maladie == 5 && s.TraitAction == 0; }},
        {"UR1`a12}", [](const TVisitInput &s) { return s.CouvBox == 4; }},      // lowest bit of 12
        {"UR1`c3c8}", [](const TVisitInput &s) { return s.RnBox == 9; }},
        {"UR1`N1}", [](const TVisitInput &s) { return s.RucheEN == u"R2"; }},
        {"UR1`GO}", [](const TVisitInput &s) { return s.Amorce && s.Jambage; }},
        {"UR1`k3.25y1}", [](const TVisitInput &s) { return s.RecMiel == u"3,25" && s.NourQuant == u"1"; }},
        {"UR1`P7Q2}", [](const TVisitInput &s) { return s.Popu == -1; }},       // no commands: passed
        {"UR1`Fpremier`Fsecond`}", [](const TVisitInput &s) {
             return s.Remarque == u"\r\npremier\r\nsecond" && !s.RemarqueExemple;
         }},
        // A text closed by the code's end, not by a grave accent, still ends the code.
        {"UR1`Fsans accent}", [](const TVisitInput &s) { return s.Remarque == u"\r\nsans accent"; }},
        {"UR1`s3\x01\x02v2}", [](const TVisitInput &s) { return s.CCvus == 3 && s.CPvus == 2; }},
    };
    for (const Cas &c : cas) {
        const TCodeTel t = code(c.code);
        ASSERT_TRUE(t.Ok) << c.code << " " << t.Erreur.toStdString();
        ASSERT_EQ(1u, t.Ruches.size()) << c.code;
        EXPECT_TRUE(c.verifie(t.Ruches[0].Saisie)) << c.code;
    }
}

TEST(CodeTel, TwoHivesEachGetTheirOwnInputsAndTheTemperatureCarriesOver)
{
    // b12 stands before the first U and reaches both hives, whereas s3 and the remark, given after
    // R1 is named, stay with R1.
    const TCodeTel t = code("b12UR1`s3Fforte`UR2`v2}");
    ASSERT_TRUE(t.Ok) << t.Erreur.toStdString();
    ASSERT_EQ(2u, t.Ruches.size());
    EXPECT_EQ(QStringLiteral("R1"), t.Ruches[0].Nom);
    EXPECT_EQ(3, t.Ruches[0].Saisie.CCvus);
    EXPECT_EQ(QStringLiteral("\r\nforte"), t.Ruches[0].Saisie.Remarque);
    EXPECT_EQ(QStringLiteral("R2"), t.Ruches[1].Nom);
    EXPECT_EQ(-1, t.Ruches[1].Saisie.CCvus);
    EXPECT_EQ(2, t.Ruches[1].Saisie.CPvus);
    EXPECT_TRUE(t.Ruches[1].Saisie.Remarque.isEmpty());
    EXPECT_EQ(QStringLiteral("12"), t.Ruches[1].Saisie.Temp);
}

TEST(CodeTel, ASixFrameHiveRefusesPlanLinesSixAndSeven)
{
    const TCodeTel t = code("UR6`J5vvcc`J6pp`J7pp`J8mmm`}");
    ASSERT_TRUE(t.Ok) << t.Erreur.toStdString();
    EXPECT_EQ(QStringLiteral("vvcc"), t.Ruches[0].Saisie.Plans[5]);
    EXPECT_EQ(QStringLiteral("mmm"), t.Ruches[0].Saisie.Plans[8]);
    EXPECT_TRUE(t.Ruches[0].Saisie.Plans[6].isEmpty());
    // A refused plan line is a warning, not an error: Ok stays true, the rest of the code is used,
    // and the warnings wait in Avertissements until the store shows them.
    EXPECT_EQ((QStringList{QStringLiteral("Plan de ruche de R6:\r\rLe corps 6n'existe pas..\r\rImpossible d'affecter son plan."),
                           QStringLiteral("Plan de ruche de R6:\r\rLe corps 7n'existe pas..\r\rImpossible d'affecter son plan.")}),
              t.Avertissements);
}

TEST(CodeTel, ABrokenCodeIsRefusedWholeWithItsReason)
{
    // The first two rows never reach a closing brace, the second because its remark runs to the
    // end of the text. s3} sets a value with no hive to receive it. b200 and h300 are numbers out
    // of range, N3 is an index past the three hives 0 to 2, and x is no number for j or J. The
    // value errors quote both the value and its command.
    const struct {
        const char *code;
        const char *erreur;
    } cas[] = {
        {"UR1`s3", "Elément de code non reconnu\r\rImpossible de continuer"},
        {"UR1`Fremarque sans fin", "Elément de code non reconnu\r\rImpossible de continuer"},
        {"s3}", "Aucune ruche n'est nommée dans cette visite\r\rImpossible de continuer"},
        {"UR1`e6}", "Valeur \"6\" non valide pour \"e\"\r\rImpossible de continuer"},
        {"UR1`s-1}", "Valeur \"-1\" non valide pour \"s\"\r\rImpossible de continuer"},
        {"UR1`jx}", "Valeur \"x\" non valide pour \"j\"\r\rImpossible de continuer"},
        {"UR1`b200}", "Valeur \"200\" non valide pour \"b\"\r\rImpossible de continuer"},
        {"UR1`h300}", "Valeur \"300\" non valide pour \"h\"\r\rImpossible de continuer"},
        {"UR1`N3}", "Valeur \"3\" non valide pour \"N\"\r\rImpossible de continuer"},
        {"UR1`Jx}", "Valeur \"x\" non valide pour \"J\"\r\rImpossible de continuer"},
    };
    for (const auto &c : cas) {
        const TCodeTel t = code(c.code);
        EXPECT_FALSE(t.Ok) << c.code;
        EXPECT_TRUE(t.Ruches.empty()) << c.code;
        EXPECT_EQ(QString::fromUtf8(c.erreur), t.Erreur) << c.code;
    }
    // A hive the apiary lacks ends the code; the hive named before it stays to be stored.
    const TCodeTel inconnue = code("UR1`s3UR9`s2}");
    // Here Ok is false while Ruches is not empty, so a caller cannot take the one for the other:
    // R1 was complete before U named R9.
    EXPECT_FALSE(inconnue.Ok);
    EXPECT_EQ(QStringLiteral("Ruche \"R9\" inconnue\r\rImpossible de continuer"), inconnue.Erreur);
    ASSERT_EQ(1u, inconnue.Ruches.size());
    EXPECT_EQ(QStringLiteral("R1"), inconnue.Ruches[0].Nom);
    EXPECT_EQ(3, inconnue.Ruches[0].Saisie.CCvus);
    EXPECT_TRUE(code("UR9`s2UR1`s3}").Ruches.empty());
    // Two thousand commands without the end, after a first hive already taken.
    const TCodeTel long3000 = DecodeCodeTel(QStringLiteral("UR1`UR2`") + QString(3000, u'G') + u'}', ruchesTel());
    // The limit lies somewhere between the 1900 repeats accepted below and the 3000 refused here.
    // Passing it counts as a broken code, which drops R1 as well although its part had ended.
    EXPECT_FALSE(long3000.Ok);
    EXPECT_TRUE(long3000.Ruches.empty());
    EXPECT_TRUE(DecodeCodeTel(QStringLiteral("UR1`UR2`") + QString(1900, u'G') + u'}', ruchesTel()).Ok);
}

namespace {
struct StockeTel : testing::Test {
    DossierDonneesTemp dossier;
    TOBox box;
    FakeEspaceVisite espace;
    FakeFormesVisite formes;
    // Three days before the fixed today, so a visit stored under today's date instead of the
    // phone's would not be found.
    const std::uint16_t jourTel = PackedOf(12, 6, 2024);

    void SetUp() override
    {
        FixToday(15, 6, 2024);
        DateCourante = PackedOf(15, 6, 2024);
        box.Nom = QStringLiteral("Rucher A");
        RucheDeTest(box, QStringLiteral("R1"));
        RucheDeTest(box, QStringLiteral("R2"));
    }
    const TVisData *visite(const QString &nom, std::uint16_t d) const { return VisiteDuJour(box, nom, d); }
};
} // namespace

TEST_F(StockeTel, EveryHiveIsStoredAtThePhonesDateUnderOneSnapshot)
{
    // RuchesTel builds the list of hives from the box itself, so names in the code are checked
    // against the apiary that will receive the visits. b-5, given before the first hive, is found
    // in both visits.
    const TCodeTel t = DecodeCodeTel(QStringLiteral("b-5UR1`s3Fforte`UR2`v2}"), RuchesTel(box));
    ASSERT_TRUE(t.Ok) << t.Erreur.toStdString();
    ASSERT_TRUE(EnregistreCodeTel(espace, formes, box, jourTel, t, 0).Enregistree);
    // One step for the two hives together, where a snapshot per hive would give 2.
    EXPECT_EQ(1, Pas({&box}));
    const TVisData *r1 = visite(QStringLiteral("R1"), jourTel);
    const TVisData *r2 = visite(QStringLiteral("R2"), jourTel);
    ASSERT_NE(nullptr, r1);
    ASSERT_NE(nullptr, r2);
    EXPECT_EQ(3, r1->db[dbCCvus]);
    EXPECT_EQ(0x85, r1->db[dbTemp]);   // five below zero
    EXPECT_EQ(0x85, r2->db[dbTemp]);
    EXPECT_EQ(2, r2->db[dbCPvus]);
    EXPECT_EQ(255, r2->db[dbCCvus]);
    TVisite v;
    v.SplitTexte(r1->Texte());
    EXPECT_EQ(QStringLiteral("forte"), v.GetRem().trimmed());
    EXPECT_TRUE(box.Modified());
}

// An unknown letter or a blank is passed over with the digits, "," and "." that follow it, never
// with the next command.
TEST_F(StockeTel, EachCodeStoresTheVisitItsCommandsSay)
{
    // In s5Th12 only T is dropped: s5 is stored and h12 after it is still read. Q7.5,2s2 drops Q
    // with 7.5,2 and stops at s. The name R12 is read up to its grave accent, not cut at R1
    // although the box holds both.
    const struct {
        const char *code;
        const char *ruche;
        std::function<bool(const TVisData &)> verifie;
    } cas[] = {
        {"UR1`s5Th12}", "R1", [](const TVisData &v) { return v.db[dbCCvus] == 5 && v.dw[dwPoids] == 12; }},
        {"UN3`s4Pe3}", "N3", [](const TVisData &v) { return v.db[dbCCvus] == 4 && v.db[dbPopu] == 3; }},
        {"UR12` s3 v2}", "R12", [](const TVisData &v) { return v.db[dbCCvus] == 3 && v.db[dbCPvus] == 2; }},
        {"UR1`Q7.5,2s2}", "R1", [](const TVisData &v) { return v.db[dbCCvus] == 2; }},
        {"UR1`^|s1Ve2}", "R1", [](const TVisData &v) { return v.db[dbCCvus] == 1 && v.db[dbPopu] == 2; }},
        {"UR1`e2 }", "R1", [](const TVisData &v) { return v.db[dbPopu] == 2; }},
        {"UR1`s3\x01\x02v2}", "R1", [](const TVisData &v) { return v.db[dbCCvus] == 3 && v.db[dbCPvus] == 2; }},
    };
    for (const auto &c : cas) {
        // A fresh box for each row; in a shared one the second code for R1 would meet the visit of
        // the first and raise the same-date question.
        TOBox b;
        b.Nom = QStringLiteral("Rucher A");
        for (const char *n : {"R1", "N3", "R12"})
            RucheDeTest(b, QString::fromUtf8(n));
        const TCodeTel t = DecodeCodeTel(QString::fromUtf8(c.code), RuchesTel(b));
        ASSERT_TRUE(t.Ok) << c.code << " " << t.Erreur.toStdString();
        EXPECT_TRUE(EnregistreCodeTel(espace, formes, b, jourTel, t, 0).Enregistree) << c.code;
        const TVisData *v = VisiteDuJour(b, QString::fromUtf8(c.ruche), jourTel);
        ASSERT_NE(nullptr, v) << c.code;
        EXPECT_TRUE(c.verifie(*v)) << c.code;
    }
}

// The hives after an unknown one are not stored, and each is named with the unknown one.
TEST_F(StockeTel, AnUnknownSecondHiveKeepsTheFirst)
{
    // The decoded code has Ok false but still carries R1. EnregistreCodeTel takes it anyway, and
    // Enregistree says that at least one hive was stored, not that the whole code was.
    const TCodeTel t = DecodeCodeTel(QStringLiteral("UR1`s3UR9`v2UR2`s1}"), RuchesTel(box));
    const TBilanTel b = EnregistreCodeTel(espace, formes, box, jourTel, t, 0);
    EXPECT_TRUE(b.Enregistree);
    ASSERT_NE(nullptr, visite(QStringLiteral("R1"), jourTel));
    EXPECT_EQ(3, visite(QStringLiteral("R1"), jourTel)->db[dbCCvus]);
    EXPECT_EQ(nullptr, visite(QStringLiteral("R2"), jourTel));
    EXPECT_EQ((QStringList{QStringLiteral("Visite de R1 enregistrée."),
                           QStringLiteral("Visite de R9 non enregistrée: ruche absente du rucher."),
                           QStringLiteral("Visite de R2 non enregistrée: elle suit la ruche inconnue R9.")}),
              LignesBilanTel(b));
}

TEST_F(StockeTel, AnUnknownFirstHiveStoresNothingAndNamesEveryHive)
{
    // The text after J0 stands between the two hive names; R2 behind it must still be found, since
    // the report names the hives that were not read into Ruches.
    const TCodeTel t = DecodeCodeTel(QStringLiteral("UR9`v2UR1`s3J0vvcc`UR2`s1}"), RuchesTel(box));
    EXPECT_FALSE(t.Ok);
    EXPECT_TRUE(t.Ruches.empty());
    const TBilanTel b = EnregistreCodeTel(espace, formes, box, jourTel, t, 0);
    EXPECT_FALSE(b.Enregistree);
    EXPECT_EQ(nullptr, visite(QStringLiteral("R1"), jourTel));
    EXPECT_EQ((QStringList{QStringLiteral("Visite de R9 non enregistrée: ruche absente du rucher."),
                           QStringLiteral("Visite de R1 non enregistrée: elle suit la ruche inconnue R9."),
                           QStringLiteral("Visite de R2 non enregistrée: elle suit la ruche inconnue R9.")}),
              LignesBilanTel(b));
    EXPECT_FALSE(box.Modified());
}

namespace {
// The old visit of R2 at the phone's date: 5 brood frames and a remark.
void visiteDeR2(TOBox &box, std::uint16_t jour)
{
    TVisite v;
    v.Clear(true);
    v.VisData.dw[dwDate] = jour;
    // The 5 frames and the remark differ from what the phone sends, so the tests can tell which of
    // the two visits survived.
    v.VisData.db[dbCCvus] = 5;
    v.SetRem(QStringLiteral("couvain compact"));
    box.Ruches.GetByName(QStringLiteral("R2"))->Visits.PlaceEnOrdre(v);
}
QString remarque(const TVisData *v)
{
    TVisite t;
    t.SplitTexte(v->Texte());
    return t.GetRem();
}
} // namespace

// Escape or the close icon on the same-date question, whatever an earlier question answered,
// keeps R2's visit; R1, asked nothing, is stored.
TEST_F(StockeTel, TheSameDateQuestionClosedKeepsTheOldVisitAndTheOtherHivesAreStored)
{
    visiteDeR2(box, jourTel);
    const TCodeTel t = DecodeCodeTel(QStringLiteral("UR1`s3UR2`s6}"), RuchesTel(box));
    ASSERT_TRUE(t.Ok);
    // The first question since the start, then after "Ecraser" (on another box), then after
    // "Abandonner".
    for (int avant : {-2, 0, 1}) {
        // -2 means no earlier question. 0 and 1 answer one beforehand, in a box of their own so
        // that R2's visit in the box under test stays as it was. An answer remembered from there
        // would show up when the next question is closed.
        if (avant >= 0) {
            TOBox autre;
            RucheDeTest(autre, QStringLiteral("R2"));
            visiteDeR2(autre, jourTel);
            TestDialogs::AnswerChoix(avant);
            EnregistreCodeTel(espace, formes, autre, jourTel, DecodeCodeTel(QStringLiteral("UR2`s1}"), RuchesTel(autre)), 0);
        }
        // R1 was stored in the round before; left in place, its visit would raise a question of
        // its own, for which no answer is queued.
        box.Ruches.GetByName(QStringLiteral("R1"))->Visits.Clear();
        TestDialogs::AnswerChoix(-1);
        const TBilanTel b = EnregistreCodeTel(espace, formes, box, jourTel, t, 0);
        const TVisData *r2 = visite(QStringLiteral("R2"), jourTel);
        ASSERT_NE(nullptr, r2) << avant;
        EXPECT_EQ(5, r2->db[dbCCvus]) << avant;
        EXPECT_EQ(QStringLiteral("couvain compact"), remarque(r2)) << avant;
        ASSERT_NE(nullptr, visite(QStringLiteral("R1"), jourTel)) << avant;
        EXPECT_EQ(3, visite(QStringLiteral("R1"), jourTel)->db[dbCCvus]) << avant;
        EXPECT_TRUE(b.Enregistree) << avant;
        EXPECT_EQ((QStringList{QStringLiteral("Visite de R1 enregistrée."),
                               QStringLiteral("Visite de R2 non enregistrée: sa visite du 12/6/2024 est gardée.")}),
                  LignesBilanTel(b))
            << avant;
    }
    EXPECT_EQ(0, TestDialogs::Pending());
}

TEST_F(StockeTel, AbandoningTheSecondHiveStoresTheFirstAndAbandoningAllStoresNothing)
{
    visiteDeR2(box, jourTel);
    TestDialogs::AnswerChoix(1); // "Abandonner"
    const TBilanTel b = EnregistreCodeTel(espace, formes, box, jourTel, DecodeCodeTel(QStringLiteral("UR1`s3UR2`s6}"), RuchesTel(box)), 0);
    EXPECT_TRUE(b.Enregistree);
    EXPECT_EQ(QStringList{QStringLiteral("R1")}, b.Enregistrees);
    EXPECT_EQ(QStringList{QStringLiteral("Visite de R2 non enregistrée: sa visite du 12/6/2024 est gardée.")}, b.NonEnregistrees);
    ASSERT_NE(nullptr, visite(QStringLiteral("R1"), jourTel));
    EXPECT_EQ(5, visite(QStringLiteral("R2"), jourTel)->db[dbCCvus]);
    EXPECT_TRUE(box.Modified());

    // Only R2, abandoned: nothing stored, and this take-over's snapshot alone taken back.
    TestDialogs::AnswerChoix(1);
    // The second take-over takes its own snapshot and gives it back when nothing was stored. R1,
    // stored by the first, must still be there at the end: going back one step too far would
    // remove it.
    const TBilanTel rien = EnregistreCodeTel(espace, formes, box, jourTel, DecodeCodeTel(QStringLiteral("UR2`s6}"), RuchesTel(box)), 0);
    EXPECT_FALSE(rien.Enregistree);
    EXPECT_TRUE(rien.Enregistrees.isEmpty());
    EXPECT_EQ(5, visite(QStringLiteral("R2"), jourTel)->db[dbCCvus]);
    ASSERT_NE(nullptr, visite(QStringLiteral("R1"), jourTel));
}

// "Ecraser" replaces the whole visit: a phone visit without a remark leaves none.
TEST_F(StockeTel, OverwritingReplacesTheWholeVisitItsRemarkIncluded)
{
    visiteDeR2(box, jourTel);
    TestDialogs::AnswerChoix(0); // "Ecraser la visite existante"
    ASSERT_TRUE(EnregistreCodeTel(espace, formes, box, jourTel, DecodeCodeTel(QStringLiteral("UR2`v3}"), RuchesTel(box)), 0)
                    .Enregistree);
    const TVisData *r2 = visite(QStringLiteral("R2"), jourTel);
    ASSERT_NE(nullptr, r2);
    EXPECT_EQ(255, r2->db[dbCCvus]);
    EXPECT_EQ(3, r2->db[dbCPvus]);
    EXPECT_EQ(QString(), remarque(r2).trimmed());
    EXPECT_EQ(1, box.Ruches.GetByName(QStringLiteral("R2"))->Visits.Count());
}

TEST_F(StockeTel, DecliningTheFinalQuestionTakesEveryHiveBack)
{
    const TCodeTel t = DecodeCodeTel(QStringLiteral("UR1`s3UR2`v2}"), RuchesTel(box));
    TestBoxes::Answer(mrNon);
    // optAvertirAvant asks once for the whole take-over, which is why one answer is enough for two
    // hives. After No the result is false and neither hive has the visit.
    EXPECT_FALSE(EnregistreCodeTel(espace, formes, box, jourTel, t, optAvertirAvant).Enregistree);
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Enregistrer cette visite du rucher \"Rucher A\" ?"), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(nullptr, visite(QStringLiteral("R1"), jourTel));
    EXPECT_EQ(nullptr, visite(QStringLiteral("R2"), jourTel));
}

TEST_F(StockeTel, PlanLinesRefusedAreShownBeforeTheStore)
{
    box.Ruches.GetByName(QStringLiteral("R2"))->PropRuche[ppCadresCorps] = 6;
    const TCodeTel t = DecodeCodeTel(QStringLiteral("UR2`J2vvcc`J7pp`}"), RuchesTel(box));
    TestBoxes::Answer(mrOk);
    ASSERT_TRUE(EnregistreCodeTel(espace, formes, box, jourTel, t, 0).Enregistree);
    const TVisData *r2 = visite(QStringLiteral("R2"), jourTel);
    ASSERT_NE(nullptr, r2);
    TVisite v;
    v.SplitTexte(r2->Texte());
    EXPECT_EQ(QStringLiteral("++vvcc"), v.GetToken(tkPlans));
}

TEST(ConfigTel, TheConfigurationLineListsTheApiariesSortedAndLeavesOutUnsendableNames)
{
    // The true adds 1024 to the number: 1013 + 1024 = 2037. Vide has no hives and is left out. a/b
    // holds the slash that separates the fields and *étoile starts with the star that marks an
    // apiary, so either would blur the line's structure.
    const TConfigTel c = ConfigTel(1013, true,
                                   {{QStringLiteral("Rucher B"), {QStringLiteral("N3")}},
                                    {QStringLiteral("Vide"), {}},
                                    {QStringLiteral("a/b"), {QStringLiteral("R5")}},
                                    {QStringLiteral("*étoile"), {QStringLiteral("R6")}},
                                    {QStringLiteral("Rucher A"), {QStringLiteral("R1"), QStringLiteral("R2")}}});
    EXPECT_EQ(QStringLiteral("2037/*Rucher A/R1/R2/*Rucher B/N3/"), LigneConfigTel(c));
    EXPECT_EQ((QStringList{QStringLiteral("*étoile"), QStringLiteral("a/b")}), c.Ecartes);
    EXPECT_EQ(QStringLiteral("1013/"), LigneConfigTel(ConfigTel(1013, false, {})));
    EXPECT_EQ(QStringLiteral("1013\t(paramétrage de Dictarel)\r\n*Rucher B\t(rucher)\r\nN3"),
              TexteConfigTel(ConfigTel(1013, false, {{QStringLiteral("Rucher B"), {QStringLiteral("N3")}}})));
}

TEST(ConfigTel, AnApiaryNameLongerThan255CharactersIsStillSent)
{
    const QString long300(300, u'x');
    const TConfigTel c = ConfigTel(0, true, {{long300, {QStringLiteral("R1")}}, {QStringLiteral("z"), {QStringLiteral("R2")}}});
    EXPECT_EQ(QStringLiteral("1024/*") + long300 + QStringLiteral("/R1/*z/R2/"), LigneConfigTel(c));
}

TEST(ConfigTel, TheYearsApiariesAreReadFromTheirFiles)
{
    DossierDonneesTemp dossier;
    FixToday(15, 6, 2024);
    // Writes an apiary where the reading looks for it: packed into a file Actuel at the apiary's
    // path. Rucher B is written first and expected second, so the order does not follow the
    // writing.
    auto ecrit = [](const QString &nom, std::initializer_list<const char *> ruches) {
        TOBox b;
        b.Nom = nom;
        for (const char *r : ruches)
            RucheDeTest(b, QString::fromUtf8(r));
        const QString chemin = CheminRucher(nom) + QStringLiteral("Actuel");
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        QByteArray ms;
        b.Pack(ms);
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ms);
    };
    ecrit(QStringLiteral("Rucher B"), {"N3"});
    ecrit(QStringLiteral("Rucher A"), {"R1", "R2"});
    // A folder without an Actuel file is no apiary to send: it is missing from the two expected.
    QDir().mkpath(CheminRucher(QStringLiteral("Sans fichier")));
    const std::vector<TRucherTel> r = RuchersDeLAnnee();
    ASSERT_EQ(2u, r.size());
    EXPECT_EQ(QStringLiteral("Rucher A"), r[0].Nom);
    EXPECT_EQ(2, r[0].Ruches.size());
    EXPECT_EQ(QStringLiteral("2037/*Rucher A/R1/R2/*Rucher B/N3/"), LigneConfigTel(ConfigTel(1013, true, r)));
}

TEST(ConfigTel, ThePhoneReceivesTheConfigurationAsOneLine)
{
    LinePeer peer;
    TLigneTcp ligne;
    std::optional<bool> connecte;
    // The optional tells three states apart: no answer yet, connected, failed. A plain bool could
    // not separate a failure from a callback that has not come.
    ligne.Connecte(QStringLiteral("127.0.0.1"), peer.port(), 5000, [&](bool ok) { connecte = ok; });
    // Both ends are awaited, since the caller may hear of the connection before the peer has taken
    // it. qWaitFor runs the event loop, without which neither would be told.
    ASSERT_TRUE(QTest::qWaitFor([&] { return connecte.has_value() && peer.connected(); }, 5000));
    ASSERT_TRUE(*connecte);
    const TConfigTel c = ConfigTel(1013, true,
                                   {{QStringLiteral("Rucher A"), {QStringLiteral("R1"), QStringLiteral("R2")}},
                                    {QStringLiteral("Rucher B"), {QStringLiteral("N3")}}});
    // LigneConfigTel gives no line end; Envoie adds the CR and LF that the peer sees in its raw
    // bytes.
    ASSERT_TRUE(ligne.Envoie(LigneConfigTel(c)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !peer.lignes.isEmpty(); }, 5000));
    EXPECT_EQ(QByteArray("2037/*Rucher A/R1/R2/*Rucher B/N3/\r\n"), peer.brut);
}
