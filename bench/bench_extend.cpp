// Copying between hives and the properties form at the speed a beekeeper needs: one visit and
// the queen copied to 100 targets spread over 10 apiaries of 50 hives with 100 visits each
// (opening the apiaries excluded; each touched apiary's undo snapshot included), and the
// properties form refreshed on a hive of 200 visits. Offscreen.
// ./build/bench/bench_extend   (time is one copy, one refresh)
#include "BenchFenetres.h"
#include "BenchVisitHotes.h"
#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uExtendModele.h"
#include "uPropri.h"
#include "uRichInfo.h"

#include <QtCore/QDate>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

// The season's apiaries, already open: a hive is looked for box by box.
class EspaceSaison final : public Espace {
public:
    std::vector<TOBox *> boxes;
    TOBox *RucherDeLaRuche(const QString &nom, bool) override
    {
        for (TOBox *b : boxes)
            if (b->Ruches.GetByName(nom))
                return b;
        return nullptr;
    }
};

void visites(TFigure &f, int n)
{
    QDate d(2024, 1, 1);
    for (int i = 0; i < n; ++i, d = d.addDays(2)) {
        TVisite v;
        v.Clear(true);
        v.VisData.dw[0] = DateToPacked(d);
        v.VisData.db[25] = 3;
        v.VisData.db[26] = 1;
        v.SetToken(u'P', QStringLiteral("|ccmmnn  |+cccm"));
        v.SetRem(QStringLiteral("Visite ") + QString::number(i) + QStringLiteral(", colonie calme, reine vue"));
        f.Visits.PlaceEnOrdre(v);
    }
}

TFigure *ruche(TOBox &box, const QString &nom, int nVisites)
{
    TFigure *f = box.NouvelleFigure();
    f->NomR = nom;
    f->cTyp = 'R';
    f->PropRuche[ppCorps] = 2;
    f->PropRuche[ppCadresCorps] = 10;
    f->PropRuche[ppHausses] = 1;
    f->PropRuche[ppCadresHausse] = 9;
    visites(*f, nVisites);
    box.Ruches.PlaceEnOrdre(f);
    return f;
}

void BM_CopieVisiteEtReine100Cibles(benchmark::State &state)
{
    std::array<std::unique_ptr<TOBox>, 10> ruchers;
    EspaceSaison espace;
    QStringList cibles;
    for (int r = 0; r < 10; ++r) {
        ruchers[r] = std::make_unique<TOBox>();
        ruchers[r]->Nom = QStringLiteral("Rucher %1").arg(r);
        for (int i = 0; i < 50; ++i) {
            const QString nom = QString(QChar(u'A' + r)) + QString::number(i + 1);
            ruche(*ruchers[r], nom, 100);
            if (i < 10)
                cibles << nom;
        }
        espace.boxes.push_back(ruchers[r].get());
    }
    TOBox &boxSource = *ruchers[0];
    TFigure *src = ruche(boxSource, QStringLiteral("S1"), 100);
    src->Reine[3] = 2;
    TChoixCopie choix;
    choix.reine = true;
    choix.visite = true;
    choix.dateVisite = src->Visits.Items.back().dw[0];
    // From the second run on every target holds the visit: replace it.
    SetInfoBoxHandler([](const QString &, std::uint8_t, const QString &) { return std::uint8_t(mrOui); });
    const QString texte = cibles.join(u',');
    for (auto _ : state) {
        state.PauseTiming();
        // Every step taken back, so each run takes its snapshots as the first did.
        for (auto &b : ruchers)
            while (b->iUndo() > 0)
                b->Undo();
        state.ResumeTiming();
        benchmark::DoNotOptimize(CopieVersCibles(espace, boxSource, *src, meChoix, choix, texte, QString()));
    }
}
BENCHMARK(BM_CopieVisiteEtReine100Cibles)->Unit(benchmark::kMillisecond);

void BM_RafraichitProprietes(benchmark::State &state)
{
    TOBox box;
    box.Nom = QStringLiteral("Bois");
    TFigure *f = ruche(box, QStringLiteral("R1"), 200);
    Espace espace;
    Formes formes;
    TPropriForm form(espace, formes);
    form.show();
    for (auto _ : state) {
        form.Ouvre(box, *f);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_RafraichitProprietes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return LanceBancFenetres(argc, argv); }
