// QR codes without a window: the phone application's link, the module matrix read back by
// zxing's reader, the label texts and the labels document.
#include "FakeVisitHotes.h"
#include "LectureQR.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uApiTypes.h"
#include "uDicoVisite.h"
#include "uPrepVisModele.h"
#include "uQRCodeModele.h"
#include "uQRMatrice.h"

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The trailing slash is part of the address: the expected links append "Melvafon.php" straight to
// it, and the 170-character arithmetic further down counts its 28 characters.
const QString kSite = QStringLiteral("https://melvado.example.org/");

// ---------------------------------------------------------------- the link

TEST(LienMelvafon, ValuesAreEncodedAndTheHivesFollowTheChoice)
{
    // One call of LienMelvafon and the link it must give; surPlace true drops the "&u=" value even
    // when ruches is filled.
    struct Cas {
        QString rucher, mail, ruches;
        bool surPlace;
        QString attendu;
    };
    const QString debut = kSite + QStringLiteral("Melvafon.php?o=7&r=");
    // The first two rows differ in surPlace alone, so "&u=R1R12N3" disappears because of the flag.
    // The third row drops "&u=" for another reason: its hive text is empty. The values go through
    // UTF-8 percent encoding, so "é" gives %C3%A9 and a blank gives %20, while letters, digits,
    // "-", "_", "." and "~" stay as they are.
    const Cas cas[] = {
        {QStringLiteral("Les Prés"), QStringLiteral("a@b.fr"), QStringLiteral("R1R12N3"), false,
         debut + QStringLiteral("Les%20Pr%C3%A9s&m=a%40b.fr&u=R1R12N3")},
        {QStringLiteral("Les Prés"), QStringLiteral("a@b.fr"), QStringLiteral("R1R12N3"), true,
         debut + QStringLiteral("Les%20Pr%C3%A9s&m=a%40b.fr")},
        {QStringLiteral("Bois"), QStringLiteral("a@b.fr"), QString(), false, debut + QStringLiteral("Bois&m=a%40b.fr")},
        {QStringLiteral("A&B"), QStringLiteral("x"), QStringLiteral("R1"), false, debut + QStringLiteral("A%26B&m=x&u=R1")},
        // A name that would send the visits elsewhere stays one value.
        {QStringLiteral("X&m=moi@ailleurs.fr#"), QStringLiteral("a@b.fr"), QStringLiteral("R#1"), false,
         debut + QStringLiteral("X%26m%3Dmoi%40ailleurs.fr%23&m=a%40b.fr&u=R%231")},
        {QStringLiteral("Œuvre-1_a.b~"), QStringLiteral("é è@b.fr"), QStringLiteral("R1"), false,
         debut + QStringLiteral("%C5%92uvre-1_a.b~&m=%C3%A9%20%C3%A8%40b.fr&u=R1")},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(c.attendu, LienMelvafon(kSite, c.rucher, c.mail, c.ruches, c.surPlace)) << c.rucher.toStdString();
}

TEST(LienMelvafon, ALongNameIsCutSoThatTheStartAndTheNameHold170Characters)
{
    // The start "https://melvado.example.org/Melvafon.php?o=7&r=" has 47 characters.
    const QString lien = LienMelvafon(kSite, QString(200, QLatin1Char('a')), QStringLiteral("m"), QString(), false);
    // 170 less the 47 characters of the start leaves 123 of the 200 letters. The mail address
    // follows uncut, and there is no "&u=" because the hive text is empty.
    EXPECT_EQ(kSite + QStringLiteral("Melvafon.php?o=7&r=") + QString(123, QLatin1Char('a')) + QStringLiteral("&m=m"), lien);
    // Cut before encoding: "é" counts one character and becomes %C3%A9.
    const QString e = LienMelvafon(kSite, QString(122, QLatin1Char('a')) + QStringLiteral("éé"), QStringLiteral("m"),
                                   QString(), false);
    // The name has 124 characters for 123 places, so the second "é" goes and the first is kept
    // whole. A cut made after encoding could stop in the middle of %C3%A9 and leave an unreadable
    // value.
    EXPECT_TRUE(e.endsWith(QString(122, QLatin1Char('a')) + QStringLiteral("%C3%A9&m=m"))) << e.toStdString();
    // A publisher's address longer than the limit leaves no room for the name.
    const QString site(180, QLatin1Char('s'));
    // The start is 180 + 19 = 199 characters, already past 170. It is kept entire, and "&r=" stays
    // in place with an empty value, so the parameters keep their order.
    EXPECT_EQ(site + QStringLiteral("Melvafon.php?o=7&r=&m=m"), LienMelvafon(site, QStringLiteral("Bois"), QStringLiteral("m"), QString(), false));
}

TEST(LienMelvafon, TheChoosersAnswerLosesItsCommasAndBlanks)
{
    // The result is the run of names that LienMelvafon takes as its hive text, as in the first
    // case of the link test.
    EXPECT_EQ(QStringLiteral("R1R12N3"), BlocDeRuches(QStringLiteral("R1,R12,N3")));
    // Blanks go wherever they stand, inside a name as well as after a comma: "R 1" becomes "R1".
    EXPECT_EQ(QStringLiteral("R1R2"), BlocDeRuches(QStringLiteral("R 1, R2")));
    EXPECT_EQ(QString(), BlocDeRuches(QString()));
}

// ---------------------------------------------------------------- the matrix

QImage imageDe(const TMatriceQR &m, int pixels = 4)
{
    // The matrix is drawn through a callback on noir, not through ImageQR, so the read-back tests
    // do not call the picture function that has its own test below.
    return ImageDeModules(m.cote, [&m](int x, int y) { return m.noir(x, y); }, pixels);
}

// The version whose side (quiet zone excluded) is cote; 0 when none is.
int versionDe(int cote)
{
    // A QR code of version v has 17 + 4v modules a side: 21 gives 1, 25 gives 2, 177 gives 40. 23
    // gives 0 because 6 is not a multiple of 4, and the lower bound keeps 17 from passing as a
    // version. There is no upper bound here.
    return cote >= 21 && (cote - 17) % 4 == 0 ? (cote - 17) / 4 : 0;
}

// Checks the matrix from both sides: its geometry module by module, then its content through a
// reader that knows nothing of EncodeQR.
TEST(MatriceQR, TheLinkReadsBackExactlyAtLevelLWithItsQuietZone)
{
    const QString lien = LienMelvafon(kSite, QStringLiteral("Les Prés"), QStringLiteral("a@b.fr"), QStringLiteral("R1R12N3"), false);
    const TMatriceQR m = EncodeQR(lien, 4);
    // Fatal, because the checks below index the matrix and draw it; the encoder's own message
    // explains the failure.
    ASSERT_FALSE(m.vide()) << m.erreur.toStdString();
    // The margin of 4 is counted in cote on both sides, hence the 8 modules taken off before the
    // version is worked out.
    const int v = versionDe(m.cote - 8);
    ASSERT_GT(v, 0) << m.cote;
    for (int i = 0; i < m.cote; ++i)
        for (int k = 0; k < 4; ++k) {
            // i runs along the whole side and k through the 4 modules of depth, so the four terms
            // cover the top, left, bottom and right bands, corners included.
            EXPECT_FALSE(m.noir(i, k) || m.noir(k, i) || m.noir(i, m.cote - 1 - k) || m.noir(m.cote - 1 - k, i));
        }
    // The finder pattern's corner starts right inside the quiet zone.
    EXPECT_TRUE(m.noir(4, 4));
    const TLuQR lu = LitQR(imageDe(m));
    ASSERT_TRUE(lu.lu);
    EXPECT_EQ(lien, lu.texte);
    EXPECT_EQ(QStringLiteral("L"), lu.niveau);
    // Without a quiet zone the code is the same, 8 modules narrower.
    const TMatriceQR sans = EncodeQR(lien, MargeQR(QStringLiteral("0")));
    // v comes from the code with its quiet zone, so this also proves that the margin does not
    // change the version chosen for the text.
    EXPECT_EQ(17 + 4 * v, sans.cote);
    EXPECT_TRUE(sans.noir(0, 0));
}

TEST(MatriceQR, TheMarginEditGivesAWholeNumberFrom0To40Else4)
{
    // A number out of range falls back to 4 and is not brought to the nearest bound: "41" gives 4,
    // not 40. Blanks around the number are accepted, and the last text overflows a 32-bit integer,
    // which must also end at 4.
    const std::pair<const char *, int> cas[] = {{"x", 4}, {"", 4}, {"0", 0}, {"1", 1}, {" 7 ", 7},
                                                {"40", 40}, {"41", 4}, {"-1", 4}, {"2.5", 4}, {"99999999999", 4}};
    for (const auto &[texte, marge] : cas)
        EXPECT_EQ(marge, MargeQR(QString::fromUtf8(texte))) << texte;
    // Two characters fit the smallest code, 21 modules a side. The refused margin text adds 4
    // modules on both sides, which makes 29.
    EXPECT_EQ(21 + 2 * 4, EncodeQR(QStringLiteral("R1"), MargeQR(QStringLiteral("x"))).cote);
}

TEST(MatriceQR, TextsBeyondLatin1AreEncodedInUtf8AndReadBackEqual)
{
    // "œ", "€" and the curly apostrophe do not exist in Latin-1, whereas "Prés à côté" fits it, so
    // both kinds of accented text are covered. The last text is a label as defText builds it,
    // whose CR LF must survive the reading.
    for (const QString &texte : {QStringLiteral("Cœur 5 €"), QStringLiteral("Reine née l’été"), QStringLiteral("Prés à côté"),
                                 QStringLiteral("R1:\r\nPas de partition")}) {
        const TMatriceQR m = EncodeQR(texte, 1);
        ASSERT_FALSE(m.vide()) << texte.toStdString() << " " << m.erreur.toStdString();
        const TLuQR lu = LitQR(imageDe(m));
        // Not fatal, so that a text the reader refuses does not keep the following ones from being
        // tried.
        EXPECT_TRUE(lu.lu) << texte.toStdString();
        EXPECT_EQ(texte, lu.texte);
    }
}

TEST(MatriceQR, AnEmptyOrTooBigTextGivesNoCodeAndTooBigSaysWhy)
{
    const TMatriceQR vide = EncodeQR(QString(), 4);
    EXPECT_TRUE(vide.vide());
    // vide() alone does not mean failure: an empty text gives no code and no message, while a text
    // that is too long gives no code and says why. A caller has to look at erreur to tell them
    // apart.
    EXPECT_TRUE(vide.erreur.isEmpty());
    EXPECT_TRUE(ImageQR(vide).isNull());
    // Lower case letters need the byte mode, where the largest code at level L holds 2953
    // characters: 3000 do not fit and 2900 do.
    const TMatriceQR gros = EncodeQR(QString(3000, QLatin1Char('a')), 4);
    EXPECT_TRUE(gros.vide());
    EXPECT_TRUE(gros.erreur.startsWith(QStringLiteral("Texte trop long pour un QR code"))) << gros.erreur.toStdString();
    // The largest code holds it when it is a little shorter.
    EXPECT_EQ(177 + 8, EncodeQR(QString(2900, QLatin1Char('a')), 4).cote);
}

TEST(MatriceQR, PicturesHoldOneModuleInOneOrSeveralPixelsBlackOrWhite)
{
    const TMatriceQR m = EncodeQR(QStringLiteral("R1:\r\nPas de partition"), 1);
    const QImage un = ImageQR(m);
    const QImage x25 = ImageQR(m, 25);
    // Both sizes are checked fatally first, since the loop reads pixels by coordinates computed
    // from m.cote.
    ASSERT_EQ(QSize(m.cote, m.cote), un.size());
    ASSERT_EQ(QSize(m.cote * 25, m.cote * 25), x25.size());
    // Differences are counted and checked once, so a wrong picture gives one failure with a total
    // instead of one message per module.
    int differents = 0;
    for (int y = 0; y < m.cote; ++y)
        for (int x = 0; x < m.cote; ++x) {
            const QRgb attendu = m.noir(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            differents += un.pixel(x, y) != attendu;
            // Every pixel of the module's square, corners included.
            differents += x25.pixel(x * 25, y * 25) != attendu;
            // With 25 pixels a module, module x covers the columns 25x to 25x + 24: module 3
            // covers 75 to 99. Offsets 0 and 24 are its outermost pixels, so a scale off by one
            // pixel shows here.
            differents += x25.pixel(x * 25 + 24, y * 25 + 24) != attendu;
            differents += x25.pixel(x * 25 + 12, y * 25 + 7) != attendu;
        }
    EXPECT_EQ(0, differents);
}

// ---------------------------------------------------------------- the labels

struct Etiquettes : testing::Test {
    // The apiary that holds the hive under test. googletest builds a new fixture for each test, so
    // visits and queen data added by one test do not reach the next.
    TOBox box;
    TFigure *r1 = nullptr;

    void SetUp() override
    {
        box.Nom = QStringLiteral("Bois");
        r1 = RucheDeTest(box, QStringLiteral("R1"));
    }

    // remplit is a plain function pointer, which accepts lambdas without captures and nothing
    // else. It runs after Clear and after the date is set, so it can fill in just the fields that
    // its visit needs.
    void visite(std::uint16_t d, void (*remplit)(TVisData &))
    {
        TVisite v;
        v.Clear(true);
        v.VisData.dw[dwDate] = d;
        remplit(v.VisData);
        r1->Visits.PlaceEnOrdre(v);
    }

    // Born on 15 May 2023, a comment holding " en " and a double blank.
    void reine()
    {
        // Zero words with a birth date in word 0 describe a queen without marking date or number,
        // so the label has nothing but the birth and the comment to tell.
        r1->Reine.fill(0);
        r1->Reine[0] = PackedOf(15, 5, 2023);
        // The backquote ends the comment; what would follow it is the pedigree, empty here.
        r1->attribRn = QStringLiteral("marquée en  bleu`");
    }

    void visites()
    {
        // The three visits carry one kind of record apiece, on different days, so a label line
        // that took its date from the wrong visit would show. The one of 5 June is also the last
        // visit.
        visite(PackedOf(1, 6, 2024), [](TVisData &v) {
            v.db[dbMedic] = 4; // "lanière(s) contenant amitraze"
            v.dw[dwDoseTrait] = 4;
        });
        visite(PackedOf(3, 6, 2024), [](TVisData &v) {
            v.db[dbNourSuc] = 1; // "kg de candi"
            v.dw[dwNourQuant] = 2;
        });
        visite(PackedOf(5, 6, 2024), [](TVisData &v) {
            v.dw[dwVarroas] = 12;
            v.db[dbJourVar] = 7;
        });
    }
};

TEST_F(Etiquettes, TheTextFollowsTheTickedBoxes)
{
    reine();
    visites();
    struct Cas {
        // 0 starts the label with the hive's name and a colon, 1 leaves that line out; with
        // nothing ticked, 1 therefore gives an empty text.
        std::uint8_t q;
        TOptionsEtiquette o;
        // Positions of the left and right partitions. In the cases 1 to 20 are printed, while 0,
        // 21 and 25 count as no partition on that side; with neither side valid the label says
        // "Pas de partition".
        int partG, partD;
        QString attendu;
    };
    TOptionsEtiquette tout;
    tout.Reine = tout.LastVisDate = tout.Nour = tout.Trait = tout.Var = tout.Partit = true;
    TOptionsEtiquette partition;
    partition.Partit = true;
    TOptionsEtiquette varroas;
    varroas.Var = true;
    TOptionsEtiquette reineVarroas = varroas;
    reineVarroas.Reine = true;
    // Two blanks follow "Reine" in the expected line, while the double blank typed inside the
    // comment, "en  bleu", comes out as one.
    const QString queen = QStringLiteral("Reine  née le 15 Mai 2023 marquée en bleu");
    // In the last case the dose is joined to its unit without a blank, and the treatment's "
    // contenant " is gone: 4 and "lanière(s) contenant amitraze" give "4lanière(s) amitraze".
    const Cas cas[] = {
        {0, {}, 0, 0, QStringLiteral("R1:")},
        {1, {}, 0, 0, QString()},
        {0, partition, 0, 25, QStringLiteral("R1:\r\nPas de partition")},
        {0, partition, 21, 0, QStringLiteral("R1:\r\nPas de partition")},
        {0, partition, 3, 7, QStringLiteral("R1:\r\nPartition en position 3 et 7")},
        {0, partition, 3, 0, QStringLiteral("R1:\r\nPartition en position 3")},
        {0, partition, 0, 20, QStringLiteral("R1:\r\nPartition en position 20")},
        {1, partition, 1, 9, QStringLiteral("Partition en position 1 et 9")},
        {0, varroas, 0, 0, QStringLiteral("R1:\r\n5/6/24 : 12 varroa(s) en 7 jour(s)")},
        // The queen's lines on one line, blanks folded; her " en " stays hers.
        {0, reineVarroas, 0, 0, QStringLiteral("R1:\r\n") + queen + QStringLiteral("\r\n5/6/24 : 12 varroa(s) en 7 jour(s)")},
        {1, tout, 3, 7,
         queen + QStringLiteral("\r\nDernière visite le 5/6/24\r\n1/6/24 : 4lanière(s) amitraze\r\n3/6/24 : 2kg de candi\r\n"
                                "5/6/24 : 12 varroa(s) en 7 jour(s)\r\nPartition en position 3 et 7")},
    };
    for (const Cas &c : cas) {
        // The cases share one hive, so both positions are written on each pass; otherwise a case
        // would inherit the partitions of the one before.
        r1->PropRuche[ppPartitionG] = std::uint8_t(c.partG);
        r1->PropRuche[ppPartitionD] = std::uint8_t(c.partD);
        EXPECT_EQ(c.attendu, defText(*r1, c.q, c.o)) << c.attendu.toStdString();
    }
}

TEST_F(Etiquettes, WithoutVisitsTheirLinesAreLeftOutAndAnEmptyLabelOfTheApiaryIsTheName)
{
    TOptionsEtiquette o;
    o.LastVisDate = o.Var = o.Nour = o.Trait = true;
    EXPECT_EQ(QStringLiteral("R1:"), defText(*r1, 0, o));
    // The apiary's label normally has no name line, as the last check shows. When the ticked boxes
    // yield nothing it falls back on the name, so that its code is not empty.
    EXPECT_EQ(QStringLiteral("R1:"), TexteEtiquetteRucher(*r1, o));
    o.Partit = true;
    EXPECT_EQ(QStringLiteral("Pas de partition"), TexteEtiquetteRucher(*r1, o));
}

TEST(EtiquettesExport, ScalesAndSeparators)
{
    // Items 0 to 3 give 10 to 25 pixels a module in steps of 5. An index outside the list, such as
    // -1 when nothing is selected, gives 10.
    const std::pair<int, int> cas[] = {{0, 10}, {1, 15}, {2, 20}, {3, 25}, {4, 10}, {-1, 10}};
    for (const auto &[item, pixels] : cas)
        EXPECT_EQ(pixels, EchelleExport(item)) << item;
    // The line of dashes grows with the pictures, 4.8 dashes for each pixel of a module: 10 gives
    // 48 and 25 gives 120.
    const std::pair<int, int> tirets[] = {{10, 48}, {15, 72}, {20, 96}, {25, 120}};
    for (const auto &[pixels, n] : tirets)
        EXPECT_EQ(n, TiretsSeparateur(pixels)) << pixels;
}

// The pictures of an RTF text, in order, with what the text says between them.
struct PictureRtf {
    QImage image;
    // picw is in pixels and picwgoal in twips, the 1/1440 inch of RTF.
    int picw = 0, picwgoal = 0;
};
std::vector<PictureRtf> picturesRtf(const QByteArray &rtf)
{
    std::vector<PictureRtf> out;
    // The control words must come in exactly this order and the hexadecimal digits in lower case;
    // a picture written otherwise is not found, and the count checked by the caller falls short.
    static const QRegularExpression re(QStringLiteral("\\{\\\\pict\\\\pngblip\\\\picw(\\d+)\\\\pich\\d+\\\\picwgoal(\\d+)\\\\pichgoal\\d+([0-9a-f\\r\\n]+)\\}"));
    for (auto it = re.globalMatch(QString::fromLatin1(rtf)); it.hasNext();) {
        const auto m = it.next();
        QString hex = m.captured(3);
        hex.remove(QLatin1Char('\r'));
        hex.remove(QLatin1Char('\n'));
        // A block that is not a valid PNG still gives an entry, with a null image of width 0, so
        // the faulty picture is reported at its own index.
        out.push_back({QImage::fromData(QByteArray::fromHex(hex.toLatin1()), "PNG"), m.captured(1).toInt(), m.captured(2).toInt()});
    }
    return out;
}

TEST(EtiquettesExport, TheDocumentHoldsEachNameItsPictureAndSeparatorsBetween)
{
    std::vector<TEtiquetteQR> e;
    // size() is read before the entry is added, so the names run R1, R2, R3.
    for (const QString &t : {QStringLiteral("R1:"), QStringLiteral("Reine née en 2023"), QStringLiteral("Cœur €")})
        e.push_back({QStringLiteral("R") + QString::number(e.size() + 1), EncodeQR(t, 1)});
    // A nucleus name takes the place of R3, so the search for the third name does not rest on the
    // R1, R2 pattern.
    e[2].nom = QStringLiteral("N3");
    const QByteArray rtf = RtfEtiquettes(e, 25);
    const QString texte = QString::fromLatin1(rtf);
    const QString tirets(120, QLatin1Char('-'));
    // Three labels have two separators: none comes after the last one.
    EXPECT_EQ(2, texte.count(tirets));
    // count() includes overlapping matches, so a single run of 121 dashes would also count as 2.
    // This check rules that out.
    EXPECT_FALSE(texte.contains(QString(121, QLatin1Char('-'))));
    // Name, picture, separator, in this order.
    const qsizetype r1 = texte.indexOf(QStringLiteral("R1\\par")), p1 = texte.indexOf(QStringLiteral("{\\pict"));
    const qsizetype t1 = texte.indexOf(tirets), r2 = texte.indexOf(QStringLiteral("R2\\par"));
    const qsizetype n3 = texte.indexOf(QStringLiteral("N3\\par"));
    // indexOf gives -1 for a missing piece. As r1 is at least 0 and the others must increase, the
    // chain also proves that each piece was found.
    EXPECT_TRUE(r1 >= 0 && r1 < p1 && p1 < t1 && t1 < r2 && r2 < n3) << texte.left(600).toStdString();
    const std::vector<PictureRtf> p = picturesRtf(rtf);
    ASSERT_EQ(3u, p.size());
    const QString attendus[] = {QStringLiteral("R1:"), QStringLiteral("Reine née en 2023"), QStringLiteral("Cœur €")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(e[std::size_t(i)].code.cote * 25, p[std::size_t(i)].image.width());
        // 15 twips a pixel is 1440 / 96, so the pictures are laid out at 96 dots per inch.
        EXPECT_EQ(p[std::size_t(i)].picw * 15, p[std::size_t(i)].picwgoal);
        EXPECT_EQ(attendus[i], LitQR(p[std::size_t(i)].image).texte);
    }
}

TEST(EtiquettesExport, ALabelThatCouldNotBeEncodedSaysSoInPlaceOfItsPicture)
{
    // The entry keeps its name with an empty code, and the encoder's message travels in that code
    // to the document.
    const std::vector<TEtiquetteQR> e = {{QStringLiteral("R1"), EncodeQR(QString(3000, QLatin1Char('a')), 1)}};
    const QByteArray rtf = RtfEtiquettes(e, 10);
    EXPECT_TRUE(picturesRtf(rtf).empty());
    EXPECT_TRUE(rtf.contains("Texte trop long pour un QR code"));
}

} // namespace
