/*
 * Tests the preferences: first three pure text and bit rules, then the form itself on a fresh
 * settings record. A form test sets the global Reglages, opens the form with Go, acts on its
 * controls as a user would and ends with bOkClick or a cancel, then compares Reglages, the
 * settings file or the messages shown. Some choices reach the record at once and outlive a cancel,
 * others wait for OK, and the tests pin down which is which. Message boxes take their answers from
 * a queue, so an answer is queued before the action that raises the box.
 */
#include "MainFixture.h"

#include "CheckCombo.h"
#include "FakeDesktop.h"
#include "MoisJour.h"
#include "PageExtControl.h"
#include "RadioGroup.h"
#include "kwRichEdit.h"
#include "uDialoguesSysteme.h"
#include "uFichiersOutils.h"
#include "uOptions.h"
#include "uPartage.h"
#include "uSauvegarde.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QTextBlock>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

#include <map>
#include <set>

namespace {

// ---- Pure rules

TEST(OptionsRegles, GetMailTakesTheSixthLineOfAFilledEightLineBlock)
{
    const QString mail = QStringLiteral("reglage@exemple.fr");
    const struct {
        const char *nom;
        QString bloc;
        QString attendu;
    } cas[] = {
        {"eight lines, @ at the fifth character",
         QStringLiteral("Dupont Jean\r\n1 rue des Abeilles\r\n\r\n26000 Valence\r\n0475000000\r\njean@ruche.fr\r\n26-123\r\n123456789"),
         QStringLiteral("jean@ruche.fr")},
        {"LF line breaks", QStringLiteral("A\nB\nC\nD\nE\nabc@d.fr\nG\nH"), QStringLiteral("abc@d.fr")},
        {"@ at the third character", QStringLiteral("A\nB\nC\nD\nE\nab@d.fr\nG\nH"), QStringLiteral("ab@d.fr")},
        {"@ at the second character", QStringLiteral("A\nB\nC\nD\nE\na@d.fr\nG\nH"), mail},
        {"template still starting with NOM,", QStringLiteral("NOM, prénom\nB\nC\nD\nE\njean@ruche.fr\nG\nH"), mail},
        {"seven lines", QStringLiteral("A\nB\nC\nD\nE\njean@ruche.fr\nG"), mail},
        {"nine lines", QStringLiteral("A\nB\nC\nD\nE\njean@ruche.fr\nG\nH\nI"), mail},
        {"no @", QStringLiteral("A\nB\nC\nD\nE\njean.ruche.fr\nG\nH"), mail},
    };
    for (const auto &c : cas)
        EXPECT_EQ(MailDuBloc(c.bloc, mail), c.attendu) << c.nom;
}

// The first word of the line is replaced whatever it is, so a short code such as "$12" is mended
// and a line with no code loses its first word. The blanks after that word shrink to one, later
// double blanks stay, and a line holding a code alone gains a trailing blank. The number is
// written as six upper-case hex digits.
TEST(OptionsRegles, AChosenColourRewritesTheCodeOfItsLegendLine)
{
    const struct {
        const char *ligne;
        quint32 bgr;
        const char *attendu;
    } cas[] = {
        {"$55D0FF Ruche à visiter prochainement", 0x0000FF, "$0000FF Ruche à visiter prochainement"},
        {"$55d0ff Ruche", 0xABCDEF, "$ABCDEF Ruche"},
        {"$12 court", 0x00FF00, "$00FF00 court"},
        {"$55D0FF", 0x808080, "$808080 "},
        {"Ruche sans code", 0x010203, "$010203 sans code"},
        {"$55D0FF   trois  blancs", 0x0A0B0C, "$0A0B0C trois  blancs"},
    };
    for (const auto &c : cas)
        EXPECT_EQ(LigneLegendeCouleur(QString::fromUtf8(c.ligne), c.bgr), QString::fromUtf8(c.attendu)) << c.ligne;
}

// The threshold is stored halved in the low four bits, comp in bit 4, the next three flags in bits
// 5 to 7 and effacer in bit 9. Third case: 0x0B75 without those bits leaves 0x0900; 12 gives 6 and
// the three flags set give 0xE0, hence 0x09E6. In the last case 0xFFFF keeps 0xFD00 and a
// threshold of 2 adds 1.
TEST(OptionsRegles, TheDictarelWordPacksItsParametersAndKeepsTheOtherBits)
{
    const struct {
        quint16 ancien;
        int seuil;
        bool comp, nonComp, codage, quitter, effacer;
        quint16 attendu;
    } cas[] = {
        {0, 0, false, false, false, false, false, 0x000},
        {0, 30, true, true, true, true, true, 0x2FF},
        {0x0B75, 12, false, true, true, true, false, 0x09E6}, // bits 8 and 11 stay
        {0xFFFF, 2, false, false, false, false, false, 0xFD01},
    };
    for (const auto &c : cas)
        EXPECT_EQ(MotDictarel(c.ancien, c.seuil, c.comp, c.nonComp, c.codage, c.quitter, c.effacer), c.attendu) << c.ancien;
}

// ---- The form

class Options : public MainFixture {
protected:
    // Owned by the fixture and rebuilt for each test, so the page last shown and any typed text do
    // not pass from one test to the next.
    std::unique_ptr<TOptionForm> f;
    void SetUp() override
    {
        // The base set-up comes first, then the settings path is placed under DossierDonnees, so
        // that SaveConfig in a test writes there. The record gets its defaults before the form is
        // built.
        MainFixture::SetUp();
        FichierConfig = DossierDonnees + QStringLiteral("Melvado.ini");
        DefaultConfig();
        f = std::make_unique<TOptionForm>();
    }
    void TearDown() override
    {
        // The form goes before the base fixture is torn down, the reverse of the order in SetUp.
        f.reset();
        MainFixture::TearDown();
    }
    static QByteArray lit(const QString &chemin)
    {
        // A file that cannot be opened reads as empty, just like an empty one; a caller comparing
        // two readings must first check that the reference is not empty, or two failures would
        // pass as equal.
        QFile fi(chemin);
        return fi.open(QIODevice::ReadOnly) ? fi.readAll() : QByteArray();
    }
};

// What a control shows, whatever its kind (to see that the right control took the value).
QString valeur(QObject *o)
{
    // The first matching kind gives the text. It only has to differ when the shown value differs,
    // so an index, a mask or a packed date is compared as a plain number.
    if (auto *c = qobject_cast<QCheckBox *>(o))
        return QString::number(c->isChecked());
    if (auto *r = qobject_cast<TRadioGroup *>(o))
        return QString::number(r->ItemIndex());
    if (auto *e = qobject_cast<QLineEdit *>(o))
        return e->text();
    if (auto *s = qobject_cast<QSpinBox *>(o))
        return QString::number(s->value());
    if (auto *m = qobject_cast<QPlainTextEdit *>(o))
        return m->toPlainText();
    if (auto *cb = qobject_cast<QComboBox *>(o))
        return cb->currentText();
    if (auto *cc = qobject_cast<TCheckedComboBox *>(o))
        return QString::number(cc->GetValue());
    // The date is a month and day in one number, month * 32 + day: 15 October is 10 * 32 + 15 =
    // 335.
    if (auto *mj = qobject_cast<TMoisJour *>(o))
        return QString::number(mj->LaDate);
    // What remains is a panel such as pnDictarel: the values of its direct check boxes and spin
    // boxes are joined, so a change in one of them changes the whole text. A control of an unknown
    // kind with no such child gives an empty text before and after, and the round-trip test then
    // fails on it.
    QString t;
    for (QObject *enfant : o->children())
        if (qobject_cast<QCheckBox *>(enfant) || qobject_cast<QSpinBox *>(enfant))
            t += valeur(enfant) + QLatin1Char('|');
    return t;
}

// One case of the round-trip test. change must give a value different from the one prepare leaves,
// otherwise the test stops, since an unchanged record would prove nothing.
struct CasLien {
    std::function<void(TS &)> prepare; // the starting record (may be empty)
    std::function<void(TS &)> change;  // a value the user could set
};

// Builds a change that inverts one field, named by a pointer to member. Zero becomes 1 and
// anything else becomes 0, so the result differs from the start whatever the default is, for a
// bool as for a number.
template <class T>
std::function<void(TS &)> bascule(T TS::*f)
{
    return [f](TS &t) { t.*f = T(!(t.*f)); };
}

// The cases are keyed by control name, the same name the table of links and findChild use. A new
// line in the table needs its entry here, and a removed one must leave. pnDictarel starts from
// useMobil 1, the choice under which its panel is shown.
std::map<std::string, CasLien> casDesLiens()
{
    // Flips a single bit of Alertes and leaves its neighbours alone: alerte(4) inverts 0x10. A
    // check box tied to the wrong bit therefore shows up in the comparison of the whole record.
    auto alerte = [](int b) { return [b](TS &t) { t.Alertes ^= quint8(1u << b); }; };
    return {
        {"ApiMemo", {{}, [](TS &t) { t.Apicult = QStringLiteral("Dupont Jean\r\n1 rue des Abeilles\r\n\r\n26000 Valence"); }}},
        {"VetMemo", {{}, [](TS &t) { t.VetCons = QStringLiteral("Dr Martin\r\nCabinet du Pré"); }}},
        {"AgsanMemo", {{}, [](TS &t) { t.AgSan = QStringLiteral("M. Durand"); }}},
        {"rgClic", {{}, [](TS &t) { t.Clic = 1; }}},
        {"cbTranspar", {{}, bascule(&TS::bulTranspar)}},
        {"cbPosAuto", {{}, bascule(&TS::bulPosAuto)}},
        {"cbBulAge", {{}, bascule(&TS::bulAge)}},
        {"cboxTailleText", {{}, [](TS &t) { t.TextSize = 18; }}},
        {"cbScaledVisit", {{}, bascule(&TS::ScaledVisit)}},
        {"cbDeplacer", {{}, bascule(&TS::rePlacer)}},
        {"cbFondNoir", {{}, bascule(&TS::FondNoir)}},
        {"cbDiapo", {{}, bascule(&TS::Diapo)}},
        {"rgVoletExp", {{}, [](TS &t) { t.VoletExp = 1; }}},
        {"cbRn", {{}, bascule(&TS::Rn)}},
        {"edPoidsMini", {{}, [](TS &t) { t.PoidsMin = 22; }}},
        {"edPoidsSuf", {{}, [](TS &t) { t.PoidsSuf = 41; }}},
        {"ccbAutoChange", {{}, [](TS &t) { t.AutoChange = 5; }}},
        {"cbDatDecrois", {{}, bascule(&TS::DatVisCroissantes)}},
        {"MemoMiels", {{}, [](TS &t) { t.AutresMiels = QStringLiteral("Lavande,Châtaignier"); }}},
        {"cbLastFile", {{}, bascule(&TS::recharger)}},
        {"cbPos", {{}, bascule(&TS::SaveFen)}},
        {"rgMsj", {{}, [](TS &t) { t.msjMode = 2; }}},
        {"edSrcPoids", {{}, [](TS &t) { t.SrcPoids = QStringLiteral("/srv/balance/poids.csv"); }}},
        {"edIncub", {{}, [](TS &t) { t.DureeIncub = 12; }}},
        {"edNpilHaus", {{}, [](TS &t) { t.nPilHaus = 7; }}},
        {"edPrefix", {{}, [](TS &t) { t.pxHaus = QStringLiteral("HX"); }}},
        {"cbCave", {{}, bascule(&TS::Cave)}},
        {"cbDatEclos", {{}, bascule(&TS::DemDatEclos)}},
        {"rgSCount", {{}, [](TS &t) { t.SCount = 2; }}},
        {"edSaveFolder1", {{}, [](TS &t) { t.SaveFolder[0] = QStringLiteral("/srv/sauv1"); }}},
        {"edSaveFolder2", {{}, [](TS &t) { t.SaveFolder[1] = QStringLiteral("/srv/sauv2"); }}},
        {"cbIgnoreWeb", {{}, [](TS &t) { t.IgnoreWeb = 1; }}},
        {"cbGestHaus", {{}, bascule(&TS::GestHaus)}},
        {"cbSon", {{}, alerte(7)}},
        {"cbDureeCave", {{}, alerte(4)}},
        {"cbMiniNour", {{}, alerte(3)}},
        {"cbOrph", {{}, alerte(2)}},
        {"cbBourdon", {{}, alerte(1)}},
        {"cbElev", {{}, alerte(0)}},
        {"rgOldComp", {{}, [](TS &t) { t.archivOldCompos = 2; }}},
        {"cbConservRem", {{}, bascule(&TS::ConservRemarq)}},
        {"edMail", {{}, [](TS &t) { t.mail = QStringLiteral("jean@ruche.fr"); }}},
        {"rgMobil", {{}, [](TS &t) { t.useMobil = 2; }}},
        {"edMeteo", {{}, [](TS &t) { t.urlMeteo = QStringLiteral("https://meteo.exemple.fr/"); }}},
        {"mjDebHiver", {{}, [](TS &t) { t.debHiver = 10 * 32 + 15; }}},
        {"mjFinHiver", {{}, [](TS &t) { t.finHiver = 3 * 32 + 1; }}},
        {"rgSaison", {{}, bascule(&TS::anDouble)}},
        {"pnDictarel", {[](TS &t) { t.useMobil = 1; }, [](TS &t) { t.Dictarel = 0x09E6; }}},
    };
}

// For each link, the changed record is shown through that link alone and OK is pressed. The other
// controls still show the starting record, so the stored result can equal the wanted one only if
// this link both shows and reads back its own field.
TEST_F(Options, EveryLineOfTheTableRoundTripsItsFieldThroughItsOwnControl)
{
    const auto cas = casDesLiens();
    std::set<std::string> vus;
    for (const TLienReglage &l : LiensReglages()) {
        SCOPED_TRACE(l.controle);
        vus.insert(l.controle);
        const auto it = cas.find(l.controle);
        ASSERT_NE(it, cas.end()) << "no case for " << l.controle;
        DefaultConfig();
        if (it->second.prepare)
            it->second.prepare(Reglages);
        // Taken after prepare, so that the later difference between the two records comes from
        // change alone.
        const TS base = Reglages;
        f->Go(255);
        QObject *c = f->findChild<QObject *>(QLatin1String(l.controle));
        ASSERT_NE(c, nullptr);
        const QString avant = valeur(c);
        TS voulu = base;
        it->second.change(voulu);
        // Guards the case itself: if change happened to pick the default, the checks below would
        // say nothing about the link.
        ASSERT_FALSE(voulu == base);
        // Only the control receives the new value here; Reglages is expected to take it at OK.
        l.montre(*f, voulu);
        EXPECT_NE(valeur(c), avant) << "the line does not show its value in " << l.controle;
        // A new number of stacks raises a warning at OK, so its answer is queued for this control
        // only. Queued for the others, it would be left over and counted by the Pending check at
        // the end.
        if (QLatin1String(l.controle) == QLatin1String("edNpilHaus"))
            TestBoxes::Answer(mrOk);
        f->bOkClick();
        // The whole record is compared, not just the field, so a link that also disturbs a
        // neighbour fails here.
        EXPECT_TRUE(Reglages == voulu) << l.champ;
    }
    // Each link found its case above; equal counts add that no case is left without a link.
    EXPECT_EQ(vus.size(), cas.size());
    EXPECT_EQ(TestBoxes::Pending(), 0);
}

// The beekeeper block being typed counts while the form is shown; closed, the stored one does.
TEST_F(Options, GetMailReadsTheTypedBlockWhileShownAndTheStoredOneOtherwise)
{
    // Three different addresses are used, in the setting, the stored block and the typed block, so
    // the result tells which source was read.
    Reglages.mail = QStringLiteral("reglage@exemple.fr");
    Reglages.Apicult = QStringLiteral("A\r\nB\r\nC\r\nD\r\nE\r\nrange@ruche.fr\r\nG\r\nH");
    EXPECT_EQ(QStringLiteral("range@ruche.fr"), f->GetMail());
    f->Go(255);
    ASSERT_TRUE(f->isVisible());
    f->ApiMemo->setPlainText(QStringLiteral("A\nB\nC\nD\nE\ntape@ruche.fr\nG\nH"));
    EXPECT_EQ(QStringLiteral("tape@ruche.fr"), f->GetMail());
    // Three lines do not make a valid block, so the answer falls back to the mail setting even
    // though the stored block would give an address.
    f->ApiMemo->setPlainText(QStringLiteral("A\nB\nC"));
    EXPECT_EQ(QStringLiteral("reglage@exemple.fr"), f->GetMail()); // not the stored block
    // Hidden without OK, the form has stored nothing: the block in Reglages counts again and the
    // typed text no longer does.
    f->hide();
    EXPECT_EQ(QStringLiteral("range@ruche.fr"), f->GetMail());
}

// Opening the form and confirming must not rewrite what the user did not touch. Each state is
// saved, loaded, passed through the form and saved again, and the two files are compared byte by
// byte.
TEST_F(Options, OkWithoutChangesLeavesTheSettingsFileByteIdentical)
{
    QDir().mkpath(DossierDonnees + QStringLiteral("Modèles"));
    const struct {
        const char *nom;
        std::function<void()> etat;
    } cas[] = {
        {"defaults", [] {}},
        {"a used record",
         [] {
             Reglages.Apicult = QStringLiteral("Dupont Jean\r\n1 rue des Abeilles\r\n\r\n26000 Valence\r\n0475000000\r\njean@ruche.fr\r\n26-123\r\n123456789");
             Reglages.AutresMiels = QStringLiteral("Lavande,Acacia");
             Reglages.useMobil = 1;
             // All bits are set, including those the panel has no control for; they must come back
             // unchanged.
             Reglages.Dictarel = 0xFFFF;
             Reglages.SaveFolder[0] = QStringLiteral("/srv/sauv1");
             Reglages.SCount = 2;
             // 0x65 sets bits 0, 2, 5 and 6. Bits 5 and 6 belong to no check box of the table, so
             // OK has to carry them over from the old value.
             Reglages.Alertes = 0x65;
             Reglages.debHiver = 11 * 32 + 20;
             Reglages.TextSize = 14;
             Reglages.CritSel = {1, 0, 3};
             ReglagesFenetres.legendeRemplissage << QStringLiteral("$112233 Ruche à tester");
         }},
        {"values the controls cannot show",
         [] {
             // These values lie outside what the controls accept, so a control shows something
             // else than the record holds. OK must keep the stored value as long as the user has
             // not changed the control, instead of writing back the one displayed.
             Reglages.DureeIncub = 0;
             Reglages.nPilHaus = 0;
             Reglages.TextSize = 0;
             Reglages.SCount = 0;
             Reglages.Clic = 7;
         }},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        DefaultConfig();
        c.etat();
        SaveConfig();
        const QByteArray octets = lit(FichierConfig);
        // Without this check a settings file that could not be written would read as empty both
        // times and the comparison would pass.
        ASSERT_FALSE(octets.isEmpty());
        // The form works on the record as read back from the file, as it would after a restart.
        ASSERT_TRUE(LoadConfig());
        f->Go(255);
        f->bOkClick();
        SaveConfig();
        EXPECT_EQ(lit(FichierConfig), octets);
    }
    // No box in the three states: an untouched text size of 0, though outside 6 to 72, is not
    // refused at OK.
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

// A number that does not read, or lies outside its range, is refused with the range: the form
// stays on its page and nothing is stored ("27,5" kg was stored as 0, a letter in the text size
// shrank the plan's labels to nothing).
TEST_F(Options, NumbersThatDoNotReadOrLieOutsideTheirRangeAreRefusedAndTheFormStays)
{
    const struct {
        const char *controle;
        const char *texte;
        const char *message;
    } cas[] = {
        {"edPoidsMini", "27,5", "\"27,5\" n'est pas accepté pour le poids minimum :\rentrer un nombre entier de 1 à 99."},
        {"edPoidsMini", "0", "\"0\" n'est pas accepté pour le poids minimum :\rentrer un nombre entier de 1 à 99."},
        {"edPoidsSuf", "100", "\"100\" n'est pas accepté pour le poids suffisant :\rentrer un nombre entier de 1 à 99."},
        {"edPoidsSuf", "", "\"\" n'est pas accepté pour le poids suffisant :\rentrer un nombre entier de 1 à 99."},
        {"cboxTailleText", "1x", "\"1x\" n'est pas accepté pour la taille des textes :\rentrer un nombre entier de 6 à 72."},
        {"cboxTailleText", "5", "\"5\" n'est pas accepté pour la taille des textes :\rentrer un nombre entier de 6 à 72."},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(std::string(c.controle) + " " + c.texte);
        // Empties the list of boxes shown, so that the count of one below holds for each round.
        TestBoxes::Install();
        DefaultConfig();
        const TS avant = Reglages;
        // The form opens on another page than the one holding the numbers, so that finding
        // pgAffichage active afterwards shows that the refusal led the user to the faulty control.
        f->Go(pgApiculteur);
        // A valid edit on another page. It must not be stored either: one refused number holds
        // back the whole record.
        f->ApiMemo->setPlainText(QStringLiteral("Jean"));
        QObject *o = f->findChild<QObject *>(QLatin1String(c.controle));
        ASSERT_NE(o, nullptr);
        // The weights are line edits and the text size is an editable combo box, so the text is
        // set through whichever kind the control is.
        if (auto *e = qobject_cast<QLineEdit *>(o))
            e->setText(QString::fromUtf8(c.texte));
        else
            qobject_cast<QComboBox *>(o)->setCurrentText(QString::fromUtf8(c.texte));
        TestBoxes::Answer(mrOk);
        f->bOkClick();
        ASSERT_EQ(1u, TestBoxes::Shown().size());
        EXPECT_EQ(QString::fromUtf8(c.message), TestBoxes::Shown()[0].texte);
        EXPECT_EQ(ibErreur, TestBoxes::Shown()[0].genre);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(pgAffichage, f->PageActive());
        EXPECT_TRUE(Reglages == avant);
    }
    // In range, with blanks around: stored.
    f->edPoidsMini->setText(QStringLiteral(" 27 "));
    f->edPoidsSuf->setText(QStringLiteral("40"));
    // The last round left "5" in this box; until it is replaced, OK would be refused again.
    f->cboxTailleText->setCurrentText(QStringLiteral("14"));
    f->bOkClick();
    EXPECT_EQ(27, Reglages.PoidsMin);
    EXPECT_EQ(14, Reglages.TextSize);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(Options, GoOpensTheAskedPageOrKeepsTheLastOne)
{
    f->Go(pgVocal);
    EXPECT_EQ(f->PageActive(), pgVocal);
    // 255 names no page: the form opens on the one shown last. 12, tried further down, is the
    // first index past the twelve pages and gives the same result.
    f->Go(255);
    EXPECT_EQ(f->PageActive(), pgVocal);
    f->Go(pgDonnees);
    f->Go(12);
    EXPECT_EQ(f->PageActive(), pgDonnees);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Options générales"));
    EXPECT_EQ(f->Pages(), (QStringList{QStringLiteral("Apiculteur"), QStringLiteral("Autres agents"), QStringLiteral("Affichage"),
                                       QStringLiteral("Données"), QStringLiteral("Alertes"), QStringLiteral("Remarques"),
                                       QStringLiteral("Sélection"), QStringLiteral("Attribut"), QStringLiteral("Internet"),
                                       QStringLiteral("Hivernage"), QStringLiteral("Saisie sur téléphone"), QStringLiteral("Partage")}));
    const TTabColors &couleurs = f->Classeur->Pages(3)->Colors();
    EXPECT_EQ(couleurs.ActiveFill1(), QColor(0, 128, 128));
    EXPECT_EQ(couleurs.ActiveFill2(), QColor(0, 255, 255));
    EXPECT_EQ(couleurs.InActivefill2(), QColor(192, 192, 192));
}

// The twelve pages stand on several rows, every tab in sight: none waits behind an arrow.
TEST_F(Options, ThePagesStandOnSeveralRowsAllInSight)
{
    f->Go(pgApiculteur);
    // Lets the pending layout run, since the rows and tab rectangles read below depend on the
    // form's final width.
    QCoreApplication::processEvents();
    EXPECT_GE(f->Classeur->RowCount(), 2);
    for (int i = 0; i < f->Classeur->count(); ++i)
        EXPECT_TRUE(f->Classeur->rect().contains(f->Classeur->TabRect(i))) << f->Classeur->TabCaption(i).toStdString();
}

// With the sharing component in read-only mode, Go gives the warning and returns before showing
// anything, so no edit can begin that could not be saved.
TEST_F(Options, ReadOnlyDataKeepTheFormClosed)
{
    TpartageForm &p = CreePartageForm();
    p.rOnly = true;
    TestBoxes::Answer(mrOk);
    f->Go(255);
    EXPECT_FALSE(f->isVisible());
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.startsWith(QStringLiteral("Action impossible maintenant")));
}

// In a portable copy the sharing page is left out, so the page asked for here does not exist. OK
// then has no choice to hand over and the sharing mode stays at 1 without a question.
TEST_F(Options, APortableCopyHasElevenPagesAndOkLeavesTheSharingAlone)
{
    TpartageForm &p = CreePartageForm();
    p.mode = 1;
    ModePortable = true;
    f->Go(pgPartageIdx);
    EXPECT_EQ(f->Pages().size(), 11);
    EXPECT_FALSE(f->Pages().contains(QStringLiteral("Partage")));
    f->bOkClick();
    EXPECT_EQ(p.mode, 1);
    EXPECT_TRUE(TestBoxes::Shown().empty());
    // Opening again must not take out another page: the count stays at eleven.
    f->Go(255);
    EXPECT_EQ(f->Pages().size(), 11);
}

// In mode 0 the folder is imposed, so the field is read-only and its button hidden. The third
// choice opens both to the user.
TEST_F(Options, TheSharingPageShowsEachModesFolderAndHandsTheChoiceOver)
{
    TpartageForm &p = CreePartageForm();
    p.mode = 0;
    f->Go(pgPartageIdx);
    EXPECT_EQ(f->edPartage->text(), SpecialFolder(QLatin1Char('a'), true) + QStringLiteral("Melvado/"));
    EXPECT_TRUE(f->bPartage->isHidden());
    EXPECT_TRUE(f->edPartage->isReadOnly());
    f->rgPartage->button(2)->click();
    EXPECT_FALSE(f->bPartage->isHidden());
    EXPECT_FALSE(f->edPartage->isReadOnly());
    EXPECT_EQ(f->pgPartage->toolTip(), QStringLiteral("A choisir en toute connaissance de cause... Localiser le dossier dans la boite de saisie"));
    QTemporaryDir partage;
    // Stands in for the folder dialog: it writes the chosen path into d, and returning true means
    // the user confirmed.
    SetBrowseFolderHandler([&](QString &d, const QString &) {
        d = partage.path();
        return true;
    });
    QTest::mouseClick(f->bPartage, Qt::LeftButton);
    // The form adds its own Melvado subfolder to the folder picked, so the data never land
    // directly in the chosen one.
    EXPECT_EQ(f->edPartage->text(), partage.path() + QStringLiteral("/Melvado/"));
    // OK hands mode and folder to the sharing component, which asks first.
    TestBoxes::Answer(mrNon);
    f->bOkClick();
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, QStringLiteral("Vous avez choisi de placer vos données dans le dossier\r") + partage.path()
                                               + QStringLiteral("/Melvado/\r\rConfirmer ?"));
    // The question was answered with no, so the sharing component keeps the mode it had.
    EXPECT_EQ(p.mode, 0);
}

TEST_F(Options, ChangingTheStackCountWarnsAndWaitingSupersLockIt)
{
    Reglages.nPilHaus = 2;
    // The list holds one entry for each stack and then one for the supers not put away. With two
    // stacks that is index 2, empty here, so the count may be changed.
    PilesDeHausses = {QStringLiteral("H1,H2"), QString(), QString()};
    f->Go(pgDonnees);
    EXPECT_TRUE(f->edNpilHaus->isEnabled());
    f->edNpilHaus->setValue(3);
    TestBoxes::Answer(mrOk);
    f->bOkClick();
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, QStringLiteral("Le nombre de piles de hausses est modifié.\r\rIl faudra les réorganiser."));
    EXPECT_EQ(TestBoxes::Shown()[0].genre, ibAvertissement);
    EXPECT_EQ(Reglages.nPilHaus, 3);

