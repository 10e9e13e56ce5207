#pragma once
// The main of the benchmarks that need real windows: an application around the runs (offscreen,
// or on the X server of DISPLAY with QT_QPA_PLATFORM=xcb), the machine's load printed before and
// after (a window's figure means little on a busy machine), and the window drawn as the user
// waits for it.
#include "uApplication.h"

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtWidgets/QWidget>
#include <benchmark/benchmark.h>

#include <cstdio>

// The load averages of 1, 5 and 15 minutes (/proc/loadavg).
inline QByteArray ChargeMachine()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return "?";
    const QList<QByteArray> champs = f.readAll().split(' ');
    return champs.size() >= 3 ? champs[0] + ' ' + champs[1] + ' ' + champs[2] : QByteArray("?");
}

// The load of the last minute as a counter of the run.
inline void NoteCharge(benchmark::State &state)
{
    state.counters["charge"] = ChargeMachine().split(' ').value(0).toDouble();
}

// What the user waits for once the command returned: the posted events delivered (layouts,
// polish, show) and the whole window painted, its children included.
inline void Dessine(QWidget &w)
{
    QCoreApplication::processEvents();
    w.repaint();
}

inline int LanceBancFenetres(int argc, char **argv)
{
    // Offscreen unless a platform is named (QT_QPA_PLATFORM=xcb with DISPLAY: a real X server).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform says at each window what it cannot do; the figures stay readable.
    static const QtMessageHandler suivant = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &contexte, const QString &texte) {
        if (!texte.startsWith(QLatin1String("This plugin does not support")))
            suivant(type, contexte, texte);
    });
    TApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("charge", ChargeMachine().toStdString());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fprintf(stderr, "charge à la fin: %s\n", ChargeMachine().constData());
    return 0;
}
