#pragma once
// The scrolling apiary box: the view of one TOBox in a tab of the main window. It holds the plan
// canvas (TPbxVue: background, drawing, grid, the printable-area frame, the drawing tools of the
// mouse) and one symbol view per hive (TFigureVue). The box stays the model: the views read it,
// change it and ask it for undo snapshots; they never own it.
//
// The main window creates one TOBoxVue per apiary tab, sets OutilsPlan from its tool buttons,
// calls Redessine when the host is asked to repaint the box (TOBoxVue::VueDe finds the view) and
// answers the signals (forms, popup menus).
#include "uRefRuche.h"

#include <QtCore/QMetaType>
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtGui/QImage>
#include <QtWidgets/QScrollArea>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPrinter;
class TFigure;
class TFigureVue;
class TOBox;
class TOBoxVue;


// What the plan views read of the main window's state (process-wide; reset between tests).
struct TOutilsPlan {
    int Outil = 0;                // image of the tool button bDraw: 39 line, 45 fill, 46 text
    std::uint32_t Couleur = 0;    // colour of bCoul ($BBGGRR)
    QLabel *BulLab = nullptr;     // the information bubble (not owned)
    bool BoutonBulle = false;     // bBulle is down
    // True while a hive form is visible that must not follow the pointer (the inspection form,
    // or the queen, information, plans, properties form without its AutoChange bit).
    std::function<bool()> SuiviBloque;
    // True once after the main window has closed a popup menu (MenuState), then cleared.
    std::function<bool()> PrendMenuState;
    // The memo text printed below the title (CopyPrint bit 6).
    std::function<QString()> TexteMemo;
};
extern TOutilsPlan OutilsPlan;

// The mouse is over a plan (a plan or one of its symbols); only then may the current hive
// change. The host's SourisSurPlan returns it.
extern bool SourisSurPlan;

// The print dialog (the door of uDialoguesSysteme.h) for printer; True when confirmed.
bool DemandeImpression(QPrinter &printer);
// The title lines printed above a picture of box: application, operation, apiary, today and the
// plan's memo text when the box asks for it.
QStringList LignesTitreImpression(const TOBox &box);
// Prints bmp (its part R gives the scale; reduc 1 full page, 2 reduced to 50 %) below the title
// lines through the print dialog; False when the dialog was cancelled.
bool ImprimeImage(const QStringList &titre, const QImage &bmp, const QRect &R, int reduc);

// Popup menus the views ask for.
enum TMenuPlan : int {
    mpFig = 0,      // puFig: a hive
    mpRuchAtel = 1, // puRuchAtel: a hive of the workshop
    mpContour = 2,  // puContour: a drawn point
    mpEdit = 3,     // puEdit: the plan
    mpAtel = 4,     // puAtel: the workshop's plan
};

// The plan canvas of one box, WA4 / 3 by HA4 / 3 pixels.
class TPbxVue : public QWidget {
    Q_OBJECT
public:
    TPbxVue(TOBox *box, TOBoxVue *vue);
    ~TPbxVue() override;

    TOBox *Box() const { return m_box; }

    // Mouse state of the plan.
    std::uint8_t Cnt = 0;
    std::uint16_t SegIndex = 0xFFFF; // point of Segs under the mouse
    std::uint16_t TxtIndex = 0xFFFF; // label under the mouse
    int mx = 0, my = 0;
    std::uint8_t SegCount = 0;       // points of the polyline being drawn
    bool mDown = false;
    bool m_instantaneDu = false; // the press under way has taken no snapshot yet

    // The background picture as loaded (null when none).
    const QImage &Bmp() const { return m_bmp; }
    // Loads ImgFond when it is not loaded yet; a missing file is reported after the paint (a
    // queued message): the warning, ImageFondAbsente, the choice dropped, the box modified.
    void ChargeImageFond();
    // Paints the plan for flags CopyPrint on p (plan coordinates).
    void PeintPlanSur(QPainter &p, std::uint8_t CopyPrint, const QSize &taille);
    // Frees the loaded picture: the next paint loads ImgFond again (when any).
    void LibereImageFond() { m_bmp = QImage(); }
    // The printable-area frame and its legend.
    void Retrace(QPainter &p);
    // The message of a missing picture, normally queued by the paint.
    void SignaleImageAbsente();

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    // The undo snapshot of the press under way, taken before its first change.
    void instantane();
    void pressionGauche();
    void pressionDroite(const QPoint &global);
    void mouvement(const QPoint &pos);

