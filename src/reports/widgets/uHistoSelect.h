#pragma once
// THistoSelectForm: the bar chart of the best hives of a ranking, four bars a hive: its score
// in the hive's own colour, then the production, gentleness and cleanliness parts. It keeps
// only the figures it was given, never a hive.
#include "uEvalModele.h"

#include <QtWidgets/QDialog>

#include <array>
#include <functional>
#include <vector>

class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QChartView;
class QMenu;
class QStackedBarSeries;
class QValueAxis;

class THistoSelectForm : public QDialog {
    Q_OBJECT
public:
    explicit THistoSelectForm(QWidget *parent = nullptr);
    ~THistoSelectForm() override;

    // Shows the hives of lignes (the ranking's best, at most 6) with the left axis up to leMax.
    void Go(const std::vector<TLigneClassement> &lignes, int leMax);
    void Copier1Click();
    void Imprimer1Click();
    void Quitter1Click();
    // A click on bar index of set: its value goes to the status line.
    void Chart1ClickSeries(int index, QBarSet *set);

    // The main window's status line (unset: nothing is shown).
    std::function<void(const QString &)> Statut;

    QChartView *Chart1 = nullptr;
    QMenu *puChart = nullptr;
    // "Ruches": one set a hive, each holding its score at its own place only, so that every
    // hive's bar takes the hive's colour (Qt Charts gives one colour to a set).
    QStackedBarSeries *Ruches = nullptr;
    std::array<QBarSeries *, 3> Criteres{}; // "Productivité", "Douceur", "Propreté"
    QBarCategoryAxis *AxeRuches = nullptr;
    QValueAxis *AxeTotaux = nullptr;
};
