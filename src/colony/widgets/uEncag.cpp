/*
 * Shows the queen-caging cycles held as text in Reglages.encag and edits that text. Adding,
 * deleting, restoring and clearing each write the setting first and then rebuild the pane from it,
 * so the pane is only a view. Construire keeps the cycles it showed in m_montres, from which the
 * delete menu is filled. A new cycle goes through ajoute, which can go on to change the hives and
 * visits of the open apiary once the user agrees. The apiary handle is read again after each such
 * question, since the apiary may be gone by then.
 */
#include "uEncag.h"

#include "kwRichEdit.h"
#include "uApiBox.h"
#include "uDialogues.h"
#include "uDialoguesSysteme.h"
#include "uFichiersOutils.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uRuchesForm.h"
#include "uVisitHotes.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TencagForm::TencagForm(TEspaceVisite &espace, QWidget *parent) : QDialog(parent), m_espace(espace)
{
    setObjectName(QStringLiteral("encagForm"));
    setWindowTitle(QStringLiteral("Lutte contre varroas par encagement des reines"));
    auto *l = new QVBoxLayout(this);
    Re = new TkwRe(this);
    Re->setObjectName(QStringLiteral("Re"));
    Re->setReadOnly(true);
    Re->setContextMenuPolicy(Qt::CustomContextMenu);
    l->addWidget(Re, 1);
    auto *b = new QHBoxLayout;
    bNouveau = new QPushButton(QStringLiteral("  Nouveau cycle"), this);
    bNouveau->setObjectName(QStringLiteral("bNouveau"));
    bSupprimer = new QPushButton(QStringLiteral("Supprimer un cycle"), this);
    bSupprimer->setObjectName(QStringLiteral("bSupprimer"));
    puSup = new QMenu(bSupprimer);
    puSup->setObjectName(QStringLiteral("puSup"));
    bSupprimer->setMenu(puSup);
    bFermer = new QPushButton(QStringLiteral("Fermer"), this);
    bFermer->setObjectName(QStringLiteral("bFermer"));
    for (QPushButton *p : {bNouveau, bSupprimer, bFermer})
        b->addWidget(p);
    l->addLayout(b);
    resize(560, 520);

    // The default chooser; the member is a public function object and can be replaced. An answer
    // of "_" or a blank list counts as a cancel. rucher is written in both cases, so callers may
    // use it only when the result is true.
    ChoixRuches = [this](QString &ruches, QString &rucher) {
        TRucheForm &choix = RucheForm();
        ruches = choix.get(QLatin1Char('W'), m_box.get(), nullptr, QString(), QString(), true);
        rucher = choix.Choix().Rucher;
        return ruches != QLatin1String("_") && !ruches.trimmed().isEmpty();
    };

    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("puRe"));
    puAfficher = menu->addMenu(QStringLiteral("Afficher"));
    puAfficher->setObjectName(QStringLiteral("puAfficher"));
    menu->addAction(QStringLiteral("Copier tout"), this, [this] { QGuiApplication::clipboard()->setText(Re->GetText()); });
    menu->addAction(QStringLiteral("Effacer tout"), this, [this] { EffacerTout(); });
    menu->addAction(QStringLiteral("Annuler changements"), this, [this] { AnnulerChangements(); });
    QMenu *exporter = menu->addMenu(QStringLiteral("Exporter"));
    exporter->addAction(QStringLiteral("Texte riche"), this, [this] { Re->Exporter(1); });
    exporter->addAction(QStringLiteral("Page WEB"), this, [this] { Re->Exporter(2, nfEncag() + QStringLiteral(".html")); });
    menu->addAction(QStringLiteral("  Imprimer"), this, [this] { Imprimer(); });
    menu->addAction(QStringLiteral("Fermer"), this, [this] { close(); });
    // The submenu is refilled when its parent menu opens, so the folders found at that moment are
    // the ones offered.
    connect(menu, &QMenu::aboutToShow, this, [this] { remplitAfficher(); });
    connect(Re, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint &p) { menu->popup(Re->mapToGlobal(p)); });
    connect(puSup, &QMenu::aboutToShow, this, [this] { puSupPopup(); });
    connect(bNouveau, &QPushButton::clicked, this, [this] { bNouveauClick(); });
    connect(bFermer, &QPushButton::clicked, this, [this] { accept(); });
}

