// The visit model at the speed the inspection form needs: encoding the typed inputs and writing
// the summary of a full visit (every page filled, a remark of 400 characters) on every change,
// and storing a visit in a hive of 200 visits.
// ./build/bench/bench_visit   (time is per call)
#include "uApiBox.h"
#include "TestCourant.h"
#include "uDatesOutils.h"
#include "BenchVisitHotes.h"
#include "uVisitModele.h"
#include "uVisitResume.h"
#include "uVisitSaisie.h"

#include <benchmark/benchmark.h>

namespace {


// Figures the keeper types go in as text, decimal comma included, while choices go in as small
// integers; turning the text into numbers is left to the code being timed. Both benchmarks start
// from these values, and the second then takes a few of them back.
void remplit(TVisitInput &in, std::uint16_t date)
{
    in.Date = date;
    in.RnBox = 0x0006;
    in.Num = QStringLiteral("12");
    in.CouvBox = 0x03;
    in.Popu = 3;
    in.Comport = 1;
    in.Mortes = 1;
    in.TailleEN = 2;
    in.PrimSec = 0;
    in.Poids = QStringLiteral("32,5");
    in.Mouv = 0;
    in.Corps = 0;
    in.Hausse = 0;
    in.GAR = 1;
    in.RecMiel = QStringLiteral("12,5");
    in.Miels = 4;
    in.RecPollen = QStringLiteral("200");
    in.RecGR = QStringLiteral("20");
    in.GrilleEntree = 1;
    in.Gauche = 1;
    in.Droit = 10;
    in.CadresOccupes = 8;
    in.CCgauf = 2;
    in.Construits = 1;
    in.CCvus = 6;
    in.CCajout = 1;
    in.CCenlev = 1;
    in.CPvus = 3;
    in.CPajout = 1;
    in.CPenlev = 1;
    in.PosCire = QStringLiteral("2,8");
    in.NourQuant = QStringLiteral("2");
    in.NourSuc = 1;
    in.Maladie = 5;
    in.Medic = 4;
    in.DoseTrait = QStringLiteral("2");
    in.Varroas = QStringLiteral("35");
    in.JourVar = QStringLiteral("7");
    in.ElevNum = QStringLiteral("3");
    in.Orig = QStringLiteral("12");
    in.NGreff = QStringLiteral("30");
    in.NAccept = QStringLiteral("25");
    in.DestCRExemples = false;
    in.DestCR = QStringLiteral("R1,R2\r\n2 vendues");
    in.RemarqueExemple = false;
    in.Remarque = QString(400, u'r');
    in.Temp = QStringLiteral("18");
    in.Ciel = 0;
    in.Vent = 1;
    in.DirVent = 2;
    in.Sol = 1;
    in.DivisionVisible = true;
    in.DivText = QStringLiteral("N3: 2CC, 1CP, reine dans une cellule royale");
    in.Plans[0] = QStringLiteral("|ccccmmpp |");
    in.Plans[8] = QStringLiteral("mmmmmmmmm");
}

// The box, hive, input and context are built once, outside the loop, so the time per call covers
// Encode, Decode and the release of the list of lines.
void BM_EncodeEtResume(benchmark::State &state)
{
    TOBox box;
    TFigure *f = box.NouvelleFigure();
    f->NomR = QStringLiteral("R1");
    box.Ruches.PlaceEnOrdre(f);
    TCourantPourTests::Ruche(f);
    Espace espace;
    TVisitInput in;
    remplit(in, TodayPacked());
    TVisite v;
    v.Clear(true);
    // remplit does not give these two tokens: they go straight into the visit before the loop.
    v.SetToken(u'A', QStringLiteral("R5"));
    v.SetToken(u'C', QStringLiteral("R6"));
    TContexteResume ctx;
    ctx.Ruche = f;
    ctx.Rucher = &box;
    ctx.Espace = &espace;
    // v is not cleared between passes: from the second one on, Encode writes over the visit it
    // filled the time before.
    for (auto _ : state) {
        Encode(in, v);
        QStringList lignes = Decode(v, 'e', ctx);
        benchmark::DoNotOptimize(lignes);
    }
}
BENCHMARK(BM_EncodeEtResume)->Unit(benchmark::kMicrosecond);

void BM_StockeDans200Visites(benchmark::State &state)
{
    TOBox box;
    TFigure *f = box.NouvelleFigure();
    f->NomR = QStringLiteral("R1");
    box.Ruches.PlaceEnOrdre(f);
    TCourantPourTests::Ruche(f);
    const std::uint16_t aujourdhui = TodayPacked();
    std::uint16_t d = aujourdhui;
    AddDaysPacked(d, -400);
    // Visits fall every second day from 400 days ago: the last, k = 199, is at -400 + 398, two
    // days before today. The odd offset -201 used below therefore lies between two stored days,
    // -202 and -200, and matches neither.
    for (int k = 0; k < 200; ++k) {
        TVisite v;
        v.Clear(true);
        v.VisData.dw[0] = d;
        v.VisData.db[25] = 3;
        v.Rem = QString(100, u'x');
        f->Visits.PlaceEnOrdre(v);
        AddDaysPacked(d, 2);
    }
    Espace espace;
    Formes formes;
    TVisitModel modele(espace, formes);
    std::uint16_t jour = aujourdhui;
    AddDaysPacked(jour, -201); // among the stored visits
    modele.Go('e', box, *f, jour);
    // Filled after Go, so these values replace whatever Go put in the same fields.
    remplit(modele.Saisie, jour);
    modele.Saisie.RecMiel.clear();  // no honey log: the figure is the model's, not the disk's
    modele.Saisie.DivisionVisible = false;
    modele.Saisie.Maladie = -1; // no colouring question
    for (auto _ : state) {
        benchmark::DoNotOptimize(modele.store());
    }
    // Read after the loop, the counter shows how many visits the repeated stores of one same day
    // left in the hive that began with 200.
    state.counters["visites"] = f->Visits.Count();
}
BENCHMARK(BM_StockeDans200Visites)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
