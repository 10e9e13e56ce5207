/*
 * Keeps an apiary in memory: its hives, their order, its files and its undo history. A box owns
 * its hives in m_figures, while Ruches lists bare pointers to them, so a hive leaves both through
 * Detache. Before a change the packed box goes into the undo ring; Undo, Redo and rendPas rebuild
 * the hives from such an image, which leaves earlier hive pointers dangling. Renames are logged
 * beside the steps so that a name can be followed across the rebuilds. Saving and loading use the
 * same packing, and TrrList walks the apiaries on disk one after the other.
 */
#include "uApiBox.h"
#include "uEdition.h"
#include "uEspaceCourant.h"
#include "uRefRuche.h"

#include "uAnsi.h"
#include "uApiFichier.h"
#include "uApiHote.h"
#include "uPompe.h"
#include "uDatesOutils.h"
#include "uEcritureSure.h"
#include "uFichiersOutils.h"
#include "uNombresOutils.h"
#include "uProcessState.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uTextesOutils.h"
#include "uTraceur.h"
#include "uWait.h"

#include <QtCore/QCollator>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>

// Follows the last box that called SetFond, and the TOBox constructor calls it too: building a
// box, even for a quiet reading, changes this colour.
std::uint32_t CouleurFondRucher = 0xFFFFFF;

namespace {

FournisseurPage g_fournisseurPage;
// The outer optional tells whether the provider was asked, the inner one whether it gave a page.
// "No printer" is thus remembered like any other answer.
std::optional<std::optional<QSize>> g_page; // asked once
int g_commandesOuvertes = 0;     // TCommandeEdition nesting
std::uint64_t g_commande = 0;    // serial of the outermost one open (or last open)

// g_commande is left out on purpose of correctness: boxes compare their stored serial with it, so
// it must only grow and never give a number twice.
void reset()
{
    CouleurFondRucher = 0xFFFFFF;
    g_fournisseurPage = nullptr;
    g_page.reset();
    g_commandesOuvertes = 0;
}
const ProcessState::Registration r(reset);

// The name apresLecture gives to a box read from a file called "Contenu", in place of a folder
// name.
const QString kAtelier = QStringLiteral("-Atelier-");

// The outline templates, x then y, ended by a 0 x-byte.
constexpr std::uint8_t kR[] = {14, 60, 14, 11, 55, 11, 55, 60, 14, 60, 14, 55, 55, 55};
constexpr std::uint8_t kT[] = {23, 60, 23, 11, 47, 11, 47, 60, 23, 60, 23, 55, 47, 55};
constexpr std::uint8_t kN[] = {24, 53, 22, 51, 22, 20, 24, 18, 46, 18, 48, 20, 48, 51,
                               46, 53, 38, 53, 38, 50, 32, 50, 32, 53, 24, 53, 22, 51};

// Shifts the x bytes by dx and leaves y alone. The bytes after the template stay 0, and that first
// 0 in an x place is what ends the outline for SetDessin and Tourner, so a template must be
// shorter than Td.
template <std::size_t N>
Td gabarit(const std::uint8_t (&pts)[N], int dx)
{
    Td t{};
    for (std::size_t i = 0; i < N; i += 2) {
        t[i] = static_cast<std::uint8_t>(pts[i] + dx);
        t[i + 1] = pts[i + 1];
    }
    return t;
}

QString motP4(std::uint8_t id)
{
    switch (id) {
    case ppCorps: return QStringLiteral("corps");
    case ppHausses: return QStringLiteral("hausses");
    case ppGrilles: return QStringLiteral("grilles à reine");
    default: return QString();
    }
}

// "d/m" of a history line padded to "dd/mm" (a year after it is kept).
QString dateDeuxChiffres(const QString &w)
{
    // "3/5/21" becomes "03/05/21": only the first two parts are padded, and a word without a slash
    // comes back unchanged.
    QStringList p = w.split(QLatin1Char('/'));
    if (p.size() < 2)
        return w;
    for (int i = 0; i < 2; ++i)
        if (p[i].size() == 1)
            p[i].prepend(QLatin1Char('0'));
    return p.join(QLatin1Char('/'));
}

// One collator for each thread, built at its first use. Numeric mode is off, so it would put "R12"
// before "R2"; CompareNomsRuches handles numbered names itself before falling back on it.
QCollator &collateur()
{
    thread_local QCollator c = [] {
        QCollator k(QLocale(QLocale::French, QLocale::France));
        k.setCaseSensitivity(Qt::CaseSensitive);
        k.setNumericMode(false);
        k.setIgnorePunctuation(false);
        return k;
    }();
    return c;
}

std::uint8_t ansiByte(QChar c) { return static_cast<std::uint8_t>(CharToAnsi(c)); }

// The number in characters 2..4 of a hive name; digits alone are read on the spot (the
// opening of an apiary compares every name).
int numeroRuche(const QString &nom)
{
    // "R12" gives 12 and "R1234" gives 123, since reading stops after the fourth character; with
    // three digits at most, n cannot overflow. A name of one character or none gives 0, and
    // anything but a digit hands the three characters to StrToIntSouple.
    const qsizetype fin = std::min<qsizetype>(nom.size(), 4);
    int n = 0;
    for (qsizetype i = 1; i < fin; ++i) {
        const char16_t c = nom[i].unicode();
        if (c < u'0' || c > u'9')
            return StrToIntSouple(nom.mid(1, 3));
        n = n * 10 + (c - u'0');
    }
    return fin > 1 ? n : 0;
}

void alerteRucherPlein()
{
    InfoBox(QStringLiteral("Un rucher ne peut contenir plus de 255 ruches.\r\rImpossible d'en ajouter.."),
            ibAvertissement);
}

} // namespace

void SetFournisseurPage(FournisseurPage fournisseur)
{
    // The remembered page is dropped with the old provider, so the next PageImprimante asks the
    // new one. Boxes already built keep the WA4 and HA4 they computed.
    g_fournisseurPage = std::move(fournisseur);
    g_page.reset();
}

std::optional<QSize> PageImprimante()
{
    // An empty result covers both a missing provider and a provider without a page. It is kept as
    // well: a printer that appears later is seen only after SetFournisseurPage.
    if (!g_page)
        g_page = g_fournisseurPage ? g_fournisseurPage() : std::optional<QSize>();
    return *g_page;
}

// ==== TFigure =================================================================================

TFigure::TFigure(TOBox *box)
    : m_box(box)
{
    reSet(255);
}

// Clears whatever the box still points at this hive with. A hive that went through Detache has no
// box any more and skips this; those destroyed by Clear or ~TOBox still call back into the box,
// whose members must be alive at that moment.
TFigure::~TFigure()
{
    if (m_box) {
        if (m_box->Courante() == this)
            m_box->Designe(nullptr);
        if (m_box->OldFCour == this)
            m_box->OldFCour = nullptr;
        if (m_box->FAPlacer == this)
            m_box->FAPlacer = nullptr;
        m_box->Ruches.Delete(this);
    }
}

// The bits of q choose what else is wiped: 1 puts the outline back to the template, 2 empties the
// visits, 4 forgets the model. Queen, frames, old names and super history are reset whatever q is.
// With q = 3 the model survives.
void TFigure::reSet(std::uint8_t q)
{
    TraceStep("37100");
    Reine.fill(0);
    Reine[3] = etAucun;
    // Read before the fill below, which sets every property to 255, the value that stands for "not
    // set".
    const std::uint8_t modele = PropRuche[ppModele];
    PropRuche.fill(255);
    if (!(q & 0x04))
        PropRuche[ppModele] = modele;
    PropRuche[ppCorps] = 1;
    PropRuche[ppCadresCorps] = 10;
    PropRuche[ppHausses] = 0;
    PropRuche[ppGrilles] = 0;
    PropRuche[ppNourrisseur] = 0;
    PropRuche[ppPartitionG] = 0;
    PropRuche[ppPartitionD] = 0;
    PropRuche[ppCadresHausse] = 9;
    Cadres.fill(0);
    if (q & 0x02)
        Visits.Clear();
    if (q & 0x01)
        SetDessin(cTyp);
    OldNames.clear();
    Hausses.clear();
}

// Unlike reSet, which leaves the queen's state at etAucun, this marks the hive as orphaned, a
// state that Alerter reports.
void TFigure::clearReine()
{
    Reine.fill(0);
    Reine[3] = etOrpheline;
}

// Repairs as it reads: a stored 0 or anything above 12, the unset 255 included, is replaced in
// PropRuche by the default of 9 for a super or 10 for a body. The hive may therefore change on a
// mere query.
std::uint8_t TFigure::getCad(bool h)
{
    const std::uint8_t id = h ? ppCadresHausse : ppCadresCorps;
    if (PropRuche[id] == 0 || PropRuche[id] > 12)
        PropRuche[id] = h ? 9 : 10;
    return PropRuche[id];
}

std::uint8_t TFigure::getP4(std::uint8_t id, std::uint8_t avant) const
{
    if (id >= PropRuche.size())
        return 0;
    // Each byte holds two counts, the former one in the high four bits and the present one in the
    // low four: 0x21 gives 2 for avant and 1 without. A half equal to 15 means unset and reads as
    // one body, or zero of anything else.
    const std::uint8_t b = PropRuche[id];
    const std::uint8_t v = avant ? std::uint8_t(b >> 4) : std::uint8_t(b & 0x0F);
    if (v == 15)
        return id == ppCorps ? 1 : 0;
    return v;
}

