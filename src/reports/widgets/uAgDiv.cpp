/*
 * Lets the user edit a division source, plans an agenda from it and keeps the source in .div
 * files. go() prepares the folder, loads a source and the two delays, then calls bActClick, which
 * gathers the options, hands the lines to PlanifieDivisions and shows the outcome. The option
 * boxes and lists lead back to bActClick as well. m_sourceEnregistree holds the plain text last
 * loaded or written, and comparing it with the pane decides whether loading, reopening or closing
 * has to ask first.
 */
#include "uAgDiv.h"

#include "uApiHote.h"
#include "kwRichEdit.h"
#include "uAgDivModele.h"
#include "uApiFichier.h"
#include "uDialoguesPlanning.h"
#include "uChoixFichiers.h"
#include "uCouleurs.h"
#include "uFichierIni.h"
#include "uFichiersOutils.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRtf.h"
#include "uRucherOutils.h"
#include "uTraceur.h"
#include "uWait.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QIntValidator>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QVBoxLayout>

namespace {
const QString kFiltre = QStringLiteral("division|*.div");

// A stored delay that is no whole number (never set, or emptied here last time) opens as the
// value of a settings file without it, so the first plan is built without an error box.
QString delaiAOuvrir(const QString &stocke, QString TS::*champ)
{
    // The test is on ok and not on the number, so a stored "0" is kept while an empty text falls
    // back to the default. The member pointer lets both delays share this function.
    bool ok = false;
    stocke.trimmed().toInt(&ok);
    if (ok)
        return stocke;
    TEtatReglages defaut;
    LitReglages(TFichierIni(), QSize(1024, 768), defaut);
    return defaut.ts.*champ;
}
} // namespace

