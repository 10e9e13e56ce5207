/*
 * Routes each request of the apiary models to the server installed for its interface, or to a
 * do-nothing object when there is none. Callers keep one fixed dispatcher, obtained from Hote(),
 * which looks the server up again at each call, so an install or removal takes effect at once even
 * for references already held. Servers are held as plain pointers and never deleted here, so each
 * must be uninstalled before it dies.
 */
#include "uApiHote.h"

#include "uPartage.h"
#include "uProcessState.h"

void IHoteStatut::Status(const QString &) {}
void IHoteStatut::Progression(int, int) {}
void IHoteDessin::RedessineRucher(TOBox &) {}
void IHoteDessin::RedessineRuche(TFigure &) {}
bool IHoteDessin::SourisSurPlan() { return false; }
void IHoteDessin::RucheDesignee(TFigure &, bool) {}
TOBox *IHoteOnglets::DejaCharge(const QString &) { return nullptr; }
void IHoteOnglets::RucherOuvert(TOBox &) {}
// Unlike its neighbours this default does real work: with no server installed, the sharing lock
// still applies.
bool IHoteLectureSeule::LectureSeule(bool message) { return PartageLectureSeule(message); }
void IHoteMemo::Memo(const QString &, std::uint8_t) {}
std::uint8_t IHotePlanning::EtatElevage(const TFigure &) { return 0; }
// Not empty, because callers are promised a text starting with "\r".
QString IHotePlanning::TacheElevage(std::uint8_t) { return QStringLiteral("\r"); }
std::uint16_t IHotePlanning::AnneeHistoHausses() { return 0; }

namespace {
THotesInstalles g_h;
// A plain THoteRucher, not the dispatcher: falling back on the dispatcher would make it call
// itself without end.
THoteRucher g_nul;

template <class I> I &ou(I *p) { return p ? *p : static_cast<I &>(g_nul); }

// Hands each request to the server of its interface.
class Aiguillage final : public THoteRucher {
public:
    void Status(const QString &t) override { ou(g_h.statut).Status(t); }
    void Progression(int p, int m) override { ou(g_h.statut).Progression(p, m); }
    void RedessineRucher(TOBox &b) override { ou(g_h.dessin).RedessineRucher(b); }
    void RedessineRuche(TFigure &f) override { ou(g_h.dessin).RedessineRuche(f); }
    bool SourisSurPlan() override { return ou(g_h.dessin).SourisSurPlan(); }
    void RucheDesignee(TFigure &f, bool n) override { ou(g_h.dessin).RucheDesignee(f, n); }
    TOBox *DejaCharge(const QString &n) override { return ou(g_h.onglets).DejaCharge(n); }
    void RucherOuvert(TOBox &b) override { ou(g_h.onglets).RucherOuvert(b); }
    bool LectureSeule(bool m) override { return ou(g_h.lectureSeule).LectureSeule(m); }
    void Memo(const QString &t, std::uint8_t m) override { ou(g_h.memo).Memo(t, m); }
    std::uint8_t EtatElevage(const TFigure &f) override { return ou(g_h.planning).EtatElevage(f); }
    QString TacheElevage(std::uint8_t j) override { return ou(g_h.planning).TacheElevage(j); }
    std::uint16_t AnneeHistoHausses() override { return ou(g_h.planning).AnneeHistoHausses(); }
};
Aiguillage g_aiguillage;

void reset() { g_h = THotesInstalles(); }
const ProcessState::Registration r(reset);

// After pose(place, a), pose(place, b) returns a, so nested installs must be undone in reverse
// order.
template <class I> I *pose(I *&place, I *h)
{
    I *prev = place;
    place = h;
    return prev;
}
} // namespace

THoteRucher &Hote() { return g_aiguillage; }

IHoteStatut *SetHoteStatut(IHoteStatut *h) { return pose(g_h.statut, h); }
IHoteDessin *SetHoteDessin(IHoteDessin *h) { return pose(g_h.dessin, h); }
IHoteOnglets *SetHoteOnglets(IHoteOnglets *h) { return pose(g_h.onglets, h); }
IHoteLectureSeule *SetHoteLectureSeule(IHoteLectureSeule *h) { return pose(g_h.lectureSeule, h); }
IHoteMemo *SetHoteMemo(IHoteMemo *h) { return pose(g_h.memo, h); }
IHotePlanning *SetHotePlanning(IHotePlanning *h) { return pose(g_h.planning, h); }

// A null host empties all six places. The dispatcher from Hote() must not be passed, as it would
// forward to itself.
THotesInstalles SetHote(THoteRucher *host)
{
    const THotesInstalles prev = g_h;
    g_h = THotesInstalles{host, host, host, host, host, host};
    return prev;
}

// Overwrites all six places, including servers installed singly since h was taken.
void RestaureHotes(const THotesInstalles &h) { g_h = h; }
