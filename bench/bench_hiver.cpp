// The wintering report of 50 apiaries of 100 hives, each hive with a season of visits (one a
// week from March to February: feedings, varroa counts, treatments, a few deaths), built from
// the files. ./build/bench/bench_hiver   (time is one whole report)
#include "BenchMain.h"
#include "BenchDonnees.h"
#include "uApiBox.h"
#include "uApiFichier.h"
#include "uDatesOutils.h"
#include "uHiver.h"
#include "uRucherOutils.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void Operation(const QString &donnees)
{
    for (int r = 0; r < 50; ++r) {
        TOBox box;
        box.Nom = QStringLiteral("Rucher %1").arg(r + 1, 2, 10, QLatin1Char('0'));
        for (int i = 0; i < 100; ++i) {
            TFigure *f = box.NouvelleFigure();
            f->NomR = QStringLiteral("%1%2").arg(QChar(u'A' + i / 50)).arg(i % 50 + 1);
            f->cTyp = 'R';
            QDate d(2024, 3, 4);
            for (int k = 0; k < 52; ++k, d = d.addDays(7)) {
                TVisData v;
                v.dw[0] = DateToPacked(d);
                if (k % 3 == 0) {
                    v.db[12] = std::uint8_t(k % 2 ? 6 : 1);
                    v.dw[9] = 2;
                }
                if (k % 4 == 1) {
                    v.db[28] = 0x87;
                    v.dw[3] = std::uint16_t(k + i);
                }
                if (k % 10 == 5) {
                    v.db[13] = 1;
                    v.db[14] = std::uint8_t(k % 20 == 5 ? 5 : 0x85);
                }
                if (i % 17 == 3 && k == 40)
                    v.db[30] = 0x20;
                v.SetTexte(QStringLiteral("~Colonie calme, visite %1").arg(k));
                f->Visits.Items.push_back(v);
            }
            box.Ruches.PlaceEnOrdre(f);
        }
        EcritRucherBench(box, donnees);
    }
}

void BilanHiver(benchmark::State &state)
{
    QTemporaryDir dir;
    DossierDonnees = dir.path() + u'/';
    DateCourante = DateToPacked(QDate(2025, 1, 10));
    DateSysRemplacee = true; // the season is that of the working date
    Operation(DossierDonnees);
    qint64 taille = 0;
    for (auto _ : state) {
        TBilanHiver bilan;
        const QString page = bilan.Construit(QString(), true);
        taille = page.size();
        benchmark::DoNotOptimize(page.data());
    }
    state.counters["caracteres"] = double(taille);
}
BENCHMARK(BilanHiver)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return LanceBanc(argc, argv); }
