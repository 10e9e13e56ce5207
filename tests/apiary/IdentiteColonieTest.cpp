// Which colony a hive is: two hives of different places are one colony only when the movement
// logs say the program carried it from one to the other, whatever their records hold; and
// where a colony stood in one apiary, by its log.
#include "ApiTestOutils.h"
#include "uIdentiteColonie.h"
#include "uVisiStack.h"

#include <gtest/gtest.h>

using namespace ApiTest;

namespace {

// One log line of a case. `noms` may list several hives, as in "R1, R2". In the expectations below
// 'm', 'i' and 'c' bring a hive into the apiary, while 'x', 'e', 'd' and 'r' take it out.
struct Entree {
    int jour; // of June 2025
    const char *noms;
    char action;
};

// Entries are placed in the order given, which need not be that of the days: the "came, left, came
// back" case places day 5 before day 4 and still expects the stays 2 to 4, then 5 onwards.
TModiStack journal(std::initializer_list<Entree> entrees)
{
    TModiStack log;
    for (const Entree &e : entrees)
        log.Place(J(2025, 6, e.jour), QString::fromLatin1(e.noms), e.action);
    return log;
}

// Splits on the comma alone and trims nothing, so former names must be written without a space:
// "R9,R1", not "R9, R1". The current name comes first.
QStringList noms(const char *l) { return QString::fromLatin1(l).split(u',', Qt::SkipEmptyParts); }

} // namespace

TEST(IdentiteColonie, TwoHivesAreOneColonyOnlyWhenTheLogsSayAMoveCarriedIt)
{
    struct Cas {
        const char *quoi;
        const char *nomsA;
        std::vector<Entree> logA;
        // False passes a null log, the situation of a hive on the truck or in the cellar. That
        // differs from an empty log, `{}` with true, which is an apiary whose log never names the
        // hive.
        bool aLog;
        const char *nomsB;
        std::vector<Entree> logB;
        bool bLog;
        bool meme;
    } const cas[] = {
        {"namesakes the logs never name", "R1", {}, true, "R1", {}, true, false},
        {"left one apiary, arrived in the other that day", "R1", {{3, "R1", 'x'}}, true, "R1", {{3, "R1", 'm'}}, true, true},
        {"the other way round", "R1", {{3, "R1", 'i'}}, true, "R1", {{3, "R1", 'e'}}, true, true},
        {"destroyed here, created there that day", "R1", {{3, "R1", 'd'}}, true, "R1", {{3, "R1", 'c'}}, true, true},
        {"arrived on another day", "R1", {{3, "R1", 'x'}}, true, "R1", {{4, "R1", 'm'}}, true, false},
        {"both arrived that day", "R1", {{3, "R1", 'c'}}, true, "R1", {{3, "R1", 'c'}}, true, false},
        {"both left that day", "R1", {{3, "R1", 'x'}}, true, "R1", {{3, "R1", 'x'}}, true, false},
        {"renamed on arrival, its former name kept", "R1", {{3, "R1", 'x'}}, true, "R9,R1", {{3, "R9", 'm'}}, true, true},
        {"renamed on arrival, former name lost", "R1", {{3, "R1", 'x'}}, true, "R9", {{3, "R9", 'm'}}, true, false},
        {"the resident namesake of a renamed newcomer", "R1", {{3, "R1", 'x'}}, true, "R1", {{3, "R9", 'm'}}, true, false},
        {"another hive's move", "R1", {{3, "R2", 'x'}}, true, "R1", {{3, "R2", 'm'}}, true, false},
        {"one entry for several hives", "R2", {{3, "R1, R2", 'x'}}, true, "R2", {{3, "A1, R2", 'm'}}, true, true},
        {"left for the truck", "R1", {{3, "R1", 'x'}}, true, "R1", {}, false, true},
        {"left for the cellar, the log on the other side", "R1", {}, false, "R1", {{3, "R1", 'x'}}, true, true},
        {"stored away", "R1", {{3, "R1", 'r'}}, true, "R1", {}, false, true},
        {"the apiary's log never names it", "R1", {{3, "R2", 'x'}}, true, "R1", {}, false, false},
        {"a hive of that name came since", "R1", {{3, "R1", 'x'}, {5, "R1", 'c'}}, true, "R1", {}, false, false},
        {"came back later the same day", "R1", {{3, "R1", 'x'}, {3, "R1", 'm'}}, true, "R1", {}, false, false},
        {"came, then left again", "R1", {{2, "R1", 'm'}, {3, "R1", 'x'}}, true, "R1", {}, false, true},
        {"the truck and the cellar", "R1", {}, false, "R1", {}, false, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.quoi);
        // Declared inside the loop so that each case starts from empty logs, and before `a` and
        // `b`, which are built from their addresses.
        TModiStack la, lb;
        for (const Entree &e : c.logA)
            la.Place(J(2025, 6, e.jour), QString::fromLatin1(e.noms), e.action);
        for (const Entree &e : c.logB)
            lb.Place(J(2025, 6, e.jour), QString::fromLatin1(e.noms), e.action);
        const TLieuColonie a{noms(c.nomsA), c.aLog ? &la : nullptr}, b{noms(c.nomsB), c.bLog ? &lb : nullptr};
        // Asked in both orders, since the answer must not depend on which place is named first. A
        // case thus needs no mirrored twin in the table.
        EXPECT_EQ(c.meme, MemeColonie(a, b));
        EXPECT_EQ(c.meme, MemeColonie(b, a));
    }
}

