/*
 * Shows a window after an exception, gathers a report and hands it to the mail program. go fills
 * the three pages and puts a sample description in mContext; m_exemple stays true while that
 * sample stands, and keeps the contact button off. The event filter removes the sample on the
 * first mouse move or key, after which each text change is tested by DescriptionSuffisante.
 * bContactClick joins the pages into one body, and EnvoieRapport sends it as a mailto address or
 * falls back on the clipboard. The other buttons continue, restart or quit.
 */
#include "uExcept.h"

#include "MainUnit.h"
#include "uAbout.h"
#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uDesktop.h"
#include "uExceptions.h"
#include "uProcessLauncher.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uSystemeOutils.h"
#include "uTraceur.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QVBoxLayout>

TexceptForm *exceptForm = nullptr;

namespace {

// mContextMouseMove recognises this text by its "Exemple:" start and at least three line breaks,
// so a reworded sample has to keep both.
const QString kExemple = QStringLiteral("Exemple:\r\npointeur sur R1\r\nclic droit sur R1\r\nmenu reine(s)/Elever\r\nbouton démarrer");

// The pair comes first in the pattern so that it counts as one break; with "\r" first, "\r\n"
// would become two. Text already in CR LF comes out unchanged, so applying it twice does no harm.
QString crlf(const QString &t)
{
    static const QRegularExpression fins(QStringLiteral("\r\n|\r|\n"));
    return QString(t).replace(fins, QStringLiteral("\r\n"));
}

QTextEdit *memo(QWidget *parent, const char *nom, bool lectureSeule)
{
    auto *m = new QTextEdit(parent);
    m->setObjectName(QLatin1String(nom));
    m->setAcceptRichText(false);
    m->setReadOnly(lectureSeule);
    return m;
}

} // namespace

QString TexteInformations(const QString &msg)
{
    const QString titre = QCoreApplication::applicationName();
    QString t = WindowsVersionText() + QStringLiteral("\r\n") + QStringLiteral("Dernière mise à jour de ") + titre + QStringLiteral(": ")
                + QString::number(NiveauMiseAJour) + QStringLiteral(" (") + PackedDateToText(NiveauMiseAJour, 0) + QStringLiteral(")\r\n\r\n");
    if (!Reglages.ExploitNam.isEmpty())
        t += QStringLiteral("Exploitation: ") + Reglages.ExploitNam + QStringLiteral("\r\n");
    t += QStringLiteral("Rucher: ") + (RucherCourant ? RucherCourant->Nom : QStringLiteral("Aucun")) + QStringLiteral("\r\n");
    t += QStringLiteral("Ruche: ");
    // Without an apiary the hive line stays empty; "Aucune" means an apiary is open but no hive is
    // current.
    if (RucherCourant)
        t += RucheCourante ? RucheCourante->NomR : QStringLiteral("Aucune");
    t += QStringLiteral("\r\n\r\n") + QStringLiteral("Message: ") + msg;
    return t;
}

// The length counts spaces and line breaks, and the words match inside longer ones: 50 characters
// with "menu" fail, 51 with "menus" pass.
bool DescriptionSuffisante(const QString &texte)
{
    if (texte.size() < 51)
        return false;
    const QString bas = texte.toLower();
    for (const char *mot : {"pointeur", "bouton", "touche", "menu", "souris"})
        if (bas.contains(QLatin1String(mot)))
            return true;
    return false;
}

QString CorpsRapport(const QString &infos, const QString &contexte, const QString &config, const QString &pile)
{
    const QString sep = QStringLiteral("\r\n---\r\n");
    return QStringLiteral("Informations:\r\n") + crlf(infos) + sep + QStringLiteral("Contexte:\r\n") + crlf(contexte) + sep
           + QStringLiteral("Config\r\n") + crlf(config) + QStringLiteral("---\r\n") + QStringLiteral("Pile d'appels:\r\n") + crlf(pile)
           + QStringLiteral("\r\n---");
}

// Encoding the values whole keeps a "&", "#" or "%" typed by the user from cutting the body short
// or being read as an escape. Only the "@" of the address stays literal.
QByteArray UrlRapport(const QString &adresse, const QString &sujet, const QString &corps)
{
    return QByteArrayLiteral("mailto:") + QUrl::toPercentEncoding(adresse, "@") + QByteArrayLiteral("?Subject=")
           + QUrl::toPercentEncoding(crlf(sujet)) + QByteArrayLiteral("&Body=") + QUrl::toPercentEncoding(crlf(corps));
}

