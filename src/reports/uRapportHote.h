#pragma once
// What the reports ask of the program around them before and while they read the season's
// files. The shell implements it; until one is installed nothing is offered and nothing merged,
// so the reports also run alone (tests, tools).
class TOBox;

class THoteRapports {
public:
    virtual ~THoteRapports() = default;

    // Every modified apiary is offered for saving, so that the report reads what the user sees.
    // False when the user cancelled: the report is not built.
    virtual bool OffreSauvegardeRuchers();
    // Last season's visits of a scratch box read for a report are brought back from last
    // season's archive (nothing is shown, nothing is written).
    virtual void IntegrerVieillesVisites(TOBox &oo);
};

// The host in use: the installed one, or the one that does nothing.
THoteRapports &HoteRapports();
// Installs host (not owned; nullptr gives the do-nothing host back) and returns the previous one.
THoteRapports *SetHoteRapports(THoteRapports *host);
