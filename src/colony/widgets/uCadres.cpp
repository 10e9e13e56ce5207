/*
 * Turns the source hives listed in edSouches into a tree of frame transfers, then shows, explains,
 * copies or prints it. DrawDiag refills m_diag and the tree together, and closeEvent empties both,
 * because a tree item holds just an index into m_diag.Noeuds. The delegate, the picture and the
 * click handler go back to the node through that index. PeintNoeudCadres draws the pictograms on
 * screen and in the picture alike. Hives are looked up through an object that Saison makes for one
 * operation and that is released at its end.
 */
#include "uCadres.h"

#include "uApiBox.h"
#include "uCouleurs.h"
#include "uDatesOutils.h"
#include "uOBoxVue.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uTraceur.h"

#include <QtGui/QClipboard>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

// Set by the constructor, so it points to the form built last.
TCadresForm *CadresForm = nullptr;

namespace {

// Serves both as the tree's indentation and as the step per level in ImageDiagramme, which keeps
// the picture aligned like the screen.
constexpr int kIndent = 40;
// A node whose text starts at or beyond this x no longer widens Xmax, on screen or in the picture.
constexpr int kXLimite = 1024;
constexpr std::uint32_t kCouleurCouvain = 0xB3B300;
constexpr std::uint32_t kCouleurProvision = 0x0070E0;

// Used for painting and for measuring in ImageDiagramme; a different font in one of them would
// make the computed widths wrong.
QFont policeNoeud()
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(8);
    f.setBold(true);
    return f;
}

// The apiary and the date after the name.
QString resteNoeud(const TNoeudCadres &n)
{
    // A zero date is left out, and the space is added only between two parts that exist; with
    // neither, the result is empty.
    QString r = n.rucher.trimmed();
    if (n.date)
        r += (r.isEmpty() ? QString() : QStringLiteral(" ")) + PackedDateToText(n.date, 0, QLatin1Char('/'), true);
    return r;
}

bool estCourante(const TNoeudCadres &n) { return RucheCourante && RucheCourante->NomR == n.ruche; }

// Draws the nodes in place of the tree's own painting while names alone are not asked for.
class NoeudDelegate : public QStyledItemDelegate {
public:
    // A view does not own its delegate, so the form is made its parent and deletes it.
    NoeudDelegate(TCadresForm &form) : QStyledItemDelegate(&form), m_form(form) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int i = index.data(Qt::UserRole).toInt();
        const auto &noeuds = m_form.Diagramme().Noeuds;
        // With names alone the item's own text is painted by Qt. The range check also sends an
        // index that matches no node to the default painting.
        if (m_form.cbN->isChecked() || i < 0 || i >= int(noeuds.size())) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        p->save();
        p->fillRect(option.rect, Qt::white);
        // The same offset of 7 is used in ImageDiagramme. The arrow of a child node starts at x -
        // 15, so it reaches 8 pixels to the left of the item, into the indentation.
        const int x = option.rect.left() + 7;
        const int y = option.rect.top();
        const int droite = PeintNoeudCadres(*p, x, y, noeuds[std::size_t(i)], estCourante(noeuds[std::size_t(i)]));
        p->restore();
        // Painting can only raise Xmax and Ymax; DrawDiag puts them back to 0 and ImageDiagramme
        // replaces them with exact values.
        if (x < kXLimite)
            m_form.Xmax = std::max(m_form.Xmax, droite);
        m_form.Ymax = std::max(m_form.Ymax, y + HauteurNoeudCadres);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // A constant height is what allows setUniformRowHeights, and it equals the row step of the
        // picture.
        s.setHeight(HauteurNoeudCadres);
        return s;
    }

private:
    TCadresForm &m_form;
};

} // namespace

