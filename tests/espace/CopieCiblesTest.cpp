// Where a copy between hives finds each target: the apiary the targets were ticked in, then the
// source's own, then the season's apiary holding the name.
#include "../colony/FakeVisitHotes.h"
#include "uApiBox.h"
#include "uCopieCibles.h"
#include "uVisitHotes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The season's apiaries: the open ones, and Gamma, closed, opened on request; the lookup by
// name answers the first open box holding it.
struct RuchersSaison {
    TOBox alpha, beta, gamma;
    std::vector<TOBox *> ouverts{&beta, &alpha};
    QStringList ouvertures;
    RuchersSaison()
    {
        const auto remplit = [](TOBox &b, const char *nom, QStringList ruches) {
            b.Nom = QLatin1String(nom);
            for (const QString &r : ruches)
                RucheDeTest(b, r);
        };
        remplit(alpha, "Alpha", {QStringLiteral("R1"), QStringLiteral("R2")});
        remplit(beta, "Beta", {QStringLiteral("R2"), QStringLiteral("R5")});
        remplit(gamma, "Gamma", {QStringLiteral("R2")});
    }
};

class HoteRuchers final : public TEspaceVisite {
public:
    explicit HoteRuchers(RuchersSaison &r) : m_r(r) {}
    TOBox *RucherDeLaRuche(const QString &nom, bool) override
    {
        for (TOBox *b : m_r.ouverts)
            if (b->Ruches.GetByName(nom))
                return b;
        return nullptr;
    }
    TOBox *RucherCible(TOBox &source, const QString &rucherChoisi, const QString &nom) override
    {
        return RucherDeLaCible(*this, source, rucherChoisi, nom);
    }
    QString NomRucherDeRuche(const QString &) override { return QString(); }
    TOBox *OuvreRucher(const QString &rucher) override
    {
        m_r.ouvertures << rucher;
        for (TOBox *b : {&m_r.alpha, &m_r.beta, &m_r.gamma})
            if (b->Nom == rucher)
                return b;
        return nullptr;
    }
    void Status(const QString &) override {}
    void Differe(std::uint32_t) override {}
    void ActPanel() override {}
    void RedessineRuche(TFigure &) override {}

private:
    RuchersSaison &m_r;
};

TEST(RucherDeLaCible, TheApiaryTickedInFirstThenTheSourcesThenTheSeasonsHolder)
{
    struct Cas {
        const char *choisi;
        const char *nom;
        const char *attendu; // nullptr: none
        const char *ouvert;  // the apiary asked for by name, "" none
    } cas[] = {
        {"Beta", "R2", "Beta", "Beta"},
        {"Gamma", "R2", "Gamma", "Gamma"},
        {"alpha", "R2", "Alpha", ""},  // the source's own, whatever the case
        {"", "R2", "Alpha", ""},       // typed: the source's own before the first open tab
        {"Beta", "R1", "Alpha", "Beta"}, // not in the apiary ticked in: the source's
        {"", "R5", "Beta", ""},
        {"", "R9", nullptr, ""},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(std::string(c.choisi) + " " + c.nom);
        RuchersSaison r;
        HoteRuchers hote(r);
        TOBox *b = RucherDeLaCible(hote, r.alpha, QLatin1String(c.choisi), QLatin1String(c.nom));
        if (c.attendu) {
            ASSERT_NE(nullptr, b);
            EXPECT_EQ(QLatin1String(c.attendu), b->Nom);
        } else
            EXPECT_EQ(nullptr, b);
        EXPECT_EQ(*c.ouvert ? QStringList{QLatin1String(c.ouvert)} : QStringList(), r.ouvertures);
    }
}

} // namespace
