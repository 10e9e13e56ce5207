/*
 * Shows the list of honey plants for editing, and searches of flowerings by season, plant or
 * month, in one text pane. The pane's read-only flag tells which it holds: editable means the
 * list, read-only means a search while the list's text waits in m_liste. A search therefore stores
 * the list before it fills the pane. m_listeModifiee records unsaved edits and drives the save
 * button and the question asked on closing or reopening. m_remplit marks text set by code, so that
 * it isn't taken for typing.
 */
#include "uFleur.h"

#include "kwRichEdit.h"
#include "uDialoguesPlanning.h"
#include "uDialoguesSysteme.h"
#include "uCouleurs.h"
#include "uFichiersOutils.h"
#include "uFleurModele.h"
#include "uFloraisons.h"
#include "uFormesOutils.h"
#include "uPartage.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uTextesOutils.h"
#include "uTraceur.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QCloseEvent>
#include <QtGui/QTextBlock>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <stdexcept>

TFleurForm::TFleurForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FleurForm"));
    setWindowTitle(QStringLiteral("Floraisons et miélées"));
    auto *rangee = new QHBoxLayout(this);
    FleurMemo = new TkwRe(this);
    FleurMemo->setObjectName(QStringLiteral("FleurMemo"));
    FleurMemo->setFontSize(15);
    FleurMemo->setReadOnly(true);
    FleurMemo->setPlaceholderText(QStringLiteral("Liste des plantes mélifères : un groupe par ligne, puis ses plantes, "
                                                 "chacune précédée d'un blanc."));
    rangee->addWidget(FleurMemo, 1);
    auto *barre = new QVBoxLayout;
    rangee->addLayout(barre);
    auto bouton = [&](const char *nom, const QString &texte, const QString &aide, int tag) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(nom));
        b->setText(texte);
        b->setToolTip(aide);
        // Stored as a dynamic property on the button; the click handlers in this code don't read
        // it.
        b->setProperty("Tag", tag);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setMinimumWidth(150);
        barre->addWidget(b);
        return b;
    };
    bConstat = bouton("bConstat", QStringLiteral("Constater"), QStringLiteral("Constater une floraison"), 2);
    bVoirAnnee = bouton("bVoirAnnee", QStringLiteral("Par année"), QStringLiteral("Voir les floraisons par année"), 0);
    bChercheFleur = bouton("bChercheFleur", QStringLiteral("Par plante"), QStringLiteral("Chercher les floraisons d'une plante"), 1);
    bChercheMois = bouton("bChercheMois", QStringLiteral("Par mois"), QStringLiteral("Floraisons au mois de ..."), 0);
    bLoadAgenda = bouton("bLoadAgenda", QStringLiteral("Plantes"), QStringLiteral("Charger la liste des plantes"), 0);
    bColPollen = bouton("bColPollen", QStringLiteral("Pollen"), QStringLiteral("Définir la couleur du pollen"), 0);
    bSaveList = bouton("bSaveList", QStringLiteral("Sauvegarder"), QStringLiteral("Sauvegarder la liste"), 0);
    bToHtml = bouton("bToHtml", QStringLiteral("HTML"), QStringLiteral("Exporter HTML vers le navigateur"), 0);
    bToRTF = bouton("bToRTF", QStringLiteral("RTF"), QStringLiteral("Exporter RTF"), 0);
    bPrint = bouton("bPrint", QStringLiteral("Imprimer"), QStringLiteral("Imprimer"), 0);
    bClose = bouton("bClose", QStringLiteral("Fermer"), QStringLiteral("Fermer"), 0);
    barre->addStretch(1);

    puConstat = new QMenu(this);
    puConstat->setObjectName(QStringLiteral("puConstat"));
    puVoirAnnee = new QMenu(this);
    puVoirAnnee->setObjectName(QStringLiteral("puVoirAnnee"));
    puCherche = new QMenu(this);
    puCherche->setObjectName(QStringLiteral("puCherche"));
    puMois = new QMenu(this);
    puMois->setObjectName(QStringLiteral("puMois"));
    QAction *toutes = puVoirAnnee->addAction(QStringLiteral("&Toutes"));
    // Season 0 stands for all seasons in VoirAnneeClick.
    toutes->setData(0);
    connect(toutes, &QAction::triggered, this, [this] { VoirAnneeClick(0); });
    for (int m = 1; m <= 12; ++m) {
        QAction *a = puMois->addAction(MoisFleurs[m - 1]);
        a->setData(m);
        // The menu gives months as 1 to 12 while MoisFleurs counts from 0, so month 4 takes its
        // name from entry 3.
        connect(a, &QAction::triggered, this, [this, m] { ChercheFleurClick(MoisFleurs[m - 1], m); });
    }
    for (auto [b, menu] : {std::pair{bConstat, puConstat}, {bVoirAnnee, puVoirAnnee}, {bChercheFleur, puCherche},
                           {bChercheMois, puMois}}) {
        b->setMenu(menu);
        // The whole button opens its menu; there is no separate click action to connect.
        b->setPopupMode(QToolButton::InstantPopup);
    }
    // The plant menus are rebuilt each time they are about to open, so they follow the list file
    // as last saved.
    connect(puConstat, &QMenu::aboutToShow, this, [this] { puChercheClick(bConstat); });
    connect(puCherche, &QMenu::aboutToShow, this, [this] { puChercheClick(bChercheFleur); });
    connect(bLoadAgenda, &QToolButton::clicked, this, &TFleurForm::bLoadAgendaClick);
    connect(bColPollen, &QToolButton::clicked, this, &TFleurForm::bColPollenClick);
    connect(bSaveList, &QToolButton::clicked, this, &TFleurForm::bSaveListClick);
    connect(bToHtml, &QToolButton::clicked, this, &TFleurForm::bToHtmlClick);
    connect(bToRTF, &QToolButton::clicked, this, &TFleurForm::bToRTFClick);
    connect(bPrint, &QToolButton::clicked, this, &TFleurForm::bPrintClick);
    connect(bClose, &QToolButton::clicked, this, &QDialog::close);
    connect(FleurMemo, &QTextEdit::textChanged, this, [this] {
        // Only typing or a pollen colour in the editable list counts as a change. Text loaded by
        // code and search results must not, or closing would ask to save a list nobody touched.
        if (!m_remplit && !FleurMemo->isReadOnly()) {
            bSaveList->setEnabled(true);
            m_listeModifiee = true;
        }
    });
    connect(FleurMemo, &QTextEdit::cursorPositionChanged, this, &TFleurForm::FleurMemoClick);
    resize(900, 640);
}

