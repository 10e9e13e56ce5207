#pragma once
// The division planner: a short plan of colony divisions (dated lines "d/m source targets..." and
// redivision lines "target targets...") turned into a dated agenda of the work to do, with the
// count of colonies before and after.
#include "uDatesOutils.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <map>

struct TAgDivOptions {
    bool tout = false;     // "Montrer toutes les dates"
    bool eloign = false;   // "Eloigner la souche d'au moins 3 km"
    bool details = false;  // "Montrer plus de détails"
    bool cxJ = false;      // "Utiliser des cellules royales de" J "jours"
    bool traiter = false;  // "Traiter varroase après 24 jours sans ponte"
    QString jours = QStringLiteral("3");             // age of the queen cells
    QString provCR = QStringLiteral("par greffage"); // how the cells are obtained
    QString delaiReine = QStringLiteral("30");
    QString delaiOrph = QStringLiteral("60");
};

struct TAgDivResultat {
    bool ok = false;
    QStringList agenda;     // the agenda pane's lines (the error lines after an error)
    QString souchLab = QStringLiteral(" ");
    QString nucLab = QStringLiteral(" ");
    QString evol;           // "n -> m", set only on success
    int ligneErreur = -1;   // 0-based source line to colour red
    QString boiteErreur;    // a delay that is no number: the message box text (agenda empty)
    // The day table: day offset from the first dated division -> the day's actions.
    std::map<int, QString> jours;
    PackedDate premiereDate = 0;
};

// The list cboxJ offers and the ages for which the varroa treatment can be planned.
extern const QStringList AgDivJours;     // "2", "3", "4", "5", "6", "10", "11"
extern const QStringList AgDivProvCR;    // "par greffage", "avec une bande d'oeufs", ...
bool AgDivTraiterPossible(const QString &jours);

// The built-in sources.
QStringList AgDivSourceDivision14();     // "Division_1_4.div"
QStringList AgDivSourceCourant();        // "Courant.div"

// Plans the source.
TAgDivResultat PlanifieDivisions(const QStringList &source, const TAgDivOptions &options);

// "Division_" + the count with its first ">" and every blank removed + ".div".
QString AgDivNomPropose(const QString &evol);
