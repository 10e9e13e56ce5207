#pragma once
// A combo box of paths with a caption label: each item shows its folder part and its file part
// in two colours on alternating line colours, and the list works as a recent-items list.
#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtWidgets/QLabel>
#include <QtWidgets/QComboBox>

enum TPosition { Droite, Gauche, Centre };
enum TTitrePosition { BasP, DroiteP, GaucheP, HautP };

// The item colours.
struct TCouleur {
    QColor LigneImpaire;
    QColor LignePaire;
    QColor ItemSelect;
    QColor PathNonSelect;
    QColor PathSelect;
    QColor FileSelect;
    QColor FileNonSelect;
    TCouleur();
};

// text split after its last sep: the folder part (with that separator) and the file part; with
// repOnly a separator ending the text does not count as the last one. No separator: all folder.
struct TPathParts {
    QString path;
    QString file;
};
TPathParts SplitPathFile(const QString &text, QChar sep, bool repOnly);

// The recent-items list after a was used: items shorter than 6 characters and copies of a
// removed, a first, at most 10 items.
QStringList RecentItems(const QStringList &items, const QString &a);

// Where the title goes for a box at box with the title of size title, gap apart.
QRect TitleRect(const QRect &box, QSize title, TTitrePosition pos, int gap);

class TkwComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TkwComboBox(QWidget *parent = nullptr);
    ~TkwComboBox() override;

    TCouleur &Couleur() { return FCouleur; }
    TPosition PositionTexte() const { return FPositionTexte; }
    void SetPositionTexte(TPosition v);
    // The caption label "Titre", a sibling of the box.
    QLabel *ComboBoxTitre() const { return FComboBoxTitre; }
    int EspaceTitre() const { return FEspaceTitre; }
    void SetEspaceTitre(int v);
    TTitrePosition PositionTitre() const { return FPositionTitre; }
    void SetPositionTitre(TTitrePosition v);
    QChar CarSep() const { return FCarSep; }
    void SetCarSep(QChar c);
    bool RepOnly() const { return FRepOnly; }
    void SetRepOnly(bool v);

    // Puts a first in the recent-items list and selects it.
    void ActListe(const QString &a);
    // Reads the items from the text file nf when it exists.
    void Load(const QString &nf);
    // Writes the items to nf; a failure is ignored.
    void Save(const QString &nf);
    // Selects the item on the line where txt first occurs in the items' text (the first item
    // when it does not).
    void NewText(const QString &txt);

protected:
    bool event(QEvent *e) override;
    void changeEvent(QEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    friend class TkwItemDelegate;
    void placeTitle();
    TCouleur FCouleur;
    TPosition FPositionTexte = Gauche;
    QPointer<QLabel> FComboBoxTitre;
    int FEspaceTitre = 2;
    TTitrePosition FPositionTitre = HautP;
    QChar FCarSep = QLatin1Char('\\');
    bool FRepOnly = false;
};
