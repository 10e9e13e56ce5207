#pragma once
// Upkeep of one apiary's data: forgetting the visits of earlier seasons, bringing last season's
// visits back from its year-end archive, and the apiary's information text. Window-free; the
// main window's commands ask the questions through InfoBox and repaint afterwards.
#include <QtCore/QString>

class TOBox;

// Asks whether to forget the visits before the current season (chAn: the opening question,
// forgotten on No; otherwise the menu's question, forgotten on Yes). An undo snapshot is taken
// first; when visits went, the old dates and movements go too, the apiary is modified, its
// composition date becomes 1 January of this year and it keeps no visit of last season. When
// none went, the "no visit" warning. True when visits were forgotten.
bool OublieVieillesVisites(TOBox &box, bool chAn);

// Last season's folder of the apiary: the data paths' folder of its name in the previous year.
QString DossierAnneePrecedente(const TOBox &box);
// The first file without extension of that folder whose name holds "au 31-12"; empty when none.
QString ArchiveAnneePrecedente(const TOBox &box);

// Puts last season's visits back in front of the apiary's own: with msg, refused when it
// already keeps some, its dates inserted too and the errors told. An undo snapshot is taken and
// the apiary marked modified before anything is put back. A visit whose date the hive already
// holds is not put back twice. True when the archive was read.
bool IntegrerVieillesVisites(TOBox &box, bool msg);

// The text of the apiary information box: name, creation and composition dates, hive counts,
// visit count and years, position.
QString InfoRucher(const TOBox &box);