    // Three stacks are now set, so index 3 is the waiting entry and it holds H7. The count is
    // locked until that super is put in a stack.
    PilesDeHausses = {QString(), QString(), QString(), QStringLiteral("H7")};
    f->Go(pgDonnees);
    EXPECT_FALSE(f->edNpilHaus->isEnabled());
    EXPECT_EQ(f->edNpilHaus->toolTip(), QStringLiteral("Inaccessible maintenant car toutes les hausses ne sont pas rangées"));
}

TEST_F(Options, APhoneApplicationChosenStaysAfterCancelAndItsParametersFlagTheChange)
{
    f->Go(pgVocal);
    EXPECT_TRUE(f->pnDictarel->isHidden());
    EXPECT_EQ(f->lbMobil->text(), QStringLiteral("Téléphone non utilisé"));
    EXPECT_TRUE(f->bAideMobil->isHidden());
    // The choice of application goes into Reglages on the click itself, without waiting for OK;
    // the cancel further down does not take it back.
    f->rgMobil->button(2)->click();
    EXPECT_EQ(Reglages.useMobil, 2);
    EXPECT_EQ(f->lbMobil->text(), QStringLiteral("L'application Carnelo\nlancée sur un téléphone sous Android\ncommunique par WiFi (TCP/IP)"));
    f->rgMobil->button(3)->click();
    EXPECT_EQ(f->lbMobil->text(), QStringLiteral("L'application client/serveur Melvafon\nappelée avec tout téléphone connecté\ncommunique par mèle"));
    // Records the links the form opens, so that the help button starts no browser during the test.
    FakeDesktop desktop;
    QTest::mouseClick(f->bAideMobil, Qt::LeftButton);
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0].toString(), SiteEditeur + QStringLiteral("Melvafon/files/Usage.html"));
    QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(Reglages.useMobil, 3);
    // Cancelling keeps the application chosen but does not ask for the phone to be informed; that
    // request comes with the OK below.
    EXPECT_FALSE(MobilAInformer);

    f->Go(pgVocal);
    f->rgMobil->button(1)->click();
    EXPECT_FALSE(f->pnDictarel->isHidden());
    // Choosing the application may already have raised the flag, so it is lowered to show that the
    // parameter's own click sets it.
    f->mobilModified = false;
    f->cbEraseOld->click();
    EXPECT_TRUE(f->mobilModified);
    f->bOkClick();
    EXPECT_TRUE(MobilAInformer);
    EXPECT_EQ(Reglages.useMobil, 1);
    // 2933 is 0x0B75, in which bit 9 (0x200) is set. The click on cbEraseOld inverted that bit, so
    // the stored word must have it clear.
    EXPECT_NE(Reglages.Dictarel & 0x200, 2933 & 0x200);
}

