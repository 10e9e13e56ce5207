#include "uRucheTextes.h"

#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uDiversOutils.h"
#include "uRacesReine.h"
#include "uRucherOutils.h"

namespace {

bool NumeroPresent(std::uint16_t w) { return w != 0 && w != 0xFFFF; }
QString Numero(std::uint16_t w) { return NumeroPresent(w) ? QString::number(w) : QStringLiteral("?"); }

} // namespace

const QStringList &ListeFiliations()
{
    static const QStringList l = {QStringLiteral("Inconnue"), QStringLiteral("P, F0"), QStringLiteral("F1"),
                                  QStringLiteral("F2"), QStringLiteral("F3"), QStringLiteral("F4"),
                                  QStringLiteral("F5")};
    return l;
}

QString GetSoucheName(const TFigure &F)
{
    const std::uint16_t l = F.Reine[9];
    const std::uint16_t n = F.Reine[10];
    if (l < 'A' || l > 'Z' || n < 1 || n > 999)
        return QString();
    return QChar(l) + QString::number(n);
}

QString buildNumRn(const TFigure &F)
{
    const std::uint16_t num = F.Reine[2];
    if (num < 1 || num > 9999)
        return QString();
    return Numero(F.Reine[8]) + QLatin1Char('-') + Numero(F.Reine[7]) + QLatin1Char('-') + QString::number(num);
}

QString InfoReine(const TFigure &F, const QString &Sep)
{
    const std::uint16_t s = F.Reine[3];
    if (s > 10)
        return QString();
    const bool cr = Sep == QLatin1String("\r");
    const QString i = cr ? QStringLiteral("   ") : QStringLiteral(" ");
    const QString race = RaceDeReine(F.Reine[4]);
    const int codeFil = F.Reine[6] & 7;
    const QString fil = ListeFiliations().value(codeFil);
    switch (s) {
    case 5:
        if (cr)
            return QStringLiteral("Cellule royale de race ") + race + QStringLiteral(", de filiation ") + fil + Sep;
        return QStringLiteral("CR ") + race + QStringLiteral(" ") + QStringLiteral("(") + fil + QStringLiteral(")") + Sep;
    case 6:
        return QStringLiteral("Ruche orpheline");
    case 7:
        return QStringLiteral("Ruche bourdonneuse");
    case 8:
        return QStringLiteral("Elevage royal dans ") + F.NomR;
    case 9:
        return QStringLiteral("Ruche orpheline mais oeufs vus");
    case 10:
        return QStringLiteral("Avec reine. Date de naissance inconnue");
    default:
        break;
    }
    QString r = QStringLiteral("Reine ");
    if (F.Reine[4] != 0 && !race.isEmpty())
        r += cr ? QString(QStringLiteral("de race ") + race) : race.section(QLatin1Char('('), 0, 0).trimmed();
    if (codeFil != 0 && !fil.isEmpty())
        r += cr ? QString(QStringLiteral(", de filiation ") + fil) : QString(QStringLiteral("{") + fil + QStringLiteral("}"));
    const PackedDate ne = F.Reine[0] & 0x7FFF;
    if (ne != 0) {
        if (cr)
            r += Sep;
        r += i;
        if (F.Reine[6] & 8)
            r += QStringLiteral("(vierge) ");
        r += QStringLiteral("née le ") + PackedDateToText(ne, 1);
    }
    const QString souche = GetSoucheName(F);
    if (!souche.isEmpty())
        r += Sep + i + QStringLiteral("issue de ") + souche;
    const QString num = buildNumRn(F);
    if (!num.isEmpty())
        r += Sep + i + QStringLiteral("numéro, hérédité: ") + num;
    if (NumeroPresent(F.Reine[1]))
        r += Sep + i;
    const QString comment = F.attribRn.section(QChar(96), 0, 0);
    if (!comment.isEmpty())
        r += Sep + Sep + comment;
    return r;
}

TDisqueReine DisqueReine(const TFigure &F, std::uint8_t CopyPrint)
{
    TDisqueReine d;
    const std::uint16_t s = F.Reine[3];
    if (s > 10)
        return d;
    d.Montre = true;
    const bool vierge = (F.Reine[6] & 8) != 0;
    const bool blanc = (CopyPrint & 2) != 0;
    switch (s) {
    case 5: d.Lettre = QLatin1Char('C'); break;
    case 6: d.Lettre = QLatin1Char('O'); break;
    case 7: d.Lettre = QLatin1Char('B'); break;
    case 8: d.Lettre = QLatin1Char('E'); break;
    case 9: d.Lettre = QLatin1Char('F'); break;
    default:
        if (blanc && s == 10)
            d.Lettre = QLatin1Char(vierge ? 'V' : 'R');
        else if (!NumeroPresent(F.Reine[1]))
            d.Lettre = QLatin1Char(vierge ? 'V' : 'R');
        else if (!NumeroPresent(F.Reine[2]))
            d.Lettre = QLatin1Char('M');
        else
            d.Lettre = QLatin1Char('N');
        break;
    }
    if (blanc) {
        d.Fond = 0xFFFFFF;
        d.Texte = 0x000000;
        d.Plume = 0x000000;
        return d;
    }
    switch (s) {
    case 5: case 6: case 7: d.Fond = 0x000000; d.Texte = 0xFFFFFF; d.Plume = 0x0000FF; return d;
    case 8: d.Fond = 0x800080; d.Texte = 0xFFFFFF; d.Plume = 0xFF00FF; return d;
    case 9: d.Fond = 0x800000; d.Texte = 0xFFFFFF; d.Plume = 0x0070E0; return d;
    default: break;
    }
    d.Fond = s == 10 ? 0x88C4FF : vierge ? 0x777777 : CouleursReine[s];
    d.Texte = ContrastTextColor(d.Fond);
    d.Plume = 0x000000;
    return d;
}
