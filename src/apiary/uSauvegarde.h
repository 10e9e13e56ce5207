#pragma once
// The backup archives (".mdk": a ZIP of the whole data folder, deflate, names relative with
// "/" and flagged UTF-8) and their restore.
#include <QtCore/QString>
#include <QtCore/QStringList>

// Title + "_" + today as ddMMyyyy + ".mdk".
QString NomArchive();
// Writes every file under dossier (any depth) into archive, except what lies under one of
// exclus (folders, with "/"). Written under a temporary name and renamed once complete, so a
// failed backup never leaves half an archive; false when it cannot be written.
bool EcritArchive(const QString &dossier, const QString &archive, const QStringList &exclus = QStringList());
// Unpacks archive over dossier: files of the same path are replaced, others stay. Every entry
// is checked first (an absolute name, "..", or a link refuses the whole archive) and unpacked
// into a staging folder beside dossier; dossier changes only once all of it was read. False
// when refused or unreadable.
bool ExtraitArchive(const QString &archive, const QString &dossier);
