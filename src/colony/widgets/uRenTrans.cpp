/*
 * Runs a modal dialog that names or renames a hive, or moves it into a crate held at the workshop.
 * Go resets the reused dialog, blocks in exec() and returns whether something was applied. Typing
 * disarms the action button and starts a two-second pause; when it ends, or sooner on Return or a
 * mouse move, newNamTimer checks the name. That check enables the button for a free name, starts
 * the exchange at once for a matching crate, or cuts the entry back to its first letter. The box
 * and hive pointers are borrowed for the length of one Go, and m_remplit marks text set by the
 * code so that it does not trigger a check.
 */
#include "uRenTrans.h"

#include "uApiBox.h"
#include "uApiHote.h"
#include "uCouleurs.h"
#include "uDiversOutils.h"
#include "uPompe.h"
#include "uRenTransModele.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uTraceur.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextCursor>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QVBoxLayout>

namespace {

// Colours are in $BBGGRR order, as ligne hands them to BgrToColor: 0x0000FF is red, not blue.
constexpr std::uint32_t kVert = 0x008000;
constexpr std::uint32_t kRouge = 0x0000FF;
constexpr std::uint32_t kOrange = 0x0070E0;
constexpr std::uint32_t kNoir = 0x000000;
// Indexed by the radio button's id, so the order must match libelles in the constructor: id 1,
// "Une ruchette", gives T and id 4, "Biruche droite", gives D.
const char kGenres[] = {'R', 'T', 'G', 'N', 'D'};

} // namespace

TRenameForm::TRenameForm(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    // Without mouse tracking, moves would reach mouseMoveEvent only with a button held down, and
    // the early check made there would not run.
    setObjectName(QStringLiteral("RenameForm"));
    setModal(true);
    setMouseTracking(true);
    auto *l = new QVBoxLayout(this);
    lbConseil = new QLabel(QStringLiteral("Préférer une lettre suivie de 1 à 3 chiffres\rR:ruche T:ruchette G/D:demie bi-ruche\r"
                                          "N:nucleus M:miniplus X:maxiplus\rV:élément de divisible E:éleveuse")
                               .replace(u'\r', u'\n'),
                           this);
    lbConseil->setObjectName(QStringLiteral("lbConseil"));
    l->addWidget(lbConseil);
    auto *nom = new QHBoxLayout;
    lbNom = new QLabel(QStringLiteral("Nom de ruche"), this);
    lbNom->setObjectName(QStringLiteral("lbNom"));
    edNum = new QLineEdit(this);
    edNum->setObjectName(QStringLiteral("edNum"));
    // The filter sees focus and keys before the edit does, which lets it refuse characters and
    // take over Return.
    edNum->installEventFilter(this);
    nom->addWidget(lbNom);
    nom->addWidget(edNum, 1);
    l->addLayout(nom);

    rgTransfert = new QGroupBox(QStringLiteral(" Transférer dans "), this);
    rgTransfert->setObjectName(QStringLiteral("rgTransfert"));
    auto *g = new QGridLayout(rgTransfert);
    m_genres = new QButtonGroup(this);
    const char *const libelles[] = {"Une ruche", "Une ruchette", "Biruche gauche", "Un nucleus", "Biruche droite"};
    for (int i = 0; i < 5; ++i) {
        auto *r = new QRadioButton(QString::fromUtf8(libelles[i]), rgTransfert);
        r->setObjectName(QStringLiteral("rgTransfert") + QString::number(i));
        m_genres->addButton(r, i);
        // Fills three rows, then a second column: ids 0 to 2 go down the left, ids 3 and 4 down
        // the right.
        g->addWidget(r, i % 3, i / 3);
    }
    connect(m_genres, &QButtonGroup::idClicked, this, &TRenameForm::genreChoisi);
    l->addWidget(rgTransfert);

    cbActualiser = new QCheckBox(QStringLiteral("Actualiser l'historique des autres ruches"), this);
    cbActualiser->setObjectName(QStringLiteral("cbActualiser"));
    cbActualiser->setChecked(true);
    l->addWidget(cbActualiser);
    cbPlan = new QCheckBox(QStringLiteral("Modifier le plan de ruche"), this);
    cbPlan->setObjectName(QStringLiteral("cbPlan"));
    l->addWidget(cbPlan);
    Re = new QTextEdit(this);
    Re->setObjectName(QStringLiteral("Re"));
    Re->setReadOnly(true);
    Re->setMinimumSize(320, 120);
    l->addWidget(Re, 1);

    auto *b = new QHBoxLayout;
    bAide = new QPushButton(QStringLiteral("&Aide"), this);
    bAide->setObjectName(QStringLiteral("bAide"));
    bFermer = new QPushButton(QStringLiteral("&Fermer"), this);
    bFermer->setObjectName(QStringLiteral("bFermer"));
    bDo = new QPushButton(this);
    bDo->setObjectName(QStringLiteral("bDo"));
    // Return in the name edit runs the action once the check allows it, never the help.
    bDo->setDefault(true);
    b->addWidget(bAide);
    b->addStretch(1);
    b->addWidget(bFermer);
    b->addWidget(bDo);
    l->addLayout(b);
    connect(bAide, &QPushButton::clicked, this, [] { AfficheAide(QStringLiteral("Nomsdesruches"), QStringLiteral("doc"), 0); });
    connect(bFermer, &QPushButton::clicked, this, &QDialog::reject);
    connect(bDo, &QPushButton::clicked, this, &TRenameForm::bDoClick);

    NamTimer = new QTimer(this);
    NamTimer->setObjectName(QStringLiteral("NamTimer"));
    // Single shot, and start() on a running timer restarts it, so the check waits for two seconds
    // without a change instead of running at each key.
    NamTimer->setSingleShot(true);
    NamTimer->setInterval(2000);
    connect(NamTimer, &QTimer::timeout, this, &TRenameForm::newNamTimer);
    connect(edNum, &QLineEdit::textChanged, this, &TRenameForm::edNumChange);
}

