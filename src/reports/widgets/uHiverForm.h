#pragma once
// The window of the wintering report: the page in a text browser, and the commands of its
// bottom toolbar (rebuild with or without pages, save as HTML, open in the browser, print
// preview, print, help, close). Printing keeps the report's own page breaks and numbers.
#include "uHiver.h"

#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class QPrinter;
class QTextBrowser;
class QTextDocument;
class QToolButton;

// Prints doc on printer with its page breaks and without page numbers of the printing's own:
// the page is laid out 720 pixels wide, then fitted to the printable area.
void ImprimeRapport(const QTextDocument &doc, QPrinter *printer);
// Prints a report cut into pages (TslHtml::DecoupePages) as ImprimeRapport prints it whole, each
// page laid out only while it is printed, with modele's font and margin; the printer's page
// range counts the sheets of the whole report.
void ImprimePages(const QStringList &pages, const QTextDocument &modele, QPrinter *printer);

class THiverForm : public QWidget {
    Q_OBJECT
public:
    explicit THiverForm(QWidget *parent = nullptr);
    ~THiverForm() override;

    // Builds and shows the report of Rucher (empty: every apiary of the season), after every
    // modified apiary was offered for saving; False (nothing shown) when the user cancelled.
    // principal: the main window the report is placed against.
    bool Go(const QString &Rucher, QWidget *principal = nullptr);

    QTextBrowser *HV = nullptr;
    QToolButton *bPages = nullptr;
    QToolButton *bSave = nullptr;
    QToolButton *bNavig = nullptr;
    QToolButton *bPPrev = nullptr;
    QToolButton *bPrint = nullptr;
    QToolButton *bAide = nullptr;
    QToolButton *bClose = nullptr;

    const TBilanHiver *Bilan() const { return m_bilan.get(); }

    void bPagesClick();
    void bSaveClick();
    void bNavigClick();
    void bPPrevClick();
    void bPrintClick();
    void bAideClick();
    void bCloseClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void construit();

    QString rr;
    QString m_page;
    std::unique_ptr<TBilanHiver> m_bilan;
};

// The one wintering window (created when first asked for).
extern THiverForm *HiverForm;
