/*
 * Puts questions and notes to the user through replaceable handlers and checks what comes back.
 * Each request calls its handler if one is installed; without one, a question ends as if it had
 * been cancelled and a note goes to the log. The setters share swapHandler and return the handler
 * they displace, so a caller can put it back later. Choisir keeps its answer in g_choix, which
 * Choix reads again, whereas GetStr and GetDate hand theirs straight to the caller.
 */
#include "uDialogues.h"

#include "uDiversOutils.h"
#include "uNombresOutils.h"
#include "uProcessState.h"
#include "uRichInfo.h"
#include "uTraceur.h"

#include <QtCore/QtGlobal>

namespace {
TChoix g_choix;
ChoixHandler g_choixHandler;
GetStrHandler g_getStrHandler;
GetDateHandler g_getDateHandler;
DelayMsgHandler g_delayMsgHandler;

void reset()
{
    g_choix = TChoix();
    g_choixHandler = nullptr;
    g_getStrHandler = nullptr;
    g_getDateHandler = nullptr;
    g_delayMsgHandler = DelayMsgHandler();
}
const ProcessState::Registration registration(reset);

template <typename H>
H swapHandler(H &slot, H handler)
{
    H previous = std::move(slot);
    slot = std::move(handler);
    return previous;
}
} // namespace

// ---- Choice -----------------------------------------------------------------------------

std::uint16_t TChoix::ValChoix() const
{
    const QString word = ExtractField(1, Item);
    // 0xFFFF stands for an absent number; a number that is read gets cut to 16 bits.
    return word.isEmpty() ? 0xFFFF : static_cast<std::uint16_t>(StrToIntSouple(word));
}

QStringList ChoixItems(const QString &chx)
{
    // "OUI|NON|" splits into "OUI", "NON" and an empty item. An empty chx still gives one empty
    // item, so there is something to remove and the list ends up empty.
    QStringList items = chx.split(QLatin1Char('|'));
    items.removeLast(); // what follows the last "|": empty, or an item without its "|"
    return items;
}

const TChoix &Choisir(const QString &Desc, const QString &chx, bool Err, const QString &Titre)
{
    const QStringList items = ChoixItems(chx);
    const int index = g_choixHandler ? g_choixHandler(Desc, items, Err, Titre) : -1;
    // Cleared before the index is judged, so a refused index leaves the closed answer and not the
    // previous one.
    g_choix = TChoix();
    // Quoi is one byte and 255 means closed, so 254 is the highest index that can be answered.
    if (index >= 0 && index < items.size() && index < ChoixFerme) {
        g_choix.Clic = true;
        g_choix.Quoi = static_cast<std::uint8_t>(index);
        g_choix.Item = items.at(index);
    }
    // Refers to the shared answer, which the next Choisir overwrites; copy it to keep it.
    return g_choix;
}

const TChoix &Choix()
{
    return g_choix;
}

ChoixHandler SetChoixHandler(ChoixHandler handler)
{
    return swapHandler(g_choixHandler, std::move(handler));
}

// ---- Text input -------------------------------------------------------------------------

QString CarsRefusesNoms()
{
    return QStringLiteral("²&~\"#'{[-|è`_\\ç^à@)]=}¨?,.;/:§!%ùµ*£$¤");
}

QString GetStrRefus(std::uint8_t Modes, const QString &Refus)
{
    // The name set replaces Refus; the two are not joined.
    return (Modes & gsRefusNoms) ? CarsRefusesNoms() : Refus;
}

int GetStrPremierRefuse(const QString &texte, const QString &refus, std::uint8_t Modes)
{
    for (int i = 0; i < texte.size(); ++i) {
        const QChar c = texte.at(i);
        // gsChiffres adds to refus and accepts 0 to 9 alone, so a sign or a blank is refused too.
        // "12a" gives 2.
        if (refus.contains(c) || ((Modes & gsChiffres) && !(c >= QLatin1Char('0') && c <= QLatin1Char('9'))))
            return i;
    }
    return -1;
}

QString GetStrResultat(const QString &texte)
{
    return texte.endsWith(QLatin1Char(',')) ? texte.left(texte.size() - 1) : texte;
}

bool GetStr(const QString &Capt, QString &Chaine, const QString &Explic, const QString &Refus, int Largeur,
            std::uint8_t Modes, bool Posit, const std::function<QString(const QString &)> &controle)
{
    TraceStep("35100");
    if (!g_getStrHandler)
        return false; // no window to ask in: nothing typed
    // The values are matched by position and must follow the field order of TGetStrDemande.
    const TGetStrReponse r = g_getStrHandler({Capt, Chaine, Explic, Refus, Largeur, Modes, Posit, controle});
    // Done before r.ok is looked at, so a cancelled input changes Chaine as well, and controle
    // sees the text without its trailing comma.
    Chaine = GetStrResultat(r.texte);
    // The form holds the text until it passes; an answer that did not is refused here too.
    if (r.ok && controle) {
        if (const QString refus = controle(Chaine); !refus.isEmpty()) {
            InfoBox(refus, ibAvertissement);
            return false;
        }
    }
    return r.ok;
}

GetStrHandler SetGetStrHandler(GetStrHandler handler)
{
    return swapHandler(g_getStrHandler, std::move(handler));
}

// ---- Date input -------------------------------------------------------------------------

QString GetDateCaption(std::uint8_t md)
{
    switch (md) {
    case gdIntervention:
        return QStringLiteral("Date d'intervention");
    case gdEclosion:
        return QStringLiteral("Date d'éclosion prévue");
    case gdCreationRucher:
        return QStringLiteral("Date de création de ce nouveau rucher");
    case gdEncagement:
        return QStringLiteral("Date d'encagement de la reine");
    default:
        return QString();
    }
}

TGetDateReponse GetDate(std::uint8_t md)
{
    TraceStep("08000");
    TGetDateReponse r;
    if (g_getDateHandler)
        r = g_getDateHandler(md);
    // Returns a fresh answer instead of r, so that date is 0 whatever the handler left in it.
    if (!r.ok)
        return TGetDateReponse();
    if (md != gdIntervention)
        r.remplaceSysteme = false; // only the working date can stand in for the system date
    return r;
}

GetDateHandler SetGetDateHandler(GetDateHandler handler)
{
    return swapHandler(g_getDateHandler, std::move(handler));
}

// ---- Self-closing note ------------------------------------------------------------------

void DelayMsg(int ms, const QString &a, const QString &b)
{
    // Without a handler only a is logged, and ms and b are dropped. The fixed "%s" keeps a percent
    // sign in the note from being read as a format.
    if (g_delayMsgHandler.go)
        g_delayMsgHandler.go(ms, a, b);
    else
        qInfo("%s", qPrintable(a));
}

void HideDelayMsg()
{
    if (g_delayMsgHandler.hide)
        g_delayMsgHandler.hide();
}

DelayMsgHandler SetDelayMsgHandler(DelayMsgHandler handler)
{
    return swapHandler(g_delayMsgHandler, std::move(handler));
}
