/*
 * Applies one action to many hives at once through a dialog with one edit box per hive. Ouvre
 * builds the boxes for action code m_q, clicks and keys select boxes and fill the selected ones
 * together, and bAppliOkClick turns the boxes into lines for AppliqueAction. Codes below asHausses
 * take typed values; from asHausses on the boxes are read-only and get a proposed value when
 * selected. Selection and the number of removed supers live as dynamic properties on each box, and
 * colorie shows both. Each path that changes an input ends in Verifie, which decides whether Apply
 * is enabled.
 */
#include "uActSimple.h"

#include "uBoutons.h"
#include "MoisJour.h"
#include "uApiBox.h"
#include "uCouleurs.h"
#include "uDicoVisite.h"
#include "uDiversOutils.h"
#include "uFormesColonie.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uTraceur.h"
#include "uVisitHotes.h"
#include "uVisitModele.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

constexpr std::uint32_t CouleurSelection = 0xA3FD84;
// Property key on a hive's box for its number of removed supers, 0 to 3.
const char *const ProprieteRetirees = "retirees";

// The name the naming question gave the super just placed on f ('' when none).
QString derniereHausse(const QString &avant, const QString &apres)
{
    // Relies on the new text being the old one with something appended. An added tail
    // "x\t+*H12\rfin" gives "*H12" after the cut at the tab-plus and the line end, then "H12"
    // without the star.
    const QString ajout = apres.mid(avant.size());
    QString nom = ajout.section(QStringLiteral("\t+"), 1).section(u'\r', 0, 0).trimmed();
    if (nom.startsWith(u'*'))
        nom.remove(0, 1);
    // "SansNom" marks a super left unnamed, so it counts as no name.
    return nom == u"SansNom" ? QString() : nom;
}

} // namespace

// Creates the fixed controls once; the hive boxes come with each Ouvre. Date, product and days are
// wired to Verifie, so the reason line follows each change.
TActSimpleForm::TActSimpleForm(TEspaceVisite &espace, QWidget *parent)
    : QDialog(parent), m_espace(espace)
{
    setObjectName(QStringLiteral("ActSimpleForm"));
    resize(720, 480);
    auto *lay = new QVBoxLayout(this);
    auto *haut = new QHBoxLayout;
    lay->addLayout(haut);
    dtDate = new TMoisJour(this);
    dtDate->setObjectName(QStringLiteral("dtDate"));
    haut->addWidget(dtDate);
    cboxProduit = new QComboBox(this);
    cboxProduit->setObjectName(QStringLiteral("cboxProduit"));
    haut->addWidget(cboxProduit);
    lbJours = new QLabel(QStringLiteral("Test pendant               jour(s)"), this);
    haut->addWidget(lbJours);
    edJours = new QLineEdit(this);
    edJours->setObjectName(QStringLiteral("edJours"));
    edJours->setMaximumWidth(50);
    haut->addWidget(edJours);
    haut->addStretch(1);
    sbRuches = new QScrollArea(this);
    sbRuches->setObjectName(QStringLiteral("sbRuches"));
    sbRuches->setWidgetResizable(true);
    lay->addWidget(sbRuches, 1);
    // What the form still needs before it can apply, above the buttons (they stay at the bottom).
    lbPourquoi = new QLabel(this);
    lbPourquoi->setObjectName(QStringLiteral("lbPourquoi"));
    lbPourquoi->setStyleSheet(QStringLiteral("QLabel { color: darkred; }"));
    lay->addWidget(lbPourquoi);
    auto *bas = new QHBoxLayout;
    lay->addLayout(bas);
    bToutes = BoutonDeRangee(this, bas, "bToutes", QString());
    bAppliOk = BoutonDeRangee(this, bas, "bAppliOk", QStringLiteral("Appliquer et fermer"));
    bFermer = BoutonDeRangee(this, bas, "bFermer", QStringLiteral("&Fermer"));
    bAide = BoutonDeRangee(this, bas, "bAide", QStringLiteral("Aide"));
    connect(bToutes, &QPushButton::clicked, this, &TActSimpleForm::bToutesClick);
    connect(bAppliOk, &QPushButton::clicked, this, &TActSimpleForm::bAppliOkClick);
    connect(bFermer, &QPushButton::clicked, this, &TActSimpleForm::bFermerClick);
    connect(bAide, &QPushButton::clicked, this, [] { AfficheAide(QStringLiteral("Actionssimples"), QStringLiteral("doc"), 0); });
    connect(dtDate, &TMoisJour::OnChange, this, &TActSimpleForm::Verifie);
    connect(cboxProduit, &QComboBox::currentIndexChanged, this, &TActSimpleForm::Verifie);
    connect(edJours, &QLineEdit::textChanged, this, &TActSimpleForm::Verifie);
    // Lets eventFilter turn away characters that are not digits.
    edJours->installEventFilter(this);
}

