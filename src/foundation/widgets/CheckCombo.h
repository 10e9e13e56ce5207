#pragma once
// TCheckedComboBox: a combo box whose drop-down is a list of check boxes. The closed control
// shows the checked items as one text; the program reads and writes the checks as a 16-bit
// mask. The rules live in TCheckComboModel; this is the window around them.
#include "uCheckComboModel.h"

#include <QtGui/QColor>
#include <QtWidgets/QFrame>

class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QToolButton;
class TCheckComboPopup;

class TCheckedComboBox : public QFrame {
    Q_OBJECT
public:
    explicit TCheckedComboBox(QWidget *parent = nullptr);
    ~TCheckedComboBox() override;

    QStringList Items() const { return FModel.Items(); }
    // Copies the items; all unchecked, result text empty.
    void setItems(const QStringList &items);

    std::uint16_t GetValue() const { return FModel.GetValue(); }
    void setValue(std::uint16_t Value);
    void doCheck(std::uint16_t Value);
    bool IsChecked(int Index) const { return FModel.IsChecked(Index); }
    // Same as a click on the item's check box; false when nothing changed (refused or past the end).
    bool SetChecked(int Index, bool Checked);
    void SetCheckedAll();
    void SetUnCheckedAll();
    void Clear();
    QString GetText(QChar ch = QChar()) const { return FModel.GetText(ch); }
    int CheckedCount() const { return FModel.CheckedCount(); }
    // The text the closed control shows.
    QString Text() const;

    // Opens the drop-down under the control (above it near the bottom of the screen).
    void ShowCheckList();
    bool DroppedDown() const;

    QString CapSelectAll() const { return FCapSelAll; }
    void setCapSelectAll(const QString &caption) { FCapSelAll = caption; }
    QString CapDeSelectAll() const { return FCapDeselAll; }
    void setCapDeSelectAll(const QString &caption) { FCapDeselAll = caption; }
    QColor NotFocusColor() const { return FNotFocusColor; }
    void setNotFocusColor(const QColor &colour);
    bool Sorted() const { return FModel.Sorted(); }
    void setSorted(bool sorted);
    TCHBQuoteStyle QuoteStyle() const { return FModel.QuoteStyle(); }
    void setQuoteStyle(TCHBQuoteStyle style) { FModel.SetQuoteStyle(style); }
    int Columns() const { return FColumns; }
    void setColumns(int columns);
    int DropDownLines() const { return FDropDownLines; }
    // Only 6 to 10; other values are ignored.
    void setDropDownLines(int lines);
    QString EmptyValue() const { return FModel.EmptyValue(); }
    void setEmptyValue(const QString &text);
    bool SortDisplay() const { return FModel.SortDisplay(); }
    void setSortDisplay(bool on);
    QString OnlyString() const { return FModel.OnlyString; }
    void setOnlyString(const QString &word);
    QString Version() const { return QStringLiteral("1.7"); }
    void setVersion(const QString &) {}

    // Drop-down width in half control widths.
    int kWidth = 2;

    QSize sizeHint() const override;

Q_SIGNALS:
    void OnChange();
    void OnCloseUp();
    void OnEnter();
    void OnExit();
    void OnClick();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TCheckComboPopup;
    void refreshText();
    void syncChecks();
    void fillList();
    void layoutParts();
    int followFontHeight() const;
    void paintEdit(const QColor &colour);

    TCheckComboModel FModel;
    QString FCapSelAll;
    QString FCapDeselAll;
    QLineEdit *FEdit;
    QToolButton *FButton;
    TCheckComboPopup *FPrivForm; // top-level popup, owned here
    QListWidget *FListBox;
    QMenu *FPopup;
    QAction *FSelectAll;
    QAction *FDeSelectAll;
    QColor FNotFocusColor = Qt::white;
    int FColumns = 1;
    int FDropDownLines = 6;
};