TEST_F(Options, ChoosingAnImportanceSetsTheCriterionAtOnce)
{
    f->Go(pgSelection);
    // An importance needs a criterion to apply to; without one the click leaves the three values
    // as they were.
    f->rgImportance->button(3)->click(); // no criterion chosen yet: nothing
    EXPECT_EQ(Reglages.CritSel, (std::array<quint8, 3>{3, 2, 1}));
    f->rgCritere->button(1)->click();
    // Choosing criterion 1 shows its present importance, CritSel[1], which is 2. The click on 0
    // that follows turns {3, 2, 1} into {3, 0, 1} at once, and the cancel at the end does not undo
    // it.
    EXPECT_EQ(f->rgImportance->ItemIndex(), 2);
    f->rgImportance->button(0)->click();
    EXPECT_EQ(Reglages.CritSel, (std::array<quint8, 3>{3, 0, 1}));
    QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(Reglages.CritSel, (std::array<quint8, 3>{3, 0, 1}));
}

// Answering no changes nothing. Answering yes resets the record itself and refreshes the controls,
// so PoidsMin is back to 25 in Reglages before any OK.
TEST_F(Options, DefaultsAreAskedForThenShown)
{
    Reglages.PoidsMin = 12;
    f->Go(pgAffichage);
    EXPECT_EQ(f->edPoidsMini->text(), QStringLiteral("12"));
    TestBoxes::Answer(mrNon);
    QTest::mouseClick(f->bDefaut, Qt::LeftButton);
    EXPECT_EQ(f->edPoidsMini->text(), QStringLiteral("12"));
    TestBoxes::Answer(mrOui);
    QTest::mouseClick(f->bDefaut, Qt::LeftButton);
    ASSERT_EQ(TestBoxes::Shown().size(), 2u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, QStringLiteral("La configuration actuelle de Melvado sera perdue.\rLes remarques et modèles seront conservés.\r\rContinuer ?"));
    EXPECT_EQ(f->edPoidsMini->text(), QStringLiteral("25"));
    EXPECT_EQ(Reglages.PoidsMin, 25);
}

