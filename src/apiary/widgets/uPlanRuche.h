#pragma once
// The frame-plan control: one body or super of a hive as a row of coloured frame cells, one
// letter a frame; the complete form edits the plan by clicking cells or typing letters.
#include <QtWidgets/QFrame>

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QTimer;

class TPlanRuche : public QFrame {
    Q_OBJECT
public:
    // The frame-plan alphabet: the position of a letter is its content index.
    static const QString Alphabet;

    // Complete (editable) control, not a super.
    explicit TPlanRuche(QWidget *AOwner);
    // Ownerless control: bit 0 of mode sets Complet, bit 1 Hausse.
    explicit TPlanRuche(int mode);
    ~TPlanRuche() override;

    // Index of colour cl ($BBGGRR) in the colour column, -1 when absent.
    static int getIdColor(std::uint32_t cl);
    // The colour ($BBGGRR) and label of content k (0..15).
    static std::uint32_t CouleurContenu(int k);
    static QString LibelleContenu(int k);

    // nCadres := CadresCount unless 255; width := nCadres x 16 x Scale rounded, + 3.
    void SetWidth(std::uint8_t CadresCount, float Scale);
    void ShowChars(bool b);
    // The letters of the frames; right-trimmed when Reduit.
    QString GetPlan(bool Reduit);
    // Ignored unless S has 2 to 12 characters.
    void SetPlan(const QString &S);
    // Shifts the plan one frame left (0, first letter blank) or right (1, last letter blank);
    // True when it moved.
    bool DecalChars(std::uint8_t Sens);
    void Init(std::uint8_t nCad, bool h, float Scale);

    // The typing timer's handler (100 ms after the last key).
    void pvTimerTimer();

    bool Complet = false;
    bool Hausse = false;
    std::uint8_t nCadres = 12;
    std::uint8_t cdrCour = 0;
    std::uint8_t OldCdrCour = 0;

    QFrame *advP = nullptr;
    std::array<QLabel *, 12> Cdr{};
    QFrame *pv = nullptr;
    std::array<QLineEdit *, 12> Chars{};
    QTimer *pvTimer = nullptr;

Q_SIGNALS:
    // The plan was changed by the user (a click on a cell, typed letters applied); frame is
    // the clicked cell (1..12), 0 after typing.
    void Clic(int frame);
    // "Cadre " + the text of the cell under the mouse, when that frame changes.
    void Statut(const QString &texte);
    // A refused character (after the beep).
    void Refus();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void Construit();
    void ColoreCadre(int i, std::uint32_t colour, bool cycle);
    QString LitLettres();
    void CliqueCadre(int i);
    bool ToucheLettre(int i, QKeyEvent *ke);
    void Focalise(int i);
    // Cells, letters and strip at scale Scale of their designed places.
    void Place(float Scale);
    float m_echelle = 1;
    int m_hauteur = 0;
};
