#pragma once
// TCadresForm: the frame transfer diagram ("Diagramme de suivi des cadres"). From the source
// colonies of edSouches it draws the tree of the hives that received brood or stores frames
// from their parent; a click on a child node tells what that hive received that day. Other
// apiaries are read quietly: following frames opens no tab.
#include "uCadresModele.h"

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QMenu;
class QPainter;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Paints node n with its pictogram at (x, y) (the left of its text + 7, its top); courante:
// the node is the current hive. Returns the right end of what was drawn.
int PeintNoeudCadres(QPainter &p, int x, int y, const TNoeudCadres &n, bool courante);
// The height of a node's row.
inline constexpr int HauteurNoeudCadres = 28;

class TCadresForm : public QWidget {
    Q_OBJECT
public:
    explicit TCadresForm(QWidget *parent = nullptr);
    ~TCadresForm() override;

    QTreeWidget *TV = nullptr;
    QLineEdit *edSouches = nullptr;
    QPushButton *bSouches = nullptr;
    QCheckBox *cbCouv = nullptr;
    QCheckBox *cbProvis = nullptr;
    QCheckBox *cbN = nullptr;
    QPushButton *bRebuild = nullptr;
    QPushButton *bTexte = nullptr;
    QPushButton *bCopier = nullptr;
    QPushButton *bPrint = nullptr;
    QPushButton *bClose = nullptr;
    QPushButton *bAide = nullptr;
    QMenu *puTV = nullptr;

    // Where hives are looked for; the season's apiaries unless a test sets another.
    std::function<std::unique_ptr<ISaisonRuches>()> Saison;
    // The hive chooser in list mode ('X'): names joined by ",", "_" when cancelled. Without
    // one, "+" stays disabled.
    std::function<QString(QChar mode)> ChoixRuches;
    void SetChoixRuches(std::function<QString(QChar mode)> choix);

    // Opens for the current hive (nothing without one): its source colony, else itself.
    void Go();
    void DrawDiag();
    void bEdClick();
    void bTexteClick();
    // Tag 0 copies the picture, Tag 2 prints it.
    void CopyPrintTV(int Tag);
    // The picture of the whole tree as shown (nodes of collapsed branches left out),
    // Xmax by Ymax.
    QImage ImageDiagramme();
    void TVClick(QTreeWidgetItem *item);
    void Repliertout1Click();
    void Dpliertout1Click();

    const TDiagrammeCadres &Diagramme() const { return m_diag; }
    int Xmax = 0;
    int Ymax = 0;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void ajouteItems(QTreeWidgetItem *item, int noeud);
    TDiagrammeCadres m_diag;
};

extern TCadresForm *CadresForm;
