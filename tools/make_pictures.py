#!/usr/bin/python3
"""Draws the application's pictures into resources/pictures/<number>.png.

Structure drawings come from RDKit (Debian: python3-rdkit), the splash, about
and read-me pictures from Pillow (python3-pil). Neither is needed to build the
program: the pictures are committed. Run from the repository root:
    /usr/bin/python3 tools/make_pictures.py
"""
import math
import os

from PIL import Image, ImageDraw, ImageFont
from rdkit import Chem
from rdkit.Chem import AllChem
from rdkit.Chem.Draw import rdMolDraw2D

OUT = os.path.join(os.path.dirname(__file__), "..", "resources", "pictures")

# Amino acids at physiological pH drawn neutral, as textbooks list them.
AMINO_ACIDS = {
    176: ("Alanine", "C[C@@H](C(=O)O)N"),
    177: ("Arginine", "C(C[C@@H](C(=O)O)N)CN=C(N)N"),
    178: ("Asparagine", "C([C@@H](C(=O)O)N)C(=O)N"),
    179: ("Aspartate", "C([C@@H](C(=O)O)N)C(=O)O"),
    180: ("Cysteine", "C([C@@H](C(=O)O)N)S"),
    181: ("Glutamate", "C(CC(=O)O)[C@@H](C(=O)O)N"),
    182: ("Glutamine", "C(CC(=O)N)[C@@H](C(=O)O)N"),
    183: ("Glycine", "C(C(=O)O)N"),
    184: ("Histidine", "C1=C(NC=N1)C[C@@H](C(=O)O)N"),
    185: ("Isoleucine", "CC[C@H](C)[C@@H](C(=O)O)N"),
    186: ("Leucine", "CC(C)C[C@@H](C(=O)O)N"),
    187: ("Lysine", "C(CCN)C[C@@H](C(=O)O)N"),
    188: ("Methionine", "CSCC[C@@H](C(=O)O)N"),
    189: ("Phenylalanine", "C1=CC=C(C=C1)C[C@@H](C(=O)O)N"),
    190: ("Proline", "C1C[C@H](NC1)C(=O)O"),
    191: ("Serine", "C([C@@H](C(=O)O)N)O"),
    192: ("Threonine", "C[C@H]([C@@H](C(=O)O)N)O"),
    193: ("Tryptophan", "C1=CC=C2C(=C1)C(=CN2)C[C@@H](C(=O)O)N"),
    194: ("Tyrosine", "C1=CC(=CC=C1C[C@@H](C(=O)O)N)O"),
    195: ("Valine", "CC(C)[C@@H](C(=O)O)N"),
}

# Bases as they stand in a nucleotide: the ring nitrogen that carries the sugar
# (N9 of a purine, N1 of a pyrimidine) carries the hydrogen in its place, so the
# purines are drawn as 9H and cytosine as 1H (amino-oxo) tautomers.
BASES = {
    196: ("Adenine", "C1=NC2=C(N1)N=CN=C2N"),
    197: ("Cytosine", "C1=CNC(=O)N=C1N"),
    198: ("Guanine", "C1=NC2=C(N1)N=C(NC2=O)N"),
    200: ("Thymine", "CC1=CNC(=O)NC1=O"),
    201: ("Uracil", "C1=CNC(=O)NC1=O"),
}


def draw_structure(number, name, smiles, size=(300, 300)):
    mol = Chem.MolFromSmiles(smiles)
    AllChem.Compute2DCoords(mol)
    drawer = rdMolDraw2D.MolDraw2DCairo(*size)
    options = drawer.drawOptions()
    options.legendFontSize = 18
    drawer.DrawMolecule(mol, legend=name)
    drawer.FinishDrawing()
    with open(os.path.join(OUT, f"{number}.png"), "wb") as f:
        f.write(drawer.GetDrawingText())


def font(size):
    for path in ("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                 "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"):
        if os.path.exists(path):
            return ImageFont.truetype(path, size)
    return ImageFont.load_default()


def helix(draw, box, turns=3.0, colours=((200, 40, 40), (40, 80, 200))):
    """A stylised double helix with base-pair rungs across the box."""
    left, top, right, bottom = box
    mid = (top + bottom) / 2
    amp = (bottom - top) / 2
    steps = 400
    points = [[], []]
    for i in range(steps + 1):
        x = left + (right - left) * i / steps
        phase = 2 * math.pi * turns * i / steps
        points[0].append((x, mid + amp * math.sin(phase)))
        points[1].append((x, mid + amp * math.sin(phase + math.pi)))
    for i in range(0, steps + 1, 12):
        draw.line([points[0][i], points[1][i]], fill=(150, 150, 150), width=2)
    for strand, colour in zip(points, colours):
        draw.line(strand, fill=colour, width=5)


def splash(number, size, title, subtitle):
    image = Image.new("RGB", size, (245, 245, 240))
    draw = ImageDraw.Draw(image)
    w, h = size
    helix(draw, (20, h * 0.55, w - 20, h * 0.85))
    draw.text((w / 2, h * 0.22), title, font=font(int(h * 0.14)), fill=(30, 30, 60), anchor="mm")
    draw.text((w / 2, h * 0.40), subtitle, font=font(int(h * 0.05)), fill=(80, 80, 80), anchor="mm")
    image.save(os.path.join(OUT, f"{number}.png"))


def icon(number, size=256):
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((8, 8, size - 8, size - 8), radius=40, fill=(235, 240, 250),
                           outline=(40, 80, 200), width=6)
    helix(draw, (30, 70, size - 30, size - 70), turns=1.5)
    image.save(os.path.join(OUT, f"{number}.png"))


def main():
    os.makedirs(OUT, exist_ok=True)
    for number, (name, smiles) in {**AMINO_ACIDS, **BASES}.items():
        draw_structure(number, name, smiles)
    splash(170, (457, 206), "Strandwright", "oligonucleotides, templates and PCR")
    splash(169, (320, 200), "Strandwright", "read me")
    icon(203)


if __name__ == "__main__":
    main()
