/*
 * Turns hive visits or the text of a scale file into the curves, markers, side pane and summary of
 * a one-year weight or varroa chart. The caller sets q, an and options, then adds the hives one by
 * one; each addition appends a curve and prepends its lines to the pane. Points and markers take
 * their pixels from the mapping functions, and the grid labels follow the same scales by their own
 * arithmetic, so a change of scale must be made in both. Vide empties the results but leaves q, an
 * and options as set.
 */
#include "uGraphModele.h"

#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uDicoVisite.h"
#include "uRucherOutils.h"
#include "uTraceur.h"

#include <QtCore/QDate>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

int nearest(double v) { return int(std::lround(v)); }

// "12/3" of a packed date.
QString jourMois(PackedDate d) { return PackedDateToText(d, 4); }

QStringList champs(const QString &ligne)
{
    static const QRegularExpression blancs(QStringLiteral("[ \\t]+"));
    return ligne.trimmed().split(blancs, Qt::SkipEmptyParts);
}

std::optional<double> nombre(QString t)
{
    // Both decimal signs are accepted: "25,5" and "25.5" read the same.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

// ---- Options word ------------------------------------------------------------------------------

TOptionsGraphe TOptionsGraphe::DeMot(std::uint16_t mot)
{
    TOptionsGraphe o;
    o.zoom = std::uint8_t(mot & 3);
    o.demi = mot & 4;
    o.relierPoids = mot & 8;
    o.relierVarroas = mot & 16;
    o.limiteTolerable = mot & 128;
    o.limites = mot & 256;
    return o;
}

std::uint16_t TOptionsGraphe::Mot(std::uint16_t ancien) const
{
    // The mask must list the same bits as DeMot reads. The others pass through from ancien: 96
    // (bits 32 and 64) with zoom 1 and demi gives 96 + 1 + 4 = 101.
    constexpr std::uint16_t nos = 3 | 4 | 8 | 16 | 128 | 256;
    std::uint16_t m = ancien & ~nos;
    m |= zoom & 3;
    if (demi)
        m |= 4;
    if (relierPoids)
        m |= 8;
    if (relierVarroas)
        m |= 16;
    if (limiteTolerable)
        m |= 128;
    if (limites)
        m |= 256;
    return m;
}

// ---- Colour index ---------------------------------------------------------------------------------

std::uint32_t CouleurIndexee(std::uint32_t couleur, int n)
{
    std::uint32_t c = couleur & 0xFCFCFC;
    // Each colour byte takes two bits of n: 27 is 01 10 11 in binary and adds 0x010203. A byte
    // moves by at most 3, so the shade hardly changes, and IndexDeCouleur reads back 16 + 8 + 3 =
    // 27.
    if (n >= 0 && n < 64)
        c |= (std::uint32_t((n >> 4) & 3) << 16) | (std::uint32_t((n >> 2) & 3) << 8) | std::uint32_t(n & 3);
    return c;
}

int IndexDeCouleur(std::uint32_t c)
{
    return int(((c >> 16) & 3) << 4 | ((c >> 8) & 3) << 2 | (c & 3));
}

// ---- Mappings -----------------------------------------------------------------------------------

int XDeDate(PackedDate d) { return XDeJour(DayOfYearPacked(d)); }

PackedDate DateDeX(int x, std::uint8_t yy)
{
    // Left of the grid the difference is negative and would wrap round in the unsigned cast below.
    if (x < GraphX0)
        return 0;
    // A packed date holds the year from bit 9, the month from bit 5 and the day below: 1 January
    // 2025 is 25 * 512 + 33 = 12833.
    const PackedDate premJanv = PackedDate((yy & 0x7F) * 512 + 32 + 1);
    return DayOfYearToPacked(std::uint16_t((x - GraphX0) / 2), premJanv);
}

int YDePoids(double w, int z, bool demi)
{
    // Zoom 0 gives 5 pixels a kilogram, and each zoom step doubles that. demi doubles it once
    // more, so a stored half weight of 20 at zoom 0 lands on y 200, as a full weight of 40 does.
    return GraphY0 - nearest(w * 5.0 * double(1 << (z + (demi ? 1 : 0))));
}

double PoidsDeY(int y, int z) { return double(GraphY0 - y) / (5.0 * double(1 << z)); }

int YDeChute(double r)
{
    // The logarithm has no finite value at 0, so small drops are linear. Both branches meet at y
    // 360 for a drop of 1; a drop of 4 is two doublings higher, at y 280.
    if (r < 1)
        return GraphY0 - nearest(40.0 * r);
    return GraphY0 - 40 - nearest(40.0 * std::log2(r));
}

double ChuteDeY(int y)
{
    const int c = GraphY0 - y;
    // The switch at 40 pixels must match the one in YDeChute: a height of 120 gives 2 to the power
    // 3 - 1, which is 4.
    if (c < 40)
        return c / 40.0;
    return std::exp2(c / 40.0 - 1.0);
}

QString Decimales(double v, int n) { return QString::number(v, 'f', n).replace(QLatin1Char('.'), QLatin1Char(',')); }

QString TexteValeurY(std::uint8_t q, int y, int z)
{
    if (q == grVarroas)
        return Decimales(ChuteDeY(y), GraphY0 - y <= 199 ? 2 : 0);
    QString t = QString::number(PoidsDeY(y, z), 'f', 2);
    // With two decimals there is always a point to stop the loop, so "10.00" becomes "10." and
    // then "10", keeping the zero of the ten.
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t.replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" kg");
}

