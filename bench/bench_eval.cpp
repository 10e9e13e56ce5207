// The evaluation's ranking of one apiary of 100 hives and the guide of one of its hives, each
// hive with 200 visits (remarks, behaviour, dead bees, frames and supers removed), so a rating
// click re-ranks at once. ./build/bench/bench_eval   (time is one ranking, one guide)
#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uDicoVisite.h"
#include "uEvalModele.h"
#include "uVisiStack.h"

#include <QtCore/QDate>
#include <benchmark/benchmark.h>

namespace {

void Remplit(TOBox &box)
{
    for (int i = 0; i < 100; ++i) {
        TFigure *f = box.NouvelleFigure();
        f->NomR = QStringLiteral("%1%2").arg(QChar(u'A' + i / 50)).arg(i % 50 + 1);
        f->cTyp = 'R';
        f->PropRuche[OctetEvaluation] = i % 7 == 0 ? NonEvalue : std::uint8_t((i % 5) + ((i * 3) % 5) * 8 + (i % 4) * 64);
        QDate d(2019, 3, 4);
        for (int k = 0; k < 200; ++k, d = d.addDays(11)) {
            TVisite v;
            v.Clear(true);
            v.VisData.dw[dwDate] = DateToPacked(d);
            v.VisData.db[dbComport] = std::uint8_t(k % 5);
            v.VisData.db[dbMortes] = std::uint8_t(k % 9 == 0 ? 3 : 255);
            v.VisData.db[dbPopu] = std::uint8_t(k % 6);
            if (k % 8 == 0) {
                v.VisData.db[dbCPenlev] = 2;
                v.SetToken(QChar(tkCPdest), QStringLiteral("~A1"));
                v.VisData.db[dbHausse] = 1;
                v.VisData.dw[dwRecMiel] = 0x050C;
            }
            v.Rem = QStringLiteral("Colonie calme, cadres propres²rien à signaler, visite %1").arg(k);
            QString t;
            v.JoinTexte(t);
            v.VisData.SetTexte(t);
            f->Visits.Items.push_back(v.VisData);
        }
        box.Ruches.PlaceEnOrdre(f);
    }
}

void ClassementRucher(benchmark::State &state)
{
    TOBox box;
    Remplit(box);
    for (auto _ : state)
        benchmark::DoNotOptimize(Classement(box, {3, 2, 1}));
}
BENCHMARK(ClassementRucher)->Unit(benchmark::kMillisecond);

void GuideRuche(benchmark::State &state)
{
    TOBox box;
    Remplit(box);
    const TFigure &f = *box.Ruches.Item(0);
    const auto crit = std::uint8_t(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(Guide(f, crit));
}
BENCHMARK(GuideRuche)->Arg(crProduction)->Arg(crDouceur)->Arg(crProprete)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
