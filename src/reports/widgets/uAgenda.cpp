/*
 * Dialog that turns a list of actions, typed or loaded in the right-hand rich text pane, into a
 * dated agenda in the left-hand pane. Building reads the list into sl, lays it out between dmin
 * and dmax, and hands the lines to montre(), the one place that fills the agenda pane. Later
 * shifts, trims and saves start again from lignesAgenda(), so that what the user typed there is
 * kept. Each pane has a snapshot of its last loaded, shown or saved text, and comparing against
 * it, together with a flag, decides whether to ask before the text is replaced or the window
 * closes.
 */
#include "uAgenda.h"

#include "uApiHote.h"
#include "RichEditUrl.h"
#include "kwRichEdit.h"
#include "uAgendaModele.h"
#include "uDialoguesPlanning.h"
#include "uDialoguesSysteme.h"
#include "uChoixFichiers.h"
#include "uDesktop.h"
#include "uFichiersOutils.h"
#include "uPlaceFenetre.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRtf.h"
#include "uRucherOutils.h"
#include "uTextesOutils.h"
#include "uTraceur.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtGui/QTextBlock>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QVBoxLayout>

#include <stdexcept>

namespace {
const QString kFiltreTextes = QStringLiteral("Textes|*.txt|Tous fichiers|*.*");
const QString kFiltreRtf = QStringLiteral("Textes riches|*.rtf|Tous fichiers|*.*");
// Functions rather than constants, so that DossierDonnees is read at each call and not during
// static initialisation.
QString DossierAgenda() { return DossierDonnees + QStringLiteral("Agenda/"); }
QString DossierActions() { return DossierDonnees + QStringLiteral("Agenda/Actions/"); }
} // namespace

