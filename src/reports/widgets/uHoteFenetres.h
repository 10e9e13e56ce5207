#pragma once
// What the report windows that stay open (charts, synthesis, plan options) ask of the program
// around them. Such a window holds its apiary and hives through the workspace's handles
// (uRefRuche.h), never a box pointer beyond the call that gave it. The shell serves it over the
// workspace; until then the windows run alone (tests).
#include <QtCore/QRect>
#include <QtCore/QString>

#include <cstdint>

class TOBox;

class IHoteFenetres {
public:
    virtual ~IHoteFenetres() = default;
    // Hive nom of box becomes the current hive.
    virtual void RendCourante(TOBox &box, const QString &nom);
    // The history window of hive nom of box.
    virtual void Historique(TOBox &box, const QString &nom);
    // The hive chooser in list mode 'X' over box's hives; "_" when cancelled.
    virtual QString ChoixRuches(TOBox &box, const QString &complement);
    // The main window's canned status c, completed with ajout.
    virtual void Statut(char c, const QString &ajout);
    // The main window's frame on the screen (empty: none).
    virtual QRect CadrePrincipal();
    // The plan view of box copies or prints its plan with these flags.
    virtual void CopieImage(TOBox &box, std::uint8_t drapeaux);
};

IHoteFenetres &HoteFenetres();
// Installs host (not owned; nullptr gives the do-nothing one back); returns the previous one.
IHoteFenetres *SetHoteFenetres(IHoteFenetres *host);