TActSimpleForm::~TActSimpleForm() = default;

// Finds the box by its object name, which Ouvre sets to the hive's name; nullptr when the hive has
// no box here.
QLineEdit *TActSimpleForm::Boite(const QString &ruche) const
{
    for (QLineEdit *ed : aED)
        if (ed->objectName() == ruche)
            return ed;
    return nullptr;
}

bool TActSimpleForm::Selectionnee(const QLineEdit *ed) const { return ed && ed->property("selection").toBool(); }

// Stores the selection and repaints the box: background for selected, dark red text for removed
// supers. setStyleSheet replaces the whole style, so both colours are worked out each time.
void TActSimpleForm::colorie(QLineEdit *ed, bool selection)
{
    ed->setProperty("selection", selection);
    const int retirees = ed->property(ProprieteRetirees).toInt();
    ed->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; }")
                          .arg(selection ? BgrToColor(CouleurSelection).name() : QStringLiteral("white"),
                               retirees ? QStringLiteral("darkred") : QStringLiteral("black")));
}

// Prepares the dialog without showing it. Returns false when it is already visible, when q is past
// asDecharger, or when there is nothing to unload; the previous contents are then left alone.
bool TActSimpleForm::Ouvre(std::uint8_t q, TOBox &box)
{
    TraceStep("00000");
    if (isVisible() || q > asDecharger)
        return false;
    QStringList noms;
    if (q == asDecharger) {
        // The hook may be unset, which is treated as an empty lorry.
        noms = RuchesCamion ? RuchesCamion() : QStringList();
        if (noms.isEmpty()) {
            InfoBox(QStringLiteral("Déchargement impossible:\r\rLe camion est vide"), ibErreur);
            return false;
        }
        box.xPlace = 0;
    } else {
        noms = box.ListeModules(0, nullptr).Liste.split(u'\r', Qt::SkipEmptyParts);
    }
    m_box = &box;
    m_q = q;
    m_toutes = false;
    m_ferme = false;
    // Must come before the controls below are changed: their signals run Verifie, which walks the
    // list of boxes.
    vide();
    cboxProduit->clear();
    cboxProduit->setVisible(q == asRecolte || q == asTraitement);
    if (q == asRecolte) {
        cboxProduit->addItems(ItemsMiels(Reglages.AutresMiels));
        cboxProduit->setPlaceholderText(QStringLiteral(" Choisir le type de miel"));
    } else if (q == asTraitement) {
        cboxProduit->addItems(ItemsMedic.Items());
        cboxProduit->setPlaceholderText(QStringLiteral(" Choisir le produit de traitement"));
    }
    // Filling a combo can select its first item; -1 brings back the placeholder and makes the user
    // choose.
    cboxProduit->setCurrentIndex(-1);
    // copieDans locked it during an earlier session.
    cboxProduit->setEnabled(true);
    lbJours->setVisible(q == asComptage);
    edJours->setVisible(q == asComptage);
    edJours->setText(QStringLiteral("7"));
    setWindowTitle(TitreAction(q) + UniteAction(q) + QStringLiteral(" dans \"") + box.Nom + u'"');
    dtDate->Init(0, true);
    // Kept hidden when a date is picked: the control shows its button again at every change.
    dtDate->AnVisible = false;
    dtDate->Refresh();

    auto *page = new QWidget;
    // From the form's width: the form is filled before it is shown, when its scroll box has no
    // width yet and every box would take a row of its own.
    const QMargins marges = layout()->contentsMargins();
    const int largeur = width() - marges.left() - marges.right() - 2 * sbRuches->frameWidth()
                        - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Boxes of 67 pixels 10 apart from (10, 30), rows 60 pixels apart, each label above its box.
    int x = 10, y = 30;
    for (const QString &nom : noms) {
        const TFigure *f = box.Ruches.GetByName(nom);
        // A hive the apiary doesn't know still gets a box, in the default colour.
        const std::uint32_t fond = f ? f->ColRuche : CouleurRucheDefaut;
        auto *lab = new QLabel(u' ' + nom + u' ', page);
        lab->setAutoFillBackground(true);
        lab->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; }")
                               .arg(BgrToColor(fond).name(), BgrToColor(ContrastTextColor(fond)).name()));
        auto *ed = new QLineEdit(page);
        // The object name is the key from box to hive: Boite searches by it and bAppliOkClick
        // sends it as the line's name.
        ed->setObjectName(nom);
        ed->setFixedWidth(67);
        ed->setToolTip(ConseilAction(q));
        ed->setReadOnly(q >= asHausses);
        ed->installEventFilter(this);
        if (q == asRecolte) {
            ed->setContextMenuPolicy(Qt::CustomContextMenu);
            // The menu offers 1 to 3 removed supers. The connection ends with the box, so the
            // captured pointer can't outlive it.
            connect(ed, &QWidget::customContextMenuRequested, this, [this, ed](const QPoint &p) {
                QMenu m(this);
                for (int n = 1; n <= 3; ++n)
                    m.addAction(QString::number(n) + (n == 1 ? QStringLiteral(" hausse retirée") : QStringLiteral(" hausses retirées")),
                                this, [this, ed, n] { Retirees(ed, n); });
                m.exec(ed->mapToGlobal(p));
            });
        }
        // textEdited fires for user edits such as a paste, not for setText, so copieDans can write
        // into the other boxes without calling itself again.
        connect(ed, &QLineEdit::textEdited, this, [this](const QString &t) { copieDans(t); });
        colorie(ed, false);
        ed->move(x, y);
        lab->adjustSize();
        lab->move(x, y - lab->height() - 2);
        aED.push_back(ed);
        m_labels.push_back(lab);
        x += 67 + 10;
        // Starts a new row when the next 67 pixel box would not fit. With largeur 660 the limit is
        // 580: the eighth box stands at 549, the next would be at 626 and goes to x = 10, 60
        // pixels lower.
        if (x > largeur - 80) {
            x = 10;
            y += 60;
        }
    }
    // Below the last row's boxes.
    page->setMinimumSize(largeur, (x == 10 ? y - 60 : y) + 40);
    sbRuches->setWidget(page);
    bToutes->setText(QStringLiteral("Sélectionner") + QStringLiteral(" toutes les ruches"));
    Verifie();
    return true;
}

