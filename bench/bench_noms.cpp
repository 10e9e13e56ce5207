// The name check and the reference rewrite of the rename form over a season of 50 apiaries of
// 100 hives (20 visits each) read from their files. ./build/bench/bench_noms
// (time is one check of a name used nowhere, walking every apiary; one rewrite of a name
// referenced once in every apiary, each written back: the 100 ms pause before each save is
// left out, as the counter "pauses_ms" says)
#include "BenchMain.h"
#include "BenchDonnees.h"
#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uDicoVisite.h"
#include "uRenTransModele.h"
#include "uRucherOutils.h"
#include "uWait.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Saison {
    QTemporaryDir dir;
    TOBox courant;
    Saison()
    {
        DossierDonnees = dir.path() + u'/';
        DateCourante = DateToPacked(QDate(2025, 6, 15));
        DateSysRemplacee = true;
        Wait::SetHandler([](int) {});
        for (int r = 0; r < 50; ++r) {
            TOBox box;
            box.Nom = QStringLiteral("Rucher%1").arg(r + 1, 2, 10, QLatin1Char('0'));
            for (int i = 0; i < 100; ++i) {
                TFigure *f = box.NouvelleFigure();
                f->NomR = QStringLiteral("%1%2").arg(QChar(u'A' + r % 26)).arg(r * 100 + i + 1);
                f->cTyp = 'R';
                QDate d(2025, 3, 1);
                for (int k = 0; k < 20; ++k, d = d.addDays(7)) {
                    TVisite v;
                    v.Clear(true);
                    v.VisData.dw[dwDate] = DateToPacked(d);
                    v.VisData.db[dbPopu] = 3;
                    if (i == 0 && k == 0)
                        v.Pool = QStringLiteral("A:~Z1²");
                    v.Rem = QStringLiteral("Visite de routine %1").arg(k);
                    QString t;
                    v.JoinTexte(t);
                    v.VisData.SetTexte(t);
                    f->Visits.Items.push_back(v.VisData);
                }
                box.Ruches.PlaceEnOrdre(f);
            }
            EcritRucherBench(box, DossierDonnees);
        }
        courant.Nom = QStringLiteral("Neuf");
        // The renamed colony: its visit of the day names the first hive of every apiary, the
        // other side of their entries.
        z1 = courant.NouvelleFigure();
        z1->NomR = QStringLiteral("Z1");
        QStringList partenaires;
        for (int r = 0; r < 50; ++r)
            partenaires << QStringLiteral("%1%2").arg(QChar(u'A' + r % 26)).arg(r * 100 + 1);
        TVisite v;
        v.Clear(true);
        v.VisData.dw[dwDate] = DateToPacked(QDate(2025, 3, 1));
        v.Pool = QStringLiteral("C:") + partenaires.join(u',') + u'²';
        z1->Visits.PlaceEnOrdre(v);
        courant.Ruches.PlaceEnOrdre(z1);
    }
    TFigure *z1 = nullptr;
};

Saison &Jeu()
{
    static Saison s;
    return s;
}

void ControleNomLibre(benchmark::State &state)
{
    Saison &s = Jeu();
    std::uint8_t r = 0;
    for (auto _ : state)
        r = ControleNom(0, QStringLiteral("Q9999"), s.courant, QStringLiteral("R1")).resultat;
    state.counters["resultat"] = r;
}
BENCHMARK(ControleNomLibre)->Unit(benchmark::kMillisecond);

void RemplaceReferences(benchmark::State &state)
{
    Saison &s = Jeu();
    bool aller = true;
    int ruches = 0, ecrits = 0;
    for (auto _ : state) {
        const TSuiviRefs t = aller ? RemplaceRefs(*s.z1, QStringLiteral("Z1"), QStringLiteral("Z2"), &s.courant)
                                   : RemplaceRefs(*s.z1, QStringLiteral("Z2"), QStringLiteral("Z1"), &s.courant);
        aller = !aller;
        ruches = t.ruches;
        ecrits = int(t.reecrits.size());
    }
    state.counters["ruches"] = ruches;
    state.counters["ecrits"] = ecrits;
    state.counters["pauses_ms"] = ecrits * 100;
}
BENCHMARK(RemplaceReferences)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return LanceBanc(argc, argv); }
