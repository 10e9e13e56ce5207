#pragma once
// The commands on a whole apiary file besides saving: undo and redo, saving under another name
// and renaming, the archived compositions and the dead colonies. Each acts on the box it is
// given; the window only resolves it (the current tab's) and runs the command.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <vector>

class IFenetreRuchers;
class TEspaceTravail;
class TFigure;
class TOBox;

// The apiary a box belongs to: a dead-colonies box bears the name "Mortes".
QString NomRucher(const TOBox &box);

// Undoes (redoes) box's last change. A hive sent to the truck or the cellar is in one place
// only, whichever way the ring goes; an undo that would bring back a hive that has meanwhile
// left the truck for another apiary is refused and said.
void Defaire(TEspaceTravail &espace, TOBox &box);
void Refaire(TEspaceTravail &espace, TOBox &box);
// Tag 1 "Enregistrer sous": box takes a new name and is written under it; Tag 2 "Renommer":
// its folder moves to the new name (never into an existing one) and the tabs writing into it
// follow. Nothing for the workshop or the dead colonies, nor while the data are read-only.
void EnregistreSousOuRenomme(TEspaceTravail &espace, IFenetreRuchers &fenetre, TOBox &box, int Tag);

// One season of box's apiary with archived compositions (Mode 0 open, 1 erase; the files, in
// name order) or with a dead-colonies file (Mode 2, no files).
struct TSaisonArchivee {
    QString annee;
    QStringList fichiers;
};
std::vector<TSaisonArchivee> SaisonsArchivees(const TOBox &box, std::uint8_t Mode);
// The archived composition Hint of season Tag of box's apiary opens in its red tab.
void OuvreAncienneComposition(TEspaceTravail &espace, IFenetreRuchers &fenetre, const TOBox &box, int Tag, const QString &Hint);
// The archived composition Hint of season Tag of box's apiary goes to the trash after a question.
void EffaceAncienneComposition(const TOBox &box, int Tag, const QString &Hint);

// The dead colonies of box's apiary for season Tag (0: the current one) in their tab: the one
// open already is shown, the other dead-colonies tabs close first.
void OuvreColoniesMortes(TEspaceTravail &espace, IFenetreRuchers &fenetre, TOBox &box, int Tag);
// Closes the dead-colonies tabs (a changed one asked about); false when one stays open. When
// one closed, montre is shown again if still open, else the first tab, else none is current.
bool ActMortes(TEspaceTravail &espace, IFenetreRuchers &fenetre, TOBox *montre);
// The dead colony f of the dead-colonies box is forgotten after a question; the file is written
// at once.
void MortesSuppr(TEspaceTravail &espace, TOBox &box, TFigure &f);
// The dead colonies of box arranged; the file is written at once.
void MortesRanger(TEspaceTravail &espace, TOBox &box);
