/*
 * Simulates the varroa load over a year and shows it as a picture the user can act on. The inputs
 * are shared members: events by day in ev, starting month m0, the load in the spin box and the
 * background flag. Handlers change them and call Draw, which simulates and paints afresh. The
 * picture widget only forwards mouse positions; ImMouseMove turns them into the day offset jour,
 * which ImMouseDown and EraseEv use. Go has to come first: it sets PremJanv, fills the month list
 * and loads the default events.
 */
#include "uVarGraph.h"

#include "kwRichEdit.h"
#include "uDialoguesPlanning.h"
#include "uDialoguesSysteme.h"
#include "uDialogues.h"
#include "uFormesOutils.h"
#include "uRucherOutils.h"
#include "uTraceur.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include <memory>

TVarImage::TVarImage(QWidget *parent) : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and the date and
    // percentage would not follow a plain hover.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
}

void TVarImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(rect(), image);
}

void TVarImage::mouseMoveEvent(QMouseEvent *e)
{
    Q_EMIT souris(e->position().toPoint());
}

void TVarImage::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        Q_EMIT clic(e->position().toPoint());
}

TVarGraphForm::TVarGraphForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VarGraphForm"));
    setWindowTitle(QStringLiteral("Evolution théorique du nombre de varroas au cours de l'année"));
    auto *col = new QVBoxLayout(this);
    Im = new TVarImage(this);
    Im->setObjectName(QStringLiteral("Im"));
    Im->setFixedSize(VarLargeur, VarHauteur);
    col->addWidget(Im);

    auto *ligne = new QHBoxLayout;
    ligne->addWidget(new QLabel(QStringLiteral("Début :"), this));
    cboxM0 = new QComboBox(this);
    cboxM0->setObjectName(QStringLiteral("cboxM0"));
    ligne->addWidget(cboxM0);
    ligne->addWidget(new QLabel(QStringLiteral("Varroas pour 1000 abeilles :"), this));
    udVar0 = new QSpinBox(this);
    udVar0->setObjectName(QStringLiteral("udVar0"));
    udVar0->setRange(1, 20);
    udVar0->setValue(10);
    ligne->addWidget(udVar0);
    BilanLab = new QLabel(this);
    BilanLab->setObjectName(QStringLiteral("BilanLab"));
    ligne->addWidget(BilanLab, 1);
    col->addLayout(ligne);

    auto *boutons = new QHBoxLayout;
    auto bouton = [&](const char *nom, const QString &texte, const QString &aide) {
        auto *b = new QPushButton(texte, this);
        b->setObjectName(QLatin1String(nom));
        b->setToolTip(aide);
        // Push buttons in a QDialog are auto-default, so Enter typed in the spin box would
        // otherwise press one of them.
        b->setAutoDefault(false);
        boutons->addWidget(b);
        return b;
    };
    bZoom = bouton("bZoom", QStringLiteral("Agrandir"), QStringLiteral("Zoom 1,5"));
    bZoom->setCheckable(true);
    QPushButton *bCoulFond = bouton("bCoulFond", QStringLiteral("Couleur de fond"), QStringLiteral("Noir ou blanc"));
    QPushButton *bCopier = bouton("bCopier", QStringLiteral("Copier"), QStringLiteral("Vers presse-papier"));
    QPushButton *bPrint = bouton("bPrint", QStringLiteral("Imprimer"), QString());
    QPushButton *bAide = bouton("bAide", QStringLiteral("Aide"), QString());
    QPushButton *bClose = bouton("bClose", QStringLiteral("Fermer"), QString());
    col->addLayout(boutons);

    auto *etat = new QHBoxLayout;
    for (int i = 1; i <= 6; ++i) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("panel%1").arg(i));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        etat->addWidget(l, i == 6 ? 3 : 1);
        m_panels.append(l);
    }
    col->addLayout(etat);

    connect(cboxM0, &QComboBox::activated, this, [this] { cboxM0Change(cboxM0); });
    connect(udVar0, &QSpinBox::valueChanged, this, [this] { Draw(); });
    connect(Im, &TVarImage::souris, this, &TVarGraphForm::ImMouseMove);
    connect(Im, &TVarImage::clic, this, &TVarGraphForm::ImMouseDown);
    connect(bZoom, &QPushButton::clicked, this, &TVarGraphForm::bZoomClick);
    connect(bCoulFond, &QPushButton::clicked, this, &TVarGraphForm::bCoulFondClick);
    connect(bCopier, &QPushButton::clicked, this, &TVarGraphForm::bCopierClick);
    connect(bPrint, &QPushButton::clicked, this, &TVarGraphForm::bPrintClick);
    connect(bAide, &QPushButton::clicked, this, &TVarGraphForm::bAideClick);
    connect(bClose, &QPushButton::clicked, this, &TVarGraphForm::bCloseClick);
}

