/*
 * Shows four kinds of report in one window, with the HTML page in HV and a clickable summary in
 * Re, one visible at a time. Go checks the request, calls prepare once per opening and then
 * construire, which every option change calls again. A build runs between commence and termine,
 * except that a register can also end early. The register lets the window process events while it
 * is written, so closing or rebuilding can be asked for in the middle; m_enCours guards those
 * cases. Closing ends in libere, after which the next Go prepares everything anew.
 */
#include "uTable.h"

#include "CheckCombo.h"
#include "kwRichEdit.h"
#include "uHiverForm.h"
#include "uHoteFenetres.h"
#include "uHtml.h"
#include "uRapportHote.h"
#include "uRegistreModele.h"
#include "uSystemeOutils.h"
#include "uTableModele.h"

#include "uApiBox.h"
#include "uApiHote.h"
#include "uChoixFichiers.h"
#include "uDatesOutils.h"
#include "uDialoguesSysteme.h"
#include "uOBoxVue.h"
#include "uPompe.h"
#include "uProcessState.h"
#include "uRucherOutils.h"
#include "uTraceur.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QTextDocument>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

TTableForm *TableForm = nullptr;

namespace {

// The pointer is forgotten without deleting the window.
void reset()
{
    TableForm = nullptr;
}
const ProcessState::Registration registration(reset);

// The page's top-left corner, where a click turns the queens' order.
constexpr int kCoinX = 75;
constexpr int kCoinY = 124;

} // namespace

TTableForm::TTableForm(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TableForm"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    Re = new TkwRe(this);
    Re->setObjectName(QStringLiteral("Re"));
    Re->setReadOnly(true);
    Re->setToolTip(QStringLiteral("Cliquer sur un numéro de page ou une rubrique pour l'afficher"));
    // Mouse events of a scrolling pane go to its viewport, so the filter is set there and
    // eventFilter compares against the viewports.
    Re->viewport()->installEventFilter(this);
    lay->addWidget(Re, 1);
    HV = new QTextBrowser(this);
    HV->setObjectName(QStringLiteral("HV"));
    HV->setOpenLinks(false);
    HV->document()->setDocumentMargin(2);
    // A narrow column widens to its longest word instead of cutting it.
    HV->setWordWrapMode(QTextOption::WordWrap);
    HV->viewport()->installEventFilter(this);
    lay->addWidget(HV, 1);
    tbElements = new QToolBar(this);
    tbElements->setObjectName(QStringLiteral("tbElements"));
    lay->addWidget(tbElements);
    sePage = new QSpinBox(tbElements);
    sePage->setObjectName(QStringLiteral("sePage"));
    sePage->setPrefix(QStringLiteral("Page "));
    sePage->setToolTip(QStringLiteral("Page affichée"));
    // A typed number counts once the entry is finished: typing 12 does not load page 1 on the way.
    sePage->setKeyboardTracking(false);
    // Beside the check list: the bottom toolbar is full.
    m_aPage = tbElements->addWidget(sePage);
    // A widget in a toolbar is shown or hidden through its action, hence m_aPage beside sePage.
    m_aPage->setVisible(false);
    // The box counts from 1 and m_vue from 0. The test avoids loading again the page already
    // shown.
    connect(sePage, &QSpinBox::valueChanged, this, [this](int n) {
        if (n - 1 != m_vue)
            MontrePage(n - 1);
    });
    tbBas = new QToolBar(this);
    tbBas->setObjectName(QStringLiteral("tbBas"));
    tbBas->setToolButtonStyle(Qt::ToolButtonTextOnly);
    lay->addWidget(tbBas);
    auto bouton = [&](QToolButton *&b, const char *nom, const QString &texte, const QString &bulle, void (TTableForm::*clic)()) {
        b = new QToolButton(tbBas);
        b->setObjectName(QLatin1String(nom));
        b->setText(texte);
        b->setToolTip(bulle);
        tbBas->addWidget(b);
        // bPeriode passes nullptr: its click opens the menu instead of calling a method.
        if (clic)
            connect(b, &QToolButton::clicked, this, clic);
    };
    bouton(bPages, "bPages", QStringLiteral("Pages"), QStringLiteral("Découper en pages"), &TTableForm::bReconstruireClick);
    bPages->setCheckable(true);
    bPages->setChecked(true);
    bouton(bSave, "bSave", QStringLiteral("&Sauvegarder"), QStringLiteral("Céer un fichier HTML"), &TTableForm::bSaveClick);
    bouton(bToNav, "bToNav", QStringLiteral("Naviguer"), QStringLiteral("Ouvrir la page dans le navigateur"), &TTableForm::bToNavClick);
    bouton(bPPrev, "bPPrev", QStringLiteral("Aperçu impression"), QString(), &TTableForm::bPPrevClick);
    bouton(bPrint, "bPrint", QStringLiteral("Imprimer"), QStringLiteral("Imprimer le sommaire ou la page HTML"), &TTableForm::bPrintClick);
    bouton(bAide, "bAide", QStringLiteral("Aide"), QString(), &TTableForm::bAideClick);
    bouton(bSommaire, "bSommaire", QStringLiteral("Sommaire"), QStringLiteral("Sommaire"), &TTableForm::bSommaireClick);
    bSommaire->setCheckable(true);
    bouton(bPeriode, "bPeriode", QStringLiteral("Période"), QStringLiteral("Période affichée"), nullptr);
    puPeriode = new QMenu(bPeriode);
    puPeriode->setObjectName(QStringLiteral("puPeriode"));
    bPeriode->setMenu(puPeriode);
    bPeriode->setPopupMode(QToolButton::InstantPopup);
    // The summary is shown while the period is chosen.
    connect(puPeriode, &QMenu::aboutToShow, this, [this] { hvMode(false); });
    connect(puPeriode, &QMenu::aboutToHide, this, [this] { hvMode(!bSommaire->isChecked()); });
    bouton(bFermer, "bFermer", QStringLiteral("Fermer"), QStringLiteral("Fermer"), &TTableForm::bFermerClick);
    connect(&AvisEspace(), &TAvisEspace::Change, this, &TTableForm::changeEspace);
    hvMode(true);
    resize(760, 700);
}

