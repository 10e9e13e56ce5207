/*
 * Carries one opening of a hive's visit from form to hive. Go loads or starts the visit and
 * snapshots the inputs in m_base and the count bytes in m_comptesBase; edits then gather in
 * Saisie, and store writes the visit, the partner hives' entries and the hive's own state. Encode
 * copies Saisie into m_visite, and Decode runs it before building the summary, which is why store
 * begins with Decode. Count bytes hold the current count in the low half and the count before the
 * visit in the high half: ActProps computes forward from the high half, DefOldProps works backward
 * to it. A repeated store compares Saisie with m_base so that effects already applied do not act
 * twice, then refreshes the snapshots.
 */
#include "uVisitModele.h"

#include "uApiBox.h"
#include "uAutreCote.h"
#include "uDatesOutils.h"
#include "uDialogues.h"
#include "uDicoVisite.h"
#include "uFichiersOutils.h"
#include "uNombresOutils.h"
#include "uPlans.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uTextesOutils.h"
#include "uTraceur.h"
#include "uVisitControles.h"
#include "uVisitHotes.h"
#include "uVisitOuverture.h"
#include "uVisitResume.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

#include <algorithm>

namespace {
// The new count of a nibble pair: the previous half keeps the count before the visit (for a
// modified visit too, so that saving it unchanged changes nothing). False when refused.
bool ecritCompte(TFigure &f, std::uint8_t id, int avant, int apres)
{
    if (!f.setP4(id, apres))
        return false;
    // setP4 has just placed the new count in the low half. The high half is then rewritten from
    // avant, so whatever setP4 left there does not matter and ActProps can start from the same
    // count next time.
    const int courant = f.PropRuche[id] & 0x0F;
    f.PropRuche[id] = static_cast<std::uint8_t>((std::clamp(avant, 0, 14) << 4) | courant);
    return true;
}

// Packs both halves of a count byte: 3 now and 2 before give 3 + 32 = 35, or 0x23. The clamp
// matters because DefOldProps may pass a negative earlier count, which would otherwise corrupt the
// current half.
std::uint8_t paire(int courant, int avant)
{
    return static_cast<std::uint8_t>(std::clamp(courant, 0, 14) + 16 * std::clamp(avant, 0, 14));
}

} // namespace

TVisitModel::TVisitModel(TEspaceVisite &espace, TFormesVisite &formes)
    : m_espace(espace)
    , m_formes(formes)
{
    m_visite.Clear(true);
}

QString TexteVisiteExistante(const QString &ruche, PackedDate Dat)
{
    return u'\r' + QStringLiteral("Une visite de ") + ruche + QStringLiteral(" le ") + PackedDateToText(Dat, 0)
           + QStringLiteral(" existe déjà.\r\r") + QStringLiteral("Que faire ?");
}

bool EcraseVisiteExistante(const QString &ruche, PackedDate Dat)
{
    const TChoix &c = Choisir(TexteVisiteExistante(ruche, Dat), QStringLiteral("Ecraser la visite existante|Abandonner|"), false,
                              QStringLiteral("Choisir la rubrique désirée"));
    // Quoi is the position in the list of choices, 0 being the overwrite. Closing the box without
    // a click counts as giving up, whatever Quoi holds.
    return c.Clic && c.Quoi == 0;
}

QString LigneVisiteGardee(const QString &ruche, PackedDate Dat)
{
    return QStringLiteral("Visite de ") + ruche + QStringLiteral(" non enregistrée: sa visite du ")
           + PackedDateToText(Dat, 0, QLatin1Char('/'), false) + QStringLiteral(" est gardée.");
}

// The leading :: reaches the free function of the same name; without it this member would call
// itself endlessly.
QString TVisitModel::CheminHistoMiel() { return ::CheminHistoMiel(); }

// Opens a visit on hive f: 'e' enters a new one, 'm' modifies the one dated Dat. Each refusal
// comes before the first member is assigned, so a False leaves the model on whatever it had open
// before.
bool TVisitModel::Go(char mode, TOBox &box, TFigure &f, PackedDate Dat)
{
    TraceStep("2D109");
    if (box.rrSorte == TSorte::Atelier || box.Nom == QLatin1String("Atelier"))
        return false;
    if (mode != 'e' && mode != 'm')
        return false;
    if (mode == 'm' && Dat == 0)
        return false;
    // The question asks whether the colony is really dead, so No is the answer that lets the visit
    // go on, and it also clears the dead flag on the hive. Any other answer refuses the opening.
    if (mode == 'e' && f.PropRuche[ppMorte] == 1) {
        if (InfoBox(QStringLiteral("Impossible de visiter une ruche morte !\r\rCette colonie est-elle vraiment morte ?"),
                    ibOuiNon)
            != mrNon)
            return false;
        f.PropRuche[ppMorte] = 0;
    }
    TVisite v;
    v.Clear(true);
    std::uint16_t idx = AucunIndex;
    if (mode == 'm') {
        idx = f.Visits.vGet(Dat, v);
        if (idx == AucunIndex) {
            InfoBox(QStringLiteral("Aucune visite ") + QStringLiteral("n'a été trouvée ") + QStringLiteral("pour ") + f.NomR
                        + QStringLiteral(" le ") + PackedDateToText(Dat, 0) + QStringLiteral("\r\rImpossible de continuer"),
                    ibAvertissement);
            return false;
        }
    }
    // The list of caged queens' hives survives a reopening on the same hive and restarts when the
    // hive changes.
    if (m_fig != &f)
        m_encagList.clear();
    m_box = &box;
    m_fig = &f;
    m_mode = mode;
    m_idx = idx;
    m_dat = Dat;
    m_message.clear();
    m_etendues.clear();
    m_visite = v;
    // The stored version is kept aside: store needs it to know which partner entries the old visit
    // had. With m_aOrigine set, the first store in mode 'm' already counts as a repeat.
    m_origine = v;
    m_aOrigine = mode == 'm';
    m_choix.Clear();
    m_transferts = TBilanTransferts();
    m_reines = ReinesDivision(f.NomR);
    m_ciblesUtilisees.clear();
    const TFormePlan forme = FormePlan(f);
    Saisie.Visible = true;
    Saisie.DivisionVisible = mode == 'e';
    Saisie.Date = Dat;
    Vider(Saisie, forme.CadresCorps, forme.CadresHausse);
    // Taken before the body count is corrected and before the previous halves are rebuilt below,
    // so a count that ActProps finds frozen gets back exactly the byte the hive had before this
    // opening.
    m_comptesBase = {f.PropRuche[ppCorps], f.PropRuche[ppHausses], f.PropRuche[ppGrilles]};
    m_divisionFaite.clear();
    m_ecraseHausses = 0;
    // A hive has at least one body: a current count of 0 becomes 1, the previous half being left
    // as it is.
    if ((f.PropRuche[ppCorps] & 0x0F) == 0)
        f.PropRuche[ppCorps] = static_cast<std::uint8_t>((f.PropRuche[ppCorps] & 0xF0) | 1);
    // A new visit starts from what the hive has now, so the current counts become the previous
    // ones. For a stored visit the current counts already include its changes, and DefOldProps
    // deduces the earlier ones from its codes; it reads m_visite, which therefore has to be set by
    // now.
    if (mode == 'e') {
        f.CopyToOld(ppCorps);
        f.CopyToOld(ppHausses);
        f.CopyToOld(ppGrilles);
    } else {
        FillControls(m_visite, Saisie, forme);
        DefOldProps(f);
    }
    // Taken last, once FillControls has put the stored values into the inputs; a value that
    // differs from this copy later is a change made by the user.
    m_base = Saisie;
    return true;
}

