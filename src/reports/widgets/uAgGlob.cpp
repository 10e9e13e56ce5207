/*
 * Edits a dated work list as rich text, builds a beekeeping agenda from it and keeps the text in
 * .rtf files. bBuildClick sends the lines to ConstruitAgendaGlobal and shows the result in reAg,
 * while the source has its own optional colouring, done by drawLine line by line and by ColoreTout
 * for the whole text. Key presses reach eventFilter before the editor handles them, so wider
 * recolouring is put off through WaitAndDo and TimerTimer. Two things tell secuFich that there is
 * something to save: the enabled state of bSave and the comparison with m_texteEnregistre.
 */
#include "uAgGlob.h"

#include "kwRichEdit.h"
#include "uAgGlobModele.h"
#include "uApiFichier.h"
#include "uDialoguesPlanning.h"
#include "uChoixFichiers.h"
#include "uCouleurs.h"
#include "uDialogues.h"
#include "uFichiersOutils.h"
#include "uFormesOutils.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRtf.h"
#include "uRucherOutils.h"
#include "uTraceur.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kExemple = QStringLiteral("15/03/2023 visite de printemps\n5 placer langes pour controle varroas\n12 compter varroas\n"
                                        "15/4 pose des hausses\n3 matin: Orpheliner R1\nsoir: Placer barrette greffée dans R1");

// Resets the four properties that the colouring sets: text colour, background, slant and weight.
// The colour is read from the palette at the time of the call, so a change of background has to
// update the palette first.
QTextCharFormat FormatNormal(const QTextEdit *e)
{
    QTextCharFormat f;
    f.setForeground(e->palette().text().color());
    f.setBackground(Qt::transparent);
    f.setFontItalic(false);
    f.setFontWeight(QFont::Normal);
    return f;
}

} // namespace

