#pragma once
// The INI text of the settings file: ";" comment lines first, then [sections] of key=value lines,
// kept exactly in the order they were added. Read tolerantly (CR LF, LF or CR line ends, sections
// and keys in any case, blanks around names); written in Windows-1252 with CR LF.
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

class QByteArray;

class TFichierIni {
public:
    // Reads a file's bytes: Windows-1252, or UTF-8 after its byte-order mark. Never fails: comment
    // lines, lines before the first section and lines without "=" are skipped.
    static TFichierIni depuisOctets(const QByteArray &octets);

    // Builders, in file order. Comments go before the first section whenever they are added;
    // a value goes into the last section added.
    void ajouteCommentaire(const QString &ligne);
    void ajouteSection(const QString &nom);
    void ajouteValeur(const QString &cle, const QString &valeur);

    // The value of a key, sections and keys compared without regard to case; the first of
    // duplicate keys wins. nullopt when the section or the key is missing.
    std::optional<QString> valeur(QStringView section, QStringView cle) const;
    bool aSection(QStringView section) const;

    // Sections, and keys of one section, as stored.
    QStringList sections() const;
    QStringList cles(QStringView section) const;

    // The whole text, every line ended by CR LF. A line break inside a value is written as "£" so
    // that it never splits the line. Without comments the ";" lines are left out.
    QString texte(bool avecCommentaires = true) const;
    // texte(true) in Windows-1252, or in UTF-8 behind its mark when a character has no ANSI byte.
    QByteArray octets() const;

private:
    struct Section {
        QString nom;
        QList<std::pair<QString, QString>> valeurs;
        QHash<QString, qsizetype> index; // lower-case key -> first entry
    };
    Section *trouve(QStringView nom);
    const Section *trouve(QStringView nom) const;

    QStringList m_commentaires;
    QList<Section> m_sections;
};

// The integer of an INI value: blanks around it, an optional sign, decimal digits or "$"/"0x"
// followed by hexadecimal ones. nullopt for any other text or beyond 64 bits.
std::optional<qint64> EntierIni(QStringView valeur);
