// The balances of 50 apiaries of 100 hives (BenchDonnees.h: each apiary its own, hives named
// R1..R100 in every one, a colony moved between two), each apiary with its current composition
// and an archive of the same season (a season of visits: weekly from March to October, harvests
// in May, June and August), built from the files: the harvest balance of the year, the balances
// of the operation, and the synthesis of ten seasons. Each build reads every composition once
// (the counter "lectures"); "ruchers" counts the apiaries with a harvest. A synthesis whose title
// of a season does not say "pour 50 ruchers sur 50" stops the run: the figure would time fewer
// apiaries than the data holds.   ./build/bench/bench_bilans
// With MELVADO_BENCH_DONNEES=<folder> the data folder is written there instead, and kept
// (MELVADO_BENCH_RUCHERS=<n>: n apiaries; MELVADO_BENCH_DERNIERE=<year>: the ten seasons end
// that year, the program's own year when it reads them).
#include "BenchDonnees.h"
#include "uApiBox.h"
#include "uApiFichier.h"
#include "uBilansModele.h"
#include "uDatesOutils.h"
#include "uLectureSaison.h"
#include "uReglages.h"
#include "uRucherOutils.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

struct Donnees {
    QTemporaryDir dir;
    int ruchers = qEnvironmentVariableIsSet("MELVADO_BENCH_RUCHERS") ? qEnvironmentVariableIntValue("MELVADO_BENCH_RUCHERS") : 50;
    Donnees()
    {
        const QString garde = qEnvironmentVariable("MELVADO_BENCH_DONNEES");
        DossierDonnees = (garde.isEmpty() ? dir.path() : garde) + u'/';
        const int derniere = qEnvironmentVariableIsSet("MELVADO_BENCH_DERNIERE") ? qEnvironmentVariableIntValue("MELVADO_BENCH_DERNIERE") : 2025;
        DateCourante = DateToPacked(QDate(derniere, 12, 15));
        DateSysRemplacee = true;
        Reglages.ExploitNam = QStringLiteral("Miellerie du Val");
        for (int an = derniere - 9; an <= derniere; ++an)
            SaisonBench(DossierDonnees, an, ruchers);
    }
};

Donnees &Jeu()
{
    static Donnees d;
    return d;
}

// saisons: the seasons of a synthesis, each of whose titles must count every apiary.
void Bilan(benchmark::State &state, int quoi, int saisons = 0)
{
    Jeu();
    TBilans b;
    b.Largeur = [](const QString &s) { return int(s.size()) * 7; };
    long lectures = 0;
    for (auto _ : state) {
        const long avant = LecturesSaison();
        b.Go(std::uint8_t(quoi), QString());
        lectures = LecturesSaison() - avant;
        benchmark::DoNotOptimize(b.Lignes.size());
    }
    state.counters["lectures"] = double(lectures);
    state.counters["lignes"] = double(b.Lignes.size());
    state.counters["ruchers"] = double(std::count_if(b.Lignes.cbegin(), b.Lignes.cend(), [](const QString &l) {
        return l.startsWith(QLatin1String("Rucher "));
    }));
    if (saisons > 0) {
        const int n = Jeu().ruchers;
        const QString tous = QStringLiteral(" pour %1 rucher%2 sur %1").arg(n).arg(n > 1 ? QStringLiteral("s") : QString());
        const int titres = b.swb ? int(b.swb->Text().count(tous)) : 0;
        state.counters["saisons"] = titres;
        if (titres != saisons)
            state.SkipWithError(QStringLiteral("%1 seasons of %2 say%3").arg(titres).arg(saisons).arg(tous).toUtf8().constData());
    }
}

void RecolteAnnee(benchmark::State &s) { Bilan(s, 25); }
void ListeRuchers(benchmark::State &s) { Bilan(s, qbRuchers); }
void Repartition(benchmark::State &s) { Bilan(s, qbRepartition); }
void Hausses(benchmark::State &s) { Bilan(s, qbHausses); }
void Reines(benchmark::State &s) { Bilan(s, qbReines); }
void HistoriqueHausses(benchmark::State &s) { Bilan(s, qbHistoHausses); }
void RechercheHausse(benchmark::State &state)
{
    Jeu();
    TBilans b;
    for (auto _ : state)
        b.Go(qbRechercheHausse, QStringLiteral("H7"));
    state.counters["lignes"] = double(b.Lignes.size());
}
void SyntheseAnnee(benchmark::State &s) { Bilan(s, qbSyntheseAnnee, 1); }
void SyntheseDixAns(benchmark::State &s) { Bilan(s, qbSyntheseToutes, 10); }

BENCHMARK(RecolteAnnee)->Unit(benchmark::kMillisecond);
BENCHMARK(ListeRuchers)->Unit(benchmark::kMillisecond);
BENCHMARK(Repartition)->Unit(benchmark::kMillisecond);
BENCHMARK(Hausses)->Unit(benchmark::kMillisecond);
BENCHMARK(Reines)->Unit(benchmark::kMillisecond);
BENCHMARK(HistoriqueHausses)->Unit(benchmark::kMillisecond);
BENCHMARK(RechercheHausse)->Unit(benchmark::kMillisecond);
BENCHMARK(SyntheseAnnee)->Unit(benchmark::kMillisecond);
BENCHMARK(SyntheseDixAns)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Melvado"));
    if (qEnvironmentVariableIsSet("MELVADO_BENCH_DONNEES")) {
        Jeu();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
