// The apiary file and the hive record in every version, read from fixtures built by the
// independent builder of the test support, and written back in the current version.
#include "ApiTestOutils.h"
#include "TestEdition.h"
#include "ApiaryFileBuilder.h"
#include "FakeHoteRucher.h"
#include "TestBoxes.h"
#include "uApiBox.h"
#include "uApiFichier.h"
#include "uBinStream.h"
#include "uReglages.h"

#include <QtCore/QRect>
#include <algorithm>
#include <gtest/gtest.h>

using namespace ApiTest;
namespace AF = ApiaryFile;

namespace {

// Packs into an empty array, so the result is the whole file image that the tests measure, compare
// or feed back to UnPack.
QByteArray Paquet(const TOBox &box)
{
    QByteArray ms;
    box.Pack(ms);
    return ms;
}

// Pins the fixed part of the layout. An apiary with nothing in it takes 290 bytes and a hive with
// only a name takes 154, so a file with that one hive takes 290 + 154 = 444: a hive record goes in
// with no framing of its own. A change to any of these numbers means the file layout has changed,
// and files already written are affected.
TEST(ApiFichier, SizesOfTheSmallestFiles)
{
    TOBox vide;
    const QByteArray v = Paquet(vide);
    EXPECT_EQ(290, v.size());
    EXPECT_EQ(17, v[0]);
    TOBox relu;
    EXPECT_EQ(TLecture::Reussie, relu.UnPack(v));
    EXPECT_EQ(0, relu.Ruches.Count());

    TOBox box;
    TFigure *r1 = box.NouvelleFigure();
    r1->NomR = QStringLiteral("R1");
    box.Ruches.PlaceEnOrdre(r1);
    QByteArray rue;
    box.PackRuche(rue, *r1);
    EXPECT_EQ(154, rue.size());
    EXPECT_EQ(444, Paquet(box).size());
}

// Builds the same apiary twice, once through the program's own objects and once through the test
// builder, and compares the bytes. UnPack is not involved, so a mistake made the same way in
// writing and reading cannot hide here as it could in a round trip. A value changed in one half
// must be changed in the other.
TEST(ApiFichier, TheWriterAgreesWithTheBuilderByteForByte)
{
    FixeAujourdhui();
    // Both counts are globals, set here so that the colour ids used below, 3 for the fill and 1
    // for the outline, lie under them whatever another test left behind.
    NbCouleursRemplissage = 6;
    NbCouleursContour = 6;
    TOBox box;
    box.idFond = 2;
    MarqueModifiee(box);
    box.DCreation = J(2024, 3, 1);
    box.DepuisLe = J(2025, 4, 2);
    box.Pbx.ImgFond = QStringLiteral("fond.jpg");
    box.Nom = QStringLiteral("Le Pré");
    box.Lat = 45.5f;
    box.Long = -1.25f;
    box.hautImgFond = 300;
    box.LargImgFond = 400;
    box.Modif.Place(J(2025, 4, 2), QStringLiteral("R12"), 'c');
    box.DatesVisit.PlaceEnOrdre(J(2025, 5, 2));
    for (std::uint16_t w : {0x8005, 10, 20, 30, 40})
        box.Pbx.Segs.Add(w);
    // In the current version a flood entry is four words. Files up to version 16 have six words an
    // entry, as the fixture of ChaqueVersion shows.
    for (std::uint16_t w : {1, 2, 5, 6})
        box.Pbx.Flood.Add(w);
    box.Pbx.Txt._add(0x00640032, QStringLiteral("Entrée"));
    TFigure *f = box.NouvelleFigure();
    f->NomR = QStringLiteral("R12");
    f->cTyp = 'T';
    f->Left = 130;
    f->Top = 70;
    f->Dessin = TFigure::Gabarit('T');
    f->Reine = {J(2024, 5, 1), 0, 7, 2, 3, 0, 1, 0xFFFF, 0xFFFF, 'A', 4, 0};
    f->ColRuche = 0x00FF00;
    f->idRempliss = 3;
    f->idContour = 1;
    f->Cadres[0] = 0x41;
    f->OldNames = QStringLiteral("A7");
    f->Hausses = QStringLiteral(" 12/05+A3");
    f->attribRn = QStringLiteral("calme`B25123");
    Visite(*f, J(2025, 5, 2), QStringLiteral("N:1²~ok"));
    box.Ruches.PlaceEnOrdre(f);

    AF::Ruche r;
    r.x = 130;
    r.y = 70;
    r.typ = 'T';
    r.nom = QStringLiteral("R12");
    // The drawing, the queen words and the properties are copied from the figure instead of being
    // spelled out again. For these three the comparison therefore checks where and how they are
    // stored; their values come from the template, the assignment above and the figure's own
    // defaults.
    r.dessin = QByteArray(reinterpret_cast<const char *>(f->Dessin.data()), 32);
    r.reine.assign(f->Reine.begin(), f->Reine.end());
    r.couleur = 0x00FF00;
    r.idRempliss = 3;
    r.idContour = 1;
    r.prop = QByteArray(reinterpret_cast<const char *>(f->PropRuche.data()), 15);
    r.cadres[0] = 0x41;
    r.anciensNoms = QStringLiteral("A7");
    r.hausses = QStringLiteral(" 12/05+A3");
    r.attribRn = QStringLiteral("calme`B25123");
    AF::VisiteActuelle v;
    v.dw[0] = J(2025, 5, 2);
    v.texte = QStringLiteral("N:1²~ok");
    r.visites = AF::VisitesActuelles({v});
    AF::Rucher a;
    a.idFond = 2;
    a.modifie = 1;
    a.dCreation = J(2024, 3, 1);
    a.depuisLe = J(2025, 4, 2);
    a.imgFond = QStringLiteral("fond.jpg");
    a.nom = QStringLiteral("Le Pré");
    a.lat = 45.5f;
    a.lon = -1.25f;
    a.haut = 300;
    a.larg = 400;
    // The journal is three parallel lists, dates, kinds and hive names, matching the single Place
    // call made on the box above.
    a.journal = AF::Journal({J(2025, 4, 2)}, "c", {QStringLiteral("R12")});
    a.dates = {J(2025, 5, 2)};
    a.segs = {0x8005, 10, 20, 30, 40};
    a.flood = {1, 2, 5, 6};
    a.textes = {{0x00640032, QStringLiteral("Entrée")}};
    a.ruches = {AF::Record(r, 17)};
    // Compares whole files, so one misplaced byte anywhere fails the test, including the lengths
    // and counts that no field shows.
    EXPECT_EQ(AF::Fichier(a, 17), Paquet(box));
}

// One fixture a version: every field the version stores holds a value of its own.
class ChaqueVersion : public testing::TestWithParam<int> {
protected:
    // Runs before each test of each version, because the colour counts are globals that outlive a
    // test.
    void SetUp() override
    {
        FixeAujourdhui();
        NbCouleursRemplissage = 6;
        NbCouleursContour = 6;
    }
    int v() const { return GetParam(); }

