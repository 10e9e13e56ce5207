/*
 * Moves a visit between the inspection form's input record and its stored form of bytes, words and
 * text tokens. Encode clears the visit and runs one encode function per subject, while
 * FillControls runs the matching remplit functions the other way and replaces the input record at
 * the end. The encoders mostly write only what was entered, so the rest keeps what Clear left, and
 * the readers turn unset bytes into -1 or an empty field. The two directions share bit layouts,
 * the field order of the rearing token and the wording of the swarm sentence, so a change on one
 * side needs the same change on the other. FillControls may also bring old forms in the visit up
 * to date.
 */
#include "uVisitSaisie.h"

#include "uDicoVisite.h"
#include "uNombresOutils.h"
#include "uPlans.h"
#include "uRucherOutils.h"
#include "uTraceur.h"
#include "uVisiStack.h"

namespace {
constexpr QChar kTilde = u'~';

// The tolerant number of a typed text; -1 when the text is empty or no number in lo..hi.
int nombre(const QString &s, int lo, int hi)
{
    const QString t = s.trimmed();
    if (t.isEmpty())
        return -1;
    // A text without any digit is refused before the tolerant conversion is asked, so a stray word
    // counts as no entry and not as a number.
    bool chiffre = false;
    for (QChar c : t)
        chiffre = chiffre || c.isDigit();
    if (!chiffre)
        return -1;
    const int n = StrToIntSouple(t);
    return (n >= lo && n <= hi) ? n : -1;
}

// Stores a list choice. An index of -1 (nothing chosen) leaves the byte alone, and 255 is refused
// because it is the mark of an unset byte.
void octet(std::uint8_t &b, int index)
{
    if (index >= 0 && index < 255)
        b = static_cast<std::uint8_t>(index);
}

// Line breaks become "£" inside a token value.
QString enJeton(const QString &s)
{
    // Separators are removed first: done after the replacements, this would also take out the
    // SautJeton characters just put in.
    QString t = SansSeparateurs(s);
    // The pair is replaced before its single characters, otherwise one line break would become two
    // separators.
    t.replace(QStringLiteral("\r\n"), QString(SautJeton));
    t.replace(u'\r', SautJeton);
    t.replace(u'\n', SautJeton);
    return t;
}

// Reverse of enJeton, except that any kind of line break comes back as CR LF.
QString deJeton(QString s)
{
    return s.replace(SautJeton, QStringLiteral("\r\n"));
}

// The fields of the rearing token are parted by blanks, so a value may hold none and may not be
// empty. "Ruche 12" becomes "Ruche_12" and an empty text "_", which keeps the later fields in
// place.
QString ouSouligne(const QString &s)
{
    const QString t = SansSeparateurs(s).trimmed();
    return t.isEmpty() ? QStringLiteral("_") : QString(t).replace(u' ', u'_');
}

// Only a lone "_" means empty. Underscores that replaced blanks stay, so "Ruche_12" comes back in
// that form.
QString deSouligne(const QString &s)
{
    return s == QLatin1String("_") ? QString() : s;
}

// Index of a stored byte in a list, -1 when the byte is no item of it.
int item(std::uint8_t b, int count)
{
    // The unset value 255 lies beyond these short lists and so becomes -1, no choice.
    return b < count ? int(b) : -1;
}

// Composes the sentence that the summary shows unchanged and that litEssaim takes apart again. Its
// fixed words, " essaim ", " enruché", ", en provenance" and " de ", must stay the same in both
// functions.
QString essaim(const TVisitInput &in)
{
    QString n = ItemsTailleEN.Item(in.TailleEN) + QStringLiteral(" essaim ") + ItemsPrimSec.Item(in.PrimSec)
                + QStringLiteral(" enruché");
    const QString source = SansSeparateurs(in.RucheEN).trimmed();
    if (!source.isEmpty()) {
        n += QStringLiteral(", en provenance");
        if (ItemsProvEN.Contient(in.ProvEN))
            n += u' ' + ItemsProvEN.Item(in.ProvEN);
        n += QStringLiteral(" de ") + source;
    }
    return n;
}

// Recovers the choices by matching list items inside the sentence. A part that matches nothing
// leaves its field in the record as it was.
void litEssaim(const QString &n, TVisitInput &in)
{
    for (int i = ItemsTailleEN.Count() - 1; i >= 0; --i) {
        if (n.startsWith(ItemsTailleEN.Item(i) + QStringLiteral(" essaim "))) {
            in.TailleEN = i;
            break;
        }
    }
    for (int i = 0; i < ItemsPrimSec.Count(); ++i)
        if (n.contains(QStringLiteral(" essaim ") + ItemsPrimSec.Item(i) + QStringLiteral(" enruché")))
            in.PrimSec = i;
    // The source hive is what follows " de " after the provenance, whatever its last character.
    const qsizetype prov = n.indexOf(QStringLiteral(", en provenance"));
    if (prov < 0)
        return;
    // 15 is the length of ", en provenance". What remains is an optional provenance item followed
    // by " de " and the hive, so " de Ruche 3" gives "Ruche 3".
    QString reste = n.mid(prov + 15);
    for (int i = 0; i < ItemsProvEN.Count(); ++i) {
        const QString p = u' ' + ItemsProvEN.Item(i);
        if (reste.startsWith(p)) {
            in.ProvEN = i;
            reste = reste.mid(p.size());
            break;
        }
    }
    if (reste.startsWith(QStringLiteral(" de ")))
        in.RucheEN = reste.mid(4);
}
// The fields of the page "Abeilles".
void encodeAbeilles(const TVisitInput &in, TVisite &v)
{
    auto &db = v.VisData.db;
    auto &dw = v.VisData.dw;
    // Choice 1 of the queen treatment also sets the caged bit among the queen's ticks, even when
    // no other tick was made.
    if (in.RnBox != 0 || in.RnTrait == 1)
        dw[dwRnBox] = static_cast<std::uint16_t>(in.RnBox | (in.RnTrait == 1 ? bitRnEncagee : 0));
    // 0 and 65535 are left out of the range because both are read back as no number.
    if (const int num = nombre(in.Num, 1, 65534); num > 0)
        dw[dwNum] = static_cast<std::uint16_t>(num);
    db[dbCouvBox] = in.CouvBox;
    octet(db[dbPopu], in.Popu);
    octet(db[dbComport], in.Comport);
    if (in.Mortes != 0)
        db[dbMortes] = in.Mortes;
    // The swarm's size decides for the whole sentence: without it the token is removed, even if a
    // source hive was typed.
    if (ItemsTailleEN.Contient(in.TailleEN))
        v.SetToken(tkEssaim, essaim(in));
    else
        v.ClearToken(tkEssaim);
}

// The fields of the page "Ruche".
void encodeRuche(const TVisitInput &in, TVisite &v)
{
    auto &db = v.VisData.db;
    auto &dw = v.VisData.dw;
    if (!in.Poids.trimmed().isEmpty())
        dw[dwPoids] = StrToDecim(in.Poids.trimmed());
    octet(db[dbMouv], in.Mouv);
    // The body index, 0 to 7, is stored together with a code bit; remplitRuche gives the byte the
    // same form when it reads a visit.
    if (in.Corps >= 0 && in.Corps < 8)
        db[dbCorps] = static_cast<std::uint8_t>(bitCorpsCode | in.Corps);
    // The kind of box is kept only along with a supers item; the index fills the low bits and the
    // haussette flag the top one.
    if (ItemsHausse.Contient(in.Hausse))
        db[dbHausse] = static_cast<std::uint8_t>(in.Hausse + (in.Haus == 1 ? bitHaussette : 0));
    octet(db[dbGAR], in.GAR);
    // The kind of honey is stored only with a harvested weight, and kind 0 is not stored.
    if (!in.RecMiel.trimmed().isEmpty()) {
        dw[dwRecMiel] = StrToDecim(in.RecMiel.trimmed());
        if (in.Miels > 0)
            octet(db[dbMiels], in.Miels);
    }
    if (const int n = nombre(in.RecPollen, 0, 65535); n >= 0)
        dw[dwRecPollen] = static_cast<std::uint16_t>(n);
    if (const int n = nombre(in.RecPropo, 0, 65535); n >= 0)
        dw[dwRecPropo] = static_cast<std::uint16_t>(n);
    // The limit is 254 because 255 in this byte means that nothing was harvested.
    if (const int n = nombre(in.RecGR, 0, 254); n >= 0)
        db[dbRecGR] = static_cast<std::uint8_t>(n);
    // Packs three lists into one byte, with two bits for the grid, two for the insulation and four
    // for the death; an unchosen -1 counts as 0. Grid 1, insulation 3 and death 1 give 1 + 12 + 16
    // = 29. The results 0 and 255 are not stored, as both read as no entry.
    const int hiver = std::max(in.GrilleEntree, 0) + 4 * std::max(in.Isolation, 0) + 16 * std::max(in.Mort, 0);
    if (hiver != 0 && hiver < 255)
        db[dbHivernage] = static_cast<std::uint8_t>(hiver);
}

// The frames and the hive plans.
void encodeCadres(const TVisitInput &in, TVisite &v)
{
    auto &db = v.VisData.db;
    octet(db[dbCadresOccupes], in.CadresOccupes);
    octet(db[dbGauche], in.Gauche);
    octet(db[dbDroit], in.Droit);
    // Count and flags share the byte, so the two ticks are stored only when a count, possibly 0,
    // was chosen.
    if (in.CCgauf >= 0 && in.CCgauf <= 12)
        db[dbCCgauf] = static_cast<std::uint8_t>(in.CCgauf | (in.Amorce ? bitAmorce : 0) | (in.Jambage ? bitJambage : 0));
    octet(db[dbConstruits], in.Construits);
    octet(db[dbCCajout], in.CCajout);
    octet(db[dbCPvus], in.CPvus);
    octet(db[dbCPajout], in.CPajout);
    octet(db[dbCPenlev], in.CPenlev);
    if (ItemsCCvus.Contient(in.CCvus))
        db[dbCCvus] = static_cast<std::uint8_t>(in.CCvus);
    // The flag for the removed bees travels with the count; without a chosen count it is not
    // stored.
    if (in.CCenlev >= 0 && in.CCenlev <= 12)
        db[dbCCenlev] = static_cast<std::uint8_t>(in.CCenlev | (in.RetBees ? bitToutesAbeilles : 0));
    if (const QString g = SansSeparateurs(in.PosCire).trimmed(); !g.isEmpty())
        v.SetToken(tkGaufres, g);
    // The plans are read only while their controls are visible; otherwise the token is left alone.
    // Visible but invalid plans remove it.
    if (in.Visible) {
        const QString p = SansSeparateurs(PlansToStr(in.Plans));
        if (PlanValide(p))
            v.SetToken(tkPlans, p);
        else
            v.ClearToken(tkPlans);
    }
}

// Feeding, treatment and varroa fall.
void encodeApport(const TVisitInput &in, TVisite &v)
{
    auto &db = v.VisData.db;
    auto &dw = v.VisData.dw;
    if (!in.NourQuant.trimmed().isEmpty())
        dw[dwNourQuant] = StrToDecim(in.NourQuant.trimmed());
    octet(db[dbNourSuc], in.NourSuc);
    // The end-of-treatment flag sits on the disease byte, so it is stored only when a disease is
    // chosen.
    if (ItemsMaladie.Contient(in.Maladie))
        db[dbMaladie] = static_cast<std::uint8_t>(in.Maladie | (in.TraitAction == 1 ? bitArretTraitement : 0));
    if (!in.DoseTrait.trimmed().isEmpty())
        dw[dwDoseTrait] = StrToDecim(in.DoseTrait.trimmed());
    octet(db[dbMedic], in.Medic);
    octet(db[dbRnTrait], in.RnTrait);
    // The days are looked at only when the count is valid. A count of 0 is a real result and is
    // stored; the added bit marks the days as entered in this form.
    if (const int n = nombre(in.Varroas, 0, 5000); n >= 0) {
        dw[dwVarroas] = static_cast<std::uint16_t>(n | (in.SuiteTraitVar ? bitSuiteTraitVar : 0));
        if (const int d = nombre(in.JourVar, 0, 99); d >= 0)
            db[dbJourVar] = static_cast<std::uint8_t>(d | bitJoursVar);
    }
}

// The rearing: set only when something of it was entered.
void encodeElevage(const TVisitInput &in, TVisite &v)
{
    auto &dw = v.VisData.dw;
    // While the box still shows its examples, its text counts as nothing entered.
    const QString dest = in.DestCRExemples ? QString() : enJeton(in.DestCR).trimmed();
    // An origin, a number of cells or a destination is needed to create the token; a rearing
    // number, a date or the incubator tick alone does not.
    if (!SansSeparateurs(in.Orig).trimmed().isEmpty() || !in.NGreff.trimmed().isEmpty()
        || !in.NAccept.trimmed().isEmpty() || !dest.isEmpty()) {
        // Without a transfer date the visit's own date is taken, which is why Encode stores that
        // date before this function runs.
        const PackedDate greffe = in.GreffeDate != 0 ? in.GreffeDate : dw[dwDate];
        // The order is fixed, since ChampElevage finds fields by position, counted from 1. The
        // destination may contain blanks and therefore stands last, where they cannot shift
        // another field.
        const QStringList champs = {QStringLiteral("0"), ouSouligne(in.ElevNum.left(3)), QString::number(greffe),
                                    ouSouligne(in.Orig), ouSouligne(in.NGreff), ouSouligne(in.NAccept),
                                    in.Couveuse ? QStringLiteral("X") : QStringLiteral("_"),
                                    dest.isEmpty() ? QStringLiteral("_") : dest};
        v.SetToken(tkElevage, champs.join(u' '));
    }
}

// The weather.
void encodeMeteo(const TVisitInput &in, TVisite &v)
{
    auto &db = v.VisData.db;
    if (const QString t = in.Temp.trimmed(); !t.isEmpty()) {
        const bool moins = t.startsWith(u'-');
        // After a minus sign only two characters are read. This keeps the value at 99 or less, so
        // value and sign bit together cannot reach 255, the mark of no temperature. "-5" is stored
        // as 5 with the sign bit set.
        if (const int n = nombre(moins ? t.mid(1, 2) : t, 0, 127); n >= 0)
            db[dbTemp] = static_cast<std::uint8_t>(n | (moins ? bitSousZero : 0));
    }
    octet(db[dbCiel], in.Ciel);
    octet(db[dbVent], in.Vent);
    octet(db[dbDirVent], in.DirVent);
    octet(db[dbSol], in.Sol);
}

// The fields of the page "Abeilles".
void remplitAbeilles(TVisite &v, TVisitInput &f)
{
    auto &db = v.VisData.db;
    const auto &dw = v.VisData.dw;
    // The caged bit comes back as part of these ticks; the treatment choice itself is read from
    // its own byte in remplitApport.
    f.RnBox = dw[dwRnBox];
    if (dw[dwNum] != 0 && dw[dwNum] != 0xFFFF)
        f.Num = QString::number(dw[dwNum]);
    // Every tick of the brood list comes back, "CR grignotée(s)" included.
    f.CouvBox = db[dbCouvBox] == 255 ? 0 : db[dbCouvBox];
    f.Popu = item(db[dbPopu], ItemsPopu.Count());
    f.Comport = item(db[dbComport], ItemsComport.Count());
    f.Mortes = db[dbMortes] == 255 ? 0 : db[dbMortes];
    if (const QString n = v.GetToken(tkEssaim); !n.isEmpty())
        litEssaim(n, f);
}

// The fields of the page "Ruche"; haus, the kind of box shown when the visit has no supers.
void remplitRuche(TVisite &v, TVisitInput &f, int haus)
{
    auto &db = v.VisData.db;
    const auto &dw = v.VisData.dw;
    if (dw[dwPoids] != 0)
        f.Poids = DecimToStr(dw[dwPoids]);
    f.Mouv = item(db[dbMouv], ItemsMouv.Count());
    f.Corps = CorpsItem(db[dbCorps]);
    // Reading also rewrites v: a body byte that CorpsItem understood is put into the coded form
    // that encodeRuche writes.
    if (f.Corps >= 0)
        db[dbCorps] = static_cast<std::uint8_t>(bitCorpsCode | f.Corps);
    // The mask takes off the box flag before the list is asked, and the shift by seven brings that
    // flag back as 0 or 1.
    if (ItemsHausse.Contient(db[dbHausse] & 0x7F)) {
        f.Hausse = db[dbHausse] & 0x7F;
        f.Haus = db[dbHausse] >> 7;
    } else {
        f.Haus = haus; // a visit without supers leaves the kind of box as it was
    }
    f.RecMiel = DecimToStr(dw[dwRecMiel]);
    f.Miels = db[dbMiels] == 255 ? -1 : db[dbMiels];
    if (dw[dwRecPollen] != 0)
        f.RecPollen = QString::number(dw[dwRecPollen]);
    if (dw[dwRecPropo] != 0)
        f.RecPropo = QString::number(dw[dwRecPropo]);
    if (db[dbRecGR] != 255)
        f.RecGR = QString::number(db[dbRecGR]);
    f.GAR = item(db[dbGAR], ItemsGAR.Count());
    if (db[dbHivernage] >= 1 && db[dbHivernage] <= 254) {
        // Undoes the packing of encodeRuche: two bits, two bits, then four. A part that was not
        // chosen comes back as item 0, not as -1, because both were packed as 0.
        f.GrilleEntree = item(db[dbHivernage] & 0x03, ItemsGrilleEntree.Count());
        f.Isolation = item((db[dbHivernage] >> 2) & 0x03, ItemsIsolation.Count());
        f.Mort = item(db[dbHivernage] >> 4, ItemsMort.Count());
    }
}

// The frames.
void remplitCadres(TVisite &v, TVisitInput &f)
{
    const auto &db = v.VisData.db;
    // A limit of 13 accepts counts from 0 to 12.
    f.CadresOccupes = item(db[dbCadresOccupes], 13);
    f.Gauche = item(db[dbGauche], 12);
    f.Droit = item(db[dbDroit], 13);
    // The unset byte is tested first, since its bits would otherwise tick both flags.
    if (db[dbCCgauf] != 255) {
        f.Amorce = db[dbCCgauf] & bitAmorce;
        f.Jambage = db[dbCCgauf] & bitJambage;
        f.CCgauf = item(db[dbCCgauf] & masqueGaufres, 13);
    }
    f.Construits = item(db[dbConstruits], 13);
    f.PosCire = v.GetToken(tkGaufres);
    // "Aucun" (0) comes back too: it says that no brood was seen.
    f.CCvus = item(db[dbCCvus], ItemsCCvus.Count());
    f.CCajout = item(db[dbCCajout], 13);
    if (db[dbCCenlev] != 255) {
        f.CCenlev = item(db[dbCCenlev] & 0x7F, 13);
        // An unset count has all four low bits set, which is 15, and the flag is then not
        // believed.
        f.RetBees = (db[dbCCenlev] & 0x0F) < 15 && (db[dbCCenlev] & bitToutesAbeilles);
    }
    f.CPvus = item(db[dbCPvus], 13);
    f.CPajout = item(db[dbCPajout], 13);
    f.CPenlev = item(db[dbCPenlev], 13);
}

// Feeding, treatment and varroa fall.
void remplitApport(TVisite &v, TVisitInput &f)
{
    const auto &db = v.VisData.db;
    const auto &dw = v.VisData.dw;
    if (dw[dwNourQuant] != 0)
        f.NourQuant = DecimToStr(dw[dwNourQuant]);
    f.NourSuc = item(db[dbNourSuc], ItemsNourSuc.Count());
    // When no disease is stored, both fields keep the defaults of the new record.
    if (db[dbMaladie] != 255) {
        f.Maladie = item(db[dbMaladie] & 0x7F, ItemsMaladie.Count());
        f.TraitAction = db[dbMaladie] >> 7; // the end of a treatment stays stored
    }
    if (dw[dwDoseTrait] != 0)
        f.DoseTrait = DecimToStr(dw[dwDoseTrait]);
    f.Medic = item(db[dbMedic] & 0x7F, ItemsMedic.Count());
    f.RnTrait = item(db[dbRnTrait], ItemsRnTrait.Count());
    const int jours = JoursVarroa(db[dbJourVar]);
    f.SuiteTraitVar = dw[dwVarroas] & bitSuiteTraitVar;
    const int compte = dw[dwVarroas] & masqueVarroas;
    // Days are stored only with a count, so stored days bring back a count of 0 too.
    if (compte <= 5000 && (dw[dwVarroas] != 0 || db[dbJourVar] != 255))
        f.Varroas = QString::number(compte);
    // Days are given back only along with a plausible count, as the form stores them.
    if (jours < 127 && compte <= 5000 && db[dbJourVar] != 255)
        f.JourVar = QString::number(jours);
}

// The rearing.
void remplitElevage(TVisite &v, TVisitInput &f)
{
    if (const QString e = v.GetToken(tkElevage); !e.isEmpty()) {
        f.ElevNum = deSouligne(ChampElevage(e, 2));
        // The date returns as a number, so a later Encode stores the same transfer day instead of
        // falling back on the visit's date.
        f.GreffeDate = static_cast<PackedDate>(StrToIntSouple(ChampElevage(e, 3)));
        f.Orig = deSouligne(ChampElevage(e, 4));
        f.NGreff = deSouligne(ChampElevage(e, 5));
        f.NAccept = deSouligne(ChampElevage(e, 6));
        f.Couveuse = ChampElevage(e, 7) == QLatin1String("X");
        const QString dest = ChampElevage(e, 8);
        // Turned off even when the destination is empty: if it stayed on, the next Encode would
        // take a stored destination for example text and drop it.
        f.DestCRExemples = false;
        if (!dest.startsWith(u'_'))
            f.DestCR = deJeton(dest);
    }
}

// The weather.
void remplitMeteo(TVisite &v, TVisitInput &f)
{
    const auto &db = v.VisData.db;
    // A stored minus zero shows as "-0", which Encode turns into the same byte again; the summary
    // shows it without the sign.
    if (db[dbTemp] != 255)
        f.Temp = ((db[dbTemp] & bitSousZero) ? QStringLiteral("-") : QString()) + QString::number(db[dbTemp] & 0x7F);
    f.Ciel = item(db[dbCiel], ItemsCiel.Count());
    f.Vent = item(db[dbVent], ItemsVent.Count());
    f.DirVent = item(db[dbDirVent], ItemsDirVent.Count());
    f.Sol = item(db[dbSol], ItemsSol.Count());
}

} // namespace

