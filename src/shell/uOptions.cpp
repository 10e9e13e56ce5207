/*
 * Shows the program's settings in a window of tabbed pages and stores what the user changed,
 * driven by a table that ties a setting to its control with a function to show it, one to take it
 * back and sometimes one to refuse it. Go fills the controls from the global Reglages, then m_vu
 * keeps what the controls give back. bOkClick runs the refusals first and then writes the settings
 * whose control no longer agrees with m_vu, so the snapshot must follow the filling. Legends,
 * remarks and the sharing mode travel outside the table with their own show and store steps. One
 * event filter guards the line layouts that the stored texts rely on.
 */
#include "uOptions.h"

#include "CheckCombo.h"
#include "MainUnit.h"
#include "MoisJour.h"
#include "PageExtControl.h"
#include "RadioGroup.h"
#include "kwRichEdit.h"
#include "uChoixFichiers.h"
#include "uCouleurs.h"
#include "uDialoguesSysteme.h"
#include "uDiversOutils.h"
#include "uExceptions.h"
#include "uFichiersOutils.h"
#include "uNombresOutils.h"
#include "uPartage.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextBlock>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

// The form created last: the constructor sets it, and the destructor clears it when it still
// points to the form being destroyed.
TOptionForm *OptionForm = nullptr;

