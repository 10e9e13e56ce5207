/*
 * Checks that the settings survive the trip between memory and the ini file, and that a missing,
 * odd or damaged file still gives usable values. Many tests work on bytes alone: EcritReglages
 * turns a TEtatReglages into a file image, and LitReglages reads that image or a hand-written one
 * back for comparison. The others fill the globals Reglages, ReglagesFenetres and PilesDeHausses
 * and call SaveConfig, LoadConfig or InitConfig on a file in a temporary folder. Loading also
 * hands values on to further globals, such as the legend colours, the wintering days and the
 * publisher's address.
 */
#include "DossierDonneesTemp.h"
#include "TestFichiers.h"
#include "uAnsi.h"
#include "uDatesOutils.h"
#include "uDiversOutils.h"
#include "uFichierIni.h"
#include "uReglages.h"
#include "uRucherOutils.h"

#include "TestBoxes.h"
#include "TestDialogs.h"
#include "uRichInfo.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using TestFichiers::LitTout;
// The screen against which stored window bounds are judged; the window of etatDistinct fits it, so
// it does not come back maximised.
const QSize kEcran(1920, 1080);

// Writes in binary so that the line ends and zero bytes of a test reach the disk unchanged. A
// failed ASSERT leaves only this helper, not the calling test. The file is closed on return,
// before the code under test opens it.
void ecrireOctets(const QString &chemin, const QByteArray &octets)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

// Every stored field away from both its "missing" and its default value, so that a key read into
// the wrong field, or not written at all, shows.
TEtatReglages etatDistinct()
{
    TEtatReglages e;
    TS &t = e.ts;
    t.VersionCFG = 2301;
    t.ExploitNam = "Le Rucher d'Été";
    // The empty third line must survive too: line breaks are stored as "|", so two of them follow
    // each other in the file.
    t.Apicult = "NOM, prénom\r\nAdresse1\r\n\r\n75000 Paris";
    t.VetCons = "Dr Vét\r\nrue";
    t.AgSan = "Agent";
    t.Clic = 1;
    t.TextSize = 18;
    t.VoletExp = 1;
    t.PoidsSuf = 40;
    t.PoidsMin = 20;
    t.AutoChange = 3;
    t.cbGraph = 7;
    t.Grille = 3;
    t.bulBouton = true;
    t.bulTranspar = true;
    t.bulPosAuto = false;
    t.bulAge = true;
    t.Gras = true;
    t.ScaledVisit = true;
    t.rePlacer = true;
    t.Diapo = false;
    t.Rn = false;
    t.DatVisCroissantes = true;
    t.FondNoir = true;
    t.SensDatArbre = 1;
    // The high bit is set, so a reading as a signed 32-bit number would not give this value back.
    t.RRState = 0xFFFFFFF0u;
    t.AutresMiels = "miellat,lierre";
    t.RSurv = "A1,B2";
    t.recharger = false;
    t.SaveFen = true;
    t.Cave = true;
    t.DemDatEclos = false;
    t.GestHaus = false;
    t.RnBlanc = true;
    t.noRac = true;
    t.DureeIncub = 13;
    t.msjMode = 2;
    t.SCount = 2;
    t.IgnoreWeb = 1;
    t.VersCamCav = 3;
    // The number is the last index, not a count: 3 means the four stacks Haus0 to Haus3, which is
    // why piles below has four entries.
    t.nPilHaus = 3;
    t.SaveFolder = {"/media/cle/Sauvegardes", "/srv/partage"};
    t.dernFich = "Le Bois£Les Prés";
    t.pxHaus = "HX";
    t.RModels = "Mon modèle";
    t.TModels = "Ma ruchette";
    t.encag = "1|2|3";
    t.SrcPoids = "/home/moi/poids.csv";
    t.debHiver = 300;
    t.finHiver = 100;
    t.anDouble = true;
    t.Alertes = 0x99;
    t.archivOldCompos = 2;
    t.CritSel = {1, 3, 0};
    t.mail = "moi@exemple.fr";
    t.lastAgenda = "agenda.txt";
    t.lastAgGlob = "global.txt";
    t.divReine = "28";
    t.divOrph = "55";
    t.divLastFile = "Division_1-9";
    t.WebCam = "USB Camera";
    t.PhotoPath = "/home/moi/Photos";
    t.PhotoNum = 42;
    t.ConservRemarq = true;
    t.Dictarel = 777;
    t.useMobil = 2;
    t.optionPopup = 5;
    t.ipVox = "192.0.2.7";
    t.portVox = 6021;
    t.urlMeteo = "https://meteo.exemple/";
    t.siteEditeur = "https://miroir.exemple/melvado/";
    // Bounds are written only for a window that is not maximised; with true here the four numbers
    // would be lost in the file.
    e.fenetres.maximisee = false;
    e.fenetres.gauche = 10;
    e.fenetres.haut = 20;
    e.fenetres.hauteur = 600;
    e.fenetres.largeur = 800;
    e.fenetres.largeurVoletExp = 77;
    e.fenetres.listeRecherche = {"reine vue", "couvain"};
    // The caged-queen line has to be present, since reading adds one to a legend that lacks it and
    // the record would then differ.
    e.fenetres.legendeRemplissage = {"* Mes couleurs", "$0000FF Reine encagée", "$00FF00 À surveiller"};
    e.fenetres.legendeContour = {"* Contours", "$FF0000 Bleu", "$123456 Autre", "$ABCDEF Dernier"};
    e.piles = {"H901,H902", "", "H903", "H904,H905"};
    return e;
}