TTableForm::~TTableForm()
{
    if (TableForm == this)
        TableForm = nullptr;
}

bool TTableForm::Go(std::uint8_t q, TOBox *box, QWidget *principal)
{
    TraceStep("27000");
    // q indexes the title tables in prepare, so a value beyond the last kind must stop here.
    if (q > qtActions)
        return false;
    const bool avecRucher = q == qtReines || q == qtActions;
    if (avecRucher && !box)
        return false;
    // Another kind of report needs other options. Outside a build, closing reaches libere, which
    // clears m_prepare and so makes prepare run for the new kind.
    if (isVisible() && q != Mode)
        close();
    if (q == qtRegistre || q == qtFiche) {
        if (!HoteRapports().OffreSauvegardeRuchers())
            return false;
        // Accepting the proposal opens the declaration and shows no report; declining goes on with
        // the register.
        if (q == qtRegistre && !IntervenantsComplets() && DemandeDeclarerIntervenants()) {
            HoteRapports().DeclareIntervenants();
            return false;
        }
    }
    // The register and the sheet are not tied to one apiary and hold an empty handle.
    m_box = avecRucher ? TRefRucher(box) : TRefRucher();
    HoteFenetres().Statut('t', QString());
    // A second Go for the same kind keeps the columns, headings and period chosen since the window
    // opened.
    if (!m_prepare)
        prepare(q, principal);
    show();
    raise();
    construire();
    return true;
}