TRenameForm::~TRenameForm() = default;

// Gives -1 while no kind is chosen, which is the state Go sets at each opening; otherwise 0 to 4,
// an index into kGenres.
int TRenameForm::Genre() const { return m_genres->checkedId(); }

// Mode 1 is the transfer; in other modes, First separates naming a new hive from renaming one.
// Blocks until the dialog closes, and gives True only when bDoClick or transfere went to its end.
// As the same dialog serves again, whatever a previous run changed (captions, ticks, report,
// button state) has to be set again here.
bool TRenameForm::Go(std::uint8_t mode, TOBox &box, TFigure &f, const QString &titre)
{
    TraceStep("14000");
    md = mode;
    m_box = &box;
    m_f = &f;
    m_fait = false;
    // Rearms the question about long names, which is asked at most once per opening.
    msgLen = true;
    First = f.NomR.isEmpty() || f.NomR == QLatin1String("?");
    lbConseil->setVisible(md == 0);
    rgTransfert->setVisible(md == 1);
    cbPlan->setVisible(md == 1);
    cbPlan->setChecked(false);
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while the previous choice is cleared.
    m_genres->setExclusive(false);
    for (QAbstractButton *r : m_genres->buttons())
        r->setChecked(false);
    m_genres->setExclusive(true);
    Re->clear();
    if (md == 1) {
        bDo->setText(QStringLiteral("Transférer ( et fermer )"));
        lbNom->setText(QStringLiteral("Nouvelle ruche"));
        setWindowTitle(QStringLiteral("Transférer ") + f.NomR);
        cbActualiser->setEnabled(true);
        cbActualiser->setChecked(true);
    } else if (First) {
        bDo->setText(QStringLiteral("Nommer et fermer"));
        lbNom->setText(QStringLiteral("Nom de ruche"));
        setWindowTitle(QStringLiteral("Nommer") + QStringLiteral(" cette nouvelle ruche(tte)"));
        // A new hive has no former name to replace in the histories of others. The later steps
        // test isEnabled() as well as isChecked() before following references.
        cbActualiser->setChecked(false);
        cbActualiser->setEnabled(false);
    } else {
        bDo->setText(QStringLiteral("Renommer ( et fermer )"));
        lbNom->setText(QStringLiteral("Nom de ruche"));
        setWindowTitle(QStringLiteral("Renommer ") + f.NomR);
        cbActualiser->setEnabled(true);
        cbActualiser->setChecked(true);
    }
    // Under m_remplit, edNumChange ignores this setText: opening the dialog neither starts the
    // timer nor asks about the length.
    m_remplit = true;
    // A name holding '?' is replaced by the hive's kind letter: "?" with cTyp 'T' opens on "T",
    // and with cTyp zero on an empty edit. Other names are shown as they are.
    edNum->setText(f.NomR.contains(u'?') ? (f.cTyp ? QString(QLatin1Char(f.cTyp)) : QString()) : f.NomR);
    m_remplit = false;
    bDo->setEnabled(false);
    NamTimer->stop();
    if (!titre.isEmpty())
        setWindowTitle(titre);
    // Reused, the dialog would give the focus back to the button last used.
    edNum->setFocus();
    exec();
    NamTimer->stop();
    // The pointers belong to the caller. Cleared, they make a late timer or focus event return
    // without touching a hive.
    m_box = nullptr;
    m_f = nullptr;
    return m_fait;
}