// A source colony gets a rounded box, a node that received frames an arrow and an open frame in
// the colour of its kind. ImageDiagramme computes the returned right end by the same formula
// without painting, so a change to the horizontal layout here must be made there too.
int PeintNoeudCadres(QPainter &p, int x, int y, const TNoeudCadres &n, bool courante)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    if (n.genre == knSouche) {
        p.setPen(QPen(QColor(Qt::darkBlue), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRect(QPoint(x - 2, y + 4), QPoint(x + 30, y + 25)), 4, 4);
    } else {
        const QColor c = BgrToColor(n.genre == knCouvain ? kCouleurCouvain : kCouleurProvision);
        p.setPen(QPen(c, 3));
        p.setBrush(c);
        const QPoint fleche[3] = {QPoint(x - 15, y + 8), QPoint(x - 15, y + 20), QPoint(x - 8, y + 14)};
        p.drawPolygon(fleche, 3);
        p.setBrush(Qt::NoBrush);
        p.drawLine(x - 6, y + 5, x + 32, y + 5);
        const QPoint cadre[4] = {QPoint(x - 2, y + 5), QPoint(x - 2, y + 22), QPoint(x + 28, y + 22), QPoint(x + 28, y + 5)};
        p.drawPolyline(cadre, 4);
    }
    p.setFont(policeNoeud());
    const QFontMetrics fm(p.font());
    p.setPen(courante ? QColor(Qt::red) : QColor(Qt::darkBlue));
    // Names of one or two characters move 4 pixels right, towards the middle of the pictogram.
    // With x = 47, a two-letter name 14 wide ends at 65, so the rest starts at max(79, 71) = 79; a
    // longer name 40 wide gives max(79, 93) = 93.
    const int xNom = n.ruche.size() < 3 ? x + 4 : x;
    // drawText places the baseline, hence the ascent: the top of the text falls at y + 8.
    p.drawText(QPoint(xNom, y + 8 + fm.ascent()), n.ruche);
    // Whole names may be longer than the pictogram: the rest moves right of the name.
    const int xReste = std::max(x + 32, xNom + fm.horizontalAdvance(n.ruche) + 6);
    const QString reste = resteNoeud(n);
    p.drawText(QPoint(xReste, y + 8 + fm.ascent()), reste);
    return xReste + fm.horizontalAdvance(reste);
}

