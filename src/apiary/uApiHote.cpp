#include "uApiHote.h"

#include "uProcessState.h"

void THoteRucher::Status(const QString &) {}
void THoteRucher::RedessineRucher(TOBox &) {}
void THoteRucher::RedessineRuche(TFigure &) {}
TOBox *THoteRucher::DejaCharge(const QString &) { return nullptr; }
bool THoteRucher::SourisSurPlan() { return false; }
void THoteRucher::RucheDesignee(TFigure &, bool) {}
std::uint8_t THoteRucher::EtatElevage(const TFigure &) { return 0; }
QString THoteRucher::TacheElevage(std::uint8_t) { return QStringLiteral("\r"); }
std::uint16_t THoteRucher::AnneeHistoHausses() { return 0; }
bool THoteRucher::LectureSeule(bool) { return false; }
void THoteRucher::Progression(int, int) {}
void THoteRucher::RucherOuvert(TOBox &) {}
void THoteRucher::Memo(const QString &, std::uint8_t) {}
void THoteRucher::TraiteMessages() {}

namespace {
THoteRucher g_nul;
THoteRucher *g_hote = nullptr;

void reset() { g_hote = nullptr; }
const ProcessState::Registration r(reset);
} // namespace

THoteRucher &Hote() { return g_hote ? *g_hote : g_nul; }

THoteRucher *SetHote(THoteRucher *host)
{
    THoteRucher *prev = g_hote;
    g_hote = host;
    return prev;
}
