#pragma once
// TMoisJour: the program's date entry, a group box with a month list, a day list and a year
// button. Its rules and public fields come from TMoisJourModel; this is the window around them.
#include "uMoisJourModel.h"

#include <QtWidgets/QGroupBox>

class QComboBox;
class QLabel;
class QPushButton;

class TMoisJour : public QGroupBox, public TMoisJourModel {
    Q_OBJECT
public:
    explicit TMoisJour(QWidget *parent = nullptr);
    ~TMoisJour() override;

    // The caption (" Date " at creation); SetModif may change it.
    void setCaption(const QString &caption);

    QComboBox *Mois;
    QComboBox *Jour;
    QLabel *lab;
    QPushButton *bAn;

    void Refresh() override;

Q_SIGNALS:
    void OnChange();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QWidget *w);
    bool m_syncing = false;
};
