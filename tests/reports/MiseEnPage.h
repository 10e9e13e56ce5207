#pragma once
// A report page laid out as the viewer shows it, to read how its cells wrap.
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtGui/QTextLayout>

#include <QtCore/QStringList>

// Of the words given, those that some cell of the page laid out largeur pixels wide cuts over two
// lines (a word missing from the page counts as cut).
inline QStringList MotsCoupes(const QString &html, int largeur, const QStringList &mots)
{
    QTextDocument doc;
    doc.setHtml(html);
    doc.setTextWidth(largeur);
    doc.documentLayout()->documentSize();
    QStringList coupes;
    for (const QString &mot : mots) {
        bool vu = false, coupe = false;
        for (QTextBlock b = doc.begin(); b.isValid() && !coupe; b = b.next()) {
            const QTextLayout *l = b.layout();
            if (!l || !b.text().contains(mot))
                continue;
            vu = true;
            // Each place of the word in the block lies within one line.
            for (qsizetype p = b.text().indexOf(mot); p >= 0 && !coupe; p = b.text().indexOf(mot, p + 1)) {
                const QTextLine ligne = l->lineForTextPosition(int(p));
                coupe = !ligne.isValid() || ligne.textStart() + ligne.textLength() < p + mot.size();
            }
        }
        if (!vu || coupe)
            coupes << mot;
    }
    return coupes;
}
