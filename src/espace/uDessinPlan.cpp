#include "uDessinPlan.h"

#include "uApiBox.h"
#include "uApiHote.h"
#include "uPlanRucher.h"
#include "uReglages.h"

#include <QtCore/QRect>

void EffaceLignes(TOBox &box, int Tag)
{
    TEdition edition(box, TChamp::Dessin);
    box.Pbx.Flood.Clear();
    if (Tag == 1)
        box.Pbx.Segs.Clear();
    edition.Valide();
}

void EffaceTextes(TOBox &box)
{
    TEdition edition(box, TChamp::Dessin);
    box.Pbx.Txt._clear();
    edition.Valide();
}

void EraseLastLine(TOBox &box)
{
    if (box.Pbx.Segs.Count() < 4)
        return;
    TEdition edition(box, TChamp::Dessin);
    EffaceDernierSegment(box.Pbx.Segs);
    // An erased segment is a change to keep like any other.
    edition.Valide();
}

void RetirePointsInutiles(TOBox &box)
{
    CleanSegs(box);
}

void RecentreDessin(TOBox &box, int Tag)
{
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
    // Only the room left is moved; without any, the box stays as it was.
    const QPoint d = DeplacementPossible(box, dx, dy);
    if (d.isNull())
        return;
    TEdition edition(box, TChamp::Dessin);
    DeplaceTout(box, d.x(), d.y());
    edition.Valide();
}
