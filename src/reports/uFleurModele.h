#pragma once
// The flowering calendar's texts: a season's records, the seasons that have a file, the search
// by month and by plant over the last five seasons, and the pollen colour of a plant line.
#include <QtCore/QString>
#include <QtCore/QStringList>

// The five seasons searched: the current year Y down to Y - 4 (when Y is above 3).
QStringList SaisonsRecentes();
// The seasons of SaisonsRecentes that have a file, oldest first (the season menu's order).
QStringList SaisonsAvecFichier();

// One season's records: the season, then " " + each counting line up to and including the
// character after its ":" + "du <d1> au <d2>" or "autour du <d1>". Empty when no file.
QStringList LitSaison(const QString &saison);
// The season view: the header "\u008DRecherche des floraisons constatées" and LitSaison.
QStringList VueSaison(const QString &saison);
// The five seasons oldest first under "Recherche des floraisons sur la période Y-4..Y".
QStringList VueToutesSaisons();

// The month search: "\tFloraisons en " + month name, every record line holding "/" + m + " "
// under its season (current season first), or the "Aucune référence" line.
QStringList ChercheMois(int mois, const QString &nomMois);
// The plant search from a plant caption: " En <season>, ..." for each season that records the
// exact plant, current season first, or the "Aucune référence" line.
QStringList CherchePlante(const QString &legende);

// The plant line with its pollen colour ($BBGGRR): cut before its first "$", then "[BLANC]" for
// white or " $" + six hexadecimal digits.
QString LigneAvecPollen(const QString &ligne, quint32 couleur);
// "Définir la couleur du pollen" applies to the caret line.
bool PollenPossible(const QString &ligne);

// The months of the month menu, "Janvier" .. "Décembre" (with "Aout").
extern const QStringList MoisFleurs;
