#pragma once
// Copying properties of one hive (the source) to a group of others (the targets), without a
// window: the queen block, one visit, the hive's equipment and colour, or its particularities.
// The copy is one operation given the source, the choices and the targets' text; it finds each
// target's apiary through the workspace host, snapshots each touched apiary once before its
// first change and reports what it did and what it left.
#include "uVisiStack.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class TEspaceVisite;
class TFigure;
class TOBox;

// The whole queen block of F1 over F2's (not attribRn nor RaceReine).
void CopyReine(const TFigure &F1, TFigure &F2);
// The equipment of src over cible: the property bytes and the colour, except the bytes that
// describe the colony (the rearing mark 5, the rating 6, the dead mark 11), which stay cible's.
void CopieRuche(const TFigure &src, TFigure &cible);

// 0 the full form (choose what to copy), 2 the particularities from the properties form.
enum TModeExtend : std::uint8_t { meChoix = 0, meParticularites = 2 };

struct TChoixCopie {
    bool reine = false;
    bool ruche = false;
    bool particularites = false;
    bool visite = false;
    std::uint16_t dateVisite = 0; // the visit chosen (0: none yet)
};

// The targets' text arms validation: more than one character, made only of commas and the
// characters a hive name holds ('!', '-', '_', digits and letters of either case). A blank
// disables.
bool CiblesValides(const QString &texte);
// Mode 0 needs one choice ticked (the visit only with its date chosen).
bool ChoixValide(TModeExtend mode, const TChoixCopie &choix);

// The target names of the text (fields between blanks, tabs, commas, colons and semicolons):
// the first 100, and the ones left past them.
struct TCibles {
    QStringList noms;
    QStringList auDela;
};
TCibles NomsCibles(const QString &texte);

// The source's visit dates, newest first, and their texts ("1er Mars 2025").
std::vector<std::uint16_t> DatesSource(const TFigure &src);
QString TexteDateVisite(std::uint16_t d);

// What a copy did.
struct TBilanCopie {
    QStringList copiees;        // targets that received something
    QStringList introuvables;   // names no apiary holds (mode 2: not in the source's apiary)
    QStringList auDela;         // names past the hundredth
    QStringList visitesGardees; // targets that kept their own visit of the date
    std::vector<TOBox *> ruchers; // apiaries changed (each snapshotted once, marked modified)
};

// Copies from src (a hive of boxSource) to every target named in cibles. Mode 0: each target
// is looked for through the workspace's RucherCible (the apiary rucherChoisi the targets were
// ticked in, '' for typed names; opened in a tab when needed), and gets, in this
// order, the visit of choix.dateVisite (read from src; a target holding a visit of that date
// is asked, kept unless the answer is Yes), the queen block, the equipment, the
// particularities. Mode 2: targets of boxSource only, particularities only. The source itself
// is never a target.
TBilanCopie CopieVersCibles(TEspaceVisite &espace, TOBox &boxSource, const TFigure &src, TModeExtend mode,
                            const TChoixCopie &choix, const QString &cibles, const QString &rucherChoisi);
// The closing message for the names left ('' when every name was found).
QString MessageCiblesLaissees(const TBilanCopie &bilan);
