// Reader of RTF (the program's own files and other word processors'): whatever it reads must
// write as RTF and read back to the same text.
#include "FuzzOutils.h"
#include "uRtf.h"

#include <QtGui/QColor>
#include <QtGui/QGuiApplication>
#include <QtGui/QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray rtf(reinterpret_cast<const char *>(data), qsizetype(size));
    RtfLooksFormatted(rtf);
    QTextDocument doc;
    if (!RtfToDocument(rtf, doc))
        return 0;
    const QByteArray ecrit = DocumentToRtf(doc, QColor(Qt::white));
    QTextDocument relu;
    check(RtfToDocument(ecrit, relu));
    check(relu.toPlainText() == doc.toPlainText());
    return 0;
}