void TTableForm::prepare(std::uint8_t q, QWidget *principal)
{
    Mode = q;
    lastYear = CurrentYear();
    // Five seasons by default, both ends included: 2024 gives 2020 to 2024.
    FirstYear = lastYear - 4;
    const QString app = QCoreApplication::applicationName();
    static constexpr const char *kTitres[] = {" - Rapport d'élevage", " - Etat des reines", " - Exploitation", " - Actions"};
    static constexpr const char *kCaptions[] = {"Rapport d'élevage", "Etat des reines", "Exploitation", "Résumé des actions"};
    swb = std::make_unique<TslHtml>(app + QString::fromUtf8(kTitres[q]));
    setWindowTitle(QString::fromUtf8(kCaptions[q]));
    if (q == qtRegistre || q == qtFiche)
        m_registre = std::make_unique<TRegistre>(q);
    puPeriode->clear();
    if (q == qtRegistre || q == qtActions) {
        ccElBox = new TCheckedComboBox(tbElements);
        ccElBox->setObjectName(QStringLiteral("ccElBox"));
        ccElBox->setFixedWidth(120);
        QStringList items;
        if (q == qtRegistre) {
            ccElBox->setToolTip(QStringLiteral("Choisir les éléments à afficher"));
            ccElBox->setOnlyString(QStringLiteral("rubrique"));
            for (int k = 0; k < NbRubriques; ++k)
                items << ItemRubrique(k);
        } else {
            ccElBox->setToolTip(QStringLiteral("Choisir les colonnes à afficher"));
            ccElBox->setOnlyString(QStringLiteral("colonne"));
            for (int k = 0; k < NbColonnesActions; ++k)
                items << ItemColonneActions(k);
        }
        ccElBox->setItems(items);
        ccElBox->setValue(63);
        ccElBox->kWidth = 4;
        tbElements->addWidget(ccElBox);
        connect(ccElBox, &TCheckedComboBox::OnCloseUp, this, &TTableForm::CheckedComboBoxCloseUp);
    }
    // This kind may have no check list; termine shows the bar again if the report has several
    // pages.
    tbElements->setVisible(ccElBox != nullptr);
    if (q == qtRegistre) {
        const int yy = lastYear % 100;
        for (int i = 0; i <= 4; ++i) {
            // With 2024 as last year, entries 0 to 3 read "Depuis 2020" to "Depuis 2023" and entry
            // 4 "Seulement 2024". The padding keeps two digits, as in 2005.
            const QString texte = i < 4 ? QStringLiteral("Depuis 20%1").arg(yy - 4 + i, 2, 10, QLatin1Char('0'))
                                        : QStringLiteral("Seulement 20%1").arg(yy, 2, 10, QLatin1Char('0'));
            QAction *a = puPeriode->addAction(texte);
            a->setObjectName(QStringLiteral("per%1").arg(i));
            a->setCheckable(true);
            a->setChecked(i == 0);
            connect(a, &QAction::triggered, this, [this, i] { PuPeriodeClick(i); });
        }
    }
    bPeriode->setEnabled(q == qtRegistre);
    if (principal) {
        // move() places the frame: setGeometry would put the title bar above the screen.
        const QRect g = principal->frameGeometry();
        // The sheet gets a low window centred on the main one; the other reports keep their
        // horizontal place and take nearly its full height.
        if (q == qtFiche) {
            resize(width(), 400);
            move(g.center().x() - width() / 2, g.top() + 10);
        } else {
            move(x(), g.top() + 10);
            resize(width(), std::max(200, principal->height() - 20));
        }
    }
    m_prepare = true;
}