// The starting record is taken by value and filled from the file. Fields that are not stored keep
// what the caller put there.
TEtatReglages relu(const QByteArray &octets, TEtatReglages depart = TEtatReglages())
{
    LitReglages(TFichierIni::depuisOctets(octets), kEcran, depart);
    return depart;
}

QByteArray ecrit(const TEtatReglages &e, bool commentaires = true)
{
    return EcritReglages(e, commentaires).octets();
}

// As the file ends with a line break, the last element is an empty string.
QStringList lignes(const QByteArray &octets)
{
    return AnsiToString(octets).split(QStringLiteral("\r\n"));
}

class ReglagesFichier : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // LoadConfig and SaveConfig take their path from this global, so it is set again for each
        // test, inside the data folder.
        FichierConfig = DossierDonnees + QStringLiteral("Melvado.ini");
    }
    DossierDonneesTemp dir;
};
} // namespace

TEST(Reglages, DistinctRecordWriteReadGivesItBack)
{
    const TEtatReglages e = etatDistinct();
    // Reading starts from a blank record, so a key that was not written cannot pass thanks to a
    // value left from before.
    EXPECT_EQ(relu(ecrit(e)), e);
}

TEST(Reglages, DefaultRecordWriteReadGivesItBack)
{
    DefaultConfig();
    // Reading yields one entry per stack, empty or not, so the expected list needs nPilHaus + 1
    // empty strings.
    TEtatReglages e{Reglages, ReglagesFenetres, QStringList(Reglages.nPilHaus + 1, QString())};
    EXPECT_EQ(relu(ecrit(e)), e);
    EXPECT_EQ(Reglages.urlMeteo, relu(QByteArray()).ts.urlMeteo); // the same public page
}

TEST(Reglages, FileStartsWithCommentsHasSectionsInOrderAndCrLf)
{
    const QByteArray octets = ecrit(etatDistinct());
    const QStringList l = lignes(octets);
    ASSERT_GT(l.size(), 6);
    EXPECT_EQ(l.mid(0, 6), QStringList({";Ce fichier configure Melvado", ";Tout est là : Aucune information dans le registre",
                               "", ";Ne modifier ce texte qu'en toute connaissance de cause.",
                               ";Utiliser plutôt le menu \"Edition/Préférences\"", ""}));
    EXPECT_TRUE(octets.endsWith("\r\n"));
    // Equal counts here and on the next check mean that no line feed and no carriage return stands
    // alone.
    EXPECT_EQ(octets.count("\n"), octets.count("\r\n"));
    EXPECT_EQ(octets.count("\r"), octets.count("\r\n"));
    // \xA3 is "£" in the file's encoding. The literal is cut in two because the "c" of "couvain"
    // would otherwise be read as another hexadecimal digit. A separator also follows the last
    // entry.
    EXPECT_TRUE(octets.contains("ListeRecherche=reine vue\xA3" "couvain\xA3\r\n"));

    QStringList sections;
    for (const QString &s : l)
        if (s.startsWith(u'['))
            sections.append(s.mid(1, s.size() - 2));
    EXPECT_EQ(sections, QStringList({"General", "Intervenants", "Affichage", "Donnees", "Alertes", "Selection", "Mail",
                            "Photo", "Mobil", "Internet", "RempliCadre", "ContourCadre", "Remarques"}));
    QStringList table;
    for (const char *s : SectionsReglages())
        table.append(s);
    // The order is compared twice, so the published table of sections cannot drift from what is
    // really written.
    EXPECT_EQ(table, sections);
}

