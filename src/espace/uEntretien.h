#pragma once
// The commands that keep the operation's data rather than record beekeeping: last season's
// visits forgotten or brought back, dates without visits removed, an apiary deleted, the
// workshop emptied, the supers histories lightened, the apiary information, the copy of a
// portable copy's apiaries to the computer. Each acts on what it is given; the window resolves
// it (the current tab's box, the menu item's apiary) and runs the command.
#include <QtCore/QString>

class IFenetreRuchers;
class TEspaceTravail;
class TOBox;

// Last season's visits of box (a season apiary) forgotten after a question.
void OublieVisitesAnPrecedent(TOBox &box);
// Last season's visits of box (a season apiary) brought back from last season's archive.
void ReintegreAnPrecedent(TOBox &box);
// The dates of box on which no hive has a visit go, each said (undoable).
void RetireDatesInvalides(TOBox &box);
// This season's folder of apiary Hint goes to the trash (or, refused there and confirmed,
// is deleted) after a question; when it is open every tab closes first, and a tab that stays
// open (Cancel) stops it. Nothing while the data are read-only.
void SupprimeRucher(TEspaceTravail &espace, IFenetreRuchers &fenetre, const QString &Hint);
// Every tab closes (a Cancel stops), then the workshop's file goes to the trash. Nothing while
// the data are read-only.
void VideAtelier(TEspaceTravail &espace, IFenetreRuchers &fenetre);
// The supers movements older than last season leave the season's histories after a question;
// every tab closes first (a Cancel stops). The count removed is said.
void AllegeHistoriqueHausses(IFenetreRuchers &fenetre);
// The information box on box.
void MontreInfoRucher(const TOBox &box);
// The data folder of the program installed on this computer (per its sharing mode).
QString DossierDonneesInstalle();
// The apiaries of this data folder copied over the installed program's after a question, under
// its sharing lock when its data are shared. Nothing while the data are read-only.
void CopieRuchersVersPC(TEspaceTravail &espace);
