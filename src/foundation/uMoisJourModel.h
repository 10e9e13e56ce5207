#pragma once
// The rules of the date control without its window: a month list, a day list for the chosen
// month and a year button, making one PackedDate. The control never stores a date the user
// did not choose: today is only offered as the first item to land on in the lists.
#include "uDatesOutils.h"

#include <QtCore/QStringList>
#include <functional>

class TMoisJourModel {
public:
    TMoisJourModel();
    virtual ~TMoisJourModel() = default;

    // Shows Dat (a date with a year, a yearly date $FE00 + month/day, or no date when it is
    // neither valid nor yearly) and enables the control when Modifiable.
    void Init(PackedDate Dat, bool Modifiable);
    // Enables or disables; a caption not starting with a blank follows the state.
    void SetModif(bool mdif);
    // Selects the month, day and year of d; with act the day list is rebuilt for the month.
    void SetDate(PackedDate d, bool act);
    // LaDate from the selected day, month and year; the hint follows.
    void DefDate();
    // A month and a day are selected; clears Modified.
    bool DateValide();
    // Month of LaDate, 0 when none.
    std::uint8_t GetMois() const;
    // The date shown: year of the button, month and day of LaDate; $FE00 + month/day for a
    // yearly date. Clears Modified.
    PackedDate GetDate();

    // What the user does.
    void SelectMonth(int index); // -1 clears
    void SelectDay(int index); // before any month: a day of today's month
    // The year button: one year back, wrapping within the window; the date becomes 1 January.
    void anMouseDown();
    // A mouse move over the control.
    void MouseMove();

    // The list rows to land on when a list opens: the selection, else today's month and day.
    int ProposedMonth() const;
    int ProposedDay() const;

    // Days of the month m (0 = none) in the year field yy: February has 29 in multiples of 4.
    static int DaysInMonth(int m, int yy);

    // The public fields of the control.
    PackedDate LaDate = 0;
    bool Inited = false;
    bool Modified = false;
    bool MiniDeltaYear = false;

    // What the window shows.
    QStringList MoisItems;
    QStringList JourItems;
    int MoisIndex = -1;
    int JourIndex = -1;
    QString MoisText = QStringLiteral("   Mois"); // shown while no month is selected
    QString JourText = QStringLiteral("Jour");
    int AnTag = 0; // the two-digit year of the button (127 for a date without year)
    QString AnCaption;
    bool AnVisible = true;
    bool Enabled = true;
    QString Caption = QStringLiteral(" Date ");
    QString Hint;

    // The change event.
    std::function<void()> FOnChange;

    // Called after every change of what the window shows (and by callers that set the fields).
    virtual void Refresh() {}

private:
    void setYear(int tag);
    void monthChange();
    void dayChange();
    void fillLists();
    void fire();
};
