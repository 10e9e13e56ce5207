/*
 * Keeps one process-wide list of windows with their questions, and asks them in turn until one
 * answers false. An entry leaves the list through Retire, through the destruction of its window or
 * through the registered reset. Both asking functions share one walk, in which a null box selects
 * every question.
 */
#include "uAvantQuitter.h"

#include "uProcessState.h"

#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <vector>

namespace {

struct Inscription {
    QObject *fenetre;
    QMetaObject::Connection suivi;
    AvantQuitter::Question question;
    AvantQuitter::Concerne concerne;
};

std::vector<Inscription> &inscriptions()
{
    static std::vector<Inscription> liste;
    return liste;
}

// deconnecte is false when the destroyed signal itself calls, since that connection ends with its
// sender.
void oublie(QObject *fenetre, bool deconnecte)
{
    auto &liste = inscriptions();
    for (auto it = liste.begin(); it != liste.end();) {
        if (it->fenetre == fenetre) {
            if (deconnecte)
                QObject::disconnect(it->suivi);
            it = liste.erase(it);
        } else {
            ++it;
        }
    }
}

// Connections are cut before the list empties, otherwise a window registered again would carry
// two.
void reset()
{
    for (auto &i : inscriptions())
        QObject::disconnect(i.suivi);
    inscriptions().clear();
}
const ProcessState::Registration registration(reset);

} // namespace

namespace AvantQuitter {

void Inscrit(QObject *fenetre, Question q, Concerne concerne)
{
    if (!fenetre || !q)
        return;
    auto &liste = inscriptions();
    for (auto &i : liste)
        if (i.fenetre == fenetre) {
            // The entry keeps its place in the order and its destroyed connection; an omitted
            // concerne clears the former one.
            i.question = std::move(q);
            i.concerne = std::move(concerne);
            return;
        }
    // The pointer is only compared once the object is gone, never used.
    auto suivi = QObject::connect(fenetre, &QObject::destroyed, [fenetre] { oublie(fenetre, false); });
    liste.push_back({fenetre, suivi, std::move(q), std::move(concerne)});
}

void Retire(QObject *fenetre)
{
    oublie(fenetre, true);
}

namespace {

// A question may close its window (and so retire itself) or register another: walk a copy,
// and skip a window that left meanwhile.
bool accepte(const TOBox *box)
{
    // The pointer reads null once its window is destroyed, and the copied question outlives an
    // erased entry.
    std::vector<std::pair<QPointer<QObject>, Question>> aPoser;
    // With a box given, a window registered without concerne is not asked.
    for (const auto &i : inscriptions())
        if (!box || (i.concerne && i.concerne(*box)))
            aPoser.emplace_back(i.fenetre, i.question);
    for (auto &[fenetre, question] : aPoser) {
        if (!fenetre)
            continue;
        if (!question())
            return false;
    }
    return true;
}

} // namespace

bool ToutesAcceptent() { return accepte(nullptr); }

bool RucherAccepte(const TOBox &box) { return accepte(&box); }

} // namespace AvantQuitter
