#!/usr/bin/env python3
"""The QR windows through the real window, as a beekeeper uses them.

Under a private X server with a window manager (the helpers of saison.py): the link window
("&Visites" / "&Préparer", key W) with hives chosen and the address typed, its code read back
from a picture of the screen; then a hive's label ("Etiqueter") copied, exported and printed to
PDF, and the labels of the whole apiary ("Réaliser étiquettes") exported. Pictures of each step
land in the output folder.

    qr.py --programme build/bin/Melvado --outil build/tests/scenario/outil_qr --sortie DIR
"""

import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import saison as s  # noqa: E402

SITE = "https://melvado.example.org/"
ADRESSE = "apiculteur@exemple.fr"

# Inside the main window's client area (maximised on 1280 x 1024): the toolbar's "Rucher" menu
# button and the open button, and the hives of "Bois Joli" (left, top of each symbol + its hand
# zone).
BOUTON_RUCHER = (113, 53)
R1_MAIN = None  # found from the plan's origin once the tab is open
# The output file's field of the print dialog.
IMPRESSION_FICHIER = (263, 120)


def attend_fichier(motif, quoi, delai=20.0):
    return s.attendre(lambda: sorted(glob.glob(motif)), quoi, delai)


def lit_qr(outil, image, zone=None):
    args = [outil, "--lit", image] + ([str(v) for v in zone] if zone else [])
    r = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    return r.stdout.decode("utf-8").rstrip("\n") if r.returncode == 0 else None


def rectangle(w):
    ox, oy = s.origine(w)
    info = s.x("xwininfo", "-id", str(w))
    lw = int(re.search(r"Width:\s+(\d+)", info).group(1))
    lh = int(re.search(r"Height:\s+(\d+)", info).group(1))
    return ox, oy, lw, lh


def demarre(args, nom):
    return s.lance(args, nom)


def scenario(args, home):
    annee = time.strftime("%Y")
    s.etape("1 premier démarrage")
    programme = demarre(args, "premier")
    info = s.boite("Information")
    s.touche("Return")
    s.partie(info)
    s.quitte(programme, s.fenetre(r"^>\S+ - Melvado$"))
    donnees = os.path.join(home, ".local", "share", "Melvado")
    subprocess.run([args.outil, "--cree", donnees, annee], check=True)

    s.etape("2 le rucher Bois Joli")
    programme = demarre(args, "second")
    principale = s.fenetre(r"^>\S+ - Melvado$")
    s.accueil_parti()
    s.deroule(principale, *s.BOUTON_OUVRIR)
    s.touche("Down", "Return")
    s.fenetre(r"^>\S+ - Melvado  - Bois Joli$")
    s.souris(principale, *s.AILLEURS)
    s.photo("qr-1-bois-joli")

    s.etape("3 préparer la visite (W)")
    s.touche("w")
    lien = s.fenetre('Lancer "Melvafon" sur le  téléphone')
    s.photo("qr-2a-fenetre-du-lien")
    s.touche("ctrl+a")
    s.frappe(ADRESSE)
    # "Ruches à visiter": the hive chooser (N3, R1, R2, R12), R1 and R12 ticked with the mouse.
    s.touche("Tab", "Tab", "space")
    choix = s.fenetre("^Liste des ruches")
    s.journal(f"choix des ruches en {s.origine(choix)}")
    s.photo("qr-2b-choix-des-ruches")
    for point in args.coches.split():
        s.clic(choix, *(int(v) for v in point.split(",")))
    s.photo("qr-2c-ruches-cochees")
    s.clic(choix, *args.ok)
    s.partie(choix)
    attendu = (SITE + "Melvafon.php?o=7&r=" + urllib.parse.quote("Bois Joli", safe="-._~") + "&m="
               + urllib.parse.quote(ADRESSE, safe="-._~") + "&u=R1R12")
    s.attendre(lambda: "Vister" in s.titre_de(lien), "titre « Vister … »")
    image = s.photo("qr-2d-lien-avec-ruches")
    lu = lit_qr(args.outil, image, rectangle(lien))
    s.journal(f"code lu sur l'écran : {lu}")
    if lu != attendu:
        raise s.Echec(f"le code de l'écran dit {lu!r}, le lien attendu est {attendu!r}")
    s.touche("Escape")
    s.partie(lien)

    s.etape("4 étiquette d'une ruche")
    s.souris(principale, *s.AILLEURS)
    s.souris(principale, *args.r1)
    avant = s.visibles()
    s.clic(principale, *args.r1, bouton=3)
    s.attendre(lambda: s.visibles() - avant, "menu de la ruche", delai=10.0)
    # "Etiqueter", the menu's fourth item, clicked (keys sent while the menu builds get lost).
    s.souris(principale, args.r1[0] + 60, args.r1[1] + args.etiqueter)
    s.photo("qr-3a-menu-etiqueter")
    s.clic(principale, args.r1[0] + 60, args.r1[1] + args.etiqueter)
    etiquette = s.fenetre("^Etiquettes QRCode$")
    s.photo("qr-3b-etiquette-R1")
    # The buttons clicked: " Copier le code", "Exporter le code de R1", then "Imprimer".
    s.journal(f"fenêtre des étiquettes en {rectangle(etiquette)}")
    s.clic(etiquette, *args.copier)
    s.clic(etiquette, *args.exporter)
    rtf = os.path.join(home, ".cache", "Melvado", "Etiquettes.rtf")
    s.attendre(lambda: os.path.exists(rtf), "document des étiquettes écrit")
    s.photo("qr-3c-apres-export")
    s.journal(f"document : {rtf} ({os.path.getsize(rtf)} octets), étiquettes lues : {etiquettes_du_rtf(args.outil, rtf)}")
    # Without a word processor on this desktop the program says it could not open the document.
    try:
        w = s.fenetre("^(Erreur|Information|Avertissement)", delai=4.0)
        s.photo("qr-3d-boite")
        s.touche("Return")
        s.partie(w)
    except s.Echec:
        pass
    s.clic(etiquette, *args.imprimer)
    impression = s.fenetre("^Imprimer$")
    pdf = os.path.join(home, "etiquette.pdf")
    s.clic(impression, *IMPRESSION_FICHIER)
    s.touche("ctrl+a")
    s.frappe(pdf)
    s.photo("qr-3e-impression")
    s.touche("Return")
    s.partie(impression)
    s.attendre(lambda: os.path.exists(pdf) and os.path.getsize(pdf) > 1000, "fichier PDF écrit")
    page = os.path.join(home, "page")
    subprocess.run(["pdftoppm", "-r", "100", "-png", "-singlefile", pdf, page], check=True, timeout=60)
    shutil.copy(page + ".png", os.path.join(s.SORTIE, "qr-3f-page-imprimee.png"))
    s.journal(f"page imprimée lue : {lit_qr(args.outil, page + '.png')!r}")

    s.etape("5 étiquettes du rucher")
    # The label window sits over the tool bar: "Fermer" first.
    s.clic(etiquette, *args.fermer)
    s.partie(etiquette)
    s.deroule(principale, *BOUTON_RUCHER)
    s.touche(*["Down"] * args.actions)
    s.photo("qr-4a-menu-rucher")
    # The sub-menu opens on its first item that is enabled, "Réaliser étiquettes".
    s.touche("Right", *["Down"] * args.realiser)
    s.photo("qr-4b-menu-actions")
    s.touche("Return")
    etiquettes = s.fenetre("^Etiquettes QRCode$")
    s.photo("qr-4c-etiquettes-du-rucher")
    # "Etiquettes pour Bois Joli": one document, a label for each hive.
    os.remove(rtf)
    s.journal(f"fenêtre des étiquettes en {rectangle(etiquettes)}")
    s.clic(etiquettes, *args.exporter_rucher)
    s.attendre(lambda: os.path.exists(rtf), "document des étiquettes du rucher écrit")
    lues = etiquettes_du_rtf(args.outil, rtf)
    s.journal(f"document : {os.path.getsize(rtf)} octets, étiquettes lues : {lues}")
    if lues != ["N3:", "R1:", "R2:", "R12:"]:
        raise s.Echec(f"étiquettes du rucher : {lues!r}")
    w = s.fenetre("^(Erreur|Information|Avertissement)", delai=4.0)
    s.photo("qr-4d-boite")
    s.touche("Return")
    s.partie(w)
    return programme, principale


