// The pasted visit message without its window: the frame checks, every command into its byte or
// word with its range, hive groups, names the apiary lacks and their correction, and the store.
#include "DossierDonneesTemp.h"
#include "TestDialogs.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uDicoVisite.h"
#include "uImportModele.h"
#include "uRucherOutils.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#ifndef MELVADO_LENTEUR
#define MELVADO_LENTEUR 1
#endif

namespace {

// R1 is the beginning of R12, and groups run names together without a separator: [R2R12] has to
// come out as R2 and R12, never as R2, R1 and a stray 2.
const QStringList kRuchesImport = {QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R12")};

// Today is pinned to 15 June 2024, so the June 2024 dates in the messages keep the same distance
// from today whenever the tests run.
struct MessageColle : testing::Test {
    void SetUp() override { FixToday(15, 6, 2024); }

    static TMessageImport decode(const QString &m) { return DecodeMessage(m, kRuchesImport); }
    // The one group's visit of a message naming R1 on 5 June 2024 with these commands.
    static TVisData octets(const char *commandes)
    {
        const TMessageImport m = decode(QStringLiteral("{b5/6/24[R1]") + QString::fromUtf8(commandes) + u'}');
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
        // returning TVisData cannot do.
        EXPECT_TRUE(m.Ok) << commandes << " " << m.Erreur.toStdString();
        return m.Groupes.empty() ? TVisData() : m.Groupes[0].Visite.VisData;
    }
};

} // namespace

TEST_F(MessageColle, EachCommandWritesItsFieldAsThePhoneApplicationMeansIt)
{
    struct Cas {
        const char *commandes;
        std::function<bool(const TVisData &)> verifie;
    };
    // l and u write the same byte, so the later one wins: l3u5 leaves 5 and u5l3 leaves 3. p0 is
    // stored as 1 and o0 as 3. h12,5 puts 12 in the low byte and 5 in the high one, 12 + 5 * 256 =
    // 1292. G-5 sets the top bit as a sign: 128 + 5 = 0x85. c and g add powers of two instead of
    // or-ing them: c1 3 gives 2 + 8 = 0x0A, c1 1 gives 2 + 2 = 4, g0,2 gives 1 + 4 = 5.
    const Cas cas[] = {
        {"l3u5", [](const TVisData &v) { return v.db[dbCCenlev] == 5; }},
        {"u5l3", [](const TVisData &v) { return v.db[dbCCenlev] == 3; }},
        {"m2v4", [](const TVisData &v) { return v.db[dbCPvus] == 4; }},
        {"p0", [](const TVisData &v) { return v.db[dbGauche] == 1; }},
        {"o0", [](const TVisData &v) { return v.db[dbDroit] == 3; }},
        {"h12,5", [](const TVisData &v) { return v.dw[dwPoids] == (12 | (5 << 8)); }},
        {"k12.5", [](const TVisData &v) { return v.dw[dwRecMiel] == 0; }},
        {"k12", [](const TVisData &v) { return v.dw[dwRecMiel] == 12; }},
        {"G-5", [](const TVisData &v) { return v.db[dbTemp] == 0x85; }},
        {"G21", [](const TVisData &v) { return v.db[dbTemp] == 21; }},
        {"c1 3", [](const TVisData &v) { return v.dw[dwRnBox] == 0x0A; }},
        {"c1 1", [](const TVisData &v) { return v.dw[dwRnBox] == 0x04; }},   // a repeated field adds twice
        {"c1,3g0 0", [](const TVisData &v) { return v.dw[dwRnBox] == 0x0A && v.db[dbMortes] == 0x02; }},
        {"g7 7", [](const TVisData &v) { return v.db[dbMortes] == 0x00; }},  // the low 8 bits of 256
        {"c15 15", [](const TVisData &v) { return v.dw[dwRnBox] == 0x0000; }}, // a 16-bit sum
        {"g0,2", [](const TVisData &v) { return v.db[dbMortes] == 0x05; }},
        {"D1234", [](const TVisData &v) { return v.dw[dwVarroas] == 1234; }},
        {"e3f1", [](const TVisData &v) { return v.db[dbPopu] == 3 && v.db[dbComport] == 1; }},
        {"s18", [](const TVisData &v) { return v.db[dbCCvus] == 18; }},
        {"H134", [](const TVisData &v) { return v.db[dbHausse] == 134; }}, // "2 ajoutées" of half supers
    };
    for (const Cas &c : cas)
        EXPECT_TRUE(c.verifie(octets(c.commandes))) << c.commandes;
}

TEST_F(MessageColle, TheDateSwarmAndTextsOfAMessage)
{
    // The greeting before the brace is skipped, the underscore of Le_Pre becomes a blank, and the
    // coordinates follow the colon as latitude, then longitude. A grave accent closes the texts of
    // a, F and J, whereas NR12 is followed directly by F. K3, L0, M1 and NR12 together make one
    // sentence about the swarm.
    const TMessageImport m = decode(QStringLiteral("Bonjour,\r\n{aLe_Pre:45.5,3.25`b5/6/24[R1]K3L0M1NR12"
                                                   "Fforte\r\n ponte`Jvvcc+pp`}"));
    ASSERT_TRUE(m.Ok) << m.Erreur.toStdString();
    EXPECT_EQ(PackedOf(5, 6, 2024), m.Date);
    EXPECT_EQ(QStringLiteral("Le Pre"), m.Rucher);
    ASSERT_TRUE(m.Coordonnees);
    EXPECT_DOUBLE_EQ(45.5, m.Lat);
    EXPECT_DOUBLE_EQ(3.25, m.Long);
    ASSERT_EQ(1u, m.Groupes.size());
    const TVisite &v = m.Groupes[0].Visite;
    EXPECT_EQ(PackedOf(5, 6, 2024), v.VisData.dw[dwDate]);
    EXPECT_EQ(QStringLiteral("Gros essaim primaire enruché, en provenance supposée de R12"), v.GetToken(tkEssaim));
    // The CR, LF and blank in the middle of the remark shrink to one blank, so a wrapped message
    // reads like an unwrapped one.
    EXPECT_EQ(QStringLiteral("forte ponte"), v.GetRem());
    EXPECT_EQ(QStringLiteral("vvcc+pp"), v.GetToken(tkPlans));
}

TEST_F(MessageColle, SeparatorsNeverEnterTheTexts)
{
    // ², ~ and £ are dropped from the F text, and ² from N's, and what stands around them closes
    // up: a²b~c£d gives abcd and ²1 gives 1.
    const TMessageImport m = decode(QStringLiteral("{b5/6/24[R1]Fa²b~c£d`K0N²1}"));
    ASSERT_TRUE(m.Ok) << m.Erreur.toStdString();
    const TVisite &v = m.Groupes[0].Visite;
    EXPECT_EQ(QStringLiteral("abcd"), v.GetRem());
    // The double blank is where the word of L would stand; without M, "supposée" is absent too.
    // N's 1 names no hive of the apiary and is still accepted as plain text.
    EXPECT_EQ(QStringLiteral("Tout petit essaim  enruché, en provenance de 1"), v.GetToken(tkEssaim));
}

TEST_F(MessageColle, GroupsGetTheirOwnVisitsAndFieldsBeforeTheFirstGroupGoToIt)
{
    // s4 comes before a group is open and is held for the first one, R1. b7/6/24 comes after [R1]
    // but before [R2R12], and dates the second group.
    const TMessageImport m = decode(QStringLiteral("{b5/6/24s4[R1]v2b7/6/24[R2R12]e3}"));
    ASSERT_TRUE(m.Ok) << m.Erreur.toStdString();
    ASSERT_EQ(2u, m.Groupes.size());
    EXPECT_EQ(QStringList{QStringLiteral("R1")}, m.Groupes[0].Ruches);
    EXPECT_EQ(4, m.Groupes[0].Visite.VisData.db[dbCCvus]);
    EXPECT_EQ(2, m.Groupes[0].Visite.VisData.db[dbCPvus]);
    // 255 marks a byte no command has written: e3 belongs to the second group and must not leak
    // back into the first.
    EXPECT_EQ(255, m.Groupes[0].Visite.VisData.db[dbPopu]);
    EXPECT_EQ((QStringList{QStringLiteral("R2"), QStringLiteral("R12")}), m.Groupes[1].Ruches);
    EXPECT_EQ(PackedOf(7, 6, 2024), m.Groupes[1].Visite.VisData.dw[dwDate]);
    EXPECT_EQ(255, m.Groupes[1].Visite.VisData.db[dbCCvus]);
    EXPECT_EQ(3, m.Groupes[1].Visite.VisData.db[dbPopu]);
}

TEST_F(MessageColle, AHiveNamedAgainGoesWithTheLaterGroupOnly)
{
    // R1 stands twice in the first group and once in the second. The last mention takes it out of
    // the first, which keeps R2, and Doubles lists R1 once however often it came back.
    const TMessageImport m = decode(QStringLiteral("{b5/6/24[R1R1R2]s1[R1]s2}"));
    ASSERT_TRUE(m.Ok) << m.Erreur.toStdString();
    EXPECT_EQ(QStringList{QStringLiteral("R2")}, m.Groupes[0].Ruches);
    EXPECT_EQ(QStringList{QStringLiteral("R1")}, m.Groupes[1].Ruches);
    EXPECT_EQ(QStringList{QStringLiteral("R1")}, m.Doubles);
    // A group left with no hive of the apiary is no group.
    const TMessageImport vides = decode(QStringLiteral("{b5/6/24[R1]s1[R1]s2[R9]s3}"));
    // The first group loses R1 to the second, and the third names only R9, which the apiary lacks.
    // One group is left, carrying the s2 of the second.
    ASSERT_TRUE(vides.Ok) << vides.Erreur.toStdString();
    ASSERT_EQ(1u, vides.Groupes.size());
    EXPECT_EQ(QStringList{QStringLiteral("R1")}, vides.Groupes[0].Ruches);
    EXPECT_EQ(2, vides.Groupes[0].Visite.VisData.db[dbCCvus]);
}

// Each hive named again leaves the one group that held it: a message of a hundred thousand
// groups naming the same hive is read in a fraction of a second, where going through the earlier
// groups for each would take minutes (the bound leaves room for a slow or instrumented build).
TEST_F(MessageColle, RepeatedGroupsAreReadInTimeLinearInTheirNumber)
{
    QString m = QStringLiteral("{b5/6/24");
    for (int g = 0; g < 100000; ++g)
        m += QStringLiteral("[R1]s3");
    m += u'}';
    QElapsedTimer t;
    t.start();
    const TMessageImport d = decode(m);
    const qint64 ms = t.elapsed();
    ASSERT_TRUE(d.Ok) << d.Erreur.toStdString();
    ASSERT_EQ(1u, d.Groupes.size());
    EXPECT_EQ(QStringList{QStringLiteral("R1")}, d.Groupes[0].Ruches);
    EXPECT_LT(ms, 2000 * MELVADO_LENTEUR);
}

TEST_F(MessageColle, BrokenMessagesEachGiveTheirError)
{
    // An unknown letter is quoted with the two characters before it, hence 1]S and s3V. Some
    // values fail because the field cannot hold them: bit 16 of c in a 16-bit word, bit 8 of g in
    // a byte, the 300 of h300,5 in a low byte, or 200 beside the sign bit of G. The date must
    // precede the first group and its year has two digits. A latitude of 95 passes the pole at 90,
    // and 45.5 alone lacks its longitude.
    const struct {
        const char *message;
        const char *erreur;
    } cas[] = {
        {"rien de pertinent", "Début de synthèse non trouvé"},
        {"`{b5/6/24[R1]}", "Début de synthèse non trouvé"},
        {"{b5/6/24[R1]s3", "Fin de synthèse non trouvée"},
        {"{[R1]s3}", "Date non trouvée"},
        {"{s3[R1]b5/6/24}", "Date non trouvée"},
        {"{b5/6/24[R1]Ss3}", "Commande \"1]S\" inconnue"},
        {"{b5/6/24[R1]s3V2}", "Commande \"s3V\" inconnue"},
        {"{b5/6/24[R1s3}", "Liste de ruches non terminée"},
        {"{b31/2/24[R1]}", "Date \"31/2/24\" non valide"},
        {"{b5/6/2024[R1]}", "Date \"5/6/2024\" non valide"},
        {"{b5/6/24[R1]e300}", "Valeur \"300\" hors limites pour la commande \"e\""},
        {"{b5/6/24[R1]e6}", "Valeur \"6\" hors limites pour la commande \"e\""},
        {"{b5/6/24[R1]o10}", "Valeur \"10\" hors limites pour la commande \"o\""},
        {"{b5/6/24[R1]p11}", "Valeur \"11\" hors limites pour la commande \"p\""},
        {"{b5/6/24[R1]K6}", "Valeur \"6\" hors limites pour la commande \"K\""},
        {"{b5/6/24[R1]L2}", "Valeur \"2\" hors limites pour la commande \"L\""},
        {"{b5/6/24[R1]c16}", "Valeur \"16\" hors limites pour la commande \"c\""},
        {"{b5/6/24[R1]c1.5}", "Valeur \"1.5\" hors limites pour la commande \"c\""},
        {"{b5/6/24[R1]g8}", "Valeur \"8\" hors limites pour la commande \"g\""},
        {"{b5/6/24[R1]k255}", "Valeur \"255\" hors limites pour la commande \"k\""},
        {"{b5/6/24[R1]h300,5}", "Valeur \"300,5\" hors limites pour la commande \"h\""},
        {"{b5/6/24[R1]h#300}", "Valeur \"#300\" hors limites pour la commande \"h\""},
        {"{b5/6/24[R1]G-200}", "Valeur \"-200\" hors limites pour la commande \"G\""},
        {"{b5/6/24[R1]Jzz`}", "Plan de cadres non valide: \"zz\""},
        {"{aLe_Pre:45.5`b5/6/24[R1]}", "Coordonnées du rucher non valides: \"45.5\""},
        {"{aLe_Pre:95,3`b5/6/24[R1]}", "Coordonnées du rucher non valides: \"95,3\""},
        {"{aBois`aPre`b5/6/24[R1]}", "Le message nomme deux ruchers: \"Bois\" et \"Pre\""},
    };
    for (const auto &c : cas) {
        const TMessageImport m = decode(QString::fromUtf8(c.message));
        EXPECT_FALSE(m.Ok) << c.message;
        EXPECT_TRUE(m.Groupes.empty()) << c.message;
        EXPECT_EQ(QString::fromUtf8(c.erreur), m.Erreur) << c.message;
    }
    // 600 characters go past the limit of 510 named in the error. The case stands apart because
    // its text is built at run time and the table holds literals.
    const TMessageImport long600 = decode(QStringLiteral("{b5/6/24[R1]F") + QString(600, u'x') + QStringLiteral("`}"));
    EXPECT_EQ(QStringLiteral("Le texte de la visite dépasse 510 caractères"), long600.Erreur);
}

TEST_F(MessageColle, AnUnknownNameIsCorrectedWhereItStandsToARemainingHiveOnly)
{
    // The remark holds the same name first: only the group's is rewritten.
    QString texte = QStringLiteral("{b5/6/24FR9 est forte`[R9R1]s3}");
    const TMessageImport m = decode(texte);
    ASSERT_TRUE(m.Ok) << m.Erreur.toStdString();
    ASSERT_EQ(1u, m.Inconnues.size());
    EXPECT_EQ(QStringLiteral("R9"), m.Inconnues[0].Nom);
    EXPECT_EQ(QStringList{QStringLiteral("R1")}, m.Groupes[0].Ruches);
    // Hives still free are those of the apiary the message has not named: R1 is taken, so R2 and
    // R12 are left. Only these may replace R9, or one hive would stand in the message twice.
    const QStringList restantes = RuchesRestantes(m, kRuchesImport);
    EXPECT_EQ((QStringList{QStringLiteral("R2"), QStringLiteral("R12")}), restantes);

    QString inchange = texte;
    EXPECT_FALSE(CorrigeNom(inchange, m.Inconnues[0], QStringLiteral("R1"), restantes)); // already named
    EXPECT_FALSE(CorrigeNom(inchange, m.Inconnues[0], QStringLiteral("R7"), restantes)); // no such hive
    EXPECT_EQ(texte, inchange);

    // The name becomes longer and a blank is put after it: [R9R1] turns into [R12 R1], which reads
    // back as two hives.
    ASSERT_TRUE(CorrigeNom(texte, m.Inconnues[0], QStringLiteral("R12"), restantes));
    EXPECT_EQ(QStringLiteral("{b5/6/24FR9 est forte`[R12 R1]s3}"), texte);
    const TMessageImport corrige = decode(texte);
    ASSERT_TRUE(corrige.Ok);
    EXPECT_TRUE(corrige.Inconnues.empty());
    EXPECT_EQ((QStringList{QStringLiteral("R12"), QStringLiteral("R1")}), corrige.Groupes[0].Ruches);
    EXPECT_EQ(QStringLiteral("R9 est forte"), corrige.Groupes[0].Visite.GetRem());

    // A name answered No is passed over in silence afterwards.
    EXPECT_TRUE(DecodeMessage(QStringLiteral("{b5/6/24[R9R1]}"), kRuchesImport, {QStringLiteral("R9")}).Inconnues.empty());
}

namespace {
struct StockeColle : testing::Test {
    DossierDonneesTemp dossier;
    TOBox box;
    void SetUp() override
    {
        FixToday(15, 6, 2024);
        box.Nom = QStringLiteral("Bois");
        for (const char *n : {"R1", "R2", "R12"}) {
            TFigure *f = box.NouvelleFigure();
            f->NomR = QString::fromLatin1(n);
            f->cTyp = 'R';
            box.Ruches.PlaceEnOrdre(f);
        }
    }
};
} // namespace

TEST_F(StockeColle, EveryGroupsVisitReachesItsHivesAndTheDateTheApiary)
{
    // An older visit of the same day with dbPopu filled in. The message gives s3 and no e for R1,
    // so a merge would leave the 1 behind, while a replacement leaves 255.
    TVisite avant;
    avant.Clear(true);
    avant.VisData.dw[dwDate] = PackedOf(5, 6, 2024);
    avant.VisData.db[dbPopu] = 1;
    box.Ruches.GetByName(QStringLiteral("R1"))->Visits.PlaceEnOrdre(avant);

    const TMessageImport m = DecodeMessage(QStringLiteral("{b5/6/24[R1]s3[R2R12]v2}"), NomsRuches(box));
    TestDialogs::AnswerChoix(0); // "Ecraser la visite existante"
    ASSERT_TRUE(StockeMessage(box, m));
    const TFigure *r1 = box.Ruches.GetByName(QStringLiteral("R1"));
    ASSERT_EQ(1, r1->Visits.Count()); // the same day's visit is replaced
    EXPECT_EQ(3, r1->Visits.Items[0].db[dbCCvus]);
    EXPECT_EQ(255, r1->Visits.Items[0].db[dbPopu]);
    for (const char *n : {"R2", "R12"}) {
        const TFigure *f = box.Ruches.GetByName(QString::fromLatin1(n));
        ASSERT_EQ(1, f->Visits.Count()) << n;
        EXPECT_EQ(2, f->Visits.Items[0].db[dbCPvus]) << n;
        EXPECT_EQ(255, f->Visits.Items[0].db[dbCCvus]) << n;
    }
    EXPECT_NE(AucunIndex, box.DatesVisit.DateToId(PackedOf(5, 6, 2024)));
}

// A visit of that day, typed by hand, is replaced only when the user says so; the question
// closed keeps it, as "Abandonner" does, and the other hives receive theirs.
TEST_F(StockeColle, ASameDayVisitIsReplacedOnlyWhenTheUserSaysSo)
{
    const struct {
        int reponse; // the item clicked, -1: the question closed
        bool remplacee;
    } cas[] = {{0, true}, {1, false}, {-1, false}};
    for (const auto &c : cas) {
        TFigure *r1 = box.Ruches.GetByName(QStringLiteral("R1"));
        // The box is shared by the rounds, so the visits stored by the one before are cleared;
        // otherwise R2 would raise a question as well.
        r1->Visits.Clear();
        box.Ruches.GetByName(QStringLiteral("R2"))->Visits.Clear();
        TVisite tapee;
        tapee.Clear(true);
        tapee.VisData.dw[dwDate] = PackedOf(5, 6, 2024);
        tapee.VisData.db[dbCCvus] = 7;
        tapee.SetRem(QStringLiteral("reine vue, calme"));
        r1->Visits.PlaceEnOrdre(tapee);

        const TMessageImport m = DecodeMessage(QStringLiteral("{b5/6/24[R1R2]s3}"), NomsRuches(box));
        TestDialogs::AnswerChoix(c.reponse);
        QStringList gardees;
        // The store succeeds even when R1 keeps its visit, because R2 still receives one.
        ASSERT_TRUE(StockeMessage(box, m, &gardees)) << c.reponse;
        ASSERT_EQ(1u, TestDialogs::Choix().size()) << c.reponse;
        EXPECT_EQ(QStringLiteral("Ecraser la visite existante|Abandonner|"), TestDialogs::Choix()[0].items.join(u'|') + u'|');
        EXPECT_TRUE(TestDialogs::Choix()[0].desc.contains(QStringLiteral("Une visite de R1 le ")));
        ASSERT_EQ(1, r1->Visits.Count());
        EXPECT_EQ(c.remplacee ? 3 : 7, r1->Visits.Items[0].db[dbCCvus]) << c.reponse;
        TVisite gardee;
        gardee.SplitTexte(r1->Visits.Items[0].Texte());
        EXPECT_EQ(c.remplacee ? QString() : QStringLiteral("reine vue, calme"), gardee.GetRem()) << c.reponse;
        EXPECT_EQ(c.remplacee ? QStringList() : QStringList{QStringLiteral("Visite de R1 non enregistrée: sa visite du 5/6/2024 est gardée.")},
                  gardees);
        const TFigure *r2 = box.Ruches.GetByName(QStringLiteral("R2"));
        ASSERT_EQ(1, r2->Visits.Count()) << c.reponse;
        EXPECT_EQ(3, r2->Visits.Items[0].db[dbCCvus]);
        // The dialogs are set up anew, so that the count of one question holds in the next round
        // too.
        TestDialogs::Install();
    }
}

TEST_F(StockeColle, AHiveGoneSinceThePreviewStoresNothing)
{
    // The message is decoded while R2 exists, and R2 is freed before the store. StockeMessage then
    // writes nothing, neither R1's visit nor the date: it is all or nothing.
    const TMessageImport m = DecodeMessage(QStringLiteral("{b5/6/24[R1R2]s3}"), NomsRuches(box));
    box.LibereFigure(box.Ruches.GetByName(QStringLiteral("R2")));
    EXPECT_FALSE(StockeMessage(box, m));
    EXPECT_EQ(0, box.Ruches.GetByName(QStringLiteral("R1"))->Visits.Count());
    EXPECT_TRUE(box.DatesVisit.Items.empty());
}

TEST_F(StockeColle, ThePreviewHeadsEachGroupWithItsHivesAndSummarisesItsVisit)
{
    const TMessageImport m = DecodeMessage(QStringLiteral("{b5/6/24[R1]e3[R2R12]e1}"), NomsRuches(box));
    const QStringList a = ApercuMessage(m, box);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_EQ(QStringLiteral("=============== Colonie R1 ==============="), a.first());
    const qsizetype second = a.indexOf(QStringLiteral("=============== Colonies R2 R12 ==============="));
    // indexOf returns -1 when the heading is missing, so this covers that case and also requires a
    // line between the two headings.
    ASSERT_GT(second, 1);
    EXPECT_TRUE(a.mid(1, second - 1).join(u'\n').contains(QStringLiteral("Normale")));
    EXPECT_TRUE(a.mid(second + 1).join(u'\n').contains(QStringLiteral("Abeilles rares")));
}