namespace {

QString titreAppli() { return QCoreApplication::applicationName(); }

// Splits on any of the three line endings and keeps empty lines: "a\r\nb\rc" gives a, b, c. An
// empty text gives one empty line, not an empty list, so callers can't use isEmpty to detect it.
QStringList lignes(const QString &t)
{
    QString s = t;
    // The pair goes first: replacing the lone carriage returns before it would turn each "\r\n"
    // into two breaks and add an empty line.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s.split(QLatin1Char('\n'));
}
// The form in which the memos are stored, whatever line endings the text came with.
QString crlf(const QString &t) { return lignes(t).join(QStringLiteral("\r\n")); }

// ---- Lines of the table: one kind of control each.

using Montre = std::function<void(TOptionForm &, const TS &)>;
using Prend = std::function<void(const TOptionForm &, TS &)>;

// The link holds pointers to members, not a control, so the table can be built once and used with
// whichever form is passed in. Any value but 0 shows as checked and reads back as 1. A stored 2
// still survives an OK, because the snapshot also holds the 1 that was read back and no change is
// seen.
template <class F>
TLienReglage caseACocher(const char *nom, const char *champ, std::uint8_t page, QCheckBox *TOptionForm::*c, F TS::*f)
{
    return {nom, champ, page, [c, f](TOptionForm &o, const TS &t) { (o.*c)->setChecked(t.*f != 0); },
            [c, f](const TOptionForm &o, TS &t) { t.*f = F((o.*c)->isChecked()); }};
}
// Several boxes share the byte Alertes, so taking one back changes its own bit and leaves the
// others. With b = 3 the mask is 8, and unchecking the box turns 0x9F into 0x97.
TLienReglage bit(const char *nom, std::uint8_t page, QCheckBox *TOptionForm::*c, int b)
{
    const quint8 m = quint8(1u << b);
    return {nom, "Alertes", page, [c, m](TOptionForm &o, const TS &t) { (o.*c)->setChecked(t.Alertes & m); },
            [c, m](const TOptionForm &o, TS &t) { t.Alertes = quint8((o.*c)->isChecked() ? (t.Alertes | m) : (t.Alertes & ~m)); }};
}
// The setting is the index of the chosen button, so the order of a group's items is part of the
// stored format. A group without a choice gives -1, which is taken back as 0.
template <class F>
TLienReglage choix(const char *nom, const char *champ, std::uint8_t page, TRadioGroup *TOptionForm::*c, F TS::*f)
{
    return {nom, champ, page, [c, f](TOptionForm &o, const TS &t) { (o.*c)->setItemIndex(int(t.*f)); },
            [c, f](const TOptionForm &o, TS &t) { t.*f = F(qMax(0, (o.*c)->ItemIndex())); }};
}
// The spin box forces a value into its range. An incubation of 20 shows as 15 in a box that stops
// at 15, the snapshot then holds 15 too, and the stored 20 stays until the user moves the box.
template <class F>
TLienReglage compteur(const char *nom, const char *champ, std::uint8_t page, QSpinBox *TOptionForm::*c, F TS::*f)
{
    return {nom, champ, page, [c, f](TOptionForm &o, const TS &t) { (o.*c)->setValue(int(t.*f)); },
            [c, f](const TOptionForm &o, TS &t) { t.*f = F((o.*c)->value()); }};
}
// The text is taken exactly as typed, blanks at its ends included.
TLienReglage texte(const char *nom, const char *champ, std::uint8_t page, QLineEdit *TOptionForm::*c, QString TS::*f)
{
    return {nom, champ, page, [c, f](TOptionForm &o, const TS &t) { (o.*c)->setText(t.*f); },
            [c, f](const TOptionForm &o, TS &t) { t.*f = (o.*c)->text(); }};
}
// A whole number from min to max, as typed: anything else is refused with its range, except
// the stored value left as it was shown.
QString refusNombre(const QString &texte, const char *quoi, int min, int max, int vu)
{
    bool ok = false;
    const QString t = texte.trimmed();
    // vu is the value the field showed when it was filled. A stored 0 in a field for 1 to 99 would
    // otherwise block OK although the user never touched it.
    if (t == QString::number(vu))
        return QString();
    const int v = t.toInt(&ok);
    // toInt fails on an empty text, on letters and on decimals, so ok covers these. It does accept
    // a plus sign, which is why "+5" needs its own test. Leading zeros pass: "007" counts as 7.
    if (ok && !t.startsWith(QLatin1Char('+')) && v >= min && v <= max)
        return QString();
    // The message quotes the text untrimmed, as the user sees it in the field, and uses "\r" as
    // its line break like the other messages here.
    return QLatin1Char('"') + texte + QStringLiteral("\" n'est pas accepté pour ") + QString::fromUtf8(quoi)
           + QStringLiteral(" :\rentrer un nombre entier de ") + QString::number(min) + QStringLiteral(" à ") + QString::number(max)
           + QLatin1Char('.');
}
constexpr int kPoidsMax = 99; // kg: a weighing reads 1..99
// Unreadable text is taken back as 0, which does not reach the settings: bOkClick calls the
// refusal of each line before it stores anything. quoi is kept as a bare pointer in the link, so
// it must be a literal or live as long as the table.
TLienReglage nombre(const char *nom, const char *champ, std::uint8_t page, QLineEdit *TOptionForm::*c, quint16 TS::*f,
                    const char *quoi)
{
    return {nom, champ, page, [c, f](TOptionForm &o, const TS &t) { (o.*c)->setText(QString::number(t.*f)); },
            [c, f](const TOptionForm &o, TS &t) { t.*f = quint16((o.*c)->text().trimmed().toInt()); },
            [c, f, quoi](const TOptionForm &o, const TS &vu) { return refusNombre((o.*c)->text(), quoi, 1, kPoidsMax, vu.*f); }};
}
// The control works with "\n" and the setting with "\r\n". A stored text with other endings reads
// back changed, but the snapshot has gone through the same conversion, so this alone does not
// count as an edit.
TLienReglage memo(const char *nom, const char *champ, std::uint8_t page, QPlainTextEdit *TOptionForm::*c, QString TS::*f)
{
    return {nom, champ, page, [c, f](TOptionForm &o, const TS &t) { (o.*c)->setPlainText(lignes(t.*f).join(QLatin1Char('\n'))); },
            [c, f](const TOptionForm &o, TS &t) { t.*f = crlf((o.*c)->toPlainText()); }};
}
// i counts from 0 here, while SetFolder numbers the same two folders 1 and 2.
TLienReglage dossierSauvegarde(const char *nom, std::uint8_t page, QLineEdit *TOptionForm::*c, int i)
{
    return {nom, "SaveFolder", page, [c, i](TOptionForm &o, const TS &t) { (o.*c)->setText(t.SaveFolder[std::size_t(i)]); },
            [c, i](const TOptionForm &o, TS &t) { t.SaveFolder[std::size_t(i)] = (o.*c)->text(); }};
}
TLienReglage dateHiver(const char *nom, const char *champ, TMoisJour *TOptionForm::*c, quint16 TS::*f)
{
    // Only the nine low bits of the setting go to the control and come back from it. The sum stays
    // within 16 bits: 0xFE00 + 0x1FF is 0xFFFF.
    return {nom, champ, pgHivernage, [c, f](TOptionForm &o, const TS &t) { (o.*c)->Init(PackedDate(0xFE00 + (t.*f & 0x1FF)), true); },
            [c, f](const TOptionForm &o, TS &t) {
                // A control the user left without a day keeps the bound it showed.
                if ((o.*c)->DateValide())
                    t.*f = quint16((o.*c)->GetDate() & 0x1FF);
            }};
}

// Builds the table. The first string must be the object name given to the control by its page
// builder, since bOkClick finds the refused control by it; the page number is the page opened
// then. As OK stops at the first refusal, the order of the lines decides which of several wrong
// values is reported first.
std::vector<TLienReglage> construitLiens()
{
    using O = TOptionForm;
    std::vector<TLienReglage> l;
    l.push_back(memo("ApiMemo", "Apicult", pgApiculteur, &O::ApiMemo, &TS::Apicult));
    l.push_back(memo("VetMemo", "VetCons", pgAutresAgents, &O::VetMemo, &TS::VetCons));
    l.push_back(memo("AgsanMemo", "AgSan", pgAutresAgents, &O::AgsanMemo, &TS::AgSan));
    l.push_back(choix("rgClic", "Clic", pgAffichage, &O::rgClic, &TS::Clic));
    l.push_back(caseACocher("cbTranspar", "bulTranspar", pgAffichage, &O::cbTranspar, &TS::bulTranspar));
    l.push_back(caseACocher("cbPosAuto", "bulPosAuto", pgAffichage, &O::cbPosAuto, &TS::bulPosAuto));
    l.push_back(caseACocher("cbBulAge", "bulAge", pgAffichage, &O::cbBulAge, &TS::bulAge));
    // The combo is editable, so its text is the value, not its index: a size missing from the
    // list, such as 11, can be shown, typed and stored.
    l.push_back({"cboxTailleText", "TextSize", pgAffichage,
                 [](O &o, const TS &t) { o.cboxTailleText->setCurrentText(QString::number(t.TextSize)); },
                 [](const O &o, TS &t) { t.TextSize = quint16(o.cboxTailleText->currentText().trimmed().toInt()); },
                 [](const O &o, const TS &vu) {
                     // The accepted range is wider than the sizes offered in the list, which run
                     // from 8 to 20.
                     return refusNombre(o.cboxTailleText->currentText(), "la taille des textes", 6, 72, vu.TextSize);
                 }});
    l.push_back(caseACocher("cbScaledVisit", "ScaledVisit", pgAffichage, &O::cbScaledVisit, &TS::ScaledVisit));
    l.push_back(caseACocher("cbDeplacer", "rePlacer", pgAffichage, &O::cbDeplacer, &TS::rePlacer));
    l.push_back(caseACocher("cbFondNoir", "FondNoir", pgAffichage, &O::cbFondNoir, &TS::FondNoir));
    l.push_back(caseACocher("cbDiapo", "Diapo", pgAffichage, &O::cbDiapo, &TS::Diapo));
    l.push_back(choix("rgVoletExp", "VoletExp", pgAffichage, &O::rgVoletExp, &TS::VoletExp));
    l.push_back(caseACocher("cbRn", "Rn", pgAffichage, &O::cbRn, &TS::Rn));
    l.push_back(nombre("edPoidsMini", "PoidsMin", pgAffichage, &O::edPoidsMini, &TS::PoidsMin, "le poids minimum"));
    l.push_back(nombre("edPoidsSuf", "PoidsSuf", pgAffichage, &O::edPoidsSuf, &TS::PoidsSuf, "le poids suffisant"));
    l.push_back({"ccbAutoChange", "AutoChange", pgAffichage, [](O &o, const TS &t) { o.ccbAutoChange->setValue(t.AutoChange); },
                 [](const O &o, TS &t) { t.AutoChange = o.ccbAutoChange->GetValue(); }});
    l.push_back(caseACocher("cbDatDecrois", "DatVisCroissantes", pgAffichage, &O::cbDatDecrois, &TS::DatVisCroissantes));
    // One line in the memo is one item of a list separated by commas: "acacia,sapin" shows as two
    // lines and is joined again. A comma typed within a line would therefore split it at the next
    // display, which is why eventFilter swallows that key. An empty line becomes an empty item.
    l.push_back({"MemoMiels", "AutresMiels", pgAffichage,
                 [](O &o, const TS &t) { o.MemoMiels->setPlainText(QString(t.AutresMiels).replace(QLatin1Char(','), QLatin1Char('\n'))); },
                 [](const O &o, TS &t) { t.AutresMiels = lignes(o.MemoMiels->toPlainText()).join(QLatin1Char(',')); }});
    l.push_back(caseACocher("cbLastFile", "recharger", pgDonnees, &O::cbLastFile, &TS::recharger));
    l.push_back(caseACocher("cbPos", "SaveFen", pgDonnees, &O::cbPos, &TS::SaveFen));
    l.push_back(choix("rgMsj", "msjMode", pgDonnees, &O::rgMsj, &TS::msjMode));
    l.push_back(texte("edSrcPoids", "SrcPoids", pgDonnees, &O::edSrcPoids, &TS::SrcPoids));
    l.push_back(compteur("edIncub", "DureeIncub", pgDonnees, &O::edIncub, &TS::DureeIncub));
    l.push_back(compteur("edNpilHaus", "nPilHaus", pgDonnees, &O::edNpilHaus, &TS::nPilHaus));
    l.push_back(texte("edPrefix", "pxHaus", pgDonnees, &O::edPrefix, &TS::pxHaus));
    l.push_back(caseACocher("cbCave", "Cave", pgDonnees, &O::cbCave, &TS::Cave));
    l.push_back(caseACocher("cbDatEclos", "DemDatEclos", pgDonnees, &O::cbDatEclos, &TS::DemDatEclos));
    // The setting counts from 1 and the buttons from 0: a stored 2 selects the button of index 1,
    // which is taken back as 2.
    l.push_back({"rgSCount", "SCount", pgDonnees,
                 [](O &o, const TS &t) {
                     // 0 stands for no button, so the group is left as it is. A group without a
                     // choice reads back as -1 + 1, again 0.
                     if (t.SCount != 0)
                         o.rgSCount->setItemIndex(t.SCount - 1);
                 },
                 [](const O &o, TS &t) { t.SCount = quint8(o.rgSCount->ItemIndex() + 1); }});
    l.push_back(dossierSauvegarde("edSaveFolder1", pgDonnees, &O::edSaveFolder1, 0));
    l.push_back(dossierSauvegarde("edSaveFolder2", pgDonnees, &O::edSaveFolder2, 1));
    l.push_back(caseACocher("cbIgnoreWeb", "IgnoreWeb", pgInternetIdx, &O::cbIgnoreWeb, &TS::IgnoreWeb));
    l.push_back(caseACocher("cbGestHaus", "GestHaus", pgDonnees, &O::cbGestHaus, &TS::GestHaus));
    // The last argument is the box's bit in Alertes, and two boxes must not share one. Bits 5 and
    // 6 have no box in this table and pass through unchanged.
    l.push_back(bit("cbSon", pgAlertes, &O::cbSon, 7));
    l.push_back(bit("cbDureeCave", pgAlertes, &O::cbDureeCave, 4));
    l.push_back(bit("cbMiniNour", pgAlertes, &O::cbMiniNour, 3));
    l.push_back(bit("cbOrph", pgAlertes, &O::cbOrph, 2));
    l.push_back(bit("cbBourdon", pgAlertes, &O::cbBourdon, 1));
    l.push_back(bit("cbElev", pgAlertes, &O::cbElev, 0));
    l.push_back(choix("rgOldComp", "archivOldCompos", pgAlertes, &O::rgOldComp, &TS::archivOldCompos));
    l.push_back(caseACocher("cbConservRem", "ConservRemarq", pgDonnees, &O::cbConservRem, &TS::ConservRemarq));
    l.push_back(texte("edMail", "mail", pgInternetIdx, &O::edMail, &TS::mail));
    l.push_back(choix("rgMobil", "useMobil", pgVocal, &O::rgMobil, &TS::useMobil));
    l.push_back(texte("edMeteo", "urlMeteo", pgInternetIdx, &O::edMeteo, &TS::urlMeteo));
    l.push_back(dateHiver("mjDebHiver", "debHiver", &O::mjDebHiver, &TS::debHiver));
    l.push_back(dateHiver("mjFinHiver", "finHiver", &O::mjFinHiver, &TS::finHiver));
    // A yes or no setting shown as two buttons: the second one means true, and no choice at all
    // reads as false.
    l.push_back({"rgSaison", "anDouble", pgHivernage, [](O &o, const TS &t) { o.rgSaison->setItemIndex(t.anDouble ? 1 : 0); },
                 [](const O &o, TS &t) { t.anDouble = o.rgSaison->ItemIndex() == 1; }});
    l.push_back({"pnDictarel", "Dictarel", pgVocal,
                 [](O &o, const TS &t) {
                     // The four low bits hold half the threshold: 7 shows as 14 dB, and the
                     // largest, 15, as 30 dB, the top of the spin box.
                     o.UD->setValue((t.Dictarel & 0x0F) * 2);
                     o.cbComp->setChecked(t.Dictarel & 0x10);
                     o.cbNotComp->setChecked(t.Dictarel & 0x20);
                     o.cbCodage->setChecked(t.Dictarel & 0x40);
                     o.cbQuitFinVisit->setChecked(t.Dictarel & 0x80);
                     o.cbEraseOld->setChecked(t.Dictarel & 0x200);
                 },
                 [](const O &o, TS &t) {
                     // The word so far goes in as well, because it has bits without a control that
                     // must come out as they were.
                     t.Dictarel = MotDictarel(t.Dictarel, o.UD->value(), o.cbComp->isChecked(), o.cbNotComp->isChecked(),
                                              o.cbCodage->isChecked(), o.cbQuitFinVisit->isChecked(), o.cbEraseOld->isChecked());
                 }});
    return l;
}

const QString kHintLegende = QStringLiteral("Légende des attributs des ruches : couleurs du cadre. Un attribut par ligne. "
                                            "Clic sur couleur pour la changer. Ecrire directement dans le texte.");
// The first line is the heading. Each other line is "$", six hexadecimal digits in the order blue,
// green, red, one blank and the label. Those eight leading characters are the colour zone that
// eventFilter tests with positionInBlock() < 8.
const QString kLegendeRemplissage = QStringLiteral("* Légende des couleurs de remplissage\r$55D0FF Ruche à visiter prochainement\r"
                                                   "$68FB98 Source greffage (dynamisme)\r$FEAF8D Source greffage (productivité)\r"
                                                   "$8080FF Traitement varroase en cours\r$0000FF Reine encagée");

// The lines of a legend pane, without the empty lines its end keeps.
QStringList lignesPane(const TkwRe *pane)
{
    QStringList l = lignes(pane->GetText());
    // Only the end is trimmed; an empty line between two others is kept and counts as a line. The
    // copy taken at display and the one compared at OK both pass here, so an extra Enter at the
    // end of a pane is not seen as a change.
    while (!l.isEmpty() && l.last().trimmed().isEmpty())
        l.removeLast();
    return l;
}

// Keys the legend panes let through everywhere, the heading included. Shift, Control and Alt are
// listed because pressing one of them alone already sends a key event.
bool estNavigation(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
        return true;
    default:
        return false;
    }
}

