#include "uTransferts.h"

#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uDicoVisite.h"
#include "uIdentiteColonie.h"
#include "uRenTransModele.h"
#include "uTraceur.h"
#include "uVisitHotes.h"
#include "uVisitSaisie.h"
#include "uVisiStack.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <vector>

namespace {

constexpr int kMaxPartenaires = 8;

// A partner's visit records nothing once the transfer entry is gone.
bool visiteVide(const TVisite &v)
{
    for (std::uint8_t b : v.VisData.db)
        if (b != 255)
            return false;
    for (int k = 1; k < NbMotsVisite; ++k)
        if (v.VisData.dw[k] != 0)
            return false;
    return v.Pool.isEmpty() && v.Rem.isEmpty();
}

// The partner hives reached by one store, each box's edit opened before its first change.
class TPartenaires {
public:
    TPartenaires(TEspaceVisite &espace, TOBox &box, const TFigure &f)
        : m_espace(espace), m_box(box), m_f(f)
    {
    }

    // The hive named nom and its box: the apiary the chooser showed, else the visited one, else
    // the colony the movement logs carried from it to another apiary of the season (a hive
    // there that only bears the name is another colony). nullptr when none, and never the
    // visited hive itself.
    TFigure *trouve(const QString &nom, TOBox *&pbox, const QString &rucher = QString())
    {
        pbox = nullptr;
        if (nom.isEmpty())
            return nullptr;
        if (!rucher.isEmpty() && rucher.compare(m_box.Nom, Qt::CaseInsensitive) != 0) {
            // Ticked in another apiary: that apiary's hive, never one of the same name here.
            TOBox *autre = m_espace.OuvreRucher(rucher);
            TFigure *p = autre ? autre->Ruches.GetByName(nom) : nullptr;
            if (p)
                pbox = autre;
            return p;
        }
        if (nom == m_f.NomR)
            return nullptr;
        if (TFigure *p = m_box.Ruches.GetByName(nom)) {
            pbox = &m_box;
            return p;
        }
        QString ou, sonNom;
        int n = 0;
        ParcourtSaison(false, &m_box, [&](TEtapeSaison &e) {
            if (e.box != &m_box)
                if (const TFigure *p = emmenee(*e.box, nom)) {
                    ou = e.nom;
                    sonNom = p->NomR;
                    ++n;
                }
            return true;
        });
        if (n != 1)
            return nullptr;
        TOBox *autre = m_espace.OuvreRucher(ou);
        TFigure *p = autre ? autre->Ruches.GetByName(sonNom) : nullptr;
        if (p)
            pbox = autre;
        return p;
    }

    // The old partner named nom of direction s on day d, whose visit of d holds our name: the
    // hive of that name here, the colony the logs carried from here to another apiary, or
    // (none here bearing that name) a hive of another apiary whose entry nothing of its own
    // apiary explains, as a transfer ticked there leaves it. Among several, the one whose count
    // is ours (compte, 0 when it has none). None when that leaves more than one: they are put in
    // douteuses and none is touched.
    TFigure *ancien(const QString &nom, const TSensTransfert &s, std::uint16_t d, int compte, TOBox *&pbox)
    {
        pbox = nullptr;
        if (nom.isEmpty())
            return nullptr;
        struct TCandidat {
            QString rucher;
            QString nom;
            bool ici;
            bool emmenee;
            int compte;
        };
        std::vector<TCandidat> candidats;
        const bool nomIci = m_box.Ruches.GetByName(nom) != nullptr;
        ParcourtSaison(false, &m_box, [&](TEtapeSaison &e) {
            const bool ici = e.box == &m_box;
            const TFigure *p = ici ? nullptr : emmenee(*e.box, nom);
            const bool porte = p != nullptr;
            if (!p) {
                p = e.box->Ruches.GetByName(nom);
                if (p && !ici && !nomIci && ExpliqueSurPlace(e.box->Ruches.Items, p, m_f.NomR, d, nom))
                    p = nullptr;
            }
            if (p && p != &m_f && inscrit(*p, s, d)) {
                TVisite v;
                p->Visits.vGet(d, v);
                const std::uint8_t o = v.VisData.db[s.OctetPartenaire];
                candidats.push_back({e.nom, p->NomR, ici, porte, o == 255 ? 0 : o & 0x7F});
            }
            return true;
        });
        // The program wrote that it carried the colony: a namesake's entry elsewhere is not ours.
        if (std::any_of(candidats.begin(), candidats.end(), [](const TCandidat &c) { return c.emmenee; }))
            candidats.erase(std::remove_if(candidats.begin(), candidats.end(), [](const TCandidat &c) { return !c.emmenee && !c.ici; }),
                            candidats.end());
        if (candidats.size() > 1 && compte > 0)
            candidats.erase(std::remove_if(candidats.begin(), candidats.end(), [compte](const TCandidat &c) { return c.compte != compte; }),
                            candidats.end());
        if (candidats.size() != 1) {
            if (!candidats.empty()) {
                QStringList ou;
                for (const TCandidat &c : candidats)
                    ou << c.rucher;
                m_douteuses << nom + QStringLiteral(" (") + ou.join(QStringLiteral(", ")) + u')';
            }
            return nullptr;
        }
        TOBox *b = candidats.front().ici ? &m_box : m_espace.OuvreRucher(candidats.front().rucher);
        TFigure *p = b ? b->Ruches.GetByName(candidats.front().nom) : nullptr;
        if (p)
            pbox = b;
        return p;
    }