void TFleurForm::Go()
{
    TraceStep("1F000");
    // On a window already open, unsaved edits are settled first. If the user keeps them, the
    // window only comes forward and nothing is reloaded.
    if (isVisible() && !secuListe()) {
        raise();
        return;
    }
    m_listeModifiee = false;
    bSaveList->setEnabled(false);
    bColPollen->setEnabled(false);
    // Protects the modified flag, just cleared, from a textChanged raised by the background reset.
    m_remplit = true;
    FleurMemo->setBGtext(-1);
    m_remplit = false;
    // Fewer than two entries means that only "Toutes" is there, so the seasons are added once and
    // not again at each opening. They are inserted before it, which leaves "Toutes" last.
    if (puVoirAnnee->actions().size() < 2) {
        QAction *avant = puVoirAnnee->actions().value(0);
        for (const QString &s : SaisonsAvecFichier()) {
            auto *a = new QAction(s, puVoirAnnee);
            a->setData(s.toInt());
            const int saison = s.toInt();
            connect(a, &QAction::triggered, this, [this, saison] { VoirAnneeClick(saison); });
            puVoirAnnee->insertAction(avant, a);
        }
    }
    if (QWidget *m = MainFormOrActive(); m && m != this) {
        // move() places the frame: setGeometry would put the title bar above the main window.
        move(x(), m->y());
        resize(width(), m->height());
    }
    show();
    raise();
    // Comes after the flags are reset: with m_listeModifiee false, the load takes its text from
    // the file.
    bLoadAgendaClick();
}

