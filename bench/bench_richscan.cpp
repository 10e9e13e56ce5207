// Cost of colouring one pane line: ./build/bench/bench_richscan
#include "kwRichScan.h"
#include "uCouleurs.h"
#include "uRtf.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <benchmark/benchmark.h>

namespace {

// Mixes a date, numbers, quotes, parentheses, braces, a dollar value and a day name, so one scan
// meets many kinds of text.
const QString kLine = QStringLiteral("le 12/05/2024 A12 reines \"sirop\" (2 kg) {note} 3 cadres $0000FF lundi");

void ScanLine(benchmark::State &state)
{
    const TRichScheme scheme = LightRichScheme(BgrToColor(0xF0F0F0));
    for (auto _ : state) {
        // A new state for each pass makes every scan start from the same point; the RTF benchmark
        // below carries one state through its 100 lines.
        TRichState st;
        benchmark::DoNotOptimize(ScanRichLine(kLine, st, scheme));
    }
}
BENCHMARK(ScanLine);

void WriteRtf100Lines(benchmark::State &state)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    const TRichScheme scheme = LightRichScheme(BgrToColor(0xF0F0F0));
    TRichState st;
    for (int i = 0; i < 100; ++i) {
        for (const TRichRun &r : ScanRichLine(kLine, st, scheme).runs) {
            QTextCharFormat f;
            f.setForeground(r.color);
            f.setBackground(r.back);
            c.insertText(r.text, f);
        }
        // Ends the line; after the last one the document holds 101 blocks, the final one empty.
        c.insertBlock();
    }
    // The document is filled beforehand, so only its conversion is timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(DocumentToRtf(doc, scheme.pane));
}
BENCHMARK(WriteRtf100Lines);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
