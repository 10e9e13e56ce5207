#pragma once
// The other side of a visit: what storing it wrote outside its own record. The reciprocal
// entries of its frame transfers in the partners' visits (its apiary and the season's others),
// its line of the season's honey log and, when the visit goes, the lines of its day in the
// hive's supers history with the stock of supers. Storing, changing, moving and deleting a
// visit all go through EcritAutreCote (the supers taken off in the removal window through
// EcritHausses), and it notes in the visited box's undo step what it wrote beyond that box's
// snapshots, so that an undo or a redo of the step takes both sides back or makes both again.
#include "uTransferts.h"
#include "uVisiStack.h"

#include <QtCore/QString>
#include <cstdint>
#include <optional>

class TOBox;
class TFigure;
class TVisite;
class TEspaceVisite;

// The season's honey log.
QString CheminHistoMiel();
// The honey log's key of a harvest of hive ruche of apiary rucher on day d: the date, the hive
// and its apiary, then ":" (one log serves every apiary, and hive names repeat across them).
QString CleHistoMiel(std::uint16_t d, const QString &ruche, const QString &rucher);
// The honey log's line of visit v (of hive ruche of apiary rucher); '' when it harvested nothing.
QString LigneHistoMiel(const TVisite &v, const QString &ruche, const QString &rucher);

// How the visit reaches its honey-log line.
enum class TMiel : std::uint8_t {
    Ajoute,   // a new visit: its harvest is added, nothing is taken from the log
    Remplace, // a stored visit changed, moved or deleted: its own line follows it
};

// Brings the other side of the visit of hive f of box from ancienne (as stored until now;
// nullptr: there was none) to nouvelle (nullptr: the visit was deleted). choix: the partners
// named through the chooser since the visit was opened (none for a deletion or a move: the
// old partners' entries are then taken back or moved along). The caller has changed f's own
// visit already; with pasPris it took box's undo step before that, and what this writes beyond
// box (the other apiaries' visits, the honey log) is noted in that step. The partner boxes take
// no step of their own. A failed write of the honey log is said.
TBilanTransferts EcritAutreCote(TEspaceVisite &espace, TOBox &box, TFigure &f, const TVisite *ancienne,
                                const TVisite *nouvelle, const TChoixPartenaires &choix, TMiel miel, bool pasPris);

// The supers history of hive f of box becomes histoire (in its coded form): the supers named in
// rendues go back to the stock (not stacked), those in reprises leave it. After box's undo step
// when espace is given, and box marked modified.
void EcritHausses(TEspaceVisite *espace, TOBox *box, TFigure &f, const QString &histoire, const QStringList &rendues,
                  const QStringList &reprises = {});

// Says which partners kept no entry (their visit would grow too long) and which old entries
// stay (namesakes that nothing tells apart).
void DitBilanTransferts(const TBilanTransferts &b);

// The visit ancienne of hive f of box was moved to d1 (0: deleted) by a date correction, after
// box's undo step: its other side follows.
void SuitCorrectionDate(TEspaceVisite &espace, TOBox &box, TFigure &f, const TVisite &ancienne, std::uint16_t d1);

// ---- Undo and redo of what a step wrote beyond its box

// The same record, or both none.
bool MemesVisites(const std::optional<TVisData> &a, const std::optional<TVisData> &b);
// Hive ruche of box has on day d the visit de (none: no visit): it takes vers (none: its visit
// goes, the day with it when no hive keeps one). False, and nothing changed, otherwise.
bool RemetVisite(TOBox &box, const QString &ruche, std::uint16_t d, const std::optional<TVisData> &de,
                 const std::optional<TVisData> &vers);
// The honey log reads de (empty: no log): it becomes vers (empty: the log goes). False, and
// nothing changed, otherwise; a failed write is said.
bool RemetHistoMiel(const QString &de, const QString &vers);
