#pragma once
// The histories and lists the inspection form shows instead of one visit, without windows:
// a hive's history ('h'), the apiary's history by dates ('c'), the visits of one date ('d',
// 'f'), the hint texts of every hive ('l'); the keyword filter over the pane's text, the
// pane's search list and the export file names. The lines carry the pane's first-character
// styles (kwRichScan.h); the filter works on the text as the pane shows it.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>

class TOBox;
class TFigure;
class TEspaceVisite;

// Mode 'h': the history of hive f (of box), oldest first when croissant.
QStringList HistRuche(const TFigure &f, const TOBox *box, TEspaceVisite *espace, bool croissant);
// Modes 'd' and 'f': the visits of date d of hive fig, or (nullptr) of every hive of box.
QStringList HistDate(const TOBox &box, std::uint16_t d, const TFigure *fig, TEspaceVisite *espace);
// Mode 'c': the apiary's history, every year (an = 0) or year 2000 + an only.
QStringList HistComplet(const TOBox &box, std::uint8_t an, TEspaceVisite *espace, bool croissant);
// Mode 'l': the hint texts of box's hives, with today's date in the title.
QStringList ListeInfos(const TOBox &box);

// The lines as the pane shows them: each line's style character gone, references and dates
// written as the pane writes them.
QStringList TexteRendu(const QStringList &lignes);
// The keyword filter: the first line, then the lines holding key (case kept) with the
// heading or date they fall under. lignes: the pane's text as shown; mode: the form's mode.
QStringList Filtrer(const QStringList &lignes, const QString &key, char mode);

// The items of the filter menu: caption and key (the hint, or the caption without "&").
struct TFiltre {
    QString Caption;
    QString Hint;
    QString Cle() const;
};
const QList<TFiltre> &Filtres();

// The search list after a search for texte: put at the top when not held yet, at most 10
// entries (the oldest dropped). An empty text changes nothing.
QStringList AjouteRecherche(const QStringList &liste, const QString &texte);
inline constexpr int MaxRecherches = 10;

// The export files, in the data folder.
QString CheminExportHtml();
QString CheminExportTxt();
