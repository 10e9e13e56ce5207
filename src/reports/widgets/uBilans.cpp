#include "uBilans.h"

#include "kwRichEdit.h"
#include "uApiHote.h"
#include "uCouleurs.h"
#include "uDatesOutils.h"
#include "uInternetOutils.h"
#include "uDiversOutils.h"
#include "uFichiersOutils.h"
#include "uPlaceFenetre.h"
#include "uOBoxVue.h"
#include "uPompe.h"
#include "uRapportHote.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uSystemeOutils.h"
#include "uTextesOutils.h"
#include "uTraceur.h"

#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtConcurrent/QtConcurrentMap>
#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtGui/QPixmap>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCharFormat>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextDocumentFragment>
#include <QtGui/QTextOption>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <limits>
#include <memory>

TBilansForm *BilansForm = nullptr;

namespace {

// Qt's PNG writer maps a quality of 89 to zlib's fastest level; from 90 up it stores the pixels
// as they are, three bytes each.
constexpr int kQualitePng = 89;

// A picture of the RTF document: PNG bytes in hexadecimal, its size in pixels and in twips. Any
// thread: the pictures of an export are encoded at once. Written in place: a pie of a hundred
// hives is a megabyte of hexadecimal.
QByteArray imageRtf(const QImage &pix)
{
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    // A chart is flat colours: the fastest compression costs little in size.
    pix.save(&buf, "PNG", kQualitePng);
    const int w = pix.width(), h = pix.height();
    QByteArray r("{\\pict\\pngblip\\picw");
    r.append(QByteArray::number(w)).append("\\pich").append(QByteArray::number(h)).append("\\picwgoal");
    r.append(QByteArray::number(w * 15)).append("\\pichgoal").append(QByteArray::number(h * 15)).append('\n');
    // 64 bytes, 128 digits, a line.
    static constexpr char chiffres[] = "0123456789abcdef";
    const qsizetype debut = r.size(), n = png.size();
    r.resize(debut + 2 * n + (n + 63) / 64 + 1);
    char *o = r.data() + debut;
    const auto *b = reinterpret_cast<const unsigned char *>(png.constData());
    for (qsizetype i = 0; i < n; ++i) {
        *o++ = chiffres[b[i] >> 4];
        *o++ = chiffres[b[i] & 15];
        if (i % 64 == 63 || i == n - 1)
            *o++ = '\n';
    }
    *o++ = '}';
    r.truncate(o - r.constData());
    return r;
}

// The marking colour of a year (two or four digits) on its menu item.
QIcon marqueAnnee(int an)
{
    QPixmap p(12, 12);
    p.fill(BgrToColor(CouleurAnnee(std::uint8_t(an % 100))));
    return QIcon(p);
}

} // namespace

