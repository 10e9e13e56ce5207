#pragma once
// The visit history window: the histories and lists of the visit pane (a hive's history 'h',
// the apiary's 'c', one date 'd' / 'f', the hint list 'l', the frame movements 'o') with the
// pane's menu (filter, copy, export, print) and its search bar. It holds its apiary and hive by
// handles: an undo or a removal fills the pane again, a hive or apiary gone closes it.
#include "uDatesOutils.h"
#include "uRefRuche.h"

#include <QtWidgets/QWidget>

#include <cstdint>

class QComboBox;
class QMenu;
class QPushButton;
class TCheckedComboBox;
class TEspaceVisite;
class TFigure;
class TOBox;
class TkwRe;

class THistoForm : public QWidget {
    Q_OBJECT
public:
    explicit THistoForm(QWidget *parent = nullptr);
    ~THistoForm() override;

    // Fills the pane for mode on box (and hive f for 'h', 'f'); Dat is the date of 'd' and 'f',
    // the two-digit year of 'c' and 'o' (0 = every year). espace names the apiaries of partners
    // found elsewhere (may be nullptr). False (after its warning) when there is nothing to show:
    // 'h' on a hive without visits, a mode without its hive.
    bool Go(char mode, TOBox &box, TFigure *f, PackedDate Dat, TEspaceVisite *espace = nullptr);
    char Mode() const { return m_mode; }

    // The menu of the pane.
    void FiltrerClick(int index);      // index in Filtres()
    void Copiertout1Click();
    void Exporter1Click(int Tag);      // 2 TXT, 0 RTF, 1 HTML
    void Imprimer1Click();
    // The search bar.
    void bSearchClick();
    void bDebutClick();

    TkwRe *VisitMemo = nullptr;
    QMenu *puVisit = nullptr;
    QMenu *Filtrer1 = nullptr;
    QComboBox *cboxSearch = nullptr;
    TCheckedComboBox *ccOptSearch = nullptr;
    QPushButton *bSearch = nullptr;
    QPushButton *bDebut = nullptr;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // The lines and title of the mode; False when there is nothing (with the warning unless
    // silencieux).
    bool remplit(bool silencieux);
    void changeEspace(const TChangeEspace &c);

    char m_mode = 0;
    TRefRucher m_box;
    TRefRuche m_fig;
    PackedDate m_dat = 0;
    TEspaceVisite *m_espace = nullptr;
};