// Runs the dialog modally and returns once it is closed. m_box is then cleared, so the pointer
// isn't kept past the call and bAppliOkClick refuses to run.
void TActSimpleForm::Go(std::uint8_t q, TOBox &box)
{
    if (!Ouvre(q, box))
        return;
    exec();
    m_box = nullptr;
}

void TActSimpleForm::vide()
{
    // The lists hold plain pointers to children of the page, so they are emptied before the page
    // is given up. takeWidget hands the page back to the caller, who has to delete it.
    aED.clear();
    m_labels.clear();
    if (QWidget *w = sbRuches->takeWidget())
        w->deleteLater();
}

// Toggles a box on a left click. For proposed values selection and content go together:
// deselecting empties the box, selecting fills it.
void TActSimpleForm::edClick(QLineEdit *ed)
{
    if (!ed)
        return;
    if (Selectionnee(ed)) {
        colorie(ed, false);
        if (m_q >= asHausses)
            ed->clear();
    } else {
        if (m_q < asHausses) {
            // Boxes that already hold a value leave the selection when a new one is picked, so
            // what is typed next doesn't overwrite them. Empty selected boxes stay in and are
            // filled together.
            for (QLineEdit *e : aED)
                if (!e->text().isEmpty())
                    colorie(e, false);
        } else {
            ed->setText(ValeurProposee(m_q, false));
        }
        colorie(ed, true);
    }
    Verifie();
}

