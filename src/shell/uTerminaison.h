#pragma once
// How the program ends: the one door every orderly or forced end goes through. No window here.
#include <functional>

// Ends the program with code: the event loop ends with it, or, before it runs, start-up returns
// it. Tests install a recorder; the last code asked stays readable.
using TerminaisonHandler = std::function<void(int code)>;
TerminaisonHandler SetTerminaisonHandler(TerminaisonHandler handler);
void TermineApplication(int code);
// The code of the last TermineApplication since the program (or test) started; -1 when none.
int CodeTerminaison();
// What an orderly end (code 0) runs last, once every question was answered (the update's
// installer); replaced by a later call, forgotten once run. Empty: nothing.
void SetActionFinale(std::function<void()> action);
