/*
 * Pins down the shared apiary helpers: packed decimals, data folder paths, the yearly copy of the
 * apiaries, hive codes, colours, key filters for number fields, help pages, delayed timer jobs and
 * the wrapped trace of an error report. Many tests walk a table of inputs and expected results.
 * Message boxes are answered ahead through TestBoxes::Answer and read back from Shown, so an
 * answer has to be queued before the call that raises the box. The clock is fixed where the
 * current year matters, and FakeDesktop records addresses in the order they are opened.
 */
#include "DossierDonneesTemp.h"
#include "TestFichiers.h"
#include "uRucherOutils.h"

#include "uClock.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uTraceur.h"

#include "FakeDesktop.h"
#include "TestBoxes.h"
#include "TestDialogs.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using TestFichiers::LitTout;
const QString kHorsLimites254 = QStringLiteral("Ce nombre doit être compris entre 0 et 254");

// Creates the parent folders first, then overwrites the file. The ASSERT inside leaves this helper
// alone, not the calling test, and it is why the function has to return void.
void ecrire(const QString &chemin, const QByteArray &octets)
{
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

// A data folder whose own path holds a year and a blank, in June 2025.
class DossierDonneesTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(DossierDonnees + QStringLiteral("Ruchers")));
        Clock::SetNowProvider([] { return QDateTime(QDate(2025, 6, 15), QTime(10, 0)); });
    }
    // The "2023" in this path is a trap for the year lookup: a search for any four digits would
    // find it before the year under Ruchers.
    DossierDonneesTemp dir{QStringLiteral("Archives 2023/Melvado/")};
};
} // namespace

// A Decim keeps the integer part in the low byte and the decimals in the high byte, where the top
// bit marks a zero right after the comma. So "1,5" is 0x0501, "1,05" is 0x8501 and "1,059" is 0x80
// + 59 = 0xBB over 0x01. A third decimal without that zero is dropped, "1,123" becoming 1,12.
// "1,50" keeps its 50 and so reads back as typed, while the word 0 reads back as an empty text.
TEST(Decim, TextsAndWords)
{
    const struct {
        const char *texte;
        Decim d;
        const char *retour; // DecimToStr of d
        float valeur;
    } cas[] = {
        {"1,5", 0x0501, "1,5", 1.5f},      {"1,25", 0x1901, "1,25", 1.25f},  {"1,05", 0x8501, "1,05", 1.05f},
        {"1,059", 0xBB01, "1,059", 1.059f}, {"12", 0x000C, "12", 12.0f},     {"1,50", 0x3201, "1,50", 1.5f},
        {"1,123", 0x0C01, "1,12", 1.12f},  {"1,0", 0x8001, "1", 1.0f},      {"1,", 0x0001, "1", 1.0f},
        {"254", 0x00FE, "254", 254.0f},    {"0,5", 0x0500, "0,5", 0.5f},    {"", 0x0000, "", 0.0f},
    };
    for (const auto &c : cas) {
        EXPECT_EQ(StrToDecim(QString::fromLatin1(c.texte)), c.d) << c.texte;
        EXPECT_EQ(DecimToStr(c.d), QString::fromLatin1(c.retour)) << c.texte;
        EXPECT_FLOAT_EQ(DecimToFloat(c.d), c.valeur) << c.texte;
    }
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

TEST(Decim, OutOfRangeIsRefusedWithItsMessage)
{
    // The last text is no 32-bit number at all: it reads as 0, which is in range (no box).
    TestBoxes::Answer(mrOk);
    TestBoxes::Answer(mrOk);
    for (const char *texte : {"255", "300,5", "99999999999"})
        EXPECT_EQ(StrToDecim(QString::fromLatin1(texte)), 0) << texte;
    // Asserted, not just expected, because the next lines index the list and would read past its
    // end if no box had come up.
    ASSERT_EQ(TestBoxes::Shown().size(), 2u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, kHorsLimites254);
    EXPECT_EQ(TestBoxes::Shown()[0].genre, ibInformation);
}

// These words don't come from typed text, yet must still convert. An integer byte of 255 makes the
// whole value 0, even with decimals beside it. Decimals are scaled by their digit count: 100 gives
// 0.100, and with the leading zero bit 0.0100.
TEST(Decim, FloatsOfOddWords)
{
    EXPECT_EQ(DecimToFloat(0x00FF), 0.0f);
    EXPECT_EQ(DecimToFloat(0x05FF), 0.0f);
    EXPECT_FLOAT_EQ(DecimToFloat(0x6401), 1.1f);   // D = 100
    EXPECT_FLOAT_EQ(DecimToFloat(0x7F03), 3.0f);   // D = 127 adds nothing
    EXPECT_FLOAT_EQ(DecimToFloat(0xE401), 1.01f);  // D = 100 with bit 15
    // AddDecim adds to the sum in place and returns the amount added, not the new total: 2.0
    // becomes 3.5 while the calls return 1.5 and 0.
    float somme = 2.0f;
    EXPECT_FLOAT_EQ(AddDecim(somme, 0x0501), 1.5f);
    EXPECT_FLOAT_EQ(AddDecim(somme, 0x0000), 0.0f);
    EXPECT_FLOAT_EQ(somme, 3.5f);
}

TEST(Decim, Verif254)
{
    // No answer is queued yet, since 254 is the last accepted value and must raise no box.
    EXPECT_TRUE(Verif254(254));
    TestBoxes::Answer(mrOk);
    EXPECT_FALSE(Verif254(255));
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, kHorsLimites254);
}

