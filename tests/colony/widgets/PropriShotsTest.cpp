// Pictures of the properties form and the copying form for a person to look at: only when
// MELVADO_SHOTS names a folder and the tests run on a real display. A beekeeper's round: a
// model, frames and particularities set on R1, its frames extended to R2 and R3, then its
// treatment visit copied to five hives.
#include "../FakeVisitHotes.h"
#include "PhotosEcran.h"
#include "TestBoxes.h"
#include "VisitFixtures.h"
#include "kwRichEdit.h"
#include "uApiBox.h"
#include "uExtend.h"
#include "uPropri.h"
#include "uRichInfo.h"

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(PropriShots, PropertiesAndCopyOnScreen)
{
    const QString dir = DossierPhotosEcran();
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures only on a real display with MELVADO_SHOTS";
    FixToday(15, 6, 2024);
    TOBox box;
    box.Nom = QStringLiteral("Le Pré");
    FakeEspaceVisite espace;
    espace.rucherPartenaire = &box;
    FakeFormesVisite formes;
    TFigure *r1 = RucheEquipee(box, QStringLiteral("R1"));
    for (int i = 2; i <= 7; ++i)
        RucheEquipee(box, QStringLiteral("R%1").arg(i));
    TVisite v;
    v.Clear(true);
    v.VisData.dw[0] = PackedOf(10, 6, 2024);
    v.VisData.db[25] = 3;
    v.SetRem(QStringLiteral("Traitement acide oxalique par dégouttement"));
    r1->Visits.PlaceEnOrdre(v);
    box.DatesVisit.PlaceEnOrdre(PackedOf(10, 6, 2024));

    const auto ecran = [&](QWidget &w, const QString &nom) {
        w.move(0, 0);
        ASSERT_TRUE(PhotoEcran(w, dir, nom, true));
    };

    TPropriForm p(espace, formes);
    p.Ouvre(box, *r1);
    p.show();
    p.cboxSorte->setCurrentIndex(27); // Zander: no picture, the text stays
    Q_EMIT p.cboxSorte->activated(27);
    TestBoxes::Answer(mrOui);
    p.cboxHausses->setCurrentIndex(2);
    Q_EMIT p.cboxHausses->activated(2);
    p.cboxCadres->setCurrentIndex(11);
    p.clbParticularites->item(3)->setCheckState(Qt::Checked);
    p.clbParticularites->item(5)->setCheckState(Qt::Checked);
    QTest::mouseClick(p.bValider, Qt::LeftButton);
    formes.reponseChoix = QStringLiteral("R2,R3");
    QTest::mouseClick(p.bExtCadres, Qt::LeftButton);
    ecran(p, QStringLiteral("proprietes"));
    EXPECT_EQ(27, r1->PropRuche[ppModele]);
    EXPECT_EQ(0x02, r1->PropRuche[ppHausses]);
    EXPECT_EQ(11, box.Ruches.GetByName(QStringLiteral("R3"))->PropRuche[ppCadresCorps]);
    p.reject();

    TExtendForm e(espace, formes);
    e.Ouvre(meChoix, box, *r1);
    e.show();
    e.cboxDates->setCurrentIndex(0);
    QTest::keyClicks(e.edCibles, QStringLiteral("r2,r3,r4,r5,r6"));
    ecran(e, QStringLiteral("extension"));
    QTest::mouseClick(e.bValid, Qt::LeftButton);
    for (int i = 2; i <= 6; ++i)
        EXPECT_EQ(1, box.Ruches.GetByName(QStringLiteral("R%1").arg(i))->Visits.Count()) << i;
    EXPECT_EQ(0, box.Ruches.GetByName(QStringLiteral("R7"))->Visits.Count());
}

} // namespace
