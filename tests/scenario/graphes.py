#!/usr/bin/env python3
"""The charts, the hive synthesis and the plan options through the real window.

Under a private X server with a window manager, as saison.py runs the season: an apiary "Demo"
of three hives weighed over a season (written by verif_saison --cree-graphes) is opened; the
weight chart of the three hives with its markers, the pointer's readout, the zoom and a print
to a PDF file; the varroa drops with the tolerable limit; the synthesis following the pointer
in add mode; both plan option dialogs. The pictures land in the output folder.

    graphes.py --programme build/bin/Melvado --verif build/tests/scenario/verif_saison --sortie DIR
"""

import argparse
import datetime
import os
import re
import shutil
import subprocess
import sys
import time

import saison as s

# Inside the main window (maximised on 1280 x 1024), as saison.py.
BOUTON_OUVRIR = s.BOUTON_OUVRIR
AILLEURS = s.AILLEURS
BOUTON_IMPRIMER = (370, 17)
BOUTON_EDITION = (199, 53)
# Inside the chart window, from the picture's corner.
LISTE = (200, -18)
AGRANDIR = (120, -50)
IMPRIMER = (330, -50)
FERMER = (480, -50)
# Inside the synthesis window.
MODE_AJOUT = (55, 156)
# The output file's field of the print dialog.
IMPRESSION_FICHIER = (263, 120)


ECRAN = (1280, 1024)


def pixels(w, dx, dy, largeur, hauteur):
    """The RGB bytes of a zone of a window, clipped to the screen, and the width of its rows."""
    ox, oy = s.origine(w)
    x, y = ox + dx, oy + dy
    largeur = min(largeur, ECRAN[0] - x)
    hauteur = min(hauteur, ECRAN[1] - y)
    r = subprocess.run(["import", "-window", "root", "-crop", f"{largeur}x{hauteur}+{x}+{y}", "-depth", "8",
                        "rgb:-"], env=s.ENV, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30)
    return r.stdout, largeur


