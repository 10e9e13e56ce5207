// The report windows at the speed of a click, on the operation of BenchDonnees.h (50 apiaries of
// 100 hives over ten seasons, each season's apiaries with their current composition and an
// archive): each time runs from the window's command to its text laid out and the whole window
// painted once (offscreen), the way the user waits for it. The register, the operation sheet,
// the balances and the syntheses read the files; the queens' state, the actions summary, the
// hive synthesis, the rating, the charts, the varroa model and the plan's copy options show the
// apiary of the tab (100 hives of 200 visits, rated). The note colouriser has no window: it
// writes the remarks of every HTML report (its model in bench_modeles).
// ./build/bench/bench_rapports   (time is per opening; "charge" is the load of the last minute)
#include "BenchDonnees.h"
#include "BenchFenetres.h"
#include "BenchVisitHotes.h"
#include "kwRichEdit.h"
#include "uBilans.h"
#include "uCopyPrint.h"
#include "uDatesOutils.h"
#include "uEval.h"
#include "uEvalModele.h"
#include "uGraph.h"
#include "uHistoSelect.h"
#include "uInfoColor.h"
#include "uPompe.h"
#include "uReglages.h"
#include "uRegistreModele.h"
#include "uHtml.h"
#include "uRucherOutils.h"
#include "uTable.h"
#include "uVarGraph.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QToolButton>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Donnees {
    QTemporaryDir dir;
    // The apiary of the tab: the season's first apiary with 200 visits a hive, rated.
    std::unique_ptr<TOBox> box;
    Donnees()
    {
        DossierDonnees = dir.path() + u'/';
        DateCourante = DateToPacked(QDate(2025, 12, 15));
        DateSysRemplacee = true;
        Reglages.ExploitNam = QStringLiteral("Miellerie du Val");
        Reglages.GestHaus = true;
        Reglages.Apicult = QStringLiteral("Jean Dupont\n1 rue\n\n\n0102\nj@val.fr\nDSV\n123");
        Reglages.VetCons = QStringLiteral("Dr\nClinique\n0203\nv@val.fr");
        Reglages.AgSan = QStringLiteral("Agent\nMairie\n0304\na@val.fr");
        for (int an = 2016; an <= 2025; ++an)
            SaisonBench(DossierDonnees, an, 50);
        // The equipment list: a line a kind of equipment.
        QStringList materiel;
        for (int i = 0; i < 60; ++i)
            materiel << QStringLiteral("%1 hausses Dadant 9 cadres, lot %2").arg(10 + i).arg(i + 1);
        QDir().mkpath(DossierDonnees + QStringLiteral("Atelier"));
        EcritFichierDonnees(DossierDonnees + QStringLiteral("Atelier/Materiel.txt"), materiel.join(QStringLiteral("\r\n")).toLatin1());
        box = RucherBench(0, 2025, 200);
        QStringList surveillees;
        int i = 0;
        for (TFigure *f : box->Ruches.Items) {
            f->PropRuche[OctetEvaluation] = EcritEvaluation({std::uint8_t(1 + i % 5), std::uint8_t(1 + i / 5 % 5), std::uint8_t(1 + i / 25 % 4)});
            if (i++ < 20)
                surveillees << f->NomR;
        }
        Reglages.RSurv = surveillees.join(u',');
    }
};

Donnees &Jeu()
{
    static Donnees d;
    return d;
}

