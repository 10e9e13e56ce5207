/*
 * Drives a single window through several modes: memos and records kept in files, plain texts,
 * breeding calendars and the removal of supers from a hive. Go asks about unsaved work, switches
 * the mode and fills the pane through montre, and Texte reads the pane back in the form that is
 * written to disk. The mode in m_q decides which buttons show and what saving, validating and
 * closing mean. In the modes with a file, the enabled state of bSauver is itself the "unsaved"
 * flag, so code that changes the text must also set that button correctly. Changes in the
 * workspace come in through changeEspace, which refreshes or closes the window.
 */
#include "uMemo.h"

#include "uApiHote.h"
#include "uAutreCote.h"
#include "uBoutons.h"
#include "kwRichEdit.h"
#include "uApiBox.h"
#include "uChoixFichiers.h"
#include "uCouleurs.h"
#include "uDatesOutils.h"
#include "uDesktop.h"
#include "uFichiersOutils.h"
#include "uPilHausModele.h"
#include "uPlaceFenetre.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uTraceur.h"
#include "uVisitHotes.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace {

QString titre() { return QGuiApplication::applicationDisplayName(); }

// The modes whose text lives in a file of their own. The answer governs the arming of bSauver, the
// question on leaving, and whether Recharger and Vider are offered, so a new mode with a file has
// to be added here.
bool aUnFichier(std::uint8_t q) { return q == mmRucher || q == mmRemarques || q == mmCondit || q == mmVentes; }

} // namespace

TMemoForm::TMemoForm(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("MemoForm"));
    resize(620, 560);
    auto *lay = new QVBoxLayout(this);
    Memo = new TkwRe(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    lay->addWidget(Memo, 1);
    auto *barre = new QHBoxLayout;
    lay->addLayout(barre);
    bJours = BoutonDeRangee(this, barre, "bJours", QStringLiteral("Jours"));
    bVerbos = BoutonDeRangee(this, barre, "bVerbos", QStringLiteral("Verbosité"));
    puVerbos = new QMenu(bVerbos);
    puVerbos->setObjectName(QStringLiteral("puVerbos"));
    // The position of a level is the verbosity handed to calendrier: 0 for the first, 2 for the
    // last, which is also the one Go starts a calendar with.
    const char *niveaux[] = {"Minimale", "Moyenne", "Complète"};
    for (int i = 0; i < 3; ++i) {
        QAction *a = puVerbos->addAction(QString::fromUtf8(niveaux[i]));
        connect(a, &QAction::triggered, this, [this, i] { VerbosClick(i); });
    }
    bVerbos->setMenu(puVerbos);
    bValider = BoutonDeRangee(this, barre, "bValider", QStringLiteral("Valider"));
    bSauver = BoutonDeRangee(this, barre, "bSauver", QStringLiteral("Sauver"));
    bRecharger = BoutonDeRangee(this, barre, "bRecharger", QStringLiteral("Recharger"));
    bVider = BoutonDeRangee(this, barre, "bVider", QStringLiteral("Vider"));
    bQuitter = BoutonDeRangee(this, barre, "bQuitter", QStringLiteral("Quitter"));
    connect(bJours, &QPushButton::clicked, this, &TMemoForm::bJoursClick);
    connect(bValider, &QPushButton::clicked, this, &TMemoForm::bValiderClick);
    connect(bSauver, &QPushButton::clicked, this, &TMemoForm::bSauverClick);
    connect(bRecharger, &QPushButton::clicked, this, &TMemoForm::bRechargerClick);
    connect(bVider, &QPushButton::clicked, this, &TMemoForm::bViderClick);
    connect(bQuitter, &QPushButton::clicked, this, &TMemoForm::bQuitterClick);
    // Typing or pasting in a mode that has a file arms "Sauver".
    connect(Memo, &QTextEdit::textChanged, this, [this] {
        // montre raises m_remplit while it fills the pane, so a text being loaded does not count
        // as an edit by the user.
        if (!m_remplit && aUnFichier(m_q))
            bSauver->setEnabled(true);
    });
    // A QTextEdit receives its mouse events on its viewport, so a filter on Memo itself would not
    // see the clicks that eventFilter looks for.
    Memo->viewport()->installEventFilter(this);
    connect(&AvisEspace(), &TAvisEspace::Change, this, &TMemoForm::changeEspace);
    connect(&AvisEspace(), &TAvisEspace::RucherRenomme, this, [this](std::uint64_t id) {
        if (isVisible() && id == m_box.Id())
            suitRucher();
    });
    // The calendar modes are left out because calendrier sets their size and position itself.
    PlaceQuandEncadree(*this, [this] {
        if (m_q != mmCalRuche && m_q != mmCalRucher)
            place();
    });
}