QString TVarGraphForm::panel(int n) const
{
    return m_panels.value(n - 1) ? m_panels[n - 1]->text() : QString();
}

void TVarGraphForm::setPanel(int n, const QString &t)
{
    if (QLabel *l = m_panels.value(n - 1))
        l->setText(t);
}

void TVarGraphForm::Go()
{
    TraceStep("1A000");
    // The year is that of DateCourante, or the present one when it is 0; ImMouseMove needs this 1
    // January to turn day numbers into dates.
    PremJanv = DateToPacked(QDate(PackedToDate(DateCourante ? DateCourante : TodayPacked()).year(), 1, 1));
    cboxM0Change(nullptr);
    show();
    raise();
    Draw();
}

// Reloads the default events on every call, so choosing another month also drops the events placed
// with the mouse. With a null sender it refills the list and takes the default month without
// drawing, which Go does afterwards; otherwise it reads the month from the list and draws.
void TVarGraphForm::cboxM0Change(QObject *sender)
{
    TraceStep("1A100");
    const TVarDefauts d = VarDefauts(DebHiver, FinHiver);
    ev = d.ev;
    if (!sender) {
        const QSignalBlocker bloque(cboxM0);
        cboxM0->clear();
        for (int m = 1; m <= 12; ++m)
            cboxM0->addItem(MonthName(std::uint8_t(m)));
        m0 = d.m0;
        cboxM0->setCurrentIndex(m0);
    } else {
        m0 = std::uint8_t(std::max(0, cboxM0->currentIndex()));
        Draw();
    }
    J0 = std::uint16_t(VarJ0(m0));
}

void TVarGraphForm::Draw(bool)
{
    TraceStep("1A101");
    J0 = std::uint16_t(VarJ0(m0));
    m_res = VarSimule(ev, m0, udVar0->value());
    VarPeint(Im->image, m_res, m0, fondNoir);
    Im->update();
    BilanLab->setText(m_res.texteBilan);
    BilanLab->setStyleSheet(m_res.positif ? QStringLiteral("color: rgb(0, 160, 0);") : QStringLiteral("color: rgb(255, 0, 0);"));
}

// Scales the widget position back to picture units, then reads two units per day from a left
// margin of 20 and ten units per percent from the top. At x = 120, y = 50, jour is 50 and the
// percentage 20 - 5 = 15. Below y = 200 nothing changes, and in the margin only the hint does, so
// jour keeps its former value.
void TVarGraphForm::ImMouseMove(QPoint p)
{
    const int y = Im->height() > 0 ? p.y() * VarHauteur / Im->height() : p.y();
    if (y > 200)
        return;
    const int x = Im->width() > 0 ? (p.x() + 2) * 745 / Im->width() : p.x();
    if (x < 20) {
        setPanel(6, QStringLiteral("Nombre de varroas pour cent abeilles"));
        return;
    }
    const int doy = (J0 + (x - 20) / 2) % 365;
    setPanel(2, PackedDateToText(DayOfYearToPacked(std::uint16_t(doy), PremJanv), 2));
    setPanel(4, QString::number(20 - y / 10) + QStringLiteral(" %"));
    setPanel(6, QStringLiteral("Cliquer pour ajouter un évênement"));
    jour = std::uint16_t((x - 20) / 2);
}

// Clears the events from two days before jour to two days after it; an offset of 2 or less clears
// nothing. Remainder 0 stands for slot 365: with J0 = 300 and jour = 65 the slots cleared are 363,
// 364, 365, 1 and 2.
void TVarGraphForm::EraseEv()
{
    if (jour <= 2)
        return;
    for (int j = jour - 2; j <= jour + 2; ++j) {
        const int k = (j + J0) % 365;
        ev[k == 0 ? 365 : k] = veAucun;
    }
}

