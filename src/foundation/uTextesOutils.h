#pragma once
// Text helpers of the whole program. Character positions are 1-based, 0 meaning "not found";
// an empty needle is never found. Stored texts are ANSI at the file boundary only.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>
#include <stdexcept>

class QByteArray;
class QFont;
class TBinReader;
class TBinWriter;

// The conversion error of a text that is no number, for callers that let it go up.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---- stream strings (AnsiStr16: 16-bit byte count, then the ANSI bytes)

// Writes at most 65,535 bytes: a longer text is cut, the count always equals the bytes.
void WriteAnsiStr(const QString &s, TBinWriter &w);
// Empty for a count of 0; a count beyond the stream fails the reader and gives "".
QString ReadAnsiStr(TBinReader &r);

// ---- cutting and searching

// Removes leading and trailing blanks and control characters (code up to 32).
QString TrimText(const QString &s);
// Lines of a text: CR, LF or CR LF end a line; a last line without its break counts too.
QStringList SplitLines(const QString &text);
// Every line followed by CR LF.
QString JoinLinesCRLF(const QStringList &lines);
// s from position from on, cut before the first delim (all of it without delim).
QString TextBefore(const QString &delim, const QString &s, std::uint16_t from = 1);
// The part after the first delim; without delim, "" when emptyIfNone, else s.
QString TextAfter(const QString &delim, const QString &s, bool emptyIfNone);
// Between the first "(" and the next ")".
QString TextInParens(const QString &s);
// Deletes "(...)" groups, first "(" to first ")", at most 101 of them.
QString RemoveParens(const QString &s);
// Position of the n-th sub (searches overlap by all but one character); the last one found
// when there are fewer; 0 when none.
qsizetype NthPos(const QString &sub, const QString &s, int n);
// Characters after the last ch; Length(s) without ch; 0 for "".
qsizetype CharsAfterLast(QChar ch, const QString &s);
// 0-based line (CR count before it) of the first sub; -1 when absent.
int LineOfText(const QString &sub, const QString &text);
// The same counting LF; ignoreCase through StrPosNoCase.
int LineOfTextLF(const QString &sub, const QString &text, bool ignoreCase);
// First position of sub in s, ASCII letters compared without case; 0 when none.
qsizetype StrPosNoCase(const QString &s, const QString &sub);
// 1-based index of item in the sep-separated list; 0 when absent.
int FieldIndexOf(const QString &item, const QString &list, QChar sep);
int CountChar(QChar ch, const QString &s);
// Words separated by runs of tab, blank or ";".
int CountWords(const QString &s);
// Occurrences of Trim(sub), each search starting one character after the previous match.
int CountOccurrences(const QString &sub, const QString &s);
// 0: empty or not only digits and "/"; 2: holds a "/"; 1: only digits.
std::uint8_t DateTextKind(const QString &s);
// Every character is one of set (characters above 255 never are); True for "".
bool AllInCharSet(const QString &s, QStringView set);
bool AllDigits(const QString &s);
// The low byte of every character is CR, LF, 32..126 or 128..255; False for "".
bool IsPrintableText(const QString &s);
bool IsIdentStartChar(QChar ch);
// Character 0 for "".
QChar LastChar(const QString &s);

// ---- building and changing texts

QString RepeatChar(std::uint16_t n, QChar ch);
QString Spaces(std::uint8_t n);
void PadRight(QString &s, std::uint8_t n);
// n right-aligned in width, at most 8 leading blanks.
QString PadNumLeft(std::uint8_t width, std::uint16_t n);
// Adds blanks while the text is at most width pixels wide in font.
QString PadRightToWidth(const QFont &font, const QString &s, int width);
QString PadLeftToWidth(const QFont &font, const QString &s, int width);
int TextWidthInFont(const QFont &font, const QString &s);
// first..last joined by CR, "1er" for 1 with premier; "" when first > last.
QString NumberLines(std::uint16_t first, std::uint16_t last, bool premier);
QString CharsToLines(const QString &s);
QString BytesToStr(const QByteArray &bytes);
QString WordToTextOrEmpty(std::uint16_t w);
// w := the value of s (0..65534: True). 65535 gives w = $FFFF and False; a text that is no
// number or a value outside 0..65535 shows an error box and gives False, w unchanged.
bool TextToWord(const QString &s, std::uint16_t &w);
// Day offset of an agenda token ("J+5 ..."): 0 when its second character is a blank.
// Throws EConvertError when the number is not one.
int AgendaDayOffset(const QString &tok);
void DeleteAll(QString &s, const QString &sub);
QString ReplaceChar(const QString &s, QChar oldCh, QChar newCh);
// CR becomes sep, LF goes.
QString CRToSep(const QString &s, const QString &sep);
QString TrimTrailingCRLF(const QString &s);
void TrimChar(QString &s, QChar ch);
void TrimCharLeft(QString &s, QChar ch);
void TrimCharRight(QString &s, QChar ch);
// Removes trailing characters other than ASCII letters, digits and "_".
void TrimRightNonIdent(QString &s);
// Every run of ch becomes one ch.
void CollapseDoubleChar(QString &s, QChar ch);
QString DropLastChar(const QString &s);
QChar LowerChar(QChar ch);
// Trimmed texts equal without regard to case.
bool SameTrimText(const QString &a, const QString &b);
// Deletes the first item equal to s.
void DeleteListItem(const QString &s, QStringList &list);
// Keeps the lines without sub, each ended by CR LF.
void DeleteLinesWith(const QString &sub, QString &s);
// à->a, ç->c, è é ê->e, ô->o, ù û->u; True when ch was replaced.
bool UnaccentChar(QChar &ch);
// Unaccents s (with nameOnly only after its last "/" or "\"); with warn, one warning box
// names the result when something was replaced.
QString RemoveAccents(const QString &s, bool warn, bool nameOnly);
