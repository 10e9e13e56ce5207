/*
 * Edits the properties of one hive in a dialog and stores them through the visit workspace.
 * Opening fills the boxes from the hive, and Saisie reads them back into a TSaisiePropri; m_montre
 * keeps the last reading taken as stored, and a difference between the two is what counts as
 * unsaved. The hive and apiary are held by handles that may empty under the form, so handlers test
 * them first. Model pictures arrive asynchronously, and the counter m_demande tells a current
 * answer from a late one. Some actions, such as choosing a model, write at once, while the other
 * boxes wait for validation.
 */
#include "uPropri.h"

#include "kwRichEdit.h"
#include "uMemo.h"
#include "uApiBox.h"
#include "uDialogues.h"
#include "uInternetOutils.h"
#include "uModelesRuches.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uTraceur.h"
#include "uVisitHotes.h"

#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QPixmap>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// A box of numbers: its items, the number of its first item, and whether that first item is
// the empty one.
struct TNombres {
    QComboBox *cb;
    // A pointer to member, so that one row of the table serves both to fill its box from a
    // TSaisiePropri and to read the box back into one.
    std::optional<std::uint8_t> TSaisiePropri::*champ;
    // For a box headed by the empty item this is 0, the empty item standing where 0 would be: "1"
    // is then at index 1.
    int premier;
    bool videEnTete;
};

// Both bounds are included. From 1 to 8 with the empty head gives 9 items, and the number equals
// its index; from 3 to 12 without it gives 10 items, and the number is its index plus 3. The rows
// of nombres() must agree with the bounds given here.
QComboBox *boiteNombres(QWidget *parent, const char *nom, int de, int a, bool videEnTete)
{
    auto *cb = new QComboBox(parent);
    cb->setObjectName(QLatin1String(nom));
    if (videEnTete)
        cb->addItem(QString());
    for (int i = de; i <= a; ++i)
        cb->addItem(QString::number(i));
    return cb;
}

QPushButton *bouton(QWidget *parent, const char *nom, const QString &texte, const QString &aide = QString())
{
    auto *b = new QPushButton(texte, parent);
    b->setObjectName(QLatin1String(nom));
    if (!aide.isEmpty())
        b->setToolTip(aide);
    return b;
}

QString nomNombre(const QComboBox *cb)
{
    if (cb->objectName() == QLatin1String("cboxCorps"))
        return QStringLiteral("corps");
    if (cb->objectName() == QLatin1String("cboxHausses"))
        return QStringLiteral("hausses");
    // Reached for cboxGrilles: CHGboxClick, the caller, is connected to the bodies, supers and
    // grids boxes only.
    return QStringLiteral("grilles à reine");
}

} // namespace