// Without a year argument the paths use the clock's year, 2025. The reverse lookup takes the
// folder just below Ruchers, with either kind of slash and outside the data folder too. It gives
// an empty text when that folder is no year, as for "Vieux", or when the path has no Ruchers at
// all.
TEST_F(DossierDonneesTest, ApiaryPathsAndTheirYear)
{
    const QString racine = DossierDonnees;
    EXPECT_EQ(CheminRucher("Le Bois"), racine + "Ruchers/2025/Le Bois/");
    EXPECT_EQ(CheminRucher(), racine + "Ruchers/2025/");
    EXPECT_EQ(CheminRucher("Le Bois", "2024"), racine + "Ruchers/2024/Le Bois/");
    EXPECT_EQ(CheminPhotos("Le Bois"), racine + "Photos/2025/Le Bois/");
    const struct {
        QString chemin;
        const char *annee;
    } annees[] = {
        {CheminRucher("Le Bois"), "2025"},
        {CheminRucher(QString(), "2019"), "2019"},
        {racine + "Ruchers/2024/Le Bois/Actuel", "2024"},
        {racine + "Ruchers/", ""},
        {racine + "Ruchers/Vieux/", ""},
        {racine + "Atelier/Contenu", ""},
        {"/ailleurs/Ruchers/2018/X/", "2018"},
        {"C:\\Melvado\\Ruchers\\2017\\X\\", "2017"},
    };
    for (const auto &a : annees)
        EXPECT_EQ(AnneeDuChemin(a.chemin), QString(a.annee)) << a.chemin.toStdString();
}

// Slashes, backslashes and line breaks turn into underscores, so a name stays one folder level:
// "../../etc" becomes ".._.._etc". The name ".." has no separator to replace but would still mean
// the parent folder, so its dots are replaced instead. Accents, blanks and apostrophes stay.
TEST_F(DossierDonneesTest, NamesNeverLeaveTheYearFolder)
{
    const QString annee = DossierDonnees + "Ruchers/2025/";
    const struct {
        const char *nom;
        const char *dossier;
    } cas[] = {{"../../etc", ".._.._etc"}, {"..", "__"}, {"a/b\\c", "a_b_c"}, {"ligne\nsuite", "ligne_suite"},
        {"-Atelier-", "-Atelier-"}, {"Les Prés d'en haut", "Les Prés d'en haut"}};
    for (const auto &c : cas)
        EXPECT_EQ(CheminRucher(QString::fromUtf8(c.nom)), annee + QString::fromUtf8(c.dossier) + u'/') << c.nom;
    // The year argument goes through the same replacement as the name.
    EXPECT_EQ(CheminRucher("X", "../2024"), DossierDonnees + "Ruchers/.._2024/X/");
}

