/*
 * Describes a numbered series of hives through a few controls and writes it as files after
 * checking the names. Serie turns the controls into one value; Actualise tests that value and sets
 * OK and the refusal text. Go resets part of the controls and blocks in exec, and bOkClick checks
 * again, asks about names already used, writes and reports. m_courant, the open apiary, is held
 * for the length of Go, and m_ecrit carries the outcome back to it.
 */
#include "uSerie.h"

#include "MoisJour.h"
#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uRichInfo.h"
#include "uTraceur.h"

#include <QtCore/QPointer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

TSerieForm::TSerieForm(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SerieForm"));
    setWindowTitle(QStringLiteral("Apporter une série de ruche(tte)s"));
    setModal(true);
    auto *l = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Apporter une série de "), this), 0, 0);
    edNombre = new QSpinBox(this);
    edNombre->setObjectName(QStringLiteral("edNombre"));
    edNombre->setRange(2, SerieIndexMax);
    edNombre->setValue(2);
    g->addWidget(edNombre, 0, 1);
    cboxNatur = new QComboBox(this);
    cboxNatur->setObjectName(QStringLiteral("cboxNatur"));
    cboxNatur->addItems({QStringLiteral("Ruches"), QStringLiteral("Ruchettes"), QStringLiteral("Nuclei")});
    g->addWidget(cboxNatur, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("à placer"), this), 1, 0);
    cboxLieu = new QComboBox(this);
    cboxLieu->setObjectName(QStringLiteral("cboxLieu"));
    cboxLieu->addItems({QStringLiteral("à la cave"), QStringLiteral("sur le camion")});
    g->addWidget(cboxLieu, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Indices compris entre"), this), 2, 0);
    edPremier = new QSpinBox(this);
    edPremier->setObjectName(QStringLiteral("edPremier"));
    edPremier->setRange(1, SerieIndexMax);
    edPremier->setValue(1);
    g->addWidget(edPremier, 2, 1);
    lbDernier = new QLabel(this);
    lbDernier->setObjectName(QStringLiteral("lbDernier"));
    g->addWidget(lbDernier, 2, 2);
    cbReine = new QCheckBox(QStringLiteral("La reine "), this);
    cbReine->setObjectName(QStringLiteral("cbReine"));
    g->addWidget(cbReine, 3, 0);
    cboxNaissance = new QComboBox(this);
    cboxNaissance->setObjectName(QStringLiteral("cboxNaissance"));
    cboxNaissance->addItems({QStringLiteral("va naitre le"), QStringLiteral("est née le")});
    cboxNaissance->setCurrentIndex(1);
    g->addWidget(cboxNaissance, 3, 1);
    Date = new TMoisJour(this);
    g->addWidget(Date, 3, 2);
    l->addLayout(g);
    lbRefus = new QLabel(this);
    lbRefus->setObjectName(QStringLiteral("lbRefus"));
    l->addWidget(lbRefus);
    auto *b = new QHBoxLayout;
    bAnnul = new QPushButton(QStringLiteral("     A n n u l e r"), this);
    bAnnul->setObjectName(QStringLiteral("bAnnul"));
    bOk = new QPushButton(QStringLiteral("     O K"), this);
    bOk->setObjectName(QStringLiteral("bOk"));
    b->addStretch(1);
    b->addWidget(bAnnul);
    b->addWidget(bOk);
    l->addLayout(b);

    // One handler serves the four controls linked here. The queen's tick, her birth choice and the
    // date are not linked; bOkClick runs Actualise again, so their final values are tested before
    // writing.
    const auto actualise = [this] { Actualise(); };
    connect(edNombre, &QSpinBox::valueChanged, this, actualise);
    connect(edPremier, &QSpinBox::valueChanged, this, actualise);
    connect(cboxNatur, &QComboBox::currentIndexChanged, this, actualise);
    connect(cboxLieu, &QComboBox::currentIndexChanged, this, actualise);
    connect(bAnnul, &QPushButton::clicked, this, &QDialog::reject);
    connect(bOk, &QPushButton::clicked, this, &TSerieForm::bOkClick);
}

TSerieForm::~TSerieForm() = default;