void EnvoieRapport(const QString &adresse, const QString &sujet, const QString &corps)
{
    const QByteArray url = UrlRapport(adresse, sujet, corps);
    // Measured after encoding, which lengthens the text: "é" takes 6 bytes (%C3%A9) and a line
    // break 6 (%0D%0A), so a report well under 32000 characters can be too long.
    const bool court = url.size() <= LongueurMaxMailto;
    if (court && Desktop().openUrl(QUrl::fromEncoded(url, QUrl::StrictMode)))
        return;
    QGuiApplication::clipboard()->setText(QStringLiteral("A : ") + adresse + QStringLiteral("\r\nObjet : ") + sujet
                                          + QStringLiteral("\r\n\r\n") + corps);
    InfoBox(QStringLiteral("Le rapport n'a pas pu être confié à la messagerie")
                + (court ? QString() : QStringLiteral(" (il est trop long)")) + QStringLiteral(".\r\r")
                + QStringLiteral("Il est copié dans le presse-papier :\r") + QStringLiteral("le coller dans un message à ")
                + adresse + QStringLiteral("."));
    // Only for a report that was too long: a message opens with a short placeholder where the user
    // pastes the clipboard. A desktop that has just refused the address is not asked again.
    if (!court)
        Desktop().openUrl(QUrl::fromEncoded(UrlRapport(adresse, sujet, QStringLiteral("(coller ici le rapport)")), QUrl::StrictMode));
}

TexceptForm::TexceptForm(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    exceptForm = this;
    setObjectName(QStringLiteral("exceptForm"));
    setWindowTitle(QStringLiteral("Suivi d'une exception"));
    resize(520, 400);
    auto *lay = new QVBoxLayout(this);
    pgc = new QTabWidget(this);
    pgc->setObjectName(QStringLiteral("pgc"));
    lay->addWidget(pgc);

    mInfos = memo(pgc, "mInfos", true);
    pgc->addTab(mInfos, QStringLiteral("Informations"));
    auto *contexte = new QWidget(pgc);
    auto *lc = new QVBoxLayout(contexte);
    mContext = memo(contexte, "mContext", false);
    mContext->setMouseTracking(true);
    // In a QTextEdit mouse events go to the viewport while keys go to the widget itself, so the
    // filter is installed on both.
    mContext->viewport()->setMouseTracking(true);
    mContext->viewport()->installEventFilter(this);
    mContext->installEventFilter(this);
    lc->addWidget(mContext);
    bContact = new QPushButton(QStringLiteral("Envoyer un rapport à l'auteur"), contexte);
    bContact->setObjectName(QStringLiteral("bContact"));
    lc->addWidget(bContact);
    pgc->addTab(contexte, QStringLiteral("Contexte"));
    mConfig = memo(pgc, "mConfig", true);
    pgc->addTab(mConfig, QStringLiteral("Configuration"));

    sb = new QLabel(this);
    sb->setObjectName(QStringLiteral("sb"));
    sb->setAlignment(Qt::AlignCenter);
    sb->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lay->addWidget(sb);
    auto *barre = new QHBoxLayout;
    bContinue = new QPushButton(QStringLiteral("Continuer"), this);
    bContinue->setObjectName(QStringLiteral("bContinue"));
    bRestart = new QPushButton(QStringLiteral("Redémarrer  Melvado"), this);
    bRestart->setObjectName(QStringLiteral("bRestart"));
    bStop = new QPushButton(QStringLiteral("Quitter Melvado"), this);
    bStop->setObjectName(QStringLiteral("bStop"));
    for (QPushButton *b : {bContinue, bRestart, bStop})
        barre->addWidget(b);
    lay->addLayout(barre);

    ConnectProtege(pgc, &QTabWidget::currentChanged, this, [this] { pgcChange(); });
    ConnectProtege(mContext, &QTextEdit::textChanged, this, [this] { mContextKeyDown(); });
    ConnectProtege(bContact, &QPushButton::clicked, this, [this] { bContactClick(); });
    ConnectProtege(bContinue, &QPushButton::clicked, this, [this] { bContinueClick(); });
    ConnectProtege(bRestart, &QPushButton::clicked, this, [this] { bRestartClick(); });
    ConnectProtege(bStop, &QPushButton::clicked, this, [this] { bStopClick(); });
}

TexceptForm::~TexceptForm()
{
    if (exceptForm == this)
        exceptForm = nullptr;
}