    // Gives one visit in the layout of the tested version. Both branches describe the same visit,
    // dated 2 May 2025 with 12 in dw[6], 7 in db[0] and the remark "ancien texte", so the reading
    // tests can expect the same values from every version.
    QByteArray VisitesDuRecord() const
    {
        if (v() >= 16) {
            AF::VisiteActuelle x;
            x.db[0] = 7;
            x.dw[0] = J(2025, 5, 2);
            x.dw[6] = 12;
            // From version 16 the text carries a coded part before the tilde. The remark read back
            // through vGet is only what follows it, which makes it equal to the bare text of the
            // older layout.
            x.texte = QStringLiteral("N:1²~ancien texte");
            return AF::VisitesActuelles({x});
        }
        // An old visit is a slot of 50 bytes, filled here with 255 and then given only the values
        // the tests check. The date and the weight are 16-bit words, low byte first: the date in
        // bytes 0 and 1, the weight 12 in bytes 2 and 3.
        QByteArray slot(50, char(255));
        slot[0] = char(J(2025, 5, 2) & 0xFF);
        slot[1] = char(J(2025, 5, 2) >> 8);
        slot[2] = 12; // weight
        slot[3] = 0;
        slot[4] = 7;  // db[0], the left partition of old files
        return AF::VisitesAnciennes(v(), {slot}, QStringLiteral("ancien texte"));
    }

