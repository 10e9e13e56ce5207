/*
 * Checks the model behind a pane that describes hives, filled one hive at a time through
 * TSynthese::Go. Each call takes a kind of summary, a hive and an add flag, and either extends the
 * lines already held or replaces them, so most tests are sequences in which the order of the calls
 * matters. The result says whether the pane has something to show (Montre) or not (Arret). The
 * remaining checks cover the last sightings drawn from a hive's visits, the title for printing and
 * the size and position of the window.
 */
#include "uInfoColorModele.h"

#include "QtPrinters.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uDicoVisite.h"
#include "uReglages.h"

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>

namespace {

// Entry 0 is the title, so a hive's idRempliss of 1 points to the first real entry and 0 means no
// attribute. Each entry starts with a colour code and a space, which are dropped before the text
// is shown.
const QStringList Remplissage = {QStringLiteral("* Légende des couleurs de remplissage"),
                                 QStringLiteral("$55D0FF Ruche à visiter prochainement"),
                                 QStringLiteral("$68FB98 Source greffage (dynamisme)")};
const QStringList Contour = {QStringLiteral("* Légende des couleurs de contour"),
                             QStringLiteral("$008000 Production de GR en cours")};

std::unique_ptr<TFigure> Ruche(const QString &nom)
{
    auto f = std::make_unique<TFigure>();
    f->NomR = nom;
    f->cTyp = 'R';
    return f;
}

// Builds a visit with just the three values that the sightings depend on; the rest stays as
// TVisData sets it.
TVisData Visite(std::uint16_t date, std::uint16_t rnBox, std::uint8_t couvBox)
{
    TVisData v;
    v.dw[dwDate] = date;
    v.dw[dwRnBox] = rnBox;
    v.db[dbCouvBox] = couvBox;
    return v;
}

int Compte(const QStringList &l, const QString &debut)
{
    return int(std::count_if(l.begin(), l.end(), [&](const QString &x) { return x.startsWith(debut); }));
}

class InfoColorModele : public ::testing::Test {
protected:
    // Pins today to 1 September 2025, after the April visits used below.
    void SetUp() override { FixToday(1, 9, 2025); }
    TSynthese s;
    // Calls Go on the one TSynthese of the fixture, which keeps its lines and hives between calls
    // within a test.
    TSynthese::TSuite go(std::uint8_t q, const TFigure &f, bool ajout)
    {
        return s.Go(q, QStringLiteral("Melvado"), QStringLiteral("Le Pre"), f, ajout, Remplissage, Contour);
    }
};

} // namespace

TEST_F(InfoColorModele, AddModeGivesOneTitleAndOneBlockEachHive)
{
    auto ar1 = Ruche(QStringLiteral("AR1"));
    auto r1 = Ruche(QStringLiteral("R1"));
    auto r2 = Ruche(QStringLiteral("R2"));
    EXPECT_EQ(go(syEtat, *ar1, true), TSynthese::Montre);
    EXPECT_EQ(go(syEtat, *r1, true), TSynthese::Montre);
    EXPECT_EQ(go(syEtat, *r2, true), TSynthese::Montre);
    // A copy, kept so that the repeated calls below can be compared with the state before them.
    const QStringList vu = s.lignes;
    EXPECT_EQ(vu.first(), QStringLiteral("\tMelvado - \"Le Pre\" - Ruche(s)"));
    EXPECT_EQ(Compte(vu, QStringLiteral("\tMelvado")), 1);
    EXPECT_EQ(Compte(vu, QStringLiteral("\tRuche ~")), 3);
    EXPECT_TRUE(vu.contains(QStringLiteral("\tRuche ~R1 : ")));
    // Pointing at a hive shown already adds nothing.
    go(syEtat, *r1, true);
    go(syEtat, *ar1, true);
    EXPECT_EQ(s.lignes, vu);
    // Out of add mode the pane holds one hive.
    go(syEtat, *r2, false);
    EXPECT_EQ(Compte(s.lignes, QStringLiteral("\tRuche ~")), 1);
    EXPECT_EQ(s.ruches, QStringList{QStringLiteral("R2")});
}