TMemoForm::~TMemoForm() = default;

// Replaces the content of the pane without arming bSauver; a caller whose new text still has to be
// saved enables the button afterwards. The sales record is turned into words here and turned back
// by Texte, so callers pass and receive the record form.
void TMemoForm::montre(const QString &texte)
{
    m_remplit = true;
    Memo->clear();
    // Only the shown texts are styled: a file's lines are written back as they were read.
    const bool style = m_q == mmTexte || m_q == mmCalRuche || m_q == mmCalRucher;
    QString t = m_q == mmVentes ? VentesEnMots(texte) : texte;
    // Every trailing line break goes, so "a\r\n\r\n" is shown as "a". Texte trims the same way,
    // which keeps the two directions consistent.
    while (t.endsWith(u'\n') || t.endsWith(u'\r'))
        t.chop(1);
    // A plain text reads on the pane: not in the pale colour the styled lines start from.
    if (!style)
        Memo->setContrastText();
    if (!t.isEmpty())
        Memo->SetText(t, style);
    if (m_q == mmVentes)
        colorePastilles();
    m_remplit = false;
}

// Runs while montre still holds m_remplit, so that the change of format does not arm bSauver.
// Switching undo off also empties the document's undo history, which costs nothing here because
// the text has just been set afresh.
void TMemoForm::colorePastilles()
{
    // The swatch of a legend in words takes its year's colour, no edit of the user's to undo.
    static const QRegularExpression annee(QStringLiteral("^██ (\\d{4}) : "));
    QTextDocument *doc = Memo->document();
    const bool annulable = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QRegularExpressionMatch m = annee.match(b.text());
        if (!m.hasMatch())
            continue;
        // The swatch is the first two characters of the line, so the selection runs from the start
        // of the block to position + 2 and leaves the year in its normal colour.
        QTextCursor c(b);
        c.setPosition(b.position() + 2, QTextCursor::KeepAnchor);
        QTextCharFormat f;
        // For "██ 2024 : " the capture is 2024 and 2024 % 100 passes 24. Without the modulo a
        // four-digit year would not fit in the uint8_t.
        f.setForeground(BgrToColor(CouleurAnnee(std::uint8_t(m.captured(1).toInt() % 100))));
        c.mergeCharFormat(f);
    }
    doc->setUndoRedoEnabled(annulable);
}

QString TMemoForm::Texte() const
{
    QString t = Memo->GetText();
    while (t.endsWith(u'\n') || t.endsWith(u'\r'))
        t.chop(1);
    return m_q == mmVentes ? VentesDuTexte(t) : t;
}

// Supers count as unsaved while removals are pending in APile; a mode with a file does so while
// bSauver is enabled. Plain texts and calendars are never unsaved, even though their Sauver button
// can export them.
bool TMemoForm::NonEnregistre() const
{
    if (m_q == mmHausses)
        return m_retrait && !m_retrait->APile.isEmpty();
    return aUnFichier(m_q) && bSauver->isEnabled();
}

bool TMemoForm::QuestionFin() { return peutQuitter(true); }

