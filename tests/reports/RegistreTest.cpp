// The rearing register and the operation sheet over a fixture operation written from the byte
// layouts: seasons 2021 and 2023 to 2025 (2022 missing), two apiaries this season.
#include "DossierDonneesTemp.h"
#include "ApiaryFileBuilder.h"
#include "HiverFixture.h"
#include "MiseEnPage.h"
#include "TestBoxes.h"
#include "VisitFixtures.h"
#include "uHtml.h"
#include "uLectureSaison.h"
#include "uRegistreModele.h"
#include "uReglages.h"
#include "uRichInfo.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QTextDocument>
#include <gtest/gtest.h>

#include <algorithm>

using namespace ApiaryFile;
using namespace HiverFixture;

namespace {

// Slot numbers for the pairs in a visit: after the date, the first braces fill bytes (db) and the
// second fill words (dw). {PackedOf(4, 5, 2025), {{db14, 0}, {db13, 4}}, {{dw7, 2}}} sets bytes 14
// and 13 and word 7.
enum : int { db12 = 12, db13 = 13, db14 = 14, db16 = 16, dw1 = 1, dw7 = 7, dw9 = 9 };

// Each test gets its own folder and page: SetUp writes the operation's files, a TRegistre built by
// the test reads them back, and the checks search the HTML or the contents list. dir is declared
// before w, so it exists before anything is written and outlives the page.
struct Registre : testing::Test {
    DossierDonneesTemp dir;
    // A second build on this page starts it anew: the test that builds two registers in turn
    // expects none of the first one's sections in the second text.
    TslHtml w{QStringLiteral("Melvado - Rapport d'élevage")};

    // Hides ApiaryFile::Fichier inside the fixture, so a plain call here writes a file under
    // DossierDonnees instead of returning bytes. The result says whether the write succeeded;
    // callers wrap it in ASSERT_TRUE so that no check runs on a half-written operation. A journal
    // left out is two zero bytes.
    bool Fichier(const QString &rel, const QString &nom, const std::vector<QByteArray> &ruches, float lat = 0,
                 const QByteArray &journal = QByteArray(2, 0))
    {
        return Ecrit(DossierDonnees, rel, nom, ruches, lat, journal);
    }
    // A hive where just the name and the visits matter; its colour is an arbitrary grey that no
    // check looks for.
    static QByteArray Simple(const QString &nom, const std::vector<V> &visites = {})
    {
        return RucheOctets(nom, 0xC0C0C0, visites);
    }

