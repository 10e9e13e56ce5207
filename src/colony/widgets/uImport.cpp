/*
 * Takes a visit message from the clipboard, shows the reading of it and stores that reading in an
 * apiary. bCollerClick puts the text in sData, VoirVisite decodes it against the hive names of
 * m_box and leaves the result in m_apercu, and bEnregClick stores that same m_apercu, so saving is
 * enabled only after a successful reading. m_box can move to another apiary while a message is
 * read. m_pris holds one edit per apiary involved: committed on saving, undone on cancelling,
 * released on closing. Ouvre comes first, since it sets m_box and takes the first edit.
 */
#include "uImport.h"

#include "kwRichEdit.h"
#include "uApiBox.h"
#include "uCorrigeNom.h"
#include "uDatesOutils.h"
#include "uDicoVisite.h"
#include "uVisitModele.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uTraceur.h"
#include "uVisitHotes.h"

#include <QtCore/QSet>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {
QPushButton *bouton(const char *nom, const QString &texte, QWidget *parent, QHBoxLayout *h)
{
    auto *b = new QPushButton(texte, parent);
    b->setObjectName(QLatin1String(nom));
    h->addWidget(b);
    return b;
}

const QString kEtape = QStringLiteral(",        -  ");

// The code shown at most: a longer text is cut there (drawing it whole would hold the window).
constexpr qsizetype kLignesCode = 100;
constexpr qsizetype kLargeurCode = 45;

// The text between the first "{" and the next "}".
QString codeDe(const QString &t)
{
    // The closing brace is searched from the opening one on, so an earlier "}" is passed over: in
    // "a}b{cd}" the braces used are at 3 and 6, and mid(4, 2) gives "cd".
    const qsizetype debut = t.indexOf(u'{');
    return t.mid(debut + 1, t.indexOf(u'}', debut) - debut - 1);
}
} // namespace

