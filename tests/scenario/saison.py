#!/usr/bin/env python3
"""A beekeeper's season through the real window.

Starts the built program under a private X server with a window manager and a fresh home
folder, and drives it only with X input (xdotool) and what the X tree shows (window titles and
geometry). Every wait is on the screen, with a time-out; a failure saves a picture of the screen
named after its step. After the run the checker program reads the data folder.

    saison.py --programme build/bin/Melvado --verif build/tests/scenario/verif_saison --sortie DIR
"""

import argparse
import collections
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

ETAPE = "démarrage"
SORTIE = "."
ENV = {}
DEBUT = time.monotonic()


class Echec(Exception):
    pass


def journal(texte):
    print(f"[{time.monotonic() - DEBUT:6.2f} s] {ETAPE}: {texte}", flush=True)


def x(*args, attendu=True):
    """Runs an X client with the private display; its standard output."""
    r = subprocess.run(list(args), env=ENV, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
    if attendu and r.returncode != 0:
        raise Echec(f"{' '.join(args)} a échoué: {r.stderr.decode(errors='replace').strip()}")
    return r.stdout.decode("utf-8", errors="replace")


def photo(nom):
    chemin = os.path.join(SORTIE, nom + ".png")
    x("import", "-window", "root", chemin, attendu=False)
    return chemin


def zone(w, dx, dy, rayon=12):
    """The pixels around a point of a window, to see it change."""
    ox, oy = origine(w)
    r = subprocess.run(["import", "-window", "root", "-crop", f"{2 * rayon}x{2 * rayon}+{ox + dx - rayon}+{oy + dy - rayon}",
                        "ppm:-"], env=ENV, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30)
    return r.stdout


def bord_arbre(principale):
    """Left edge of the visit tree: its panel is as wide as its lines, which depend on the date. The
    white of the tree is followed leftwards from the window's right edge, on a row under its lines."""
    ox, oy = origine(principale)
    r = subprocess.run(["import", "-window", "root", "-crop", f"1280x1+0+{oy + RANGEE_ARBRE}", "-depth", "8", "rgb:-"],
                       env=ENV, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30)
    ligne = r.stdout
    px = len(ligne) // 3
    xg = px - 8
    while xg > 0 and ligne[3 * (xg - 1):3 * xg] == b"\xff\xff\xff":
        xg -= 1
    if xg > px - 60:
        raise Echec("l'arbre des visites n'est pas à l'écran")
    return xg - ox


def fenetres():
    """{id: title} of the windows the window manager shows."""
    out = {}
    for ligne in x("wmctrl", "-l", attendu=False).splitlines():
        morceaux = ligne.split(None, 3)
        if len(morceaux) >= 3:
            out[int(morceaux[0], 16)] = morceaux[3] if len(morceaux) == 4 else ""
    return out


def attendre(condition, quoi, delai=20.0):
    """Polls condition until it gives something true; fails the step after delai seconds."""
    limite = time.monotonic() + delai
    pause = 0.02
    while True:
        v = condition()
        if v:
            return v
        if time.monotonic() > limite:
            raise Echec(f"{quoi}: rien après {delai:.0f} s (fenêtres: {sorted(fenetres().values())})")
        time.sleep(pause)
        pause = min(pause * 1.5, 0.25)


def fenetre(titre, delai=20.0):
    """The id of a mapped window whose title matches the regular expression titre."""
    motif = re.compile(titre)

    def cherche():
        for w, t in fenetres().items():
            if motif.search(t) and etat(w) == "IsViewable":
                return w
        return None

    w = attendre(cherche, f"fenêtre « {titre} »", delai)
    journal(f"fenêtre « {fenetres().get(w, '?')} »")
    return w


def partie(w, delai=20.0):
    attendre(lambda: w not in fenetres(), f"fermeture de « {titre_de(w)} »", delai)


def titre_de(w):
    return fenetres().get(w, "?")


def etat(w):
    m = re.search(r"Map State:\s+(\S+)", x("xwininfo", "-id", str(w), attendu=False))
    return m.group(1) if m else ""


def origine(w):
    """Absolute position of the window's client area."""
    info = x("xwininfo", "-id", str(w))
    gx = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1))
    gy = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1))
    return gx, gy


