/*
 * Runs the rating dialog from opening to close. Ouvre sets the apiary, the weights and a fresh
 * session, then FillList ranks the hives and hands over to lbRuchesClick, which settles the
 * current hive and refreshes the radio groups and the guide. A rating goes from rgClick to the
 * session and, when the session reports a change, back through FillList. Handlers rely on m_box
 * and m_fig, which are null outside an opening, and on m_remplit, which mutes the list's signal
 * while code fills it. Mouse and keyboard both choose the criterion in focus through eventFilter.
 */
#include "uEval.h"

#include "kwRichEdit.h"
#include "uApiBox.h"
#include "uHistoSelect.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uTraceur.h"
#include "uVisitHotes.h"

#include <QtGui/QCursor>
#include <QtGui/QEnterEvent>
#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QTextCursor>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

TEvalForm::TEvalForm(TEspaceVisite &espace, QWidget *parent) : QDialog(parent), m_espace(espace)
{
    setObjectName(QStringLiteral("EvalForm"));
    setWindowTitle(QStringLiteral("Evaluation des ruches"));
    auto *lignes = new QHBoxLayout(this);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *col = new QVBoxLayout(Panel1);
    col->setContentsMargins(0, 0, 0, 0);
    rgProduct = groupe("rgProduct", QStringLiteral(" Production de miel par saison "),
                       {QStringLiteral("Rien"), QStringLiteral("Une hausse partielle"), QStringLiteral("Une hausse complète"),
                        QStringLiteral("Deux hausses"), QStringLiteral("Au moins 3 hausses")},
                       0);
    rgProduct->setToolTip(
        QStringLiteral("Si inconnue, la productivité peut être évaluée en fonction de la densité d'abeilles."));
    rgDouce = groupe("rgDouce", QStringLiteral(" Douceur des abeilles : Cette colonie est  "),
                     {QStringLiteral("Dangereuse ( piqures à 10m )"),
                      QStringLiteral("Agressive (piqures à 5m devant la ruche)"),
                      QStringLiteral("Réactive  ( piqures si ruche ouverte )"),
                      QStringLiteral("Douce  ( pas de réaction à l'ouverture de la ruche )"),
                      QStringLiteral("Très douce ( l'enfumoir n'est présent que par sécurité )")},
                     1);
    rgPropre = groupe("rgPropre", QStringLiteral(" Propreté: Cette ruche est  "),
                      {QStringLiteral("Sale  ( Abeilles mortes sur planche de vol )"),
                       QStringLiteral("Peu nettoyeuse ( Certaines cellules ne sont pas nettoyées)"),
                       QStringLiteral("Propre ( Test couvain congelé : au moins 80% en 48h )"),
                       QStringLiteral("Très propre  ( Test couvain congelé : au moins 95% en 48h )")},
                      2);
    for (QGroupBox *g : {rgProduct, rgDouce, rgPropre})
        col->addWidget(g);
    ParfLab = new QLabel(Panel1);
    ParfLab->setObjectName(QStringLiteral("ParfLab"));
    col->addWidget(ParfLab);
    auto *boutons = new QHBoxLayout;
    auto bouton = [&](QPushButton *&b, const char *nom, const QString &texte) {
        b = new QPushButton(texte, Panel1);
        b->setObjectName(QLatin1String(nom));
        // Without this, Enter anywhere in the dialog could press one of these buttons, as QDialog
        // makes its push buttons auto-default.
        b->setAutoDefault(false);
        boutons->addWidget(b);
    };
    bouton(bAnnul, "bAnnul", QStringLiteral("Effacer"));
    bouton(bHisto, "bHisto", QStringLiteral("Histogramme"));
    bouton(bOk, "bOk", QStringLiteral("Fermer"));
    col->addLayout(boutons);
    col->addStretch(1);
    lignes->addWidget(Panel1);

    lbRuches = new QListWidget(this);
    lbRuches->setObjectName(QStringLiteral("lbRuches"));
    lbRuches->setFont(QFont(QStringLiteral("Liberation Mono"), 10));
    lbRuches->setFixedWidth(140);
    lignes->addWidget(lbRuches);

    AideMemo = new TkwRe(this);
    AideMemo->setObjectName(QStringLiteral("AideMemo"));
    AideMemo->setReadOnly(true);
    AideMemo->setMinimumWidth(320);
    // Mouse events over the text go to the viewport, not to the editor itself, so the filter has
    // to sit there.
    AideMemo->viewport()->installEventFilter(this);
    lignes->addWidget(AideMemo, 1);

    HistoSelect = new THistoSelectForm(this);
    HistoSelect->Statut = [this](const QString &t) { m_espace.Status(t); };

    connect(lbRuches, &QListWidget::currentRowChanged, this, [this] {
        if (!m_remplit)
            lbRuchesClick(true);
    });
    connect(bAnnul, &QPushButton::clicked, this, &TEvalForm::bAnnulClick);
    connect(bHisto, &QPushButton::clicked, this, &TEvalForm::bHistoClick);
    connect(bOk, &QPushButton::clicked, this, &QDialog::accept);

    // The pointer over the left panel, wherever it is in it, names the criterion in focus.
    Panel1->setMouseTracking(true);
    Panel1->installEventFilter(this);
    // A move event goes to the widget under the pointer, and without tracking only while a button
    // is held, so the panel's descendants need both settings. The loop must stay after the groups,
    // label and buttons are built, or later ones would be missed.
    for (QWidget *w : Panel1->findChildren<QWidget *>()) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    setTabOrder(lbRuches, rgProduct);
    resize(980, 470);
}

