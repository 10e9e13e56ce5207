#pragma once
// The texts the main window shows of the apiaries and hives: the operation tree's captions, the
// hive's hint, the visit-date lists and the structure changes. Built from the data alone.
#include <QtCore/QString>

class TOBox;
class TFigure;

// The hint of hive f: its visit dates, its queen, its fill legend.
QString TexteBulleRuche(const TFigure &f);
QString TexteDatesRuche(const TFigure &f);
QString TexteDatesRucher(const TOBox &box);
// The structure changes of box as the memo shows them; empty when its log is empty.
QString TexteModifications(const TOBox &box);
// The operation tree's captions.
QString CaptionAtelier(const TOBox &box);
QString CaptionAtelierVide();
QString CaptionRucher(const TOBox &box, const QString &nom);
QString CaptionRuche(const TFigure &f);
// The tool tip of an operation tree node of that caption: an apiary's or the workshop's name,
// ", " and its comment; a queen line without its leading mark; blanks run together.
QString BulleNoeud(const QString &caption);
// The queen line of f, when it has one (a queen, orphan or drone-laying).
bool LigneReine(const TFigure &f, QString &caption);