TEST(Reglages, EveryKeyOfTheTableIsWrittenOnceInItsSection)
{
    // The distinct record is needed: some keys, among them empty stacks, are left out of a file
    // made from plain defaults.
    const QStringList l = lignes(ecrit(etatDistinct()));
    for (const CleReglage &c : ClesReglages()) {
        // A key in its own section adds 1 and one elsewhere adds 100, so a failure tells a missing
        // key (0) from a repeated one (2) or a misplaced one (100). The "=" in the comparison
        // keeps Sauvegardes from matching Sauvegardes2.
        int fois = 0;
        QString section;
        for (const QString &ligne : l) {
            if (ligne.startsWith(u'['))
                section = ligne.mid(1, ligne.size() - 2);
            else if (ligne.startsWith(QString::fromLatin1(c.cle) + u'='))
                fois += section == QString::fromLatin1(c.section) ? 1 : 100;
        }
        EXPECT_EQ(fois, 1) << c.section << "/" << c.cle;
    }
}

TEST(Reglages, ShuffledSectionsAndKeysInAnyCaseReadTheSame)
{
    const TEtatReglages e = etatDistinct();
    // Sections and keys of the written file reversed, their names in other cases, blanks around.
    QList<QStringList> sections;
    // Comments are left out because a line before the first section would have no list to go into.
    for (const QString &ligne : lignes(ecrit(e, false))) {
        // Prepending reverses the sections, and inserting at index 1, just behind the heading,
        // reverses the keys. The value is everything after the first "=", so a further "=" in it
        // is kept.
        if (ligne.startsWith(u'['))
            sections.prepend({QStringLiteral("[ ") + ligne.mid(1, ligne.size() - 2).toLower() + QStringLiteral(" ]")});
        else if (!ligne.isEmpty())
            sections.first().insert(1, QStringLiteral("  ") + ligne.section(u'=', 0, 0).toUpper() + QStringLiteral(" =")
                    + ligne.section(u'=', 1));
    }
    // Plain line feeds are used from here on, so the reader must not depend on CR LF.
    QString texte = QStringLiteral("; écrit à la main\n");
    for (const QStringList &s : sections)
        texte += s.join(u'\n') + QStringLiteral("\n\n");
    EXPECT_EQ(relu(StringToAnsi(texte)), e);
}

TEST(Reglages, HandWrittenFileReadsItsValues)
{
    // The two lowest bits of Demarrage stand for reloading the last apiary and keeping the window;
    // 3 sets both. "$" marks a hexadecimal number: $960 is 9 x 256 + 6 x 16 = 2400. In "a£b" the
    // final separator is absent, yet two entries are expected.
    const TEtatReglages e = relu("[donnees]\n"
                                 "COLONNESDEHAUSSSES=2\n"
                                 "haus2=H1,H2\n"
                                 "listerecherche=a\xA3" "b\n"
                                 "demarrage=3\n"
                                 "ChargerDernierRucher=0\n"
                                 "[SELECTION]\n"
                                 "criteres=  2   1 3\n"
                                 "[general]\n"
                                 "versioncfg=$960\n"
                                 "[Intervenants]\n"
                                 "apiculteur=Moi|rue|\n");
    EXPECT_EQ(e.ts.nPilHaus, 2);
    // The highest index is 2, so there are three entries; stacks 0 and 1 have no key and come back
    // empty in their place.
    EXPECT_EQ(e.piles, QStringList({"", "", "H1,H2"}));
    EXPECT_EQ(e.fenetres.listeRecherche, QStringList({"a", "b"}));
    EXPECT_FALSE(e.ts.recharger); // ChargerDernierRucher wins over Demarrage bit 0
    EXPECT_TRUE(e.ts.SaveFen);
    EXPECT_EQ(e.ts.CritSel, (std::array<quint8, 3>{2, 1, 3}));
    EXPECT_EQ(e.ts.VersionCFG, 2400);
    EXPECT_EQ(e.ts.Apicult, QString("Moi\r\nrue\r\n"));
}