    TEdition *edition(TOBox &pbox)
    {
        for (TEdition &e : m_editions)
            if (&e.Box() == &pbox)
                return &e;
        return nullptr;
    }

    void avantChangement(TOBox &pbox)
    {
        if (!edition(pbox))
            m_editions.push_back(m_espace.Edition(pbox, TChamp::Visites, nullptr));
    }

    void apresChangement(TOBox &pbox)
    {
        if (TEdition *e = edition(pbox))
            e->Valide();
    }

    static QString texte(const TFigure &p, const TOBox &pbox) { return p.NomR + QStringLiteral(" (") + pbox.Nom + u')'; }

    // Our name in p's token of date d: added, with the count when it is p's only partner there.
    bool ajoute(TFigure &p, TOBox &pbox, const TSensTransfert &s, std::uint16_t d, bool seul, std::uint8_t compte)
    {
        TVisite v;
        v.Clear(true);
        const bool existe = p.Visits.vGet(d, v) != AucunIndex;
        if (!existe) {
            v.Clear(true);
            v.VisData.dw[dwDate] = d;
        }
        const QString avant = v.GetToken(s.Partenaire);
        const QString apres = AjouteNom(avant, m_f.NomR);
        const bool changeJeton = !existe || NomsPartenaires(avant) != NomsPartenaires(apres);
        std::uint8_t &octet = v.VisData.db[s.OctetPartenaire];
        std::uint8_t nouvelOctet = octet;
        if (seul && compte >= 1 && compte <= 12 && NomsPartenaires(apres) == QStringList{m_f.NomR}) {
            // The all-bees flag of the brood removed stays the partner's own.
            const std::uint8_t drapeau = s.OctetPartenaire == dbCCenlev && BitDonne(octet, bitToutesAbeilles) ? bitToutesAbeilles : 0;
            nouvelOctet = static_cast<std::uint8_t>(drapeau | compte);
        }
        if (!changeJeton && nouvelOctet == octet)
            return false;
        TVisite essai = v;
        essai.SetToken(s.Partenaire, apres);
        if (TexteTropLong(essai)) {
            m_tropLongues << texte(p, pbox);
            return false;
        }
        avantChangement(pbox);
        v.SetToken(s.Partenaire, apres);
        octet = nouvelOctet;
        if (p.Visits.PlaceEnOrdre(v) == TEcriture::Refusee)
            return false;
        pbox.DatesVisit.PlaceEnOrdre(d);
        apresChangement(pbox);
        return true;
    }