// Returns true when the present text may be left. With supers, Yes means dropping the pending
// removals, which the caller then does by resetting m_retrait. With a file, Yes depends on ecrit
// succeeding, so a failed write keeps the text on screen, and Cancel refuses. A hidden window has
// nothing to ask.
bool TMemoForm::peutQuitter(bool fin)
{
    if (!isVisible() || !NonEnregistre())
        return true;
    if (m_q == mmHausses)
        return InfoBox(m_retrait->QuestionQuitter(), ibOuiNon) == mrOui;
    switch (InfoBox(QStringLiteral("Enregistrer ce texte ?"), ibOuiNonAnnuler)) {
    case mrOui:
        return ecrit();
    // When closing or changing text, No disarms bSauver so that the same text is not asked about
    // twice.
    case mrNon:
        // A later question may still stop the end: the text stays unsaved on screen.
        if (!fin)
            bSauver->setEnabled(false);
        return true;
    default:
        return false;
    }
}

// An apiary's memo takes its path from the apiary's present name, so that it follows a renaming.
// Once the apiary no longer answers, the last path in m_nf is used.
QString TMemoForm::Fichier() const
{
    if (m_q == mmRucher)
        if (const TOBox *box = m_box.get())
            return FichierMemo(m_q, box->Nom);
    return m_nf;
}

void TMemoForm::suitRucher()
{
    if (m_q != mmRucher)
        return;
    m_nf = Fichier();
    if (const TOBox *box = m_box.get())
        setWindowTitle(titre() + QStringLiteral(" - Un memo par rucher : ") + box->Nom);
}

void TMemoForm::changeEvent(QEvent *e)
{
    // Back from the main window, where the apiary may have been renamed.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        suitRucher();
    QWidget::changeEvent(e);
}

// Writes the text to the mode's own file and returns false if it stays unsaved. suitRucher comes
// first so that a memo goes under the apiary's current name. bSauver is disabled only after a
// successful write, since peutQuitter relies on it.
bool TMemoForm::ecrit()
{
    suitRucher();
    if (m_nf.isEmpty())
        return true;
    // Read-only: the text stays in the window, unsaved, and the window stays open.
    if (Hote().LectureSeule(true))
        return false;
    QFileInfo(m_nf).dir().mkpath(QStringLiteral("."));
    QString raison;
    if (!WriteTextFile(m_nf, Texte(), false, &raison)) {
        ErreurEcriture(m_nf, raison);
        return false;
    }
    bSauver->setEnabled(false);
    return true;
}

