#pragma once
// What the reports ask of the program around them before they read the season's files. The
// shell implements it; until one is installed nothing is offered, so the reports also run alone
// (tests, tools).
#include <QtCore/QString>

class THoteRapports {
public:
    virtual ~THoteRapports() = default;

    // Every modified apiary is offered for saving, so that the report reads what the user sees;
    // note (empty: the reports' usual one) is said with each question. False when the user
    // cancelled: the report is not built.
    virtual bool OffreSauvegardeRuchers(const QString &note = QString());
    // A balance closed: the side panel shows what the files hold now.
    virtual void PanneauAJour();
    // The user chose to declare the operation's participants: the preferences open at their page.
    virtual void DeclareIntervenants();
};

// The host in use: the installed one, or the one that does nothing.
THoteRapports &HoteRapports();
// Installs host (not owned; nullptr gives the do-nothing host back) and returns the previous one.
THoteRapports *SetHoteRapports(THoteRapports *host);
