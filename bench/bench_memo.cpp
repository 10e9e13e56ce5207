// The rearing calendar of an apiary of 100 hives with a season of visits (40 visit dates, one hive
// in four rearing every tenth date), and one weighing of 200 hives stored into their visits
// (undo snapshot included).
// ./build/bench/bench_memo   (time is one calendar, one weighing)
#include "BenchVisitHotes.h"
#include "uActSimpleModele.h"
#include "uApiBox.h"
#include "uClock.h"
#include "uDatesOutils.h"
#include "uDicoVisite.h"
#include "uMemoModele.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <benchmark/benchmark.h>

namespace {

void aujourdhui() { Clock::SetNowProvider([] { return QDateTime(QDate(2025, 9, 1), QTime(12, 0)); }); }

void remplit(TOBox &box, int n, int dates)
{
    box.Nom = QStringLiteral("Bois");
    for (int i = 0; i < n; ++i) {
        TFigure *f = box.NouvelleFigure();
        f->NomR = QStringLiteral("R%1").arg(i + 1);
        f->cTyp = 'R';
        box.Ruches.PlaceEnOrdre(f);
        QDate d(2025, 3, 1);
        for (int k = 0; k < dates; ++k, d = d.addDays(4)) {
            TVisite v;
            v.Clear(true);
            v.VisData.dw[dwDate] = DateToPacked(d);
            v.VisData.db[dbPopu] = 3;
            if (i % 4 == 0 && k % 10 == 0)
                v.SetToken(tkElevage, QStringLiteral("0 %1 %2 _ 20 15 X 1").arg(k / 10 + 1).arg(DateToPacked(d)));
            f->Visits.vSet(DateToPacked(d), v);
        }
    }
}

void BM_CalendrierRucher(benchmark::State &state)
{
    aujourdhui();
    TOBox box;
    remplit(box, 100, 40);
    std::uint16_t n = 0;
    for (auto _ : state) {
        const TCalendrier c = CalendElev(box, nullptr, 2, QStringLiteral("Calendrier"));
        n = c.n;
        benchmark::DoNotOptimize(c.texte.size());
    }
    state.counters["elevages"] = n;
}
BENCHMARK(BM_CalendrierRucher)->Unit(benchmark::kMillisecond);

void BM_Pesee200(benchmark::State &state)
{
    aujourdhui();
    TOBox box;
    remplit(box, 200, 40);
    Espace espace;
    TParamsAction p;
    p.quoi = asPoids;
    p.date = DateToPacked(QDate(2025, 8, 30));
    std::vector<TLigneAction> lignes;
    for (const TFigure *f : box.Ruches.Items)
        lignes.push_back({f->NomR, QStringLiteral("42,5"), 0});
    for (auto _ : state) {
        const TBilanAction b = AppliqueAction(box, p, lignes, espace, THotesAction{});
        benchmark::DoNotOptimize(b.affectees.size());
    }
}
BENCHMARK(BM_Pesee200)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