TPropriForm::TPropriForm(TEspaceVisite &espace, TFormesVisite &formes, QWidget *parent)
    : QDialog(parent), m_espace(espace), m_formes(formes)
{
    setObjectName(QStringLiteral("PropriForm"));
    cboxSorte = new QComboBox(this);
    cboxSorte->setObjectName(QStringLiteral("cboxSorte"));
    cboxSorte->setMaxVisibleItems(20);
    cboxCorps = boiteNombres(this, "cboxCorps", 1, 8, true);
    cboxCadres = boiteNombres(this, "cboxCadres", 1, 12, true);
    cboxHausses = boiteNombres(this, "cboxHausses", 0, 8, false);
    cboxCadresHausse = boiteNombres(this, "cboxCadresHausse", 3, 12, false);
    cboxNuclei = boiteNombres(this, "cboxNuclei", 0, 2, false);
    cboxGrilles = boiteNombres(this, "cboxGrilles", 0, 7, false);
    cboxNourrisseur = new QComboBox(this);
    cboxNourrisseur->setObjectName(QStringLiteral("cboxNourrisseur"));
    cboxNourrisseur->addItems(LibellesNourrisseur());
    clbParticularites = new QListWidget(this);
    clbParticularites->setObjectName(QStringLiteral("clbParticularites"));
    for (const QString &p : LibellesParticularites()) {
        // Given the list as parent, the item adds itself to it and belongs to it. Its row is also
        // its bit number in particularites, so the order of the labels decides what is stored.
        auto *it = new QListWidgetItem(p, clbParticularites);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    TypeLab = new QLabel(QStringLiteral("Type de ruche"), this);
    TypeLab->setObjectName(QStringLiteral("TypeLab"));
    Re = new TkwRe(this);
    Re->setObjectName(QStringLiteral("Re"));
    Re->setReadOnly(true);
    imgModele = new QLabel(this);
    imgModele->setObjectName(QStringLiteral("imgModele"));
    imgModele->hide();

    const QString ext = QStringLiteral("< = >");
    bExtType = bouton(this, "bExtType", ext, QStringLiteral("Toutes les ruches du rucher sont de ce type"));
    bExtCadres = bouton(this, "bExtCadres", ext, QStringLiteral("Etendre à d'autres ruches"));
    bExtCadresHausse = bouton(this, "bExtCadresHausse", ext, QStringLiteral("Etendre à d'autres ruches"));
    bExtNourrisseur = bouton(this, "bExtNourrisseur", ext, QStringLiteral("Etendre à d'autres ruches"));
    bEtendre = bouton(this, "bEtendre", ext, QStringLiteral("Etendre les particularités à d'autres ruches"));
    bPlus = bouton(this, "bPlus", QStringLiteral("+"), QStringLiteral("Ajouter d'autres modèles de ruche(tte)"));
    bTailles = bouton(this, "bTailles", QStringLiteral("?"), QStringLiteral("Tailles comparées"));
    bValider = bouton(this, "bValider", QStringLiteral("Valider"));
    bQuitter = bouton(this, "bQuitter", QStringLiteral("Quitter"));
    // "Hausses" shows the hive's supers history in the memo window; the detailed description
    // has no view of its own, so it stays disabled.
    bHausses = bouton(this, "bHausses", QStringLiteral("Hausses"));
    bDescriptif = bouton(this, "bDescriptif", QStringLiteral("Descriptif détaillé"));
    bDescriptif->setEnabled(false);
    connect(bHausses, &QPushButton::clicked, this, &TPropriForm::bHaussesClick);
    bTypesCadres = new QToolButton(this);
    bTypesCadres->setObjectName(QStringLiteral("bTypesCadres"));
    bTypesCadres->setText(QStringLiteral("Types de cadres"));
    bTypesCadres->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(bTypesCadres);
    const QStringList zones = {QStringLiteral("Corps 1"), QStringLiteral("Corps 2"), QStringLiteral("Hausse 1"),
                               QStringLiteral("Hausse 2"), QStringLiteral("Hausse 3")};
    for (int z = 0; z < zones.size(); ++z) {
        QAction *a = menu->addAction(zones[z]);
        a->setObjectName(QStringLiteral("zone%1").arg(z));
        // The callback is looked up at the click, not captured, because SetTypesCadres may set or
        // replace it after the menu is built; z is captured by value since the loop variable
        // changes.
        connect(a, &QAction::triggered, this, [this, z] {
            if (TypesCadres)
                TypesCadres(z);
        });
    }
    bTypesCadres->setMenu(menu);
    bTypesCadres->setEnabled(false);

    disposeControles();

    // activated is emitted for a choice by the user and not for setCurrentIndex, so filling the
    // boxes in remplit neither stores a model nor asks a question.
    connect(cboxSorte, &QComboBox::activated, this, &TPropriForm::cboxSorteChange);
    for (QComboBox *cb : {cboxCorps, cboxHausses, cboxGrilles})
        connect(cb, &QComboBox::activated, this, [this, cb] { CHGboxClick(cb); });
    connect(bValider, &QPushButton::clicked, this, &TPropriForm::bValiderClick);
    connect(bQuitter, &QPushButton::clicked, this, &TPropriForm::reject);
    connect(bExtType, &QPushButton::clicked, this, &TPropriForm::bExtTypeClick);
    connect(bExtCadres, &QPushButton::clicked, this, [this] { bExtClick(TExtension::CadresCorps); });
    connect(bExtCadresHausse, &QPushButton::clicked, this, [this] { bExtClick(TExtension::CadresHausse); });
    connect(bExtNourrisseur, &QPushButton::clicked, this, [this] { bExtClick(TExtension::Nourrisseur); });
    connect(bEtendre, &QPushButton::clicked, this, &TPropriForm::bEtendreClick);
    connect(bPlus, &QPushButton::clicked, this, &TPropriForm::bPlusClick);
    connect(bTailles, &QPushButton::clicked, this, &TPropriForm::bTaillesClick);
    // finished follows accept and reject alike, so the handles are dropped however the dialog is
    // closed.
    connect(this, &QDialog::finished, this, &TPropriForm::Ferme);
    connect(&AvisEspace(), &TAvisEspace::Change, this, &TPropriForm::changeEspace);
}

// The controls laid out: the properties on the left, the description on the right, the buttons below.
void TPropriForm::disposeControles()
{
    auto *grille = new QGridLayout;
    int l = 0;
    // Adds one labelled row and moves l to the next. l is captured by reference, so the rows
    // written by hand before and after these calls must advance the same counter.
    const auto ligne = [&](const QString &texte, QWidget *w, QWidget *ext = nullptr) {
        auto *lab = new QLabel(texte, this);
        grille->addWidget(lab, l, 0);
        grille->addWidget(w, l, 1);
        if (ext)
            grille->addWidget(ext, l, 2);
        ++l;
        return lab;
    };
    grille->addWidget(TypeLab, l, 0);
    auto *sorte = new QHBoxLayout;
    sorte->addWidget(cboxSorte, 1);
    sorte->addWidget(bPlus);
    sorte->addWidget(bTailles);
    grille->addLayout(sorte, l, 1);
    grille->addWidget(bExtType, l, 2);
    ++l;
    ligne(QStringLiteral("corps / éléments"), cboxCorps);
    ligne(QStringLiteral("cadres / barrettes"), cboxCadres, bExtCadres);
    ligne(QStringLiteral("Hausses"), cboxHausses);
    ligne(QStringLiteral("cadres par hausse"), cboxCadresHausse, bExtCadresHausse);
    ligne(QStringLiteral("Ruchette(s) d'élevage\nplacée(s) sur hausse(s)"), cboxNuclei);
    ligne(QStringLiteral("Grille(s) à reine"), cboxGrilles);
    ligne(QStringLiteral("Nourrisseur"), cboxNourrisseur, bExtNourrisseur);
    auto *part = new QHBoxLayout;
    part->addWidget(clbParticularites, 1);
    part->addWidget(bEtendre, 0, Qt::AlignTop);
    // Spans the three columns, as the list has neither a label of its own nor a separate extension
    // column.
    grille->addLayout(part, l, 0, 1, 3);
    ++l;

    auto *droite = new QVBoxLayout;
    droite->addWidget(Re, 1);
    droite->addWidget(imgModele, 1);
    auto *haut = new QHBoxLayout;
    haut->addLayout(grille);
    haut->addLayout(droite, 1);
    auto *bas = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{bHausses, bDescriptif, bTypesCadres})
        bas->addWidget(w);
    bas->addStretch();
    bas->addWidget(bValider);
    bas->addWidget(bQuitter);
    auto *tout = new QVBoxLayout(this);
    tout->addLayout(haut, 1);
    tout->addLayout(bas);
    resize(900, 480);
}

