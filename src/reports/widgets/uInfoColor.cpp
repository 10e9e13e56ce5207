/*
 * Shows the synthesis of one or several hives in a small window that stays on top. Go feeds a hive
 * to synthese and keeps a handle on it, then montre writes the text, fits the height to it and
 * places the window beside the main one. Workspace changes arrive through changeEspace, which
 * rebuilds the text from the handles that still lead to a hive. The handles and synthese.ruches
 * describe the same hives and have to change together.
 */
#include "uInfoColor.h"

#include "kwRichEdit.h"
#include "uApiBox.h"
#include "uApiHote.h"
#include "uDialoguesSysteme.h"
#include "uHoteFenetres.h"
#include "uReglages.h"
#include "uTraceur.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QScreen>
#include <QtGui/QTextDocument>
#include <QtGui/QTextCursor>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStackedLayout>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

TInfosForm::TInfosForm(QWidget *parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("InfosForm"));
    setWindowTitle(QStringLiteral("Information"));
    setWindowOpacity(200 / 255.0);
    auto *col = new QVBoxLayout(this);
    auto *pile = new QStackedLayout;
    // Both widgets stay visible in the stack, with the current one in front: the waiting label
    // lies behind the text pane.
    pile->setStackingMode(QStackedLayout::StackAll);
    Re = new TkwRe(this);
    Re->setObjectName(QStringLiteral("Re"));
    Re->setReadOnly(true);
    Re->setCursorWidth(0);
    Re->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *patienter = new QLabel(QStringLiteral("Patienter.."), this);
    patienter->setAlignment(Qt::AlignCenter);
    pile->addWidget(Re);
    pile->addWidget(patienter);
    pile->setCurrentWidget(Re);
    col->addLayout(pile, 1);

    auto *barre = new QToolBar(this);
    barre->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto bouton = [&](const char *nom, const QString &texte, const QString &aide) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(nom));
        b->setText(texte);
        b->setToolTip(aide);
        barre->addWidget(b);
        return b;
    };
    bAjout = bouton("bAjout", QStringLiteral("&Mode ajout"),
                    QStringLiteral("Ajouter les infos en déplaçant le pointeur sur d'autres ruches"));
    bAjout->setCheckable(true);
    connect(bouton("bCopy", QStringLiteral("&Copier"), QStringLiteral("Dans le presse-papier")), &QToolButton::clicked,
            this, &TInfosForm::bCopyClick);
    connect(bouton("bRTF", QStringLiteral("&Exporter"), QStringLiteral("Ouvrir avec WordPad")), &QToolButton::clicked,
            this, &TInfosForm::bRTFClick);
    connect(bouton("bPrint", QStringLiteral("&Imprimer"), QString()), &QToolButton::clicked, this,
            &TInfosForm::bPrintClick);
    connect(bouton("bOk", QStringLiteral("&Ok"), QString()), &QToolButton::clicked, this, &TInfosForm::bOkClick);
    col->addWidget(barre);
    resize(420, 300);
    connect(&AvisEspace(), &TAvisEspace::Change, this, &TInfosForm::changeEspace);
}

void TInfosForm::Go(std::uint8_t q, const TOBox &box, TFigure &f)
{
    TraceStep("0B000");
    // Add mode counts only while the window is open; a hidden window starts again with this one
    // hive even if the button is still down.
    const bool ajout = isVisible() && bAjout->isChecked();
    const qsizetype avant = ajout ? synthese.ruches.size() : 0;
    if (synthese.Go(q, QCoreApplication::applicationName(), box.Nom, f, ajout, ReglagesFenetres.legendeRemplissage,
                    ReglagesFenetres.legendeContour)
        == TSynthese::Arret) {
        // On Arret the pane and the handles are emptied together, so that later workspace changes
        // find no hive to show again.
        m_ruches.clear();
        Re->clear();
        return;
    }
    if (!ajout)
        m_ruches.clear();
    // A handle is added only if the synthesis really grew. With two hives in add mode avant is 2:
    // a third makes 3 and gets its handle, while a call that leaves 2 adds none.
    if (synthese.ruches.size() > avant)
        m_ruches.emplace_back(&f);
    montre();
}