TEST_F(Options, KeyRulesOfTheMemosAndOfTheHoneyList)
{
    f->Go(pgApiculteur);
    f->show();
    QTest::keyClicks(f->ApiMemo, QStringLiteral("a"));
    // Ten Returns would make at least eleven lines, but the memo stops at eight, the number of
    // lines GetMail requires of a block. The second memo stops at four in the same way.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(f->ApiMemo, Qt::Key_Return);
    EXPECT_EQ(f->ApiMemo->blockCount(), 8);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(f->VetMemo, Qt::Key_Return);
    EXPECT_EQ(f->VetMemo->blockCount(), 4);
    // The comma is swallowed because it separates the honeys in the stored setting: typed inside a
    // name, it would split that name in two at the next opening. Honeys are entered one per line
    // and joined with commas at OK.
    QTest::keyClicks(f->MemoMiels, QStringLiteral("Tilleul,Sapin"));
    EXPECT_EQ(f->MemoMiels->toPlainText(), QStringLiteral("TilleulSapin"));
    EXPECT_TRUE(f->MielChange);
    f->MemoMiels->setPlainText(QStringLiteral("Tilleul\nSapin"));
    f->bOkClick();
    EXPECT_EQ(Reglages.AutresMiels, QStringLiteral("Tilleul,Sapin"));
}

