#!/usr/bin/env python3
"""Where the program's windows stand under a real window manager, on a 1400 x 1000 screen.

Under a private X server with openbox, as saison.py runs the season: the apiary "Demo" (written
by verif_saison --cree-evaluation) is opened; each window's frame (title bar and borders
included, from _NET_FRAME_EXTENTS) is read once the window manager has framed it and compared
with the main window's and the screen's: the queen form, the weight chart (centred, 40 pixels
above the main window's bottom), every hive's labels (308 pixels wide), the memo (below the tabs, kept above the main window, its
caption after a rename, its quit question in sight), the agenda (the keys its own again after its
file dialog), the visit opened by F3 and the one "Voir la visite" opens over the (modal) search
window. The pictures land in the output folder.

    fenetres.py --programme build/bin/Melvado --verif build/tests/scenario/verif_saison --sortie DIR
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import time

import saison as s

ECRAN = (1400, 1000)
# Inside the main window: an empty place of the plan, the drop-down buttons.
AILLEURS = (700, 700)
BOUTON_RUCHER = (136, 53)
BOUTON_EDITION = (199, 53)
BOUTON_OUTILS = (246, 53)
# Inside the memo: its pane.
MEMO_TEXTE = (300, 250)
# Inside the search window: the words, the hives, a column of the result pane and its top and
# bottom, "Voir la visite".
RECHERCHE_MOTS = (300, 49)
RECHERCHE_RUCHES = (300, 77)
RECHERCHE_VOLET = (200, 125, 410)
RECHERCHE_VOIR = (180, 436)


def cadre(w):
    """The frame of window w on the screen (x, y, width, height), or None while the window
    manager has not framed it."""
    info = s.x("xwininfo", "-id", str(w), attendu=False)
    valeurs = [re.search(motif + r":\s+(-?\d+)", info) for motif in
               ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]
    m = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)",
                  s.x("xprop", "-id", str(w), "_NET_FRAME_EXTENTS", attendu=False))
    if not all(valeurs) or not m:
        return None
    ax, ay, lw, lh = (int(v.group(1)) for v in valeurs)
    g, d, h, b = (int(v) for v in m.groups())
    return ax - g, ay - h, lw + g + d, lh + h + b


# A window the program places as it shows and again once the window manager has framed it
# may hold still a moment in between on a loaded machine: its frame counts once unchanged
# for this long.
IMMOBILE = 0.6


def cadre_pose(w):
    """The frame of w once framed and holding still for IMMOBILE seconds."""
    vu = [None, 0.0]

    def immobile():
        c = cadre(w)
        if c is None or c != vu[0]:
            vu[0], vu[1] = c, time.monotonic()
            return None
        return c if time.monotonic() - vu[1] >= IMMOBILE else None
    return s.attendre(immobile, f"cadre de « {s.titre_de(w)} »")


def dans_ecran(w, quoi):
    c = cadre_pose(w)
    s.journal(f"{quoi}: cadre {c}")
    x, y, lw, lh = c
    if x < 0 or y < 0 or x + lw > ECRAN[0] or y + lh > ECRAN[1]:
        raise s.Echec(f"{quoi} dépasse de l'écran : cadre {c}")
    return c


def pile():
    """The managed windows from the bottom of the stack to its top."""
    return [int(v, 16) for v in re.findall(r"0x[0-9a-f]+", s.x("xprop", "-root", "_NET_CLIENT_LIST_STACKING"))]


def au_dessus(haut, bas, quoi):
    ordre = pile()
    if haut not in ordre or bas not in ordre or ordre.index(haut) < ordre.index(bas):
        proprietes = s.x("xprop", "-id", str(haut), "WM_TRANSIENT_FOR", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                         attendu=False).strip().replace("\n", " ; ")
        raise s.Echec(f"{quoi} : « {s.titre_de(haut)} » n'est pas au-dessus de « {s.titre_de(bas)} » "
                      f"(pile {[s.titre_de(w) for w in ordre]}, {proprietes})")


def bas_des_onglets(principale, volet):
    """The screen row where the tab's page starts: the plan's blue edge under the tabs, in the
    tab's column (right of the operation panel, volet px wider than the settings')."""
    ox, oy = s.origine(principale)
    ox += volet

    def bord():
        # Read until painted: the window closed above it may not be painted over yet.
        r = subprocess.run(["import", "-window", "root", "-crop", f"1x300+{ox + 70}+{oy}", "-depth", "8", "rgb:-"],
                           env=s.ENV, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30)
        for i in range(40, len(r.stdout) // 3):
            if r.stdout[3 * i:3 * i + 3] == b"\x00\x00\xff":
                return oy + i
        return None
    return s.attendre(bord, "le bord du plan sous les onglets à l'écran", delai=5.0)


def lignes_de_texte(w):
    """The middle rows of the text lines of the search's result pane (rows holding dark
    pixels), from the top; empty while it shows none."""
    x, haut, bas = RECHERCHE_VOLET
    ox, oy = s.origine(w)
    r = subprocess.run(["import", "-window", "root", "-crop", f"400x{bas - haut}+{ox + 10}+{oy + haut}", "-depth", "8",
                        "rgb:-"], env=s.ENV, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30)
    rangees = []
    for i in range(bas - haut):
        ligne = r.stdout[i * 1200:(i + 1) * 1200]
        if any(sum(ligne[j:j + 3]) < 300 for j in range(0, len(ligne) - 2, 3)):
            rangees.append(haut + i)
    milieux, debut = [], None
    for k, y in enumerate(rangees):
        if debut is None:
            debut = y
        if k + 1 == len(rangees) or rangees[k + 1] != y + 1:
            milieux.append((debut + y) // 2)
            debut = None
    return milieux


def ferme(w):
    s.x("wmctrl", "-i", "-c", hex(w))
    s.partie(w)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--programme", required=True)
    p.add_argument("--verif", required=True)
    p.add_argument("--sortie", required=True)
    args = p.parse_args()
    if not s.prepare_sortie(args.sortie, ("xprop",)):
        return 77
    racine, home, runtime, temporaire = s.dossiers("melvado-fenetres-")
    serveur = wm = programme = None
    code = 1
    try:
        serveur, wm = s.demarre_session(home, runtime, temporaire, "fr", f"{ECRAN[0]}x{ECRAN[1]}")
        programme = fenetres(args, home)
        code = 0
    except (s.Echec, subprocess.TimeoutExpired) as e:
        s.echec(e)
        s.sorties_du_programme("premier", "second")
    finally:
        s.arrete(programme, wm, serveur)
        shutil.rmtree(racine, ignore_errors=True)
    return code


def fenetres(args, home):
    import graphes as g
    s.etape("1 premier démarrage et données")
    programme = s.lance(args, "premier")
    info = s.boite("Information")
    s.touche("Return")
    s.partie(info)
    principale = s.fenetre(r"^>\S+ - Melvado$")
    s.accueil_parti()
    # The first start widens the operation panel to its names, and the next starts open it as
    # it was left: quit once it is wide, whatever this machine's speed.
    volet = s.volet_elargi(principale)
    s.quitte(programme, principale)
    donnees = os.path.join(home, ".local", "share", "Melvado")
    subprocess.run([args.verif, "--cree-evaluation", donnees, time.strftime("%Y")], check=True)

    s.etape("2 le rucher Demo")
    programme = s.lance(args, "second")
    principale = s.fenetre(r"^>\S+ - Melvado$")
    s.accueil_parti()
    s.deroule(principale, *s.BOUTON_OUVRIR)
    s.touche("Down", "Return")
    s.fenetre(r"^>\S+ - Melvado  - Demo$")
    s.souris(principale, *AILLEURS)
    r1 = g.stable(lambda: g.cherche(principale, (255, 0, 0), ECRAN[0], ECRAN[1]), "ruche R1 sur le plan")[2:4]
    fp = cadre_pose(principale)
    s.journal(f"fenêtre principale: cadre {fp}, R1 en {r1}")

    s.etape("3 la fiche de la reine")
    s.souris(principale, *AILLEURS)
    s.souris(principale, *r1)
    s.touche("c")  # "Reine  C"
    reine = s.fenetre(r"Reine de R1")
    x, y, lw, lh = dans_ecran(reine, "fiche de la reine")
    s.photo("fenetres-1-reine")
    if y + lh != fp[1] + fp[3] - 40 or x + lw != fp[0] + fp[2]:
        raise s.Echec(f"la fiche de la reine n'est pas à 40 pixels du bas de la fenêtre principale, contre son bord "
                      f"droit : cadre {(x, y, lw, lh)}, fenêtre principale {fp}")
    s.touche("Escape")
    s.partie(reine)

    s.etape("3b le graphique des poids")
    s.souris(principale, *AILLEURS)
    s.souris(principale, *r1)
    s.touche("underscore")  # "Courbe de poids    _"
    graphe = s.fenetre(r"Poids de R1 en kg$")
    x, y, lw, lh = dans_ecran(graphe, "graphique des poids")
    s.photo("fenetres-1b-graphique")
    if y + lh != fp[1] + fp[3] - 40 or abs(2 * x + lw - (2 * fp[0] + fp[2])) > 2:
        raise s.Echec(f"le graphique n'est pas centré à 40 pixels du bas de la fenêtre principale : cadre "
                      f"{(x, y, lw, lh)}, fenêtre principale {fp}")
    ferme(graphe)

    s.etape("3c les étiquettes de toutes les ruches")
    # "Rucher" / "Actions" (its twelfth item) / "Réaliser étiquettes" (under "Résumé").
    s.deroule(principale, *BOUTON_RUCHER)
    s.touche(*["Down"] * 12)
    ouverts = s.visibles()
    s.touche("Right")
    s.attendre(lambda: len(s.visibles()) > len(ouverts), "sous-menu", delai=10.0)
    s.touche("Down", "Return")
    etiquettes = s.fenetre(r"^Etiquettes QRCode$")
    x, y, lw, lh = dans_ecran(etiquettes, "étiquettes de toutes les ruches")
    largeur = int(re.search(r"Width:\s+(\d+)", s.x("xwininfo", "-id", str(etiquettes))).group(1))
    s.photo("fenetres-1c-etiquettes")
    if largeur != 308:
        raise s.Echec(f"la fenêtre des étiquettes de toutes les ruches est large de {largeur} pixels, pas de 308")
    ferme(etiquettes)

    s.etape("4 le memo")
    s.souris(principale, *AILLEURS)
    onglets = bas_des_onglets(principale, volet)
    s.touche("t")  # "Texte memo  T"
    memo = s.fenetre(r"^Melvado - Un memo par rucher : Demo$")
    c = dans_ecran(memo, "memo")
    s.photo("fenetres-2-memo")
    if c[1] < onglets - 2:
        raise s.Echec(f"le memo couvre les onglets : son cadre commence en {c[1]}, la page en {onglets}")
    # A click on the main window leaves it above.
    s.clic(principale, *AILLEURS)
    time.sleep(0.3)
    au_dessus(memo, principale, "après un clic sur la fenêtre principale")
    # Renamed from the main window, the apiary's new name is on the memo at once.
    s.deroule(principale, *BOUTON_RUCHER, "Up", "Up", "Return")  # "Renommer", above "Propriétés"
    nom = s.fenetre(r"^Renommer ce rucher$")
    s.touche("ctrl+a")
    s.frappe("Haut")
    s.touche("Return")
    s.partie(nom)
    s.attendre(lambda: s.titre_de(memo) == "Melvado - Un memo par rucher : Haut", "nom du rucher renommé sur le memo",
               delai=5.0)
    # Typed into, the memo asks "Enregistrer ce texte ?" at the quit, in sight above the main window.
    s.clic(memo, *MEMO_TEXTE)
    s.frappe("Miellerie le 20")
    s.clic(principale, *AILLEURS)
    time.sleep(0.3)
    s.touche("q")
    question = s.boite("Question")
    s.photo("fenetres-3-memo-question")
    if s.etat(memo) != "IsViewable":
        raise s.Echec("le memo n'est pas à l'écran à sa question")
    au_dessus(memo, principale, "à la question du memo")
    s.touche("Escape")  # Annuler: the program goes on
    s.partie(question)
    s.x("wmctrl", "-i", "-c", hex(memo))
    question = s.boite("Question")
    s.touche("alt+n")
    s.partie(question)
    s.partie(memo)

    s.etape("5 l'agenda")
    s.deroule(principale, *BOUTON_OUTILS)
    ouverts = s.visibles()
    s.touche("Down", "Down", "Right")  # "Agendas apicoles"
    s.attendre(lambda: len(s.visibles()) > len(ouverts), "sous-menu", delai=10.0)
    s.touche("Down", "Return")  # "Actions"
    agenda = s.fenetre(r"^Agenda$")
    # No action list yet: its open dialog comes first.
    dialogue = s.fenetre(r"^Charger une liste d'actions$")
    ferme(dialogue)
    dans_ecran(agenda, "agenda")
    s.photo("fenetres-4-agenda")
    # The dialog gone, the keys are the agenda's: Alt+F4 closes it, not the main window (which
    # would ask whether to quit).
    s.touche("alt+F4")
    s.partie(agenda)
    if any(t == "Question" for t in s.fenetres().values()):
        raise s.Echec("Alt+F4 après le dialogue de l'agenda est allé à la fenêtre principale")

    s.etape("6 F3 sur R1")
    s.souris(principale, *AILLEURS)
    s.souris(principale, *r1)
    s.touche("F3")  # the last visit of the hive under the pointer
    visite = s.fenetre(r'^"Haut" - Visite de R1$')
    dans_ecran(visite, "visite de F3")
    au_dessus(visite, principale, "la visite de F3")
    s.photo("fenetres-5-visite-F3")
    ferme(visite)

    s.etape("7 « Voir la visite » depuis la recherche")
    s.deroule(principale, *BOUTON_EDITION)
    s.touche("c")  # "Re&chercher"
    recherche = s.fenetre(r"^Rechercher$")
    s.clic(recherche, *RECHERCHE_MOTS)
    s.touche("ctrl+a")
    s.frappe("propre")  # R1's remarks: "Abeilles très calmes, ruche propre"
    s.clic(recherche, *RECHERCHE_RUCHES)
    s.touche("ctrl+a")
    s.frappe("R1")
    avant = s.zone(recherche, *RECHERCHE_VOIR, rayon=10)
    s.touche("alt+c")
    lignes = s.attendre(lambda: lignes_de_texte(recherche), "résultats de la recherche")
    # The first line that names a visit enables "Voir la visite".
    for y in lignes:
        s.clic(recherche, RECHERCHE_VOLET[0], y)
        if s.zone(recherche, *RECHERCHE_VOIR, rayon=10) != avant:
            break
    else:
        raise s.Echec("aucune ligne de résultat n'active « Voir la visite »")
    s.touche("alt+v")
    visite = s.fenetre(r'^"Haut" - Visite de R1 ')
    dans_ecran(visite, "visite de la recherche")
    au_dessus(visite, recherche, "la visite ouverte de la recherche")
    au_dessus(visite, principale, "la visite ouverte de la recherche")
    s.photo("fenetres-6-voir-la-visite")
    ferme(visite)
    s.touche("Escape")
    s.partie(recherche)

    # Renamed, the apiary is modified: its save question is answered No.
    s.quitte(programme, principale, non_a="fenetres-7-question-du-rucher")
    return programme


if __name__ == "__main__":
    sys.exit(main())