// Redoes on the hive m_fig now points to the previous halves that Go had set up. The inputs and
// the snapshots are left alone, so what was typed stays.
void TVisitModel::Reconstruite()
{
    TFigure *f = m_fig.get();
    if (!f)
        return;
    if (m_mode == 'e') {
        f->CopyToOld(ppCorps);
        f->CopyToOld(ppHausses);
        f->CopyToOld(ppGrilles);
    } else if (m_mode == 'm') {
        DefOldProps(*f);
    }
}

void TVisitModel::SetJeton(QChar lettre, const QString &valeur)
{
    // Separators are stripped from the value first, since typed text containing them would be read
    // back as several fields.
    m_visite.SetToken(lettre, SansSeparateurs(valeur));
}

void TVisitModel::ClearJeton(QChar lettre)
{
    m_visite.ClearToken(lettre);
}

void TVisitModel::Encode()
{
    ::Encode(Saisie, m_visite);
    // The lines of a division already completed stay in the visit; new ones follow them.
    if (!m_divisionFaite.isEmpty()) {
        // After a division is carried out its lines leave Saisie.DivText, so the token holds just
        // the lines added since. With "A" done and "B" new, the token becomes "A£B"; with nothing
        // new it is "A" alone.
        const QString nouvelles = m_visite.GetToken(tkDivision);
        m_visite.SetToken(tkDivision, nouvelles.isEmpty() ? m_divisionFaite : QString(m_divisionFaite + u'£' + nouvelles));
    }
}

// Summarises the visit as it stands in the form. The Encode call also brings m_visite up to date,
// a side effect store relies on before it reads the tokens and bytes.
QStringList TVisitModel::Decode(char mode)
{
    Encode();
    TContexteResume ctx;
    ctx.Ruche = m_fig;
    ctx.Rucher = m_box;
    ctx.Espace = &m_espace;
    ctx.Saisie = true;
    return ::Decode(m_visite, mode, ctx);
}

// Works out the counts after the visit from those before it and the chosen combo items. With lab
// it fills the before and after labels and writes nothing to f; otherwise it writes the count
// bytes. Bodies, supers and excluders are handled in that order and the first refusal stops the
// rest, but counts already written stay written.
bool TVisitModel::ActProps(TFigure &f, bool lab, TAvantApres *labels)
{
    TraceStep("2D104");
    TAvantApres l;
    bool ok = true;
    // Starts from the previous half, not the current one, so that repeated calls do not add up: 2
    // bodies before and item 0 give 3 however often this runs.
    int avant = f.getP4(ppCorps, 1);
    int apres = avant;
    // Items 0 to 3 add 1 to 4 bodies and items 4 to 7 remove 1 to 4: item 5 takes away 5 - 3 = 2.
    // An unset combo (-1) leaves the count unchanged.
    if (Saisie.Corps >= 0 && Saisie.Corps <= 3)
        apres += Saisie.Corps + 1;
    else if (Saisie.Corps >= 4 && Saisie.Corps <= 7)
        apres -= Saisie.Corps - 3;
    // Counts this store leaves alone keep the bytes they had before the visit was opened.
    const std::uint8_t figes = !lab && &f == m_fig ? m_comptesFiges : 0;
    // Bit k of figes stands for bodies, supers and excluders in turn (1, 2, 4), the same order as
    // m_comptesBase. avant and apres are captured by reference, so the lambda sees the values of
    // the count being treated at the time of the call.
    const auto ecrit = [&](int k, std::uint8_t id) {
        if (figes & (1 << k)) {
            f.PropRuche[id] = m_comptesBase[std::size_t(k)];
            return true;
        }
        return ecritCompte(f, id, avant, apres);
    };
    if (lab) {
        l.CorpsAv = QString::number(avant);
        l.CorpsAp = QString::number(apres);
    } else {
        ok = ecrit(0, ppCorps);
    }
    if (ok) {
        avant = f.getP4(ppHausses, 1);
        apres = avant;
        const int i = Saisie.Hausse;
        // Item 0 adds one super, 1 to 4 remove that many, 5 removes them all, 6 and 7 add 2 and 3.
        // Another item, such as the replacement 8, keeps the count. Removing from a hive that had
        // none is refused.
        if (i == 0)
            apres += 1;
        else if (i >= 1 && i <= 4)
            avant != 0 ? void(apres -= i) : void(ok = false);
        else if (i == 5)
            avant != 0 ? void(apres = 0) : void(ok = false);
        else if (i == 6 || i == 7)
            apres += i - 4;
        // A frozen count gets its old byte back, so a removal that looks impossible from the
        // present previous half must not stop the store.
        if (figes & 2)
            ok = true;
        if (ok) {
            if (lab) {
                l.HaussesAv = QString::number(avant); // "Toutes retirées" too: "3 → 0"
                l.HaussesAp = QString::number(std::max(apres, 0));
            } else {
                ok = ecrit(1, ppHausses);
            }
        }
    }
    if (ok) {
        avant = f.getP4(ppGrilles, 1);
        apres = avant;
        const int i = Saisie.GAR;
        if (i == 1)
            apres += 1;
        else if (i == 2)
            avant != 0 ? void(apres -= 1) : void(ok = false);
        else if (i == 3)
            avant != 0 ? void(apres = 0) : void(ok = false);
        if (figes & 4)
            ok = true;
        if (ok) {
            if (lab) {
                l.GarAv = QString::number(avant);
                l.GarAp = QString::number(apres);
            } else {
                ok = ecrit(2, ppGrilles);
            }
        }
    }
    if (lab && labels)
        *labels = l;
    return ok;
}

