#pragma once
// The sweep offered before a backup: obsolete files of the data folder, year folders too old
// to be used and old ".bak" copies. One routine builds the question and, once answered Yes,
// sends the very same list to the trash.

#include <QtCore/QString>

// The question text for the data folder DossierDonnees (empty when nothing was found); with
// executer every item found goes to the trash.
QString Nettoyage(bool executer);
