/*
 * Runs a modal dialog that moves a visit to another day or deletes it, for the hives named in
 * rchLab. Go calls Prepare, which fills the names and the date list and filters the whole
 * application's events, then exec. RuchesChoisies refills the list when the hives change, and
 * bOkClick reads names and dates back from the widgets and passes them to CorrigeDates. Leaving
 * goes through done, which removes the filter and clears the new date.
 */
#include "uCorrige.h"

#include "MoisJour.h"
#include "uApiBox.h"
#include "uApiHote.h"
#include "uCorrectionDates.h"
#include "uDiversOutils.h"
#include "uRichInfo.h"
#include "uTraceur.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

TCorrigeForm *CorrigeForm = nullptr;

namespace {

const QString kCeRucher = QStringLiteral("ce rucher");

// Blank pieces are dropped but kept ones are not trimmed: "a\r\r  \r b" gives "a" and " b".
QStringList lignes(const QString &s)
{
    QStringList out;
    for (const QString &l : s.split(QLatin1Char('\r'), Qt::SkipEmptyParts))
        if (!l.trimmed().isEmpty())
            out << l;
    return out;
}

} // namespace

TCorrigeForm::TCorrigeForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CorrigeForm"));
    setWindowFlag(Qt::Tool);
    auto *lay = new QGridLayout(this);
    bRuches = new QPushButton(QStringLiteral("Ruche(s) concernée(s)"), this);
    bRuches->setObjectName(QStringLiteral("bRuches"));
    bRuches->setToolTip(QStringLiteral("Choisir les ruches"));
    rchLab = new QLabel(this);
    rchLab->setObjectName(QStringLiteral("rchLab"));
    rchLab->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    DatLab = new QLabel(this);
    DatLab->setObjectName(QStringLiteral("DatLab"));
    cboxDate = new QComboBox(this);
    cboxDate->setObjectName(QStringLiteral("cboxDate"));
    cboxDate->setMinimumWidth(180);
    NewDate = new TMoisJour(this);
    NewDate->setObjectName(QStringLiteral("NewDate"));
    NewDate->setCaption(QStringLiteral(" Entrer la date "));
    NewDate->setMouseTracking(true);
    bOk = new QPushButton(QStringLiteral("       OK"), this);
    bOk->setObjectName(QStringLiteral("bOk"));
    bCancel = new QPushButton(QStringLiteral("    Annuler"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    lay->addWidget(bRuches, 0, 0);
    lay->addWidget(rchLab, 0, 1);
    lay->addWidget(DatLab, 1, 0);
    lay->addWidget(cboxDate, 1, 1);
    lay->addWidget(NewDate, 2, 0, 1, 2);
    auto *bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(bOk);
    bas->addWidget(bCancel);
    lay->addLayout(bas, 3, 0, 1, 2);

    NewDate->installEventFilter(this);
    for (QWidget *w : NewDate->findChildren<QWidget *>())
        w->installEventFilter(this);
    // activated fires on a user's choice only, so refilling the list never triggers
    // cboxDateChange. It also fires when the item already shown is picked again, which lets a
    // single listed date be confirmed.
    connect(cboxDate, &QComboBox::activated, this, [this] { cboxDateChange(); });
    connect(bRuches, &QPushButton::clicked, this, [this] { bRuchesClick(); });
    connect(bOk, &QPushButton::clicked, this, [this] { bOkClick(); });
    connect(bCancel, &QPushButton::clicked, this, [this] { bCancelClick(); });
    if (!CorrigeForm)
        CorrigeForm = this;
}

TCorrigeForm::~TCorrigeForm()
{
    // done normally removes the filter; this covers a form destroyed after Prepare without passing
    // through it. Removing an absent filter does nothing.
    qApp->removeEventFilter(this);
    if (CorrigeForm == this)
        CorrigeForm = nullptr;
}

void TCorrigeForm::listeDatesRuche(const TFigure &f)
{
    cboxDate->clear();
    cboxDate->addItems(lignes(f.Visits.ListeDates(QLatin1Char('\r'), 6, 1)));
}

// Resets everything an earlier use may have left, since the same form can be opened again in the
// other mode. OK starts disabled: in mode 1 choosing a date enables it, in mode 0 the mouse
// reaching NewDate does.
void TCorrigeForm::Prepare(std::uint8_t mode, TOBox &box)
{
    TraceStep("03000");
    md = mode;
    m_box = &box;
    Hote().Status(QStringLiteral(" Touches + et - pour règler la transparence"));
    if (md == 0) {
        DatLab->setText(QStringLiteral("Date à modifier"));
        setWindowTitle(QStringLiteral("Modifier une date de visite"));
    } else {
        DatLab->setText(QStringLiteral("Date à supprimer"));
        setWindowTitle(QStringLiteral("Supprimer une visite."));
    }
    cboxDate->clear();
    Ruche = box.Courante();
    if (Ruche) {
        rchLab->setText(Ruche->NomR);
        listeDatesRuche(*Ruche);
    } else {
        rchLab->clear();
    }
    cboxDate->setEnabled(!rchLab->text().isEmpty());
    NewDate->setVisible(md == 0);
    if (md == 0) {
        NewDate->Init(0, false);
        NewDate->setCaption(QStringLiteral(" Entrer la date "));
    }
    bOk->setEnabled(false);
    bRuches->setEnabled(bool(ChoisirRuches));
    // On the application rather than on the form, so that key presses are seen before the focused
    // control gets them.
    qApp->installEventFilter(this);
}

int TCorrigeForm::Go(std::uint8_t mode, TOBox &box)
{
    Prepare(mode, box);
    return exec();
}

// In mode 0 a choice disables OK again, even if the mouse had enabled it: the pointer has to
// return to NewDate. In mode 1 the choice is all that is needed.
void TCorrigeForm::cboxDateChange()
{
    if (md == 0) {
        NewDate->Init(NewDate->GetDate(), true);
        NewDate->setCaption(QStringLiteral(" Entrer la nouvelle date "));
    }
    bOk->setEnabled(md == 1);
}

// Tells only that the pointer reached the date control, not that a date was entered; bOkClick
// tests LaDate for that.
void TCorrigeForm::NewDateMouseMove()
{
    if (NewDate->isEnabled())
        bOk->setEnabled(true);
}

void TCorrigeForm::bRuchesClick()
{
    if (!ChoisirRuches)
        return;
    const QString r = ChoisirRuches();
    if (r != QStringLiteral("_"))
        RuchesChoisies(r);
    else
        RuchesChoisies(rchLab->text());
}

// A single name that is found lists that hive's own dates. Several names, or one that GetByName
// does not find, list the dates of the whole apiary. With no name the list keeps its content but
// is disabled.
void TCorrigeForm::RuchesChoisies(const QString &noms)
{
    rchLab->setText(noms);
    cboxDate->setEnabled(!noms.isEmpty());
    if (noms.isEmpty())
        return;
    TOBox *box = m_box.get();
    if (ExtractField(2, noms, 0).isEmpty()) {
        if (TFigure *f = box ? box->Ruches.GetByName(ExtractField(1, noms, 0), QStringLiteral(" "), kCeRucher) : nullptr) {
            Ruche = f;
            listeDatesRuche(*f);
            return;
        }
    }
    cboxDate->clear();
    if (box)
        cboxDate->addItems(lignes(box->DatesVisit.ListeDates(QStringLiteral("\r"), 255)));
}

void TCorrigeForm::bOkClick()
{
    TraceStep("03020");
    // A move without its new date would be a deletion: the form waits for the date.
    if (md == 0 && NewDate->LaDate == 0) {
        InfoBox(QStringLiteral("Entrer la nouvelle date."), ibAvertissement);
        return;
    }
    if (TOBox *box = m_box.get()) {
        const PackedDate d0 = DateDeListe(cboxDate->currentText());
        // A move onto a day that already has a visit would replace it: asked first, as the
        // inspection form does; No leaves the form open for another date.
        if (md == 0 && NewDate->LaDate != d0) {
            // Asked only when the day changes: on the same day the visit found would be the one
            // being moved.
            const QString prises = RuchesAvecVisite(*box, rchLab->text(), NewDate->LaDate);
            if (!prises.isEmpty()
                && InfoBox(QStringLiteral("Une visite de ") + prises + QStringLiteral(" le ") + PackedDateToText(NewDate->LaDate, 0)
                               + QStringLiteral(" existe déjà.\r\rLa remplacer par celle du ") + PackedDateToText(d0, 0)
                               + QStringLiteral(" ?"),
                           ibNonOui)
                       != mrOui)
                return;
        }
        // Left empty when AutreCote is unset, because calling an empty std::function throws.
        // Otherwise the lambda adds the apiary, which the callback's own arguments lack.
        TSuiteCorrection suite;
        if (AutreCote)
            suite = [this, box](TFigure &f, const TVisite &ancienne, PackedDate d1) { AutreCote(*box, f, ancienne, d1); };
        const TCorrection c = CorrigeDates(*box, rchLab->text(), d0, md == 0 ? NewDate->LaDate : 0, suite);
        if (!c.Rapport.isEmpty())
            InfoBox(c.Rapport, ibInformation);
    }
    // Must come after the last use of NewDate->LaDate, as accept leads to done and FormClose,
    // which set it to 0. If the apiary reference is null, the form closes with nothing corrected.
    accept();
}

void TCorrigeForm::bCancelClick() { reject(); }

void TCorrigeForm::FormClose() { NewDate->LaDate = 0; }

// accept, reject, Escape and the window's close button all end here, so the application filter
// does not outlive the dialog.
void TCorrigeForm::done(int r)
{
    qApp->removeEventFilter(this);
    FormClose();
    QDialog::done(r);
}

// "+" makes the form more transparent, "-" more opaque, in steps of 10. From 255 the value goes
// down to 105, still above 100, and so ends at 95; upwards, 245 is below 246 and gives 255. At
// either end the key is still swallowed.
bool TCorrigeForm::FormKeyPress(QChar key)
{
    if (key == QLatin1Char('+')) {
        if (AlphaBlendValue > 100)
            AlphaBlendValue -= 10;
    } else if (key == QLatin1Char('-')) {
        if (AlphaBlendValue < 246)
            AlphaBlendValue += 10;
    } else {
        return false;
    }
    setWindowOpacity(AlphaBlendValue / 255.0);
    return true;
}

bool TCorrigeForm::eventFilter(QObject *o, QEvent *e)
{
    // The application filter also receives events for objects that are not widgets, such as the
    // native window; the type test is what makes the cast below valid.
    if (e->type() == QEvent::KeyPress && o->isWidgetType()) {
        auto *w = static_cast<QWidget *>(o);
        // Keys meant for the program's other windows pass through unchanged.
        if (w == this || isAncestorOf(w)) {
            const QString t = static_cast<QKeyEvent *>(e)->text();
            if (t.size() == 1 && FormKeyPress(t.at(0)))
                return true;
        }
    }
    // Enter counts as well as MouseMove because a child without mouse tracking reports no move
    // until a button is held.
    if ((e->type() == QEvent::MouseMove || e->type() == QEvent::Enter) && o->isWidgetType()) {
        auto *w = static_cast<QWidget *>(o);
        if (w == NewDate || NewDate->isAncestorOf(w))
            NewDateMouseMove();
    }
    return QDialog::eventFilter(o, e);
}
