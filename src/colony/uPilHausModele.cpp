/*
 * Keeps the super stacks as one list of names per column, bottom first, with the not-stacked
 * supers in the last column. Charge fills the columns from the settings' list and Liste turns them
 * back into it; in between, the editing methods check the stack rules, change a column and raise
 * m_modifie. That flag decides what PilesHausses() does: it reloads the shared model from the
 * settings while no edit is pending, and leaves it alone otherwise. EnregistrePiles writes the
 * columns back and lowers the flag.
 */
#include "uPilHausModele.h"

#include "uProcessState.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uTraceur.h"

#include <QtCore/QRandomGenerator>

#include <algorithm>
#include <memory>

namespace {

const QString &textePleine()
{
    static const QString t = QStringLiteral("Impossible de ranger cette hausse: La pile est pleine");
    return t;
}

void basEnHaut()
{
    InfoBox(QStringLiteral("Action impossible:\r\rLa pile se construit de bas en haut."), ibAvertissement);
}

// The comma separates names in the settings' list, so one left inside a name would split it in two
// at the next Charge.
QString nettoie(QString nom)
{
    nom.remove(u',');
    return nom.trimmed();
}

// Blank pieces are skipped, so "A,,B," gives A and B and a column never holds an empty name.
QStringList noms(const QString &ligne)
{
    QStringList l;
    for (const QString &n : ligne.split(u','))
        if (!nettoie(n).isEmpty())
            l << nettoie(n);
    return l;
}

std::unique_ptr<TPilesHausses> g_piles;

// Dropping the model also drops its unsaved edits; the next PilesHausses() call builds a new one
// from the settings.
void reset() { g_piles.reset(); }
const ProcessState::Registration r(reset);

} // namespace

TPilesHausses::TPilesHausses(int nPiles)
    : Tirage([] { return int(QRandomGenerator::global()->bounded(999)); })
{
    // The extra column is the not-stacked one, which NbPiles() subtracts again; a count of 0 or
    // less still gives one stack.
    m_cols.resize(std::size_t(std::max(nPiles, 1) + 1));
}

void TPilesHausses::Charge(const QStringList &liste, int nPiles)
{
    TraceStep("0E100");
    m_cols.assign(std::size_t(std::max(nPiles, 1) + 1), QStringList());
    const int n = NbPiles();
    QStringList surplus;
    for (int i = 0; i < liste.size(); ++i) {
        QStringList l = noms(liste[i]);
        if (i < n) {
            // Index 20 is taken again and again, so of 22 names the 21st then the 22nd leave,
            // still in order. The not-stacked column is not cut this way and may hold more than 20
            // names after a load.
            while (l.size() > NiveauxPile)
                surplus << l.takeAt(NiveauxPile);
            m_cols[std::size_t(i)] = l;
        } else if (i > n) {
            surplus << l;
        }
    }
    // The not-stacked line itself comes first in its column.
    m_cols.back() = (liste.size() > n ? noms(liste[n]) : QStringList()) + surplus;
    m_modifie = false;
}

QStringList TPilesHausses::Liste() const
{
    QStringList l;
    // An empty column still gives its empty line, since Charge recognises a column by its line
    // number alone.
    for (const QStringList &c : m_cols)
        l << c.join(u',');
    return l;
}

int TPilesHausses::Hauteur(int col) const { return colonneValide(col) ? int(m_cols[std::size_t(col)].size()) : 0; }

// Outside the filled levels the answer is an empty string, which Deplacer takes as nothing to
// drag.
QString TPilesHausses::Cellule(int col, int niveau) const
{
    if (!colonneValide(col) || niveau < 1 || niveau > Hauteur(col))
        return QString();
    return m_cols[std::size_t(col)][niveau - 1];
}

bool TPilesHausses::Inserer(int col, int niveau, const QString &nom)
{
    TraceStep("0E101");
    const QString n = nettoie(nom);
    if (!colonneValide(col) || niveau < 1 || niveau > NiveauxPile || n.isEmpty())
        return false;
    QStringList &c = m_cols[std::size_t(col)];
    // The full test comes before the gap test, so a full column gives its own message. Using >=
    // also covers a not-stacked column loaded with more than 20 names.
    if (c.size() >= NiveauxPile) {
        InfoBox(textePleine(), ibAvertissement);
        return false;
    }
    // Level size + 1 is the first free one: with 3 supers, 4 is accepted and 5 would leave a hole.
    if (niveau > c.size() + 1) {
        basEnHaut();
        return false;
    }
    c.insert(niveau - 1, n);
    m_modifie = true;
    return true;
}