// The inverse of ActProps: from the current count and the change coded in m_visite it finds the
// count before the visit. With 3 supers now and item 0 (one added), the earlier count is 2.
// m_visite has to hold the stored visit when this is called.
void TVisitModel::DefOldProps(TFigure &f)
{
    TraceStep("2D105");
    const auto &db = m_visite.VisData.db;
    int cour = f.getP4(ppCorps, 0);
    int prec = cour;
    if (const int i = CorpsItem(db[dbCorps]); i >= 0 && i <= 3)
        prec = cour - (i + 1);
    else if (i >= 4 && i <= 7)
        prec = cour + (i - 3);
    f.PropRuche[ppCorps] = paire(cour, prec);

    cour = f.getP4(ppHausses, 0);
    prec = cour;
    // 255 means the visit says nothing about supers; otherwise the top bit is masked off and the
    // low seven bits are the combo item.
    const int h = db[dbHausse] == 255 ? -1 : db[dbHausse] & 0x7F;
    if (h == 0)
        prec = cour - 1;
    else if (h >= 1 && h <= 4)
        prec = cour + h;
    else if (h == 5)
        prec = 14;
    else if (h == 6 || h == 7)
        prec = cour - (h - 4);
    f.PropRuche[ppHausses] = paire(cour, prec);

    cour = f.getP4(ppGrilles, 0);
    prec = cour;
    if (db[dbGAR] == 1)
        prec = cour - 1;
    else if (db[dbGAR] == 2)
        prec = cour + 1;
    else if (db[dbGAR] == 3)
        prec = 14;
    f.PropRuche[ppGrilles] = paire(cour, prec);
}

// Keeps the hive's text history of supers in step with the chosen action: additions append lines,
// removals let the user mark lines in the memo window. Does nothing when supers are not managed or
// no action was chosen.
void TVisitModel::ReperageHausse(TFigure &f, PackedDate Dat, int action)
{
    TraceStep("2D106");
    if (!Reglages.GestHaus || action < 0)
        return;
    const QString genre = ItemsHaus.Item(Saisie.Haus == 1 ? 1 : 0);
    const QString date = WeekdayDateText(Dat, 0, u'/', false, 0);
    const auto nommer = [&](int n) {
        for (int i = 1; i <= n; ++i) {
            const QString ordinal = n == 1 ? QString()
                                    : i == 1 ? QStringLiteral(" 1ère")
                                             : u' ' + QString::number(i) + QStringLiteral("ème");
            // The list is fetched again for each super, because the one just named may have left
            // its stack. nom goes in as the list, one name per line, and comes back as the answer.
            QString nom = m_formes.ListeHausses().join(u'\r');
            const bool ok = GetStr(QStringLiteral("Nommer la") + ordinal + QStringLiteral(" nouvelle ") + genre
                                       + QStringLiteral(" de ") + f.NomR,
                                   nom,
                                   QStringLiteral("Si cette nouvelle ") + genre + QStringLiteral(" est\r")
                                       + QStringLiteral("repérée, indiquer son nom.\r\r") + QStringLiteral("Sinon, annuler"),
                                   QString(), 240);
            nom = SansSeparateurs(nom).trimmed();
            // A cancelled or empty answer, a heading line, or the whole list returned untouched
            // (it still has line breaks) becomes "SansNom": the super is recorded all the same,
            // without a name.
            if (!ok || nom.isEmpty() || nom == QLatin1String("--- Sommets de piles ---")
                || nom == QLatin1String("----- Autres hausses -----") || nom.contains(u'\r') || nom.contains(u'\n'))
                nom = QStringLiteral("SansNom");
            // One line per super: date, tab, "+", a "*" for a Haussette, then the name. The name
            // has had its separators removed above, so it cannot break the line.
            f.Hausses += date + QStringLiteral("\t+") + (genre == QLatin1String("Haussette") ? QStringLiteral("*") : QString())
                         + nom + QStringLiteral("\r\n");
            if (nom != QLatin1String("SansNom"))
                m_formes.EnleverHausse(nom);
        }
    };
    if (action == 0) {
        nommer(1);
    } else if (action == 6 || action == 7) {
        // Items 6 and 7 give 2 and 3 supers to name, matching what ActProps adds to the count.
        nommer(action - 4);
    } else if (!f.Hausses.isEmpty()) {
        // A replacement first records the new super, then asks which old one it replaces. With an
        // empty history there is nothing to mark, and neither a removal nor a replacement records
        // anything here.
        if (action == 8)
            nommer(1);
        const QString legende = action == 8
                                    ? QString(QStringLiteral("Cliquer sur ") + QStringLiteral("la ") + genre + QStringLiteral(" remplacée"))
                                    : QString(QStringLiteral("Cliquer sur ") + QStringLiteral("la ou les ") + genre
                                              + QStringLiteral("(s) ") + QStringLiteral("déposée(s) le ") + PackedDateToText(Dat, 0));
        m_formes.MemoHausses(f, legende, PackedDateToText(Dat, 0));
    }
}