// Takes out the characters that have a meaning inside the stored text. Left in a typed value,
// FinJeton or SautJeton would cut it in two when it is read back.
QString SansSeparateurs(const QString &s)
{
    QString t = s;
    t.remove(FinJeton);
    t.remove(SautJeton);
    t.remove(kTilde);
    return t;
}

// Measures the visit and not the input, so it tells about the typed text only after Encode. One
// character is counted between the tokens and the remarks, and a total exactly at the limit still
// fits.
bool TexteTropLong(const TVisite &v)
{
    return v.Pool.size() + 1 + v.Rem.size() > LongueurTexteVisite;
}

// Starts from a default record and carries over only the fields named here, so a field added to
// TVisitInput is emptied unless it is listed too.
void Vider(TVisitInput &in, int cadresCorps, int cadresHausse)
{
    TVisitInput vide;
    vide.Temp = in.Temp;
    vide.Haus = in.Haus;
    vide.Visible = in.Visible;
    vide.DivisionVisible = in.DivisionVisible;
    vide.Date = in.Date;
    // Rows 0 to 7 are bodies and 8 to 15 supers; each is filled with as many blanks as the box has
    // frames.
    for (int i = 0; i < 16; ++i)
        vide.Plans[i] = QString(i < 8 ? cadresCorps : cadresHausse, u' ');
    in = vide;
}