TPropriForm::~TPropriForm() = default;

void TPropriForm::SetTypesCadres(std::function<void(int zone)> f)
{
    TypesCadres = std::move(f);
    // An empty function disables the button again, so an enabled button has a callback behind it.
    bTypesCadres->setEnabled(bool(TypesCadres));
}

bool TPropriForm::Go(TOBox &box, TFigure &F)
{
    TraceStep("21110");
    // The question is needed only when another hive would replace the one on show; a cancelled
    // question, or a validation that fails, leaves the form on its present hive.
    if (isVisible() && m_f.get() != &F && !QuestionQuitter())
        return false;
    Ouvre(box, F);
    return true;
}

void TPropriForm::Ouvre(TOBox &box, TFigure &F)
{
    m_box = &box;
    m_f = &F;
    // Needs m_f set just before. It must also come before the validation below, which stores what
    // the boxes contain: without it the previous hive's values would be written to this one.
    remplit();
    // Opened, the form validates what it shows (frame counts unchecked): the apiary is marked
    // modified with an undo snapshot, and each count is stored alone.
    ValidePropri(m_espace, box, F, Saisie(), false);
    m_montre = Saisie();
    montreTexte();
    if (!isVisible())
        show();
    raise();
}

void TPropriForm::Ferme()
{
    ++m_demande; // a late picture finds nothing to show
    // With the handles empty, NonSauve answers False and the handlers that need a hive return at
    // once.
    m_box = TRefRucher();
    m_f = TRefRuche();
}