// Pushes a wait cursor that has to be popped exactly once, by termine or by the early exits of
// construire.
void TTableForm::commence()
{
    hvMode(false);
    Re->clear();
    m_sommaire = {QStringLiteral(":Sommaire du rapport"), QString()};
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void TTableForm::termine()
{
    // Taken again at the end, because the cuts a register gave with its first page do not cover
    // what was written afterwards.
    m_coupes = swb->Coupes();
    const int pages = NombrePages();
    m_aPage->setVisible(pages > 1);
    tbElements->setVisible(ccElBox || pages > 1);
    {
        // Narrowing the range can change the box's value, and its signal would load a page before
        // MontrePage(0) does.
        const QSignalBlocker bloque(sePage);
        sePage->setRange(1, pages);
        sePage->setSuffix(QStringLiteral(" / %1").arg(pages));
    }
    MontrePage(0);
    Re->clear();
    for (const QString &l : m_sommaire)
        Re->AddLine(l);
    hvMode(!bSommaire->isChecked());
    QGuiApplication::restoreOverrideCursor();
}

// Loads piece i of the report, counted from 0. Without a report, or outside the range, the page
// shown stays.
void TTableForm::MontrePage(int i)
{
    if (!swb || i < 0 || i >= NombrePages())
        return;
    m_vue = i;
    HV->setHtml(swb->Piece(m_coupes, i));
    // The box follows the page here, so its signal is held back from asking for a page in turn.
    const QSignalBlocker bloque(sePage);
    sePage->setValue(i + 1);
}

void TTableForm::construire()
{
    // swb is null once the window has been released. A call during a running register is ignored,
    // since its event processing could otherwise start a second build over the same writer.
    if (!swb || m_enCours)
        return;
    swb->Pages = bPages->isChecked();
    if (Mode == qtActions) {
        const TOBox *box = m_box.get();
        // Leaves before commence, so the wait cursor is not left behind when the apiary is gone.
        if (!box)
            return;
        // No column: the box says so and the page shown stays.
        const std::uint8_t colonnes = std::uint8_t(ccElBox->GetValue());
        if (colonnes == 0) {
            ConstruireActions(*swb, *box, 0);
            return;
        }
        commence();
        ConstruireActions(*swb, *box, colonnes);
        termine();
        return;
    }
    if (Mode == qtReines) {
        const TOBox *box = m_box.get();
        if (!box)
            return;
        commence();
        ConstruireReines(*swb, *box, RuchesDecroissantes);
        termine();
        return;
    }
    commence();
    // The sheet has no check list and takes all headings.
    m_registre->Rubriques = ccElBox ? std::uint8_t(ccElBox->GetValue()) : ToutesRubriques;
    m_registre->FirstYear = FirstYear;
    m_registre->lastYear = lastYear;
    m_registre->RuchesDecroissantes = RuchesDecroissantes;
    // The status line's own text, not the pointer hint's canned one.
    Hote().Status(QStringLiteral("En cours... Patienter"));
    // Its first page is shown as soon as it is written; the window is drawn between the steps
    // of the rest (user input held until the end), and a close stops the build.
    TFinRegistre fin;
    {
        const Pompe::TOccupation occupe;
        m_enCours = true;
        bool montree = false;
        // Called between the steps of the build. The first call shows the page and restores the
        // view chosen with bSommaire; the answer of Pompe::Traite tells the register whether to go
        // on.
        m_registre->Avance = [this, &montree](const TslHtml &w) {
            if (!montree) {
                montree = true;
                m_coupes = w.Coupes();
                MontrePage(0);
                hvMode(!bSommaire->isChecked());
            }
            return Pompe::Traite(this);
        };
        fin = m_registre->Construire(*swb);
        // The callback refers to the local montree, so it must not outlive this block.
        m_registre->Avance = nullptr;
        m_enCours = false;
    }
    Hote().Status(QString());
    if (fin == TFinRegistre::Interrompu) {
        // termine is not reached on this path, so the cursor is restored here. closeEvent released
        // nothing while m_enCours was set, which leaves the release to this point if the window
        // was closed.
        QGuiApplication::restoreOverrideCursor();
        if (!isVisible())
            libere();
        return;
    }
    if (fin == TFinRegistre::Declarer) {
        QGuiApplication::restoreOverrideCursor();
        HoteRapports().DeclareIntervenants();
        // m_enCours is false again, so this close releases the report by itself.
        close();
        return;
    }
    m_sommaire = m_registre->Sommaire();
    termine();
}

// Exactly one pane is visible. The page commands are disabled with the summary, but bPrint stays
// enabled because it prints whichever pane is shown.
void TTableForm::hvMode(bool oui)
{
    HV->setVisible(oui);
    Re->setVisible(!oui);
    for (QToolButton *b : {bPages, bSave, bToNav, bPPrev})
        b->setEnabled(oui);
    sePage->setEnabled(oui);
}

void TTableForm::PuPeriodeClick(int tag)
{
    // The entries act as a single choice. Clicking the ticked one would untick it, and this loop
    // ticks it again.
    for (QAction *a : puPeriode->actions())
        a->setChecked(a->objectName() == QStringLiteral("per%1").arg(tag));
    // The inverse of the menu texts: with 2024 as last year, tag 1 gives 2021 and tag 4 gives 2024
    // alone.
    FirstYear = lastYear + tag - 4;
    construire();
}

void TTableForm::bReconstruireClick()
{
    construire();
}

void TTableForm::CheckedComboBoxCloseUp()
{
    construire();
}

void TTableForm::bSaveClick()
{
    TraceStep("27067");
    QString nom = ChoisirFichier({.Titre = QStringLiteral("Enregistrer le rapport"), .Filtre = QStringLiteral("Fichiers Html|*.Html"),
                                  .Dossier = DossierDonnees, .Sauver = true});
    if (nom.isEmpty())
        return;
    if (!QFileInfo(nom).fileName().contains(u'.'))
        nom += QStringLiteral(".html");
    // The page as shown, closed once; put together only now (a register is tens of megabytes).
    QString page = swb ? swb->Text() : QString();
    if (!page.contains(QStringLiteral("</body>")))
        page += QStringLiteral("</body>\r\n</html>\r\n");
    EcritPageHtml(nom, page);
}

void TTableForm::bToNavClick()
{
    if (swb)
        swb->ToHtm(QStringLiteral("Rapport"), true);
}

void TTableForm::bPPrevClick()
{
    QPrinter printer(QPrinter::HighResolution);
    ApercuAvantImpression(printer, [this](QPrinter *p) { imprime(p); });
}

void TTableForm::bPrintClick()
{
    TraceStep("27057");
    QPrinter printer(QPrinter::HighResolution);
    if (!DemandeImpression(printer))
        return;
    // What is printed is what is visible: the report, or the summary under the window's title.
    if (HV->isVisible())
        imprime(&printer);
    else
        Re->Imprime(printer, windowTitle());
}

void TTableForm::imprime(QPrinter *printer)
{
    // Page by page: only the page being printed is laid out.
    if (NombrePages() > 1)
        ImprimePages(swb->DecoupePages(), *HV->document(), printer);
    else
        ImprimeRapport(*HV->document(), printer);
}

void TTableForm::bAideClick()
{
    AfficheAide(QStringLiteral("Rapportdlevage"), QStringLiteral("doc"), 0);
}

void TTableForm::bSommaireClick()
{
    hvMode(!bSommaire->isChecked());
}

void TTableForm::bFermerClick()
{
    close();
}

void TTableForm::HVMouseDown(int x, int y)
{
    // Only the queens' report has this corner. The limits are excluded: a click at 40, 100 turns
    // the order, one at 75, 100 does not.
    if (Mode != qtReines || x >= kCoinX || y >= kCoinY || !m_box.get())
        return;
    RuchesDecroissantes = !RuchesDecroissantes;
    construire();
}

void TTableForm::ReMouseUp(int ligne, int colonne)
{
    // ligne serves directly as an index into m_sommaire, because termine wrote its lines into the
    // pane one for one.
    if (ligne < 2 || ligne >= m_sommaire.size())
        return;
    const QString ancre = AncreDeSommaire(m_sommaire[ligne], colonne);
    if (ancre.isEmpty())
        return;
    // setChecked does not emit clicked, so the change of pane has to be made explicitly.
    bSommaire->setChecked(false);
    hvMode(true);
    // The search is for literal text, so the tag must match the report's spelling, capitals and
    // escaping included.
    const QString cible = QStringLiteral("<A NAME=\"") + EchappeHtml(ancre) + QStringLiteral("\">");
    // The browser holds one piece only, so the piece with the anchor must be loaded before
    // scrolling. If none is found the current page stays; if it is already shown it is not loaded
    // again.
    if (const int i = swb ? swb->PieceContenant(m_coupes, cible) : -1; i >= 0 && i != m_vue)
        MontrePage(i);
    HV->scrollToAnchor(ancre);
}

void TTableForm::changeEspace(const TChangeEspace &c)
{
    if (!isVisible() || !c.Concerne(m_box))
        return;
    // A closed apiary can no longer feed the report; other changes rebuild it from the current
    // data.
    if (c.Genre == TGenreChange::Fermee)
        close();
    else
        construire();
}

bool TTableForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == HV->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *m = static_cast<QMouseEvent *>(event);
        if (m->button() == Qt::LeftButton)
            HVMouseDown(int(m->position().x()), int(m->position().y()));
    } else if (watched == Re->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // The pane has placed its caret by then.
        auto *m = static_cast<QMouseEvent *>(event);
        if (m->button() == Qt::LeftButton)
            ReMouseUp(Re->CaretY(), Re->CaretX());
    }
    // The event is passed on, so selection and scrolling in the panes go on working.
    return QWidget::eventFilter(watched, event);
}

