// The hive properties without a window: what the boxes show for stored bytes, the bytes a
// validation changes, the writes with their one snapshot, the model of a whole apiary, the
// pictures of the models and the edit of the user's model lists.
#include "FakeVisitHotes.h"
#include "TestEdition.h"
#include "TestBoxes.h"
#include "uApiBox.h"
#include "uModelesRuches.h"
#include "uPropriModele.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"

#include <gtest/gtest.h>

namespace {

using Opt = std::optional<std::uint8_t>;

TFigure *rucheEquipee(TOBox &box, const QString &nom) { return RucheEquipee(box, nom); }

struct Propri : testing::Test {
    TOBox box;
    FakeEspaceVisite espace;
    void SetUp() override { box.Nom = QStringLiteral("Le Pré"); }
};

TEST_F(Propri, BoxesShowOnlyValuesOfTheirList)
{
    // The member pointer names the one box a case looks at, so a single loop covers all the
    // fields. An empty `attendu` means that the box must stay blank.
    struct Cas {
        std::uint8_t octet, valeur;
        Opt TSaisiePropri::*champ;
        Opt attendu;
    } cas[] = {
        {ppCorps, 0x00, &TSaisiePropri::corps, 1},          // no body recorded: one
        {ppCorps, 0x13, &TSaisiePropri::corps, 3},          // the current number, not the previous
        {ppCorps, 0x0F, &TSaisiePropri::corps, {}},         // none known
        {ppCorps, 0x09, &TSaisiePropri::corps, {}},
        {ppHausses, 0x00, &TSaisiePropri::hausses, 0},
        {ppHausses, 0x0F, &TSaisiePropri::hausses, {}},
        {ppGrilles, 0x27, &TSaisiePropri::grilles, 7},
        {ppGrilles, 0x08, &TSaisiePropri::grilles, {}},
        {ppCadresCorps, 0, &TSaisiePropri::cadresCorps, {}},
        {ppCadresCorps, 12, &TSaisiePropri::cadresCorps, 12},
        {ppCadresCorps, 13, &TSaisiePropri::cadresCorps, {}},
        {ppCadresHausse, 255, &TSaisiePropri::cadresHausse, {}},
        {ppCadresHausse, 2, &TSaisiePropri::cadresHausse, {}},
        {ppCadresHausse, 3, &TSaisiePropri::cadresHausse, 3},
        {ppNucleiHausse, 3, &TSaisiePropri::nucleiHausse, {}},
        {ppNourrisseur, 4, &TSaisiePropri::nourrisseur, 4},
        {ppNourrisseur, 5, &TSaisiePropri::nourrisseur, {}},
        {ppModele, 29, &TSaisiePropri::modele, 29},
        {ppModele, 30, &TSaisiePropri::modele, {}}, // past the list without user models
    };
    TFigure *f = rucheEquipee(box, QStringLiteral("R1"));
    for (const Cas &c : cas) {
        // The bytes are put back after each case, so only the byte under test differs from the
        // equipped hive.
        const Tp avant = f->PropRuche;
        f->PropRuche[c.octet] = c.valeur;
        const TSaisiePropri s = LitPropri(*f);
        EXPECT_EQ(c.attendu, s.*c.champ) << int(c.octet) << " = " << int(c.valeur);
        // An unknown value is shown as a blank box but must stay stored as it is; opening the form
        // is not an edit.
        EXPECT_EQ(c.valeur, f->PropRuche[c.octet]) << "reading wrote byte " << int(c.octet);
        f->PropRuche = avant;
    }
}

TEST_F(Propri, ParticularitiesAreTheInverseOfByteTen)
{
    TFigure *f = rucheEquipee(box, QStringLiteral("R1"));
    // A cleared bit means that the particularity is present: the inverse of 0xDF is 0x20, the
    // single bit of parSurBalance. 0xFF, with no bit cleared, means none.
    f->PropRuche[ppParticularites] = 0xDF;
    EXPECT_EQ(parSurBalance, LitPropri(*f).particularites);
    f->PropRuche[ppParticularites] = 0xFF;
    EXPECT_EQ(0, LitPropri(*f).particularites);
}

TEST_F(Propri, KindSelectsTheModelList)
{
    TFigure *f = rucheEquipee(box, QStringLiteral("N1"));
    f->cTyp = 'N';
    // 15 is the last entry of the list for kind N, so 16 is blank until the user's models are
    // appended. "Mini" then takes index 16, although the byte itself has not changed.
    f->PropRuche[ppModele] = 15;
    EXPECT_EQ(Opt(15), LitPropri(*f).modele);
    f->PropRuche[ppModele] = 16;
    EXPECT_EQ(Opt(), LitPropri(*f).modele);
    Reglages.TModels = QStringLiteral("Mini, Maxi");
    EXPECT_EQ(Opt(16), LitPropri(*f).modele);
}

TEST_F(Propri, ValidationChangesOnlyTheBytesThatDiffer)
{
    struct Cas {
        const char *quoi;
        // The edit is applied to values just read from the hive, so what comes out is due to the
        // edit alone. ChangementsPropri only lists the bytes to write and leaves the hive as it
        // is, which lets the cases share one hive.
        void (*edite)(TSaisiePropri &);
        std::vector<TOctetPropri> attendu;
    } cas[] = {
        {"nothing", [](TSaisiePropri &) {}, {}},
        {"only sur balance", [](TSaisiePropri &s) { s.particularites = parSurBalance; }, {{ppParticularites, 0xDF}}},
        {"two bodies", [](TSaisiePropri &s) { s.corps = 2; }, {{ppCorps, 0x02}}},
        {"an empty box writes nothing", [](TSaisiePropri &s) { s.grilles.reset(); s.nourrisseur.reset(); }, {}},
        {"frames and feeder",
         [](TSaisiePropri &s) {
             s.cadresHausse = 10;
             s.nourrisseur = 2;
             // The two bits make 0x48, whose inverse is 0xB7. The expected changes follow their
             // own fixed order, not the order of the edits: the frame count is set first here and
             // listed last.
             s.particularites = parFondVentile | parToitChalet;
         },
         {{ppNourrisseur, 2}, {ppParticularites, 0xB7}, {ppCadresHausse, 10}}},
    };
    TFigure *f = rucheEquipee(box, QStringLiteral("R1"));
    // Both counts start with a previous number of 0 and a current number of 1. Any other previous
    // number would be rewritten to 0 and the case "nothing" would no longer give an empty list.
    f->PropRuche[ppCorps] = 0x01;
    f->PropRuche[ppHausses] = 0x01;
    for (const Cas &c : cas) {
        TSaisiePropri s = LitPropri(*f);
        c.edite(s);
        EXPECT_EQ(c.attendu, ChangementsPropri(f->PropRuche, s)) << c.quoi;
    }
}

// Each count is stored alone: the previous number of a nibble pair becomes 0, its value kept
// or not; a bodies nibble of 0 is stored as one body.
TEST_F(Propri, ValidationStoresEachCountWithAPreviousNumberOfZero)
{
    TFigure *f = rucheEquipee(box, QStringLiteral("R1"));
    // In 0x30 the current number is 0, shown as one body and stored as 0x01. 0x21 keeps its 1 and
    // loses the previous 2. In 0x12 the grids go from 2 to 1, and the old 2 is not moved to the
    // high nibble.
    f->PropRuche[ppCorps] = 0x30;
    f->PropRuche[ppHausses] = 0x21;
    f->PropRuche[ppGrilles] = 0x12;
    TSaisiePropri s = LitPropri(*f);
    s.grilles = 1;
    const std::vector<TOctetPropri> attendu = {{ppCorps, 0x01}, {ppHausses, 0x01}, {ppGrilles, 0x01}};
    EXPECT_EQ(attendu, ChangementsPropri(f->PropRuche, s));
    f->PropRuche[ppCorps] = 0x13;
    // Validating values just read still rewrites the pair: 0x13 becomes 0x03, since the previous
    // number is dropped even when the count stays the same.
    EXPECT_EQ(TValidPropri::Ecrite, ValidePropri(espace, box, *f, LitPropri(*f)));
    EXPECT_EQ(0x03, f->PropRuche[ppCorps]);
    EXPECT_EQ(0x01, f->PropRuche[ppHausses]);
}

TEST_F(Propri, ValidateWritesOnceWithOneSnapshotAndUndoRestores)
{
    // The hive starts with one previous and three current bodies, 0x13, so that the undo at the
    // end must bring back both halves of the byte.
    TFigure *f = rucheEquipee(box, QStringLiteral("R1"));
    f->PropRuche[ppCorps] = 0x13;
    TSaisiePropri s = LitPropri(*f);
    s.corps = 2;
    s.particularites = parSurBalance;
    EXPECT_EQ(TValidPropri::Ecrite, ValidePropri(espace, box, *f, s));
    EXPECT_EQ(0x02, f->PropRuche[ppCorps]);
    EXPECT_EQ(0xDF, f->PropRuche[ppParticularites]);
    // Two bytes changed, but the whole validation is a single undo step.
    EXPECT_EQ(1, Pas({&box}));
    EXPECT_TRUE(box.Modified());
    EXPECT_EQ(1u, espace.differes & 1u); // the operation tree is rebuilt

    // A second validation of the same values changes no byte, yet takes its snapshot.
    const Tp apres = f->PropRuche;
    Ecrite(box);
    EXPECT_EQ(TValidPropri::Ecrite, ValidePropri(espace, box, *f, LitPropri(*f)));
    EXPECT_EQ(apres, f->PropRuche);
    EXPECT_EQ(2, Pas({&box}));
    EXPECT_TRUE(box.Modified());

    // Two steps back are needed, because the second validation took its own snapshot although it
    // changed nothing. One undo would only return to the state after the first validation.
    box.Undo();
    box.Undo();
    // The hive is looked up again by name after the undos, not read through the pointer obtained
    // before them.
    TFigure *r = box.Ruches.GetByName(QStringLiteral("R1"));
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(0x13, r->PropRuche[ppCorps]);
    EXPECT_EQ(0xFF, r->PropRuche[ppParticularites]);
}

// The button's validation stops at a missing frame count, after its snapshot and the modified
// mark; the opening's validation does not check them.
TEST_F(Propri, MissingFrameCountWarnsAndWritesNothing)
{
    // Each frame count is removed in turn, so that either one missing is enough to refuse.
    for (Opt TSaisiePropri::*champ : {&TSaisiePropri::cadresCorps, &TSaisiePropri::cadresHausse}) {
        TFigure *f = rucheEquipee(box, QStringLiteral("R1"));
        const Tp avant = f->PropRuche;
        TSaisiePropri s = LitPropri(*f);
        // This edit is valid by itself; it shows that a refusal writes none of the values, not
        // just that the missing one is skipped.
        s.corps = 4;
        s.*champ = std::nullopt;
        TestBoxes::Answer(mrOk);
        EXPECT_EQ(TValidPropri::CadresManquants, ValidePropri(espace, box, *f, s));
        ASSERT_FALSE(TestBoxes::Shown().empty());
        EXPECT_EQ(QStringLiteral("Les nombres de cadres (corps et hausse) doivent être définis\r\rImpossible de valider"),
                  TestBoxes::Shown().back().texte);
        EXPECT_EQ(avant, f->PropRuche);
        // With the last argument false the same values go through: the body count is written, and
        // the blank frame count leaves its byte alone.
        EXPECT_EQ(TValidPropri::Ecrite, ValidePropri(espace, box, *f, s, false));
        EXPECT_EQ(0x04, f->PropRuche[ppCorps]);
        // The hive is released so that the next pass can create another R1 in the same apiary.
        box.LibereFigure(f);
    }
    // The two validations only: a refused one gives its step back.
    EXPECT_EQ(2, Pas({&box}));
    EXPECT_TRUE(box.Modified());
}

TEST_F(Propri, ModelChoiceIsWrittenAtOnceOnlyWhenItChanges)
{
    TFigure *f = rucheEquipee(box, QStringLiteral("R1"));
    // The equipped hive already has model 0. Choosing it again returns false and takes no
    // snapshot, so an idle choice leaves no empty undo step.
    EXPECT_FALSE(ChoisitModele(espace, box, *f, 0));
    EXPECT_EQ(0, Pas({&box}));
    EXPECT_TRUE(ChoisitModele(espace, box, *f, 8));
    EXPECT_EQ(8, f->PropRuche[ppModele]);
    EXPECT_EQ(1, Pas({&box}));
    EXPECT_TRUE(box.Modified());
    EXPECT_EQ(QStringLiteral("Propriètés actuelles de R1  ( Dadant corps )"), TitrePropri(*f));
}

// A new hive's model byte ($FF, beyond every list) and the first item both read "à définir".
TEST_F(Propri, TheCaptionOfAHiveWithoutAModelSaysItIsToBeDefined)
{
    TFigure *f = rucheEquipee(box, QStringLiteral("R1"));
    const struct {
        char cTyp;
        std::uint8_t modele;
        const char *titre;
    } cas[] = {
        {'R', 255, "Propriètés actuelles de R1  ( à définir )"},
        {'R', 0, "Propriètés actuelles de R1  ( à définir )"},
        {'N', 200, "Propriètés actuelles de R1  ( à définir )"},
        {'N', 3, "Propriètés actuelles de R1  ( Miniplus )"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(int(c.modele));
        // The kind is set along with the byte because it decides which list the index is looked up
        // in: 3 reads "Miniplus" for kind N only in that list.
        f->cTyp = c.cTyp;
        f->PropRuche[ppModele] = c.modele;
        EXPECT_EQ(QString::fromUtf8(c.titre), TitrePropri(*f));
    }
    f->reSet(0x04); // model byte not kept
    f->cTyp = 'R';
    EXPECT_EQ(QStringLiteral("Propriètés actuelles de R1  ( à définir )"), TitrePropri(*f)) << "a new hive";
}

TEST_F(Propri, ExtendedValueReachesTheNamedHivesOfTheApiary)
{
    rucheEquipee(box, QStringLiteral("R1"));
    TFigure *r2 = rucheEquipee(box, QStringLiteral("R2"));
    TFigure *r3 = rucheEquipee(box, QStringLiteral("R3"));
    TFigure *r4 = rucheEquipee(box, QStringLiteral("R4"));
    // "_" names no hive of the apiary: nothing is written, the count is 0 and no snapshot is
    // taken.
    EXPECT_EQ(0, EtendValeur(espace, box, TExtension::CadresHausse, 10, QStringLiteral("_")));
    EXPECT_EQ(0, Pas({&box}));
    // X9 does not exist and is skipped without stopping the others. The count covers the hives
    // reached, and both changes share one undo step.
    EXPECT_EQ(2, EtendValeur(espace, box, TExtension::CadresHausse, 10, QStringLiteral("R2,R3,X9")));
    EXPECT_EQ(10, r2->PropRuche[ppCadresHausse]);
    EXPECT_EQ(10, r3->PropRuche[ppCadresHausse]);
    // R4 was not named and keeps the 9 frames of the equipped hive.
    EXPECT_EQ(9, r4->PropRuche[ppCadresHausse]);
    EXPECT_EQ(1, Pas({&box}));
    EXPECT_EQ(1, EtendValeur(espace, box, TExtension::CadresCorps, 12, QStringLiteral("R4")));
    EXPECT_EQ(12, r4->PropRuche[ppCadresCorps]);
    EXPECT_EQ(1, EtendValeur(espace, box, TExtension::Nourrisseur, 3, QStringLiteral("R4")));
    EXPECT_EQ(3, r4->PropRuche[ppNourrisseur]);
}

TEST_F(Propri, WholeApiaryModelCountsAndChangesOnlyHives)
{
    // 9 frames here and 6 for the N hives differ from the 10 that the model brings, so the second
    // call shows which hives it changed.
    for (int i = 1; i <= 12; ++i)
        rucheEquipee(box, QStringLiteral("R%1").arg(i))->PropRuche[ppCadresCorps] = 9;
    for (int i = 1; i <= 3; ++i) {
        TFigure *n = rucheEquipee(box, QStringLiteral("N%1").arg(i));
        n->cTyp = 'N';
        n->PropRuche[ppCadresCorps] = 6;
    }
    // The last argument false sets the model without touching the frame counts. The count returned
    // is the number of hives of kind R, which the message then uses.
    const int n = ModelePourRucher(espace, box, 8, false);
    EXPECT_EQ(QStringLiteral("12 ruches \"Dadant corps\" dans \"Le Pré\""),
              MessageModeleRucher(n, ModelesRuches()[8], box.Nom));
    EXPECT_EQ(1, Pas({&box}));
    for (TFigure *f : box.Ruches.Items)
        EXPECT_EQ(f->cTyp == 'R' ? 8 : 0, f->PropRuche[ppModele]) << f->NomR.toStdString();

    // The model is already 8 everywhere, yet the result is 12 again: it counts the hives
    // concerned, not the bytes changed. With true the body frame count follows the model, from 9
    // to 10, and the N hives keep their 6.
    EXPECT_EQ(12, ModelePourRucher(espace, box, 8, true));
    EXPECT_EQ(2, Pas({&box}));
    for (TFigure *f : box.Ruches.Items)
        EXPECT_EQ(f->cTyp == 'R' ? 10 : 6, f->PropRuche[ppCadresCorps]) << f->NomR.toStdString();
    // The singular has its own wording, "1 ruche" against "12 ruches".
    EXPECT_EQ(QStringLiteral("1 ruche \"Layens\" dans \"Bas\""), MessageModeleRucher(1, QStringLiteral("Layens"),
                                                                                   QStringLiteral("Bas")));
    EXPECT_EQ(QStringLiteral("Etes vous certain que toutes les ruches de \"Le Pré\" sont de type \"Dadant corps\" ?"),
              QuestionModeleRucher(box.Nom, ModelesRuches()[8]));
}

TEST(ProprImages, PicturesOfTheHiveListOnly)
{
    // Kinds R, G and D look their index up among the pictures of the hive models; N gives none,
    // even for index 8, which has one for R. Several models can share a picture, as 8 and 17 do.
    struct Cas {
        char typ;
        std::uint8_t index;
        const char *image;
        int largeur;
    } cas[] = {
        {'R', 0, "", 0},          {'R', 8, "DadantLangs", 480}, {'G', 17, "DadantLangs", 480},
        {'D', 9, "DadantDiv", 480}, {'R', 19, "Paille", 450},   {'R', 23, "Voirnot", 400},
        {'R', 24, "Warre", 400},  {'R', 28, "Claerr", 480},     {'R', 27, "", 0},
        {'N', 8, "", 0},
    };
    for (const Cas &c : cas) {
        const QString image = ImageModele(c.typ, c.index);
        EXPECT_EQ(QLatin1String(c.image), image) << c.typ << int(c.index);
        // A width is only asked for a picture that exists; the 0 of the other cases is a filler
        // and is not compared.
        if (!image.isEmpty()) {
            EXPECT_EQ(c.largeur, LargeurImageModele(image)) << c.image;
        }
    }
    // The base address ends with a slash, and the rest of the path is appended to it as is.
    SiteEditeur = QStringLiteral("http://127.0.0.1:9/");
    EXPECT_EQ(QStringLiteral("http://127.0.0.1:9/images/Ruches/Warre.jpg"), AdresseImageModele(QStringLiteral("Warre")));
}

TEST(ProprTextes, LabelAndDeadColony)
{
    EXPECT_EQ(QStringLiteral("Type de ruche"), LibelleTypeRuche('R'));
    EXPECT_EQ(QStringLiteral("Type de ruchette"), LibelleTypeRuche('N'));
    EXPECT_EQ(QStringLiteral("Type de ruchette"), LibelleTypeRuche('T'));
    TOBox box;
    TFigure *f = rucheEquipee(box, QStringLiteral("R1"));
    EXPECT_FALSE(TextePropri(*f).contains(QStringLiteral("morte")));
    // The dead mark adds its sentence at the very end of the text, after a blank line, hence
    // endsWith and not just contains.
    f->PropRuche[ppMorte] = 1;
    EXPECT_TRUE(TextePropri(*f).endsWith(QStringLiteral("\r\r.Cette colonie est morte")));
}

TEST(ProprModeles, UserModelsStayInPlace)
{
    // A hive stores its model as an index, and the user's models follow the fixed ones. Names may
    // therefore only be added at the end: moving or removing one would give another model to hives
    // that already use it.
    struct Cas {
        const char *ancien, *nouveau;
        bool accepte;
    } cas[] = {
        {"", "Mini", true},
        {"Mini, Maxi", "Mini,Maxi,Autre", true}, // blanks around names do not count
        {"Mini,Maxi", "Mini,Maxi", true},
        {"Mini,Maxi", "Maxi", false},            // removed
        {"Mini,Maxi", "Maxi,Mini", false},       // moved
        {"Mini,Maxi", "Mini,Autre,Maxi", false}, // inserted before one listed
        {"Mini,Maxi", "", false},
    };
    for (const Cas &c : cas) {
        QString raison;
        EXPECT_EQ(c.accepte, ControleModeles(NbModelesRuchesFixes, QLatin1String(c.ancien), QLatin1String(c.nouveau),
                                             raison))
            << c.ancien << " -> " << c.nouveau;
        // The reason is declared anew in each pass, so it must be filled on a refusal and stay
        // empty on an acceptance.
        EXPECT_EQ(c.accepte, raison.isEmpty()) << c.ancien << " -> " << c.nouveau;
    }
    QString raison;
    QStringList beaucoup;
    // With 30 fixed models, indexes 0 to 29, 225 names end at index 254. One more would take 255,
    // the value of a new hive without a model, so 226 is refused.
    for (int i = 0; i < 226; ++i)
        beaucoup << QStringLiteral("M%1").arg(i);
    EXPECT_FALSE(ControleModeles(NbModelesRuchesFixes, QString(), beaucoup.join(u','), raison));
    beaucoup.removeLast();
    EXPECT_TRUE(ControleModeles(NbModelesRuchesFixes, QString(), beaucoup.join(u','), raison));
}

} // namespace
