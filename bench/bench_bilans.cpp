// The balances of 50 apiaries of 100 hives, each apiary with its current composition and an
// archive of the same season (a season of visits: weekly from March to October, harvests in
// May, June and August), built from the files: the harvest balance of the year, the balances
// of the operation, and the synthesis of ten seasons. Each build reads every composition once
// (the counter "lectures").   ./build/bench/bench_bilans
// With MELVADO_BENCH_DONNEES=<folder> the data folder is written there instead, and kept
// (MELVADO_BENCH_RUCHERS=<n>: n apiaries).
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

namespace {

void Saison(const QString &donnees, int an, int ruchers)
{
    for (int r = 0; r < ruchers; ++r) {
        for (int compo = 0; compo < 2; ++compo) {
            TOBox box;
            box.Nom = QStringLiteral("Rucher %1").arg(r + 1, 2, 10, QLatin1Char('0'));
            for (int i = 0; i < 100; ++i) {
                TFigure *f = box.NouvelleFigure();
                f->NomR = QStringLiteral("%1%2").arg(QChar(u'A' + i / 50)).arg(i % 50 + 1);
                f->cTyp = i % 10 == 9 ? 'N' : 'R';
                f->Reine[0] = DateToPacked(QDate(an - 1, 5, 1 + i % 28));
                f->Reine[4] = std::uint16_t(i % 2);
                f->Hausses = QStringLiteral("12/5/%1+H%2\r\n20/8/%1-H%2").arg(an).arg(i);
                QDate d(an, 3, 4);
                // The archive holds the first half of the season, the current one all of it.
                const int semaines = compo == 0 ? 34 : 17;
                for (int k = 0; k < semaines; ++k, d = d.addDays(7)) {
                    TVisData v;
                    v.dw[0] = DateToPacked(d);
                    if (k == 10 || k == 15 || k == 24) {
                        v.dw[8] = std::uint16_t(5 + (i + k) % 20);
                        v.db[11] = std::uint8_t((i + k) % 5);
                        v.dw[4] = std::uint16_t(100 + i);
                        v.dw[5] = 20;
                        v.db[18] = 3;
                    }
                    v.SetTexte(QStringLiteral("~Colonie calme, visite %1").arg(k));
                    f->Visits.Items.push_back(v);
                }
                box.Ruches.PlaceEnOrdre(f);
            }
            QByteArray ms;
            box.Pack(ms);
            const QString dossier = donnees + QStringLiteral("Ruchers/%1/").arg(an) + box.Nom + u'/';
            QDir().mkpath(dossier);
            EcritFichierDonnees(dossier + (compo == 0 ? QStringLiteral("Actuel") : QStringLiteral("du 1-3 au 30-6")), ms);
        }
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
void SyntheseDixAns(benchmark::State &s) { Bilan(s, qbSyntheseToutes); }

BENCHMARK(RecolteAnnee)->Unit(benchmark::kMillisecond);
BENCHMARK(ListeRuchers)->Unit(benchmark::kMillisecond);
BENCHMARK(Repartition)->Unit(benchmark::kMillisecond);
BENCHMARK(Hausses)->Unit(benchmark::kMillisecond);
BENCHMARK(Reines)->Unit(benchmark::kMillisecond);
BENCHMARK(HistoriqueHausses)->Unit(benchmark::kMillisecond);
BENCHMARK(RechercheHausse)->Unit(benchmark::kMillisecond);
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
