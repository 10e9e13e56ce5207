/*
 * Runs the webcam window from opening to close. Go fills the lists from the settings and starts
 * the timer, but the preview stays empty until bDemarrerClick sets fActivated, the flag that both
 * the timer's tick and bPhotoClick test before they ask the camera for a frame. bPhotoClick gives
 * a copy of the frame to LancePhoto and stops the preview until the answer comes. closeEvent stops
 * the camera, drops the handles and changes m_session, by which a late answer is recognised.
 */
#include "uPhoto.h"

#include "uApiBox.h"
#include "uCamera.h"
#include "uDatesOutils.h"
#include "uFichiersOutils.h"
#include "uPhotoModele.h"
#include "uReglages.h"
#include "uRichInfo.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {
// The label is fixed to this size and frames are scaled to fit inside it with their proportions
// kept: a 1280 x 720 frame shows as 640 x 360.
const QSize kApercu(640, 480);
} // namespace

// Builds widgets and connections only; Go fills them and starts the timer. The widgets made
// without a parent get one from the layout, so the form deletes them.
TPhotoForm::TPhotoForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("PhotoForm"));
    setWindowTitle(QStringLiteral("Melvado - Photo"));
    auto *g = new QGridLayout(this);
    imPhoto = new QLabel;
    imPhoto->setObjectName(QStringLiteral("imPhoto"));
    imPhoto->setFixedSize(kApercu);
    imPhoto->setAlignment(Qt::AlignCenter);
    imPhoto->setStyleSheet(QStringLiteral("background: black"));
    g->addWidget(imPhoto, 0, 0, 1, 5);
    auto bouton = [this](const char *nom, const QString &texte) {
        auto *b = new QPushButton(texte);
        b->setObjectName(QLatin1String(nom));
        return b;
    };
    cbAppareils = new QComboBox;
    cbAppareils->setObjectName(QStringLiteral("cbAppareils"));
    cbAppareils->setMinimumWidth(240);
    bDemarrer = bouton("bDemarrer", QStringLiteral("Démarrer"));
    bArreter = bouton("bArreter", QStringLiteral("Arréter"));
    EtatLab = new QLabel;
    EtatLab->setObjectName(QStringLiteral("EtatLab"));
    g->addWidget(new QLabel(QStringLiteral("Appareil")), 1, 0);
    g->addWidget(cbAppareils, 1, 1);
    g->addWidget(bDemarrer, 1, 2);
    g->addWidget(bArreter, 1, 3);
    g->addWidget(EtatLab, 1, 4);
    edDossier = new QLineEdit;
    edDossier->setObjectName(QStringLiteral("edDossier"));
    bDossier = bouton("bDossier", QStringLiteral("vvv"));
    g->addWidget(new QLabel(QStringLiteral("Dossier des photos")), 2, 0);
    g->addWidget(edDossier, 2, 1, 1, 3);
    g->addWidget(bDossier, 2, 4);
    cbLegende = new QComboBox;
    cbLegende->setObjectName(QStringLiteral("cbLegende"));
    cbLegende->setEditable(true);
    g->addWidget(new QLabel(QStringLiteral("Légende")), 3, 0);
    g->addWidget(cbLegende, 3, 1, 1, 4);
    bPhoto = bouton("bPhoto", QStringLiteral("   Prendre la photo"));
    bFermer = bouton("bFermer", QStringLiteral("Fermer"));
    g->addWidget(bPhoto, 4, 1);
    g->addWidget(bFermer, 4, 4);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(bDemarrer, &QPushButton::clicked, this, [this] { bDemarrerClick(); });
    connect(bArreter, &QPushButton::clicked, this, [this] { bArreterClick(); });
    connect(bDossier, &QPushButton::clicked, this, [this] { bDossierClick(); });
    connect(bPhoto, &QPushButton::clicked, this, [this] { bPhotoClick(); });
    connect(bFermer, &QPushButton::clicked, this, &QWidget::close);
    // A hidden form ignores the notices: closeEvent has emptied its handles and the next Go reads
    // the names afresh.
    connect(&AvisEspace(), &TAvisEspace::Change, this, [this](const TChangeEspace &c) {
        if (!isVisible() || !c.Concerne(m_rucher))
            return;
        if (c.Genre == TGenreChange::Fermee)
            close();
        else
            remplitLegendes(); // a rename or a removal changes the names
    });
}

TPhotoForm::~TPhotoForm() = default;

QString TPhotoForm::nomRucher() const
{
    const TOBox *b = m_rucher.get();
    return b ? b->Nom : QString();
}

// The pointer only tests that the hive can still be found; the name comes from the handle. Without
// a hive the name is empty.
QString TPhotoForm::nomRuche() const
{
    const TFigure *f = m_ruche.get();
    return f ? m_ruche.Nom() : QString();
}

void TPhotoForm::remplitLegendes()
{
    // The position is kept across the refill, not the text: with the third legend chosen, index 2
    // is chosen again with its new names. No choice (-1) becomes 0.
    const int i = std::max(0, cbLegende->currentIndex());
    cbLegende->clear();
    cbLegende->addItems(LegendesPhoto(QApplication::applicationName(), nomRucher(), nomRuche(), TodayPacked()));
    cbLegende->setCurrentIndex(i);
}

