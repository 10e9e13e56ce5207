// The balances window at the speed of a click: the supers history of 50 apiaries of 100 hives
// (BenchDonnees.h: three super movements a hive, about 15,000 lines), built from the files and
// shown (its first lines written and laid out as far as the window shows them: the pane writes
// the rest while idle), then the same written whole. Offscreen.
// ./build/bench/bench_bilansfenetre   (time is per opening)
#include "BenchDonnees.h"
#include "BenchFenetres.h"
#include "kwRichEdit.h"
#include "uBilans.h"
#include "uDatesOutils.h"
#include "uReglages.h"
#include "uRucherOutils.h"

#include <QtCore/QDate>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

namespace {

struct Donnees {
    QTemporaryDir dir;
    Donnees()
    {
        DossierDonnees = dir.path() + u'/';
        DateCourante = DateToPacked(QDate(2025, 12, 15));
        DateSysRemplacee = true;
        Reglages.ExploitNam = QStringLiteral("Miellerie du Val");
        Reglages.GestHaus = true;
        for (int r = 0; r < 50; ++r)
            EcritRucherBench(*RucherBench(r, 2025, 34), DossierDonnees);
    }
};

void HistoriqueHausses(benchmark::State &state, bool entier)
{
    static Donnees d;
    TBilansForm form;
    for (auto _ : state) {
        form.Go(qbHistoHausses);
        if (entier) {
            form.Re->Termine();
            benchmark::DoNotOptimize(form.Re->document()->documentLayout()->documentSize());
        }
        QCoreApplication::processEvents();
        form.repaint();
    }
    state.counters["lignes"] = form.Re->NombreLignes();
}
void BM_HistoriqueHausses(benchmark::State &state) { HistoriqueHausses(state, false); }
void BM_HistoriqueHaussesEntier(benchmark::State &state) { HistoriqueHausses(state, true); }
BENCHMARK(BM_HistoriqueHausses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoriqueHaussesEntier)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return LanceBancFenetres(argc, argv); }
