/*
 * Draws the plans recorded for one hive over the chosen years in a scrolling window. Go asks
 * HistoPlans for the rows with their positions and builds the date buttons, plans and year labels
 * inside contenu, which the scroll area then owns. Nothing is updated in place: a new choice of
 * years or a rebuilt hive runs Go again, which first empties the window with vide. The hive is
 * found through m_fig at each use, and Image paints contenu for the clipboard or the printer.
 */
#include "uPlansForm.h"

#include "uApiBox.h"
#include "uCouleurs.h"
#include "uDatesOutils.h"
#include "uDiversOutils.h"
#include "uOBoxVue.h"
#include "uPlanRuche.h"
#include "uPlansHistorique.h"
#include "uTraceur.h"

#include <QtGui/QClipboard>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

TPlansForm::TPlansForm(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("PlansForm"));
    setWindowTitle(QStringLiteral("Plans de ruche"));
    resize(640, 480);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    sb = new QScrollArea(this);
    sb->setObjectName(QStringLiteral("sb"));
    sb->setToolTip(QStringLiteral("Clic droit pour menu"));
    // The content keeps the size Go works out for it, and scroll bars appear when it is larger
    // than the window.
    sb->setWidgetResizable(false);
    sb->setContextMenuPolicy(Qt::CustomContextMenu);
    lay->addWidget(sb);

    puPlans = new QMenu(this);
    puPlans->setObjectName(QStringLiteral("puPlans"));
    QMenu *ans = puPlans->addMenu(QStringLiteral("&Années"));
    const char *noms[] = {"An1", "an2", "an12"};
    // The index t becomes annees through AnClick: 0 is the current year, 1 the year before, 2
    // both. Go writes the captions, as they depend on the date.
    for (int t = 0; t < 3; ++t) {
        QAction *a = ans->addAction(QString());
        a->setObjectName(QLatin1String(noms[t]));
        connect(a, &QAction::triggered, this, [this, t] { AnClick(t); });
        m_ans << a;
    }
    QAction *copier = puPlans->addAction(QStringLiteral("&Copier comme image"));
    copier->setObjectName(QStringLiteral("Copiercommeimage1"));
    connect(copier, &QAction::triggered, this, [this] { CopyPrintClick(0); });
    QMenu *impr = puPlans->addMenu(QStringLiteral("&Impression"));
    impr->setObjectName(QStringLiteral("Impression1"));
    QAction *pleine = impr->addAction(QStringLiteral("Pleine page"));
    pleine->setObjectName(QStringLiteral("Pleinepage1"));
    connect(pleine, &QAction::triggered, this, [this] { CopyPrintClick(1); });
    QAction *reduite = impr->addAction(QStringLiteral("Réduite: 50%"));
    reduite->setObjectName(QStringLiteral("Reduite1"));
    connect(reduite, &QAction::triggered, this, [this] { CopyPrintClick(2); });
    QAction *fermer = puPlans->addAction(QStringLiteral("Fermer"));
    fermer->setObjectName(QStringLiteral("Fermer1"));
    connect(fermer, &QAction::triggered, this, &TPlansForm::Fermer1Click);
    connect(sb, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) { puPlans->popup(sb->mapToGlobal(p)); });
    connect(&AvisEspace(), &TAvisEspace::Change, this, &TPlansForm::changeEspace);
}

void TPlansForm::changeEspace(const TChangeEspace &c)
{
    if (!c.Concerne(m_fig))
        return;
    // A closed apiary counts as a hive gone, without looking it up; so does a hive the handle no
    // longer finds.
    TFigure *f = c.Genre == TGenreChange::Fermee ? nullptr : m_fig.get();
    if (!f) {
        m_fig = nullptr;
        vide();
        // Go shows the window, so it runs only when the window is already visible; otherwise a
        // notice would open it again. Other kinds of change leave the plans as drawn.
        close();
    } else if (c.Genre == TGenreChange::Reconstruit && isVisible() && f->Box()) {
        Go(*f->Box(), *f);
    }
}

TPlansForm::~TPlansForm() = default;

// takeWidget gives the content back to the caller, hence the delete. The lists hold plain pointers
// to its children and must be emptied in the same step.
void TPlansForm::vide()
{
    // The rows are children of the content widget: it goes with them.
    if (QWidget *w = sb->takeWidget())
        delete w;
    contenu = nullptr;
    plr.clear();
    boutons.clear();
    etiquettes.clear();
}