// Of each 2024 apiary the Actuel file is carried over and Mortes is left behind; an apiary without
// files still gets its folder. One answer is queued for the whole test, because only the first run
// may show the notice.
TEST_F(DossierDonneesTest, NewCivilYearCopiesLastSeasonOnce)
{
    ecrire(CheminRucher("Le Bois", "2024") + "Actuel", "bois");
    ecrire(CheminRucher("Les Prés", "2024") + "Actuel", "prés");
    ecrire(CheminRucher("Les Prés", "2024") + "Mortes", "mortes");
    ASSERT_TRUE(QDir().mkpath(CheminRucher("Vide", "2024")));

    TestBoxes::Answer(mrOk);
    NouvelleAnnee(false);
    EXPECT_EQ(LitTout(CheminRucher("Le Bois") + "Actuel"), QByteArray("bois"));
    EXPECT_EQ(LitTout(CheminRucher("Les Prés") + "Actuel"), QByteArray("prés"));
    EXPECT_FALSE(QFile::exists(CheminRucher("Les Prés") + "Mortes"));
    EXPECT_TRUE(QDir(CheminRucher("Vide")).exists());
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, "Nouvelle année civile :2025\r\rLes ruchers sont maintenant dans le dossier:\r\""
            + DossierDonnees + "Ruchers/2025\"");

    // Last season's file is changed so that a second copy would show: the 2025 file has to go on
    // reading "bois".
    ecrire(CheminRucher("Le Bois", "2024") + "Actuel", "changé");
    NouvelleAnnee(false); // this season's folder exists now
    EXPECT_EQ(LitTout(CheminRucher("Le Bois") + "Actuel"), QByteArray("bois"));
    EXPECT_EQ(TestBoxes::Shown().size(), 1u);

    NouvelleAnnee(true); // forced: builds again, never over a file, silently
    EXPECT_EQ(LitTout(CheminRucher("Le Bois") + "Actuel"), QByteArray("bois"));
    EXPECT_EQ(TestBoxes::Shown().size(), 1u);
}

// The first call finds no 2024 folder and so must not create an empty 2025. Read-only data then
// blocks the copy even though 2024 exists, and forcing it doesn't override that.
TEST_F(DossierDonneesTest, NewCivilYearDoesNothingWhenReadOnlyOrWithoutLastSeason)
{
    NouvelleAnnee(false);
    EXPECT_FALSE(QDir(CheminRucher()).exists());

    ecrire(CheminRucher("Le Bois", "2024") + "Actuel", "bois");
    DonneesEnLectureSeule = true;
    NouvelleAnnee(false);
    NouvelleAnnee(true);
    EXPECT_FALSE(QDir(CheminRucher()).exists());
}

TEST_F(DossierDonneesTest, NewCivilYearRaisesWhenTheFolderCannotBeMade)
{
    ecrire(CheminRucher("Le Bois", "2024") + "Actuel", "bois");
    // A plain file under the season's name makes creating the folder fail, and the failure has to
    // reach the caller as an exception.
    ecrire(DossierDonnees + "Ruchers/2025", "a file where the folder should be");
    EXPECT_THROW(NouvelleAnnee(false), std::runtime_error);
}