    // Besides running before each test, this is called by hand in the test that removes a season,
    // to write the folder back. It must therefore stay able to run again over files that already
    // exist.
    void SetUp() override
    {
        // The day decides which seasons are shown (2021 to 2025) and appears in headings such as
        // "le 10/6", so it is set before anything else.
        FixToday(10, 6, 2025);
        Exploitation();

        // A2 has 200 visits this season: a long history counts like any other.
        std::vector<V> longue;
        // A packed date holds the day in its low five bits and the month above them, so adding 32
        // moves on one month. Twenty-eight days a month keeps each date valid, February included:
        // k = 30 gives 1 * 32 + 2, the 3rd of February, and k = 199 gives the 4th of August.
        for (int k = 0; k < 200; ++k)
            longue.push_back({std::uint16_t(PackedOf(1, 1, 2025) + (k / 28) * 32 + k % 28), {}, {}});
        longue.push_back({PackedOf(7, 8, 2025), {{db16, 0}}, {}});
        longue.push_back({PackedOf(7, 5, 2025), {{db12, 1}}, {{dw9, 3}}});
        // The two visits with actions were appended after the loop's, out of date order. 7 May now
        // stands twice in the list, once empty (k = 118) and once with the feeding; std::sort
        // leaves the order of that pair open.
        std::sort(longue.begin(), longue.end(), [](const V &a, const V &b) { return a.date < b.date; });
        // Today's composition of the main apiary. Codes 0, 2, 5 and 6 in byte 16 become "1
        // ajoutée", "2 retirées", "Toutes retirées" and "2 ajoutées". A1's colour 0x00FFFF has red
        // in its low byte, so the page shows rgb(255, 255, 0). The log has the same day in two
        // years: the 2025 entry names A1 and A2, the 2024 one A0, which must stay out of the 2025
        // table.
        ASSERT_TRUE(Fichier(QStringLiteral("Ruchers/2025/Bas/Actuel"), QStringLiteral("Bas"),
              {RucheOctets(QStringLiteral("A1"), 0x00FFFF,
                          {{PackedOf(20, 12, 2024), {{db14, 3}}, {}},                  // last season: not this one's
                           {PackedOf(3, 5, 2025), {{db14, 5}, {db13, 1}}, {}},         // no dose: the first word goes
                           {PackedOf(4, 5, 2025), {{db14, 0}, {db13, 4}}, {{dw7, 2}}}, // two strips
                           {PackedOf(5, 5, 2025), {{db14, 40}}, {}},                   // a disease outside the list
                           {PackedOf(6, 5, 2025), {{db14, 0x85}, {db13, 1}}, {}},      // a stop: no disease
                           {PackedOf(7, 5, 2025), {{db12, 1}}, {{dw9, 3}}},            // gathered with A2's
                           {PackedOf(10, 6, 2025), {{db16, 0}}, {}},
                           {PackedOf(11, 6, 2025), {{db16, 2}}, {}},
                           {PackedOf(12, 6, 2025), {{db16, 5}}, {}},
                           {PackedOf(13, 6, 2025), {{db16, 6}}, {}}},
                          17, PackedOf(5, 5, 2024)),
               Simple(QStringLiteral("A2"), longue)},
              45.5f, Journal({PackedOf(2, 4, 2025), PackedOf(2, 4, 2024)}, "cc", {QStringLiteral("A1, A2"), QStringLiteral("A0")})));
        // This archive begins on 1 January and has three hives against two today, so the count for
        // 1/1 (3) and today's count (2) cannot be taken for each other.
        ASSERT_TRUE(Fichier(QStringLiteral("Ruchers/2025/Bas/du 1-1 au 14-3"), QStringLiteral("Bas"),
                            {Simple(QStringLiteral("A1")), Simple(QStringLiteral("A2")), Simple(QStringLiteral("A3"))}));
        // X1 exists in this backup alone; finding it on the page would mean that the backup had
        // been read as a composition.
        ASSERT_TRUE(Fichier(QStringLiteral("Ruchers/2025/Bas/Actuel.bak"), QStringLiteral("Copie"), {Simple(QStringLiteral("X1"))}));
        ASSERT_TRUE(Fichier(QStringLiteral("Ruchers/2025/Col/Actuel"), QStringLiteral("Col"), {Simple(QStringLiteral("C1"))}));
        // The season's honey notes are plain text beside the apiary folders. The second line must
        // come out as a date, 12/7, and a text whose angle brackets are escaped.
        QFile miel(DossierDonnees + QStringLiteral("Ruchers/2025/ConditMiel.txt"));
        ASSERT_TRUE(miel.open(QIODevice::WriteOnly));
        miel.write("* pots du printemps\r\n12/7 20 pots <500g>\r\n");
        miel.close();
        // Past seasons have no "Actuel", just an archive that ends on 31-12. The year's last two
        // digits are added to 2000 ("2023" gives 23, then 2023), and the one visit adds a super so
        // that the season has a movement to show. 2022 is left out on purpose: several tests count
        // on its absence.
        for (const char *an : {"2021", "2023", "2024"})
            ASSERT_TRUE(Fichier(QStringLiteral("Ruchers/%1/Bas/du 3-2 au 31-12").arg(QLatin1String(an)), QStringLiteral("Bas"),
                                {Simple(QStringLiteral("B1"), {{PackedOf(3, 5, 2000 + QByteArray(an).mid(2).toInt()), {{db16, 0}}, {}}})}));
    }

