#include "uCopyPrintModele.h"

#include <gtest/gtest.h>

namespace {

// The dialog's state after the user clicked box c: what was shown, with c toggled.
TEtatCopie Clic(const TSituationCopie &s, const TEtatCopie &avant, TCaseCopie c)
{
    TCochesCopie voulues = avant.cochees;
    voulues[c] = !voulues[c];
    return EtatCopie(s, voulues);
}

} // namespace

TEST(CopyPrintModele, FlagByteAtOpening)
{
    const struct {
        bool imprimer, grille, image;
        std::uint8_t drapeaux;
        bool quadrillage, imageActive, commentaires;
    } cas[] = {
        {true, true, false, 0x19, true, false, true},   // print, grid shown, no picture
        {false, true, false, 0x18, true, false, false}, // copy
        {true, false, false, 0x09, false, false, true}, // grid hidden
        {true, true, true, 0x29, false, true, true},    // the picture is ticked: no grid
        {false, false, true, 0x28, false, true, false},
    };
    for (const auto &c : cas) {
        const TEtatCopie e = EtatCopie({c.imprimer, c.grille, c.image}, CochesCopieInitiales);
        EXPECT_EQ(e.drapeaux, c.drapeaux) << c.imprimer << c.grille << c.image;
        EXPECT_EQ(e.actives[ccQuadrillage], c.quadrillage);
        EXPECT_EQ(e.actives[ccImage], c.imageActive);
        EXPECT_EQ(e.actives[ccCommentaires], c.commentaires);
        for (int i = 0; i < NbCasesCopie; ++i)
            EXPECT_TRUE(e.actives[i] || !e.cochees[i]) << "a disabled box stays unticked: " << i;
    }
}

TEST(CopyPrintModele, CopyingNeverComments)
{
    for (bool grille : {false, true})
        for (bool image : {false, true})
            for (int bits = 0; bits < 64; ++bits) {
                TCochesCopie v{};
                for (int i = 0; i < NbCasesCopie; ++i)
                    v[i] = bits & (1 << i);
                const std::uint8_t d = EtatCopie({false, grille, image}, v).drapeaux;
                EXPECT_EQ(d & 0x41, 0) << bits;
                EXPECT_EQ(EtatCopie({true, grille, image}, v).drapeaux & 1, 1);
            }
}

TEST(CopyPrintModele, ClicksFollowEachOther)
{
    const TSituationCopie s{true, true, true};
    const TEtatCopie e0 = EtatCopie(s, CochesCopieInitiales);
    // Black and white: the picture is unticked and disabled, the grid may be ticked again.
    const TEtatCopie e1 = Clic(s, e0, ccNoirBlanc);
    EXPECT_FALSE(e1.actives[ccImage]);
    EXPECT_FALSE(e1.cochees[ccImage]);
    EXPECT_TRUE(e1.actives[ccQuadrillage]);
    EXPECT_FALSE(e1.cochees[ccQuadrillage]);
    EXPECT_EQ(e1.drapeaux, 0x01 | 0x02 | 0x08);
    const TEtatCopie e2 = Clic(s, e1, ccQuadrillage);
    EXPECT_EQ(e2.drapeaux, 0x01 | 0x02 | 0x08 | 0x10);
    // Colour again: the picture is offered, unticked, so the grid stays.
    const TEtatCopie e3 = Clic(s, e2, ccNoirBlanc);
    EXPECT_TRUE(e3.actives[ccImage]);
    EXPECT_FALSE(e3.cochees[ccImage]);
    EXPECT_EQ(e3.drapeaux, 0x01 | 0x08 | 0x10);
    // Ticking the picture takes the grid away.
    const TEtatCopie e4 = Clic(s, e3, ccImage);
    EXPECT_FALSE(e4.actives[ccQuadrillage]);
    EXPECT_EQ(e4.drapeaux, 0x01 | 0x08 | 0x20);
    const TEtatCopie e5 = Clic(s, Clic(s, Clic(s, e4, ccCadres), ccCommentaires), ccReperes);
    EXPECT_EQ(e5.drapeaux, 0x01 | 0x04 | 0x20 | 0x40);
}