// Returns false, leaving the window as it was, when the mode is not one it shows, the apiary or
// hive it needs is missing, or the user keeps the present text.
bool TMemoForm::Go(std::uint8_t q, const QString &Cap_Texte, const QString &DatDepose, TOBox *box, TFigure *f)
{
    TraceStep("24000");
    // Typed input goes through a modal dialog of its own and never touches the text in this
    // window. The result is left in Texte2, and cancelling gives the same false as an empty text.
    if (q == mmSaisie) {
        Texte2 = SaisieTexteMemo(parentWidget());
        return !Texte2.isEmpty();
    }
    // This test and the one that shows bValider compare modes by number, so the order of the mm
    // constants matters when one is added.
    if (q == mmRien || q > mmVentes)
        return false;
    if ((q == mmRucher || q == mmCalRucher) && !box)
        return false;
    if (q == mmCalRuche && !f)
        return false;
    // Must precede the assignments below: the question and any saving still need the old mode,
    // apiary, file and pending removals.
    if (!peutQuitter())
        return false;
    m_q = q;
    m_box = box;
    m_fig = f;
    m_retrait.reset();
    m_legende = Cap_Texte;
    m_nf = FichierMemo(q, box ? box->Nom : QString());

    bJours->setVisible(q == mmRucher);
    bVerbos->setVisible(q == mmCalRuche || q == mmCalRucher);
    bValider->setVisible(q >= mmRemarques && q <= mmRien);
    bSauver->setVisible(true);
    bRecharger->setVisible(aUnFichier(q));
    bVider->setVisible(aUnFichier(q));
    bSauver->setEnabled(false);
    Memo->setReadOnly(q == mmHausses);
    Memo->setFontFamily(q == mmTexte ? QStringLiteral("Courier New") : QStringLiteral("Arial"));
    Memo->setBGtext(q == mmRucher ? 0 : -1);

    switch (q) {
    case mmRucher:
        suitRucher();
        break;
    case mmRemarques:
        setWindowTitle(titre() + QStringLiteral(" - Contenu du menu \"Remarques\""));
        break;
    case mmCondit:
        setWindowTitle(titre() + QStringLiteral(" - Conditionnement du miel en ") + CurrentYearText());
        break;
    case mmHausses:
        setWindowTitle(Cap_Texte.isEmpty() || !f ? QStringLiteral("Hausses: Date, action, repère") : Cap_Texte);
        break;
    case mmTexte:
        // Its first line, without the tab that makes it the pane's title.
        setWindowTitle(titre() + QStringLiteral(" - ") + Cap_Texte.section(u'\r', 0, 0).section(u'\n', 0, 0).trimmed());
        break;
    case mmVentes:
        setWindowTitle(QStringLiteral("Récapitulatif des reines vendues"));
        break;
    default:
        setWindowTitle(Cap_Texte);
        break;
    }

    switch (q) {
    case mmRucher:
    case mmRemarques:
    case mmCondit: {
        const QString fichier = FindNoCase(m_nf);
        // The pane is emptied, or given the example, before the file is read. If charge then
        // fails, the previous mode's text is not left under the new title, where it could be saved
        // into the wrong file.
        montre(q == mmCondit && !QFileInfo::exists(fichier) ? ExempleConditionnement() + QStringLiteral("\r\n") : QString());
        if (QFileInfo::exists(fichier))
            charge(fichier);
        bJours->setEnabled(true);
        break;
    }
    case mmHausses:
        // Without a hive the text given is a history to show.
        m_retrait = f ? std::make_unique<TRetraitHausses>(f->DeCodeHausse(), Cap_Texte, DatDepose)
                      : std::make_unique<TRetraitHausses>(Cap_Texte, QString(), QString());
        montre(m_retrait->Texte());
        break;
    case mmTexte:
        montre(Cap_Texte);
        break;
    case mmCalRuche:
    case mmCalRucher:
        m_verb = 2;
        calendrier(2);
        break;
    case mmVentes: {
        const QString fichier = FindNoCase(m_nf);
        const QString record = QFileInfo::exists(fichier) ? ReadTextFile(fichier, false) : QString();
        // An empty sale is passed so that the record is brought up to the current year without
        // adding a line. If that changed more than the surrounding blanks, bSauver is armed and
        // closing will ask.
        const QString t = ::AjouteVente(record, CurrentYear(), QString());
        montre(t);
        bSauver->setEnabled(t.trimmed() != record.trimmed());
        break;
    }
    default:
        break;
    }
    // Placed as it shows, and again once framed; already shown, where it stands.
    if (isVisible() && q != mmCalRuche && q != mmCalRucher)
        place();
    show();
    raise();
    activateWindow();
    return true;
}

void TMemoForm::place()
{
    const QRect zone = ZoneLibre ? ZoneLibre() : QRect();
    if (!zone.isValid())
        return;
    // The frame (title bar included) within the zone; a window taller than it is shortened.
    PlaceCadre(*this, pos(), zone);
}

