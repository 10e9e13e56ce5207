#pragma once
// Doors of the file, colour and printer dialogs of the planning windows. The real dialogs by
// default; tests install handlers, so nothing ever waits on a person.
#include <QtCore/QString>

#include <functional>

class QByteArray;
class QColor;
class QTextDocument;
class QTextEdit;
class QPrinter;
class QWidget;

struct TDemandeFichier {
    bool sauver = false; // a save dialog (else an open dialog)
    QString titre;
    QString dossier;     // the initial folder
    QString filtre;      // "Textes|*.txt|Tous fichiers|*.*"
    QString nom;         // the proposed name
};
// The chosen file, empty when cancelled.
using ChoixFichierHandler = std::function<QString(const TDemandeFichier &)>;
QString ChoisirFichier(QWidget *parent, const TDemandeFichier &demande);
ChoixFichierHandler SetChoixFichierHandler(ChoixFichierHandler handler);

// True with the colour chosen (solid colours).
using ChoixCouleurHandler = std::function<bool(QColor &)>;
bool ChoisirCouleur(QWidget *parent, QColor &couleur);
ChoixCouleurHandler SetChoixCouleurHandler(ChoixCouleurHandler handler);

// The print dialog: true when the printer was confirmed.
using ChoixImprimanteHandler = std::function<bool(QPrinter &)>;
bool ChoisirImprimante(QWidget *parent, QPrinter &printer);
ChoixImprimanteHandler SetChoixImprimanteHandler(ChoixImprimanteHandler handler);

// The extension the save dialogs force: name with its extension replaced by ext (".rtf").
QString ForceExtension(const QString &name, const QString &ext);

// Rich-text sources of the planning windows: a file read into edit as RTF, or as plain text
// (ANSI or with a byte-order mark) when it is not RTF; false when it cannot be read. octets
// receives the bytes read.
bool ChargeTexteRiche(const QString &fichier, QTextEdit &edit, QByteArray *octets = nullptr);
// The document as RTF, written whole; false (after the write-failure message) when it cannot be.
bool EcritTexteRiche(const QString &fichier, const QTextEdit &edit);
