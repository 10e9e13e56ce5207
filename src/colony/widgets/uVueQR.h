#pragma once
// A QR code on screen: the module picture (one pixel a module) scaled without smoothing, on
// white; a code that could not be made shows its message in the white box instead.
#include "uQRMatrice.h"

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

class TVueQR : public QWidget {
    Q_OBJECT
public:
    enum class Echelle {
        Etiree,  // stretched over the whole control
        Facteur, // one factor for both sides from the top-left corner: width over the picture's
                 // width when the control is narrower than high, else height over height
    };
    explicit TVueQR(Echelle e, QWidget *parent = nullptr);

    void SetCode(const TMatriceQR &code);
    const TMatriceQR &Code() const { return m_code; }
    const QImage &Image() const { return m_image; }
    // Where the picture lands in the control (empty without a picture).
    QRect Cible() const;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    Echelle m_echelle;
    TMatriceQR m_code;
    QImage m_image;
};
