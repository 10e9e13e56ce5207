// Packing and unpacking a full apiary: 255 hives of 200 visits each, with tokens and remarks.
// ./build/bench/bench_apiary   (bytes_per_second is the figure; time is per apiary)
#include "uApiBox.h"
#include "uApiFichier.h"

#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<TOBox> Plein()
{
    auto box = std::make_unique<TOBox>();
    box->Nom = QStringLiteral("Rucher du Pré");
    for (int i = 0; i < MaxRuchesParRucher; ++i) {
        TFigure *f = box->NouvelleFigure();
        f->NomR = QStringLiteral("%1%2").arg(QChar(u'A' + i / 100)).arg(i % 100 + 1);
        f->cTyp = 'R';
        f->Dessin = TFigure::Gabarit('R');
        f->OldNames = QStringLiteral("Z%1").arg(i);
        f->Hausses = QStringLiteral(" 12/05/2025+H9%1\r\n 1/7/2025-H9%1").arg(i);
        f->attribRn = QStringLiteral("douce`B25%1").arg(i);
        for (int k = 0; k < 200; ++k) {
            TVisData v;
            // ascending dates over two seasons
            const int j = k % 100;
            v.dw[0] = static_cast<std::uint16_t>(((24 + k / 100) << 9) + ((j / 9 + 1) << 5) + j % 9 * 3 + 1);
            v.dw[6] = 0x0501;
            v.db[0] = 3;
            v.db[16] = 1;
            v.SetTexte(QStringLiteral("N:1²A:~R1,~R2²P:vvcc+cc²~Colonie calme, belle ponte sur 6 cadres, visite n° %1").arg(k));
            f->Visits.Items.push_back(v);
        }
        box->Ruches.PlaceEnOrdre(f);
    }
    return box;
}

void Pack(benchmark::State &state)
{
    auto box = Plein();
    QByteArray ms;
    for (auto _ : state) {
        box->Pack(ms);
        benchmark::DoNotOptimize(ms.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * ms.size());
    state.counters["octets"] = double(ms.size());
}
BENCHMARK(Pack)->Unit(benchmark::kMillisecond);

void UnPack(benchmark::State &state)
{
    auto box = Plein();
    QByteArray ms;
    box->Pack(ms);
    TOBox dest;
    for (auto _ : state) {
        if (dest.UnPack(ms) != TLecture::Reussie)
            state.SkipWithError("lecture");
        benchmark::DoNotOptimize(dest.Ruches.Count());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * ms.size());
}
BENCHMARK(UnPack)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
