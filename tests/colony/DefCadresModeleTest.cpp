// The frame equipment byte: its four fields as the editor shows them, the super correction,
// the clicks of the editor's grid and the write-back of a zone.
#include "uApiBox.h"
#include "uDefCadresModele.h"

#include <gtest/gtest.h>

namespace {

// Checks how one frame's equipment is packed into a byte and how the grid model edits the twelve
// bytes of a zone. The codec tests call TextesCadre, DecodeCadre and CodeCadre directly; the model
// tests build a TDefCadresModele from a TCadres array, click on cells or headers, look at the
// working bytes through Cadr and store them with Ecrit. Zones 0 and 1 are bodies, 2 to 4 supers,
// and a zone starts at index zone * 12. In a super, format 0 reads as format 1, which shapes many
// expected values.
struct CasCodec {
    std::uint8_t octet;
    int zone;
    const char *format;
    const char *forme;
    const char *matiere;
    const char *garniture;
};

// Bits 7..5 format, 4 Hoffman, 3 plastic, 2..0 foundation.
const CasCodec kCasCodec[] = {
    {0x00, 0, "Dadant corps", "Droit", "Bois", "Cire et fils verticaux"},
    {0x00, 1, "Dadant corps", "Droit", "Bois", "Cire et fils verticaux"},
    {0x00, 2, "Dadant hausse", "Droit", "Bois", "Cire et fils verticaux"},
    {0x00, 4, "Dadant hausse", "Droit", "Bois", "Cire et fils verticaux"},
    {0x20, 0, "Dadant hausse", "Droit", "Bois", "Cire et fils verticaux"},
    {0x40, 3, "Langstroth", "Droit", "Bois", "Cire et fils verticaux"},
    {0x60, 0, "Warré", "Droit", "Bois", "Cire et fils verticaux"},
    {0x80, 0, "Miniplus", "Droit", "Bois", "Cire et fils verticaux"},
    {0xA0, 2, "Autre", "Droit", "Bois", "Cire et fils verticaux"},
    {0x10, 0, "Dadant corps", "Hoffman", "Bois", "Cire et fils verticaux"},
    {0x08, 0, "Dadant corps", "Droit", "Plastique", "Cire et fils verticaux"},
    {0x01, 0, "Dadant corps", "Droit", "Bois", "Cire et fils horizontaux"},
    {0x02, 0, "Dadant corps", "Droit", "Bois", "cire et jambage"},
    {0x03, 0, "Dadant corps", "Droit", "Bois", "Plastique pour ouvrières"},
    {0x04, 0, "Dadant corps", "Droit", "Bois", "Plastique pour mâles"},
    {0xBC, 0, "Autre", "Hoffman", "Plastique", "Plastique pour mâles"},
    {0x1B, 4, "Dadant hausse", "Hoffman", "Plastique", "Plastique pour ouvrières"},
    {0x5A, 2, "Langstroth", "Hoffman", "Plastique", "cire et jambage"},
};

TEST(CadreOctet, FourFieldsReadFromTheirBitsAndSuperFormatZeroReadsAsDadantHausse)
{
    for (const CasCodec &c : kCasCodec) {
        SCOPED_TRACE(testing::Message() << "octet " << int(c.octet) << " zone " << c.zone);
        const std::array<QString, 4> t = TextesCadre(c.octet, c.zone);
        EXPECT_EQ(QString::fromUtf8(c.format), t[0]);
        EXPECT_EQ(QString::fromUtf8(c.forme), t[1]);
        EXPECT_EQ(QString::fromUtf8(c.matiere), t[2]);
        EXPECT_EQ(QString::fromUtf8(c.garniture), t[3]);
    }
}

// 0xFF sets both two-valued bits and puts 7 in the format and foundation fields, whose labels stop
// at 5 and 4. An unknown code must give an empty string without upsetting its neighbours.
TEST(CadreOctet, ValuesWithoutALabelGiveAnEmptyCellAndTheOtherFieldsStillRead)
{
    const std::array<QString, 4> t = TextesCadre(0xFF, 0); // format 7, garniture 7
    EXPECT_EQ(QString(), t[0]);
    EXPECT_EQ(QStringLiteral("Hoffman"), t[1]);
    EXPECT_EQ(QStringLiteral("Plastique"), t[2]);
    EXPECT_EQ(QString(), t[3]);
}

TEST(CadreOctet, CodingTheDecodedFieldsGivesTheByteBack)
{
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
    // end. Zone 0 is used since the super correction would keep bytes 0x00 to 0x1F from coming
    // back unchanged.
    for (int o = 0; o < 256; ++o)
        EXPECT_EQ(o, CodeCadre(DecodeCadre(std::uint8_t(o), 0))) << o;
    // In a super zone only format 0 changes: it becomes 1, the other bits stay.
    EXPECT_EQ(0x3F, CodeCadre(DecodeCadre(0x1F, 3)));
    EXPECT_EQ(0x5F, CodeCadre(DecodeCadre(0x5F, 3)));
}

// Gives an array of zeros with the listed bytes placed from the first frame of the zone, index 24
// for zone 2. The length is not checked: more than 12 bytes would run past the zone.
TCadres cadresAvec(int zone, std::initializer_list<std::uint8_t> octets)
{
    TCadres c{};
    int i = zone * 12;
    for (std::uint8_t o : octets)
        c[std::size_t(i++)] = o;
    return c;
}

TEST(DefCadresModele, DecodingARowOfASuperRewritesFormatZeroAsOne)
{
    TCadres c{};
    TDefCadresModele m(c, 2, 0);
    EXPECT_EQ(0x00, m.Cadr()[0]);
    // DecodeLigne is not a plain read: in a super it also stores the corrected byte in the model.
    // Ecrit then has something to write although no cell was clicked.
    EXPECT_EQ(QStringLiteral("Dadant hausse"), m.DecodeLigne(1)[0]);
    EXPECT_EQ(0x20, m.Cadr()[0]);
    EXPECT_TRUE(m.Ecrit(c));
    EXPECT_EQ(0x20, c[24]);
    EXPECT_EQ(0x00, c[25]); // row 2 was never decoded
}

// One click on row 2 of the grid: its byte before, the column, and its byte after. Columns 1 to 4
// are format, shape, material and foundation, in the order of the texts from TextesCadre.
struct CasClic {
    int zone;
    std::uint8_t avant;
    int col;
    std::uint8_t apres;
};

const CasClic kCasClic[] = {
    {0, 0x00, 1, 0x20}, // Dadant corps -> Dadant hausse
    {0, 0x80, 1, 0xA0}, // Miniplus -> Autre
    {0, 0xA0, 1, 0x00}, // Autre -> Dadant corps in a body
    {1, 0xBF, 1, 0x1F}, // the other bits stay
    {2, 0xA0, 1, 0x20}, // Autre -> Dadant hausse in a super
    {2, 0x00, 1, 0x40}, // a super's 0 reads as 1, so the next is Langstroth
    {0, 0xE0, 1, 0x00}, // an unknown format goes back to the first
    {0, 0x00, 2, 0x10}, // Droit -> Hoffman
    {0, 0xFF, 2, 0xEF}, // Hoffman -> Droit
    {0, 0x00, 3, 0x08}, // Bois -> Plastique
    {0, 0x08, 3, 0x00},
    {0, 0x00, 4, 0x01}, // foundation 0 -> 1 -> ... -> 4 -> 0
    {0, 0x03, 4, 0x04},
    {0, 0xFC, 4, 0xF8}, // 4 -> 0, the other bits stay
    {0, 0x07, 4, 0x00}, // an unknown foundation goes back to the first
};

TEST(DefCadresModele, AClickMovesOnlyItsColumnsFieldToTheNextValue)
{
    for (const CasClic &c : kCasClic) {
        SCOPED_TRACE(testing::Message() << "zone " << c.zone << " octet " << int(c.avant) << " col " << c.col);
        // The array is a temporary that is gone after this statement, so the calls below rely on
        // the model holding its own bytes. Row 1 gets 0x11 as a witness beside the clicked row 2.
        TDefCadresModele m(cadresAvec(c.zone, {0x11, c.avant}), c.zone, 0);
        EXPECT_TRUE(m.Clic(c.col, 2));
        EXPECT_EQ(c.apres, m.Cadr()[1]);
        // The correction is applied before comparing, so the check holds whether or not the model
        // has already corrected row 1: 0x11 and 0x31 both give 0x31 in a super.
        EXPECT_EQ(c.zone >= 2 ? 0x31 : 0x11, CorrigeCadre(m.Cadr()[0], c.zone)); // row 1 untouched
    }
}

TEST(DefCadresModele, AClickOnTheNumberColumnOrOutsideTheRowsChangesNothing)
{
    TDefCadresModele m(cadresAvec(0, {0x11}), 0, 0);
    EXPECT_FALSE(m.Clic(0, 1));
    EXPECT_FALSE(m.Clic(1, 0));
    EXPECT_FALSE(m.Clic(1, 13));
    EXPECT_EQ(0x11, m.Cadr()[0]);
}

TEST(DefCadresModele, AHeaderClickCopiesTheChangedFieldOfRowOneToEveryRow)
{
    // Row 1 at "Plastique pour mâles": the foundation header sets every frame to 0, each
    // keeping its other fields.
    TDefCadresModele m(cadresAvec(0, {0x04, 0xAB, 0x12, 0x5C, 0x00, 0x01, 0x02, 0x03, 0x1C, 0x09, 0x6A, 0xF3}), 0, 0);
    // The new value is worked out from row 1 and then copied; the rows do not step by themselves.
    // Row 1 goes from foundation 4 to 0, and row 2 from 0xAB to 0xA8 rather than to foundation 4.
    EXPECT_TRUE(m.ClicEntete(4));
    const std::uint8_t attendu[12] = {0x00, 0xA8, 0x10, 0x58, 0x00, 0x00, 0x00, 0x00, 0x18, 0x08, 0x68, 0xF0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(attendu[i], m.Cadr()[std::size_t(i)]) << i;
    EXPECT_EQ(QStringLiteral("Cire et fils verticaux"), m.DecodeLigne(2)[3]);
    EXPECT_EQ(QStringLiteral("Autre"), m.DecodeLigne(2)[0]);
}

TEST(DefCadresModele, HeaderClicksOfEachColumnCopyOnlyThatField)
{
    // Row 2 already has both two-valued bits set. For columns 2 and 3 it must stay 0xFF, since the
    // header copies row 1's new value instead of toggling row by row.
    const std::initializer_list<std::uint8_t> depart = {0x00, 0xFF, 0x5A, 0x25};
    struct { int col; std::uint8_t rangs[4]; } cas[] = {
        {1, {0x20, 0x3F, 0x3A, 0x25}},
        {2, {0x10, 0xFF, 0x5A, 0x35}},
        {3, {0x08, 0xFF, 0x5A, 0x2D}},
        {4, {0x01, 0xF9, 0x59, 0x21}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.col);
        TDefCadresModele m(cadresAvec(1, depart), 1, 0);
        m.ClicEntete(c.col, 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.rangs[i], m.Cadr()[std::size_t(i)]) << i;
        EXPECT_EQ(0, m.Cadr()[4]); // past the frames shown
    }
}

TEST(DefCadresModele, ASuperHeaderClickOnTheFormatGivesEveryFrameTheSameFormat)
{
    TDefCadresModele m(cadresAvec(3, {0x00, 0x80, 0x00}), 3, 0);
    // Row 1 holds 0, read as 1 in a super, so the next format is 2 and the three rows get 0x40.
    m.ClicEntete(1, 3);
    EXPECT_EQ(0x40, m.Cadr()[0]);
    EXPECT_EQ(0x40, m.Cadr()[1]);
    EXPECT_EQ(0x40, m.Cadr()[2]);
}

TEST(DefCadresModele, ViewOnlyIgnoresClicksAndWritesNothing)
{
    TCadres c = cadresAvec(0, {0x04, 0x04});
    const TCadres avant = c;
    TDefCadresModele m(c, 0, 1);
    EXPECT_FALSE(m.Clic(1, 1));
    EXPECT_FALSE(m.ClicEntete(4));
    EXPECT_EQ(0x04, m.Cadr()[0]);
    EXPECT_FALSE(m.Ecrit(c));
    EXPECT_EQ(avant, c);
}

TEST(DefCadresModele, WritingBackTouchesOnlyTheEditedZone)
{
    TCadres c{};
    // Giving each byte a different value makes a write at the wrong index show up in the
    // comparison.
    for (int i = 0; i < 60; ++i)
        c[std::size_t(i)] = std::uint8_t(i);
    TCadres attendu = c;
    TDefCadresModele m(c, 1, 0);
    m.Clic(2, 3); // frame 3 of body 2: byte 14 gets Hoffman
    attendu[14] = std::uint8_t(14 | 0x10);
    EXPECT_TRUE(m.Ecrit(c));
    EXPECT_EQ(attendu, c);
    EXPECT_FALSE(m.Ecrit(c)); // nothing new
}

TEST(DefCadresModele, CaptionAndFramesShown)
{
    // The number shown is zone + 1 for a body and zone - 1 for a super, so supers restart at 1.
    EXPECT_EQ(QStringLiteral("R7 : Equipement du corps 1"), TitreDefCadres(QStringLiteral("R7"), 0));
    EXPECT_EQ(QStringLiteral("R7 : Equipement du corps 2"), TitreDefCadres(QStringLiteral("R7"), 1));
    EXPECT_EQ(QStringLiteral("R7 : Equipement de la hausse 1"), TitreDefCadres(QStringLiteral("R7"), 2));
    EXPECT_EQ(QStringLiteral("R7 : Equipement de la hausse 3"), TitreDefCadres(QStringLiteral("R7"), 4));
    EXPECT_EQ(12, CadresAffiches(12));
    EXPECT_EQ(6, CadresAffiches(6));
    EXPECT_EQ(10, CadresAffiches(13));
}

} // namespace
