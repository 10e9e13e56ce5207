#pragma once
// Door of the file dialogs: the widgets layer installs the real dialog at start-up, tests
// install their answer, so nothing here waits on a person. Without a handler nothing is chosen.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

struct TDemandeFichiers {
    QString Titre;
    QString Filtre;  // description and pattern separated by "|" ("Photos|*.jpg")
    QString Dossier; // the folder shown first
    bool Multiple = false;
};

// The chosen files (full paths); empty when the user cancelled.
QStringList ChoisirFichiers(const TDemandeFichiers &demande);

using ChoixFichiersHandler = std::function<QStringList(const TDemandeFichiers &)>;
ChoixFichiersHandler SetChoixFichiersHandler(ChoixFichiersHandler handler);

// "Photos|*.jpg" as a dialog's name filter: "Photos (*.jpg)".
QString FiltreQt(const QString &filtre);
