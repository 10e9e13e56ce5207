/*
 * Builds the portable-copy window in code and hands its events to the TPortab member, which holds
 * the logic and sends its log lines back through a callback. Go hides the lower panel while the
 * disks are scanned, then shows it with the drives found. Choosing a drive decides whether the
 * install button is enabled, and a copy disables it again. The single instance comes from
 * PortabForm() and is dropped by the registered reset.
 */
#include "uPortabForm.h"

#include "uPompe.h"
#include "uRucherOutils.h"

#include "uProcessState.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>


namespace {

// Kept for the run; a static owner would outlive the application object.
TPortabForm *g_form = nullptr;

void reset()
{
    // Deleting a null pointer does nothing, so a reset before the first use is harmless. Clearing
    // the pointer makes the next PortabForm() build a new form.
    delete g_form;
    g_form = nullptr;
}
const ProcessState::Registration registration(reset);

// The memo takes "\r\n" as line breaks, as the log lines carry them.
QString texteMemo(const QString &ligne)
{
    QString t = ligne;
    // Pairs go first: were lone "\r" replaced before them, "a\r\nb" would give two line breaks
    // instead of one.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

} // namespace

TPortabForm::TPortabForm(QWidget *parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("PortabForm"));
    setWindowTitle(QStringLiteral("Création d'une version portable sur un autre disque"));
    setSizeGripEnabled(true);

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Label1 = new QLabel(QStringLiteral("Disque de destination"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    cbAmov = new QComboBox(Panel1);
    cbAmov->setObjectName(QStringLiteral("cbAmov"));
    cbAmov->setEditable(true);
    QFont f(QStringLiteral("Arial"));
    cbAmov->setFont(f);
    QPalette pal = cbAmov->palette();
    pal.setColor(QPalette::Text, Qt::red);
    pal.setColor(QPalette::ButtonText, Qt::red);
    cbAmov->setPalette(pal);
    bInstall = new QPushButton(QStringLiteral("Installer"), Panel1);
    bInstall->setObjectName(QStringLiteral("bInstall"));
    bInstall->setDefault(true);
    cbIcone = new QCheckBox(QStringLiteral("Placer une icône de raccourci sur\n le bureau"), Panel1);
    cbIcone->setObjectName(QStringLiteral("cbIcone"));
    bHelp = new QPushButton(QStringLiteral("Aide"), Panel1);
    bHelp->setObjectName(QStringLiteral("bHelp"));
    bClose = new QPushButton(QStringLiteral("Fermer"), Panel1);
    bClose->setObjectName(QStringLiteral("bClose"));

    auto *bas = new QHBoxLayout(Panel1);
    bas->addWidget(Label1);
    bas->addWidget(cbAmov, 1);
    bas->addWidget(bInstall);
    bas->addWidget(cbIcone);
    bas->addWidget(bHelp);
    bas->addWidget(bClose);
    auto *tout = new QVBoxLayout(this);
    tout->addWidget(Memo, 1);
    tout->addWidget(Panel1);
    resize(620, 360);

    portab.ajouteLigne = [this](const QString &ligne) {
        Memo->appendPlainText(texteMemo(ligne));
        Memo->verticalScrollBar()->setValue(Memo->verticalScrollBar()->maximum());
    };
    // activated answers the user's choice only, so the clear(), addItems() and setCurrentIndex()
    // calls of Go() do not start a drive check.
    connect(cbAmov, qOverload<int>(&QComboBox::activated), this, [this] { cbAmovClick(); });
    connect(bInstall, &QPushButton::clicked, this, [this] { bInstallClick(); });
    connect(bHelp, &QPushButton::clicked, this, [this] { bHelpClick(); });
    connect(bClose, &QPushButton::clicked, this, &QDialog::close);
}

void TPortabForm::Go()
{
    portab.Memo.clear();
    Memo->setPlainText(QStringLiteral("Patienter pendant la scrutation des disques...\n"));
    cbAmov->clear();
    cbAmov->setEditText(QStringLiteral("?"));
    bInstall->setEnabled(false);
    // With the panel hidden, no drive can be picked and no copy started until the scan has filled
    // the list.
    Panel1->hide();
    // Centred on the main window (the parent, or the window in front when there is none).
    if (const QWidget *w = parentWidget() ? parentWidget()->window() : QApplication::activeWindow(); w && w != this)
        move(w->geometry().center() - rect().center());
    show();
    Pompe::Traite(this);
    portab.scrute();
    cbAmov->addItems(portab.items);
    // Filling an empty combo box selects its first item. Index -1 undoes that, so no drive passes
    // for chosen; it also empties the edit field, so the "?" has to be set after it.
    cbAmov->setCurrentIndex(-1);
    cbAmov->setEditText(QStringLiteral("?"));
    Panel1->show();
}

void TPortabForm::cbAmovClick()
{
    portab.cbAmovClick(cbAmov->currentText());
    // Read after the call above, which is handed the drive text and may change the answer.
    bInstall->setEnabled(portab.installPossible);
}

void TPortabForm::bInstallClick()
{
    // Override cursors are stacked: each one set needs its restore, so a return added between the
    // two would leave the wait cursor on.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    portab.bInstallClick(cbAmov->currentText(), cbIcone->isChecked());
    QGuiApplication::restoreOverrideCursor();
    // Disabled whatever came of the copy; another needs a drive chosen again.
    bInstall->setEnabled(false);
    repaint();
}

void TPortabForm::bHelpClick() { AfficheAide(QStringLiteral("Versionportable"), QStringLiteral("doc"), 0); }

TPortabForm &PortabForm()
{
    if (!g_form)
        g_form = new TPortabForm;
    return *g_form;
}