void TInfosForm::changeEspace(const TChangeEspace &c)
{
    // Changes that touch none of the hives shown cost no rebuild.
    if (!isVisible()
        || std::none_of(m_ruches.begin(), m_ruches.end(), [&c](const TRefRuche &r) { return c.Concerne(r); }))
        return;
    // A box being closed still answers: its hives are let go first.
    if (c.Genre == TGenreChange::Fermee)
        std::erase_if(m_ruches, [&c](const TRefRuche &r) { return c.Concerne(r); });
    // The surviving handles are set aside first, because m_ruches is emptied and filled again
    // below; a handle whose hive is gone is dropped here.
    std::vector<TRefRuche> restent;
    for (const TRefRuche &r : m_ruches)
        if (r.get())
            restent.push_back(r);
    m_ruches.clear();
    synthese.Vide();
    // An empty m_ruches makes the first hive start the synthesis, and the following ones are
    // appended. Only hives that were shown get their handle back, in the same order.
    for (const TRefRuche &r : restent)
        if (synthese.Go(synthese.Quoi, QCoreApplication::applicationName(), r.Rucher() ? r.Rucher()->Nom : QString(),
                        *r.get(), !m_ruches.empty(), ReglagesFenetres.legendeRemplissage,
                        ReglagesFenetres.legendeContour)
            == TSynthese::Montre)
            m_ruches.push_back(r);
    if (synthese.ruches.isEmpty()) {
        Re->clear();
        close();
        Hote().Status(QStringLiteral(" Les ruches montrées ne sont plus ouvertes: la synthèse est fermée"));
        return;
    }
    montre();
}

void TInfosForm::montre()
{
    Re->clear();
    Re->SetText(synthese.Texte());
    const QScreen *ecran = screen();
    const QRect dispo = ecran ? ecran->availableGeometry() : QRect(0, 0, 1024, 768);
    // Height of the title bar and borders, taken off the screen's height because resize counts the
    // inside only: a frame of 330 around 300 leaves 30, so 1040 available pixels give a limit of
    // 1010.
    const int cadre = frameGeometry().height() - height();
    // The text as the pane lays it out at its width: a title that wraps takes its two lines.
    if (layout())
        layout()->activate();
    Re->document()->setTextWidth(Re->viewport()->width());
    // Rounded up so that the last line is not cut: 210.3 becomes 211.
    const int texte = int(std::ceil(Re->document()->size().height()));
    resize(width(), HauteurSynthese(texte, dispo.height() - cadre));
    if (isVisible()) {
        raise();
    } else {
        show();
        Hote().Status(QStringLiteral(" Déplacer le pointeur sur une autre ruche pour changer ") + QStringLiteral("l'")
                      + windowTitle());
    }
    const QRect principal = HoteFenetres().CadrePrincipal();
    // Placed after resizing, because the position depends on the new frame height; the horizontal
    // place stays the user's.
    if (!principal.isEmpty())
        move(x(), HautSynthese(principal.top(), principal.height(), frameGeometry().height(), dispo.top()));
    Re->moveCursor(QTextCursor::Start);
}

void TInfosForm::bCopyClick() { Re->Exporter(0); }

void TInfosForm::bRTFClick() { Re->Exporter(1); }

void TInfosForm::bPrintClick()
{
    TraceStep("0B057");
    QPrinter printer(QPrinter::HighResolution);
    // No printer chosen: nothing is printed.
    if (!ChoisirImprimante(printer))
        return;
    printer.setDocName(synthese.TitreImpression(QCoreApplication::applicationName()));
    Re->document()->print(&printer);
}

void TInfosForm::bOkClick() { close(); }
