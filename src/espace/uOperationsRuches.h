#pragma once
// The hive operations: removing a hive (truck, cellar, workshop, destroyed, moved away) with the
// record of a dead or sold colony, merging, swapping, bringing back from the truck or the
// cellar, the naming of a newcomer and the place of a hive on its plan. Each acts on the box and
// the hive it is given, asks through the dialog seams and reaches the window showing the
// workspace through IFenetreRuchers (panels, operation tree) and Hote() (status, repaints).
#include <QtCore/QByteArray>
#include <QtCore/QPoint>
#include <QtCore/QString>

#include <cstdint>
#include <functional>

enum class TDestination : std::uint8_t;

class IFenetreRuchers;
class TEspaceTravail;
class TOBox;
class TFigure;

// The naming form on hive f of box (titre its caption, empty: the form's own); true when f was
// named. The widgets layer installs the form; until then nothing is named.
using RenommeHandler = std::function<bool(TOBox &box, TFigure &f, const QString &titre)>;
RenommeHandler SetRenommeHandler(RenommeHandler handler);
bool RenommeRuche(TOBox &box, TFigure &f, const QString &titre = QString());

// The action of Ou (the truck or the cellar; idx its movement code for the truck, the cellar's
// the next one) joins f's visit of the working date once the user agrees (this season's
// apiaries only). The status text ("Visite créée" or "Visite modifiée"), empty when nothing was
// written.
QString IntegreDansVisite(TOBox &box, TFigure &f, TDestination Ou, std::uint8_t idx);

// Removes F from its apiary box to Ou. The date of the dead-colony record, or 0; F stays
// where it is (and nothing is written) when the answer is 0 and F was destroyed or stored in the
// workshop, or when its truck or cellar file could not be written. enleve (optional) says
// whether F left its apiary (F is then freed). With integrer false the movement is not offered for a visit (the
// one-action form has stored it already).
// The colony's move is one transaction on the disk (its truck or cellar file, or its dead-colony
// record and, with caisse, the empty box the workshop keeps, with the apiary's file), noted in
// the removal's undo step.
std::uint16_t Enleve(TEspaceTravail &espace, IFenetreRuchers &fenetre, TOBox &box, TFigure &F, TDestination Ou,
                     const QString &pourquoi, bool *enleve = nullptr, bool integrer = true,
                     const QByteArray &caisse = QByteArray());
// The destination a menu item's Tag stores: 1 the truck, 2 the cellar, anything else destroyed.
TDestination DestinationDuTag(int tag);
// The menu items on hive f of box: to the truck, to the cellar, destroyed.
void Enlever(TEspaceTravail &espace, IFenetreRuchers &fenetre, TOBox &box, TFigure &f, TDestination Ou);
// F's colony leaves (action 1 sold, 7 merged with the hive named avec, else empty): its record,
// then its box goes to the workshop as an empty box. The record's date, or 0.
std::uint16_t ViderEtRemiser(TEspaceTravail &espace, IFenetreRuchers &fenetre, TOBox &box, TFigure &F, int action,
                             const QString &avec = QString());
void SortColonie(TEspaceTravail &espace, IFenetreRuchers &fenetre, TOBox &box, TFigure &f, int Tag);
// Hive C of box takes F's colony (and, as chosen, its queen); F's box goes to the workshop.
void Reunir(TEspaceTravail &espace, IFenetreRuchers &fenetre, TOBox &box, TFigure &C, TFigure &F);
// Hives C and F of box exchange their places; F becomes the current hive.
void Permuter(TEspaceTravail &espace, IFenetreRuchers &fenetre, TOBox &box, TFigure &C, TFigure &F);
// F of box goes where the pointer is on its plan (souris, in plan coordinates).
void PlacerIci(TOBox &box, TFigure &F, QPoint souris);

// Brings hive nom from the truck or the cellar (depuis) into box; True when it was placed
// (its file then goes as the apiary's file takes the colony, one transaction). With a date (the one-action form's), its
// visit of that date records the movement without a question. A homonym whose rename is
// cancelled stays where it came from.
bool Replacer(TEspaceTravail &espace, IFenetreRuchers &fenetre, TOBox &box, TDestination depuis, const QString &nom,
              std::uint16_t dateVisite = 0);
// Ru came into apiary Rr where a hive bears its name: the user renames f, the newcomer of box.
// True when it was renamed.
bool RenameHive(IFenetreRuchers &fenetre, TOBox &box, TFigure &f, const QString &Ru, const QString &Rr);
// Empties the truck after a question.
void VideCamion(TEspaceTravail &espace, IFenetreRuchers &fenetre);
// What the cellar holds, as box's cellar panel shows it; empty when there is nothing to show
// (an earlier season's apiary shows none). Box's current hive stays as it was.
QString TexteCave(TEspaceTravail &espace, TOBox &box);