// Three columns: the agenda (stretch 3), the buttons, then the list of actions (stretch 2). The
// snapshots are taken at the end, once both panes hold their starting text, so a fresh window does
// not count as modified.
TAgendaForm::TAgendaForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AgendaForm"));
    setWindowTitle(QStringLiteral("Agenda"));
    auto *rangee = new QHBoxLayout(this);
    auto *gauche = new QVBoxLayout;
    agMemo = new TkwRe(this);
    agMemo->setObjectName(QStringLiteral("agMemo"));
    agMemo->setFontFamily(QStringLiteral("Liberation Mono"));
    agMemo->setFontSize(11);
    lPatienter = new QLabel(QStringLiteral("Patienter.."), this);
    lPatienter->setObjectName(QStringLiteral("lPatienter"));
    gauche->addWidget(agMemo, 1);
    gauche->addWidget(lPatienter);
    // While the agenda is hidden its line number stays at the bottom, below an empty space.
    gauche->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *etat = new QHBoxLayout;
    panel0 = new QLabel(this);
    panel0->setObjectName(QStringLiteral("panel0"));
    panel1 = new QLabel(this);
    panel1->setObjectName(QStringLiteral("panel1"));
    etat->addWidget(panel0);
    etat->addWidget(panel1, 1);
    gauche->addLayout(etat);
    rangee->addLayout(gauche, 3);

    auto *milieu = new QVBoxLayout;
    // Makes a button owned by the dialog and adds it to layout l. The tag is kept as a dynamic
    // property, which the four day-shift buttons read back when clicked.
    auto bouton = [&](QBoxLayout *l, const char *nom, const QString &texte, const QString &aide, int tag) {
        auto *b = new QPushButton(texte, this);
        b->setObjectName(QLatin1String(nom));
        b->setToolTip(aide);
        b->setProperty("Tag", tag);
        // Push buttons in a QDialog are auto-default, so Enter could otherwise click one of them.
        b->setAutoDefault(false);
        l->addWidget(b);
        return b;
    };
    auto *decale = new QHBoxLayout;
    bPlus1 = bouton(decale, "bPlus1", QStringLiteral("+1"), QStringLiteral("Tout avancer d'un jour"), 1);
    bMoins1 = bouton(decale, "bMoins1", QStringLiteral("-1"), QStringLiteral("Tout retarder d'un jour"), -1);
    bPlus7 = bouton(decale, "bPlus7", QStringLiteral("+7"), QStringLiteral("Tout avancer d'une semaine"), 7);
    bMoins7 = bouton(decale, "bMoins7", QStringLiteral("-7"), QStringLiteral("Tout retarder d'une semaine"), -7);
    milieu->addLayout(decale);
    QPushButton *bRemoveLines = bouton(milieu, "bRemoveLines", QStringLiteral("Enlever les lignes inutiles"), QString(), 0);
    QPushButton *bJoursLibres = bouton(milieu, "bJoursLibres", QStringLiteral("Calendrier des jours libres"), QString(), 0);
    QPushButton *bPrint = bouton(milieu, "bPrint", QStringLiteral("Imprimer"), QString(), 0);
    QPushButton *bWordPad = bouton(milieu, "bWordPad", QStringLiteral("Ouvrir avec WordPad ou Word"), QString(), 0);
    QPushButton *bLoadAgenda = bouton(milieu, "bLoadAgenda", QStringLiteral("Charger un agenda"), QString(), 0);
    bSaveAgenda = bouton(milieu, "bSaveAgenda", QStringLiteral("Sauvegarder l'agenda"), QString(), 0);
    QPushButton *bSaveAgendaAs =
        bouton(milieu, "bSaveAgendaAs", QStringLiteral("Sauvegarder l'agenda sous un autre nom"), QString(), 1);
    auto *transp = new QHBoxLayout;
    QPushButton *bTPlus = bouton(transp, "bTPlus", QStringLiteral("T+"), QStringLiteral("Transparence : Augmenter"), 0);
    QPushButton *bTMoins = bouton(transp, "bTMoins", QStringLiteral("T-"), QStringLiteral("Transparence : Réduire"), 0);
    milieu->addLayout(transp);
    bTronquer = bouton(milieu, "bTronquer", QStringLiteral("Tronquer l'agenda à la dernière action et ajouter légende"), QString(), 0);
    bTronquer->setCheckable(true);
    milieu->addStretch(1);
    rangee->addLayout(milieu);

    auto *droite = new QVBoxLayout;
    Re = new TRichEditURL(this);
    Re->setObjectName(QStringLiteral("Re"));
    // Two lines, the first one empty: Go() relies on this count to tell that no real list is
    // present.
    Re->setPlainText(QStringLiteral("\nListe d'actions"));
    droite->addWidget(Re, 1);
    auto *actions = new QHBoxLayout;
    QPushButton *bLoadAction = bouton(actions, "bLoadAction", QStringLiteral("Charger une liste d'actions"), QString(), 0);
    QPushButton *bSaveAction = bouton(actions, "bSaveAction", QStringLiteral("Sauvegarder cette liste d'actions"), QString(), 0);
    QPushButton *bImplant = bouton(actions, "bImplant", QStringLiteral("Construire l'agenda"), QString(), 0);
    droite->addLayout(actions);
    rangee->addLayout(droite, 2);

    // Shifting needs a period, so these stay disabled until bImplantClick() has run.
    for (QPushButton *b : {bPlus1, bMoins1, bPlus7, bMoins7}) {
        b->setEnabled(false);
        connect(b, &QPushButton::clicked, this, [this, b] { VarieJourClick(b->property("Tag").toInt()); });
    }
    connect(bRemoveLines, &QPushButton::clicked, this, &TAgendaForm::bRemoveLinesClick);
    connect(bJoursLibres, &QPushButton::clicked, this, &TAgendaForm::bJoursLibresClick);
    connect(bPrint, &QPushButton::clicked, this, &TAgendaForm::bPrintClick);
    connect(bWordPad, &QPushButton::clicked, this, &TAgendaForm::bWordPadClick);
    connect(bLoadAgenda, &QPushButton::clicked, this, &TAgendaForm::bLoadAgendaClick);
    connect(bSaveAgenda, &QPushButton::clicked, this, [this] { bSaveAgendaClick(0); });
    connect(bSaveAgendaAs, &QPushButton::clicked, this, [this] { bSaveAgendaClick(1); });
    connect(bTPlus, &QPushButton::clicked, this, [this] { Transparence(1); });
    connect(bTMoins, &QPushButton::clicked, this, [this] { Transparence(-1); });
    connect(bTronquer, &QPushButton::clicked, this, &TAgendaForm::bTronquerClick);
    connect(bLoadAction, &QPushButton::clicked, this, &TAgendaForm::bLoadActionClick);
    connect(bSaveAction, &QPushButton::clicked, this, &TAgendaForm::bSaveActionClick);
    connect(bImplant, &QPushButton::clicked, this, &TAgendaForm::bImplantClick);
    // Follows the caret, not the mouse, despite the slot's name.
    connect(agMemo, &QTextEdit::cursorPositionChanged, this, &TAgendaForm::agMemoMouseMove);
    Re->OnURLClick = [this](TRichEditURL *, const QString &url) { ReURLClick(url); };
    // Key presses in Re go through eventFilter() before the editor handles them.
    Re->installEventFilter(this);
    m_actionsEnregistrees = Re->toPlainText();
    m_agendaAffiche = agMemo->GetText();
    resize(1200, 700);
    PlaceQuandEncadree(*this, [this] { place(); });
}

