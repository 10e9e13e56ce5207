// The inspection form at the speed a beekeeper needs: opening it on a hive of 200 visits (new
// visit and modification of the newest), and switching between its nine pages with a full
// summary shown. Offscreen. ./build/bench/bench_visitform   (time is per call)
#include "BenchFenetres.h"
#include "TestCourant.h"
#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uVisit.h"
#include "BenchVisitHotes.h"

#include <QtCore/QDate>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabWidget>
#include <benchmark/benchmark.h>

namespace {


// An apiary of one hive with 200 visits, each with several observations, a remark and a plan.
struct Rucher {
    TOBox box;
    TFigure *f = nullptr;
    std::uint16_t derniere = 0;
    Rucher()
    {
        box.Nom = QStringLiteral("Bois");
        f = box.NouvelleFigure();
        f->NomR = QStringLiteral("R1");
        f->cTyp = 'R';
        f->PropRuche[ppCorps] = 2;
        f->PropRuche[ppHausses] = 1;
        box.Ruches.PlaceEnOrdre(f);
        QDate d(2024, 1, 1);
        for (int i = 0; i < 200; ++i, d = d.addDays(1)) {
            TVisite v;
            v.Clear(true);
            derniere = DateToPacked(d);
            v.VisData.dw[0] = derniere;
            v.VisData.db[25] = 3;
            v.VisData.db[26] = 1;
            v.VisData.db[16] = 0;
            v.VisData.dw[6] = 30;
            v.SetToken(u'P', QStringLiteral("|ccmmnn  |+cccm"));
            v.SetRem(QStringLiteral("Visite numéro ") + QString::number(i) + QStringLiteral(", colonie calme, reine vue"));
            f->Visits.PlaceEnOrdre(v);
        }
        TCourantPourTests::Rucher(&box);
        TCourantPourTests::Ruche(f);
    }
};

// One opening of the form in mode (on the newest visit for 'm'), shown.
void ouvre(benchmark::State &state, char mode)
{
    Rucher r;
    Espace e;
    Formes fo;
    TVisitForm form(e, fo);
    for (auto _ : state) {
        form.Go(mode, mode == 'm' ? r.derniere : 0, RucherCourant, RucheCourante, true);
        QCoreApplication::processEvents();
    }
}
void BM_OuvreNouvelleVisite(benchmark::State &state) { ouvre(state, 'e'); }
void BM_OuvreModification(benchmark::State &state) { ouvre(state, 'm'); }
void BM_OuvreHistorique(benchmark::State &state) { ouvre(state, 'h'); }
BENCHMARK(BM_OuvreNouvelleVisite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OuvreModification)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OuvreHistorique)->Unit(benchmark::kMillisecond);

// The enlarged window on a 1920 x 1080 screen: scaled fonts, plans and window at each opening.
void BM_OuvreAgrandie(benchmark::State &state)
{
    Rucher r;
    Espace e;
    Formes fo;
    RucheCourante->PropRuche[ppCadresCorps] = 10;
    Reglages.ScaledVisit = true;
    TVisitForm::SetTailleEcran(QSize(1920, 1080));
    TVisitForm form(e, fo);
    for (auto _ : state) {
        form.Go('e', 0, RucherCourant, RucheCourante, true);
        QCoreApplication::processEvents();
    }
    Reglages.ScaledVisit = false;
    TVisitForm::SetTailleEcran(QSize());
}
BENCHMARK(BM_OuvreAgrandie)->Unit(benchmark::kMillisecond);

// One page switch: the page shown and painted.
void BM_ChangePage(benchmark::State &state)
{
    Rucher r;
    Espace e;
    Formes fo;
    TVisitForm form(e, fo);
    form.Go('m', r.derniere, RucherCourant, RucheCourante, true);
    QCoreApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        do
            i = (i + 1) % 9;
        while (!form._Classeur->isTabVisible(i));
        form._Classeur->setCurrentIndex(i);
        form.repaint();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ChangePage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return LanceBancFenetres(argc, argv); }
