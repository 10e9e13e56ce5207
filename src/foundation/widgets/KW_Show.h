#pragma once
// A label drawn raised or recessed; a "sensitive" one sinks while the mouse is over it.
#include <QtWidgets/QLabel>

enum TTextStyle { tsNone, tsRaised, tsRecessed };

class TKWLabel : public QLabel {
    Q_OBJECT
public:
    explicit TKWLabel(QWidget *parent = nullptr);
    explicit TKWLabel(const QString &text, QWidget *parent = nullptr);

    TTextStyle TextStyle() const { return FTextStyle; }
    void SetTextStyle(TTextStyle v);
    bool Sensible() const { return FSensible; }
    void SetSensible(bool v) { FSensible = v; }
    // The mouse is over the label.
    bool SousSouris() const { return FSousSouris; }
    // Accelerator prefixes ("&") are honoured (default true).
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool v);
    // Without transparency the label's colour fills it first (default false).
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool v);

protected:
    void paintEvent(QPaintEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;

private:
    TTextStyle FTextStyle = tsRaised;
    bool FSensible = false;
    bool FSousSouris = false;
    bool FShowAccelChar = true;
    bool FTransparent = false;
};