    TOBox *m_box;
    TOBoxVue *m_vue;
    QImage m_bmp;
    QString m_imageAbsente; // path of a missing picture waiting for its message
    QString m_raisonAbsente; // why it was not read
    bool m_ligneEnCours = false;
};

class TOBoxVue : public QScrollArea {
    Q_OBJECT
public:
    // A view of box (not owned; the box must outlive the view).
    explicit TOBoxVue(TOBox *box, QWidget *parent = nullptr);
    ~TOBoxVue() override;

    // The view showing box, nullptr when none.
    static TOBoxVue *VueDe(const TOBox *box);

    TOBox *Box() const { return m_box; }
    TPbxVue *Plan() const { return m_plan; }
    // The symbol view of f, nullptr when f is not shown.
    TFigureVue *VueFigure(const TFigure *f) const;
    std::vector<TFigureVue *> VuesFigures() const;

    // Follows the box after any change (hives added, removed, moved; undo; display mode) and
    // repaints the plan and every symbol.
    void Redessine();
    // Repaints the symbol of f only.
    void RedessineRuche(TFigure *f);
    // An edit of the box made through the view (the mouse, the keys), which paints what it
    // changed itself: the box's edit door, the view's own repaint left out. Any other edit of
    // the box repaints the view through the workspace's notice.
    void EditeSoi(TFigure *f, TChamp champ);

    // A new symbol of kind leType: named "?", it follows the mouse until a left press places it.
    TFigure *NouvelleFigure(char leType);
    // The symbol being placed is put down: current hive, in the list once named, FigurePlacee.
    void PlaceFigure();
    // Locates hive F: current, scrolled into view, outlined in red for two paints.
    void MontreRuche(TFigure *F);
    // Moves the whole plan content by (-dx, -dy).
    void DeplaceTout(int dx, int dy);
    // The rectangle holding the plan's content.
    QRect GetRect() const;
    // An arrow key (Qt::Key_Left...): with a background picture shown its size changes by
    // Delta, otherwise the current hive moves by 4 x Delta pixels. The box is modified.
    void FlechesClavier(int key, std::uint8_t Delta);
    // The picture CopyAsImage makes for flags mode (GetRect's size).
    QImage ImagePlan(std::uint8_t mode);
    // Copies the plan as a picture to the clipboard ("Image copiée"), or prints it with bit 0.
    void CopyAsImage(std::uint8_t mode);
    // Prints bmp (the content rectangle R, reduction reduc) under its title; False when the
    // print dialog was not confirmed.
    bool Imprimer(const QImage &bmp, const QRect &R, int reduc);
    // The title lines of the printout.
    QStringList LignesTitre() const;

    // Scrolls while a symbol or a line end at pos (viewport coordinates) nears an edge: dx, dy
    // are the steps (10 across, 15 down).
    void DefileBords(const QPoint &pos, int dx, int dy);
    // Scroll positions.
    void SetPositions(int h, int v);

    // The rotation command gives a symbol the blue pen (VueFigure(f)->Plume = $FF0000): the
    // mouse then turns it until the next press.

Q_SIGNALS:
    void OuvreVisite(TFigure *f, int mode); // TVisitForm.Go: 101 or 104
    void OuvreInfos(TFigure *f);            // TInfosForm.Go(2)
    void MenuRuche(TFigure *f, int menu, QPoint global);
    void MenuPlan(int menu, QPoint global);
    void TermineLigne();                    // a right press ends the polyline being drawn
    void FigurePlacee(TFigure *f);          // the drawing mode is refreshed (SToDraw)
    void OngletActive();                    // a press on the plan: the tab change is signalled
    void ImageFondAbsente();                // the background choice is dropped (Aucune1Click)
    void DoubleClicRuche(TFigure *f);       // the box's onDClick

protected:
    void resizeEvent(QResizeEvent *e) override;
    void leaveEvent(QEvent *e) override;

private:
    void suitPositions();
    // The symbols of hives no longer in the box go.
    void oteVuesAbsentes();

    TOBox *m_box;
    TPbxVue *m_plan;
    std::vector<std::unique_ptr<TFigureVue>> m_figures;
    bool m_editeSoi = false;
};