    // Our name out of p's token of date d; an entry left empty goes with its count, a visit left
    // empty goes with its date.
    bool retire(TFigure &p, TOBox &pbox, const TSensTransfert &s, std::uint16_t d)
    {
        TVisite v;
        v.Clear(true);
        const std::uint16_t idx = p.Visits.vGet(d, v);
        if (idx == AucunIndex)
            return false;
        const QString avant = v.GetToken(s.Partenaire);
        if (!NomsPartenaires(avant).contains(m_f.NomR))
            return false;
        avantChangement(pbox);
        const QString apres = RetireNom(avant, m_f.NomR);
        if (apres.isEmpty()) {
            v.ClearToken(s.Partenaire);
            v.VisData.db[s.OctetPartenaire] = 255;
        } else {
            v.SetToken(s.Partenaire, apres);
        }
        if (visiteVide(v)) {
            p.Visits.Delete(idx);
            if (!pbox.DateActive(d))
                pbox.DatesVisit.DeleteDate(d);
        } else {
            p.Visits.vSet(idx, v);
        }
        apresChangement(pbox);
        return true;
    }

    // Our name is in p's token of date d.
    bool inscrit(const TFigure &p, const TSensTransfert &s, std::uint16_t d) const
    {
        TVisite v;
        v.Clear(true);
        if (p.Visits.vGet(d, v) == AucunIndex)
            return false;
        return NomsPartenaires(v.GetToken(s.Partenaire)).contains(m_f.NomR);
    }

    const QStringList &tropLongues() const { return m_tropLongues; }
    const QStringList &douteuses() const { return m_douteuses; }

private:
    // The hive of box (another apiary) that is the colony the movement logs carried there from
    // the visited apiary, where it bore nom; nullptr when none is.
    const TFigure *emmenee(const TOBox &box, const QString &nom) const
    {
        const TLieuColonie partie{{nom}, &m_box.Modif};
        for (const TFigure *p : box.Ruches.Items)
            if (NomsColonie(*p).contains(nom) && MemeColonie(partie, LieuColonie(*p, &box.Modif)))
                return p;
        return nullptr;
    }

    TEspaceVisite &m_espace;
    TOBox &m_box;
    const TFigure &m_f;
    std::vector<TEdition> m_editions;
    QStringList m_tropLongues;
    QStringList m_douteuses;
};

void mouvements(const TOBox &box, QChar lettre, bool &trouve, QStringList &out)
{
    out << QStringLiteral("\tMouvement de cadres de ") + (lettre == tkCCdest ? QStringLiteral("couvain") : QStringLiteral("provisions"))
        << QString();
    for (auto it = box.Ruches.Items.rbegin(); it != box.Ruches.Items.rend(); ++it) {
        const TFigure *f = *it;
        for (std::uint16_t i = 0; i < f->Visits.Count(); ++i) {
            TVisite v;
            f->Visits.vGet(i, v);
            const QString t = v.GetToken(lettre);
            if (t.isEmpty())
                continue;
            out << f->namR() + QStringLiteral(" ==> ") + t + QStringLiteral(" le ") + PackedDateToText(v.VisData.dw[dwDate], 0);
            trouve = true;
        }
    }
}

} // namespace

const std::array<TSensTransfert, 4> &SensTransferts()
{
    static const std::array<TSensTransfert, 4> sens = {{
        {QChar(tkCCsource), QChar(tkCCdest), dbCCajout, dbCCenlev},
        {QChar(tkCCdest), QChar(tkCCsource), dbCCenlev, dbCCajout},
        {QChar(tkCPsource), QChar(tkCPdest), dbCPajout, dbCPenlev},
        {QChar(tkCPdest), QChar(tkCPsource), dbCPenlev, dbCPajout},
    }};
    return sens;
}

const TSensTransfert *SensTransfert(QChar ici)
{
    for (const TSensTransfert &s : SensTransferts())
        if (s.Ici == ici)
            return &s;
    return nullptr;
}

QStringList NomsPartenaires(const QString &valeur)
{
    static const QRegularExpression separateurs(QStringLiteral("[\\s,:;]+"));
    QStringList noms;
    for (QString n : valeur.split(separateurs, Qt::SkipEmptyParts)) {
        while (n.startsWith(u'~'))
            n.remove(0, 1);
        if (n.isEmpty() || noms.contains(n))
            continue;
        noms << n;
        if (noms.size() == kMaxPartenaires)
            break;
    }
    return noms;
}

