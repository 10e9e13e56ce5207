// Storing a visit from the inspection form as the user waits for it: a new visit of hive R1 (200
// visits) in an apiary of 100 hives (the 99 others with 40 visits each) open in the main window,
// "Enregistrer" clicked, until the form shows "Visite de R1 enregistrée" and the main window its
// visit tree filled again, both painted (offscreen). The form is opened on the next day before
// each click, out of the time.
// ./build/bench/bench_enregistrevisite   (time is one store; "charge" is the load of the last minute)
#include "BenchDonnees.h"
#include "TestEdition.h"
#include "BenchFenetres.h"
#include "MainUnit.h"
#include "uApiBox.h"
#include "uClock.h"
#include "uDatesOutils.h"
#include "uEspaceTravail.h"
#include "uOuverture.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uVisit.h"

#include <QtCore/QDate>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

struct Donnees {
    QTemporaryDir dir;
    Donnees()
    {
        DossierDonnees = dir.path() + u'/';
        const QDate aujourdhui(2025, 12, 15);
        Clock::SetNowProvider([aujourdhui] { return QDateTime(aujourdhui, QTime(10, 0)); });
        // No box is expected: one that comes is said, and answered as closed.
        SetInfoBoxHandler([](const QString &texte, std::uint8_t, const QString &) {
            std::fprintf(stderr, "boîte inattendue: %s\n", qPrintable(texte));
            return std::uint8_t(mrAnnuler);
        });
        TOBox box;
        box.Nom = QStringLiteral("Bois");
        for (int i = 0; i < 100; ++i) {
            TFigure *f = box.NouvelleFigure();
            f->NomR = QStringLiteral("R%1").arg(i + 1);
            f->cTyp = 'R';
            f->Left = 10 + 60 * (i % 10);
            f->Top = 20 + 60 * (i / 10);
            const int n = i == 0 ? 200 : 40;
            QDate d(2025, 1, 1);
            for (int k = 0; k < n; ++k, d = d.addDays(i == 0 ? 1 : 5)) {
                TVisite v;
                v.Clear(true);
                v.VisData.dw[0] = DateToPacked(d);
                v.VisData.db[25] = 3;
                v.VisData.db[26] = 1;
                v.SetRem(QStringLiteral("Visite numéro %1, colonie calme").arg(k));
                f->Visits.PlaceEnOrdre(v);
            }
            box.Ruches.PlaceEnOrdre(f);
            box.AddDates(*f);
        }
        EcritRucherBench(box, DossierDonnees, QStringLiteral("2025"));
    }
};

void BM_EnregistreVisite(benchmark::State &state)
{
    static Donnees d;
    TmainForm w;
    w.show();
    if (!Charge(Espace(), w, QStringLiteral("Bois"), QString(), 0, true) || !RucherCourant) {
        state.SkipWithError("apiary not opened");
        return;
    }
    TFigure *r1 = RucherCourant->Ruches.GetByName(QStringLiteral("R1"));
    TVisitForm &form = w.VisitForm();
    QDate jour(2025, 8, 1);
    Dessine(w);
    int arbre = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.CreeVisite(*r1->Box(), r1, 'e', DateToPacked(jour));
        jour = jour.addDays(1);
        form.cboxPopu->setCurrentIndex(3);
        form.cboxComport->setCurrentIndex(1);
        Dessine(form);
        state.ResumeTiming();
        form.bEnreg->click();
        Dessine(form);
        Dessine(w);
        arbre = w.VisitTV->topLevelItemCount() > 0 ? w.VisitTV->topLevelItem(0)->childCount() : 0;
    }
    state.counters["visites"] = double(r1->Visits.Count());
    state.counters["jours"] = double(arbre);
    NoteCharge(state);
    Ecrite(*RucherCourant);
}
BENCHMARK(BM_EnregistreVisite)->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return LanceBancFenetres(argc, argv); }
