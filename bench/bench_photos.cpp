// The hive photo's snapshot job on a 1920 x 1080 frame (legend drawn, JPEG encoded and written),
// and one click on a 4000 x 3000 tray photo holding 500 marks with the repaint it causes: the
// touched square of the photo, the whole visible part of the scroll box, and the thumbnail.
// ./build/bench/bench_photos   (time is one snapshot, one click)
#include "uPhotoModele.h"
#include "uVarrCountModele.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <benchmark/benchmark.h>

namespace {

QImage Photo(int w, int h)
{
    QImage i(w, h, QImage::Format_RGB32);
    QPainter p(&i);
    p.fillRect(i.rect(), QColor(210, 200, 180));
    for (int k = 0; k < 2000; ++k)
        p.fillRect((k * 7919) % w, (k * 104729) % h, 6, 4, QColor(60, 30, 20));
    return i;
}

void BM_Snapshot1080(benchmark::State &state)
{
    QTemporaryDir dir;
    const QImage frame = Photo(1920, 1080);
    for (auto _ : state) {
        const TResultatPhoto r = EcritPhoto({frame, QStringLiteral("Melvado - Rucher A - R3"), dir.path(), QStringLiteral("R3-"), 0});
        benchmark::DoNotOptimize(r.Ok);
        state.PauseTiming();
        QFile::remove(r.Fichier);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Snapshot1080)->Unit(benchmark::kMillisecond);

struct Lange {
    TVarrComptage m;
    QImage ecran{4000, 3000, QImage::Format_RGB32};
    Lange()
    {
        m.Charge(Photo(4000, 3000));
        for (int k = 0; k < 500; ++k)
            m.Clic(QPoint(20 + (k % 25) * 150, 20 + (k / 25) * 140));
        m.Vignette(QSize(220, 165));
    }
};

// A click beside the marks, then its undoing click, each with the repaint and the thumbnail
// made again (the count stays at 500); the repaint covers the touched square, or with vue the
// whole visible part of the photo (1600 x 1000).
void Clics(benchmark::State &state, bool vue)
{
    Lange l;
    bool pair = false;
    for (auto _ : state) {
        const QPoint p(2000, 1500 + (pair ? 2 : 0));
        pair = !pair;
        l.m.Clic(p);
        QPainter g(&l.ecran);
        l.m.Dessine(g, vue ? QRect(1200, 1000, 1600, 1000) : TVarrComptage::Carre(p).adjusted(-1, -1, 1, 1));
        g.end();
        benchmark::DoNotOptimize(l.m.Vignette(QSize(220, 165)).bits());
    }
}
void BM_ClicSquare(benchmark::State &state) { Clics(state, false); }
void BM_ClicViewport(benchmark::State &state) { Clics(state, true); }
BENCHMARK(BM_ClicSquare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClicViewport)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
