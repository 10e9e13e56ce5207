#pragma once
// The French summary of one visit: the lines the inspection form's summary pane shows, each
// carrying the pane's first-character style (":" group header, "." red line, blanks for
// content).
#include <QtCore/QString>
#include <QtCore/QStringList>

class TVisite;
class TFigure;
class TOBox;
class TEspaceVisite;

struct TContexteResume {
    const TFigure *Ruche = nullptr;   // the visited hive (name, frames, supers history)
    const TOBox *Rucher = nullptr;    // its apiary (partner names found there need no apiary)
    TEspaceVisite *Espace = nullptr;  // names the apiary of a partner found elsewhere
    bool Saisie = true;               // an entry mode ('e' or 'm') of the form
};

// The summary of v. Mode 'e' starts with the heading of a new visit, 'm' with the heading of
// a modification; any other letter gives the lines to append to what is shown ('r' lays the
// royal-cell destinations out as one text). Partner tokens holding a blank are removed from v
// and an old-form plan string is converted in v (planConverti then set).
QStringList Decode(TVisite &v, char mode, const TContexteResume &ctx, bool *planConverti = nullptr);