// Any edit by the user invalidates the previous check, hence the button disabled first;
// newNamTimer alone enables it again. A text that EstCodeRuche accepts goes straight to the pause,
// and a longer one, from 11 characters, is first confirmed once.
void TRenameForm::edNumChange()
{
    if (m_remplit)
        return;
    bDo->setEnabled(false);
    const QString t = edNum->text();
    if (EstCodeRuche(t)) {
        NamTimer->start();
        return;
    }
    if (t.size() > 10 && msgLen && isVisible()) {
        msgLen = false;
        // A check armed by the previous key would run while the question is up.
        NamTimer->stop();
        if (InfoBox(QuestionNomLong(), ibOuiNon) == mrOui)
            NamTimer->start();
        else
            NamTimer->stop();
        return;
    }
    if (!t.isEmpty())
        NamTimer->start();
}

bool TRenameForm::eventFilter(QObject *o, QEvent *e)
{
    // A kind letter given for a new hive is kept: the caret after it, not selected, whatever
    // brought the focus (the edit selects its text on some).
    if (o == edNum && e->type() == QEvent::FocusIn && m_f && m_f->NomR.contains(u'?')) {
        // The dialog hands the focus to its edit as a Tab would, which selects the letter.
        const Qt::FocusReason r = static_cast<QFocusEvent *>(e)->reason();
        if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason) {
            QFocusEvent autre(QEvent::FocusIn, Qt::OtherFocusReason);
            // The event sent again passes through this filter too, now with OtherFocusReason, so
            // it skips this branch and reaches the edit, which then selects nothing. The original
            // is swallowed.
            QCoreApplication::sendEvent(edNum, &autre);
            return true;
        }
        // Delayed until the edit has handled the focus event, which could still move the caret.
        // The hive is tested again because Go may have ended in between.
        QTimer::singleShot(0, edNum, [this] {
            if (m_f && m_f->NomR.contains(u'?'))
                edNum->end(false);
        });
    }
    if (o == edNum && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Backspace) {
            // A deletion that changes the text restarts the pause through edNumChange; one that
            // changes nothing leaves the check stopped.
            NamTimer->stop();
            return false;
        }
        // Return before the pause ran the check: the check now, then its result decides.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && NamTimer->isActive()) {
            // The check may itself have carried out a transfer or hidden the dialog, hence the
            // tests before bDoClick. Return is consumed either way, so that the default button is
            // not pressed a second time.
            newNamTimer();
            if (!m_fait && isVisible() && bDo->isEnabled())
                bDoClick();
            return true;
        }
        const QString t = k->text();
        // Drops a printable key that CleNomRuche refuses. Pasted text does not come through here
        // character by character, so newNamTimer still has to verify the whole name.
        if (t.size() == 1 && t[0].isPrint() && !CleNomRuche(t[0]))
            return true;
    }
    return QDialog::eventFilter(o, e);
}

