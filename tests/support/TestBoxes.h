#pragma once
// The scripted responder behind InfoBox in tests: every box is recorded; each takes the next
// queued answer, and a box nobody expected fails the running test with its text.
#include <QtCore/QString>
#include <cstdint>
#include <vector>

namespace TestBoxes {

struct Box {
    QString texte;
    std::uint8_t genre;
    QString titre;
};

// Queues the answer of the next box (mrOui, mrNon, mrOk, mrAnnuler, or mrFerme: closed unanswered).
void Answer(std::uint8_t code);
// The boxes shown since the test started.
const std::vector<Box> &Shown();
// Answers still queued (a test that expects every answer used checks this is 0).
int Pending();

// Installs the responder and clears its record (the test main does this before each test).
void Install();

} // namespace TestBoxes