TBilansForm::TBilansForm(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    BilansForm = this;
    setObjectName(QStringLiteral("BilansForm"));
    PlaceQuandEncadree(*this, [this] { PlaceCadre(*this, pos(), ZoneEcran(*this)); });
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    Re = new TkwRe(this);
    Re->setObjectName(QStringLiteral("Re"));
    l->addWidget(Re, 1);
    auto *chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignLeft);
    // The window owns its series; only the one shown is in the chart (see showSerie).
    for (int i = 0; i < NombreSeries; ++i) {
        Series[std::size_t(i)] = new QPieSeries(this);
        Series[std::size_t(i)]->setVisible(i == 0);
    }
    Series[0]->setName(QStringLiteral("Miel"));
    chart->addSeries(Series[0]);
    Chart1 = new QChartView(chart, this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setRenderHint(QPainter::Antialiasing);
    Chart1->setToolTip(QStringLiteral("Clic droit pour voir la répartition par ruche"));
    Chart1->setContextMenuPolicy(Qt::CustomContextMenu);
    puHisto = new QMenu(this);
    puHisto->setObjectName(QStringLiteral("puHisto"));
    connect(Chart1, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        if (!puHisto->isEmpty())
            puHisto->popup(Chart1->mapToGlobal(p));
    });
    Chart1->hide();
    l->addWidget(Chart1, 1);
    HV = new QTextBrowser(this);
    HV->setObjectName(QStringLiteral("HV"));
    HV->hide();
    l->addWidget(HV, 1);

    auto *barre = new QToolBar(this);
    l->addWidget(barre);
    auto bouton = [&](QToolButton *&b, const char *nom, const QString &texte, const QString &bulle, void (TBilansForm::*clic)()) {
        b = new QToolButton(barre);
        b->setObjectName(QLatin1String(nom));
        b->setText(texte);
        b->setToolTip(bulle);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        barre->addWidget(b);
        if (clic)
            connect(b, &QToolButton::clicked, this, clic);
    };
    bouton(bOk, "bOk", QStringLiteral("&Ok"), QString(), nullptr);
    connect(bOk, &QToolButton::clicked, this, &QWidget::close);
    bouton(bHisto, "bHisto", QStringLiteral("&Répartition miel"), QString(), &TBilansForm::bHistoClick);
    bHisto->setCheckable(true);
    bouton(bSave, "bSave", QStringLiteral("&Sauvegarder"), QString(), &TBilansForm::bSaveClick);
    bouton(bAn, "bAn", QStringLiteral("Année"), QString(), nullptr);
    puAn = new QMenu(bAn);
    puAn->setObjectName(QStringLiteral("puAn"));
    puAn->addAction(QStringLiteral("Toutes"), this, [this] { anClick(0); });
    bAn->setMenu(puAn);
    bAn->setPopupMode(QToolButton::InstantPopup);
    bouton(bCopy, "bCopy", QStringLiteral("&Copier"), QStringLiteral("Dans le presse-papier"), &TBilansForm::bCopyClick);
    bouton(bExp, "bExp", QStringLiteral("&Exporter dans Wordpad"), QString(), &TBilansForm::bExporterClick);
    bouton(bPrint, "bPrint", QStringLiteral("&Imprimer"), QString(), &TBilansForm::bPrintClick);
    // Any change of the document (typed, pasted, dropped) is a change of the equipment text.
    connect(Re->document(), &QTextDocument::contentsChange, this, [this](int, int enleves, int ajoutes) {
        if (!m_enCours && m_b.SaveActif && (enleves || ajoutes))
            m_b.Modified = true;
    });
    resize(760, 600);
}

TBilansForm::~TBilansForm()
{
    if (BilansForm == this)
        BilansForm = nullptr;
}

bool TBilansForm::Go(std::uint8_t Quoi, const QString &HausNamOrCommand)
{
    TraceStep("1C000");
    if (m_enCours)
        return false;
    m_b.queAn = 0;
    return ouvre(Quoi, HausNamOrCommand);
}

namespace {

// A tool bar shows a widget while its action is visible, whatever the widget's own state.
void MontreDansBarre(QWidget *w, bool visible)
{
    if (auto *barre = qobject_cast<QToolBar *>(w->parentWidget()))
        for (QAction *a : barre->actions())
            if (barre->widgetForAction(a) == w)
                a->setVisible(visible);
}

} // namespace

bool TBilansForm::gardeMateriel()
{
    if (!m_b.SaveActif || !m_b.Modified)
        return true;
    const std::uint8_t rep = InfoBox(QStringLiteral("Sauver les modifications du matériel ?"), ibOuiNon);
    // Closed without an answer: the edits stay on screen.
    if (rep == mrFerme)
        return false;
    if (rep != mrOui) {
        m_b.Modified = false;
        return true;
    }
    bSaveClick();
    // Not written: the edits stay on screen, with the failure said.
    return !m_b.Modified;
}

