#pragma once
// The phone application's link without its window: the address its QR code holds, with the
// apiary, the beekeeper's address and the hives to visit, each value percent-encoded.
#include <QtCore/QString>

// The longest the link may be up to the end of the apiary's name (before encoding).
inline constexpr int LongueurDebutLien = 170;

// site (the publisher's address, ending with "/") + "Melvafon.php?o=7&r=" + rucher, the name cut
// so that this start is at most LongueurDebutLien characters; then "&m=" + mail, and "&u=" +
// ruches unless surPlace or ruches is empty. Each value is percent-encoded as UTF-8 (letters,
// digits and "-._~" kept), so "&", "#", "=" or a blank in a name never rewrite the query.
QString LienMelvafon(const QString &site, const QString &rucher, const QString &mail, const QString &ruches,
                     bool surPlace);

// The hive chooser's answer as the link's hive block: names joined with neither "," nor blank.
QString BlocDeRuches(const QString &choix);