    // Builds into w and returns the page text. A build that stops to have the participants
    // declared is reported here, with EXPECT since ASSERT cannot be used in a function that
    // returns a value.
    QString Construit(TRegistre &r)
    {
        EXPECT_EQ(TFinRegistre::Construit, r.Construire(w));
        return w.Text();
    }
    // The page from the first place holding debut to the end of the n-th table closed after it
    // (a section: its title band, then its table).
    static QString Entre(const QString &t, const QString &debut, int n = 2)
    {
        // The first match counts, so debut has to be text that does not occur earlier in the page.
        // When it is missing the test fails, but the search still goes on from the top of the
        // page.
        const int a = t.indexOf(debut);
        EXPECT_GE(a, 0) << debut.toStdString();
        int b = a;
        // The test on b ends the loop once no table is left; otherwise b + 1 would be 0 and the
        // search would start again at the top of the page.
        for (int k = 0; k < n && b >= 0; ++k)
            b = t.indexOf(QStringLiteral("</table>"), b + 1);
        // With fewer than n tables after debut, the rest of the page is returned. Otherwise the
        // text stops just before the last closing tag.
        return b < 0 ? t.mid(a) : t.mid(a, b - a);
    }
};

TEST_F(Registre, AMissingSeasonIsRedInTheYearsAndNotedInEverySection)
{
    TRegistre r(0);
    const QString t = Construit(r);
    // Cuts out the line of years, from its label to the legal notice below it, so that the colours
    // are checked there and not in a section.
    const QString annees = t.mid(t.indexOf(QStringLiteral(">Années <")), t.indexOf(QStringLiteral("registre d'élevage est obligatoire")) - t.indexOf(QStringLiteral(">Années <")));
    EXPECT_TRUE(annees.contains(QStringLiteral("rgb(0, 128, 0);  \">2021<")));
    EXPECT_TRUE(annees.contains(QStringLiteral("rgb(255, 0, 0);  \">2022<"))) << annees.toStdString();
    EXPECT_TRUE(annees.contains(QStringLiteral("rgb(0, 128, 0);  \">2025<")));
    EXPECT_TRUE(t.contains(QStringLiteral(";o Pour les 4 dernières années :<")));
    // Every section but the queens', which shows this season only.
    EXPECT_EQ(5, t.count(QStringLiteral(">Aucune donnée pour 2022<")));
    for (const char *titre : {"Caractéristiques de l'exploitation en 2021", "Caractéristiques de l'exploitation en 2025",
                              "Mouvement des hausses en 2023", "Etat actuel des reines"})
        EXPECT_EQ(1, r.Sommaire().filter(QString::fromUtf8(titre)).size()) << titre;
    // A season without files gets its note in the page but no entry in the contents.
    EXPECT_EQ(0, r.Sommaire().filter(QStringLiteral("2022")).size());
    EXPECT_EQ(QStringLiteral(":Sommaire du rapport"), r.Sommaire().first());
    // The narrow columns show their words whole on a printed page's width.
    EXPECT_EQ(QStringList(), MotsCoupes(t, 720, {QStringLiteral("Ruches"), QStringLiteral("Coul"), QStringLiteral("marq"),
                                                 QStringLiteral("Latitude"), QStringLiteral("Longitude")}));
}

// As the page reads laid out: the years on one line, and the seasons without data of a section
// noted on one line ("Aucune donnée pour 2022, 2023"), not one line each.
TEST_F(Registre, TheYearsAndTheMissingSeasonsOfASectionReadOnOneLine)
{
    // Next to each other, or apart with a season of data between them.
    for (const char *an : {"2023", "2024"}) {
        // The first round leaves 2022 and 2023 missing side by side; the second leaves 2022 and
        // 2024, with the data of 2023 between them.
        ASSERT_TRUE(QDir(DossierDonnees + QStringLiteral("Ruchers/") + QLatin1String(an)).removeRecursively());
        TRegistre r(0);
        TslHtml page(QStringLiteral("Melvado - Rapport d'élevage"));
        ASSERT_EQ(TFinRegistre::Construit, r.Construire(page));
        QTextDocument doc;
        doc.setHtml(page.Text());
        QStringList lignes;
        // Plain text puts each block of the page on a line of its own, so a note split over two
        // blocks would give two lines and the counts below would not match.
        for (const QString &l : doc.toPlainText().split(u'\n'))
            lignes << l.trimmed();
        EXPECT_EQ(1, lignes.count(QStringLiteral("Années 2021, 2022, 2023, 2024, 2025")));
        const QString note = QStringLiteral("Aucune donnée pour 2022, ") + QLatin1String(an);
        EXPECT_EQ(5, lignes.count(note)) << an << lignes.filter(QStringLiteral("Aucune")).join(u'|').toStdString();
        // A line that starts with a comma and a year is the tail of a list broken in two.
        EXPECT_TRUE(lignes.filter(QRegularExpression(QStringLiteral("^, 20"))).isEmpty());
        // Writes the removed season back. Without it the second round would lack three seasons and
        // the note would read "2022, 2023, 2024".
        SetUp();
    }
}

TEST_F(Registre, OnlyTheLastSeasonAndOneSectionInTheContents)
{
    TRegistre r(0);
    // Must be set before the build: it moves the first season shown, here down to 2025 alone.
    r.FirstYear = 2025;
    QString t = Construit(r);
    EXPECT_TRUE(t.contains(QStringLiteral(";o Pour la dernière année :<")));
    EXPECT_TRUE(t.contains(QStringLiteral("Caractéristiques de l'exploitation en 2025")));
    EXPECT_FALSE(t.contains(QStringLiteral(" en 2024")));
    EXPECT_FALSE(t.contains(QStringLiteral("Aucune donnée")));

    TRegistre seule(0);
    // One bit per section, counted from 0: the value 2 has just bit 1 set, so section 1 stays and
    // the loop below expects 0, 2, 3, 4 and 5 to be gone.
    seule.Rubriques = 2;
    t = Construit(seule);
    EXPECT_TRUE(t.contains(QStringLiteral(";- Les modifications de structure des ruchers.<")));
    for (int k : {0, 2, 3, 4, 5})
        EXPECT_FALSE(t.contains(ItemRubrique(k) + u':')) << k;
    EXPECT_FALSE(t.contains(QStringLiteral("- Les apports alimentaires.")));
    EXPECT_FALSE(t.contains(QStringLiteral("o L'état actuel des reines.")));
    // The movement of this season's log, its hives and its action.
    const QString modifs = Entre(t, QStringLiteral("Modifications intervenues en 2025"));
    EXPECT_TRUE(modifs.contains(QStringLiteral("2/4</span>")));
    EXPECT_TRUE(modifs.contains(QStringLiteral(">A1, A2<")));
    EXPECT_TRUE(modifs.contains(QStringLiteral(">créées<")));
    EXPECT_FALSE(modifs.contains(QStringLiteral("A0")));
}

TEST_F(Registre, SectionRowsReadFromTheSeasonFiles)
{
    TRegistre r(0);
    r.FirstYear = 2025;
    const QString t = Construit(r);
    // The opening tag shared by the plain cells, double blank included. Putting it before a value
    // makes the check cover the start of the cell too, so "3" cannot match inside "13".
    const QString td = QStringLiteral("<td align=\"center\" style=\"color: rgb(0, 0, 128);  \">");
    struct Cas {
        const char *section;
        QString attendu;
    };
    // Each case names a section and a piece of HTML due in it. A1 and A2 had the same feeding on 7
    // May, so they share the row " A1 ,A2" with "3kg candi". A2's super of 7 August joins the row
    // of A1's super of 10 June and therefore carries its own date in brackets. The latitude 45.5
    // is written with a comma, and the longitude, which is not given, is a dash.
    const std::vector<Cas> cas = {
        // Hives on 1/1 from the archive begun in January, today's count, latitude, no longitude.
        {"Caractéristiques de l'exploitation en 2025",
         td + "1</td>\r\n" + td + "Bas</td>\r\n" + td + "3</td>\r\n" + td + "2</td>\r\n" + td + "45,5</td>\r\n" + td + "-</td>"},
        {"Caractéristiques de l'exploitation en 2025", "Ruches<br>le 10/6</td>"},
        {"Production et conditionnement du miel en 2025", "12/7</span></td>"},
        {"Production et conditionnement du miel en 2025", "\">20 pots &lt;500g&gt;</td>"},
        {"Maladies et soins en 2025", td + "liquide contenant acide formique, lent</td>"},
        {"Maladies et soins en 2025", td + "2 lanière(s) contenant amitraze</td>"},
        {"Maladies et soins en 2025", "\">Acariose</td>"},
        {"Nourissement en 2025", td + " A1 ,A2</td>"},
        {"Nourissement en 2025", td + "3kg candi</td>"},
        {"Mouvement des hausses en 2025", td + "1 ajoutée</td>"},
        {"Mouvement des hausses en 2025", td + "2 retirées</td>"},
        {"Mouvement des hausses en 2025", td + "Toutes retirées</td>"},
        {"Mouvement des hausses en 2025", td + "2 ajoutées</td>"},
        {"Mouvement des hausses en 2025",
         "A2(<span style=\"color: rgb(0, 0, 153); background-color: rgb(204, 204, 255);\">7/8</span>)"},
    };
    // Looking in the section's own two tables keeps a value found elsewhere in the page from
    // satisfying the case.
    for (const Cas &c : cas)
        EXPECT_TRUE(Entre(t, QString::fromUtf8(c.section)).contains(c.attendu)) << c.section << " / " << c.attendu.toStdString();
    // The queens: the apiary first, then the hive on its colour.
    EXPECT_TRUE(Entre(t, QStringLiteral("Numéro<br>(Origine)"), 1)
                    .contains(td + "Bas</td>\r\n<td align=\"center\" style=\"background-color: rgb(255, 255, 0); color: rgb(1, 0, 0);  \">A1</td>"));
    const QString maladies = Entre(t, QStringLiteral("Maladies et soins en 2025"));
    // Three rows and the header: last season's visit and the stop are left out; the disease
    // outside the list has no name.
    EXPECT_EQ(4, maladies.count(QStringLiteral("<tr>")));
    EXPECT_TRUE(maladies.contains(QStringLiteral("rgb(255, 0, 0);  \">-</td>")));
    EXPECT_FALSE(maladies.contains(QStringLiteral("Loque")));
    const QString hausses = Entre(t, QStringLiteral("Mouvement des hausses en 2025"));
    // Two visits added one super, A1's on 10 June and A2's on 7 August, and they make a single
    // row.
    EXPECT_EQ(1, hausses.count(td + "1 ajoutée</td>"));
    EXPECT_FALSE(hausses.contains(QStringLiteral("1 remplacée")));
    EXPECT_FALSE(t.contains(QStringLiteral("X1"))); // "Actuel.bak" is no composition
    // The headings contain line breaks as tags; an escaped one would show on the page as text.
    EXPECT_FALSE(t.contains(QStringLiteral("&lt;br&gt;")));
}

TEST_F(Registre, SixHeadersAndTheParticipantsOnEightLines)
{
    TRegistre r(0);
    const QString t = Construit(r);
    for (const char *entete : {"N</td>", "Date</td>", "Ruche</td>", "Aliment</td>", "Coul<br>marq</td>", "Nb Action</td>"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(entete))) << entete;
    EXPECT_TRUE(t.contains(QStringLiteral("Nature des données")));
    // Eight lines for each participant, whatever is declared: an empty field keeps its line, hence
    // the runs of breaks. The third participant's name also shows that angle brackets are escaped.
    EXPECT_TRUE(t.contains(QStringLiteral(">Jean Dupont<br>1 rue Haute<br><br><br>0102<br>j@val.fr<br>DSV 33<br>123<")));
    EXPECT_TRUE(t.contains(QStringLiteral(">Dr Véto<br>Clinique<br><br>0203<br>v@val.fr<br><br><br><")));
    EXPECT_TRUE(t.contains(QStringLiteral(">Agent &lt;A&gt;<br>Mairie<br><br>0304<br>a@val.fr<br><br><br><")));
    EXPECT_TRUE(r.Sommaire().contains(QStringLiteral("   1\tIntervenants sur l'exploitation")));

    // Built with 2 instead of 0, the same class gives the operation sheet: the participants,
    // without the years or the season sections.
    TRegistre fiche(2);
    const QString f = Construit(fiche);
    EXPECT_TRUE(f.contains(QStringLiteral("Nature des données")));
    EXPECT_FALSE(f.contains(QStringLiteral("Années")));
    EXPECT_FALSE(f.contains(QStringLiteral("Caractéristiques")));
}

TEST_F(Registre, TheTwoQuestionsAboutParticipants)
{
    EXPECT_TRUE(IntervenantsComplets());
    // A name alone, without the other lines, is enough to make the declaration incomplete.
    Reglages.VetCons = QStringLiteral("Dr Véto");
    EXPECT_FALSE(IntervenantsComplets());
    // The answer is queued before the call that shows the box; each later question needs its own
    // answer in the same way.
    TestBoxes::Answer(mrOui);
    EXPECT_TRUE(DemandeDeclarerIntervenants());
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Les intervenants sur les ruchers doivent\rêtre complètement déclarés.\r\rLes déclarer maintenant ?"),
              TestBoxes::Shown()[0].texte);