void TRenameForm::mouseMoveEvent(QMouseEvent *e)
{
    if (NamTimer->isActive())
        newNamTimer();
    QDialog::mouseMoveEvent(e);
}

void TRenameForm::ligne(const QString &texte, std::uint32_t bgr)
{
    QTextCursor c(Re->document());
    c.movePosition(QTextCursor::End);
    QTextCharFormat fmt;
    fmt.setForeground(BgrToColor(bgr));
    // The first line goes into the empty block a new document already has; a block inserted there
    // would leave a blank line on top.
    if (!Re->document()->isEmpty())
        c.insertBlock();
    c.insertText(QString(texte).replace(u'\r', u'\n'), fmt);
    Re->setTextCursor(c);
    Re->ensureCursorVisible();
}

void TRenameForm::genreChoisi(int id)
{
    if (id < 0 || id > 4)
        return;
    const QChar c = QLatin1Char(kGenres[id]);
    const QString t = edNum->text();
    // Replaces only the first character: "R12" with "Une ruchette" becomes "T12". The change is
    // deliberately not covered by m_remplit, so the new name goes through the usual pause and
    // check.
    edNum->setText(t.isEmpty() ? QString(c) : c + t.mid(1));
}

// Called by the timer, and directly by Return and mouse moves; stopping the timer first keeps one
// entry from being checked twice. One character or the unchanged name ends here with the button
// still disabled.
void TRenameForm::newNamTimer()
{
    TraceStep("14105");
    NamTimer->stop();
    if (!m_f || !m_box)
        return;
    const QString t = edNum->text().trimmed();
    if (t.size() <= 1 || t == m_f->NomR)
        return;
    // Keeps the kind letter so that only the rest is typed again: "R12" becomes "R". Under
    // m_remplit, the cut neither starts a new check nor raises the length question.
    const auto coupe = [this] {
        m_remplit = true;
        edNum->setText(edNum->text().left(1));
        edNum->setCursorPosition(int(edNum->text().size()));
        m_remplit = false;
    };
    switch (VerifieNomRuche(t)) {
    case TNomRuche::Minuscule:
        InfoNomRuche();
        m_remplit = true;
        edNum->clear();
        m_remplit = false;
        return;
    case TNomRuche::Interdit:
        InfoBox(QStringLiteral("Un nom de ruche ne contient que des lettres sans accent,\rdes chiffres et les signes ! - _"),
                ibAvertissement);
        coupe();
        return;
    default:
        break;
    }
    if (md == 1)
        setWindowTitle(QStringLiteral("Transférer ") + m_f->NomR + QStringLiteral(" dans ") + t);
    const TControleNom r = ControleNom(md == 1 ? 2 : 0, t, *m_box, m_f->NomR);
    switch (r.resultat) {
    case nomLibre:
        // In a transfer, a free name means there is no crate to move into, so the button is
        // relabelled and offers a plain rename instead. Go puts the transfer caption back at the
        // next opening.
        bDo->setEnabled(true);
        ligne(t + QStringLiteral(" n'existe pas ailleurs"), kVert);
        if (md == 1) {
            ligne(QStringLiteral("Transfert impossible car la caisse ") + t + QStringLiteral("\r") + QStringLiteral(" n'existe pas à l'atelier"),
                  kRouge);
            ligne(QStringLiteral("Renommer ") + m_f->NomR + QStringLiteral(" reste possible"), kOrange);
            bDo->setText(QStringLiteral("Renommer ( et fermer )"));
        }
        break;
    case nomCaisse:
        transfere(t);
        // Leaves at once: transfere has hidden or closed the dialog, and the cut below would alter
        // a name already dealt with.
        return;
    case nomEchec:
        // Where the check could not look, the name may be taken: the action waits.
        ligne(r.message, kRouge);
        break;
    default:
        ligne(t + QStringLiteral(" existe déjà"), kRouge);
        break;
    }
    if (!bDo->isEnabled())
        coupe();
}

