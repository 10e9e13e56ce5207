#pragma once
// TMemoForm: the one text window of the memos (an apiary's memo, the remarks menu, the honey
// packaging journal, the queens sold), of a hive's supers history and of the rearing calendars.
// Modeless: it holds the apiary and the hive it shows by handles and follows the workspace's
// change notice (the calendars are built again, a supers history not edited yet is read again,
// a hive gone closes the window). The free text entry (mode 2) is a modal dialog of its own.
#include "uMemoModele.h"
#include "uRefRuche.h"

#include <QtWidgets/QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QMenu;
class QPushButton;
class TEspaceVisite;
class TFigure;
class TOBox;
class TkwRe;

class TMemoForm : public QWidget {
    Q_OBJECT
public:
    explicit TMemoForm(QWidget *parent = nullptr);
    ~TMemoForm() override;

    // The workspace that takes the undo snapshot and the modified mark of a supers history
    // validated (not owned; nullptr: none).
    void SetEspace(TEspaceVisite *espace) { m_espace = espace; }

    // Opens the window in mode q (TModeMemo) on box (modes 0, 8) and hive f (4, 7). Cap_Texte:
    // the caption or text of modes 4, 6, 7, 8 (mode 4 without a hive: the history shown);
    // DatDepose: the removal date of mode 4.
    // Unsaved text of the mode shown is offered for saving first (Cancel: nothing opens, False).
    // Mode 2 runs the modal entry and gives its text in Texte2; mode 5 does nothing.
    bool Go(std::uint8_t q, const QString &Cap_Texte = QString(), const QString &DatDepose = QString(),
            TOBox *box = nullptr, TFigure *f = nullptr);
    // A queen sold: mode 9 opens and the line is added to the record shown, "Sauver" on; the
    // file is written when the user saves it. When the window keeps another text (Annuler to
    // its question) the line goes into the file at once. False when that write failed (said).
    bool AjouteVente(const QString &ligne);
    std::uint8_t Mode() const { return m_q; }
    // The file of the mode shown; an apiary's memo follows its apiary's name while it is open.
    QString Fichier() const;
    // The text the last mode 2 entry gave ('' when left).
    QString Texte2;
    // Where the window may stand, on the screen (set by the shell: below the main window's
    // toolbars); the calendars keep their own place beside the main window.
    std::function<QRect()> ZoneLibre;

    // Buttons.
    void bJoursClick();
    void VerbosClick(int verb);
    void bValiderClick();
    void bSauverClick();
    void bRechargerClick();
    void bViderClick();
    void bQuitterClick();
    // Line i of the supers history was clicked (mode 4 opened for a removal).
    void LigneClick(int i);
    // The pane's text, lines joined by CR LF.
    QString Texte() const;
    // Unsaved text in a mode that has a file, or supers taken off not validated.
    bool NonEnregistre() const;
    // The window's question before the program ends: true at once when nothing is unsaved;
    // false when the user keeps the window (Cancel, No, a failed write).
    bool QuestionFin();

    TkwRe *Memo = nullptr;
    QPushButton *bJours = nullptr, *bVerbos = nullptr, *bValider = nullptr, *bSauver = nullptr,
                *bRecharger = nullptr, *bVider = nullptr, *bQuitter = nullptr;
    QMenu *puVerbos = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // The question of a window holding unsaved text; False when it must stay (Cancel, No).
    // At the end of the program a No leaves the window as it is.
    bool peutQuitter(bool fin = false);
    void montre(const QString &texte);
    void colorePastilles();
    // Within ZoneLibre.
    void place();
    void calendrier(int verb);
    void changeEspace(const TChangeEspace &c);
    // Mode 0: the file and caption of the apiary as it is named now.
    void suitRucher();
    bool ecrit();
    bool charge(const QString &fichier);

    TEspaceVisite *m_espace = nullptr;
    std::uint8_t m_q = mmRien;
    QString m_nf;
    QString m_legende;
    TRefRucher m_box;
    TRefRuche m_fig;
    std::unique_ptr<TRetraitHausses> m_retrait;
    int m_verb = 2;
    bool m_remplit = false;
};

// The modal free text entry (mode 2): the validated text, '' when left.
QString SaisieTexteMemo(QWidget *parent = nullptr);
// The program's memo window (made on first use).
TMemoForm &MemoForm();