TdivForm::TdivForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("divForm"));
    auto *tout = new QVBoxLayout(this);
    auto *barre = new QHBoxLayout;
    auto bouton = [&](const char *nom, const QString &texte, const QString &aide) {
        auto *b = new QPushButton(texte, this);
        b->setObjectName(QLatin1String(nom));
        b->setToolTip(aide);
        // In a QDialog, Enter would otherwise press an auto-default button while the user is
        // filling in a delay.
        b->setAutoDefault(false);
        barre->addWidget(b);
        return b;
    };
    bLoad = bouton("bLoad", QStringLiteral("Charger une souce"), QString());
    bSave = bouton("bSave", QStringLiteral("Sauver la source"), QString());
    bAct = bouton("bAct", QStringLiteral("Actualiser l'agenda"), QString());
    bExport = bouton("bExport", QStringLiteral("Exporter l'agenda"), QStringLiteral("Vers presse-papier"));
    bAide = bouton("bAide", QStringLiteral("Aide"), QString());
    bClose = bouton("bClose", QStringLiteral("Fermer"), QString());
    barre->addStretch(1);
    tout->addLayout(barre);
    auto *rangee = new QHBoxLayout;
    tout->addLayout(rangee, 1);
    reAg = new TkwRe(this);
    reAg->setObjectName(QStringLiteral("reAg"));
    reAg->setFontFamily(QStringLiteral("Liberation Mono"));
    reAg->setFontSize(13);
    rangee->addWidget(reAg, 3);
    auto *droite = new QVBoxLayout;
    rangee->addLayout(droite, 2);
    mDiv = new QTextEdit(this);
    mDiv->setObjectName(QStringLiteral("mDiv"));
    mDiv->setAcceptRichText(false);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(15);
    mDiv->setFont(f);
    QPalette p = mDiv->palette();
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Text, QColor(0, 255, 255));
    mDiv->setPalette(p);
    droite->addWidget(mDiv, 1);
    auto *g = new QGridLayout;
    droite->addLayout(g);
    auto label = [&](const char *nom, const QString &texte) {
        auto *l = new QLabel(texte, this);
        if (nom)
            l->setObjectName(QLatin1String(nom));
        return l;
    };
    g->addWidget(label(nullptr, QStringLiteral("Souche(s) de départ:")), 0, 0);
    souchLab = label("souchLab", QString());
    g->addWidget(souchLab, 0, 1, 1, 3);
    g->addWidget(label(nullptr, QStringLiteral("Essaims produits:")), 1, 0);
    nucLab = label("nucLab", QString());
    g->addWidget(nucLab, 1, 1, 1, 3);
    g->addWidget(label(nullptr, QStringLiteral("Evolution du nombre de colonies:")), 2, 0);
    EvolLab = label("EvolLab", QStringLiteral("1 -> 1"));
    g->addWidget(EvolLab, 2, 1, 1, 3);
    g->addWidget(label(nullptr, QStringLiteral("Si la reine est présente, rediviser après")), 3, 0);
    edReine = new QLineEdit(this);
    edReine->setObjectName(QStringLiteral("edReine"));
    // The validator limits typing to whole numbers from 0 to 999, but the field can still be left
    // empty. That is why a stored delay is checked again on opening.
    edReine->setValidator(new QIntValidator(0, 999, edReine));
    g->addWidget(edReine, 3, 1);
    g->addWidget(label(nullptr, QStringLiteral("jours")), 3, 2);
    g->addWidget(label(nullptr, QStringLiteral("sinon il faudra attendre")), 4, 0);
    edOrph = new QLineEdit(this);
    edOrph->setObjectName(QStringLiteral("edOrph"));
    edOrph->setValidator(new QIntValidator(0, 999, edOrph));
    g->addWidget(edOrph, 4, 1);
    g->addWidget(label(nullptr, QStringLiteral("jours")), 4, 2);
    auto coche = [&](const char *nom, const QString &texte, int r) {
        auto *c = new QCheckBox(texte, this);
        c->setObjectName(QLatin1String(nom));
        // Row 8 also holds the list of days and its unit, so its box takes one column where the
        // others span four.
        g->addWidget(c, r, 0, 1, r == 8 ? 1 : 4);
        return c;
    };
    cbTout = coche("cbTout", QStringLiteral("Montrer toutes les dates"), 5);
    cbEloign = coche("cbEloign", QStringLiteral("Eloigner la souche d'au moins 3 km"), 6);
    cbDetails = coche("cbDetails", QStringLiteral("Montrer plus de détails"), 7);
    cbCxJ = coche("cbCxJ", QStringLiteral("Utiliser des cellules royales de"), 8);
    cboxJ = new QComboBox(this);
    cboxJ->setObjectName(QStringLiteral("cboxJ"));
    cboxJ->addItems(AgDivJours);
    cboxJ->setCurrentIndex(1);
    g->addWidget(cboxJ, 8, 1);
    g->addWidget(label(nullptr, QStringLiteral("jours")), 8, 2);
    g->addWidget(label(nullptr, QStringLiteral("obtenues")), 9, 0);
    cboxProvCR = new QComboBox(this);
    cboxProvCR->setObjectName(QStringLiteral("cboxProvCR"));
    cboxProvCR->addItems(AgDivProvCR);
    g->addWidget(cboxProvCR, 9, 1, 1, 3);
    cbTraiter = coche("cbTraiter", QStringLiteral("Traiter varroase après 24 jours sans ponte"), 10);

    connect(bLoad, &QPushButton::clicked, this, &TdivForm::bChargerClick);
    connect(bSave, &QPushButton::clicked, this, &TdivForm::bSaveClick);
    connect(bAct, &QPushButton::clicked, this, &TdivForm::bActClick);
    connect(bExport, &QPushButton::clicked, this, &TdivForm::bExportClick);
    connect(bAide, &QPushButton::clicked, this, [] { AfficheAide(QStringLiteral("Agendadivisions"), QStringLiteral("doc"), 0); });
    connect(bClose, &QPushButton::clicked, this, &QDialog::close);
    // clicked and, for the lists, activated fire on user action and not on setChecked or
    // setCurrentIndex. Code can therefore set these controls without starting a plan.
    for (QCheckBox *c : {cbTout, cbEloign, cbDetails, cbCxJ, cbTraiter})
        connect(c, &QCheckBox::clicked, this, &TdivForm::bActClick);
    connect(cboxJ, &QComboBox::activated, this, &TdivForm::cboxJChange);
    connect(cboxProvCR, &QComboBox::activated, this, &TdivForm::cboxJChange);
    resize(1200, 700);
}

void TdivForm::setCaption(const QString &nom)
{
    setWindowTitle(QCoreApplication::applicationName() + QStringLiteral(" - divisions - ") + nom);
}