// A missing value is not the same as a default of a first use: the text size is 0 here but 12
// after InitConfig without a file, and the criteria are 0 here but 3, 2, 1 there.
TEST(Reglages, MissingKeysTakeTheirMissingValues)
{
    // A key with unreadable or empty text counts as missing: "abc" gives version 0 and a lone "-"
    // gives Grille its 1.
    const TEtatReglages e = relu("[General]\nVersionCFG=abc\n[Affichage]\nTailleTextes=\nGrille=-\n");
    const TS &t = e.ts;
    // One signed 64-bit type holds numbers, bytes and booleans alike, so a single loop can compare
    // them.
    const struct {
        const char *champ;
        qint64 lu, attendu;
    } nombres[] = {
        {"VersionCFG", t.VersionCFG, 0}, {"TextSize", t.TextSize, 0}, {"Grille", t.Grille, 1},
        {"VoletExp", t.VoletExp, 2}, {"PoidsSuf", t.PoidsSuf, 35}, {"PoidsMin", t.PoidsMin, 25},
        {"AutoChange", t.AutoChange, 14}, {"cbGraph", t.cbGraph, 385}, {"SensDatArbre", t.SensDatArbre, -1},
        {"Diapo", t.Diapo, 1}, {"Rn", t.Rn, 1}, {"bulPosAuto", t.bulPosAuto, 0}, {"recharger", t.recharger, 1},
        {"SaveFen", t.SaveFen, 0}, {"Cave", t.Cave, 0}, {"DemDatEclos", t.DemDatEclos, 1},
        {"GestHaus", t.GestHaus, 1}, {"DureeIncub", t.DureeIncub, 0}, {"msjMode", t.msjMode, 1},
        {"SCount", t.SCount, 1}, {"nPilHaus", t.nPilHaus, 5}, {"debHiver", t.debHiver, 353},
        {"finHiver", t.finHiver, 111}, {"Alertes", t.Alertes, 0}, {"CritSel[0]", t.CritSel[0], 0},
        {"Dictarel", t.Dictarel, 1013}, {"portVox", t.portVox, 6000},
        {"largeurVoletExp", e.fenetres.largeurVoletExp, 50},
        {"maximisee", e.fenetres.maximisee, 1},
    };
    for (const auto &n : nombres)
        EXPECT_EQ(n.lu, n.attendu) << n.champ;
    EXPECT_EQ(t.RSurv, QString());
    EXPECT_EQ(t.pxHaus, QString("H9"));
    EXPECT_EQ(t.divLastFile, QString("Courant"));
    EXPECT_EQ(t.divReine, QString("30"));
    EXPECT_EQ(t.divOrph, QString("60"));
    EXPECT_TRUE(t.urlMeteo.startsWith(u"https://"));
    EXPECT_EQ(e.piles, QStringList(6, QString())); // Haus0 .. Haus5
    EXPECT_EQ(e.fenetres.legendeRemplissage, LegendeRemplissageDefaut());
    EXPECT_EQ(e.fenetres.legendeContour, LegendeContourDefaut());
}

TEST(Reglages, NumbersAreCutToTheirWidthAndBooleansAreAnyNonZero)
{
    // Each number keeps only the bits its field can hold: 300 leaves 44 in a byte and -1 leaves
    // 65535 in sixteen bits. For a boolean the test is "not zero", so 7 and $10 (16) both count as
    // true.
    const TEtatReglages e = relu("[Affichage]\nGrille=300\nClicSurRuche=-1\nGras=7\nZoomVisite=$10\n"
                                 "ExpansionRuchers=4294967295\nSensDatesArbre=-1\n");
    EXPECT_EQ(e.ts.Grille, 300 % 256);
    EXPECT_EQ(e.ts.Clic, 65535);
    EXPECT_TRUE(e.ts.Gras);
    EXPECT_TRUE(e.ts.ScaledVisit);
    EXPECT_EQ(e.ts.RRState, 4294967295u);
    EXPECT_EQ(e.ts.SensDatArbre, -1);
}

// Unlike the other numbers, the port is not cut to its width: 70000 would turn into 4464, a valid
// but wrong port. Outside 1 to 65535, or with anything unreadable, it becomes 6000.
TEST(Reglages, ThePhonePortIsAPortOrThePhonesOwn)
{
    const struct {
        const char *ligne; // the key as written, nullptr: no key
        int port;
    } cas[] = {
        {"Port=6021", 6021}, {"Port=1", 1}, {"Port=65535", 65535}, {"port = $1786 ", 6022}, {"Port=+7000", 7000},
        {"Port=0", 6000}, {"Port=65536", 6000}, {"Port=70000", 6000}, {"Port=-1", 6000}, {"Port=6021x", 6000},
        {"Port=60.21", 6000}, {"Port=", 6000}, {"Port=abc", 6000}, {nullptr, 6000},
    };
    for (const auto &c : cas) {
        const QByteArray texte = QByteArray("[Mobil]\nUseMobil=1\n") + (c.ligne ? c.ligne : "") + "\n";
        EXPECT_EQ(relu(texte).ts.portVox, c.port) << (c.ligne ? c.ligne : "(no key)");
    }
    // A port of the file is written back as read.
    TEtatReglages e;
    // The lowest valid port, which must not be mistaken for "no port" when writing.
    e.ts.portVox = 1;
    EXPECT_TRUE(lignes(ecrit(e)).contains(QStringLiteral("Port=1")));
}

TEST(Reglages, SpeechOptionsAreNeverStored)
{
    TEtatReglages depart;
    depart.ts.CaptionVoix = true;
    depart.ts.StatusVoix = 7;
    // Both options differ from their initial values in the starting record only, so a key written
    // for them would bring the other record's values in.
    const TEtatReglages e = relu(ecrit(etatDistinct()), depart);
    EXPECT_TRUE(e.ts.CaptionVoix);
    EXPECT_EQ(e.ts.StatusVoix, 7);
}

