/*
 * Shows the best hives of a ranking as a bar chart in a small window that stays on top. The
 * constructor builds what lasts: one stacked series for the hives' totals, one bar series per
 * criterion, and the two axes they share. Go then replaces the values from the ranking's lines and
 * shows the window. A left click on a bar reports its value through the Statut callback; a right
 * click opens the menu to copy, print or close.
 */
#include "uHistoSelect.h"

#include "uCouleurs.h"
#include "uDialoguesSysteme.h"
#include "uTraceur.h"

#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

THistoSelectForm::THistoSelectForm(QWidget *parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("HistoSelectForm"));
    setWindowTitle(QStringLiteral("Les meilleures ruches"));
    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("Meilleures ruches"));
    chart->legend()->setAlignment(Qt::AlignRight);
    Ruches = new QStackedBarSeries(chart);
    Ruches->setName(QStringLiteral("Ruches"));
    chart->addSeries(Ruches);
    // Production has no colour of its own: red, the first of the default ones.
    const struct {
        const char *nom;
        std::uint32_t couleur;
    } criteres[] = {{"Productivité", 0x0000FF}, {"Douceur", 0x00FFFF}, {"Propreté", 0x008000}};
    // One series with one set for each criterion. Go reaches that set with front() and fills it
    // from parts in the same order, so this order must match that of parts. Colours are written
    // blue, green, red: 0x00FFFF is yellow.
    for (std::size_t i = 0; i < Criteres.size(); ++i) {
        Criteres[i] = new QBarSeries(chart);
        auto *set = new QBarSet(QString::fromUtf8(criteres[i].nom));
        set->setColor(BgrToColor(criteres[i].couleur));
        Criteres[i]->append(set);
        chart->addSeries(Criteres[i]);
    }
    AxeRuches = new QBarCategoryAxis(chart);
    chart->addAxis(AxeRuches, Qt::AlignBottom);
    AxeTotaux = new QValueAxis(chart);
    AxeTotaux->setTitleText(QStringLiteral("Totaux obtenus"));
    AxeTotaux->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(AxeTotaux, Qt::AlignLeft);
    // Series and axes must already belong to the chart before they are attached. The cast holds
    // because the series added above, stacked or plain, all derive from QAbstractBarSeries.
    for (QAbstractSeries *s : chart->series()) {
        s->attachAxis(AxeRuches);
        s->attachAxis(AxeTotaux);
        connect(static_cast<QAbstractBarSeries *>(s), &QAbstractBarSeries::clicked, this,
                &THistoSelectForm::Chart1ClickSeries);
    }

    Chart1 = new QChartView(chart, this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setRenderHint(QPainter::Antialiasing);
    Chart1->setToolTip(
        QStringLiteral("Clic droit pour obtenir le menu. Clic gauche sur une barre pour afficher la valeur."));
    Chart1->setContextMenuPolicy(Qt::CustomContextMenu);
    puChart = new QMenu(this);
    puChart->setObjectName(QStringLiteral("puChart"));
    connect(puChart->addAction(QStringLiteral("Copier comme image")), &QAction::triggered, this,
            &THistoSelectForm::Copier1Click);
    connect(puChart->addAction(QStringLiteral("Imprimer")), &QAction::triggered, this,
            &THistoSelectForm::Imprimer1Click);
    connect(puChart->addAction(QStringLiteral("Fermer")), &QAction::triggered, this, &THistoSelectForm::Quitter1Click);
    connect(Chart1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { puChart->popup(Chart1->mapToGlobal(p)); });
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(Chart1);
    resize(560, 380);
}

THistoSelectForm::~THistoSelectForm() = default;

// Replaces the chart's content with the first lines of the ranking, six at most and fewer if a
// separator comes first. leMax is the top of the value axis.
void THistoSelectForm::Go(const std::vector<TLigneClassement> &lignes, int leMax)
{
    TraceStep("09000");
    // The hives' sets are deleted here and made anew below, as their names and colours change. The
    // criteria's sets are emptied instead, which keeps their colours and legend entries.
    Ruches->clear();
    for (QBarSeries *s : Criteres)
        if (QBarSet *set = s->barSets().front(); set->count() > 0)
            set->remove(0, set->count());
    AxeRuches->clear();
    AxeTotaux->setRange(0, leMax);
    QStringList noms;
    const std::size_t n = std::min<std::size_t>(lignes.size(), 6);
    for (std::size_t i = 0; i < n; ++i) {
        const TLigneClassement &l = lignes[i];
        if (l.Separateur())
            break;
        auto *set = new QBarSet(l.ruche);
        // Each hive has a set of its own for its colour, with its score in its own column and zero
        // elsewhere: the second of three hives with 40 gives 0, 40, 0. Stacked, each column then
        // shows one hive. A missing score counts as zero.
        for (std::size_t k = 0; k < n; ++k)
            set->append(k == i ? l.score.value_or(0) : 0);
        set->setColor(BgrToColor(l.couleur));
        set->setBorderColor(Qt::black);
        Ruches->append(set);
        for (std::size_t c = 0; c < Criteres.size(); ++c)
            Criteres[c]->barSets().front()->append(l.parts[c]);
        noms.append(l.ruche);
    }
    // The names go in the order in which the sets were filled, since value i of a set stands over
    // category i.
    AxeRuches->append(noms);
    // The hives' own sets stay out of the legend, as "Ruches" does.
    for (QLegendMarker *m : Chart1->chart()->legend()->markers(Ruches))
        m->setVisible(false);
    show();
    raise();
}

void THistoSelectForm::Copier1Click()
{
    TraceStep("09100");
    // Grabs the view as drawn, so the copy has the window's current size.
    QGuiApplication::clipboard()->setPixmap(Chart1->grab());
}

void THistoSelectForm::Imprimer1Click()
{
    TraceStep("09057");
    QPrinter printer(QPrinter::HighResolution);
    if (!ChoisirImprimante(printer))
        return;
    const QPixmap pix = Chart1->grab();
    QPainter p(&printer);
    const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
    // Enlarged as far as the page allows without distortion: a 560 by 380 view on a page of 4800
    // by 6800 prints at 4800 by 3257.
    p.drawPixmap(QRect(QPoint(0, 0), pix.size().scaled(page.size(), Qt::KeepAspectRatio)), pix);
}

void THistoSelectForm::Quitter1Click() { close(); }

void THistoSelectForm::Chart1ClickSeries(int index, QBarSet *set)
{
    TraceStep("09101");
    if (!set || index < 0 || index >= set->count() || !Statut)
        return;
    Statut(QString::number(std::lround(set->at(index))) + QStringLiteral(" points"));
}
