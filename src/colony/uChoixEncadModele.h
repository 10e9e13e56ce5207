#pragma once
// The hive attribute chooser without its window: a hive symbol carries a fill attribute
// (idRempliss) and an outline attribute (idContour), each a line of its legend in the
// preferences (0 = none). A chosen line goes at once to the current hive, then, on OK, to a
// list of hives of the current apiary.
//
// Undo: the first change of a chooser session takes one undo snapshot of the apiary (a
// further one only when the current apiary changed), and every change marks the apiary
// modified, so closing without OK keeps the change and undo gives it back.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>

class TOBox;
class TFigure;

// quoi 0 the fill ("Remplissage"), 1 the outline ("Contour"), followed by
// " du Encad. Cliquer sur une ligne pour choisir".
QString TitreChoixEncad(std::uint8_t quoi);
// The pane's lines: line 0 " \t Aucune couleur, aucun attribut", then the legend from its
// second line, so that pane line k is legend line k.
QStringList LignesChoixEncad(const QStringList &legende);

// The preview of a hive's two attributes: the outline panel holds the fill panel.
struct TApercuEncad {
    std::uint32_t contour = 0;       // $BBGGRR of the outline panel
    bool remplissage = false;        // the fill panel takes couleurRemplissage
    std::uint32_t couleurRemplissage = 0;
    int marge = 1;                   // the fill panel's offset inside the outline panel
    int reduction = 3;               // how much smaller it is
};
// From f's attributes and the palettes. Without a fill attribute, or one outside the
// palette, the fill panel keeps the colour it has.
TApercuEncad ApercuEncad(const TFigure &f);

class TChoixEncadModele {
public:
    explicit TChoixEncadModele(std::uint8_t quoi) : m_quoi(quoi) {}

    bool Contour() const { return m_quoi == 1; }
    std::uint8_t lgn = 0; // the line chosen, 0 = no attribute

    // Pane line ligne (0 = none) is chosen: the current hive f of box takes it at once.
    void Choisit(int ligne, TOBox &box, TFigure &f);
    // Each name of noms (blanks, ",", ":", ";") found in box takes lgn; a name not found shows
    // the lookup's message and is skipped. The box is marked modified. The hives changed.
    QList<TFigure *> Applique(const QString &noms, TOBox &box);

private:
    void avantChangement(TOBox &box);
    void ecrit(TFigure &f) const;
    std::uint8_t m_quoi;
    std::uint64_t m_instantane = 0; // the box of this session's snapshot (TOBox::Id)
};