    // Fills in every field whatever the version and leaves it to the builder to store those the
    // version has. The tests can then tell a field that was read from one that kept its default.
    QByteArray Fixture() const
    {
        AF::Ruche r;
        r.x = 130;
        r.y = 70;
        r.typ = v() < 6 ? 4 : 'T'; // old numeric code of a nucleus
        r.nom = QStringLiteral("R12");
        // Bytes run from 1 to 32, never 0, so a 0 read back shows a byte the version did not
        // store.
        for (int i = 0; i < 32; ++i)
            r.dessin[i] = char(i + 1);
        // Words 100 to 111 are all different and not zero, so a shifted or missing word shows.
        // Words 3 and 4 are replaced because word 4 selects the breed name that the reading test
        // checks.
        for (int i = 0; i < 12; ++i)
            r.reine[std::size_t(i)] = std::uint16_t(100 + i);
        r.reine[3] = 2;
        r.reine[4] = 3; // Carnica
        r.couleur = 0x00FF00;
        r.idRempliss = 3;
        r.idContour = 1;
        const char prop[15] = {5, 0x12, 8, 0x03, 1, 0, 2, 0x01, 1, 30, 31, 0, char(255), 3, 9};
        r.prop = QByteArray(prop, 15);
        for (int i = 0; i < 60; ++i)
            r.cadres[i] = char(i % 13);
        r.anciensNoms = QStringLiteral("A7,B3");
        r.hausses = QStringLiteral(" 12/05+A3");
        r.jetee = QStringLiteral("jetée");
        r.attribRn = QStringLiteral("calme`B25123");
        r.visites = VisitesDuRecord();

        AF::Rucher a;
        a.idFond = 2;
        a.modifie = 1;
        a.dCreation = J(2024, 3, 1);
        a.depuisLe = J(2025, 4, 2);
        a.imgFond = QStringLiteral("fond.jpg");
        a.nom = QStringLiteral("Bas");
        a.lat = 45.5f;
        a.lon = -1.25f;
        a.haut = 300;
        a.larg = 400;
        a.journal = AF::Journal({J(2025, 4, 2)}, "c", {QStringLiteral("R12")});
        // Only a version 1 file gives these ten bytes back, the last being 10. Later versions give
        // the journal instead, so the reading test expects one or the other and not both.
        a.marge = QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A", 10);
        a.dates = {J(2025, 5, 2)};
        a.segs = {0x8005, 10, 20, 30, 40};
        // Two flood entries in each case. The older layout has six words an entry and the reader
        // drops the middle two: 11 to 16 becomes 11, 12, 15, 16. The shorter list is what remains
        // of the longer, so both are expected to read the same.
        if (v() <= 16)
            a.flood = {11, 12, 13, 14, 15, 16, 21, 22, 23, 24, 25, 26};
        else
            a.flood = {11, 12, 15, 16, 21, 22, 25, 26};
        a.textes = {{0x00640032, QStringLiteral("Entrée")}};
        // The record is turned into bytes here and the file just carries it, so both calls must be
        // given the same version.
        a.ruches = {AF::Record(r, v())};
        return AF::Fichier(a, v());
    }
};

// The conditions below are the table of what each version stores. A field the version lacks must
// come out as its default, not as bytes of a neighbouring field.
TEST_P(ChaqueVersion, ReadsTheFieldsTheVersionStores)
{
    TOBox box;
    ASSERT_EQ(TLecture::Reussie, box.UnPack(Fixture()));
    // UnPack leaves the version of the file it read in this global, which is why other tests set
    // it by hand to imitate an earlier reading.
    EXPECT_EQ(v(), VersionFichier);
    EXPECT_EQ(2, box.idFond);
    EXPECT_TRUE(box.Modified());
    EXPECT_EQ(v() >= 8 ? J(2024, 3, 1) : 0, box.DCreation);
    EXPECT_EQ(J(2025, 4, 2), box.DepuisLe);
    EXPECT_EQ(QStringLiteral("fond.jpg"), box.Pbx.ImgFond);
    EXPECT_EQ(QStringLiteral("Bas"), box.Nom);
    EXPECT_EQ(45.5f, box.Lat);
    EXPECT_EQ(-1.25f, box.Long);
    EXPECT_EQ(v() >= 10 ? 300 : 0, box.hautImgFond);
    EXPECT_EQ(v() >= 10 ? 400 : 0, box.LargImgFond);
    EXPECT_EQ(v() >= 2 ? 1 : 0, box.Modif.Count());
    EXPECT_EQ(v() == 1 ? 10 : 0, box.Marge[9]);
    EXPECT_EQ(std::vector<std::uint16_t>{J(2025, 5, 2)}, box.DatesVisit.Items);
    EXPECT_EQ((std::vector<std::uint16_t>{0x8005, 10, 20, 30, 40}), box.Pbx.Segs.Items());
    EXPECT_EQ((std::vector<std::uint16_t>{11, 12, 15, 16, 21, 22, 25, 26}), box.Pbx.Flood.Items());
    EXPECT_EQ(QStringLiteral("Entrée"), box.Pbx.Txt.Line(0));
    EXPECT_EQ(0x00640032u, box.Pbx.Txt.Item(0));

    ASSERT_EQ(1, box.Ruches.Count());
    const TFigure &f = *box.Ruches.Items[0];
    EXPECT_EQ(130, f.Left);
    EXPECT_EQ(70, f.Top);
    // Before version 6 the type is a number, and the code 4 becomes the letter 'N'. From version 6
    // the letter itself is stored and comes back unchanged.
    EXPECT_EQ(v() < 6 ? 'N' : 'T', f.cTyp);
    EXPECT_EQ(QStringLiteral("R12"), f.NomR);
    const int dessin = v() >= 3 ? 32 : 17;
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(i < dessin ? i + 1 : 0, f.Dessin[std::size_t(i)]) << i;
    // The number of queen words grew with the versions. In version 3, for example, words 0 to 7
    // are read and words 8 to 11 stay 0.
    const int mots = v() == 1 ? 4 : v() <= 4 ? 8 : v() == 5 ? 11 : 12;
    for (int i = 0; i < 12; ++i) {
        const std::uint16_t attendu = i == 3 ? 2 : i == 4 ? 3 : std::uint16_t(100 + i);
        EXPECT_EQ(i < mots ? attendu : 0, f.Reine[std::size_t(i)]) << i;
    }
    // Version 1 stores words 0 to 3 only. The breed is chosen by word 4, so it is unknown there
    // and shows as "?".
    EXPECT_EQ(v() == 1 ? QStringLiteral("?") : QStringLiteral("Carnica"), f.RaceReine);
    EXPECT_EQ(0x00FF00u, f.ColRuche);
    EXPECT_EQ(v() >= 6 ? 3 : 0, f.idRempliss);
    EXPECT_EQ(v() >= 6 ? 1 : 0, f.idContour);
    // Properties beyond the stored count take the values in defauts. In version 8, twelve are read
    // and the last three become 0, 0 and 9.
    const int nProp = v() <= 5 ? 11 : v() <= 10 ? 12 : 15;
    const Tp fixture = {5, 0x12, 8, 0x03, 1, 0, 2, 0x01, 1, 30, 31, 0, 255, 3, 9};
    const Tp defauts = {255, 1, 10, 0, 255, 255, 255, 0, 0, 255, 255, 255, 0, 0, 9};
    for (int i = 0; i < 15; ++i) {
        std::uint8_t attendu = i < nProp ? fixture[std::size_t(i)] : defauts[std::size_t(i)];
        // Versions 11 to 14 store a property 12, 255 in the fixture, but the reader replaces it
        // with the 7 found in db[0] of the visit. Version 15 and later keep the stored 255, and
        // versions up to 10 have the default 0.
        if (i == 12 && nProp == 15 && v() <= 14)
            attendu = 7; // taken from the newest visit
        EXPECT_EQ(attendu, f.PropRuche[std::size_t(i)]) << i;
    }
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(v() >= 12 ? i % 13 : 0, f.Cadres[std::size_t(i)]) << i;
    EXPECT_EQ(v() >= 6 ? QStringLiteral("A7,B3") : QString(), f.OldNames);
    EXPECT_EQ(v() >= 9 ? QStringLiteral(" 12/05+A3") : QString(), f.Hausses);
    EXPECT_EQ(v() >= 15 ? QStringLiteral("calme`B25123") : QString(), f.attribRn);
    ASSERT_EQ(1, f.Visits.Count());
    EXPECT_EQ(J(2025, 5, 2), f.Visits.Items[0].dw[0]);
    EXPECT_EQ(12, f.Visits.Items[0].dw[6]);
    EXPECT_EQ(7, f.Visits.Items[0].db[0]);
    TVisite vis;
    f.Visits.vGet(0, vis);
    EXPECT_EQ(QStringLiteral("ancien texte"), vis.Rem);
}

// The first save may differ from the fixture, since an old file is converted. The saved form must
// then be stable: reading it and saving again gives the same bytes, so nothing is lost or altered
// at each save.
TEST_P(ChaqueVersion, SavingWritesTheCurrentVersionAndReadsBackToTheSameBytes)
{
    TOBox box;
    ASSERT_EQ(TLecture::Reussie, box.UnPack(Fixture()));
    const QByteArray une = Paquet(box);
    EXPECT_EQ(17, une[0]);
    TOBox relu;
    ASSERT_EQ(TLecture::Reussie, relu.UnPack(une));
    EXPECT_EQ(17, VersionFichier);
    EXPECT_EQ(une, Paquet(relu));
}

// Cuts the file at each possible length, from nothing up to one byte short. The box holds a hive
// beforehand, so the checks also show that a failed reading drops the earlier hives, both from the
// list and from the figures the box holds.
TEST_P(ChaqueVersion, EveryProperPrefixFailsAndLeavesNoHive)
{
    const QByteArray complet = Fixture();
    for (qsizetype n = 0; n < complet.size(); ++n) {
        TOBox box;
        Ruche(box, QStringLiteral("Z1"));
        ASSERT_EQ(TLecture::Illisible, box.UnPack(complet.left(n))) << n;
        ASSERT_EQ(0, box.Ruches.Count()) << n;
        ASSERT_TRUE(box.Figures().empty()) << n;
    }
}

// A report's reading passes over the visits' texts and keeps the rest of the record; it
// fails where the whole reading fails.
TEST_P(ChaqueVersion, WithoutVisitTextsTheRecordsReadTheSame)
{
    TOBox box;
    ASSERT_EQ(TLecture::Reussie, box.UnPack(Fixture(), TLectureVisites::SansTextes));
    EXPECT_EQ(QStringLiteral("Bas"), box.Nom);
    ASSERT_EQ(1, box.Ruches.Count());
    const TFigure &f = *box.Ruches.Items[0];
    EXPECT_EQ(QStringLiteral("R12"), f.NomR);
    EXPECT_EQ(v() >= 6 ? QStringLiteral("A7,B3") : QString(), f.OldNames);
    EXPECT_EQ(v() >= 9 ? QStringLiteral(" 12/05+A3") : QString(), f.Hausses);
    EXPECT_EQ(v() >= 15 ? QStringLiteral("calme`B25123") : QString(), f.attribRn);
    ASSERT_EQ(1, f.Visits.Count());
    const TVisData &x = f.Visits.Items[0];
    EXPECT_EQ(J(2025, 5, 2), x.dw[0]);
    EXPECT_EQ(12, x.dw[6]);
    EXPECT_EQ(7, x.db[0]);
    // With SansTextes the visit keeps its numbers, and both strings are left empty.
    EXPECT_TRUE(x.ds1.isEmpty() && x.ds2.isEmpty());

    // Passing over a text must still check that its bytes are there. Otherwise a file cut inside a
    // text could be taken as complete.
    const QByteArray complet = Fixture();
    for (qsizetype n = 0; n < complet.size(); ++n) {
        TOBox court;
        ASSERT_EQ(TLecture::Illisible, court.UnPack(complet.left(n), TLectureVisites::SansTextes)) << n;
        ASSERT_EQ(0, court.Ruches.Count()) << n;
    }
}

// The upper bound of Range is excluded, so this runs versions 1 to 17. It has to be raised when a
// new version is added.
INSTANTIATE_TEST_SUITE_P(Versions, ChaqueVersion, testing::Range(1, 18));

// Several visits a hive and several hives: each text passed over lands on the next record.
TEST(ApiFichier, WithoutVisitTextsEveryVisitAndHiveIsRead)
{
    FixeAujourdhui();
    auto visite = [](std::uint16_t date, std::uint8_t poids, const QString &texte) {
        AF::VisiteActuelle x;
        x.dw[0] = date;
        x.db[2] = poids;
        x.texte = texte;
        return x;
    };
    AF::Ruche r1;
    r1.nom = QStringLiteral("R1");
    r1.hausses = QStringLiteral("12/5+H7");
    // The texts differ in length on purpose: an ordinary one, one of 300 characters, more than a
    // single length byte could count, and an empty one for R2. A wrong skip would spoil the date
    // of the next visit or the name of the next hive.
    r1.visites = AF::VisitesActuelles({visite(J(2025, 4, 3), 9, QStringLiteral("~Colonie calme, reine vue")),
                                       visite(J(2025, 5, 9), 11, QString(300, u'x'))});
    AF::Ruche r2;
    r2.nom = QStringLiteral("R2");
    r2.attribRn = QStringLiteral("douce");
    r2.visites = AF::VisitesActuelles({visite(J(2025, 6, 1), 4, QString())});
    AF::Rucher a;
    a.nom = QStringLiteral("Haut");
    a.ruches = {AF::Record(r1, 17), AF::Record(r2, 17)};
    TOBox box;
    ASSERT_EQ(TLecture::Reussie, box.UnPack(AF::Fichier(a, 17), TLectureVisites::SansTextes));
    ASSERT_EQ(2, box.Ruches.Count());
    // The list keeps its own order (R2 first): each hive by its name.
    auto ruche = [&box](const char *nom) -> const TFigure & {
        const auto it = std::find_if(box.Ruches.Items.cbegin(), box.Ruches.Items.cend(),
                                     [nom](const TFigure *f) { return f->NomR == QLatin1String(nom); });
        // An absent name gives the first hive instead of dereferencing the end. The checks on NomR
        // below then report it, and the count asserted above guarantees that a first hive exists.
        return it == box.Ruches.Items.cend() ? *box.Ruches.Items[0] : **it;
    };
    const TFigure &f1 = ruche("R1");
    const TFigure &f2 = ruche("R2");
    EXPECT_EQ(QStringLiteral("R1"), f1.NomR);
    EXPECT_EQ(QStringLiteral("12/5+H7"), f1.Hausses);
    ASSERT_EQ(2, f1.Visits.Count());
    EXPECT_EQ(J(2025, 4, 3), f1.Visits.Items[0].dw[0]);
    EXPECT_EQ(9, f1.Visits.Items[0].db[2]);
    EXPECT_EQ(J(2025, 5, 9), f1.Visits.Items[1].dw[0]);
    EXPECT_EQ(11, f1.Visits.Items[1].db[2]);
    EXPECT_EQ(QStringLiteral("R2"), f2.NomR);
    EXPECT_EQ(QStringLiteral("douce"), f2.attribRn);
    ASSERT_EQ(1, f2.Visits.Count());
    EXPECT_EQ(J(2025, 6, 1), f2.Visits.Items[0].dw[0]);
    EXPECT_EQ(4, f2.Visits.Items[0].db[2]);
    for (const TFigure *f : box.Ruches.Items)
        for (const TVisData &x : f->Visits.Items)
            EXPECT_TRUE(x.ds1.isEmpty() && x.ds2.isEmpty()) << f->NomR.toStdString();
}

// A failed reading must leave no hive, neither the earlier one nor those read before the fault,
// while the name the apiary had stays. The caller tells an unreadable file from one of a newer
// version by the returned value.
TEST(ApiFichier, BrokenFilesFailWithoutHalfAnApiary)
{
    FixeAujourdhui();
    AF::Ruche r;
    r.nom = QStringLiteral("R1");
    r.visites = AF::VisitesVides(17);
    AF::Ruche sansNom = r;
    sansNom.nom.clear();
    AF::Rucher ok;
    ok.nom = QStringLiteral("Bas");
    ok.ruches = {AF::Record(r, 17)};

    struct Cas {
        const char *quoi;
        QByteArray octets;
        TLecture attendu;
    };
    // The header announces three hives and a single record follows, so the reader runs out of
    // data.
    AF::Rucher menteur = ok;
    menteur.nombre = 3;
    AF::Rucher innomme = ok;
    // The first record is sound and the second has no name, so the failure comes when a hive has
    // already been read. It must be removed too.
    innomme.ruches = {AF::Record(r, 17), AF::Record(sansNom, 17)};
    QByteArray dates = AF::Fichier(ok, 17);
    // Counts are stored low byte first: 1000 is 0x03E8, hence E8 and then 03.
    dates[277 + 2] = char(0xE8); // 1000 visit dates announced, none there
    dates[277 + 3] = char(0x03);
    QByteArray segs = AF::Fichier(ok, 17);
    segs[281] = char(0xF6); // 65526 segments
    segs[282] = char(0xFF);
    // Supplies the two bytes of every announced segment word, so the refusal must come from the
    // count itself and not from the file being too short.
    segs.append(QByteArray(2 * 65526, 0));
    QByteArray v18 = AF::Fichier(ok, 17);
    v18[0] = 18;
    QByteArray v0 = AF::Fichier(ok, 17);
    v0[0] = 0;
    const Cas cas[] = {
        {"lying hive count", AF::Fichier(menteur, 17), TLecture::Illisible},
        {"nameless hive", AF::Fichier(innomme, 17), TLecture::Illisible},
        {"lying date count", dates, TLecture::Illisible},
        {"too many segments", segs, TLecture::Illisible},
        {"version 0", v0, TLecture::Illisible},
        {"empty", QByteArray(), TLecture::Illisible},
        {"newer version", v18, TLecture::VersionPosterieure},
        {"sound file with trailing bytes", AF::Fichier(ok, 17) + QByteArray(5, 'x'), TLecture::Reussie},
    };
    // Each case starts from a box that already has a name and a hive, so what UnPack clears and
    // what it leaves alone can both be seen.
    for (const Cas &c : cas) {
        TOBox box;
        box.Nom = QStringLiteral("avant");
        Ruche(box, QStringLiteral("Z1"));
        EXPECT_EQ(c.attendu, box.UnPack(c.octets)) << c.quoi;
        if (c.attendu != TLecture::Reussie) {
            EXPECT_EQ(0, box.Ruches.Count()) << c.quoi;
            EXPECT_EQ(QStringLiteral("avant"), box.Nom) << c.quoi;
        } else {
            EXPECT_EQ(QStringList{QStringLiteral("R1")}, Noms(box.Ruches));
        }
    }
}

// The version of a lone record comes from the argument. With the global at 14, a record in the
// version 17 layout must still be read as 17, or its visit would be decoded with the old slots.
TEST(ApiFichier, SingleHiveFilesUseTheVersionTheyAreGiven)
{
    FixeAujourdhui();
    AF::Ruche r;
    r.nom = QStringLiteral("N4");
    r.typ = 'N';
    AF::VisiteActuelle x;
    x.dw[0] = J(2025, 5, 2);
    x.texte = QStringLiteral("~en cave");
    r.visites = AF::VisitesActuelles({x});
    const QByteArray rue17 = AF::Record(r, 17);

    VersionFichier = 14; // the last apiary file read was old
    std::unique_ptr<TFigure> f = LitRucheSeule(rue17, 17);
    ASSERT_NE(nullptr, f);
    ASSERT_EQ(1, f->Visits.Count());
    EXPECT_EQ(QStringLiteral("~en cave"), f->Visits.Items[0].Texte());
    VersionFichier = 0;
    EXPECT_NE(nullptr, LitRucheSeule(rue17, 0)); // nothing read yet: the current version
}

// A truck or cellar file is written as one hive record, no header; such a file is read in the
// version given (the current one when the setting was never set, whatever apiary was read
// last), and a marked file of this program in the version it names.
TEST(ApiFichier, TruckFilesAreOneHiveRecordAndMarkedOnesAreStillRead)
{
    FixeAujourdhui();
    DossierDonneesTemp dossier;
    AF::Ruche r;
    r.nom = QStringLiteral("R32");
    AF::VisiteActuelle x;
    x.dw[0] = J(2025, 5, 2);
    x.texte = QStringLiteral("~sur le camion");
    r.visites = AF::VisitesActuelles({x});
    const QString chemin = dossier.chemin(QStringLiteral("Camion/R32.Rue"));
    // QFile creates the file but not its folder, so the folder must exist before the cases below
    // write to it.
    QDir().mkpath(dossier.chemin(QStringLiteral("Camion")));

    // Written: one hive record, no header.
    {
        const std::unique_ptr<TFigure> f = LitRucheSeule(AF::Record(r, 17), 17);
        ASSERT_NE(nullptr, f);
        ASSERT_TRUE(EcritFichierRuche(chemin, *f));
        // Exact equality shows that neither the mark nor a version byte is put in front of the
        // record.
        EXPECT_EQ(AF::Record(r, 17), LitTout(chemin));
        QFile::remove(chemin);
    }
    // A marked file is the seven bytes of the mark, one version byte, then the record. The last
    // case pits a mark of 16 against a given version of 17, and the mark must win because the
    // record is in the version 16 layout.
    struct Cas {
        const char *quoi;
        QByteArray octets;
        std::uint8_t vers; // the version the reader is given
    } const cas[] = {
        {"unmarked", AF::Record(r, 17), 17},
        {"unmarked, the setting never set", AF::Record(r, 17), 0},
        {"marked 17", QByteArray(MarqueFichierRuche, 7) + char(17) + AF::Record(r, 17), 0},
        {"marked 16", QByteArray(MarqueFichierRuche, 7) + char(16) + AF::Record(r, 16), 17},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.quoi);
        QFile out(chemin);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.octets);
        out.close();
        VersionFichier = 14; // the last apiary file read was old
        const std::unique_ptr<TFigure> lu = LireFichierRuche(chemin, c.vers);
        // The global is put back before the assertions, since a failing ASSERT leaves the test at
        // once and would hand the 14 to the tests that follow.
        VersionFichier = 0;
        ASSERT_NE(nullptr, lu);
        EXPECT_EQ(QStringLiteral("R32"), lu->NomR);
        ASSERT_EQ(1, lu->Visits.Count());
        EXPECT_EQ(QStringLiteral("~sur le camion"), lu->Visits.Items[0].Texte());
    }
}

