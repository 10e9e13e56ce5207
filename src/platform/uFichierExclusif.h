#pragma once
// A file created only when no file of that name exists, and never seen without its content:
// another process finds either nothing or the whole content (for locks on a shared folder).
#include <QtCore/QByteArray>
#include <QtCore/QString>

// False when the file exists already (left untouched) or cannot be written.
bool CreeFichierExclusif(const QString &fichier, const QByteArray &contenu);
