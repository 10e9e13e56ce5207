#pragma once
// Doors of the platform's own dialogs besides the file dialog (uChoixFichiers.h): colour, print
// and print preview, one door for each kind. InstallDialoguesSysteme puts the real dialogs
// behind the four doors at start-up; tests put their answers, and an unanswered dialog fails
// the running test with its title. Without a handler nothing is chosen.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <functional>
#include <optional>

class QPrinter;

struct TDemandeCouleur {
    QString Titre;
    QColor Depart;
    QList<QColor> Perso; // the custom colours offered, in order (at most 16)
};
// The colour chosen (solid); nullopt when cancelled.
std::optional<QColor> ChoisirCouleur(const TDemandeCouleur &demande);
using ChoixCouleurHandler = std::function<std::optional<QColor>(const TDemandeCouleur &)>;
ChoixCouleurHandler SetChoixCouleurHandler(ChoixCouleurHandler handler);

// The print dialog on printer: true when the printer was confirmed. The real dialog opens over
// the active window.
bool ChoisirImprimante(QPrinter &printer, const QString &titre = QStringLiteral("Imprimer"));
using ChoixImprimanteHandler = std::function<bool(QPrinter &, const QString &titre)>;
ChoixImprimanteHandler SetChoixImprimanteHandler(ChoixImprimanteHandler handler);

// The print preview of printer; paint draws the pages on the printer it is given.
using Peintre = std::function<void(QPrinter *)>;
void ApercuAvantImpression(QPrinter &printer, const Peintre &paint, const QString &titre = QStringLiteral("Aperçu avant impression"));
using ApercuHandler = std::function<void(QPrinter &, const Peintre &, const QString &titre)>;
ApercuHandler SetApercuHandler(ApercuHandler handler);

// The real file, colour, print and preview dialogs behind the doors.
void InstallDialoguesSysteme();