// Adds a sale to the record on screen, opening it first if needed. If the user refuses to give up
// the present text, the sale is written straight to the file and that text stays. Returns false
// only when the sale could not be recorded. The :: is required, as this method hides the free
// function of the same name.
bool TMemoForm::AjouteVente(const QString &ligne)
{
    TraceStep("24001");
    if (m_q != mmVentes || !isVisible()) {
        if (!Go(mmVentes)) {
            // The window keeps another text: the sale goes into the record's file itself.
            if (Hote().LectureSeule(true))
                return false;
            const QString nf = FichierMemo(mmVentes, QString());
            const QString fichier = FindNoCase(nf);
            const QString record = QFileInfo::exists(fichier) ? ReadTextFile(fichier, false) : QString();
            QString raison;
            if (!WriteTextFile(nf, ::AjouteVente(record, CurrentYear(), ligne), false, &raison)) {
                ErreurEcriture(nf, raison);
                return false;
            }
            return true;
        }
    }
    // Starts from the pane, not from the file, so edits not yet saved are kept along with the new
    // sale.
    montre(::AjouteVente(Texte(), CurrentYear(), ligne));
    // Kept when the user saves it: the window asks before it closes, before another text
    // replaces it and before the program ends.
    bSauver->setEnabled(true);
    return true;
}

// Recomputes the calendar from the live apiary and, in mmCalRuche, from its hive; if one of them
// is gone the pane is left as it is.
void TMemoForm::calendrier(int verb)
{
    TOBox *box = m_box.get();
    TFigure *f = m_fig.get();
    if (!box || (m_q == mmCalRuche && !f))
        return;
    const TCalendrier cal = CalendElev(*box, m_q == mmCalRuche ? f : nullptr, verb, m_legende);
    montre(cal.texte);
    if (QWidget *p = parentWidget()) {
        // The height follows the number of lines, up to that of the parent: 10 lines give 20 * 10
        // + 110 = 310, while 50 lines give 1110 and are cut to 900 in a parent 900 high.
        resize(width(), std::min(20 * cal.lignes + 110, p->height()));
        move(x(), p->y());
    }
    if (!cal.ignores.isEmpty())
        InfoBox(QStringLiteral("Elevages illisibles, laissés de côté :\r") + cal.ignores.join(u'\r'), ibAvertissement);
}

void TMemoForm::VerbosClick(int verb)
{
    // Kept so that changeEspace can redo the calendar at the level the user chose.
    m_verb = std::clamp(verb, 0, 2);
    calendrier(m_verb);
}

// Fills an empty memo with lines of days; blanks alone count as empty. The text is set outside
// montre, so it counts as an edit and arms bSauver.
void TMemoForm::bJoursClick()
{
    TraceStep("24002");
    if (!Texte().trimmed().isEmpty()) {
        InfoBox(QStringLiteral("Action impossible car le texte n'est pas vide"), ibErreur);
        return;
    }
    bJours->setVisible(false);
    // Laid out as lines of the pane: an unstyled text takes the pane's pale default colour.
    Memo->SetText(LignesJours(TodayPacked()).join(QStringLiteral("\r\n")), true);
}

// i is the number of the block clicked, counted in the text m_retrait last produced. The pane must
// therefore show exactly that text, which is why it is refilled after each accepted click.
void TMemoForm::LigneClick(int i)
{
    if (m_q != mmHausses || !m_retrait || !m_retrait->Clique(i))
        return;
    montre(m_retrait->Texte());
}

void TMemoForm::bValiderClick()
{
    TraceStep("24003");
    if (m_q == mmHausses && m_retrait && m_retrait->Retrait) {
        TFigure *f = m_fig.get();
        TOBox *box = m_fig.Rucher();
        if (!f) {
            close();
            return;
        }
        EcritHausses(m_espace, box, *f, CodeHausses(m_retrait->Texte()), m_retrait->APile);
        // The removals are now in the hive. Left in APile, they would make close() ask whether to
        // abandon them.
        m_retrait->APile.clear();
    }
    if (aUnFichier(m_q) && bSauver->isEnabled() && !ecrit())
        return;
    close();
}