    // The build asks a question worded differently from the one above. Yes ends it with Declarer,
    // for the caller to open the declaration; No builds the page without the participants' table.
    Reglages.Apicult = QStringLiteral("Jean Dupont");
    const QString question = QStringLiteral("Les intervenants n'ont pas été déclarés.\r\rLes déclarer maintenant ?");
    TRegistre oui(2);
    TestBoxes::Answer(mrOui);
    EXPECT_EQ(TFinRegistre::Declarer, oui.Construire(w));
    EXPECT_EQ(question, TestBoxes::Shown().back().texte);
    TRegistre non(2);
    TestBoxes::Answer(mrNon);
    EXPECT_EQ(TFinRegistre::Construit, non.Construire(w));
    EXPECT_EQ(question, TestBoxes::Shown().back().texte);
    EXPECT_FALSE(w.Text().contains(QStringLiteral("Nature des données")));
    // No answer is left over, so each one queued was used by a box.
    EXPECT_EQ(0, TestBoxes::Pending());
}

TEST_F(Registre, EachCompositionIsReadOncePerBuild)
{
    // A third apiary this season and an archive of 2024 that is no current composition.
    ASSERT_TRUE(Fichier(QStringLiteral("Ruchers/2025/Dune/Actuel"), QStringLiteral("Dune"), {Simple(QStringLiteral("D1"))}));
    ASSERT_TRUE(Fichier(QStringLiteral("Ruchers/2024/Bas/du 1-1 au 2-3"), QStringLiteral("Bas"), {Simple(QStringLiteral("B0"))}));
    TRegistre r(0);
    // This counter covers the readers of the whole process, earlier tests included, so only its
    // increase means anything. An increase equal to r.Lectures() shows that the build read no
    // season file outside its own reader.
    const long avant = LecturesSaison();
    Construit(r);
    // 2025: Bas, its start, Col, Dune; 2024: Bas and its start; 2023 and 2021: Bas.
    EXPECT_EQ(8, r.Lectures());
    EXPECT_EQ(8, LecturesSaison() - avant);
}

