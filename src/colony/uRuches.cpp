/*
 * Holds the state behind a hive chooser and turns ticks into a comma-separated answer. Prepare
 * must run first: it resets the previous answer, sets the texts and buttons for the mode, and
 * fills the list from a given text, the current apiary or the workshop file. ChangeRucher swaps
 * the list for another apiary's, and Coche and Toutes alter the ticks; these paths end in
 * etapeCoches, which rebuilds listLab. Noms and Coches run in parallel, so a change to one must be
 * matched in the other. Resultat reads the outcome at the end.
 */
#include "uRuches.h"

#include "uApiBox.h"
#include "uFichiersOutils.h"
#include "uRucherOutils.h"
#include "uTraceur.h"

#include <QtCore/QRegularExpression>

namespace {
// Prepare calls this for any mode, but the word reaches the screen only in the captions and texts
// of A, B, C and M, so the fallback to stores matters just for B and M.
QString genre(QChar c)
{
    return c == u'A' || c == u'C' ? QStringLiteral("couvain") : QStringLiteral("provisions");
}
} // namespace

TChoixRuches::TChoixRuches() = default;
TChoixRuches::~TChoixRuches() = default;

void TChoixRuches::Prepare(QChar c, TOBox *courant, const TFigure *sauf, const QString &complement, const QString &liste,
                           bool mono)
{
    TraceStep("4A000");
    if (!m_oRR)
        m_oRR = std::make_unique<TOBox>();
    Mode = c;
    m_courant = courant;
    m_sauf = sauf;
    m_mono = mono;
    m_parRucher.clear();
    Noms.clear();
    Coches.clear();
    listLab.clear();
    Ferme = false;
    Annule = false;
    Ruchers.clear();
    if (c == u'Y') {
        RucherVisible = false;
        RucherEnabled = false;
        RucherLab = QStringLiteral("Atelier");
        // ChangeRucher reads Mode and the cleared m_parRucher, so this call has to come after the
        // resets above. Nothing is ticked yet, so the tick step it ends with leaves Ferme false.
        ChangeRucher(QStringLiteral("Atelier"));
    } else {
        RucherVisible = true;
        RucherLab = QStringLiteral("Rucher");
        Rucher = courant ? courant->Nom : QString();
        // A given list fixes the hives offered, so the apiary choice is locked and the combo's
        // items are not even read.
        RucherEnabled = liste.isEmpty();
        if (RucherEnabled)
            Ruchers = ListFolders(CheminRucher(), QStringLiteral("\r")).split(u'\r', Qt::SkipEmptyParts);
    }
    OkEnabled = false;
    AideEnabled = c == u'A' || c == u'B' || c == u'C' || c == u'M';
    ToutesEnabled = AucuneEnabled = !(c == u'W' || c == u'Y' || c == u'Z');
    if (c != u'Y') {
        QStringList noms;
        if (!liste.isEmpty()) {
            // Runs of CR and LF count as one break. A line holding just spaces survives the split,
            // becomes empty once trimmed, and is dropped by the removeAll further down.
            for (const QString &l : liste.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
                noms << l.trimmed();
            if (sauf)
                noms.removeAll(sauf->NomR);
        } else if (courant) {
            noms = courant->ListeModules(0, sauf).Liste.split(u'\r', Qt::SkipEmptyParts);
        }
        noms.removeAll(QString());
        Noms = noms;
        Coches.assign(std::size_t(Noms.size()), false);
    }
    const QString sorte = genre(c);
    switch (c.unicode()) {
    case u'A':
    case u'M':
    case u'C':
    case u'B':
        Caption = QStringLiteral("Suivi sanitaire de ") + sorte
                  + (sauf ? QString(QStringLiteral(" pour la ruche \"") + sauf->NomR + u'"') : QString());
        Info = QStringLiteral("Vous pouvez indiquer la ")
               + (c == u'A' || c == u'M' ? QStringLiteral("provenance") : QStringLiteral("destination"))
               + QStringLiteral("\rde ces cadres de ") + sorte;
        break;
    case u'W':
        Caption = QStringLiteral("Ruches à traiter");
        Info = QStringLiteral("Il est conseillé de traiter\rsimultanément toutes les ruches");
        break;
    case u'X':
        Caption = QStringLiteral("Liste des ruches");
        Info = QStringLiteral("Construire la liste des ruches\r") + complement;
        break;
    case u'Y':
        Caption = QStringLiteral("Contenu de l'atelier");
        Info = QStringLiteral("Choisir une ruche(tte) dans l'atelier");
        break;
    default:
        Caption = QStringLiteral("Liste des ruches");
        Info = QStringLiteral("Choisir la ruche ") + complement;
        break;
    }
    // Ticking everything already enables OK through the tick step, but Toutes returns at once on
    // an empty list; setting OkEnabled here keeps OK available in that case too.
    if (c == u'W') {
        Toutes(true);
        OkEnabled = true;
        AucuneEnabled = true;
    }
}

void TChoixRuches::listeBox(const TOBox &box)
{
    // The workshop list is taken without the exclusion, since m_sauf is left out in mode Y.
    Noms = box.ListeModules(0, Mode == u'Y' ? nullptr : m_sauf).Liste.split(u'\r', Qt::SkipEmptyParts);
    Coches.assign(std::size_t(Noms.size()), false);
    if (!m_mono) {
        // Names ticked earlier in this apiary show ticked again.
        for (const auto &[rucher, noms] : m_parRucher)
            if (rucher == Rucher)
                for (int i = 0; i < Noms.size(); ++i)
                    Coches[std::size_t(i)] = noms.contains(Noms[i]);
    }
}

bool TChoixRuches::ChangeRucher(const QString &nom)
{
    TraceStep("4A100");
    if (!m_oRR)
        m_oRR = std::make_unique<TOBox>();
    Rucher = nom;
    Noms.clear();
    Coches.clear();
    bool ok = true;
    // The current apiary is matched whatever the case and listed from memory, so its file is not
    // read again. Mode Y skips this test and goes to the workshop file.
    if (Mode != u'Y' && m_courant && nom.compare(m_courant->Nom, Qt::CaseInsensitive) == 0) {
        listeBox(*m_courant);
    } else {
        const QString chemin = Mode == u'Y' ? DossierDonnees + QStringLiteral("Atelier/Contenu")
                                            : CheminRucher(nom) + QStringLiteral("Actuel");
        // The scratch box is reused from one apiary to the next, so the previous content is
        // cleared before loading.
        m_oRR->Clear();
        ok = m_oRR->ChargeDiscret(FindNoCase(chemin)) == TLecture::Reussie;
        if (ok)
            listeBox(*m_oRR);
    }
    // In this mode a change of apiary ticks the whole new list, replacing any ticks listeBox has
    // just restored.
    if (Mode == u'W') {
        Toutes(true);
        return ok;
    }
    etapeCoches();
    return ok;
}

void TChoixRuches::Coche(int i, bool coche)
{
    if (i < 0 || i >= Noms.size())
        return;
    Coches[std::size_t(i)] = coche;
    etapeCoches();
}

void TChoixRuches::Toutes(bool coche)
{
    if (Noms.isEmpty())
        return;
    Coches.assign(std::size_t(Noms.size()), coche);
    etapeCoches();
}

void TChoixRuches::Annuler()
{
    listLab = QStringLiteral("_");
    Annule = true;
    Ferme = true;
}

void TChoixRuches::etapeCoches()
{
    QStringList cochees;
    for (int i = 0; i < Noms.size(); ++i)
        if (Coches[std::size_t(i)])
            cochees << Noms[i];
    // One-hive modes: the first ticked name in list order is the answer, stored without a comma,
    // and the dialog closes. With nothing ticked, listLab and OkEnabled stay as they were.
    if (Mode == u'Y' || Mode == u'Z') {
        if (!cochees.isEmpty()) {
            listLab = cochees.first();
            Ferme = true;
        }
        return;
    }
    if (m_mono) {
        listLab.clear();
        for (const QString &n : cochees)
            listLab += n + u',';
    } else {
        // Unticking a name takes it out of the answer; the other apiaries' names stay.
        bool trouve = false;
        for (auto &[rucher, noms] : m_parRucher)
            if (rucher == Rucher) {
                noms = cochees;
                trouve = true;
            }
        if (!trouve)
            m_parRucher.emplace_back(Rucher, cochees);
        // A name ticked in two apiaries is written once. With R1 and R2 ticked in the first and R2
        // and T3 in the second, listLab becomes "R1,R2,T3,".
        QStringList tous;
        for (const auto &[rucher, noms] : m_parRucher)
            for (const QString &n : noms)
                if (!tous.contains(n))
                    tous << n;
        listLab.clear();
        for (const QString &n : tous)
            listLab += n + u',';
    }
    OkEnabled = !listLab.isEmpty();
}

QString TChoixRuches::Resultat() const
{
    // Cancelling wins over whatever was ticked before. Otherwise only the final comma goes:
    // "R1,T3," gives "R1,T3", while a one-hive answer has none to remove.
    if (Annule)
        return QStringLiteral("_");
    QString r = listLab;
    if (r.endsWith(u','))
        r.chop(1);
    return r;
}