// A list without a choice gives -1 in nature or lieu. An invalid date gives 0, and vaNaitre is
// true for row 0 of its list.
TSerieRuches TSerieForm::Serie() const
{
    TSerieRuches s;
    s.nombre = edNombre->value();
    s.premier = edPremier->value();
    s.nature = cboxNatur->currentIndex();
    s.lieu = cboxLieu->currentIndex();
    s.reine = cbReine->isChecked();
    s.vaNaitre = cboxNaissance->currentIndex() == 0;
    s.date = Date->DateValide() ? Date->GetDate() : PackedDate(0);
    return s;
}

void TSerieForm::Actualise()
{
    const TSerieRuches s = Serie();
    lbDernier->setText(QStringLiteral("et  ") + QString::number(s.Dernier()));
    const QString refus = SerieRefusee(s);
    bOk->setEnabled(refus.isEmpty());
    lbRefus->setText(refus);
}

bool TSerieForm::Go(TOBox *courant)
{
    TraceStep("18000");
    m_courant = courant;
    // Cleared for each run, since the form is kept between uses and would otherwise report the
    // previous run's files.
    m_ecrit = false;
    // The kind and the place start without a choice each time, while the count, the first index
    // and the queen's tick keep the values of the last run.
    cboxNatur->setCurrentIndex(-1);
    cboxLieu->setCurrentIndex(-1);
    // The year stays reachable: a queen born last season keeps her year's colour.
    Date->Init(TodayPacked(), true);
    // Needed even after the resets above: a list already at -1 sends no signal, and OK would keep
    // its old state.
    Actualise();
    exec();
    m_courant = nullptr;
    return m_ecrit;
}

void TSerieForm::bOkClick()
{
    TraceStep("18020");
    Actualise();
    if (!bOk->isEnabled())
        return;
    const TSerieRuches s = Serie();
    QStringList illisibles;
    // The season's names are searched with the open apiary included. Apiaries that could not be
    // read come back in illisibles and are reported as unchecked, not taken as free of clashes.
    const QStringList pris = NomsDejaUtilises(s, m_courant, &illisibles);
    // The truck's or the cellar's own hives of those names stay as they are: said before
    // anything is written, with the hives that will not be.
    const QStringList la = NomsDejaLa(s);
    // Up to three paragraphs are joined, with a blank line put before a later one only when some
    // text precedes it. An answer other than yes returns with the form still open and nothing
    // written.
    if (!pris.isEmpty() || !illisibles.isEmpty() || !la.isEmpty()) {
        QString t;
        if (!la.isEmpty())
            t = (s.lieu == 1 ? QStringLiteral("Déjà sur le camion, non écrites :\r") : QStringLiteral("Déjà à la cave, non écrites :\r"))
                + la.join(u'\r');
        if (!pris.isEmpty())
            t += (t.isEmpty() ? QString() : QStringLiteral("\r\r")) + QStringLiteral("Ces noms sont déjà utilisés dans la saison :\r")
                 + pris.join(u'\r');
        if (!illisibles.isEmpty())
            t += (t.isEmpty() ? QString() : QStringLiteral("\r\r")) + QStringLiteral("Ruchers non lus, non vérifiés :\r")
                 + illisibles.join(u'\r');
        if (InfoBox(t + QStringLiteral("\r\rContinuer ?"), ibOuiNon) != mrOui)
            return;
    }
    // EcritSerie reports again the hives it found in place. If the question named 2 and
    // bilan.existants holds 3, a file appeared in between and the report below is shown.
    const TBilanSerie bilan = EcritSerie(s);
    // One file written is enough for success, even when others failed; Apres then runs before the
    // report, so the panels are current while the message is open.
    m_ecrit = !bilan.ecrits.isEmpty();
    if (m_ecrit && Apres)
        Apres();
    // Only what the question did not say already: a failed write, a file come meanwhile.
    if (!bilan.echec.isEmpty() || bilan.existants.size() != la.size())
        InfoBox(bilan.Texte(), bilan.echec.isEmpty() ? ibAvertissement : ibErreur);
    // The form closes after a partial failure too. Go returns m_ecrit and not the dialog's code,
    // so closing here does not claim success.
    accept();
}

TSerieForm &SerieForm()
{
    static QPointer<TSerieForm> f;
    if (!f)
        f = new TSerieForm;
    return *f;
}
