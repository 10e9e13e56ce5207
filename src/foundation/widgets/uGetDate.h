#pragma once
// TGetDateForm: the date input behind GetDate. It hands its date back; the caller applies it.
#include <QtWidgets/QDialog>

#include <cstdint>

class QCheckBox;
class QPushButton;
class QSpacerItem;
class TMoisJour;

class TGetDateForm : public QDialog {
    Q_OBJECT
public:
    explicit TGetDateForm(QWidget *parent = nullptr);

    // Sets the form up for mode md (caption, year button, replace-system-date box), empty date.
    void Prepare(std::uint8_t md);
    // The date shown (without clearing the control's Modified flag).
    std::uint16_t Date() const;

    void bOkClick();
    void bAnnulClick();

    TMoisJour *mjDate;
    QCheckBox *cbSyst;
    QPushButton *bOk;
    QPushButton *bAnnul;
    std::uint8_t md = 0;

private:
    void dateChanged();
    QSpacerItem *m_titre = nullptr; // as wide as the caption: the box is sized by its title
};

// Installs the form behind GetDate.
void InstallGetDateForm();
