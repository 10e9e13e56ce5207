/*
 * Reads the current hive through the active apiary; null without one.
 */
#include "uEspaceCourant.h"

TRucherActif RucherCourant;
const TRucheActive RucheCourante;

TRucheActive::operator TFigure *() const
{
    TOBox *box = RucherCourant;
    return box ? box->Courante() : nullptr;
}
