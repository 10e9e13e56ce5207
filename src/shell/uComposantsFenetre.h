/*
 * Gathers the main window's widgets, actions and timer into one plain struct of pointers, so that
 * code handed the struct can reach a control directly instead of searching for it by objectName.
 */
#pragma once
// The controls of the main window, as the window makes them (objectName = field name). The
// window owns them through Qt's parent chain; these pointers only reach them.
class QAction;
// Declarations are enough for pointer fields; code that calls a member of a control must include
// that class's header itself.
class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolBar;
class QTreeWidget;
class TPageExtControl;

// Every pointer starts null and is usable only once the window has assigned it. These are raw
// pointers, so Qt does not reset them when a control is destroyed.
struct TComposantsFenetre {
    TPageExtControl *Classeur = nullptr;
    QTimer *MainTimer = nullptr;
    QToolBar *tbFichier = nullptr;
    QToolBar *tbMenu = nullptr;
    QToolBar *tbFigures = nullptr;
    QToolBar *tbDraw = nullptr;
    QToolBar *tbHausse = nullptr;
    QToolBar *tbDate = nullptr;
    // A push button, not a QAction, so its enabled state follows its command through
    // Commandes::Suit rather than Commandes::Action.
    QPushButton *bDate = nullptr;
    QAction *bSauve = nullptr;
    QAction *bBackup = nullptr;
    QAction *bPrint = nullptr;
    QAction *bUndo = nullptr;
    QAction *bRedo = nullptr;
    QAction *bMiel = nullptr;
    QAction *bFond = nullptr;
    QAction *bGrille = nullptr;
    QAction *bCouleur = nullptr;
    QAction *bPlacer = nullptr;
    QAction *bBulle = nullptr;
    QAction *bGras = nullptr;
    QAction *Elevagesdereines1 = nullptr;
    QFrame *phPanel = nullptr;
    QFrame *SPanel = nullptr;
    QTreeWidget *ExploitTV = nullptr;
    QFrame *TreePanel = nullptr;
    QTreeWidget *VisitTV = nullptr;
    QFrame *CavPanel = nullptr;
    QFrame *CamPanel = nullptr;
    QComboBox *gboxCav = nullptr;
    QComboBox *gboxCam = nullptr;
    QLabel *imgCav = nullptr;
    QLabel *imgCam = nullptr;
    QProgressBar *pbar = nullptr;
    QStatusBar *StatusBar = nullptr;
    QLabel *BulLab = nullptr;
};