// A key that types or removes text (Enter included).
bool estFrappe(const QKeyEvent *k)
{
    // Delete and Backspace are tested by their key, so the answer does not depend on whether the
    // platform gives them a text.
    return !k->text().isEmpty() || k->key() == Qt::Key_Delete || k->key() == Qt::Key_Backspace;
}

} // namespace

std::span<const TLienReglage> LiensReglages()
{
    // Built at the first call and kept until the program ends, so the span handed out stays valid
    // and callers may hold it.
    static const std::vector<TLienReglage> liens = construitLiens();
    return liens;
}

// Takes the mail address from the beekeeper's block, where it is the sixth of eight lines, and
// falls back on mail when the block does not have that shape.
QString MailDuBloc(const QString &bloc, const QString &mail)
{
    const QStringList l = lignes(bloc);
    // The size is tested first, so l[0] and l[5] exist. A first line starting with "NOM," refuses
    // the whole block. The "@" needs two characters before it: "ab@x" is taken, "a@x" gives mail.
    if (l.size() == 8 && !l[0].startsWith(QStringLiteral("NOM,")) && l[5].indexOf(QLatin1Char('@')) >= 2)
        return l[5];
    return mail;
}

// Replaces the first word of a legend line by the colour and keeps the label: "$55D0FF Ruche" with
// 0x0000FF gives "$0000FF Ruche". Blanks before the label shrink to one.
QString LigneLegendeCouleur(const QString &ligne, quint32 bgr)
{
    // Everything before the first blank is dropped, whether it was a colour or not. A line without
    // a blank therefore loses all its text and becomes the colour and one blank.
    const int blanc = int(ligne.indexOf(QLatin1Char(' ')));
    QString reste = blanc < 0 ? QString() : ligne.mid(blanc + 1);
    while (reste.startsWith(QLatin1Char(' ')))
        reste.remove(0, 1);
    // The mask and the padding to six digits keep the prefix at exactly eight characters, the
    // width that eventFilter counts on.
    return QLatin1Char('$') + QStringLiteral("%1").arg(bgr & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper() + QLatin1Char(' ') + reste;
}

// Packs the phone settings into one word. From 0x0100 with a threshold of 14, comprises and
// effacer: the old bit stays, 7, 0x10 and 0x200 are added, and the result is 0x0317.
quint16 MotDictarel(quint16 ancien, int seuil, bool comprises, bool nonComprises, bool codage, bool quitter, bool effacer)
{
    // Clears the bits rebuilt below, 0 to 7 and 9. Bit 8 and bits 10 to 15 keep what ancien had.
    quint16 w = quint16(ancien & ~quint16(0x02FF));
    // Halving rounds down, so an odd threshold typed by hand loses one: 15 is stored as 7 and
    // shows as 14. The bounds keep the value from spilling into the flag bits.
    w |= quint16(qBound(0, seuil / 2, 15));
    if (comprises)
        w |= 0x10;
    if (nonComprises)
        w |= 0x20;
    if (codage)
        w |= 0x40;
    if (quitter)
        w |= 0x80;
    if (effacer)
        w |= 0x200;
    return w;
}

// The data folder for a sharing mode, ending in the application's name. Modes 0 and 1 have fixed
// places and ignore dossier; any other mode uses it.
QString DossierDuMode(int mode, const QString &dossier)
{
    const QString fin = titreAppli() + QLatin1Char('/');
    if (mode == 0)
        return SpecialFolder(QLatin1Char('a'), true) + fin;
    if (mode == 1)
        return SpecialFolder(QLatin1Char('c'), true) + fin;
    QString d = dossier;
    AddBackslash(d);
    // The name is added only when it is not there yet, because the result comes back as input when
    // the user browses from the folder shown. With an application named App, "/srv/x/" becomes
    // "/srv/x/App/" and then stays so. An empty path gets no name, which would otherwise give a
    // relative folder.
    if (!d.isEmpty() && !d.endsWith(fin))
        d += fin;
    return d;
}

// ---- The form --------------------------------------------------------------------------------

TOptionForm::TOptionForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    OptionForm = this;
    setObjectName(QStringLiteral("OptionForm"));
    setWindowTitle(QStringLiteral("Options générales"));
    resize(760, 520);
    // Only builds the controls; they hold no settings until Go fills them.
    creePages();
}

TOptionForm::~TOptionForm()
{
    // The test matters when a second form exists: destroying the older one must not clear the
    // pointer to the newer.
    if (OptionForm == this)
        OptionForm = nullptr;
}

// ---- The builders of the pages ------------------------------------------------------------

namespace {

// This helper and the ones after it name the control after its member. The settings table finds
// controls by that name, so the two spellings must agree.
QCheckBox *caseNommee(QWidget *parent, const char *nom, const char *texte)
{
    auto *c = new QCheckBox(QString::fromUtf8(texte), parent);
    c->setObjectName(QLatin1String(nom));
    return c;
}

TRadioGroup *groupe(QWidget *parent, const char *nom, const char *titre, const QStringList &items, int colonnes = 1)
{
    auto *g = new TRadioGroup(QString::fromUtf8(titre), items, parent, colonnes);
    g->setObjectName(QLatin1String(nom));
    return g;
}

QLineEdit *edit(QWidget *parent, const char *nom)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nom));
    return e;
}

QPushButton *bouton(QWidget *parent, const char *nom, const QString &texte)
{
    auto *b = new QPushButton(texte, parent);
    b->setObjectName(QLatin1String(nom));
    return b;
}

// A memo whose keys the form filters.
QPlainTextEdit *memoNomme(QWidget *parent, const char *nom, QObject *filtre)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(nom));
    m->installEventFilter(filtre);
    return m;
}

// Memo m with one label a line on its left, as high as its lines.
QWidget *memoLabels(QWidget *parent, QPlainTextEdit *m, const QStringList &labels)
{
    auto *w = new QWidget(parent);
    auto *h = new QHBoxLayout(w);
    auto *v = new QVBoxLayout;
    // The line height of the memo's own font. Labels of that height stay level with the lines of
    // text beside them, and the memo gets one such height per label plus a margin of 12, so
    // changing its font after this point would break the alignment.
    const int pas = m->fontMetrics().lineSpacing();
    v->setSpacing(0);
    v->addSpacing(4);
    for (const QString &t : labels) {
        auto *l = new QLabel(t, w);
        l->setFixedHeight(pas);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->addWidget(l);
    }
    v->addStretch();
    h->addLayout(v);
    // The memo was created as a child of the page or group; it now belongs to the row and is
    // deleted with it.
    m->setParent(w);
    m->setFixedHeight(pas * int(labels.size()) + 12);
    h->addWidget(m, 1, Qt::AlignTop);
    return w;
}

} // namespace

// Creates the empty pages, then fills each one, then adds the buttons. It runs once, from the
// constructor.
void TOptionForm::creePages()
{
    auto *lay = new QVBoxLayout(this);
    Classeur = new TPageExtControl(this);
    Classeur->setObjectName(QStringLiteral("Classeur"));
    Classeur->SetMultiLine(true);
    Classeur->SetStyle(tsFlatButtons);
    Classeur->SetTabDragDrop(true);
    Classeur->SetTabFillGradient(true);
    lay->addWidget(Classeur, 1);

    // The order must be that of the page constants, because m_pages is indexed by them: a page
    // moved here alone would receive another page's controls.
    const struct {
        const char *nom;
        const char *titre;
    } pages[NbPagesOptions] = {{"Apiculteur", "Apiculteur"}, {"AutresAgents", "Autres agents"}, {"Affichage", "Affichage"},
                               {"Donnees", "Données"},       {"Alertes", "Alertes"},            {"TabSheet1", "Remarques"},
                               {"pgSelect", "Sélection"},    {"Attribut", "Attribut"},          {"pgInternet", "Internet"},
                               {"Hivernage", "Hivernage"},   {"Vocal", "Saisie sur téléphone"}, {"pgPartage", "Partage"}};
    for (const auto &p : pages) {
        auto *s = new TTabExtSheet;
        s->setObjectName(QLatin1String(p.nom));
        s->SetCaption(QString::fromUtf8(p.titre));
        s->SetPageExtControl(Classeur);
        m_pages.append(s);
    }
    // Kept apart from the list because Go may delete this page; a null pgPartage is the sign of it
    // that the sharing methods test.
    pgPartage = m_pages[pgPartageIdx];

    pageApiculteur();
    pageAutresAgents();
    pageAffichage();
    pageDonnees();
    pageAlertes();
    pageRemarques();
    pageSelection();
    pageAttribut();
    pageInternet();
    pageHivernage();
    pageVocal();
    pagePartage();

    // Comes last: it connects controls of several pages, such as bInit and rgMobil, which must
    // exist by then.
    creeBas(*lay);
}

