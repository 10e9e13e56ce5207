#pragma once
// The window in which help and information pages are shown: a page view with back, forward and
// close buttons on its right. Pages are fetched through the program's HTTP client and shown by
// a text browser (HTML and CSS as a rich-text document, no scripts).
#include <QtWidgets/QDialog>

#include <memory>

class QTextBrowser;
class QToolButton;
class QUrl;
class THttpClient;

class TInternetForm : public QDialog {
public:
    explicit TInternetForm(QWidget *parent = nullptr);
    ~TInternetForm() override;

    // Shows sUrl modally: h and w give the size (h = 0: laid over the main window). Nothing,
    // after the warning, without internet access.
    void Go(const QString &sUrl, int h, int w);
    // Go without the modal loop (the window is prepared and shown); false without access.
    bool open(const QString &sUrl, int h, int w);

    void bRetourClick();
    void bAvanceClick();
    void bCloseClick();
    // A link of the page: http and https pages open here, mailto addresses in the mail program;
    // anything else (local files, programs, other schemes) is ignored: pages come from outside.
    void linkClicked(const QUrl &link);

    QTextBrowser *WB;
    QToolButton *bRetour;
    QToolButton *bAvance;
    QToolButton *bClose;

private:
    std::unique_ptr<THttpClient> m_http;
};

// Installs the folder picker behind BrowseFolder.
void InstallFolderPicker();
