// The copy between hives from the main window: two open apiaries holding hives of one name,
// the targets ticked in the chooser's list of one of them.
#include "../colony/FakeVisitHotes.h"
#include "TestEdition.h"
#include "MainFixture.h"
#include "VisitFixtures.h"

#include "uExtend.h"
#include "uVisit.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>

namespace {

// Opens two apiaries that each hold a hive R2, copies a visit, the queen field and the hive colour
// out of Alpha's R1 through the copy form, then checks which R2 was written. The chooser is a
// fake, so a case only names the hive and the apiary it is ticked in. Each case opens its own pair
// of tabs and frees them at its end.
struct CopieCibles : MainFixture {};

TEST_F(CopieCibles, TheHiveTickedInAnApiarysListReceivesTheCopyAndItsNamesakeNothing)
{
    // The source is always Alpha's R1: the first case copies inside Alpha, the second crosses from
    // Alpha to Beta.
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
        // Both start unmodified, so a Modified() seen at the end comes from the copy.
        Ecrite(beta);
        Ecrite(alpha);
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
        // The hive name is R2 in both cases; only this apiary name tells the two apart. It must be
        // set before the click on bPlus, which asks the chooser.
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
        EXPECT_TRUE(recoit.Modified());
        EXPECT_EQ(0, homonyme.Visits.Count());
        EXPECT_NE(7, homonyme.Reine[3]);
        EXPECT_NE(0x00FF00u, homonyme.ColRuche);
        EXPECT_FALSE(rien.Modified());
        EXPECT_EQ(2, Fenetre().NbOnglets());
        extension.reject();
        // Without this the next case would not start from two fresh tabs, and its count of 2 would
        // no longer hold.
        Espace().LibereTout();
    }
}

} // namespace
