#pragma once
// Scripted responders behind the small dialogs in tests, like TestBoxes for InfoBox: every
// dialog is recorded; each takes the next queued answer of its kind, and a dialog nobody
// expected fails the running test. Notes need no answer: they are only recorded. The file,
// folder, colour, print and preview dialogs fail the test with their title unless the test
// installs its own answer at their door.
#include "uDialogues.h"

#include <vector>

namespace TestDialogs {

struct ChoixShown {
    QString desc;
    QStringList items;
    bool err;
    QString titre;
};
struct Note {
    int ms;
    QString a;
    QString b;
};

// The next choice clicks item index (-1: the form is closed without a click).
void AnswerChoix(int index);
// The next text input ends with OK (or not) and this text in its input.
void AnswerGetStr(bool ok, const QString &texte);
// The next date input ends with OK and this date (remplace: the replace-system-date box).
void AnswerGetDate(std::uint16_t date, bool remplace = false);
// The next date input is cancelled.
void CancelGetDate();

const std::vector<ChoixShown> &Choix();
const std::vector<TGetStrDemande> &GetStrs();
const std::vector<std::uint8_t> &GetDates(); // the modes asked
const std::vector<Note> &Notes();
int NotesHidden();

// Answers still queued, of every kind.
int Pending();

// Installs the responders and clears their record (the test main does this before each test).
void Install();

} // namespace TestDialogs