// Builds and connects the controls but reads no hive: the tree stays empty until DrawDiag runs.
TCadresForm::TCadresForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("CadresForm"));
    CadresForm = this;
    setWindowTitle(QStringLiteral("Diagramme de suivi des cadres"));
    resize(620, 600);
    auto *lay = new QVBoxLayout(this);

    auto *haut = new QHBoxLayout;
    edSouches = new QLineEdit(this);
    edSouches->setObjectName(QStringLiteral("edSouches"));
    edSouches->setToolTip(QStringLiteral("Terminer la liste par une virgule"));
    edSouches->setPlaceholderText(QStringLiteral("Ruches souches"));
    edSouches->installEventFilter(this);
    bSouches = new QPushButton(QStringLiteral("+"), this);
    bSouches->setObjectName(QStringLiteral("bSouches"));
    bSouches->setToolTip(QStringLiteral("Construire la liste"));
    bSouches->setFixedWidth(28);
    bSouches->setEnabled(false);
    bRebuild = new QPushButton(QStringLiteral("Reconstruire"), this);
    bRebuild->setObjectName(QStringLiteral("bRebuild"));
    bRebuild->setToolTip(QStringLiteral("Redessiner le diagramme"));
    bRebuild->setDefault(true);
    bRebuild->setAutoDefault(true);
    haut->addWidget(edSouches, 1);
    haut->addWidget(bSouches);
    haut->addWidget(bRebuild);
    lay->addLayout(haut);

    auto *options = new QHBoxLayout;
    cbCouv = new QCheckBox(QStringLiteral("Cadres de couvain"), this);
    cbCouv->setObjectName(QStringLiteral("cbCouv"));
    cbCouv->setToolTip(QStringLiteral("Intégrer les mouvements de cadres de couvain"));
    cbCouv->setChecked(true);
    cbProvis = new QCheckBox(QStringLiteral("Cadres de provision"), this);
    cbProvis->setObjectName(QStringLiteral("cbProvis"));
    cbProvis->setToolTip(QStringLiteral("Intégrer les mouvements de cadres de provision"));
    cbProvis->setChecked(true);
    cbN = new QCheckBox(QStringLiteral("N'afficher que les noms de ruche"), this);
    cbN->setObjectName(QStringLiteral("cbN"));
    options->addWidget(cbCouv);
    options->addWidget(cbProvis);
    options->addWidget(cbN);
    options->addStretch();
    lay->addLayout(options);

    TV = new QTreeWidget(this);
    TV->setObjectName(QStringLiteral("TV"));
    TV->setHeaderHidden(true);
    TV->setColumnCount(1);
    TV->setIndentation(kIndent);
    // Clicks are handled by TVClick alone; with no selection and no focus, the view adds no
    // highlight over the painted nodes.
    TV->setSelectionMode(QAbstractItemView::NoSelection);
    TV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV->setFocusPolicy(Qt::NoFocus);
    TV->setUniformRowHeights(true);
    QFont fTV = TV->font();
    fTV.setBold(true);
    TV->setFont(fTV);
    QPalette pal = TV->palette();
    pal.setColor(QPalette::Base, Qt::white);
    TV->setPalette(pal);
    TV->setItemDelegate(new NoeudDelegate(*this));
    TV->setContextMenuPolicy(Qt::CustomContextMenu);
    puTV = new QMenu(this);
    puTV->setObjectName(QStringLiteral("puTV"));
    QAction *replier = puTV->addAction(QStringLiteral("Replier tout"));
    replier->setObjectName(QStringLiteral("Repliertout1"));
    QAction *deployer = puTV->addAction(QStringLiteral("Déployer tout"));
    deployer->setObjectName(QStringLiteral("Dpliertout1"));
    lay->addWidget(TV, 1);

    auto *bas = new QHBoxLayout;
    bTexte = new QPushButton(QStringLiteral("Texte associé"), this);
    bTexte->setObjectName(QStringLiteral("bTexte"));
    bCopier = new QPushButton(QStringLiteral("Copier"), this);
    bCopier->setObjectName(QStringLiteral("bCopier"));
    bCopier->setToolTip(QStringLiteral("Dans le presse papier"));
    bCopier->setProperty("Tag", 0);
    bPrint = new QPushButton(QStringLiteral("Imprimer"), this);
    bPrint->setObjectName(QStringLiteral("bPrint"));
    bPrint->setProperty("Tag", 2);
    bAide = new QPushButton(QStringLiteral("Aide"), this);
    bAide->setObjectName(QStringLiteral("bAide"));
    bClose = new QPushButton(QStringLiteral("Fermer"), this);
    bClose->setObjectName(QStringLiteral("bClose"));
    for (QPushButton *b : {bTexte, bCopier, bPrint, bAide, bClose}) {
        b->setAutoDefault(false);
        bas->addWidget(b);
    }
    lay->addLayout(bas);

    connect(bRebuild, &QPushButton::clicked, this, &TCadresForm::DrawDiag);
    // A window has no default button of its own: Enter in the list redraws as "Reconstruire".
    connect(edSouches, &QLineEdit::returnPressed, this, &TCadresForm::DrawDiag);
    // clicked, unlike toggled, is not sent by setChecked, so code can set a box without causing a
    // redraw.
    for (QCheckBox *c : {cbCouv, cbProvis, cbN})
        connect(c, &QCheckBox::clicked, this, &TCadresForm::DrawDiag);
    connect(bSouches, &QPushButton::clicked, this, &TCadresForm::bEdClick);
    connect(bTexte, &QPushButton::clicked, this, &TCadresForm::bTexteClick);
    connect(bCopier, &QPushButton::clicked, this, [this] { CopyPrintTV(0); });
    connect(bPrint, &QPushButton::clicked, this, [this] { CopyPrintTV(2); });
    connect(bAide, &QPushButton::clicked, this, [] { AfficheAide(QStringLiteral("SuiviCadres"), QStringLiteral("doc"), 0); });
    connect(bClose, &QPushButton::clicked, this, &QWidget::close);
    connect(TV, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *it) { TVClick(it); });
    // A scroll area gives this position in viewport coordinates, so the viewport does the mapping.
    connect(TV, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) { puTV->popup(TV->viewport()->mapToGlobal(p)); });
    connect(replier, &QAction::triggered, this, &TCadresForm::Repliertout1Click);
    connect(deployer, &QAction::triggered, this, &TCadresForm::Dpliertout1Click);

    // A factory rather than a kept object: Go, DrawDiag and TVClick each ask for a fresh one and
    // drop it when done.
    Saison = [] { return std::unique_ptr<ISaisonRuches>(std::make_unique<TRuchesSaison>()); };
}

// The pointer is cleared only if it still designates this form, since a form built later has taken
// it over.
TCadresForm::~TCadresForm()
{
    if (CadresForm == this)
        CadresForm = nullptr;
}

// The "+" button follows the function: an empty one disables it again.
void TCadresForm::SetChoixRuches(std::function<QString(QChar mode)> choix)
{
    ChoixRuches = std::move(choix);
    bSouches->setEnabled(bool(ChoixRuches));
}