// The page "Apiculteur".
void TOptionForm::pageApiculteur()
{
    QWidget *p = m_pages[pgApiculteur];
    auto *v = new QVBoxLayout(p);
    ApiMemo = memoNomme(p, "ApiMemo", this);
    // The eight labels fix the layout of the stored block. MailDuBloc expects eight lines with the
    // address on the sixth, and eventFilter stops Enter at eight, so a label added or moved here
    // means changing both.
    v->addWidget(memoLabels(p, ApiMemo, {QStringLiteral("NOM, prénom"), QStringLiteral("Adresse1"), QStringLiteral("Adresse2"),
                                          QStringLiteral("Code postal, ville"), QStringLiteral("Téléphone"), QStringLiteral("eMail"),
                                          QStringLiteral("n° DSV"), QStringLiteral("SIRET/NUMAGRIT")}));
    v->addStretch();
}

// The page "Autres agents".
void TOptionForm::pageAutresAgents()
{
    QWidget *p = m_pages[pgAutresAgents];
    auto *v = new QVBoxLayout(p);
    // Four lines for each of the two agents, the same limit that eventFilter applies to Enter in
    // their memos.
    const QStringList l = {QStringLiteral("Nom"), QStringLiteral("Adresse1"), QStringLiteral("Adresse2"), QStringLiteral("Téléphone")};
    auto *g1 = new QGroupBox(QStringLiteral("Vétérinaire conseil"), p);
    (new QVBoxLayout(g1))->addWidget(memoLabels(g1, VetMemo = memoNomme(g1, "VetMemo", this), l));
    auto *g2 = new QGroupBox(QStringLiteral("Agent sanitaire"), p);
    (new QVBoxLayout(g2))->addWidget(memoLabels(g2, AgsanMemo = memoNomme(g2, "AgsanMemo", this), l));
    v->addWidget(g1);
    v->addWidget(g2);
    v->addStretch();
}

// The page "Affichage".
void TOptionForm::pageAffichage()
{
    QWidget *p = m_pages[pgAffichage];
    auto *g = new QGridLayout(p);
    // The setting is the index of the button, so a new choice belongs at the end; inserted before
    // others it would change what the stored values mean.
    rgClic = groupe(p, "rgClic", "Un clic sur une ruche", {QStringLiteral("Déclarer une visite"), QStringLiteral("Voir son historique")});
    g->addWidget(rgClic, 0, 0);
    auto *taille = new QGroupBox(QStringLiteral("Taille des textes"), p);
    cboxTailleText = new QComboBox(taille);
    cboxTailleText->setObjectName(QStringLiteral("cboxTailleText"));
    // Editable so that sizes outside the list can be typed; the refusal in the settings table then
    // checks them.
    cboxTailleText->setEditable(true);
    for (int t : {8, 10, 12, 14, 18, 20})
        cboxTailleText->addItem(QString::number(t));
    (new QVBoxLayout(taille))->addWidget(cboxTailleText);
    g->addWidget(taille, 1, 0);
    rgVoletExp = groupe(p, "rgVoletExp", "Volet de l'exploitation", {QStringLiteral("Aucun"), QStringLiteral("A droite"), QStringLiteral("A gauche")});
    g->addWidget(rgVoletExp, 2, 0);
    auto *cases = new QWidget(p);
    auto *vc = new QVBoxLayout(cases);
    vc->addWidget(cbRn = caseNommee(cases, "cbRn", "Montrer les reines"));
    vc->addWidget(cbFondNoir = caseNommee(cases, "cbFondNoir", "Textes sur fond noir"));
    vc->addWidget(cbDiapo = caseNommee(cases, "cbDiapo", "Diaporama sur fond fenêtre principale"));
    vc->addWidget(cbDeplacer = caseNommee(cases, "cbDeplacer", "Vérifier si ruches en zone imprimable"));
    vc->addWidget(cbScaledVisit = caseNommee(cases, "cbScaledVisit", "Mise à l'échelle de la saisie de visites"));
    vc->addWidget(cbDatDecrois = caseNommee(cases, "cbDatDecrois", "Dates croissantes dans les historiques"));
    auto *suivre = new QGroupBox(QStringLiteral("Suivre le pointeur"), cases);
    // Several items can be checked at once; the control turns them into the single number kept in
    // AutoChange.
    ccbAutoChange = new TCheckedComboBox(suivre);
    ccbAutoChange->setObjectName(QStringLiteral("ccbAutoChange"));
    ccbAutoChange->setItems({QStringLiteral("reines "), QStringLiteral("infos"), QStringLiteral("plans "), QStringLiteral("propriétés")});
    (new QVBoxLayout(suivre))->addWidget(ccbAutoChange);
    vc->addWidget(suivre);
    vc->addStretch();
    g->addWidget(cases, 0, 1, 3, 1);
    auto *bulle = new QGroupBox(QStringLiteral("La bulle d'information"), p);
    auto *vb = new QVBoxLayout(bulle);
    vb->addWidget(cbTranspar = caseNommee(bulle, "cbTranspar", "est transparente"));
    vb->addWidget(cbPosAuto = caseNommee(bulle, "cbPosAuto", "est positionnée automatiquement"));
    vb->addWidget(cbBulAge = caseNommee(bulle, "cbBulAge", "contient l'âge des opérations"));
    g->addWidget(bulle, 3, 0);
    auto *poids = new QGroupBox(QStringLiteral("Poids en kg"), p);
    auto *fp = new QFormLayout(poids);
    fp->addRow(QStringLiteral("Minimum"), edPoidsMini = edit(poids, "edPoidsMini"));
    fp->addRow(QStringLiteral("Suffisant"), edPoidsSuf = edit(poids, "edPoidsSuf"));
    fp->addRow(cbDemie = caseNommee(poids, "cbDemie", "Demies pesées"));
    g->addWidget(poids, 3, 1);
    auto *miels = new QGroupBox(QStringLiteral("Miels (un par ligne)"), p);
    // The form filters its keys, mainly to keep out the comma that separates the items once
    // stored.
    MemoMiels = memoNomme(miels, "MemoMiels", this);
    (new QVBoxLayout(miels))->addWidget(MemoMiels);
    g->addWidget(miels, 0, 2, 4, 1);
}

// The page "Données".
void TOptionForm::pageDonnees()
{
    QWidget *p = m_pages[pgDonnees];
    auto *g = new QGridLayout(p);
    auto *lancement = new QGroupBox(QStringLiteral("Lancement de Melvado  "), p);
    auto *vl = new QVBoxLayout(lancement);
    vl->addWidget(cbLastFile = caseNommee(lancement, "cbLastFile", "Charger le dernier rucher"));
    vl->addWidget(cbPos = caseNommee(lancement, "cbPos", "Retrouver position fenêtre"));
    g->addWidget(lancement, 0, 0);
    auto *essaims = new QGroupBox(QStringLiteral("Essaims et élevages"), p);
    auto *ve = new QFormLayout(essaims);
    ve->addRow(cbDatEclos = caseNommee(essaims, "cbDatEclos", "Demander date éclosion cellule"));
    ve->addRow(cbCave = caseNommee(essaims, "cbCave", "Toujours proposer mise en cave"));
    edIncub = new QSpinBox(essaims);
    edIncub->setObjectName(QStringLiteral("edIncub"));
    // The range does the checking, so this counter needs no refusal in the settings table.
    edIncub->setRange(11, 15);
    ve->addRow(QStringLiteral("Incubation (jours)"), edIncub);
    g->addWidget(essaims, 1, 0);
    auto *hausses = new QGroupBox(QStringLiteral("Hausses"), p);
    auto *fh = new QFormLayout(hausses);
    fh->addRow(cbGestHaus = caseNommee(hausses, "cbGestHaus", "Gérer"));
    edNpilHaus = new QSpinBox(hausses);
    edNpilHaus->setObjectName(QStringLiteral("edNpilHaus"));
    edNpilHaus->setRange(1, 25);
    fh->addRow(QStringLiteral("Nombre de piles"), edNpilHaus);
    fh->addRow(QStringLiteral("Préfixe"), edPrefix = edit(hausses, "edPrefix"));
    g->addWidget(hausses, 2, 0);
    g->addWidget(cbConservRem = caseNommee(p, "cbConservRem", "Visites: Conserver les remarques"), 3, 0);
    rgMsj = groupe(p, "rgMsj", "Avertir des mises à jour",
                   {QStringLiteral("Jamais"), QStringLiteral("Si nouvelle version"), QStringLiteral("Si nouvelle mise à jour")});
    g->addWidget(rgMsj, 0, 1);
    auto *src = new QGroupBox(QStringLiteral("Source des pesées"), p);
    auto *hs = new QHBoxLayout(src);
    hs->addWidget(edSrcPoids = edit(src, "edSrcPoids"));
    hs->addWidget(bSrcPoids = bouton(src, "bSrcPoids", QStringLiteral("...")));
    g->addWidget(src, 1, 1);
    auto *sauv = new QGroupBox(QStringLiteral("Sauvegardes"), p);
    auto *gs = new QGridLayout(sauv);
    // The first button stands for one backup and the second for two; the controls of folder 2 are
    // visible with the second only.
    rgSCount = groupe(sauv, "rgSCount", "", {QStringLiteral("1 Locale (disque)"), QStringLiteral("2 Locale ou serveur")}, 2);
    gs->addWidget(rgSCount, 0, 0, 1, 3);
    gs->addWidget(new QLabel(QStringLiteral("Dossier 1"), sauv), 1, 0);
    gs->addWidget(edSaveFolder1 = edit(sauv, "edSaveFolder1"), 1, 1);
    gs->addWidget(bSaveFolder1 = bouton(sauv, "bSaveFolder1", QStringLiteral("...")), 1, 2);
    gs->addWidget(lbSaveFolder2 = new QLabel(QStringLiteral("Dossier 2"), sauv), 2, 0);
    gs->addWidget(edSaveFolder2 = edit(sauv, "edSaveFolder2"), 2, 1);
    gs->addWidget(bSaveFolder2 = bouton(sauv, "bSaveFolder2", QStringLiteral("...")), 2, 2);
    // Lets the form refuse typing here while folder 1 is not a usable folder.
    edSaveFolder2->installEventFilter(this);
    g->addWidget(sauv, 2, 1, 2, 1);
    g->setRowStretch(4, 1);
}