// Passes what the visit says of the queen on to the hive's queen block. The order of the
// assignments to Reine[3] matters, because the later ones win: a colony noted as both orphan and
// drone-laying ends as etBourdonneuse.
void TVisitModel::effetsReine(TFigure &f, bool refaite)
{
    const auto &dw = m_visite.VisData.dw;
    const std::uint16_t rn = dw[dwRnBox];
    // Re-storing a visit acts only through what was ticked or typed since: an old "marquée"
    // never dates the queen the hive has now.
    const std::uint16_t nouveaux = refaite ? static_cast<std::uint16_t>(Saisie.RnBox & ~m_base.RnBox) : rn;
    const bool numero = !refaite || Saisie.Num != m_base.Num;
    // Looks for a phrase in the remarks. On a repeated store it counts only if the earlier remarks
    // lacked it or were just the example text.
    const auto ajoute = [&](const QString &mot) {
        return m_visite.Rem.contains(mot) && (!refaite || m_base.RemarqueExemple || !m_base.Remarque.contains(mot));
    };
    // A queen marked or numbered in the form reaches the queen block only now.
    const bool marquee = (nouveaux & 0x000C) || ((rn & 0x000C) && numero && dw[dwNum] != 0);
    if (marquee) {
        if (f.Reine[3] > 4)
            f.Reine[3] = 1;
        f.Reine[1] = dw[dwDate];
        // 0 and 0xFFFF mean that no number was given, so the number already in the queen block is
        // kept.
        if (dw[dwNum] != 0 && dw[dwNum] != 0xFFFF)
            f.Reine[2] = dw[dwNum];
    }
    // Names are compared with a comma on both sides, otherwise "R1" would be found inside "R10,".
    // The list itself ends with a comma, so just the front one has to be added.
    if (m_mode == 'e' && (rn & bitRnEncagee) && !QString(u',' + m_encagList).contains(QString(u',' + f.NomR + u',')))
        m_encagList += f.NomR + u',';
    if ((nouveaux & 0x5E) && !IsValidPackedDate(f.Reine[0] & 0x7FFF))
        f.Reine[3] = 10;
    const std::uint8_t couv = m_visite.VisData.db[dbCouvBox];
    // 255 means nothing was noted about the brood; without that test its lowest bit would read as
    // ticked.
    if (couv != 255 && (couv & 0x01) && (!refaite || !(m_base.CouvBox & 0x01))) {
        f.Reine[6] &= static_cast<std::uint16_t>(~0x08);
        m_espace.RedessineRuche(f);
    }
    if ((nouveaux & 0x20) || ajoute(QStringLiteral("Colonie orpheline")))
        f.Reine[3] = etOrpheline;
    if (ajoute(QStringLiteral("Colonie bourdonneuse")))
        f.Reine[3] = etBourdonneuse;
    // The queen form stays open once shown: it shows the queen as this visit leaves her, or its
    // validation would write an older state back.
    if (marquee)
        m_formes.Reine(f, true);
}

// Sets the partition positions from the hive's visits, newest first, taking the first value up to
// 14; larger bytes count as not given. Correcting an old visit thus does not override a newer
// position. A side left empty in the form is not touched, and the visit has to be stored before
// this is called.
void TVisitModel::partitionsDesVisites(TFigure &f)
{
    const auto premier = [&f](int octet) -> int {
        for (auto it = f.Visits.Items.rbegin(); it != f.Visits.Items.rend(); ++it)
            if (it->db[octet] <= 14)
                return it->db[octet];
        return -1;
    };
    if (Saisie.Gauche >= 0)
        if (const int p = premier(dbGauche); p >= 0)
            f.PropRuche[ppPartitionG] = static_cast<std::uint8_t>(p);
    if (Saisie.Droit >= 0)
        if (const int p = premier(dbDroit); p >= 0)
            f.PropRuche[ppPartitionD] = static_cast<std::uint8_t>(p);
}

// Carries out the division lines of the form: for each valid line the target nucleus gets its
// queen state, then the nucleus form completes it. A line whose target is unknown or is the
// visited hive itself is skipped.
void TVisitModel::divisionStep()
{
    TraceStep("2D107");
    TFigure &source = *m_fig;
    int index = 0;
    for (const QString &brute : SplitLines(Saisie.DivText)) {
        const QString l = brute.trimmed();
        if (l.isEmpty() || l == QLatin1String("Résumé des actions"))
            continue;
        // Numbered before the validity checks, so a skipped line still uses up its number and the
        // following ones keep their place in the text.
        const int ligne = index++;
        const TLigneDivision d = LitLigneDivision(l);
        if (!d.Valide)
            continue;
        TFigure *cible = m_box->Ruches.GetByName(d.Cible);
        if (!cible || cible == &source)
            continue;
        const int cc = d.CC, cp = d.CP, cv = d.CV;
        const int mot = d.Reine;
        switch (mot) {
        case 0: cible->Reine[3] = 9; break;
        case 1: cible->Reine[3] = etOrpheline; break;
        case 2: cible->Reine[3] = etCellule; break;
        case 3:
            // The whole queen block moves with the queen, so it has to be copied before the source
            // is wiped. The source then holds 0xFFFF everywhere except its state, which says it is
            // orphan.
            cible->Reine = source.Reine;
            source.Reine.fill(0xFFFF);
            source.Reine[3] = etOrpheline;
            break;
        case 4:
            cible->Reine[3] = 0;
            m_formes.Reine(*cible, false);
            break;
        default: break;
        }
        // Read after the queen has been dealt with: once one line has taken the queen away, the
        // remark of that line and of the later ones says so.
        const QString remarque = source.Reine[3] == etOrpheline
                                     ? QString(QStringLiteral("La souche \"") + source.NomR
                                               + QStringLiteral("\" n'a plus de reine.\rSi vide, il faudra la supprimer"))
                                     : QString(QStringLiteral("La souche ") + source.NomR + QStringLiteral(" a toujours sa reine."));
        m_formes.Ruchette(source, *cible, cc, cp, cv, remarque, ligne, m_visite.VisData.dw[dwDate]);
    }
    // Emptied so that the next store does not divide again; the lines done are already kept in
    // m_divisionFaite.
    Saisie.DivText = TexteDivisionVide.toString();
}

