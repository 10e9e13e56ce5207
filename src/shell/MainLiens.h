#pragma once
// The wiring sources of the main window (Main*.cpp): each binds its family's commands to the
// command table from here, over the window's public side, and keeps its routines to itself.
#include "uDatesOutils.h"

#include <cstdint>
#include <functional>

class QMenu;
class QString;
class TFigure;
class TOBox;
class TOBoxVue;
class TmainForm;

// Help pages, version check and contact (MainAide.cpp).
void LieCommandesAide(TmainForm &f);
// The weather page (also the inspection form's "Prévisions") and the donation page (also the
// about box's button).
void Meteo1Click();
void SoutenirMelvado1Click();
// Photos, hive search, the reset, the data folder, the corrections, position and search
// forms (MainServices.cpp).
void LieCommandesServices(TmainForm &f);
// The apiary rucher opened or activated, its hive nom shown on the plan.
void MontreRucheDans(TmainForm &f, const QString &rucher, const QString &nom);
// The frame windows: equipment, transfer diagram, attribute chooser (MainCadres.cpp).
void LieCommandesCadres(TmainForm &f);
// The properties form and the copying form (MainProprietes.cpp).
void LieCommandesProprietes(TmainForm &f);
// The phone application's page and the hive labels (MainQR.cpp).
void LieCommandesQR(TmainForm &f);
// The pasted visit message and the phone TCP link (MainImport.cpp).
void LieCommandesImport(TmainForm &f);
// The phone link's window on box (nullptr: none); justConfig: the configuration run.
void OuvreLiaison(TmainForm &f, TOBox *box, bool justConfig);
// The history commands (MainHistorique.cpp).
void LieCommandesHistorique(TmainForm &f);
// The history window in mode ('h', 'c', 'd', 'f', 'l', 'o') on box and its hive f.
bool OuvreHistorique(TmainForm &w, char mode, TOBox &box, TFigure *f, PackedDate Dat);
// The inspection form's commands (MainVisite.cpp).
void LieCommandesVisite(TmainForm &f);
// The hive symbols of a new tab's plan open the inspection form.
void ConnecteVisite(TmainForm &f, TOBoxVue *vue);
// The inspection form lets go of box, which is being freed.
void OublieVisite(TmainForm &f, TOBox &box);
// The charts, the synthesis, copying and printing, the evaluation (MainGraphes.cpp); the
// windows' host goes with DelieGraphes.
void LieCommandesGraphes(TmainForm &f);
void DelieGraphes();
// The status line's voice and bubble (MainStatut.cpp).
void LieCommandesStatut(TmainForm &f);
// The drawing commands of the plan and their toolbar's drop-downs (MainDessin.cpp).
void LieCommandesDessin(TmainForm &f);
// The colony forms: rename or transfer, photo, tray count, a group placed (MainColonies.cpp).
void LieCommandesColonies(TmainForm &f);
// The queen, rearing and caging forms (MainReines.cpp).
void LieCommandesReines(TmainForm &f);
// The reports, planners, preferences, about box and the data upkeep (MainCommandesOutils.cpp).
void LieCommandesOutils(TmainForm &f);
// Fills bouton (a flowering-form button; Tag 1 the search button, whose plant items call
// chercheFleur) or, for nullptr, the window's submenu with the plant list's groups and plants
// (MainFleurs.cpp).
void puFleurPopup(TmainForm &f, QMenu *bouton, int Tag, const std::function<void(const QString &)> &chercheFleur = {});
// The size and place of the window and its side panel, kept for the next run (MainUnit.cpp).
void retientGeometrie(TmainForm &f);
// The trees' commands, and the trees' handlers made (MainArbres.cpp).
void LieCommandesArbres(TmainForm &f);