// The page "Alertes".
void TOptionForm::pageAlertes()
{
    QWidget *p = m_pages[pgAlertes];
    auto *v = new QVBoxLayout(p);
    auto *g = new QGroupBox(QStringLiteral("Au démarrage, signaler si"), p);
    auto *vg = new QVBoxLayout(g);
    vg->addWidget(cbSon = caseNommee(g, "cbSon", "Messages sonores"));
    vg->addWidget(cbDureeCave = caseNommee(g, "cbDureeCave", "Une colonie est restée en cave plus de 3 jours"));
    vg->addWidget(cbMiniNour = caseNommee(g, "cbMiniNour", "Un nucleus n'est pas nourri depuis plus d'une semaine"));
    vg->addWidget(cbOrph = caseNommee(g, "cbOrph", "Une colonie est orpheline"));
    vg->addWidget(cbBourdon = caseNommee(g, "cbBourdon", "Une colonie est  bourdonneuse"));
    vg->addWidget(cbElev = caseNommee(g, "cbElev", "Une ruche(tte) abrite un élevage de reines (starter / finisseur)"));
    v->addWidget(g);
    rgOldComp = groupe(p, "rgOldComp", "Ancienne composition d'un rucher",
                       {QStringLiteral("Toujours archiver l'ancienne composition (conseillé)"), QStringLiteral("Me poser la question"),
                        QStringLiteral("Ne jamais archiver l'ancienne composition")});
    v->addWidget(rgOldComp);
    v->addStretch();
}

// The page "Remarques".
void TOptionForm::pageRemarques()
{
    QWidget *p = m_pages[pgRemarques];
    auto *v = new QVBoxLayout(p);
    RemRe = new TkwRe(p);
    RemRe->setObjectName(QStringLiteral("RemRe"));
    RemRe->installEventFilter(this);
    v->addWidget(RemRe);
    // The menu belongs to the form and opens over RemRe. Its three actions work on the pane and on
    // the remarks file, independently of the OK button.
    puRem = new QMenu(this);
    puRem->setObjectName(QStringLiteral("puRem"));
    QAction *a = puRem->addAction(QStringLiteral("&Recharger"));
    a->setObjectName(QStringLiteral("Recharger1"));
    a->setToolTip(QStringLiteral("depuis <Mes documents>\\Melvado\\MelvDoc\\Remarques.txt"));
    ConnectProtege(a, &QAction::triggered, this, [this] { Recharger1Click(); });
    a = puRem->addAction(QStringLiteral("&Sauvegarder"));
    a->setObjectName(QStringLiteral("Sauvegarder1"));
    ConnectProtege(a, &QAction::triggered, this, [this] { Sauvegarder1Click(); });
    a = puRem->addAction(QStringLiteral("&Initialiser"));
    a->setObjectName(QStringLiteral("Initialiser1"));
    a->setToolTip(QStringLiteral("Récupérer le texte original"));
    ConnectProtege(a, &QAction::triggered, this, [this] { Initialiser1Click(); });
    // Without this policy the editor would open its own standard menu and the signal connected
    // below would not come.
    RemRe->setContextMenuPolicy(Qt::CustomContextMenu);
    ConnectProtege(RemRe, &QWidget::customContextMenuRequested, this, [this](const QPoint &pt) { puRem->popup(RemRe->mapToGlobal(pt)); });
}

// The page "Sélection".
void TOptionForm::pageSelection()
{
    QWidget *p = m_pages[pgSelection];
    auto *h = new QHBoxLayout(p);
    rgCritere = groupe(p, "rgCritere", "Une reine", {QStringLiteral("productive,"), QStringLiteral("douce,"), QStringLiteral("nettoyeuse,")});
    rgImportance = groupe(p, "rgImportance", "est",
                          {QStringLiteral("sans importance."), QStringLiteral("préférable."), QStringLiteral("important."), QStringLiteral("crucial.")});
    h->addWidget(rgCritere, 0, Qt::AlignTop);
    h->addWidget(rgImportance, 0, Qt::AlignTop);
    h->addStretch();
    // The two groups work as a pair outside the settings table: choosing a quality shows its
    // stored importance, and choosing an importance stores it for the quality selected at that
    // moment in CritSel.
    ConnectProtege(rgCritere, &TRadioGroup::OnClick, this, [this](int i) { rgImportance->setItemIndex(Reglages.CritSel[std::size_t(i)]); });
    ConnectProtege(rgImportance, &TRadioGroup::OnClick, this, [this](int i) {
        const int c = rgCritere->ItemIndex();
        // FillControls leaves both groups without a choice, so an importance clicked before any
        // quality has nothing to apply to and is ignored.
        if (c >= 0)
            Reglages.CritSel[std::size_t(c)] = quint8(i);
    });
}

// The page "Attribut".
void TOptionForm::pageAttribut()
{
    QWidget *p = m_pages[pgAttribut];
    auto *g = new QGridLayout(p);
    ReRempliss = new TkwRe(p);
    ReRempliss->setObjectName(QStringLiteral("ReRempliss"));
    ReContour = new TkwRe(p);
    ReContour->setObjectName(QStringLiteral("ReContour"));
    // Both filters are needed: key presses reach the pane itself, while mouse events go to its
    // viewport.
    for (TkwRe *pane : {ReRempliss, ReContour}) {
        pane->installEventFilter(this);
        pane->viewport()->installEventFilter(this);
        ConnectProtege(pane, &QTextEdit::cursorPositionChanged, this, [pane] {
            const QTextCursor c = pane->textCursor();
            // Only the first 35 positions of the first line lock the pane. The test is made again
            // at each move of the cursor, so the pane becomes editable as soon as the cursor
            // leaves that zone.
            const bool titre = c.blockNumber() == 0 && c.positionInBlock() < 35;
            pane->setReadOnly(titre);
            // Set after setReadOnly, which changes these flags itself. Keyboard selection is kept
            // so that the arrow keys can still carry the cursor out of the heading.
            if (titre)
                pane->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        });
    }
    ReRempliss->setToolTip(kHintLegende);
    g->addWidget(ReRempliss, 0, 0);
    g->addWidget(ReContour, 0, 1);
    g->setColumnStretch(0, 1);
    g->setColumnStretch(1, 1);
    bInit = bouton(p, "bInit", QStringLiteral("Initialiser"));
    g->addWidget(bInit, 1, 0, Qt::AlignLeft);
}

// The page "Internet".
void TOptionForm::pageInternet()
{
    QWidget *p = m_pages[pgInternetIdx];
    auto *f = new QFormLayout(p);
    f->addRow(cbIgnoreWeb = caseNommee(p, "cbIgnoreWeb", "Ignorer Internet"));
    f->addRow(QStringLiteral("Météo"), edMeteo = edit(p, "edMeteo"));
    // Once stored, this is the address GetMail falls back on when the beekeeper's block gives
    // none.
    f->addRow(QStringLiteral("Adresse eMail :"), edMail = edit(p, "edMail"));
}