// Copies the visit just stored to other hives of the same apiary, either those ticked in the
// chooser or all the others. A target that is refused, too long or not found is passed over and
// the loop goes on; m_etendues lists those that received it.
void TVisitModel::etendre(TSourceEnreg source)
{
    TFigure &f = *m_fig;
    QStringList noms;
    if (source == TSourceEnreg::AutresRuches) {
        QString a = m_formes.ChoixRuches(u'X', *m_box, &f);
        // "_" is the chooser's cancel mark and not a hive name; it becomes an empty choice.
        if (a == QLatin1String("_"))
            a.clear();
        for (const QString &n : a.split(u',', Qt::SkipEmptyParts))
            noms << n.trimmed();
    } else {
        for (const TFigure *r : m_box->Ruches.Items)
            if (r != &f)
                noms << r->NomR;
    }
    const PackedDate Dat = m_visite.VisData.dw[dwDate];
    const int aHausse = Reglages.GestHaus ? Saisie.Hausse : -1;
    for (const QString &nom : noms) {
        TFigure *c = m_box->Ruches.GetByName(nom);
        if (!c || c == &f)
            continue;
        // The target's own visit of that day (a transfer entry this store just wrote included)
        // goes only when the user says so.
        TVisite sienne;
        sienne.Clear(true);
        const bool existe = c->Visits.vGet(Dat, sienne) != AucunIndex;
        if (existe && !confirmeRemplacement(*c, Dat))
            continue;
        // The frame transfers and the division are this hive's own: never copied. The target
        // keeps the transfer entries its replaced visit held.
        TVisite copie = m_visite;
        for (const TSensTransfert &s : SensTransferts()) {
            copie.ClearToken(s.Ici);
            copie.VisData.db[std::size_t(s.OctetIci)] = 255;
            if (existe && !sienne.GetToken(s.Ici).isEmpty()) {
                // Goes through NomsPartenaires before being joined again, so the target keeps
                // plain partner names separated by commas, along with the matching count byte
                // below.
                copie.SetToken(s.Ici, NomsPartenaires(sienne.GetToken(s.Ici)).join(u','));
                copie.VisData.db[std::size_t(s.OctetIci)] = sienne.VisData.db[std::size_t(s.OctetIci)];
            }
        }
        copie.ClearToken(QChar(tkDivision));
        if (TexteTropLong(copie))
            continue;
        // From the target's own counts: the visit's changes apply to what it has now.
        c->CopyToOld(ppCorps);
        c->CopyToOld(ppHausses);
        c->CopyToOld(ppGrilles);
        if (c->Visits.PlaceEnOrdre(copie) == TEcriture::Refusee)
            continue;
        // Comes after the visit is placed because the positions are read from the target's stored
        // visits.
        partitionsDesVisites(*c);
        // If the target's counts refuse the change, the visit stays stored and just the supers
        // tracking is skipped.
        if (ActProps(*c, false))
            ReperageHausse(*c, Dat, aHausse);
        m_etendues << c->NomR;
    }
    m_message << QString()
              << (m_etendues.isEmpty() ? QStringLiteral("Aucune ruche-cible n'est ajoutée")
                                       : QString(QStringLiteral("Visite étendue à \r") + m_etendues.join(u'\r')));
}

bool TVisitModel::confirmeRemplacement(const TFigure &c, PackedDate Dat)
{
    return InfoBox(QStringLiteral("La ruche ") + c.NomR + QStringLiteral(" a déjà une visite le ") + PackedDateToText(Dat, 0)
                       + QStringLiteral(".\r\rLa remplacer par celle-ci ?"),
                   ibNonOui)
           == mrOui;
}

// The hive follows the visit stored: its counts, its division, its partitions from the plans
// and the supers tracking.
void TVisitModel::appliqueALaRuche(TFigure &f, PackedDate Dat, bool refaite, bool recente)
{
    // Counts: those unchanged since the hive last reflected this visit stay as they are; a
    // count that sets an absolute number acts only from the hive's newest visit.
    if (refaite) {
        // Three reasons to leave a count alone: its combo did not change, its former choice was
        // absolute so the earlier count is unknown, or the new choice is absolute on a visit that
        // is not the newest. Without the last, "all removed" set on an old visit would wipe out
        // supers added since.
        const auto fige = [&](bool change, bool absoluAvant, bool absolu) {
            return !change || absoluAvant || (absolu && !recente);
        };
        m_comptesFiges = 0;
        if (fige(Saisie.Corps != m_base.Corps, false, false))
            m_comptesFiges |= 1;
        if (fige(Saisie.Hausse != m_base.Hausse, m_base.Hausse == 5, Saisie.Hausse == 5))
            m_comptesFiges |= 2;
        if (fige(Saisie.GAR != m_base.GAR, m_base.GAR == 3, Saisie.GAR == 3))
            m_comptesFiges |= 4;
    }
    if (Saisie.Visible)
        ActProps(f, false);
    // Cleared at once so that the restriction does not outlive this store.
    m_comptesFiges = 0;

    if (Saisie.DivisionVisible && Saisie.DivText != TexteDivisionVide && !TrimText(Saisie.DivText).isEmpty()) {
        // Kept before divisionStep, which empties DivText: the next Encode would otherwise lose
        // the lines already carried out.
        m_divisionFaite = m_visite.GetToken(tkDivision);
        divisionStep();
    }
    const bool plans = !refaite || Saisie.Plans != m_base.Plans;
    if (plans && m_visite.GetToken(tkPlans).contains(u':'))
        f.PropRuche[ppNourrisseur] = 1;
    if (!refaite || plans || Saisie.Gauche != m_base.Gauche || Saisie.Droit != m_base.Droit)
        partitionsDesVisites(f);
    if (Saisie.Visible) {
        if (plans) {
            // Reads the partitions from the plan of the first body, after partitionsDesVisites so
            // that the drawn plan wins. A "|" that is the first non-blank character sets the left
            // one, a later "|" the right one, and the last of these counts. In " |CCC|" the bars
            // at indexes 1 and 5 give 2 on the left and 6 on the right.
            const QString corps1 = PlansToStr({Saisie.Plans[0]});
            qsizetype premier = -1;
            for (qsizetype i = 0; i < corps1.size(); ++i) {
                if (corps1[i] == u' ')
                    continue;
                if (premier < 0) {
                    premier = i;
                    if (corps1[i] == u'|')
                        f.PropRuche[ppPartitionG] = static_cast<std::uint8_t>(i + 1);
                } else if (corps1[i] == u'|') {
                    f.PropRuche[ppPartitionD] = static_cast<std::uint8_t>(i + 1);
                }
            }
        }
        if (SuiviHausses && Reglages.GestHaus && Saisie.Hausse >= 0 && (!refaite || Saisie.Hausse != m_base.Hausse))
            ReperageHausse(f, Dat, Saisie.Hausse);
    }
}

