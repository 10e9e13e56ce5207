// The visit tree's panel: shown at its lines' width the first time in a run.
#include "MainUnit.h"

#include "PageExtControl.h"

#include <QtCore/QTimer>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTreeWidget>

#include <algorithm>

namespace {

// A splitter shows a panel that was hidden at its minimum width: the visit tree then cuts its
// day lines. Once a run, it is widened to its lines, taken from the tabs (at most a quarter).
// False while its lines cannot be measured yet (a tree not laid out counts no line).
bool elargitPanneau(QSplitter *centre, QWidget *panneau, QTreeWidget *arbre, QWidget *onglets)
{
    if (!centre || !arbre->isVisible() || panneau->property("elargi").toBool())
        return true;
    // The widest line shown, indentation included (public on the base class).
    const int lignes = static_cast<const QAbstractItemView *>(arbre)->sizeHintForColumn(0);
    const int voulu = lignes + 2 * arbre->frameWidth() + arbre->verticalScrollBar()->sizeHint().width();
    const int i = centre->indexOf(panneau);
    const int j = centre->indexOf(onglets);
    if (i < 0 || j < 0)
        return true;
    if (lignes <= 0)
        return false;
    QList<int> tailles = centre->sizes();
    const int ajout = std::min(voulu - tailles[i], std::max(0, centre->width() / 4 - tailles[i]));
    if (ajout > 0) {
        tailles[i] += ajout;
        tailles[j] = std::max(0, tailles[j] - ajout);
        centre->setSizes(tailles);
    }
    panneau->setProperty("elargi", true);
    return true;
}

} // namespace

void TmainForm::ElargitPanneauVisites()
{
    const auto elargit = [this] {
        return elargitPanneau(qobject_cast<QSplitter *>(centralWidget()), TreePanel, VisitTV, Classeur->parentWidget());
    };
    // Just shown, the panel is laid out by the next turn of the event loop.
    if (!elargit())
        QTimer::singleShot(0, this, elargit);
}