// The page "Hivernage".
void TOptionForm::pageHivernage()
{
    QWidget *p = m_pages[pgHivernage];
    auto *g = new QGridLayout(p);
    const QString hint = QStringLiteral("Hiver sur deux années si la date de début est postérieure à la date de fin");
    mjDebHiver = new TMoisJour(p);
    mjDebHiver->setObjectName(QStringLiteral("mjDebHiver"));
    mjDebHiver->setCaption(QStringLiteral(" Début "));
    mjFinHiver = new TMoisJour(p);
    mjFinHiver->setObjectName(QStringLiteral("mjFinHiver"));
    mjFinHiver->setCaption(QStringLiteral(" Fin "));
    for (TMoisJour *m : {mjDebHiver, mjFinHiver})
        m->setToolTip(hint);
    g->addWidget(mjDebHiver, 0, 0);
    g->addWidget(mjFinHiver, 0, 1);
    rgSaison = groupe(p, "rgSaison", "Saison apicole", {QStringLiteral("Sur une année civile "), QStringLiteral("Sur deux années civiles")});
    g->addWidget(rgSaison, 1, 0, 1, 2);
    g->setRowStretch(2, 1);
    g->setColumnStretch(2, 1);
}

// The page "Saisie sur téléphone".
void TOptionForm::pageVocal()
{
    QWidget *p = m_pages[pgVocal];
    auto *g = new QGridLayout(p);
    // rgMobilClick and bAideMobilClick test the index of these items: 0 is no application, 1 the
    // one with the settings panel, 2 and 3 have only their text and help.
    rgMobil = groupe(p, "rgMobil", "Application", {QStringLiteral("Aucune"), QStringLiteral("Dictarel"), QStringLiteral("Carnelo"), QStringLiteral("Melvafon")});
    g->addWidget(rgMobil, 0, 0);
    lbMobil = new QLabel(p);
    lbMobil->setObjectName(QStringLiteral("lbMobil"));
    g->addWidget(lbMobil, 1, 0);
    bAideMobil = bouton(p, "bAideMobil", QStringLiteral("Aide"));
    g->addWidget(bAideMobil, 2, 0, Qt::AlignLeft);
    pnDictarel = new QGroupBox(QStringLiteral("Paramètres de Dictarel"), p);
    pnDictarel->setObjectName(QStringLiteral("pnDictarel"));
    auto *fd = new QFormLayout(pnDictarel);
    UD = new QSpinBox(pnDictarel);
    UD->setObjectName(QStringLiteral("UD"));
    // Steps of 2 up to 30, because the setting keeps half the value in four bits.
    UD->setRange(0, 30);
    UD->setSingleStep(2);
    UD->setSuffix(QStringLiteral(" dB"));
    fd->addRow(QStringLiteral("Seuil sonore"), UD);
    fd->addRow(cbComp = caseNommee(pnDictarel, "cbComp", "Les assertions comprises"));
    fd->addRow(cbNotComp = caseNommee(pnDictarel, "cbNotComp", "Les assertions non comprises"));
    fd->addRow(cbCodage = caseNommee(pnDictarel, "cbCodage", "Afficher le codage des actions"));
    fd->addRow(cbQuitFinVisit = caseNommee(pnDictarel, "cbQuitFinVisit", "QuitterDictarel en fin de visite"));
    fd->addRow(cbEraseOld = caseNommee(pnDictarel, "cbEraseOld", "Effacer les anciennes visites avant d'enregistrer"));
    g->addWidget(pnDictarel, 0, 1, 3, 1);
    g->setRowStretch(3, 1);
    // valueChanged also comes when the program sets the value, so filling the form raises this
    // mark; FillControls and Go lower it again afterwards.
    ConnectProtege(UD, &QSpinBox::valueChanged, this, [this] { mobilModified = true; });
    // clicked comes from the user's action and not from setChecked, so filling these boxes leaves
    // the mark alone.
    for (QCheckBox *c : {cbComp, cbNotComp, cbCodage, cbQuitFinVisit, cbEraseOld})
        ConnectProtege(c, &QCheckBox::clicked, this, [this] { mobilModified = true; });
}

// The page "Partage".
void TOptionForm::pagePartage()
{
    QWidget *p = pgPartage;
    auto *v = new QVBoxLayout(p);
    // The index of the button is the sharing mode itself, as DossierDuMode and newMode take it.
    rgPartage = groupe(p, "rgPartage", "Les données sont accessibles à",
                       {QStringLiteral("moi seulement"), QStringLiteral("tous les utilisateurs de l'ordinateur"),
                        QStringLiteral("les utilisateurs d'un dossier particulier ( local ou sur serveur ) ")});
    v->addWidget(rgPartage);
    auto *h = new QHBoxLayout;
    h->addWidget(edPartage = edit(p, "edPartage"));
    h->addWidget(bPartage = bouton(p, "bPartage", QStringLiteral("...")));
    v->addLayout(h);
    v->addWidget(bAidePartage = bouton(p, "bAidePartage", QStringLiteral("Aide")), 0, Qt::AlignLeft);
    v->addStretch();
}

