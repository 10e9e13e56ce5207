// The search in visits and the hive search across the operation, over 50 apiaries of 100 hives
// with 30 visits each (remarks, a rearing token, frame transfers).
// ./build/bench/bench_recherche   (time per search over the 50 apiaries)
#include "uApiBox.h"
#include "uRechercheVisites.h"
#include "uRucherOutils.h"
#include "uRucherParcours.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRuchers = 50;
constexpr int kRuches = 100;
constexpr int kVisites = 30;

// Builds one apiary in memory: 100 hives of 30 visits, ordered by the box itself, with remarks
// laid out so that the searches have few and predictable hits.
std::unique_ptr<TOBox> Rucher(int r)
{
    auto box = std::make_unique<TOBox>();
    box->Nom = QStringLiteral("Rucher %1").arg(r);
    for (int i = 0; i < kRuches; ++i) {
        TFigure *f = box->NouvelleFigure();
        // The letter comes from the apiary and the number rises by 100 each time the alphabet runs
        // out: apiary 0 gives A1 to A100, apiary 26 A101 to A200, apiary 49 X101 to X200. No name
        // occurs twice, so the search by name can expect exactly one hive.
        f->NomR = QStringLiteral("%1%2").arg(QChar(u'A' + r % 26)).arg(r / 26 * 100 + i + 1);
        f->cTyp = 'R';
        for (int k = 0; k < kVisites; ++k) {
            TVisData v;
            // Day in the low five bits, month in the next four, 25 above them. Nine visits a
            // month, three days apart: k = 0 is 1 March, k = 29 is 7 June. The dates must rise
            // with k, since the visits are appended without sorting.
            v.dw[0] = static_cast<std::uint16_t>((25 << 9) + ((k / 9 + 3) << 5) + k % 9 * 3 + 1);
            QString t = QStringLiteral("N:1²");
            if (k % 10 == 3)
                t += QStringLiteral("E:0 %1 12000 12345 20 15 X vendue à Luc£rucher Haut£gardée²").arg(k);
            // The transfers fall on k = 2, 9, 16 and 23, the rearing token on 3, 13 and 23, so
            // visit 23 carries both.
            if (k % 7 == 2)
                t += QStringLiteral("B:R2²C:R3,R4²A:R5²M:R6²");
            t += QStringLiteral("~Colonie calme, belle ponte sur 6 cadres, visite n° %1").arg(k);
            // One visit an apiary holds this word, 50 in the whole operation.
            if (k == kVisites - 1 && i == kRuches - 1)
                t += QStringLiteral(", essaimage probable");
            v.SetTexte(t);
            f->Visits.Items.push_back(v);
        }
        box->Ruches.PlaceEnOrdre(f);
    }
    return box;
}

struct Exploitation {
    std::vector<std::unique_ptr<TOBox>> ruchers;
    // Runs parallel to ruchers: entry r is the module string of apiary r, prepared here so that
    // its cost stays out of the search times.
    std::vector<QString> listes;
    Exploitation()
    {
        for (int r = 0; r < kRuchers; ++r) {
            ruchers.push_back(Rucher(r));
            listes.push_back(ruchers.back()->ModulesStr());
        }
    }
};

const Exploitation &Donnees()
{
    // Built at the first call and then shared; callers fetch it before their timed loop.
    static const Exploitation e;
    return e;
}

void Chercher(benchmark::State &state)
{
    const Exploitation &e = Donnees();
    TOptionsRecherche o;
    o.MotsEntiers = state.range(0) == 1;
    const std::uint8_t sorte = std::uint8_t(state.range(1));
    const QString mots = sorte == rvSouche ? QStringLiteral("12345") : QStringLiteral("essaimage orphelin");
    int lignes = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter reports the lines of one search and not a running
        // total.
        lignes = 0;
        for (std::size_t r = 0; r < e.ruchers.size(); ++r)
            lignes += int(ChercheVisites(*e.ruchers[r], e.listes[r], sorte, mots, o).Lignes.size());
        benchmark::DoNotOptimize(lignes);
    }
    state.counters["lignes"] = lignes;
    state.counters["visites"] = double(kRuchers * kRuches * kVisites);
}
BENCHMARK(Chercher)
    ->ArgsProduct({{0, 1}, {rvRemarques, rvCRVendues, rvSouche, rvCadresExportes}})
    ->Unit(benchmark::kMillisecond);

// The hive search by name: every apiary file of the season read until the hive is found (the
// last hive of the last apiary).
void ChercherRucheExploitation(benchmark::State &state)
{
    QTemporaryDir dir;
    DossierDonnees = dir.path() + QLatin1Char('/');
    const Exploitation &e = Donnees();
    for (const auto &box : e.ruchers) {
        const QString d = CheminRucher(box->Nom);
        QDir().mkpath(d);
        QByteArray ms;
        box->Pack(ms);
        // The file is closed at the end of each turn of this loop, so its bytes are written out
        // before the timed search reads them.
        QFile f(d + QStringLiteral("Actuel"));
        f.open(QIODevice::WriteOnly);
        f.write(ms);
    }
    const QString cible = e.ruchers.back()->Ruches.Items.front()->NomR;
    for (auto _ : state) {
        TResDoublons res;
        ControleDoublons(4, cible, QString(), res);
        // A search that misses is reported as an error instead of passing for a fast one.
        if (res.count != 1)
            state.SkipWithError("hive not found");
        benchmark::DoNotOptimize(res);
    }
}
BENCHMARK(ChercherRucheExploitation)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
