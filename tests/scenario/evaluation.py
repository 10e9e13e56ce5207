#!/usr/bin/env python3
"""The colony evaluation through the real window, run by hand (about 20 s). It is no test of the
suite: its waits for a still screen have not been shown to hold under the suite's load.

Under a private X server with a window manager, as saison.py runs the season: the apiary "Demo"
of three hives (verif_saison --cree-evaluation: weighings, supers, remarks, behaviour) is opened;
key A on R1 opens its evaluation; R1, R3 and R2 are rated with the mouse, the guide following the
criterion pointed at and the ranking re-sorting at each rating (R1 23, R2 17, R3 9); the chart of
the best hives opens, each bar in its hive's colour, and a click on R2's bar puts "17 points" on
the status line. Every step waits until the screen stands still; the pictures land in DIR, to be
looked at.

    python3 tests/scenario/evaluation.py --programme build/bin/Melvado \
        --verif build/tests/scenario/verif_saison --sortie DIR
"""

import argparse
import datetime
import os
import shutil
import subprocess
import sys

import graphes as g
import saison as s

# Inside the evaluation window (client coordinates): each criterion's items from the top, the
# ranking's lines, the two buttons.
PRODUCTION = [(70, 51 + 26 * i) for i in range(5)]
DOUCEUR = [(70, 223 + 26 * i) for i in range(5)]
PROPRETE = [(70, 394 + 26 * i) for i in range(4)]
CLASSEMENT = [(444, 20 + 15 * i) for i in range(6)]
HISTOGRAMME = (221, 558)


def calme(nom=None, delai=20.0):
    """Waits until two grabs of the screen in a row are the same: the program has handled what it
    was sent (under load it may run a few events behind). With nom, the picture is kept."""
    avant = [None]

    def pareil():
        img = subprocess.run(["import", "-window", "root", "rgb:-"], env=s.ENV, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, timeout=30).stdout
        ok = img == avant[0]
        avant[0] = img
        return ok
    s.attendre(pareil, "écran immobile", delai)
    return s.photo(nom) if nom else None


def clique(fen, point, nom=None):
    """A click where a beekeeper would click, then the screen let to settle."""
    s.clic(fen, *point)
    return calme(nom)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--programme", required=True)
    p.add_argument("--verif", required=True)
    p.add_argument("--sortie", required=True)
    args = p.parse_args()
    if not s.prepare_sortie(args.sortie, ("xprop",)):
        return 77
    racine, home, runtime, temporaire = s.dossiers("melvado-evaluation-")
    serveur = wm = programme = None
    code = 1
    try:
        serveur, wm = s.demarre_session(home, runtime, temporaire, "fr")
        programme = evaluation(args, home, datetime.date.today().year)
        code = 0
    except (s.Echec, subprocess.TimeoutExpired) as e:
        s.echec(e)
    finally:
        s.arrete(programme, wm, serveur)
        shutil.rmtree(racine, ignore_errors=True)
    return code


def evaluation(args, home, annee):
    s.etape("1 premier démarrage et données")
    programme = s.lance(args, "premier")
    s.boite("Information")
    s.touche("Return")
    s.quitte(programme, s.fenetre(r"^>\S+ - Melvado$"))
    donnees = os.path.join(home, ".local", "share", "Melvado")
    subprocess.run([args.verif, "--cree-evaluation", donnees, str(annee)], check=True)

    s.etape("2 le rucher Demo")
    programme = s.lance(args, "second")
    principale = s.fenetre(r"^>\S+ - Melvado$")
    s.accueil_parti()
    s.deroule(principale, *s.BOUTON_OUVRIR)
    s.touche("Down", "Return")
    s.fenetre(r"^>\S+ - Melvado  - Demo$")
    s.souris(principale, *s.AILLEURS)
    ruches = {}
    for nom, couleur in (("R1", (255, 0, 0)), ("R2", (0, 192, 0)), ("R3", (0, 128, 255))):
        ruches[nom] = g.stable(lambda: g.cherche(principale, couleur), f"ruche {nom} sur le plan")[2:4]
    s.journal(f"ruches sur le plan: {ruches}")

    s.etape("3 touche A sur R1, puis trois ruches notées")
    s.souris(principale, *ruches["R1"])
    s.touche("a")
    fen = s.fenetre(r"^Evaluation de la colonie R1$")
    calme("evaluation-1-R1-production")
    clique(fen, PRODUCTION[4])  # "Au moins 3 hausses"
    clique(fen, DOUCEUR[4], "evaluation-2-R1-douceur")  # "Très douce": the guide shows gentleness
    clique(fen, PROPRETE[3], "evaluation-3-R1-notee")  # "Très propre": 4*3 + 4*2 + 3 = 23, R1 heads
    # The ranking: R1 23, the separator, then the unrated in the plan's order (R3, R2).
    clique(fen, CLASSEMENT[2], "evaluation-4-R3-choisie")
    clique(fen, PRODUCTION[2])  # "Une hausse complète"
    clique(fen, DOUCEUR[1])  # "Agressive"
    clique(fen, PROPRETE[1], "evaluation-5-R3-notee")  # "Peu nettoyeuse": 2*3 + 1*2 + 1 = 9
    # R1 23, R3 9, the separator, R2.
    clique(fen, CLASSEMENT[3])
    clique(fen, PRODUCTION[3])  # "Deux hausses"
    clique(fen, DOUCEUR[3])  # "Douce"
    clique(fen, PROPRETE[2], "evaluation-6-trois-ruches")  # "Propre": 17, between R1 and R3

    s.etape("4 l'histogramme")
    s.clic(fen, *HISTOGRAMME)
    histo = s.fenetre(r"^Les meilleures ruches$")
    barre = g.stable(lambda: g.cherche(histo, (0, 192, 0), 800, 600), "barre de R2")
    calme("evaluation-7-histogramme")
    s.clic(histo, barre[2], barre[3])
    calme("evaluation-8-clic-sur-R2")
    s.x("wmctrl", "-i", "-c", hex(histo))
    s.partie(histo)
    s.touche("Escape")
    s.partie(fen)
    s.quitte(programme, principale, non_a="evaluation-9-question-enregistrer")
    return programme


if __name__ == "__main__":
    sys.exit(main())
