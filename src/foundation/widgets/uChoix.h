#pragma once
// TChoixForm: the one-of-n choice behind Choisir. An explanation on the left, the items as
// radio buttons on the right; a click on an item answers and closes the form.
#include <QtWidgets/QDialog>

class QFrame;
class QGroupBox;
class QTextEdit;

class TChoixForm : public QDialog {
    Q_OBJECT
public:
    explicit TChoixForm(QWidget *parent = nullptr);

    // Fills the form for one question and sizes it to its texts.
    void Prepare(const QString &Desc, const QStringList &items, bool Err, const QString &Titre);
    // Index of the clicked item, -1 while none was clicked.
    int Clicked() const { return m_clicked; }

    QTextEdit *REd;
    QFrame *Panel1;
    QGroupBox *rg;

private:
    int m_clicked = -1;
};

// Installs the form behind Choisir.
void InstallChoixForm();