TagGlobForm::TagGlobForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("agGlobForm"));
    setWindowTitle(QStringLiteral("Agenda apicole"));
    auto *rangee = new QHBoxLayout(this);
    reAg = new TkwRe(this);
    reAg->setObjectName(QStringLiteral("reAg"));
    reAg->setFontFamily(QStringLiteral("Liberation Mono"));
    reAg->setFontSize(13);
    rangee->addWidget(reAg, 3);
    auto *droite = new QVBoxLayout;
    rangee->addLayout(droite, 2);
    reSrc = new QTextEdit(this);
    reSrc->setObjectName(QStringLiteral("reSrc"));
    reSrc->setAcceptRichText(false);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(13);
    reSrc->setFont(f);
    reSrc->setPlainText(kExemple);
    droite->addWidget(reSrc, 1);

    auto bouton = [&](QGridLayout *g, int r, int c, const char *nom, const QString &texte, const QString &aide, int tag) {
        auto *b = new QPushButton(texte, this);
        b->setObjectName(QLatin1String(nom));
        b->setToolTip(aide);
        b->setProperty("Tag", tag);
        b->setAutoDefault(false);
        g->addWidget(b, r, c);
        return b;
    };
    auto coche = [&](QGridLayout *g, int r, int c, const char *nom, const QString &texte) {
        auto *b = new QCheckBox(texte, this);
        b->setObjectName(QLatin1String(nom));
        g->addWidget(b, r, c);
        return b;
    };
    auto *gbAgenda = new QGroupBox(QStringLiteral(" Agenda "), this);
    gbAgenda->setObjectName(QStringLiteral("gbAgenda"));
    auto *ga = new QGridLayout(gbAgenda);
    bBuild = bouton(ga, 0, 0, "bBuild", QStringLiteral("   Construire"), QString(), 0);
    bExport = bouton(ga, 1, 0, "bExport", QStringLiteral("   Exporter"), QString(), 0);
    cbFondBlanc = coche(ga, 0, 1, "cbFondBlanc", QStringLiteral("Fond blanc"));
    cbCouleur = coche(ga, 1, 1, "cbCouleur", QStringLiteral("En couleurs"));
    cbCouleur->setChecked(true);
    cbTitre = coche(ga, 0, 2, "cbTitre", QStringLiteral("Avec titre"));
    cbAll = coche(ga, 1, 2, "cbAll", QStringLiteral("Toutes dates"));
    droite->addWidget(gbAgenda);
    gbSource = new QGroupBox(QStringLiteral(" Texte source "), this);
    gbSource->setObjectName(QStringLiteral("gbSource"));
    auto *gs = new QGridLayout(gbSource);
    bLoad = bouton(gs, 0, 0, "bLoad", QStringLiteral("   Ouvrir"), QString(), 0);
    bSave = bouton(gs, 1, 0, "bSave", QStringLiteral(" Enregistrer"), QString(), 0);
    bSaveAs = bouton(gs, 2, 0, "bSaveAs", QStringLiteral("Enregistrer sous"), QString(), 0);
    cbFNoir = coche(gs, 0, 1, "cbFNoir", QStringLiteral("Fond noir"));
    cbCoul = coche(gs, 1, 1, "cbCoul", QStringLiteral("En couleurs"));
    bAvance = bouton(gs, 0, 2, "bAvance", QStringLiteral("Avancer"), QStringLiteral("Réduire les dates d'une journée"), -1);
    bRetard = bouton(gs, 1, 2, "bRetard", QStringLiteral("Retarder"), QStringLiteral("Augmenter les dates d'une journée"), 1);
    gs->addWidget(new QLabel(QStringLiteral("Depuis le curseur dans le texte"), this), 2, 2);
    bReplace = bouton(gs, 2, 1, "bReplace", QStringLiteral("Remplacer"), QString(), 0);
    droite->addWidget(gbSource);
    auto *bas = new QGridLayout;
    bHmax = bouton(bas, 0, 0, "bHmax", QStringLiteral("Hauteur"), QString(), 0);
    bHelp = bouton(bas, 0, 1, "bHelp", QStringLiteral("&Aide"), QString(), 0);
    bClose = bouton(bas, 0, 2, "bClose", QStringLiteral("Fermer"), QString(), 0);
    droite->addLayout(bas);
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setSingleShot(true);

    connect(bBuild, &QPushButton::clicked, this, &TagGlobForm::bBuildClick);
    connect(bExport, &QPushButton::clicked, this, &TagGlobForm::bExportClick);
    connect(bLoad, &QPushButton::clicked, this, &TagGlobForm::bLoadClick);
    connect(bSave, &QPushButton::clicked, this, &TagGlobForm::bSaveClick);
    connect(bSaveAs, &QPushButton::clicked, this, &TagGlobForm::bSaveAsClick);
    connect(bAvance, &QPushButton::clicked, this, [this] { bEvanceRetardClick(-1); });
    connect(bRetard, &QPushButton::clicked, this, [this] { bEvanceRetardClick(1); });
    connect(bReplace, &QPushButton::clicked, this, &TagGlobForm::bReplaceClick);
    connect(bHmax, &QPushButton::clicked, this, [this] {
        if (QWidget *m = MainFormOrActive(); m && m != this) {
            // move() places the frame: setGeometry would put the title bar above the main window.
            move(x(), m->y());
            resize(width(), m->height());
        }
    });
    connect(bHelp, &QPushButton::clicked, this, [] { AfficheAide(QStringLiteral("AgendaGlobal"), QStringLiteral("doc"), 0); });
    connect(bClose, &QPushButton::clicked, this, &TagGlobForm::bCloseClick);
    // The title and the date choice change the agenda's content, so it is built again, but only if
    // one is already shown. The colour and background boxes merely redraw it.
    connect(cbTitre, &QCheckBox::clicked, this, [this] {
        if (!reAg->document()->isEmpty())
            bBuildClick();
    });
    connect(cbAll, &QCheckBox::clicked, this, [this] {
        if (!reAg->document()->isEmpty())
            bBuildClick();
    });
    connect(cbCouleur, &QCheckBox::clicked, this, &TagGlobForm::cbCouleurClick);
    connect(cbFondBlanc, &QCheckBox::clicked, this, &TagGlobForm::cbFondBlancClick);
    connect(cbCoul, &QCheckBox::clicked, this, &TagGlobForm::cbCoulClick);
    // Typing counts whether or not the text is coloured.
    connect(reSrc, &QTextEdit::textChanged, this, [this] {
        if (texteModifie())
            bSave->setEnabled(true);
    });
    connect(cbFNoir, &QCheckBox::clicked, this, &TagGlobForm::cbFNoirClick);
    connect(Timer, &QTimer::timeout, this, &TagGlobForm::TimerTimer);
    connect(reSrc, &QTextEdit::cursorPositionChanged, this, [this] {
        const QTextCursor c = reSrc->textCursor();
        // Both are 0-based and the title adds 1. gy is also the line that TimerTimer repaints for
        // task 2.
        gx = c.positionInBlock();
        gy = c.blockNumber();
        gbSource->setTitle(QStringLiteral(" Source Ligne: %1  Colonne: %2 ").arg(gy + 1).arg(gx + 1));
        setReplace();
    });
    connect(reSrc, &QTextEdit::selectionChanged, this, &TagGlobForm::setReplace);
    reSrc->installEventFilter(this);
}