// The buttons under the pages, and the connections of the controls.
void TOptionForm::creeBas(QVBoxLayout &lay)
{
    auto *bas = new QHBoxLayout;
    bOk = bouton(this, "bOk", QStringLiteral("OK"));
    bDefaut = bouton(this, "bDefaut", QStringLiteral("   &Retrouver les options par défaut"));
    BitBtn1 = bouton(this, "BitBtn1", QStringLiteral("Annuler"));
    bas->addWidget(bDefaut);
    bas->addStretch();
    bas->addWidget(bOk);
    bas->addWidget(BitBtn1);
    lay.addLayout(bas);

    ConnectProtege(bOk, &QPushButton::clicked, this, [this] { bOkClick(); });
    ConnectProtege(bDefaut, &QPushButton::clicked, this, [this] { bDefautClick(); });
    ConnectProtege(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    ConnectProtege(bInit, &QPushButton::clicked, this, [this] { bInitClick(); });
    ConnectProtege(rgMobil, &TRadioGroup::OnClick, this, [this] { rgMobilClick(); });
    ConnectProtege(bAideMobil, &QPushButton::clicked, this, [this] { bAideMobilClick(); });
    ConnectProtege(rgPartage, &TRadioGroup::OnClick, this, [this] { rgPartageClick(); });
    ConnectProtege(bPartage, &QPushButton::clicked, this, [this] { bPartageClick(); });
    ConnectProtege(bAidePartage, &QPushButton::clicked, this, [] { AfficheAide(QStringLiteral("Partage"), QStringLiteral("doc"), 0); });
    ConnectProtege(bSaveFolder1, &QPushButton::clicked, this, [this] { SetFolder(1); });
    ConnectProtege(bSaveFolder2, &QPushButton::clicked, this, [this] { SetFolder(2); });
    ConnectProtege(bSrcPoids, &QPushButton::clicked, this, [this] {
        // The file named so far is shown selected.
        const QString choisi = ChoisirFichier({.Titre = QStringLiteral("Source des pesées"), .Dossier = edSrcPoids->text()});
        // An empty answer means nothing was chosen, and the present source is kept.
        if (!choisi.isEmpty())
            edSrcPoids->setText(choisi);
    });
    // Folder 2 may be chosen only once folder 1 is usable, so each change of the first text tests
    // it again.
    ConnectProtege(edSaveFolder1, &QLineEdit::textChanged, this, [this] { MajSaveFolder2(); });
    ConnectProtege(edSrcPoids, &QLineEdit::textChanged, this, [this] { MajSaveFolder2(); });
    // Index 1 is the choice of two backups. FillControls sets the same visibility itself and so
    // does not rely on this signal.
    ConnectProtege(rgSCount, &TRadioGroup::OnClick, this, [this](int i) {
        for (QWidget *w : {static_cast<QWidget *>(lbSaveFolder2), static_cast<QWidget *>(edSaveFolder2), static_cast<QWidget *>(bSaveFolder2)})
            w->setVisible(i == 1);
    });
    ConnectProtege(cbSon, &QCheckBox::clicked, this, [](bool on) { SetSystemBeep(on); });
}

// Null for a page that does not exist or was removed. The sharing page is the last one created, so
// its removal shifts no other index.
TTabExtSheet *TOptionForm::page(std::uint8_t idx) const { return idx < m_pages.size() ? m_pages[idx] : nullptr; }

// The captions in the order of the tabs, which the user may have dragged into another order than
// that of m_pages.
QStringList TOptionForm::Pages() const
{
    QStringList l;
    for (int i = 0; i < Classeur->PageCount(); ++i)
        l << Classeur->Pages(i)->Caption();
    return l;
}

// The page's number in creation order, the one Go takes, wherever its tab now stands; -1 when the
// active page is not in the list.
int TOptionForm::PageActive() const { return int(m_pages.indexOf(Classeur->ActivePage())); }

// Opens the form on page Idx with the present settings. When the shared data are read-only nothing
// opens, and callers get no sign of it.
void TOptionForm::Go(std::uint8_t Idx)
{
    if (PartageLectureSeule())
        return;
    MielChange = false;
    for (TkwRe *pane : {RemRe, ReRempliss, ReContour})
        pane->setBGtext(-1);
    // A portable copy keeps its data beside the program: no sharing page for the rest of the run.
    if (ModePortable && pgPartage) {
        // The page leaves the list before it is deleted, so page() can't return a dangling
        // pointer. Its controls are deleted with it, hence the null pointers below; a later Go
        // finds pgPartage null and skips this block.
        m_pages.removeAll(pgPartage);
        delete pgPartage;
        pgPartage = nullptr;
        rgPartage = nullptr;
        edPartage = nullptr;
        bPartage = nullptr;
        bAidePartage = nullptr;
    }
    // The number of piles may change only while the list at index nPilHaus is empty. The size is
    // compared first because that index may lie beyond the last pile.
    const bool rangees = Reglages.nPilHaus >= PilesDeHausses.size() || PilesDeHausses[Reglages.nPilHaus].isEmpty();
    edNpilHaus->setEnabled(rangees);
    edNpilHaus->setToolTip(rangees ? QString() : QStringLiteral("Inaccessible maintenant car toutes les hausses ne sont pas rangées"));
    for (TTabExtSheet *s : m_pages) {
        TTabColors &c = s->Colors();
        c.SetActiveFill1(BgrToColor(0x808000));
        c.SetActiveFill2(BgrToColor(0xFFFF00));
        c.SetInActivefill1(TTabColors::BtnFace());
        c.SetInActivefill2(BgrToColor(0xC0C0C0));
    }
    // An Idx past the last page, or that of the removed page, keeps the page shown last.
    if (Idx < NbPagesOptions)
        if (TTabExtSheet *s = page(Idx))
            Classeur->SetActivePage(s);
    FillControls();
    ReContour->setToolTip(ReRempliss->toolTip());
    // The marks are lowered after FillControls, because filling the controls raises some of them.
    AutoStartModif = false;
    RemModified = false;
    mobilModified = false;
    // Reads the remarks from their file at each opening, so text typed earlier and not saved is
    // replaced. When the file does not exist the pane keeps what it has.
    Recharger1Click();
    // Called outright because textChanged does not come when the path is the same as last time,
    // while the folder itself may have appeared or gone since.
    MajSaveFolder2();
    show();
    raise();
}

void TOptionForm::FillControls()
{
    // Shows the settings in table order. Handlers connected to the controls may run during this
    // loop, so the marks they raise are dealt with afterwards.
    for (const TLienReglage &l : LiensReglages())
        l.montre(*this, Reglages);
    cbDemie->setChecked(Reglages.cbGraph & 4);
    // No quality is chosen at first; choosing one is what brings up its importance.
    rgCritere->setItemIndex(-1);
    rgImportance->setItemIndex(-1);
    for (QWidget *w : {static_cast<QWidget *>(lbSaveFolder2), static_cast<QWidget *>(edSaveFolder2), static_cast<QWidget *>(bSaveFolder2)})
        w->setVisible(rgSCount->ItemIndex() == 1);
    // Brings the panel, the text and the help button in line with the chosen application even when
    // the group's choice did not change. It also marks the phone settings as modified, which the
    // next line undoes.
    rgMobilClick();
    mobilModified = false;
    montreLegendes();
    montrePartage();
    // Must stay after the filling: it records what the controls give back, not the settings
    // themselves, and the two differ where a control could not show its value.
    m_vu = valeursDesControles();
}

TS TOptionForm::valeursDesControles() const
{
    // Starts from the stored settings, so that fields without a control, and those a control
    // declines to give, have their present value.
    TS t = Reglages;
    for (const TLienReglage &l : LiensReglages())
        l.prend(*this, t);
    return t;
}

void TOptionForm::montreLegendes()
{
    const QStringList *sources[2] = {&ReglagesFenetres.legendeRemplissage, &ReglagesFenetres.legendeContour};
    TkwRe *panes[2] = {ReRempliss, ReContour};
    for (int i = 0; i < 2; ++i) {
        panes[i]->clear();
        panes[i]->SetText(sources[i]->join(QLatin1Char('\r')));
        // Read back from the pane rather than copied from the source, since the pane does not show
        // the heading's style character; comparing with the source would report a change every
        // time.
        m_legendesVues[i] = lignesPane(panes[i]);
    }
}

void TOptionForm::prendLegendes()
{
    QStringList *cibles[2] = {&ReglagesFenetres.legendeRemplissage, &ReglagesFenetres.legendeContour};
    quint8 *comptes[2] = {&NbCouleursRemplissage, &NbCouleursContour};
    TkwRe *panes[2] = {ReRempliss, ReContour};
    for (int i = 0; i < 2; ++i) {
        const QStringList l = lignesPane(panes[i]);
        // An untouched legend is left exactly as stored, with its count.
        if (l == m_legendesVues[i])
            continue;
        // The heading cannot be typed in; the pane shows it without its style character.
        QStringList legende = l;
        // The stored first line is put back over the one shown. When nothing was stored before,
        // the pane's own line serves as the heading. The count set below is that of the lines,
        // heading included: a heading and five colours give 6, and it stops at 255 to fit its
        // byte.
        if (!legende.isEmpty() && !cibles[i]->isEmpty())
            legende[0] = cibles[i]->first();
        *cibles[i] = legende;
        *comptes[i] = quint8(qMin<qsizetype>(legende.size(), 255));
    }
}

void TOptionForm::montrePartage()
{
    if (!pgPartage)
        return;
    // Without a sharing form the first mode is shown. The handler is then called directly so that
    // the folder, the tooltip and the button agree with the mode even if the choice did not
    // change.
    rgPartage->setItemIndex(partageForm ? partageForm->mode : 0);
    rgPartageClick();
}

QString TOptionForm::GetMail() const
{
    // While the form is open the address being typed counts, before any OK; otherwise the stored
    // block does.
    return MailDuBloc(isVisible() ? ApiMemo->toPlainText() : Reglages.Apicult, Reglages.mail);
}

// Lets the user pick backup folder 1 or 2. False for any other number and when the dialog gives no
// folder; nothing changes then.
bool TOptionForm::SetFolder(std::uint8_t i)
{
    if (i < 1 || i > 2)
        return false;
    QLineEdit *e = i == 1 ? edSaveFolder1 : edSaveFolder2;
    // The dialog starts from the text of the field, or from the stored folder when the field is
    // empty.
    QString d = e->text().isEmpty() ? Reglages.SaveFolder[i - 1] : e->text();
    if (!BrowseFolder(d, QStringLiteral("Dossier de sauvegarde de niveau ") + QString::number(i)))
        return false;
    e->setText(d);
    // The folder is stored at once, without waiting for OK. The snapshot takes it too, so OK does
    // not count it as a change still to be stored.
    Reglages.SaveFolder[i - 1] = d;
    m_vu.SaveFolder[i - 1] = d;
    return true;
}

void TOptionForm::bOkClick()
{
    // A value that cannot be stored keeps the form on its page: nothing is stored.
    for (const TLienReglage &l : LiensReglages()) {
        // Many lines of the table have no refusal, and calling an empty function object would
        // throw. The check gets m_vu so that a value left as shown is accepted.
        const QString raison = l.refus ? l.refus(*this, m_vu) : QString();
        if (raison.isEmpty())
            continue;
        if (TTabExtSheet *s = page(l.page))
            Classeur->SetActivePage(s);
        InfoBox(raison, ibErreur);
        // The page is opened before this, as a control on a hidden page could not take the focus.
        // A name that matches no control costs only the focus.
        if (auto *w = findChild<QWidget *>(QLatin1String(l.controle)))
            w->setFocus();
        return;
    }
    // Copied before the first write, as the phone word may have to be put back below.
    const TS avant = Reglages;
    // Compared with what the box showed, not with the setting, so a stored number outside the
    // box's range gives no warning by itself.
    if (edNpilHaus->value() != m_vu.nPilHaus)
        InfoBox(QStringLiteral("Le nombre de piles de hausses est modifié.\r\rIl faudra les réorganiser."), ibAvertissement);
    // Only what the user changed is stored: a setting its control cannot show stays as it was.
    for (const TLienReglage &l : LiensReglages()) {
        // A fresh copy for each line, so that a difference can come from this control alone. If
        // only the minimum weight goes from 10 to 12, its line alone differs and is the only one
        // written. With the shared byte Alertes, an untouched box likewise leaves the stored bit
        // alone.
        TS essai = m_vu;
        l.prend(*this, essai);
        if (!(essai == m_vu))
            l.prend(*this, Reglages);
    }
    if (RemModified)
        Sauvegarder1Click();
    // The panel belongs to application 1. With any other choice it is hidden, and what it holds
    // must not replace the stored word.
    if (Reglages.useMobil != 1)
        Reglages.Dictarel = avant.Dictarel;
    if (mobilModified)
        MobilAInformer = true;
    // A bubble that is no longer placed automatically starts from a fixed, visible corner. The
    // main window may not exist yet, hence the tests.
    if (!Reglages.bulPosAuto && mainForm && mainForm->BulLab)
        mainForm->BulLab->move(10, 10);
    // Both may be missing: the page in a portable copy, the form when it was not created.
    if (pgPartage && partageForm)
        partageForm->newMode(std::uint8_t(qMax(0, rgPartage->ItemIndex())), edPartage->text());
    prendLegendes();
    // Comes after the last setting is written, so that the rest of the program receives the
    // complete set.
    PropageReglages();
    DiffereAction(JobRedessin, false);
    close();
}

void TOptionForm::bDefautClick()
{
    // Any answer but yes leaves everything as it is.
    if (InfoBox(QStringLiteral("La configuration actuelle de ") + titreAppli() + QStringLiteral(" sera perdue.\r")
                    + QStringLiteral("Les remarques et modèles seront conservés.\r\r") + QStringLiteral("Continuer ?"),
                ibOuiNon)
        != mrOui)
        return;
    DefaultConfig();
    // Shows the defaults and takes a new snapshot of them; with the old one, OK would compare the
    // controls with settings that are gone.
    FillControls();
}

// Only closes. What the table's controls hold is not stored, and the next Go fills them again.
void TOptionForm::BitBtn1Click() { close(); }

void TOptionForm::Recharger1Click()
{
    // The user's own copy, in the data folder; Initialiser1Click reads the original from the
    // program folder.
    const QString nf = DossierDonnees + QStringLiteral("Modèles/Remarques.txt");
    if (!QFileInfo::exists(nf))
        return;
    RemRe->LoadFromFile(nf);
    RemRe->Redraw();
}

void TOptionForm::Sauvegarder1Click()
{
    // The mark is lowered only when the file was written, so after a failed save from the menu OK
    // tries again.
    if (RemRe->SaveTxt(DossierDonnees + QStringLiteral("Modèles/Remarques.txt")))
        RemModified = false;
}

void TOptionForm::Initialiser1Click()
{
    if (InfoBox(QStringLiteral("Vos modifications personnelles seront écrasées.\r\rContinuer ?"), ibOuiNon) != mrOui)
        return;
    // Changes the pane only; the user's file keeps its text until Sauvegarder1Click writes the
    // pane.
    RemRe->LoadFromFile(DossierProgramme + QStringLiteral("Modèles/Remarques.txt"));
    RemRe->Redraw();
}

// Resets the fill legend in its pane and leaves the contour legend alone. The stored legend
// changes at OK, when prendLegendes finds the pane different from what was shown.
void TOptionForm::bInitClick()
{
    ReRempliss->clear();
    ReRempliss->SetText(kLegendeRemplissage);
}

void TOptionForm::rgMobilClick()
{
    const int m = rgMobil->ItemIndex();
    // Without a choice the index is -1 and the setting is kept; the conversion would make it 255.
    if (m >= 0)
        Reglages.useMobil = quint8(m);
    pnDictarel->setVisible(m == 1);
    QString t;
    if (m == 2)
        t = QStringLiteral("L'application ") + QStringLiteral("Carnelo\rlancée sur un téléphone sous Android") + QStringLiteral("\rcommunique ")
            + QStringLiteral("par WiFi (TCP/IP)");
    else if (m == 3)
        t = QStringLiteral("L'application ") + QStringLiteral("client/serveur Melvafon\rappelée avec tout téléphone connecté")
            + QStringLiteral("\rcommunique ") + QStringLiteral("par mèle");
    else
        t = QStringLiteral("Téléphone non utilisé");
    // The texts use "\r" like the messages, but a label breaks its lines at "\n".
    lbMobil->setText(t.replace(QLatin1Char('\r'), QLatin1Char('\n')));
    // Choosing an application marks the phone settings as modified, choosing none does not. This
    // is why FillControls, which calls this method only to refresh the page, lowers the mark
    // afterwards.
    mobilModified = m > 0;
    bAideMobil->setVisible(m > 0);
}

void TOptionForm::bAideMobilClick()
{
    const int m = rgMobil->ItemIndex();
    // Application 3 has its own help page; the others share one and pass their index along. With
    // none, or no choice, nothing opens.
    if (m == 3)
        AfficheAide(QStringLiteral("Usage"), QStringLiteral("Melvafon"), 0);
    else if (m > 0)
        AfficheAide(QStringLiteral("Dmarrer"), QStringLiteral("doc"), m);
}

void TOptionForm::rgPartageClick()
{
    if (!pgPartage)
        return;
    const int m = qMax(0, rgPartage->ItemIndex());
    // Recomputed at each call: the first two modes show their fixed folder, the third starts from
    // the path the sharing form holds.
    edPartage->setText(DossierDuMode(m, partageForm ? partageForm->path : QString()));
    static const char *const hints[] = {"Vous êtes le seul à accéder à vos données (Conseillé)", "Attention à la sécurité..",
                                        "A choisir en toute connaissance de cause... Localiser le dossier dans la boite de saisie"};
    // The bound keeps the index within the three texts.
    pgPartage->setToolTip(QString::fromUtf8(hints[qMin(m, 2)]));
    // Only the third mode has a folder to choose; for the others the field shows the path without
    // letting it be edited.
    bPartage->setVisible(m == 2);
    edPartage->setReadOnly(m != 2);
}

void TOptionForm::bPartageClick()
{
    QString d = edPartage->text();
    if (!BrowseFolder(d, QStringLiteral("Dossier partagé")))
        return;
    // The chosen folder goes through DossierDuMode so that the path shown is the one with the
    // application's name at its end, added once.
    edPartage->setText(DossierDuMode(2, d));
}

void TOptionForm::MajSaveFolder2()
{
    // A local folder stands for the drive path of a Windows system: absolute and existing.
    const QString d = edSaveFolder1->text();
    // A relative path is refused even when it exists, since it would depend on the current
    // directory. The state of this button also serves eventFilter as the sign that folder 1 is
    // usable.
    bSaveFolder2->setEnabled(!d.isEmpty() && QFileInfo(d).isAbsolute() && QFileInfo(d).isDir());
}

void TOptionForm::ChoisitCouleurLigne(TkwRe *pane, int ligne)
{
    QTextBlock b = pane->document()->findBlockByNumber(ligne);
    if (ligne < 1 || !b.isValid())
        return;
    const QString texteLigne = b.text();
    // The dialog opens on the line's present colour: from "$55D0FF Ruche" the six digits are cut
    // out and the "$" is put back before them, so the label does not disturb the conversion.
    const std::optional<QColor> choisie =
        ChoisirCouleur({QStringLiteral("Couleur de la légende"),
                        BgrToColor(quint32(StrToIntSouple(texteLigne.mid(1, 6).prepend(QLatin1Char('$'))))), {}});
    if (!choisie)
        return;
    const QColor c = *choisie;
    const QString nouvelle = LigneLegendeCouleur(texteLigne, ColorToBgr(c));
    // Read again after the dialog and checked against ligne, so that the index can't run past the
    // end of the text.
    QStringList l = lignes(pane->GetText());
    if (ligne < l.size())
        l[ligne] = nouvelle;
    // The whole text is replaced, so a cursor taken before the call no longer marks the same
    // place; callers pass the line number and don't use their cursor afterwards.
    pane->clear();
    pane->SetText(l.join(QLatin1Char('\r')));
}

// Returning true swallows the event, so the control never sees it. What is not refused here goes
// on to the control as usual.
bool TOptionForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const bool entree = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Enter is refused once the block has its eight lines; with seven it still adds the last
        // one.
        if (watched == ApiMemo && entree && ApiMemo->blockCount() > 7)
            return true;
        if ((watched == VetMemo || watched == AgsanMemo) && entree && static_cast<QPlainTextEdit *>(watched)->blockCount() > 3)
            return true;
        if (watched == MemoMiels) {
            // The comma separates the items in the stored setting, so one item can't contain it.
            if (k->text() == QStringLiteral(","))
                return true;
            // Set by any other key, the arrows included, so it tells that the list may have
            // changed rather than that it did.
            MielChange = true;
        }
        if (watched == RemRe)
            RemModified = true;
        // The button is enabled only while folder 1 is usable, and its state is read here instead
        // of testing the disk at each key. Keys that type nothing, such as the arrows, stay free.
        if (watched == edSaveFolder2 && !bSaveFolder2->isEnabled() && estFrappe(k)) {
            InfoBox(QStringLiteral("Le dossier 1 n'est pas valide\r\rDésigner un emplacement local"), ibErreur);
            return true;
        }
        if ((watched == ReRempliss || watched == ReContour) && !estNavigation(k->key())) {
            auto *pane = static_cast<TkwRe *>(watched);
            const QTextCursor c = pane->textCursor();
            // On the heading line every key that is not for navigation is swallowed, beyond the 35
            // positions that make the pane read-only as well.
            if (c.blockNumber() == 0)
                return true;
            // Positions 0 to 7 are the colour and its blank. Typing there opens the colour dialog
            // instead, which keeps the prefix well formed; Backspace is let through, as are keys
            // without a text.
            if (c.positionInBlock() < 8 && k->key() != Qt::Key_Backspace && estFrappe(k)) {
                Protege([&] { ChoisitCouleurLigne(pane, c.blockNumber()); }, this);
                return true;
            }
        }
    } else if (event->type() == QEvent::MouseButtonRelease && (watched == ReRempliss->viewport() || watched == ReContour->viewport())) {
        auto *pane = watched == ReRempliss->viewport() ? ReRempliss : ReContour;
        // The event comes from the viewport, so its position is already in the coordinates that
        // cursorForPosition expects.
        const QTextCursor c = pane->cursorForPosition(static_cast<QMouseEvent *>(event)->position().toPoint());
        // A click on the colour of any line but the heading opens the dialog. The event is not
        // swallowed, so the pane still ends its own handling of the click.
        if (c.blockNumber() > 0 && c.positionInBlock() < 8)
            Protege([&] { ChoisitCouleurLigne(pane, c.blockNumber()); }, this);
    }
    return QWidget::eventFilter(watched, event);
}
