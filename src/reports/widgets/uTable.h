#pragma once
// The tabular reports window: the rearing register, the queens' state of an apiary, the
// operation sheet and the actions summary of an apiary, each page in a text browser beside a
// clickable summary pane (a report of several pages shows one page at a time, chosen in the
// toolbar or by the summary: a register of thousands of pages is never laid out whole), with the bottom toolbar of the printable reports (pages, save, browser,
// print preview, print, help, summary, period, close) and, for the register and the actions
// summary, a check list of the sections or columns shown. The apiary of the queens' state and
// of the actions summary is held by its handle: the page follows undo, removal and rename, and
// the window closes with the apiary.
#include "uRefRuche.h"

#include <QtWidgets/QWidget>

#include <cstdint>
#include <memory>

class QAction;
class QMenu;
class QPrinter;
class QSpinBox;
class QTextBrowser;
class QToolBar;
class QToolButton;
class TCheckedComboBox;
class TOBox;
class TkwRe;
class TRegistre;
class TslHtml;
struct TChangeEspace;

// The reports of Go.
enum : std::uint8_t {
    qtRegistre = 0, // the rearing register
    qtReines = 1,   // the queens' state of an apiary
    qtFiche = 2,    // the operation sheet
    qtActions = 3,  // the actions summary of an apiary
};

class TTableForm : public QWidget {
    Q_OBJECT
public:
    explicit TTableForm(QWidget *parent = nullptr);
    ~TTableForm() override;

    // Builds and shows report q; box is the apiary of the queens' state and of the actions
    // summary. Another report shown is closed first. False, nothing shown, when the save offer
    // before the register or the sheet is cancelled, when the participants are to be declared
    // first, or when q needs an apiary and box is none.
    bool Go(std::uint8_t q, TOBox *box = nullptr, QWidget *principal = nullptr);

    TkwRe *Re = nullptr;
    QTextBrowser *HV = nullptr;
    QToolBar *tbBas = nullptr;
    QToolBar *tbElements = nullptr; // receives ccElBox
    QToolButton *bPages = nullptr;
    QToolButton *bSave = nullptr;
    QToolButton *bToNav = nullptr;
    QToolButton *bPPrev = nullptr;
    QToolButton *bPrint = nullptr;
    QToolButton *bAide = nullptr;
    QToolButton *bSommaire = nullptr;
    QToolButton *bPeriode = nullptr;
    QToolButton *bFermer = nullptr;
    QSpinBox *sePage = nullptr; // the page shown, when the report has more than one
    QMenu *puPeriode = nullptr;
    TCheckedComboBox *ccElBox = nullptr; // the sections (register) or the columns (actions)

    std::uint8_t Mode = qtRegistre;
    int FirstYear = 0, lastYear = 0;
    bool RuchesDecroissantes = false; // queens in the hive list's own order

    // The writer of the page shown (nullptr while closed).
    const TslHtml *Writer() const { return swb.get(); }
    // The summary pane's lines, as the last build gave them.
    const QStringList &Sommaire() const { return m_sommaire; }
    // The page shown, from 0, and the number of pages.
    int PageVue() const { return m_vue; }
    int NombrePages() const { return int(m_coupes.size()); }
    // Shows page i (from 0) in the viewer; only that page is laid out.
    void MontrePage(int i);

    void PuPeriodeClick(int tag);
    void bReconstruireClick();
    void CheckedComboBoxCloseUp();
    void bSaveClick();
    void bToNavClick();
    void bPPrevClick();
    void bPrintClick();
    void bAideClick();
    void bSommaireClick();
    void bFermerClick();
    // A press on the page at (x, y) of the viewer: the queens' state turns its order in the top
    // left corner.
    void HVMouseDown(int x, int y);
    // A click in the summary pane on line ligne, character colonne: the viewer goes to the
    // entry's section, or to the page's top within the first 4 characters.
    void ReMouseUp(int ligne, int colonne);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void prepare(std::uint8_t q, QWidget *principal);
    void construire();
    void commence();
    void termine();
    void hvMode(bool oui);
    void imprime(QPrinter *printer);
    void changeEspace(const TChangeEspace &c);
    // What a close lets go of (deferred while the register is being built).
    void libere();

    std::unique_ptr<TslHtml> swb;
    std::unique_ptr<TRegistre> m_registre;
    TRefRucher m_box;
    // The page cut at its page breaks: each piece written from swb when it is shown.
    std::vector<int> m_coupes;
    int m_vue = 0;
    QAction *m_aPage = nullptr; // sePage in the toolbar
    QStringList m_sommaire;
    bool m_prepare = false; // set up for Mode (writer, check list, period menu)
    bool m_enCours = false; // the register is being built (the window pumps between its steps)
};

// The one tabular reports window (created when first asked for).
extern TTableForm *TableForm;