void TPlansForm::Go(TOBox &box, TFigure &f)
{
    TraceStep("0F000");
    const int yy = CurrentYY();
    // CurrentYY counts from 2000: 25 gives the captions 2025, 2024 and "2024 et 2025".
    const QString cour = QString::number(2000 + yy);
    const QString prec = QString::number(2000 + yy - 1);
    m_ans[0]->setText(cour);
    m_ans[1]->setText(prec);
    m_ans[2]->setText(prec + QStringLiteral(" et ") + cour);
    m_fig = &f;
    // The old widgets must go before contenu is replaced, since the lists filled below would
    // otherwise mix both sets.
    vide();
    contenu = new QWidget;
    contenu->setObjectName(QStringLiteral("contenu"));
    contenu->setAutoFillBackground(true);

    const THistoPlans h = HistoPlans(f, annees);
    // An old-form plan converted is stored back: the hive's drawing changed, no step of its own.
    if (h.Converti)
        TEdition(box, TChamp::Dessin, &f, TPas::Aucun).Valide();
    // Smallest size of the content; each widget placed below pushes it out as needed, because the
    // scroll area will not size it.
    int largeur = 200, hauteur = 40;
    for (const TLignePlans &l : h.Lignes) {
        auto *b = new QPushButton(l.Legende, contenu);
        b->setObjectName(QStringLiteral("D_") + QString::number(l.Date));
        b->setToolTip(l.Aide);
        b->setGeometry(2, l.Y + 14, 35, 25);
        b->setProperty("Tag", int(l.Date));
        // Copied for the click handler, which runs long after h and its rows are gone.
        const std::uint16_t d = l.Date;
        connect(b, &QPushButton::clicked, this, [this, d] { ButtonClick(d); });
        boutons.push_back(b);
        for (const TPlanLigne &p : l.Plans) {
            auto *c = new TPlanRuche(p.Hausse ? 2 : 0);
            c->setParent(contenu);
            c->Init(static_cast<std::uint8_t>(p.Cadres), p.Hausse, 1.0f);
            c->ShowChars(false);
            c->SetPlan(p.Plan);
            c->setToolTip(p.Aide);
            c->setEnabled(true);
            QFont fo = c->font();
            fo.setPointSize(8);
            c->setFont(fo);
            // A plan that reports no height gets 60 pixels.
            c->setGeometry(p.X, l.Y, p.Largeur, c->height() > 0 ? c->height() : 60);
            plr.push_back(c);
            // Leaves 20 pixels to the right: a plan at 40 that is 300 wide asks for 360.
            largeur = std::max(largeur, p.X + p.Largeur + 20);
        }
        hauteur = std::max(hauteur, l.Y + 75);
    }
    for (const TEtiquettePlans &e : h.Etiquettes) {
        auto *lab = new QLabel(e.Texte, contenu);
        lab->setObjectName(QStringLiteral("an") + QString::number(e.Annee));
        QFont fo(QStringLiteral("Comic Neue"));
        fo.setPointSize(10);
        lab->setFont(fo);
        const QColor fond = BgrToColor(e.Couleur);
        // The text colour is derived from the year's background so that the label stays readable
        // on it.
        const QColor texte = BgrToColor(ContrastTextColor(e.Couleur));
        lab->setStyleSheet(QStringLiteral("background-color: %1; color: %2;").arg(fond.name(), texte.name()));
        // The label takes the size of its text now, as its width and height enter the content size
        // below.
        lab->adjustSize();
        lab->move(40, e.Top);
        etiquettes.push_back(lab);
        largeur = std::max(largeur, 40 + lab->width() + 20);
        hauteur = std::max(hauteur, e.Top + lab->height() + 20);
    }
    contenu->resize(largeur, hauteur);
    sb->setWidget(contenu);
    setWindowTitle(QStringLiteral("Plans de ruche"));
    show();
    raise();
}

void TPlansForm::AnClick(int Tag)
{
    // Kept even when no hive can be found, and used by the next Go for whichever hive it opens.
    annees = Tag;
    if (TFigure *f = m_fig.get(); f && f->Box())
        Go(*f->Box(), *f);
}

void TPlansForm::ButtonClick(std::uint16_t date)
{
    TFigure *f = m_fig.get();
    // Does nothing when the hive is gone or no m_ouvre function has been set.
    if (f && f->Box() && m_ouvre)
        m_ouvre(*f->Box(), *f, 'm', date);
}

QImage TPlansForm::Image() const
{
    if (!contenu)
        return QImage();
    // The content widget is painted whole, wherever the scroll box stands; no window moves.
    QImage img(contenu->size() + QSize(20, 20), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // The content fills its own background from its palette, so it is made white for the painting
    // and then given its own palette back.
    const QPalette ancienne = contenu->palette();
    QPalette blanc = ancienne;
    blanc.setColor(QPalette::Window, Qt::white);
    contenu->setPalette(blanc);
    // The image is 20 pixels larger each way than the content, which leaves a margin of 10 all
    // round: 600 x 400 gives 620 x 420.
    contenu->render(&p, QPoint(10, 10));
    contenu->setPalette(ancienne);
    p.setPen(Qt::black);
    // A one-pixel outline reaches one pixel past the rectangle's width and height; without the -1
    // its right and bottom sides would fall outside the image.
    p.drawRect(img.rect().adjusted(0, 0, -1, -1));
    return img;
}

void TPlansForm::CopyPrintClick(int Tag)
{
    const QImage img = Image();
    // The image is null while the window has no content, as after a close.
    if (img.isNull())
        return;
    // 0 copies the image; 1 (full page) and 2 (half size) go on to ImprimeImage unchanged.
    if (Tag == 0) {
        QGuiApplication::clipboard()->setImage(img);
        return;
    }
    // Printed with the apiary's title lines, whether or not a view of the apiary is open.
    if (TOBox *box = m_fig.Rucher())
        ImprimeImage(LignesTitreImpression(*box), img, img.rect(), Tag);
}

void TPlansForm::Fermer1Click()
{
    close();
}

void TPlansForm::closeEvent(QCloseEvent *e)
{
    // Closing only hides the window, so the widgets are freed here; the next Go builds them again.
    // After changeEspace this finds nothing left to delete, which vide allows.
    vide();
    QWidget::closeEvent(e);
}