// Records that agree prove nothing: the copy form gives several hives the same visits, queen
// and properties on purpose.
TEST(IdentiteColonie, EqualRecordsAreNoColony)
{
    TOBox alpha, beta;
    TFigure *a = Ruche(alpha, QStringLiteral("R1"));
    TFigure *b = Ruche(beta, QStringLiteral("R1"));
    // Both records get the same name, day and visit text, so only the logs can tell the two hives
    // apart in the checks that follow.
    for (TFigure *f : {a, b})
        Visite(*f, J(2025, 6, 3), QStringLiteral("T:Apivar~"));
    EXPECT_FALSE(MemeColonie(LieuColonie(*a, &alpha.Modif), LieuColonie(*b, &beta.Modif)));
    // A missing log on one side is not enough: the other side's log must still say that the hive
    // left, and here it is empty.
    EXPECT_FALSE(MemeColonie(LieuColonie(*a, &alpha.Modif), LieuColonie(*b, nullptr)));
    // The departure is the only thing that changes between the refusal above and the match below;
    // neither record is touched.
    alpha.Modif.Place(J(2025, 6, 3), QStringLiteral("R1"), 'x');
    EXPECT_TRUE(MemeColonie(LieuColonie(*a, &alpha.Modif), LieuColonie(*b, nullptr)));
    // Current name first, then the former ones in their order, trimmed and without repeats: R9
    // with "R1, B4,R1" gives R9, R1, B4.
    EXPECT_EQ((QStringList{QStringLiteral("R9"), QStringLiteral("R1"), QStringLiteral("B4")}),
              [] {
                  TOBox x;
                  TFigure *f = Ruche(x, QStringLiteral("R9"));
                  f->OldNames = QStringLiteral("R1, B4,R1");
                  return NomsColonie(*f);
              }());
}

