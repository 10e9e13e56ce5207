#pragma once
// TPhotoForm: webcam pictures of a hive. Modeless; it holds its apiary and hive through the
// workspace's handles (their names make the legend and the file name) and closes when the
// apiary closes. The preview is a 100 ms timer whose handler is public; one snapshot at a time
// runs off the interface thread and its result reaches only a form still open.
#include "uRefRuche.h"

#include <QtWidgets/QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TOBox;
class TFigure;

class TPhotoForm final : public QWidget {
    Q_OBJECT
public:
    explicit TPhotoForm(QWidget *parent = nullptr);
    ~TPhotoForm() override;

    // Opens the form on apiary box and hive f (either may be nullptr).
    void Go(TOBox *box, TFigure *f);

    // The preview timer's tick: the latest frame into the preview.
    void Timer1Timer();
    void bDemarrerClick();
    void bArreterClick();
    void bDossierClick();
    void bPhotoClick();

    bool fActivated = false;
    // A snapshot is being written.
    bool EnCours() const { return m_enCours; }
    QTimer *Timer1 = nullptr;

    QComboBox *cbAppareils = nullptr, *cbLegende = nullptr;
    QLineEdit *edDossier = nullptr;
    QLabel *imPhoto = nullptr, *EtatLab = nullptr;
    QPushButton *bDemarrer = nullptr, *bArreter = nullptr, *bDossier = nullptr, *bPhoto = nullptr, *bFermer = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    TRefRucher m_rucher;
    TRefRuche m_ruche;
    bool m_enCours = false;
    int m_session = 0; // bumped at each close
    void montreEtat();
    void remplitLegendes();
    QString nomRucher() const;
    QString nomRuche() const;
};

// The one photo form of the program.
TPhotoForm &PhotoForm();
