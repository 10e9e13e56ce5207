// The copy between hives from the main window: two open apiaries holding hives of one name,
// the targets ticked in the chooser's list of one of them.
#include "../colony/FakeVisitHotes.h"
#include "MainFixture.h"
#include "VisitFixtures.h"

#include "uCopieCibles.h"
#include "uExtend.h"
#include "uVisit.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>

namespace {

struct CopieCibles : MainFixture {};

TEST_F(CopieCibles, TheHiveTickedInAnApiarysListReceivesTheCopyAndItsNamesakeNothing)
{
    struct Cas {
        const char *choisi;
        const char *recoit;
        const char *rien;
    } cas[] = {{"Alpha", "Alpha", "Beta"}, {"Beta", "Beta", "Alpha"}};
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.choisi);
        // Beta's tab comes first: the first open tab holding R2 is never the answer by itself.
        TOBox &beta = OuvreAvecRuches(QStringLiteral("Beta"), {QStringLiteral("R2")});
        TOBox &alpha = OuvreAvecRuches(QStringLiteral("Alpha"), {QStringLiteral("R1"), QStringLiteral("R2")});
        beta.Modified = alpha.Modified = false;
        TFigure &r1 = *alpha.Ruches.GetByName(QStringLiteral("R1"));
        const std::uint16_t jour = PackedOf(10, 6, 2026);
        TVisite v;
        v.Clear(true);
        v.VisData.dw[0] = jour;
        v.SetRem(QStringLiteral("visite de R1"));
        r1.Visits.PlaceEnOrdre(v);
        r1.Reine[3] = 7;
        r1.ColRuche = 0x00FF00;

        FakeFormesVisite formes;
        TExtendForm extension(Fenetre().VisitForm().Espace(), formes);
        extension.Ouvre(meChoix, alpha, r1);
        extension.show();
        extension.cbReine->setChecked(true);
        extension.cbRuche->setChecked(true);
        extension.cboxDates->setCurrentIndex(0);
        formes.reponseChoix = QStringLiteral("R2");
        formes.rucherChoix = QLatin1String(c.choisi);
        QTest::mouseClick(extension.bPlus, Qt::LeftButton);
        ASSERT_TRUE(extension.bValid->isEnabled());
        QTest::mouseClick(extension.bValid, Qt::LeftButton);

        TOBox &recoit = QLatin1String(c.recoit) == QLatin1String("Alpha") ? alpha : beta;
        TOBox &rien = &recoit == &alpha ? beta : alpha;
        const TFigure &cible = *recoit.Ruches.GetByName(QStringLiteral("R2"));
        const TFigure &homonyme = *rien.Ruches.GetByName(QStringLiteral("R2"));
        TVisite copiee;
        copiee.Clear(true);
        ASSERT_NE(AucunIndex, cible.Visits.vGet(jour, copiee));
        EXPECT_EQ(QStringLiteral("visite de R1"), copiee.GetRem());
        EXPECT_EQ(7, cible.Reine[3]);
        EXPECT_EQ(0x00FF00u, cible.ColRuche);
        EXPECT_TRUE(recoit.Modified);
        EXPECT_EQ(0, homonyme.Visits.Count());
        EXPECT_NE(7, homonyme.Reine[3]);
        EXPECT_NE(0x00FF00u, homonyme.ColRuche);
        EXPECT_FALSE(rien.Modified);
        EXPECT_EQ(2, Fenetre().NbOnglets());
        extension.reject();
        Espace().LibereTout();
    }
}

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
    void MarqueModifie(TOBox &) override {}
    void Instantane(TOBox &) override {}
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
