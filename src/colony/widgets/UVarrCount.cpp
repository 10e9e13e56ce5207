/*
 * Drives a window for counting marks clicked on a photo. The photo widget has the size of the
 * picture, so its mouse positions are photo pixels; it emits them as signals, and the form passes
 * them to the one count model that both share. After each change to the model the form itself
 * refreshes what depends on it: photo, counter, thumbnail and magnifier, since nothing here
 * listens to the model. Go starts an empty session tied to an edit box, ChargeImage fills it, and
 * closeEvent writes the count into that box and lets the photo go.
 */
#include "UVarrCount.h"

#include "uCouleurs.h"
#include "uChoixFichiers.h"
#include "uFichiersOutils.h"
#include "uImagesOutils.h"
#include "uInternetOutils.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"

#include <QtCore/QFile>
#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

namespace {
constexpr int kVignette = 220; // the thumbnail's width
constexpr int kLoupe = 120;
} // namespace

TPhotoVarr::TPhotoVarr(TVarrComptage &modele, QWidget *parent) : QWidget(parent), m_modele(modele)
{
    setObjectName(QStringLiteral("imVarr"));
    setCursor(Qt::CrossCursor);
    // Without tracking, Qt reports moves only while a button is held, and the magnifier would not
    // follow the pointer.
    setMouseTracking(true);
    // Qt no longer erases the background before a paint, so paintEvent has to cover the whole
    // exposed rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The fixed size keeps widget points equal to photo pixels and gives the scroll area its range.
// With no photo the widget shrinks to 0x0 and receives no clicks.
void TPhotoVarr::Recharge()
{
    setFixedSize(m_modele.AUnePhoto() ? m_modele.Pict().size() : QSize(0, 0));
    update();
}

void TPhotoVarr::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    // Only the exposed rectangle is passed on, so a click that dirties one mark doesn't redraw a
    // large photo.
    m_modele.Dessine(p, e->rect());
}

void TPhotoVarr::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        Q_EMIT Clique(e->position().toPoint());
}

void TPhotoVarr::mouseMoveEvent(QMouseEvent *e) { Q_EMIT Survole(e->position().toPoint()); }

