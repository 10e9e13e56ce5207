#pragma once
// Apiary files of the wintering tests, written from the byte layouts, and the checksum of a
// folder.
#include "ApiaryFileBuilder.h"
#include "uReglages.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <utility>
#include <vector>

namespace HiverFixture {

// One visit of the current layout.
struct V {
    std::uint16_t date;
    std::vector<std::pair<int, int>> db;
    std::vector<std::pair<int, int>> dw;
};

// One hive record; with a birth date nee, its queen is there (state 1).
inline QByteArray RucheOctets(const QString &nom, std::uint32_t couleur, const std::vector<V> &visites, int version = 17,
                              std::uint16_t nee = 0, const QString &anciens = QString())
{
    ApiaryFile::Ruche r;
    r.nom = nom;
    r.anciensNoms = anciens;
    r.couleur = couleur;
    if (nee != 0) {
        r.reine[0] = nee;
        r.reine[3] = 1;
    }
    std::vector<ApiaryFile::VisiteActuelle> vs;
    for (const V &v : visites) {
        ApiaryFile::VisiteActuelle x;
        x.dw[0] = v.date;
        for (auto [i, b] : v.db)
            x.db[size_t(i)] = std::uint8_t(b);
        for (auto [i, w] : v.dw)
            x.dw[size_t(i)] = std::uint16_t(w);
        vs.push_back(x);
    }
    r.visites = VisitesActuelles(vs);
    return ApiaryFile::Record(r, version);
}

// The operation of the register's tests: its name, and its participants declared in full.
inline void Exploitation()
{
    Reglages.ExploitNam = QStringLiteral("Miellerie du Val");
    Reglages.Apicult = QStringLiteral("Jean Dupont\r\n1 rue Haute\r\n\r\n\r\n0102\r\nj@val.fr\r\nDSV 33\r\n123");
    Reglages.VetCons = QStringLiteral("Dr Véto\r\nClinique\r\n0203\r\nv@val.fr");
    Reglages.AgSan = QStringLiteral("Agent <A>\r\nMairie\r\n0304\r\na@val.fr");
}

// The checksum of every file of a folder, with its relative path.
inline QByteArray Empreinte(const QString &dossier)
{
    QStringList fichiers;
    QDirIterator it(dossier, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        fichiers << it.next();
    fichiers.sort();
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QString &f : fichiers) {
        h.addData(f.mid(dossier.size()).toUtf8());
        QFile fic(f);
        fic.open(QIODevice::ReadOnly);
        h.addData(fic.readAll());
    }
    return h.result();
}

// The apiary file rel (under the data folder) named nom with the given hive records, its
// latitude and its movement log.
inline bool Ecrit(const QString &dossierDonnees, const QString &rel, const QString &nom, const std::vector<QByteArray> &ruches,
                  float lat = 0, const QByteArray &journal = QByteArray(2, 0))
{
    ApiaryFile::Rucher r;
    r.nom = nom;
    r.ruches = ruches;
    r.lat = lat;
    r.journal = journal;
    const QString chemin = dossierDonnees + rel;
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(ApiaryFile::Fichier(r, 17)) > 0;
}

} // namespace HiverFixture