TEST(Reglages, WindowBoundsFitTheScreenOrTheWindowIsMaximised)
{
    // The four numbers are left, top, height and width, in that order. A side of 99 is too small,
    // and one unit less than the needed screen width, 799 for 800, is enough to maximise.
    const struct {
        const char *fenetre;
        QSize ecran;
        bool maximisee;
    } cas[] = {
        {"0 0 0 0 ", kEcran, true},
        {"10 10 600 800", kEcran, false},
        {"1500 10 600 800", kEcran, true},    // 1500 + 800 > 1920
        {"0 0 600 800", QSize(800, 600), false}, // exactly the screen's size still fits
        {"0 0 600 800", QSize(799, 600), true},
        {"10 10 99 800", kEcran, true},
        {"10 10 600 99", kEcran, true},
        {"", kEcran, true},
    };
    for (const auto &c : cas) {
        TReglagesFenetres f;
        // Starts from the opposite answer, so LitFenetre has to set the flag itself in both
        // directions.
        f.maximisee = !c.maximisee;
        LitFenetre(c.fenetre, c.ecran, f);
        EXPECT_EQ(f.maximisee, c.maximisee) << c.fenetre << " on " << c.ecran.width() << "x" << c.ecran.height();
        if (!c.maximisee) {
            EXPECT_EQ(TexteFenetre(f), QString::fromLatin1(c.fenetre));
        }
    }
    TReglagesFenetres m;
    // The text of a maximised window keeps its final blank and, read back, gives a maximised
    // window again, as the first case shows.
    EXPECT_EQ(TexteFenetre(m), QString("0 0 0 0 "));
}

TEST(Reglages, LegendsGetTheirDefaultsAndTheCagedQueenLine)
{
    // An empty entry 0 ends the list at once, so the line under key 1 is dropped and the default
    // legend takes over.
    const TEtatReglages vide = relu("[RempliCadre]\n0=\n1=$00FF00 oublié\n[ContourCadre]\n");
    EXPECT_EQ(vide.fenetres.legendeRemplissage, LegendeRemplissageDefaut());
    EXPECT_EQ(vide.fenetres.legendeContour, LegendeContourDefaut());

    // Reading stops at the first missing number: key 2 is absent, so key 3 is ignored. The
    // caged-queen line is then added in its standard colour.
    const TEtatReglages deux = relu("[RempliCadre]\n0=* Couleurs\n1=$00FF00 Vert\n3=$FF0000 après un trou\n");
    EXPECT_EQ(deux.fenetres.legendeRemplissage, QStringList({"* Couleurs", "$00FF00 Vert", "$0000FF Reine encag\u00E9e"}));

    // The two old heading lines become a single title. The caged-queen line is already there, in
    // its own green, so no second one is added. The literal is split after \xE9 because the "e"
    // that follows is a hexadecimal digit too.
    const TEtatReglages ancien = relu("[RempliCadre]\n0=titre\n1=remplissage\n2=$00FF00 Reine encag\xE9" "e\n");
    EXPECT_EQ(ancien.fenetres.legendeRemplissage,
        QStringList({"*L\u00E9gende des couleurs de remplissage", "$00FF00 Reine encag\u00E9e"}));

    EXPECT_EQ(LegendeRemplissageDefaut().size(), 6);
    EXPECT_EQ(LegendeContourDefaut(), QStringList({"* L\u00E9gende des couleurs de contour", "$008000 Production de GR en cours"}));
}

TEST(Reglages, LongLegendsKeepTheirLinesAndACountThatFitsItsByte)
{
    QByteArray texte = "[RempliCadre]\n";
    for (int i = 0; i < 300; ++i)
        texte += QByteArray::number(i) + "=$00FF00 ligne " + QByteArray::number(i) + "\n";
    const TEtatReglages e = relu(texte);
    EXPECT_EQ(e.fenetres.legendeRemplissage.size(), 257); // 256 read, then the caged-queen line
    // PropageReglages works from the globals, so the legend read has to be put there first.
    ReglagesFenetres = e.fenetres;
    PropageReglages();
    // The count stops at 255, the largest value of a byte, while the colour list keeps its 257
    // entries; 257 forced into a byte would give 1.
    EXPECT_EQ(NbCouleursRemplissage, 255);
    EXPECT_EQ(CouleursRemplissage.size(), 257);
}

