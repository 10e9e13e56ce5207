#pragma once
// The hive synthesis without its window: one hive's block (its state, its queen with the last
// sightings, or the meaning of its plan attributes) and the pane's text that a series of
// blocks makes. The hives already shown are kept by name, so that in add mode a hive is added
// once, whatever the other names hold ("R1" after "AR1").
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>

class TFigure;

enum TQuoiSynthese : std::uint8_t { syEtat = 0, syReine = 1, syAttributs = 2 };

struct TBlocSynthese {
    QString libelle; // "\tRuche ", "\tReine de ", "Attribut de "
    QString contenu;
};

// The block of hive f; none when there is nothing to show (attributes of a hive without any).
// The legends are the preferences' fill and outline legends (a heading, then one line an
// attribute, "$BBGGRR text").
std::optional<TBlocSynthese> BlocSynthese(std::uint8_t q, const TFigure &f, const QStringList &legendeRemplissage,
                                          const QStringList &legendeContour);
// The last sightings of the queen and of fresh eggs, from the newest visit: one line each,
// "\r* Dernier aperçu de la reine le 12/5/2025"; nothing for what was never seen.
QString DerniersApercus(const TFigure &f);

class TSynthese {
public:
    enum TSuite : std::uint8_t {
        Arret,  // nothing to show: the pane was emptied and the window is left alone
        Montre, // the window shows the pane (also when add mode had nothing to add)
    };

    std::uint8_t Quoi = syEtat;
    QStringList lignes; // the pane, line by line (a block's content may hold line breaks)
    QStringList ruches; // the hives shown, by name

    // The block of f, appended in add mode (unless f is shown already), else in place of
    // the pane's text. titre is the application's title, rucher the apiary's name.
    TSuite Go(std::uint8_t q, const QString &titre, const QString &rucher, const TFigure &f, bool ajout,
              const QStringList &legendeRemplissage, const QStringList &legendeContour);
    void Vide();
    QString Texte() const { return lignes.join(QLatin1Char('\r')); }
    // The pane's line count as shown.
    int NombreLignes() const;
    // The print title of the blocks shown last; empty for attributes.
    QString TitreImpression(const QString &titre) const;
};

// The window's client height for a text of that height as the pane lays it out (wrapped lines
// included), kept within the screen's height.
int HauteurSynthese(int hauteurTexte, int hauteurEcran);
// The window's top: above the main window's bottom, never above the screen's top.
int HautSynthese(int hautPrincipale, int hauteurPrincipale, int hauteurFenetre, int hautEcran);
