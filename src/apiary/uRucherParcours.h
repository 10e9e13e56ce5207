#pragma once
// Checks and edits over every hive of every apiary of the season, walked with TrrList:
// duplicate names, renames followed in the visits, where a hive lives, the lightening of the
// supers histories; and the folders walked for the restore and the list of sold colonies.
#include <QtCore/QString>
#include <cstdint>

struct TResDoublons {
    int count = 0;
    QString texte;
};

// mode 0 may a hive be named name; 1 name now bears newName (references in the visits
// follow); 2 may a workshop box called name be used; 3 report every duplicate; 4 where is
// name; 5 drop the supers-history lines of earlier years. With pane (mode 1) the changed hive
// names are appended to it. Names are compared exactly.
void ControleDoublons(std::uint8_t mode, const QString &name, const QString &newName, TResDoublons &res,
                      QString *pane = nullptr);
// The duplicate warning: name is used in apiary rucher too, or (rucher empty) by another
// colony of this apiary.
void AvertitDoublon(const QString &name, const QString &rucher);
// A colony cannot go into a box name that apiary rucher holds.
void RefuseCaisse(const QString &name, const QString &rucher);
// The workshop holds a box name: True when the user takes it for hive ruche.
bool ProposeCaisse(const QString &name, const QString &ruche);
// The apiary holding the hive called name: " (" + apiary + ") " with paren, empty when none.
QString RucherDeRuche(const QString &name, bool paren);
// Apiary folders of the season holding an "Actuel.bak".
int NbRuchersAvecBak();
// The sold swarms and colonies of this season and the four before, for the memo window.
void ListeEssaimsVendus();
