/*
 * Scripts InfoBox with a queue: respond records each box, then gives it the oldest answer left.
 * Install must run before each test, or answers and records of the previous one would carry over.
 */
#include "TestBoxes.h"

#include "uRichInfo.h"

#include <gtest/gtest.h>

#include <deque>

namespace TestBoxes {
namespace {
std::deque<std::uint8_t> g_answers;
std::vector<Box> g_shown;

std::uint8_t respond(const QString &texte, std::uint8_t genre, const QString &titre)
{
    g_shown.push_back({texte, genre, titre});
    if (g_answers.empty()) {
        ADD_FAILURE() << "Unexpected InfoBox (kind " << int(genre) << "): " << texte.toStdString();
        // The failure does not stop the test, so the caller still needs an answer: closed
        // unanswered.
        return mrFerme;
    }
    const std::uint8_t code = g_answers.front();
    g_answers.pop_front();
    return code;
}
} // namespace

void Answer(std::uint8_t code)
{
    g_answers.push_back(code);
}

const std::vector<Box> &Shown()
{
    return g_shown;
}

int Pending()
{
    return static_cast<int>(g_answers.size());
}

void Install()
{
    g_answers.clear();
    g_shown.clear();
    SetInfoBoxHandler(respond);
}

} // namespace TestBoxes
