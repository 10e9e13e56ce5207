#pragma once
// TGraphForm: the weight and varroa charts of a list of hives (uGraphModele, uGraphPeint)
// with their options, the pointer's readout and identification, the summary, copy, print and
// the list's own settings. It holds the apiary it was opened for through a handle and its hives
// by name: every drawing looks them up again, an undo, removal or rename redraws (a rename
// renames the list), and closing the apiary closes the chart.
#include "uGraphModele.h"
#include "uGraphPeint.h"
#include "uRefRuche.h"
#include "uVarGraph.h"

#include <QtGui/QImage>
#include <QtWidgets/QDialog>

#include <array>
#include <cstdint>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;
class TkwRe;
class TOBox;
class TFigure;
struct TChangeEspace;

class TGraphForm : public QDialog {
    Q_OBJECT
public:
    explicit TGraphForm(QWidget *parent = nullptr);
    ~TGraphForm() override;

    // quoi 0 weights, 1 varroa drops, of the hives of box: fig alone, or the monitored list.
    void Go(std::uint8_t quoi, TOBox &box, const TFigure *fig);
    void SetCaption();
    void DrawAll(bool toPrint = false);
    void Grille();

    // Handlers (public: the tests call them as the controls do). Points are picture pixels.
    void ImMouseMove(QPoint p);
    void ImClick();
    void ReClick();
    void bRucheClick();
    void bZoomClick();
    void bCopierClick();
    void bPrintClick();
    void Legraphe2Click();
    void bRuchesClick();
    void edRuchesKeyPress(QKeyEvent *e);
    void mClick(QAction *item);
    void AnneeClick(QAction *item);
    void mFondClick(bool duMenu);
    void bAideClick();
    void bCloseClick();
    // "+" and "-" change the opacity; every other key goes on.
    bool TouchePreview(QKeyEvent *e);

    std::uint8_t Q = grPoids;
    std::uint8_t anSurv = 0;
    bool uneRuche = false;
    bool balance = false; // scale mode
    std::uint32_t couleurFond = 0;
    int alpha = 230;
    TOptionsGraphe options;
    QString lesRuches;
    const TGrapheModele &modele() const { return m_modele; }
    const QImage &indexImage() const { return m_index; }
    TVarImage *Im = nullptr; // the picture, stretched when zoomed
    // A point of the widget Im in picture pixels.
    QPoint VersImage(QPoint p) const;
    QLineEdit *edRuches = nullptr;
    TkwRe *Re = nullptr;
    QToolButton *bRuche = nullptr;
    QToolButton *bZoom = nullptr;
    QMenu *mAnnee = nullptr;
    QAction *mDemi = nullptr, *mLim = nullptr, *mRelier = nullptr, *mZoneTol = nullptr;
    std::array<QAction *, 4> mZoom{};
    QString Panel(int n) const;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    QToolBar *creeBarre();
    TOBox *rucher() const { return m_box.get(); }
    // Its frame centred on the main window, 40 pixels above its bottom (as it shows).
    void place();
    void changeEspace(const TChangeEspace &c);
    // No hive identified.
    void sansRuche();
    // The curves again; avertir: a hive of the list not found says so (once).
    void dessine(bool avertir);
    void setPanel(int n, const QString &t);
    void sbInfo(int q);
    void appliqueOptions();
    void prendOptions();
    std::uint8_t anMontre() const;
    void remplitAnnees();

    TRefRucher m_box;
    TGrapheModele m_modele;
    TFichierBalance m_balance;
    QImage m_index;
    QString m_ruche;        // the identified hive
    QList<QLabel *> m_panels;
    QToolButton *bPlus = nullptr;
    QAction *m_demiEnable = nullptr;
    bool m_zoom = false;
};
