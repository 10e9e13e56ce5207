/*
 * Reads and edits the queen-caging cycles packed in one setting string, and turns them into a
 * dated calendar, hive colours and visits. LitCycles parses the string into TCycleEncag records,
 * which the calendar, colouring and visit functions then use. The editing functions take the
 * string and return a new one, so the caller has to store the result. A part that cannot be parsed
 * stays in the string and is listed as unreadable, and its position still lets SupprimeCycle
 * remove it.
 */
#include "uEncagModele.h"

#include "uApiBox.h"
#include "uDicoVisite.h"
#include "uTraceur.h"
#include "uVisiStack.h"

#include <QtCore/QDate>

#include <algorithm>

namespace {

// These three characters are the whole syntax of the setting and there is no escape for them, so a
// name that contains one must be refused before it is written.
constexpr QChar SepCycles = QLatin1Char('|');
constexpr QChar SepRucher = QChar(0xB2); // "²"
constexpr QChar SepRuches = QChar(0xA3); // "£"
constexpr std::uint16_t bitEncagee = 0x0100;

// A real calendar date (whatever the working year).
bool dateReelle(PackedDate d)
{
    // The year since 2000 sits in bits 9 and up, the month in bits 5 to 8, the day in bits 0 to 4:
    // 15 June 2024 is 24 * 512 + 6 * 32 + 15 = 12495. An all-ones word has year 127 and is
    // rejected.
    const int y = d >> 9, m = (d >> 5) & 15, j = d & 31;
    return d != 0 && y < 127 && QDate::isValid(2000 + y, m, j);
}

TCycleEncag litCycle(const QString &part, int position)
{
    TCycleEncag c;
    // The raw text and position are filled before any check, so an early return still gives a
    // record that can be shown and deleted.
    c.brut = part;
    c.position = position;
    const qsizetype i2 = part.indexOf(SepRucher);
    const qsizetype i3 = i2 < 0 ? -1 : part.indexOf(SepRuches, i2 + 1);
    if (i2 <= 0 || i3 < 0)
        return c;
    bool ok = false;
    const uint d = part.left(i2).trimmed().toUInt(&ok);
    // The range is checked before the cast, since 78031 would otherwise wrap to 12495 and pass as
    // a real date.
    if (!ok || d > 0xFFFF || !dateReelle(static_cast<PackedDate>(d)))
        return c;
    c.date = static_cast<PackedDate>(d);
    c.rucher = part.mid(i2 + 1, i3 - i2 - 1);
    c.ruches = part.mid(i3 + 1);
    c.valide = true;
    return c;
}

QStringList parts(const QString &reglage) { return reglage.split(SepCycles); }

} // namespace

std::vector<TCycleEncag> LitCycles(const QString &reglage)
{
    std::vector<TCycleEncag> out;
    const QStringList p = parts(reglage);
    for (int i = 0; i < p.size(); ++i)
        if (!p[i].trimmed().isEmpty())
            out.push_back(litCycle(p[i], i));
    // The date number leads the text, and from 2020 on it has five digits (20 * 512 = 10240), so
    // text order is date order. Identical texts keep their order in the setting.
    std::stable_sort(out.begin(), out.end(), [](const TCycleEncag &a, const TCycleEncag &b) { return a.brut < b.brut; });
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i].rang = int(i) + 1;
    return out;
}

std::vector<TEtapeEncag> EtapesEncag(const TCycleEncag &c)
{
    static const struct {
        int jours;
        const char *texte;
    } etapes[] = {
        {0, "Encager reine de "},
        {9, "Détruire toutes CR, traiter varroase"},
        {12, "Si aucun couvain mâle, libérer reine et traiter"},
        {3, "Si couvain mâle trouvé, libérer reine et traiter"},
    };
    std::vector<TEtapeEncag> out;
    PackedDate d = c.date;
    for (const auto &e : etapes) {
        // The days add up from step to step, since d is carried along: a caging on 1 June gives
        // 10, 22 and 25 June.
        AddDaysPacked(d, e.jours);
        TEtapeEncag t{d, QString::fromUtf8(e.texte)};
        if (e.jours == 0)
            t.texte += c.ruches;
        out.push_back(t);
    }
    return out;
}

