/*
 * Shows the wintering report in a text browser and lays reports out for paper. Go fills the window
 * through construit, which keeps both the TBilanHiver and its HTML, because saving writes the HTML
 * while the browser command goes through the report's writer. Printing and preview start from the
 * browser's document instead. Closing the window drops the report and its HTML, so another Go has
 * to build them again. The two free printing functions share one page geometry, so a report
 * printed whole and one printed page by page come out at the same scale.
 */
#include "uHiverForm.h"

#include "uChoixFichiers.h"
#include "uDialoguesSysteme.h"
#include "uHtml.h"
#include "uOBoxVue.h"
#include "uProcessState.h"
#include "uRapportHote.h"
#include "uRucherOutils.h"

#include <QtCore/QFileInfo>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QPainter>
#include <QtGui/QTextDocument>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

THiverForm *HiverForm = nullptr;

namespace {

// Only forgets the pointer; the window itself is not deleted here.
void reset()
{
    HiverForm = nullptr;
}
const ProcessState::Registration registration(reset);

// The report's pages are laid out this wide (in pixels of the screen), whatever the paper.
constexpr qreal kLargeurPage = 720;

} // namespace

void ImprimeRapport(const QTextDocument &doc, QPrinter *printer)
{
    // A document with a page size is printed as it is paginated: its own breaks, and no page
    // numbers added by the printing (the report carries its own).
    std::unique_ptr<QTextDocument> copie(doc.clone());
    // The sheet's shape is taken from the printable area: 4800 by 6800 device pixels gives a ratio
    // of about 1.417, hence a page of 720 by 1020. A printer that reports no width falls back on
    // 1.414, the proportions of A4.
    const QRectF page = printer->pageRect(QPrinter::DevicePixel);
    const qreal rapport = page.width() > 0 ? page.height() / page.width() : 1.414;
    copie->setPageSize(QSizeF(kLargeurPage, kLargeurPage * rapport));
    copie->print(printer);
}

void ImprimePages(const QStringList &pages, const QTextDocument &modele, QPrinter *printer)
{
    QPainter p(printer);
    // The painter stays inactive when the printer could not be started, and nothing is drawn then.
    if (!p.isActive())
        return;
    const QRectF page = printer->pageRect(QPrinter::DevicePixel);
    const qreal rapport = page.width() > 0 ? page.height() / page.width() : 1.414;
    const QSizeF taille(kLargeurPage, kLargeurPage * rapport);
    // As a paginated document prints itself: its page fitted to the printable area.
    p.scale(printer->width() / taille.width(), printer->height() / taille.height());
    // Both ends are 0 when the user set no range; each test below therefore checks for a positive
    // bound first.
    const int de = printer->fromPage();
    const int a = printer->toPage();
    int numero = 0;
    int feuilles = 0;
    for (const QString &html : pages) {
        // Once the last wanted sheet is counted, the remaining pages are not even laid out.
        if (a > 0 && numero >= a)
            break;
        QTextDocument doc;
        // Font and style sheet come before setHtml, since a default style sheet only acts on HTML
        // inserted after it is set.
        doc.setDefaultFont(modele.defaultFont());
        doc.setDefaultStyleSheet(modele.defaultStyleSheet());
        doc.setDocumentMargin(modele.documentMargin());
        doc.setHtml(html);
        doc.setPageSize(taille);
        for (int i = 0; i < doc.pageCount(); ++i) {
            // Skipped sheets are counted too, so the range refers to the whole report. With a
            // range of 3 to 4, sheets 1 and 2 are counted but not drawn, 3 and 4 are drawn, and
            // the next page ends the loop.
            ++numero;
            if ((de > 0 && numero < de) || (a > 0 && numero > a))
                continue;
            // The painter already starts on a fresh sheet, so newPage comes before the second
            // printed sheet and later ones. Counting printed sheets rather than numero avoids a
            // blank first sheet when the range starts further on.
            if (feuilles++ > 0)
                printer->newPage();
            p.save();
            // Sheet i lies i page heights down the document. With a height of 1020, sheet 2 is
            // moved up by 2040 and clipped to 2040..3060. The save and restore around it keep
            // these shifts from adding up.
            p.translate(0, -i * taille.height());
            const QRectF vue(0, i * taille.height(), taille.width(), taille.height());
            p.setClipRect(vue);
            QAbstractTextDocumentLayout::PaintContext ctx;
            ctx.clip = vue;
            // Black on paper, whatever the desktop's text colour.
            ctx.palette.setColor(QPalette::Text, Qt::black);
            doc.documentLayout()->draw(&p, ctx);
            p.restore();
        }
    }
}