// The present count slides into the former half and n takes its place: 0x21 with n = 3 becomes
// 0x13. Two calls in a row therefore lose the first former count: 0x02, then 3, then 4 ends as
// 0x34.
bool TFigure::setP4(std::uint8_t id, int n)
{
    if (id >= PropRuche.size())
        return false;
    if (n < 0)
        n = 0;
    // 15 is refused because getP4 reads that value as unset. A negative n has already been raised
    // to 0.
    if (n < 15) {
        PropRuche[id] = static_cast<std::uint8_t>(((PropRuche[id] & 0x0F) << 4) | n);
        return true;
    }
    const QString mot = motP4(id);
    if (!mot.isEmpty())
        InfoBox(QStringLiteral("Le nombre de ") + mot + QStringLiteral("est limité à 8\r\r")
                    + QStringLiteral("Impossible d'en ajouter.."),
                ibErreur);
    return false;
}

// Makes the former count equal to the present one, so that no difference is left between them:
// 0x23 becomes 0x33.
void TFigure::CopyToOld(std::uint8_t id)
{
    if (id >= PropRuche.size())
        return;
    const std::uint8_t cur = PropRuche[id] & 0x0F;
    PropRuche[id] = static_cast<std::uint8_t>((cur << 4) | cur);
}

Td TFigure::Gabarit(char typ)
{
    switch (typ) {
    case 'R': return gabarit(kR, 0);
    case 'T': return gabarit(kT, 0);
    case 'N': return gabarit(kN, 0);
    // Both halves of a double hive reuse the 'T' outline, whose x runs from 23 to 47: shifted by
    // -21 it covers 2 to 26, by 26 it covers 49 to 73, so the two can stand side by side.
    case 'D': return gabarit(kT, -21);
    case 'G': return gabarit(kT, 26);
    default: return Td{};
    }
}

void TFigure::SetDessin(char typ)
{
    Td t = Gabarit(typ);
    // An unknown type gives an outline of zeros; the hive then keeps the drawing it had.
    if (t[0] == 0)
        return;
    // With a negative Lat the outline is mirrored top to bottom: y 60 becomes 10 and 11 becomes
    // 59. The test looks at RucherCourant, not at the box that holds the hive.
    if (RucherCourant && RucherCourant->Lat < 0)
        for (std::size_t i = 0; i + 1 < t.size() && t[i] != 0; i += 2)
            t[i + 1] = static_cast<std::uint8_t>(70 - t[i + 1]);
    Dessin = t;
}

// The angle is absolute, counted in 120ths of a turn: 30 is a quarter, 60 a half. Each call starts
// again from the template and not from Dessin, so roundings do not pile up over repeated turns.
// The biruche halves 'D' and 'G' are left as they are.
void TFigure::Tourner(int angle)
{
    TraceStep("37101");
    if (cTyp != 'N' && cTyp != 'R' && cTyp != 'T')
        return;
    const Td t = Gabarit(cTyp);
    const double a = angle * M_PI / 60.0;
    const double c = std::cos(a), s = std::sin(a);
    const int w2 = Width / 2, h2 = (Height - 4) / 2;
    Td d = t;
    for (std::size_t i = 0; i + 1 < t.size() && t[i] != 0; i += 2) {
        const int dx = t[i] - w2;
        const int dy = t[i + 1] + 2 - h2;
        d[i] = static_cast<std::uint8_t>(w2 + std::lround(c * dx + s * dy));
        // The sign of the cosine term mirrors the outline as well as turning it: at angle 0 the x
        // values are unchanged while y becomes 2 * h2 - 2 - y.
        d[i + 1] = static_cast<std::uint8_t>(std::lround(s * dx - c * dy) + h2);
    }
    Dessin = d;
    if (m_box)
        TEdition(*m_box, TChamp::Dessin, this, TPas::Aucun).Valide();
}

// More than a test: for a biruche half it asks the user, and a yes turns the hive into a 'T' with
// the template's outline before returning true. Any other answer leaves the hive alone and returns
// false.
bool TFigure::Orientable()
{
    if (cTyp == 'N' || cTyp == 'R' || cTyp == 'T')
        return true;
    if (cTyp != 'D' && cTyp != 'G')
        return false;
    if (InfoBox(QStringLiteral("Les biruches ne sont pas orientables.\rJuxtaposer 2 symboles de ruchette.\r\r"
                               "Utiliser le symbole de ruchette ?"),
                ibOuiNon)
        != mrOui)
        return false;
    cTyp = 'T';
    SetDessin('T');
    return true;
}

bool TFigure::isDivisible() const
{
    const std::uint8_t m = PropRuche[ppModele];
    return cTyp == 'R' && (m == 9 || m == 17 || m == 23 || m == 24);
}

// Model 24 is also one of those isDivisible accepts, so a hive that passes here passes there too;
// a change to one list has to keep that in mind.
bool TFigure::isWarre() const { return cTyp == 'R' && PropRuche[ppModele] == 24; }

QString TFigure::listeHausses() const
{
    // Compiled once: the search for one super reads every hive's list.
    static const QRegularExpression blanc(QStringLiteral("\\s"));
    // The names of the supers, each once, in the order they first appear. On each line the name is
    // the first word after the '+', or after the '-' when there is no '+': "R1 3/5+H1" gives "H1".
    // For a haussette the star stays part of the name, as in "*H7".
    QStringList noms;
    for (QString l : SplitLines(Hausses)) {
        l.remove(QLatin1Char('"'));
        qsizetype p = l.indexOf(QLatin1Char('+'));
        if (p < 0)
            p = l.indexOf(QLatin1Char('-'));
        if (p < 0)
            continue;
        const QString mot = l.mid(p + 1).trimmed().section(blanc, 0, 0);
        if (!mot.isEmpty() && !noms.contains(mot))
            noms << mot;
    }
    return noms.join(QLatin1Char('\r'));
}

void TFigure::CodeHausse(const QString &a)
{
    TraceStep("37102");
    Hausses = CodeHausses(a);
}

// Turns the shown phrases back into the stored codes: the text R1 3/5 pose hausse "H1" followed by
// a line break becomes R1 3/5+H1. The spaces around a phrase go with it, and DeCodeHausse puts
// them back.
QString CodeHausses(const QString &a)
{
    static const QRegularExpression guillemetFinDeLigne(QStringLiteral("\"+(?=[\\r\\n])"));
    QString s = a;
    s.remove(guillemetFinDeLigne);
    // The quote the shown history puts after each phrase goes with it: names stay bare.
    for (const auto &[phrase, code] : {std::pair{QStringLiteral(" pose haussette "), QStringLiteral("+*")},
                                       std::pair{QStringLiteral(" dépose haussette "), QStringLiteral("-*")},
                                       std::pair{QStringLiteral(" pose hausse "), QStringLiteral("+")},
                                       std::pair{QStringLiteral(" dépose hausse "), QStringLiteral("-")}}) {
        // The form with a quote must go first: replacing the bare phrase first would leave the
        // quote in front of the name.
        s.replace(phrase + QLatin1Char('"'), code);
        s.replace(phrase, code);
    }
    return s;
}

QString TFigure::DeCodeHausse() const
{
    TraceStep("37103");
    QString s = Hausses;
    // The two titles go before the codes are expanded, otherwise each of their dashes would be
    // taken for a removal and become " dépose hausse".
    s.remove(QStringLiteral("--- Sommets de piles ---"));
    s.remove(QStringLiteral("----- Autres hausses -----"));
    s.remove(QLatin1Char('"'));
    // The starred codes are expanded before the plain ones. With "+" first, "+*H7" would read as a
    // hausse named "*H7" and the haussette would be lost. The phrases contain neither sign, so a
    // later replacement does not touch an earlier one.
    s.replace(QStringLiteral("+*"), QStringLiteral(" pose haussette \""));
    s.replace(QStringLiteral("+"), QStringLiteral(" pose hausse \""));
    s.replace(QStringLiteral("-*"), QStringLiteral(" dépose haussette \""));
    s.replace(QStringLiteral("-"), QStringLiteral(" dépose hausse \""));
    const std::uint16_t an = Hote().AnneeHistoHausses();
    const QString filtre = QLatin1Char('/') + QString::number(an);
    QString out;
    for (QString l : SplitLines(s)) {
        // A year of 0 shows every line; otherwise a line stays only if it holds a slash followed
        // by that year.
        if (an != 0 && !l.contains(filtre))
            continue;
        CollapseDoubleChar(l, QLatin1Char(' '));
        QStringList w = l.split(QLatin1Char(' '));
        // The first word is padded to 9 characters so that the dates line up: "R1 3/5+H1" comes
        // out as "R1", spaces up to column 9, one more space, then 03/05 and the phrase. split
        // gives at least one element, so w[0] exists even for an empty line.
        while (w[0].size() < 9)
            w[0] += QLatin1Char(' ');
        if (w.size() > 1)
            w[1] = dateDeuxChiffres(w[1]);
        out += w.join(QLatin1Char(' ')).trimmed() + QStringLiteral("\r\n");
    }
    return out;
}

// ==== TRuchesStack ============================================================================

