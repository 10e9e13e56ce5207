/*
 * Shows a QR code holding a link for the phone and redraws it as the user edits. Go runs Prepare,
 * which copies the apiary's name, its hive names and the caller's chooser into the dialog, then
 * blocks in exec until the window closes. Typing an address, clicking the tick box and choosing
 * hives each lead to drawQR, which makes the whole link anew from the current fields and encodes
 * it. The state a handler changes must therefore be set before it calls drawQR.
 */
#include "uPrepVis.h"

#include "uApiBox.h"
#include "uApiHote.h"
#include "uInternetOutils.h"
#include "uPrepVisModele.h"
#include "uRucherOutils.h"
#include "uTraceur.h"
#include "uVueQR.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TprepVisForm *prepVisForm = nullptr;

namespace {

const QString kCaption = QStringLiteral("     Lancer \"Melvafon\" sur le  téléphone");

} // namespace

TprepVisForm::TprepVisForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("prepVisForm"));
    prepVisForm = this;
    setWindowTitle(kCaption);
    img = new TVueQR(TVueQR::Echelle::Etiree, this);
    img->setObjectName(QStringLiteral("img"));
    img->setFixedSize(444, 433);
    auto *lab = new QLabel(QStringLiteral("Adresse eMail :"), this);
    edeMail = new QLineEdit(this);
    edeMail->setObjectName(QStringLiteral("edeMail"));
    edeMail->setPlaceholderText(QStringLiteral("nom@fournisseur.fr"));
    lab->setBuddy(edeMail);
    cbRuches = new QCheckBox(QStringLiteral("Je désignerai les ruches sur place"), this);
    cbRuches->setObjectName(QStringLiteral("cbRuches"));
    bRuches = new QPushButton(QStringLiteral("Ruches à visiter"), this);
    bRuches->setObjectName(QStringLiteral("bRuches"));
    bRuches->setToolTip(QStringLiteral("Groupe de ruche à visiter"));
    bAide1 = new QPushButton(QStringLiteral("Aide"), this);
    bAide1->setObjectName(QStringLiteral("bAide1"));
    bAide1->setToolTip(QStringLiteral("Aide sur l'utilisation d'internet"));
    bClose = new QPushButton(QStringLiteral("Fermer"), this);
    bClose->setObjectName(QStringLiteral("bClose"));

    auto *adresse = new QHBoxLayout;
    adresse->addWidget(lab);
    adresse->addWidget(edeMail, 1);
    auto *boutons = new QHBoxLayout;
    boutons->addWidget(cbRuches);
    boutons->addWidget(bRuches);
    boutons->addStretch(1);
    boutons->addWidget(bAide1);
    boutons->addWidget(bClose);
    auto *v = new QVBoxLayout(this);
    v->addWidget(img, 0, Qt::AlignHCenter);
    v->addLayout(adresse);
    v->addLayout(boutons);
    // The dialog keeps to its layout's size hint, so the user cannot stretch it around the
    // fixed-size code.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(edeMail, &QLineEdit::textChanged, this, [this] { drawQR(); });
    connect(cbRuches, &QCheckBox::clicked, this, [this] { cbRuchesClick(); });
    connect(bRuches, &QPushButton::clicked, this, [this] { bRuchesClick(); });
    connect(bAide1, &QPushButton::clicked, this, [this] { bAide1Click(); });
    connect(bClose, &QPushButton::clicked, this, &QDialog::accept);
}

TprepVisForm::~TprepVisForm()
{
    // A form deleted after another one took the pointer must not clear the newer form's entry.
    if (prepVisForm == this)
        prepVisForm = nullptr;
}

const TMatriceQR &TprepVisForm::Code() const
{
    return img->Code();
}

bool TprepVisForm::Prepare(TOBox &box, const QString &mail, ChoixRuches choix)
{
    TraceStep("11000");
    // Both tests come before the first assignment, so a refusal leaves the fields of the previous
    // opening as they were. An empty apiary stops here before the connection is tested.
    if (box.Vide() || !InternetAvailable(true))
        return false;
    m_rucher = box.Nom;
    m_choix = std::move(choix);
    setWindowTitle(kCaption);
    bRuches->setVisible(true);
    cbRuches->setVisible(true);
    bRuches->setEnabled(!cbRuches->isChecked());
    BlocRuches = box.ListeModules(0, nullptr).Liste;
    // The list comes as lines and the link takes one run of names: "R1\r\nR2" becomes "R1R2".
    BlocRuches.remove(QLatin1Char('\r'));
    BlocRuches.remove(QLatin1Char('\n'));
    {
        // A changed text would emit textChanged and draw a code here; blocked, the code is drawn
        // once, by the call below.
        const QSignalBlocker b(edeMail);
        edeMail->setText(mail);
    }
    Hote().Status(QStringLiteral("Avec le téléphone, scanner ce qr-code pour obtenir un lien actualisé"));
    drawQR();
    return true;
}

bool TprepVisForm::Go(TOBox &box, const QString &mail, ChoixRuches choix)
{
    if (!Prepare(box, mail, std::move(choix)))
        return false;
    // The dialog's result is ignored: True means the window was shown, not that it was accepted.
    exec();
    return true;
}

// Accept and reject both pass through done, so this one override covers the button and Esc.
void TprepVisForm::done(int r)
{
    Hote().Status(QString());
    QDialog::done(r);
}

void TprepVisForm::drawQR()
{
    TraceStep("11101");
    m_lien = LienMelvafon(SiteEditeur, m_rucher, edeMail->text(), BlocRuches, cbRuches->isChecked());
    img->SetCode(EncodeQR(m_lien, 4));
}

void TprepVisForm::cbRuchesClick()
{
    TraceStep("11102");
    // BlocRuches is left alone while the box is ticked, so unticking it brings back the same
    // hives.
    bRuches->setEnabled(!cbRuches->isChecked());
    drawQR();
}

void TprepVisForm::bRuchesClick()
{
    TraceStep("11103");
    if (!m_choix)
        return;
    const QString choix = m_choix();
    if (choix == QLatin1String("_"))
        return;
    BlocRuches = choix;
    // The title shows the choice as returned, with its commas, so it is set before the next line
    // turns the choice into the link's form.
    setWindowTitle(QStringLiteral("Vister ") + BlocRuches + QStringLiteral(" avec Melvafon"));
    BlocRuches = BlocDeRuches(BlocRuches);
    drawQR();
}

void TprepVisForm::bAide1Click()
{
    TraceStep("1101B");
    AfficheAide(QStringLiteral("Saisieparinternet"), QStringLiteral("doc"), 0);
}
