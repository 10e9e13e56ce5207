/*
 * Shows the label of one hive as text and as a QR code, or exports the labels of a whole apiary.
 * go() stores the mode and the two handles, then sets captions and layout, which read them. In
 * mode 0 toUpdate() writes the pane from the ticked options and Update() encodes the pane into
 * pbxCode; copy, print and the single export read that matrix back. In mode 1 Etiquettes() encodes
 * the hives afresh at export time. m_remplit tells the pane's change signal that the program, not
 * the user, is writing.
 */
#include "uQRCode.h"

#include "kwRichEdit.h"
#include "uApiBox.h"
#include "uInternetOutils.h"
#include "uEcritureSure.h"
#include "uFichiersOutils.h"
#include "uOBoxVue.h"
#include "uRichInfo.h"
#include "uTraceur.h"
#include "uVueQR.h"

#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

TqrForm *qrForm = nullptr;

namespace {

// An apiary file holds at most this many hives, and so does one export.
constexpr int kMaxEtiquettes = 255;

QCheckBox *caseOption(const char *nom, const QString &texte, QWidget *parent)
{
    auto *c = new QCheckBox(texte, parent);
    c->setObjectName(QLatin1String(nom));
    return c;
}

QPushButton *bouton(const char *nom, const QString &texte, const QString &hint, QWidget *parent)
{
    auto *b = new QPushButton(texte, parent);
    b->setObjectName(QLatin1String(nom));
    b->setToolTip(hint);
    return b;
}

} // namespace