QString TexteDateX(int x, std::uint8_t yy)
{
    const PackedDate d = DateDeX(x, yy);
    return d ? PackedDateToText(d, 1) : QString();
}

// ---- Grid ---------------------------------------------------------------------------------------

std::uint32_t CouleurMoisPair(std::uint32_t fond) { return fond == 0 ? fond ^ 0x2B2B2B : fond ^ 0x101010; }
// An exclusive or with a non-zero constant never gives the background back, so the lines differ
// from it whatever its colour.
std::uint32_t CouleurGrille(std::uint32_t fond) { return fond ^ 0x555500; }
std::uint32_t CouleurTexteMois(std::uint32_t fond) { return fond ^ 0xAAAAAA; }

std::vector<TEtiquetteGraphe> EtiquettesMois()
{
    // One text spaced with blanks lands a month off in a font of other widths; each name is placed
    // at 2 pixels a day from its month's first day instead, 8 pixels in as January's.
    static constexpr std::array<int, 12> premierJour = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    std::vector<TEtiquetteGraphe> out;
    // 28 is GraphX0 plus the 8 pixels. March begins at day 59, so its name goes to 28 + 118 = 146.
    for (int m = 0; m < 12; ++m)
        out.push_back({MonthName(std::uint8_t(m + 1)), 28 + 2 * premierJour[std::size_t(m)], 402});
    return out;
}

namespace {
QString deuxCaracteres(const QString &t) { return t.size() < 2 ? QStringLiteral("  ") + t : t; }
} // namespace

std::vector<TEtiquetteGraphe> EtiquettesPoids(int z)
{
    const int decR = z - 1;
    std::vector<TEtiquetteGraphe> out;
    for (int b = 0; b <= 44; b += 4) {
        // b counts steps of 10 pixels, and the shift turns it into kilograms: b = 40 reads 80, 40,
        // 20 and 10 for zooms 0 to 3. Two shifts are needed because a negative shift count is
        // undefined.
        const int v = decR > 0 ? b >> decR : b << -decR;
        out.push_back({deuxCaracteres(QString::number(v)), 4, 392 - 10 * b + (b > 36 ? 5 : 0)});
    }
    return out;
}

std::vector<TEtiquetteGraphe> EtiquettesVarroas()
{
    std::vector<TEtiquetteGraphe> out{{QStringLiteral("0"), 10, 392}};
    for (int k = 1; k <= 9; ++k)
        out.push_back({deuxCaracteres(QString::number(1 << (k - 1))), 4, 392 - 40 * k});
    return out;
}

std::optional<TLimitesPoids> LimitesPoids(int z, int poidsSuffisant, int poidsMinimum)
{
    if (z > 1)
        return std::nullopt;
    // Same scale as YDePoids without demi, so the limits are full weights: 15 kg at zoom 1 gives
    // 400 - 150 = 250.
    return TLimitesPoids{GraphY0 - ((poidsSuffisant * 5) << z), GraphY0 - ((poidsMinimum * 5) << z)};
}

