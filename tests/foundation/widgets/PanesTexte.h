#pragma once
// The editable text controls of the program's windows, each kind once, for the tests that type
// and paste into all of them.
#include "kwRichEdit.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

#include <functional>
#include <memory>

struct PaneTexte {
    const char *nom;
    std::function<QWidget *()> cree;
};

inline const PaneTexte kPanesTexte[] = {
    {"TkwRe", [] { return static_cast<QWidget *>(new TkwRe); }},
    {"QTextEdit", [] { return static_cast<QWidget *>(new QTextEdit); }},
    {"QPlainTextEdit", [] { return static_cast<QWidget *>(new QPlainTextEdit); }},
    {"QLineEdit", [] { return static_cast<QWidget *>(new QLineEdit); }},
    {"QComboBox", [] {
         auto *c = new QComboBox;
         c->setEditable(true);
         return static_cast<QWidget *>(c);
     }},
};

inline QString TexteDuPane(QWidget *w)
{
    if (auto *t = qobject_cast<QTextEdit *>(w))
        return t->toPlainText();
    if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        return p->toPlainText();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    return static_cast<QLineEdit *>(w)->text();
}

// The pane shown, with the focus.
inline std::unique_ptr<QWidget> MontrePane(const PaneTexte &p)
{
    std::unique_ptr<QWidget> w(p.cree());
    w->show();
    w->activateWindow();
    w->setFocus();
    return w;
}