TEST_F(Options, TheRemarksAreReloadedTypedAndSavedByOk)
{
    const QString nf = DossierDonnees + QStringLiteral("Modèles/Remarques.txt");
    // The remarks file holds one byte per character: 0xE9 is é. The checks below want it read as é
    // and written back as the same single byte, not as UTF-8.
    Ecrit(nf, QByteArray("Essaim captur\xE9\r\nReine vue\r\n"));
    f->Go(pgRemarques);
    EXPECT_TRUE(f->RemRe->GetText().startsWith(QStringLiteral("Essaim capturé\r\nReine vue")));
    QTest::keyClicks(f->RemRe, QStringLiteral("Cadre neuf "));
    EXPECT_TRUE(f->RemModified);
    f->bOkClick();
    EXPECT_TRUE(lit(nf).startsWith(QByteArray("Cadre neuf Essaim captur\xE9\r\n")));
    // Initialiser asks, then takes the shipped list (written only by a later save).
    DossierProgramme = dir.path() + QStringLiteral("/prog/");
    // The literal is cut in two because a hex escape takes in all the hex digits that follow:
    // without the cut, the e of "Livrée" would be read as part of the escape.
    Ecrit(DossierProgramme + QStringLiteral("Modèles/Remarques.txt"), QByteArray("Livr\xE9" "e\r\n"));
    f->Go(pgRemarques);
    TestBoxes::Answer(mrOui);
    f->Initialiser1Click();
    EXPECT_TRUE(f->RemRe->GetText().startsWith(QStringLiteral("Livrée")));
    // Taking the shipped list changes the text in the form only; the user's file still holds what
    // the earlier OK wrote.
    EXPECT_TRUE(lit(nf).startsWith(QByteArray("Cadre neuf")));
    EXPECT_EQ(TestBoxes::Shown()[0].texte, QStringLiteral("Vos modifications personnelles seront écrasées.\r\rContinuer ?"));
}