void TPilesHausses::Supprimer(int col, int niveau)
{
    TraceStep("0E102");
    if (!colonneValide(col) || niveau < 1 || niveau > Hauteur(col))
        return;
    m_cols[std::size_t(col)].removeAt(niveau - 1);
    m_modifie = true;
}

bool TPilesHausses::Deplacer(int cs, int ns, int cd, int nd)
{
    TraceStep("0E103");
    const QString nom = Cellule(cs, ns);
    if (nom.isEmpty() || !colonneValide(cd) || nd < 1 || nd > NiveauxPile)
        return false;
    if (cs != cd) {
        // Inserting before removing means that a refusal leaves the source column as it was.
        if (!Inserer(cd, nd, nom))
            return false;
        Supprimer(cs, ns);
        return true;
    }
    if (ns == nd)
        return false;
    QStringList &c = m_cols[std::size_t(cs)];
    // The column's height does not change here, so there is no test for a full column.
    if (nd > c.size() + 1) {
        basEnHaut();
        return false;
    }
    c.removeAt(ns - 1);
    // The removal has shortened the column, hence the second limit. With A, B, C, dragging level 1
    // to level 4 leaves B, C, and min(4, 3) - 1 = 2 gives B, C, A.
    c.insert(std::min(nd, int(c.size()) + 1) - 1, nom);
    m_modifie = true;
    return true;
}

bool TPilesHausses::Saisir(int col, int niveau, const QString &texte)
{
    TraceStep("0E104");
    if (!colonneValide(col) || niveau < 1 || niveau > NiveauxPile)
        return false;
    const QString n = nettoie(texte);
    if (n.isEmpty()) {
        // Clearing a cell that is already empty also returns true; Supprimer then does nothing and
        // the flag stays as it was.
        Supprimer(col, niveau);
        return true;
    }
    QStringList &c = m_cols[std::size_t(col)];
    // A full column is only ever edited in place: levels stop at 20, so the append below cannot
    // pass the limit.
    if (niveau <= c.size()) {
        c[niveau - 1] = n;
        m_modifie = true;
        return true;
    }
    if (niveau > c.size() + 1) {
        basEnHaut();
        return false;
    }
    c << n;
    m_modifie = true;
    return true;
}

bool TPilesHausses::EnUsage(const QString &nom) const
{
    for (const QStringList &c : m_cols)
        if (c.contains(nom))
            return true;
    return false;
}

// In a stack the name carries the 1-based stack and level, with a suffix from 2 up when it is
// taken: with prefix "H", column 0 and level 3 give "H.1.3", then "H.1.3.2". Nothing is added to
// the model; the caller must store the name before asking for another, or it may get the same one.
QString TPilesHausses::NomGenere(int col, int niveau) const
{
    const QString px = nettoie(Reglages.pxHaus) + u'.';
    if (col != ColonnePasRangees()) {
        const QString base = px + QString::number(col + 1) + u'.' + QString::number(niveau);
        QString nom = base;
        for (int k = 2; EnUsage(nom); ++k)
            nom = base + u'.' + QString::number(k);
        return nom;
    }
    // A few draws, then the first free number: the draw may keep hitting names in use.
    for (int essai = 0; essai < 32; ++essai) {
        // Tirage is a public function object that can be replaced or emptied: an empty one counts
        // as 0 and a value outside 0..998 is clamped.
        const QString nom = px + QString::number(std::clamp(Tirage ? Tirage() : 0, 0, 998));
        if (!EnUsage(nom))
            return nom;
    }
    // The loop ends because the columns hold a finite number of names; the number may go past 998
    // when the lower ones are taken.
    for (int k = 0;; ++k)
        if (!EnUsage(px + QString::number(k)))
            return px + QString::number(k);
}

// The limit n applies to each column separately: with two stacks of 19 and 5 supers, col = -1 and
// n = 3 add 1 and 3, so 4 is returned.
int TPilesHausses::Ajouter(int col, int n)
{
    TraceStep("0E105");
    int total = 0;
    for (int c = 0; c < NbPiles(); ++c) {
        if (col >= 0 && c != col)
            continue;
        QStringList &l = m_cols[std::size_t(c)];
        for (int k = 0; k < n && l.size() < NiveauxPile; ++k) {
            // Each name is stored before the next is generated, so EnUsage sees it.
            l << NomGenere(c, int(l.size()) + 1);
            ++total;
        }
    }
    // Like a stack, the not-stacked column takes what room it has left, without a message.
    if (col == ColonnePasRangees())
        for (int k = 0; k < n && m_cols.back().size() < NiveauxPile; ++k, ++total)
            AjouterPasRangee();
    if (total)
        m_modifie = true;
    return total;
}