void Encode(const TVisitInput &in, TVisite &v)
{
    TraceStep("2D100");
    // The clearing has to come first: the encoders skip empty entries, so old values would
    // otherwise stay in the visit.
    v.Clear(false);
    // Set before the encoders run, because encodeElevage may need it as the transfer date.
    if (in.Date != 0)
        v.VisData.dw[dwDate] = in.Date;
    encodeAbeilles(in, v);
    encodeRuche(in, v);
    encodeCadres(in, v);
    encodeApport(in, v);
    encodeElevage(in, v);
    // Remarks are taken only from a visible box whose text is not the example.
    if (in.Visible && !in.RemarqueExemple)
        v.SetRem(SansSeparateurs(in.Remarque));
    encodeMeteo(in, v);

    // Division: the pane is read only while its page is shown, so a stored division survives
    // the modification of its visit.
    if (in.DivisionVisible) {
        // The prompt text of an untouched pane counts as empty, so the token is removed instead of
        // storing the prompt.
        if (in.DivText != TexteDivisionVide && !SansSeparateurs(in.DivText).trimmed().isEmpty())
            v.SetToken(tkDivision, enJeton(in.DivText));
        else
            v.ClearToken(tkDivision);
    }
}

bool FillControls(TVisite &v, TVisitInput &in, const TFormePlan &forme)
{
    TraceStep("2D101");
    // Everything is gathered in a new record and assigned to in at the end. Until then in still
    // holds the previous values, which the calls below use for the kind of box and the plan rows.
    TVisitInput f; // a visit without temperature shows none, whatever the last hive had
    f.Visible = in.Visible;
    f.Date = v.VisData.dw[dwDate];
    f.DivisionVisible = false; // never filled from token D
    remplitAbeilles(v, f);
    remplitRuche(v, f, in.Haus);
    remplitCadres(v, f);

    bool converti = false;
    QString p = v.GetToken(tkPlans);
    // The converted plan is written back to v, and the result of the function tells the caller
    // that the visit was changed.
    if (actOldFormat(p, forme)) {
        v.SetToken(tkPlans, p);
        converti = true;
    }
    // The present rows are copied before strToPlan runs, so that it works on them and not on the
    // empty rows of a new record.
    for (int i = 0; i < 16; ++i)
        f.Plans[i] = in.Plans[i];
    strToPlan(p, f.Plans);
    remplitApport(v, f);
    remplitElevage(v, f);
    // Clearing the example flag lets a later Encode keep the remark; without a stored remark the
    // field and the flag keep their defaults.
    if (!v.Rem.isEmpty()) {
        f.Remarque = v.GetRem();
        f.RemarqueExemple = false;
    }
    remplitMeteo(v, f);
    in = f;
    return converti;
}
