#pragma once
// TAgendaForm: the personal agenda's window. The action list (rich text) on the right, the agenda
// laid out by uAgendaModele on the left, with the shift, shortening, free-days, truncation, file
// and export commands.
#include "uDatesOutils.h"

#include <QtWidgets/QDialog>

class QLabel;
class QPushButton;
class TkwRe;
class TRichEditURL;

class TAgendaForm : public QDialog {
    Q_OBJECT
public:
    explicit TAgendaForm(QWidget *parent = nullptr);

    void Go();
    void bImplantClick();
    void VarieJourClick(int tag);
    void bRemoveLinesClick();
    void bJoursLibresClick();
    void bTronquerClick();
    void bLoadAgendaClick();
    void bSaveAgendaClick(int tag);
    void bLoadActionClick();
    void bSaveActionClick();
    void agMemoMouseMove();
    void bPrintClick();
    void bWordPadClick();
    void ReURLClick(const QString &url);
    void Transparence(int sens);
    // Loads an action list (RTF, or plain text) into the action pane.
    bool ChargeActions(const QString &fichier);

    bool ActModified = false;
    PackedDate dmin = 0, dmax = 0;
    int Ligne = 0, OldLigne = -1;
    QString actName, agName, LigneCour;
    QStringList Legend, sl, slLibres;
    QStringList lignes; // the agenda as laid out (the pane shows it styled)
    int alpha = 255;

    TkwRe *agMemo;
    TRichEditURL *Re;
    QLabel *lPatienter;
    QPushButton *bPlus1, *bMoins1, *bPlus7, *bMoins7, *bSaveAgenda, *bTronquer;
    QLabel *panel0, *panel1;

    // The save questions of the typed texts (the action list, notes typed into the agenda);
    // false when the user cancels or a save asked for did not happen.
    bool secuTextes();
    bool secuActions();
    bool secuAgenda();
    bool actionsModifiees() const;
    // Typed into, or changed by a pane command, since it was laid out, loaded or written.
    bool agendaModifie() const;
    // The window's question before the program ends: the save questions of its texts.
    bool QuestionFin();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    // At the top of the screen, its frame 5 pixels less high than the screen.
    void place();
    QString m_actionsEnregistrees; // the action list as last loaded or written
    QString m_agendaAffiche;       // the agenda pane as last laid out, loaded or written
    bool m_aSauver = false;        // shortened, truncated or turned into free days, not written
    bool agendaTape() const;       // the pane differs from the lines laid out
    void Trace(char mode);
    // Shows lignes; aSauver: a pane command's result, not written anywhere yet.
    void montre(const QStringList &lignes, bool aSauver = false);
    QStringList lignesAgenda() const;
    QStringList lignesActions() const;
};