TImportForm::TImportForm(TEspaceVisite &espace, QWidget *parent) : QDialog(parent), m_espace(espace)
{
    setObjectName(QStringLiteral("ImportForm"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *v = new QVBoxLayout(this);
    auto *split = new QSplitter(this);
    reImport = new TkwRe(split);
    reImport->setObjectName(QStringLiteral("reImport"));
    reImport->setReadOnly(true);
    ImportMemo = new TkwRe(split);
    ImportMemo->setObjectName(QStringLiteral("ImportMemo"));
    ImportMemo->setReadOnly(true);
    v->addWidget(split, 1);
    auto *h = new QHBoxLayout;
    bColler = bouton("bColler", QStringLiteral("Coller et traiter"), this, h);
    bColler->setToolTip(QStringLiteral("Coller le message récupéré dans votre boite Mail"));
    bEnreg = bouton("bEnreg", QStringLiteral("Enregistrer cette visite"), this, h);
    bAutre = bouton("bAutre", QStringLiteral("Autre visite"), this, h);
    bAnnul = bouton("bAnnul", QStringLiteral("Annuler et fermer"), this, h);
    bClose = bouton("bClose", QStringLiteral("Fermer"), this, h);
    v->addLayout(h);
    resize(900, 560);

    // Both sources can be replaced. An empty PressePapier counts as an empty clipboard, and an
    // empty CorrigeNom as a correction that was cancelled.
    PressePapier = [] { return QGuiApplication::clipboard()->text(); };
    CorrigeNom = [](const QString &nom, const QString &liste) { return CorrigeNomForm().Go(nom, liste); };
    connect(bColler, &QPushButton::clicked, this, [this] { bCollerClick(); });
    connect(bEnreg, &QPushButton::clicked, this, [this] { bEnregClick(); });
    connect(bAutre, &QPushButton::clicked, this, [this] { accept(); });
    connect(bClose, &QPushButton::clicked, this, [this] { accept(); });
    connect(bAnnul, &QPushButton::clicked, this, [this] { bAnnulClick(); });
}

TImportForm::~TImportForm() = default;

void TImportForm::Ouvre(TOBox &box)
{
    TraceStep("0A000");
    m_box = &box;
    m_coordonnees = false;
    // Everything left by an earlier opening is reset before the new edit is taken, so neither an
    // old preview nor an old list of ignored names can reach this apiary.
    m_ignorees.clear();
    m_apercu = TMessageImport();
    sData.clear();
    setWindowTitle(QStringLiteral("Importer une visite par qr-code ou eMail: ") + Reglages.mail);
    reImport->setBGtext(-1);
    ImportMemo->setBGtext(-1);
    bEnreg->setEnabled(false);
    bAutre->setEnabled(false);
    m_pris.clear();
    instantane(box);
    // Modality has to be set before show(): changing it on a visible window has no effect.
    setModal(true);
    show();
    reImport->clear();
    reImport->SetText(QStringLiteral("\r\n\r\n\r\n;Procédure:\r\n\r\n") + kEtape + QStringLiteral("ouvrir le mèle de la visite\r\n\r\n")
                      + kEtape + QStringLiteral("Copier son contenu dans le presse-papier\r\n\r\n") + kEtape
                      + QStringLiteral("Cliquer le bouton \"Coller et traiter\""));
}

void TImportForm::Go(TOBox &box)
{
    Ouvre(box);
    exec();
}

// The edit kept in m_pris stays uncommitted until bEnregClick validates it; removing it from the
// vector uncommitted gives its undo step back.
void TImportForm::instantane(TOBox &box)
{
    m_pris.push_back(m_espace.Edition(box, TChamp::Visites, nullptr));
}

void TImportForm::affCode(const QString &a)
{
    reImport->clear();
    reImport->AddLine(QStringLiteral(":Code traité:"));
    // The text is drawn in pieces of 45 characters, 100 at most: 100 characters give lines of 45,
    // 45 and 10, while 5000 give 100 full lines and a last one announcing 500 more.
    const qsizetype montre = std::min(a.size(), kLignesCode * kLargeurCode);
    for (qsizetype i = 0; i < montre; i += kLargeurCode)
        reImport->LigneCoul(u'v', a.mid(i, kLargeurCode));
    if (montre < a.size())
        reImport->LigneCoul(u'v', QStringLiteral("… (") + QString::number(a.size() - montre) + QStringLiteral(" caractères de plus)"));
}

// Only writes the message below what reImport already shows; stopping the work is left to the
// caller.
void TImportForm::ER(const QString &a)
{
    reImport->AddLine(QString());
    reImport->AddLine(QStringLiteral(".Erreur : ") + a);
    reImport->AddLine(QString());
    reImport->AddLine(QStringLiteral("Impossible de continuer"));
}

void TImportForm::bCollerClick()
{
    TraceStep("0A104");
    ImportMemo->clear();
    // Disabled before the clipboard is read, so a text that is refused does not leave the previous
    // preview ready to be stored.
    bEnreg->setEnabled(false);
    const QString t = PressePapier ? PressePapier() : QString();
    if (!t.contains(u'{') || !t.contains(u'}')) {
        InfoBox(QStringLiteral("Aucun texte pertinent n'a été trouvé dans le presse-papier\r\rImpossible de continuer"), ibErreur);
        return;
    }
    sData = t;
    // The ignored names and the answer about the position belong to the previous message. m_box is
    // not reset: an apiary opened for an earlier message stays the receiving one until a message
    // leads elsewhere.
    m_ignorees.clear();
    m_coordonnees = false;
    affCode(codeDe(sData));
    bEnreg->setEnabled(VoirVisite());
}

// Decides which apiary receives the message; false stops VoirVisite. A message without an apiary
// field is accepted at once, an empty name is confirmed by the user, and a different name switches
// m_box if that apiary can be opened, otherwise the user may keep the current one.
bool TImportForm::rucherAccepte(const TMessageImport &m, bool &autre)
{
    autre = false;
    if (!m.RucherDonne)
        return true;
    if (m.Rucher.isEmpty()) {
        if (InfoBox(QStringLiteral("Le nom du rucher n'a pas été transmis\rdans le courrier entrant..\r\rEst-ce bien \"") + m_box->Nom
                        + QStringLiteral("\" ?"),
                    ibOuiNon)
            != mrOui) {
            ER(QStringLiteral("Rucher inconnu, charger le rucher de destination"));
            return false;
        }
    } else if (m.Rucher != m_box->Nom) {
        // The apiary the message names receives it, whichever message of the window it is:
        // open (or found open) in its tab.
        if (TOBox *b = m_espace.OuvreRucher(m.Rucher)) {
            // An apiary already in m_pris gets no second edit, so returning to it with a later
            // message still leaves a single one to commit or undo.
            if (std::none_of(m_pris.begin(), m_pris.end(), [b](const TEdition &e) { return &e.Box() == b; }))
                instantane(*b);
            m_box = b;
            autre = true;
        } else if (InfoBox(QStringLiteral("Les noms de ruchers sont différents:\r\"") + m.Rucher + QStringLiteral("\" et \"") + m_box->Nom
                        + QStringLiteral("\"\r\rContinuer quand-même ?"),
                    ibOuiNon)
            != mrOui)
            return false;
    }
    // Asked after any switch, so the question names the apiary that will really receive the
    // position. Only the answer is kept here; bEnregClick writes the values.
    if (m.Coordonnees)
        m_coordonnees = InfoBox(QStringLiteral("Nouvelles coordonnées de rucher reçues:\rLatitude: ") + QString::number(m.Lat)
                                    + QStringLiteral(" Longitude: ") + QString::number(m.Long) + QStringLiteral("\r\r")
                                    + QStringLiteral("Les actualiser pour le rucher \"") + m_box->Nom + QStringLiteral("\" ?"),
                                ibOuiNon)
                        == mrOui;
    return true;
}

// Returns true only once m_apercu holds the reading shown in ImportMemo. After a false, the button
// for saving stays disabled.
bool TImportForm::VoirVisite()
{
    TraceStep("0A105");
    ImportMemo->clear();
    QStringList noms = NomsRuches(*m_box);
    // This first reading uses the hives of the current apiary; the apiary it names decides whether
    // a second one is needed.
    TMessageImport m = DecodeMessage(sData, noms, m_ignorees);
    if (!m.Ok) {
        ER(m.Erreur);
        return false;
    }
    bool autre = false;
    if (!rucherAccepte(m, autre))
        return false;
    if (autre) {
        // Its hives are the names the message is read against.
        noms = NomsRuches(*m_box);
        m = DecodeMessage(sData, noms, m_ignorees);
        if (!m.Ok) {
            ER(m.Erreur);
            return false;
        }
    }
    // Each name the apiary lacks is corrected (the message is then read again), left out, or the
    // whole decoding is given up.
    QSet<QString> ignorees(m_ignorees.begin(), m_ignorees.end());
    QStringList restantes = RuchesRestantes(m, noms);
    for (std::size_t k = 0; k < m.Inconnues.size(); ++k) {
        const TNomInconnu n = m.Inconnues[k];
        if (ignorees.contains(n.Nom))
            continue;
        const std::uint8_t r =
            InfoBox(QStringLiteral("La ruche ") + n.Nom + QStringLiteral(" est introuvable dans ce rucher..\r\r") + QStringLiteral("Répondre\r")
                        + QStringLiteral("  - OUI pour corriger ce nom de ruche\r") + QStringLiteral("  - NON pour ignorer sa visite"),
                    ibOuiNonAnnuler);
        // Any answer other than yes or no gives up the whole message, not just this hive.
        if (r != mrOui && r != mrNon) {
            ER(QStringLiteral("Décodage abandonné"));
            return false;
        }
        const QString nouveau = r == mrOui && CorrigeNom ? CorrigeNom(n.Nom, restantes.join(u' ')) : QString();
        // This is the free function, not the member of the same name: it works on sData itself.
        // Whenever it returns false, the name is treated like one the user chose to ignore.
        if (!::CorrigeNom(sData, n, nouveau, restantes)) {
            m_ignorees << n.Nom;
            // The list goes to DecodeMessage and the set serves the test at the top of the loop,
            // so both need the name.
            ignorees.insert(n.Nom);
            continue;
        }
        affCode(codeDe(sData));
        // The text has changed, so the unknown names of the former reading no longer describe it.
        m = DecodeMessage(sData, noms, m_ignorees);
        if (!m.Ok) {
            ER(m.Erreur);
            return false;
        }
        restantes = RuchesRestantes(m, noms);
        // The loop's ++k wraps this value to 0, so the new list of unknown names is checked from
        // its start; names already ignored are skipped and not asked again.
        k = std::size_t(-1);
    }
    for (const QString &d : m.Doubles)
        InfoBox(QStringLiteral("La visite de ") + d + QStringLiteral(" est trouvée 2 fois..\r\r") + QStringLiteral("La 2ème occurrence écrasera la 1ère."),
                ibAvertissement);
    reImport->AddLine(QString());
    reImport->AddLine(QStringLiteral("\t\tVisite de \"") + m_box->Nom + QStringLiteral("\" le ") + PackedDateToText(m.Date));
    ImportMemo->SetText(ApercuMessage(m, *m_box).join(QStringLiteral("\r\n")));
    m_apercu = m;
    return true;
}

void TImportForm::bEnregClick()
{
    TraceStep("0A106");
    // Disabled at once so that the same preview cannot be stored twice; after an error a new paste
    // is needed.
    bEnreg->setEnabled(false);
    reImport->clear();
    if (m_box && m_apercu.Groupes.empty()) {
        ER(QStringLiteral("Le message ne nomme aucune ruche de ce rucher: rien n'est enregistré"));
        return;
    }
    QStringList gardees;
    if (!m_box || !StockeMessage(*m_box, m_apercu, &gardees)) {
        ER(QStringLiteral("Les ruches de l'aperçu ne sont plus toutes dans le rucher: rien n'est enregistré"));
        return;
    }
    if (m_coordonnees) {
        m_box->Lat = float(m_apercu.Lat);
        m_box->Long = float(m_apercu.Long);
    }
    // gardees holds ready-made lines, so a hive counts as saved when the line LigneVisiteGardee
    // builds for its name and date is not among them.
    for (const TGroupeImport &g : m_apercu.Groupes)
        for (const QString &n : g.Ruches)
            if (!gardees.contains(LigneVisiteGardee(n, g.Visite.VisData.dw[dwDate])))
                reImport->LigneCoul(u'v', QStringLiteral("Visite de ") + n + QStringLiteral(" enregistrée"));
    for (const QString &l : gardees)
        reImport->LigneCoul(u'r', l);
    // Only the edit of the receiving apiary is committed. One taken for an apiary the window has
    // since left stays uncommitted and is released on closing.
    for (TEdition &e : m_pris)
        if (&e.Box() == m_box)
            e.Valide();
    m_espace.ActPanel();
    bAutre->setEnabled(true);
}

void TImportForm::bAnnulClick()
{
    TraceStep("0A029");
    // Every apiary the window took a snapshot of goes back to it.
    while (!m_pris.empty()) {
        // Committed, it is undone; not, it gives its step back.
        if (m_pris.back().Validee())
            m_pris.back().Box().Undo();
        // The edit is removed only after the undo, which needs it to reach its apiary. Going from
        // the back takes the latest edit first.
        m_pris.pop_back();
    }
    if (m_box)
        m_espace.ActPanel();
    reject();
}

// accept() and reject() both end here, Escape included, so this cleanup does not depend on the
// button used. m_box is cleared after its last use and before the base class closes the dialog.
void TImportForm::done(int r)
{
    TraceStep("0A00C");
    // Nothing outlives the window: an edit not committed gives its step back.
    m_pris.clear();
    if (m_box) {
        m_box->OldFCour = nullptr;
        m_espace.Differe(4);
    }
    m_box = nullptr;
    QDialog::done(r);
}
