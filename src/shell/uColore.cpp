/*
 * Paints one hive, a chosen few or all those of an apiary in a colour picked beforehand. Prepare
 * asks for the colour, remembers the apiary and hive, and resets the form; it must succeed before
 * the form is shown. The colour then travels in the palette of pnRuche, from which bOkClick reads
 * it back. Ticks in Clb are copied into edRuches, and that text alone decides which hives the
 * second choice paints.
 */
#include "uColore.h"

#include "uDialoguesSysteme.h"

#include "uApiBox.h"
#include "uCouleurs.h"
#include "uDiversOutils.h"
#include "uTraceur.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

TColorForm *ColorForm = nullptr;

namespace {

const QString kCeRucher = QStringLiteral("ce rucher");

} // namespace

QList<QColor> CouleursPersoColore()
{
    // Values are blue first: 0x70DCFC is blue 70, green DC and red FC in hexadecimal.
    static const std::uint32_t valeurs[] = {0x70DCFC, 0x84FD6F, 0xFECF6D, 0xFE6DE4, 0xA2BDCA, 0xADCE9D, 0xCFA59C, 0xC999D2,
                                            0x6FFDD2, 0xE0FD6F, 0xFE6D87, 0xAE6DFE, 0x9FCCC1, 0xCFC79C, 0xD09BC0, 0xB4A7C5};
    QList<QColor> l;
    for (std::uint32_t v : valeurs)
        l << BgrToColor(v);
    return l;
}

TColorForm::TColorForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ColorForm"));
    setWindowTitle(QStringLiteral("Colorer des ruches"));
    auto *lay = new QGridLayout(this);
    rgQuoi = new QGroupBox(QStringLiteral(" Appliquer cette couleur "), this);
    rgQuoi->setObjectName(QStringLiteral("rgQuoi"));
    auto *rl = new QVBoxLayout(rgQuoi);
    m_groupe = new QButtonGroup(this);
    // The button ids 0 to 2 are what Quoi returns and bOkClick switches on, so their order
    // matters. The labels are set in Prepare because they name the hive and its place.
    for (int i = 0; i < 3; ++i) {
        rgItems[i] = new QRadioButton(rgQuoi);
        rl->addWidget(rgItems[i]);
        m_groupe->addButton(rgItems[i], i);
    }
    auto *apercu = new QVBoxLayout;
    pnRuche = new QLabel(this);
    pnRuche->setObjectName(QStringLiteral("pnRuche"));
    pnRuche->setFixedSize(61, 61);
    pnRuche->setAlignment(Qt::AlignCenter);
    pnRuche->setToolTip(QStringLiteral("Aspect de la ruche colorée"));
    QFont f = pnRuche->font();
    f.setBold(true);
    pnRuche->setFont(f);
    pnRuche->setAutoFillBackground(true);
    pnEnvol = new QLabel(this);
    pnEnvol->setObjectName(QStringLiteral("pnEnvol"));
    pnEnvol->setFixedSize(61, 13);
    pnEnvol->setFrameShape(QFrame::Box);
    apercu->addWidget(pnRuche);
    apercu->addWidget(pnEnvol);
    apercu->addStretch();
    lay->addWidget(rgQuoi, 0, 0);
    lay->addLayout(apercu, 0, 1);
    Clb = new QListWidget(this);
    Clb->setObjectName(QStringLiteral("Clb"));
    Clb->setToolTip(QStringLiteral("Cocher les ruches à colorer"));
    Clb->setViewMode(QListView::IconMode);
    Clb->setFlow(QListView::LeftToRight);
    Clb->setWrapping(true);
    Clb->setGridSize(QSize(70, 22));
    Clb->setMinimumHeight(120);
    lay->addWidget(Clb, 1, 0, 1, 2);
    edRuches = new QLineEdit(this);
    edRuches->setObjectName(QStringLiteral("edRuches"));
    edRuches->setToolTip(QStringLiteral("Nom des ruches séparés par des virgules"));
    lay->addWidget(edRuches, 2, 0, 1, 2);
    auto *bas = new QHBoxLayout;
    bas->addStretch();
    bOk = new QPushButton(QStringLiteral("OK"), this);
    bOk->setObjectName(QStringLiteral("bOk"));
    bCancel = new QPushButton(QStringLiteral("Annuler"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bas->addWidget(bOk);
    bas->addWidget(bCancel);
    lay->addLayout(bas, 3, 0, 1, 2);

    // idClicked answers the user's clicks only, not setChecked(), so code that changes the choice
    // must update the form itself.
    connect(m_groupe, &QButtonGroup::idClicked, this, [this] { rgQuoiClick(); });
    connect(Clb, &QListWidget::itemChanged, this, [this] { ClbClickCheck(); });
    connect(bOk, &QPushButton::clicked, this, [this] {
        bOkClick();
        accept();
    });
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(&AvisEspace(), &TAvisEspace::Change, this, &TColorForm::changeEspace);
    // The first form made becomes the shared one; the destructor clears the pointer only if it
    // still designates that form.
    if (!ColorForm)
        ColorForm = this;
}

TColorForm::~TColorForm()
{
    if (ColorForm == this)
        ColorForm = nullptr;
}

void TColorForm::changeEspace(const TChangeEspace &c)
{
    // Its box closed: nothing is left to paint. An undo or a rename is followed by the handles.
    if (isVisible() && c.Concerne(m_box) && c.Genre == TGenreChange::Fermee)
        reject();
}

bool TColorForm::Prepare(TOBox &rucher, TFigure &ruche)
{
    TraceStep("02000");
    m_box = TRefRucher(&rucher);
    m_f = TRefRuche(&ruche);
    TOBox *box = &rucher;
    TFigure *f = &ruche;
    // The last colour used is offered as the starting point. Cancelling leaves it unchanged and
    // stops before the form is touched.
    const std::optional<QColor> c = ChoisirCouleur({QStringLiteral("Couleur de la ruche"), Couleur, CouleursPersoColore()});
    if (!c)
        return false;
    Couleur = *c;
    // The apiary is marked once a colour is chosen, even if the form is then cancelled.
    TEdition edition(*box, TChamp::Dessin, f);
    edition.Valide();
    // This palette is more than a preview: bOkClick takes the colour to apply from it.
    QPalette p = pnRuche->palette();
    p.setColor(QPalette::Window, Couleur);
    p.setColor(QPalette::WindowText, BgrToColor(ContrastTextColor(ColorToBgr(Couleur))));
    pnRuche->setPalette(p);
    pnRuche->setText(f->NomR);
    // The workshop is named as such; every other box by its name.
    const QString lieu = box->rrSorte == TSorte::Atelier ? QStringLiteral("l'atelier") : QLatin1Char('"') + box->Nom + QLatin1Char('"');
    rgItems[0]->setText(QStringLiteral("à la ruche(tte) ") + f->NomR + QStringLiteral(" seulement"));
    rgItems[1]->setText(QStringLiteral("à certaines ruche(tte)s de ") + lieu);
    rgItems[2]->setText(QStringLiteral("à toutes les ruche(tte)s de ") + lieu);
    rgItems[0]->setChecked(true);
    Clb->hide();
    // Emptying the list is what makes rgQuoiClick fill it again; otherwise the names of the
    // previous apiary would remain.
    Clb->clear();
    edRuches->clear();
    edRuches->hide();
    return true;
}

// True means that a colour was chosen, not that OK was pressed: the result of exec() is not looked
// at.
bool TColorForm::Go(TOBox &box, TFigure &f)
{
    if (!Prepare(box, f))
        return false;
    exec();
    return true;
}

// checkedId() is -1 when nothing is checked, which is brought back to 0, the single hive.
int TColorForm::Quoi() const { return std::max(0, m_groupe->checkedId()); }

// i indexes rgItems directly and must be 0, 1 or 2.
void TColorForm::SetQuoi(int i)
{
    rgItems[i]->setChecked(true);
    rgQuoiClick();
}

void TColorForm::rgQuoiClick()
{
    const bool certaines = Quoi() == 1;
    TOBox *box = m_box.get();
    // The list is filled on first need only, so ticks survive a switch to another choice and back.
    if (certaines && Clb->count() == 0 && box) {
        // Setting up each item would emit itemChanged and run ClbClickCheck, which rewrites
        // edRuches.
        const QSignalBlocker bloque(Clb);
        const QStringList noms = box->ListeModules(0, nullptr).Liste.split(QLatin1Char('\r'), Qt::SkipEmptyParts);
        for (const QString &n : noms) {
            auto *it = new QListWidgetItem(n, Clb);
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Unchecked);
        }
        Clb->sortItems();
    }
    Clb->setVisible(certaines);
    edRuches->setVisible(certaines);
}