// The second argument of UnPackRuche selects how the hive is placed. With 1, the position in the
// record (5, 5) is ignored: the first hive goes to 920, which is 20 + 1000 - 100, and each next
// one 70 further left in the same row.
TEST(ApiFichier, HivesFromTheTruckLineUpFromTheRight)
{
    FakeHoteRucher hote;
    TOBox box;
    box.LargeurVue = 1000;
    box.HauteurVue = 700;
    box.HorzPos = 20;
    QStringList noms;
    for (const char *n : {"C1", "C2", "C3"}) {
        AF::Ruche r;
        r.nom = QString::fromLatin1(n);
        r.x = 5;
        r.y = 5;
        r.visites = AF::VisitesVides(17);
        TFigure *f = box.UnPackRuche(AF::Record(r, 17), 1, 17);
        ASSERT_NE(nullptr, f);
        EXPECT_EQ(f, box.Courante());
        noms << QString::number(f->Left) + u',' + QString::number(f->Top);
    }
    EXPECT_EQ((QStringList{QStringLiteral("920,595"), QStringLiteral("850,595"), QStringLiteral("780,595")}), noms);
    EXPECT_EQ(3, box.Ruches.Count());

    AF::Ruche s;
    s.nom = QStringLiteral("S1");
    s.x = 300;
    s.visites = AF::VisitesVides(17);
    // With 3 the hive keeps its own position and becomes the current one without entering the
    // list.
    TFigure *seule = box.UnPackRuche(AF::Record(s, 17), 3, 17);
    ASSERT_NE(nullptr, seule);
    EXPECT_EQ(seule, box.Courante());
    EXPECT_EQ(300, seule->Left);
    EXPECT_EQ(3, box.Ruches.Count()); // a scratch reading joins no list
    QByteArray ms;
    box.Pack(ms);
    // Byte 289 is the hive count, the last byte of the 290 that precede the records while the
    // other lists are empty. It confirms that the scratch hive is not saved.
    EXPECT_EQ(3, static_cast<std::uint8_t>(ms[289]));

    box.xPlace = 120;
    AF::Ruche r;
    r.nom = QStringLiteral("C4");
    r.visites = AF::VisitesVides(17);
    box.UnPackRuche(AF::Record(r, 17), 2, 17);
    // With 2, one hive's width is taken off the placing column: 120 - 70 = 50.
    EXPECT_EQ(50, box.xPlace);
    r.nom = QStringLiteral("C5");
    box.UnPackRuche(AF::Record(r, 17), 2, 17);
    EXPECT_EQ(50, box.xPlace); // stays while at or below 100
}