void TVarGraphForm::ImMouseDown(QPoint p)
{
    TraceStep("1A102");
    const int x = Im->width() > 0 ? (p.x() + 2) * 745 / Im->width() : p.x();
    if (x <= 20)
        return;
    ImMouseMove(p);
    QString items;
    for (const char *c : VarChoixEvenements)
        items += QString::fromUtf8(c) + QLatin1Char('|');
    const TChoix &choix = Choisir(QStringLiteral("Quel évênement le ") + panel(2) + QStringLiteral(" ?"), items, false,
                                  QStringLiteral("Choisir la rubrique désirée"));
    // Closed without a click: the last answer still sits in the choice; nothing changes.
    if (!choix.Clic) {
        Draw();
        return;
    }
    const std::uint8_t q = choix.Quoi;
    // Answer 0 only erases; 1 and 2 erase the neighbouring days before being stored; other answers
    // up to vePiegeage are stored without erasing them. The number goes into ev unchanged, so the
    // choices and the event codes must agree.
    if (q <= 2)
        EraseEv();
    if (q != 0 && q <= vePiegeage) {
        const int k = (jour + J0) % 365;
        ev[k == 0 ? 365 : k] = q;
    }
    Draw();
}

void TVarGraphForm::bZoomClick()
{
    m_zoom = !m_zoom;
    const double f = m_zoom ? 1.5 : 1.0;
    Im->setFixedSize(int(VarLargeur * f), int(VarHauteur * f));
    bZoom->setChecked(m_zoom);
    bZoom->setText(m_zoom ? QStringLiteral("Réduire") : QStringLiteral("Agrandir"));
    adjustSize();
}

void TVarGraphForm::bCoulFondClick()
{
    fondNoir = !fondNoir;
    Draw();
}

void TVarGraphForm::bCopierClick()
{
    QGuiApplication::clipboard()->setImage(Im->image);
    setPanel(6, QStringLiteral("Image copiée dans le presse papier"));
}

// Prints with the dark background off, then restores the user's choice; a cancelled dialog, a
// failed start and a finished print all end with a Draw in the former colour.
void TVarGraphForm::bPrintClick()
{
    TraceStep("1A057");
    const bool ancien = fondNoir;
    fondNoir = false;
    Draw(true);
    QPrinter printer(QPrinter::HighResolution);
    if (ChoisirImprimante(printer)) {
        QPainter p;
        if (!p.begin(&printer)) {
            fondNoir = ancien;
            Draw();
            SignaleEchecImpression(printer);
            setPanel(6, QStringLiteral("Image non imprimée"));
            return;
        }
        QString titre = windowTitle();
        const qsizetype n = titre.indexOf(QStringLiteral("nombre"));
        if (n >= 0)
            titre.replace(n, 6, QStringLiteral("pourcentage"));
        p.drawText(100, 120, titre);
        // Four fifths of the printable width in printer pixels: 5000 gives 4000, and the height
        // follows the picture's proportions.
        const int largeur = printer.pageLayout().paintRectPixels(printer.resolution()).width() * 4 / 5;
        p.drawImage(QRect(100, 300, largeur, largeur * VarHauteur / VarLargeur), Im->image);
        // end() comes first because it finishes the job; the printer state is read only after
        // that, and either one can report a failure.
        const bool ok = p.end() && printer.printerState() != QPrinter::Error;
        if (!ok)
            SignaleEchecImpression(printer);
        setPanel(6, ok ? QStringLiteral("Image envoyée vers l'imprimante") : QStringLiteral("Image non imprimée"));
    }
    fondNoir = ancien;
    Draw();
}

void TVarGraphForm::bAideClick()
{
    TraceStep("1A01B");
    AfficheAide(QStringLiteral("SimulationVarroas"), QStringLiteral("doc"), 0);
}

void TVarGraphForm::bCloseClick()
{
    TraceStep("1A004");
    close();
}

// The + key makes the window more transparent, - more opaque. + acts only above 100: 255 goes to
// 242, and 101 to 96. - takes 242 to 254 and anything higher straight to 255, so alpha stays in
// range. Other keys go to QDialog, which closes on Escape.
void TVarGraphForm::keyPressEvent(QKeyEvent *e)
{
    if (e->text() == QStringLiteral("+")) {
        if (alpha > 100)
            alpha = int(std::lround(alpha * 0.95));
    } else if (e->text() == QStringLiteral("-")) {
        alpha = alpha > 242 ? 255 : int(std::lround(alpha * 1.05));
    } else {
        QDialog::keyPressEvent(e);
        return;
    }
    setWindowOpacity(alpha / 255.0);
    e->accept();
}
