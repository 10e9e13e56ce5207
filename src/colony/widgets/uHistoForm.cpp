/*
 * Shows a history text in a read-only pane: one hive, a whole apiary, one date, the info tips or
 * the frame movements, according to a mode letter. Go stores the request in members and remplit
 * builds the title and the lines from them; changeEspace uses the same stored request to refresh
 * or close the window when the workspace changes. Filtering, copying, exporting and printing all
 * work on the text now in the pane, so what is exported after a filter is the filtered text.
 */
#include "uHistoForm.h"

#include "CheckCombo.h"
#include "kwRichEdit.h"
#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uDesktop.h"
#include "uHistorique.h"
#include "uOBoxVue.h"
#include "uPlaceFenetre.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uTransferts.h"
#include "uTraceur.h"

#include <QtCore/QUrl>
#include <QtGui/QTextDocument>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

// Pads a two-digit year: 5 gives "05", so that " en 20" in front of it reads 2005. Longer numbers
// are not cut, so yy is expected to lie between 0 and 99.
QString an2(int yy)
{
    return QString::number(yy).rightJustified(2, u'0');
}

QString dateSemaine(std::uint16_t d)
{
    return WeekdayDateText(d, 0, u'/', false, 0);
}

} // namespace

THistoForm::THistoForm(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HistoForm"));
    resize(600, 640);
    auto *lay = new QVBoxLayout(this);
    auto *barre = new QHBoxLayout;
    cboxSearch = new QComboBox(this);
    cboxSearch->setObjectName(QStringLiteral("cboxSearch"));
    cboxSearch->setEditable(true);
    cboxSearch->setInsertPolicy(QComboBox::NoInsert);
    cboxSearch->setMinimumWidth(160);
    ccOptSearch = new TCheckedComboBox(this);
    ccOptSearch->setObjectName(QStringLiteral("ccOptSearch"));
    ccOptSearch->setItems({QStringLiteral("Mots entiers seulement"), QStringLiteral("minuscules / MAJUSCULES"),
                           QStringLiteral("Boucler sur début de texte")});
    ccOptSearch->setToolTip(QStringLiteral("Choisir les options de recherche"));
    bSearch = new QPushButton(QStringLiteral("Rechercher suivant"), this);
    bSearch->setObjectName(QStringLiteral("bSearch"));
    bDebut = new QPushButton(QStringLiteral("Debut du texte"), this);
    bDebut->setObjectName(QStringLiteral("bDebut"));
    barre->addWidget(cboxSearch, 1);
    barre->addWidget(ccOptSearch, 1);
    barre->addWidget(bSearch);
    barre->addWidget(bDebut);
    lay->addLayout(barre);
    VisitMemo = new TkwRe(this);
    VisitMemo->setObjectName(QStringLiteral("VisitMemo"));
    VisitMemo->setReadOnly(true);
    // An apiary's history runs to tens of thousands of lines: its first screen shows at once.
    VisitMemo->setRemplissageEnParties(true);
    VisitMemo->setContextMenuPolicy(Qt::CustomContextMenu);
    // The pane's keys go through eventFilter, which turns single letters into commands.
    VisitMemo->installEventFilter(this);
    lay->addWidget(VisitMemo, 1);

    puVisit = new QMenu(this);
    puVisit->setObjectName(QStringLiteral("puVisit"));
    Filtrer1 = puVisit->addMenu(QStringLiteral("&Filtrer"));
    Filtrer1->setObjectName(QStringLiteral("Filtrer1"));
    const QList<TFiltre> &filtres = Filtres();
    for (int i = 0; i < filtres.size(); ++i) {
        QAction *a = Filtrer1->addAction(filtres[i].Caption);
        a->setObjectName(QStringLiteral("Filtre") + QString::number(i));
        a->setToolTip(filtres[i].Hint);
        // The action keeps only the index; FiltrerClick looks the filter up again in Filtres(), so
        // the order of that list must match the menu.
        connect(a, &QAction::triggered, this, [this, i] { FiltrerClick(i); });
    }
    QAction *copier = puVisit->addAction(QStringLiteral("&Copier tout C"));
    copier->setObjectName(QStringLiteral("Copiertout1"));
    connect(copier, &QAction::triggered, this, &THistoForm::Copiertout1Click);
    QMenu *exporter = puVisit->addMenu(QStringLiteral("&Exporter en"));
    exporter->setObjectName(QStringLiteral("Exporter1"));
    // tag is the value Exporter1Click switches on. It differs from the number TkwRe::Exporter
    // takes: RTF is tag 0 here but format 1 there.
    const struct { const char *caption; const char *objet; int tag; } formats[] = {
        {"&TXT", "TXT1", 2}, {"&RTF", "RTF1", 0}, {"&HTML", "HTML1", 1}};
    for (const auto &f : formats) {
        QAction *a = exporter->addAction(QString::fromUtf8(f.caption));
        a->setObjectName(QLatin1String(f.objet));
        const int tag = f.tag;
        connect(a, &QAction::triggered, this, [this, tag] { Exporter1Click(tag); });
    }
    QAction *imprimer = puVisit->addAction(QStringLiteral("Im&primer     P"));
    imprimer->setObjectName(QStringLiteral("Imprimer1"));
    connect(imprimer, &QAction::triggered, this, &THistoForm::Imprimer1Click);
    // A scroll area reports the menu position relative to its viewport, so the point is mapped
    // from the viewport and not from the pane's frame.
    connect(VisitMemo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { puVisit->popup(VisitMemo->viewport()->mapToGlobal(p)); });

    connect(bSearch, &QPushButton::clicked, this, &THistoForm::bSearchClick);
    connect(bDebut, &QPushButton::clicked, this, &THistoForm::bDebutClick);
    connect(cboxSearch->lineEdit(), &QLineEdit::returnPressed, this, &THistoForm::bSearchClick);
    // The notifier speaks for the whole workspace, so changeEspace has to sort out the changes
    // that concern the apiary shown.
    connect(&AvisEspace(), &TAvisEspace::Change, this, &THistoForm::changeEspace);
}