def cadre_haut(w):
    """Top of the window's frame (its title bar) on the screen."""
    info = x("xwininfo", "-id", str(w))
    return (int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1))
            - int(re.search(r"Relative upper-left Y:\s+(-?\d+)", info).group(1)))


def largeur(w):
    return int(re.search(r"Width:\s+(\d+)", x("xwininfo", "-id", str(w))).group(1))


def a_droite(w, point):
    """A point given from the right edge of window w's client area, as one from its left."""
    return largeur(w) - point[0], point[1]


def souris(w, dx, dy):
    ox, oy = origine(w)
    x("xdotool", "mousemove", str(ox + dx), str(oy + dy))


def clic(w, dx, dy, bouton=1):
    souris(w, dx, dy)
    x("xdotool", "click", str(bouton))


def touche(*touches):
    x("xdotool", "key", "--delay", "40", *touches)


def frappe(texte):
    x("xdotool", "type", "--delay", "40", texte)


def visibles():
    """The program's open lists and menus: viewable windows the window manager does not manage,
    other than tool tips and the splash."""
    out = set()
    geres = fenetres()
    for w in x("xdotool", "search", "--onlyvisible", "--class", "Melvado", attendu=False).split():
        if int(w) in geres:
            continue
        genre = x("xprop", "-id", w, "_NET_WM_WINDOW_TYPE", attendu=False)
        if not any(t in genre for t in ("_TOOLTIP", "_SPLASH")):
            out.add(w)
    return out