TEST(Reglages, StacksWrittenWithoutEmptyOnesNorTrailingCommas)
{
    TEtatReglages e = etatDistinct();
    // The fifth entry lies beyond index 3 and must not be written. The final comma of the first
    // one must go, since it would read as a hive box without a name.
    e.piles = {"H1,H2,", "", "H3", "H4", "beyond nPilHaus"};
    const QByteArray octets = ecrit(e);
    // Haus1 is simply left out; the numbers in the keys keep the later stacks in their place when
    // the file is read.
    EXPECT_TRUE(octets.contains("\r\nHaus0=H1,H2\r\nHaus2=H3\r\nHaus3=H4\r\nColonnesDeHaussses=3\r\n"));
    EXPECT_EQ(relu(octets).piles, QStringList({"H1,H2", "", "H3", "H4"}));
}

TEST(Reglages, LineBreaksInTextsNeverBreakTheFile)
{
    TEtatReglages e = etatDistinct();
    // Three kinds of line break are tried: CR LF, CR alone and LF alone. One left in a value would
    // cut it and turn the rest into a stray line.
    e.ts.AutresMiels = "lierre\r\nmiellat";
    e.ts.Apicult = "Moi\rrue\nville";
    e.ts.RModels = "a\r\nb";
    const QByteArray octets = ecrit(e);
    EXPECT_TRUE(octets.contains("\r\nApiculteur=Moi|rue|ville\r\n"));
    EXPECT_TRUE(octets.contains("\r\nAutresMiels=lierre\xA3miellat\r\n"));
    EXPECT_TRUE(octets.contains("\r\nModelesRuches=a\xA3" "b\r\n"));
    TEtatReglages attendu = e;
    attendu.ts.Apicult = "Moi\r\nrue\r\nville";
    // The way back differs by field: AutresMiels and Apicult get real line breaks again, while
    // RModels keeps the "£" as its separator.
    attendu.ts.RModels = "a£b";
    EXPECT_EQ(relu(octets), attendu);
}

TEST(Reglages, MailAndIdentityChecks)
{
    // An "@" alone does not make an address: "x@y" still counts as missing.
    const struct {
        const char *mail;
        bool manquant;
    } mails[] = {{"", true}, {"x@y", true}, {"moi.exemple.fr", true}, {"moi@exemple.fr", false}};
    for (const auto &m : mails) {
        Reglages.mail = m.mail;
        EXPECT_EQ(MailManquant(), m.manquant) << m.mail;
    }
    // Texts with 7, 3 and 3 breaks count as not filled in. Here one text that departs from its
    // number, AgSan with 2, is enough to change the answer.
    Reglages.Apicult = QString(7, u'\r');
    Reglages.VetCons = QString(3, u'\r');
    Reglages.AgSan = QString(3, u'\r');
    EXPECT_FALSE(IntervenantsDeclares());
    Reglages.Apicult = "Dupont" + QString(7, u'\r');
    EXPECT_FALSE(IntervenantsDeclares()); // only the number of lines counts
    Reglages.AgSan = QString(2, u'\r');
    EXPECT_TRUE(IntervenantsDeclares());
}

TEST_F(ReglagesFichier, SaveThenLoadGivesTheRecordBack)
{
    const TEtatReglages e = etatDistinct();
    Reglages = e.ts;
    ReglagesFenetres = e.fenetres;
    PilesDeHausses = e.piles;
    SaveConfig();
    // Ties the global path to the byte path: what SaveConfig puts on disk is exactly what
    // EcritReglages produces, comments included.
    EXPECT_EQ(LitTout(FichierConfig), ecrit(e));

    // The globals are emptied so that only the file can bring the values back.
    Reglages = TS();
    ReglagesFenetres = TReglagesFenetres();
    PilesDeHausses.clear();
    ASSERT_TRUE(LoadConfig());
    EXPECT_EQ(Reglages, e.ts);
    EXPECT_EQ(PilesDeHausses, e.piles);
    // The counts include the title line. A title has no colour of its own and takes black in the
    // outline legend, white in the fill legend.
    EXPECT_EQ(NbCouleursRemplissage, 3);
    EXPECT_EQ(NbCouleursContour, 4);
    EXPECT_EQ(CouleursContour, (QList<quint32>{0x000000, 0xFF0000, 0x123456, 0xABCDEF}));
    EXPECT_EQ(CouleursRemplissage, (QList<quint32>{0xFFFFFF, 0x0000FF, 0x00FF00}));
}

TEST_F(ReglagesFichier, NothingIsWrittenWhileTheDataAreReadOnly)
{
    DefaultConfig();
    // In this state a save must leave the disk alone, even though the settings are complete.
    DonneesEnLectureSeule = true;
    SaveConfig();
    EXPECT_FALSE(QFile::exists(FichierConfig));
}

TEST_F(ReglagesFichier, MemoGetsTheTextWithoutComments)
{
    DefaultConfig();
    QString memo;
    // With a text to fill, SaveConfig writes there instead of to the disk, as the last check
    // confirms.
    SaveConfig(&memo);
    EXPECT_TRUE(memo.startsWith(QStringLiteral("[General]\r\nFenetre=0 0 0 0 \r\nVersionCFG=2405\r\n")));
    EXPECT_FALSE(QFile::exists(FichierConfig));
}