// A hive code is one letter and one to three digits. The four-character form pads the digits with
// zeros, A1 giving A001; other names are padded with underscores on the left or cut at four, and
// characters unfit for a file name become underscores, so "x:\y/z" gives "x__y". "RR" is the
// exception and stays at two characters.
TEST(RucherOutils, HiveCodesAndKinds)
{
    const struct {
        const char *nom;
        bool code;
        const char *code4;
    } cas[] = {{"A1", true, "A001"}, {"B12", true, "B012"}, {"A123", true, "A123"}, {"A1234", false, "A123"},
        {"A1b", false, "_A1b"}, {"Essaim7", false, "Essa"}, {"AB", false, "__AB"}, {"RR", false, "RR"},
        {"R", false, "___R"}, {"a/b", false, "_a_b"}, {"x:\\y/z", false, "x__y"}};
    for (const auto &c : cas) {
        EXPECT_EQ(EstCodeRuche(c.nom), c.code) << c.nom;
        EXPECT_EQ(CodeRuche4(c.nom), QString(c.code4)) << c.nom;
    }
    // Kinds are accepted as a number or as their letter, and an unknown code falls back to 'R'.
    const struct {
        int code;
        char lettre;
    } sortes[] = {{2, 'T'}, {'T', 'T'}, {3, 'G'}, {'G', 'G'}, {4, 'N'}, {'N', 'N'}, {5, 'D'}, {'D', 'D'}, {1, 'R'},
        {0, 'R'}, {'R', 'R'}, {'x', 'R'}, {6, 'R'}};
    for (const auto &s : sortes)
        EXPECT_EQ(TypeRucheCode(s.code), s.lettre) << s.code;
}

// Colours repeat every five years, indexed by the year modulo 5: 2025 is entry 0 and 2027 entry 2,
// "jaune". 255 stands for the current year, which is why the clock is set to 2027, a year with a
// colour different from the other two rows.
TEST(RucherOutils, QueenColoursByYear)
{
    Clock::SetNowProvider([] { return QDateTime(QDate(2027, 3, 1), QTime(8, 0)); });
    EXPECT_EQ(CouleurAnnee(25), 0xFF8000u);
    EXPECT_EQ(CouleurAnnee(24), 0x06D00Cu);
    EXPECT_EQ(CouleurAnnee(255), 0x13DAEAu); // 2027
    EXPECT_EQ(CouleurAnneeStr(2023), QString("$4D51E6 2023 $4D51E6"));
    EXPECT_EQ(CouleurAnneeStr(2026), QString("$EEEEEE 2026 $EEEEEE"));
    EXPECT_EQ(QString(NomsCouleursReine[2]), QString("jaune"));
}

// Each legend line gives one palette entry, so an index into the legend is also one into the
// palette. The title line yields white for fills and black for outlines, and a line without a "$"
// colour yields 0 instead of being skipped, which would shift those after it. A blank or a tab
// ends the colour.
TEST(RucherOutils, PalettesFollowTheLegends)
{
    ReglagesFenetres.legendeRemplissage = {"* titre", "$55D0FF Ruche", "pas de couleur", "$0000FF\tReine"};
    ReglagesFenetres.legendeContour = {"* titre"};
    ChargePalettes();
    EXPECT_EQ(CouleursRemplissage, (QList<quint32>{0xFFFFFF, 0x55D0FF, 0, 0x0000FF}));
    EXPECT_EQ(CouleursContour, (QList<quint32>{0x000000}));
}

TEST(RucherOutils, NoVisitTexts)
{
    Clock::SetNowProvider([] { return QDateTime(QDate(2025, 6, 15), QTime(8, 0)); });
    EXPECT_EQ(TexteAucuneVisite(true), QString("Aucune visite antérieure à 2025 "));
    EXPECT_EQ(TexteAucuneVisite(false), QString("Aucune visite n'a été trouvée "));
}

