/*
 * Checks how INI text is parsed, looked up, written and turned into integers. Parsing starts from
 * raw bytes, because the encoding is decided there, and lookups then ignore the case of section
 * and key. Writing goes the other way, from sections and values added in order to text and then to
 * bytes. Some tests feed the written bytes back to the parser, so both directions must agree on
 * encoding and line ends.
 */
#include "uFichierIni.h"

#include <QtCore/QByteArray>

#include <gtest/gtest.h>

TEST(FichierIni, ReadsAnyLineEndCaseAndBlanks)
{
    // The same text is tried with the three line ends; its last line has none, and "Vide" must
    // still be found.
    for (const char *fin : {"\r\n", "\n", "\r"}) {
        const QByteArray texte = QByteArray(";comment=1") + fin + "orphan=1" + fin + "[ General ]" + fin
            + "  Fenetre = 0 0 0 0 " + fin + "VersionCFG=2405" + fin + "versioncfg=9" + fin + "no equal sign" + fin
            + fin + "[Donnees]" + fin + "Liste=a=b" + fin + "Vide=";
        const TFichierIni ini = TFichierIni::depuisOctets(texte);
        SCOPED_TRACE(QByteArray(fin).toHex().constData());
        // Blanks around the section and key names are dropped, but those of the value are kept.
        EXPECT_EQ(ini.valeur(u"GENERAL", u"fenetre"), QString(" 0 0 0 0 "));
        EXPECT_EQ(ini.valeur(u"general", u"VersionCfg"), QString("2405")); // the first of two wins
        EXPECT_EQ(ini.valeur(u"Donnees", u"Liste"), QString("a=b"));
        // A key with nothing after '=' has an empty value, whereas a missing key or section gives
        // no value at all.
        EXPECT_EQ(ini.valeur(u"Donnees", u"Vide"), QString(""));
        EXPECT_EQ(ini.valeur(u"Donnees", u"Absente"), std::nullopt);
        EXPECT_EQ(ini.valeur(u"Absente", u"Vide"), std::nullopt);
        EXPECT_EQ(ini.sections(), QStringList({"General", "Donnees"}));
        // The second versioncfg adds no entry, and the line without '=' is not a key.
        EXPECT_EQ(ini.cles(u"general"), QStringList({"Fenetre", "VersionCFG"}));
    }
}

TEST(FichierIni, ReadsWindows1252AndUtf8WithItsMark)
{
    // Without the UTF-8 mark the bytes are read as Windows-1252, where 0xA3 is £ and 0x80 is €.
    const TFichierIni ansi = TFichierIni::depuisOctets("[A]\r\nk=Mod\xE8les \xA3\x80\r\n");
    EXPECT_EQ(ansi.valeur(u"A", u"k"), QStringLiteral("Modèles £€"));
    const TFichierIni utf8 = TFichierIni::depuisOctets("\xEF\xBB\xBF[A]\r\nk=Mod\xC3\xA8les\r\n");
    EXPECT_EQ(utf8.valeur(u"A", u"k"), QStringLiteral("Modèles"));
}

TEST(FichierIni, WritesCommentsFirstInOrderWithCrLfAndNoBrokenLine)
{
    TFichierIni ini;
    ini.ajouteSection("Z");
    ini.ajouteValeur("b", "deux\r\nlignes\nou\rtrois");
    ini.ajouteCommentaire(";en tête");
    ini.ajouteSection("A");
    ini.ajouteValeur("a", "£");
    // The comment was added after section Z but comes out first. Each line break inside a value,
    // CR LF counting as one, becomes £, so that a value cannot spill over into a new line.
    EXPECT_EQ(ini.texte(), QStringLiteral(";en tête\r\n[Z]\r\nb=deux£lignes£ou£trois\r\n[A]\r\na=£\r\n"));
    EXPECT_EQ(ini.texte(false), QStringLiteral("[Z]\r\nb=deux£lignes£ou£trois\r\n[A]\r\na=£\r\n"));
    EXPECT_EQ(ini.octets(), QByteArray(";en t\xEAte\r\n[Z]\r\nb=deux\xA3lignes\xA3ou\xA3trois\r\n[A]\r\na=\xA3\r\n"));
    // Reading back does not turn £ into line breaks again.
    EXPECT_EQ(TFichierIni::depuisOctets(ini.octets()).valeur(u"z", u"B"), QStringLiteral("deux£lignes£ou£trois"));
}

TEST(FichierIni, TextOutsideWindows1252IsWrittenInUtf8AndReadsBack)
{
    TFichierIni ini;
    ini.ajouteSection("Donnees");
    ini.ajouteValeur("Sauvegardes", QStringLiteral("/home/Łukasz/Sauvegardes été"));
    // Ł does not exist in Windows-1252, so the whole file switches to UTF-8 with its mark, and é
    // then takes two bytes as well.
    const QByteArray octets = ini.octets();
    EXPECT_EQ(octets, QByteArray("\xEF\xBB\xBF[Donnees]\r\nSauvegardes=/home/\xC5\x81ukasz/Sauvegardes \xC3\xA9t\xC3\xA9\r\n"));
    EXPECT_EQ(TFichierIni::depuisOctets(octets).valeur(u"Donnees", u"Sauvegardes"),
              QStringLiteral("/home/Łukasz/Sauvegardes été"));
    // Read from a marked file and written again, a replacement character stays what it is.
    const TFichierIni marque = TFichierIni::depuisOctets("\xEF\xBB\xBF[A]\r\nk=a\xFF" "b\r\n");
    // The invalid byte 0xFF was read as U+FFFD, which Windows-1252 lacks, so this text too is
    // written in UTF-8.
    EXPECT_EQ(TFichierIni::depuisOctets(marque.octets()).valeur(u"A", u"k"), QStringLiteral("a\uFFFDb"));
}

TEST(FichierIni, IntegersOfValues)
{
    const struct {
        const char *texte;
        // Empty when the text is not a whole number or does not fit in 64 bits. Blanks around it,
        // a sign, and hexadecimal after '$' or "0x" are accepted.
        std::optional<qint64> attendu;
    } cas[] = {
        {"12", 12}, {" 7 ", 7}, {"-1", -1}, {"+3", 3}, {"$1F", 31}, {"0x1f", 31}, {"4294967295", 4294967295LL},
        {"", std::nullopt}, {"abc", std::nullopt}, {"1,5", std::nullopt}, {"12a", std::nullopt}, {"$", std::nullopt},
        {"-", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto &c : cas)
        EXPECT_EQ(EntierIni(QString::fromLatin1(c.texte)), c.attendu) << c.texte;
}