// A slow varroa treatment begun by this visit: the hive's frame takes its colour when the
// legend has one and the user agrees.
void TVisitModel::proposeCouleurTraitement(TFigure &f, bool refaite)
{
    const bool traitement = !refaite || Saisie.Maladie != m_base.Maladie || Saisie.Medic != m_base.Medic
                            || Saisie.TraitAction != m_base.TraitAction;
    // A hive already coloured (idRempliss other than 0) is left as it is, so no other meaning of
    // the colour is lost.
    if (traitement && Saisie.TraitAction != 1 && Saisie.Maladie == 5 && EstTraitementLent(Saisie.Medic) && f.idRempliss == 0) {
        const QStringList &legende = ReglagesFenetres.legendeRemplissage;
        // The size test has to come first, since a shorter legend has no entry 4. The entry's text
        // is checked too, because colour 4 suits this purpose only if the legend says so.
        if (legende.size() > 4 && legende[4].contains(QStringLiteral("Traitement varroa"))
            && InfoBox(QStringLiteral("Colorer l'encadrement de ") + f.NomR + QStringLiteral(" pour \"")
                           + QStringLiteral("Traitement varroa") + QStringLiteral("\" ?"),
                       ibOuiNon)
                   == mrOui) {
            f.idRempliss = 4;
            m_espace.RedessineRuche(f);
        }
    }
}

// The frames sent to nuclei are counted with those removed, but no partner received them.
void TVisitModel::compteVersRuchettes()
{
    // Recounted from zero out of the visit's token, which includes the lines of divisions done
    // earlier in this opening. Lines moving 2 and 3 CC give 5 in slot 1; CP goes to slot 3.
    m_choix.VersRuchettes = {};
    for (const QString &l : m_visite.GetToken(tkDivision).split(u'£', Qt::SkipEmptyParts)) {
        const TLigneDivision d = LitLigneDivision(l);
        if (d.Valide) {
            m_choix.VersRuchettes[1] += d.CC;
            m_choix.VersRuchettes[3] += d.CP;
        }
    }
}