bool TPropriForm::NonSauve() const
{
    return m_f.get() && modifiee();
}

bool TPropriForm::modifiee() const
{
    // Against what the form showed: a bodies nibble of 0 shown as 1 is no change of the user's.
    return Saisie() != m_montre;
}

// True means the caller may go on: nothing to save, saved, or dropped by the user's "Non". False
// keeps the form open, after a cancel or when the validation reports missing frame counts.
bool TPropriForm::QuestionQuitter()
{
    if (!isVisible() || !NonSauve())
        return true;
    switch (InfoBox(QStringLiteral("Enregistrer les modifications ?"), ibOuiNonAnnuler)) {
    case mrOui: {
        // The handles are read after the answer, since the hive may have gone while the question
        // was on screen.
        TOBox *box = m_box.get();
        TFigure *f = m_f.get();
        if (!box || !f || ValidePropri(m_espace, *box, *f, Saisie()) == TValidPropri::CadresManquants)
            return false;
        m_montre = Saisie();
        return true;
    }
    case mrNon:
        return true;
    default:
        return false;
    }
}

void TPropriForm::reject()
{
    // Esc, "Quitter" and the frame's button: boxes changed are not dropped unasked.
    if (QuestionQuitter())
        QDialog::reject();
}

void TPropriForm::changeEspace(const TChangeEspace &c)
{
    // Changes to other hives are ignored, and so is everything while the form is hidden, as
    // opening it reads the hive afresh.
    if (!isVisible() || !c.Concerne(m_f))
        return;
    TOBox *box = m_box.get();
    // A closing apiary is treated as a lost hive even if the handle can still reach it, so the
    // form closes in both cases.
    TFigure *f = c.Genre == TGenreChange::Fermee ? nullptr : m_f.get();
    if (f && box) {
        // Renamed or rebuilt by an undo: the boxes typed stay, the caption and text follow.
        setWindowTitle(TitrePropri(*f));
        // While a picture replaces the text there is nothing to refresh; montreTexte reads the
        // hive again when it brings the text back.
        if (!Re->isHidden())
            Re->SetText(TextePropri(*f));
        return;
    }
    // The names and the unsaved state must be taken before the dialog closes: closing emits
    // finished, and Ferme then empties both handles, after which the message would have no names
    // to give.
    const QString nom = m_f.Nom();
    const QString rucher = box ? box->Nom : QString();
    // A closed apiary was asked about as a whole; a hive removed under the form is told.
    const bool signale = modifiee() && c.Genre != TGenreChange::Fermee;
    // The base class is called directly to bypass this form's own reject, whose question would
    // offer to save into a hive that is gone.
    QDialog::reject();
    if (signale)
        InfoBox(QStringLiteral("La ruche ") + nom + QStringLiteral(" n'est plus dans le rucher \"") + rucher
                    + QStringLiteral("\".\rSes propriétés modifiées ne sont pas enregistrées."),
                ibAvertissement);
}

void TPropriForm::bHaussesClick()
{
    TOBox *box = m_box.get();
    TFigure *f = m_f.get();
    if (!box || !f)
        return;
    if (!Reglages.GestHaus) {
        InfoBox(QStringLiteral("Les hausses ne sont pas gérées actuellement..\r\r(Menu \"Edition/Préférences\", onglet \"Données\")"),
                ibAvertissement);
        return;
    }
    // Without any supers history the memo window would have nothing to list, so the user is told
    // instead.
    if (f->Hausses.isEmpty()) {
        InfoBox(QStringLiteral("Aucune information n'a été saisie lors des visites.."));
        return;
    }
    MemoForm().Go(mmHausses, QString(), QString(), box, f);
}