// ---- Events -------------------------------------------------------------------------------------

QString TexteEvenement(int e)
{
    switch (e) {
    case evRetraitHausses: return QStringLiteral("Retrait de hausses");
    case evAjoutHausses: return QStringLiteral("Ajout de hausses");
    case evNourriture: return QStringLiteral("Apport de nourriture");
    case evTraitementLent: return QStringLiteral("Traitement lent");
    case evTraitementFlash: return QStringLiteral("Traitement flash");
    default: return QString();
    }
}

QString TMarqueur::Texte(bool longue) const
{
    QStringList e;
    // The texts come in the order of the event codes, not in the order the events were added.
    for (int i = evRetraitHausses; i <= evTraitementFlash; ++i)
        if (evenements & (1u << i))
            e.append(TexteEvenement(i));
    const QString jour = longue ? PackedDateToText(date, 1) : PackedDateToText(date, 2).trimmed();
    return e.join(QStringLiteral(", ")) + QStringLiteral(" sur ") + ruches.join(QLatin1Char(',')) + QStringLiteral(" le ")
        + jour;
}

// ---- Scale file ---------------------------------------------------------------------------------

int TFichierBalance::Colonne(const QString &nom) const
{
    // Empty cells and "?" stay in ruches to hold their column's place, so they must be refused
    // here or they would match as names.
    if (nom.isEmpty() || nom == QStringLiteral("?"))
        return 0;
    const qsizetype i = ruches.indexOf(nom);
    return i < 0 ? 0 : int(i) + 1;
}

QString TFichierBalance::Liste() const
{
    QStringList l;
    for (const QString &r : ruches)
        if (!r.isEmpty() && r != QStringLiteral("?"))
            l.append(r);
    return l.join(QLatin1Char(','));
}

TFichierBalance LitFichierBalance(const QString &texte, int annee)
{
    TraceStep("2F100");
    TFichierBalance b;
    // "\r\n" comes first in the alternatives, so a Windows line end counts as one break and not
    // two.
    const QStringList lignes = texte.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (lignes.isEmpty())
        return b;
    // The position in this list is the column number, so no cell may be dropped, even an empty
    // one.
    for (const QString &r : lignes.first().split(QLatin1Char(',')))
        b.ruches.append(r.trimmed());
    for (qsizetype i = 1; i < lignes.size(); ++i) {
        const QString l = lignes[i].trimmed();
        // Past this test the line is not blank, so champs returns at least one field for
        // f.first().
        if (l.isEmpty() || !l.front().isDigit())
            continue;
        const QStringList f = champs(l);
        const QStringList jm = f.first().split(QLatin1Char('/'));
        bool okJ = false, okM = false;
        const int j = jm.value(0).toInt(&okJ);
        const int m = jm.value(1).toInt(&okM);
        // value() returns an empty text for a missing part, which fails as a number. QDate then
        // rejects impossible days, so 29/2 passes only when annee is a leap year.
        if (jm.size() != 2 || !okJ || !okM || !QDate(annee, m, j).isValid())
            continue;
        TFichierBalance::Ligne ligne;
        ligne.dateTexte = f.first();
        ligne.date = DateToPacked(QDate(annee, m, j));
        for (int c = 0; c < b.ruches.size(); ++c) {
            const QString v = f.value(c + 1);
            ligne.valeurs.push_back(v.isEmpty() || v == QStringLiteral("?") ? std::nullopt : nombre(v));
        }
        b.lignes.push_back(std::move(ligne));
    }
    return b;
}

// ---- The chart ----------------------------------------------------------------------------------

QStringList NomsDeListe(const QString &liste)
{
    static const QRegularExpression seps(QStringLiteral("[ \\t,:;]+"));
    return liste.split(seps, Qt::SkipEmptyParts);
}

void TGrapheModele::Vide()
{
    courbes.clear();
    marqueurs.clear();
    volet.clear();
    nTest = 0;
    somme = 0;
}

