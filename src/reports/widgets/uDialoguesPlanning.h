#pragma once
// Helpers of the planning windows' files: the extension their save dialogs force, and their
// rich-text sources read and written (the dialogs themselves go through uChoixFichiers.h and
// uDialoguesSysteme.h).
#include <QtCore/QString>

#include <functional>

class QByteArray;
class QTextEdit;

// The extension the save dialogs force: name with its extension replaced by ext (".rtf").
QString ForceExtension(const QString &name, const QString &ext);

// Rich-text sources of the planning windows: a file read into edit as RTF, or as plain text
// (ANSI or with a byte-order mark) when it is not RTF; false when it cannot be read. octets
// receives the bytes read.
bool ChargeTexteRiche(const QString &fichier, QTextEdit &edit, QByteArray *octets = nullptr);
// The document as RTF, written whole; false (after the write-failure message) when it cannot be.
bool EcritTexteRiche(const QString &fichier, const QTextEdit &edit);

// Before typed text is replaced or dropped: when modifie() holds, asks question (Yes, No,
// Cancel) and Yes runs sauve(). True when the text may go: No, or a Yes whose save took.
bool SauverAvant(const QString &question, const std::function<bool()> &modifie, const std::function<void()> &sauve);