THiverForm::THiverForm(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HiverForm"));
    setWindowTitle(QStringLiteral("Bilan d'hivernage"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    HV = new QTextBrowser(this);
    HV->setObjectName(QStringLiteral("HV"));
    // A click on a link must not replace the report in the pane.
    HV->setOpenLinks(false);
    HV->document()->setDocumentMargin(2);
    lay->addWidget(HV, 1);
    auto *barre = new QToolBar(this);
    barre->setObjectName(QStringLiteral("tbHiver"));
    barre->setToolButtonStyle(Qt::ToolButtonTextOnly);
    lay->addWidget(barre);
    // Fills the member passed by reference, so the button pointers are valid once the constructor
    // ends.
    auto bouton = [&](QToolButton *&b, const char *nom, const QString &texte, const QString &bulle,
                      void (THiverForm::*clic)()) {
        b = new QToolButton(barre);
        b->setObjectName(QLatin1String(nom));
        b->setText(texte);
        b->setToolTip(bulle);
        barre->addWidget(b);
        connect(b, &QToolButton::clicked, this, clic);
    };
    bouton(bPages, "bPages", QStringLiteral("Pages"),
           QStringLiteral("Reconstruire, et, si enfoncé,  insérer des sauts et numéros de page"), &THiverForm::bPagesClick);
    bPages->setCheckable(true);
    // setChecked emits toggled but not clicked, so no report is built while the window is being
    // made.
    bPages->setChecked(true);
    bouton(bSave, "bSave", QStringLiteral("&Sauvegarder"), QStringLiteral("Créer un fichier HTML"), &THiverForm::bSaveClick);
    bouton(bNavig, "bNavig", QStringLiteral("Naviguer"), QStringLiteral("Ouvrir avec le navigateur"), &THiverForm::bNavigClick);
    bouton(bPPrev, "bPPrev", QStringLiteral("Aperçu impression"), QString(), &THiverForm::bPPrevClick);
    bouton(bPrint, "bPrint", QStringLiteral("Imprimer"), QString(), &THiverForm::bPrintClick);
    bouton(bAide, "bAide", QStringLiteral("Aide"), QString(), &THiverForm::bAideClick);
    bouton(bClose, "bClose", QStringLiteral("Fermer"), QString(), &THiverForm::bCloseClick);
    resize(760, 700);
}

THiverForm::~THiverForm()
{
    // Another window may have taken the global pointer meanwhile; only its own entry is cleared.
    if (HiverForm == this)
        HiverForm = nullptr;
}

bool THiverForm::Go(const QString &Rucher, QWidget *principal)
{
    // A cancelled offer leaves before rr changes, so the report already shown keeps its apiary.
    if (!HoteRapports().OffreSauvegardeRuchers())
        return false;
    if (principal) {
        // move() places the frame: setGeometry would put the title bar above the screen.
        const QRect g = principal->frameGeometry();
        move(x(), g.top() + 10);
        resize(width(), std::max(200, principal->height() - 20));
    }
    rr = Rucher;
    show();
    raise();
    construit();
    return true;
}

void THiverForm::construit()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Each build takes a new TBilanHiver, kept afterwards because bNavigClick needs its writer.
    m_bilan = std::make_unique<TBilanHiver>();
    m_page = m_bilan->Construit(rr, bPages->isChecked());
    HV->setHtml(m_page);
    QGuiApplication::restoreOverrideCursor();
}

void THiverForm::bPagesClick()
{
    QFont f = bPages->font();
    f.setStrikeOut(!bPages->isChecked());
    bPages->setFont(f);
    // Called without the main window, so the report is rebuilt where the user left it, after the
    // same offer to save.
    Go(rr);
}

void THiverForm::bSaveClick()
{
    QString nom = ChoisirFichier({.Titre = QStringLiteral("Enregistrer le bilan d'hivernage"),
                                  .Filtre = QStringLiteral("Fichiers Html|*.html"), .Dossier = DossierDonnees, .Sauver = true});
    if (nom.isEmpty())
        return;
    // Only the file name is searched, so a dot in a folder does not count: "bilan" becomes
    // "bilan.html" and "bilan.htm" stays.
    if (!QFileInfo(nom).fileName().contains(u'.'))
        nom += QStringLiteral(".html");
    EcritPageHtml(nom, m_page);
}

void THiverForm::bNavigClick()
{
    if (m_bilan && m_bilan->Writer())
        m_bilan->Writer()->ToHtm(QString(), false);
}

void THiverForm::bPPrevClick()
{
    QPrinter printer(QPrinter::HighResolution);
    ApercuAvantImpression(printer, [this](QPrinter *p) { ImprimeRapport(*HV->document(), p); });
}

void THiverForm::bPrintClick()
{
    QPrinter printer(QPrinter::HighResolution);
    if (DemandeImpression(printer))
        ImprimeRapport(*HV->document(), &printer);
}

void THiverForm::bAideClick()
{
    AfficheAide(QStringLiteral("Hivernage"), QStringLiteral("doc"), 0);
}

void THiverForm::bCloseClick()
{
    close();
}

void THiverForm::closeEvent(QCloseEvent *event)
{
    // Bilan() returns null from here until the next build, which is why bNavigClick tests m_bilan.
    m_bilan.reset();
    m_page.clear();
    QWidget::closeEvent(event);
}
