#!/usr/bin/env python3
"""A second beekeeper's season through the real window: a series of hives brought on the truck
and unloaded, a hive renamed, then the season's work on the colonies, saved and read back after
a restart.

The X session, the waits and the pictures are saison.py's (each wait is on the screen, with a
time-out; a failure saves a picture named after its step). After the run the checker program
reads the data folder.

    saison2.py --programme build/bin/Melvado --verif build/tests/scenario/verif_saison --sortie DIR
"""

import argparse
import datetime
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import saison as s  # noqa: E402

RUCHER = "Les Chênes"
# The program keeps apiary names without accents.
RUCHER_FICHIER = "Les Chenes"

# Inside the main window's client area (maximised on 1280 x 1024), as saison.py.
BOUTON_NOUVEAU = (48, 16)
BOUTON_EXPLOITATION = s.BOUTON_EXPLOITATION
BOUTON_RUCHER = (136, 53)
BOUTON_OUTILS = (246, 53)
AILLEURS = s.AILLEURS
# The hives unloaded from the truck line up from the plan's lower right corner, the last of the
# series first; "Recentrer le dessin" brings them to its upper left corner, where the visit
# tree that shows up on the right never covers them.
RUCHES_DECHARGEES = {"R5": (843, 890), "R1": (1123, 890)}
RUCHES = {"R5": (92, 135), "R4": (161, 135), "R3": (231, 135), "R2": (301, 135), "R1": (371, 135)}
# Inside the series form.
SERIE_GENRE = (340, 20)
SERIE_LIEU = (290, 48)
SERIE_OK = (380, 205)
# Inside the one-action forms: the date control, the first hive's box (the others in a row
# right of it), the all-hives and apply buttons.
ACTION_DATE = {"jour": (75, 42), "mois": (75, 66), "an": (152, 58)}
ACTION_BOITE = (55, 130)
ACTION_PAS = 77
ACTION_TOUTES = (106, 457)
ACTION_APPLIQUER = (288, 457)
# Once the first button reads "Désélectionner toutes les ruches", the second moves right.
ACTION_APPLIQUER_TOUTES = (301, 457)
# Inside the hive menu, which opens downwards from the click: "Re&nommer", then its "La ruche".
MENU_RENOMMER = (61, 36)
MENU_LA_RUCHE = (173, 0)
# Inside the rename form.
RENOMMER_OK = (257, 335)
# Inside the queen form: state, race, birth date's year button, "V" (marked the day of its
# birth), number, validate.
REINE_AVEC = (27, 30)
REINE_RACE = (300, 86)
REINE_NAISSANCE_AN = (152, 208)
REINE_MARQUEE = (500, 196)
REINE_NUMERO = (207, 359)
REINE_VALIDER = (496, 518)
# Inside "Trouver une colonie depuis le numéro de sa reine": nothing, the field has the keys.
# Inside the properties form.
PROPRI_MODELE = (230, 21)
PROPRI_CADRES_ETENDRE = (521, 78)
PROPRI_SUR_BALANCE = (22, 318)
PROPRI_PARTIC_ETENDRE = (521, 251)
PROPRI_VALIDER = (762, 457)
PROPRI_QUITTER = (848, 457)
# Inside "Etendre des proprités à d'autres ruches".
ETENDRE_OK = (454, 200)
# Inside the hive chooser: the check box of its first line, the lines' step, OK.
CHOIX_PREMIERE = (22, 81)
CHOIX_PAS = 14
CHOIX_OK = (394, 329)
# Inside the inspection form (as saison.py), and the harvest's fields of its page "Ruche".
VISITE_DATE = {"jour": s.DATE_JOUR, "mois": s.DATE_MOIS, "an": (744, 518)}
VISITE_HAUSSES = s.HAUSSES
VISITE_MIEL = (724, 215)
VISITE_SORTE_MIEL = (983, 215)
# Inside the memo window: its pane, "Quitter".
MEMO_TEXTE = (300, 250)
MEMO_QUITTER = (551, 537)
MEMO = "Acacia 12,5 kg sur R1, miellerie le 20"
# Inside the stacks window: a cell of the first stack, "Ajouter 2 hausses" from where the menu
# opened, "Sauver", "Quitter".
PILE_1 = (170, 300)
PILES_AJOUTER_2 = (81, 78)
PILES_SAUVER = (100, 617)
PILES_QUITTER = (472, 617)
# Inside the balances window: "Exporter dans Wordpad", "Ok".
BILAN_EXPORTER = (379, 585)
BILAN_OK = (19, 585)
# Inside the weight chart: the list of its hives.
COURBE_RUCHES = (500, 63)
# Inside the synthesis window, from its lower left corner (its height follows its lines): "Exporter".
SYNTHESE_EXPORTER = (187, -28)
# Inside the label window: "Exporter" of the apiary's labels, "Fermer".
ETIQUETTES_EXPORTER = (100, 23)
ETIQUETTES_FERMER = (138, 50)  # on the second row of the narrow window
# Inside the import window: "Coller et traiter", "Enregistrer cette visite", "Fermer".
IMPORT_COLLER = (96, 537)
IMPORT_ENREGISTRER = (273, 537)
IMPORT_FERMER = (803, 537)
# The visit message of the phone, as a mail shows it: apiary (blank as "_"), date, hive, remark.
MESSAGE = "Visite Melvafon {aLes_Chenes`b%s[R3]Fessaim calme, 6 cadres`}"
# Inside the evaluation form: the items of its three groups (production, gentleness,
# cleanliness), the ranking's third line (R2 once R1 is rated, under R1 and the separator),
# "Fermer".
EVAL_PRODUCTION = {"partielle": (30, 75), "trois": (30, 153)}
EVAL_DOUCEUR = {"reactive": (30, 272), "tres douce": (30, 324)}
EVAL_PROPRETE = {"propre": (30, 443), "tres propre": (30, 469)}
EVAL_LIGNE_3 = (437, 49)
EVAL_ANNULER = (81, 556)
EVAL_FERMER = (356, 556)
# The second apiary, written by verif_saison --cree-tilleuls: its hives R1 and R2 share their
# names with two of "Les Chenes". The tabs of the two apiaries, the first opened first.
RUCHER_2 = "Les Tilleuls"
BOUTON_OUVRIR = s.BOUTON_OUVRIR
ONGLETS_RUCHERS = {RUCHER_FICHIER: (90, 86), RUCHER_2: (235, 86)}
RUCHES_2 = {"R1": (152, 215), "R2": (312, 215)}
MODELES_2 = {"R1": "Belge", "R2": "Burki-jeker"}
# Inside the memo window that asks which super came off: its first line, "Valider".
RETRAIT_LIGNE = (151, 25)
RETRAIT_VALIDER = (108, 537)