void TPhotoForm::Go(TOBox *box, TFigure *f)
{
    m_rucher = TRefRucher(box);
    // A hive is kept only together with an apiary.
    m_ruche = f && box ? TRefRuche(f) : TRefRuche();
    fActivated = false;
    edDossier->setText(Reglages.PhotoPath);
    cbLegende->clear();
    remplitLegendes();
    cbLegende->setCurrentIndex(0);
    cbAppareils->clear();
    cbAppareils->addItems(Camera().Appareils());
    // The camera saved at the last close is chosen again; when it is not in the list, findText
    // gives -1 and the first one is taken.
    cbAppareils->setCurrentIndex(std::max(0, cbAppareils->findText(Reglages.WebCam)));
    imPhoto->clear();
    montreEtat();
    // A snapshot started before the last close may still be in progress; its answer will turn the
    // button on.
    bPhoto->setEnabled(!m_enCours);
    Timer1->start();
    show();
    raise();
    activateWindow();
}

void TPhotoForm::montreEtat()
{
    EtatLab->setText(fActivated ? QStringLiteral("ON") : QStringLiteral("OFF"));
    EtatLab->setStyleSheet(fActivated ? QStringLiteral("color: green; font-weight: bold") : QStringLiteral("color: red; font-weight: bold"));
}

void TPhotoForm::Timer1Timer()
{
    if (!fActivated)
        return;
    const QImage i = Camera().DerniereImage();
    // A null frame leaves the last picture in place.
    if (!i.isNull())
        imPhoto->setPixmap(QPixmap::fromImage(i.scaled(kApercu, Qt::KeepAspectRatio)));
}

void TPhotoForm::bDemarrerClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString nom = cbAppareils->currentText().trimmed();
    // An empty name never reaches the camera, and a failed start leaves the state OFF.
    fActivated = !nom.isEmpty() && Camera().Demarre(nom);
    QApplication::restoreOverrideCursor();
    montreEtat();
}

void TPhotoForm::bArreterClick()
{
    Camera().Arrete();
    fActivated = false;
    montreEtat();
    imPhoto->clear();
}

// Only a folder chosen here goes into the settings. One typed in the field serves bPhotoClick, but
// the next Go shows the setting again.
void TPhotoForm::bDossierClick()
{
    QString d = Reglages.PhotoPath;
    if (BrowseFolder(d, QStringLiteral("Dossier des photos"))) {
        Reglages.PhotoPath = d;
        edDossier->setText(d);
    }
}

void TPhotoForm::bPhotoClick()
{
    if (m_enCours)
        return;
    const QString dossier = edDossier->text().trimmed();
    // The empty text needs its own test, because QDir takes an empty path for the current
    // directory, which exists.
    if (dossier.isEmpty() || !QDir(dossier).exists()) {
        InfoBox(QStringLiteral("Dossier des photos non valide"), ibErreur);
        return;
    }
    const QImage frame = fActivated ? Camera().DerniereImage() : QImage();
    if (frame.isNull()) {
        InfoBox(QStringLiteral("Aucun appareil photo n'est disponible"), ibErreur);
        return;
    }
    Timer1->stop();
    m_enCours = true;
    bPhoto->setEnabled(false);
    // Everything the file needs is taken now, by value: closing the form empties the handles, and
    // copy() detaches the pixels from the camera's image. PhotoNum moves on only after a success,
    // so a failed picture leaves its number for the next.
    TDemandePhoto d{frame.copy(), cbLegende->currentText().trimmed(), dossier, PrefixePhoto(nomRucher(), nomRuche()), Reglages.PhotoNum};
    LancePhoto(std::move(d), this, [this, session = m_session](const TResultatPhoto &r) {
        // Reset before the session test, since a form opened again meanwhile had its button
        // disabled by Go and waits for this answer.
        m_enCours = false;
        bPhoto->setEnabled(true);
        // The counter follows the file written, whatever became of the form.
        if (r.Ok)
            Reglages.PhotoNum = r.Suivant;
        if (session != m_session)
            return; // closed (and maybe opened again) meanwhile: not this opening's answer
        if (r.Ok)
            InfoBox(QStringLiteral("Fichier créé :\r") + r.Fichier);
        else
            InfoBox(QStringLiteral("La photo n'a pas pu être écrite :\r") + r.Fichier + u'\r' + r.Erreur, ibErreur);
        Timer1->start();
    });
}

// Closing only hides the form, so its state is reset by hand. A snapshot begun in session 3 finds
// 4 here and shows no message.
void TPhotoForm::closeEvent(QCloseEvent *e)
{
    Timer1->stop();
    Camera().Arrete();
    fActivated = false;
    Reglages.WebCam = cbAppareils->currentText();
    m_rucher = TRefRucher();
    m_ruche = TRefRuche();
    ++m_session;
    QWidget::closeEvent(e);
}

TPhotoForm &PhotoForm()
{
    // The QPointer becomes null if the form is destroyed, and the next call then makes a new one.
    static QPointer<TPhotoForm> f;
    if (!f)
        f = new TPhotoForm;
    return *f;
}