// Can be called again on the same form: each call replaces the pages, puts the sample back and
// returns to the description page.
void TexceptForm::go(const QString &msg)
{
    TraceStep("32000");
    bContact->setEnabled(false);
    eMsg = msg;
    mInfos->setPlainText(crlf(TexteInformations(msg)));
    {
        // Without the blocker, inserting the sample would run mContextKeyDown while m_exemple may
        // still be false from an earlier use.
        const QSignalBlocker bloque(mContext);
        mContext->clear();
        mContext->setTextColor(Qt::red);
        mContext->insertPlainText(QString(kExemple).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        m_exemple = true;
    }
    QString config;
    SaveConfig(&config);
    mConfig->setPlainText(config);
    // The signal is blocked and pgcChange called by hand because setCurrentIndex emits nothing
    // when page 1 is already current, which would leave an old message in sb.
    const QSignalBlocker bloque(pgc);
    pgc->setCurrentIndex(1);
    pgcChange();
    if (mainForm)
        move(mainForm->geometry().center() - rect().center());
    show();
    raise();
}

void TexceptForm::mContextMouseMove()
{
    if (!m_exemple)
        return;
    const QString t = mContext->toPlainText();
    // A text that no longer looks like the sample is left alone.
    if (t.count(QLatin1Char('\n')) < 3 || !t.startsWith(QStringLiteral("Exemple:")))
        return;
    m_exemple = false;
    {
        const QSignalBlocker bloque(mContext);
        mContext->clear();
        mContext->setTextColor(Qt::black);
    }
    sb->setText(QStringLiteral("Détails encore insuffisants.."));
}

// Bound to textChanged, so pasted text counts as much as typed keys. While the text is too poor,
// the message in sb stays.
void TexceptForm::mContextKeyDown()
{
    // The sample is long enough and contains "pointeur", "menu" and "bouton", so it would pass the
    // test below by itself.
    if (m_exemple) {
        bContact->setEnabled(false);
        return;
    }
    const bool ok = DescriptionSuffisante(mContext->toPlainText());
    bContact->setEnabled(ok);
    if (ok)
        sb->clear();
}

void TexceptForm::pgcChange()
{
    switch (pgc->currentIndex()) {
    case 0:
        sb->setText(QStringLiteral("Situation"));
        break;
    case 1:
        sb->setText(QStringLiteral("Décrire les opérations qui ont conduit à l'exception"));
        break;
    default:
        sb->setText(QStringLiteral("Juste pour information"));
        break;
    }
}

void TexceptForm::bContactClick()
{
    TraceStep("32100");
    const QString corps = CorpsRapport(mInfos->toPlainText(), mContext->toPlainText(), mConfig->toPlainText(),
                                       CoupeLignesRapport(QStringLiteral("\r\n")));
    // One click sends one report; the next change to the description enables the button again if
    // the text still suffices.
    bContact->setEnabled(false);
    EnvoieRapport(AdresseRapport, QStringLiteral("Rapport d'exception pour Melvado"), corps);
}

void TexceptForm::bContinueClick() { close(); }

// A cancelled save question returns before close, so the report stays on screen.
void TexceptForm::bRestartClick()
{
    TraceStep("32101");
    if (mainForm && mainForm->SecuSaveCancel(QString()))
        return;
    close();
    // The window's own close asks about every other modified apiary and writes the settings;
    // a Cancel there keeps this run going.
    if (mainForm && !mainForm->close())
        return;
    if (!mainForm)
        TermineApplication(0);
    // Started last, once the main window has agreed to close. The argument list is empty, so a
    // reset asked for on the first command line is not repeated.
    ProcessLauncher().start(QCoreApplication::applicationFilePath(), QStringList(), 0, nullptr);
}

// The result of the main window's close is not tested: if the user cancels there, the program goes
// on with this form closed.
void TexceptForm::bStopClick()
{
    TraceStep("32102");
    close();
    if (mainForm)
        mainForm->close();
    else
        TermineApplication(0);
}

bool TexceptForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mContext->viewport() && event->type() == QEvent::MouseMove)
        Protege([this] { mContextMouseMove(); }, this);
    // A key typed over the example starts a description of its own.
    if (watched == mContext && event->type() == QEvent::KeyPress && m_exemple)
        Protege(
            [this] {
                // Runs before the editor handles the key, so the typed character lands in an
                // emptied box. The flag is then cleared even if mContextMouseMove kept the text.
                mContextMouseMove();
                m_exemple = false;
            },
            this);
    return QWidget::eventFilter(watched, event);
}
