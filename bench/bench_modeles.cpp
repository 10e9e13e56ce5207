// The reports of one colony or one text, whatever the size of the operation: a year of the varroa
// population model with its events and its picture, and the note colouriser of the HTML writer
// over the remarks of a season of 100 hives (1,000 remarks of dates, numbers, hives and notes).
// ./build/bench/bench_modeles   (time is one year and its picture, one page of remarks)
#include "uHtml.h"
#include "uVarModele.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <benchmark/benchmark.h>

namespace {

void BM_VarroaAnnee(benchmark::State &state)
{
    TVarJours ev{};
    ev[60] = veReprisePonte;
    ev[200] = veFlash95;
    ev[230] = veLent90;
    ev[300] = veArretPonte;
    QImage img;
    for (auto _ : state) {
        const TVarResultat r = VarSimule(ev, 2, 5);
        VarPeint(img, r, 2, true);
        benchmark::DoNotOptimize(r.bilan);
    }
}
BENCHMARK(BM_VarroaAnnee)->Unit(benchmark::kMillisecond);

void BM_ColoriseRemarques(benchmark::State &state)
{
    QStringList remarques;
    for (int i = 0; i < 1000; ++i)
        remarques << QStringLiteral("Le %1/5 R%2: 3 cadres de couvain, reine vue (marquée), {à suivre} \"calme\" 12,5 kg").arg(1 + i % 28).arg(i % 100);
    qint64 taille = 0;
    for (auto _ : state) {
        TslHtml w(QStringLiteral("Melvado"));
        for (const QString &r : remarques) {
            w.AdStr(r, 0, 0, QString());
            w.Nl(1);
        }
        taille = w.Longueur();
        benchmark::DoNotOptimize(taille);
    }
    state.counters["caracteres"] = double(taille);
}
BENCHMARK(BM_ColoriseRemarques)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