// Replaces the pane's content with search results. The caller must already have saved the list to
// m_liste and made the pane read-only, since the old text is lost here.
void TFleurForm::montre(const QStringList &lignes)
{
    m_remplit = true;
    FleurMemo->clear();
    FleurMemo->SetText(lignes.join(QStringLiteral("\r\n")), true);
    m_remplit = false;
}

void TFleurForm::bLoadAgendaClick()
{
    TraceStep("1F100");
    // The list is edited as plain text: the pane's line styles would eat the first character of
    // its comment lines, and saving would write them back as plants.
    const QString fichier = FichierPlantes();
    // The pane becomes editable just below, so without this guard loading the text would itself
    // count as an edit and enable the save button.
    m_remplit = true;
    FleurMemo->setReadOnly(false);
    FleurMemo->hide();
    // No list yet (a fresh data folder): an empty one to type, which the first save writes.
    // An edited list comes back as the user left it.
    if (m_listeModifiee)
        FleurMemo->setPlainText(m_liste);
    else
        FleurMemo->setPlainText(QFileInfo::exists(fichier) ? SplitLines(ReadTextFile(fichier, false)).join(QLatin1Char('\n'))
                                                           : QString());
    FleurMemo->show();
    m_remplit = false;
}

void TFleurForm::FleurMemoClick()
{
    // Setting text also moves the cursor; the pollen button is judged only on moves made once the
    // text is in place.
    if (m_remplit)
        return;
    bColPollen->setEnabled(!FleurMemo->isReadOnly() && PollenPossible(FleurMemo->textCursor().block().text()));
}

void TFleurForm::bColPollenClick()
{
    TraceStep("1F101");
    // An empty result means the colour dialog was cancelled, and the line stays as it is.
    const std::optional<QColor> choisie = ChoisirCouleur({QStringLiteral("Couleur du pollen"), QColor(Qt::yellow), {}});
    if (!choisie)
        return;
    const QColor c = *choisie;
    // The cursor starts at the beginning of the block and selects up to its end, so insertText
    // replaces this one line and leaves the line break. The old text is read beforehand because
    // the new line is built from it.
    QTextCursor cur(FleurMemo->textCursor().block());
    const QString ligne = cur.block().text();
    cur.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cur.insertText(LigneAvecPollen(ligne, ColorToBgr(c)));
    // The list changed: saved like a typed change (the textChanged handler enables the button).
}

// Gives the list whichever mode the pane is in. This holds only as long as each switch to
// read-only first copies the pane into m_liste.
QString TFleurForm::texteListe() const { return FleurMemo->isReadOnly() ? m_liste : FleurMemo->toPlainText(); }

void TFleurForm::bSaveListClick()
{
    TraceStep("1F067");
    // The list edited, whether the pane shows it or a search.
    if (FleurMemo->isReadOnly() && !m_listeModifiee)
        return;
    // The list stays edited in the window.
    if (PartageLectureSeule())
        return;
    const QString fichier = FichierPlantes();
    // A new data folder may not exist yet, and the write needs its directory.
    QDir().mkpath(QFileInfo(fichier).path());
    QString raison;
    // The editor separates lines with a bare line feed while the file takes CR LF, so "a\nb" is
    // written as "a\r\nb".
    if (!WriteTextFile(fichier, texteListe().split(QLatin1Char('\n')).join(QStringLiteral("\r\n")), false, &raison)) {
        ErreurEcriture(fichier, raison);
        return;
    }
    // Cleared only after a successful write. secuListe reads this flag to learn whether the save
    // took place, so the early returns must leave it set.
    m_listeModifiee = false;
    bSaveList->setEnabled(false);
}