TEST_F(ReglagesFichier, UnreadableFileIsKeptBeforeItIsOverwritten)
{
    // The first lines are well formed; the zero bytes behind them are what makes the whole file
    // count as unreadable.
    const QByteArray abime = QByteArray("[General]\r\nVersionCFG=2405\r\n") + QByteArray(64, '\0');
    ecrireOctets(FichierConfig, abime);
    EXPECT_TRUE(InitConfig()); // counts as a first use
    EXPECT_EQ(Reglages.VersionCFG, VersionProgramme);

    // The damaged bytes are copied to ".bak" before they are replaced, so the user's old settings
    // can still be recovered by hand.
    SaveConfig();
    EXPECT_EQ(LitTout(FichierConfig + ".bak"), abime);
    EXPECT_TRUE(LoadConfig());

    // A marker replaces the copy; a second backup would overwrite it with the new, valid file and
    // lose what the first one kept.
    ecrireOctets(FichierConfig + ".bak", "older copy");
    SaveConfig(); // only the first write of the run keeps a copy
    EXPECT_EQ(LitTout(FichierConfig + ".bak"), QByteArray("older copy"));
}

TEST_F(ReglagesFichier, MissingFileIsAFirstUseWithDefaultsAndModels)
{
    // A program folder inside the temporary one supplies the models, so the test does not depend
    // on an installation.
    DossierProgramme = dir.path() + QStringLiteral("/programme/");
    ASSERT_TRUE(QDir().mkpath(DossierProgramme + QStringLiteral("Modèles")));
    ecrireOctets(DossierProgramme + QStringLiteral("Modèles/Remarques.txt"), "remarque");

    // LoadConfig only reports that there is no file; InitConfig is the one that turns this into a
    // first use, with defaults and copied models.
    EXPECT_FALSE(LoadConfig());
    EXPECT_TRUE(InitConfig());
    EXPECT_EQ(Reglages.TextSize, 12);
    EXPECT_TRUE(Reglages.bulPosAuto);
    EXPECT_EQ(Reglages.CritSel, (std::array<quint8, 3>{3, 2, 1}));
    EXPECT_EQ(NbCouleursRemplissage, 6);
    EXPECT_EQ(LitTout(DossierDonnees + QStringLiteral("Modèles/Remarques.txt")), QByteArray("remarque"));
    // A first use is silent: neither a question nor a note about a new version may appear.
    EXPECT_TRUE(TestBoxes::Shown().empty());
    EXPECT_TRUE(TestDialogs::Notes().empty());
}

// The file of a first exit holds the keys its description lists, in its order, and no other.
TEST_F(ReglagesFichier, TheFileOfAFirstExitHoldsItsKeysInOrderAndNoOther)
{
    ASSERT_TRUE(InitConfig());
    SaveConfig();
    QStringList cles;
    QString section;
    // Each key is kept with its section, so the comparison catches a wrong section as well as a
    // wrong order or an extra key.
    for (const QString &l : lignes(LitTout(FichierConfig))) {
        if (l.startsWith(u'['))
            section = l.mid(1, l.size() - 2);
        else if (!l.isEmpty() && !l.startsWith(u';'))
            cles << section + u'/' + l.section(u'=', 0, 0);
    }
    QStringList attendues;
    const auto ajoute = [&attendues](const char *section, const char *liste) {
        for (const QString &c : QString::fromUtf8(liste).split(u' '))
            attendues << QString::fromLatin1(section) + u'/' + c;
    };
    ajoute("General", "Fenetre VersionCFG NomExploitation");
    ajoute("Intervenants", "Apiculteur Veterinaire AgentSanitaire");
    ajoute("Affichage", "Gras Grille ZoomVisite DeplacerSiHorsPage DiapoSurFond ClicSurRuche TailleTextes BulleInfo "
                        "PositionVoletExp PoidsSuffisant PoidsMinimum OptionsGraphiques LargeurVoletExp "
                        "ExpansionRuchers MontrerReines AutoChangerRuche SensDatesArbre DatesVisitesCroissantes "
                        "TextesSurFondNoir AutresMiels RuchesEnTest");
    // No Haus key is expected, since empty stacks are not written. The spelling ColonnesDeHaussses
    // is the stored key; correcting it would make existing files lose their value.
    ajoute("Donnees", "Cave DemDateEclos Demarrage MiseAJour DureeIncubation IgnoreWeb NombreSauvegardes Sauvegardes "
                      "Sauvegardes2 ChargerDernierRucher DernierRucher DernierAgenda DernierAgendaGlobal "
                      "JoursDivisionReine DivLastFile JoursDivisionOrpheline ColonnesDeHaussses GestionHausses "
                      "ReinesEnBlanc SansRac PrefixeNomHausses ModelesRuches ModelesRuchettes Encagement SourcePoids "
                      "ListeRecherche VersionCamionCave DebutHiver FinHiver SaisonSur2ans");
    ajoute("Alertes", "Conditions AncienneComposition");
    ajoute("Selection", "Criteres");
    ajoute("Mail", "Adresse");
    ajoute("Photo", "Camera Dossier Numero");
    // Port is absent here, although the test of the port shows that one set to 1 is written.
    ajoute("Mobil", "UseMobil Dictarel Options IPvox");
    ajoute("Internet", "Meteo SiteEditeur");
    ajoute("RempliCadre", "0 1 2 3 4 5");
    ajoute("ContourCadre", "0 1");
    ajoute("Remarques", "Conserver");
    EXPECT_EQ(attendues, cles);
}

