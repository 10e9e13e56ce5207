/*
 * Asks the user for the right hive name and hands back the answer trimmed, or an empty string on
 * cancel. Go fills the box through Prepare, waits in exec and lets Reponse turn the result into
 * text. Because the one dialog serves all callers of CorrigeNomForm, the text in its box carries
 * over between uses.
 */
#include "uCorrigeNom.h"

#include "uTraceur.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TCorrigeNomForm::TCorrigeNomForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CorrigeNomForm"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto *v = new QVBoxLayout(this);
    cboxRuches = new QComboBox(this);
    cboxRuches->setObjectName(QStringLiteral("cboxRuches"));
    cboxRuches->setEditable(true);
    cboxRuches->setInsertPolicy(QComboBox::NoInsert);
    cboxRuches->setEditText(QStringLiteral("?"));
    v->addWidget(cboxRuches);
    auto *h = new QHBoxLayout;
    bAnnul = new QPushButton(QStringLiteral("Annuler"), this);
    bAnnul->setObjectName(QStringLiteral("bAnnul"));
    bOk = new QPushButton(QStringLiteral("OK"), this);
    bOk->setObjectName(QStringLiteral("bOk"));
    bOk->setDefault(true);
    h->addStretch();
    h->addWidget(bAnnul);
    h->addWidget(bOk);
    v->addLayout(h);
    connect(bOk, &QPushButton::clicked, this, [this] {
        TraceStep("04020");
        accept();
    });
    connect(bAnnul, &QPushButton::clicked, this, [this] {
        TraceStep("04029");
        reject();
    });
}

void TCorrigeNomForm::Prepare(const QString &Nom, const QString &Liste)
{
    setWindowTitle(QStringLiteral("Corriger le nom de ") + Nom);
    // The text typed last time stays: the same misspelling often comes back.
    const QString garde = cboxRuches->currentText();
    // The refill can change the edit text, so it is saved before and put back after. On the first
    // use this brings back the "?" set at creation.
    cboxRuches->clear();
    cboxRuches->addItems(Liste.split(u' ', Qt::SkipEmptyParts));
    cboxRuches->setEditText(garde);
}

QString TCorrigeNomForm::Reponse(int r) const
{
    return r == QDialog::Accepted ? cboxRuches->currentText().trimmed() : QString();
}

QString TCorrigeNomForm::Go(const QString &Nom, const QString &Liste)
{
    TraceStep("04000");
    Prepare(Nom, Liste);
    const int r = exec();
    // A cancelled text is not carried over: the next Prepare finds and restores an empty box.
    if (r != QDialog::Accepted)
        cboxRuches->setEditText(QString());
    return Reponse(r);
}

TCorrigeNomForm &CorrigeNomForm()
{
    // The QPointer turns null if the dialog is destroyed, and the next call then builds a new one.
    static QPointer<TCorrigeNomForm> f;
    if (!f)
        f = new TCorrigeNomForm;
    return *f;
}
