/*
 * Picks which properties of a source hive are copied and to which hives. Ouvre takes the source
 * and resets the controls; after that a toggled box, another date or an edited target text runs
 * ActBouton, which decides whether the confirm button is enabled. bValidClick passes the choices
 * and the target text to CopieVersCibles, reports the targets left out and closes. The source
 * pointers are borrowed, and Ferme clears them on every close, so the slots test them before use.
 */
#include "uExtend.h"

#include "uApiBox.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uTraceur.h"
#include "uVisitHotes.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TExtendForm::TExtendForm(TEspaceVisite &espace, TFormesVisite &formes, QWidget *parent)
    : QDialog(parent), m_espace(espace), m_formes(formes)
{
    setObjectName(QStringLiteral("ExtendForm"));
    setWindowTitle(QStringLiteral("Etendre des proprités à d'autres ruches"));
    InfoLab = new QLabel(this);
    InfoLab->setObjectName(QStringLiteral("InfoLab"));
    gbProprietes = new QGroupBox(QStringLiteral(" Propriétés à recopier "), this);
    gbProprietes->setObjectName(QStringLiteral("gbProprietes"));
    // Builds one property box. toggled also fires when code changes the state, so the reset in
    // Ouvre passes through ActBouton too.
    const auto case_ = [this](const char *nom, const QString &texte) {
        auto *c = new QCheckBox(texte, gbProprietes);
        c->setObjectName(QLatin1String(nom));
        connect(c, &QCheckBox::toggled, this, &TExtendForm::ActBouton);
        return c;
    };
    cbReine = case_("cbReine", QStringLiteral("Reine : Ecotype, souche, dates naissance et marquage"));
    cbVisite = case_("cbVisite", QStringLiteral("La visite du"));
    cbRuche = case_("cbRuche", QStringLiteral("Ruche: Type, couleur, nombre de cadres etc... "));
    cbParticularites = case_("cbParticularites", QStringLiteral("Particularités: Corps, fond, couvre-cadres, balance.."));
    cboxDates = new QComboBox(gbProprietes);
    cboxDates->setObjectName(QStringLiteral("cboxDates"));
    auto *g = new QGridLayout(gbProprietes);
    g->addWidget(cbReine, 0, 0, 1, 2);
    g->addWidget(cbVisite, 1, 0);
    g->addWidget(cboxDates, 1, 1);
    g->addWidget(cbRuche, 2, 0, 1, 2);
    g->addWidget(cbParticularites, 3, 0, 1, 2);

    auto *cibleLab = new QLabel(QStringLiteral("Noms des ruches-cible séparés par des virgules"), this);
    edCibles = new QLineEdit(this);
    edCibles->setObjectName(QStringLiteral("edCibles"));
    edCibles->installEventFilter(this);
    bPlus = new QPushButton(QStringLiteral("+"), this);
    bPlus->setObjectName(QStringLiteral("bPlus"));
    bPlus->setToolTip(QStringLiteral("Cocher les ruches dans une liste"));
    bValid = new QPushButton(QStringLiteral("&Valider et fermer"), this);
    bValid->setObjectName(QStringLiteral("bValid"));
    bAnnul = new QPushButton(QStringLiteral("Annuler"), this);
    bAnnul->setObjectName(QStringLiteral("bAnnul"));
    bAide = new QPushButton(QStringLiteral("&Aide"), this);
    bAide->setObjectName(QStringLiteral("bAide"));

    auto *cibles = new QHBoxLayout;
    cibles->addWidget(edCibles, 1);
    cibles->addWidget(bPlus);
    auto *boutons = new QHBoxLayout;
    boutons->addWidget(bAide);
    boutons->addStretch();
    boutons->addWidget(bAnnul);
    boutons->addWidget(bValid);
    auto *tout = new QVBoxLayout(this);
    tout->addWidget(InfoLab);
    tout->addWidget(gbProprietes);
    tout->addWidget(cibleLab);
    tout->addLayout(cibles);
    tout->addStretch();
    tout->addLayout(boutons);

    // Picking a date ticks the visit box for the user; an index of -1, as after a clear, leaves it
    // alone. ActBouton is still called directly, because setChecked emits nothing when the box was
    // already ticked.
    connect(cboxDates, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            cbVisite->setChecked(true);
        ActBouton();
    });
    connect(edCibles, &QLineEdit::textChanged, this, &TExtendForm::ActBouton);
    connect(bPlus, &QPushButton::clicked, this, &TExtendForm::bPlusClick);
    connect(bValid, &QPushButton::clicked, this, &TExtendForm::bValidClick);
    connect(bAnnul, &QPushButton::clicked, this, &TExtendForm::bAnnulClick);
    connect(bAide, &QPushButton::clicked, this, [] { AfficheAide(QStringLiteral("EtendreVers"), QStringLiteral("doc"), 0); });
    // This covers a form opened through Ouvre alone. After Go, Ferme simply runs a second time,
    // which does no harm as it only clears two pointers.
    connect(this, &QDialog::finished, this, &TExtendForm::Ferme);
}

