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
};

std::vector<Inscription> &inscriptions()
{
    static std::vector<Inscription> liste;
    return liste;
}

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

void reset()
{
    for (auto &i : inscriptions())
        QObject::disconnect(i.suivi);
    inscriptions().clear();
}
const ProcessState::Registration registration(reset);

} // namespace

namespace AvantQuitter {

void Inscrit(QObject *fenetre, Question q)
{
    if (!fenetre || !q)
        return;
    auto &liste = inscriptions();
    for (auto &i : liste)
        if (i.fenetre == fenetre) {
            i.question = std::move(q);
            return;
        }
    // The pointer is only compared once the object is gone, never used.
    auto suivi = QObject::connect(fenetre, &QObject::destroyed, [fenetre] { oublie(fenetre, false); });
    liste.push_back({fenetre, suivi, std::move(q)});
}

void Retire(QObject *fenetre)
{
    oublie(fenetre, true);
}

bool ToutesAcceptent()
{
    // A question may close its window (and so retire itself) or register another: walk a copy,
    // and skip a window that left meanwhile.
    std::vector<std::pair<QPointer<QObject>, Question>> aPoser;
    for (const auto &i : inscriptions())
        aPoser.emplace_back(i.fenetre, i.question);
    for (auto &[fenetre, question] : aPoser) {
        if (!fenetre)
            continue;
        if (!question())
            return false;
    }
    return true;
}

} // namespace AvantQuitter
