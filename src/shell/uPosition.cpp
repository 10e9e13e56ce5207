/*
 * Opens an apiary's place in a web map and stores the coordinates the user pastes back. Go binds
 * the form to the apiary and shows it beside the browser; bOkClick reads the text and writes
 * latitude and longitude into that apiary. The form is not modal, so the apiary can be closed or
 * freed in between: it is held in m_box and asked for again at OK. A successful OK, a cancel and
 * the notice that the tab closes each drop m_box and close the form.
 */
#include "uPosition.h"

#include "uApiBox.h"
#include "uApiHote.h"
#include "uInternetOutils.h"
#include "uPositionRucher.h"
#include "uRichInfo.h"
#include "uTraceur.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

TPositionForm *PositionForm = nullptr;

TPositionForm::TPositionForm(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("PositionForm"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    auto *lay = new QGridLayout(this);
    lInstructions = new QLabel(QStringLiteral("1. Localiser et cliquer le centre du rucher\n2. Cliquer les coordonnées en bas de "
                                              "page\n3. Copier / coller les coordonnées depuis\n    le volet de gauche puis "
                                              "cliquer OK."),
                               this);
    lInstructions->setObjectName(QStringLiteral("lInstructions"));
    lInstructions->setStyleSheet(QStringLiteral("color: lime;"));
    lCoord = new QLabel(QStringLiteral("Coordonnées"), this);
    lCoord->setObjectName(QStringLiteral("lCoord"));
    lCoord->setStyleSheet(QStringLiteral("color: silver;"));
    ed = new QLineEdit(this);
    ed->setObjectName(QStringLiteral("ed"));
    ed->setMinimumWidth(220);
    // The filter sees a press before the edit does, so a click empties the field first and the
    // pasted text replaces the one Go put there.
    ed->installEventFilter(this);
    bOk = new QPushButton(QStringLiteral("OK"), this);
    bOk->setObjectName(QStringLiteral("bOk"));
    bAnnul = new QPushButton(QStringLiteral("Annuler"), this);
    bAnnul->setObjectName(QStringLiteral("bAnnul"));
    lay->addWidget(lInstructions, 0, 0, 1, 2);
    lay->addWidget(lCoord, 1, 0, 1, 2);
    lay->addWidget(ed, 2, 0, 1, 2);
    auto *bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(bOk);
    bas->addWidget(bAnnul);
    lay->addLayout(bas, 3, 0, 1, 2);
    connect(bOk, &QPushButton::clicked, this, [this] { bOkClick(); });
    connect(bAnnul, &QPushButton::clicked, this, [this] { bAnnulClick(); });
    // The first form built becomes the global one; a later one leaves it alone, and the destructor
    // clears the pointer only for its own form.
    if (!PositionForm)
        PositionForm = this;
    // The tab of its apiary closing: the form closes without change.
    connect(&AvisEspace(), &TAvisEspace::Change, this, [this](const TChangeEspace &c) {
        if (c.Genre == TGenreChange::Fermee && c.Concerne(m_box)) {
            m_box = TRefRucher();
            close();
        }
    });
}

TPositionForm::~TPositionForm()
{
    if (PositionForm == this)
        PositionForm = nullptr;
}

void TPositionForm::Go(TOBox &box)
{
    TraceStep("10000");
    // Tested before m_box changes, so a refused call leaves a form that is already open bound to
    // its earlier apiary.
    if (!InternetAvailable(true))
        return;
    m_box = &box;
    // The move below uses width() and height(), so the size must be settled first. On a 1920 x
    // 1080 screen a form of 300 x 150 goes to 1618, 880.
    adjustSize();
    if (const QScreen *s = QGuiApplication::primaryScreen()) {
        const QRect r = s->geometry();
        move(r.width() - width() - 2, r.height() - height() - 50);
    }
    const TAdresseCarte a = AdresseCarte(box);
    // With no text for this apiary, the field keeps what it held before.
    if (!a.Texte.isEmpty())
        ed->setText(a.Texte);
    OuvreOuDit(a.Url);
    // Shown at once and kept above the browser; nothing waits for the map.
    show();
    raise();
}

void TPositionForm::bOkClick()
{
    TraceStep("10020");
    // Null once the apiary was freed; the form then closes and nothing is written.
    TOBox *box = m_box.get();
    if (!box) {
        close();
        return;
    }
    float lat = 0, lon = 0;
    // Text that does not read leaves the form open and bound and the apiary unchanged, so the user
    // can correct it and press OK again.
    if (!LitCoordonnees(ed->text(), lat, lon)) {
        InfoBox(QStringLiteral("Coordonnées non reconnues : ") + ed->text()
                    + QStringLiteral("\r\rColler la latitude et la longitude copiées depuis la carte,\r")
                    + QStringLiteral("séparées par une virgule (par exemple 46.12345,2.54321)."),
                ibAvertissement);
        return;
    }
    box->Lat = lat;
    box->Long = lon;
    box->Edite(nullptr, TChamp::Texte);
    m_box = TRefRucher();
    close();
}

void TPositionForm::bAnnulClick()
{
    TraceStep("10029");
    m_box = TRefRucher();
    close();
}

void TPositionForm::edClick() { ed->clear(); }

bool TPositionForm::eventFilter(QObject *o, QEvent *e)
{
    if (o == ed && e->type() == QEvent::MouseButtonPress)
        edClick();
    // The press still goes on to the edit, which takes the focus and the cursor as usual.
    return QWidget::eventFilter(o, e);
}

void TPositionForm::mousePressEvent(QMouseEvent *e)
{
    // Borderless: dragged from anywhere on its surface.
    if (e->button() == Qt::LeftButton && windowHandle())
        windowHandle()->startSystemMove();
    QWidget::mousePressEvent(e);
}
