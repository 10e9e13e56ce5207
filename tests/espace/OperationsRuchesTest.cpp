// The hive operations without a window: the routines are handed the box and the hive they act
// on, ask through the scripted boxes and dialogs, and write in a temporary data folder.
#include "DossierDonneesTemp.h"
#include "TestBoxes.h"
#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uDicoVisite.h"
#include "uEspaceTravail.h"
#include "uOperationsRuches.h"
#include "uRichInfo.h"

#include <QtCore/QDate>
#include <gtest/gtest.h>

namespace {

TFigure &Ruche(TOBox &box, const QString &nom)
{
    TFigure *f = box.NouvelleFigure();
    f->NomR = nom;
    f->cTyp = 'R';
    box.Ruches.PlaceEnOrdre(f);
    return *f;
}

TEST(IntegreDansVisite, TheMoveJoinsTheVisitOfTheWorkingDateOnlyInASeasonApiaryThatAgrees)
{
    struct Cas {
        const char *nom;
        std::uint8_t sorte;
        int reponse; // -1: no question
        bool visiteAvant;
        std::uint8_t Ou, idx;
        const char *statut;
        int mouv; // -1: no visit afterwards
    };
    const Cas cas[] = {
        {"truck, new visit", rrSaison, mrOui, false, 1, 4, "Visite créée", 4},
        {"cellar, visit kept", rrSaison, mrOui, true, 2, 6, "Visite modifiée", 7},
        {"refused", rrSaison, mrNon, false, 1, 4, "", -1},
        {"earlier season", rrAnnee, -1, false, 1, 4, "", -1},
        {"workshop", rrAtelier, -1, false, 2, 6, "", -1},
    };
    DateCourante = DateToPacked(QDate(2026, 6, 15));
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        TestBoxes::Install();
        TOBox box;
        box.rrSorte = c.sorte;
        TFigure &f = Ruche(box, QStringLiteral("R1"));
        if (c.visiteAvant) {
            TVisite v;
            v.Clear(true);
            v.VisData.dw[dwDate] = DateCourante;
            v.Rem = QStringLiteral("calme");
            f.Visits.vSet(DateCourante, v);
        }
        if (c.reponse >= 0)
            TestBoxes::Answer(std::uint8_t(c.reponse));
        EXPECT_EQ(QString::fromUtf8(c.statut), IntegreDansVisite(box, f, c.Ou, c.idx));
        EXPECT_EQ(c.reponse >= 0 ? 1u : 0u, TestBoxes::Shown().size());
        TVisite v;
        const bool visite = f.Visits.vGet(DateCourante, v) != AucunIndex;
        EXPECT_EQ(c.mouv >= 0 || c.visiteAvant, visite);
        EXPECT_EQ(c.mouv >= 0, box.Modified);
        if (c.mouv >= 0) {
            EXPECT_EQ(c.mouv, v.VisData.db[dbMouv]);
        }
        if (c.visiteAvant) {
            EXPECT_EQ(QStringLiteral("calme"), v.Rem);
        }
    }
}

} // namespace