void TActSimpleForm::copieDans(const QString &texte)
{
    for (QLineEdit *e : aED)
        if (Selectionnee(e) && e->text() != texte)
            e->setText(texte);
    // Once a value was entered the product can no longer change, until the next Ouvre.
    cboxProduit->setEnabled(false);
    Verifie();
}

// Handles a key in place of the box itself, working at the end of the text wherever the cursor
// stands.
void TActSimpleForm::edKeyPress(QLineEdit *ed, QChar cle)
{
    if (!ed)
        return;
    if (cle == u'\r') {
        // Enter only ends the selection; the value stays and will be applied. Focus moves to the
        // next box, and from the last one back to the first.
        colorie(ed, false);
        const auto it = std::find(aED.begin(), aED.end(), ed);
        QLineEdit *suivant = (it == aED.end() || it + 1 == aED.end()) ? aED.front() : *(it + 1);
        suivant->setFocus();
        Verifie();
        return;
    }
    if (m_q >= asHausses) {
        // A read-only box can't take the key, but the user is helped on by selecting it, which
        // fills in the proposed value.
        InfoBox(QStringLiteral("Impossible d'écrire ici directement\r\rUtiliser les valeurs proposées"), ibAvertissement);
        if (!Selectionnee(ed))
            edClick(ed);
        return;
    }
    if (!Selectionnee(ed))
        colorie(ed, true);
    QString t = ed->text();
    if (m_q == asComptage) {
        // Counts are whole numbers: digits are appended, backspace removes the last one, and other
        // keys leave the text as it was.
        if (cle == u'\b')
            t.chop(1);
        else if (cle.isDigit())
            t += cle;
    } else {
        // The filter judges the key as if typed at the end. Out of limits, it supplies the
        // replacement text; otherwise the key it returns is used, which may differ from the one
        // pressed.
        const TVerdictCle v = FiltreCleDecimal(t, int(t.size()), cle);
        if (v.horsLimites)
            t = v.texte;
        else if (v.passe())
            t = v.cle == u'\b' ? t.left(t.size() - 1) : t + v.cle;
    }
    // setText doesn't emit textEdited, so the copy to the other selected boxes is called by hand.
    ed->setText(t);
    copieDans(t);
}

void TActSimpleForm::Retirees(QLineEdit *ed, int n)
{
    if (!ed)
        return;
    // Kept apart from the box's text, and recoloured at once so the dark red shows.
    ed->setProperty(ProprieteRetirees, std::clamp(n, 0, 3));
    colorie(ed, Selectionnee(ed));
}

void TActSimpleForm::bToutesClick()
{
    // Remembers only this button's own state; single clicks on boxes don't change it. Typed values
    // survive both directions, proposed ones are filled in or cleared.
    m_toutes = !m_toutes;
    for (QLineEdit *e : aED) {
        if (m_q >= asHausses)
            e->setText(m_toutes ? ValeurProposee(m_q, true) : QString());
        colorie(e, m_toutes);
    }
    bToutes->setText((m_toutes ? QStringLiteral("Désélectionner") : QStringLiteral("Sélectionner"))
                     + QStringLiteral(" toutes les ruches"));
    Verifie();
}

void TActSimpleForm::Verifie()
{
    // Every box holding a value is stored, selected or not (Enter leaves a typed box white).
    const bool une = std::any_of(aED.begin(), aED.end(), [](const QLineEdit *e) { return !e->text().isEmpty(); });
    // An empty reason means ready: it blanks the label and enables the button.
    const QString raison = RaisonNonPrete(m_q, une, dtDate->GetDate(), cboxProduit->currentIndex(), edJours->text());
    lbPourquoi->setText(raison);
    bAppliOk->setEnabled(raison.isEmpty());
}

