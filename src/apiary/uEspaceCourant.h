#pragma once
// The workspace's current apiary and hive (RucherCourant, RucheCourante; declared with the
// model in uApiBox.h): the one place below the shell that writes them. The shell's workspace
// makes a box current (tab activated, box opened or freed, the scope guard); the plan and the
// model designate the hive under the user's pointer or the one a reading brings. Everyone
// else reads them, and a command passes on the box and hive it acts on as arguments.
class TOBox;
class TFigure;

namespace EspaceCourant {
// box becomes the current apiary (nullptr: none); its hive stays unless it belongs elsewhere.
void Rucher(TOBox *box);
// f becomes the current hive (nullptr: none).
void Ruche(TFigure *f);
// Forgets the current hive when it is f (f about to go).
void Oublie(const TFigure *f);
// Forgets the current apiary, and its hive, when it is box.
void Oublie(const TOBox *box);
} // namespace EspaceCourant
