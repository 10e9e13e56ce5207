/*
 * Reads and writes the planning windows' text files through free functions that hold no state.
 * Callers learn the outcome from a bool, and the question asked before text is dropped relies
 * entirely on the two callbacks they pass in.
 */
#include "uDialoguesPlanning.h"

#include "uFichiersOutils.h"
#include "uRichInfo.h"
#include "uRtf.h"
#include "uTextesOutils.h"
#include "uRucherOutils.h"

#include <QtCore/QFile>
#include <QtWidgets/QTextEdit>

#include <QtCore/QFileInfo>

QString ForceExtension(const QString &name, const QString &ext)
{
    // Only the last suffix is replaced: plan.v2.txt with .rtf gives plan.v2.rtf, and plan gives
    // plan.rtf.
    const QFileInfo fi(name);
    const QString base = fi.suffix().isEmpty() ? name : name.left(name.size() - fi.suffix().size() - 1);
    return base + ext;
}

bool ChargeTexteRiche(const QString &fichier, QTextEdit &edit, QByteArray *octets)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray lu = f.readAll();
    if (!RtfToDocument(lu, *edit.document()))
        edit.setPlainText(SplitLines(ReadTextFile(fichier, false)).join(QLatin1Char('\n')));
    // octets is filled only once the file has been read, so a failed open leaves the caller's
    // bytes as they were.
    if (octets)
        *octets = lu;
    return true;
}

bool EcritTexteRiche(const QString &fichier, const QTextEdit &edit)
{
    QString raison;
    if (!WriteWholeFile(fichier, DocumentToRtf(*edit.document(), edit.palette().base().color()), &raison)) {
        ErreurEcriture(fichier, raison);
        return false;
    }
    return true;
}

bool SauverAvant(const QString &question, const std::function<bool()> &modifie, const std::function<void()> &sauve)
{
    if (!modifie())
        return true;
    const std::uint8_t r = InfoBox(question, ibOuiNonAnnuler);
    if (r == mrOui)
        sauve();
    // A save that did not happen (its dialog cancelled, a failed write) keeps the text.
    return r == mrNon || (r == mrOui && !modifie());
}
