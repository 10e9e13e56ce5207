#pragma once
// The tabular reports without their window: the actions summary of one apiary (every hive, its
// whole visit history gathered into chosen columns, then the legend of the abbreviations) and
// the queens' state. The rearing register and the operation sheet are in uRegistreModele. The
// window that shows them is TTableForm.
#include "uHtml.h"

#include <QtCore/QString>

#include <cstdint>
#include <vector>

class TFigure;
class TOBox;
struct TVisData;

// Columns of the actions summary: the bits of the check list, in its order.
enum : std::uint8_t {
    colCadres = 1,     // "Manipulation de cadres"
    colSolide = 2,     // "Apport aliment solide"
    colLiquide = 4,    // "Apport aliment liquide"
    colMedic = 8,      // "Traitement médicamenteux"
    colStructure = 16, // "Modification ruche"
    colReine = 32,     // "Evênements royal"
    colToutes = 63,
};
inline constexpr int NbColonnesActions = 6;

// The check-list items of the columns, in bit order.
QString ItemColonneActions(int colonne);

// The text one visit gives in column colonne (0..5), empty when it did nothing there.
QString TexteAction(int colonne, const TVisData &v);
// The unit of a treatment dose by the medicine item (db[13] bits 0..6).
QString UniteTraitement(int medic);
// The cell of column colonne for hive f: its queen dates (queen column), then one dated entry
// per visit, oldest first; the first entry does not start on a new line.
QString CelluleActions(int colonne, const TFigure &f);

// The actions summary of box into w (the page started again, its page count set). False,
// after the error box and with w untouched, when no column is ticked.
bool ConstruireActions(TslHtml &w, const TOBox &box, std::uint8_t colonnes);
// The legend of the abbreviations: a new page when more than half of this one is used.
void Legende(TslHtml &w);

// The cell of hive f's name: on its colour, in a text colour that shows on it, style st.
TCel CelRuche(const TFigure &f, const QString &st);
// A date of the files set with a whole day and month, whatever its year: a queen counts however
// old, and the date check of the entry forms takes only recent years (reading the clock at each
// call, which a report over every visit of five seasons cannot afford).
bool DateDonnee(std::uint16_t d);
// The queen rows of box, each cell with its colours and letters (see LignesReines).
std::vector<TCels> RangsReines(const TOBox &box, bool ordreListe, bool avecRucher);
// Rows into w's open table, one adRow each.
void EcritRangs(TslHtml &w, const std::vector<TCels> &rangs);
// The queen rows of box into w's open table, one per hive whose queen is there (state below 6)
// with a birth date: from the last hive of the list to the first, or in the list's own order
// when ordreListe; the apiary's name first when avecRucher.
void LignesReines(TslHtml &w, const TOBox &box, bool ordreListe, bool avecRucher);
// The queens' state page of box (the page started again, its page count set).
void ConstruireReines(TslHtml &w, const TOBox &box, bool ordreListe);