TencagForm::~TencagForm() = default;

void TencagForm::Go(PackedDate dat, const QString &ruchList, TOBox *box)
{
    m_box = box;
    // The changes "Annuler changements" takes back are those since the calendar opened.
    if (!isVisible())
        backup = Reglages.encag;
    m_rucher.clear();
    m_nouveau.clear();
    // Without a date, a hive list or an apiary the calendar just opens on all apiaries. Otherwise
    // the cycle is added before the window shows, with depuisBouton false, so no visit is offered.
    // On a first opening backup is already taken, so undoing removes this cycle as well.
    if (dat != 0 && !ruchList.trimmed().isEmpty() && box)
        ajoute(dat, box->Nom, ruchList, false);
    else
        Construire(QString());
    if (!isVisible())
        show();
    raise();
}

// Rebuilds pane and m_montres from the setting, then asks the colour question only if id is not
// negative and m_nouveau is filled. Callers that merely refresh rely on the default id of -1 to
// stay silent.
void TencagForm::Construire(const QString &leRucher, int id)
{
    m_rucher = leRucher;
    TOBox *box = m_box.get();
    // The leading :: is needed: without it the name would resolve to this method and not to the
    // free function that lays out the calendar.
    const TCalendrierEncag cal = ::Construire(Reglages.encag, leRucher, box ? box->Nom : QString(), Reglages.ExploitNam);
    m_montres = cal.cycles;
    Re->clear();
    // A long calendar is laid out once, not after each line.
    QTextCursor bloc(Re->document());
    bloc.beginEditBlock();
    for (const QString &l : cal.lignes)
        Re->AddLine(l);
    bloc.endEditBlock();
    bSupprimer->setEnabled(!m_montres.empty());
    if (id < 0 || m_nouveau.isEmpty())
        return;
    // Only the cycle just created is offered, and only in its own open apiary.
    for (const TCycleEncag &c : m_montres) {
        // The new cycle is recognised by its raw text. The loop ends at the first readable match,
        // whatever the outcome, so two cycles with the same text lead to one question.
        if (c.brut != m_nouveau || !c.valide)
            continue;
        if (!box || c.rucher.trimmed() != box->Nom.trimmed())
            return;
        if (InfoBox(QStringLiteral("Colorer l'encadrement des ruches\rdont la reine est encagée ?"), ibOuiNon) != mrOui)
            return;
        // The question may have stayed open while the apiary was closed; the handle then gives
        // null and nothing is coloured.
        if (!(box = m_box.get()))
            return;
        // The edition is opened before the hives change and confirmed only if at least one was
        // coloured.
        TEdition edition = m_espace.Edition(*box, TChamp::Proprietes, nullptr);
        const std::vector<TFigure *> f = ColoreCycle(*box, c, static_cast<std::uint8_t>(id));
        if (f.empty())
            return;
        // A single coloured hive is named to the edition; for several, nullptr says that no one
        // hive is meant.
        edition.Sur(f.size() == 1 ? f.front() : nullptr);
        edition.Valide();
        for (TFigure *r : f)
            m_espace.RedessineRuche(*r);
        return;
    }
}