// Stores the visit, in a fixed order: refusals and questions first, then the visit itself, the
// queen, the date list and the partners' entries, then the rest of the hive, and last the new
// snapshots. The refusals before the edit is opened leave the hive as it was.
TEnreg TVisitModel::store(TSourceEnreg source)
{
    TraceStep("2D108");
    m_message.clear();
    m_etendues.clear();
    if (!m_fig || !m_box)
        return TEnreg::PasOuverte;
    TFigure &f = *m_fig;
    TOBox &box = *m_box;
    const QStringList resume = Decode('e');
    if (TexteTropLong(m_visite)) {
        InfoBox(QStringLiteral("Le texte de cette visite (remarques et données) dépasse\r")
                    + QString::number(LongueurTexteVisite) + QStringLiteral(" caractères.\r\rRaccourcir les remarques pour l'enregistrer."),
                ibAvertissement);
        return TEnreg::TropLongue;
    }
    // Fewer than four summary lines means nothing was entered, so no empty visit is created.
    if (resume.size() < 4) {
        m_message << QString() << QStringLiteral("Visite de ") + f.NomR + QStringLiteral(", vide, non") + QStringLiteral(" enregistrée.");
        return TEnreg::Vide;
    }
    auto &db = m_visite.VisData.db;
    const PackedDate Dat = m_visite.VisData.dw[dwDate];
    // A stored version of this visit already acted on the hive (mode 'm', or an earlier store
    // of this opening): only the inputs changed since act again.
    const bool refaite = m_aOrigine;
    const bool videe = BitDonne(db[dbCCenlev], bitToutesAbeilles) && (db[dbCCenlev] & 0x7F) >= 1;
    // Emptying the hive takes the place of storing. On a repeated store it acts only if the tick
    // was not already in the last snapshot. An answer other than Yes or No cancels with nothing
    // changed.
    if (videe && (!refaite || !m_base.RetBees)) {
        // The hive is reset instead of the visit being stored: what else was typed is lost.
        const std::uint8_t r = InfoBox(QStringLiteral("La ruche ") + f.NomR + QStringLiteral(" est vidée..\r\r")
                                           + QStringLiteral("La visite saisie ne sera pas enregistrée.\r\r")
                                           + QStringLiteral("Oublier son historique ?"),
                                       ibOuiNonAnnuler);
        if (r != mrOui && r != mrNon)
            return TEnreg::Annulee;
        TEdition edition = m_espace.Edition(box, TChamp::Visites, &f);
        f.reSet(r == mrOui ? 0x02 : 0x00);
        edition.Valide();
        m_espace.ActPanel();
        m_espace.RedessineRuche(f);
        // The opening ends with the reset; a further store returns PasOuverte instead of writing
        // the old visit into the emptied hive.
        m_fig = nullptr;
        return TEnreg::Videe;
    }
    if (m_visite.BadDate(0))
        return TEnreg::Refusee;

    const bool autreDate = m_mode == 'm' && Dat != m_dat;
    // The visit this store replaces: its partners' entries may have to go.
    TVisite remplacee;
    remplacee.Clear(true);
    bool aRemplacee = m_aOrigine;
    if (m_aOrigine)
        remplacee = m_origine;
    else
        aRemplacee = f.Visits.vGet(Dat, remplacee) != AucunIndex;
    // The limit concerns a date the hive does not have yet; replacing the visit of an existing day
    // does not lengthen the list.
    if (m_mode == 'e' && f.Visits.idFromDate(Dat) == AucunIndex && f.Visits.Count() >= MaxVisites) {
        // Said before anything of the hive changed.
        InfoBox(QStringLiteral("La ruche ") + f.NomR + QStringLiteral(" a déjà le nombre maximal de visites.\r\r")
                    + QStringLiteral("Cette visite n'est pas enregistrée."),
                ibAvertissement);
        return TEnreg::Refusee;
    }
    // Overwriting the visit of that day takes back its partners' entries as well.
    if (m_mode == 'e' && aRemplacee && !m_aOrigine)
        for (std::size_t k = 0; k < SensTransferts().size(); ++k)
            if (!remplacee.GetToken(SensTransferts()[k].Ici).isEmpty())
                m_choix.Choisi[k] = true;
    // A store that writes into partners' visits is one undo step with them, wherever they are.
    const bool pas = std::any_of(m_choix.Choisi.begin(), m_choix.Choisi.end(), [](bool c) { return c; })
                     || (aRemplacee && remplacee.VisData.dw[dwDate] != Dat);
    // Without partners the visit alone takes no step (a committed edit leaves nothing to redo).
    TEdition edition = m_espace.Edition(box, TChamp::Visites, &f, pas ? TPas::Pris : TPas::Aucun);
    TEcriture res;
    if (m_mode == 'e' || autreDate) {
        // With a changed date the visit leaves its old place and is inserted at its new one,
        // because the list stays in date order. With the same date it is overwritten where it is.
        if (autreDate && m_idx < f.Visits.Count())
            f.Visits.Delete(m_idx);
        res = f.Visits.PlaceEnOrdre(m_visite);
    } else {
        res = f.Visits.vSet(m_idx, m_visite);
    }
    if (res == TEcriture::Refusee)
        return TEnreg::Refusee;
    // Looked up again because deleting and inserting shift the indexes. The last index is the
    // newest visit, which decides whether absolute counts and the dead flag may act.
    m_idx = f.Visits.idFromDate(Dat);
    const bool recente = m_idx == f.Visits.Count() - 1;
    // Applies to the day recorded in m_ecraseHausses alone: that day's lines are taken out of the
    // supers history before appliqueALaRuche can append new ones. The mark is cleared below, so it
    // serves one store.
    if (m_ecraseHausses != 0 && m_ecraseHausses == Dat)
        f.Hausses = RetireHaussesDuJour(f.Hausses, Dat);
    m_ecraseHausses = 0;
    effetsReine(f, refaite);
    box.DatesVisit.PlaceEnOrdre(Dat);
    // The old date leaves the apiary's list only when DateActive no longer reports it, since other
    // hives may have been visited that day.
    if (autreDate && !box.DateActive(m_dat))
        box.DatesVisit.DeleteDate(m_dat);
    edition.Valide();
    compteVersRuchettes();
    // A visit stored again in this opening replaces its own harvest line.
    m_transferts = EcritAutreCote(m_espace, box, f, aRemplacee ? &remplacee : nullptr, &m_visite, m_choix,
                                  refaite ? TMiel::Remplace : TMiel::Ajoute, pas);
    m_choix.Clear();
    // From here on this version is the reference, and the next store of this opening is treated as
    // a repeat.
    m_origine = m_visite;
    m_aOrigine = true;
    m_espace.ActPanel();
    DitBilanTransferts(m_transferts);

    appliqueALaRuche(f, Dat, refaite, recente);
    m_message << QString() << QStringLiteral("Visite de ") + f.NomR + QStringLiteral(" enregistrée.");
    // Extends only after the visited hive is finished, so a division or count change has already
    // been applied to it when other hives get their copies.
    if (source != TSourceEnreg::Bouton)
        etendre(source);

    proposeCouleurTraitement(f, refaite);
    // Only the newest visit says whether the colony is dead now.
    if (recente && (!refaite || Saisie.Mort != m_base.Mort)) {
        f.PropRuche[ppMorte] = Saisie.Mort < 1 ? 0 : 1;
        // The tick has done its work and goes back to unset, so the form does not carry it into
        // the next snapshot.
        if (Saisie.Mort >= 1)
            Saisie.Mort = -1;
    }
    m_dat = Dat;
    // New snapshots, taken after all effects: the next store measures changes from here, and
    // frozen counts return to the bytes the hive has now.
    m_base = Saisie;
    m_comptesBase = {f.PropRuche[ppCorps], f.PropRuche[ppHausses], f.PropRuche[ppGrilles]};
    return TEnreg::Enregistree;
}

// Lets the user pick the hives on the other side of a frame transfer and notes them for the next
// store. Returns False, leaving earlier choices alone, when the chooser is cancelled or no usable
// name remains.
bool TVisitModel::ChoixPartenaires(QChar tag)
{
    TraceStep("2D132");
    const TSensTransfert *s = SensTransfert(tag);
    if (!s || !m_fig || !m_box || (m_mode != 'e' && m_mode != 'm'))
        return false;
    const QString a = m_formes.ChoixRuches(tag, *m_box, m_fig);
    if (a.isEmpty() || a == QLatin1String("_"))
        return false;
    QString rucher = m_formes.RucherDuChoix();
    // An empty apiary name stands for the hive's own apiary, so its name is removed, ignoring
    // case.
    if (rucher.compare(m_box->Nom, Qt::CaseInsensitive) == 0)
        rucher.clear();
    QStringList noms = NomsPartenaires(a);
    // The hive cannot be its own partner. In another apiary the same name means another hive, so
    // there it stays.
    if (rucher.isEmpty())
        noms.removeAll(m_fig->NomR);
    if (noms.isEmpty())
        return false;
    rCouv = rucher.isEmpty() ? a : QString();
    // Position of the direction in the table by pointer difference, which needs SensTransfert to
    // return an element of SensTransferts() itself and not a copy.
    const std::size_t k = std::size_t(s - SensTransferts().data());
    m_choix.Choisi[k] = true;
    m_choix.Noms[k] = noms;
    m_choix.Ruchers[k] = rucher;
    m_visite.SetToken(tag, noms.join(u','));
    return true;
}