// The tag selects the limits: 254 for 0, 12 for 4, 65534 for 16 and 5000 for 32, while 1 lets a
// minus sign in. A character that doesn't belong is refused without a box; a result over the limit
// is refused with one. Backspace is checked too: it passes on "12" but not on "300", which is
// already over.
TEST(KeyFilter, IntegerEditByTag)
{
    const struct {
        const char *texte;
        char16_t cle;
        int tag;
        bool passe;
        bool horsLimites;
    } cas[] = {
        {"12", u'3', 0, true, false},   {"25", u'5', 0, false, true},    {"25", u'4', 0, true, false},
        {"1", u'3', 4, false, true},    {"1", u'2', 4, true, false},     {"5", u'1', 8, false, true},
        {"500", u'0', 32, true, false}, {"500", u'1', 32, false, true},  {"6553", u'4', 16, true, false},
        {"6553", u'5', 16, false, true}, {"1", u'-', 0, false, false},   {"", u'-', 1, true, false},
        {"", u'a', 0xFF, false, false}, {"", u'5', 0, true, false},      {"300", u'\b', 0, false, true},
        {"12", u'\b', 0, true, false},
    };
    for (const auto &c : cas) {
        if (c.horsLimites)
            TestBoxes::Answer(mrOk);
        const TVerdictCle v = FiltreCleEntier(QString::fromLatin1(c.texte), QChar(c.cle), c.tag);
        EXPECT_EQ(v.passe(), c.passe) << c.texte << " + " << char(c.cle) << " tag " << c.tag;
        EXPECT_EQ(v.horsLimites, c.horsLimites) << c.texte << " + " << char(c.cle) << " tag " << c.tag;
    }
    // None left over: each row marked as out of range really used up its answer.
    EXPECT_EQ(TestBoxes::Pending(), 0);
}

// The typed digit would make 125, above 50. The verdict keeps that candidate for display and hands
// back "12" as the text to leave in the field.
TEST(KeyFilter, OutOfRangeShowsTheCandidateThenDropsItsLastCharacter)
{
    TestBoxes::Answer(mrOk);
    const TVerdictCle v = FiltreCleNombre("12", u'5', 1, 50);
    EXPECT_FALSE(v.passe());
    EXPECT_EQ(v.candidat, QString("125"));
    EXPECT_EQ(v.texte, QString("12"));
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, QString("Ce nombre doit être compris entre 1 et 50"));

    EXPECT_TRUE(FiltreCleNombre("", u'0', 1, 50).passe()); // a single character is never refused
    EXPECT_TRUE(FiltreCleNombre("4", u'9', 1, 50).passe());
    EXPECT_EQ(TestBoxes::Shown().size(), 1u);
}