namespace {

// The one table shared by filling, reading and CHGboxClick, so a value passes through the same
// offset both ways. With a first number of 3, 10 frames a super select index 7, and index 7 reads
// back as 10. For the feeder and model boxes the index itself is the value.
std::vector<TNombres> nombres(const TPropriForm &f)
{
    return {
        {f.cboxCorps, &TSaisiePropri::corps, 0, true},
        {f.cboxCadres, &TSaisiePropri::cadresCorps, 0, true},
        {f.cboxHausses, &TSaisiePropri::hausses, 0, false},
        {f.cboxCadresHausse, &TSaisiePropri::cadresHausse, 3, false},
        {f.cboxNuclei, &TSaisiePropri::nucleiHausse, 0, false},
        {f.cboxGrilles, &TSaisiePropri::grilles, 0, false},
        {f.cboxNourrisseur, &TSaisiePropri::nourrisseur, 0, false},
        {f.cboxSorte, &TSaisiePropri::modele, 0, false},
    };
}

} // namespace

void TPropriForm::FillCBox(QComboBox *cbox, std::optional<std::uint8_t> v, int delta)
{
    // Every box is set for every hive: a value outside the list empties it.
    cbox->setCurrentIndex(v ? int(*v) - delta : -1);
}

std::optional<std::uint8_t> TPropriForm::ReadCbox(const QComboBox *cbox, int delta, bool videEnTete)
{
    const int i = cbox->currentIndex();
    // No selection and the empty head item both mean "no value", which is kept distinct from a
    // stored 0. In a box without an empty head, index 0 is a real number, such as 0 supers.
    if (i < 0 || (videEnTete && i == 0))
        return std::nullopt;
    return std::uint8_t(i + delta);
}

void TPropriForm::remplitModeles()
{
    // Clearing the list loses the selection, so the position is saved and put back. This lets
    // bPlusClick refresh the list without disturbing the chosen model; remplit sets the hive's own
    // model afterwards.
    const int i = cboxSorte->currentIndex();
    cboxSorte->clear();
    cboxSorte->addItems(m_f ? ModelesDuType(m_f->cTyp) : QStringList());
    cboxSorte->setCurrentIndex(i);
}

void TPropriForm::remplit()
{
    if (!m_f)
        return;
    // The model list depends on the hive's type, so it must be rebuilt before the loop below
    // selects the model by index.
    remplitModeles();
    TypeLab->setText(LibelleTypeRuche(m_f->cTyp));
    setWindowTitle(TitrePropri(*m_f));
    const TSaisiePropri s = LitPropri(*m_f);
    for (const TNombres &n : nombres(*this))
        FillCBox(n.cb, s.*n.champ, n.premier);
    // Bit b ticks row b: a value of 5 (binary 101) ticks rows 0 and 2 and clears the others,
    // including ticks left by the previous hive.
    for (int b = 0; b < clbParticularites->count(); ++b)
        clbParticularites->item(b)->setCheckState((s.particularites >> b) & 1 ? Qt::Checked : Qt::Unchecked);
    const bool ruche = m_f->cTyp == 'R' || m_f->cTyp == 'D' || m_f->cTyp == 'G';
    bExtType->setEnabled(ruche && s.modele.value_or(0) > 0);
    // Taken from the boxes and not from s, because a value a box cannot show reads back
    // differently and would otherwise count as a change by the user.
    m_montre = Saisie();
}

TSaisiePropri TPropriForm::Saisie() const
{
    TSaisiePropri s;
    for (const TNombres &n : nombres(*this))
        s.*n.champ = ReadCbox(n.cb, n.premier, n.videEnTete);
    for (int b = 0; b < clbParticularites->count(); ++b)
        if (clbParticularites->item(b)->checkState() == Qt::Checked)
            s.particularites |= std::uint8_t(1 << b);
    return s;
}

void TPropriForm::montreTexte()
{
    // Raising the counter makes any picture still on its way out of date, so it cannot cover the
    // text shown here.
    ++m_demande;
    imgModele->hide();
    Re->show();
    if (m_f)
        Re->SetText(TextePropri(*m_f));
}

void TPropriForm::bValiderClick()
{
    TraceStep("21105");
    if (!m_f || !m_box)
        return;
    // With frame counts missing the form stays as it is: m_montre is not renewed, so the entries
    // still count as unsaved.
    if (ValidePropri(m_espace, *m_box, *m_f, Saisie()) == TValidPropri::CadresManquants)
        return;
    m_montre = Saisie();
    setWindowTitle(TitrePropri(*m_f));
    montreTexte();
}

