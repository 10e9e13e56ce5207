#pragma once
// What the apiary models ask of the program around them, cut by what it serves: the status
// line, repaints, the tabs that hold open apiaries, the sharing lock, the memo window, the
// planners. Each is installed on its own by whoever serves it (the main window, the shell's
// workspace, a test); until then every request is answered by "nothing to do", so the models
// also run alone (reports, tests, tools).
#include <QtCore/QString>
#include <cstdint>

class TOBox;
class TFigure;

// The status line and the progress bar.
class IHoteStatut {
public:
    virtual ~IHoteStatut() = default;
    virtual void Status(const QString &texte);
    // Progress of a long walk over the hives.
    virtual void Progression(int position, int maximum);
};

// Painting the plans and following the mouse on them.
class IHoteDessin {
public:
    virtual ~IHoteDessin() = default;
    // The apiary, or one hive of it, must be painted again.
    virtual void RedessineRucher(TOBox &box);
    virtual void RedessineRuche(TFigure &f);
    // The mouse is over a plan: only then may the plan change the current hive.
    virtual bool SourisSurPlan();
    // A hive became current through the plan: the naming form opens for an unnamed symbol
    // (aNommer), otherwise the visible hive forms, the caption and the voice follow it.
    virtual void RucheDesignee(TFigure &f, bool aNommer);
};

// The open apiaries.
class IHoteOnglets {
public:
    virtual ~IHoteOnglets() = default;
    // The open box whose caption is nom (both trimmed, any case); nullptr when none. The
    // caller never frees it.
    virtual TOBox *DejaCharge(const QString &nom);
    // An apiary was read for a tab: the caption and the about box follow its name.
    virtual void RucherOuvert(TOBox &box);
};

// The sharing lock.
class IHoteLectureSeule {
public:
    virtual ~IHoteLectureSeule() = default;
    // The shared data folder is held by another computer: nothing may be written. With
    // message the sharing refusal is shown. The one test (PartageLectureSeule) unless a
    // server says otherwise.
    virtual bool LectureSeule(bool message);
};

// The memo window.
class IHoteMemo {
public:
    virtual ~IHoteMemo() = default;
    virtual void Memo(const QString &texte, std::uint8_t mode);
};

// The planners that the hive texts quote.
class IHotePlanning {
public:
    virtual ~IHotePlanning() = default;
    // The rearing planner's state of f (0 none, 1 to come, 2 in progress, 3 finished) and the
    // task of a day of its cycle (always starting with "\r").
    virtual std::uint8_t EtatElevage(const TFigure &f);
    virtual QString TacheElevage(std::uint8_t jour);
    // The year the harvest balances filter the supers histories on; 0 = every year.
    virtual std::uint16_t AnneeHistoHausses();
};

// All of them at once: what the models call through Hote(), and the base of a fake that
// stands in for every one.
class THoteRucher : public IHoteStatut,
                    public IHoteDessin,
                    public IHoteOnglets,
                    public IHoteLectureSeule,
                    public IHoteMemo,
                    public IHotePlanning {};

// Each request goes to whoever serves that interface now.
THoteRucher &Hote();

// Install one server (not owned; nullptr gives the do-nothing one back); each returns the
// previous one.
IHoteStatut *SetHoteStatut(IHoteStatut *h);
IHoteDessin *SetHoteDessin(IHoteDessin *h);
IHoteOnglets *SetHoteOnglets(IHoteOnglets *h);
IHoteLectureSeule *SetHoteLectureSeule(IHoteLectureSeule *h);
IHoteMemo *SetHoteMemo(IHoteMemo *h);
IHotePlanning *SetHotePlanning(IHotePlanning *h);

// Every interface at once (a fake); restore with the returned record.
struct THotesInstalles {
    IHoteStatut *statut = nullptr;
    IHoteDessin *dessin = nullptr;
    IHoteOnglets *onglets = nullptr;
    IHoteLectureSeule *lectureSeule = nullptr;
    IHoteMemo *memo = nullptr;
    IHotePlanning *planning = nullptr;
};
THotesInstalles SetHote(THoteRucher *host);
void RestaureHotes(const THotesInstalles &h);
