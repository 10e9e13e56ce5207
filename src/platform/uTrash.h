#pragma once
// The desktop's recycle bin (the freedesktop trash). Tests install a recording fake, or use the
// real one with XDG_DATA_HOME pointed into a test folder.
#include <QtCore/QString>

class ITrash {
public:
    virtual ~ITrash() = default;
    // Moves a file or a folder (with its content) to the trash, so the user can bring it back.
    // False when the volume has no trash or the move failed; nothing is deleted then.
    virtual bool moveToTrash(const QString &path) = 0;
    // Where the last move put it; empty when the service does not tell.
    virtual QString lastTrashedPath() const { return QString(); }
};

// Whether place lies in a desktop trash's "files" folder: the home trash or a volume's
// (".Trash-<uid>", ".Trash/<uid>"). Qt falls back to other folders when it finds none.
bool EstDansUneCorbeille(const QString &place);

// The installed service (the real one unless a test installed another).
ITrash &Trash();
// Installs service (not owned; nullptr gives the real one back).
void SetTrash(ITrash *service);