void TPropriForm::cboxSorteChange(int index)
{
    TraceStep("21106");
    if (!m_f || !m_box || index < 0)
        return;
    ChoisitModele(m_espace, *m_box, *m_f, std::uint8_t(index));
    // Only the model was stored, so only that field of the reference is renewed; other boxes
    // changed but not yet validated still count as unsaved.
    m_montre.modele = std::uint8_t(index);
    setWindowTitle(TitrePropri(*m_f));
    const bool ruche = m_f->cTyp == 'R' || m_f->cTyp == 'D' || m_f->cTyp == 'G';
    bExtType->setEnabled(ruche && index > 0);
    montreModele(std::uint8_t(index));
}

void TPropriForm::montreModele(std::uint8_t index)
{
    // Index 0 has no model to describe, so both the text and the picture are hidden, and the
    // counter is raised to drop a picture already requested.
    if (index == 0) {
        ++m_demande;
        imgModele->hide();
        Re->hide();
        return;
    }
    // The text is shown first and stays if there is no picture or the download fails. This call
    // also raises m_demande, so the number must be copied after it: copied before, it would never
    // match on arrival.
    montreTexte();
    const QString image = ImageModele(m_f->cTyp, index);
    if (image.isEmpty())
        return;
    if (!m_http)
        m_http = std::make_unique<THttpClient>();
    const int demande = m_demande;
    const int largeur = LargeurImageModele(image);
    // The answer may come after the form is destroyed; the guarded pointer is then null and the
    // answer is dropped.
    QPointer<TPropriForm> moi(this);
    m_http->getAsync(AdresseImageModele(image), THttpClient::Image,
                     [moi, demande, largeur](const THttpClient::Result &r) {
                         if (moi)
                             moi->imageRecue(demande, r, largeur);
                     });
}

void TPropriForm::imageRecue(int demande, const THttpClient::Result &r, int largeur)
{
    // Counts each answer received, including those rejected just below.
    ++m_reponses;
    // Only the answer to the last request, while the form still shows its hive.
    if (!r.ok || demande != m_demande || !m_f)
        return;
    QImage img;
    // Data that is not a readable picture leaves the text in place.
    if (!img.loadFromData(r.body))
        return;
    imgModele->setPixmap(QPixmap::fromImage(img.scaledToWidth(largeur, Qt::SmoothTransformation)));
    Re->hide();
    imgModele->show();
}

void TPropriForm::CHGboxClick(QComboBox *cb)
{
    if (!m_f)
        return;
    const TSaisiePropri stocke = LitPropri(*m_f);
    const TNombres *n = nullptr;
    // Kept in a local variable because n points into it until the end of the method.
    const std::vector<TNombres> ns = nombres(*this);
    for (const TNombres &x : ns)
        if (x.cb == cb)
            n = &x;
    // The comparison is with the hive's stored value, not with the box's previous one: going back
    // to the stored number asks nothing.
    if (!n || ReadCbox(n->cb, n->premier, n->videEnTete) == stocke.*n->champ)
        return;
    if (InfoBox(QStringLiteral("Ce changement du nombre de ") + nomNombre(cb)
                    + QStringLiteral("\rne sera pas inscrit dans les visites.\r\rContinuer ?"),
                ibOuiNon)
        != mrOui)
        FillCBox(n->cb, stocke.*n->champ, n->premier);
}

void TPropriForm::bExtClick(TExtension quoi)
{
    TraceStep("21107");
    if (!m_f || !m_box)
        return;
    // The value comes from the box as it stands, validated or not, and is read before the hive
    // chooser opens. An empty box has nothing to extend.
    const TSaisiePropri s = Saisie();
    const std::optional<std::uint8_t> v = quoi == TExtension::Nourrisseur    ? s.nourrisseur
                                          : quoi == TExtension::CadresHausse ? s.cadresHausse
                                                                             : s.cadresCorps;
    if (!v)
        return;
    EtendValeur(m_espace, *m_box, quoi, *v, m_formes.ChoixRuches(u'X', *m_box, m_f));
}