def touches_en_plus(*symboles):
    """Gives the keyboard a key of its own for each symbol (on free key codes): typed through
    xdotool's passing mapping, a letter the layout lacks reaches a slow program after the mapping
    has gone."""
    carte = s.x("xkbcomp", "-xkb", s.ENV["DISPLAY"], "-")
    codes = [c for c in range(248, 256) if f"<I{c}> =" in carte and f"key <I{c}>" not in carte]
    if len(codes) < len(symboles):
        raise s.Echec("pas assez de touches libres pour les lettres accentuées")
    lignes = "".join(f"    key <I{c}> {{ [ {sym}, {sym.capitalize()} ] }};\n" for c, sym in zip(codes, symboles))
    carte = re.sub(r'(xkb_symbols "[^"]*" \{\n)', lambda m: m.group(1) + lignes, carte, count=1)
    r = subprocess.run(["xkbcomp", "-w", "0", "-", s.ENV["DISPLAY"]], input=carte.encode(), env=s.ENV,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
    if r.returncode != 0:
        raise s.Echec(f"xkbcomp: {r.stderr.decode(errors='replace').strip()}")


def questions_jusqu_a(w, photo=None):
    """Answers No to each "Intégrer cette action dans une visite ?" until the form w closes."""
    vues = 0

    def suivante():
        nonlocal vues
        titres = s.fenetres()
        if w not in titres:
            return True
        for q, t in titres.items():
            if t == "Question" and s.etat(q) == "IsViewable":
                if photo and vues == 0:
                    s.photo(photo)
                s.touche("alt+n")
                s.attendre(lambda: q not in s.fenetres(), "question refermée", delai=10.0)
                vues += 1
        return False

    s.attendre(suivante, "formulaire refermé")
    return vues


def sur_ruche(principale, nom):
    """The pointer on a hive, coming from elsewhere (a hive's keys act on the hive under it)."""
    s.souris(principale, *AILLEURS)
    s.souris(principale, *RUCHES[nom])


def menu_ruche(principale, nom, *chemin):
    """Opens the menu of a hive with a right click, then clicks each item of chemin (offsets from
    the previous one, the first from the click), waiting for each level to show."""
    px, py = RUCHES[nom]
    sur_ruche(principale, nom)
    avant = s.visibles()
    s.clic(principale, px, py, bouton=3)
    s.attendre(lambda: s.visibles() - avant, "menu de la ruche", delai=10.0)
    for dx, dy in chemin:
        px, py = px + dx, py + dy
        ouverts = s.visibles()
        s.souris(principale, px, py)
        s.clic(principale, px, py)
        s.attendre(lambda: s.visibles() != ouverts, "menu suivant", delai=10.0)


def sous_menu(principale, bouton, *touches):
    """A drop-down of the menu bar, then keys to an item whose submenu opens (each key waits for
    what it opens), the last one running it."""
    s.deroule(principale, *bouton)
    for k in touches[:-1]:
        ouverts = s.visibles()
        s.touche(k)
        if k == "Right" or len(k) == 1:
            s.attendre(lambda: len(s.visibles()) > len(ouverts), "sous-menu", delai=10.0)
    s.touche(touches[-1])


def choisit_date(w, controle, jour):
    """Sets a date control to the date jour (a datetime.date of this year or up to five years
    back): the year button steps back to 1 January of each earlier year, then the month, then
    the day from their lists."""
    for _ in range(time.localtime().tm_year - jour.year):
        s.clic(w, *controle["an"])
    s.deroule(w, *controle["mois"], "Home", *["Down"] * (jour.month - 1), "Return")
    s.deroule(w, *controle["jour"], "Home", *["Down"] * (jour.day - 1), "Return")


def immobile(w, dx, dy, rayon):
    """Waits until a zone of a window looks the same on two pictures in a row."""
    precedente = [None]

    def deux_fois():
        v = s.zone(w, dx, dy, rayon=rayon)
        pareil = v == precedente[0]
        precedente[0] = v
        return pareil
    s.attendre(deux_fois, "fenêtre immobile")


def action_simple(principale, touche, titre, jour, valeurs, photo=None):
    """A one-action command by its Shift + digit: the date, then for each hive of valeurs (index in
    the form, text or None for a proposed value) its box clicked and the value typed; applied.
    Returns the form once its apply button was clicked."""
    s.souris(principale, *AILLEURS)
    s.touche(touche)
    w = s.fenetre("^" + titre + ' dans "' + RUCHER_FICHIER + '"$')
    choisit_date(w, ACTION_DATE, jour)
    avant = s.zone(w, *ACTION_APPLIQUER, rayon=20)
    for i, texte in valeurs:
        s.clic(w, ACTION_BOITE[0] + ACTION_PAS * i, ACTION_BOITE[1])
        if texte is not None:
            s.frappe(texte)
            s.touche("Return")  # to the next box: the typed one keeps its value
    # "Appliquer et fermer" is enabled once a box holds a value and the date is valid.
    s.attendre(lambda: s.zone(w, *ACTION_APPLIQUER, rayon=20) != avant, "« Appliquer et fermer » actif")
    if photo:
        s.photo(photo)
    s.clic(w, *ACTION_APPLIQUER)
    return w


def serie_de_ruches(principale, aujourdhui):
    s.deroule(principale, *BOUTON_RUCHER)
    s.touche("g")  # "Placer un &groupe de ruche(tte)s"
    w = s.fenetre("^Apporter une série de ruche\\(tte\\)s$")
    s.touche("ctrl+a")
    s.frappe("5")
    s.deroule(w, *SERIE_GENRE, "Home", "Return")  # "Ruches"
    s.deroule(w, *SERIE_LIEU, "Home", "Down", "Return")  # "sur le camion"
    s.photo("etape-1b-serie-de-ruches")
    s.clic(w, *SERIE_OK)
    s.partie(w)
    camion = os.path.join(s.ENV["HOME"], ".local", "share", "Melvado", "Camion")
    s.attendre(lambda: os.path.isdir(camion) and len(os.listdir(camion)) == 5, "cinq ruches sur le camion")
    # The truck unloaded at once: the one-action command 9, every box chosen.
    s.souris(principale, *AILLEURS)
    s.touche(chiffre("9"))
    w = s.fenetre('^Décharger du camion dans "' + RUCHER_FICHIER + '"$')
    choisit_date(w, ACTION_DATE, aujourdhui)
    s.clic(w, *ACTION_TOUTES)
    # The buttons are laid out again as the first one's caption grows.
    immobile(w, 360, 457, 60)
    s.photo("etape-1c-decharger-le-camion")
    s.clic(w, *ACTION_APPLIQUER_TOUTES)
    vues = questions_jusqu_a(w, photo="etape-1d-integrer-dans-une-visite")
    s.journal(f"{vues} questions « Intégrer cette action dans une visite ? »")
    s.souris(principale, *AILLEURS)
    s.attendre(lambda: s.zone(principale, *RUCHES_DECHARGEES["R1"]) != s.zone(principale, *AILLEURS),
               "ruches sur le plan")
    s.photo("etape-1e-cinq-ruches-dechargees")
    # "Outils" / "Recentrer le dessin" (above "Configurer Dictarel") / "Automatiquement".
    vide = s.zone(principale, *RUCHES["R1"])
    sous_menu(principale, BOUTON_OUTILS, "Up", "Up", "Right", "Return")
    s.attendre(lambda: s.zone(principale, *RUCHES["R1"]) != vide, "dessin recentré")


def renomme(principale, ancien, nouveau):
    menu_ruche(principale, ancien, MENU_RENOMMER, MENU_LA_RUCHE)
    w = s.fenetre(f"^Renommer {ancien}$")
    avant = s.zone(w, *RENOMMER_OK, rayon=20)
    s.touche("ctrl+a")
    s.frappe(nouveau)
    # The button is enabled once the name is checked against the other apiaries.
    s.attendre(lambda: s.zone(w, *RENOMMER_OK, rayon=20) != avant, "nom vérifié")
    s.photo("etape-1f-renommer")
    s.clic(w, *RENOMMER_OK)
    s.partie(w)
    RUCHES[nouveau] = RUCHES.pop(ancien)


def couleur_pres(w, point, rayon, rgb):
    """How many pixels of colour rgb lie in the square of half-side rayon around point."""
    ox, oy = s.origine(w)
    r = subprocess.run(["import", "-window", "root", "-crop",
                        f"{2 * rayon}x{2 * rayon}+{ox + point[0] - rayon}+{oy + point[1] - rayon}", "-depth", "8",
                        "rgb:-"], env=s.ENV, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30)
    b, cible = r.stdout, bytes(rgb)
    return sum(1 for i in range(0, len(b) - 2, 3) if b[i:i + 3] == cible)


def reine(principale):
    sur_ruche(principale, "R1")
    s.touche("c")  # "&Caractériser la reine    C"
    w = s.fenetre(r"Reine de R1$")
    s.clic(w, *REINE_AVEC)
    s.deroule(w, *REINE_RACE, "Home", "Down", "Return")  # "Buckfast"
    # Born last year: the year button steps back to 1 January of it.
    s.clic(w, *REINE_NAISSANCE_AN)
    s.clic(w, *REINE_MARQUEE)
    s.clic(w, *REINE_NUMERO)
    s.frappe("12")
    s.photo("etape-2a-reine-de-R1")
    s.clic(w, *REINE_VALIDER)
    s.partie(w)
    # Marked in its year's colour, the dot on the hive: blue for a year ending in 0 or 5, white,
    # yellow, red, green for the next ones.
    couleur = [(0, 128, 255), (238, 238, 238), (234, 218, 19), (230, 81, 77), (12, 208, 6)][(JOUR.year - 1) % 5]
    s.attendre(lambda: couleur_pres(principale, RUCHES["R1"], 20, couleur) > 0, "point de couleur sur R1")
    sur_ruche(principale, "R1")
    s.touche("c")
    w = s.fenetre(r"Reine de  ?R1$")
    s.photo("etape-2b-pedigree-montre")
    s.touche("Escape")
    s.partie(w)
    # "Exploitation" / "Reines" (its fifth item) / "&Chercher par numéro".
    sous_menu(principale, BOUTON_EXPLOITATION, *["Down"] * 5, "Right", "c")
    w = s.fenetre("^Trouver une colonie depuis le numéro de sa reine$")
    s.frappe("12")
    s.touche("Return")
    s.partie(w)
    # The hive found is framed in red (its symbol has no red of its own).
    s.attendre(lambda: couleur_pres(principale, RUCHES["R1"], 25, (255, 0, 0)) > 0, "R1 encadrée de rouge")
    s.photo("etape-2c-numero-12-trouve")


def proprietes(principale):
    sur_ruche(principale, "R2")
    s.touche("p")  # "&Voir, Définir                P"
    w = s.fenetre(r"^Propriètés actuelles de R2 ")
    s.deroule(w, *PROPRI_MODELE, "Home", *["Down"] * 8, "Return")  # "Dadant corps"
    s.fenetre(r"^Propriètés actuelles de R2  \( Dadant corps \)$")
    s.clic(w, *PROPRI_SUR_BALANCE)
    s.photo("etape-3a-proprietes-de-R2")
    # The particularities to R3 and R4, by their names.
    s.clic(w, *PROPRI_PARTIC_ETENDRE)
    e = s.fenetre("^Etendre des proprités à d'autres ruches$")
    avant = s.zone(e, *ETENDRE_OK, rayon=20)
    s.frappe("R3,R4")
    s.attendre(lambda: s.zone(e, *ETENDRE_OK, rayon=20) != avant, "« Valider et fermer » actif")
    s.photo("etape-3b-particularites-etendues")
    s.clic(e, *ETENDRE_OK)
    s.partie(e)
    # The frames per body to R3 and R4, ticked in the hive chooser (R1, R3, R4, R50).
    s.clic(w, *PROPRI_CADRES_ETENDRE)
    c = s.fenetre("^Liste des ruches$")
    for ligne in (1, 2):
        s.clic(c, CHOIX_PREMIERE[0], CHOIX_PREMIERE[1] + CHOIX_PAS * ligne)
    s.photo("etape-3c-cadres-etendus")
    s.clic(c, *CHOIX_OK)
    s.partie(c)
    s.clic(w, *PROPRI_VALIDER)
    s.clic(w, *PROPRI_QUITTER)
    s.partie(w)


def chiffre(c):
    """The key typing digit c, which runs the one-action command c: Shift + its key on a French
    keyboard."""
    return "shift+" + c if CLAVIER == "fr" else c


def actions_simples(principale, aujourdhui):
    w = action_simple(principale, chiffre("7"), "Placer des hausses", aujourdhui - datetime.timedelta(days=2),
                      [(0, None)], photo="etape-4a-une-hausse-sur-R1")
    n = s.fenetre("^Nommer la nouvelle Hausse de R1$")
    s.frappe("H1")
    s.touche("Return")
    s.partie(n)
    s.partie(w)
    w = action_simple(principale, chiffre("0"), "Poids des ruches en kg", aujourdhui,
                      [(0, "31,5"), (1, "28"), (2, "30"), (3, "26,5")], photo="etape-4b-pesee")
    s.partie(w)
    w = action_simple(principale, chiffre("6"), "Nombre de varrois tombés sur lange", aujourdhui, [(1, "14")],
                      photo="etape-4c-comptage-varroas")
    s.partie(w)


def visite_recolte(principale, jour):
    sur_ruche(principale, "R1")
    s.clic(principale, *RUCHES["R1"])
    w = s.fenetre('^"' + RUCHER_FICHIER + '" - Visite de R1$')
    choisit_date(w, VISITE_DATE, jour)
    s.clic(w, *s.ONGLETS["Ruche"])
    s.deroule(w, *VISITE_HAUSSES, "Home", "Down", "Return")  # "1  retirée"
    s.clic(w, *VISITE_MIEL)
    s.frappe("12,5")
    s.deroule(w, *VISITE_SORTE_MIEL, "Home", *["Down"] * 4, "Return")  # "acacia"
    s.photo("etape-5a-visite-de-R1")
    # Once stored, the form's buttons are disabled: "Enregistrer" greys out.
    enregistrer = s.zone(w, *s.a_droite(w, s.ENREGISTRER), rayon=15)
    s.clic(w, *s.a_droite(w, s.ENREGISTRER))
    # Which super came off: the one put on two days before, the memo's first line.
    m = s.fenetre(r"^Cliquer sur la ou les Hausse\(s\) déposée\(s\) le ")
    avant = s.zone(m, RETRAIT_LIGNE[0], RETRAIT_LIGNE[1] + 18, rayon=10)
    s.clic(m, *RETRAIT_LIGNE)
    s.attendre(lambda: s.zone(m, RETRAIT_LIGNE[0], RETRAIT_LIGNE[1] + 18, rayon=10) != avant, "hausse déposée notée")
    s.photo("etape-5b-hausse-deposee")
    s.clic(m, *RETRAIT_VALIDER)
    s.partie(m)
    s.attendre(lambda: s.zone(w, *s.a_droite(w, s.ENREGISTRER), rayon=15) != enregistrer, "visite enregistrée")
    s.photo("etape-5c-visite-enregistree")
    s.clic(w, *s.FERMER)
    s.partie(w)


# The day the run began: its dates are counted from it.
JOUR = datetime.date.today()
# The X session's layout ("us", "fr"): the keys of the top row differ.
CLAVIER = "us"


def rtf_texte(chemin):
    """The text of an RTF document the program wrote: groups, control words and their single
    trailing blank go, hexadecimal escapes become their Latin-1 characters."""
    with open(chemin, "rb") as f:
        brut = f.read().decode("latin-1")
    brut = re.sub(r"\\'([0-9a-fA-F]{2})", lambda m: chr(int(m.group(1), 16)), brut)
    brut = re.sub(r"\\par\b ?", "\n", brut)
    brut = re.sub(r"\\[a-z]+-?\d* ?", "", brut)
    return re.sub(r"[{}]", "", brut)


def bas_gauche(w, point):
    """A point given from the lower left corner of a window's client area, from its upper left one."""
    hauteur = int(re.search(r"Height:\s+(\d+)", s.x("xwininfo", "-id", str(w))).group(1))
    return point[0], hauteur + point[1]


def exporte(w, bouton, nom, quoi):
    """A window's export to the word processor: the document it writes in the cache folder, read
    back once written (the word processor itself is missing here)."""
    chemin = os.path.join(s.ENV["HOME"], ".cache", "Melvado", nom)
    if os.path.exists(chemin):
        os.remove(chemin)
    s.clic(w, *bouton)
    s.attendre(lambda: os.path.exists(chemin) and os.path.getsize(chemin) > 0, quoi)
    texte = rtf_texte(chemin)
    s.journal(f"{nom} : {' '.join(texte.split())[:300]}")
    return texte


def synthese(principale, touche, image, quoi, attendus):
    """The information box a key opens on R1, exported as RTF, must say each of attendus."""
    sur_ruche(principale, "R1")
    s.touche(touche)
    w = s.fenetre("^Information$")
    s.photo(image)
    texte = exporte(w, bas_gauche(w, SYNTHESE_EXPORTER), "Melvado.rtf", quoi + " exportée")
    for attendu in attendus:
        if attendu not in texte:
            raise s.Echec(f"{quoi} ne dit pas « {attendu} »")
    s.x("wmctrl", "-i", "-c", hex(w))
    s.partie(w)


def memo_et_piles(principale):
    s.souris(principale, *AILLEURS)
    s.touche("t")  # "&Texte memo  T"
    w = s.fenetre("^Melvado - Un memo par rucher : " + RUCHER_FICHIER + "$")
    s.clic(w, *MEMO_TEXTE)
    s.frappe(MEMO)
    s.photo("etape-6a-memo-du-rucher")
    # Closed with its text changed, the window asks "Enregistrer ce texte ?": Yes writes it.
    s.clic(w, *MEMO_QUITTER)
    q = s.boite("Question")
    s.touche("alt+o")
    s.partie(q)
    s.partie(w)
    # "Exploitation" / "&Hausses" (its seventh item) / "&Remisage".
    sous_menu(principale, BOUTON_EXPLOITATION, *["Down"] * 6, "Right", "r")
    w = s.fenetre("^Remisage des hausses sur 5 piles$")
    avant = s.zone(w, *PILES_SAUVER, rayon=20)
    ouverts = s.visibles()
    s.clic(w, *PILE_1, bouton=3)
    s.attendre(lambda: s.visibles() - ouverts, "menu de la pile", delai=10.0)
    s.clic(w, PILE_1[0] + PILES_AJOUTER_2[0], PILE_1[1] + PILES_AJOUTER_2[1])
    s.attendre(lambda: s.zone(w, *PILES_SAUVER, rayon=20) != avant, "« Sauver » actif")
    s.photo("etape-6b-deux-hausses-remisees")
    s.clic(w, *PILES_SAUVER)
    # Unsaved, "Quitter" would ask "Quitter sans sauver ?".
    s.clic(w, *PILES_QUITTER)
    s.attendre(lambda: w not in s.fenetres() or "Question" in s.fenetres().values(), "remisage fermé")
    if w in s.fenetres():
        raise s.Echec("« Sauver » n'a pas sauvé les piles")


def bilans(principale):
    # "Exploitation" / "&Récoltes" (its eighth item) / its third season, this year.
    sous_menu(principale, BOUTON_EXPLOITATION, *["Down"] * 7, "Right", "Down", "Down", "Return")
    annee = time.strftime("%Y")
    # The balances read the files: the apiary is saved first when it was changed.
    w = s.fenetre("^(Question|Récolte en " + annee + ")$")
    if s.titre_de(w) == "Question":
        s.touche("Return")
        s.partie(w)
        w = s.fenetre("^Récolte en " + annee + "$")
    s.photo("etape-7a-recolte-de-l-annee")
    texte = exporte(w, BILAN_EXPORTER, "Bilan.rtf", "bilan exporté")
    # No word processor here: the window says where the document is.
    boite = s.fenetre("^Avertissement$")
    s.touche("Return")
    s.partie(boite)
    # The honey log's line names the apiary after the hive.
    if not re.search(r"R1( \([^)]*\))?\s*:\s*12,5\s*kg acacia", texte):
        raise s.Echec("le bilan des récoltes ne montre pas les 12,5 kg d'acacia de R1")
    s.clic(w, *BILAN_OK)
    s.partie(w)

    sur_ruche(principale, "R1")
    # "Courbe de poids    _": the key typing "_" (the digit 8 loads the truck).
    s.touche("underscore")
    w = s.fenetre('^"' + RUCHER_FICHIER + '" en ' + annee + ": Poids de R1 en kg$")
    s.photo("etape-7b-poids-de-R1")
    # The four hives weighed, on R1's chart.
    s.clic(w, *COURBE_RUCHES)
    s.touche("ctrl+a")
    s.frappe("R1,R2,R3,R4")
    s.touche("Return")
    s.fenetre('^"' + RUCHER_FICHIER + '" en ' + annee + ": Poids de R1,R2,R3,R4 en kg$")
    s.photo("etape-7c-poids-des-quatre-ruches")
    s.x("wmctrl", "-i", "-c", hex(w))
    s.partie(w)

    synthese(principale, "s", "etape-7d-synthese-de-R1", "la synthèse de R1",  # "Synthèse                 S"
             ("Ruche R1", "Pesée: 31,5 kg aujourd'hui", "12,5 kg de miel récolté"))
    # The state's synthesis leaves the queen out; "Information rapide" (keypad *) is hers.
    synthese(principale, "KP_Multiply", "etape-7e-reine-de-R1", "la synthèse de la reine de R1",
             ("Reine de R1", "de race Buckfast", "numéro, hérédité: ?-?-12"))

    sur_ruche(principale, "R1")
    s.touche("a")  # "Ev&aluer            A"
    w = s.fenetre("^Evaluation de la colonie R1$")
    # Each group is enabled once the one above is answered.
    for point in (EVAL_PRODUCTION["trois"], EVAL_DOUCEUR["tres douce"], EVAL_PROPRETE["tres propre"]):
        avant = s.zone(w, *point, rayon=6)
        s.clic(w, *point)
        s.attendre(lambda: s.zone(w, *point, rayon=6) != avant, "critère choisi")
    s.photo("etape-7f-R1-evaluee")
    # R1 rated goes first with its points, above a separator: R2 is the third line. Chosen, its
    # name is on the button "Annuler évaluation R2".
    avant = s.zone(w, *EVAL_ANNULER, rayon=20)
    s.clic(w, *EVAL_LIGNE_3)
    s.attendre(lambda: s.zone(w, *EVAL_ANNULER, rayon=20) != avant, "R2 à évaluer")
    for point in (EVAL_PRODUCTION["partielle"], EVAL_DOUCEUR["reactive"], EVAL_PROPRETE["propre"]):
        avant = s.zone(w, *point, rayon=6)
        s.clic(w, *point)
        s.attendre(lambda: s.zone(w, *point, rayon=6) != avant, "critère choisi")
    s.photo("etape-7g-classement-R1-puis-R2")
    s.clic(w, *EVAL_FERMER)
    s.partie(w)


class PressePapier:
    """The mail program the message is copied from: a small Tk process that owns the clipboard
    with the text until it is stopped."""

    def __init__(self, texte):
        code = ("import sys, tkinter\n"
                "r = tkinter.Tk(); r.withdraw()\n"
                "r.clipboard_clear(); r.clipboard_append(sys.argv[1]); r.update()\n"
                "print('pret', flush=True)\n"
                "r.mainloop()\n")
        self.proc = subprocess.Popen([sys.executable, "-c", code, texte], env=s.ENV, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL)
        if self.proc.stdout.readline().strip() != b"pret":
            raise s.Echec("le presse-papier n'a pas pris le message")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.proc.terminate()
        self.proc.wait(5)


def etiquettes_et_message(principale, jour):
    # "Rucher" / "Actions" (its twelfth item) / "Réaliser étiquettes" (under "Résumé").
    sous_menu(principale, BOUTON_RUCHER, *["Down"] * 12, "Right", "Down", "Return")
    w = s.fenetre("^Etiquettes QRCode$")
    s.photo("etape-8a-etiquettes-du-rucher")
    rtf = os.path.join(s.ENV["HOME"], ".cache", "Melvado", "Etiquettes.rtf")
    s.clic(w, *ETIQUETTES_EXPORTER)
    s.attendre(lambda: os.path.exists(rtf) and os.path.getsize(rtf) > 0, "étiquettes exportées")
    # Without a word processor on this desktop the program says it could not open the document.
    b = s.fenetre("^(Erreur|Information|Avertissement)")
    s.photo("etape-8b-etiquettes-exportees")
    s.touche("Return")
    s.partie(b)
    with open(rtf, "rb") as f:
        images = f.read().count(b"\\pict\\pngblip")
    s.journal(f"{images} étiquettes dans {rtf}")
    if images != 5:
        raise s.Echec(f"{images} étiquettes exportées pour les 5 ruches")
    s.clic(w, *ETIQUETTES_FERMER)
    s.partie(w)

    with PressePapier(MESSAGE % jour.strftime("%d/%m/%y")):
        s.souris(principale, *AILLEURS)
        s.touche("i")  # "Importer un message de visite"
        w = s.fenetre("^Importer une visite par qr-code ou eMail: ")
        avant = s.zone(w, *IMPORT_ENREGISTRER, rayon=20)
        s.clic(w, *IMPORT_COLLER)
        s.attendre(lambda: s.zone(w, *IMPORT_ENREGISTRER, rayon=20) != avant, "message décodé")
    s.photo("etape-8c-message-decode")
    s.clic(w, *IMPORT_ENREGISTRER)
    s.attendre(lambda: s.zone(w, *IMPORT_ENREGISTRER, rayon=20) == avant, "visite importée enregistrée")
    s.photo("etape-8d-visite-de-R3-importee")
    s.clic(w, *IMPORT_FERMER)
    s.partie(w)


def onglet(principale, rucher):
    """The apiary's tab clicked; the pointer goes on to an empty part of its plan."""
    s.clic(principale, *ONGLETS_RUCHERS[rucher])
    s.fenetre(r"^>\S+ - Melvado  - " + rucher + "$")
    s.souris(principale, *AILLEURS)


def touche_apres_changement_d_onglet(principale, ruche, touche, motif):
    """The pointer on a hive of "Les Chenes", then the tab of "Les Tilleuls" and the pointer on an
    empty part of its plan, then the key: the program's warning, answered (None), or the window
    whose title matches motif."""
    onglet(principale, RUCHER_FICHIER)
    sur_ruche(principale, ruche)
    onglet(principale, RUCHER_2)
    s.touche(touche)
    w = s.fenetre("^Avertissement$|" + motif)
    if s.titre_de(w) == "Avertissement":
        s.touche("Return")
        s.partie(w)
        return None
    return w


def second_rucher(args, principale, donnees):
    """A second apiary with hives named as the first's: after a tab switch the keys C and P act
    on a hive of the apiary shown, or on none; its edits go to its own file."""
    subprocess.run([args.verif, "--cree-tilleuls", donnees, time.strftime("%Y")], check=True)
    # "Les Chenes" first in the list of the apiaries, "Les Tilleuls" second.
    s.deroule(principale, *BOUTON_OUVRIR, "Down", "Down", "Return")
    s.fenetre(r"^>\S+ - Melvado  - " + RUCHER_2 + "$")
    s.souris(principale, *AILLEURS)
    s.photo("etape-9a-les-tilleuls-ouvert")

    # No hive of "Les Tilleuls" was pointed yet.
    w = touche_apres_changement_d_onglet(principale, "R1", "c", r"Reine de  ?R\d")
    if w is not None:
        s.photo("etape-9b-reine-apres-changement-d-onglet")
        raise s.Echec(f"la touche C ouvre « {s.titre_de(w)} » sans ruche pointée dans " + RUCHER_2)
    s.souris(principale, *AILLEURS)
    s.souris(principale, *RUCHES_2["R1"])
    s.touche("c")
    w = s.fenetre('^"?' + RUCHER_2 + '"? - Reine de  ?R1$')
    s.clic(w, *REINE_AVEC)
    s.clic(w, *REINE_NUMERO)
    s.frappe("34")
    s.photo("etape-9c-reine-de-R1-des-tilleuls")
    s.clic(w, *REINE_VALIDER)
    s.partie(w)

    # Its own R1 is now the hive "Les Tilleuls" points at. The model in the caption tells the
    # apiary: those of "Les Chenes" are others.
    w = touche_apres_changement_d_onglet(principale, "R2", "p", r"^Propriètés actuelles de R\d ")
    if w is not None:
        s.photo("etape-9d-proprietes-apres-changement-d-onglet")
        if s.titre_de(w) != "Propriètés actuelles de R1  ( " + MODELES_2["R1"] + " )":
            raise s.Echec(f"la touche P ouvre « {s.titre_de(w)} » dans " + RUCHER_2)
        s.clic(w, *PROPRI_QUITTER)
        s.partie(w)
    s.souris(principale, *AILLEURS)
    s.souris(principale, *RUCHES_2["R2"])
    s.touche("p")
    w = s.fenetre(r"^Propriètés actuelles de R2  \( " + MODELES_2["R2"] + r" \)$")
    s.deroule(w, *PROPRI_MODELE, "Home", *["Down"] * 17, "Return")  # "Langstroth"
    s.fenetre(r"^Propriètés actuelles de R2  \( Langstroth \)$")
    s.photo("etape-9e-proprietes-de-R2-des-tilleuls")
    s.clic(w, *PROPRI_VALIDER)
    s.clic(w, *PROPRI_QUITTER)
    s.partie(w)


def decale_plan(dx):
    """The places on the plan and the apiaries' tabs once the operation panel is dx wider."""
    global AILLEURS, RUCHES_DECHARGEES, RUCHES, RUCHES_2, ONGLETS_RUCHERS
    AILLEURS = s.decale(AILLEURS, dx)
    RUCHES_DECHARGEES, RUCHES, RUCHES_2, ONGLETS_RUCHERS = (
        {nom: s.decale(p, dx) for nom, p in places.items()}
        for places in (RUCHES_DECHARGEES, RUCHES, RUCHES_2, ONGLETS_RUCHERS))


def saison2(args, home):
    aujourdhui = JOUR
    s.etape("1 premier démarrage")
    programme = s.lance(args, "premier")
    info = s.boite("Information")
    s.touche("Return")
    s.partie(info)
    principale = s.fenetre(r"^>\S+ - Melvado$")
    s.accueil_parti()
    decale_plan(s.volet_elargi(principale))

    s.etape("1 nouveau rucher, une série de ruches, une ruche renommée")
    # Without an apiary the menu bar of "Rucher" is hidden: its twin, the button "Nouveau".
    s.clic(principale, *BOUTON_NOUVEAU)
    w = s.fenetre("^Nommer ce nouveau rucher$")
    s.frappe(RUCHER)
    s.photo("etape-1a-nom-du-rucher")
    s.touche("Return")
    s.partie(w)
    w = s.fenetre("^Date de création de ce nouveau rucher$")
    s.deroule(w, 60, 43, "Return")
    s.deroule(w, 60, 66, "Return")
    s.clic(w, 51, 101)
    s.partie(w)
    s.fenetre(r"^>\S+ - Melvado  - " + RUCHER_FICHIER + "$")
    serie_de_ruches(principale, aujourdhui)
    renomme(principale, "R5", "R50")
    s.souris(principale, *AILLEURS)
    s.photo("etape-1g-R5-renommee-R50")

    s.etape("2 la reine de R1, retrouvée par son numéro")
    reine(principale)

    s.etape("3 propriétés de R2 étendues à R3 et R4")
    proprietes(principale)

    s.etape("4 une hausse, une pesée, un comptage de varroas")
    actions_simples(principale, aujourdhui)

    s.etape("5 visite de R1 : récolte et hausse retirée")
    visite_recolte(principale, aujourdhui - datetime.timedelta(days=1))
    s.souris(principale, *AILLEURS)
    s.photo("etape-5d-plan")

    s.etape("6 memo du rucher, deux hausses remisées")
    memo_et_piles(principale)

    s.etape("7 récoltes, courbe de poids, synthèse, évaluation")
    bilans(principale)

    s.etape("8 étiquettes QR du rucher, message de visite importé")
    etiquettes_et_message(principale, aujourdhui - datetime.timedelta(days=1))

    s.etape("9 un second rucher aux mêmes noms de ruches, C et P après un changement d'onglet")
    second_rucher(args, principale, os.path.join(home, ".local", "share", "Melvado"))

    s.etape("10 sauver, quitter, redémarrer")
    # Every window of the season was opened once, the season's data is open.
    print(f"mémoire résidente après la saison : {s.rss_mo(programme.pid):.1f} Mo", flush=True)
    s.touche("F5")
    s.quitte(programme, principale)
    programme = s.lance(args, "second")
    # Both apiaries open again, the last one opened shown.
    principale = s.fenetre(r"^>\S+ - Melvado  - (" + RUCHER_FICHIER + "|" + RUCHER_2 + ")$")
    s.accueil_parti()
    onglet(principale, RUCHER_FICHIER)
    s.photo("etape-10a-les-chenes-rouvert")
    onglet(principale, RUCHER_2)
    s.photo("etape-10b-les-tilleuls-rouvert")
    s.quitte(programme, principale)
    return programme


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--programme", required=True)
    p.add_argument("--verif", required=True)
    p.add_argument("--sortie", required=True)
    p.add_argument("--clavier", default="us",
                   help="the X session's keyboard layout, as setxkbmap takes it (\"us\", \"fr\")")
    args = p.parse_args()
    global CLAVIER
    CLAVIER = args.clavier.split()[0]
    if not s.prepare_sortie(args.sortie, ("xkbcomp",)):
        return 77
    # The mail program's clipboard is a Tk one.
    if subprocess.run([sys.executable, "-c", "import tkinter"], stderr=subprocess.DEVNULL).returncode != 0:
        print("tkinter manque : scenario sauté")
        return 77

    racine, home, runtime, temporaire = s.dossiers("melvado-saison2-")
    serveur = wm = programme = None
    code = 1
    debut = time.monotonic()
    try:
        serveur, wm = s.demarre_session(home, runtime, temporaire, args.clavier)
        touches_en_plus("ecircumflex")
        programme = saison2(args, home)
        s.etape("vérification des fichiers")
        donnees = os.path.join(home, ".local", "share", "Melvado")
        r = subprocess.run([args.verif, "--saison2", donnees, time.strftime("%Y"), JOUR.isoformat()],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
        print(r.stdout.decode(errors="replace"), end="", flush=True)
        if r.returncode != 0:
            raise s.Echec("le dossier de données n'est pas celui attendu")
        code = 0
    except (s.Echec, subprocess.TimeoutExpired) as e:
        s.echec(e)
    finally:
        s.arrete(programme, wm, serveur)
        if code != 0:
            s.sorties_du_programme("premier", "second")
        s.range_dossier(racine, "SAISON_GARDE")
    s.journal(f"fin, code {code}, {time.monotonic() - debut:.1f} s")
    return code


if __name__ == "__main__":
    sys.exit(main())