// The text is rebuilt from the ticks each time, replacing names typed by hand: ticking 3 and 7
// gives "3,7". The limit of 255 matches the number of fields bOkClick reads.
void TColorForm::ClbClickCheck()
{
    QStringList noms;
    for (int i = 0; i < Clb->count() && i < 255; ++i)
        if (Clb->item(i)->checkState() == Qt::Checked)
            noms << Clb->item(i)->text();
    edRuches->setText(noms.join(QLatin1Char(',')));
}

void TColorForm::bOkClick()
{
    TraceStep("02020");
    TOBox *box = m_box.get();
    TFigure *ruche = m_f.get();
    const int quoi = Quoi();
    // These tests come before the edit is opened, so a closed apiary, a vanished hive or an empty
    // list of names leaves nothing half done.
    if (!box || (quoi == 0 && !ruche) || (quoi == 1 && edRuches->text().isEmpty()))
        return;
    const std::uint32_t bgr = ColorToBgr(pnRuche->palette().color(QPalette::Window));
    // Within the command, the step the colour choice took.
    TEdition edition(*box, TChamp::Dessin, quoi == 0 ? ruche : nullptr);
    switch (quoi) {
    case 0:
        ruche->ColRuche = bgr;
        break;
    case 1:
        // Fields are numbered from 1 and the first empty one ends the walk, so names after it are
        // not read. A name that matches no hive is passed over.
        for (int i = 1; i <= 255; ++i) {
            const QString nom = ExtractField(std::uint16_t(i), edRuches->text(), 0);
            if (nom.isEmpty())
                break;
            if (TFigure *f = box->Ruches.GetByName(nom, QStringLiteral(" "), kCeRucher))
                f->ColRuche = bgr;
        }
        break;
    default:
        for (const auto &f : box->Figures())
            f->ColRuche = bgr;
        break;
    }
    // The edit is validated once, after the last hive is painted, so a whole apiary is coloured
    // within one edit.
    edition.Valide();
}