void TPropriForm::bExtTypeClick()
{
    TraceStep("21108");
    const int index = cboxSorte->currentIndex();
    // Index 0 and no selection are not models that can be given to a whole apiary.
    if (!m_f || !m_box || index <= 0)
        return;
    const QString modele = cboxSorte->currentText();
    if (InfoBox(QuestionModeleRucher(m_box->Nom, modele), ibOuiNon) != mrOui)
        return;
    const QString message = MessageModeleRucher(m_box->Ruches.CountByType('R'), modele, m_box->Nom);
    // An empty frames box does not equal 10 and takes the plain path below. With 10 shown, the
    // message is joined to a second question, whose answer decides the last argument of
    // ModelePourRucher.
    if (Saisie().cadresCorps == std::uint8_t(10)) {
        const std::uint8_t rep = InfoBox(message + QStringLiteral("\r\rToutes ces ruches ont-elles 10 cadres ?"), ibOuiNon);
        if (rep == mrFerme)
            return; // closed without an answer: the apiary's hives keep their model
        const bool dix = rep == mrOui;
        ModelePourRucher(m_espace, *m_box, std::uint8_t(index), dix);
        if (!dix)
            InfoBox(message);
        return;
    }
    ModelePourRucher(m_espace, *m_box, std::uint8_t(index), false);
    InfoBox(message);
}

void TPropriForm::bEtendreClick()
{
    TraceStep("21109");
    if (!m_f || !m_box)
        return;
    // The byte is stored inverted, a ticked box being a 0 bit: rows 0 and 2 ticked give 5, written
    // as 250. It is written before Etendre runs, so the callback finds this hive up to date.
    EcritOctetPropri(m_espace, *m_box, *m_f, ppParticularites, std::uint8_t(~Saisie().particularites));
    // The particularities are now stored, so they stop counting as unsaved; the other fields keep
    // their reference.
    m_montre.particularites = Saisie().particularites;
    if (Etendre)
        Etendre(*m_box, *m_f);
}

void TPropriForm::bPlusClick()
{
    if (!m_f)
        return;
    const bool ruche = m_f->cTyp == 'R' || m_f->cTyp == 'D' || m_f->cTyp == 'G';
    QString &reglage = ruche ? Reglages.RModels : Reglages.TModels;
    // The dialog edits a copy, so a cancelled or refused entry leaves the setting untouched;
    // ControleModeles needs both the old list and the new one.
    QString texte = reglage;
    if (!GetStr(QStringLiteral("Ajouter des modèles à la liste"), texte,
                QStringLiteral("Vous pouvez ajouter d'autres ruche") + (ruche ? QString() : QStringLiteral("tte"))
                    + QStringLiteral("s à la liste.\rLes noms doivent être séparés par des virgules.")))
        return;
    QString raison;
    if (!ControleModeles(ruche ? NbModelesRuchesFixes : NbModelesAutresFixes, reglage, texte, raison)) {
        InfoBox(raison, ibAvertissement);
        return;
    }
    reglage = texte;
    remplitModeles();
}

void TPropriForm::bTaillesClick()
{
    const QString f = DossierProgramme + QStringLiteral("Doc/Images/1.jpg");
    QImage img;
    if (!QFileInfo::exists(f) || !img.load(f))
        return;
    // A model picture requested earlier must not replace this one when it arrives.
    ++m_demande;
    imgModele->setPixmap(QPixmap::fromImage(img.scaled(480, 400, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    Re->hide();
    imgModele->show();
}

void TPropriForm::keyPressEvent(QKeyEvent *e)
{
    // '+' and '-' change the transparency within 100..255.
    const QString t = e->text();
    if (t == QStringLiteral("+") || t == QStringLiteral("-")) {
        // Adding 0.5 rounds the opacity back to a whole step, as 245/255 times 255 may fall just
        // under 245. From 250, '+' gives 260, held to 255; from 105, '-' gives 95, held to 100, so
        // the form cannot fade out of sight.
        const int alpha = std::clamp(int(windowOpacity() * 255 + 0.5) + (t == QStringLiteral("+") ? 10 : -10), 100, 255);
        setWindowOpacity(alpha / 255.0);
        return;
    }
    // Other keys go to the base class, which turns Esc into reject.
    QDialog::keyPressEvent(e);
}