void TCadresForm::Go()
{
    TraceStep("01000");
    TFigure *f = RucheCourante;
    if (!f)
        return;
    const QString nom = f->NomR;
    // As tall as the parent less 40, but at least 300: a parent of 800 gives 760, one of 320 gives
    // 300.
    if (QWidget *p = parentWidget())
        resize(width(), std::max(300, p->height() - 40));
    {
        // The block releases this season object before DrawDiag creates its own.
        std::unique_ptr<ISaisonRuches> saison = Saison();
        const QString souche = ListeSouches(nom, nom, *saison);
        edSouches->setText(souche.isEmpty() ? nom : souche);
    }
    show();
    raise();
    DrawDiag();
    // Aligns the top with the parent's and leaves the horizontal position as it is.
    if (QWidget *p = parentWidget())
        move(x(), p->y());
}

void TCadresForm::DrawDiag()
{
    TraceStep("01001");
    // The items hold indexes into the node list about to be rebuilt, so they are removed before it
    // changes.
    TV->clear();
    Xmax = 0;
    Ymax = 0;
    m_diag.Couvain = cbCouv->isChecked();
    m_diag.Provision = cbProvis->isChecked();
    {
        std::unique_ptr<ISaisonRuches> saison = Saison();
        m_diag.DrawDiag(edSouches->text(), *saison);
    }
    for (int r : m_diag.Racines) {
        auto *item = new QTreeWidgetItem;
        TV->addTopLevelItem(item);
        ajouteItems(item, r);
    }
    // New items start collapsed. Branches folded by the user therefore open again at each redraw.
    TV->expandAll();
}

// Fills item from node noeud, then descends into its children. The recursion ends only if enfants
// never leads back to an ancestor.
void TCadresForm::ajouteItems(QTreeWidgetItem *item, int noeud)
{
    const TNoeudCadres &n = m_diag.Noeuds[std::size_t(noeud)];
    item->setData(0, Qt::UserRole, noeud);
    // The text stays empty when the delegate draws the node itself. A click on cbN goes through
    // DrawDiag, which rebuilds the items with the right text.
    item->setText(0, cbN->isChecked() ? n.ruche : QString());
    for (int e : n.enfants)
        ajouteItems(new QTreeWidgetItem(item), e);
}

void TCadresForm::bEdClick()
{
    TraceStep("01002");
    if (!ChoixRuches)
        return;
    const QString r = ChoixRuches(u'X');
    if (r == QStringLiteral("_"))
        return;
    // The comma ends the list, as the field's tooltip asks: "A,B" becomes "A,B,". setText sends no
    // key press, so the redraw is called here.
    edSouches->setText(r + QLatin1Char(','));
    DrawDiag();
}

void TCadresForm::bTexteClick()
{
    TraceStep("01003");
    const QString t = m_diag.TexteAssocie();
    // The message box is given carriage returns in place of line feeds, on a copy; the clipboard
    // receives the text unchanged.
    if (InfoBox(QString(t).replace(u'\n', u'\r') + QStringLiteral("\r\r") + QStringLiteral("Copier ce texte ?"), ibOuiNon)
        == mrOui)
        QGuiApplication::clipboard()->setText(t);
}

