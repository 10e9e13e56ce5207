#pragma once
// The push buttons of the colony windows' button rows.
class QLayout;
class QPushButton;
class QString;
class QWidget;

// A button named nom (its objectName) showing texte, added to lay; never the default button.
QPushButton *BoutonDeRangee(QWidget *parent, QLayout *lay, const char *nom, const QString &texte);