// A dot is entered as a comma, and a second separator is refused wherever the caret stands.
// Decimals stop at what a Decim can hold: two digits, or three when the first is 0, so "1,05"
// takes a 9 but "1,25" takes no 3. A second zero after "1,0" is refused as well. After the comma
// the 254 limit no longer applies, so "254," accepts a 9.
TEST(KeyFilter, DecimalEdit)
{
    const struct {
        const char *texte;
        int caret; // -1 = at the end
        char16_t cle;
        char16_t entre; // 0 = refused
    } cas[] = {
        {"1", -1, u',', u','},  {"1", -1, u'.', u','},  {"1,5", -1, u',', 0},  {"1,5", 1, u'.', 0},
        {"1,", -1, u'0', u'0'}, {"1,0", -1, u'0', 0},   {"10", 1, u'0', 0},    {"1", -1, u'0', u'0'},
        {"1,5", -1, u'0', u'0'}, {"1,", -1, u'5', u'5'}, {"1,5", -1, u'2', u'2'}, {"1,25", -1, u'3', 0},
        {"1,05", -1, u'9', u'9'}, {"1,059", -1, u'9', 0}, {"12,34", 1, u'7', u'7'}, {"25", -1, u'4', u'4'}, {"254", -1, u',', u','}, {"254,", -1, u'9', u'9'},
        {"1,5", -1, u'\b', u'\b'}, {"1", -1, u'a', 0},   {"1", -1, u'-', 0},
    };
    for (const auto &c : cas) {
        const QString texte = QString::fromLatin1(c.texte);
        const TVerdictCle v = FiltreCleDecimal(texte, c.caret < 0 ? int(texte.size()) : c.caret, QChar(c.cle));
        EXPECT_EQ(v.cle, QChar(c.entre)) << c.texte << " caret " << c.caret << " + " << char(c.cle);
    }
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

// The integer part of a weight, a harvest or a feeding holds 0..254: a digit that would take it
// above is refused in the field with the range message, wherever the caret stands.
TEST(KeyFilter, DecimalEditRefusesAnIntegerPartAbove254)
{
    // The digit counts where it is inserted: 9 before "12,5" makes 912 and 3 before "99" makes
    // 399. "300" is already too high, so even a comma is refused.
    const struct {
        const char *texte;
        int caret; // -1 = at the end
        char16_t cle;
    } cas[] = {{"254", -1, u'9'}, {"25", -1, u'5'}, {"30", -1, u'0'}, {"12,5", 0, u'9'}, {"99", 0, u'3'}, {"300", -1, u','}};
    for (const auto &c : cas) {
        TestBoxes::Answer(mrOk);
        const QString texte = QString::fromLatin1(c.texte);
        // Boxes pile up over the loop, so each row is measured against the count just before its
        // own call.
        const std::size_t avant = TestBoxes::Shown().size();
        const TVerdictCle v = FiltreCleDecimal(texte, c.caret < 0 ? int(texte.size()) : c.caret, QChar(c.cle));
        EXPECT_FALSE(v.passe()) << c.texte << " + " << char(c.cle);
        ASSERT_EQ(avant + 1, TestBoxes::Shown().size()) << c.texte;
        EXPECT_EQ(QStringLiteral("Ce nombre doit être compris entre 0 et 254"), TestBoxes::Shown().back().texte);
    }
    EXPECT_EQ(0, TestBoxes::Pending());
}

// The third argument can add a folder level: 2 does so under "doc", while 0 and 3 add none here.
// The fourth page lies directly under "doc" as .htm, not under files, and OuvreUrl passes a full
// address on unchanged.
TEST(Help, PagesOfTheSections)
{
    FakeDesktop desktop;
    SiteEditeur = "http://127.0.0.1:8080/";
    AfficheAide("Fonctiondestouches", "doc", 0);
    AfficheAide("Dmarrer", "doc", 2);
    AfficheAide("Usage", "Melvafon", 3);
    AfficheAide("Melvado", "doc", 0);
    OuvreUrl("http://127.0.0.1:8080/doc/FicheVisite.pdf");
    EXPECT_EQ(desktop.opened, (QList<QUrl>{QUrl("http://127.0.0.1:8080/doc/files/Fonctiondestouches.html"),
                                  QUrl("http://127.0.0.1:8080/doc/Carnelo/files/Dmarrer.html"),
                                  QUrl("http://127.0.0.1:8080/Melvafon/files/Usage.html"),
                                  QUrl("http://127.0.0.1:8080/doc/Melvado.htm"),
                                  QUrl("http://127.0.0.1:8080/doc/FicheVisite.pdf")}));
}

// Answers are used in the order queued: the refusal goes with the first call, which must open
// nothing, and the acceptance with the second.
TEST(Help, WriteFailureOffersTheUsersPage)
{
    FakeDesktop desktop;
    SiteEditeur = "http://127.0.0.1:8080/";
    TestBoxes::Answer(mrNon);
    TestBoxes::Answer(mrOui);
    ErreurEcriture("/data/Actuel");
    EXPECT_TRUE(desktop.opened.isEmpty());
    ErreurEcriture("/data/Actuel", "disque plein");
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl("http://127.0.0.1:8080/doc/files/Utilisateurs.html")});
    ASSERT_EQ(TestBoxes::Shown().size(), 2u);
    // No advice about another system's antivirus here; the reason follows the file.
    EXPECT_EQ(TestBoxes::Shown()[0].texte, QString("Quelques difficultés pour écrire le fichier :\r/data/Actuel\r\r"
                                                   "Consulter l'aide ?"));
    EXPECT_EQ(TestBoxes::Shown()[1].texte, QString("Quelques difficultés pour écrire le fichier :\r/data/Actuel\r\r"
                                                   "Cause : disque plein\r\rConsulter l'aide ?"));
    EXPECT_EQ(TestBoxes::Shown()[0].genre, ibOuiNon);
    EXPECT_EQ(TestBoxes::Shown()[0].titre, QString("système"));
}