// The division targets still free: those of the apiary less the ones already used since Go.
QStringList TVisitModel::Cibles() const
{
    QStringList c;
    if (!m_box)
        return c;
    for (const QString &n : CiblesDivision(*m_box, m_fig))
        if (!m_ciblesUtilisees.contains(n))
            c << n;
    return c;
}

bool TVisitModel::AjoutPermis(const QString &cible, int cc, int cp, int cv)
{
    return !cible.trimmed().isEmpty() && (cc > 0 || cp > 0 || cv > 0);
}

// Adds one division line to the form and returns the text on the targets left, or '' when the
// addition is refused. The hives themselves change later, in divisionStep during the store.
QString TVisitModel::AjoutDivision(const QString &cible, int cc, int cp, int cv, int reine)
{
    TraceStep("2D133");
    if (!m_fig || !AjoutPermis(cible, cc, cp, cv) || !Cibles().contains(cible))
        return QString();
    const QString choixReine = reine >= 0 && reine < m_reines.size() ? m_reines[reine] : QString();
    if (Saisie.DivText == TexteDivisionVide)
        Saisie.DivText.clear();
    // The counts removed from the visited hive grow; tokens C and B name the target.
    const auto ajoute = [&](int n, int &compte, QChar lettre) {
        if (n <= 0)
            return;
        // An unset count is -1 and has to start from 0: -1 and 3 give 3. The total stops at 12, so
        // 10 and 4 give 12.
        compte = std::min(std::max(compte, 0) + n, 12);
        const QString t = m_visite.GetToken(lettre);
        m_visite.SetToken(lettre, t + (t.isEmpty() ? QString() : QStringLiteral(",")) + cible);
    };
    ajoute(cc, Saisie.CCenlev, QChar(tkCCdest));
    ajoute(cp, Saisie.CPenlev, QChar(tkCPdest));
    const QString ligne = LigneDivision(cible, cc, cp, cv, choixReine);
    if (!Saisie.DivText.isEmpty() && !Saisie.DivText.endsWith(u'\n'))
        Saisie.DivText += QStringLiteral("\r\n");
    Saisie.DivText += ligne;
    // Choice 2 is withdrawn once used, as long as the list has more than three entries. Its text
    // was read above, before the removal shifts the entries behind it.
    if (reine == 2 && m_reines.size() > 3)
        m_reines.removeAt(2);
    m_ciblesUtilisees << cible;
    return ResteCibles(int(Cibles().size()));
}

void TVisitModel::AnnuleDivision()
{
    TraceStep("2D134");
    Saisie.CCenlev = -1;
    Saisie.CPenlev = -1;
    Saisie.DivText = TexteDivisionVide.toString();
    // Removed, not left as empty values: an empty token reads as nothing.
    m_visite.ClearToken(QChar(tkCCdest));
    m_visite.ClearToken(QChar(tkCPdest));
    // Slots 1 and 3 are the same two that compteVersRuchettes fills; unticking them keeps the next
    // store from writing partner entries for frames no longer sent.
    m_choix.Choisi[1] = m_choix.Choisi[3] = false;
}

// Offers to place empty nuclei as division targets, one after another until the user stops, and
// returns how many were placed; 0 when declined.
int TVisitModel::PlaceRuchettesCibles()
{
    TraceStep("2D135");
    if (!m_box)
        return 0;
    if (InfoBox(QStringLiteral("Aucune ruche(tte) vide n'a été trouvée dans le rucher..\r\rY placer une ruchette-cible maintenant ?"),
                ibOuiNon)
        != mrOui) {
        InfoBox(QStringLiteral("Division ou EA impossible"), ibAvertissement);
        return 0;
    }
    // One step for them all; none placed gives it back.
    TEdition edition = m_espace.Edition(*m_box, TChamp::Structure, nullptr);
    int n = 0;
    for (;;) {
        TFigure *r = m_box->NouvelleFigure();
        if (!r)
            break;
        r->cTyp = 'T';
        r->SetDessin('T');
        r->NomR = QStringLiteral("?");
        r->Left = 20;
        // Stacks the new nuclei down the left side, 80 apart: tops at 20, 100, 180.
        r->Top = 20 + 80 * n;
        // The naming may place the nucleus itself: only another hive of that name refuses it.
        const bool nommee = m_formes.NommerRuche(*r, QStringLiteral("Nommer cette ruchette"));
        const TFigure *homonyme = m_box->Ruches.GetByName(r->NomR);
        // Names shorter than two characters are refused, which also catches the initial "?" left
        // unchanged. The figure is then given back and the loop ends; nuclei placed before it
        // stay.
        if (!nommee || r->NomR.size() < 2 || (homonyme && homonyme != r)) {
            m_box->LibereFigure(r);
            break;
        }
        m_box->Ruches.PlaceEnOrdre(r);
        ++n;
        // The edit is pointed at the new nucleus and committed after each placing, so those
        // already placed count even if the next one is cancelled.
        edition.Sur(r);
        edition.Valide();
        m_espace.Differe(4);
        const QString s = n >= 2 ? QStringLiteral("s") : QString();
        if (InfoBox(QString::number(n) + QStringLiteral(" ruchette") + s + QStringLiteral(" vide") + s + QStringLiteral(" placée") + s
                        + QStringLiteral("\r\r") + QStringLiteral("En placer une autre ?"),
                    ibOuiNon)
            != mrOui)
            break;
    }
    return n;
}