// Settles unsaved edits before the window closes or reloads. True lets the caller go on; false
// means it must leave the window and text alone.
bool TFleurForm::secuListe()
{
    if (!m_listeModifiee)
        return true;
    // Yes that could not write keeps the window and the list as they are.
    const std::uint8_t rep = InfoBox(QStringLiteral("Sauver la liste des plantes mélifères ?"), ibOuiNon);
    if (rep == mrOui) {
        bSaveListClick();
        return !m_listeModifiee;
    }
    // Closed without an answer: the window and the list stay as they are.
    if (rep == mrFerme)
        return false;
    // The answer was No: dropping the flag abandons the edits, and the next load reads the file
    // again.
    m_listeModifiee = false;
    return true;
}

void TFleurForm::puChercheClick(QToolButton *bouton)
{
    TraceStep("1F102");
    bColPollen->setEnabled(false);
    puCherche->clear();
    // Both menus are emptied, but only the one about to open is filled. Without a list file it
    // stays empty.
    puConstat->clear();
    const bool constat = bouton == bConstat;
    QMenu *menu = constat ? puConstat : puCherche;
    const QString fichier = FichierPlantes();
    if (!QFileInfo::exists(fichier))
        return;
    for (const TGroupePlantes &g : GroupesDePlantes(ReadTextFile(fichier, false))) {
        QMenu *sous = menu->addMenu(g.groupe);
        for (const QString &plante : g.plantes) {
            QAction *a = sous->addAction(plante);
            // The plant name is captured by value because the groups exist only during this loop,
            // while the action fires later.
            if (constat)
                connect(a, &QAction::triggered, this, [plante] {
                    // Checked when the entry is chosen, not when the menu is built, so the answer
                    // is the current one.
                    if (!PartageLectureSeule())
                        ConstateFloraison(plante);
                });
            else
                connect(a, &QAction::triggered, this, [this, plante] { ChercheFleurClick(plante, 0); });
        }
    }
}

void TFleurForm::VoirAnneeClick(int saison)
{
    TraceStep("1F103");
    // Only an editable pane holds the list. Going from one search to another skips this copy,
    // which would otherwise overwrite the list with search results. It must come before
    // setReadOnly, which changes the answer.
    if (!FleurMemo->isReadOnly())
        m_liste = FleurMemo->toPlainText();
    FleurMemo->setReadOnly(true);
    bColPollen->setEnabled(false);
    // Edits made before the search can still be saved while it is displayed, as texteListe then
    // returns m_liste.
    bSaveList->setEnabled(m_listeModifiee);
    montre(saison == 0 ? VueToutesSaisons() : VueSaison(QString::number(saison)));
}

void TFleurForm::ChercheFleurClick(const QString &caption, int tag)
{
    TraceStep("1F104");
    bColPollen->setEnabled(false);
    if (!FleurMemo->isReadOnly())
        m_liste = FleurMemo->toPlainText();
    FleurMemo->setReadOnly(true);
    // The tag chooses the search: 1 to 12 looks up that month, with caption as its name, and any
    // other value, such as the 0 sent by the plant menu, looks up the plant named by caption.
    montre(tag >= 1 && tag <= 12 ? ChercheMois(tag, caption) : CherchePlante(caption));
}

void TFleurForm::bToHtmlClick()
{
    // The pane itself does the export, so a search on display is what goes out, not the list
    // waiting in m_liste.
    FleurMemo->Exporter(2, DossierDesPages() + QStringLiteral("Fleurs.htm"));
}

void TFleurForm::bToRTFClick()
{
    FleurMemo->Exporter(1);
}

void TFleurForm::bPrintClick()
{
    TraceStep("1F057");
    QPrinter printer(QPrinter::HighResolution);
    // Nothing is printed when the printer dialog is cancelled.
    if (ChoisirImprimante(printer))
        FleurMemo->Imprime(printer, QCoreApplication::applicationName() + QStringLiteral(": Calendrier floral"));
}

void TFleurForm::closeEvent(QCloseEvent *e)
{
    TraceStep("1F00C");
    // The close button reaches this too, through QDialog::close, so it asks the same question.
    // Ignoring the event keeps the window open with its edits.
    if (!secuListe()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}
