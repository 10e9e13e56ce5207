/*
 * Shows and edits the frames of one hive zone in a grid of one row per frame. Go loads the hive's
 * frames into a model, and clicks change that model and redraw the rows concerned from it. The
 * hive itself is written on OK, after being looked up again through its handle, since the form is
 * modeless and the hive may have gone meanwhile. Grid rows count from 0 while the model's lines
 * count from 1, so calls between them shift by one.
 */
#include "uDefCadres.h"

#include "uApiBox.h"
#include "uApiHote.h"
#include "uRichInfo.h"
#include "uTraceur.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

TDefCadresForm *DefCadresForm = nullptr;

namespace {

// Column widths in pixels, number column first. They add up to 440, so Go makes the grid 452 wide
// and the form 462.
constexpr int kLargeurs[5] = {20, 110, 80, 80, 150};
const char *const kEntetes[5] = {"N°", "       Format", "      Forme", "       Matière", "               Garniture"};

} // namespace

TDefCadresForm::TDefCadresForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DefCadresForm"));
    DefCadresForm = this;
    setModal(false);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(5, 5, 5, 5);
    Sg = new QTableWidget(this);
    Sg->setObjectName(QStringLiteral("Sg"));
    Sg->setColumnCount(5);
    Sg->verticalHeader()->hide();
    Sg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Sg->setSelectionMode(QAbstractItemView::SingleSelection);
    Sg->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Sg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QStringList entetes;
    for (int c = 0; c < 5; ++c) {
        Sg->setColumnWidth(c, kLargeurs[c]);
        entetes << QString::fromUtf8(kEntetes[c]);
    }
    Sg->setHorizontalHeaderLabels(entetes);
    for (int c = 0; c < 5; ++c)
        Sg->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lay->addWidget(Sg);
    auto *boutons = new QHBoxLayout;
    boutons->addStretch();
    bOk = new QPushButton(QStringLiteral("OK"), this);
    bOk->setObjectName(QStringLiteral("bOk"));
    bOk->setDefault(true);
    bCancel = new QPushButton(QStringLiteral("Annuler"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    boutons->addWidget(bOk);
    boutons->addWidget(bCancel);
    lay->addLayout(boutons);

    connect(bOk, &QPushButton::clicked, this, &TDefCadresForm::bOkClick);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    // SgClick takes the column first and a row counted from 1: a click on grid row 2, column 1
    // becomes SgClick(1, 3).
    connect(Sg, &QTableWidget::cellClicked, this, [this](int row, int col) { SgClick(col, row + 1); });
    connect(Sg->horizontalHeader(), &QHeaderView::sectionClicked, this, &TDefCadresForm::SgFixedCellClick);
}

TDefCadresForm::~TDefCadresForm()
{
    // A form created later may have taken over the global pointer, which must then stay as it is.
    if (DefCadresForm == this)
        DefCadresForm = nullptr;
}

void TDefCadresForm::Go(TFigure &fig, int Zone, std::uint8_t Voir)
{
    TraceStep("05000");
    TFigure *f = &fig;
    m_ruche = TRefRuche(f);
    // Kept apart from the handle, because the warning at OK must name the hive when it can no
    // longer be found.
    m_nomRuche = f->NomR;
    m_modele = std::make_unique<TDefCadresModele>(f->Cadres, Zone, Voir);
    cln = 0;
    const bool vue = m_modele->VueSeule();
    bCancel->setVisible(!vue);
    // Must be set before the rows are filled, since DecodeLigne ignores lines beyond m_n.
    m_n = CadresAffiches(f->getCad(false));
    setWindowTitle(TitreDefCadres(f->NomR, m_modele->Zone()));
    Sg->setToolTip(vue ? QString() : QStringLiteral("Cliquer (en haut) pour changer (tous les cadres)"));
    Sg->horizontalHeader()->setSectionsClickable(!vue);
    int largeur = 12;
    for (int c : kLargeurs)
        largeur += c;
    Sg->setFixedWidth(largeur);
    Sg->setRowCount(m_n);
    for (int r = 0; r < m_n; ++r) {
        Sg->setRowHeight(r, 24);
        auto *num = new QTableWidgetItem(QString::number(r + 1));
        num->setFlags(Qt::ItemIsEnabled);
        num->setBackground(palette().button());
        Sg->setItem(r, 0, num);
        DecodeLigne(r + 1);
    }
    // The height follows the number of frames: 10 frames give 10 * 28 + 90 = 370 pixels.
    setFixedSize(largeur + 10, m_n * 28 + 90);
    show();
    raise();
}

void TDefCadresForm::DecodeLigne(int l)
{
    if (!m_modele || l < 1 || l > m_n)
        return;
    const std::array<QString, 4> cellules = m_modele->DecodeLigne(l);
    for (int c = 0; c < 4; ++c) {
        QTableWidgetItem *it = Sg->item(l - 1, c + 1);
        // Cells are created on the first fill and reused afterwards, so a redraw changes just
        // their text.
        if (!it) {
            it = new QTableWidgetItem;
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            it->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
            Sg->setItem(l - 1, c + 1, it);
        }
        it->setText(cellules[std::size_t(c)]);
    }
}

void TDefCadresForm::SgClick(int col, int row)
{
    TraceStep("05100");
    if (!m_modele || m_modele->VueSeule())
        return;
    if (m_modele->Clic(col, row))
        DecodeLigne(row);
}

void TDefCadresForm::SgFixedCellClick(int col)
{
    TraceStep("05101");
    if (!m_modele || m_modele->VueSeule())
        return;
    cln = col;
    // A header click can alter the field on all the frames, so each row is read again, not just
    // the first.
    if (m_modele->ClicEntete(cln, m_n))
        for (int r = 1; r <= m_n; ++r)
            DecodeLigne(r);
}

void TDefCadresForm::bOkClick()
{
    TraceStep("05020");
    if (m_modele && !m_modele->VueSeule()) {
        TFigure *f = m_ruche.get();
        // The form still closes after this warning, and the changes made in the grid are dropped.
        if (!f || !f->Box()) {
            InfoBox(QStringLiteral("La ruche ") + m_nomRuche
                        + QStringLiteral(" n'est plus ouverte :\rl'équipement des cadres n'a pas été enregistré."),
                    ibAvertissement);
        } else if (m_modele->Ecrit(f->Cadres)) {
            // Nothing lost: a change reaches the file even when the opener marks nothing.
            f->Box()->Edite(f, TChamp::Hausses);
        }
    }
    accept();
}
