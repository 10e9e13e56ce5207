#pragma once
// The per-user folder for temporary files: not the shared /tmp, a folder of the user's own,
// closed to the others (created when missing). Ends with "/"; empty when there is none.
#include <QtCore/QString>

QString DossierTemporairePrive();