TEST_F(ReglagesFichier, OlderVersionShowsTheNoteAndIsBroughtUpToDate)
{
    // An older version number is enough to trigger the note; the other keys may be absent.
    ecrireOctets(FichierConfig, "[General]\r\nVersionCFG=2301\r\n");
    EXPECT_FALSE(InitConfig());
    EXPECT_EQ(Reglages.VersionCFG, VersionProgramme);
    ASSERT_EQ(TestDialogs::Notes().size(), 1u);
    EXPECT_EQ(TestDialogs::Notes()[0].ms, 3000);
    EXPECT_EQ(TestDialogs::Notes()[0].a, QString("Nouvelle version: 24.05"));

    // Saving stores the new number, so the next start finds an up-to-date file and the count of
    // notes stays at one.
    SaveConfig();
    EXPECT_FALSE(InitConfig());
    EXPECT_EQ(TestDialogs::Notes().size(), 1u);
}

TEST_F(ReglagesFichier, FailedWriteAsksTheQuestionAndKeepsTheRecord)
{
    // The folder "absent" does not exist, which makes the write fail without touching access
    // rights.
    FichierConfig = DossierDonnees + QStringLiteral("absent/Melvado.ini");
    DefaultConfig();
    const TS avant = Reglages;
    // The refusal is prepared first because SaveConfig asks its question before it returns.
    TestBoxes::Answer(mrNon);
    SaveConfig();
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.contains(FichierConfig));
    EXPECT_EQ(TestBoxes::Shown()[0].genre, ibOuiNon);
    EXPECT_EQ(Reglages, avant);
}

TEST_F(ReglagesFichier, LoadingHandsWinteringAndDarkThemeToTheFoundation)
{
    // Days 340 and 90 differ from the values of missing keys, 353 and 111, so the checks can only
    // pass if the file was read and handed on.
    ecrireOctets(FichierConfig, "[Donnees]\r\nDebutHiver=340\r\nFinHiver=90\r\n[Affichage]\r\nTextesSurFondNoir=1\r\n");
    ASSERT_TRUE(LoadConfig());
    EXPECT_EQ(DebHiver, 340);
    EXPECT_EQ(FinHiver, 90);
    EXPECT_TRUE(FondNoir);
}

TEST_F(ReglagesFichier, ThePublishersAddressIsASetting)
{
    const struct {
        const char *fichier;
        const char *site;
    } cas[] = {
        {"[Internet]\r\nSiteEditeur=https://miroir.example.net/melvado/\r\n", "https://miroir.example.net/melvado/"},
        // the pages' addresses are built on a final "/"
        {"[Internet]\r\nSiteEditeur=https://miroir.example.net/melvado\r\n", "https://miroir.example.net/melvado/"},
        {"[Internet]\r\nMeteo=https://meteo.exemple/\r\n", "https://melvado.example.org/"},
        {"[Internet]\r\nSiteEditeur=  \r\n", "https://melvado.example.org/"},
    };
    // An address without its final "/" gets one, and an absent or blank one falls back to the
    // built-in address.
    for (const auto &c : cas) {
        SCOPED_TRACE(c.fichier);
        ecrireOctets(FichierConfig, c.fichier);
        // A foreign address is put in the global first, to show that loading replaces it even when
        // the file has no such key.
        SiteEditeur = QStringLiteral("https://ailleurs.example.com/");
        ASSERT_TRUE(LoadConfig());
        EXPECT_EQ(SiteEditeur, QString::fromLatin1(c.site));
        ASSERT_TRUE(SaveConfig());
        // The completed address is what goes back into the file, not the text as first typed.
        EXPECT_TRUE(lignes(LitTout(FichierConfig)).contains(QStringLiteral("SiteEditeur=") + c.site));
    }
}
