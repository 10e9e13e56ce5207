#include "uDessinPlan.h"

#include "uApiBox.h"
#include "uApiHote.h"
#include "uPlanRucher.h"
#include "uReglages.h"

#include <QtCore/QRect>

void EffaceLignes(TOBox &box, int Tag)
{
    box.Annulable();
    box.Pbx.Flood.Clear();
    if (Tag == 1)
        box.Pbx.Segs.Clear();
    box.Edite(nullptr, TChamp::Dessin);
}

void EffaceTextes(TOBox &box)
{
    box.Annulable();
    box.Pbx.Txt._clear();
    box.Edite(nullptr, TChamp::Dessin);
}

void EraseLastLine(TOBox &box)
{
    if (box.Pbx.Segs.Count() < 4)
        return;
    box.Annulable();
    EffaceDernierSegment(box.Pbx.Segs);
    // An erased segment is a change to keep like any other.
    box.Edite(nullptr, TChamp::Dessin);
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
    box.Annulable();
    DeplaceTout(box, d.x(), d.y());
    box.Edite(nullptr, TChamp::Dessin);
}
