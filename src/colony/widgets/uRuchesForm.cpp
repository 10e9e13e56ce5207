/*
 * Puts a chooser model on screen as a modal list of tickable names and hands back the model's
 * answer. A tick, a change of apiary or a bulk button goes first to m_choix; the window is then
 * redrawn from it, wholly by montreListe or, after a single tick, just its labels and buttons by
 * montre. get prepares the model, fills the apiary combo, blocks in exec and reads the result once
 * the dialog is closed. m_remplit is raised while rows are filled, so that ticks set by code are
 * not taken for the user's.
 */
#include "uRuchesForm.h"

#include "uApiBox.h"
#include "uRucherOutils.h"
#include "uTraceur.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TRucheForm::TRucheForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("RucheForm"));
    setModal(true);
    auto *l = new QVBoxLayout(this);
    auto *haut = new QHBoxLayout;
    RucherLab = new QLabel(QStringLiteral("Rucher"), this);
    RucherLab->setObjectName(QStringLiteral("RucherLab"));
    cboxRucher = new QComboBox(this);
    cboxRucher->setObjectName(QStringLiteral("cboxRucher"));
    // activated comes from a user's choice and not from setCurrentIndex, so get can select the
    // starting apiary without changing the model.
    connect(cboxRucher, &QComboBox::activated, this, [this](int i) {
        m_choix.ChangeRucher(cboxRucher->itemText(i));
        montreListe();
    });
    haut->addWidget(RucherLab);
    haut->addWidget(cboxRucher, 1);
    l->addLayout(haut);
    InfoLab = new QLabel(this);
    InfoLab->setObjectName(QStringLiteral("InfoLab"));
    l->addWidget(InfoLab);
    Clb = new QListWidget(this);
    Clb->setObjectName(QStringLiteral("Clb"));
    // Three columns: the names flow top to bottom, then wrap.
    Clb->setFlow(QListView::TopToBottom);
    Clb->setWrapping(true);
    Clb->setResizeMode(QListView::Adjust);
    Clb->setMinimumSize(360, 220);
    connect(Clb, &QListWidget::itemChanged, this, [this](QListWidgetItem *it) {
        if (!m_remplit)
            ClbClickCheck(Clb->row(it));
    });
    l->addWidget(Clb, 1);
    listLab = new QLabel(this);
    listLab->setObjectName(QStringLiteral("listLab"));
    listLab->setWordWrap(true);
    l->addWidget(listLab);
    auto *b = new QHBoxLayout;
    bAnnul = new QPushButton(QStringLiteral("Annuler"), this);
    bAnnul->setObjectName(QStringLiteral("bAnnul"));
    connect(bAnnul, &QPushButton::clicked, this, [this] {
        m_choix.Annuler();
        reject();
    });
    bToutes = new QPushButton(QStringLiteral("  Toutes"), this);
    bToutes->setObjectName(QStringLiteral("bToutes"));
    connect(bToutes, &QPushButton::clicked, this, [this] {
        m_choix.Toutes(true);
        montreListe();
    });
    bAucune = new QPushButton(QStringLiteral("Aucune"), this);
    bAucune->setObjectName(QStringLiteral("bAucune"));
    connect(bAucune, &QPushButton::clicked, this, [this] {
        m_choix.Toutes(false);
        montreListe();
    });
    bAide = new QPushButton(QStringLiteral(" Aide"), this);
    bAide->setObjectName(QStringLiteral("bAide"));
    connect(bAide, &QPushButton::clicked, this, [] { AfficheAide(QStringLiteral("Ruches"), QStringLiteral("doc"), 0); });
    bOk = new QPushButton(QStringLiteral("  Ok"), this);
    bOk->setObjectName(QStringLiteral("bOk"));
    connect(bOk, &QPushButton::clicked, this, [this] { accept(); });
    for (QPushButton *x : {bAnnul, bToutes, bAucune, bAide, bOk})
        b->addWidget(x);
    l->addLayout(b);
}

TRucheForm::~TRucheForm() = default;

void TRucheForm::montreListe()
{
    // Each item is already in the list when its flags and tick are set, so itemChanged fires here
    // too; the flag keeps those signals from going back into the model.
    m_remplit = true;
    Clb->clear();
    for (int i = 0; i < m_choix.Noms.size(); ++i) {
        auto *it = new QListWidgetItem(m_choix.Noms[i], Clb);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(m_choix.Coches[std::size_t(i)] ? Qt::Checked : Qt::Unchecked);
    }
    m_remplit = false;
    montre();
}

void TRucheForm::montre()
{
    setWindowTitle(m_choix.Caption);
    // The model separates lines with a carriage return, the label with a line feed. The copy
    // leaves the model's text as it is.
    InfoLab->setText(QString(m_choix.Info).replace(u'\r', u'\n'));
    RucherLab->setText(m_choix.RucherLab);
    cboxRucher->setVisible(m_choix.RucherVisible);
    cboxRucher->setEnabled(m_choix.RucherEnabled);
    // A break may follow each comma: a long list of names wraps instead of widening the window
    // past the screen, its buttons with it.
    listLab->setText(QString(m_choix.listLab).replace(u',', QStringLiteral(",\u200B")));
    bOk->setEnabled(m_choix.OkEnabled);
    bAide->setEnabled(m_choix.AideEnabled);
    bToutes->setEnabled(m_choix.ToutesEnabled && !m_choix.Noms.isEmpty());
    bAucune->setEnabled(m_choix.AucuneEnabled && !m_choix.Noms.isEmpty());
}

void TRucheForm::ClbClickCheck(int i)
{
    // The rows stay in place after one tick: rebuilding them would destroy the item whose signal
    // is being handled. When the model then sets Ferme, that tick ends the dialog as OK does.
    m_choix.Coche(i, Clb->item(i)->checkState() == Qt::Checked);
    montre();
    if (m_choix.Ferme)
        accept();
}

QString TRucheForm::get(QChar c, TOBox *box, const TFigure *fSauf, const QString &complement, const QString &Liste, bool monoRR)
{
    TraceStep("4A001");
    m_choix.Prepare(c, box, fSauf, complement, Liste, monoRR);
    m_remplit = true;
    cboxRucher->clear();
    cboxRucher->addItems(m_choix.Ruchers);
    // In mode 'Y' the combo keeps the first row, which Qt selects when rows are added to an empty
    // combo. Otherwise the model's apiary is looked up without regard to case.
    if (c != u'Y')
        cboxRucher->setCurrentIndex(cboxRucher->findText(m_choix.Rucher, Qt::MatchFixedString));
    // An apiary missing from the list is appended and selected: after 3 rows it becomes row 3. The
    // combo thus shows the apiary the names belong to.
    if (cboxRucher->currentIndex() < 0 && !m_choix.Rucher.isEmpty()) {
        cboxRucher->addItem(m_choix.Rucher);
        cboxRucher->setCurrentIndex(cboxRucher->count() - 1);
    }
    m_remplit = false;
    montreListe();
    exec();
    // Closed by its title bar: as cancelled.
    if (result() != QDialog::Accepted && !m_choix.Annule)
        m_choix.Annuler();
    return m_choix.Resultat();
}

TRucheForm &RucheForm()
{
    static QPointer<TRucheForm> f;
    if (!f)
        f = new TRucheForm;
    return *f;
}
