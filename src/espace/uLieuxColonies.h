#pragma once
// At start, each colony is in one place: a move cut short is completed from its journal, and a
// colony that files written before every move was one transaction show in two places (the
// truck or the cellar and an apiary) is said, the user choosing where it stays.
#include "uApiTypes.h"
#include "uJournalMouvements.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <vector>

class TEspaceTravail;
class TOBox;
class TFigure;

// A colony on the truck or in the cellar (ou) that an apiary file of the season also
// holds: a hive there that the apiary's log says left it (MemeColonie), never a namesake.
struct TDeuxLieux {
    QString nom;
    TDestination ou = TDestination::Camion;
    QString rue;        // its ".Rue" file
    QString rucher;     // the apiary's folder name
    QString fichier;    // the apiary's file
    QString dansRue;    // each record as the question describes it: its visits
    QString dansRucher;
};
std::vector<TDeuxLieux> ColoniesEnDeuxLieux();

// The start's check: the journal completed (and said), then each colony found in two places
// said with the choice of the place that keeps it (both, or the form closed: nothing moves).
// The record that leaves the other place goes to the workshop in the same transaction (listed
// there, it can go onto the truck again), and the question names both records and where the
// one left goes.
void ControleLieuxAuDemarrage();

// The file box's hives lie in on the disk: its apiary's "Actuel" (the workshop's "Contenu", the
// dead colonies' "Mortes"); empty for an apiary without a name.
QString FichierDuRucher(const TOBox &box);
// The record of hive f of box as it is now.
QByteArray RecordDe(const TOBox &box, const TFigure &f);
// Move m of a hive of box, written as one transaction and noted in box's undo step pas (-1:
// the current one); false after telling why, nothing moved. The composition box's file holds
// is archived first, as the save would have.
bool Transfere(TEspaceTravail &espace, TOBox &box, const TMouvement &m, const QString &quoi, int pas = -1);
// The open tabs of espace whose file a move m wrote a hive into know it there by its name.
void SuitFichiers(TEspaceTravail &espace, const TMouvement &m);
