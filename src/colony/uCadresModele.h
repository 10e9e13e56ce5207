#pragma once
// The frame transfer diagram without its window: from source colonies, the tree of the hives
// that received brood (token C) or stores (token B) frames from their parent, level after
// level, as the visits record them; one text line per node (slCad), the text handed to the
// clipboard, the search of a hive's source colony through the givers of its received frames
// (tokens A and M), and the text of a node's pop-up.
//
// Hives are looked for through ISaisonRuches: the program's own one (TRuchesSaison) reads the
// apiaries of the season that no tab shows quietly and opens no tab.
#include <QtCore/QString>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class TOBox;
class TFigure;

// Where the diagram finds a hive by its whole name.
class ISaisonRuches {
public:
    virtual ~ISaisonRuches() = default;
    // The hive named nom (case included): the current apiary first, then the season's
    // others; nullptr when none holds it.
    virtual TFigure *Ruche(const QString &nom) = 0;
    // " (" + the apiary holding nom + ") ", '' when none.
    virtual QString Rucher(const QString &nom) = 0;
};

// The season's apiaries as they are now: an apiary shown in a tab is read there (with its
// unsaved changes), any other is read quietly from its file (no tab, no status, no save) and
// kept while this object lives. The workshop is left out. Build one per command: the boxes of
// the tabs are borrowed, not owned.
class TRuchesSaison : public ISaisonRuches {
public:
    TRuchesSaison();
    ~TRuchesSaison() override;
    TFigure *Ruche(const QString &nom) override;
    QString Rucher(const QString &nom) override;
    // How many apiaries were read from their files (not shown in a tab).
    int NbLusDiscretement() const { return int(m_lus.size()); }

private:
    TOBox *boxDe(const QString &nom);
    std::vector<TOBox *> m_ordre; // the current box first
    std::vector<std::unique_ptr<TOBox>> m_lus;
};

// Kinds of a node.
enum : char {
    knSouche = '?',    // a source colony (a root)
    knCouvain = 'C',   // received brood frames from its parent
    knProvision = 'B', // received stores frames from its parent
};

struct TNoeudCadres {
    char genre = knSouche;
    QString donneur;  // the parent hive; empty for a root
    QString ruche;    // the hive of the node (the receiver)
    QString rucher;   // " (apiary) " holding it, '' when none
    std::uint16_t date = 0; // the visit of the transfer; 0 for a root
    int ligne = -1;   // its line in slCad
    int parent = -1;  // the parent node, -1 for a root
    std::vector<int> enfants;
    bool developpe = false; // its own children were looked for
};

// The fields of a name list: blanks, ",", ":", ";" and the reference mark "~" separate them;
// names are kept whole. At most max names.
QStringList NomsDeListe(const QString &liste, int max);

class TDiagrammeCadres {
public:
    bool Couvain = true;   // "Cadres de couvain"
    bool Provision = true; // "Cadres de provision"

    QStringList slCad;                 // one line per node, by node order
    std::vector<TNoeudCadres> Noeuds;  // in the order they were added
    std::vector<int> Racines;          // the roots as shown: the last source on top

    // Builds the tree of the first 100 names of souches (a name no apiary holds is skipped).
    void DrawDiag(const QString &souches, ISaisonRuches &saison);
    // slCad's text with the kind letter "B" shown as "P", every three blanks as " -> " and
    // each root's "? ?" as "Souche"; every line ends with "\n".
    QString TexteAssocie() const;
    // The pop-up of child node i: the receiver's visit of that date, its frame counts and its
    // division lines; empty for a root or when the hive is no longer found.
    QString TexteNoeud(int i, ISaisonRuches &saison) const;

private:
    void ajouteEnfants(const QString &h, int parent, ISaisonRuches &saison, QSet<QString> &vus);
    int ajouteNoeud(TNoeudCadres n);
    int m_niv = 0;
};

// The source colony of hive nam: walking back through the givers of its received frames
// (tokens A and M, newest visit first), the first hive other than the current one that has a
// visit without received frames; '' when none (or when a giver is held by no apiary).
QString ListeSouches(const QString &nam, const QString &courante, ISaisonRuches &saison);
