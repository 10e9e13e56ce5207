// How the longest report windows grow with the operation: the same windows as bench_rapports on
// 10, 25 and 50 apiaries of 100 hives (BenchDonnees.h: ten seasons, each apiary's current
// composition and an archive), each from its command to its text laid out and the whole window
// painted (offscreen, or QT_QPA_PLATFORM=xcb on an X server). Counters: "ruchers", "ms_rucher"
// (the time per apiary, which stays the same when the cost grows with the data), "objectif_ms"
// (the goal of the window: the ten-year synthesis complete 600 ms, the register settled 600 ms,
// the harvest export 500 ms, any other report 300 ms, on 50 apiaries) and "charge" (the load of
// the last minute).
// ./build/bench/bench_croissance --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "BenchDonnees.h"
#include "BenchFenetres.h"
#include "uBilans.h"
#include "uDatesOutils.h"
#include "uReglages.h"
#include "uRucherOutils.h"
#include "uTable.h"

#include <QtCore/QDate>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// A data folder of n apiaries, written once; a run reads the one it names.
struct Exploitation {
    QTemporaryDir dir;
    explicit Exploitation(int ruchers)
    {
        for (int an = 2016; an <= 2025; ++an)
            SaisonBench(dir.path() + u'/', an, ruchers);
    }
};

void Utilise(int ruchers)
{
    static std::map<int, std::unique_ptr<Exploitation>> jeux;
    auto &e = jeux[ruchers];
    if (!e)
        e = std::make_unique<Exploitation>(ruchers);
    DossierDonnees = e->dir.path() + u'/';
    DateCourante = DateToPacked(QDate(2025, 12, 15));
    DateSysRemplacee = true;
    Reglages.ExploitNam = QStringLiteral("Miellerie du Val");
    Reglages.Apicult = QStringLiteral("Jean Dupont\n1 rue\n\n\n0102\nj@val.fr\nDSV\n123");
    Reglages.VetCons = QStringLiteral("Dr\nClinique\n0203\nv@val.fr");
    Reglages.AgSan = QStringLiteral("Agent\nMairie\n0304\na@val.fr");
}

// Each opening timed on the wall clock (the files are read on several threads).
struct Chrono {
    QElapsedTimer t;
    qint64 ns = 0;
    void part() { t.start(); }
    void arret() { ns += t.nsecsElapsed(); }
};

void Compteurs(benchmark::State &state, const Chrono &c, int objectif)
{
    const int n = int(state.range(0));
    state.counters["ruchers"] = n;
    state.counters["ms_rucher"] = state.iterations() ? double(c.ns) / 1e6 / double(state.iterations()) / n : 0;
    state.counters["objectif_ms"] = objectif;
    NoteCharge(state);
}

// The balances window opened again and again on quoi.
void Bilan(benchmark::State &state, std::uint8_t quoi, int objectif)
{
    Utilise(int(state.range(0)));
    TBilansForm form;
    Chrono c;
    for (auto _ : state) {
        c.part();
        form.Go(quoi);
        Dessine(form);
        c.arret();
    }
    Compteurs(state, c, objectif);
}
void BM_SyntheseDixAns(benchmark::State &s) { Bilan(s, qbSyntheseToutes, 600); }
void BM_RecolteAnnee(benchmark::State &s) { Bilan(s, 25, 300); }
void BM_SyntheseAnnee(benchmark::State &s) { Bilan(s, qbSyntheseAnnee, 300); }
void BM_HistoriqueHausses(benchmark::State &s) { Bilan(s, qbHistoHausses, 300); }
void BM_Repartition(benchmark::State &s) { Bilan(s, qbRepartition, 300); }

// The register of five seasons, to its page box filled (the build settled).
void BM_RegistreCinqAns(benchmark::State &state)
{
    Utilise(int(state.range(0)));
    TTableForm form;
    Chrono c;
    for (auto _ : state) {
        c.part();
        form.Go(qtRegistre);
        Dessine(form);
        c.arret();
    }
    state.counters["pages"] = double(form.NombrePages());
    Compteurs(state, c, 600);
}

// "Exporter dans Wordpad" of the year's harvest: the pane and each pie in one RTF document.
void BM_RecolteAnneeExport(benchmark::State &state)
{
    Utilise(int(state.range(0)));
    TBilansForm form;
    form.Go(25);
    Dessine(form);
    qsizetype taille = 0;
    Chrono c;
    for (auto _ : state) {
        c.part();
        taille = form.DocumentExporte().size();
        Dessine(form);
        c.arret();
    }
    state.counters["octets"] = double(taille);
    Compteurs(state, c, 500);
}

#define PAR_TAILLE(b) BENCHMARK(b)->Arg(10)->Arg(25)->Arg(50)->UseRealTime()->Unit(benchmark::kMillisecond)
PAR_TAILLE(BM_SyntheseDixAns);
PAR_TAILLE(BM_RegistreCinqAns);
PAR_TAILLE(BM_RecolteAnneeExport);
PAR_TAILLE(BM_RecolteAnnee);
PAR_TAILLE(BM_SyntheseAnnee);
PAR_TAILLE(BM_HistoriqueHausses);
PAR_TAILLE(BM_Repartition);

} // namespace

int main(int argc, char **argv) { return LanceBancFenetres(argc, argv); }