TEvalForm::~TEvalForm() = default;

// Builds one criterion's radio buttons, each with its position in items as its id. That id is the
// rating itself: checkedId() goes straight to the session, and -1 means no choice. Reordering the
// items would therefore change the meaning of ratings already given. Panel1 must exist before the
// call.
QGroupBox *TEvalForm::groupe(const char *nom, const QString &titre, const QStringList &items, std::size_t index)
{
    auto *g = new QGroupBox(titre, Panel1);
    g->setObjectName(QLatin1String(nom));
    auto *l = new QVBoxLayout(g);
    auto *bg = new QButtonGroup(g);
    for (int i = 0; i < items.size(); ++i) {
        auto *r = new QRadioButton(items[i], g);
        r->setObjectName(QLatin1String(nom) + QString::number(i));
        bg->addButton(r, i);
        l->addWidget(r);
    }
    // idClicked comes from a click or a key and not from setChecked, so montreGroupes can display
    // a rating without recording it again.
    connect(bg, &QButtonGroup::idClicked, this, [this] { rgClick(); });
    Groupes[index] = bg;
    return g;
}

void TEvalForm::Go(TOBox &box, TFigure *f)
{
    Ouvre(box, f);
    exec();
    Ferme();
}

void TEvalForm::Ouvre(TOBox &box, TFigure *f)
{
    TraceStep("06000");
    m_box = &box;
    // A hive that belongs to another apiary counts as none given.
    m_fig = f && f->Box() == &box ? f : nullptr;
    m_seance.emplace(m_espace);
    // Recording the pointer now keeps the Enter event sent when the window appears under a resting
    // pointer from choosing a criterion.
    m_pointeur = QCursor::pos();
    // Read once per opening, so the perfect score and each later ranking use the same weights.
    m_poids = Reglages.CritSel;
    AideMemo->clear();
    Crit = crProduction;
    OldCrit = 5;
    marqueCritere();
    Parfaite = ScoreParfait(m_poids);
    ParfLab->setText(TexteParfaite(Parfaite).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    // Has to be decided before FillList, which selects a hive and sets m_fig even when the dialog
    // was opened on the apiary alone.
    m_parColonie = m_fig != nullptr;
    if (m_fig) {
        setWindowTitle(QStringLiteral("Evaluation de la colonie ") + m_fig->NomR);
        bAnnul->setText(QStringLiteral("Annuler évaluation ") + m_fig->NomR);
        bAnnul->setEnabled(EvaluationRuche(*m_fig).has_value());
    } else {
        setWindowTitle(QStringLiteral("Evaluation des ruches"));
        bAnnul->setText(QStringLiteral("Effacer"));
        bAnnul->setEnabled(false);
    }
    FillList();
    lbRuches->setFocus();
    show();
}

void TEvalForm::Ferme()
{
    HistoSelect->close();
    hide();
    // The pointers are cleared before the list is emptied, so a row change raised by the clearing
    // finds no apiary and returns at once.
    m_box = nullptr;
    m_fig = nullptr;
    m_seance.reset();
    m_classement = {};
    m_guide = {};
    lbRuches->clear();
}

// Ranks the hives again and puts the selection back on the current one, whose row may have moved
// with its score. List rows and m_classement.lignes share their indexes, so nothing may be
// inserted in one without the other.
void TEvalForm::FillList()
{
    TraceStep("06104");
    if (!m_box)
        return;
    m_classement = ::Classement(*m_box, m_poids);
    // While this is set, row changes made by the code don't reach lbRuchesClick; the single
    // explicit call at the end does the work once the list is complete.
    m_remplit = true;
    lbRuches->clear();
    for (const TLigneClassement &l : m_classement.lignes)
        lbRuches->addItem(l.texte);
    bHisto->setEnabled(m_classement.Histogramme);
    if (m_fig)
        lbRuches->setCurrentRow(m_classement.Ligne(m_fig->NomR));
    m_remplit = false;
    lbRuchesClick(false);
}

void TEvalForm::lbRuchesClick(bool parUtilisateur)
{
    TraceStep("06105");
    if (!m_box)
        return;
    // After a refill with no row selected, the first row is taken. A user's click never triggers
    // this fallback.
    if (!parUtilisateur && lbRuches->currentRow() < 0 && lbRuches->count() > 0) {
        m_remplit = true;
        lbRuches->setCurrentRow(0);
        m_remplit = false;
    }
    const int i = lbRuches->currentRow();
    // A separator row carries no hive: the previous hive, its ratings and its guide stay in place.
    if (i < 0 || std::size_t(i) >= m_classement.lignes.size() || m_classement.lignes[std::size_t(i)].Separateur())
        return;
    // The line carries its hive: a name holding blanks is found as well.
    TFigure *f = m_box->Ruches.GetByName(m_classement.lignes[std::size_t(i)].ruche, QStringLiteral("ce rucher"));
    if (!f)
        return;
    // m_fig must be set before Guide, which reads it to build the text.
    m_fig = f;
    m_espace.Designe(*m_box, *f);
    montreGroupes(f);
    Guide();
}

void TEvalForm::montreGroupes(const TFigure *f)
{
    const std::optional<TEvaluation> e = f ? EvaluationRuche(*f) : std::nullopt;
    // With no evaluation the three choices are -1, which matches no button id, so the groups end
    // up empty. An evaluation of 2, 3 and 1 checks "Une hausse complète", "Douce" and "Peu
    // nettoyeuse".
    const std::array<int, 3> choix =
        e ? std::array<int, 3>{e->production, e->douceur, e->proprete} : std::array<int, 3>{-1, -1, -1};
    for (std::size_t g = 0; g < Groupes.size(); ++g) {
        QButtonGroup *bg = Groupes[g];
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
        // the states are set and restored afterwards.
        bg->setExclusive(false);
        for (QAbstractButton *b : bg->buttons())
            b->setChecked(bg->id(b) == choix[g]);
        bg->setExclusive(true);
    }
    if (f) {
        if (m_parColonie)
            setWindowTitle(QStringLiteral("Evaluation de la colonie ") + f->NomR);
        bAnnul->setText(QStringLiteral("Annuler évaluation ") + f->NomR);
        bAnnul->setEnabled(e.has_value());
    }
}

void TEvalForm::rgClick()
{
    TraceStep("06106");
    if (!m_box || !m_fig)
        return;
    // All three choices go together, with -1 for a group not yet answered. The ranking is rebuilt
    // only when the session reports a change.
    if (m_seance->Note(*m_box, *m_fig, Groupes[0]->checkedId(), Groupes[1]->checkedId(), Groupes[2]->checkedId()))
        FillList();
}

void TEvalForm::bAnnulClick()
{
    TraceStep("06029");
    if (!m_box || !m_fig)
        return;
    m_seance->Efface(*m_box, *m_fig);
    FillList();
    // FillList may stop early in lbRuchesClick, on a separator for instance, without touching the
    // groups, so they are refreshed here in any case.
    montreGroupes(m_fig);
}

void TEvalForm::bHistoClick()
{
    TraceStep("06107");
    HistoSelect->Go(m_classement.Meilleures(), m_classement.LeMax);
}

void TEvalForm::ChoisitCritere(std::uint8_t c)
{
    // Leaving when the criterion is unchanged spares a rebuild of the guide at each mouse move
    // within the same group.
    if (c > crProprete || c == Crit)
        return;
    OldCrit = Crit;
    Crit = c;
    marqueCritere();
    Guide();
}

void TEvalForm::marqueCritere()
{
    // Only the group in focus takes a choice; the keyboard moves between them (eventFilter).
    const std::array<QGroupBox *, 3> g{rgProduct, rgDouce, rgPropre};
    for (std::size_t i = 0; i < g.size(); ++i)
        g[i]->setEnabled(i == Crit);
}

// p is in Panel1's coordinates, like the groups' geometry. Only the bottoms are compared, so a gap
// belongs to the group below it: with bottoms at 150 and 300, y = 155 chooses the second group.
void TEvalForm::Panel1MouseMove(QPoint p)
{
    // The groups' own places, top to bottom; below the last one nothing changes.
    const std::array<QGroupBox *, 3> g{rgProduct, rgDouce, rgPropre};
    for (std::size_t i = 0; i < g.size(); ++i)
        if (p.y() <= g[i]->geometry().bottom()) {
            ChoisitCritere(std::uint8_t(i));
            return;
        }
}

void TEvalForm::Guide()
{
    TraceStep("06108");
    if (!m_fig) {
        m_guide = {};
        AideMemo->clear();
        return;
    }
    m_guide = ::Guide(*m_fig, Crit);
    AideMemo->clear();
    // AideMemoClick uses the clicked block's number as an index into m_guide.lignes, so one guide
    // line has to remain one block of text.
    AideMemo->SetText(m_guide.Textes().join(QStringLiteral("\r\n")));
    AideMemo->moveCursor(QTextCursor::Start);
}

void TEvalForm::AideMemoClick(int ligne)
{
    TraceStep("06109");
    if (!m_box || !m_fig || ligne < 0 || std::size_t(ligne) >= m_guide.lignes.size())
        return;
    const TLigneGuide &l = m_guide.lignes[std::size_t(ligne)];
    switch (l.genre) {
    case TGenreGuide::Extrait:
        if (const QString r = RemarqueVisite(*m_fig, l.date); !r.isEmpty())
            InfoBox(r, ibInformation);
        break;
    case TGenreGuide::Observation:
        if (OuvreVisite)
            OuvreVisite('f', *m_box, *m_fig, l.date);
        break;
    case TGenreGuide::Total:
        break;
    }
}

// Gives the group index of a radio button, or -1 for anything else, such as the panel, the label
// or the push buttons, whose Tab key then keeps its usual effect.
int TEvalForm::groupeDe(QObject *o) const
{
    for (std::size_t g = 0; g < Groupes.size(); ++g)
        if (auto *b = qobject_cast<QAbstractButton *>(o); b && Groupes[g]->buttons().contains(b))
            return int(g);
    return -1;
}

bool TEvalForm::eventFilter(QObject *o, QEvent *e)
{
    if (o == AideMemo->viewport()) {
        if (e->type() == QEvent::MouseButtonRelease) {
            const auto *m = static_cast<QMouseEvent *>(e);
            AideMemoClick(AideMemo->cursorForPosition(m->position().toPoint()).blockNumber());
        }
        return QDialog::eventFilter(o, e);
    }
    auto *w = qobject_cast<QWidget *>(o);
    if (w && (w == Panel1 || Panel1->isAncestorOf(w))) {
        if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter) {
            // Mouse moves and Enter events share this Qt base class, which carries both the global
            // and the local position.
            const auto *m = static_cast<QSinglePointEvent *>(e);
            // Only a pointer that moved names a criterion: a group enabled or disabled under a
            // pointer at rest sends an Enter of its own, which would take the keyboard's choice back.
            if (m->globalPosition().toPoint() != m_pointeur) {
                m_pointeur = m->globalPosition().toPoint();
                // The position is relative to the widget that received the event, so it is mapped
                // to the panel before being compared with the groups.
                Panel1MouseMove(w->mapTo(Panel1, m->position().toPoint()));
            }
        } else if (e->type() == QEvent::KeyPress) {
            // Tab and Shift+Tab go from one group to the next, which then takes the focus: the
            // rating is reached without a mouse.
            const auto *k = static_cast<QKeyEvent *>(e);
            const int g = groupeDe(o);
            // From group 1, Tab gives 2 and Shift+Tab gives 0. Past either end the result is 3 or
            // -1, which the test below rejects, leaving the key to Qt's normal focus order.
            const int suivant = k->key() == Qt::Key_Tab ? g + 1 : k->key() == Qt::Key_Backtab ? g - 1 : -1;
            if (g >= 0 && suivant >= 0 && suivant <= crProprete) {
                // The group has to be enabled before one of its buttons can take the focus, so the
                // criterion changes first.
                ChoisitCritere(std::uint8_t(suivant));
                QButtonGroup *bg = Groupes[std::size_t(suivant)];
                (bg->checkedButton() ? bg->checkedButton() : bg->buttons().front())->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}
