// The queen form following the pointer from hive to hive (its fill on a hive with a full queen
// block and a 200-visit history), and the caging calendar of 200 cycles (the setting read and
// the text built, then shown in the form's pane). Offscreen.
// ./build/bench/bench_reines   (time is one fill, one calendar)
#include "BenchFenetres.h"
#include "BenchVisitHotes.h"
#include "kwRichEdit.h"
#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uEncag.h"
#include "uEncagModele.h"
#include "uReglages.h"
#include "uReine.h"

#include <QtCore/QDate>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

namespace {

struct Rucher {
    TOBox box;
    // The hives in creation order, whatever place PlaceEnOrdre gives them in the box.
    TFigure *f[2] = {nullptr, nullptr};
    Rucher()
    {
        box.Nom = QStringLiteral("Bois");
        for (int i = 0; i < 2; ++i) {
            TFigure *r = box.NouvelleFigure();
            r->NomR = QStringLiteral("R%1").arg(i + 1);
            r->cTyp = 'R';
            // The first date and the third value depend on i, so the two hives do not show the
            // same queen.
            r->Reine = {DateToPacked(QDate(2025, 4, 1 + i)), DateToPacked(QDate(2025, 4, 3)), std::uint16_t(40 + i), 0, 1, 0, 3,
                        7, 8, 'A', 12, 0};
            r->attribRn = QStringLiteral("Douce, passe les grilles à reine.`B2540");
            r->RaceReine = QStringLiteral("Buckfast");
            // One visit a day, from 1 January to 19 July 2025, appended already in date order.
            QDate d(2025, 1, 1);
            for (int k = 0; k < 200; ++k, d = d.addDays(1)) {
                TVisite v;
                v.Clear(true);
                v.VisData.dw[0] = DateToPacked(d);
                v.VisData.dw[1] = std::uint16_t(k % 7 == 0 ? 0x0C : 0x02);
                r->Visits.Items.push_back(v.VisData);
            }
            box.Ruches.PlaceEnOrdre(r);
            f[i] = r;
        }
    }
};

void BM_RemplitFormeReine(benchmark::State &state)
{
    Rucher r;
    // Declared before the form that receives it: locals are destroyed in reverse order, so it is
    // still there when the form goes.
    Espace espace;
    TReineForm form(espace);
    int i = 0;
    for (auto _ : state) {
        // Switches between hives 1 and 0, so that no opening finds the form already on the same
        // hive.
        i ^= 1;
        form.Ouvre(r.box, *r.f[i]);
        // Runs the events the opening has left pending, so their cost counts in the time of that
        // fill.
        QCoreApplication::processEvents();
    }
    form.hide();
}
BENCHMARK(BM_RemplitFormeReine)->Unit(benchmark::kMillisecond);

// Each call takes the text of the cycles so far and returns the longer one. The cycles start on
// consecutive days, 1 March to 16 September 2025, and alternate between two apiaries, 100 each.
QString Cycles200()
{
    QString e, s;
    QDate d(2025, 3, 1);
    for (int i = 0; i < 200; ++i, d = d.addDays(1))
        s = AjouteCycle(s, DateToPacked(d), i % 2 ? QStringLiteral("Le Pré") : QStringLiteral("Bois"),
                        QStringLiteral("R1 R2 R3 R4 R5"), e);
    return s;
}

void BM_CalendrierEncag200Texte(benchmark::State &state)
{
    // Prepared once, outside the loop: only the building of the calendar text is timed.
    const QString s = Cycles200();
    for (auto _ : state)
        benchmark::DoNotOptimize(Construire(s, QString(), QStringLiteral("Bois"), QStringLiteral("Rucher d'Or")));
}
BENCHMARK(BM_CalendrierEncag200Texte)->Unit(benchmark::kMillisecond);

void BM_CalendrierEncag200Volet(benchmark::State &state)
{
    // The form gets the cycles through this global setting, not as an argument, so it must be
    // filled before the loop.
    Reglages.encag = Cycles200();
    Espace espace;
    TencagForm form(espace);
    for (auto _ : state)
        form.Construire(QString());
}
BENCHMARK(BM_CalendrierEncag200Volet)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return LanceBancFenetres(argc, argv); }