// The tabular reports: q of TTableForm::Go, on the tab's apiary where it needs one.
void Tableau(benchmark::State &state, std::uint8_t q)
{
    Donnees &d = Jeu();
    TTableForm form;
    for (auto _ : state) {
        form.Go(q, d.box.get());
        Dessine(form);
    }
    state.counters["pages"] = double(form.NombrePages());
    NoteCharge(state);
}
void BM_RegistreCinqAns(benchmark::State &s) { Tableau(s, qtRegistre); }
// The time from ouvre's start to the window's first pump, where the window is painted: a long
// report shows its first part there while the rest is built (out of the time).
template <class Ouvre>
void PremierePeinture(benchmark::State &state, QWidget &form, Ouvre ouvre)
{
    QElapsedTimer chrono;
    qint64 premiere = -1;
    Pompe::SetTraitement([&] {
        if (premiere < 0) {
            Dessine(form);
            premiere = chrono.nsecsElapsed();
        }
    });
    for (auto _ : state) {
        premiere = -1;
        chrono.start();
        ouvre();
        state.SetIterationTime(double(premiere) / 1e9);
    }
    Pompe::SetTraitement(nullptr);
    NoteCharge(state);
}
// The register's first page drawn.
void BM_RegistreCinqAnsPremierePage(benchmark::State &state)
{
    Donnees &d = Jeu();
    TTableForm form;
    PremierePeinture(state, form, [&] { form.Go(qtRegistre, d.box.get()); });
    state.counters["pages"] = double(form.NombrePages());
}
void BM_EtatReines(benchmark::State &s) { Tableau(s, qtReines); }
void BM_FicheExploitation(benchmark::State &s) { Tableau(s, qtFiche); }
void BM_ResumeActions(benchmark::State &s) { Tableau(s, qtActions); }
BENCHMARK(BM_RegistreCinqAns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegistreCinqAnsPremierePage)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EtatReines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FicheExploitation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResumeActions)->Unit(benchmark::kMillisecond);

// The models of the two longest windows alone, on the same files: what the window adds is the
// difference.
void BM_RegistreCinqAnsModele(benchmark::State &state)
{
    Jeu();
    for (auto _ : state) {
        TslHtml w(QStringLiteral("Melvado - Rapport d'élevage"));
        TRegistre r(qtRegistre);
        r.Construire(w);
        benchmark::DoNotOptimize(w.Longueur());
    }
    NoteCharge(state);
}
BENCHMARK(BM_RegistreCinqAnsModele)->Unit(benchmark::kMillisecond);
void BM_SyntheseDixAnsModele(benchmark::State &state)
{
    Jeu();
    TBilans b;
    for (auto _ : state) {
        b.Go(qbSyntheseToutes, QString());
        benchmark::DoNotOptimize(b.Lignes.size());
    }
    NoteCharge(state);
}
BENCHMARK(BM_SyntheseDixAnsModele)->Unit(benchmark::kMillisecond);

// The balances window: quoi of TBilansForm::Go, opened again and again in the same window (an
// opening pays for clearing what the one before showed).
void Bilan(benchmark::State &state, std::uint8_t quoi, const QString &arg = QString())
{
    Jeu();
    TBilansForm form;
    for (auto _ : state) {
        form.Go(quoi, arg);
        Dessine(form);
    }
    state.counters["lignes"] = double(form.Bilan().Lignes.size());
    NoteCharge(state);
}
void BM_RecolteAnnee(benchmark::State &s) { Bilan(s, 25); }
void BM_ListeRuchers(benchmark::State &s) { Bilan(s, qbRuchers); }
void BM_Repartition(benchmark::State &s) { Bilan(s, qbRepartition); }
void BM_Hausses(benchmark::State &s) { Bilan(s, qbHausses); }
void BM_Reines(benchmark::State &s) { Bilan(s, qbReines); }
void BM_HistoriqueHausses(benchmark::State &s) { Bilan(s, qbHistoHausses); }
void BM_RechercheHausse(benchmark::State &s) { Bilan(s, qbRechercheHausse, QStringLiteral("H7")); }
void BM_Materiel(benchmark::State &s) { Bilan(s, qbMateriel); }
void BM_SyntheseAnnee(benchmark::State &s) { Bilan(s, qbSyntheseAnnee); }
void BM_SyntheseDixAns(benchmark::State &s) { Bilan(s, qbSyntheseToutes); }
BENCHMARK(BM_RecolteAnnee)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListeRuchers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repartition)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hausses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoriqueHausses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RechercheHausse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Materiel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyntheseAnnee)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyntheseDixAns)->Unit(benchmark::kMillisecond);
// The synthesis's first season drawn: the page grows on screen season after season.
void BM_SyntheseDixAnsPremiereAnnee(benchmark::State &state)
{
    Jeu();
    TBilansForm form;
    PremierePeinture(state, form, [&] { form.Go(qbSyntheseToutes); });
}
BENCHMARK(BM_SyntheseDixAnsPremiereAnnee)->UseManualTime()->Unit(benchmark::kMillisecond);