int CompareNomsRuches(const QString &a, const QString &b)
{
    // True when both second characters come before ':', that is digits and the signs below them.
    // These names go by first letter, then by number, so "R2" comes before "R12". All others go to
    // the French collator.
    if (a.size() >= 2 && b.size() >= 2 && a[1].unicode() < u':' && b[1].unicode() < u':') {
        const int ca = ansiByte(a[0]), cb = ansiByte(b[0]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        const int na = numeroRuche(a), nb = numeroRuche(b);
        // Zero means the same place in the order, not the same name: "R123a" and "R123b" both
        // compare as 123.
        return na < nb ? -1 : (na > nb ? 1 : 0);
    }
    return collateur().compare(a, b);
}

void TRuchesStack::Clear(bool DetruireRuches)
{
    std::vector<TFigure *> items;
    // The list is emptied before any hive is released: LibereFigure goes through Detache, which
    // erases from this same list and would upset a loop running over it.
    items.swap(Items);
    if (!DetruireRuches)
        return;
    for (TFigure *f : items) {
        // A hive with a box belongs to that box's m_figures and must be released there; a plain
        // delete would destroy it twice. Only a hive without a box is deleted here.
        if (f->Box())
            f->Box()->LibereFigure(f);
        else
            delete f;
    }
}

bool TRuchesStack::Contient(const TFigure *R) const
{
    return std::find(Items.begin(), Items.end(), R) != Items.end();
}

void TRuchesStack::PlaceEnOrdre(TFigure *R)
{
    // Refused without a message: a null hive, a name under two characters, a hive already listed,
    // or a full list. A caller that must know has to check with Contient afterwards.
    if (!R || R->NomR.size() < 2 || Contient(R) || Items.size() >= MaxRuchesParRucher)
        return;
    // The list runs from the last name to the first: a hive goes in before the first one it
    // follows in name order. With R3 and R1 listed, R2 lands between them. Loops that show names
    // in rising order therefore walk Items from its end.
    auto it = std::find_if(Items.begin(), Items.end(),
                           [&](const TFigure *f) { return CompareNomsRuches(R->NomR, f->NomR) > 0; });
    Items.insert(it, R);
}

// Only takes the hive off the list; its owner still holds it, and an unknown pointer does nothing.
void TRuchesStack::Delete(TFigure *R)
{
    auto it = std::find(Items.begin(), Items.end(), R);
    if (it != Items.end())
        Items.erase(it);
}

// The name must match exactly, case included. A failed search stays silent unless both msg and Nam
// are given.
TFigure *TRuchesStack::GetByName(const QString &Nam, const QString &msg, const QString &NomRucher) const
{
    for (TFigure *f : Items)
        if (f->NomR == Nam)
            return f;
    if (!msg.isEmpty() && !Nam.isEmpty())
        InfoBox(QStringLiteral("La colonie \"") + Nam + QStringLiteral("\" n'a pas été trouvée dans ") + NomRucher
                    + QStringLiteral("..\r") + msg,
                ibErreur);
    return nullptr;
}

// Ten hives a row, 80 apart, moved by the scroll position of each hive's box. Index 13 falls in
// column 3 of row 1, at Left 250 and Top 105 when nothing is scrolled.
void TRuchesStack::Ranger()
{
    for (std::size_t i = 0; i < Items.size(); ++i) {
        TFigure *f = Items[i];
        const int dx = f->Box() ? f->Box()->HorzPos : 0, dy = f->Box() ? f->Box()->VertPos : 0;
        f->Left = 10 + 80 * int(i % 10) + dx;
        f->Top = 25 + 80 * int(i / 10) + dy;
    }
}

std::uint16_t TRuchesStack::CountByType(char LeType) const
{
    if (Items.empty())
        return 0;
    if (LeType == 0 || LeType == 'H')
        return Count();
    return static_cast<std::uint16_t>(std::count_if(Items.begin(), Items.end(), [&](const TFigure *f) { return f->cTyp == LeType; }));
}

std::uint16_t TRuchesStack::CountBySorte(std::uint8_t Sorte) const
{
    // 255 asks for every hive. As it is also the value of a model not set, hives without a model
    // cannot be counted on their own.
    if (Sorte == 255)
        return Count();
    return static_cast<std::uint16_t>(
        std::count_if(Items.begin(), Items.end(), [&](const TFigure *f) { return f->PropRuche[ppModele] == Sorte; }));
}

QString TRuchesStack::ListeSimple(QChar sep) const
{
    QString s;
    // With a space as separator the list starts with one too and keeps the last, so each name
    // stands between two spaces, as in " R2 R1 ", and an empty list gives " ". Other separators
    // only stand between names.
    if (sep == u' ')
        s = QStringLiteral(" ");
    for (const TFigure *f : Items)
        s += f->NomR + sep;
    if (sep != u' ' && !s.isEmpty())
        s.chop(1);
    return s;
}

std::array<QString, 8> TRuchesStack::ListesMouvHausse(std::uint8_t an) const
{
    std::array<QString, 8> listes;
    for (const TFigure *f : Items) {
        // Every hive counts, however long its history; only the visits of year an.
        for (const TVisData &v : f->Visits.Items) {
            // The upper seven bits of a packed date are the year, compared with an; 0 takes every
            // year.
            if (an != 0 && (v.dw[0] >> 9) != an)
                continue;
            // The low four bits of db[16] pick one of the eight lists; values 8 to 15 have none
            // and are passed over.
            const int action = v.db[16] & 0x0F;
            if (action >= int(listes.size()))
                continue;
            QString &s = listes[std::size_t(action)];
            s += f->NomR;
            if (IsValidPackedDate(v.dw[0]))
                s += QStringLiteral("(µ2") + PackedDateToText(v.dw[0], 4) + QStringLiteral("µ)");
            s += QLatin1Char(',');
        }
    }
    for (QString &s : listes)
        if (s.endsWith(QLatin1Char(',')))
            s.chop(1);
    return listes;
}

QString TRuchesStack::Liste(std::uint16_t &R, std::uint16_t &T, std::uint16_t &N, std::uint16_t &B) const
{
    R = T = N = B = 0;
    QString res;
    for (char k : {'R', 'T', 'G', 'N', 'D'}) {
        std::vector<const TFigure *> du;
        for (const TFigure *f : Items)
            if (f->cTyp == k)
                du.push_back(f);
        if (du.empty())
            continue;
        const int n = int(du.size());
        const QString s = n >= 2 ? QStringLiteral("s") : QString();
        QString mot;
        switch (k) {
        case 'R': mot = QStringLiteral("ruche") + s; R = std::uint16_t(n); break;
        case 'T': mot = QStringLiteral("ruchette") + s; T = std::uint16_t(n); break;
        // B comes from the 'G' halves alone; 'D' halves are listed but not added, so a G and D
        // pair counts as one biruche.
        case 'G': mot = QStringLiteral("demie") + s + QStringLiteral(" biruche") + s; B = std::uint16_t(n); break;
        case 'D': mot = QStringLiteral("demie") + s + QStringLiteral(" biruche") + s; break;
        default: mot = n >= 2 ? QStringLiteral("nuclei") : QStringLiteral("nucleus"); N = std::uint16_t(n); break;
        }
        QString groupe = QStringLiteral("£ ") + PadNumLeft(2, std::uint16_t(n)) + QLatin1Char(' ') + mot + QStringLiteral(" {");
        for (const TFigure *f : du) {
            groupe += f->NomR + QLatin1Char(',');
            // A line is closed once it passes 64 characters, after a whole name, so names are
            // never cut. The next one starts with four spaces.
            if (groupe.size() > 64) {
                res += groupe + QStringLiteral("£");
                groupe = QStringLiteral("    ");
            }
        }
        res += groupe;
        // The last character is normally the comma after the last name. When that name has just
        // closed a line it is the last of the four indent spaces instead; the brace replaces
        // either.
        res[res.size() - 1] = QLatin1Char('}');
    }
    return res;
}

QString TRuchesStack::CountHausses(std::uint8_t Deb, std::uint16_t &nh) const
{
    nh = 0;
    QString s = QStringLiteral(" sur {");
    int ligne = Deb + 9 + int(s.size());
    for (const TFigure *f : Items) {
        // Only hives with 1 to 10 supers are counted in nh and listed; the others appear in
        // neither.
        const std::uint8_t n = f->getP4(ppHausses, 0);
        if (n < 1 || n > 10)
            continue;
        nh = std::uint16_t(nh + n);
        const QString item = f->NomR + QLatin1Char(':') + QString::number(n) + QLatin1Char(',');
        s += item;
        ligne += int(item.size());
        if (ligne > 100) {
            s += QStringLiteral("£") + Spaces(std::uint8_t(Deb + 9));
            ligne = Deb + 9;
        }
    }
    // Searched from the end because a line just broken leaves a "£" and spaces after the last
    // comma.
    const qsizetype p = s.lastIndexOf(QLatin1Char(','));
    if (p >= 0)
        s[p] = QLatin1Char('}');
    // The opening " sur {" alone has 6 characters: anything under 8 means that no hive was listed,
    // and the text comes back empty.
    return s.size() < 8 ? QString() : s;
}

QString TRuchesStack::HistoHausses(const QString &hn) const
{
    QString s;
    const int n = int(Items.size());
    // From the end of the list, which gives the names in rising order; the progress shown still
    // counts up from 0 to n - 1.
    for (int i = n - 1; i >= 0; --i) {
        Hote().Progression(n - 1 - i, n - 1);
        const TFigure *f = Items[i];
        // A super is named whole: "H1" is not "H12".
        if (f->Hausses.isEmpty() || (!hn.isEmpty() && !f->listeHausses().split(QLatin1Char('\r')).contains(hn)))
            continue;
        QString h = f->DeCodeHausse();
        // Old tabs become spaces first, so that the only tabs left are those that replace the line
        // feeds and indent each line. "a\r\nb\r\n" turns into "a\r\tb\r\t", and the chop removes
        // the tab after the last line.
        h.replace(QLatin1Char('\t'), QLatin1Char(' '));
        h.replace(QLatin1Char('\n'), QLatin1Char('\t'));
        h.chop(1);
        s += f->NomR + QStringLiteral(" :\r\t") + h;
    }
    return s;
}

// ==== TOBox ===================================================================================

TOBox::TOBox()
{
    TraceStep("37110");
    const std::optional<QSize> page = PageImprimante();
    if (page && page->width() > 0 && page->height() > 0) {
        // Twice the page size, capped before the cast to 16 bits: a width of 40000 would give
        // 80000 and wrap round, so it is held at 65535.
        WA4 = static_cast<std::uint16_t>(std::min(2 * page->width(), 65535));
        HA4 = static_cast<std::uint16_t>(std::min(2 * page->height(), 65535));
    } else {
        Hint = QStringLiteral("Aucune imprimante installée: dimensions définies par défaut au format A4");
        WA4 = 9900;
        HA4 = 14000;
    }
    SetFond(7);
    Annee = CurrentYearText();
    ColYear = CouleurAnnee(255);
    m_id = RefRuches::Enregistre(this);
    m_generation = RefRuches::Nouvelle();
}

TOBox::~TOBox()
{
    // Announced while the box is still whole; from here on no handle finds it.
    RefRuches::Annonce(m_id, TGenreChange::Fermee);
    RefRuches::Retire(m_id);
    // The list and the bare pointers are emptied first, then the hives are destroyed here in the
    // body, while the members that ~TFigure calls back into still exist.
    Ruches.Clear(false);
    OldFCour = FAPlacer = m_courante = nullptr;
    m_figures.clear();
}

void TOBox::nouvelleGeneration() { m_generation = RefRuches::Nouvelle(); }

// Follows a name through the renames made after generation depuis, in the order they happened.
// With R1 to R5 at generation 10 and R5 to R7 at 12, "R1" seen from 9 gives "R7", but seen from 10
// it stays "R1", because that name no longer means the renamed hive.
QString TOBox::NomApres(QString nom, std::uint64_t depuis) const
{
    for (const TRenommage &r : m_renommages)
        if (r.generation > depuis && r.ancien == nom)
            nom = r.nouveau;
    return nom;
}

QString TOBox::NomAuFichier(QString nom) const
{
    // Goes back from the newest rename to find what the file calls the hive now named nom. After
    // R1 became R2, "R2" gives "R1". The log starts afresh at each load and each save of the
    // apiary.
    for (auto it = m_fichier.rbegin(); it != m_fichier.rend(); ++it) {
        const auto &[ancien, nouveau] = *it;
        // An entry with no old name is a hive that received its first name since the file was read
        // or written, so there is nothing earlier to go back to.
        if (ancien.isEmpty()) {
            if (nouveau == nom)
                return nom;
        } else if (nouveau == nom) {
            nom = ancien;
        } else if (ancien == nom) {
            return QString(); // the file's hive of that name is the one renamed away since
        }
    }
    return nom;
}

void TOBox::Renomme(TFigure &f, const QString &nom)
{
    const QString ancien = f.NomR;
    f.NomR = nom;
    // Taken out and put back because PlaceEnOrdre refuses a hive already listed; the new name must
    // be set before, as it decides the place.
    Ruches.Delete(&f);
    Ruches.PlaceEnOrdre(&f);
    if (ancien == nom)
        return;
    nouvelleGeneration();
    // Three logs serve three needs: m_renommages follows names by generation, m_fichier leads back
    // to the names in the file, and m_renomsDuPas lets an undo reverse the rename. The last is
    // filed under the current step, so the step has to be taken before the rename; taken after, it
    // would leave this entry with the step before.
    m_renommages.push_back({m_generation, ancien, nom});
    m_fichier.push_back({ancien, nom});
    m_renomsDuPas[m_iUndo].push_back({ancien, nom});
    RefRuches::Annonce(m_id, TGenreChange::Renommee, ancien, nom);
}

void TOBox::suitRenoms(int pas, bool arriere)
{
    // Backwards, the pairs are swapped and read from the last: R1 to R2 then R2 to R3 is logged as
    // R3 to R2, then R2 to R1. The entries carry the current generation, which is why callers run
    // this after Clear has opened a new one.
    const auto &r = m_renomsDuPas[std::size_t(pas)];
    if (arriere)
        for (auto it = r.rbegin(); it != r.rend(); ++it) {
            m_renommages.push_back({m_generation, it->second, it->first});
            m_fichier.push_back({it->second, it->first});
        }
    else
        for (const auto &[ancien, nouveau] : r) {
            m_renommages.push_back({m_generation, ancien, nouveau});
            m_fichier.push_back({ancien, nouveau});
        }
}

TFigure *TOBox::NouvelleFigure() { return Adopte(std::make_unique<TFigure>()); }

TFigure *TOBox::Adopte(std::unique_ptr<TFigure> f)
{
    if (!f)
        return nullptr;
    // A full box refuses with a message, and f, held by this function, is destroyed on return.
    // Otherwise the hive is owned but not yet listed: putting it in Ruches is left to the caller.
    if (m_figures.size() >= MaxRuchesParRucher) {
        alerteRucherPlein();
        return nullptr;
    }
    f->m_box = this;
    f->Visits.SetDatesRucher(&DatesVisit);
    m_figures.push_back(std::move(f));
    return m_figures.back().get();
}

std::unique_ptr<TFigure> TOBox::Detache(TFigure *f)
{
    // A pointer that is not among this box's hives gives null and changes nothing; f is not read
    // before this search has found it.
    auto it = std::find_if(m_figures.begin(), m_figures.end(), [&](const auto &p) { return p.get() == f; });
    if (it == m_figures.end())
        return nullptr;
    std::unique_ptr<TFigure> out = std::move(*it);
    m_figures.erase(it);
    Ruches.Delete(f);
    if (OldFCour == f)
        OldFCour = nullptr;
    if (m_courante == f)
        m_courante = nullptr;
    if (FAPlacer == f)
        FAPlacer = nullptr;
    // Both links to the box are cut before the hive is handed over, since it may outlive the box.
    // f stays valid for the announcement below because out still holds it.
    f->m_box = nullptr;
    f->Visits.SetDatesRucher(nullptr);
    nouvelleGeneration();
    RefRuches::Annonce(m_id, TGenreChange::Retiree, f->NomR);
    return out;
}

// The hive dies after Detache has cleared its box, so its destructor has nothing left to undo.
void TOBox::LibereFigure(TFigure *f) { Detache(f).reset(); }

// Empties the hives and the hint only. The undo ring, the step notes and the rename logs stay,
// because Undo and Redo call this just before they read a step back.
void TOBox::Clear()
{
    TraceStep("37111");
    Ruches.Clear(false);
    OldFCour = FAPlacer = m_courante = nullptr;
    // The hives are moved to a local list before they die, so their destructors find a box that no
    // longer refers to any of them.
    std::vector<std::unique_ptr<TFigure>> parties;
    parties.swap(m_figures);
    parties.clear();
    nouvelleGeneration();
    Hint.clear();
    Hote().RedessineRucher(*this);
}

// ---- the edit door

TCommandeEdition::TCommandeEdition()
{
    // Only the outermost command gets a new serial; nested ones share it, so everything done
    // inside counts as one command.
    if (g_commandesOuvertes++ == 0)
        ++g_commande;
}

TCommandeEdition::~TCommandeEdition() { --g_commandesOuvertes; }

// Within one open command the first change takes a step and later ones join it: with command 7 at
// step 3, the first call moves to step 4 and notes 7 and 4, and the next finds both unchanged and
// returns. Outside a command 0 is noted, so each call takes its own step.
void TOBox::annulable()
{
    // The command's step is taken while it is still the last one (an undo or a step given up
    // since leaves the next change its own).
    if (g_commandesOuvertes > 0 && m_commandeAnnulee == g_commande && m_pasAnnule == m_iUndo)
        return;
    prendPas();
    m_commandeAnnulee = g_commandesOuvertes > 0 ? g_commande : 0;
    m_pasAnnule = m_iUndo;
}

void TOBox::Edite(TFigure *f, TChamp champ) { TEdition(*this, champ, f, TPas::Aucun).Valide(); }

void TOBox::Signale(TFigure *f, TChamp champ)
{
    // Counted so that rendPas can tell whether views were told anything since the count it is
    // given.
    ++m_avis;
    Q_EMIT AvisEspace().Edition(*this, f, champ);
}

void TOBox::rendPas(std::uint8_t pas, bool restaure, bool modifie, bool structure, std::uint64_t avis)
{
    // No step was taken since pas, so there is nothing to give up.
    if (m_iUndo <= pas)
        return;
    bool change = false;
    if (restaure) {
        std::vector<qsizetype> debuts;
        QByteArray maintenant;
        EcritRucher(*this, maintenant, &debuts);
        QByteArray alors = m_anneau.Image(pas);
        // The modified byte aside: the flag is put back below.
        constexpr qsizetype octetModifie = 2;
        if (maintenant.size() > octetModifie && alors.size() > octetModifie)
            maintenant[octetModifie] = alors[octetModifie] = 0;
        // The hives are rebuilt only if the contents really differ; otherwise hive pointers held
        // elsewhere stay good. An empty image means that none was taken at that step, and the box
        // is then left as it is.
        change = !alors.isEmpty() && maintenant != alors;
    }
    if (change) {
        Clear();
        UnPack(m_anneau.Restitue(pas));
        // Renames are reversed from the newest step down to the one after pas, and before the
        // notes are cleared below, since they are read from there.
        for (int k = m_iUndo; k > pas; --k)
            suitRenoms(k, true);
    }
    for (int k = pas + 1; k <= m_iUndo; ++k) {
        m_renomsDuPas[std::size_t(k)].clear();
        m_reecrituresDuPas[std::size_t(k)].clear();
        m_mouvementDuPas[std::size_t(k)].clear();
    }
    m_iUndo = pas;
    // Lowered along with m_iUndo, which leaves nothing to redo: steps given up cannot come back.
    m_nUndo = pas;
    // No step has this number, so the next change takes a step of its own even if the same command
    // is still open.
    m_pasAnnule = -1;
    if (restaure) {
        m_modified = modifie;
        m_newStruct = structure;
    }
    if (change)
        RefRuches::Annonce(m_id, TGenreChange::Reconstruit);
    // The views heard of the changes given up: they follow the box as it is again.
    if (change || m_avis != avis)
        Signale(nullptr, TChamp::Structure);
}

// ---- undo

void TOBox::prendInstantane(int i)
{
    // debuts receives where each hive record starts; the ring cuts the image there to share the
    // hives that did not change. msFich serves as the buffer, so whatever it held before is
    // overwritten.
    std::vector<qsizetype> debuts;
    EcritRucher(*this, msFich, &debuts);
    m_anneau.Prend(i, msFich, debuts);
}

// Tells the ring that the box as it stands is what the file holds, so that Undo and Redo can
// recognise that state. A local buffer is used and msFich is not touched.
void TOBox::noteEcrit()
{
    std::vector<qsizetype> debuts;
    QByteArray ms;
    EcritRucher(*this, ms, &debuts);
    m_anneau.PrendEcrit(ms, debuts);
}

void TOBox::prendPas()
{
    TraceStep("37112");
    // The last place, 255, is kept for the state Undo stores before going back. Once there,
    // further changes take no step and are undone together with the last one.
    if (m_iUndo == 255)
        return;
    // The image is the state before the change, then the index moves on: the notes of step k
    // describe what leads from image k - 1 to image k.
    prendInstantane(m_iUndo);
    ++m_iUndo;
    // A new change cuts off the steps that could be redone; the notes cleared below may still be
    // those of such a step.
    m_nUndo = m_iUndo;
    m_renomsDuPas[m_iUndo].clear();
    m_reecrituresDuPas[m_iUndo].clear();
    m_mouvementDuPas[m_iUndo].clear();
}

void TOBox::NoteMouvement(const TMouvement &m, int etape)
{
    // A negative etape means the current step; any other is cut to its low eight bits.
    auto &pas = m_mouvementDuPas[std::size_t(etape < 0 ? m_iUndo : etape & 0xFF)];
    pas.insert(pas.end(), m.begin(), m.end());
}

void TOBox::NoteReecritures(const std::vector<TReecriture> &r)
{
    auto &pas = m_reecrituresDuPas[m_iUndo];
    pas.insert(pas.end(), r.begin(), r.end());
}

// Makes one step of pas and those after it. With pas 3 and the box at 6, the notes of 4, 5 and 6
// are added in that order after those of 3 and the index returns to 3; the next Undo then goes
// straight to image 2. The hives themselves are not touched.
void TOBox::JoinsAuPas(std::uint8_t pas)
{
    for (int k = pas + 1; k <= m_iUndo; ++k) {
        const auto i = std::size_t(k);
        m_renomsDuPas[pas].insert(m_renomsDuPas[pas].end(), m_renomsDuPas[i].begin(), m_renomsDuPas[i].end());
        m_reecrituresDuPas[pas].insert(m_reecrituresDuPas[pas].end(), m_reecrituresDuPas[i].begin(), m_reecrituresDuPas[i].end());
        m_mouvementDuPas[pas].insert(m_mouvementDuPas[pas].end(), m_mouvementDuPas[i].begin(), m_mouvementDuPas[i].end());
        m_renomsDuPas[i].clear();
        m_reecrituresDuPas[i].clear();
        m_mouvementDuPas[i].clear();
    }
    if (m_iUndo > pas)
        m_iUndo = pas;
    m_nUndo = m_iUndo;
}

// Returns the rewrites noted after pas and forgets those steps, without bringing the hives back:
// that part is up to the caller.
std::vector<TOBox::TReecriture> TOBox::OtePasDepuis(std::uint8_t pas)
{
    std::vector<TReecriture> r;
    for (int k = pas + 1; k <= m_iUndo; ++k)
        r.insert(r.end(), m_reecrituresDuPas[std::size_t(k)].begin(), m_reecrituresDuPas[std::size_t(k)].end());
    // Joined to step pas, then taken out of it: pas keeps only what it held.
    const std::size_t renoms = m_renomsDuPas[pas].size(), reecritures = m_reecrituresDuPas[pas].size(),
                      mouvement = m_mouvementDuPas[pas].size();
    JoinsAuPas(pas);
    // JoinsAuPas adds at the end of each list, so cutting back to the sizes taken before removes
    // exactly what it added.
    m_renomsDuPas[pas].resize(renoms);
    m_reecrituresDuPas[pas].resize(reecritures);
    m_mouvementDuPas[pas].resize(mouvement);
    return r;
}

void TOBox::Undo()
{
    TraceStep("37113");
    if (m_iUndo == 0) {
        InfoBox(QStringLiteral("Rien à défaire.."), ibAvertissement);
        return;
    }
    // The present state is stored first, as nothing else holds it and Redo will need it. From step
    // 4, image 4 is written, the index falls to 3, image 3 is read back and the renames of step 4
    // are reversed.
    prendInstantane(m_iUndo);
    --m_iUndo;
    Clear();
    UnPack(m_anneau.Restitue(m_iUndo));
    suitRenoms(m_iUndo + 1, true);
    // Compared with the image last written to the file, not simply set: undoing back to the saved
    // state makes the box read as unmodified.
    m_modified = !m_anneau.CommeEcrit(m_iUndo);
    RefRuches::Annonce(m_id, TGenreChange::Reconstruit);
    Signale(nullptr, TChamp::Structure);
}

void TOBox::Redo()
{
    TraceStep("37114");
    // No image has to be stored here: the state on show is already image m_iUndo, and a change
    // made since an undo would have lowered m_nUndo and ended here.
    if (m_iUndo >= m_nUndo) {
        InfoBox(QStringLiteral("Rien à refaire.."), ibAvertissement);
        return;
    }
    Clear();
    ++m_iUndo;
    UnPack(m_anneau.Restitue(m_iUndo));
    suitRenoms(m_iUndo, false);
    m_modified = !m_anneau.CommeEcrit(m_iUndo);
    RefRuches::Annonce(m_id, TGenreChange::Reconstruit);
    Signale(nullptr, TChamp::Structure);
}

// ---- current hive and refusals

bool TOBox::SetFCour(TFigure *F)
{
    TraceStep("37115");
    // The hive last pointed at is designated again when a click on the empty plan undid it.
    if (!Hote().SourisSurPlan() || !F || (F == OldFCour && F == m_courante))
        return false;
    // The hive designated before is drawn again before its successor takes its place.
    if (OldFCour)
        Hote().RedessineRuche(*OldFCour);
    OldFCour = F;
    Designe(F);
    if ((F->NomR.isEmpty() || F->NomR.contains(QLatin1Char('?'))) && F->Left - HorzPos > 30) {
        Hote().RucheDesignee(*F, true);
        return true;
    }
    Hote().RucheDesignee(*F, false);
    Hote().RedessineRuche(*F);
    return true;
}

// Null clears the designation. A hive of another box, or of none, is ignored without a word, so a
// new hive must be adopted before it can be designated.
void TOBox::Designe(TFigure *f)
{
    if (!f || f->Box() == this)
        m_courante = f;
}

bool TOBox::FcourOk(bool AutoChoice)
{
    // Only a hive of this box: a command on this box never acts on another apiary's hive.
    if (m_courante)
        return true;
    if (AutoChoice && Ruches.Count() > 0) {
        // The list is in falling order, so its last item is the first hive by name.
        Designe(Ruches.Items.back());
        Hote().Status(QStringLiteral("La ruche \"") + m_courante->NomR + QStringLiteral("\" est désignée par défaut"));
        return true;
    }
    InfoBox(QStringLiteral("Aucune ruche n'est sélectionnée\r\rPointer une ruche et recommencer."), ibAvertissement);
    return false;
}

// FcourOk runs first: without a current hive its message appears whatever kind of apiary this is.
bool TOBox::RucheEnPlace() { return FcourOk(false) && rrSorte == TSorte::Saison; }

// A question that also speaks: an empty apiary brings up a message box, so it suits the start of a
// command and not a silent test.
bool TOBox::Vide() const
{
    if (Ruches.Count() > 0)
        return false;
    InfoBox(QStringLiteral("Cette action ne peut être accomplie car le rucher\r\"") + Nom + QStringLiteral("\" est vide.\r\r")
                + QStringLiteral("Y mettre au moins une ruche."),
            ibAvertissement);
    return true;
}

// Explains to the user why a change is refused. The result is true for every kind, even one that
// shows no message, so it says nothing about the kind.
bool TOBox::NoModif() const
{
    switch (rrSorte) {
    case TSorte::Annee: InfoBox(QStringLiteral("Les anciennes configurations ne sont plus modifiables."), ibAvertissement); break;
    case TSorte::Atelier: InfoBox(QStringLiteral("En atelier, les ruches sont inhabitées."), ibAvertissement); break;
    case TSorte::Mortes: InfoBox(QStringLiteral("Ce rucher n'existe pas réellement..."), ibAvertissement); break;
    default: break;
    }
    return true;
}

// ---- dates and visits

void TOBox::AddDates(const TFigure &F)
{
    for (const TVisData &v : F.Visits.Items)
        DatesVisit.PlaceEnOrdre(v.dw[0]);
}

bool TOBox::DateActive(std::uint16_t d) const
{
    for (const TFigure *f : Ruches.Items)
        if (f->Visits.idFromDate(d) != AucunIndex)
            return true;
    return false;
}

std::uint8_t TOBox::CleanUpDates(bool msg)
{
    TraceStep("37116");
    int n = DatesVisit.CleanUp(msg);
    // The index moves on only when a date is kept: Delete brings the next date to the same place,
    // and stepping on would skip it.
    for (std::uint16_t i = 0; i < DatesVisit.Count();) {
        const std::uint16_t d = DatesVisit.Items[i];
        if (DateActive(d)) {
            ++i;
            continue;
        }
        if (msg)
            InfoBox(QStringLiteral("Aucun évênement le ") + PackedDateToText(d, 1) + QStringLiteral(".\r\r")
                        + QStringLiteral("Date supprimée."),
                    ibAvertissement);
        DatesVisit.Delete(i);
        ++n;
    }
    if (n > 0)
        TEdition(*this, TChamp::Visites, nullptr, TPas::Aucun).Valide();
    // Capped, as a count of 256 cast to a byte would read as 0, nothing removed.
    return static_cast<std::uint8_t>(std::min(n, 255));
}

// A null Fig means every listed hive, and d1 = 0 means delete. The result is 0 when no visit had
// date d0, 1 when visits were deleted, 2 when they were moved to d1.
std::uint8_t TOBox::ChangeOrDeleteDate(TFigure *Fig, std::uint16_t d0, std::uint16_t d1)
{
    TraceStep("37117");
    std::uint8_t res = 0;
    bool bouge = false;
    for (TFigure *f : Ruches.Items) {
        if (Fig && f != Fig)
            continue;
        TVisite v;
        const std::uint16_t i = f->Visits.vGet(d0, v);
        if (i == AucunIndex)
            continue;
        // vGet has already copied the visit into v, so it can be removed and put back under its
        // new date, at the place that date calls for.
        f->Visits.Delete(i);
        if (d1 != 0) {
            v.VisData.dw[0] = d1;
            f->Visits.PlaceEnOrdre(v);
            bouge = true;
            res = 2;
        } else if (res == 0) {
            res = 1;
        }
    }
    if (bouge)
        DatesVisit.PlaceEnOrdre(d1);
    // d0 leaves the apiary's list only when no hive has a visit that day any more; when only Fig
    // was changed, others may still need it.
    if (res != 0 && !DateActive(d0))
        DatesVisit.DeleteDate(d0);
    return res;
}

// To be called while the hive still has its visits, since they supply the dates to examine. It may
// still be listed: the search for another hive with the same date skips it.
void TOBox::RetireDatesAbsentes(const TFigure &FaSupprimer)
{
    for (const TVisData &v : FaSupprimer.Visits.Items) {
        const std::uint16_t d = v.dw[0];
        bool ailleurs = false;
        for (const TFigure *f : Ruches.Items)
            if (f != &FaSupprimer && f->Visits.idFromDate(d) != AucunIndex) {
                ailleurs = true;
                break;
            }
        if (!ailleurs)
            DatesVisit.DeleteDate(d);
    }
    Hint.clear();
    Pompe::Traite();
}

bool TOBox::DelOldAn()
{
    // The apiary's date list decides alone: if it had nothing old to drop, the log and the hives'
    // visits are not looked at.
    if (!DatesVisit.DeleteOld())
        return false;
    Modif.DeleteOld();
    for (TFigure *f : Ruches.Items)
        f->Visits.DeleteOld();
    return true;
}

bool TOBox::ClearVisits(std::uint8_t)
{
    bool any = false;
    for (TFigure *f : Ruches.Items)
        any = f->Visits.DeleteOld() || any;
    return any;
}

std::uint16_t TOBox::getNumElev(std::uint16_t d) const
{
    int n = 0;
    for (const TFigure *f : Ruches.Items) {
        const int first = f->Visits.FirstId(CurrentYY());
        if (first < 0 || f->Visits.Count() == 0)
            continue;
        std::uint16_t last = f->Visits.idFromDate(d);
        // When the hive has no visit on day d, the count runs up to its last visit.
        if (last == AucunIndex)
            last = std::uint16_t(f->Visits.Count() - 1);
        for (int i = first; i <= int(last); ++i)
            if (f->Visits.Items[i].Texte().contains(QStringLiteral("E:")))
                ++n;
    }
    return static_cast<std::uint16_t>(n);
}

// ---- lists

TLm TOBox::ListeModules(std::uint8_t Quoi, const TFigure *FSauf) const
{
    TLm lm;
    int ligne = 0;
    for (auto it = Ruches.Items.rbegin(); it != Ruches.Items.rend(); ++it) {
        const TFigure *f = *it;
        if (f == FSauf || (Quoi != 0 && !f->vide()))
            continue;
        if (f == m_courante)
            lm.idCour = ligne;
        lm.Liste += f->NomR + QLatin1Char('\r');
        ++ligne;
    }
    return lm;
}

QString TOBox::ModulesStr() const
{
    QString s = ListeModules(0, nullptr).Liste;
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.remove(QLatin1Char('\n'));
    return s;
}

QString TOBox::ListeRuches() const
{
    static const char kinds[] = {'R', 'T', 'G', 'N', 'D'};
    static const char *mots[] = {"ruche", "ruchette", "bi-ruche", "nucleus", "hausse"};
    QString s;
    for (int k = 0; k < 5; ++k) {
        const int n = Ruches.CountByType(kinds[k]);
        if (n == 0)
            continue;
        s += QStringLiteral("   - ") + QString::number(n) + QLatin1Char(' ') + QLatin1String(mots[k])
             + (n >= 2 ? QStringLiteral("s") : QString()) + QLatin1Char('\r');
    }
    // Only an apiary with nothing to list gets here without a return, so the result holds at least
    // one.
    if (!s.endsWith(QLatin1Char('\r')))
        s += QLatin1Char('\r');
    return s;
}

std::uint32_t TOBox::FindColor(const QString &Tit) const
{
    const TFigure *f = Ruches.GetByName(Tit);
    return f ? f->ColRuche : CouleurRucheDefaut;
}

// ---- plan and view state

void TOBox::SetFond(std::uint8_t id)
{
    // The mask keeps the index between 0 and 7 whatever is passed.
    idFond = id & 7;
    Couleur = CouleursFond[idFond];
    CouleurFondRucher = Couleur;
}

void TOBox::ChangeCoulFond()
{
    SetFond(std::uint8_t((idFond + 1) & 7));
    TEdition(*this, TChamp::Dessin, nullptr, TPas::Aucun).Valide();
}

void TOBox::NewDisplay(std::uint8_t id)
{
    static const char *noms[] = {"Reine (présence, marquage, couleur..)",
                                 "Age et filiation de la reine",
                                 "Date de la dernière visite",
                                 "Dernière pesée de la ruche",
                                 "Miel récolté dans l'année",
                                 "Anciens noms",
                                 "Nombre de cadres utilisables, éventuellement entre partitions. (touche F6)",
                                 "Aucun"};
    // 255 asks for the next display and comes back to 0 after 7. Any other value is taken as it
    // is, and from 8 up the status line shows no name.
    Display = id == 255 ? std::uint8_t((Display + 1) % 8) : id;
    Hote().Status(QStringLiteral("Affichage sur ruche : ") + (Display < 8 ? QString::fromUtf8(noms[Display]) : QString()));
    Hote().RedessineRucher(*this);
}

// ---- alerts and cellar

bool TOBox::Alerter(bool Toutes)
{
    TraceStep("37118");
    // Bit 1 stands for queen rearing, 2 for drone-laying hives, 4 for orphaned ones. Toutes
    // reports all three kinds, but only if at least one bit is set: with none, nothing is shown.
    const std::uint8_t bits = Reglages.Alertes;
    if (!(bits & 0x07))
        return false;
    QString s;
    for (const TFigure *f : Ruches.Items) {
        const std::uint16_t etat = f->Reine[3];
        if (etat == etOrpheline && (Toutes || (bits & 0x04)))
            s += f->NomR + QStringLiteral(" est orpheline\r");
        else if (etat == etBourdonneuse && (Toutes || (bits & 0x02)))
            s += f->NomR + QStringLiteral(" est bourdonneuse\r");
        else if (etat == etElevage && (Toutes || (bits & 0x01))) {
            s += QStringLiteral("Elevage de reines dans ") + f->NomR;
            if (Hote().EtatElevage(*f) == 2) {
                // The day the rearing started counts as day 1, hence the + 1. The clamp keeps the
                // number within the byte TacheElevage takes.
                const std::int64_t jours = DaysBetweenPacked(f->Reine[5], DateCourante) + 1;
                s += Hote().TacheElevage(static_cast<std::uint8_t>(std::clamp<std::int64_t>(jours, 0, 255)));
            }
            s += QLatin1Char('\r');
        }
    }
    if (s.isEmpty())
        return false;
    InfoBox(s, ibAvertissement, QStringLiteral("Alertes"));
    return true;
}

namespace {

// An age text counts 8 days or more: months or years, or a first number of 8 and up.
bool ageDeHuitJours(const QString &age)
{
    // "2 mois" is true at once, "12 jours" through its number, "7 jours" is false, and so is a
    // text without any number.
    if (age.contains(QStringLiteral("mois")) || age.contains(QStringLiteral(" an")))
        return true;
    static const QRegularExpression nombre(QStringLiteral("\\d+"));
    const QRegularExpressionMatch m = nombre.match(age);
    return m.hasMatch() && m.captured().toInt() >= 8;
}

} // namespace

// Mode 0 returns a text describing the hives. Any other mode shows a box for each hive whose
// feeding is missing or old and returns "n" or an empty text.
QString TOBox::InfoCave(std::uint8_t mode)
{
    TraceStep("37119");
    // The cellar is read into hives of its own: this box, its undo ring and the current hive
    // stay as they were.
    const QString dossier = DossierDonnees + QStringLiteral("Cave/");
    QStringList fichiers = QDir(dossier).entryList({QStringLiteral("*.Rue"), QStringLiteral("*.rue")}, QDir::Files, QDir::NoSort);
    std::sort(fichiers.begin(), fichiers.end(),
              [](const QString &a, const QString &b) { return QFileInfo(a).completeBaseName() < QFileInfo(b).completeBaseName(); });
    // Only the first 20 files by name are read.
    if (fichiers.size() > 20)
        fichiers = fichiers.mid(0, 20);

    QString s = mode == 0 ? QStringLiteral("Contenu de la cave:\r") : QString();
    for (const QString &nom : fichiers) {
        const QString chemin = dossier + nom;
        std::unique_ptr<TFigure> f = LireFichierRuche(chemin, Reglages.VersCamCav);
        if (!f)
            continue;
        if (mode == 0) {
            s += f->NomR.toUpper() + QStringLiteral(" : ");
            const std::uint16_t etat = f->Reine[3];
            const PackedDate ne = f->Reine[0] & 0x7FFF;
            if (etat <= 4) {
                if (ne != 0) {
                    const QString age = AgeText(false, PackedToDate(ne));
                    if (age.isEmpty())
                        s += QStringLiteral("La reine vient de naitre");
                    else {
                        s += QStringLiteral("Reine de ") + age;
                        if (f->Reine[1] != 0)
                            s += QStringLiteral(", marquée le ") + PackedDateToText(f->Reine[1], 0);
                    }
                }
                s += QLatin1Char('\r');
            } else if (etat == etCellule) {
                const QString age = AgeText(true, PackedToDate(ne));
                s += QStringLiteral("Eclosion cellule royale") + age;
                // The emergence date is judged from the wording of AgeText: past or today, the
                // queen is taken as born.
                if (age.contains(QStringLiteral("depuis")) || age.contains(QStringLiteral("aujourd"))) {
                    s += QStringLiteral(" : Reine née.");
                    // The packed year modulo 5 gives a state from 0 to 4, the range handled above
                    // as a queen present: a year of 24 gives 4, 25 gives 0. The record is written
                    // back to the cellar unless the data is read-only, so this listing can change
                    // a file.
                    f->Reine[3] = static_cast<std::uint16_t>((DateCourante >> 9) % 5);
                    if (!Hote().LectureSeule(false))
                        EcritFichierRuche(chemin, *f);
                }
                s += QLatin1Char('\r');
            } else if (etat == etOrpheline) {
                s += QStringLiteral(" Orpheline");
            } else if (etat == etBourdonneuse) {
                s += QStringLiteral(" Bourdonneuse");
            }
            continue;
        }
        // mode 1: feeding of the cellar hives
        if (f->Visits.Count() == 0) {
            InfoBox(f->NomR + QStringLiteral(", placée en cave, n'a pas été nourrie"), ibAvertissement,
                    QStringLiteral("Alerte nourissement"));
            s = QStringLiteral("n");
            continue;
        }
        // Looks back from the last visit for the nearest one with a non-zero dw[9]; its age alone
        // decides on the alert, and older ones are not examined.
        for (int i = int(f->Visits.Count()) - 1; i >= 0; --i) {
            const TVisData &v = f->Visits.Items[i];
            if (v.dw[9] == 0)
                continue;
            const QString age = AgeText(false, PackedToDate(v.dw[0]));
            if (ageDeHuitJours(age))
                InfoBox(f->NomR + QStringLiteral(", placée en cave, n'a pas été nourrie") + QStringLiteral(" depuis ") + age,
                        ibAvertissement, QStringLiteral("Alerte nourissement"));
            s = QStringLiteral("n");
            break;
        }
    }
    return s;
}

// ---- files

void TOBox::Pack(QByteArray &ms) const { EcritRucher(*this, ms); }

TLecture TOBox::UnPack(const QByteArray &ms, TLectureVisites visites)
{
    TraceStep("37120");
    return LitRucher(*this, ms, visites);
}

void TOBox::PackRuche(QByteArray &ms, const TFigure &f) const { EcritRuche(f, ms); }

// Hives brought in one at a time each start the row again: f goes to the first spot of the
// row from (left, top), then of the rows above, that no hive covers, within the view.
void TOBox::placeALEcart(TFigure &f, int left, int top) const
{
    // The rightmost starting place in the view, with the scroll added, since hive positions
    // include it.
    const int droite = std::max(0, LargeurVue - 100) + HorzPos;
    const auto libre = [&](int x, int y) {
        return std::none_of(m_figures.begin(), m_figures.end(), [&](const auto &g) {
            // Each hive takes 70 by 80, and edges may touch: beside a hive at Left 100 in the same
            // row, x = 170 is free but 169 is not.
            return g.get() != &f && x < g->Left + 70 && g->Left < x + 70 && y < g->Top + 80 && g->Top < y + 80;
        });
    };
    for (int y = top; y >= VertPos; y -= 90)
        for (int x = y == top ? left : droite; x >= HorzPos; x -= 70)
            if (libre(x, y)) {
                f.Left = x;
                f.Top = y;
                return;
            }
    // With no free place in the view, the hive goes where it was first meant to go, over another.
    f.Left = left;
    f.Top = top;
}

// DeCamionCave 0 keeps the position in the record, 1 and 2 look for a free place near the bottom
// of the view, and 3 reads the hive without listing it. Null means an unreadable record or a full
// apiary.
TFigure *TOBox::UnPackRuche(const QByteArray &ms, std::uint8_t DeCamionCave, std::uint8_t VRuche)
{
    TraceStep("37121");
    std::unique_ptr<TFigure> f = LitRucheSeule(ms, VRuche);
    if (!f)
        return nullptr;
    if (DeCamionCave == 1 || DeCamionCave == 2) {
        // xPlace remembers where the next hive starts, 0 meaning not chosen yet. In a view 800
        // wide it begins at 700, then 630, 560 and so on until it is no longer above 100.
        if (xPlace == 0)
            xPlace = static_cast<std::uint16_t>(std::max(0, LargeurVue - 100));
        placeALEcart(*f, xPlace + HorzPos, HauteurVue - 105 + VertPos);
        if (xPlace > 100)
            xPlace = static_cast<std::uint16_t>(xPlace - 70);
    }
    TFigure *h = Adopte(std::move(f));
    if (!h)
        return nullptr;
    // After Adopte and not before, because Designe ignores a hive that is not yet in this box.
    if (DeCamionCave != 0)
        Designe(h);
    // A scratch reading stays out of the list, so it is never saved with the apiary.
    if (DeCamionCave != 3)
        Ruches.PlaceEnOrdre(h);
    return h;
}

// md = 0 reads a whole apiary for a tab. Any other value reads a single hive and passes on as
// DeCamionCave; Illisible then also covers a box with no room left.
TLecture TOBox::LoadFromFile(const QString &pnf, std::uint8_t md, std::uint8_t vers)
{
    TraceStep("37122");
    if (md == 0)
        return Charge(pnf, true);
    opnf = pnf;
    const QString chemin = FindNoCase(pnf);
    QFile fic(chemin);
    if (!fic.open(QIODevice::ReadOnly))
        return TLecture::Manquant;
    msFich = fic.readAll();
    // Strips the header from msFich and gives the version to read the rest with, which is why it
    // must come before UnPackRuche.
    const std::uint8_t v = RetireEnteteRuche(msFich, vers);
    return UnPackRuche(msFich, md, v) ? TLecture::Reussie : TLecture::Illisible;
}

TLecture TOBox::ChargeDiscret(const QString &pnf, TLectureVisites visites) { return Charge(pnf, false, visites); }

TLecture TOBox::Charge(const QString &pnf, bool onglet, TLectureVisites visites)
{
    opnf = pnf;
    QFile fic(FindNoCase(pnf));
    if (!fic.open(QIODevice::ReadOnly))
        return TLecture::Manquant;
    // The file's bytes are not kept: every later use packs the box again.
    const TLecture res = UnPack(fic.readAll(), visites);
    if (res != TLecture::Reussie)
        return res;
    return apresLecture(pnf, onglet);
}

TLecture TOBox::ChargeDiscret(const QString &pnf, TContenuRucher &&lu)
{
    opnf = pnf;
    Clear();
    // Set before apresLecture, which compares it with the current format to decide whether the box
    // counts as modified.
    VersionFichier = lu.version;
    PrendContenu(*this, std::move(lu));
    return apresLecture(pnf, false);
}

TLecture TOBox::apresLecture(const QString &pnf, bool onglet)
{
    const TCheminRucher lieu = AnalyseCheminRucher(pnf);
    // The names just read are those of the file, so no rename lies between them.
    m_fichier.clear();
    // An apiary read from an older format counts as modified, so that it gets written again in the
    // current one.
    m_modified = VersionFichier < VersionFormat;
    const bool ancienFormat = m_modified;
    // Read from an older file version or not, an archive is changed only by the user: it is
    // never offered for saving over the current apiary just for being opened.
    if (rrSorte == TSorte::Annee)
        m_modified = false;
    // Only a tab undoes: a quiet reading does not pack the whole apiary again to know its
    // file (that doubled the cost of every report), so no step of it reads as saved.
    if (ancienFormat || !onglet)
        m_anneau.OublieEcrit();
    else
        noteEcrit();
    if (QFileInfo(pnf).fileName() != QStringLiteral("Contenu")) {
        // The folder wins over the name stored in the file. A tab also writes the correction at
        // once unless the data is read-only; a quiet reading corrects only the name in memory.
        if (!lieu.dossier.isEmpty() && lieu.dossier != Nom) {
            if (onglet)
                Hote().Status(QStringLiteral("Non concordance du Dossier (") + lieu.dossier
                              + QStringLiteral(") et du nom du rucher (") + Nom + QStringLiteral(") corrigée"));
            Nom = lieu.dossier.left(128);
            if (onglet && !Hote().LectureSeule(false))
                SaveToFile(pnf);
        }
        LastAnPrec = DatesVisit.GetLastAnPrec();
    } else {
        Nom = kAtelier;
        nbHausses = HaussesEnStock(QFileInfo(pnf).absolutePath() + QStringLiteral("/Materiel.txt"));
    }
    if (!lieu.annee.isEmpty()) {
        Annee = lieu.annee;
        // The colour goes by the last two digits: "2023" gives 23.
        ColYear = CouleurAnnee(static_cast<std::uint8_t>(lieu.annee.mid(2).toInt()));
    }
    DirNam = lieu.dossier;
    if (onglet)
        Hote().RucherOuvert(*this);
    return TLecture::Reussie;
}

// With f only that hive is written, and the box keeps its modified flag, its rename log and its
// image of the file. Without f the whole apiary is written and all three are brought up to date
// once the write has succeeded.
bool TOBox::SaveToFile(const QString &pnf, const TFigure *f)
{
    TraceStep("37123");
    if (Hote().LectureSeule(true))
        return false;
    if (DonneesRemplacees) {
        InfoBox(QStringLiteral("Les données viennent d'être restaurées :\r") + pnf
                    + QStringLiteral("\rn'est pas réécrit avec ce qui était ouvert."),
                ibAvertissement);
        return false;
    }
    std::vector<qsizetype> debuts;
    int laisses = 0;
    if (f)
        msFich = ImageFichierRuche(*f);
    else
        laisses = EcritRucher(*this, msFich, &debuts);
    Wait::Pause(100);
    bool bakEchoue = false;
    QString raison;
    if (!EcritFichierDonnees(pnf, msFich, &bakEchoue, &raison)) {
        if (bakEchoue)
            InfoBox(QStringLiteral("La copie de sécurité\r") + CheminBak(pnf) + QStringLiteral("\rn'a pas pu être faite")
                        + (raison.isEmpty() ? QString() : QStringLiteral(" (") + raison + QLatin1Char(')'))
                        + QStringLiteral(".\r\rLe fichier\r") + pnf + QStringLiteral("\rn'a pas été enregistré."),
                    ibErreur);
        else
            ErreurEcriture(pnf, raison);
        return false;
    }
    // Only now: after a failed write the edits still read as unsaved.
    if (!f) {
        m_modified = false;
        m_fichier.clear();
        m_anneau.PrendEcrit(msFich, debuts);
    }
    if (laisses > 0) {
        // The texts that did not fit are the last ones of the plan, as many as EcritRucher
        // reported. Ten at most are shown, while the message gives the full number.
        QStringList textes = Pbx.Txt.Lines().mid(Pbx.Txt.Count() - laisses);
        if (textes.size() > 10) {
            textes = textes.mid(0, 10);
            textes << QStringLiteral("...");
        }
        InfoBox(QStringLiteral("Les textes du plan de \"") + Nom + QStringLiteral("\" dépassent la place d'un fichier de rucher.\r\r")
                    + QString::number(laisses) + QStringLiteral(" texte") + (laisses > 1 ? QStringLiteral("s") : QString())
                    + QStringLiteral(" non enregistré") + (laisses > 1 ? QStringLiteral("s") : QString()) + QStringLiteral(" :\r")
                    + textes.join(QLatin1Char('\r')),
                ibAvertissement);
    }
    return true;
}

bool TOBox::SaveOldConfig()
{
    TraceStep("37124");
    // Nothing to archive without a change of composition, in read-only mode, or for a kind placed
    // after Annee in TSorte.
    if (Hote().LectureSeule(false) || rrSorte > TSorte::Annee || !m_newStruct)
        return false;
    const QString dossier = CheminRucher(Nom);
    const QString actuel = dossier + QStringLiteral("Actuel");
    if (FileSize64(actuel) < 400)
        return false;
    bool archiver = true;
    // 1 asks the user, 2 never archives, and any other value archives without asking.
    if (Reglages.archivOldCompos == 1)
        archiver = InfoBox(QStringLiteral("La composition du rucher \"") + Nom + QStringLiteral("\" a changé.\r\r")
                               + QStringLiteral("Archiver l'ancienne composition est\r")
                               + QStringLiteral("nécessaire pour le bilan des récoltes.\r\r") + QStringLiteral("Archiver ?"),
                           ibOuiNon)
                   != mrNon; // closed: archived, a copy that loses nothing
    else if (Reglages.archivOldCompos == 2)
        archiver = false;
    if (!archiver) {
        // m_newStruct stays set after a refusal, so the next call raises the matter again.
        MobilAInformer = true;
        return false;
    }
    // A copy: "Actuel" stays until the new composition is written over it, so a refused or
    // failed save leaves the apiary in its season.
    // One archive a day: a composition changed again the same day keeps the day's archive.
    const QString archive = dossier + NomArchiveComposition(DepuisLe, DateCourante);
    const bool dejaLa = QFileInfo::exists(archive);
    if (!dejaLa && !CopieFichierSure(actuel, archive)) {
        InfoBox(QStringLiteral("Opération impossible actuellement\r\rL'ancienne composition n'a pas pu être copiée vers\r\"")
                    + QDir::toNativeSeparators(archive) + QLatin1Char('"'),
                ibAvertissement);
        return false;
    }
    // Reached only when the archive exists. The flag is cleared and the new composition starts
    // today, which also sets the start used in the name of the next archive.
    m_newStruct = false;
    Hote().Status(QStringLiteral("Ancien rucher archivé sous \"") + archive + QLatin1Char('"'));
    DepuisLe = DateCourante;
    MobilAInformer = true;
    return true;
}

// ==== TrrList =================================================================================

TrrList::TrrList()
{
    // Place 0 is the workshop and the apiary folders follow from 1; Get relies on this to choose
    // the path.
    sListe << QStringLiteral("Atelier");
    const QString dossiers = ListFolders(CheminRucher(), QStringLiteral("\r"));
    for (const QString &d : dossiers.split(QLatin1Char('\r'), Qt::SkipEmptyParts))
        sListe << d;
}

TrrList::~TrrList() = default;

// Returns the box already open under that name, or else one read quietly and held in NewO. The
// latter lives only until the next Get, First or Next, so the pointer must not be kept beyond
// that.
TOBox *TrrList::Get(std::uint8_t id)
{
    TraceStep("37125");
    NewO.reset();
    // A file that is there but cannot be read (broken, or of a newer program) is passed by.
    for (;; ++id) {
        iRR = id;
        if (id >= sListe.size()) {
            Pompe::Traite();
            return nullptr;
        }
        const QString nom = sListe[id];
        if (TOBox *ouvert = Hote().DejaCharge(nom))
            return ouvert;
        auto box = std::make_unique<TOBox>();
        const QString chemin = id == 0 ? DossierDonnees + QStringLiteral("Atelier/Contenu") : CheminRucher(nom) + QStringLiteral("Actuel");
        const TLecture lu = box->ChargeDiscret(chemin);
        // A missing file ends the call with null, whereas an unreadable one makes the loop try the
        // next name.
        if (lu == TLecture::Manquant)
            return nullptr;
        if (lu == TLecture::Reussie) {
            NewO = std::move(box);
            return NewO.get();
        }
        // One more step would bring the byte back to 0 and start the list over without end.
        if (id == 255)
            return nullptr;
    }
}

TOBox *TrrList::First(std::uint8_t sansAtel)
{
    // sansAtel is used as the starting place: 0 begins with the workshop, 1 with the first folder.
    // If that gives nothing, the following one is tried once.
    TOBox *b = Get(sansAtel);
    if (!b)
        b = Get(std::uint8_t(sansAtel + 1));
    return b;
}

// Continues from iRR, which Get leaves on the last name it tried, so unreadable files already
// passed over are not tried again.
TOBox *TrrList::Next() { return Get(std::uint8_t(iRR + 1)); }
