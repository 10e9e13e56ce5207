// The resident size of the program with the operation of BenchDonnees.h open (the main window,
// its 50 apiaries of 100 hives of this season as tabs), then with each long report opened and
// after it is closed: the register of five seasons, the ten-year synthesis, the year's harvest
// balance and its export. Each figure is a counter in MB ("ouverts", then "<report>" while it is
// shown and "<report>_ferme" after its close); the goal is under 200 MB throughout. One run.
// ./build/bench/bench_memoire
#include "BenchDonnees.h"
#include "TestEdition.h"
#include "BenchFenetres.h"
#include "MainUnit.h"
#include "uBilans.h"
#include "uClock.h"
#include "uDatesOutils.h"
#include "uEspaceTravail.h"
#include "uOuverture.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uTable.h"

#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// VmRSS of /proc/self/status, in MB.
double Resident()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:"))
            return l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

void BM_Resident(benchmark::State &state)
{
    QTemporaryDir dir;
    DossierDonnees = dir.path() + u'/';
    const QDate aujourdhui(2025, 12, 15);
    Clock::SetNowProvider([aujourdhui] { return QDateTime(aujourdhui, QTime(10, 0)); });
    DateCourante = DateToPacked(aujourdhui);
    DateSysRemplacee = true;
    Reglages.ExploitNam = QStringLiteral("Miellerie du Val");
    Reglages.Apicult = QStringLiteral("Jean Dupont\n1 rue\n\n\n0102\nj@val.fr\nDSV\n123");
    Reglages.VetCons = QStringLiteral("Dr\nClinique\n0203\nv@val.fr");
    Reglages.AgSan = QStringLiteral("Agent\nMairie\n0304\na@val.fr");
    SetInfoBoxHandler([](const QString &texte, std::uint8_t, const QString &) {
        std::fprintf(stderr, "boîte inattendue: %s\n", qPrintable(texte));
        return std::uint8_t(mrNon);
    });
    for (int an = 2016; an <= 2025; ++an)
        SaisonBench(DossierDonnees, an, 50);
    for (auto _ : state) {
        TmainForm w;
        w.show();
        state.counters["depart"] = Resident();
        int ouverts = 0;
        for (int r = 0; r < 50; ++r)
            ouverts += Charge(Espace(), w, QStringLiteral("Rucher %1").arg(r + 1, 2, 10, QLatin1Char('0')), QString(), 0, true) ? 1 : 0;
        Dessine(w);
        state.counters["onglets"] = ouverts;
        state.counters["ouverts"] = Resident();
        {
            TTableForm registre;
            registre.Go(qtRegistre);
            Dessine(registre);
            state.counters["registre"] = Resident();
            registre.close();
        }
        state.counters["registre_ferme"] = Resident();
        TBilansForm bilans;
        bilans.Go(qbSyntheseToutes);
        Dessine(bilans);
        state.counters["synthese"] = Resident();
        bilans.close();
        state.counters["synthese_ferme"] = Resident();
        bilans.Go(25);
        Dessine(bilans);
        benchmark::DoNotOptimize(bilans.DocumentExporte().size());
        state.counters["recolte"] = Resident();
        bilans.close();
        state.counters["recolte_ferme"] = Resident();
        for (TOBox *b : Espace().Boxes())
            Ecrite(*b);
    }
    NoteCharge(state);
}
BENCHMARK(BM_Resident)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return LanceBancFenetres(argc, argv); }
