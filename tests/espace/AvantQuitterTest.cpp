// The questions open windows register before the program ends: asked in the order of
// registration, stopped at the first cancel, and forgotten with their window.
#include "uAvantQuitter.h"

#include <QtCore/QObject>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct AvantQuitterTest : testing::Test {
    std::vector<int> poses;
    // A question numbered n that records being asked and gives reponse.
    AvantQuitter::Question question(int n, bool reponse)
    {
        return [this, n, reponse] {
            poses.push_back(n);
            return reponse;
        };
    }
};

TEST_F(AvantQuitterTest, QuestionsAreAskedInOrderUpToTheFirstCancel)
{
    struct Cas {
        std::vector<bool> reponses;
        bool accepte;
        std::vector<int> poses;
    };
    const Cas cas[] = {
        {{}, true, {}},
        {{true, true, true}, true, {0, 1, 2}},
        {{true, false, true}, false, {0, 1}},
        {{false, true}, false, {0}},
    };
    for (const Cas &c : cas) {
        std::vector<std::unique_ptr<QObject>> fenetres;
        poses.clear();
        for (std::size_t i = 0; i < c.reponses.size(); ++i) {
            fenetres.push_back(std::make_unique<QObject>());
            AvantQuitter::Inscrit(fenetres.back().get(), question(int(i), c.reponses[i]));
        }
        EXPECT_EQ(c.accepte, AvantQuitter::ToutesAcceptent()) << c.reponses.size();
        EXPECT_EQ(c.poses, poses);
    }
}

TEST_F(AvantQuitterTest, AWindowGoneOrRetiredIsNotAsked)
{
    auto a = std::make_unique<QObject>();
    auto b = std::make_unique<QObject>();
    auto c = std::make_unique<QObject>();
    AvantQuitter::Inscrit(a.get(), question(1, false));
    AvantQuitter::Inscrit(b.get(), question(2, false));
    AvantQuitter::Inscrit(c.get(), question(3, true));
    a.reset();
    AvantQuitter::Retire(b.get());
    EXPECT_TRUE(AvantQuitter::ToutesAcceptent());
    EXPECT_EQ(std::vector<int>{3}, poses);
    // Retired, its window still alive: no later question comes back from it.
    b.reset();
    poses.clear();
    EXPECT_TRUE(AvantQuitter::ToutesAcceptent());
    EXPECT_EQ(std::vector<int>{3}, poses);
}

TEST_F(AvantQuitterTest, RegisteringAgainReplacesTheQuestionInItsPlace)
{
    QObject a, b;
    AvantQuitter::Inscrit(&a, question(1, true));
    AvantQuitter::Inscrit(&b, question(2, true));
    AvantQuitter::Inscrit(&a, question(3, true));
    EXPECT_TRUE(AvantQuitter::ToutesAcceptent());
    EXPECT_EQ((std::vector<int>{3, 2}), poses);
}

TEST_F(AvantQuitterTest, AQuestionThatClosesAnotherWindowSkipsItsQuestion)
{
    // An answer may close other windows: a window gone meanwhile is not asked.
    auto a = std::make_unique<QObject>();
    auto b = std::make_unique<QObject>();
    QObject c;
    AvantQuitter::Inscrit(a.get(), [&] {
        poses.push_back(1);
        b.reset();
        a.reset();
        return true;
    });
    AvantQuitter::Inscrit(b.get(), question(2, false));
    AvantQuitter::Inscrit(&c, question(3, true));
    EXPECT_TRUE(AvantQuitter::ToutesAcceptent());
    EXPECT_EQ((std::vector<int>{1, 3}), poses);
}

} // namespace