TEST_F(Options, AClickOnALegendCodeOpensTheColourDialogAndRewritesTheLine)
{
    f->Go(pgAttribut);
    // The form needs a real size and must be shown, since the clicks below are placed from the
    // cursor's rectangle in the laid-out text.
    f->resize(900, 600);
    f->show();
    QColor propose;
    SetChoixCouleurHandler([&](const TDemandeCouleur &d) {
        propose = d.Depart;
        return std::optional<QColor>(QColor(255, 0, 0)); // red: $0000FF
    });
    QTextBlock ligne2 = f->ReRempliss->document()->findBlockByNumber(2);
    QTextCursor c(ligne2);
    // Two characters in, the click falls inside the code "$68FB98" that starts the line.
    c.setPosition(ligne2.position() + 2);
    const QPoint ou = f->ReRempliss->cursorRect(c).center();
    QTest::mouseClick(f->ReRempliss->viewport(), Qt::LeftButton, {}, ou);
    // Codes are written blue, green, red: $68FB98 is blue 0x68, green 0xFB, red 0x98. In the other
    // direction, the pure red picked above becomes $0000FF.
    EXPECT_EQ(propose, QColor(0x98, 0xFB, 0x68)); // $68FB98
    EXPECT_EQ(f->ReRempliss->document()->findBlockByNumber(2).text(), QStringLiteral("$0000FF Source greffage (dynamisme)"));
    // A click far in the text opens nothing.
    propose = QColor();
    // The code takes the first seven characters, so position 20 lies in the label. The colour was
    // reset to an invalid one just before, and it stays so if the dialog is not opened.
    c.setPosition(ligne2.position() + 20);
    QTest::mouseClick(f->ReRempliss->viewport(), Qt::LeftButton, {}, f->ReRempliss->cursorRect(c).center());
    EXPECT_FALSE(propose.isValid());
    // The heading cannot be typed in.
    QTextCursor debut(f->ReRempliss->document());
    f->ReRempliss->setTextCursor(debut);
    const QString titre = f->ReRempliss->document()->findBlockByNumber(0).text();
    QTest::keyClicks(f->ReRempliss, QStringLiteral("xy"));
    EXPECT_EQ(f->ReRempliss->document()->findBlockByNumber(0).text(), titre);
    f->bOkClick();
    EXPECT_EQ(ReglagesFenetres.legendeRemplissage.value(2), QStringLiteral("$0000FF Source greffage (dynamisme)"));
    EXPECT_EQ(ReglagesFenetres.legendeRemplissage.value(0), QStringLiteral("* Légende des couleurs de remplissage"));
    EXPECT_EQ(CouleursRemplissage.value(2), 0x0000FFu);
}