// Each unload starts the row again (its placing column is reset): every hive brought in goes
// apart from the hives already there, within the view, never on one of them.
TEST(ApiFichier, HivesUnloadedOneByOneLieApartWithinTheView)
{
    FakeHoteRucher hote;
    TOBox box;
    box.LargeurVue = 400;
    box.HauteurVue = 300;
    box.HorzPos = 0;
    box.VertPos = 10;
    TFigure *la = box.NouvelleFigure();
    la->NomR = QStringLiteral("R1");
    la->Left = 290; // a resident near the first spot (300, 205)
    la->Top = 200;
    box.Ruches.PlaceEnOrdre(la);
    // Each hive is taken as a rectangle 70 wide and 80 high. The resident is entered first, so the
    // newcomers are checked against it as well as against each other.
    std::vector<QRect> places{QRect(la->Left, la->Top, 70, 80)};
    for (const char *n : {"C12", "R31", "R39", "R40", "R41", "R42"}) {
        box.xPlace = 0;
        AF::Ruche r;
        r.nom = QString::fromLatin1(n);
        r.visites = AF::VisitesVides(17);
        TFigure *f = box.UnPackRuche(AF::Record(r, 17), 1, 17);
        ASSERT_NE(nullptr, f);
        const QRect ici(f->Left, f->Top, 70, 80);
        // QRect does not count rectangles that merely touch as intersecting, so hives set exactly
        // 70 apart pass.
        for (const QRect &p : places)
            EXPECT_FALSE(ici.intersects(p)) << n << " at " << f->Left << "," << f->Top;
        EXPECT_GE(f->Left, box.HorzPos) << n;
        // The whole hive must fit in the view: Left may go from 0 to 400 - 70 = 330, and Top from
        // 10 to 10 + 300 - 80 = 230.
        EXPECT_LE(f->Left, box.HorzPos + box.LargeurVue - 70) << n;
        EXPECT_GE(f->Top, box.VertPos) << n;
        EXPECT_LE(f->Top, box.VertPos + box.HauteurVue - 80) << n;
        places.push_back(ici);
    }
}

