#pragma once
// TPilHausForm: the grid of the super stacks (one column a stack, then the supers not stacked,
// level 1 at the bottom). It shows the program's stacks model (uPilHausModele.h) and edits it:
// drag and drop, typing, the right-button menu; "Sauver" writes the model to the settings' list.
// Modeless; it holds no apiary or hive.
#include <QtWidgets/QWidget>

#include <functional>

class QMenu;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class TPilesHausses;

class TPilHausForm : public QWidget {
    Q_OBJECT
public:
    explicit TPilHausForm(QWidget *parent = nullptr);
    ~TPilHausForm() override;

    // Opens the grid on the stacks as they are.
    void Go();
    // The grid shows the model again (after a request of the inspection form).
    void Rafraichit();

    // The grid cell (column 1.., row 0..19) of a model column and level, and back.
    static int Rangee(int niveau);
    static int Niveau(int rangee);

    // The menu's commands on grid cell (c, r).
    void Supprimer(int c, int r);
    void Ajouter(int c, int n);       // n names in column c (25: fill it)
    void AjouterPasRangee();
    void RemplirTout();
    void Vider(int c);
    void ViderTout();
    // A drop of the super pressed at (SourceCol, SourceRow) on (c, r).
    bool Deposer(int c, int r);
    void bSauverClick();
    void bAnnulerClick();
    void bQuitterClick();
    // The window's question before the program ends: true at once without unsaved changes;
    // "Quitter sans sauver ?" answered No keeps the window (and the program) open.
    bool QuestionFin();

    // The super's history in the balances (set by the shell; empty: the item is disabled).
    std::function<void(const QString &hausse)> ChercheHistorique;

    QTableWidget *Sg = nullptr;
    QMenu *puSg = nullptr;
    QPushButton *bSauver = nullptr, *bAnnuler = nullptr, *bQuitter = nullptr, *bAide = nullptr;
    int SourceCol = -1;
    int SourceRow = -1;

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    TPilesHausses &piles() const;
    void remplit();
    void modifie();
    void menu(const QPoint &p);
    void saisie(QTableWidgetItem *item);

    bool m_remplit = false;
    QPoint m_appui;
    bool m_glisse = false;
};

// The program's stacks window (made on first use); the grid follows the model when it is open.
TPilHausForm &PilHausForm();
void PilesChangees();
