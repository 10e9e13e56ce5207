#pragma once
// The super stacks of the workshop without the grid: one column per stack and the column of the
// supers not stacked, each a list of names from the bottom up, read from and written to the
// settings' list PilesDeHausses. The grid only shows this model: the model holds the unsaved
// edits, and the inspection form's requests (Liste, Enlever, AjoutePasRangee) go through it.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <vector>

// Levels a stack holds (the grid's rows).
inline constexpr int NiveauxPile = 20;

class TPilesHausses {
public:
    // nPiles stacks (at least 1) and the not-stacked column.
    explicit TPilesHausses(int nPiles = 1);

    // The columns from the list (line k stack k + 1, line nPiles the supers not stacked).
    // Names beyond the 20 levels of a stack, and the lines past the not-stacked one (stacks
    // beyond the count), go to the not-stacked column, so nothing of the list is dropped.
    void Charge(const QStringList &liste, int nPiles);
    // The list of the columns (nPiles + 1 lines, names joined by ",").
    QStringList Liste() const;

    int NbPiles() const { return int(m_cols.size()) - 1; }
    // Columns 0 .. NbPiles() - 1 are stacks, NbPiles() the not-stacked column.
    int NbColonnes() const { return int(m_cols.size()); }
    int ColonnePasRangees() const { return NbPiles(); }
    int Hauteur(int col) const;
    // The name at level niveau (1 = bottom); '' when empty.
    QString Cellule(int col, int niveau) const;

    // A super dragged from (cs, ns) dropped on (cd, nd). The stack rules apply (full column,
    // built from the bottom up); on a refusal (after its message) nothing changes. Within one
    // column the dragged super itself moves.
    bool Deplacer(int cs, int ns, int cd, int nd);
    // Puts nom at (col, niveau) under the stack rules (pushes the supers from there up).
    bool Inserer(int col, int niveau, const QString &nom);
    // The supers above (col, niveau) move down one level.
    void Supprimer(int col, int niveau);
    // The text typed in a cell: "," removed, '' deletes the super; a cell above an empty one is
    // refused with the stack message.
    bool Saisir(int col, int niveau, const QString &texte);
    // Generated names in the empty levels of column col (-1: every stack, not the not-stacked
    // column), at most n a column; the count added.
    int Ajouter(int col, int n);
    // One generated name in the not-stacked column (refused when it is full).
    bool AjouterPasRangee();
    void Vider(int col);
    void ViderTout();

    // The inspection form's list: "--- Sommets de piles ---", the top of every column, then
    // "----- Autres hausses -----" and the others of every column from the top down; empty
    // when there is no super.
    QStringList Sommets() const;
    // Takes off the first super named nom (columns in order, each from the bottom); False
    // when none.
    bool Enlever(const QString &nom);
    // Adds the supers named in nom ("," separated, a trailing one ignored) to the not-stacked
    // column: one already there asks whether to add it again ("SansNom" never asks); a full
    // column refuses. The count added.
    int AjoutePasRangee(const QString &nom);

    // A name not in use: the prefix, "." and stack and level (or, for the not-stacked column,
    // a number 0..998 from the draw).
    QString NomGenere(int col, int niveau) const;
    bool EnUsage(const QString &nom) const;

    // Unsaved edits since the last Charge or MarqueEnregistre.
    bool Modifie() const { return m_modifie; }
    void MarqueEnregistre() { m_modifie = false; }

    // The draw of the not-stacked names (0..998); tests fix it.
    std::function<int()> Tirage;

private:
    bool colonneValide(int col) const { return col >= 0 && col < NbColonnes(); }
    std::vector<QStringList> m_cols;
    bool m_modifie = false;
};

// "1 ( Base )", "2 (17 cm)" .. "6 (85 cm)", "7 (1,02 m)" .. "20 (3,23 m)".
QString LibelleNiveau(int niveau);
// The super stacks of the program: the settings' list, read again whenever no edit is pending
// (with the settings' stack count).
TPilesHausses &PilesHausses();
// The model written to the settings' list (then not modified).
void EnregistrePiles();