THistoForm::~THistoForm() = default;

// Returns false, without showing or raising the window, when the request has nothing to display.
bool THistoForm::Go(char mode, TOBox &box, TFigure *f, PackedDate Dat, TEspaceVisite *espace)
{
    TraceStep("2D145");
    const char ancien = m_mode;
    m_mode = mode;
    m_box = &box;
    m_fig = f;
    m_dat = Dat;
    m_espace = espace;
    // remplit takes no request of its own and reads the members, so they are set first. Passing
    // false lets it tell the user that a hive has no visits.
    if (!remplit(false)) {
        m_mode = ancien;
        return false;
    }
    // 18 pixels a line and 130 more, at most as high as the main window, level with its top;
    // without one, as high as the screen (a window of every line would be a huge picture to paint).
    int h = 18 * VisitMemo->NombreLignes() + 130;
    // 20 lines ask for 18 * 20 + 130 = 490 pixels; 100 lines ask for 1930, which the limit
    // normally cuts down.
    if (QWidget *p = parentWidget()) {
        h = std::min(h, p->height());
        move(x(), p->y());
    } else if (const QScreen *ecran = screen()) {
        h = std::min(h, ecran->availableGeometry().height());
    }
    resize(600, h);
    DevantModale(*this); // opened from a modal window (the search's "Voir la visite")
    show();
    raise();
    activateWindow();
    return true;
}

