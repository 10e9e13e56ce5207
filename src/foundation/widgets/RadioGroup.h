#pragma once
// TRadioGroup: a framed group of exclusive choices read and set by index (-1 = none chosen),
// the forms' radio groups.
#include <QtWidgets/QGroupBox>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(const QString &caption, const QStringList &items, QWidget *parent = nullptr, int columns = 1);

    int ItemIndex() const;
    // Checks item i; -1 or an index past the end leaves none checked. No OnClick.
    void setItemIndex(int i);
    int count() const;
    QRadioButton *button(int i) const;

Q_SIGNALS:
    // The user chose item i.
    void OnClick(int i);

private:
    QButtonGroup *m_group;
};