void TGrapheModele::marque(int e, PackedDate d, const QString &nom)
{
    volet.prepend(jourMois(d) + QLatin1Char(' ') + TexteEvenement(e));
    const int x = XDeDate(d);
    // Within the year shown a day has its own x, so x serves as the key and the hives' events of
    // one day share a marker.
    auto it = std::find_if(marqueurs.begin(), marqueurs.end(), [x](const TMarqueur &m) { return m.x == x; });
    if (it == marqueurs.end()) {
        marqueurs.push_back({x, d, std::uint8_t(1u << e), {nom}});
        return;
    }
    // Supers added and food given to R1 on one day set bits 2 and 3 (value 12), with R1 listed
    // once. The marker does not record which hive had which event.
    it->evenements |= std::uint8_t(1u << e);
    if (!it->ruches.contains(nom))
        it->ruches.append(nom);
}

void TGrapheModele::place(TCourbe &c, PackedDate d, double valeur, int y)
{
    c.points.push_back({d, valeur, XDeDate(d), y});
}

void TGrapheModele::AjouteRuche(const TFigure &f, int n)
{
    TraceStep("2F101");
    TCourbe c{f.NomR, n, CouleurIndexee(f.ColRuche, n), {}};
    for (const TVisData &v : f.Visits.Items) {
        const PackedDate d = v.dw[dwDate];
        // The seven year bits of the packed date are compared with an, so visits of other years
        // add neither points nor markers.
        if (!IsValidPackedDate(d) || ((d >> 9) & 0x7F) != an)
            continue;
        if (q == grPoids) {
            // The top bit is masked off before the comparison. 127 gives no marker; 0, 6 and 7
            // count as an addition and the other values as a removal.
            const int h = v.db[dbHausse] & 127;
            if (h < 127)
                marque(h == 0 || h == 6 || h == 7 ? evAjoutHausses : evRetraitHausses, d, f.NomR);
            if (v.db[dbNourSuc] < 255)
                marque(evNourriture, d, f.NomR);
            const std::uint16_t p = v.dw[dwPoids];
            // A weighing's integer byte 255 says "no value".
            if (p != 0 && (p & 0xFF) != 255) {
                const double w = DecimToFloat(p);
                somme += w;
                ++nTest;
                // The doubled weight goes to the pane and the point, but YDePoids gets w because
                // it applies demi itself; passing vu would double twice. somme also keeps w, and
                // TexteResume doubles the mean.
                const double vu = options.demi ? 2 * w : w;
                volet.prepend(jourMois(d) + QLatin1Char('\t') + Decimales(vu, 2) + QStringLiteral(" kg"));
                place(c, d, vu, YDePoids(w, options.zoom, options.demi));
            }
        } else {
            // Independent of the count below: one visit may give a marker, a point, both or
            // neither.
            if ((v.db[dbMaladie] & 127) == 5)
                marque(EstTraitementLent(v.db[dbMedic] & 127) ? evTraitementLent : evTraitementFlash, d, f.NomR);
            const int chute = v.dw[dwVarroas] & masqueVarroas;
            const int jours = JoursVarroa(v.db[dbJourVar]);
            // A count over no day at all says nothing of a daily drop.
            if (jours > 0 && jours < 127 && chute <= 5000) {
                ++nTest;
                // The cast avoids an integer division. 12 mites over 4 days give 3 a day, and the
                // sum adds these daily rates, so the mean is not weighted by the length of each
                // count.
                const double r = double(chute) / jours;
                somme += r;
                volet.prepend(jourMois(d) + QLatin1Char('\t') + Decimales(r, 2));
                place(c, d, r, YDeChute(r));
            }
        }
    }
    // Added even without points, so that courbes gets one entry for each hive passed in.
    courbes.push_back(std::move(c));
}