// Only the sales record is saved to its own file here. The other modes export the pane as rich
// text to a file the user picks, which does not disarm bSauver: a memo is written to its own file
// by Valider or on leaving.
void TMemoForm::bSauverClick()
{
    TraceStep("24004");
    if (m_q == mmVentes) {
        ecrit();
        return;
    }
    QString nom;
    if (m_q == mmHausses && m_fig)
        nom = QStringLiteral("Hausses de ") + m_fig.Nom() + QStringLiteral(".rtf");
    else if (m_q == mmCalRuche && m_fig)
        nom = QStringLiteral("Calendrier élevage sur ") + m_fig.Nom() + QStringLiteral(".rtf");
    else if (m_q == mmCalRucher && m_box)
        nom = QStringLiteral("Elevages dans \"") + m_box->Nom + QStringLiteral("\".rtf");
    TDemandeFichiers d;
    d.Filtre = QStringLiteral("Textes riches|*.rtf|Tous fichiers|*.*");
    d.Dossier = DossierDonnees;
    d.Sauver = true;
    d.Nom = ComposantSur(nom);
    QString fichier = ChoisirFichier(d);
    if (fichier.isEmpty())
        return;
    // A name without the extension has its last suffix replaced: "notes.v2.txt" becomes
    // "notes.v2.rtf", and "memo" becomes "memo.rtf".
    if (!fichier.contains(QStringLiteral(".rtf"), Qt::CaseInsensitive))
        fichier = QFileInfo(fichier).path() + u'/' + QFileInfo(fichier).completeBaseName() + QStringLiteral(".rtf");
    QString raison;
    if (!WriteWholeFile(fichier, Memo->rtf(), &raison)) {
        ErreurEcriture(fichier, raison);
        return;
    }
    if (InfoBox(QStringLiteral("Ouvrir ce fichier ?"), ibOuiNon) == mrOui)
        Desktop().openUrl(QUrl::fromLocalFile(fichier));
}

// Reads the mode's file again, dropping the edits once the user agrees. Without a file, the sales
// record restarts from its first line, and the other modes let the user choose a text to import.
void TMemoForm::bRechargerClick()
{
    TraceStep("24005");
    if (!aUnFichier(m_q))
        return;
    if (bSauver->isEnabled()
        && InfoBox(QStringLiteral("Les modifications seront perdues..\r\rContinuer ?"), ibOuiNon) != mrOui)
        return;
    QString fichier = FindNoCase(m_nf);
    if (m_q == mmVentes) {
        const QString record = QFileInfo::exists(fichier) ? ReadTextFile(fichier, false) : QString();
        montre(record.isEmpty() ? PremiereLigneVentes() + QStringLiteral("\r\n") : record);
        bSauver->setEnabled(false);
        return;
    }
    bool importe = false;
    if (!QFileInfo::exists(fichier)) {
        TDemandeFichiers d;
        d.Filtre = QStringLiteral("Texte riche|*.rtf|Texte|*.txt|Tous fichiers|*.*");
        d.Dossier = DossierDonnees;
        fichier = ChoisirFichier(d);
        if (fichier.isEmpty())
            return;
        importe = true;
    }
    if (!charge(fichier))
        return;
    // Another file is only imported: the mode's own file is still the one written.
    bSauver->setEnabled(importe);
}

bool TMemoForm::charge(const QString &fichier)
{
    // Opened only to learn whether it can be read, so that a failure is reported and the pane
    // keeps its content.
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly)) {
        InfoBox(QStringLiteral("Le fichier\r") + fichier + QStringLiteral("\rn'a pas pu être lu."), ibErreur);
        return false;
    }
    f.close();
    montre(ReadTextFile(fichier, false));
    return true;
}