TCalendrierEncag Construire(const QString &reglage, const QString &rucher, const QString &rucherCourant,
                            const QString &exploitation)
{
    TCalendrierEncag cal;
    QString titre = QStringLiteral(" * Calendrier d'encagement de reines");
    if (!exploitation.trimmed().isEmpty())
        titre += QStringLiteral(" dans \"") + exploitation + u'"';
    cal.lignes << titre + QStringLiteral(" *") << QString();
    for (TCycleEncag c : LitCycles(reglage)) {
        // A cycle without an apiary takes the current one before the filter below, so it is
        // matched and shown under that name. This changes the loop's copy, not the setting.
        if (c.valide && c.rucher.isEmpty())
            c.rucher = rucherCourant;
        // An unreadable cycle has no known apiary, so it appears only when no apiary filter is
        // given.
        if (!rucher.isEmpty() && (!c.valide || c.rucher.trimmed() != rucher.trimmed()))
            continue;
        if (!c.valide) {
            cal.lignes << QStringLiteral(",Cycle ") + QString::number(c.rang) + QStringLiteral(" illisible : ") + c.brut << QString();
            cal.cycles.push_back(c);
            continue;
        }
        // The rank was given over all cycles, so the numbers shown can skip when the calendar is
        // limited to one apiary.
        cal.lignes << QStringLiteral(",Cycle ") + QString::number(c.rang) + QStringLiteral(" (") + c.rucher + u')';
        for (const TEtapeEncag &e : EtapesEncag(c))
            cal.lignes << QStringLiteral("   * ") + WeekdayName(e.date, 4) + u' ' + PackedDateToText(e.date, 5, u'/', true)
                              + QStringLiteral(": ") + e.texte;
        cal.lignes << QString();
        cal.cycles.push_back(c);
    }
    return cal;
}

QStringList RuchesDuCycle(const TCycleEncag &c)
{
    QString r = c.ruches;
    // Commas become blanks and empty pieces are dropped, so "R1, R2,,R3" gives three names.
    r.replace(u',', u' ');
    return r.split(u' ', Qt::SkipEmptyParts);
}

QString AjouteCycle(const QString &reglage, PackedDate d, const QString &rucher, const QString &ruches, QString &erreur)
{
    erreur.clear();
    for (const QString &nom : {rucher, ruches})
        if (nom.contains(SepCycles) || nom.contains(SepRucher) || nom.contains(SepRuches)) {
            erreur = QStringLiteral("Le nom \"") + nom + QStringLiteral("\" contient un des caractères réservés | ² £\r\r")
                     + QStringLiteral("Impossible d'ajouter ce cycle");
            return reglage;
        }
    const QString cycle = QString::number(d) + SepRucher + rucher + SepRuches + ruches;
    // A blank setting is replaced rather than extended, which avoids a leading separator.
    // Otherwise the cycle goes last, so the positions already read stay good.
    return reglage.trimmed().isEmpty() ? cycle : reglage + SepCycles + cycle;
}

QString RenommeRucherDesCycles(const QString &reglage, const QString &ancien, const QString &nouveau)
{
    if (nouveau.contains(SepCycles) || nouveau.contains(SepRucher) || nouveau.contains(SepRuches))
        return reglage;
    QStringList p = parts(reglage);
    for (int i = 0; i < p.size(); ++i) {
        const TCycleEncag c = litCycle(p[i], i);
        if (!c.valide || c.rucher.compare(ancien, Qt::CaseInsensitive) != 0)
            continue;
        const qsizetype i2 = p[i].indexOf(SepRucher);
        // Only the name is cut out, so the date and hives keep their exact text. In
        // "12495²Verger£R1" the mark is at 5: the first 6 characters stay, and the rest resumes at
        // 5 + 1 + 6 = 12, the "£".
        p[i] = p[i].left(i2 + 1) + nouveau + p[i].mid(i2 + 1 + c.rucher.size());
    }
    return p.join(SepCycles);
}

QString SupprimeCycle(const QString &reglage, int position)
{
    QStringList p = parts(reglage);
    if (position < 0 || position >= p.size())
        return reglage;
    p.removeAt(position);
    // Blank parts go as well, so later positions may shift by more than one; read the cycles again
    // before deleting another.
    p.removeIf([](const QString &s) { return s.trimmed().isEmpty(); });
    return p.join(SepCycles);
}

std::vector<TFigure *> ColoreCycle(TOBox &box, const TCycleEncag &c, std::uint8_t id)
{
    std::vector<TFigure *> out;
    // An unreadable cycle has an empty hive list, so it colours nothing. A name entered twice puts
    // the same hive twice in the result.
    for (const QString &nom : RuchesDuCycle(c))
        if (TFigure *f = box.Ruches.GetByName(nom)) {
            f->idRempliss = id;
            out.push_back(f);
        }
    return out;
}

std::vector<TFigure *> IntegreEncagement(TOBox &box, const TCycleEncag &c)
{
    std::vector<TFigure *> out;
    for (const QString &nom : RuchesDuCycle(c)) {
        TFigure *f = box.Ruches.GetByName(nom);
        if (!f)
            continue;
        TVisite v;
        if (f->Visits.vGet(c.date, v) == AucunIndex) {
            v.Clear(true);
            v.VisData.dw[dwDate] = c.date;
        }
        // The bit is added with an OR, so the other queen bits of an existing visit survive.
        v.VisData.dw[dwRnBox] |= bitEncagee;
        // A hive whose visit is refused is left out, so the caller can compare the result with the
        // names to see what was not written.
        if (f->Visits.vSet(c.date, v) != TEcriture::Refusee)
            out.push_back(f);
    }
    return out;
}

int LigneEncagee(const QStringList &legende)
{
    for (int i = 0; i < legende.size(); ++i)
        if (legende[i].contains(QStringLiteral("encagée")))
            return i;
    return -1;
}
