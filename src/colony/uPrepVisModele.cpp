/*
 * Builds the phone application's link, cutting the apiary's name to fit and percent-encoding each
 * value.
 */
#include "uPrepVisModele.h"

#include "uTraceur.h"

#include <QtCore/QUrl>

#include <algorithm>

namespace {

QString encode(const QString &valeur)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(valeur));
}

} // namespace

QString LienMelvafon(const QString &site, const QString &rucher, const QString &mail, const QString &ruches,
                     bool surPlace)
{
    TraceStep("11100");
    const QString debut = site + QStringLiteral("Melvafon.php?o=7&r=");
    // The cut counts characters before encoding, so it cannot split a percent sequence, though the
    // encoded link may exceed the limit. A 30-character site makes a 49-character start and leaves
    // 121 for the name.
    qsizetype place = std::max<qsizetype>(0, LongueurDebutLien - debut.size());
    // Never half a character beyond the basic plane.
    if (place > 0 && place < rucher.size() && rucher[place - 1].isHighSurrogate())
        --place;
    QString lien = debut + encode(rucher.left(place)) + QStringLiteral("&m=") + encode(mail);
    if (!surPlace && !ruches.isEmpty())
        lien += QStringLiteral("&u=") + encode(ruches);
    return lien;
}

QString BlocDeRuches(const QString &choix)
{
    QString bloc = choix;
    bloc.remove(QLatin1Char(','));
    bloc.remove(QLatin1Char(' '));
    return bloc;
}
