#pragma once
// The window of the operation's balances: the coloured text pane of a balance with its pies
// (one pie series a view, only the active one shown), or the HTML page of a harvest synthesis.
// What it shows is built by TBilans (uBilansModele.h); this window only shows it, and copies,
// prints, exports and saves it.
#include "uBilansModele.h"

#include <QtWidgets/QWidget>

#include <array>
#include <cstdint>

class QMenu;
class QPixmap;
class QPieSeries;
class QAbstractSeries;
class QTextBrowser;
class QToolButton;
class TkwRe;
class QChartView;

class TBilansForm : public QWidget {
    Q_OBJECT
public:
    explicit TBilansForm(QWidget *parent = nullptr);
    ~TBilansForm() override;

    // Opens the balance Quoi (TQuoi, or a two-digit year for that year's harvest); the
    // argument names the super of a super search, or "Reset" for the equipment list. False
    // when nothing is shown (cancelled at the save check, no equipment file, the window
    // closed during a synthesis).
    bool Go(std::uint8_t Quoi, const QString &HausNamOrCommand = QString());

    TkwRe *Re = nullptr;
    QChartView *Chart1 = nullptr;
    QTextBrowser *HV = nullptr;
    QToolButton *bOk = nullptr;
    QToolButton *bHisto = nullptr;
    QToolButton *bSave = nullptr;
    QToolButton *bAn = nullptr;
    QToolButton *bCopy = nullptr;
    QToolButton *bExp = nullptr;
    QToolButton *bPrint = nullptr;
    QMenu *puAn = nullptr;
    QMenu *puHisto = nullptr;
    std::array<QPieSeries *, NombreSeries> Series{};

    const TBilans &Bilan() const { return m_b; }
    // The equipment text was changed since it was loaded or saved.
    bool Modified() const { return m_b.Modified; }
    // A build is running (a synthesis pumps between its years).
    bool EnCours() const { return m_enCours; }

    // Series ser active and visible, every other hidden.
    void showSerie(int ser);
    void RucherClick(int serie);
    void anClick(int annee);
    void bHistoClick();
    void bCopyClick();
    void bExporterClick();
    void bPrintClick();
    void bSaveClick();
    // The export: one RTF document, the pane then each pie (PNG).
    QByteArray DocumentExporte();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Unsaved edits of the equipment list: saved (Yes), dropped (No) before the pane changes.
    // False when their save failed: they stay.
    bool gardeMateriel();
    bool ouvre(std::uint8_t Quoi, const QString &HausNamOrCommand);
    void montre();
    void remplitSeries();
    // Out of the chart, owned by the window again.
    void retireSerie(QAbstractSeries *s);
    int hauteurLibre() const;
    // The page's lines not shown yet appended to the viewer (the whole page the first time).
    void ajoutePage(const TslHtml &page);
    // The pane's RTF document rtf with each pie after it.
    QByteArray ExporteDiagrammes(QByteArray rtf);
    // The pie shown, as the export pastes it.
    QPixmap ImageDiagramme();

    TBilans m_b;
    bool m_enCours = false;
    bool m_ferme = false;
    int m_montrees = 0; // lines of the synthesis page in the viewer (0: none yet)
    int m_hauteurAvantSynthese = 0; // the height a synthesis took over, given back after it
};

// The one balances window (created when first asked for).
extern TBilansForm *BilansForm;