QStringList TagGlobForm::lignesSource() const
{
    // One entry per text block, so an index in this list can be passed to findBlockByNumber, as
    // the error and shift code does.
    return reSrc->toPlainText().split(QLatin1Char('\n'));
}

void TagGlobForm::go()
{
    TraceStep("1E000");
    // Open already with typed text: the user keeps it, or lets the last file replace it.
    if (isVisible() && secuFich() == mrAnnuler) {
        raise();
        return;
    }
    // The folder and the extension must be set before any path is built below, and the load and
    // save methods use them later.
    srcDir = DossierDonnees + QStringLiteral("Agenda/Global/");
    extFiles = QStringLiteral(".rtf");
    show();
    raise();
    clAnnee = 0x0070E0;
    resize(1200, height());
    reAg->clear();
    reAg->setBGtext(-1);
    cbFondBlanc->setChecked(!Reglages.FondNoir);
    cbFNoir->setChecked(Reglages.FondNoir);
    cbTitre->setChecked(false);
    cbAll->setChecked(false);
    cbCoul->setChecked(false);
    QDir().mkpath(srcDir);
    bExport->setEnabled(false);
    const QString nf = srcDir + Reglages.lastAgGlob + extFiles;
    // The name comes from the settings, so it has to pass NomDeFichierSur before the file is
    // looked up. Without a usable name the text already in the pane stays.
    if (!Reglages.lastAgGlob.isEmpty() && NomDeFichierSur(Reglages.lastAgGlob) && QFileInfo::exists(nf))
        ChargeSource(nf);
    // Whatever text is now in the pane, loaded or not, becomes the reference, so opening the
    // window does not count as a change.
    retientTexte();
    bSave->setEnabled(false);
    bExport->setEnabled(cbFondBlanc->isChecked());
    setReplace();
}

void TagGlobForm::retientTexte() { m_texteEnregistre = reSrc->toPlainText(); }

bool TagGlobForm::texteModifie() const { return reSrc->toPlainText() != m_texteEnregistre; }

bool TagGlobForm::ChargeSource(const QString &fichier)
{
    QByteArray octets;
    if (!ChargeTexteRiche(fichier, *reSrc, &octets))
        return false;
    // The raw bytes tell real RTF from plain text with the same extension; colouring is switched
    // on only for RTF that carries formatting.
    const bool riche = octets.startsWith("{\\rtf");
    nfAct = QFileInfo(fichier).completeBaseName();
    setWindowTitle(CaptionAgGlob(nfAct, 0));
    const bool formate = riche && RtfLooksFormatted(octets);
    // Must come before ColoreTout, because drawLine does nothing while this box is unticked.
    // setChecked emits no clicked signal, so cbCoulClick does not run as well.
    cbCoul->setChecked(formate);
    if (formate) {
        clAnnee = CouleurAnnee(lignesSource());
        ColoreTout();
    }
    // These two steps have to follow the colouring: drawLine enables bSave for each line it is
    // given, and a freshly loaded file would otherwise look unsaved.
    retientTexte();
    bSave->setEnabled(false);
    return true;
}

