// The queen block as the queen form reads, checks and writes it.
#include "FakeHoteRucher.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uReglages.h"
#include "uReineModele.h"
#include "uRucheTextes.h"
#include "uVisiStack.h"

#include <gtest/gtest.h>

namespace {

// The day is fixed at 15 June 2025, which decides whether a royal cell has hatched. The hive
// starts with $FFFF in all its queen words, the form that EffaceReine also leaves and that opens
// as no queen.
struct Reine : testing::Test {
    TFigure f;
    void SetUp() override
    {
        FixToday(15, 6, 2025);
        f.NomR = QStringLiteral("R12");
        f.Reine.fill(0xFFFF);
    }
    // A typed form with a queen born on naissance, nothing else.
    static TSaisieReine avecReine(PackedDate naissance = 0)
    {
        // A naissance of 0 means no date typed; the state is still "with a queen".
        TSaisieReine s;
        s.etat = efAvecReine;
        s.naissance = naissance;
        return s;
    }
};

TEST_F(Reine, PedigreeDefaultsToRaceLetterYearAndTypedNumber)
{
    struct Cas {
        std::uint16_t race;
        PackedDate naissance;
        const char *numero;
        const char *attendu;
    };
    // Race 1 gives "B", 2025 gives "25" and the number follows: "B25123". Without a birth date the
    // number is dropped along with the year, leaving "H". Race 3 has no letter, so its pedigree
    // starts with the year: "2512".
    const Cas cas[] = {
        {1, PackedOf(3, 5, 2025), "123", "B25123"},
        {0, PackedOf(3, 5, 2024), "7", "H247"},
        {22, 0, "7", "H"},
        {11, PackedOf(1, 4, 2023), "", "N23"},
        {3, PackedOf(1, 4, 2025), "12", "2512"},
        {1, PackedDate(PackedOf(1, 4, 2025) | 0x8000), "9", "B259"}, // bit 15 is masked off
    };
    for (const Cas &c : cas)
        EXPECT_EQ(PedigreeDefaut(c.race, c.naissance, QString::fromUtf8(c.numero)), QString::fromUtf8(c.attendu))
            << c.attendu;

    // The form completes a pedigree shorter than 3 characters, and keeps a longer one.
    f.Reine[4] = 1;
    // Word 0 is the birth date, word 2 the number, word 3 the state and word 4 the race: together
    // they are what the completed pedigree "B25123" is built from.
    f.Reine[0] = PackedOf(3, 5, 2025);
    f.Reine[2] = 123;
    f.Reine[3] = 0;
    f.attribRn = QStringLiteral("Douce`B2");
    // "B2" has two characters, under the limit of 3, so it is replaced by the default and not
    // extended.
    EXPECT_EQ(OuvreReine(f, false).saisie.pedigree, QStringLiteral("B25123"));
    f.attribRn = QStringLiteral("Douce`XYZ-9");
    EXPECT_EQ(OuvreReine(f, false).saisie.pedigree, QStringLiteral("XYZ-9"));
    EXPECT_EQ(OuvreReine(f, false).saisie.commentaire, QStringLiteral("Douce"));
}

TEST_F(Reine, StoredColourFollowsYearAnticipateAndWhite)
{
    struct Cas {
        int annee;
        bool anticiper, blanc;
        std::uint16_t attendu;
    };
    // The state is the birth year modulo 5: 2024 gives 4 and 2025 gives 0. Anticipating takes the
    // next year's colour, so 2024 wraps round to 0 and 2022 gives 3. White is 1 and wins over
    // anticipating, as the 2023 case shows.
    const Cas cas[] = {
        {2024, false, false, 4}, {2024, true, false, 0}, {2024, false, true, 1},
        {2025, false, false, 0}, {2023, true, true, 1},  {2022, true, false, 3},
    };
    for (const Cas &c : cas) {
        EXPECT_EQ(CouleurStockee(PackedOf(1, 5, c.annee), c.anticiper, c.blanc), c.attendu) << c.annee;
        // The validation stores the same state.
        TSaisieReine s = avecReine(PackedOf(1, 5, c.annee));
        s.anticiper = c.anticiper;
        s.blanc = c.blanc;
        const TValidationReine v = ValideReine(f, s, QString());
        // Fatal, since the words of a refused validation are not worth comparing; the printed
        // error tells why it was refused.
        ASSERT_TRUE(v.ok) << v.erreur.toStdString();
        EXPECT_EQ(v.reine[3], c.attendu) << c.annee;
        // Word 3 cannot tell whether the colour was anticipated: 0 may be a queen of 2025 or an
        // anticipated one of 2024. Bit $10 of word 6 keeps that choice.
        EXPECT_EQ((v.reine[6] & 0x10) != 0, c.anticiper);
    }
    // No dot without both dates.
    EXPECT_EQ(IdCouleurPoint(PackedOf(1, 5, 2024), 0, false, false), 5);
    // With both dates present the dot takes the same number as the stored colour, 4 for 2024; 5
    // stands for no dot.
    EXPECT_EQ(IdCouleurPoint(PackedOf(1, 5, 2024), PackedOf(2, 5, 2024), false, false), 4);
}

TEST_F(Reine, MotherHiveNameIsOneLetterAndANumberUpTo999)
{
    Tr r{};
    ASSERT_TRUE(SetSoucheNum(r, QStringLiteral("A12")));
    // The mother hive is kept in two words, the letter's character code in word 9 and the number
    // in word 10.
    EXPECT_EQ(r[9], u'A');
    EXPECT_EQ(r[10], 12);
    ASSERT_TRUE(SetSoucheNum(r, QStringLiteral("Z999")));
    EXPECT_EQ(r[9], u'Z');
    EXPECT_EQ(r[10], 999);

    // The refusals cover a lower case letter, a missing number, 1000 and 0 just outside the range,
    // a sign, a trailing character, a missing letter and a second letter.
    for (const char *refuse : {"a12", "A", "A1000", "A0", "A-5", "A12x", "12", "AB1"}) {
        Tr avant{};
        // The words start from a valid "B7", so a parser that wrote the letter before refusing the
        // number would be caught by the comparison.
        avant[9] = 'B';
        avant[10] = 7;
        Tr apres = avant;
        EXPECT_FALSE(SetSoucheNum(apres, QString::fromUtf8(refuse))) << refuse;
        EXPECT_EQ(apres, avant) << refuse;
    }
    EXPECT_EQ(ErreurSouche(QStringLiteral("a12")), QStringLiteral("\"a12\" n'est pas un nom de ruche correct"));
}

TEST_F(Reine, QueenNumbersAndTheirIndex)
{
    struct Cas {
        const char *texte;
        int attendu; // -1 refused
    };
    // An empty text is accepted as 0, no number, but a typed "0" is refused. 65534 is the largest
    // number allowed because 65535 is $FFFF, the word's mark for nothing recorded. Blanks around a
    // number are ignored.
    const Cas cas[] = {{"", 0}, {"12", 12}, {" 65534 ", 65534}, {"65535", -1}, {"0", -1}, {"abc", -1}, {"70000", -1}};
    for (const Cas &c : cas) {
        const std::optional<std::uint16_t> n = GetNum(QString::fromUtf8(c.texte));
        // -1 lies outside the range of a 16-bit word, so a refusal cannot be confused with the
        // accepted 0.
        EXPECT_EQ(n ? int(*n) : -1, c.attendu) << c.texte;
    }
    // Namesakes of two apiaries, and the workshop (''), stay apart.
    QString index;
    // The apiary's name has a blank and brackets of its own, which the index must give back
    // intact.
    AjouteNumeroReine(index, 12, QStringLiteral("R1"), QStringLiteral("Bois (nord)"));
    AjouteNumeroReine(index, 123, QStringLiteral("R22"), QStringLiteral("Bois (nord)"));
    AjouteNumeroReine(index, 3, QStringLiteral("N4"), QString());
    AjouteNumeroReine(index, 12, QStringLiteral("R1"), QStringLiteral("Haut"));
    // Turns the entries found into "hive@apiary" texts, so hives of the same name stay
    // distinguishable in the comparison.
    const auto porteurs = [&](const QString &n) {
        QStringList l;
        for (const TNumeroReine &p : findByNum(index, n))
            l << p.ruche + u'@' + p.rucher;
        return l;
    };
    EXPECT_EQ(porteurs(QStringLiteral("12")), (QStringList{QStringLiteral("R1@Bois (nord)"), QStringLiteral("R1@Haut")}));
    EXPECT_EQ(porteurs(QStringLiteral(" 3 ")), QStringList{QStringLiteral("N4@")});
    // 23 and 2 occur inside the stored 123 and 12. The search must compare whole numbers, not
    // pieces of the index text.
    EXPECT_EQ(porteurs(QStringLiteral("23")), QStringList());
    EXPECT_EQ(porteurs(QStringLiteral("2")), QStringList());
    EXPECT_EQ(porteurs(QString()), QStringList());

    // An empty part and a "0" are both shown as "?", so an unknown number never reads as a real
    // one.
    EXPECT_EQ(SetAncLab(QString(), QStringLiteral("0"), QString()), QStringLiteral("?-?-?"));
    EXPECT_EQ(SetAncLab(QStringLiteral("4"), QString(), QStringLiteral("17")), QStringLiteral("4-?-17"));
}

TEST_F(Reine, OpeningSelectsTheStateOfWordThree)
{
    struct Cas {
        std::uint16_t etat;
        int radio;
        bool oeufs;
    };
    // States 0, 4 and 10 open with a queen, the first two being colours and 10 a queen without a
    // birth date. 6 and 9 are both queenless and differ by the eggs; 8 and $FFFF both mean that
    // nothing is selected.
    const Cas cas[] = {
        {0, efAvecReine, false}, {4, efAvecReine, false}, {10, efAvecReine, false}, {5, efCellule, false},
        {6, efOrpheline, false}, {9, efOrpheline, true},  {7, efBourdonneuse, false}, {8, efAucun, false},
        {0xFFFF, efAucun, false},
    };
    for (const Cas &c : cas) {
        f.Reine[3] = c.etat;
        const TOuvertureReine o = OuvreReine(f, false);
        EXPECT_EQ(o.saisie.etat, c.radio) << c.etat;
        EXPECT_EQ(o.saisie.avecOeufs, c.oeufs) << c.etat;
        // Word 0 still holds $FFFF from SetUp, so even the royal cell of state 5 has no past
        // hatching date to report.
        EXPECT_TRUE(o.message.isEmpty());
    }
}

TEST_F(Reine, APastRoyalCellOpensAsAVirginQueenUnsaved)
{
    f.Reine[3] = etCellule;
    // Two weeks before the fixed day, so the cell counts as hatched.
    f.Reine[0] = PackedOf(1, 6, 2025);
    const TOuvertureReine o = OuvreReine(f, false);
    EXPECT_EQ(o.message, QStringLiteral("Une Nouvelle reine est née le 1/6/2025\r\rElle est marquée \"vierge\""));
    EXPECT_EQ(o.saisie.etat, efAvecReine);
    EXPECT_TRUE(o.saisie.vierge);
    // The change from cell to virgin queen was made by the opening and not by the user, so the
    // form must show itself as having something to save.
    EXPECT_TRUE(o.nonSauve);

    // Hatching still to come: stays a royal cell.
    f.Reine[0] = PackedOf(20, 6, 2025);
    // Word 3 was not set again, so this also shows that the first opening left etCellule in the
    // hive and made the change in the form's data alone.
    const TOuvertureReine futur = OuvreReine(f, false);
    EXPECT_EQ(futur.saisie.etat, efCellule);
    EXPECT_TRUE(futur.message.isEmpty());
}

TEST_F(Reine, ARefusedValidationLeavesTheHiveByteForByte)
{
    // The words hold varied values, unused ones included, so that a stray write of 0 or $FFFF has
    // little chance of going unnoticed.
    f.Reine = {PackedOf(1, 4, 2025), 0, 44, 0, 1, 0, 3, 5, 6, 'C', 3, 0x1234};
    f.attribRn = QStringLiteral("Calme`B2544");
    f.RaceReine = QStringLiteral("Buckfast");
    // A setting shared by the whole program, not part of the hive. The first case asks for white,
    // so a validation that stored the preference before checking the dates would turn it on.
    Reglages.RnBlanc = false;

    struct Cas {
        const char *nom;
        TSaisieReine saisie;
        QString erreur;
    };
    // The errors about dates end with these words; those about the mother hive and the numbers
    // carry their own text without them.
    const QString impossible = QStringLiteral("\r\rImpossible de valider");
    std::vector<Cas> cas;
    {
        TSaisieReine s = avecReine(PackedOf(10, 5, 2025));
        // One day before the birth, the smallest difference that must be refused.
        s.marquage = PackedOf(9, 5, 2025);
        s.blanc = true;
        cas.push_back({"marquage avant naissance", s, QStringLiteral("Marquage antérieur à la naissance") + impossible});
    }
    {
        TSaisieReine s;
        s.etat = efCellule;
        s.marquage = PackedOf(9, 5, 2025);
        cas.push_back({"cellule marquée", s, QStringLiteral("Une cellule royale ne peut être marquée") + impossible});
    }
    {
        TSaisieReine s;
        s.etat = efOrpheline;
        s.naissance = PackedOf(9, 5, 2025);
        cas.push_back({"orpheline datée", s, QStringLiteral("Date(s) superflue(s)") + impossible});
    }
    {
        TSaisieReine s;
        s.etat = efOrpheline;
        // With eggs the message names the marking date alone, whereas the queenless case without
        // eggs answers with the general text about dates.
        s.avecOeufs = true;
        s.marquage = PackedOf(9, 5, 2025);
        cas.push_back({"oeufs marqués", s, QStringLiteral("Date de marquage superflue") + impossible});
    }
    {
        TSaisieReine s;
        s.etat = efBourdonneuse;
        s.marquage = PackedOf(9, 5, 2025);
        cas.push_back({"bourdonneuse datée", s, QStringLiteral("Date(s) superflue(s)") + impossible});
    }
    {
        TSaisieReine s = avecReine(PackedOf(10, 5, 2025));
        s.race = 3;
        s.souche = QStringLiteral("A1000");
        cas.push_back({"souche", s, QStringLiteral("\"A1000\" n'est pas un nom de ruche correct")});
    }
    {
        TSaisieReine s = avecReine(PackedOf(10, 5, 2025));
        s.race = 3;
        s.numMere = QStringLiteral("0");
        cas.push_back({"mère", s,
                       QStringLiteral("Numéro incorrect \"0\"\r\rLe numéro de la reine doit être un\r"
                                      "nombre entier compris entre 1 et 65535")});
    }
    {
        TSaisieReine s = avecReine(PackedOf(10, 5, 2025));
        s.numero = QStringLiteral("65535");
        // numeroTape says that the number was typed by the user, which is what brings it under the
        // check.
        s.numeroTape = true;
        cas.push_back({"numéro 65535", s,
                       QStringLiteral("Numéro incorrect \"65535\"\r\rLe numéro 65535 est réservé :\r"
                                      "il signifie \"pas de numéro\"")});
    }
    const Tr avant = f.Reine;
    for (const Cas &c : cas) {
        const TValidationReine v = ValideReine(f, c.saisie, QString());
        EXPECT_FALSE(v.ok) << c.nom;
        EXPECT_EQ(v.erreur, c.erreur) << c.nom;
        // A refused validation can be handed over without harm: AppliqueReine returns false, and
        // the comparisons below show that words, comment and race are untouched.
        EXPECT_FALSE(AppliqueReine(f, v));
        EXPECT_EQ(f.Reine, avant) << c.nom;
        EXPECT_EQ(f.attribRn, QStringLiteral("Calme`B2544"));
        EXPECT_EQ(f.RaceReine, QStringLiteral("Buckfast"));
        EXPECT_FALSE(Reglages.RnBlanc) << c.nom;
    }
    // Out of the range or not a number: the rule's own words, its bound 65535.
    for (const char *t : {"x", "70000", " 0"})
        EXPECT_EQ(ErreurNumero(QString::fromUtf8(t)), QStringLiteral("Numéro incorrect \"") + QString::fromUtf8(t)
                                                          + QStringLiteral("\"\r\rLe numéro de la reine doit être un\r"
                                                                           "nombre entier compris entre 1 et 65535"))
            << t;
}

TEST_F(Reine, AnAcceptedValidationWritesEveryField)
{
    TSaisieReine s = avecReine(PackedOf(10, 5, 2025));
    s.marquage = PackedOf(12, 5, 2025);
    s.race = 1;
    s.raceTexte = QStringLiteral("Buckfast");
    s.filiation = 3;
    s.vierge = true;
    s.souche = QStringLiteral("A12");
    s.numMere = QStringLiteral("7");
    s.numero = QStringLiteral("12");
    s.numeroTape = true;
    // The placeholder's words typed as a comment are a comment; a backquote cannot split it.
    s.commentaire = QStringLiteral("Commentaires sur la reine");
    // The backquote separates comment and pedigree inside attribRn, so the one typed here is
    // stored as an apostrophe: "B'2512".
    s.pedigree = QStringLiteral("B`2512");
    QString index;
    AjouteNumeroReine(index, 12, QStringLiteral("R3"), QStringLiteral("Haut"));
    const TValidationReine v = ValideReine(f, s, index);
    ASSERT_TRUE(v.ok);
    // A number already in use is reported in statut and does not refuse the validation: v.ok stays
    // true.
    EXPECT_EQ(v.statut, QStringLiteral("Le numéro 12 est aussi utilisé pour la reine de R3 (Haut)."));
    ASSERT_TRUE(AppliqueReine(f, v));
    // By position: birth, marking, number 12, colour 0 for 2025, race 1. Word 6 is $FFE0 with 8
    // for the virgin queen and 3 for the filiation, $FFEB, its bit $10 clear because nothing is
    // anticipated. Then come the mother's number 7 and the mother hive "A" and 12. $FFFF marks
    // what was not typed.
    const Tr attendu = {PackedOf(10, 5, 2025), PackedOf(12, 5, 2025), 12, 0, 1, 0xFFFF, std::uint16_t(0xFFE0 | 8 | 3), 7,
                        0xFFFF, 'A', 12, 0xFFFF};
    EXPECT_EQ(f.Reine, attendu);
    EXPECT_EQ(f.attribRn, QStringLiteral("Commentaires sur la reine`B'2512"));
    EXPECT_EQ(f.RaceReine, QStringLiteral("Buckfast"));
    EXPECT_EQ(OuvreReine(f, false).saisie.commentaire, QStringLiteral("Commentaires sur la reine"));

    // The hive's own number is not "elsewhere"; no birth date is state 10.
    TSaisieReine sans = avecReine();
    sans.numero = QStringLiteral("12");
    sans.numeroTape = true;
    QString sienne;
    // The hive stands in no apiary, so its own entry in the index is R12 with an empty apiary
    // name. Own means the same hive name and the same apiary, which is why R12 of "Haut" counts as
    // another.
    AjouteNumeroReine(sienne, 12, QStringLiteral("R12"), QString());
    const TValidationReine w = ValideReine(f, sans, sienne);
    EXPECT_EQ(w.statut, QStringLiteral("Le numéro 12 n'est pas utilisé ailleurs"));
    // A namesake of another apiary is elsewhere.
    AjouteNumeroReine(sienne, 12, QStringLiteral("R12"), QStringLiteral("Haut"));
    EXPECT_EQ(ValideReine(f, sans, sienne).statut, QStringLiteral("Le numéro 12 est aussi utilisé pour la reine de R12 (Haut)."));
    EXPECT_EQ(w.reine[3], 10);
    EXPECT_EQ(w.reine[0], 0);
}

TEST_F(Reine, EraseLeavesNoQueenAndTheSaleGoesToTheMemo)
{
    f.Reine = {PackedOf(1, 4, 2025), 0, 44, 0, 1, 0, 3, 5, 6, 'C', 3, 0};
    f.attribRn = QStringLiteral("Calme`B2544");
    f.RaceReine = QStringLiteral("Buckfast");
    // Erasing fills the words with $FFFF, not 0: zeros would open as a queen, since state 0 is a
    // colour.
    EffaceReine(f);
    Tr vide;
    vide.fill(0xFFFF);
    EXPECT_EQ(f.Reine, vide);
    EXPECT_TRUE(f.attribRn.isEmpty());
    // Word 4 at $FFFF reads the race from its text: the erased queen's race must not come back.
    EXPECT_TRUE(f.RaceReine.isEmpty());
    EXPECT_EQ(InfoReine(f, QStringLiteral("\r")), QString());
    const TSaisieReine s = OuvreReine(f, false).saisie;
    EXPECT_EQ(s.etat, efAucun);
    EXPECT_EQ(s.naissance, 0);
    EXPECT_EQ(s.marquage, 0);
    EXPECT_TRUE(s.numero.isEmpty() && s.numMere.isEmpty() && s.numAncetre.isEmpty() && s.souche.isEmpty());
    // -1 is no selection in the race list; 0 would be a real race, the "H" of the pedigree test.
    EXPECT_EQ(s.race, -1);
    EXPECT_TRUE(s.raceTexte.isEmpty());

    // Not passed to VendReine, yet its memos receive the line, so it has to exist before the sale.
    FakeHoteRucher hote;
    // The words were erased just above; state 0 puts a queen back so that there is one to sell.
    f.Reine[3] = 0;
    const QString ligne = VendReine(f, QStringLiteral("B25123"), PackedOf(14, 11, 2025));
    EXPECT_EQ(ligne, QStringLiteral("   Reine B25123 issue de R12 vendue le 14/11 à"));
    EXPECT_EQ(hote.memos, QStringList{QStringLiteral("9:   Reine B25123 issue de R12 vendue le 14/11 à")});
    Tr vendu{};
    // Unlike an erased queen, a sold one leaves zeros and state 6: the hive is known to be
    // queenless.
    vendu[3] = 6;
    EXPECT_EQ(f.Reine, vendu);
}

TEST_F(Reine, HistorySearchStopsAtTheNewestIntroducedQueen)
{
    // Adds a visit made of its date, its queen bits and a queen number. In the bits 4 is marked, 8
    // numbered and $10 introduced.
    const auto visite = [this](PackedDate d, std::uint16_t bits, std::uint16_t numero) {
        TVisite v;
        v.Clear(true);
        v.VisData.dw[0] = d;
        v.VisData.dw[1] = bits;
        v.VisData.dw[2] = numero;
        f.Visits.PlaceEnOrdre(v);
    };
    visite(PackedOf(1, 4, 2025), 0x04 | 0x08, 44); // the earlier queen, marked and numbered
    visite(PackedOf(10, 5, 2025), 0x10, 0);         // introduced
    TTrouvailles t = ChercheHistorique(f.Visits, f.NomR, true, false, false);
    // The approximate birth is 21 days before the introduction: 10 May gives 19 April. The marking
    // and the number 44 of 1 April belong to the queen before and must not be found.
    EXPECT_EQ(t.naissance, PackedOf(19, 4, 2025));
    EXPECT_EQ(t.marquage, 0);
    EXPECT_EQ(t.numero, 0);
    EXPECT_EQ(t.message, QStringLiteral("L'historique de R12 a permis de lui trouver:\r\r - une date de naissance approximative"));

    visite(PackedOf(20, 5, 2025), 0x08, 51); // the new queen numbered
    visite(PackedOf(30, 5, 2025), 0x04, 0);
    t = ChercheHistorique(f.Visits, f.NomR, true, false, false);
    EXPECT_EQ(t.marquage, PackedOf(30, 5, 2025)); // the newest wins without a marking date typed
    EXPECT_EQ(t.numero, 51);
    // The flags are reversed: no birth date comes back, the number 51 is not reported either, and
    // the marking taken is the oldest since the introduction.
    t = ChercheHistorique(f.Visits, f.NomR, false, true, true);
    // This visit has the numbered bit and not the marked one, so numbering a queen counts as
    // marking her.
    EXPECT_EQ(t.marquage, PackedOf(20, 5, 2025)); // the oldest of the new queen's
    EXPECT_EQ(t.numero, 0);
    EXPECT_EQ(t.naissance, 0);
    EXPECT_EQ(t.message, QStringLiteral("L'historique de R12 a permis de lui trouver:\r\r - une date de marquage"));

    TFigure sans;
    // Without visits there is no message at all, not even its opening words, although a birth date
    // was asked for.
    EXPECT_TRUE(ChercheHistorique(sans.Visits, sans.NomR, true, false, false).message.isEmpty());
}

} // namespace