// A path is recognised when it ends in Ruchers, a four-digit year, a folder and a file name, with
// Ruchers in either case shown. Digits elsewhere, as in "x 2023" or "/d/20/", must not be taken
// for the year. Otherwise both parts come back empty: a level missing or in excess, a short year,
// a ".." or a control character.
TEST(ApiFichier, WhereAnApiaryFileLies)
{
    struct Cas {
        const char *chemin, *annee, *dossier;
    } const cas[] = {
        {"/home/x 2023/Melvado/Ruchers/2025/Le Bois/Actuel", "2025", "Le Bois"},
        {"/d/20/Ruchers/2024/Bas/Mortes", "2024", "Bas"},
        {"/d/ruchers/2024/Bas/du 1-3 au 2-4", "2024", "Bas"},
        {"/d/Ruchers/2024/Actuel", "", ""},
        {"/d/Atelier/Contenu", "", ""},
        {"/d/Ruchers/24/Bas/Actuel", "", ""},
        {"/d/Ruchers/2024/../Bas/Actuel", "", ""},
        {"/d/Ruchers/2024/Bas\x01/Actuel", "", ""},
        {"/d/Ruchers/2024/Bas/x/Actuel", "", ""},
    };
    for (const Cas &c : cas) {
        const TCheminRucher l = AnalyseCheminRucher(QString::fromUtf8(c.chemin));
        EXPECT_EQ(QString::fromUtf8(c.annee), l.annee) << c.chemin;
        EXPECT_EQ(QString::fromUtf8(c.dossier), l.dossier) << c.chemin;
    }
    // A name must be a single path component: empty names, the two dot names, both kinds of slash
    // and control characters are refused. Spaces, accents and a leading dot are allowed.
    for (const char *n : {"", ".", "..", "a/b", "a\\b", "a\tb"})
        EXPECT_FALSE(NomDeFichierSur(QString::fromUtf8(n))) << n;
    for (const char *n : {"R1", "Le Bois", ".R1", "Rucher du Pré"})
        EXPECT_TRUE(NomDeFichierSur(QString::fromUtf8(n))) << n;
    // The extension is replaced if there is one and .bak is added if not. Only a dot in the last
    // component counts, so the folder "a.b" is left alone.
    EXPECT_EQ(QStringLiteral("/a/Actuel.bak"), CheminBak(QStringLiteral("/a/Actuel")));
    EXPECT_EQ(QStringLiteral("/a.b/R1.bak"), CheminBak(QStringLiteral("/a.b/R1.Rue")));
}

// The name gets shorter as the dates get closer: one date when both are the same day, no years
// when both fall in 2025, and both years when the period crosses into another. Days and months
// have no leading zero.
TEST(ApiFichier, ArchiveNamesOfAnOldComposition)
{
    FixeAujourdhui();
    EXPECT_EQ(QStringLiteral("-le 15-6-2025"), NomArchiveComposition(J(2025, 6, 15), J(2025, 6, 15)));
    EXPECT_EQ(QStringLiteral("du 1-3 au 15-6"), NomArchiveComposition(J(2025, 3, 1), J(2025, 6, 15)));
    EXPECT_EQ(QStringLiteral("du 20-12-2024 au 15-6-2025"), NomArchiveComposition(J(2024, 12, 20), J(2025, 6, 15)));
}

} // namespace