// The agenda as the pane holds it: the lines laid out, or what the user typed into them.
QStringList TAgendaForm::lignesAgenda() const
{
    // Nothing typed: the lines as laid out are returned, without a round trip through the pane's
    // text export.
    if (!agendaTape())
        return lignes;
    // Trailing empty lines are dropped: "A\r\nB\r\n" splits into "A", "B" and "", and comes back
    // as two lines.
    QStringList l = agMemo->GetText().split(QStringLiteral("\r\n"));
    while (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// The flag is set by printable keys in eventFilter(); the comparison also catches pasting and
// deleting. Typing a letter and erasing it still counts as modified, because the flag stays up.
bool TAgendaForm::actionsModifiees() const { return ActModified || Re->toPlainText() != m_actionsEnregistrees; }

// Compares with what the pane gave back after the last fill or save, not with lignes, so a change
// the pane itself makes to the text is not taken for typing.
bool TAgendaForm::agendaTape() const { return agMemo->GetText() != m_agendaAffiche; }

// m_aSauver covers content produced by a button, which differs from any file although nobody typed
// it.
bool TAgendaForm::agendaModifie() const { return m_aSauver || agendaTape(); }

// On false the callers give up what they were about to do, leaving the text in place.
bool TAgendaForm::secuActions()
{
    return SauverAvant(QStringLiteral("Sauver le texte en cours ?"), [this] { return actionsModifiees(); },
                       [this] { bSaveActionClick(); });
}

bool TAgendaForm::secuAgenda()
{
    return SauverAvant(QStringLiteral("Sauver l'agenda ?"), [this] { return agendaModifie(); }, [this] { bSaveAgendaClick(0); });
}

// The actions come first; if that question is refused, the agenda's is not asked.
bool TAgendaForm::secuTextes() { return secuActions() && secuAgenda(); }

void TAgendaForm::closeEvent(QCloseEvent *e)
{
    if (!secuTextes()) {
        e->ignore();
        return;
    }
    // Answered No: the next opening starts from the files.
    ActModified = false;
    m_aSauver = false;
    m_actionsEnregistrees = Re->toPlainText();
    m_agendaAffiche = agMemo->GetText();
    QDialog::closeEvent(e);
}

// An empty pane still gives one empty line, so the result is never an empty list.
QStringList TAgendaForm::lignesActions() const
{
    return Re->toPlainText().split(QLatin1Char('\n'));
}

// The snapshot must be read back after SetText(); taken earlier, the new text would look typed.
// aSauver tells whether the content shown has yet to be saved.
void TAgendaForm::montre(const QStringList &l, bool aSauver)
{
    lignes = l;
    agMemo->clear();
    agMemo->SetText(l.join(QStringLiteral("\r\n")), true);
    m_agendaAffiche = agMemo->GetText();
    m_aSauver = aSauver;
}

// A hidden window asks nothing and answers true.
bool TAgendaForm::QuestionFin() { return !isVisible() || secuTextes(); }

void TAgendaForm::Go()
{
    TraceStep("1D000");
    // Open already with typed text: asked first, Cancel keeps everything as it is.
    if (isVisible() && !secuTextes()) {
        raise();
        return;
    }
    agMemo->setBGtext(0);
    ActModified = false;
    agMemo->hide();
    lPatienter->hide();
    if (isVisible())
        place(); // else as it shows, and again once framed
    // With agName empty, the next save asks for a file name instead of overwriting the previous
    // agenda.
    Legend.clear();
    agName.clear();
    sl.clear();
    slLibres.clear();
    bSaveAgenda->setEnabled(false);
    show();
    raise();
    // This setting holds the path of an action list, written by bSaveActionClick(). Without a
    // usable one, a pane of fewer than 3 lines, such as the two-line starting text, opens the file
    // dialog; a longer text is kept.
    const QString dernier = Reglages.lastAgenda;
    if (!dernier.isEmpty() && QFileInfo::exists(dernier))
        ChargeActions(dernier);
    else if (lignesActions().size() < 3)
        bLoadActionClick();
}

void TAgendaForm::place()
{
    // With no valid screen area the window keeps its size and position.
    const QRect libre = ZoneEcran(*this);
    if (!libre.isValid())
        return;
    const QMargins m = MargesCadre(*this);
    // Sizes here exclude the frame, hence the margins taken off: a free height of 1040 with
    // margins of 31 and 8 gives 1040 - 5 - 39 = 996. The width is left alone.
    resize(width(), std::max(minimumHeight(), libre.height() - 5 - m.top() - m.bottom()));
    PlaceCadre(*this, QPoint(x(), libre.top()), libre);
}

bool TAgendaForm::ChargeActions(const QString &fichier)
{
    if (!ChargeTexteRiche(fichier, *Re))
        return false;
    actName = fichier;
    ActModified = false;
    // Taken after loading, so that the loaded text itself is not seen as a change. A failed load
    // returns before this and leaves the name and the snapshot as they were.
    m_actionsEnregistrees = Re->toPlainText();
    return true;
}

void TAgendaForm::bImplantClick()
{
    TraceStep("1D100");
    lPatienter->show();
    Trace('n');
    bSaveAgenda->setEnabled(true);
    for (QPushButton *b : {bPlus1, bMoins1, bPlus7, bMoins7})
        b->setEnabled(true);
    lPatienter->hide();
}

// Mode 'n' builds from the list of actions and resets the period; any other mode reads the agenda
// pane again, typed changes included, and lays it out over the current dmin and dmax.
void TAgendaForm::Trace(char mode)
{
    TraceStep("1D101");
    if (mode == 'n') {
        const TLectureActions r = LitActions(lignesActions());
        if (!r.ok) {
            InfoBox(r.message, r.genre);
            // Without a period there is nothing to lay out. With one, the failed reading leaves sl
            // and the dates untouched and they are laid out again.
            if (dmin == 0)
                return;
        } else {
            sl = r.jours;
            // A new agenda runs from today to 31 December of the current year.
            dmin = TodayPacked();
            dmax = DateToPacked(QDate(CurrentYear(), 12, 31));
        }
    } else {
        sl = RelitAgenda(lignesAgenda());
    }
    const TAgendaTrace t = TraceAgenda(sl, dmin, dmax);
    // Kept for bJoursLibresClick(), which works from this result and not from the pane.
    slLibres = t.libres;
    QStringList l = t.lignes;
    if (bTronquer->isChecked()) {
        // Cut first, add the legend afterwards: the other way round, the legend would be part of
        // the text being cut.
        l = TronqueFin(l);
        Legend = Legende(lignesActions());
    }
    montre(AjouteLegende(l, Legend));
    agMemo->show();
    if (t.sansAction)
        InfoBox(QStringLiteral("Aucune action n'a été trouvée..."), ibAvertissement);
    if (!t.horsPeriode.isEmpty())
        InfoBox(QStringLiteral("Ces actions tombent après le ") + PackedDateToText(dmax) +
                    QStringLiteral(" et ne sont pas dans l'agenda :\r") + t.horsPeriode.join(QLatin1Char('\r')),
                ibAvertissement);
}

void TAgendaForm::VarieJourClick(int tag)
{
    // Periods with a difference below 15 are not shifted; equal bounds, which give 0, stop here
    // too.
    if (int(dmax) - int(dmin) < 15)
        return;
    // Both ends move by the same number of days, so the length is kept: with -7, 10 March to 31
    // December becomes 3 March to 24 December.
    AddDaysPacked(dmin, tag);
    AddDaysPacked(dmax, tag);
    Trace('v');
}

void TAgendaForm::bRemoveLinesClick()
{
    montre(EnleveLignesInutiles(lignesAgenda()), true);
}

void TAgendaForm::bJoursLibresClick()
{
    montre(JoursLibres(slLibres), true);
}

void TAgendaForm::bTronquerClick()
{
    // The button is checkable and its state has already changed when the click arrives. Releasing
    // it leaves the pane as it is; Trace() reads the state at the next layout.
    if (!bTronquer->isChecked())
        return;
    Legend = Legende(lignesActions());
    montre(AjouteLegende(TronqueFin(lignesAgenda()), Legend), true);
}

void TAgendaForm::bLoadAgendaClick()
{
    TraceStep("1D102");
    if (!secuAgenda())
        return;
    const QString nf = ChoisirFichier({.Titre = QStringLiteral("Charger un agenda"), .Filtre = kFiltreTextes, .Dossier = DossierAgenda(), .Fenetre = this});
    if (nf.isEmpty())
        return;
    QString texte = ReadTextFile(nf, true);
    // Braces are turned into the dot notation before the lines are split: "{abc}" becomes ".abc".
    texte.replace(QLatin1Char('{'), QLatin1Char('.'));
    texte.remove(QLatin1Char('}'));
    const QStringList l = SplitLines(texte);
    montre(l);
    agMemo->show();
    setWindowTitle(QStringLiteral("Agenda - ") + QFileInfo(nf).completeBaseName());
    PackedDate a = 0, b = 0;
    // The period is read into locals and copied only on success, so a bad date leaves the former
    // dmin and dmax in place. value(1) gives an empty string when the file has fewer than two
    // lines.
    if (LitPeriode(l, a, b)) {
        dmin = a;
        dmax = b;
    } else {
        InfoBox(QStringLiteral("Date incorrecte: ") + l.value(1), ibErreur);
    }
    // The next plain save writes to this file without asking for a name.
    agName = nf;
}

void TAgendaForm::bSaveAgendaClick(int tag)
{
    TraceStep("1D067");
    if (Hote().LectureSeule(true))
        return;
    QString nf = agName;
    // Tag 0 reuses the known name; tag 1, or no name yet, opens the dialog.
    if (tag != 0 || nf.isEmpty()) {
        QDir().mkpath(DossierAgenda());
        nf = ChoisirFichier({.Titre = QStringLiteral("Sauvegarder l'agenda"), .Filtre = kFiltreTextes, .Dossier = DossierAgenda(),
                             .Sauver = true, .Fenetre = this});
        if (nf.isEmpty())
            return;
        nf = ForceExtension(nf, QStringLiteral(".Txt"));
    }
    // The lines as laid out, with what the user typed into them (the pane's own text export
    // would drop a leading tab at every save).
    const QStringList l = lignesAgenda();
    QString raison;
    // On failure the method leaves before touching the flag and the snapshot, so the agenda still
    // counts as unsaved.
    if (!WriteTextFile(nf, l.join(QStringLiteral("\r\n")), false, &raison)) {
        ErreurEcriture(nf, raison);
        return;
    }
    // Must go with the new snapshot: once that is taken, lignesAgenda() returns lignes again, and
    // the old lines would bring back the text from before the typing.
    lignes = l;
    m_agendaAffiche = agMemo->GetText();
    m_aSauver = false;
    setWindowTitle(QStringLiteral("Agenda - ") + QFileInfo(nf).completeBaseName());
    agName = nf;
    bSaveAgenda->setEnabled(false);
}

void TAgendaForm::bLoadActionClick()
{
    TraceStep("1D103");
    if (!secuActions())
        return;
    // Made at first use, as start-up makes it: the dialog opens in it, not in the working folder.
    QDir().mkpath(DossierActions());
    const QString nf =
        ChoisirFichier({.Titre = QStringLiteral("Charger une liste d'actions"), .Filtre = kFiltreRtf, .Dossier = DossierActions(), .Fenetre = this});
    if (!nf.isEmpty())
        ChargeActions(nf);
}

void TAgendaForm::bSaveActionClick()
{
    TraceStep("1D104");
    QDir().mkpath(DossierActions());
    QString nf = ChoisirFichier({.Titre = QStringLiteral("Sauvegarder cette liste d'actions"), .Filtre = kFiltreRtf,
                                  .Dossier = DossierActions(), .Sauver = true, .Nom = QFileInfo(actName).fileName(), .Fenetre = this});
    if (nf.isEmpty())
        return;
    nf = ForceExtension(nf, QStringLiteral(".rtf"));
    // A failed write keeps the old name, setting and modified state.
    if (!EcritTexteRiche(nf, *Re))
        return;
    actName = nf;
    // Go() loads this list the next time the window is opened.
    Reglages.lastAgenda = nf;
    ActModified = false;
    m_actionsEnregistrees = Re->toPlainText();
}

// Shows the caret's line number and finds the day of the action on that line by searching for its
// text in the list of actions.
void TAgendaForm::agMemoMouseMove()
{
    const int n = agMemo->textCursor().blockNumber();
    // Moves within one line need no new search, and lines from index 999 on are not followed.
    if (n == OldLigne || n >= 999)
        return;
    OldLigne = Ligne = n;
    panel0->setText(QStringLiteral(" Ligne ") + QString::number(n + 1));
    panel1->clear();
    // The first 7 characters are skipped and the rest is the text searched for. A shorter line
    // gives an empty string, which leaves panel1 blank.
    LigneCour = agMemo->textCursor().block().text().mid(7).trimmed();
    if (LigneCour.isEmpty())
        return;
    QString jour;
    for (const QString &l : lignesActions()) {
        // The latest line starting with J gives the day, by its first word. With "J3 Début"
        // followed by "Nourrir", a caret on "Nourrir" shows "jour J3". The first line containing
        // the text wins, so an action repeated on several days shows the earliest in the list.
        if (l.startsWith(QLatin1Char('J')))
            jour = l.section(QLatin1Char(' '), 0, 0);
        if (l.contains(LigneCour)) {
            if (!jour.isEmpty())
                panel1->setText(QStringLiteral("jour ") + jour);
            break;
        }
    }
}

void TAgendaForm::bPrintClick()
{
    TraceStep("1D057");
    // Where the user chose in the dialog, a PDF file included.
    QPrinter printer(QPrinter::HighResolution);
    if (ChoisirImprimante(printer))
        agMemo->Imprime(printer, QCoreApplication::applicationName() + QStringLiteral(": Agenda"));
}

void TAgendaForm::bWordPadClick()
{
    agMemo->Exporter(1);
}

void TAgendaForm::ReURLClick(const QString &url)
{
    // fromUserInput() gives a bare host name the http scheme, so it passes the test below. Text it
    // cannot interpret yields an empty scheme and is refused, as are schemes such as file.
    const QUrl u = QUrl::fromUserInput(url);
    const QString schema = u.scheme().toLower();
    if (schema != QLatin1String("http") && schema != QLatin1String("https") && schema != QLatin1String("mailto")) {
        InfoBox(QStringLiteral("Ce lien n'est pas ouvert :\r") + url + QStringLiteral("\r\rSeuls les liens http, https et mailto s'ouvrent."),
                ibAvertissement);
        return;
    }
    Desktop().openUrl(u);
}

void TAgendaForm::Transparence(int sens)
{
    if (sens > 0) {
        // Each step takes 5 % off, rounded down: 255, 242, 229. The last step starts from 101 at
        // the lowest and gives 95, so the window stays visible.
        if (alpha > 100)
            alpha = int(alpha * 0.95);
    } else {
        // From 243 up, 5 % more would pass 255 (243 gives 255.15), so the value is set to fully
        // opaque; 242 still gives 254.
        alpha = alpha > 242 ? 255 : int(alpha * 1.05);
    }
    setWindowOpacity(alpha / 255.0);
}

bool TAgendaForm::eventFilter(QObject *o, QEvent *e)
{
    if (o == Re && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Control characters such as Backspace are not printable and do not raise the flag; the
        // text comparison in actionsModifiees() sees their effect.
        if (!k->text().isEmpty() && k->text()[0].isPrint()) {
            ActModified = true;
            // A line starting with a capital J is what agMemoMouseMove() takes for a day, so a j
            // typed at the start of a line is put in as J.
            if (k->text() == QStringLiteral("j") && Re->textCursor().atBlockStart()) {
                Re->textCursor().insertText(QStringLiteral("J"));
                // The key is consumed here, otherwise the editor would insert the small j as well.
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}
