#include "uEspaceCourant.h"

#include "uApiBox.h"
#include "uProcessState.h"

TOBox *RucherCourant = nullptr;
TFigure *RucheCourante = nullptr;

namespace {
void reset()
{
    RucherCourant = nullptr;
    RucheCourante = nullptr;
}
const ProcessState::Registration r(reset);
} // namespace

namespace EspaceCourant {

void Rucher(TOBox *box) { RucherCourant = box; }

void Ruche(TFigure *f) { RucheCourante = f; }

void Oublie(const TFigure *f)
{
    if (f && RucheCourante == f)
        RucheCourante = nullptr;
}

void Oublie(const TOBox *box)
{
    if (box && RucherCourant == box)
        RucherCourant = nullptr;
}

} // namespace EspaceCourant