TEST(IdentiteColonie, TheStaysOfAColonyInAnApiaryFollowItsLog)
{
    // Departure day of a stay that has not ended. An arrival of 0 is its counterpart for a colony
    // that was there before the log begins.
    const std::uint16_t fin = 0xFFFF;
    struct Cas {
        const char *quoi;
        TModiStack log;
        const char *noms;
        // First is the arrival and second the departure. The pair {0, 4} means there from the
        // start until 4 June, and {3, -1} from 3 June with no end.
        std::vector<std::pair<int, int>> sejours; // days of June, 0 / -1: unbounded
    } const cas[] = {
        {"never named: always there", journal({{3, "R2", 'x'}}), "R1", {{0, -1}}},
        {"created", journal({{3, "R1", 'c'}}), "R1", {{3, -1}}},
        {"there before the log, then left", journal({{4, "R1", 'x'}}), "R1", {{0, 4}}},
        {"came, left, came back", journal({{2, "R1", 'm'}, {5, "R1", 'i'}, {4, "R1", 'e'}}), "R1", {{2, 4}, {5, -1}}},
        {"under a former name", journal({{4, "R1", 'd'}}), "R9,R1", {{0, 4}}},
        {"arrived and left the same day", journal({{6, "R1", 'm'}, {6, "R1", 'r'}}), "R1", {{6, 6}}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.quoi);
        const std::vector<TSejour> s = Sejours(c.log, noms(c.noms));
        // Must stop the test when the counts differ, because the loop below indexes both vectors
        // with the same `i`.
        ASSERT_EQ(c.sejours.size(), s.size());
        for (std::size_t i = 0; i < s.size(); ++i) {
            // Translates the table's shorthand: 0 stays 0 and -1 becomes 0xFFFF, while other
            // values become packed days of June 2025.
            EXPECT_EQ(c.sejours[i].first == 0 ? 0 : J(2025, 6, c.sejours[i].first), s[i].arrivee);
            EXPECT_EQ(c.sejours[i].second < 0 ? fin : J(2025, 6, c.sejours[i].second), s[i].depart);
        }
    }
    // Both ends of a stay count as present: with arrival on the 2nd and departure on the 4th, days
    // 2 and 4 are in, days 1 and 5 out.
    const std::vector<TSejour> s = Sejours(journal({{2, "R1", 'm'}, {4, "R1", 'x'}}), noms("R1"));
    EXPECT_FALSE(PresentLe(s, J(2025, 6, 1)));
    EXPECT_TRUE(PresentLe(s, J(2025, 6, 2)));
    EXPECT_TRUE(PresentLe(s, J(2025, 6, 4)));
    EXPECT_FALSE(PresentLe(s, J(2025, 6, 5)));
}

// The dead colonies and the workshop keep every record of a name: each namesake is shown with
// the day of its last visit, or without one its rank among them; a name alone there stays bare.
TEST(IdentiteColonie, NamesakesOfOnePlaceAreShownWithWhatTellsThemApart)
{
    TOBox mortes;
    TFigure *seule = Ruche(mortes, QStringLiteral("R1"));
    TFigure *printemps = Ruche(mortes, QStringLiteral("R2"));
    TFigure *automne = Ruche(mortes, QStringLiteral("R2"));
    TFigure *sans1 = Ruche(mortes, QStringLiteral("W1"));
    TFigure *sans2 = Ruche(mortes, QStringLiteral("W1"));
    Visite(*seule, J(2025, 4, 2), QString());
    Visite(*printemps, J(2025, 3, 1), QString());
    // The later of two visits, so the name must show 12/4/2025 and not 1/3/2025.
    Visite(*printemps, J(2025, 4, 12), QString());
    Visite(*automne, J(2025, 10, 30), QString());
    const struct {
        const TFigure *f;
        const char *nom;
    } cas[] = {
        {seule, "R1"}, {printemps, "R2 (12/4/2025)"}, {automne, "R2 (30/10/2025)"}, {sans1, "W1 (1e)"}, {sans2, "W1 (2e)"},
    };
    for (const auto &c : cas)
        EXPECT_EQ(QString::fromUtf8(c.nom), NomLisible(*c.f));
    // The record a list showed at its rank, while it still bears the name shown.
    const int rang = int(std::find(mortes.Ruches.Items.begin(), mortes.Ruches.Items.end(), sans2) - mortes.Ruches.Items.begin());
    // The rank picks the second W1, which a search by name alone could not single out from its
    // namesake.
    EXPECT_EQ(sans2, RecordAuRang(mortes, QStringLiteral("W1"), rang));
    // The record at that rank is a W1, not an R1, so the rank is ignored and the name decides. A
    // rank of -1 falls back on the name in the same way.
    EXPECT_EQ(mortes.Ruches.GetByName(QStringLiteral("R1")), RecordAuRang(mortes, QStringLiteral("R1"), rang));
    EXPECT_EQ(mortes.Ruches.GetByName(QStringLiteral("W1")), RecordAuRang(mortes, QStringLiteral("W1"), -1));
    // Rank 0 does hold a record, but it is R1. With no hive called X9 to fall back on, the result
    // is null.
    EXPECT_EQ(nullptr, RecordAuRang(mortes, QStringLiteral("X9"), 0));
}
