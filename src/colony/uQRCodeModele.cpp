/*
 * Turns a hive into the text of its QR label, and a list of labels into one document. defText
 * gathers the ticked facts line by line from the queen, the visits and the partition bytes;
 * TexteEtiquetteRucher falls back on the hive's name when that gives nothing. DocumentEtiquettes
 * receives codes already encoded and draws them at the wanted scale, and RtfEtiquettes converts
 * its document to RTF. No state is kept between calls.
 */
#include "uQRCodeModele.h"

#include "uApiBox.h"
#include "uApiTypes.h"
#include "uRtf.h"
#include "uRucheTextes.h"
#include "uTraceur.h"

#include <QtCore/QUrl>
#include <QtGui/QColor>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextImageFormat>

#include <cmath>

namespace {

// A partition position counts from 1 to 20.
bool positionPartition(int p) { return p >= 1 && p <= 20; }

// A byte outside 1 to 20 counts as no partition on that side: 4 and 9 give "Partition en position
// 4 et 9", 4 and 0 give "Partition en position 4".
QString textePartition(const TFigure &F)
{
    const int a = F.PropRuche[ppPartitionG];
    const int b = F.PropRuche[ppPartitionD];
    const QString debut = QStringLiteral("Partition en position ");
    if (positionPartition(a) && positionPartition(b))
        return debut + QString::number(a) + QStringLiteral(" et ") + QString::number(b);
    if (positionPartition(a))
        return debut + QString::number(a);
    if (positionPartition(b))
        return debut + QString::number(b);
    return QStringLiteral("Pas de partition");
}

} // namespace

int EchelleExport(int i)
{
    return i >= 0 && i < int(EchellesExport.size()) ? EchellesExport[std::size_t(i)] : EchellesExport[0];
}

int TiretsSeparateur(int pixels)
{
    // 10 pixels a module give 48 dashes, 25 give 120.
    return int(std::lround(pixels * 4.8));
}

QString defText(const TFigure &F, std::uint8_t q, const TOptionsEtiquette &o)
{
    TraceStep("13101");
    const QString nl = QStringLiteral("\r\n");
    QString a = q == 0 ? F.NomR + QStringLiteral(":") + nl : QString();
    if (o.Reine) {
        QString r = InfoReine(F, QStringLiteral("\r"));
        // The pair goes first, as one blank: replacing CR and LF singly would leave two.
        r.replace(nl, QStringLiteral(" "));
        r.replace(QLatin1Char('\r'), QLatin1Char(' '));
        r.replace(QLatin1Char('\n'), QLatin1Char(' '));
        a += r + nl;
    }
    const auto last = [&](bool coche, std::uint8_t genre, bool varroas) {
        if (!coche)
            return;
        QString t = F.Visits.Last(genre);
        if (t.isEmpty())
            return;
        // Only the count's own " en ": a queen "née en 2023" above keeps hers.
        if (varroas) {
            const qsizetype i = t.indexOf(QStringLiteral(" en "));
            if (i >= 0)
                t.replace(i, 4, QStringLiteral(" varroa(s) en "));
        }
        a += t + nl;
    };
    last(o.LastVisDate, 0, false);
    last(o.Trait, 1, false);
    last(o.Nour, 2, false);
    last(o.Var, 4, true);
    if (o.Partit)
        a += textePartition(F) + nl;
    // Two passes bring a run of up to four blanks down to one: four become two, then one.
    a.replace(QStringLiteral("  "), QStringLiteral(" "));
    a.replace(QStringLiteral("  "), QStringLiteral(" "));
    // Whatever was added above ends with nl, so this removes exactly the last line break; an empty
    // text stays empty.
    a.chop(2);
    return a;
}

QString TexteEtiquetteRucher(const TFigure &F, const TOptionsEtiquette &o)
{
    // Mode 1 leaves the name out, so the text is also empty when a box is ticked but the hive has
    // nothing to tell for it.
    const QString a = defText(F, 1, o);
    return a.isEmpty() ? F.NomR + QStringLiteral(":") : a;
}

void DocumentEtiquettes(QTextDocument &doc, const std::vector<TEtiquetteQR> &etiquettes, int pixels)
{
    TraceStep("13102");
    doc.clear();
    QTextCursor c(&doc);
    const QString tirets(TiretsSeparateur(pixels), QLatin1Char('-'));
    for (std::size_t i = 0; i < etiquettes.size(); ++i) {
        const TEtiquetteQR &e = etiquettes[i];
        if (i > 0) {
            c.insertBlock();
            c.insertText(tirets);
            c.insertBlock();
        }
        c.insertText(e.nom);
        c.insertBlock();
        const QImage img = ImageQR(e.code, pixels);
        if (img.isNull()) {
            c.insertText(e.code.erreur);
            continue;
        }
        // The index keeps the names distinct, even for two hives of the same name; the image
        // format below finds the picture by this name.
        const QString nom = QStringLiteral("etiquette-") + QString::number(i) + QStringLiteral(".png");
        doc.addResource(QTextDocument::ImageResource, QUrl(nom), img);
        QTextImageFormat f;
        f.setName(nom);
        f.setWidth(img.width());
        f.setHeight(img.height());
        c.insertImage(f);
    }
}

QByteArray RtfEtiquettes(const std::vector<TEtiquetteQR> &etiquettes, int pixels)
{
    QTextDocument doc;
    DocumentEtiquettes(doc, etiquettes, pixels);
    return DocumentToRtf(doc, QColor());
}
