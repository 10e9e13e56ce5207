#pragma once
// Small helpers of the apiary tests: a fixed today, a temporary data folder, hives and visits.
#include "DossierDonneesTemp.h"
#include "TestFichiers.h"
#include "uApiBox.h"
#include "uClock.h"
#include "uDatesOutils.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "TestBoxes.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace ApiTest {

using TestFichiers::LitTout;

// The next n boxes are expected and answered Ok.
inline void Attend(int n = 1)
{
    for (int i = 0; i < n; ++i)
        TestBoxes::Answer(mrOk);
}

// Today is 15 June 2025 for the whole test (also the working date).
inline void FixeAujourdhui(QDate d = QDate(2025, 6, 15))
{
    Clock::SetNowProvider([d] { return QDateTime(d, QTime(10, 0)); });
    DateCourante = DateToPacked(d);
}

inline PackedDate J(int y, int m, int d) { return DateToPacked(QDate(y, m, d)); }

using ::DossierDonneesTemp;

inline TFigure *Ruche(TOBox &box, const QString &nom, char typ = 'R')
{
    TFigure *f = box.NouvelleFigure();
    f->NomR = nom;
    f->cTyp = typ;
    box.Ruches.PlaceEnOrdre(f);
    return f;
}

// Stores a visit of date d with the given text ("pool~remark" or a remark alone).
inline void Visite(TFigure &f, PackedDate d, const QString &texte = QString(), std::uint16_t nourri = 0)
{
    TVisite v;
    v.Clear(true);
    v.VisData.dw[0] = d;
    v.VisData.dw[9] = nourri;
    v.SplitTexte(texte);
    f.Visits.PlaceEnOrdre(v);
}

inline QStringList Noms(const TRuchesStack &s)
{
    QStringList l;
    for (const TFigure *f : s.Items)
        l << f->NomR;
    return l;
}

} // namespace ApiTest
