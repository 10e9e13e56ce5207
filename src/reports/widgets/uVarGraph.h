#pragma once
// TVarGraphForm: the varroa population model's window. It paints the year's picture of the
// model (uVarModele) and binds its controls: starting month, starting load, events placed with
// the mouse, zoom, background, copy, print and help.
#include "uDatesOutils.h"
#include "uVarModele.h"

#include <QtGui/QImage>
#include <QtWidgets/QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The picture, drawn stretched to the widget's size; it reports the mouse in its own coordinates.
class TVarImage : public QWidget {
    Q_OBJECT
public:
    explicit TVarImage(QWidget *parent = nullptr);
    QImage image;

Q_SIGNALS:
    void souris(QPoint p);
    void clic(QPoint p);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
};

class TVarGraphForm : public QDialog {
    Q_OBJECT
public:
    explicit TVarGraphForm(QWidget *parent = nullptr);

    void Go();
    void Draw(bool prt = false);
    // Handlers (public: the tests call them as the controls do).
    void cboxM0Change(QObject *sender);
    void ImMouseMove(QPoint p);
    void ImMouseDown(QPoint p);
    void bZoomClick();
    void bCoulFondClick();
    void bCopierClick();
    void bPrintClick();
    void bAideClick();
    void bCloseClick();
    void EraseEv();

    std::uint16_t jour = 0;
    PackedDate PremJanv = 0;
    std::uint16_t J0 = 0;
    TVarJours ev{};
    std::uint8_t m0 = 0;
    bool fondNoir = true;
    int alpha = 255; // the window's opacity 0..255
    const TVarResultat &resultat() const { return m_res; }

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    QString panel(int n) const;
    void setPanel(int n, const QString &t);

    TVarImage *Im;
    QComboBox *cboxM0;
    QSpinBox *udVar0;
    QLabel *BilanLab;
    QPushButton *bZoom;
    QList<QLabel *> m_panels;
    TVarResultat m_res;
    bool m_zoom = false;
};