// Keeps an open window in step with its data. A refresh writes the full text again, so a filter
// applied earlier is lost and the filter menu comes back.
void THistoForm::changeEspace(const TChangeEspace &c)
{
    // Mode 0 means that nothing has been shown yet. A hidden window is left alone, since Go fills
    // it afresh when it is next opened.
    if (m_mode == 0 || !c.Concerne(m_box) || !isVisible())
        return;
    // These two modes describe a single hive and cannot go on without it; the others need only the
    // apiary.
    const bool avecRuche = m_mode == 'h' || m_mode == 'f';
    // The order matters: remplit comes last, so it does not run for an apiary that is closing or a
    // hive that is gone. Its refusal closes the window too, for instance when the hive has just
    // lost its last visit.
    if (c.Genre == TGenreChange::Fermee || !m_box || (avecRuche && !m_fig) || !remplit(true))
        close();
}

// Every refusal returns before the title and the pane are touched, so what was shown before stays
// intact. silencieux suppresses the message about missing visits, as a refresh the user did not
// ask for should not open a box.
bool THistoForm::remplit(bool silencieux)
{
    TOBox *pb = m_box.get();
    TFigure *f = m_fig.get();
    if (!pb)
        return false;
    TOBox &box = *pb;
    TEspaceVisite *espace = m_espace;
    const char mode = m_mode;
    const PackedDate Dat = m_dat;
    QStringList lignes;
    QString titre;
    // Read at each fill, so a changed sort order applies from the next one. Only the hive and
    // apiary histories use it.
    const bool croissant = Reglages.DatVisCroissantes;
    switch (mode) {
    case 'h':
        if (!f)
            return false;
        if (f->Visits.Count() == 0) {
            if (!silencieux)
                InfoBox(QStringLiteral("Aucune visite ") + QStringLiteral("n'a été trouvée ") + QStringLiteral("pour ") + f->NomR,
                        ibAvertissement);
            return false;
        }
        titre = u'"' + box.Nom + QStringLiteral("\" - ") + QStringLiteral("Historique de ") + f->NomR;
        lignes = HistRuche(*f, &box, espace, croissant);
        break;
    case 'c':
        // In this mode Dat carries a two-digit year and not a packed date: 24 gives " en 2024",
        // and 0 leaves the year out of the title.
        titre = QStringLiteral("Historique du rucher \"") + box.Nom + u'"' + (Dat != 0 ? QStringLiteral(" en 20") + an2(Dat) : QString());
        lignes = HistComplet(box, static_cast<std::uint8_t>(Dat), espace, croissant);
        break;
    case 'd':
        titre = QStringLiteral("Visite du rucher \"") + box.Nom + QStringLiteral("\" le ") + dateSemaine(Dat);
        // nullptr asks for the whole apiary on that date; mode 'f' makes the same call with its
        // one hive.
        lignes = HistDate(box, Dat, nullptr, espace);
        break;
    case 'f':
        if (!f)
            return false;
        titre = u'"' + box.Nom + QStringLiteral("\" - ") + QStringLiteral("Visite de ") + f->NomR + u' ' + dateSemaine(Dat);
        lignes = HistDate(box, Dat, f, espace);
        break;
    case 'l':
        titre = QStringLiteral("Liste des infoBulles de ") + box.Nom;
        lignes = ListeInfos(box);
        break;
    case 'o':
        titre = QStringLiteral("Suivi sanitaire lié au mouvement de cadres dans \"") + box.Nom + u'"'
                + (Dat != 0 ? QStringLiteral(" en 20") + an2(Dat) : QString());
        lignes = MouvCadres(box);
        break;
    default:
        return false;
    }
    setWindowTitle(titre);
    // This also switches the menu back on after FiltrerClick has turned it off, since the pane is
    // about to hold the full text again.
    Filtrer1->setEnabled(mode == 'c' || mode == 'd' || mode == 'h');
    VisitMemo->clear();
    VisitMemo->resetModes();
    // CR LF is the separator FiltrerClick splits at, so the two must change together. An empty
    // list is written as one space.
    VisitMemo->SetText(lignes.isEmpty() ? QStringLiteral(" ") : lignes.join(QStringLiteral("\r\n")));
    return true;
}

