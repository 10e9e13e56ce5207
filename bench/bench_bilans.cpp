// The balances of 50 apiaries of 100 hives (BenchDonnees.h: each apiary its own, hives named
// R1..R100 in every one, a colony moved between two), each apiary with its current composition
// and an archive of the same season (a season of visits: weekly from March to October, harvests
// in May, June and August), built from the files: the harvest balance of the year, the balances
// of the operation, and the synthesis of ten seasons. Each build reads every composition once
// (the counter "lectures"); "ruchers" counts the apiaries with a harvest.   ./build/bench/bench_bilans
// With MELVADO_BENCH_DONNEES=<folder> the data folder is written there instead, and kept
// (MELVADO_BENCH_RUCHERS=<n>: n apiaries).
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

void Saison(const QString &donnees, int an, int ruchers)
{
    for (int r = 0; r < ruchers; ++r) {
        EcritRucherBench(*RucherBench(r, an, 34), donnees, QString::number(an));
        EcritRucherBench(*RucherBench(r, an, 34, TPartBench::Debut), donnees, QString::number(an), QStringLiteral("du 1-3 au 30-6"));
    }
}

struct Donnees {
    QTemporaryDir dir;
    Donnees()
    {
        const QString garde = qEnvironmentVariable("MELVADO_BENCH_DONNEES");
        DossierDonnees = (garde.isEmpty() ? dir.path() : garde) + u'/';
        DateCourante = DateToPacked(QDate(2025, 12, 15));
        DateSysRemplacee = true;
        Reglages.ExploitNam = QStringLiteral("Miellerie du Val");
        const int ruchers = qEnvironmentVariableIsSet("MELVADO_BENCH_RUCHERS") ? qEnvironmentVariableIntValue("MELVADO_BENCH_RUCHERS") : 50;
        for (int an = 2016; an <= 2025; ++an)
            Saison(DossierDonnees, an, ruchers);
    }
};

Donnees &Jeu()
{
    static Donnees d;
    return d;
}

void Bilan(benchmark::State &state, int quoi)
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
void SyntheseAnnee(benchmark::State &s) { Bilan(s, qbSyntheseAnnee); }
void SyntheseDixAns(benchmark::State &s) { Bilan(s, qbSyntheseToutes); }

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
