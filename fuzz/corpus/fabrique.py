#!/usr/bin/env python3
# Writes the seed corpus of the fuzz targets (run from fuzz/corpus): a few small inputs of
# each reader, in the layouts the program writes.
import io, struct, zipfile

def u8(v): return struct.pack('<B', v)
def u16(v): return struct.pack('<H', v)
def u32(v): return struct.pack('<I', v)
def f32(v): return struct.pack('<f', v)
def ansi16(s): b = s.encode('cp1252'); return u16(len(b)) + b
def str128(s): b = s.encode('cp1252'); return u8(len(b)) + b + b'\0' * (128 - len(b))

def visites(textes):
    out = u16(len(textes))
    for i, t in enumerate(textes):
        out += bytes([3] + [255] * 15 + [1] + [255] * 18)          # db
        out += u16(((25 << 9) | ((5 + i) << 5) | 12)) + u16(0) * 5 + u16(0x0501) + u16(0) * 3  # dw
        out += ansi16(t)
    return out

def ruche(nom, textes):
    r = u16(10) + u16(25) + u8(ord('R')) + ansi16(nom)
    r += bytes([14, 60, 14, 11, 55, 11, 55, 60, 14, 60, 14, 55, 55, 55] + [0] * 18)
    r += b''.join(u16(x) for x in [0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0])
    r += u32(0xC0C0C0) + u8(0) + u8(0) + bytes([255, 1, 10, 0, 0, 0, 0, 0, 9] + [255] * 6) + bytes(60)
    r += ansi16('Z1') + ansi16(' 12/05/2025+H901') + visites(textes) + ansi16('douce`B25')
    return r

def rucher(ruches, v=17):
    a = u8(v) + u8(7) + u8(0) + u16(0) + u16(0) + str128('') + str128('Bas') + f32(45.5) + f32(1.2)
    a += u16(0) + u16(0) + u16(0) + u16(1) + u16(12000) + u16(2) + u16(10) + u16(20) + u16(0)
    a += u16(1) + u32(7) + u16(7) + b'Entr\xe9e\r\n'
    a += u8(len(ruches)) + b''.join(ruches)
    return a

seeds = {
    'rucher/deux': rucher([ruche('R1', ['N:1\xb2A:~R2\xb2~belle ponte']), ruche('N2', ['~calme'])]),
    'rucher/vide': rucher([]),
    'rucher/une-ruche': b'\xff' + ruche('T3', ['P:vvcc\xb2~hausse pos\xe9e']),
    'visites/v17': b'\x10' + visites(['N:1\xb2~ok', 'M:2\xb2~miel']),
    'visites/listes': b'\xff' + u16(2) + u16(12000) + u16(12010) + u16(1) + u16(12000) + b'c' + ansi16('R1, R2\r\n'),
    'reglages/ini': '; Melvado\r\n[Donnees]\r\nVersionCamionCave=17\r\nSauvegardes=/tmp/s\r\n[Fenetres]\r\nPrincipale=10,10,800,600,0\r\n'.encode('cp1252'),
    'rtf/simple': br'{\rtf1\ansi{\fonttbl{\f0 Arial;}}{\colortbl;\red0\green128\blue0;}\f0\fs22 \cf1\b Reine\b0  marqu\'e9e\par}',
    'rtf/table': br'{\rtf1{\trowd\cellx256\cellx640\intbl a\cell b\cell\row}\u8364?\par}',
    'touches/script': b'\x00^V^{HOME}{TAB 2}%{F4}{WAIT 100}~',
    'touches/brut': b'\x01ligne un\nligne deux {',
}
for nom, octets in seeds.items():
    with open(nom, 'wb') as f:
        f.write(octets)

for nom, entrees in {'archive/donnees': ['Melvado.ini', 'a:b.txt', 'Ruchers/2026/Bas/Actuel', 'Atelier/'],
                     'archive/refusee': ['../evade', 'C:/x']}.items():
    b = io.BytesIO()
    with zipfile.ZipFile(b, 'w', zipfile.ZIP_DEFLATED) as z:
        for e in entrees:
            z.writestr(e, '' if e.endswith('/') else 'contenu')
    with open(nom, 'wb') as f:
        f.write(b.getvalue())
with open('archive/nom', 'wb') as f:
    f.write(b'NRuchers/2026/a:b.txt')
