// The phone links' decoders on large inputs: an answer of 200 visits listed, and a pasted
// message of 50 hive groups decoded and previewed (each group's summary). Each must stay well
// under 20 ms. ./build/bench/bench_liaison   (time is one listing, one preview, one decoding)
#include "uApiBox.h"
#include "uImportModele.h"
#include "uMelvMobilModele.h"

#include <QtCore/QDate>
#include <benchmark/benchmark.h>

namespace {

QString Reponse200()
{
    QString r = QStringLiteral("i");
    QDate d(2024, 3, 1);
    for (int k = 0; k < 200; ++k, d = d.addDays(1))
        r += d.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" Rucher %1{UR%2`s3v2e3b12h21.5Fcolonie forte`J0vvccpp`UR%3`t1}")
                                                             .arg(k % 7).arg(k % 50 + 1).arg(k % 50 + 2);
    return r;
}

void ListeDeDeuxCentsVisites(benchmark::State &state)
{
    const QString r = Reponse200();
    for (auto _ : state) {
        const TListeTel l = DecodeListeTel(r);
        benchmark::DoNotOptimize(TexteListeTel(l, QStringLiteral("Acquérir une visite"), false));
    }
}
BENCHMARK(ListeDeDeuxCentsVisites)->Unit(benchmark::kMillisecond);

void ApercuCinquanteGroupes(benchmark::State &state)
{
    TOBox box;
    box.Nom = QStringLiteral("Bois");
    for (int i = 1; i <= 100; ++i) {
        TFigure *f = box.NouvelleFigure();
        f->NomR = QStringLiteral("R%1").arg(i);
        f->cTyp = 'R';
        box.Ruches.PlaceEnOrdre(f);
    }
    QString m = QStringLiteral("Message de la visite\r\n{aBois`b5/6/24");
    for (int g = 0; g < 50; ++g)
        m += QStringLiteral("[R%1R%2]s3v2e3f1G18h21,5c1 3g0Fcolonie forte, ponte vue`Jvvccpp+mm`").arg(2 * g + 1).arg(2 * g + 2);
    m += QStringLiteral("K3L0M1NR12}");
    const QStringList noms = NomsRuches(box);
    for (auto _ : state) {
        const TMessageImport d = DecodeMessage(m, noms);
        benchmark::DoNotOptimize(ApercuMessage(d, box));
    }
}
BENCHMARK(ApercuCinquanteGroupes)->Unit(benchmark::kMillisecond);

// A message naming the same hive in 40,000 groups (about 240 KB): each group it leaves goes
// without a walk over the earlier ones. Must stay under 200 ms.
void QuaranteMilleGroupesRepetes(benchmark::State &state)
{
    QString m = QStringLiteral("{aBois`b5/6/24");
    for (int g = 0; g < 40000; ++g)
        m += QStringLiteral("[R1]s3");
    m += u'}';
    const QStringList noms = {QStringLiteral("R1"), QStringLiteral("R2")};
    for (auto _ : state) {
        const TMessageImport d = DecodeMessage(m, noms);
        benchmark::DoNotOptimize(d.Groupes.size());
    }
}
BENCHMARK(QuaranteMilleGroupesRepetes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
