#pragma once
// The visit tree of the main window (VisitTV): the current apiary's visit dates by season,
// under each date the hives visited; the pointer makes a hive current, a click opens the
// inspection form on the season, the date or the hive and date clicked.
#include "MainUnit.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class QTreeWidgetItem;

class TArbreVisites : public TAuxiliaireFenetre {
    Q_OBJECT
public:
    explicit TArbreVisites(TmainForm &f);

    // The tree made again from the current apiary's dates, in the order the settings ask.
    void FillTree();
    // The pointer at (X, Y) of the tree's viewport: the hive of the line under it is current.
    void VisitTVMouseMove(int X, int Y);
    // A left click released on the line where it was pressed (Ctrl: the hive's form in 'm'),
    // the tree showing rucher's visits.
    void VisitTVMouseUp(TOBox &rucher, Qt::KeyboardModifiers Shift);
    // The dates the other way round.
    void SensDates1Click();
    void ModificationsDeStructure1Click(const TOBox &box);
    // The inspection form opened by the trees on hive f of box (nullptr: box's current one), by
    // mode letter and date; each request is also kept in the list below.
    void OuvreFormeVisite(TOBox &box, TFigure *f, char mode, std::uint16_t date);
    std::vector<std::pair<char, std::uint16_t>> DemandesVisite;
    // False: the trees only record what they ask (tests of the trees alone).
    bool FormeVisiteReelle = true;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool TVStop = false; // a node is being expanded or collapsed
    std::uint16_t TVx = 0, TVy = 0;
};

// The memo window showing a text (mode 6); tests answer it.
using MontreTexteHandler = std::function<void(const QString &)>;
MontreTexteHandler SetMontreTexte(MontreTexteHandler h);
void MontreTexte(const QString &texte);

// How deep it of a tree is (0: a top-level item).
int NiveauDansArbre(const QTreeWidgetItem *it);
// The inspection form when it is on screen, else nullptr; looking never makes it.
TVisitForm *FormeVisiteMontree();