TEST(Help, WaitNoteCarriesItsHint)
{
    AffichePatienter("Sauvegarde", 1500);
    ASSERT_EQ(TestDialogs::Notes().size(), 1u);
    EXPECT_EQ(TestDialogs::Notes()[0].ms, 1500);
    EXPECT_EQ(TestDialogs::Notes()[0].a, QString("Sauvegarde"));
    EXPECT_EQ(TestDialogs::Notes()[0].b, QString("Patienter"));
}

// The bits of successive calls are merged, 1 | 4 | 16 = 21, and taking them empties the store, so
// the second take gives 0. Only the call with true asks the timer to restart.
TEST(MainTimerJobs, BitsAccumulateAndRestartPostpones)
{
    int redemarrages = 0;
    SetRedemarrageMinuterie([&] { ++redemarrages; });
    DiffereAction(1, false);
    DiffereAction(4 | 16, true);
    EXPECT_EQ(redemarrages, 1);
    EXPECT_EQ(PrendActionsDifferees(), 1u | 4u | 16u);
    EXPECT_EQ(PrendActionsDifferees(), 0u);
}

struct CasRapport {
    int longueur; // of the trail, "G" not included
    std::vector<int> lignes;
};

// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of
// CasRapport; failures then show the length, not raw bytes.
void PrintTo(const CasRapport &c, std::ostream *os) { *os << c.longueur << " steps"; }

class ExceptionReport : public testing::TestWithParam<CasRapport> {};

// Lines hold up to 50 characters and the leading "G" counts as one. A trail of 100 makes 101
// characters, hence 50, 50 and 1; 49 fills exactly one line, and an empty trail still gives a line
// with "G" alone.
TEST_P(ExceptionReport, TrailCutIntoLines)
{
    const CasRapport &c = GetParam();
    // Ids of five characters, each different from the one before, then the rest.
    for (int i = 0; i < c.longueur / 5; ++i)
        TraceStep(i % 2 ? "AAAAA" : "BBBBB");
    const QByteArray reste(c.longueur % 5, 'C');
    if (!reste.isEmpty())
        TraceStep(reste.constData());
    // Checks the setup first: an id that was merged or dropped, or steps left from elsewhere,
    // would make the line lengths meaningless.
    ASSERT_EQ(TraceTrail().size(), c.longueur);
    SetTracePaused(true);
    const QString texte = CoupeLignesRapport("|");
    std::vector<int> tailles;
    for (const QString &l : texte.split(u'|'))
        tailles.push_back(int(l.size()));
    EXPECT_EQ(tailles, c.lignes);
    EXPECT_TRUE(texte.startsWith(u'G'));
}

// Each case is named after its length, so the lengths must differ: GoogleTest requires unique test
// names.
INSTANTIATE_TEST_SUITE_P(Lengths, ExceptionReport,
    testing::Values(CasRapport{100, {50, 50, 1}}, CasRapport{99, {50, 50}}, CasRapport{49, {50}},
        CasRapport{50, {50, 1}}, CasRapport{0, {1}}),
    [](const testing::TestParamInfo<CasRapport> &info) { return "Trace" + std::to_string(info.param.longueur); });