// Builds the window in code: photo on the left, thumbnail, magnifier, counter and buttons on the
// right. The pmVarr menu hangs on bMenu.
TVarForm::TVarForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("VarForm"));
    setWindowTitle(QStringLiteral("Recherche des varroas"));
    auto *g = new QGridLayout(this);
    imVarr = new TPhotoVarr(m_modele);
    sbVarr = new QScrollArea;
    sbVarr->setObjectName(QStringLiteral("sbVarr"));
    sbVarr->setWidget(imVarr);
    sbVarr->setMinimumSize(600, 450);
    g->addWidget(sbVarr, 0, 0, 2, 1);
    auto *droite = new QVBoxLayout;
    auto *titreQuad = new QLabel(QStringLiteral("Progression du comptage"));
    droite->addWidget(titreQuad);
    imQuad = new QLabel;
    imQuad->setObjectName(QStringLiteral("imQuad"));
    // Integer arithmetic: 220 * 3 / 4 gives a box of 220 x 165.
    imQuad->setFixedSize(kVignette, kVignette * 3 / 4);
    imQuad->setMouseTracking(true);
    // The thumbnail is a plain label without signals for pointer moves, so the form watches its
    // events in eventFilter.
    imQuad->installEventFilter(this);
    droite->addWidget(imQuad);
    ImLoup = new QLabel;
    ImLoup->setObjectName(QStringLiteral("ImLoup"));
    ImLoup->setFixedSize(kLoupe, kLoupe);
    droite->addWidget(ImLoup, 0, Qt::AlignHCenter);
    auto *compte = new QHBoxLayout;
    LabVarr = new QLabel(QStringLiteral("Varroas localisés : "));
    LabVarr->setObjectName(QStringLiteral("LabVarr"));
    NbVarr = new QLabel(QStringLiteral("0"));
    NbVarr->setObjectName(QStringLiteral("NbVarr"));
    NbVarr->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    compte->addWidget(LabVarr);
    compte->addWidget(NbVarr);
    compte->addStretch();
    droite->addLayout(compte);
    AideLab = new QLabel;
    AideLab->setObjectName(QStringLiteral("AideLab"));
    droite->addWidget(AideLab);
    droite->addStretch();
    auto bouton = [&](const char *nom, const QString &texte) {
        auto *b = new QPushButton(texte);
        b->setObjectName(QLatin1String(nom));
        droite->addWidget(b);
        return b;
    };
    bExemple = bouton("bExemple", QStringLiteral("Charger un exemple de photo"));
    bCharger = bouton("bCharger", QStringLiteral("Charger une photo"));
    bMenu = bouton("bMenu", QStringLiteral("Menu"));
    bFermer = bouton("bFermer", QStringLiteral("Fermer"));
    g->addLayout(droite, 0, 1, 2, 1);

    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pmVarr"));
    mQuadrillage = menu->addMenu(QStringLiteral("Quadrillage"));
    mQuadrillage->setObjectName(QStringLiteral("mQuadrillage"));
    const QString tailles[] = {QStringLiteral("Sans"), QStringLiteral("2x2"), QStringLiteral("3x3"), QStringLiteral("4x4"),
                               QStringLiteral("5x5")};
    for (int q = 1; q <= 5; ++q) {
        QAction *a = mQuadrillage->addAction(tailles[q - 1]);
        a->setObjectName(QStringLiteral("mQuad%1").arg(q));
        // q is captured by value, so each entry keeps its own size: the third one, "3x3", calls
        // Quadrillage(3), and "Sans" is 1.
        connect(a, &QAction::triggered, this, [this, q] { Quadrillage(q); });
    }
    QMenu *reperes = menu->addMenu(QStringLiteral("Repères"));
    reperes->setObjectName(QStringLiteral("mReperes"));
    mAgrandir = reperes->addAction(QStringLiteral("Agrandir     +"));
    mAgrandir->setObjectName(QStringLiteral("mAgrandir"));
    connect(mAgrandir, &QAction::triggered, this, [this] { RectifTaille(1); });
    mReduire = reperes->addAction(QStringLiteral("Réduire       -"));
    mReduire->setObjectName(QStringLiteral("mReduire"));
    connect(mReduire, &QAction::triggered, this, [this] { RectifTaille(-1); });
    mEnleverTous = reperes->addAction(QStringLiteral("Enlever tous"));
    mEnleverTous->setObjectName(QStringLiteral("mEnleverTous"));
    connect(mEnleverTous, &QAction::triggered, this, [this] { EnleverTousClick(); });
    bMenu->setMenu(menu);

    connect(bExemple, &QPushButton::clicked, this, [this] { bExempleClick(); });
    connect(bCharger, &QPushButton::clicked, this, [this] { bChargerClick(); });
    connect(bFermer, &QPushButton::clicked, this, &QWidget::close);
    connect(imVarr, &TPhotoVarr::Clique, this, [this](QPoint p) { ClicPhoto(p); });
    connect(imVarr, &TPhotoVarr::Survole, this, [this](QPoint p) { Loupe(p); });
}

TVarForm::~TVarForm() = default;

// Resets everything left from the previous session before showing the window, as the same form
// object serves each opening. Without a photo, clicks and the magnifier do nothing until
// ChargeImage succeeds.
void TVarForm::Go(QLineEdit *Ed, TToujours toujours)
{
    m_editeur = Ed;
    m_toujours = std::move(toujours);
    m_modele.Charge(QImage());
    imVarr->Recharge();
    mQuadrillage->setEnabled(true);
    AideLab->setText(QStringLiteral("Photo:\n- Charger un exemple\nou\n- la rechercher"));
    majCompte();
    majVignette();
    ImLoup->clear();
    show();
    raise();
    activateWindow();
}

