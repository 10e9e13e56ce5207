#pragma once
// Season files of the balances tests, written from the byte layouts: hives with harvest visits,
// apiary files of any version, text files in Windows-1252.
#include "ApiaryFileBuilder.h"
#include "HiverFixture.h"
#include "VisitFixtures.h"
#include "uDatesOutils.h"
#include "uReglages.h"
#include "uRucherOutils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringEncoder>

#include <vector>

namespace BilansFixture {

// Visit slots of a harvest (the stored layout).
inline constexpr int dbSorte = 11, dbGelee = 18, dwMiel = 8, dwPollen = 4, dwPropolis = 5;
// Honey kinds of the built-in list.
inline constexpr int kToutesFleurs = 0, kAcacia = 4, kLavande = 18;

// The packed decimal of whole kilos and tenths.
inline int Kg(int entier, int dixiemes = 0) { return entier | (dixiemes << 8); }

// A harvest visit: honey (packed decimal) of a kind, grams of pollen and propolis, royal jelly.
inline HiverFixture::V Recolte(std::uint16_t date, int miel, int sorte = kToutesFleurs, int pollen = 0, int propolis = 0,
                               int gelee = 255)
{
    return {date, {{dbSorte, sorte}, {dbGelee, gelee}}, {{dwMiel, miel}, {dwPollen, pollen}, {dwPropolis, propolis}}};
}

struct Ruche {
    QString nom;
    std::vector<HiverFixture::V> visites;
    std::uint32_t couleur = 0xC0C0C0;
    QString anciens = QString(); // former names
};

// The apiary file rel (under the data folder) named nom, of format version.
inline void Ecrit(const QString &rel, const QString &nom, const std::vector<Ruche> &ruches, int version = 17,
                  int creation = 0, int depuis = 0, std::vector<ApiaryFile::Ruche> brutes = {}, QByteArray journal = {})
{
    ApiaryFile::Rucher r;
    r.nom = nom;
    if (!journal.isEmpty())
        r.journal = journal;
    r.dCreation = creation;
    r.depuisLe = depuis;
    for (const Ruche &x : ruches)
        r.ruches.push_back(HiverFixture::RucheOctets(x.nom, x.couleur, x.visites, version, 0, x.anciens));
    for (ApiaryFile::Ruche &h : brutes) {
        if (h.visites.isEmpty())
            h.visites = ApiaryFile::VisitesActuelles({});
        r.ruches.push_back(ApiaryFile::Record(h, version));
    }
    const QString chemin = DossierDonnees + rel;
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly))
        f.write(ApiaryFile::Fichier(r, version));
}

// A text file in Windows-1252.
inline QByteArray Ansi(const QString &texte)
{
    QStringEncoder enc("windows-1252");
    return enc.encode(texte);
}
inline void EcritTexte(const QString &chemin, const QByteArray &octets)
{
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly))
        f.write(octets);
}
// A fresh data folder on 15 December 2025, for the operation "Miellerie du Val".
inline void Saison2025(const QString &dossier)
{
    DossierDonnees = dossier + u'/';
    Reglages.ExploitNam = QStringLiteral("Miellerie du Val");
    FixToday(15, 12, 2025);
    DateCourante = PackedOf(15, 12, 2025);
}

inline QByteArray Lit(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace BilansFixture
