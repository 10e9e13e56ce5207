// The visit histories at the speed of a click: the history of a hive of 200 visits, and the
// whole history of an apiary of 100 hives with 40 visits each, shown in the history window:
//   - its first lines written and shown (the pane writes the rest while idle);
//   - Fin: the End key in the pane, its last lines drawn (the lines before them are written
//     while idle);
//   - Entier: every line written into the pane, then the end of the text shown, as the End key
//     shows it (the pane lays out a line when it is shown): what a search, a copy or a scroll
//     through the text waits for;
//   - MiseEnPageEntiere: and then every line laid out, as the idle job does after it.
// Offscreen. ./build/bench/bench_historique   (time is per opening)
// With MELVADO_BENCH_DONNEES=<data folder> it writes the apiary of the whole history ("Bois", 100
// hives with 40 visits each) into that folder's season MELVADO_BENCH_DERNIERE (2025 without it),
// for the real program, and times nothing.
#include "BenchDonnees.h"
#include "BenchFenetres.h"
#include "TestCourant.h"
#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uHistoForm.h"
#include "kwRichEdit.h"

#include <QtCore/QDate>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// An apiary of nRuches hives with nVisites visits each, every visit with several observations,
// a plan, a weight and a remark.
std::unique_ptr<TOBox> rucher(int nRuches, int nVisites)
{
    auto box = std::make_unique<TOBox>();
    box->Nom = QStringLiteral("Bois");
    for (int r = 0; r < nRuches; ++r) {
        TFigure *f = box->NouvelleFigure();
        f->NomR = QStringLiteral("R") + QString::number(r + 1);
        f->cTyp = 'R';
        box->Ruches.PlaceEnOrdre(f);
        QDate d(2024, 1, 1);
        for (int i = 0; i < nVisites; ++i, d = d.addDays(nVisites >= 200 ? 1 : 7)) {
            TVisite v;
            v.Clear(true);
            v.VisData.dw[0] = DateToPacked(d);
            v.VisData.db[25] = 3;
            v.VisData.db[26] = 1;
            v.VisData.db[16] = 0;
            v.VisData.dw[6] = 30;
            v.SetToken(u'P', QStringLiteral("|ccmmnn  |+cccm"));
            v.SetRem(QStringLiteral("Visite numéro ") + QString::number(i)
                     + QStringLiteral(", colonie calme, reine vue (marquée) le 12/05/2024 {à suivre}"));
            f->Visits.PlaceEnOrdre(v);
        }
        box->AddDates(*f);
    }
    box->Annulable();
    return box;
}

enum class Jusque { PremieresLignes, Fin, Entier, MiseEnPageEntiere };

void ouvre(benchmark::State &state, char mode, int nRuches, int nVisites, Jusque jusque)
{
    std::unique_ptr<TOBox> box = rucher(nRuches, nVisites);
    TFigure *f = box->Ruches.Items.front();
    TCourantPourTests::Rucher(box.get());
    TCourantPourTests::Ruche(f);
    THistoForm form;
    for (auto _ : state) {
        form.Go(mode, *box, f, 0);
        TkwRe *pane = form.VisitMemo;
        if (jusque == Jusque::Fin) {
            QKeyEvent fin(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
            QApplication::sendEvent(pane, &fin);
        } else if (jusque != Jusque::PremieresLignes) {
            pane->Termine();
            pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
        }
        if (jusque == Jusque::MiseEnPageEntiere)
            while (pane->PlacementEnAttente())
                pane->RemplitSuite();
        QCoreApplication::processEvents();
        form.repaint();
        benchmark::DoNotOptimize(pane->document()->documentLayout()->documentSize());
    }
    state.counters["lignes"] = form.VisitMemo->NombreLignes();
    TCourantPourTests::Rucher(nullptr);
    TCourantPourTests::Ruche(nullptr);
}
void BM_HistoriqueRuche200Visites(benchmark::State &state) { ouvre(state, 'h', 1, 200, Jusque::PremieresLignes); }
void BM_HistoriqueRucher100Ruches40Visites(benchmark::State &state) { ouvre(state, 'c', 100, 40, Jusque::PremieresLignes); }
void BM_HistoriqueRucher100Ruches40VisitesFin(benchmark::State &state) { ouvre(state, 'c', 100, 40, Jusque::Fin); }
void BM_HistoriqueRuche200VisitesEntier(benchmark::State &state) { ouvre(state, 'h', 1, 200, Jusque::Entier); }
void BM_HistoriqueRucher100Ruches40VisitesEntier(benchmark::State &state) { ouvre(state, 'c', 100, 40, Jusque::Entier); }
void BM_HistoriqueRucher100Ruches40VisitesMiseEnPageEntiere(benchmark::State &state)
{
    ouvre(state, 'c', 100, 40, Jusque::MiseEnPageEntiere);
}
BENCHMARK(BM_HistoriqueRuche200Visites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoriqueRucher100Ruches40Visites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoriqueRucher100Ruches40VisitesFin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoriqueRuche200VisitesEntier)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoriqueRucher100Ruches40VisitesEntier)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoriqueRucher100Ruches40VisitesMiseEnPageEntiere)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("MELVADO_BENCH_DONNEES")) {
        const int annee = qEnvironmentVariableIsSet("MELVADO_BENCH_DERNIERE") ? qEnvironmentVariableIntValue("MELVADO_BENCH_DERNIERE") : 2025;
        EcritRucherBench(*rucher(100, 40), qEnvironmentVariable("MELVADO_BENCH_DONNEES") + u'/', QString::number(annee));
        return 0;
    }
    return LanceBancFenetres(argc, argv);
}
