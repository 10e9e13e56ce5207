// Packing and unpacking a full apiary: 255 hives of 200 visits each, with tokens and remarks.
// ./build/bench/bench_apiary   (bytes_per_second is the figure; time is per apiary;
// x_memcpy is the time of the step over that of copying the same bytes with memcpy)
// The undo ring of the same apiary after 255 steps: ring_MB is what it holds.
#include "uApiBox.h"
#include "uApiFichier.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstring>
#include <vector>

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

// Seconds one memcpy of n bytes takes, into a buffer already touched.
double SecondesMemcpy(qsizetype n)
{
    std::vector<char> a(std::size_t(n), 'a'), b(std::size_t(n), 'b');
    constexpr int tours = 50;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < tours; ++i) {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / tours;
}

void Rapport(benchmark::State &state, qsizetype octets, double secondes)
{
    state.SetBytesProcessed(std::int64_t(state.iterations()) * octets);
    state.counters["octets"] = double(octets);
    state.counters["x_memcpy"] = secondes / double(state.iterations()) / SecondesMemcpy(octets);
}

void Pack(benchmark::State &state)
{
    auto box = Plein();
    QByteArray ms;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        box->Pack(ms);
        benchmark::DoNotOptimize(ms.data());
    }
    Rapport(state, ms.size(), std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
}
BENCHMARK(Pack)->Unit(benchmark::kMillisecond);

void UnPack(benchmark::State &state)
{
    auto box = Plein();
    QByteArray ms;
    box->Pack(ms);
    TOBox dest;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (dest.UnPack(ms) != TLecture::Reussie)
            state.SkipWithError("lecture");
        benchmark::DoNotOptimize(dest.Ruches.Count());
    }
    Rapport(state, ms.size(), std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
}
BENCHMARK(UnPack)->Unit(benchmark::kMillisecond);

// 255 steps: each changes one hive (arg 0: a visit added) or every hive (arg 1: all recoloured).
void Anneau(benchmark::State &state)
{
    const bool toutes = state.range(0) == 1;
    std::size_t octets = 0;
    std::clock_t pas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto box = Plein();
        state.ResumeTiming();
        const std::clock_t c0 = std::clock();
        for (int i = 0; i < 255; ++i) {
            box->Annulable();
            if (toutes) {
                for (TFigure *f : box->Ruches.Items)
                    f->ColRuche = std::uint32_t(i);
            } else {
                TVisData v;
                v.dw[0] = static_cast<std::uint16_t>((26 << 9) + (1 << 5) + 1);
                v.SetTexte(QStringLiteral("~pas %1").arg(i));
                box->Ruches.Items[std::size_t(i)]->Visits.Items.push_back(v);
            }
        }
        pas += std::clock() - c0;
        octets = box->Anneau().Octets();
        state.PauseTiming();
        box.reset();
        state.ResumeTiming();
    }
    state.counters["ring_MB"] = double(octets) / 1e6;
    // Processor time of one step (its snapshot and its edit).
    state.counters["ms_par_pas"] = 1000.0 * double(pas) / CLOCKS_PER_SEC / (255.0 * double(state.iterations()));
}
BENCHMARK(Anneau)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
