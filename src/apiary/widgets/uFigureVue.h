#pragma once
// The symbol of one hive on the plan: it paints the hive and answers the mouse (zones and
// cursors, drag, placing, edge scrolling, the information bubble, the current hive on enter).
#include <QtCore/QPoint>
#include <QtWidgets/QWidget>

#include <cstdint>

class TFigure;
class TOBox;
class TOBoxVue;

class TFigureVue : public QWidget {
    Q_OBJECT
public:
    // Zones of the symbol, as the cursor shows them.
    enum TZone { zReine, zMain, zDeplace };

    TFigureVue(TFigure *f, TOBoxVue *vue, QWidget *plan);
    ~TFigureVue() override;

    TFigure *Figure() const { return m_f; }
    // Follows the hive's place and size.
    void Suit();
    // The zone of a point of the symbol: the queen disc, the body (hand), the rim (drag).
    static TZone ZoneDe(const QPoint &pt);

    // The pen of the symbol ($BBGGRR): green while pressed, blue to turn the hive.
    std::uint32_t Plume = 0x000000;
    // Where the left button went down (MouseDownSpot of the box).
    QPoint MouseDownSpot;
    // The zone under the mouse at the last move or press.
    TZone Zone = zMain;

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;

private:
    TOBox &box() const;
    void montreBulle();
    void placeBulle();

    TFigure *m_f;
    TOBoxVue *m_vue;
    bool m_ignoreRelache = false; // the press opened a form: its release is not ours
};
