#pragma once
// TFleurForm: the flowering calendar's window. The records by season, by plant and by month
// (uFleurModele) shown in a text pane; the plant list edited in the same pane.
#include <QtWidgets/QDialog>

class QMenu;
class QToolButton;
class TkwRe;

class TFleurForm : public QDialog {
    Q_OBJECT
public:
    explicit TFleurForm(QWidget *parent = nullptr);

    void Go();
    void bLoadAgendaClick();
    void bColPollenClick();
    void bSaveListClick();
    // Builds the plant menu of bChercheFleur (Tag 1) or bConstat (Tag 2), both emptied first.
    void puChercheClick(QToolButton *bouton);
    void VoirAnneeClick(int saison); // 0 = "&Toutes"
    // A month (tag 1..12, caption the month) or a plant (tag 0, caption the plant item).
    void ChercheFleurClick(const QString &caption, int tag);
    void bToHtmlClick();
    void bToRTFClick();
    void bPrintClick();
    void FleurMemoClick();

    TkwRe *FleurMemo;
    QToolButton *bConstat, *bVoirAnnee, *bChercheFleur, *bChercheMois, *bLoadAgenda, *bColPollen, *bSaveList, *bToHtml,
        *bToRTF, *bPrint, *bClose;
    QMenu *puConstat, *puVoirAnnee, *puCherche, *puMois;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void montre(const QStringList &lignes);
    bool m_remplit = false;
    // The plant list as the user edited it, kept while the pane shows a search or a season;
    // m_listeModifiee until it is written (or the user declines).
    QString m_liste;
    bool m_listeModifiee = false;
    QString texteListe() const;
    // The save question of an edited list; false when the user cancels or the save failed.
    bool secuListe();
};
