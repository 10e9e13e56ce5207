#pragma once
// The plan history window "Plans de ruche": one row per visit of the current hive holding
// frame plans (its date button and a compact plan a body or super), grouped by season; the
// scroll box's menu chooses the seasons, copies the content as a picture or prints it.
// It holds its hive by a handle: an undo rebuilds the rows from the rebuilt hive, a removal or
// a close of the apiary empties and closes the window.
#include "uRefRuche.h"

#include <QtWidgets/QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class TFigure;
class TOBox;
class TPlanRuche;

class TPlansForm : public QWidget {
    Q_OBJECT
public:
    explicit TPlansForm(QWidget *parent = nullptr);
    ~TPlansForm() override;

    // Opens a visit of the hive shown in the inspection form (mode and date).
    using OuvreVisite = std::function<void(TOBox &box, TFigure &f, char mode, std::uint16_t date)>;
    void SetOuvreVisite(OuvreVisite o) { m_ouvre = std::move(o); }

    // Builds and shows the window for hive f of box.
    void Go(TOBox &box, TFigure &f);
    // The year items: annees := Tag (0 this season, 1 the earlier ones, 2 both), then Go.
    void AnClick(int Tag);
    // A row's date button: that visit in the inspection form, mode 'm'.
    void ButtonClick(std::uint16_t date);
    // Tag 0 the content to the clipboard as a picture; 1 printed at full page, 2 reduced.
    void CopyPrintClick(int Tag);
    // The content as a picture: white, with a black frame.
    QImage Image() const;
    void Fermer1Click();
    // The hive shown (nullptr once it went).
    TFigure *Ruche() const { return m_fig.get(); }

    int annees = 0;
    QScrollArea *sb = nullptr;
    QWidget *contenu = nullptr;
    QMenu *puPlans = nullptr;
    std::vector<TPlanRuche *> plr;
    std::vector<QPushButton *> boutons;
    std::vector<QLabel *> etiquettes;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void vide();
    void changeEspace(const TChangeEspace &c);

    TRefRuche m_fig;
    OuvreVisite m_ouvre;
    QList<QAction *> m_ans;
};