bool TdivForm::ChargeSource(const QString &fichier)
{
    if (!ChargeTexteRiche(fichier, *mDiv))
        return false;
    // Read back from the pane and not from the file, so that any change the editor makes to the
    // text on loading does not count as typing.
    m_sourceEnregistree = mDiv->toPlainText();
    return true;
}

// Plain text is compared, so the colours put on comments and on a faulty line never make the
// source count as modified.
bool TdivForm::sourceModifiee() const { return mDiv->toPlainText() != m_sourceEnregistree; }

bool TdivForm::secuSource()
{
    // bSaveClick returns nothing: a save that went through shows by sourceModifiee() turning
    // false, because the reference text is replaced only after a successful write.
    return SauverAvant(QStringLiteral("Sauver la source en cours ?"), [this] { return sourceModifiee(); }, [this] { bSaveClick(); });
}

bool TdivForm::ecritExemple(const QString &nom, const QStringList &lignes)
{
    // On a read-only host nothing is written and the result is false, so go() does not try to load
    // an example that was never created.
    if (Hote().LectureSeule(true))
        return false;
    QString raison;
    if (WriteTextFile(rep + nom, lignes.join(QStringLiteral("\r\n")), false, &raison))
        return true;
    ErreurEcriture(rep + nom, raison);
    return false;
}

void TdivForm::go()
{
    TraceStep("19000");
    // Open already with a typed source: asked first, Cancel keeps it.
    if (isVisible() && !secuSource()) {
        raise();
        return;
    }
    // Set before anything else touches a file: the examples, the last source and the file dialogs
    // all build on rep.
    rep = DossierDonnees + QStringLiteral("Modèles/");
    QDir().mkpath(rep);
    if (!QFileInfo::exists(rep + QStringLiteral("Division_1_4.div")))
        ecritExemple(QStringLiteral("Division_1_4.div"), AgDivSourceDivision14());
    // Courant.div marks a folder that is already set up. If it exists, the last saved source is
    // opened; if not, the example is written and loaded.
    if (QFileInfo::exists(rep + QStringLiteral("Courant.div"))) {
        const QString dernier = rep + Reglages.divLastFile + QStringLiteral(".div");
        // The name comes from the settings, so it has to pass NomDeFichierSur before the path
        // built from it is looked up. The caption changes only once the load has succeeded.
        if (!Reglages.divLastFile.isEmpty() && NomDeFichierSur(Reglages.divLastFile) && QFileInfo::exists(dernier)
            && ChargeSource(dernier))
            setCaption(Reglages.divLastFile);
    } else if (ecritExemple(QStringLiteral("Courant.div"), AgDivSourceCourant())) {
        ChargeSource(rep + QStringLiteral("Courant.div"));
    }
    // The delays must be in their fields before bActClick at the end, which reads them from there.
    edReine->setText(delaiAOuvrir(Reglages.divReine, &TS::divReine));
    edOrph->setText(delaiAOuvrir(Reglages.divOrph, &TS::divOrph));
    reAg->clear();
    reAg->setBGtext(1);
    show();
    raise();
    mSourceInit();
    Wait::Pause(1000);
    bActClick();
}

void TdivForm::coloreLigne(int i, const QColor &c, bool italique)
{
    // A line number outside the document gives an invalid block, so a result that points to no
    // line colours nothing.
    const QTextBlock b = mDiv->document()->findBlockByNumber(i);
    if (!b.isValid())
        return;
    QTextCursor cur(b);
    cur.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat f;
    f.setForeground(c);
    f.setFontItalic(italique);
    // Merging changes the colour and the slant and keeps the rest of the line's format.
    cur.mergeCharFormat(f);
}

void TdivForm::mSourceInit()
{
    // Every line back to the pane's own colours, then the comments in fuchsia italics.
    QTextCursor tout(mDiv->document());
    // The whole document is reset first because the line marked by an earlier failed plan would
    // otherwise keep its colour after being corrected.
    tout.select(QTextCursor::Document);
    QTextCharFormat normal;
    normal.setForeground(mDiv->palette().text().color());
    normal.setFontItalic(false);
    tout.mergeCharFormat(normal);
    for (int i = 0; i < mDiv->document()->blockCount(); ++i)
        if (mDiv->document()->findBlockByNumber(i).text().startsWith(QLatin1Char('*')))
            coloreLigne(i, BgrToColor(0xFF00FF), true);
    mDiv->viewport()->update();
}