void TGrapheModele::AjouteBalance(const TFigure &f, int n, const TFichierBalance &balance)
{
    TraceStep("2F102");
    TCourbe c{f.NomR, n, CouleurIndexee(f.ColRuche, n), {}};
    const int col = balance.Colonne(f.NomR);
    if (col > 0)
        for (const TFichierBalance::Ligne &l : balance.lignes) {
            const std::optional<double> w = l.valeurs[std::size_t(col - 1)];
            if (!w)
                continue;
            volet.prepend(l.dateTexte + QLatin1Char('\t') + Decimales(*w, 2) + QStringLiteral(" kg"));
            // Scale weights are plotted as read, so demi is forced to false whatever the options
            // say. The year is the one given to LitFichierBalance; an is not consulted here.
            place(c, l.date, *w, YDePoids(*w, options.zoom, false));
        }
    courbes.push_back(std::move(c));
}

const TMarqueur *TGrapheModele::MarqueurEn(int x) const
{
    // Needs the exact x of a marker. The pointer returned goes into the vector, so it must not be
    // kept across a call that adds a marker or empties the model.
    auto it = std::find_if(marqueurs.begin(), marqueurs.end(), [x](const TMarqueur &m) { return m.x == x; });
    return it == marqueurs.end() ? nullptr : &*it;
}

QString TGrapheModele::TitreResume() const
{
    return q == grPoids ? QStringLiteral(": Poids des ruches") : QStringLiteral(": Comptages varroas");
}

QString TGrapheModele::TexteResume(const QString &rucher) const
{
    QString t;
    if (nTest > 0) {
        const QString s = nTest > 1 ? QStringLiteral("s") : QString();
        t = QString::number(nTest) + QStringLiteral(" mesure") + s + QStringLiteral(" effectuée") + s
            + QStringLiteral(" dans \"") + rucher + QStringLiteral("\" en //20")
            + QString::number(an).rightJustified(2, QLatin1Char('0')) + QStringLiteral("\r\r");
        // Moyenne works on values as stored, so the mean is doubled here with half weights to
        // agree with the points.
        if (q == grPoids)
            t += QStringLiteral("Poids moyen des ruches: ") + Decimales(options.demi ? 2 * Moyenne() : Moyenne(), 2)
                + QStringLiteral(" kg");
        else
            t += QStringLiteral("Moyenne des chutes journalières de varroas: ") + Decimales(Moyenne(), 2);
        t += QStringLiteral("\r\r");
    } else {
        t = (q == grPoids ? QStringLiteral("Aucun poids de ruche") : QStringLiteral("Aucun comptage de varroas"))
            + QStringLiteral(" n'a été trouvé\r\r");
    }
    // Outside the test on nTest: the events are listed even when nothing was measured.
    if (!marqueurs.empty()) {
        t += (q == grPoids ? QStringLiteral(",Actions modifiant le poids") : QStringLiteral(",Traitements varroase"))
            + QStringLiteral(":\r");
        QStringList l;
        for (const TMarqueur &m : marqueurs)
            l.append(m.Texte(true));
        t += l.join(QLatin1Char('\r'));
    }
    return t;
}

QString CaptionGraphe(std::uint8_t q, const QString &rucher, bool balance, const QString &sourcePoids, std::uint8_t yy,
                      const QString &liste)
{
    QString ruches;
    QString c = QLatin1Char('"') + rucher + QLatin1Char('"');
    // A scale chart names its source file instead of a year and a list. Otherwise, apiary
    // "Verger", year 25 and list R1,R2 give "Verger" en 2025: Poids de R1,R2 en kg.
    if (balance) {
        ruches = QStringLiteral("ruches définis dans \"") + sourcePoids + QLatin1Char('"');
        c += QStringLiteral(": ");
    } else {
        ruches = liste.isEmpty() ? QStringLiteral("ruches") : liste;
        c += QStringLiteral(" en 20") + QString::number(yy).rightJustified(2, QLatin1Char('0')) + QStringLiteral(": ");
    }
    if (q == grPoids)
        return c + QStringLiteral("Poids de ") + ruches + QStringLiteral(" en kg");
    return c + QStringLiteral("Chutes journalières de varroas dans ") + ruches;
}

QString TexteIntrouvables(const QStringList &noms)
{
    // The sentence is built even for an empty list, so the caller has to check that some name is
    // missing.
    return noms.join(QStringLiteral(", ")) + QStringLiteral(" introuvable(s) dans ce rucher..\r\r")
        + QStringLiteral("Colonie(s) ignorée(s)");
}
