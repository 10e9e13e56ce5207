#pragma once
// The edits of an apiary's drawing: erasing fills, lines, texts or the last segment, the unused
// points dropped, the whole drawing moved. Each acts on the box it is given, takes an undo
// snapshot where the change can be undone, marks the box modified when it changed, and asks
// for the plan to be painted again.
class TOBox;

// Tag 0 the fills, 1 the fills and every line.
void EffaceLignes(TOBox &box, int Tag);
// Every text of the drawing.
void EffaceTextes(TOBox &box);
// The drawing's last segment (its last four words); a shorter drawing stays as it is.
void EraseLastLine(TOBox &box);
// The points that draw nothing go (nothing to undo, nothing marked).
void RetirePointsInutiles(TOBox &box);
// The drawing moved: Tag 0 its content to the origin, 1 50 points left, 2 50 points up.
void RecentreDessin(TOBox &box, int Tag);
