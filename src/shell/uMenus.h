#pragma once
// What the main window's menus share: the queen colour of a year as an item's image, and the
// items of the lists a menu fills when it opens.
#include <QtCore/QString>
#include <QtGui/QIcon>

class QAction;
class QMenu;

// The queen-marking colour of year y (two or four digits) as a menu image.
QIcon IconeAnnee(int y);
// An item of a list filled when its menu opens: it runs the command of row objet with its own
// Tag and hint (tool tip and status tip).
QAction *ItemDynamique(QMenu *menu, const QString &objet, const QString &caption, int tag, const QString &hint);