bool TPilesHausses::AjouterPasRangee()
{
    QStringList &l = m_cols.back();
    if (l.size() >= NiveauxPile) {
        InfoBox(textePleine(), ibAvertissement);
        return false;
    }
    l << NomGenere(ColonnePasRangees(), int(l.size()) + 1);
    m_modifie = true;
    return true;
}

void TPilesHausses::Vider(int col)
{
    if (colonneValide(col) && !m_cols[std::size_t(col)].isEmpty()) {
        // The flag is raised only if something was removed, so emptying an empty column does not
        // hold back the next reload.
        m_cols[std::size_t(col)].clear();
        m_modifie = true;
    }
}

void TPilesHausses::ViderTout()
{
    for (int c = 0; c < NbColonnes(); ++c)
        Vider(c);
}

// Columns A, B, C and D alone, from the bottom up, give C, D under the first heading and B, A
// under the second. The second heading is there even when no super follows it.
QStringList TPilesHausses::Sommets() const
{
    TraceStep("0E106");
    QStringList sommets, autres;
    for (const QStringList &c : m_cols) {
        if (c.isEmpty())
            continue;
        sommets << c.last();
        for (int k = int(c.size()) - 2; k >= 0; --k)
            autres << c[k];
    }
    if (sommets.isEmpty())
        return {};
    return QStringList{QStringLiteral("--- Sommets de piles ---")} + sommets
           + QStringList{QStringLiteral("----- Autres hausses -----")} + autres;
}

bool TPilesHausses::Enlever(const QString &nom)
{
    TraceStep("0E107");
    const QString n = nettoie(nom);
    for (QStringList &c : m_cols) {
        const int i = int(c.indexOf(n));
        if (i >= 0) {
            c.removeAt(i);
            m_modifie = true;
            return true;
        }
    }
    return false;
}

// The duplicate question looks at the not-stacked column alone, and at names added earlier in the
// same call: "A,A" asks at the second A. Answering no skips that one name, whereas a full column
// ends the whole call.
int TPilesHausses::AjoutePasRangee(const QString &nom)
{
    TraceStep("0E108");
    int ajoutes = 0;
    QStringList &l = m_cols.back();
    for (const QString &n : noms(nom)) {
        if (n != u"SansNom" && l.contains(n)
            && InfoBox(QStringLiteral("Une hausse \"") + n + QStringLiteral("\" est déjà remisée..\r")
                           + QStringLiteral("L'ajouter quand même ?"),
                       ibOuiNon)
                   != mrOui)
            continue;
        if (l.size() >= NiveauxPile) {
            InfoBox(textePleine(), ibAvertissement);
            break;
        }
        l << n;
        ++ajoutes;
        m_modifie = true;
    }
    return ajoutes;
}

QString LibelleNiveau(int niveau)
{
    if (niveau <= 1)
        return QStringLiteral("1 ( Base )");
    // Each super counts for 17 cm and the level's own height is left out, so level 2 starts at 17
    // cm.
    const int cm = 17 * (niveau - 1);
    if (niveau <= 6)
        return QString::number(niveau) + QStringLiteral(" (") + QString::number(cm) + QStringLiteral(" cm)");
    QString m = QString::number(cm / 100);
    const int reste = cm % 100;
    if (reste) {
        // Padding keeps the zero of 1,02 (102 cm, level 7); the chop then drops a final zero, so
        // level 11 at 170 cm reads "1,7 m".
        QString dec = QString::number(reste).rightJustified(2, u'0');
        if (dec.endsWith(u'0'))
            dec.chop(1);
        m += u',' + dec;
    }
    return QString::number(niveau) + QStringLiteral(" (") + m + QStringLiteral(" m)");
}

TPilesHausses &PilesHausses()
{
    if (!g_piles)
        g_piles = std::make_unique<TPilesHausses>(Reglages.nPilHaus);
    // While an edit is pending, a change of the settings' list or stack count is not taken in; it
    // is read at the first call after the flag is lowered. A reload replaces the columns, so
    // positions noted before the call may no longer fit.
    if (!g_piles->Modifie())
        g_piles->Charge(PilesDeHausses, Reglages.nPilHaus);
    return *g_piles;
}

void EnregistrePiles()
{
    // With no edit pending this call has just reloaded the list, so what is written back is the
    // same list tidied by Charge.
    TPilesHausses &p = PilesHausses();
    PilesDeHausses = p.Liste();
    p.MarqueEnregistre();
}
