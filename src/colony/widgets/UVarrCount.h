#pragma once
// TVarForm: counting the mites on a tray photo by clicking on each. Modeless; it holds no hive,
// only the inspection form's varroa-fall box it was opened for, through a guarded pointer and a
// test that the inspection form still edits that visit; the count goes there at close.
#include "uVarrCountModele.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;

// The photo at full size with its marks and grid; a left click counts or uncounts a mite.
class TPhotoVarr final : public QWidget {
    Q_OBJECT
public:
    explicit TPhotoVarr(TVarrComptage &modele, QWidget *parent = nullptr);
    // The photo's size changed (a new photo).
    void Recharge();

Q_SIGNALS:
    void Clique(QPoint p);
    void Survole(QPoint p);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    TVarrComptage &m_modele;
};

class TVarForm final : public QWidget {
    Q_OBJECT
public:
    explicit TVarForm(QWidget *parent = nullptr);
    ~TVarForm() override;

    // Whether the visit the box belongs to is still the one being edited.
    using TToujours = std::function<bool()>;
    // Opens the form. Ed: the varroa-fall box to receive the count (nullptr: count only).
    void Go(QLineEdit *Ed = nullptr, TToujours toujours = {});

    // Loads the photo nf; an unreadable file says so and leaves the current count alone.
    bool ChargeImage(const QString &nf);
    // Sets the grid size (1..5) while there is no mark.
    void Quadrillage(int quad);
    // The magnifier under photo point p.
    void Loupe(QPoint p);
    // Mark size: delta > 0 grows, < 0 shrinks.
    void RectifTaille(int delta);
    // When marks exist, asks whether to give the count up; false when the user says No.
    bool SecuPrec();
    void ClicPhoto(QPoint p);
    void bExempleClick();
    void bChargerClick();
    void EnleverTousClick();
    // A pointer move over the thumbnail scrolls the photo there.
    void VignetteSurvol(QPoint p);

    const TVarrComptage &Modele() const { return m_modele; }

    TPhotoVarr *imVarr = nullptr;
    QScrollArea *sbVarr = nullptr;
    QLabel *imQuad = nullptr, *ImLoup = nullptr, *LabVarr = nullptr, *NbVarr = nullptr, *AideLab = nullptr;
    QPushButton *bExemple = nullptr, *bCharger = nullptr, *bMenu = nullptr, *bFermer = nullptr;
    QMenu *mQuadrillage = nullptr;
    QAction *mAgrandir = nullptr, *mReduire = nullptr, *mEnleverTous = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    TVarrComptage m_modele;
    QPointer<QLineEdit> m_editeur;
    QPoint m_survol{-1, -1}; // where the magnifier last looked (none yet)
    TToujours m_toujours;
    void majCompte();
    void majVignette();
};

// The one counting form of the program.
TVarForm &VarForm();