def cherche(w, couleur, largeur=1280, hauteur=1000):
    """The window points of one colour: (min x, min y, mean x, mean y), or None."""
    b, largeur = pixels(w, 0, 0, largeur, hauteur)
    cible = bytes(couleur)
    xs, ys = [], []
    for i in range(0, len(b) - 2, 3):
        if b[i:i + 3] == cible:
            p = i // 3
            xs.append(p % largeur)
            ys.append(p // largeur)
    if not xs:
        return None
    return min(xs), min(ys), sum(xs) // len(xs), sum(ys) // len(ys)


def stable(lecture, quoi):
    """A reading that two polls in a row agree on: the window lays out its bars after it maps,
    which moves the plan down under a first reading."""
    precedente = [None]

    def deux_fois():
        v = lecture()
        pareil = v is not None and v == precedente[0]
        precedente[0] = v
        return v if pareil else None
    return s.attendre(deux_fois, quoi)


def origine_image(graphe):
    """The chart picture's corner in the window: its first week line is at x 20, from y 0."""
    trouve = s.attendre(lambda: cherche(graphe, (0, 0x55, 0x55), 1300, 800), "grille du graphe")
    return trouve[0] - 20, trouve[1]


def point_poids(annee, i, k):
    """Picture point of weighing k of hive R(i+1), as verif_saison --cree-graphes writes them."""
    d = datetime.date(annee, 3, 1 + 3 * i) + datetime.timedelta(days=14 * k)
    kg = 22 + i * 3 + (k * 3 if k < 9 else 27 - (k - 9) * 2) + (k * 7 % 10) / 10
    return 20 + 2 * (d.timetuple().tm_yday - 1), 400 - round(kg * 5)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--programme", required=True)
    p.add_argument("--verif", required=True)
    p.add_argument("--sortie", required=True)
    args = p.parse_args()
    if not s.prepare_sortie(args.sortie, ("xprop",)):
        return 77
    racine, home, runtime, temporaire = s.dossiers("melvado-graphes-")
    serveur = wm = programme = None
    code = 1
    try:
        serveur, wm = s.demarre_session(home, runtime, temporaire, "fr")
        annee = datetime.date.today().year
        programme = graphes(args, home, annee)
        code = 0
    except (s.Echec, subprocess.TimeoutExpired) as e:
        s.echec(e)
    finally:
        s.arrete(programme, wm, serveur)
        shutil.rmtree(racine, ignore_errors=True)
    return code


def graphes(args, home, annee):
    global AILLEURS
    s.etape("1 premier démarrage et données")
    programme = s.lance(args, "premier")
    info = s.boite("Information")
    s.touche("Return")
    s.partie(info)
    principale = s.fenetre(r"^>\S+ - Melvado$")
    # The panel's width the first start gives it is kept for the next starts.
    AILLEURS = s.decale(AILLEURS, s.volet_elargi(principale))
    s.quitte(programme, principale)
    donnees = os.path.join(home, ".local", "share", "Melvado")
    subprocess.run([args.verif, "--cree-graphes", donnees, str(annee)], check=True)
    ini = os.path.join(donnees, "Melvado.ini")
    with open(ini, encoding="latin-1") as f:
        texte = f.read()
    # The monitored hives, and the charts' options: "80 kg", points joined, both limits.
    texte = re.sub(r"(?m)^RuchesEnTest=.*$", "RuchesEnTest=R1,R2,R3", texte)
    texte = re.sub(r"(?m)^OptionsGraphiques=.*$", "OptionsGraphiques=408", texte)
    with open(ini, "w", encoding="latin-1") as f:
        f.write(texte)

    s.etape("2 le rucher Demo")
    programme = s.lance(args, "second")
    principale = s.fenetre(r"^>\S+ - Melvado$")
    s.accueil_parti()
    s.deroule(principale, *BOUTON_OUVRIR)
    s.touche("Down", "Return")
    s.fenetre(r"^>\S+ - Melvado  - Demo$")
    s.souris(principale, *AILLEURS)
    s.photo("graphes-1-le-rucher")
    ruches = {}
    for nom, couleur in (("R1", (255, 0, 0)), ("R2", (0, 192, 0)), ("R3", (0, 128, 255))):
        ruches[nom] = stable(lambda: cherche(principale, couleur), f"ruche {nom} sur le plan")[2:4]
    s.journal(f"ruches sur le plan: {ruches}")

    s.etape("3 poids de trois ruches")
    s.souris(principale, *AILLEURS)
    s.souris(principale, *ruches["R1"])
    s.touche("underscore")  # "Courbe de poids    _"
    graphe = s.fenetre(r"Poids de R1 en kg$")
    ox, oy = origine_image(graphe)
    s.journal(f"image du graphe en {ox}, {oy}")
    s.photo("graphes-2-poids-de-R1")
    s.clic(graphe, ox + LISTE[0], oy + LISTE[1])
    s.touche("ctrl+a")
    s.frappe("R1,R2,R3")
    s.touche("Return")
    s.fenetre(r"Poids de R1,R2,R3 en kg$")
    px, py = point_poids(annee, 1, 7)
    s.souris(graphe, ox + px + 1, oy + py)
    s.attendre(lambda: s.zone(graphe, ox + px + 1, oy + py) is not None, "pointeur")
    time.sleep(0.3)
    s.photo("graphes-3-trois-ruches-pointeur-sur-R2")
    mx, _ = point_poids(annee, 0, 4)  # the supers put on R1
    s.souris(graphe, ox + mx, oy + 30)
    time.sleep(0.3)
    s.photo("graphes-4-marqueur-de-hausses")

    s.etape("4 agrandir, imprimer")
    s.clic(graphe, ox + AGRANDIR[0], oy + AGRANDIR[1])
    time.sleep(0.5)
    s.photo("graphes-5-agrandi")
    s.clic(graphe, ox + AGRANDIR[0], oy + AGRANDIR[1])
    time.sleep(0.5)
    avant = s.visibles()
    s.clic(graphe, ox + IMPRIMER[0], oy + IMPRIMER[1])
    s.attendre(lambda: s.visibles() - avant, "menu Imprimer", delai=5.0)
    s.touche("Down", "Return")  # "Le graphe"
    impression = s.fenetre("^Imprimer$")
    pdf = os.path.join(home, "graphe.pdf")
    s.clic(impression, *IMPRESSION_FICHIER)
    s.touche("ctrl+a")
    s.frappe(pdf)
    s.touche("Return")
    s.partie(impression)
    s.attendre(lambda: os.path.exists(pdf) and os.path.getsize(pdf) > 1000, "fichier PDF écrit")
    s.journal(f"PDF de {os.path.getsize(pdf)} octets")
    if shutil.which("pdftoppm"):
        subprocess.run(["pdftoppm", "-png", "-r", "50", "-singlefile", pdf, os.path.join(s.SORTIE, "graphes-6-pdf")],
                       check=False)
    s.clic(graphe, ox + FERMER[0], oy + FERMER[1])
    s.partie(graphe)

    s.etape("5 chutes de varroas")
    s.souris(principale, *AILLEURS)
    s.souris(principale, *ruches["R2"])
    s.touche("ugrave")  # "Tests varroas           ù"
    varroas = s.fenetre(r"Chutes journalières de varroas dans R2$")
    time.sleep(0.5)
    s.photo("graphes-7-varroas-limite-tolerable")
    s.x("wmctrl", "-i", "-c", hex(varroas))
    s.partie(varroas)

    s.etape("6 synthèse en mode ajout")
    s.souris(principale, *AILLEURS)
    s.souris(principale, *ruches["R1"])
    s.touche("s")  # "Synthèse                 S"
    info = s.fenetre(r"^Information$")
    s.clic(info, *MODE_AJOUT)
    for nom in ("R2", "R3"):
        s.souris(principale, *AILLEURS)
        s.souris(principale, *ruches[nom])
        time.sleep(0.5)
    s.photo("graphes-8-synthese-trois-ruches")
    s.x("wmctrl", "-i", "-c", hex(info))
    s.partie(info)

    s.etape("7 options de copie et d'impression")
    s.souris(principale, *AILLEURS)
    s.clic(principale, *BOUTON_IMPRIMER)
    options = s.fenetre(r"^Paramètrage de l'impression$")
    s.photo("graphes-9-parametrage-impression")
    s.touche("Escape")
    s.partie(options)
    s.deroule(principale, *BOUTON_EDITION)
    s.photo("graphes-10-menu-edition")
    s.touche("m")  # "Copier comme i&mage": its letter is its own
    options = s.fenetre(r"^Paramètrage de la copie$")
    s.photo("graphes-11-parametrage-copie")
    s.touche("Escape")
    s.partie(options)
    s.quitte(programme, principale)
    return programme


if __name__ == "__main__":
    sys.exit(main())