// The whole page of the five seasons on short pages (twelve of them), byte for byte as kept in tests/reports/golden: a faster writer writes the same page.
TEST_F(Registre, TheWholeRegisterOnShortPagesIsTheOneKept)
{
    // Set before the build, since page breaks are placed while the page is written; a low page
    // makes the text cross many of them.
    w.PageHeight = 300;
    TRegistre r(0);
    const QString t = Construit(r);
    // MELVADO_GOLDEN is a string literal supplied by the build and joined to the file name at
    // compile time.
    QFile f(QStringLiteral(MELVADO_GOLDEN "/registre-pages-courtes.htm"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    const QString attendu = QString::fromUtf8(f.readAll());
    EXPECT_EQ(12, w.nPage);
    // The writer ends its lines with CR LF and the kept file is compared with LF alone, so the
    // page is converted first, on a copy because replace changes the string in place.
    EXPECT_EQ(attendu.toStdString(), QString(t).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toStdString());
}

TEST(Sommaire, ALineLeadsToItsPageOrItsEntry)
{
    struct Cas {
        const char *ligne;
        int colonne;
        const char *ancre;
    };
    // The column decides the target. In "   3\tMaladies et soins en 2025", column 2 is still in
    // the page number and leads to "Pge3"; column 9 is in the title and leads to "Mal25", its
    // first three letters and the last two digits of the year. The heading and an empty line lead
    // nowhere.
    for (const Cas &c : std::vector<Cas>{{"   3\tMaladies et soins en 2025", 2, "Pge3"},
                                         {"   3\tMaladies et soins en 2025", 9, "Mal25"},
                                         {"   Nourissement en 2024", 9, "Nou24"},
                                         {":Sommaire du rapport", 9, ""},
                                         {"", 0, ""}})
        EXPECT_EQ(QString::fromUtf8(c.ancre), AncreDeSommaire(QString::fromUtf8(c.ligne), c.colonne)) << c.ligne;
}

} // namespace
