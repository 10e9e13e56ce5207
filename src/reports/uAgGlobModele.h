#pragma once
// The seasonal agenda built from a dated source text: a first full date, then new dates (day and
// month) or numbers of days after the last date, each with its action; further lines are further
// actions of the day above. Also the shift of the delays by one day and the year colour.
#include "uDatesOutils.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

struct TAgGlobOptions {
    bool avecTitre = false;    // "Avec titre": a title line first
    bool toutesDates = false;  // "Toutes dates": a bare line for every day in between
    QString nomSource;         // the source's name for the title's caption
};

struct TAgGlobResultat {
    bool ok = false;
    QStringList lignes;        // the agenda pane's lines (on failure: the error lines, if any)
    QString caption;           // "Agenda apicole[: name][ en 20yy]"
    QStringList avertissements; // year warnings, in the order met
    int ligneErreur = -1;      // 0-based source line of the faulty word (-1 none)
    QString motErreur;         // the faulty word
    QString boiteErreur;       // the error box text (first date missing or wrong)
};

// A line the build skips: empty or starting with "*".
bool EstCommentaireAgGlob(const QString &ligne);
// Index of the first useful line, -1 when the text has none.
int PremLigneUtile(const QStringList &lignes);
// "Agenda apicole", then ": " + nf when given, then " en 20" + yy of dat when dat is not 0.
QString CaptionAgGlob(const QString &nf, PackedDate dat);
// Builds the agenda.
TAgGlobResultat ConstruitAgendaGlobal(const QStringList &source, const TAgGlobOptions &options);

struct TAgGlobDecalage {
    bool ok = false;
    QStringList lignes;     // the source after the shift (unchanged on failure)
    QList<int> modifiees;   // 0-based lines rewritten
    int ligneErreur = -1;
    QString motErreur;
    QString boiteErreur;
};
// Moves every delay from line depuis to the next explicit date by sens (-1 or +1).
TAgGlobDecalage DecaleDelais(const QStringList &source, int depuis, int sens);

// The year colour ($BBGGRR) from the first word of the first useful line.
quint32 CouleurAnnee(const QStringList &source);
// The text offered for replacement: 2 to 64 characters without a blank.
bool RemplacementPossible(const QString &selection);
