/*
 * Replaces the program's dialogs with handlers that return at once. Choices, text inputs and date
 * inputs each have their own queue, so answers must be queued in order within a kind but not
 * between kinds. A handler records the request first, then takes the oldest answer; with none left
 * it fails the test and returns a fallback, so the code under test goes on. Install empties queues
 * and records before setting the handlers.
 */
#include "TestDialogs.h"

#include "uChoixFichiers.h"
#include "uFichiersOutils.h"

#include <gtest/gtest.h>

#include <deque>

namespace TestDialogs {
namespace {
std::deque<int> g_choixAnswers;
std::deque<TGetStrReponse> g_getStrAnswers;
std::deque<TGetDateReponse> g_getDateAnswers;
std::vector<ChoixShown> g_choix;
std::vector<TGetStrDemande> g_getStrs;
std::vector<std::uint8_t> g_getDates;
std::vector<Note> g_notes;
int g_notesHidden = 0;

// Leaves answer untouched when the queue is empty, so the value the caller put there beforehand
// becomes the fallback.
template <typename T>
bool take(std::deque<T> &queue, T &answer)
{
    if (queue.empty())
        return false;
    answer = queue.front();
    queue.pop_front();
    return true;
}
} // namespace

void AnswerChoix(int index)
{
    g_choixAnswers.push_back(index);
}

void AnswerGetStr(bool ok, const QString &texte)
{
    g_getStrAnswers.push_back({ok, texte});
}

void AnswerGetDate(std::uint16_t date, bool remplace)
{
    g_getDateAnswers.push_back({true, date, remplace});
}

void CancelGetDate()
{
    g_getDateAnswers.push_back({});
}

const std::vector<ChoixShown> &Choix()
{
    return g_choix;
}

const std::vector<TGetStrDemande> &GetStrs()
{
    return g_getStrs;
}

const std::vector<std::uint8_t> &GetDates()
{
    return g_getDates;
}

const std::vector<Note> &Notes()
{
    return g_notes;
}

int NotesHidden()
{
    return g_notesHidden;
}

int Pending()
{
    // Sums the three kinds: one choice and two dates still queued give 3.
    return int(g_choixAnswers.size() + g_getStrAnswers.size() + g_getDateAnswers.size());
}

void Install()
{
    g_choixAnswers.clear();
    g_getStrAnswers.clear();
    g_getDateAnswers.clear();
    g_choix.clear();
    g_getStrs.clear();
    g_getDates.clear();
    g_notes.clear();
    g_notesHidden = 0;

    SetChoixHandler([](const QString &desc, const QStringList &items, bool err, const QString &titre) {
        g_choix.push_back({desc, items, err, titre});
        // Same value as a form closed without a click.
        int index = -1;
        if (!take(g_choixAnswers, index))
            ADD_FAILURE() << "Unexpected choice: " << desc.toStdString();
        return index;
    });
    SetGetStrHandler([](const TGetStrDemande &d) {
        g_getStrs.push_back(d);
        // The fallback is a refusal that hands back the text the input started with.
        TGetStrReponse r{false, d.Chaine};
        if (!take(g_getStrAnswers, r))
            ADD_FAILURE() << "Unexpected text input: " << d.Capt.toStdString();
        return r;
    });
    SetGetDateHandler([](std::uint8_t md) {
        g_getDates.push_back(md);
        TGetDateReponse r;
        if (!take(g_getDateAnswers, r))
            ADD_FAILURE() << "Unexpected date input, mode " << int(md);
        return r;
    });
    // The platform's own dialogs: a test that reaches one without having answered it fails at
    // once, naming the dialog, instead of waiting on a window nobody sees (the colour and print
    // dialogs of the widgets layer: InstallSysteme).
    SetChoixFichiersHandler([](const TDemandeFichiers &d) {
        // Nothing is queued for this kind: the empty list returned after the failure means no file
        // chosen.
        ADD_FAILURE() << "Unexpected file dialog: " << d.Titre.toStdString();
        return QStringList();
    });
    SetBrowseFolderHandler([](QString &, const QString &titre) {
        ADD_FAILURE() << "Unexpected folder dialog: " << titre.toStdString();
        return false;
    });
    // Takes a pair of functions, one to show a note and one to hide it; hiding is only counted,
    // not matched to a note.
    SetDelayMsgHandler({[](int ms, const QString &a, const QString &b) { g_notes.push_back({ms, a, b}); },
                        [] { ++g_notesHidden; }});
}

} // namespace TestDialogs