TEST_F(InfoColorModele, AttributesOfAHiveWithoutAnyStopWithThePaneEmpty)
{
    auto r1 = Ruche(QStringLiteral("R1"));
    auto r2 = Ruche(QStringLiteral("R2"));
    r2->idRempliss = 1;
    r2->idContour = 1;
    EXPECT_EQ(go(syAttributs, *r2, false), TSynthese::Montre);
    EXPECT_EQ(s.lignes, QStringList({QStringLiteral("\tMelvado - \"Le Pre\" - Attribut(s)"), QString(),
                                     QStringLiteral("Attribut de ~R2 : "),
                                     QStringLiteral("   Ruche à visiter prochainement\rProduction de GR en cours")}));
    // Four strings but five lines: the last string holds two attributes joined by \r, and
    // NombreLignes counts both.
    EXPECT_EQ(s.NombreLignes(), 5);
    EXPECT_EQ(go(syAttributs, *r1, true), TSynthese::Montre); // add mode: nothing added, shown as usual
    EXPECT_EQ(s.NombreLignes(), 5);
    // Outside add mode the old content is cleared first, and a hive without attributes leaves
    // nothing to show. In add mode the same hive gave Montre because R2 was still there.
    EXPECT_EQ(go(syAttributs, *r1, false), TSynthese::Arret);
    EXPECT_TRUE(s.lignes.isEmpty());
    // An attribute past the legend's end is no line.
    r1->idRempliss = 9;
    EXPECT_EQ(go(syAttributs, *r1, false), TSynthese::Arret);
    EXPECT_EQ(s.TitreImpression(QStringLiteral("Melvado")), QString());
}

TEST_F(InfoColorModele, LastSightingsOfQueenAndEggs)
{
    auto r = Ruche(QStringLiteral("R1"));
    // Newest last: the queen seen at the last three visits, eggs two visits ago; the newest
    // visit did not look at the brood (255 is no sighting).
    r->Visits.Items = {Visite(PackedOf(1, 4, 2025), 0, 1), Visite(PackedOf(8, 4, 2025), 0, 0),
                       Visite(PackedOf(15, 4, 2025), 2, 1), Visite(PackedOf(22, 4, 2025), 2 | 4, 0),
                       Visite(PackedOf(29, 4, 2025), 2, 255), Visite(PackedOf(1, 13, 2025), 2, 1)};
    EXPECT_EQ(DerniersApercus(*r), QStringLiteral("\r* Dernier aperçu de la reine le 29/4/2025"
                                                  "\r* Dernier aperçu de ponte fraiche le 15/4/2025"));
    EXPECT_EQ(go(syReine, *r, false), TSynthese::Montre);
    EXPECT_EQ(s.lignes.first(), QStringLiteral("\tMelvado - \"Le Pre\" - Reine(s)"));
    EXPECT_EQ(s.lignes[2], QStringLiteral("\tReine de ~R1 : "));
    EXPECT_TRUE(s.lignes.last().endsWith(QStringLiteral("ponte fraiche le 15/4/2025")));
    EXPECT_EQ(s.TitreImpression(QStringLiteral("Melvado")), QStringLiteral("Melvado - Reines"));
    EXPECT_EQ(DerniersApercus(*Ruche(QStringLiteral("R2"))), QString());
}

TEST_F(InfoColorModele, StateBlockIndentsEveryLine)
{
    auto r = Ruche(QStringLiteral("R1"));
    r->Visits.Items = {Visite(PackedOf(15, 4, 2025), 2, 1)};
    go(syEtat, *r, false);
    const QString contenu = s.lignes.last();
    ASSERT_TRUE(contenu.startsWith(QStringLiteral("   ")));
    // The block is one string with \r between its lines. The pattern finds a \r that is not
    // followed by three spaces, which would be a line without its indent.
    EXPECT_FALSE(contenu.contains(QRegularExpression(QStringLiteral("\r(?!   )"))));
    EXPECT_EQ(s.TitreImpression(QStringLiteral("Melvado")), QStringLiteral("Melvado - Synthèse de ruches"));
}

// The height is the content plus 100, 160 giving 260, limited to the screen's 800. For the top,
// 1000 - 260 - 40 gives 700; when the window is too tall for that, the last argument is the lowest
// value allowed, 0 or 24.
TEST_F(InfoColorModele, WindowStaysOnTheScreen)
{
    EXPECT_EQ(HauteurSynthese(160, 1080), 260);
    EXPECT_EQ(HauteurSynthese(3200, 800), 800);
    EXPECT_EQ(HautSynthese(0, 1000, 260, 0), 700);
    EXPECT_EQ(HautSynthese(0, 600, 800, 0), 0);
    EXPECT_EQ(HautSynthese(100, 600, 700, 24), 24);
}