// Stores the new cycle, rebuilds with the colour question, and for a cycle from the button also
// offers to write it into a visit. When AjouteCycle returns an error text, the message is shown
// and the setting stays as it was.
void TencagForm::ajoute(PackedDate d, const QString &rucher, const QString &ruches, bool depuisBouton)
{
    QString erreur;
    const QString nouveau = AjouteCycle(Reglages.encag, d, rucher, ruches, erreur);
    if (!erreur.isEmpty()) {
        InfoBox(erreur, ibErreur);
        return;
    }
    Reglages.encag = nouveau;
    const QStringList parts = nouveau.split(u'|');
    // Cycles are separated by '|' and the last part is taken as the new one: "A|B" leaves "B" in
    // m_nouveau. This relies on AjouteCycle appending at the end.
    m_nouveau = parts.last();
    // All apiaries are shown, so that the new cycle is among m_montres whichever apiary it belongs
    // to. A negative colour line skips the question.
    Construire(QString(), LigneEncagee(ReglagesFenetres.legendeRemplissage));
    // Fetched only now, because Construire may have waited on its own question.
    TOBox *box = m_box.get();
    if (!depuisBouton || !box || rucher.trimmed() != box->Nom.trimmed())
        return;
    if (InfoBox(QStringLiteral("Intégrer cet encagement dans\rune visite du ") + WeekdayName(d, 2) + PackedDateToText(d, 1)
                    + QStringLiteral(" ?"),
                ibOuiNon)
        != mrOui)
        return;
    for (const TCycleEncag &c : LitCycles(nouveau))
        if (c.brut == m_nouveau && c.valide) {
            if (!(box = m_box.get()))
                return;
            TEdition edition = m_espace.Edition(*box, TChamp::Visites, nullptr);
            if (!IntegreEncagement(*box, c).empty()) {
                edition.Valide();
                // The visit tree is refilled: its new date shows at once.
                m_espace.ActPanel();
                m_espace.Differe(16);
            }
            break;
        }
}

void TencagForm::bNouveauClick()
{
    QString ruches, rucher;
    // An unset chooser is treated as a cancel, as calling an empty std::function would throw.
    if (!ChoixRuches || !ChoixRuches(ruches, rucher))
        return;
    const TGetDateReponse r = GetDate(gdEncagement);
    if (!r.ok || r.date == 0)
        return;
    ajoute(r.date, rucher, ruches, true);
}

void TencagForm::puSupPopup()
{
    puSup->clear();
    for (const TCycleEncag &c : m_montres) {
        QString titre = QStringLiteral("Cycle ") + QString::number(c.rang);
        titre += c.valide ? QString(QStringLiteral(" (") + c.rucher + u')') : QStringLiteral(" illisible");
        // The action keeps the position by value. Supprime rebuilds m_montres, so a reference to
        // the cycle would not outlive the click.
        const int position = c.position;
        puSup->addAction(titre, this, [this, position] { Supprime(position); });
    }
}

void TencagForm::Supprime(int position)
{
    // Positions belong to the setting as it was when m_montres was built; the rebuild below renews
    // them before the menu can be filled again.
    Reglages.encag = SupprimeCycle(Reglages.encag, position);
    m_nouveau.clear();
    Construire(m_rucher);
}

// Restores the text saved when the window opened. backup is kept, so this can be repeated, and it
// also takes back EffacerTout.
void TencagForm::AnnulerChangements()
{
    Reglages.encag = backup;
    m_nouveau.clear();
    Construire(m_rucher);
}

void TencagForm::EffacerTout()
{
    Reglages.encag.clear();
    m_nouveau.clear();
    Construire(m_rucher);
}

QString TencagForm::nfEncag() { return DossierDonnees + QStringLiteral("Encag"); }

void TencagForm::Imprimer()
{
    QPrinter printer(QPrinter::HighResolution);
    if (ChoisirImprimante(printer))
        Re->Imprime(printer, windowTitle());
}

void TencagForm::remplitAfficher()
{
    puAfficher->clear();
    puAfficher->addAction(QStringLiteral("Tous les ruchers"), this, [this] { Construire(QString()); });
    // The folder names arrive as one string joined by '\r'. Skipping empty parts matters when
    // there is no folder: splitting an empty string would otherwise add a blank entry, which would
    // show all apiaries.
    const QStringList ruchers = ListFolders(CheminRucher(), QStringLiteral("\r")).split(u'\r', Qt::SkipEmptyParts);
    for (const QString &r : ruchers)
        puAfficher->addAction(r, this, [this, r] { Construire(r); });
}
