/*
 * Turns a picked legend line into a hive's outline or fill attribute and works out the colours of
 * the preview. Choisit stores the line in lgn and gives it to one hive; Applique then gives the
 * same lgn to a list of hives, so it relies on the earlier choice. Both call avantChangement
 * before ecrit, because a snapshot taken later would already hold the new attribute.
 */
#include "uChoixEncadModele.h"

#include "uApiBox.h"
#include "uDiversOutils.h"
#include "uRucherOutils.h"
#include "uTraceur.h"

#include <algorithm>

QString TitreChoixEncad(std::uint8_t quoi)
{
    return (quoi == 1 ? QStringLiteral("Contour") : QStringLiteral("Remplissage"))
           + QStringLiteral(" du Encad. Cliquer sur une ligne pour choisir");
}

QStringList LignesChoixEncad(const QStringList &legende)
{
    QStringList l{QStringLiteral(" \t Aucune couleur, aucun attribut")};
    l << legende.mid(1);
    return l;
}

TApercuEncad ApercuEncad(const TFigure &f)
{
    TApercuEncad a;
    if (f.idContour != 0) {
        a.marge = 3;
        a.reduction = 7;
        // An outline number beyond the palette still widens the margin, but is drawn with colour
        // 0.
        a.contour = f.idContour < CouleursContour.size() ? CouleursContour[f.idContour] : 0;
    }
    if (f.idRempliss != 0 && f.idRempliss < CouleursRemplissage.size()) {
        a.remplissage = true;
        a.couleurRemplissage = CouleursRemplissage[f.idRempliss];
    }
    return a;
}

void TChoixEncadModele::avantChangement(TOBox &box)
{
    // One step a box for the whole form, whichever command it runs in.
    if (m_instantane != box.Id()) {
        box.Annulable();
        m_instantane = box.Id();
    }
}

void TChoixEncadModele::ecrit(TFigure &f) const
{
    if (Contour())
        f.idContour = lgn;
    else
        f.idRempliss = lgn;
}

void TChoixEncadModele::Choisit(int ligne, TOBox &box, TFigure &f)
{
    TraceStep("29100");
    // Clamped before the narrowing: 300 becomes 255, where a bare cast would wrap to 44.
    lgn = std::uint8_t(std::clamp(ligne, 0, 255));
    avantChangement(box);
    ecrit(f);
    box.Edite(&f, TChamp::Dessin);
}

QList<TFigure *> TChoixEncadModele::Applique(const QString &noms, TOBox &box)
{
    TraceStep("29104");
    avantChangement(box);
    QList<TFigure *> changees;
    for (std::uint16_t i = 1;; ++i) {
        const QString nom = ExtractField(i, noms);
        if (nom.isEmpty())
            break;
        if (TFigure *f = box.Ruches.GetByName(nom, QStringLiteral(" "), QStringLiteral("ce rucher"))) {
            ecrit(*f);
            changees << f;
        }
    }
    // A single hive is passed on by itself; with none or several, nullptr is passed instead.
    box.Edite(changees.size() == 1 ? changees.front() : nullptr, TChamp::Dessin);
    return changees;
}
