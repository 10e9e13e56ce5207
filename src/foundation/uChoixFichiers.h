#pragma once
// The one door of the file dialogs, to open or to save: the widgets layer installs the real
// dialog at start-up (InstallDialoguesSysteme), tests install their answer, so nothing here
// waits on a person. Without a handler nothing is chosen.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

class QObject;

struct TDemandeFichiers {
    // Every member has its default, so a designated initializer may leave any out.
    QString Titre{};
    QString Filtre{};  // pairs of a description and its patterns: "Textes|*.txt;*.rtf|Tous fichiers|*.*"
    QString Dossier{}; // the folder shown first
    bool Multiple = false;
    bool Sauver = false; // a save dialog (the file may be new)
    QString Nom{};       // the name proposed in Dossier
    // The window the dialog belongs to, which has the keyboard back when it closes (none: the
    // active window).
    QObject *Fenetre = nullptr;
};

// The chosen files (full paths); empty when the user cancelled.
QStringList ChoisirFichiers(const TDemandeFichiers &demande);
// The one file chosen; empty when the user cancelled.
QString ChoisirFichier(const TDemandeFichiers &demande);

using ChoixFichiersHandler = std::function<QStringList(const TDemandeFichiers &)>;
ChoixFichiersHandler SetChoixFichiersHandler(ChoixFichiersHandler handler);

// The filter as a dialog's name filters: "Textes|*.txt;*.rtf|Tous fichiers|*.*" gives
// "Textes (*.txt *.rtf);;Tous fichiers (*.*)"; a text without "|" is kept as it is.
QString FiltreQt(const QString &filtre);
