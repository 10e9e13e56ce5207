// QR labels at the speed a beekeeper needs: one hive's label encoded and painted (every option
// ticked), and the export of an apiary of 255 hives at the largest scale into one RTF document
// (written, handed to a desktop that opens nothing). Offscreen.
// ./build/bench/bench_qr   (time is per call)
#include "uApiBox.h"
#include "uApiTypes.h"
#include "uApplication.h"
#include "uDatesOutils.h"
#include "uDesktop.h"
#include "uDicoVisite.h"
#include "uQRCode.h"
#include "uVueQR.h"

#include <QtCore/QDate>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <benchmark/benchmark.h>

namespace {

class DesktopMuet final : public IDesktop {
public:
    bool openUrl(const QUrl &) override { return true; }
};

// n hives, each with a queen, a partition and 30 visits with a treatment, a feeding and a count.
struct Rucher {
    TOBox box;
    explicit Rucher(int n)
    {
        box.Nom = QStringLiteral("Les Prés");
        for (int i = 0; i < n; ++i) {
            TFigure *f = box.NouvelleFigure();
            f->NomR = QStringLiteral("R") + QString::number(i + 1);
            f->cTyp = 'R';
            f->Reine[0] = DateToPacked(QDate(2023, 5, 15));
            f->attribRn = QStringLiteral("marquée en bleu, douce`");
            f->PropRuche[ppPartitionG] = 3;
            f->PropRuche[ppPartitionD] = 8;
            QDate d(2024, 3, 1);
            for (int k = 0; k < 30; ++k, d = d.addDays(5)) {
                TVisite v;
                v.Clear(true);
                v.VisData.dw[dwDate] = DateToPacked(d);
                v.VisData.db[dbMedic] = 4;
                v.VisData.dw[dwDoseTrait] = 2;
                v.VisData.db[dbNourSuc] = 1;
                v.VisData.dw[dwNourQuant] = 3;
                v.VisData.dw[dwVarroas] = std::uint16_t(10 + k);
                v.VisData.db[dbJourVar] = 7;
                f->Visits.PlaceEnOrdre(v);
            }
            box.Ruches.PlaceEnOrdre(f);
        }
    }
};

void toutCocher(TqrForm &form)
{
    for (QCheckBox *c : {form.cbReine, form.cbLastVisDate, form.cbNour, form.cbTrait, form.cbVar, form.cbPartit})
        c->setChecked(true);
}

void BM_EtiquetteUneRuche(benchmark::State &state)
{
    Rucher r(1);
    TqrForm form;
    toutCocher(form);
    form.go(0, r.box, r.box.Ruches.Item(0));
    form.pbxCode->resize(300, 300);
    for (auto _ : state) {
        form.toUpdate();
        form.pbxCode->repaint();
    }
    state.counters["modules"] = form.Code().cote;
}
BENCHMARK(BM_EtiquetteUneRuche)->Unit(benchmark::kMillisecond);

void BM_Export255Etiquettes(benchmark::State &state)
{
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
    DesktopMuet desktop;
    SetDesktop(&desktop);
    Rucher r(255);
    TqrForm form;
    toutCocher(form);
    form.go(1, r.box, nullptr);
    form.cBoxScale->setCurrentIndex(3); // 25 pixels a module
    for (auto _ : state)
        form.bExportClick();
    SetDesktop(nullptr);
}
BENCHMARK(BM_Export255Etiquettes)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