def peinte(liste):
    """Whether an open list or menu shows its lines: more than a plain ground inside its window. An empty
    list that holds the pointer would eat every later click."""
    info = x("xwininfo", "-id", str(liste), attendu=False)
    try:
        gx, gy, lw, lh = (int(re.search(motif + r":\s+(-?\d+)", info).group(1)) for motif in
                          ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
    except AttributeError:
        return False
    # Inside its frame, lines are text on a ground (the selected one light on dark): pixels unlike
    # the most common one. An unpainted window is one colour.
    r = subprocess.run(["import", "-window", "root", "-crop", f"{lw - 4}x{lh - 4}+{gx + 2}+{gy + 2}", "-depth", "8",
                        "rgb:-"], env=ENV, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30)
    p = r.stdout
    couleurs = collections.Counter(p[i:i + 3] for i in range(0, len(p) - 2, 3))
    return bool(couleurs) and sum(couleurs.values()) - couleurs.most_common(1)[0][1] > 20


def deroule(w, dx, dy, *touches_liste):
    """Opens a list or a menu with a click, waits for it on the screen with its lines shown, then
    answers it with keys."""
    avant = visibles()
    # One click: a list that does not open on it is a fault, not a reason to click again.
    clic(w, dx, dy)
    nouvelles = attendre(lambda: visibles() - avant, "liste ouverte", delai=10.0)
    attendre(lambda: all(peinte(liste) for liste in nouvelles), "lignes de la liste affichées", delai=10.0)
    if touches_liste:
        touche(*touches_liste)
        attendre(lambda: not (visibles() & nouvelles), "liste refermée", delai=10.0)


def accueil_parti():
    """The splash stays on top until the main timer's third tick: wait until it is gone."""
    def parti():
        for w in x("xdotool", "search", "--onlyvisible", "--class", "Melvado", attendu=False).split():
            if "_SPLASH" in x("xprop", "-id", w, "_NET_WM_WINDOW_TYPE", attendu=False):
                return False
        return True

    attendre(parti, "écran d'accueil caché")


def etape(nom):
    global ETAPE
    ETAPE = nom
    journal("début")


def boite(titre, delai=20.0):
    """A message box of the program: its window title is its strip's ("Question", "Information")."""
    return fenetre("^" + titre, delai)


def decale(point, dx):
    return point[0] + dx, point[1]


def volet_elargi(principale):
    """A first start opens the operation panel (on the window's left) wider than the settings' 50
    px, as wide as its names: how much wider, once its white edge holds still. The plan, its tabs
    and the places on it move right by as much, in this start and the next ones."""
    ox, oy = origine(principale)

    def bord():
        r = subprocess.run(["import", "-window", "root", "-crop", f"1280x1+0+{oy + RANGEE_ARBRE}", "-depth", "8",
                            "rgb:-"], env=ENV, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30)
        ligne = r.stdout
        xd = ox + 1
        while 3 * xd + 3 <= len(ligne) and ligne[3 * xd:3 * xd + 3] == b"\xff\xff\xff":
            xd += 1
        return xd - ox if xd - ox > BORD_VOLET_REGLAGES else None

    precedente = [None]

    def deux_fois():
        v = bord()
        pareil = v is not None and v == precedente[0]
        precedente[0] = v
        return v if pareil else None

    dx = attendre(deux_fois, "volet de l'exploitation élargi à ses noms") - BORD_VOLET_REGLAGES
    journal(f"volet de l'exploitation élargi de {dx} px")
    return dx


def decale_plan(dx):
    """The places on the plan once the operation panel is dx wider."""
    global PLACES, AILLEURS, R1_MAIN, R2_MAIN
    PLACES = {nom: decale(p, dx) for nom, p in PLACES.items()}
    AILLEURS, R1_MAIN, R2_MAIN = (decale(p, dx) for p in (AILLEURS, R1_MAIN, R2_MAIN))


# ---- the season ----------------------------------------------------------------------------

# Positions inside the main window's client area, with the window maximised on a 1280 x 1024
# screen (the toolbars are laid out from the left, so they do not move with the width).
BOUTON_RUCHE = (364, 53)
BOUTON_NUCLEUS = (463, 53)
PLACES = {"R1": (310, 285), "R2": (455, 285), "N1": (605, 285)}
AILLEURS = (700, 700)
R1_MAIN = (306, 279)  # the hand zone of R1's symbol
R2_MAIN = (451, 279)
# Plan places are given for the operation panel at the settings' 50 px, whose white ends there.
BORD_VOLET_REGLAGES = 49
# From the visit tree's left edge: the first day's arrow and text, the truck's list.
RANGEE_ARBRE = 640
ARBRE_FLECHE = (29, 102)
ARBRE_JOUR = (70, 102)
CAMION = (20, 959)
BOUTON_EXPLOITATION = (58, 53)
BOUTON_OUVRIR = (113, 17)
# Inside the inspection form.
DATE_JOUR = (665, 502)
DATE_MOIS = (665, 527)
ONGLETS = {"Ruche": (511, 14), "Cadres": (574, 14), "Apport": (640, 14), "Remarques": (790, 14)}
CORPS = (724, 103)
HAUSSES = (724, 131)
COUVAIN = (707, 131)
VARROAS = (694, 159)
REMARQUE = (700, 220)
REMARQUE_BAS = (700, 420)  # low in the pane, under the example's lines
# The store buttons sit at the form's right edge, which follows the widest page: their x counts
# from that edge (a_droite).
ENREGISTRER = (148, 577)
RESUME_LIGNE_2 = (40, 34)
FERMER = (459, 577)
ENR_FERMER = (148, 577)  # mode 'm': "Enr/Fermer" stores and closes
# Inside the box "Une visite de R1 le ... existe déjà.": its second choice.
CHOIX_MODIFIER = (330, 71)
# Inside the report window.
BILAN_IMPRIMER = (387, 970)
BILAN_FERMER = (497, 970)


def hauteur(w):
    return int(re.search(r"Height:\s+(\d+)", x("xwininfo", "-id", str(w))).group(1))


def clic_non(w):
    """A click in the middle of the "Non" button of a yes/no box, where the box lays it out: at a
    third of its width less 130, under its text (the strip is 28 px high, the box 80 px higher
    than its text)."""
    clic(w, (largeur(w) - 130) // 3 + 37, 28 + hauteur(w) - 80 + 10 + 12)


def place_ruche(principale, bouton, nom, nucleus=False):
    clic(principale, *bouton)
    if nucleus:
        # "Placer ce nucleus en cave ?", asked while the new symbol follows the pointer: a click on
        # "Non" answers it and leaves the nucleus on the plan, to be laid down.
        w = boite("Question")
        clic_non(w)
        partie(w, delai=5.0)
    px, py = PLACES[nom]
    # The new symbol follows the mouse; a press lays it down.
    souris(principale, px, py)
    souris(principale, px + 4, py + 3)
    clic(principale, px + 4, py + 3)
    nomme_nouvelle(nom)


def verts(w):
    """Pixels of window w in the green of the naming form's "n'existe pas ailleurs" line."""
    info = x("xwininfo", "-id", str(w), attendu=False)
    try:
        gx, gy, lw, lh = (int(re.search(motif + r":\s+(-?\d+)", info).group(1)) for motif in
                          ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
    except AttributeError:
        return 0
    r = subprocess.run(["import", "-window", "root", "-crop", f"{lw}x{lh}+{gx}+{gy}", "-depth", "8", "rgb:-"],
                       env=ENV, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30)
    p = r.stdout
    return sum(1 for i in range(0, len(p) - 2, 3) if p[i] < 70 and p[i + 1] > 90 and p[i + 2] < 70)


def nomme_nouvelle(nom):
    """A symbol laid down is named through the naming form, which holds its kind letter already:
    the rest is typed after it, and Return names it once the check has said in green that the
    name is free."""
    w = fenetre(r"^Nommer cette nouvelle ruche\(tte\)$", delai=10.0)
    touche("End")
    frappe(nom[1:])
    attendre(lambda: verts(w) > 10, f"« {nom} n'existe pas ailleurs »")
    touche("Return")
    partie(w)


def visite_r1_du_jour(principale):
    """A click on R1's body opens the inspection form on a new visit, dated today."""
    souris(principale, *AILLEURS)
    souris(principale, *R1_MAIN)
    clic(principale, *R1_MAIN)
    visite = fenetre('^"Le Pre" - Visite de R1$')
    # The day alone: picked before any month, it is a day of today's month.
    deroule(visite, *DATE_JOUR, "Return")
    return visite


def saison(args, home):
    global ETAPE
    etape("1 premier démarrage")
    programme = lance(args, "premier")
    t0 = time.monotonic()
    info = boite("Information")
    journal(f"boîte de première utilisation après {time.monotonic() - t0:.2f} s")
    photo("etape-1a-premiere-utilisation")
    touche("Return")
    partie(info)
    principale = fenetre(r"^>\S+ - Melvado$")
    accueil_parti()
    decale_plan(volet_elargi(principale))
    photo("etape-1b-fenetre-vide")

    etape("2 nouveau rucher")
    touche("n")
    w = fenetre("^Nommer ce nouveau rucher$")
    # A layout without é gets it from a key xdotool maps for the moment, which a slow program reads
    # after the mapping is gone: there the typist writes the name the program would make of it.
    frappe("Le Pré" if args.clavier == "fr" else "Le Pre")
    touche("Return")
    partie(w)
    # The creation date: today from each list, then OK.
    w = fenetre("^Date de création de ce nouveau rucher$")
    photo("etape-2a-date-de-creation")
    deroule(w, 60, 43, "Return")
    deroule(w, 60, 66, "Return")
    clic(w, 51, 101)
    partie(w)
    fenetre(r"^>\S+ - Melvado  - Le Pre$")
    place_ruche(principale, BOUTON_RUCHE, "R1")
    place_ruche(principale, BOUTON_RUCHE, "R2")
    place_ruche(principale, BOUTON_NUCLEUS, "N1", nucleus=True)
    souris(principale, *AILLEURS)
    photo("etape-2b-trois-ruches")

    etape("3 visite de R1")
    visite = visite_r1_du_jour(principale)
    clic(visite, *ONGLETS["Ruche"])
    deroule(visite, *CORPS, "Home", "Return")  # "1 corps ajouté": two bodies
    deroule(visite, *HAUSSES, "Home", "Return")  # "1 ajoutée": its name is asked when stored
    photo("etape-3a-page-ruche")
    clic(visite, *ONGLETS["Cadres"])
    deroule(visite, *COUVAIN, "Home", *["Down"] * 6, "Return")  # brood on 6 frames
    clic(visite, *ONGLETS["Apport"])
    clic(visite, *VARROAS)
    frappe("12")
    photo("etape-3a-page-apport")
    clic(visite, *ONGLETS["Remarques"])
    # The example text goes when the pointer comes near; the click lands low in the pane, and
    # what is stored is what was typed, without empty lines before it.
    souris(visite, REMARQUE[0], REMARQUE[1] - 20)
    clic(visite, *REMARQUE_BAS)
    frappe("calme, belle ponte")
    photo("etape-3a-visite-saisie")
    avant = zone(visite, *RESUME_LIGNE_2)
    clic(visite, *a_droite(visite, ENREGISTRER))
    w = fenetre("^Nommer la nouvelle Hausse de R1$")
    frappe("H7")
    touche("Return")
    partie(w)
    # Once stored, the summary pane says so on its second line (empty before).
    attendre(lambda: zone(visite, *RESUME_LIGNE_2) != avant, "visite enregistrée")
    photo("etape-3b-visite-enregistree")
    clic(visite, *FERMER)
    partie(visite)

    etape("4 arbre des visites, historique de R1, R2 sur le camion")
    arbre = bord_arbre(principale)
    clic(principale, arbre + ARBRE_FLECHE[0], ARBRE_FLECHE[1])
    souris(principale, *AILLEURS)
    photo("etape-4a-arbre-des-visites")
    # A click on the day shows the apiary's visits of that day.
    clic(principale, arbre + ARBRE_JOUR[0], ARBRE_JOUR[1])
    w = fenetre('^Visite du rucher "Le Pre" le ')
    photo("etape-4b-visites-du-jour")
    x("wmctrl", "-i", "-c", hex(w))
    partie(w)
    historique_r1(principale, "etape-4c-historique-de-R1")
    souris(principale, *AILLEURS)
    souris(principale, *R2_MAIN)
    avant = visibles()
    clic(principale, *R2_MAIN, bouton=3)
    attendre(lambda: visibles() - avant, "menu de la ruche", delai=10.0)
    touche("e")  # "&Enlever"
    touche("c")  # "&Charger sur le camion"
    w = boite("Question")  # "Intégrer cette action dans une visite ?"
    touche("n")  # the letter of "&Non" alone
    partie(w, delai=5.0)
    souris(principale, *AILLEURS)
    photo("etape-4d-R2-sur-le-camion")

    etape("5 bilan d'hivernage imprimé")
    deroule(principale, *BOUTON_EXPLOITATION, "b")  # "&Bilan d'hivernage"
    w = boite("Question")  # save the apiary first: the report reads the files
    touche("Return")
    partie(w)
    bilan = fenetre("^Bilan d'hivernage$")
    if cadre_haut(bilan) < 0:
        raise Echec(f"la barre de titre du bilan sort de l'écran (haut du cadre : {cadre_haut(bilan)})")
    photo("etape-5a-bilan-d-hivernage")
    clic(bilan, *BILAN_IMPRIMER)
    impression = fenetre("^Imprimer$")
    pdf = os.path.join(home, "hivernage.pdf")
    # "&Fichier de sortie :" (Qt's dialogs speak French): its field by its mnemonic.
    touche("alt+f")
    touche("ctrl+a")
    frappe(pdf)
    photo("etape-5b-impression")
    touche("Return")
    partie(impression)
    attendre(lambda: os.path.exists(pdf) and os.path.getsize(pdf) > 1000, "fichier PDF écrit")
    journal(f"PDF de {os.path.getsize(pdf)} octets")
    clic(bilan, *BILAN_FERMER)
    partie(bilan)

    etape("6 sauver et quitter")
    touche("F5")
    quitte(programme, principale)
    journal("programme terminé")

    etape("6 second démarrage")
    programme = lance(args, "second")
    principale = fenetre(r"^>\S+ - Melvado  - Le Pre$")
    accueil_parti()
    souris(principale, *AILLEURS)
    photo("etape-6a-le-pre-rouvert")
    deroule(principale, bord_arbre(principale) + CAMION[0], CAMION[1])
    photo("etape-6b-le-camion")
    touche("Escape")
    historique_r1(principale, "etape-6c-historique-de-R1")

    etape("6 la visite de R1 modifiée, enregistrée deux fois")
    for n, ajout in enumerate((" suite", " fin")):
        visite_r1_du_jour(principale)
        w = fenetre("^Choisir la rubrique désirée$")  # "Une visite de R1 le ... existe déjà."
        if n == 0:
            photo("etape-6d-visite-existante")
        clic(w, *CHOIX_MODIFIER)
        partie(w)
        visite = fenetre('^"Le Pre" - Visite de R1$')
        clic(visite, *ONGLETS["Remarques"])
        clic(visite, *REMARQUE_BAS)
        touche("ctrl+End")
        frappe(ajout)
        photo(f"etape-6e-visite-modifiee-{n + 1}")
        clic(visite, *a_droite(visite, ENR_FERMER))
        # Its super was named when the visit was first stored: never again.
        attendre(lambda: visite not in fenetres() or any(t.startswith("Nommer") for t in fenetres().values()),
                 "visite modifiée enregistrée")
        if visite in fenetres():
            photo(f"etape-6f-nom-de-hausse-redemande-{n + 1}")
            raise Echec("la visite modifiée redemande le nom de sa hausse")
    touche("F5")

    etape("7 R2 ramenée du camion, rucher non enregistré")
    # R2 is the truck's only hive: the list's first item brings it back onto the plan.
    deroule(principale, bord_arbre(principale) + CAMION[0], CAMION[1], "Return")
    w = boite("Question")  # "Intégrer cette action dans une visite ?"
    touche("alt+n")
    partie(w)
    souris(principale, *AILLEURS)
    photo("etape-7a-R2-ramenee")
    quitte(programme, principale, non_a="etape-7b-sauver-le-pre")
    # The truck file went as the apiary's file took R2: not saved, R2 is in one place all the same.
    if os.path.exists(os.path.join(home, ".local", "share", "Melvado", "Camion", "R2.Rue")):
        raise Echec("R2 est restée sur le camion alors que le rucher qui la recevait l'a prise")

    etape("7 troisième démarrage: R2 dans le rucher")
    programme = lance(args, "troisieme")
    principale = fenetre(r"^>\S+ - Melvado  - Le Pre$")
    accueil_parti()
    souris(principale, *AILLEURS)
    photo("etape-7c-R2-dans-le-pre")
    quitte(programme, principale)
    return programme


def lance(args, nom):
    """Starts the program; what it prints goes to a file of the output folder (a pipe nobody
    reads could fill and stop it)."""
    chemin = os.path.join(SORTIE, f"programme-{nom}.log")
    with open(chemin, "w") as log:
        programme = subprocess.Popen([args.programme], env=ENV, stdout=log, stderr=subprocess.STDOUT)
    programme.journal = chemin
    return programme


def historique_r1(principale, image):
    souris(principale, *AILLEURS)
    souris(principale, *R1_MAIN)
    touche("v")  # "Visites  V": the history of the hive under the pointer
    w = fenetre('^"Le Pre" - Historique de R1$')
    photo(image)
    x("wmctrl", "-i", "-c", hex(w))
    partie(w)


def rss_mo(pid):
    with open(f"/proc/{pid}/status") as f:
        for ligne in f:
            if ligne.startswith("VmRSS:"):
                return int(ligne.split()[1]) / 1024
    return 0.0


RAPPORT_SANITIZER = re.compile(r"^.*(runtime error:|ERROR: \w+Sanitizer|WARNING: ThreadSanitizer|SUMMARY: \w+Sanitizer).*$", re.M)


def quitte(programme, principale, non_a=None):
    """Q, then the window gone and the program ended with code 0, no sanitizer report written.
    With non_a, the apiary's save question comes first: its picture takes that name and it is
    answered No."""
    touche("q")
    if non_a:
        w = boite("Question")
        photo(non_a)
        touche("alt+n")
    attendre(lambda: principale not in fenetres(), "fermeture de la fenêtre principale")
    try:
        programme.wait(20)
    except subprocess.TimeoutExpired:
        raise Echec("le programme ne s'est pas terminé")
    if programme.returncode != 0:
        raise Echec(f"le programme a fini avec le code {programme.returncode}")
    # A sanitizer build may report and still end with 0 (a leak report, a recovered check).
    if getattr(programme, "journal", None):
        with open(programme.journal, errors="replace") as log:
            rapport = RAPPORT_SANITIZER.search(log.read())
        if rapport:
            raise Echec(f"le programme a écrit un rapport de sanitizer : {rapport.group(0).strip()}")


def mesures(args, home):
    """The figures of the note: start to main window, and memory with two apiaries of 100 hives."""
    etape("mesure: premier démarrage")
    programme = subprocess.Popen([args.programme], env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    info = boite("Information")
    touche("Return")
    partie(info)
    quitte(programme, fenetre(r"^>\S+ - Melvado$"))
    donnees = os.path.join(home, ".local", "share", "Melvado")
    subprocess.run([args.verif, "--cree", donnees, time.strftime("%Y")], check=True)
    etape("mesure: démarrages")
    temps, ecrans = [], []
    for _ in range(5):
        t0 = time.monotonic()
        programme = subprocess.Popen([args.programme], env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        attendre(lambda: x("xdotool", "search", "--onlyvisible", "--class", "Melvado", attendu=False).strip(),
                 "première fenêtre")
        ecrans.append((time.monotonic() - t0) * 1000)
        w = fenetre(r"^>\S+ - Melvado$")
        temps.append((time.monotonic() - t0) * 1000)
        quitte(programme, w)
    print("démarrage jusqu'à la première fenêtre, l'écran d'accueil (ms):", " ".join(f"{t:.0f}" for t in ecrans))
    print("démarrage jusqu'à la fenêtre principale (ms):", " ".join(f"{t:.0f}" for t in temps), flush=True)
    etape("mesure: mémoire")
    programme = subprocess.Popen([args.programme], env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    principale = fenetre(r"^>\S+ - Melvado$")
    print(f"mémoire résidente sans rucher: {rss_mo(programme.pid):.1f} Mo", flush=True)
    for nom, bas in (("Bas", 1), ("Haut", 2)):
        deroule(principale, *BOUTON_OUVRIR)
        photo("mesure-ouvrir-" + nom)
        touche(*["Down"] * bas, "Return")
        fenetre(r"^>\S+ - Melvado  - " + nom + "$")
    # Read once the figure holds still over a second (the plans are painted, the trees filled).
    lectures = []

    def stable():
        lectures.append((time.monotonic(), rss_mo(programme.pid)))
        recentes = [m for t, m in lectures if t > lectures[-1][0] - 1.0]
        return lectures[-1][0] - lectures[0][0] > 1.0 and max(recentes) - min(recentes) < 0.2

    attendre(stable, "mémoire stable", delai=30.0)
    photo("mesure-deux-ruchers")
    print(f"mémoire résidente avec deux ruchers de 100 ruches: {lectures[-1][1]:.1f} Mo", flush=True)
    quitte(programme, principale)


def demarre_x(home, runtime, temporaire, ecran="1280x1024"):
    """A private X server of 1280 x 1024 (or ecran); ENV becomes the program's environment on it (private home,
    runtime and temporary folders: the single-instance socket lives there). Returns the server."""
    global ENV
    lecture, ecriture = os.pipe()
    serveur = subprocess.Popen(["Xvfb", "-displayfd", str(ecriture), "-nolisten", "tcp", "-screen", "0",
                                ecran + "x24"], pass_fds=(ecriture,), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    os.close(ecriture)
    numero = b""
    limite = time.monotonic() + 30
    while not numero.endswith(b"\n") and time.monotonic() < limite:
        if select.select([lecture], [], [], 1.0)[0]:
            morceau = os.read(lecture, 16)
            if not morceau:
                break
            numero += morceau
    os.close(lecture)
    if not numero.strip():
        serveur.terminate()
        serveur.wait(5)
        raise Echec("Xvfb n'a pas donné de numéro d'écran")
    base = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
    base.update({"DISPLAY": ":" + numero.decode().strip(), "HOME": home, "XDG_RUNTIME_DIR": runtime,
                 "TMPDIR": temporaire,
                 "QT_QPA_PLATFORM": "xcb", "MELVADO_SANS_PAUSE": "1", "LC_ALL": "C.UTF-8"})
    base.pop("SESSION_MANAGER", None)
    ENV = base
    return serveur


def prepare_sortie(sortie, outils=()):
    """The output folder, emptied of a previous run's pictures and logs; False when a tool of
    the X session is missing (the scenario is then skipped)."""
    global SORTIE
    SORTIE = os.path.abspath(sortie)
    os.makedirs(SORTIE, exist_ok=True)
    for f in os.listdir(SORTIE):
        if f.endswith((".png", ".log")):
            os.remove(os.path.join(SORTIE, f))
    for outil in ("Xvfb", "openbox", "xdotool", "xwininfo", "wmctrl", "import", "setxkbmap") + tuple(outils):
        if not shutil.which(outil):
            print(f"{outil} manque : scenario sauté")
            return False
    return True


def echec(e):
    """Says where the run failed, with a picture of the screen named after the step."""
    print(f"ÉCHEC à l'étape « {ETAPE} » : {e}", flush=True)
    if ENV:
        print("image :", photo("echec-" + re.sub(r"\W+", "-", ETAPE)), flush=True)


def dossiers(prefixe):
    """A fresh root folder with the program's home, runtime and temporary folders in it."""
    racine = tempfile.mkdtemp(prefix=prefixe)
    home = os.path.join(racine, "home")
    runtime = os.path.join(racine, "run")
    temporaire = os.path.join(racine, "tmp")
    os.makedirs(home)
    os.makedirs(runtime, mode=0o700)
    os.makedirs(temporaire)
    return racine, home, runtime, temporaire


def demarre_session(home, runtime, temporaire, clavier, ecran="1280x1024"):
    """The X server, its window manager (openbox, tried three times: it may fail to take a
    server that has just started) and the keyboard layout. Returns (server, window manager)."""
    serveur = demarre_x(home, runtime, temporaire, ecran)
    journal(f"écran {ENV['DISPLAY']}, dossier personnel {home}")
    wm = None
    try:
        for essai in range(3):
            with open(os.path.join(SORTIE, "openbox.log"), "w") as log:
                wm = subprocess.Popen(["openbox"], env=ENV, stdout=log, stderr=subprocess.STDOUT)
            try:
                attendre(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in x(
                    "xprop", "-root", "_NET_SUPPORTING_WM_CHECK", attendu=False), "gestionnaire de fenêtres")
                break
            except Echec:
                with open(os.path.join(SORTIE, "openbox.log")) as log:
                    journal(f"openbox (code {wm.poll()}) : {log.read().strip()}")
                if wm.poll() is None:
                    wm.terminate()
                    wm.wait(5)
                if essai == 2:
                    raise
        # The user's layout: the program's letter keys follow it, its other keys their place.
        x("setxkbmap", *clavier.split())
    except BaseException:
        arrete(wm, serveur)
        raise
    return serveur, wm


def arrete(*procs):
    """Ends each process still running, gently first."""
    for proc in procs:
        if proc and proc.poll() is None:
            proc.terminate()
            try:
                proc.wait(5)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait(5)


def range_dossier(racine, garde):
    """The run's folders go, unless the variable garde of the environment asks to keep them."""
    if os.environ.get(garde):
        print("dossier gardé :", racine)
    else:
        shutil.rmtree(racine, ignore_errors=True)


def sorties_du_programme(*noms):
    """What the program printed at each start, for a failure's report."""
    for nom in noms:
        chemin = os.path.join(SORTIE, f"programme-{nom}.log")
        if os.path.exists(chemin):
            with open(chemin, errors="replace") as log:
                texte = log.read().strip()
            if texte:
                print(f"--- sortie du programme ({nom} démarrage) ---\n" + texte[-4000:])


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--programme", required=True)
    p.add_argument("--verif", required=True)
    p.add_argument("--sortie", required=True)
    p.add_argument("--mesure", action="store_true", help="the figures of start-up and memory instead of the season")
    p.add_argument("--clavier", default="fr",
                   help="the X session's keyboard layout, as setxkbmap takes it (\"us\", \"ch -variant fr\")")
    args = p.parse_args()
    if not prepare_sortie(args.sortie):
        return 77

    racine, home, runtime, temporaire = dossiers("melvado-saison-")
    serveur = wm = programme = None
    code = 1
    try:
        serveur, wm = demarre_session(home, runtime, temporaire, args.clavier)
        annee = time.strftime("%Y")
        if args.mesure:
            mesures(args, home)
            return 0
        programme = saison(args, home)
        etape("vérification des fichiers")
        donnees = os.path.join(home, ".local", "share", "Melvado")
        r = subprocess.run([args.verif, donnees, annee, "final"], stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, timeout=60)
        print(r.stdout.decode(errors="replace"), end="", flush=True)
        if r.returncode != 0:
            raise Echec("le dossier de données n'est pas celui attendu")
        code = 0
    except (Echec, subprocess.TimeoutExpired) as e:
        echec(e)
        code = 1
    finally:
        arrete(programme, wm, serveur)
        if code != 0:
            sorties_du_programme("premier", "second", "troisieme")
        range_dossier(racine, "SAISON_GARDE")
    journal(f"fin, code {code}")
    return code


if __name__ == "__main__":
    sys.exit(main())