TEST_F(Options, InitialiserGivesTheDefaultFillLegendBack)
{
    ReglagesFenetres.legendeRemplissage = {QStringLiteral("* Légende des couleurs de remplissage"), QStringLiteral("$123456 Autre")};
    f->Go(pgAttribut);
    // The button puts the default legend in the editor, and the OK that follows stores it. The
    // number of colours then equals the number of legend lines, heading included.
    QTest::mouseClick(f->bInit, Qt::LeftButton);
    f->bOkClick();
    EXPECT_EQ(ReglagesFenetres.legendeRemplissage, LegendeRemplissageDefaut());
    EXPECT_EQ(NbCouleursRemplissage, LegendeRemplissageDefaut().size());
}

TEST_F(Options, TheLevelTwoFolderNeedsAnExistingLevelOneFolder)
{
    f->Go(pgDonnees);
    f->show();
    // A path that does not exist makes level 1 invalid: the level 2 button is disabled, and a key
    // typed in the level 2 field is dropped with a message.
    f->edSaveFolder1->setText(QStringLiteral("/pas/de/tel/dossier"));
    EXPECT_FALSE(f->bSaveFolder2->isEnabled());
    TestBoxes::Answer(mrOk);
    QTest::keyClicks(f->edSaveFolder2, QStringLiteral("x"));
    EXPECT_TRUE(f->edSaveFolder2->text().isEmpty());
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, QStringLiteral("Le dossier 1 n'est pas valide\r\rDésigner un emplacement local"));
    // An existing folder lifts the lock at once, without OK.
    f->edSaveFolder1->setText(dir.path());
    EXPECT_TRUE(f->bSaveFolder2->isEnabled());
    QTest::keyClicks(f->edSaveFolder2, QStringLiteral("x"));
    EXPECT_EQ(f->edSaveFolder2->text(), QStringLiteral("x"));
    // The first choice of rgSCount hides the level 2 field and the second brings it back.
    f->rgSCount->button(0)->click();
    EXPECT_TRUE(f->edSaveFolder2->isHidden());
    f->rgSCount->button(1)->click();
    EXPECT_FALSE(f->edSaveFolder2->isHidden());
}