QString AjouteNom(const QString &valeur, const QString &nom)
{
    QStringList noms = NomsPartenaires(valeur);
    if (!noms.contains(nom))
        noms << nom;
    return noms.join(u',');
}

QString RetireNom(const QString &valeur, const QString &nom)
{
    QStringList noms = NomsPartenaires(valeur);
    noms.removeAll(nom);
    return noms.join(u',');
}

TBilanTransferts AppliqueTransferts(TEspaceVisite &espace, TOBox &box, const TFigure &f, const TVisite *ancienne,
                                    const TVisite &nouvelle, const TChoixPartenaires &choix)
{
    TraceStep("2D130");
    TBilanTransferts bilan;
    TPartenaires parts(espace, box, f);
    const std::uint16_t dNew = nouvelle.VisData.dw[dwDate];
    const std::uint16_t dOld = ancienne ? ancienne->VisData.dw[dwDate] : 0;
    const auto &sens = SensTransferts();
    for (std::size_t k = 0; k < sens.size(); ++k) {
        const TSensTransfert &s = sens[k];
        const QStringList anciens = ancienne ? NomsPartenaires(ancienne->GetToken(s.Ici)) : QStringList();
        if (!choix.Choisi[k] && !(ancienne && dOld != dNew))
            continue;
        // The old partners, each in its own apiary: the count a single partner got is ours.
        const int octetAvant = ancienne ? ancienne->VisData.db[s.OctetIci] : 255;
        const int compteAvant = anciens.size() == 1 && octetAvant != 255 ? (octetAvant & 0x7F) : 0;
        struct TAncien {
            QString nom;
            TFigure *p;
            TOBox *pbox;
        };
        std::vector<TAncien> partenaires;
        for (const QString &n : anciens) {
            TOBox *pbox = nullptr;
            if (TFigure *p = parts.ancien(n, s, dOld, compteAvant, pbox))
                partenaires.push_back({n, p, pbox});
        }
        QStringList nouveaux;
        if (choix.Choisi[k]) {
            // Only names the chooser gave: division targets share the token and get no entry.
            const bool ailleurs = !choix.Ruchers[k].isEmpty() && choix.Ruchers[k].compare(box.Nom, Qt::CaseInsensitive) != 0;
            for (const QString &n : NomsPartenaires(nouvelle.GetToken(s.Ici)))
                if (choix.Noms[k].contains(n) && (ailleurs || n != f.NomR))
                    nouveaux << n;
        } else {
            // A visit moved to another date: the entries written for it move along, to the
            // same hives.
            for (const TAncien &a : partenaires)
                nouveaux << a.nom;
        }
        // A partner kept on the same day, in the apiary the choice names, keeps its entry.
        const auto garde = [&](const TAncien &a) {
            if (dOld != dNew || !nouveaux.contains(a.nom))
                return false;
            const QString &rucher = choix.Choisi[k] ? choix.Ruchers[k] : QString();
            return rucher.isEmpty() ? a.pbox == &box || !box.Ruches.GetByName(a.nom) : a.pbox->Nom.compare(rucher, Qt::CaseInsensitive) == 0;
        };
        for (const TAncien &a : partenaires)
            if (!garde(a) && parts.retire(*a.p, *a.pbox, s, dOld))
                bilan.Retirees << TPartenaires::texte(*a.p, *a.pbox);
        const int octet = nouvelle.VisData.db[s.OctetIci] == 255 ? 0 : nouvelle.VisData.db[s.OctetIci] & 0x7F;
        const std::uint8_t compte = static_cast<std::uint8_t>(std::max(0, octet - choix.VersRuchettes[k]));
        for (const QString &n : nouveaux) {
            TOBox *pbox = nullptr;
            TFigure *p = nullptr;
            if (!choix.Choisi[k]) {
                for (const TAncien &a : partenaires)
                    if (a.nom == n) {
                        p = a.p;
                        pbox = a.pbox;
                    }
            } else {
                p = parts.trouve(n, pbox, choix.Ruchers[k]);
            }
            if (!p) {
                bilan.Introuvables << n;
                continue;
            }
            if (parts.ajoute(*p, *pbox, s, dNew, nouveaux.size() == 1, compte))
                bilan.Ecrites << TPartenaires::texte(*p, *pbox);
        }
    }
    bilan.TropLongues = parts.tropLongues();
    bilan.Douteuses = parts.douteuses();
    return bilan;
}