bool TBilansForm::ouvre(std::uint8_t Quoi, const QString &HausNamOrCommand)
{
    if (!gardeMateriel())
        return false;
    if (Quoi == qbHistoHausses && puAn->actions().size() < 2) {
        const int an = CurrentYear();
        for (int a = an; a > an - 5; --a)
            puAn->addAction(marqueAnnee(a), QString::number(a), this, [this, a] { anClick(a); });
    }
    bAn->setIcon(marqueAnnee(CurrentYear()));
    MontreDansBarre(bAn, Quoi == qbHistoHausses);
    m_ferme = false;
    m_enCours = true;
    const Pompe::TOccupation occupe;
    // The page grows on screen year after year, each year's part laid out once as it comes.
    m_montrees = 0;
    m_b.ApresAnnee = [this](const TslHtml &page) {
        ajoutePage(page);
        return Pompe::Traite(this);
    };
    const bool synthese = Quoi == qbSyntheseAnnee || Quoi == qbSyntheseToutes;
    if (synthese) {
        // The page grows on screen year after year.
        Re->hide();
        Chart1->hide();
        HV->clear();
        HV->show();
        setWindowTitle(QStringLiteral("Synthèse récolte"));
        show();
        if (Quoi == qbSyntheseToutes)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    const TBilans::TOuverture r = m_b.Go(Quoi, HausNamOrCommand);
    if (synthese && Quoi == qbSyntheseToutes)
        QGuiApplication::restoreOverrideCursor();
    m_enCours = false;
    if (r == TBilans::TOuverture::Annule || r == TBilans::TOuverture::SansFichier || m_ferme || m_b.Interrompu) {
        if (synthese && !m_ferme)
            hide();
        return false;
    }
    montre();
    return true;
}

void TBilansForm::montre()
{
    setWindowTitle(m_b.Caption);
    bExp->setProperty("tag", int(m_b.Quoi));
    bCopy->setEnabled(!m_b.SyntRec);
    MontreDansBarre(bHisto, m_b.HistoVisible);
    bHisto->setChecked(false);
    bHisto->setEnabled(m_b.HistoPermis);
    bSave->setEnabled(m_b.SaveActif);
    bSave->setToolTip(m_b.SaveActif ? m_b.nfMat : QString());
    Chart1->hide();
    if (m_b.SyntRec) {
        Re->hide();
        // What the years did not show yet, and only that.
        ajoutePage(*m_b.swb);
        HV->show();
        bExp->setText(QStringLiteral("&Exporter en HTML"));
        bExp->setEnabled(true);
        if (m_hauteurAvantSynthese == 0)
            m_hauteurAvantSynthese = height();
        resize(width(), std::min(m_b.totalLignes * 30 + 64, hauteurLibre()));
    } else {
        if (m_hauteurAvantSynthese > 0) {
            resize(width(), std::min(m_hauteurAvantSynthese, hauteurLibre()));
            m_hauteurAvantSynthese = 0;
        }
        HV->hide();
        Re->show();
        bExp->setText(QStringLiteral("&Exporter dans Wordpad"));
        bExp->setEnabled(true);
        m_enCours = true; // filling the pane is no edit
        Re->setFont(QFont(m_b.Police, Re->fontSize()));
        Re->clear();
        if (m_b.Quoi == qbMateriel) {
            // As typed, to be saved back byte for byte, in the pane's text colour (its default
            // is the silver of an empty pane).
            QTextCursor c(Re->document());
            QTextCharFormat f;
            f.setForeground(Re->dark() ? Qt::white : Qt::black);
            c.insertText(m_b.Lignes.join(u'\n'), f);
        } else if (!m_b.Lignes.isEmpty()) {
            // A long balance (the supers history of a large operation) shows its first lines at
            // once and writes the rest while the program is idle.
            Re->setRemplissageEnParties(true);
            Re->SetText(m_b.Lignes.join(u'\r'));
        }
        QTextOption o = Re->document()->defaultTextOption();
        if (m_b.Tabulations)
            o.setTabs({QTextOption::Tab(15, QTextOption::LeftTab), QTextOption::Tab(80, QTextOption::LeftTab),
                       QTextOption::Tab(180, QTextOption::LeftTab)});
        else
            o.setTabs({});
        Re->document()->setDefaultTextOption(o);
        Re->setReadOnly(m_b.Quoi != qbMateriel);
        m_enCours = false;
        remplitSeries();
        QTextCursor debut = Re->textCursor();
        debut.movePosition(QTextCursor::Start);
        Re->setTextCursor(debut);
    }
    // Its frame within the screen (a window reused after a synthesis can sit lower): as it
    // shows, and again once framed.
    if (isVisible())
        PlaceCadre(*this, pos(), ZoneEcran(*this));
    show();
    raise();
}

void TBilansForm::ajoutePage(const TslHtml &page)
{
    const int fin = int(page.Lignes().size());
    if (m_montrees == 0) {
        // The head first: the document takes the page's own formats.
        HV->setHtml(page.Text());
    } else if (fin > m_montrees) {
        QTextCursor c(HV->document());
        c.movePosition(QTextCursor::End);
        c.insertFragment(QTextDocumentFragment::fromHtml(page.Extrait(m_montrees, fin), HV->document()));
    }
    m_montrees = fin;
}

int TBilansForm::hauteurLibre() const
{
    // Less the title bar and borders that the window manager adds around the client area.
    const QRect libre = ZoneEcran(*this);
    const QMargins m = MargesCadre(*this);
    return libre.isValid() ? libre.height() - m.top() - m.bottom() : std::numeric_limits<int>::max();
}

void TBilansForm::remplitSeries()
{
    puHisto->clear();
    for (const TItemRucher &it : m_b.Menu) {
        QAction *a = puHisto->addAction(marqueAnnee(it.an), it.nom, this, [this, s = it.serie] { RucherClick(s); });
        a->setObjectName(QStringLiteral("m") + QString::number(it.serie));
    }
    // Out of the chart while they are filled: a series in a chart rebuilds the legend's
    // markers of all its slices at each change (16 apiaries of 100 hives took seconds).
    QChart *chart = Chart1->chart();
    for (QAbstractSeries *s : chart->series())
        retireSerie(s);
    for (int i = 0; i < NombreSeries; ++i) {
        QPieSeries *s = Series[std::size_t(i)];
        s->clear();
        const TSerie &d = m_b.Series[std::size_t(i)];
        s->setName(d.titre);
        QList<QPieSlice *> tranches;
        tranches.reserve(qsizetype(d.points.size()));
        for (const TPointSerie &p : d.points) {
            auto *sl = new QPieSlice(p.label, p.valeur);
            if (p.couleur != CouleurParDefaut)
                sl->setBrush(BgrToColor(p.couleur));
            // The palette holds white: a white slice on the white chart needs its edge.
            sl->setBorderColor(Qt::darkGray);
            tranches.append(sl);
        }
        s->append(tranches);
    }
    QLegend *leg = Chart1->chart()->legend();
    leg->setBackgroundVisible(true);
    leg->setBrush(BgrToColor(m_b.CouleurLegende));
    leg->setLabelColor(BgrToColor(ContrastTextColor(m_b.CouleurLegende)));
    showSerie(m_b.nDiag0);
}

void TBilansForm::showSerie(int ser)
{
    for (int i = 0; i < NombreSeries; ++i)
        Series[std::size_t(i)]->setVisible(i == ser);
    if (ser < 0 || ser >= NombreSeries)
        return;
    // One series in the chart at a time: the legend and the pie hold the slices of the one shown.
    QChart *chart = Chart1->chart();
    QPieSeries *montree = Series[std::size_t(ser)];
    for (QAbstractSeries *s : chart->series())
        if (s != montree)
            retireSerie(s);
    if (!chart->series().contains(montree))
        chart->addSeries(montree);
    chart->setTitle(montree->name());
}

void TBilansForm::retireSerie(QAbstractSeries *s)
{
    // The chart gives a removed series back without a parent: the window owns it again.
    Chart1->chart()->removeSeries(s);
    s->setParent(this);
}

void TBilansForm::RucherClick(int serie)
{
    Chart1->setToolTip(QString());
    showSerie(serie);
}

void TBilansForm::anClick(int annee)
{
    if (m_enCours)
        return;
    m_b.queAn = std::uint16_t(annee);
    ouvre(qbHistoHausses, QString());
}

void TBilansForm::bHistoClick()
{
    TraceStep("1C103");
    showSerie(m_b.nDiag0);
    const bool bas = bHisto->isChecked();
    Chart1->setVisible(bas);
    Re->setVisible(!bas);
    bExp->setEnabled(!bas);
}

void TBilansForm::bCopyClick()
{
    TraceStep("1C102");
    if (Chart1->isVisible())
        QGuiApplication::clipboard()->setPixmap(Chart1->grab());
    else
        Re->Exporter(0);
}

QPixmap TBilansForm::ImageDiagramme()
{
    // A chart lays out its title and legend when its events come, which a hidden chart grabbed
    // at once never waits for: laid out here, the picture shows this pie's own.
    QChart *c = Chart1->chart();
    c->resize(Chart1->viewport()->size());
    if (QGraphicsLayout *l = c->legend()->layout())
        l->activate();
    if (QGraphicsLayout *l = c->layout())
        l->activate();
    if (QGraphicsLayout *l = c->legend()->layout())
        l->activate();
    return Chart1->grab();
}

QByteArray TBilansForm::ExporteDiagrammes(QByteArray rtf)
{
    const qsizetype fin = rtf.lastIndexOf('}');
    if (fin >= 0)
        rtf.truncate(fin);
    const int tag = bExp->property("tag").toInt();
    int de = 0, a = -1;
    if (tag == qbRepartition) {
        de = 0;
        a = 4;
    } else if (tag >= 10 && tag <= 99) {
        de = m_b.nDiag0;
        a = m_b.nDiag - 1;
    }
    if (a >= de) {
        // The pies are drawn at one size, whether the chart is on screen or not.
        const QSize avant = Chart1->size();
        if (!Chart1->isVisible())
            Chart1->resize(640, 420);
        std::vector<QImage> images;
        for (int s = de; s <= a; ++s) {
            // An empty series is no pie: no blank picture for it.
            if (Series[std::size_t(s)]->count() == 0)
                continue;
            showSerie(s);
            images.push_back(ImageDiagramme().toImage());
        }
        const QList<QByteArray> blocs = QtConcurrent::blockingMapped<QList<QByteArray>>(images, imageRtf);
        qsizetype taille = rtf.size() + 2;
        for (const QByteArray &b : blocs)
            taille += b.size() + 10;
        rtf.reserve(taille);
        for (const QByteArray &b : blocs)
            rtf.append("\\par\n").append(b).append("\\par\n");
        if (!Chart1->isVisible())
            Chart1->resize(avant);
        showSerie(m_b.nDiag0);
    }
    return rtf.append("}\n");
}

QByteArray TBilansForm::DocumentExporte()
{
    const int tag = bExp->property("tag").toInt();
    // The pies' title goes into the document only: the pane stays as the user has it.
    const bool titre = tag == qbRepartition || tag >= 11;
    return ExporteDiagrammes(Re->rtfAvec(titre ? QStringList{QString(), QStringLiteral(":Diagrammes de répartition")} : QStringList()));
}

void TBilansForm::bExporterClick()
{
    TraceStep("1C101");
    if (HV->isVisible()) {
        if (m_b.swb)
            m_b.swb->ToHtm(QStringLiteral("Synthèse récolte"), true);
        return;
    }
    const QByteArray rtf = DocumentExporte();
    const QString chemin = TempFileName(QStringLiteral("Bilan.rtf"));
    QString raison;
    if (chemin.isEmpty() || !WriteWholeFile(chemin, rtf, &raison)) {
        ErreurEcriture(chemin, raison);
        return;
    }
    // Without a program for RTF documents the file is there all the same: the user is told where.
    OuvreOuDit(chemin);
}

void TBilansForm::bPrintClick()
{
    TraceStep("1C057");
    QPrinter printer(QPrinter::HighResolution);
    if (!DemandeImpression(printer))
        return;
    if (Chart1->isVisible()) {
        const QPixmap pix = Chart1->grab();
        QPainter p(&printer);
        const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
        const QSize taille = pix.size().scaled(page.size(), Qt::KeepAspectRatio);
        p.drawPixmap(QRect(QPoint(0, 0), taille), pix);
    } else if (Re->isVisible()) {
        // Through the pane: a long balance's lines hold their formats in their blocks.
        Re->Imprime(printer, windowTitle());
    } else {
        HV->document()->print(&printer);
    }
}

void TBilansForm::bSaveClick()
{
    TraceStep("1C067");
    // The document's own characters (a plain-text copy would turn non-breaking blanks into blanks).
    QString t = Re->document()->toRawText();
    t.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    if (m_b.SauveMateriel(t))
        bSave->setDown(false);
}

void TBilansForm::closeEvent(QCloseEvent *event)
{
    TraceStep("1C00C");
    if (m_enCours) {
        // The synthesis notices it at the end of its year and stops; the window goes now.
        m_ferme = true;
        QWidget::closeEvent(event);
        return;
    }
    if (!gardeMateriel()) {
        event->ignore();
        return;
    }
    if (!m_b.SyntRec)
        HoteRapports().PanneauAJour();
    // What it showed goes with it: the next opening builds its balance again.
    m_enCours = true; // emptying the pane is no edit
    Re->clear();
    m_enCours = false;
    HV->clear();
    m_montrees = 0;
    for (QAbstractSeries *s : Chart1->chart()->series())
        retireSerie(s);
    for (QPieSeries *s : Series)
        s->clear();
    m_b.Lignes.clear();
    for (TSerie &s : m_b.Series)
        s = TSerie{};
    m_b.swb.reset();
    m_b.DatesRec.Clear();
    Hote().Progression(0, 0);
    QWidget::closeEvent(event);
    RendMemoireLibre();
}
