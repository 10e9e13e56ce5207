// The two trees of the main window wired to the commands (the trees themselves: uArbreVisites,
// uArbreExploit).
#include "MainUnit.h"
#include "MainLiens.h"

#include "uArbreExploit.h"
#include "uArbreVisites.h"

#include "uApiBox.h"
#include "uCommandes.h"
#include "uRichInfo.h"
#include "uRucheTextes.h"

#include <QtWidgets/QTreeWidget>

// Each accessor builds its tree object on first request, keeps it in a window member and hands
// back that same one afterwards. The binding function ties command names to short handlers that
// reach the trees through these accessors, so a command also works if it is the first to need its
// tree. Handlers hold the window by reference, so it must outlive them.
TArbreExploit &TmainForm::ArbreExploit()
{
    // The member is set only once the constructor returns: a constructor calling this accessor
    // would find it still null and build a second tree.
    if (!m_arbreExploit)
        m_arbreExploit = new TArbreExploit(*this);
    return *m_arbreExploit;
}

TArbreVisites &TmainForm::ArbreVisites()
{
    if (!m_arbreVisites)
        m_arbreVisites = new TArbreVisites(*this);
    return *m_arbreVisites;
}

void LieCommandesArbres(TmainForm &w)
{
    using Commandes::Lie;
    Lie(QStringLiteral("Dpliertout1Click"), [&w](const TAppel &) { w.VisitTV->expandAll(); });
    Lie(QStringLiteral("Repliertout1Click"), [&w](const TAppel &) { w.VisitTV->collapseAll(); });
    Lie(QStringLiteral("SensDates1Click"), [&w](const TAppel &) { w.ArbreVisites().SensDates1Click(); });
    Lie(QStringLiteral("Datesdevisite1Click"), [&w](const TAppel &a) {
        // The order matters: the apiary pointer is tested before it is used, and the hive is read
        // last.
        if (a.rucher && a.rucher->FcourOk(false) && a.ruche)
            MontreTexte(TexteDatesRuche(*a.ruche));
    });
    Lie(QStringLiteral("Datesdevisite2Click"), [&w](const TAppel &a) {
        if (a.rucher)
            MontreTexte(TexteDatesRucher(*a.rucher));
    });
    Lie(QStringLiteral("ModificationsDeStructure1Click"),
        [&w](const TAppel &a) {
            if (a.rucher)
                w.ArbreVisites().ModificationsDeStructure1Click(*a.rucher);
        });
    Lie(QStringLiteral("VoletVisClick"), [&w](const TAppel &a) { w.ArbreExploit().VoletVisClick(a.tag); });
    Lie(QStringLiteral("VoirVolet1Click"), [&w](const TAppel &) { w.ArbreExploit().VoirVolet1Click(); });
    Lie(QStringLiteral("SToDraw"), [&w](const TAppel &) { w.SToDraw(); });
    Lie(QStringLiteral("MontrerClick"), [&w](const TAppel &a) { w.ArbreExploit().MontrerClick(a.tag); });
    Lie(QStringLiteral("Audebut1Click"), [&w](const TAppel &) { w.ExploitTV->scrollToTop(); });
    Lie(QStringLiteral("Alafin1Click"), [&w](const TAppel &) { w.ExploitTV->scrollToBottom(); });
    // The trees' own rows: a press, a drop on the dragged node itself, a move, a click on a visit line.
    Lie(QStringLiteral("ExploitTVMouseDown"),
        [&w](const TAppel &a) { w.ArbreExploit().ExploitTVMouseDown(a.bouton, a.point.x(), a.point.y()); });
    // Click and drop put the same question with opposite answers: a point DeposeSurSoi accepts is
    // handled here, any other by ExploitTVDragDrop below.
    Lie(QStringLiteral("ExploitTVClic"), [&w](const TAppel &a) {
        if (w.ArbreExploit().DeposeSurSoi(a.point.x(), a.point.y()))
            w.ArbreExploit().ExploitTVDragDrop(a.point.x(), a.point.y());
    });
    Lie(QStringLiteral("ExploitTVDragDrop"), [&w](const TAppel &a) {
        if (!w.ArbreExploit().DeposeSurSoi(a.point.x(), a.point.y()))
            w.ArbreExploit().ExploitTVDragDrop(a.point.x(), a.point.y());
    });
    Lie(QStringLiteral("VisitTVMouseUp"), [&w](const TAppel &a) {
        if (a.rucher)
            w.ArbreVisites().VisitTVMouseUp(*a.rucher, a.touches);
    });
    // The tag is cut to eight bits, so 256 would arrive as 0.
    Lie(QStringLiteral("CopyPrintXTVClick"), [&w](const TAppel &a) { w.ArbreExploit().CopyPrintTV(std::uint8_t(a.tag)); });
    // An unset property reads as false, so only a window's first call goes further; the bindings
    // above are redone each time.
    if (w.property("arbresLies").toBool())
        return;
    w.setProperty("arbresLies", true);

    // Called just to build the tree now, the returned reference being dropped.
    w.ArbreVisites();

    w.ArbreExploit();
}