QStringList CiblesDivision(const TOBox &box, const TFigure *visitee)
{
    QStringList cibles;
    for (const TFigure *r : box.Ruches.Items)
        if (r != visitee && r->Visits.Count() == 0)
            cibles << r->NomR;
    return cibles;
}

QStringList ReinesDivision(const QString &source)
{
    return {QStringLiteral("depuis un oeuf du CC"), QStringLiteral("dans une cellule royale"),
            QStringLiteral("celle de la souche ") + source, QStringLiteral("nouvelle, introduite"),
            QStringLiteral("aucune, couvain operculé")};
}

QString LigneDivision(const QString &cible, int cc, int cp, int cv, const QString &reine)
{
    QString l = cible + QStringLiteral(": ");
    if (cc > 0)
        l += QString::number(cc) + QStringLiteral("CC, ");
    if (cp > 0)
        l += QString::number(cp) + QStringLiteral("CP, ");
    if (cv > 0)
        l += QString::number(cv) + QStringLiteral("CV, ");
    if (!reine.isEmpty()) {
        l += QStringLiteral("reine ") + reine;
        if (const qsizetype p = l.indexOf(QStringLiteral("celle ")); p >= 0)
            l.remove(p, 6);
    }
    return l;
}

TLigneDivision LitLigneDivision(const QString &ligne)
{
    TLigneDivision d;
    const QString l = ligne.trimmed();
    const qsizetype deux = l.indexOf(u':');
    if (deux <= 0)
        return d;
    d.Cible = l.left(deux).trimmed();
    d.Valide = !d.Cible.isEmpty();
    // Field by field after the target's name, so that a name holding "CC" is no count.
    static const QRegularExpression champ(QStringLiteral("^\\s*(\\d+)\\s*(CC|CP|CV)\\s*$"));
    const QString reste = l.mid(deux + 1);
    for (const QString &c : reste.split(u',')) {
        const QRegularExpressionMatch m = champ.match(c);
        if (!m.hasMatch())
            continue;
        int &n = m.captured(2) == QLatin1String("CC") ? d.CC : m.captured(2) == QLatin1String("CP") ? d.CP : d.CV;
        if (n == 0)
            n = m.captured(1).toInt();
    }
    const qsizetype r = reste.indexOf(QStringLiteral("reine "));
    if (r >= 0) {
        const QString reine = reste.mid(r);
        static const char *const mots[] = {"oeuf", "couvain", "cellule", "souche", "nouvelle"};
        qsizetype pos = -1;
        for (int k = 0; k < 5; ++k) {
            const qsizetype p = reine.indexOf(QLatin1String(mots[k]));
            if (p >= 0 && (pos < 0 || p < pos)) {
                pos = p;
                d.Reine = k;
            }
        }
    }
    return d;
}

QString ResteCibles(int n)
{
    if (n <= 0)
        return QStringLiteral("Toutes les ruchettes préparées ont été utilisées");
    const QString s = n >= 2 ? QStringLiteral("s") : QString();
    return QStringLiteral("Il reste ") + QString::number(n) + QStringLiteral(" ruchette") + s + QStringLiteral(" vide") + s
           + QStringLiteral(" à garnir");
}

QStringList MouvCadres(const TOBox &box)
{
    TraceStep("2D131");
    QStringList out;
    bool trouve = false;
    if (box.Ruches.Count() > 0) {
        mouvements(box, QChar(tkCCdest), trouve, out);
        out << QString();
        mouvements(box, QChar(tkCPdest), trouve, out);
    }
    if (!trouve)
        out << QString() << QStringLiteral("Aucun mouvement n'a été trouvé..");
    return out;
}