void TdivForm::bActClick()
{
    TraceStep("19100");
    // Emptied before planning, so that after an error box no agenda from an earlier source stays
    // on view.
    reAg->clear();
    mSourceInit();
    TAgDivOptions o;
    o.tout = cbTout->isChecked();
    o.eloign = cbEloign->isChecked();
    o.details = cbDetails->isChecked();
    o.cxJ = cbCxJ->isChecked();
    o.traiter = cbTraiter->isChecked();
    o.jours = cboxJ->currentText();
    o.provCR = cboxProvCR->currentText();
    o.delaiReine = edReine->text();
    o.delaiOrph = edOrph->text();
    // toPlainText puts one \n between blocks, so an index in this list is also a block number.
    // coloreLigne relies on that when it receives ligneErreur.
    const TAgDivResultat r = PlanifieDivisions(mDiv->toPlainText().split(QLatin1Char('\n')), o);
    // There are three outcomes. An error box ends it here with the labels untouched; a result that
    // is not ok still shows its text and labels and marks the line; a good one also updates the
    // colony count and allows saving.
    if (!r.boiteErreur.isEmpty()) {
        InfoBox(r.boiteErreur, ibErreur);
        return;
    }
    souchLab->setText(r.souchLab);
    nucLab->setText(r.nucLab);
    reAg->SetText(r.agenda.join(QStringLiteral("\r\n")), true);
    if (!r.ok) {
        coloreLigne(r.ligneErreur, BgrToColor(0x0000FF), false);
        return;
    }
    // bSaveClick derives the file name it proposes from this label, which therefore keeps the
    // count of the last good plan.
    EvolLab->setText(r.evol);
    bSave->setEnabled(true);
}

void TdivForm::cboxJChange()
{
    const bool possible = AgDivTraiterPossible(cboxJ->currentText());
    // When the chosen days rule the treatment out, the box is unticked as well as disabled, since
    // bActClick reads its tick and not whether it is enabled. Unticking it from here emits no
    // clicked signal, so the plan is built once.
    cbTraiter->setEnabled(possible);
    if (!possible)
        cbTraiter->setChecked(false);
    bActClick();
}

void TdivForm::bChargerClick()
{
    TraceStep("19101");
    // Asked before the file dialog, because ChargeSource replaces the text in the pane.
    if (!secuSource())
        return;
    const QString nf = ChoisirFichier({.Titre = QStringLiteral("Charger une souce"), .Filtre = kFiltre, .Dossier = rep});
    if (nf.isEmpty() || !ChargeSource(nf))
        return;
    // completeBaseName removes only the last suffix: "a.b.div" is shown as "a.b".
    setCaption(QFileInfo(nf).completeBaseName());
    bActClick();
}

void TdivForm::bSaveClick()
{
    TraceStep("19067");
    QString nf = ChoisirFichier({.Titre = QStringLiteral("Sauver la source"), .Filtre = kFiltre, .Dossier = rep, .Sauver = true,
                                  .Nom = AgDivNomPropose(EvolLab->text())});
    if (nf.isEmpty())
        return;
    nf = ForceExtension(nf, QStringLiteral(".div"));
    if (!EcritTexteRiche(nf, *mDiv))
        return;
    // From here on the write has succeeded. A cancelled dialog or a failed write returns earlier
    // and leaves the reference text, the remembered name and the caption as they were.
    m_sourceEnregistree = mDiv->toPlainText();
    Reglages.divLastFile = QFileInfo(nf).completeBaseName();
    setCaption(Reglages.divLastFile);
    // Enabled again by the next plan that succeeds.
    bSave->setEnabled(false);
}

void TdivForm::bExportClick()
{
    reAg->Exporter(1);
}

void TdivForm::closeEvent(QCloseEvent *e)
{
    TraceStep("1900C");
    if (!secuSource()) {
        // Ignoring the event keeps the window open with its text.
        e->ignore();
        return;
    }
    // Answered No: the next opening starts from the file.
    m_sourceEnregistree = mDiv->toPlainText();
    // Stored as typed, even when empty; delaiAOuvrir replaces an unusable value at the next
    // opening.
    Reglages.divReine = edReine->text();
    Reglages.divOrph = edOrph->text();
    QDialog::closeEvent(e);
}
