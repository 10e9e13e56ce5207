#pragma once
// The personal agenda: an action list ("J" + n lines, each followed by that day's actions) laid
// out on the calendar, one date line per day, with its free-days calendar, the shortening of runs
// of bare days, the truncation with its legend, and the reading back of a laid-out agenda.
#include "uDatesOutils.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

// One text per day of the action list, day texts joined with "|"; empty = a day without action.
struct TLectureActions {
    bool ok = false;
    QStringList jours;
    QString message;        // the warning or error that stopped the reading
    std::uint8_t genre = 0; // its InfoBox kind (2 warning, 3 error)
};
// Reads the action list's lines. A repeated day number, a day number going back or a "J" line
// whose number cannot be read stops the reading (ok false, message set).
TLectureActions LitActions(const QStringList &lignes);

// The date line of a day: three-letter weekday, a blank, the day left-aligned in two, ":".
QString LigneDate(PackedDate d);
// A line of seven characters ending in ":" (a date line without text).
bool EstLigneDateNue(const QString &ligne);
// A line whose seventh character is ":" (a date line).
bool EstLigneDate(const QString &ligne);

// The laid-out agenda and its free-days calendar.
struct TAgendaTrace {
    QStringList lignes;  // the agenda pane's lines
    QStringList libres;  // the free-days calendar (month lines ":" + month)
    QStringList horsPeriode; // day texts that fell after the last day (not laid out)
    bool sansAction = false; // no day text at all: "Aucune action n'a été trouvée..."
};
// Lays the day texts out from dmin to dmax ("Agenda apicole personnel" heading, month lines,
// date lines, actions on their own lines; "{" becomes ".", "}" goes).
TAgendaTrace TraceAgenda(const QStringList &jours, PackedDate dmin, PackedDate dmax);

// The day texts of a laid-out agenda (for a shift): each date line from the third line on, its
// text from the 8th character, then "|" and each following non-empty line not starting with ":"
// up to the next date line; month lines ("=Juin", or "Juin " as the pane saves them) are left
// out and the legend ends the reading.
QStringList RelitAgenda(const QStringList &lignes);

// Runs of four or more bare date lines become: first, "------- k jours", second, last.
QStringList EnleveLignesInutiles(const QStringList &lignes);
// The free-days view: trailing lines starting with ":" or holding "du 1 au 3" dropped, the last
// one made "   A partir " + its characters 4 to 8, under "\tCalendrier des jours libres".
QStringList JoursLibres(const QStringList &libres);
// The legend of the action list: "*------- légende -------" and "(" + line + ")" for each
// non-empty line of its first 11, stopping at a line without ":" that starts with "G" or "J".
QStringList Legende(const QStringList &actions);
// Lines shorter than 8 characters, starting with ":" or naming a month removed from the end.
QStringList TronqueFin(const QStringList &lignes);
// The legend appended (after an empty line) unless the agenda already holds "légende".
QStringList AjouteLegende(const QStringList &lignes, const QStringList &legende);

// The period written on a loaded agenda's second line; false when it holds no readable dates.
bool LitPeriode(const QStringList &lignes, PackedDate &dmin, PackedDate &dmax);