def etiquettes_du_rtf(outil, rtf):
    """The text of each picture of the labels document, read back by zxing."""
    with open(rtf, "rb") as f:
        texte = f.read().decode("latin-1")
    lus = []
    for i, m in enumerate(re.finditer(r"\{\\pict\\pngblip[^\r]*\r\n([0-9a-f\r\n]+)\}", texte)):
        png = os.path.join(os.path.dirname(rtf), f"image-{i}.png")
        with open(png, "wb") as f:
            f.write(bytes.fromhex(m.group(1).replace("\r", "").replace("\n", "")))
        lus.append(lit_qr(outil, png))
    return lus


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--programme", required=True)
    p.add_argument("--outil", required=True)
    p.add_argument("--sortie", required=True)
    p.add_argument("--coches", default="22,96 22,124")
    p.add_argument("--ok", type=lambda v: tuple(int(n) for n in v.split(",")), default=(397, 330))
    p.add_argument("--r1", type=lambda v: tuple(int(n) for n in v.split(",")), default=(130, 180))
    p.add_argument("--etiqueter", type=int, default=77)
    point = lambda v: tuple(int(n) for n in v.split(","))  # noqa: E731
    p.add_argument("--copier", type=point, default=(63, 23))
    p.add_argument("--exporter", type=point, default=(200, 23))
    p.add_argument("--imprimer", type=point, default=(331, 23))
    p.add_argument("--fermer", type=point, default=(416, 23))
    p.add_argument("--exporter-rucher", type=point, default=(100, 23))
    p.add_argument("--actions", type=int, default=12)
    p.add_argument("--realiser", type=int, default=1)
    args = p.parse_args()
    if not s.prepare_sortie(args.sortie):
        return 77
    racine, home, runtime, temporaire = s.dossiers("melvado-qr-")
    serveur = wm = programme = None
    code = 1
    try:
        serveur, wm = s.demarre_session(home, runtime, temporaire, "fr")
        programme, principale = scenario(args, home)
        code = 0
    except (s.Echec, subprocess.TimeoutExpired) as e:
        s.echec(e)
    finally:
        s.arrete(programme, wm, serveur)
        s.range_dossier(racine, "QR_GARDE")
    s.journal(f"fin, code {code}")
    return code


if __name__ == "__main__":
    sys.exit(main())
