#pragma once
// What the apiary models ask of the program around them: the status line, repaints, the
// forms that follow the current hive, the tabs that hold open apiaries, the sharing lock.
// The main window implements it; until one is installed every request is answered by
// "nothing to do", so the models also run alone (reports, tests, tools).
#include <QtCore/QString>
#include <cstdint>

class TOBox;
class TFigure;

class THoteRucher {
public:
    virtual ~THoteRucher() = default;

    // The main window's status line.
    virtual void Status(const QString &texte);
    // The apiary, or one hive of it, must be painted again.
    virtual void RedessineRucher(TOBox &box);
    virtual void RedessineRuche(TFigure &f);
    // The box of the open tab whose caption is nom (both trimmed, any case); nullptr when none.
    // The caller never frees it.
    virtual TOBox *DejaCharge(const QString &nom);
    // The mouse is over a plan: only then may the plan change the current hive.
    virtual bool SourisSurPlan();
    // A hive became current through the plan: the naming form opens for an unnamed symbol
    // (aNommer), otherwise the visible hive forms, the caption and the voice follow it.
    virtual void RucheDesignee(TFigure &f, bool aNommer);
    // The rearing planner's state of f (0 none, 1 to come, 2 in progress, 3 finished) and the
    // task of a day of its cycle (always starting with "\r").
    virtual std::uint8_t EtatElevage(const TFigure &f);
    virtual QString TacheElevage(std::uint8_t jour);
    // The year the harvest balances filter the supers histories on; 0 = every year.
    virtual std::uint16_t AnneeHistoHausses();
    // The shared data folder is held by another computer: nothing may be written. With
    // message the sharing refusal is shown.
    virtual bool LectureSeule(bool message);
    // Progress of a long walk over the hives (the main window's progress bar).
    virtual void Progression(int position, int maximum);
    // An apiary was read for a tab: the caption and the about box follow its name.
    virtual void RucherOuvert(TOBox &box);
    // Text for the memo window in the given mode.
    virtual void Memo(const QString &texte, std::uint8_t mode);
    // A user-interface pause point inside long walks (pending messages).
    virtual void TraiteMessages();
};

// The host in use: the installed one, or the one that does nothing.
THoteRucher &Hote();
// Installs host (not owned; nullptr gives the do-nothing host back) and returns the previous one.
THoteRucher *SetHote(THoteRucher *host);