void THistoForm::FiltrerClick(int index)
{
    TraceStep("2D144");
    const QList<TFiltre> &filtres = Filtres();
    // The menu state is tested here too, so that a call from elsewhere cannot filter an unsuitable
    // or already filtered text.
    if (index < 0 || index >= filtres.size() || !Filtrer1->isEnabled())
        return;
    // The lines come from the pane and not from the visits, so nothing is recomputed and m_mode
    // tells Filtrer which layout it is reading.
    const QStringList lignes = VisitMemo->GetText().split(QStringLiteral("\r\n"));
    const QStringList filtre = Filtrer(lignes, filtres[index].Cle(), m_mode);
    VisitMemo->clear();
    VisitMemo->resetModes();
    VisitMemo->SetText(filtre.join(QStringLiteral("\r\n")));
    // A second filter would start from the result of the first, so the menu stays off until
    // remplit runs again.
    Filtrer1->setEnabled(false);
}

void THistoForm::Copiertout1Click()
{
    VisitMemo->Exporter(0);
}

void THistoForm::Exporter1Click(int Tag)
{
    // The files go to the data folder by their full path: the process's folder stays.
    switch (Tag) {
    case 0:
        VisitMemo->Exporter(1);
        break;
    case 1:
        VisitMemo->Exporter(2, CheminExportHtml());
        break;
    case 2:
        // The text file is opened only if it was written; otherwise an older export could come up
        // in its place.
        if (VisitMemo->SaveTxt(CheminExportTxt()))
            Desktop().openUrl(QUrl::fromLocalFile(CheminExportTxt()));
        break;
    default:
        break;
    }
}

void THistoForm::Imprimer1Click()
{
    QPrinter printer(QPrinter::HighResolution);
    if (DemandeImpression(printer))
        VisitMemo->Imprime(printer, QApplication::applicationName() + QStringLiteral(": visites de ruche"));
}

void THistoForm::bSearchClick()
{
    // Copied before the list is rebuilt, because clearing the combo box empties its edit field as
    // well.
    const QString texte = cboxSearch->currentText();
    VisitMemo->nBoucle = 0;
    // Only the low three bits are kept, so the cast to a byte loses nothing: 0x0D becomes 0x05.
    VisitMemo->SearchAndSelect(texte, static_cast<std::uint8_t>(ccOptSearch->GetValue() & 0x07));
    QStringList liste;
    for (int i = 0; i < cboxSearch->count(); ++i)
        liste << cboxSearch->itemText(i);
    const QStringList nouvelle = AjouteRecherche(liste, texte);
    // The combo box is rebuilt only when the list really changed; selecting index 0 then puts its
    // first entry back into the edit field.
    if (nouvelle != liste) {
        cboxSearch->clear();
        cboxSearch->addItems(nouvelle);
        cboxSearch->setCurrentIndex(0);
    }
}

void THistoForm::bDebutClick()
{
    VisitMemo->Go_To(0);
}

bool THistoForm::eventFilter(QObject *o, QEvent *e)
{
    if (o == VisitMemo && e->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(e);
        const QString t = ke->text();
        // Moving and selecting keys pass; a character is never typed into the pane.
        if (t.isEmpty() || !t[0].isPrint() || (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        // Only printable characters without Ctrl or Alt get here, so Ctrl+C still copies the
        // selection while a plain c copies everything. Lower-casing makes C and P work with Shift
        // or Caps Lock.
        const QChar c = t[0].toLower();
        if (c == u'c')
            Copiertout1Click();
        else if (c == u'p')
            VisitMemo->Exporter(3, QString());
        else if (c != u'+' && c != u'-')
            InfoBox(QStringLiteral("Impossible d'écrire directement dans ce texte.\rSeules les commandes (C, P) sont acceptées."),
                    ibAvertissement);
        // The character is swallowed in every case, including '+' and '-', which are let off
        // without the warning.
        return true;
    }
    return QWidget::eventFilter(o, e);
}
