#pragma once
// What the reports ask of the program around them before they read the season's files. The
// shell implements it; until one is installed nothing is offered, so the reports also run alone
// (tests, tools).

class THoteRapports {
public:
    virtual ~THoteRapports() = default;

    // Every modified apiary is offered for saving, so that the report reads what the user sees.
    // False when the user cancelled: the report is not built.
    virtual bool OffreSauvegardeRuchers();
};

// The host in use: the installed one, or the one that does nothing.
THoteRapports &HoteRapports();
// Installs host (not owned; nullptr gives the do-nothing host back) and returns the previous one.
THoteRapports *SetHoteRapports(THoteRapports *host);