void TagGlobForm::showErrLine(int i)
{
    if (i < 0 || i >= reSrc->document()->blockCount())
        return;
    const QTextBlock b = reSrc->document()->findBlockByNumber(i);
    QTextCursor c(b);
    const QString t = b.text();
    // Finds the first word of the line, past leading blanks: in "  5 placer" the start is 2 and
    // the end 3, so just the 5 is marked. A blank line gives an empty range.
    int debut = 0;
    while (debut < t.size() && (t[debut] == QLatin1Char(' ') || t[debut] == QLatin1Char('\t')))
        ++debut;
    int fin = debut;
    while (fin < t.size() && t[fin] != QLatin1Char(' ') && t[fin] != QLatin1Char('\t'))
        ++fin;
    c.setPosition(b.position() + debut);
    c.setPosition(b.position() + fin, QTextCursor::KeepAnchor);
    QTextCharFormat f;
    f.setBackground(BgrToColor(0x0070E0));
    c.mergeCharFormat(f);
    // Making this the editor's cursor selects the word and moves the caret to the faulty line,
    // which the next call scrolls into view.
    reSrc->setTextCursor(c);
    reSrc->ensureCursorVisible();
}

void TagGlobForm::bBuildClick()
{
    TraceStep("1E100");
    // Emptied first, so that an error box does not leave an earlier agenda beside a source it no
    // longer matches.
    reAg->clear();
    const TAgGlobResultat r = ConstruitAgendaGlobal(lignesSource(), {cbTitre->isChecked(), cbAll->isChecked(), nfAct});
    // Warnings are shown even when the build then fails, and before its error.
    for (const QString &a : r.avertissements)
        InfoBox(a, ibAvertissement);
    if (!r.boiteErreur.isEmpty()) {
        showErrLine(r.ligneErreur);
        InfoBox(r.boiteErreur, ibErreur);
        return;
    }
    // An unsuccessful result is drawn in colour whatever the box says. The caption and the export
    // button change only after a successful build.
    reAg->SetText(r.lignes.join(QStringLiteral("\r\n")), r.ok ? cbCouleur->isChecked() : true);
    if (!r.ok) {
        showErrLine(r.ligneErreur);
        return;
    }
    setWindowTitle(r.caption);
    bExport->setEnabled(true);
}

void TagGlobForm::bExportClick()
{
    reAg->Exporter(1);
}

bool TagGlobForm::ecritSource(const QString &fichier)
{
    return EcritTexteRiche(fichier, *reSrc);
}

void TagGlobForm::bLoadClick()
{
    TraceStep("1E101");
    if (secuFich() == mrAnnuler)
        return;
    const QString nf = ChoisirFichier({.Titre = QStringLiteral("Ouvrir"), .Filtre = QStringLiteral("Textes|*.rtf|Tous fichiers|*.*"),
                                        .Dossier = srcDir, .Nom = nfAct.isEmpty() ? QString() : nfAct + extFiles});
    if (!nf.isEmpty())
        ChargeSource(nf);
}

void TagGlobForm::bSaveClick()
{
    TraceStep("1E067");
    // A text that was never loaded or saved has no name yet, so the user is asked for one.
    if (nfAct.isEmpty()) {
        bSaveAsClick();
        return;
    }
    // On failure bSave stays enabled, and secuFich reads that as a save that did not happen.
    if (!ecritSource(srcDir + nfAct + extFiles))
        return;
    retientTexte();
    bSave->setEnabled(false);
    Reglages.lastAgGlob = nfAct;
}

