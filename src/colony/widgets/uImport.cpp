#include "uImport.h"

#include "kwRichEdit.h"
#include "uApiBox.h"
#include "uCorrigeNom.h"
#include "uDatesOutils.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uTraceur.h"
#include "uVisitHotes.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

namespace {
QPushButton *bouton(const char *nom, const QString &texte, QWidget *parent, QHBoxLayout *h)
{
    auto *b = new QPushButton(texte, parent);
    b->setObjectName(QLatin1String(nom));
    h->addWidget(b);
    return b;
}

const QString kEtape = QStringLiteral(",        -  ");
} // namespace

TImportForm::TImportForm(TEspaceVisite &espace, QWidget *parent) : QDialog(parent), m_espace(espace)
{
    setObjectName(QStringLiteral("ImportForm"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *v = new QVBoxLayout(this);
    auto *split = new QSplitter(this);
    reImport = new TkwRe(split);
    reImport->setObjectName(QStringLiteral("reImport"));
    reImport->setReadOnly(true);
    ImportMemo = new TkwRe(split);
    ImportMemo->setObjectName(QStringLiteral("ImportMemo"));
    ImportMemo->setReadOnly(true);
    v->addWidget(split, 1);
    auto *h = new QHBoxLayout;
    bColler = bouton("bColler", QStringLiteral("Coller et traiter"), this, h);
    bColler->setToolTip(QStringLiteral("Coller le message récupéré dans votre boite Mail"));
    bEnreg = bouton("bEnreg", QStringLiteral("Enregistrer cette visite"), this, h);
    bAutre = bouton("bAutre", QStringLiteral("Autre visite"), this, h);
    bAnnul = bouton("bAnnul", QStringLiteral("Annuler et fermer"), this, h);
    bClose = bouton("bClose", QStringLiteral("Fermer"), this, h);
    v->addLayout(h);
    resize(900, 560);

    PressePapier = [] { return QGuiApplication::clipboard()->text(); };
    CorrigeNom = [](const QString &nom, const QString &liste) { return CorrigeNomForm().Go(nom, liste); };
    connect(bColler, &QPushButton::clicked, this, [this] { bCollerClick(); });
    connect(bEnreg, &QPushButton::clicked, this, [this] { bEnregClick(); });
    connect(bAutre, &QPushButton::clicked, this, [this] { accept(); });
    connect(bClose, &QPushButton::clicked, this, [this] { accept(); });
    connect(bAnnul, &QPushButton::clicked, this, [this] { bAnnulClick(); });
}

TImportForm::~TImportForm() = default;

void TImportForm::Ouvre(TOBox &box)
{
    TraceStep("0A000");
    m_box = &box;
    rrDif = true;
    m_coordonnees = false;
    m_ignorees.clear();
    m_apercu = TMessageImport();
    sData.clear();
    setWindowTitle(QStringLiteral("Importer une visite par qr-code ou eMail: ") + Reglages.mail);
    reImport->setBGtext(-1);
    ImportMemo->setBGtext(-1);
    bEnreg->setEnabled(false);
    bAutre->setEnabled(false);
    m_espace.Instantane(box);
    setModal(true);
    show();
    reImport->clear();
    reImport->SetText(QStringLiteral("\r\n\r\n\r\n;Procédure:\r\n\r\n") + kEtape + QStringLiteral("ouvrir le mèle de la visite\r\n\r\n")
                      + kEtape + QStringLiteral("Copier son contenu dans le presse-papier\r\n\r\n") + kEtape
                      + QStringLiteral("Cliquer le bouton \"Coller et traiter\""));
}

void TImportForm::Go(TOBox &box)
{
    Ouvre(box);
    exec();
}

void TImportForm::affCode(const QString &a)
{
    reImport->clear();
    reImport->AddLine(QStringLiteral(":Code traité:"));
    for (qsizetype i = 0; i < a.size(); i += 45)
        reImport->LigneCoul(u'v', a.mid(i, 45));
}

void TImportForm::ER(const QString &a)
{
    reImport->AddLine(QString());
    reImport->AddLine(QStringLiteral(".Erreur : ") + a);
    reImport->AddLine(QString());
    reImport->AddLine(QStringLiteral("Impossible de continuer"));
}

void TImportForm::bCollerClick()
{
    TraceStep("0A104");
    ImportMemo->clear();
    bEnreg->setEnabled(false);
    const QString t = PressePapier ? PressePapier() : QString();
    if (!t.contains(u'{') || !t.contains(u'}')) {
        InfoBox(QStringLiteral("Aucun texte pertinent n'a été trouvé dans le presse-papier\r\rImpossible de continuer"), ibErreur);
        return;
    }
    sData = t;
    m_ignorees.clear();
    m_coordonnees = false;
    const qsizetype debut = sData.indexOf(u'{');
    affCode(sData.mid(debut + 1, sData.indexOf(u'}', debut) - debut - 1));
    bEnreg->setEnabled(VoirVisite());
}

bool TImportForm::rucherAccepte(const TMessageImport &m)
{
    if (!m.RucherDonne)
        return true;
    if (m.Rucher.isEmpty()) {
        if (InfoBox(QStringLiteral("Le nom du rucher n'a pas été transmis\rdans le courrier entrant..\r\rEst-ce bien \"") + m_box->Nom
                        + QStringLiteral("\" ?"),
                    ibOuiNon)
            != mrOui) {
            ER(QStringLiteral("Rucher inconnu, charger le rucher de destination"));
            return false;
        }
    } else if (m.Rucher != m_box->Nom && rrDif) {
        // The visit goes into the apiary the window was opened on, and nowhere else.
        if (InfoBox(QStringLiteral("Les noms de ruchers sont différents:\r\"") + m.Rucher + QStringLiteral("\" et \"") + m_box->Nom
                        + QStringLiteral("\"\r\rContinuer quand-même ?"),
                    ibOuiNon)
            != mrOui)
            return false;
    }
    rrDif = false;
    if (m.Coordonnees)
        m_coordonnees = InfoBox(QStringLiteral("Nouvelles coordonnées de rucher reçues:\rLatitude: ") + QString::number(m.Lat)
                                    + QStringLiteral(" Longitude: ") + QString::number(m.Long) + QStringLiteral("\r\r")
                                    + QStringLiteral("Les actualiser pour le rucher \"") + m_box->Nom + QStringLiteral("\" ?"),
                                ibOuiNon)
                        == mrOui;
    return true;
}

bool TImportForm::VoirVisite()
{
    TraceStep("0A105");
    ImportMemo->clear();
    const QStringList noms = NomsRuches(*m_box);
    TMessageImport m = DecodeMessage(sData, noms, m_ignorees);
    if (!m.Ok) {
        ER(m.Erreur);
        return false;
    }
    if (!rucherAccepte(m))
        return false;
    // Each name the apiary lacks is corrected or left out, then the whole message is read again.
    while (!m.Inconnues.empty()) {
        const TNomInconnu n = m.Inconnues.front();
        const QStringList restantes = RuchesRestantes(m, noms);
        const bool corriger =
            InfoBox(QStringLiteral("La ruche ") + n.Nom + QStringLiteral(" est introuvable dans ce rucher..\r\r") + QStringLiteral("Répondre\r")
                        + QStringLiteral("  - OUI pour corriger ce nom de ruche\r") + QStringLiteral("  - NON pour ignorer sa visite"),
                    ibOuiNon)
            == mrOui;
        const QString nouveau = corriger && CorrigeNom ? CorrigeNom(n.Nom, restantes.join(u' ')) : QString();
        if (!::CorrigeNom(sData, n, nouveau, restantes))
            m_ignorees << n.Nom;
        const qsizetype debut = sData.indexOf(u'{');
        affCode(sData.mid(debut + 1, sData.indexOf(u'}', debut) - debut - 1));
        m = DecodeMessage(sData, noms, m_ignorees);
        if (!m.Ok) {
            ER(m.Erreur);
            return false;
        }
    }
    for (const QString &d : m.Doubles)
        InfoBox(QStringLiteral("La visite de ") + d + QStringLiteral(" est trouvée 2 fois..\r\r") + QStringLiteral("La 2ème occurrence écrasera la 1ère."),
                ibAvertissement);
    reImport->AddLine(QString());
    reImport->AddLine(QStringLiteral("\t\tVisite de \"") + m_box->Nom + QStringLiteral("\" le ") + PackedDateToText(m.Date));
    ImportMemo->SetText(ApercuMessage(m, *m_box).join(QStringLiteral("\r\n")));
    m_apercu = m;
    return true;
}

void TImportForm::bEnregClick()
{
    TraceStep("0A106");
    bEnreg->setEnabled(false);
    reImport->clear();
    if (!m_box || !StockeMessage(*m_box, m_apercu)) {
        ER(QStringLiteral("Les ruches de l'aperçu ne sont plus toutes dans le rucher: rien n'est enregistré"));
        return;
    }
    if (m_coordonnees) {
        m_box->Lat = float(m_apercu.Lat);
        m_box->Long = float(m_apercu.Long);
    }
    for (const TGroupeImport &g : m_apercu.Groupes)
        for (const QString &n : g.Ruches)
            reImport->LigneCoul(u'v', QStringLiteral("Visite de ") + n + QStringLiteral(" enregistrée"));
    m_espace.MarqueModifie(*m_box);
    m_espace.ActPanel();
    bAutre->setEnabled(true);
}

void TImportForm::bAnnulClick()
{
    TraceStep("0A029");
    if (m_box) {
        m_box->Undo();
        m_espace.ActPanel();
    }
    reject();
}

void TImportForm::done(int r)
{
    TraceStep("0A00C");
    if (m_box) {
        m_box->OldFCour = nullptr;
        m_espace.Differe(4);
    }
    m_box = nullptr;
    QDialog::done(r);
}