void TMemoForm::bViderClick()
{
    TraceStep("24006");
    montre(QString());
    bSauver->setEnabled(false);
    if (m_q == mmCondit) {
        montre(ExempleConditionnement() + QStringLiteral("\r\n"));
    } else if (m_q == mmVentes) {
        montre(PremiereLigneVentes() + QStringLiteral("\r\n\r\n"));
        // montre does not arm the button, so the restarted record is marked as unsaved here.
        bSauver->setEnabled(true);
    }
}

void TMemoForm::bQuitterClick() { close(); }

void TMemoForm::closeEvent(QCloseEvent *e)
{
    if (!peutQuitter()) {
        e->ignore();
        return;
    }
    // Leaving was agreed to, so the pending removals are dropped. The window is only hidden by
    // closing and can be shown again by Go.
    m_retrait.reset();
    QWidget::closeEvent(e);
}

bool TMemoForm::eventFilter(QObject *o, QEvent *e)
{
    if (o == Memo->viewport() && e->type() == QEvent::MouseButtonRelease && m_q == mmHausses) {
        const auto *m = static_cast<QMouseEvent *>(e);
        // The event's position is already in viewport coordinates, as cursorForPosition expects;
        // the block number is the line of the history. The event is then passed on, so the pane
        // still handles the release.
        LigneClick(Memo->cursorForPosition(m->position().toPoint()).blockNumber());
    }
    return QWidget::eventFilter(o, e);
}

void TMemoForm::changeEspace(const TChangeEspace &c)
{
    if (!isVisible())
        return;
    // A box being closed still answers: its memo keeps the name it had last.
    if (c.Concerne(m_box))
        suitRucher();
    if (m_q == mmHausses && c.Concerne(m_fig)) {
        // A pending removal is validated into the hive as it is now; a hive gone closes.
        if (c.Genre == TGenreChange::Fermee || !m_fig) {
            // Dropped before close(), otherwise closeEvent would ask about removals that no longer
            // have a hive to go to.
            m_retrait.reset();
            close();
        } else if (m_retrait && m_retrait->APile.isEmpty()) {
            const QString legende = m_legende;
            const bool retrait = m_retrait->Retrait;
            m_retrait = std::make_unique<TRetraitHausses>(m_fig->DeCodeHausse(), retrait ? legende : QString(), QString());
            montre(m_retrait->Texte());
        }
    } else if ((m_q == mmCalRuche || m_q == mmCalRucher) && c.Concerne(m_box)) {
        if (c.Genre == TGenreChange::Fermee || !m_box || (m_q == mmCalRuche && !m_fig))
            close();
        else
            calendrier(m_verb);
    }
}

// Modal input of a text. Cancelling and validating an empty pane both return an empty string, so a
// caller cannot tell them apart.
QString SaisieTexteMemo(QWidget *parent)
{
    TraceStep("24007");
    QDialog d(parent);
    d.setObjectName(QStringLiteral("MemoSaisie"));
    d.setWindowTitle(QStringLiteral("Saisir le texte et valider"));
    auto *lay = new QVBoxLayout(&d);
    auto *pane = new TkwRe(&d);
    pane->setObjectName(QStringLiteral("Memo"));
    lay->addWidget(pane);
    auto *barre = new QHBoxLayout;
    lay->addLayout(barre);
    QPushButton *valider = BoutonDeRangee(&d, barre, "bValider", QStringLiteral("Valider"));
    QPushButton *quitter = BoutonDeRangee(&d, barre, "bQuitter", QStringLiteral("Quitter"));
    QObject::connect(valider, &QPushButton::clicked, &d, &QDialog::accept);
    QObject::connect(quitter, &QPushButton::clicked, &d, &QDialog::reject);
    return d.exec() == QDialog::Accepted ? pane->GetText() : QString();
}

TMemoForm &MemoForm()
{
    // One shared window, created on first use. The QPointer turns null if the window is destroyed,
    // and the next call then builds a new one, so callers should ask again instead of keeping the
    // reference.
    static QPointer<TMemoForm> f;
    if (!f)
        f = new TMemoForm;
    return *f;
}