bool TVarForm::ChargeImage(const QString &nf)
{
    // Counted on the picture as large as the image reader lets it be.
    const TPhotoLue lue = LitPhoto(nf);
    const QImage &i = lue.Image;
    // Sides up to 65535 pixels are accepted. A picture that was read but is larger gets the
    // message without a reason, since RaisonPhoto is asked only about a null image. Returning here
    // leaves the model untouched.
    if (i.isNull() || i.width() > 0xFFFF || i.height() > 0xFFFF) {
        InfoBox(QStringLiteral("Impossible de lire la photo\r") + nf
                    + (i.isNull() ? QStringLiteral("\r\rLe fichier ") + RaisonPhoto(lue) + u'.' : QString()),
                ibErreur);
        return false;
    }
    m_modele.Charge(i.convertToFormat(QImage::Format_RGB32));
    // The last magnifier point belonged to the old photo; -1 stops RectifTaille from redrawing the
    // magnifier there.
    m_survol = QPoint(-1, -1);
    imVarr->Recharge();
    mQuadrillage->setEnabled(true);
    AideLab->setText(QStringLiteral("Dans la photo de gauche,\ncliquer sur les varroas"));
    majCompte();
    majVignette();
    // Until the pointer moves over the photo, the magnifier shows the whole thumbnail squeezed to
    // its square. majVignette must have run first, or this would be the old picture.
    ImLoup->setPixmap(imQuad->pixmap().scaled(ImLoup->size()));
    return true;
}

void TVarForm::Quadrillage(int quad)
{
    // The model may refuse the size, and then nothing needs redrawing.
    if (m_modele.SetQuad(quad)) {
        imVarr->update();
        majVignette();
    }
}

bool TVarForm::SecuPrec()
{
    return m_modele.Nombre() == 0 || InfoBox(QStringLiteral("Abandonner le comptage précédent ?"), ibOuiNon) == mrOui;
}

// Adds or removes a mark at p, then refreshes only the part of the photo that changed.
void TVarForm::ClicPhoto(QPoint p)
{
    if (!m_modele.AUnePhoto())
        return;
    // Only the squares touched change: the old and the new size are the same here.
    const int i = m_modele.MarqueEn(p);
    // The square is worked out before Clic, because a removed mark can no longer be asked for its
    // centre. A click may hit a mark off its centre, so the mark's own centre is used when there
    // is one.
    const QRect zone = TVarrComptage::Carre(i >= 0 ? m_modele.Centre(i) : p);
    m_modele.Clic(p);
    imVarr->update(zone.adjusted(-1, -1, 1, 1));
    majCompte();
    majVignette();
    Loupe(p);
}

void TVarForm::RectifTaille(int delta)
{
    // The model returns false when the size did not change. A change affects the marks all over
    // the photo, hence the full update.
    if (delta > 0 ? m_modele.Agrandir() : m_modele.Reduire()) {
        imVarr->update();
        if (m_survol.x() >= 0)
            Loupe(m_survol);
    }
}

void TVarForm::EnleverTousClick()
{
    if (!SecuPrec())
        return;
    m_modele.EnleveTous();
    imVarr->update();
    majCompte();
    majVignette();
}

void TVarForm::bChargerClick()
{
    // SecuPrec only asks; the marks stay until a new photo is really loaded. Cancelling the file
    // choice or picking an unreadable file therefore keeps the count, even after a Yes.
    if (!SecuPrec())
        return;
    const QString nf = ChoisirFichier({.Titre = QStringLiteral("Charger une photo"), .Filtre = QStringLiteral("Photos|*.jpg;*.jpeg")});
    if (!nf.isEmpty())
        ChargeImage(nf);
}

void TVarForm::bExempleClick()
{
    if (!SecuPrec())
        return;
    const QString nf = TempFileName(QStringLiteral("ExemplePhotoLange.jpg"));
    if (nf.isEmpty()) {
        InfoBox(QStringLiteral("Dossier temporaire inaccessible"), ibErreur);
        return;
    }
    // The file in the temporary folder is reused, so later clicks need no download.
    if (!QFile::exists(nf)) {
        // Kept only once the whole picture came (DownloadFile replaces the file at the end).
        QString erreur;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        DownloadFile(SiteEditeur + QStringLiteral("images/varroa1.jpg"), nf, nullptr, erreur);
        // Restored before any message, otherwise the box would appear under the wait cursor.
        QApplication::restoreOverrideCursor();
        if (!erreur.isEmpty()) {
            InfoBox(QStringLiteral("L'exemple de photo n'a pas pu être téléchargé\r") + erreur.trimmed(), ibErreur);
            return;
        }
    }
    // The marks went with the old photo: the grid is free again.
    if (ChargeImage(nf))
        Quadrillage(3);
}

