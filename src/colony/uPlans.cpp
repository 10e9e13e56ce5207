/*
 * Turns the 16 frame plans into one "+"-separated string and back, and works out what the plans
 * page shows. Slots 0 to 7 are bodies and 8 to 15 supers throughout, so a plan's place in the
 * string says which box it belongs to. InitPlans picks the tabs from the hive's counts, and
 * PropositionPlan offers an earlier plan or one built from the partitions.
 */
#include "uPlans.h"

#include "uApiBox.h"
#include "uDicoVisite.h"
#include "uTraceur.h"
#include "uVisitSaisie.h"

namespace {
// Leading and inner blanks stay, since a letter's position in the plan is its frame number.
QString sansBlancsFinaux(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n);
}

// An unusable count gives 12 here, while FormePlan falls back to 10.
int cadresCorps(const TFigure &f)
{
    const int c = f.PropRuche[ppCadresCorps];
    return (c == 0 || c > 12) ? 12 : c;
}
} // namespace

TFormePlan FormePlan(const TFigure &f)
{
    const auto cadres = [&f](int id, int defaut) {
        const int c = f.PropRuche[id];
        return (c == 0 || c > 12) ? defaut : c;
    };
    TFormePlan forme;
    forme.CadresCorps = cadres(ppCadresCorps, 10);
    forme.CadresHausse = cadres(ppCadresHausse, 9);
    forme.NbCorps = f.getP4(ppCorps, 0);
    return forme;
}

QString PlansToStr(const TPlans16 &plans)
{
    TraceStep("0F100");
    QString a;
    for (const QString &p : plans)
        a += sansBlancsFinaux(p) + u'+';
    // Inner signs must stay to keep the slots: plans in 0 and 8 alone give "AB++++++++C", with
    // eight signs.
    while (a.endsWith(u'+'))
        a.chop(1);
    return a;
}

void strToPlan(const QString &a, TPlans16 &plans)
{
    TraceStep("0F101");
    if (a.isEmpty())
        return;
    const QStringList seg = a.split(u'+');
    for (int i = 0; i < seg.size() && i < 16; ++i)
        if (!seg[i].isEmpty() && seg[i].size() <= 12)
            plans[i] = seg[i];
}

TOngletsPlans InitPlans(const TFigure &f)
{
    TraceStep("2D110");
    TOngletsPlans o;
    int n = f.getP4(ppCorps, 0);
    // At least one body tab is shown, whereas an unusable super count shows no super.
    if (n == 0 || n > 8)
        n = 1;
    int m = f.getP4(ppHausses, 0);
    if (m > 8)
        m = 0;
    for (int i = 0; i < 16; ++i) {
        if (i < 8 && i < n) {
            o.Visible[i] = true;
            o.Titre[i] = QStringLiteral("Corps ") + QString::number(i + 1);
            o.Couleur[i] = 0x70E0;
            o.CouleurTexte[i] = 0xFFFF;
            // The last assignment wins: 2 bodies and 1 super show slots 0, 1 and 8, and Actif ends
            // at 8.
            o.Actif = i;
        } else if (i >= 8 && i <= 7 + m) {
            o.Visible[i] = true;
            o.Titre[i] = QStringLiteral("Hausse ") + QString::number(i - 7);
            o.Couleur[i] = 0x8000;
            o.CouleurTexte[i] = 0xFF00;
            o.Actif = i;
        }
    }
    return o;
}

TPropositionPlan PropositionPlan(const TFigure &f, const TVisitInput &in, char mode, bool dejaUtilise,
                                 int id, bool changementOnglet, int waitEnreg)
{
    TraceStep("2D111");
    TPropositionPlan p;
    if (mode != 'e' || dejaUtilise || id < 0 || id > 15)
        return p;
    // When no earlier plan is found, a tab change goes on to the partition proposal below.
    if (changementOnglet) {
        const QString prec = f.Visits.PlanPrecedent(static_cast<std::uint8_t>(id), FormePlan(f));
        if (!prec.isEmpty()) {
            p.Montre = true;
            p.Plan = prec;
            p.Titre = QStringLiteral("Reproduire précédent: \"") + prec + u'"';
            p.Aide = QStringLiteral("Cliquer si le plan n'a pas (trop) changé");
            return p;
        }
    }
    if (waitEnreg != 0 || id != 0)
        return p;
    const int l = in.Gauche > 0 ? in.Gauche : f.PropRuche[ppPartitionG];
    const int r = in.Droit > 0 ? in.Droit : f.PropRuche[ppPartitionD];
    if (l == 0 && r == 0)
        return p;
    const int a = cadresCorps(f);
    QString plan(a, u' ');
    // A left partition needs two positions after it and a right one two before it; one out of
    // range is left out. With 10 frames, 2 and 9 put bars at the second and ninth positions.
    if (l >= 1 && l <= a - 2)
        plan[l - 1] = u'|';
    if (r >= 3 && r <= a)
        plan[r - 1] = u'|';
    if (!plan.contains(u'|'))
        return p;
    p.Montre = true;
    p.Plan = plan;
    p.Titre = QStringLiteral("Construire plan depuis partition: \"") + plan + u'"';
    p.Aide = QStringLiteral("Pour démarrer un nouveau plan de ruche");
    return p;
}
