// The weight chart (BM_DessinCentRuches/0) and the varroa chart (/1) of an apiary of 100 hives of
// 30 visits each (weighings with supers and feeding markers, varroa counts with treatments) drawn
// on the 750 x 420 picture; the hive under the pointer; the
// synthesis block of a hive of 200 visits. ./build/bench/bench_graph   (time is one drawing,
// one pointer reading, one block)
#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uDicoVisite.h"
#include "uGraphModele.h"
#include "uGraphPeint.h"
#include "uInfoColorModele.h"

#include <QtCore/QDate>
#include <QtGui/QGuiApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::vector<std::unique_ptr<TFigure>> Ruches(int n, int pesees)
{
    std::vector<std::unique_ptr<TFigure>> out;
    const int an = CurrentYear();
    for (int i = 0; i < n; ++i) {
        auto f = std::make_unique<TFigure>();
        f->NomR = QStringLiteral("%1%2").arg(QChar(u'A' + i / 50)).arg(i % 50 + 1);
        f->ColRuche = 0x102030u * std::uint32_t(i + 1);
        QDate d(an, 3, 1);
        for (int k = 0; k < pesees; ++k, d = d.addDays(7)) {
            TVisData v;
            v.dw[dwDate] = DateToPacked(d);
            v.dw[dwPoids] = std::uint16_t(20 + (k + i) % 30);
            if (k % 6 == 2)
                v.db[dbHausse] = std::uint8_t(k % 12 == 2 ? 0 : 3);
            if (k % 9 == 4)
                v.db[dbNourSuc] = 1;
            // A varroa count over 3 days, a treatment now and then.
            v.db[dbJourVar] = 0x83;
            v.dw[dwVarroas] = std::uint16_t(3 + (k * 7 + i) % 40);
            if (k % 10 == 5) {
                v.db[dbMaladie] = 5;
                v.db[dbMedic] = std::uint8_t(k % 20 == 5 ? 4 : 1);
            }
            f->Visits.Items.push_back(v);
        }
        out.push_back(std::move(f));
    }
    return out;
}

void BM_DessinCentRuches(benchmark::State &state)
{
    const auto ruches = Ruches(100, 30);
    QImage vue, index;
    TGrapheModele m;
    m.an = CurrentYY();
    m.q = std::uint8_t(state.range(0));
    for (auto _ : state) {
        m.Vide();
        PeintGrille(vue, index, TGrilleGraphe{});
        for (int n = 1; n <= 100; ++n) {
            m.AjouteRuche(*ruches[std::size_t(n - 1)], n);
            m.AjouteNom(ruches[std::size_t(n - 1)]->NomR);
        }
        PeintCourbes(vue, index, m, true);
        benchmark::DoNotOptimize(vue.constBits());
    }
}
BENCHMARK(BM_DessinCentRuches)->Arg(grPoids)->Arg(grVarroas)->Unit(benchmark::kMillisecond);

void BM_RucheSousPointeur(benchmark::State &state)
{
    const auto ruches = Ruches(100, 30);
    QImage vue, index;
    TGrapheModele m;
    m.an = CurrentYY();
    PeintGrille(vue, index, TGrilleGraphe{});
    for (int n = 1; n <= 100; ++n)
        m.AjouteRuche(*ruches[std::size_t(n - 1)], n);
    PeintCourbes(vue, index, m, true);
    const TPointGraphe p = m.courbes[40].points[10];
    int trouves = 0;
    for (auto _ : state) {
        const TSousPointeur s = SousPointeur(index, p.x + 1, p.y);
        const TMarqueur *mq = m.MarqueurEn(s.x);
        trouves += s.genre + (mq != nullptr);
        benchmark::DoNotOptimize(trouves);
    }
}
BENCHMARK(BM_RucheSousPointeur)->Unit(benchmark::kMicrosecond);

void BM_SyntheseDeuxCentsVisites(benchmark::State &state)
{
    auto ruches = Ruches(1, 200);
    TFigure &f = *ruches[0];
    // Every visit saw the queen and no eggs but the oldest: the whole list is read.
    for (TVisData &v : f.Visits.Items) {
        v.dw[dwDate] = DateToPacked(QDate(CurrentYear() - 1, 1, 1).addDays(&v - f.Visits.Items.data()));
        v.dw[dwRnBox] = 2;
        v.db[dbCouvBox] = 0;
        v.db[dbJourVar] = 0x87;
        v.dw[dwVarroas] = 12;
    }
    f.Visits.Items.front().db[dbCouvBox] = 1;
    TSynthese s;
    for (auto _ : state) {
        for (std::uint8_t q : {syEtat, syReine})
            s.Go(q, QStringLiteral("Melvado"), QStringLiteral("Rucher"), f, false, {}, {});
        benchmark::DoNotOptimize(s.lignes.size());
    }
}
BENCHMARK(BM_SyntheseDeuxCentsVisites)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