void TagGlobForm::bSaveAsClick()
{
    TraceStep("1E102");
    QString nf = ChoisirFichier({.Titre = QStringLiteral("Enregistrer sous"), .Filtre = QStringLiteral("Textes|*.rtf|Tous fichiers|*.*"),
                                  .Dossier = srcDir, .Sauver = true, .Nom = nfAct});
    if (nf.isEmpty())
        return;
    nf = ForceExtension(nf, extFiles);
    if (!ecritSource(nf))
        return;
    // The new name is adopted after the write, so a failed or cancelled save leaves the current
    // name, caption and setting alone.
    nfAct = QFileInfo(nf).completeBaseName();
    Reglages.lastAgGlob = nfAct;
    setWindowTitle(CaptionAgGlob(nfAct, 0));
    retientTexte();
    bSave->setEnabled(false);
}

std::uint8_t TagGlobForm::secuFich()
{
    // bSave can be enabled while the text is unchanged, for instance after colouring, so both
    // signs are checked. The result 0 means there was nothing to ask.
    if (!bSave->isEnabled() && !texteModifie())
        return 0;
    const std::uint8_t r = InfoBox(QStringLiteral("Sauver le texte en cours ?"), ibOuiNonAnnuler);
    if (r == mrOui) {
        bSaveClick();
        // A save that did not happen (its dialog cancelled, a failed write) keeps the text.
        if (bSave->isEnabled())
            return mrAnnuler;
    }
    // Closing the question without an answer counts as Cancel, so callers have a single value to
    // test before they drop the text.
    return r == mrFerme ? std::uint8_t(mrAnnuler) : r;
}

void TagGlobForm::bCloseClick()
{
    TraceStep("1E004");
    close();
}