// Returns true only when the action took effect on at least one hive and the dialog was accepted.
// On the other paths it stays open with its entries.
bool TActSimpleForm::bAppliOkClick()
{
    TraceStep("00020");
    // Run again so that the button's state matches the inputs even when this is called directly.
    Verifie();
    if (!m_box || !bAppliOk->isEnabled())
        return false;
    TParamsAction p;
    p.quoi = m_q;
    p.date = dtDate->GetDate();
    p.produit = cboxProduit->currentIndex();
    p.jours = edJours->text();
    std::vector<TLigneAction> lignes;
    // Boxes are sent whether filled or not, each with its number of removed supers.
    for (QLineEdit *e : aED)
        lignes.push_back({e->objectName(), e->text(), e->property(ProprieteRetirees).toInt()});
    // A copy, so the default naming step set below lasts for this call only and the form's own
    // hooks stay unchanged.
    THotesAction hotes = Hotes;
    // When no hook is set, the visit model asks for the super's name. The name is read from what
    // was added to f.Hausses and shown in the hive's box. The result is false only if the text
    // changed but gave no usable name.
    if (m_q == asHausses && !hotes.reperage)
        hotes.reperage = [this](TFigure &f, PackedDate d) {
            TFormesColonie formes;
            TVisitModel modele(m_espace, formes);
            const QString avant = f.Hausses;
            modele.ReperageHausse(f, d, 0);
            const QString nom = derniereHausse(avant, f.Hausses);
            if (QLineEdit *ed = Boite(f.NomR); ed && !nom.isEmpty())
                ed->setText(nom);
            return !nom.isEmpty() || avant == f.Hausses;
        };
    if (m_q >= asCharger)
        m_espace.Status(QStringLiteral("En cours... Patienter"));
    const TBilanAction b = AppliqueAction(*m_box, p, lignes, m_espace, hotes);
    if (m_q >= asCharger)
        m_espace.Status(QString());
    if (b.refus)
        return false;
    if (!b.sansEffet.isEmpty())
        InfoBox(QStringLiteral("Sans effet sur ") + b.sansEffet.join(QStringLiteral(", ")), ibAvertissement);
    if (b.affectees.isEmpty()) {
        InfoBox(QStringLiteral("Aucune ruche n'est affectée !"), ibAvertissement);
        return false;
    }
    // Refreshed only now, after the hives have changed.
    m_espace.ActPanel();
    if (m_q >= asCharger)
        m_espace.Differe(JobExploitTV);
    // Set before accept so that closeEvent doesn't ask about choices that were just applied.
    m_ferme = true;
    accept();
    return true;
}

// Goes through closeEvent, so the question about unsaved choices is asked here too.
void TActSimpleForm::bFermerClick() { close(); }

void TActSimpleForm::closeEvent(QCloseEvent *e)
{
    // Asks only while Apply is enabled, that is when something could still be stored; an
    // incomplete form closes without a question.
    if (!m_ferme && bAppliOk->isEnabled()
        && InfoBox(QStringLiteral("Oublier les derniers choix ?"), ibOuiNon) != mrOui) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

bool TActSimpleForm::eventFilter(QObject *o, QEvent *e)
{
    auto *ed = qobject_cast<QLineEdit *>(o);
    if (ed && ed != edJours) {
        if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
            edClick(ed);
            // The press goes on to the box, which still takes the focus.
            return false;
        }
        if (e->type() == QEvent::KeyPress) {
            const auto *k = static_cast<QKeyEvent *>(e);
            // Enter, backspace and printable characters are consumed here and handled by
            // edKeyPress. Others, such as Tab, the arrows or Ctrl+V, reach the box, and a paste
            // comes back through textEdited.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
                edKeyPress(ed, u'\r');
            else if (k->key() == Qt::Key_Backspace)
                edKeyPress(ed, u'\b');
            else if (!k->text().isEmpty() && k->text().at(0).isPrint())
                edKeyPress(ed, k->text().at(0));
            else
                return false;
            return true;
        }
    }
    if (o == edJours && e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        // Swallows printable characters other than digits; backspace and the arrows have no
        // printable text and pass.
        if (!k->text().isEmpty() && k->text().at(0).isPrint() && !k->text().at(0).isDigit())
            return true;
    }
    return QDialog::eventFilter(o, e);
}