// The year's harvest shown, then "Répartition miel": the pie of the kinds drawn; then each apiary's
// pie chosen in the popup, drawn.
void BM_RecolteAnneeCamemberts(benchmark::State &state)
{
    Jeu();
    TBilansForm form;
    form.Go(25);
    Dessine(form);
    const int premiere = form.Bilan().nDiag0, derniere = form.Bilan().nDiag - 1;
    int s = premiere;
    for (auto _ : state) {
        if (!form.bHisto->isChecked())
            form.bHisto->click();
        else
            form.RucherClick(s = s < derniere ? s + 1 : premiere);
        Dessine(form);
    }
    NoteCharge(state);
}
BENCHMARK(BM_RecolteAnneeCamemberts)->Unit(benchmark::kMillisecond);

// "Exporter dans Wordpad" of the year's harvest: the pane and each pie in one RTF document (the
// file written and opened excluded).
void BM_RecolteAnneeExport(benchmark::State &state)
{
    Jeu();
    TBilansForm form;
    form.Go(25);
    Dessine(form);
    qsizetype taille = 0;
    for (auto _ : state)
        taille = form.DocumentExporte().size();
    state.counters["octets"] = double(taille);
    NoteCharge(state);
}
BENCHMARK(BM_RecolteAnneeExport)->Unit(benchmark::kMillisecond);

// The hive synthesis of a hive of 200 visits: q 0 its state, 1 its queen, 2 its attributes.
void BM_SyntheseRuche(benchmark::State &state)
{
    Donnees &d = Jeu();
    TInfosForm form;
    TFigure &f = *d.box->Ruches.Items.front();
    for (auto _ : state) {
        form.Go(std::uint8_t(state.range(0)), *d.box, f);
        Dessine(form);
    }
    NoteCharge(state);
}
BENCHMARK(BM_SyntheseRuche)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The rating of the apiary's 100 rated hives, opened on its first; then its bar chart of the best.
void BM_Evaluation(benchmark::State &state)
{
    Donnees &d = Jeu();
    Espace e;
    TEvalForm form(e);
    for (auto _ : state) {
        form.Ouvre(*d.box, d.box->Ruches.Items.front());
        Dessine(form);
        state.PauseTiming();
        form.Ferme();
        form.hide();
        state.ResumeTiming();
    }
    NoteCharge(state);
}
BENCHMARK(BM_Evaluation)->Unit(benchmark::kMillisecond);
void BM_Histogramme(benchmark::State &state)
{
    Donnees &d = Jeu();
    Espace e;
    TEvalForm form(e);
    form.Ouvre(*d.box, d.box->Ruches.Items.front());
    Dessine(form);
    for (auto _ : state) {
        form.bHistoClick();
        Dessine(*form.HistoSelect);
    }
    form.Ferme();
    NoteCharge(state);
}
BENCHMARK(BM_Histogramme)->Unit(benchmark::kMillisecond);

// The weight chart (0) and the varroa chart (1) of the apiary's 20 monitored hives.
void BM_Graphe(benchmark::State &state)
{
    Donnees &d = Jeu();
    TGraphForm form;
    for (auto _ : state) {
        form.Go(std::uint8_t(state.range(0)), *d.box, nullptr);
        Dessine(form);
    }
    NoteCharge(state);
}
BENCHMARK(BM_Graphe)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// The varroa population model's year.
void BM_ModeleVarroas(benchmark::State &state)
{
    Jeu();
    TVarGraphForm form;
    for (auto _ : state) {
        form.Go();
        Dessine(form);
    }
    NoteCharge(state);
}
BENCHMARK(BM_ModeleVarroas)->Unit(benchmark::kMillisecond);

// The options of the plan's copy (0) and print (1).
void BM_CopieImpression(benchmark::State &state)
{
    Donnees &d = Jeu();
    TCopyPrintForm form;
    for (auto _ : state) {
        form.go(std::uint8_t(state.range(0)), *d.box, false);
        Dessine(form);
    }
    NoteCharge(state);
}
BENCHMARK(BM_CopieImpression)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return LanceBancFenetres(argc, argv); }
