/*
 * Shows web pages in a small browser dialog and supplies the folder chooser. Go calls open, which
 * checks the connection, sizes the window and loads the page; the modal loop starts only if that
 * succeeded. The view asks loadResource for the page and its pictures, and http and https ones go
 * through the form's THttpClient. Clicked links come back to linkClicked, which decides what is
 * followed.
 */
#include "uNavigInternet.h"

#include "uDesktop.h"
#include "uDiversOutils.h"
#include "uFichiersOutils.h"
#include "uInternetOutils.h"
#include "uTraceur.h"

#include <QtCore/QUrl>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

// Trace ids of this unit: 0C000 Go, 0C004 bCloseClick, 0C100 bRetourClick, 0C101 bAvanceClick.

namespace {
// A text browser that fetches http and https resources (pages and pictures) over HTTP.
class TPageView final : public QTextBrowser {
public:
    TPageView(THttpClient &http, QWidget *parent) : QTextBrowser(parent), m_http(http) {}

    QVariant loadResource(int type, const QUrl &name) override
    {
        // Other schemes keep the standard loading of QTextBrowser.
        if (name.scheme() != u"http" && name.scheme() != u"https")
            return QTextBrowser::loadResource(type, name);
        const THttpClient::Result r = m_http.get(name.toString());
        if (r.ok)
            return r.body;
        // A missing picture or style sheet stays empty; only a failed page is replaced by an error
        // text.
        if (type != QTextDocument::HtmlResource)
            return QVariant();
        // Address and error are escaped, so that characters such as < are shown and not read as
        // markup.
        return QString(QStringLiteral("<p>Page inaccessible : ") + name.toString().toHtmlEscaped()
                       + QStringLiteral("</p><p>") + r.error.toHtmlEscaped() + QStringLiteral("</p>"));
    }

private:
    // Borrowed from the form, which owns the client.
    THttpClient &m_http;
};

QToolButton *button(const char *name, const QString &text, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// Takes the first QMainWindow found, even a hidden one; null when there is none.
QWidget *mainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w))
            return w;
    return nullptr;
}
} // namespace

// The client is created in the initializer list because the view built below takes a reference to
// it.
TInternetForm::TInternetForm(QWidget *parent) : QDialog(parent), m_http(std::make_unique<THttpClient>())
{
    setObjectName(QStringLiteral("InternetForm"));
    setWindowFlags(windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);

    WB = new TPageView(*m_http, this);
    WB->setObjectName(QStringLiteral("WB"));
    // The browser must not follow links by itself: anchorClicked is still sent, and linkClicked
    // chooses.
    WB->setOpenLinks(false);
    connect(WB, &QTextBrowser::anchorClicked, this, &TInternetForm::linkClicked);

    bRetour = button("bRetour", QStringLiteral("◀"), this);
    bAvance = button("bAvance", QStringLiteral("▶"), this);
    bClose = button("bClose", QStringLiteral("✕"), this);
    bRetour->setToolTip(QStringLiteral("Page précédente"));
    bAvance->setToolTip(QStringLiteral("Page suivante"));
    bClose->setToolTip(QStringLiteral("Fermer"));
    connect(bRetour, &QToolButton::clicked, this, &TInternetForm::bRetourClick);
    connect(bAvance, &QToolButton::clicked, this, &TInternetForm::bAvanceClick);
    connect(bClose, &QToolButton::clicked, this, &TInternetForm::bCloseClick);

    auto *bar = new QVBoxLayout;
    bar->addWidget(bRetour);
    bar->addWidget(bAvance);
    bar->addWidget(bClose);
    bar->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WB, 1);
    layout->addLayout(bar);
}

// Defined here, where THttpClient is a complete type, as unique_ptr needs in order to delete it.
TInternetForm::~TInternetForm() = default;

bool TInternetForm::open(const QString &sUrl, int h, int w)
{
    if (!InternetAvailable(true))
        return false;
    // h alone decides: with h at 0, w is ignored and the form is placed against the main window,
    // if there is one.
    if (h != 0)
        resize(w, h);
    else if (QWidget *main = mainWindow())
        AlignOnForm(*main, *this, 3);
    setWindowTitle(sUrl);
    // The type is given so that Qt does not guess it from the address's suffix.
    WB->setSource(QUrl(sUrl), QTextDocument::HtmlResource);
    show();
    return true;
}

void TInternetForm::Go(const QString &sUrl, int h, int w)
{
    TraceStep("0C000");
    if (open(sUrl, h, w))
        exec();
}

void TInternetForm::bRetourClick()
{
    TraceStep("0C100");
    if (WB->isBackwardAvailable())
        WB->backward();
}

void TInternetForm::bAvanceClick()
{
    TraceStep("0C101");
    if (WB->isForwardAvailable())
        WB->forward();
}

void TInternetForm::bCloseClick()
{
    TraceStep("0C004");
    // Closing the dialog also ends the exec loop started by Go.
    close();
}

void TInternetForm::linkClicked(const QUrl &link)
{
    // A relative link is completed from the current page: next.html on /docs/index.html gives
    // /docs/next.html. An absolute link is unchanged.
    const QUrl url = WB->source().resolved(link);
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https") {
        setWindowTitle(url.toString());
        WB->setSource(url, QTextDocument::HtmlResource);
    } else if (scheme == u"mailto") {
        // Mail links leave the browser through ShellOpen; any scheme other than these three is
        // ignored.
        ShellOpen(url.toString());
    }
}

void InstallFolderPicker()
{
    SetBrowseFolderHandler([](QString &folder, const QString &title) {
        const QString chosen = QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, folder,
                                                                 QFileDialog::ShowDirsOnly);
        // Empty means cancelled: folder keeps the caller's value.
        if (chosen.isEmpty())
            return false;
        folder = chosen;
        AddBackslash(folder);
        return true;
    });
}