void TagGlobForm::closeEvent(QCloseEvent *e)
{
    // Stops a pending recolouring from running while the question is open or after the window has
    // closed.
    Timer->stop();
    // Stored before the question, so that if the answer leads to a save under a new name,
    // bSaveAsClick can put that name in its place.
    Reglages.lastAgGlob = nfAct;
    if (secuFich() == mrAnnuler) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TagGlobForm::setReplace()
{
    // Runs on every move of the cursor or the selection, so sRepl follows what is selected at the
    // moment.
    sRepl = reSrc->textCursor().selectedText();
    const bool ok = RemplacementPossible(sRepl);
    bReplace->setEnabled(ok);
    bReplace->setToolTip(ok ? QStringLiteral("Remplacer \"") + sRepl + QStringLiteral("\" dans tout le texte") : QString());
}

void TagGlobForm::bReplaceClick()
{
    TraceStep("1E103");
    // A copy is needed because the edits below can change the selection, and setReplace would then
    // overwrite sRepl in the middle of the loop.
    const QString ancien = sRepl;
    if (!RemplacementPossible(ancien))
        return;
    QString nouveau = ancien;
    if (!GetStr(QStringLiteral("Texte de remplacement"), nouveau,
                QStringLiteral("Indiquer par quoi remplacer\r\"") + ancien + QStringLiteral("\"\r") + QStringLiteral("dans tout le texte")))
        return;
    QTextCursor c(reSrc->document());
    // Groups all the replacements into one undo step.
    c.beginEditBlock();
    QTextCursor trouve = reSrc->document()->find(ancien, 0, QTextDocument::FindCaseSensitively);
    while (!trouve.isNull()) {
        trouve.insertText(nouveau);
        // The search resumes after the inserted text. Replacing "R1" by "R12" would otherwise find
        // the new "R1" again and never end.
        trouve = reSrc->document()->find(ancien, trouve.position(), QTextDocument::FindCaseSensitively);
    }
    c.endEditBlock();
    bSave->setEnabled(true);
}

void TagGlobForm::bEvanceRetardClick(int tag)
{
    TraceStep("1E104");
    bSave->setEnabled(true);
    // The caret is kept as a document position, since rewriting the lines below can move it.
    const int caret = reSrc->textCursor().position();
    const TAgGlobDecalage d = DecaleDelais(lignesSource(), reSrc->textCursor().blockNumber(), tag);
    if (!d.ok) {
        showErrLine(d.ligneErreur);
        InfoBox(d.boiteErreur, ibErreur);
        return;
    }
    // The selection stops before the block separator, so a line is replaced in place and the later
    // indices in modifiees still point to the right blocks.
    for (int i : d.modifiees) {
        QTextBlock b = reSrc->document()->findBlockByNumber(i);
        QTextCursor c(b);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat f = FormatNormal(reSrc);
        // With colouring on, shifted lines are written in red for a moment; the timer started at
        // the end of the method restores the usual colours.
        if (cbCoul->isChecked())
            f.setForeground(Qt::red);
        c.insertText(d.lignes[i], f);
    }
    QTextCursor c = reSrc->textCursor();
    // A shift can shorten the text, for example from 10 to 9. characterCount includes the final
    // separator, so the last valid position is one less, which is 0 in an empty document.
    c.setPosition(std::min(caret, reSrc->document()->characterCount() - 1));
    reSrc->setTextCursor(c);
    if (cbCoul->isChecked())
        WaitAndDo(0, 1000);
}

void TagGlobForm::drawLine(int i, int col)
{
    if (!cbCoul->isChecked())
        return;
    // Colours are saved with the text, so applying them counts as something to save even when no
    // character has changed.
    bSave->setEnabled(true);
    const QTextBlock b = reSrc->document()->findBlockByNumber(i);
    if (!b.isValid())
        return;
    const QString t = b.text();
    // col is the caret column while typing, and 0 when whole lines are repainted. A line that
    // starts with '*' is restyled when the caret is at its very beginning.
    if (col <= 1 && t.startsWith(QLatin1Char('*'))) {
        QTextCursor c(b);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setFontItalic(true);
        f.setForeground(cbFNoir->isChecked() ? QColor(255, 0, 255) : BgrToColor(0x800080));
        c.mergeCharFormat(f);
        return;
    }
    // Typing further right is taken as not touching the first word, which saves repainting at each
    // key.
    if (col >= 10)
        return;
    int fin = 0;
    while (fin < t.size() && t[fin] != QLatin1Char(' ') && t[fin] != QLatin1Char('\t'))
        ++fin;
    // An empty line or one that starts with a blank has no first word to mark. Without this exit,
    // the empty word would pass the digit test below.
    if (fin == 0)
        return;
    const QString mot = t.left(fin);
    QTextCharFormat f;
    bool chiffres = true;
    for (QChar ch : mot)
        chiffres = chiffres && ch.isDigit();
    // In "12 compter varroas" the 12 turns bold red; in "15/4 pose des hausses" the 15/4 gets the
    // clAnnee background; a first word like "soir:" is left as it is.
    if (chiffres) {
        f.setFontWeight(QFont::Bold);
        f.setForeground(Qt::red);
    } else if (mot.contains(QLatin1Char('/'))) {
        f.setBackground(BgrToColor(clAnnee));
    } else {
        return;
    }
    QTextCursor c(b);
    c.setPosition(b.position() + fin, QTextCursor::KeepAnchor);
    // The format is merged and nothing is removed, so a line that has changed its kind must be
    // reset by the caller first.
    c.mergeCharFormat(f);
}

void TagGlobForm::ColoreTout()
{
    QTextCursor tout(reSrc->document());
    tout.select(QTextCursor::Document);
    // setCharFormat replaces the formats outright, which clears old marks, including the
    // background left by showErrLine. If colouring has been switched off meanwhile, drawLine
    // returns at once and the text stays plain.
    tout.setCharFormat(FormatNormal(reSrc));
    for (int i = 0; i < reSrc->document()->blockCount(); ++i)
        drawLine(i, 0);
}

void TagGlobForm::texteSimple()
{
    const int caret = reSrc->textCursor().position();
    // Setting the text again as plain text drops every format. It also clears the undo history and
    // moves the caret to the start, hence the restoring below.
    reSrc->setPlainText(reSrc->toPlainText());
    QTextCursor c = reSrc->textCursor();
    c.setPosition(std::min(caret, reSrc->document()->characterCount() - 1));
    reSrc->setTextCursor(c);
}

void TagGlobForm::cbCoulClick()
{
    const int caret = reSrc->textCursor().position();
    // Worked out from the current lines before ColoreTout, because drawLine uses it as the
    // background of the dates.
    clAnnee = CouleurAnnee(lignesSource());
    if (cbCoul->isChecked()) {
        reSrc->setFocus();
        ColoreTout();
    } else {
        texteSimple();
    }
    QTextCursor c = reSrc->textCursor();
    c.setPosition(std::min(caret, reSrc->document()->characterCount() - 1));
    reSrc->setTextCursor(c);
}

void TagGlobForm::cbFNoirClick()
{
    const bool colore = cbCoul->isChecked();
    // Colouring is switched off and the formats are dropped first, since the colours in the text
    // were chosen for the previous background.
    cbCoul->setChecked(false);
    texteSimple();
    QPalette p = reSrc->palette();
    p.setColor(QPalette::Base, cbFNoir->isChecked() ? QColor(Qt::black) : palette().button().color());
    p.setColor(QPalette::Text, cbFNoir->isChecked() ? QColor(0, 255, 255) : QColor(0, 0, 128));
    reSrc->setPalette(p);
    if (colore) {
        cbCoul->setChecked(true);
        // Recolouring runs after the palette has changed, so that FormatNormal and the comment
        // colour match the new background.
        WaitAndDo(0, 100);
    }
}

void TagGlobForm::cbFondBlancClick()
{
    bExport->setEnabled(cbFondBlanc->isChecked());
    reAg->setBGtext(cbFondBlanc->isChecked() ? 0 : 1);
    reAg->Redraw(cbCouleur->isChecked());
}

void TagGlobForm::cbCouleurClick()
{
    reAg->Redraw(cbCouleur->isChecked());
}

void TagGlobForm::WaitAndDo(int q, int dly)
{
    // There is a single pending task: a new call replaces its number and restarts the delay, so
    // fast typing leads to one repaint. Task 0 recolours everything, 1 strips the formats and then
    // recolours, and 2 redoes the caret's line.
    m_tag = q;
    Timer->start(dly);
}

void TagGlobForm::TimerTimer()
{
    Timer->stop();
    if (m_tag == 1)
        texteSimple();
    if (m_tag == 0 || m_tag == 1) {
        ColoreTout();
    } else if (m_tag == 2) {
        // The line is reset before it is drawn because it may have changed its kind: deleting the
        // '*' of a comment must also remove its colour and slant.
        QTextCursor c(reSrc->document()->findBlockByNumber(gy));
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        c.setCharFormat(FormatNormal(reSrc));
        gx = 0;
        drawLine(gy, 0);
    }
}

bool TagGlobForm::eventFilter(QObject *o, QEvent *e)
{
    if (o == reSrc && cbCoul->isChecked()) {
        if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            // The editor has not handled the key yet, so this is the column before the change:
            // Backspace at column 1 is about to remove the first character of the line, perhaps
            // its '*'.
            const int col = reSrc->textCursor().positionInBlock();
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || (k->key() == Qt::Key_Backspace && col == 1))
                WaitAndDo(1, 100);
            else if ((k->key() == Qt::Key_Delete || (k->key() == Qt::Key_Asterisk && (k->modifiers() & Qt::KeypadModifier)))
                     && col == 0)
                WaitAndDo(2, 100);
        } else if (e->type() == QEvent::KeyRelease) {
            // By the time the key is released the text has been updated, so the caret's line can
            // be drawn directly.
            const QTextCursor c = reSrc->textCursor();
            drawLine(c.blockNumber(), c.positionInBlock());
        }
    }
    // The key is not consumed here; the base class decides, so the editor still gets it.
    return QDialog::eventFilter(o, e);
}