// Exchanges the hive with the named workshop crate, showing the workshop before and the apiary
// after, with a pause at each. Reached from the check itself, without a click on the button.
void TRenameForm::transfere(const QString &caisse)
{
    TraceStep("14106");
    TOBox &box = *m_box;
    TFigure &f = *m_f;
    // Hiding a dialog run by exec() also ends its loop, so when the crate is not found Go returns
    // False instead of showing the dialog again.
    hide();
    TOBox *atelier = m_hotes.OuvreAtelier ? m_hotes.OuvreAtelier() : nullptr;
    TFigure *c = atelier ? atelier->Ruches.GetByName(caisse) : nullptr;
    if (!c) {
        InfoBox(QStringLiteral("La caisse ") + caisse + QStringLiteral(" n'a pas été trouvée à l'atelier :\rrien n'est transféré."),
                ibErreur);
        return;
    }
    if (m_hotes.Montre)
        m_hotes.Montre(*atelier, c);
    WaitPumping(2000);
    // Copied before the exchange, since f.NomR is read afterwards as the new name and RemplaceRefs
    // needs both.
    const QString ancien = f.NomR;
    const bool suivre = cbActualiser->isEnabled() && cbActualiser->isChecked();
    EchangeAvecCaisse(box, f, *atelier, *c);
    if (suivre)
        ligne(RemplaceRefs(f, ancien, f.NomR, &box).Texte(ancien), kNoir);
    WaitPumping(2000);
    if (m_hotes.Montre)
        m_hotes.Montre(box, &f);
    if (m_hotes.ArbreChange)
        m_hotes.ArbreChange();
    m_fait = true;
    done(QDialog::Accepted);
}

void TRenameForm::bDoClick()
{
    TraceStep("14107");
    // The disabled state also guards against re-entry: a click handled while Pompe::Traite runs
    // below finds the button disabled and stops here.
    if (!m_f || !m_box || !bDo->isEnabled())
        return;
    const QString t = edNum->text().trimmed();
    if (VerifieNomRuche(t) != TNomRuche::Valide) {
        InfoNomRuche();
        bDo->setEnabled(false);
        return;
    }
    const bool suivre = cbActualiser->isEnabled() && cbActualiser->isChecked();
    const QStringList rapport = AppliqueNom(*m_box, *m_f, t, md, Genre(), suivre);
    if (!suivre)
        ligne(QString(), kNoir);
    for (const QString &l : rapport)
        ligne(l, kNoir);
    if (suivre) {
        bDo->setEnabled(false);
        Pompe::Traite(this);
    }
    if (m_hotes.ArbreChange)
        m_hotes.ArbreChange();
    m_fait = true;
    // Hive and plan choice are read before done(), and the plan editor opens after it, so it does
    // not come up behind this modal, stay-on-top dialog.
    TOBox *box = m_box;
    TFigure *f = m_f;
    const bool plan = md == 1 && cbPlan->isChecked();
    done(QDialog::Accepted);
    if (plan && m_hotes.ModifierPlan)
        m_hotes.ModifierPlan(*box, *f);
}

TRenameForm &RenameForm()
{
    // One shared dialog without a parent, created at first use. QPointer turns null if the dialog
    // gets destroyed, and the next call then builds a new one.
    static QPointer<TRenameForm> f;
    if (!f)
        f = new TRenameForm;
    return *f;
}