// Shows the 40 x 40 photo pixels around p enlarged to 120 x 120, three times their size, with a
// cross on the point. For p = (100, 80) the zone starts at (80, 60).
void TVarForm::Loupe(QPoint p)
{
    if (!m_modele.AUnePhoto())
        return;
    m_survol = p;
    const QImage &pict = m_modele.Pict();
    QPixmap loupe(ImLoup->size());
    QPainter g(&loupe);
    const QRect zone(p.x() - 20, p.y() - 20, 40, 40);
    if (!pict.rect().contains(zone))
        loupe.fill(palette().color(QPalette::Button));
    // The marks and grid are part of what the magnifier shows.
    QImage morceau(40, 40, QImage::Format_RGB32);
    // A new QImage holds undefined pixels; the fill gives a plain colour to whatever lies beyond
    // the photo's edge.
    morceau.fill(palette().color(QPalette::Button));
    {
        QPainter m(&morceau);
        // Dessine works in photo coordinates; the shift puts the zone's top left corner at (0, 0)
        // of the small image. The inner block ends this painter before the image is drawn from.
        m.translate(-zone.topLeft());
        m_modele.Dessine(m, zone);
    }
    g.drawImage(loupe.rect(), morceau);
    QPen vert(BgrToColor(0x008000));
    vert.setWidth(2);
    g.setPen(vert);
    // In a 120 pixel magnifier c is 60, so each arm of the cross runs from 50 to 70.
    const int w = loupe.width(), c = w / 2;
    g.drawLine(c - 10, c, c + 10, c);
    g.drawLine(c, c - 10, c, c + 10);
    g.end();
    ImLoup->setPixmap(loupe);
}

void TVarForm::VignetteSurvol(QPoint p)
{
    if (!m_modele.AUnePhoto())
        return;
    // Scales a thumbnail point up to the photo: x = 110 of 220 on a photo 4000 wide gives 2000.
    // That becomes the left edge of the view, and the scroll bar clamps values past its end.
    sbVarr->horizontalScrollBar()->setValue(p.x() * m_modele.Pict().width() / std::max(1, imQuad->width()));
    sbVarr->verticalScrollBar()->setValue(p.y() * m_modele.Pict().height() / std::max(1, imQuad->height()));
}

void TVarForm::majCompte()
{
    NbVarr->setText(QString::number(m_modele.Nombre()));
    mQuadrillage->setEnabled(m_modele.GrilleModifiable());
}

void TVarForm::majVignette() { imQuad->setPixmap(QPixmap::fromImage(m_modele.Vignette(imQuad->size()))); }

bool TVarForm::eventFilter(QObject *o, QEvent *e)
{
    if (o == imQuad && e->type() == QEvent::MouseMove)
        VignetteSurvol(static_cast<QMouseEvent *>(e)->position().toPoint());
    // The move is only observed; the label still gets its event.
    return QWidget::eventFilter(o, e);
}

void TVarForm::keyPressEvent(QKeyEvent *e)
{
    // Compares the typed text, not the key code, so the main keys and the number pad both work.
    if (e->text() == QStringLiteral("+"))
        RectifTaille(1);
    else if (e->text() == QStringLiteral("-"))
        RectifTaille(-1);
    else
        QWidget::keyPressEvent(e);
}

void TVarForm::closeEvent(QCloseEvent *e)
{
    // Only into the visit the form was opened for, and only a count that was made.
    if (m_editeur && m_modele.Nombre() > 0 && (!m_toujours || m_toujours()))
        m_editeur->setText(QString::number(m_modele.Nombre()));
    // The count has been read by now, so the link to the box can go: a second close writes
    // nothing, and the picture's memory is not held while the form is hidden.
    m_editeur = nullptr;
    m_toujours = {};
    m_modele.Charge(QImage());
    imVarr->Recharge();
    QWidget::closeEvent(e);
}

TVarForm &VarForm()
{
    // The guarded pointer turns null if the form is ever destroyed, and the next call then builds
    // a new one.
    static QPointer<TVarForm> f;
    if (!f)
        f = new TVarForm;
    return *f;
}