// Works in two passes over the visible rows: the first measures the width, the second paints on an
// image of that size. Both must use the same x for a node.
QImage TCadresForm::ImageDiagramme()
{
    // Laid out as the tree shows it, row after row, whatever part of it is scrolled into view.
    struct Rang {
        int noeud;
        int profondeur;
    };
    std::vector<Rang> rangs;
    // A std::function lets the lambda call itself. A collapsed node is still listed; only its
    // descendants are skipped.
    std::function<void(QTreeWidgetItem *, int)> parcours = [&](QTreeWidgetItem *it, int prof) {
        rangs.push_back({it->data(0, Qt::UserRole).toInt(), prof});
        if (it->isExpanded())
            for (int c = 0; c < it->childCount(); ++c)
                parcours(it->child(c), prof + 1);
    };
    for (int i = 0; i < TV->topLevelItemCount(); ++i)
        parcours(TV->topLevelItem(i), 0);
    const bool noms = cbN->isChecked();
    const QFontMetrics fm(policeNoeud());
    int xmax = 0;
    for (std::size_t r = 0; r < rangs.size(); ++r) {
        const TNoeudCadres &n = m_diag.Noeuds[std::size_t(rangs[r].noeud)];
        // A root stands at 47 and a node two levels down at 127, because the tree indents its
        // roots by one step as well.
        const int x = kIndent * (rangs[r].profondeur + 1) + 7;
        const int xNom = n.ruche.size() < 3 ? x + 4 : x;
        const int droite = noms ? x + fm.horizontalAdvance(n.ruche)
                                : std::max(x + 32, xNom + fm.horizontalAdvance(n.ruche) + 6)
                                      + fm.horizontalAdvance(resteNoeud(n));
        // Keeps 4 pixels free on the right. Depth 24 gives x = 1007 and still counts; depth 25
        // gives 1047 and does not.
        if (x < kXLimite)
            xmax = std::max(xmax, droite + 4);
    }
    Xmax = xmax;
    Ymax = int(rangs.size()) * HauteurNoeudCadres;
    // An empty tree gives a null image, which CopyPrintTV tests before going on.
    if (Xmax <= 0 || Ymax <= 0)
        return QImage();
    QImage img(Xmax, Ymax, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the background must be filled before painting.
    img.fill(Qt::white);
    QPainter p(&img);
    for (std::size_t r = 0; r < rangs.size(); ++r) {
        const TNoeudCadres &n = m_diag.Noeuds[std::size_t(rangs[r].noeud)];
        const int x = kIndent * (rangs[r].profondeur + 1) + 7;
        const int y = int(r) * HauteurNoeudCadres;
        if (noms) {
            p.setFont(policeNoeud());
            p.setPen(Qt::black);
            p.drawText(QPoint(x, y + 8 + fm.ascent()), n.ruche);
        } else {
            PeintNoeudCadres(p, x, y, n, estCourante(n));
        }
    }
    return img;
}

// Any Tag other than 0 prints. The image is built first because that call also sets the Xmax and
// Ymax used for the printed size.
void TCadresForm::CopyPrintTV(int Tag)
{
    TraceStep("01004");
    const QImage img = ImageDiagramme();
    if (img.isNull())
        return;
    if (Tag == 0) {
        QGuiApplication::clipboard()->setImage(img);
        return;
    }
    QPrinter printer;
    if (!DemandeImpression(printer))
        return;
    QPainter p(&printer);
    // The rectangle is given by its two corners, so the enlargement is slightly under eight: a
    // picture of 300 by 280 goes from (100, 100) to (2400, 2240).
    p.drawImage(QRect(QPoint(100, 100), QPoint(8 * Xmax, 8 * Ymax)), img);
}

void TCadresForm::TVClick(QTreeWidgetItem *item)
{
    TraceStep("01005");
    if (!item)
        return;
    TV->setCurrentItem(nullptr);
    TV->clearSelection();
    const int i = item->data(0, Qt::UserRole).toInt();
    // Source colonies stop here, before a season object is created: they have no parent in the
    // diagram to have received frames from.
    if (i < 0 || i >= int(m_diag.Noeuds.size()) || m_diag.Noeuds[std::size_t(i)].genre == knSouche)
        return;
    std::unique_ptr<ISaisonRuches> saison = Saison();
    const QString t = m_diag.TexteNoeud(i, *saison);
    if (!t.isEmpty())
        InfoBox(t);
}

// Folding also shapes the next copy or print, since ImageDiagramme follows the expanded state.
void TCadresForm::Repliertout1Click() { TV->collapseAll(); }
void TCadresForm::Dpliertout1Click() { TV->expandAll(); }

bool TCadresForm::eventFilter(QObject *o, QEvent *e)
{
    if (o == edSouches && e->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent *>(e)->text();
        // Typed letters a to z go in as capitals, and returning true keeps the field from
        // inserting them a second time. Keys without text, such as the arrows, pass through.
        if (t.size() == 1 && t[0] >= u'a' && t[0] <= u'z') {
            edSouches->insert(t.toUpper());
            return true;
        }
        // A comma completes a name, so the diagram is redrawn at once; it is inserted first
        // because DrawDiag reads the field.
        if (t == QStringLiteral(",")) {
            edSouches->insert(t);
            DrawDiag();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TCadresForm::closeEvent(QCloseEvent *e)
{
    TraceStep("0100C");
    // Items go before the nodes they index. The list in edSouches is kept.
    TV->clear();
    m_diag = TDiagrammeCadres();
    QWidget::closeEvent(e);
}