TEST_F(Options, TheBackupsMissingFolderIsChosenThroughThePreferences)
{
    Fenetre();
    // Gives the export an apiary file to put in the archive.
    Ecrit(DossierDonnees + QStringLiteral("Ruchers/2026/Haut/Actuel"), QByteArray("rucher"));
    QTemporaryDir sauvegardes;
    Reglages.SaveFolder[0].clear();
    Reglages.SCount = 1;
    std::vector<QString> titres;
    SetBrowseFolderHandler([&](QString &d, const QString &titre) {
        titres.push_back(titre);
        d = sauvegardes.path();
        return true;
    });
    // The answers are used in the order queued: the question about the missing folder comes first,
    // the archive's message after it.
    TestBoxes::Answer(mrOui); // "…Le choisir maintenant ?"
    TestBoxes::Answer(mrOk);  // the archive's message
    Exporter2Click(1);
    ASSERT_GE(TestBoxes::Shown().size(), 1u);
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.endsWith(QStringLiteral("non défini ou inexistant\r\rLe choisir maintenant ?")));
    // A single title shows that the folder was asked for once, and for level 1.
    EXPECT_EQ(titres, std::vector<QString>{QStringLiteral("Dossier de sauvegarde de niveau 1")});
    // The folder is stored without passing through OK, so the export that asked for it can go on
    // at once.
    EXPECT_EQ(Reglages.SaveFolder[0], sauvegardes.path());
    EXPECT_EQ(f->edSaveFolder1->text(), sauvegardes.path());
    EXPECT_TRUE(QFileInfo::exists(sauvegardes.path() + QLatin1Char('/') + NomArchive()));
    // Cancelled, the command ends.
    Reglages.SaveFolder[0].clear();
    SetBrowseFolderHandler([](QString &, const QString &) { return false; });
    // Levels count from 1 while SaveFolder counts from 0, so SetFolder(1) deals with
    // SaveFolder[0]. A false return tells the caller that nothing was chosen, and the setting
    // stays empty.
    EXPECT_FALSE(f->SetFolder(1));
    EXPECT_TRUE(Reglages.SaveFolder[0].isEmpty());
}

TEST_F(Options, ScreenshotsOfTheTwelvePages)
{
    // Pictures are written only when this variable names a folder; without it the test still
    // checks that each page opens.
    const QString dirShots = qEnvironmentVariable("MELVADO_SHOTS");
    ReglagesFenetres.legendeContour << QStringLiteral("$0080FF Ruche à surveiller");
    // Chosen so that the phone page shows its parameter panel in the picture.
    Reglages.useMobil = 1;
    f->Go(0);
    f->resize(820, 560);
    // The index is padded to two digits, options-00.png to options-11.png, so the files sort in
    // page order.
    for (int i = 0; i < NbPagesOptions; ++i) {
        f->Go(std::uint8_t(i));
        const QImage img = f->grab().toImage();
        EXPECT_EQ(f->PageActive(), i);
        if (!dirShots.isEmpty() && QDir().mkpath(dirShots))
            img.save(dirShots + QStringLiteral("/options-%1.png").arg(i, 2, 10, QLatin1Char('0')));
    }
}

} // namespace