TqrForm::TqrForm(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("qrForm"));
    qrForm = this;
    setWindowTitle(QStringLiteral("Etiquettes QRCode"));
    setMinimumSize(305, 320);

    bCopy = bouton("bCopy", QStringLiteral(" Copier le code"), QStringLiteral("QRCode dans le presse-papier"), this);
    bExport = bouton("bExport", QStringLiteral("Export"), QStringLiteral("Dans wordpad"), this);
    bPrint = bouton("bPrint", QStringLiteral("Imprimer"), QStringLiteral("Dans wordpad"), this);
    bClose = bouton("bClose", QStringLiteral("Fermer"), QString(), this);
    m_barre = new QHBoxLayout;
    for (QPushButton *b : {bCopy, bExport, bPrint, bClose})
        m_barre->addWidget(b);
    m_barre->addStretch(1);
    // Holds just a stretch at first; disposition() moves "Imprimer" and "Fermer" here in front of
    // it when the window is narrow.
    m_barre2 = new QHBoxLayout;
    m_barre2->addStretch(1);

    lbTexte = new QLabel(QStringLiteral("Texte"), this);
    re = new TkwRe(this);
    re->setObjectName(QStringLiteral("re"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(15);
    re->setFont(f);
    re->setFontSize(15);

    gb = new QGroupBox(this);
    gb->setObjectName(QStringLiteral("gb"));
    cbReine = caseOption("cbReine", QStringLiteral("Reine"), gb);
    cbLastVisDate = caseOption("cbLastVisDate", QStringLiteral("Date dernière visite"), gb);
    cbNour = caseOption("cbNour", QStringLiteral("Dernier nourrissement"), gb);
    cbTrait = caseOption("cbTrait", QStringLiteral("Dernier traitement"), gb);
    cbVar = caseOption("cbVar", QStringLiteral("Dernier comptage varroas"), gb);
    cbPartit = caseOption("cbPartit", QStringLiteral("Partition"), gb);
    auto *cases = new QVBoxLayout(gb);
    // clicked, unlike toggled, comes from the user alone, so ticking a box from code does not
    // redraw the label.
    for (QCheckBox *c : {cbReine, cbLastVisDate, cbNour, cbTrait, cbVar, cbPartit}) {
        cases->addWidget(c);
        connect(c, &QCheckBox::clicked, this, [this] { toUpdate(); });
    }

    lbMarge = new QLabel(QStringLiteral("Marge"), this);
    edMarge = new QLineEdit(QStringLiteral("1"), this);
    edMarge->setObjectName(QStringLiteral("edMarge"));
    edMarge->setMaximumWidth(50);
    lbMarge->setBuddy(edMarge);
    // The margin is not part of the text, but the change still goes through toUpdate(), which
    // writes the pane again from the options before encoding it.
    connect(edMarge, &QLineEdit::textChanged, this, [this] { toUpdate(); });
    auto *lbEchelle = new QLabel(QStringLiteral("Echelle pour\nexportation"), this);
    cBoxScale = new QComboBox(this);
    cBoxScale->setObjectName(QStringLiteral("cBoxScale"));
    // Echelle() passes on the index of the chosen item, not its text, so the order of these items
    // has to agree with EchelleExport().
    cBoxScale->addItems({QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2"), QStringLiteral("2.5")});
    cBoxScale->setToolTip(QStringLiteral("Automatique si le code est très chargé"));
    lbEchelle->setBuddy(cBoxScale);
    auto *reglages = new QHBoxLayout;
    reglages->addWidget(lbMarge);
    reglages->addWidget(edMarge);
    reglages->addWidget(lbEchelle);
    reglages->addWidget(cBoxScale);
    reglages->addStretch(1);

    auto *lbCode = new QLabel(QStringLiteral("Code"), this);
    pbxCode = new TVueQR(TVueQR::Echelle::Facteur, this);
    pbxCode->setObjectName(QStringLiteral("pbxCode"));
    pbxCode->setMinimumSize(120, 120);

    auto *gauche = new QVBoxLayout;
    gauche->addWidget(lbTexte);
    gauche->addWidget(re, 1);
    auto *droite = new QVBoxLayout;
    droite->addWidget(gb);
    droite->addLayout(reglages);
    droite->addWidget(lbCode);
    droite->addWidget(pbxCode, 1);
    m_corps = new QBoxLayout(QBoxLayout::LeftToRight);
    m_corps->addLayout(gauche, 1);
    m_corps->addLayout(droite, 1);
    auto *v = new QVBoxLayout(this);
    v->addLayout(m_barre);
    v->addLayout(m_barre2);
    v->addLayout(m_corps, 1);

    // What the user types into the pane is what the code holds.
    connect(re, &QTextEdit::textChanged, this, [this] {
        // A fill clears the pane and then sets its text, and both steps change it. The code is
        // left alone meanwhile; whoever fills the pane calls Update() once at the end.
        if (!m_remplit)
            Update(QString());
    });
    connect(bCopy, &QPushButton::clicked, this, [this] { bCopyClick(); });
    connect(bExport, &QPushButton::clicked, this, [this] { bExportClick(); });
    connect(bPrint, &QPushButton::clicked, this, [this] { bPrintClick(); });
    connect(bClose, &QPushButton::clicked, this, [this] { bCloseClick(); });
    connect(&AvisEspace(), &TAvisEspace::Change, this, &TqrForm::changeEspace);
}

// Can run again in either direction: both buttons are first taken out of both rows, since removing
// a widget from a layout that does not hold it does nothing.
void TqrForm::disposition(bool une)
{
    m_corps->setDirection(une ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    for (QPushButton *b : {bPrint, bClose}) {
        m_barre->removeWidget(b);
        m_barre2->removeWidget(b);
    }
    if (une) {
        // Positions count hidden items too: bCopy is 0 and bExport 1, so 2 and 3 put the buttons
        // before the stretch.
        m_barre->insertWidget(2, bPrint);
        m_barre->insertWidget(3, bClose);
    } else {
        m_barre2->insertWidget(0, bPrint);
        m_barre2->insertWidget(1, bClose);
    }
    // go() reads the layout's minimum size right after this call, so the new arrangement has to be
    // computed now and not at the next event.
    m_barre2->invalidate();
    layout()->activate();
}

TqrForm::~TqrForm()
{
    if (qrForm == this)
        qrForm = nullptr;
}

void TqrForm::go(std::uint8_t Quoi, TOBox &box, TFigure *F)
{
    TraceStep("13000");
    // Leaves before anything is stored: a window already open keeps its mode, its hive and its
    // code.
    if (Quoi == 0 && !F)
        return;
    q = Quoi;
    m_box = &box;
    m_ruche = F;
    const bool un = q == 0;
    lbMarge->setVisible(un);
    edMarge->setVisible(un);
    bCopy->setVisible(un);
    lbTexte->setVisible(un);
    re->setBGtext(-1);
    // The code of the hive shown before goes at once, so it cannot stand under the new captions.
    pbxCode->SetCode(TMatriceQR());
    captions();
    bExport->setMinimumWidth(un ? 170 : 180);
    disposition(un);
    // Never smaller than the controls shown: six check boxes squeezed into 320 pixels overlap.
    setMinimumSize(QSize(305, 320).expandedTo(layout()->totalMinimumSize()));
    if (un) {
        // The width is fixed by the mode, the height is only raised: with a hint of 410, a window
        // 320 high becomes 410 and one pulled to 600 stays at 600.
        resize(558, std::max(height(), sizeHint().height()));
        toUpdate();
    } else {
        resize(308, std::max(height(), sizeHint().height()));
        // In mode 1 the pane holds instructions, and the code shown beside the options is that of
        // these instructions. The export does not use it.
        m_remplit = true;
        re->clear();
        re->SetText(QStringLiteral("\r\n* Choisir les éléments à afficher\r\n* Cliquer \"Etiquettes pour..\""), false);
        re->Redraw(false);
        m_remplit = false;
        Update(QString());
    }
    show();
    raise();
    // Opened by a command of the main window: the keys go to the labels.
    activateWindow();
}

void TqrForm::captions()
{
    if (q == 0) {
        bExport->setText(QStringLiteral("Exporter le code de ") + m_ruche.Nom());
        gb->setTitle(QStringLiteral(" Infos colonie ") + m_ruche.Nom() + QStringLiteral(" "));
    } else {
        const TOBox *b = m_box.get();
        bExport->setText(QStringLiteral("Etiquettes pour ") + (b ? b->Nom : QString()));
        gb->setTitle(QStringLiteral(" Eléments signalés "));
    }
}

void TqrForm::changeEspace(const TChangeEspace &c)
{
    if (!c.Concerne(m_box))
        return;
    // Mode 0 needs its hive, mode 1 its apiary; a rename or an undo redraws what the window shows.
    if (c.Genre == TGenreChange::Fermee || !m_box.get() || (q == 0 && !m_ruche.get())) {
        // The handles are emptied before closing, so a later toUpdate() or Etiquettes() finds no
        // hive and no apiary and does nothing.
        m_box = TRefRucher();
        m_ruche = TRefRuche();
        close();
        return;
    }
    captions();
    // Mode 1 needs no more than its captions here, because its labels are read from the hives when
    // they are exported.
    if (q == 0 && isVisible())
        toUpdate();
}

TOptionsEtiquette TqrForm::Options() const
{
    TOptionsEtiquette o;
    o.Reine = cbReine->isChecked();
    o.LastVisDate = cbLastVisDate->isChecked();
    o.Nour = cbNour->isChecked();
    o.Trait = cbTrait->isChecked();
    o.Var = cbVar->isChecked();
    o.Partit = cbPartit->isChecked();
    return o;
}

int TqrForm::Echelle() const
{
    return EchelleExport(cBoxScale->currentIndex());
}

const TMatriceQR &TqrForm::Code() const
{
    return pbxCode->Code();
}

void TqrForm::toUpdate()
{
    TraceStep("13103");
    if (q == 1)
        return;
    const TFigure *f = m_ruche.get();
    if (!f)
        return;
    m_remplit = true;
    re->clear();
    // As plain text: a first character never styles (and leaves) a line the code holds.
    re->SetText(defText(*f, 0, Options()), false);
    re->Redraw(false);
    m_remplit = false;
    Update(QString());
}

void TqrForm::Update(const QString &a)
{
    TraceStep("13104");
    const TMatriceQR m = EncodeQR(a.isEmpty() ? re->GetText() : a, MargeQR(edMarge->text()));
    if (a.isEmpty())
        pbxCode->SetCode(m);
}

void TqrForm::bCopyClick()
{
    TraceStep("13105");
    // Without a code the image is null and the clipboard keeps what it had.
    const QImage img = ImageQR(Code(), Echelle());
    if (!img.isNull())
        QGuiApplication::clipboard()->setImage(img);
}

std::vector<TEtiquetteQR> TqrForm::Etiquettes() const
{
    std::vector<TEtiquetteQR> e;
    if (q == 0) {
        // The matrix on show is exported, so text typed into the pane by hand is in the label too.
        if (const TFigure *f = m_ruche.get())
            e.push_back({f->NomR, Code()});
        return e;
    }
    const TOBox *b = m_box.get();
    if (!b)
        return e;
    const TOptionsEtiquette o = Options();
    const int marge = MargeQR(edMarge->text());
    // The names come as one string parted by carriage returns; skipping empty parts keeps a
    // trailing one from giving a nameless hive.
    const QStringList noms = b->ListeModules(0, nullptr).Liste.split(QLatin1Char('\r'), Qt::SkipEmptyParts);
    // Of 300 names the first 255 are kept. A name that finds no hive is passed over, so the result
    // can be shorter than the list.
    for (const QString &nom : noms.mid(0, kMaxEtiquettes)) {
        if (const TFigure *f = b->Ruches.GetByName(nom))
            e.push_back({nom, EncodeQR(TexteEtiquetteRucher(*f, o), marge)});
    }
    return e;
}

void TqrForm::bExportClick()
{
    TraceStep("13106");
    const std::vector<TEtiquetteQR> e = Etiquettes();
    // No label means no file is written and nothing is opened.
    if (e.empty())
        return;
    const QString path = TempFileName(QStringLiteral("Etiquettes.rtf"));
    QString raison;
    // An empty path stops the test before the write, and raison then stays empty in the message.
    // The document is opened only after a complete write.
    if (path.isEmpty() || !WriteWholeFile(path, RtfEtiquettes(e, Echelle()), &raison)) {
        InfoBox(TexteEcritureImpossible(path, raison), ibErreur);
        return;
    }
    OuvreOuDit(path);
}

void TqrForm::bPrintClick()
{
    TraceStep("13057");
    const QImage img = ImageQR(Code());
    if (img.isNull())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(600);
    printer.setFullPage(true);
    const TFigure *f = m_ruche.get();
    const TOBox *b = m_box.get();
    // The apiary names the page when there is no hive; with a hive, in either mode, the title is
    // "Ruche " and its name.
    const QString titre = !f && b ? b->Nom : QStringLiteral("Ruche ") + (f ? f->NomR : QString());
    printer.setDocName(titre);
    if (!DemandeImpression(printer))
        return;
    QPainter p;
    if (!p.begin(&printer)) {
        InfoBox(QStringLiteral("Impossible d'imprimer sur l'imprimante choisie"), ibErreur);
        return;
    }
    // Read after the dialog, so that the paper chosen there counts. With the full page in use the
    // origin is the paper's corner, hence the offsets of 200 and 300.
    const int w = printer.width();
    const int h = printer.height();
    p.drawText(QRect(200, 200, std::max(0, w - 400), std::max(0, h - 400)), Qt::AlignLeft | Qt::AlignTop, titre);
    // The code ends at 80 % of the width, since it starts at 300. A4 at 600 dots an inch is about
    // 4960 wide: 3968 - 300 = 3668 dots, some 155 mm.
    const int cote = int(0.8 * w) - 300;
    // Smoothing would blur the borders between modules when the small image is enlarged this much.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRect(300, 300, cote, cote), img);
    p.end();
}

void TqrForm::bCloseClick()
{
    TraceStep("13004");
    // Closing hides the window without destroying it, so qrForm stays valid and go() can show it
    // again.
    close();
}
