#pragma once
// The hive model lists (property byte 0 indexes them): one for hives and double-hive halves,
// one for the other kinds, each followed by the user's own models of the settings. Stored values
// are positions in these lists: never reorder them.
#include <QtCore/QString>
#include <QtCore/QStringList>

class TFigure;

// The models of the fixed part of each list.
inline constexpr int NbModelesRuchesFixes = 30;
inline constexpr int NbModelesAutresFixes = 16;
// The user's models of a setting (comma-separated, blanks around a name dropped, empty ones
// skipped), in order.
QStringList ModelesUtilisateur(const QString &liste);

// "à définir", "Alberti", ... "Dadant hausse 10C" (0..29), then the models of RModels.
QStringList ModelesRuches();
// "à définir", "Dadant corps", ... "MaxiPlus" (0..15), then the models of TModels.
QStringList ModelesAutres();
// The list of the hive's kind: hives for 'R', 'D' and 'G', the other list otherwise.
QStringList ModelesDuType(char cTyp);
// The label of the hive's model; empty for an index outside its list.
QString ModeleDeRuche(const TFigure &F);