void TTableForm::keyPressEvent(QKeyEvent *event)
{
    TraceStep("27027");
    const QString t = event->text();
    if (t == QStringLiteral("+") || t == QStringLiteral("-")) {
        const int alpha = int(windowOpacity() * 255 + 0.5);
        // "+" makes the window more transparent and "-" more opaque, in steps of 10 out of 255.
        // From 255 the last "+" goes from 105 to 95. "-" stops at 246, since another step would
        // pass 255.
        if (t == QStringLiteral("+") && alpha > 100)
            setWindowOpacity((alpha - 10) / 255.0);
        else if (t == QStringLiteral("-") && alpha < 246)
            setWindowOpacity((alpha + 10) / 255.0);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TTableForm::closeEvent(QCloseEvent *event)
{
    // A build in progress sees the window gone at its next step and lets go then.
    if (!m_enCours)
        libere();
    QWidget::closeEvent(event);
}

// Undoes prepare and frees the report. The null swb turns later calls of construire and MontrePage
// into no-ops.
void TTableForm::libere()
{
    swb.reset();
    m_registre.reset();
    m_box = TRefRucher();
    m_coupes.clear();
    m_vue = 0;
    delete ccElBox;
    // construire and termine test this pointer to know whether a check list exists, so it must not
    // keep the deleted address.
    ccElBox = nullptr;
    puPeriode->clear();
    // Makes the next Go run prepare again, which creates the writer and the options anew.
    m_prepare = false;
    HoteRapports().PanneauAJour();
    RendMemoireLibre();
}
