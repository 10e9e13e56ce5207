#include "uDessinPlan.h"

#include "uApiBox.h"
#include "uApiHote.h"
#include "uPlanRucher.h"
#include "uReglages.h"

#include <QtCore/QRect>

namespace {
void modifie(TOBox &box)
{
    box.Modified = true;
    Hote().RedessineRucher(box);
}
} // namespace

void Lignes1Click(TOBox &box, int Tag)
{
    box._do();
    box.Pbx.Flood.Clear();
    if (Tag == 1)
        box.Pbx.Segs.Clear();
    modifie(box);
}

void Textes1Click(TOBox &box)
{
    box._do();
    box.Pbx.Txt._clear();
    modifie(box);
}

void EraseLastLine(TOBox &box)
{
    if (box.Pbx.Segs.Count() < 4)
        return;
    box._do();
    EffaceDernierSegment(box.Pbx.Segs);
    // An erased segment is a change to keep like any other.
    modifie(box);
}

void Donneinutiles1Click(TOBox &box)
{
    CleanSegs(box);
    Hote().RedessineRucher(box);
}

void Recentrerledessin1Click(TOBox &box, int Tag)
{
    box._do();
    int dx = 0, dy = 0;
    switch (Tag) {
    case 0: {
        const QRect r = GetRect(box, Reglages.TextSize);
        if (!r.isEmpty()) {
            dx = r.left();
            dy = r.top();
        }
        break;
    }
    case 1:
        dx = 50;
        break;
    case 2:
        // The item says 20 points; the drawing has always moved by 50.
        dy = 50;
        break;
    default:
        break;
    }
    DeplaceTout(box, dx, dy);
    modifie(box);
}
