#pragma once
// A rich edit that shows web links as links and reports a left click on one.
// It is a plain QTextEdit today; the coloured rich-text pane can take its place as the base
// class, since only the mouse press and the link marks are added here.
#include <QtWidgets/QTextEdit>

#include <functional>
#include <vector>

class TRichEditURL;
using TURLClickEvent = std::function<void(TRichEditURL *Sender, const QString &URL)>;

struct TUrlSpan {
    int start;
    int length;
};
// The links of one text: scheme links (http, https, ftp, file, mailto, news...) and "www."
// names, without the punctuation that ends a sentence.
std::vector<TUrlSpan> FindUrls(const QString &text);

class TRichEditURL : public QTextEdit {
    Q_OBJECT
public:
    explicit TRichEditURL(QWidget *parent = nullptr);

    TURLClickEvent OnURLClick;

    // The link under the point (viewport coordinates), empty when none; span gets its place.
    QString UrlAt(QPoint p, int *start = nullptr, int *length = nullptr) const;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    void markLinks();
};
