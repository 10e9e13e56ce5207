// The tabular reports at the size of a large operation: the five-season rearing register with
// all its sections over 50 apiaries of 100 hives a season (BenchDonnees.h, 20 visits a hive:
// two treatments, two feedings, three super movements), built from the files, then laid out in pages as the viewer shows it; the
// actions summary and the queens' state of one apiary of 100 hives with 200 visits each.
// RegistreMisEnPage/0 is the first page shown, /1 the last.
// ./build/bench/bench_tableaux   (time is one whole report)
#include "BenchDonnees.h"
#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uHtml.h"
#include "uReglages.h"
#include "uRegistreModele.h"
#include "uRucherOutils.h"
#include "uTableModele.h"

#include <QtCore/QDate>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QTextDocument>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Exploitation {
    QTemporaryDir dir;
    Exploitation()
    {
        DossierDonnees = dir.path() + u'/';
        DateCourante = DateToPacked(QDate(2025, 6, 10));
        DateSysRemplacee = true;
        Reglages.ExploitNam = QStringLiteral("Miellerie du Val");
        Reglages.Apicult = QStringLiteral("Jean Dupont\r\n1 rue\r\n\r\n\r\n0102\r\nj@val.fr\r\nDSV\r\n123");
        Reglages.VetCons = QStringLiteral("Dr\r\nClinique\r\n0203\r\nv@val.fr");
        Reglages.AgSan = QStringLiteral("Agent\r\nMairie\r\n0304\r\na@val.fr");
        for (int annee = 2021; annee <= 2025; ++annee)
            for (int r = 0; r < 50; ++r)
                EcritRucherBench(*RucherBench(r, annee, 20), DossierDonnees, QString::number(annee),
                                 annee == 2025 ? QStringLiteral("Actuel") : QStringLiteral("du 1-1 au 31-12"));
    }
};

Exploitation &Donnees()
{
    static Exploitation e;
    return e;
}

void RegistreCinqAns(benchmark::State &state)
{
    Donnees();
    qint64 taille = 0;
    int pages = 0;
    for (auto _ : state) {
        TslHtml w(QStringLiteral("Melvado - Rapport d'élevage"));
        TRegistre r(0);
        r.Construire(w);
        taille = w.Longueur();
        pages = w.nPage;
        benchmark::DoNotOptimize(taille);
    }
    state.counters["caracteres"] = double(taille);
    state.counters["pages"] = pages;
}
BENCHMARK(RegistreCinqAns)->Unit(benchmark::kMillisecond);

// The operation sheet: the title, the owner and the participants; it reads no apiary file.
void FicheExploitation(benchmark::State &state)
{
    Donnees();
    qint64 taille = 0;
    for (auto _ : state) {
        TslHtml w(QStringLiteral("Melvado - Exploitation"));
        TRegistre r(2);
        r.Construire(w);
        taille = w.Longueur();
        benchmark::DoNotOptimize(taille);
    }
    state.counters["caracteres"] = double(taille);
}
BENCHMARK(FicheExploitation)->Unit(benchmark::kMillisecond);

// What the viewer does with the register built: cut it at its page breaks, then lay out the page
// it shows (the first, or the last after a jump) on a printed page's size. The whole register
// in one document took 47 s (2308 pages).
void RegistreMisEnPage(benchmark::State &state)
{
    Donnees();
    TslHtml w(QStringLiteral("Melvado - Rapport d'élevage"));
    TRegistre r(0);
    r.Construire(w);
    int pages = 0;
    int sheets = 0;
    for (auto _ : state) {
        const QStringList morceaux = w.DecoupePages();
        QTextDocument doc;
        doc.setHtml(state.range(0) == 0 ? morceaux.first() : morceaux.last());
        doc.setPageSize(QSizeF(720, 720 * 1.414));
        sheets = doc.pageCount();
        pages = int(morceaux.size());
        benchmark::DoNotOptimize(sheets);
    }
    state.counters["pages"] = pages;
    state.counters["feuilles"] = sheets;
}
BENCHMARK(RegistreMisEnPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One page of an apiary of 100 hives with 200 visits each, built by construit.
void PageRucher(benchmark::State &state, void (*construit)(TslHtml &, const TOBox &))
{
    DateCourante = DateToPacked(QDate(2025, 6, 10));
    const std::unique_ptr<TOBox> box = RucherBench(0, 2025, 200);
    for (auto _ : state) {
        TslHtml w(QStringLiteral("Melvado"));
        construit(w, *box);
        benchmark::DoNotOptimize(w.Longueur());
    }
}
BENCHMARK_CAPTURE(PageRucher, ResumeActions, [](TslHtml &w, const TOBox &b) { ConstruireActions(w, b, colToutes); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PageRucher, EtatReines, [](TslHtml &w, const TOBox &b) { ConstruireReines(w, b, false); })
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Melvado"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