TExtendForm::~TExtendForm() = default;

void TExtendForm::Go(std::uint8_t Mode, TOBox &box, TFigure &F)
{
    TraceStep("07000");
    Ouvre(Mode, box, F);
    exec();
    Ferme();
}

void TExtendForm::Ouvre(std::uint8_t Mode, TOBox &box, TFigure &F)
{
    m_box = &box;
    m_f = &F;
    // Any value other than meParticularites falls back to the free choice.
    m_mode = Mode == meParticularites ? meParticularites : meChoix;
    m_rucherChoisi.clear();
    edCibles->clear();
    for (QCheckBox *c : {cbReine, cbVisite, cbRuche, cbParticularites})
        c->setChecked(false);
    cboxDates->clear();
    // The combo box is filled in the order of m_dates, and Choix uses the combo index directly on
    // that vector, so the two must stay in step.
    m_dates = DatesSource(F);
    for (std::uint16_t d : m_dates)
        cboxDates->addItem(TexteDateVisite(d));
    // Qt selects the first item added to an empty combo box, which ticks cbVisite through the slot
    // above. Resetting the index and then the box undoes this, so the form opens with no date and
    // no property chosen.
    cboxDates->setCurrentIndex(-1);
    cbVisite->setChecked(false);
    const bool choix = m_mode == meChoix;
    // For the particularities the property boxes are hidden and stay unticked; m_mode alone tells
    // the copy what to do, and the window is made shorter to match.
    gbProprietes->setVisible(choix);
    InfoLab->setText(choix ? QStringLiteral("Certaines propriétés de ") + F.NomR
                                 + QStringLiteral(" peuvent être\nétendues à un groupe d'autres ruches.")
                           : QStringLiteral("Etendre les particularités de ") + F.NomR
                                 + QStringLiteral("\nà un groupe d'autres ruches."));
    resize(520, choix ? 378 : 223);
    ActBouton();
}

void TExtendForm::Ferme()
{
    m_box = nullptr;
    m_f = nullptr;
}

// Reads the controls as they stand. With no date selected dateVisite is 0, even if the visit box
// is ticked; with index 1 it is m_dates[1].
TChoixCopie TExtendForm::Choix() const
{
    TChoixCopie c;
    c.reine = cbReine->isChecked();
    c.ruche = cbRuche->isChecked();
    c.particularites = cbParticularites->isChecked();
    c.visite = cbVisite->isChecked();
    const int i = cboxDates->currentIndex();
    c.dateVisite = i >= 0 && i < int(m_dates.size()) ? m_dates[std::size_t(i)] : 0;
    return c;
}

// Needs a source, choices that suit the mode and an acceptable target text. Ferme does not call
// it, so the button can still look enabled after the source is gone.
void TExtendForm::ActBouton()
{
    bValid->setEnabled(m_f && ChoixValide(m_mode, Choix()) && CiblesValides(edCibles->text()));
}

void TExtendForm::bPlusClick()
{
    if (!m_box || !m_f)
        return;
    const QString r = m_formes.ChoixRuches(u'X', *m_box, m_f);
    // "_" means the chooser gave no selection: the target text and the remembered apiary then both
    // stay as they were.
    if (r != QStringLiteral("_")) {
        edCibles->setText(r);
        // Two apiaries may hold hives of one name: the ticked ones are those of the apiary shown.
        m_rucherChoisi = m_formes.RucherDuChoix();
    }
}

void TExtendForm::bValidClick()
{
    TraceStep("07020");
    // The method is public and can be called without the button, so the button's state is checked
    // here as well as the source.
    if (!m_box || !m_f || !bValid->isEnabled())
        return;
    const TBilanCopie bilan = CopieVersCibles(m_espace, *m_box, *m_f, m_mode, Choix(), edCibles->text(), m_rucherChoisi);
    const QString laissees = MessageCiblesLaissees(bilan);
    if (!laissees.isEmpty())
        InfoBox(laissees, ibAvertissement);
    // accept emits finished, which runs Ferme and drops the source, so the copy has to be done by
    // now. The form closes even when some targets were left out.
    accept();
}

void TExtendForm::bAnnulClick()
{
    edCibles->clear();
    reject();
}

bool TExtendForm::eventFilter(QObject *o, QEvent *e)
{
    // Typed names go in upper case; names the chooser gives stay as they are stored.
    if (o == edCibles && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        const QString t = k->text();
        // A typed "a" is inserted as "A", replacing a selection as normal typing would, and the
        // event is swallowed so that the letter does not go in twice. Capitals, digits, editing
        // keys and pasted text take the usual path.
        if (t.size() == 1 && t[0].isLower()) {
            edCibles->insert(t.toUpper());
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
