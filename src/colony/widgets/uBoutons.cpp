/*
 * Builds a row button with autoDefault off, so Enter in a dialog does not press it.
 */
#include "uBoutons.h"

#include <QtWidgets/QLayout>
#include <QtWidgets/QPushButton>

QPushButton *BoutonDeRangee(QWidget *parent, QLayout *lay, const char *nom, const QString &texte)
{
    auto *b = new QPushButton(texte, parent);
    b->setObjectName(QLatin1String(nom));
    b->setAutoDefault(false);
    lay->addWidget(b);
    return b;
}
