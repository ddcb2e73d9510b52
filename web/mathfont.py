"""The slice explanation's math font: Latin Modern Math cut to the characters
the page's formulas use, with every digit and the minus sign, which its live
figures' captions write for any line, renamed to the family the page's
@font-face names (its licence asks derived fonts to be renamed), as WOFF2.
Its MATH table comes along, with the larger sizes of each bracket,
so that brackets stretch round fractions in any browser that draws MathML.

usage: python3 web/mathfont.py PAGE.html FONT.otf OUT.woff2
"""
import re
import sys
from html.parser import HTMLParser

from fontTools import subset
from fontTools.ttLib import TTFont



class Formulas(HTMLParser):
    """Collects the text inside <math>, less its TeX annotations."""

    def __init__(self):
        super().__init__()
        self.depth = 0
        self.skip = 0
        self.text = set()

    def handle_starttag(self, tag, attrs):
        if tag == "math":
            self.depth += 1
        elif tag == "annotation" and self.depth:
            self.skip += 1

    def handle_endtag(self, tag):
        if tag == "math":
            self.depth -= 1
        elif tag == "annotation" and self.skip:
            self.skip -= 1

    def handle_data(self, data):
        if self.depth and not self.skip:
            self.text.update(data)


def main(page, font, out):
    formulas = Formulas()
    with open(page, encoding="utf-8") as f:
        html = f.read()
    formulas.feed(html)
    # The family's one home is the page's @font-face.
    face_rule = re.search(r'@font-face\s*{[^}]*font-family:\s*"([^"]+)"', html)
    if not face_rule:
        sys.exit(f"{page}: no @font-face names the math font's family")
    family = face_rule.group(1)
    points = {ord(c) for c in formulas.text if not c.isspace()}
    points |= {ord(c) for c in "0123456789\u2212"}
    # A browser draws a one-letter <mi> in the font's mathematical italic
    # (U+1D434 on; the italic h has its own place, U+210E), not as typed.
    for c in list(points):
        if ord("A") <= c <= ord("Z"):
            points.add(0x1D434 + c - ord("A"))
        elif ord("a") <= c <= ord("z"):
            points.add(0x210E if c == ord("h") else 0x1D44E + c - ord("a"))
    points.add(0x20)

    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]  # a font editor's time stamps
    subsetter = subset.Subsetter(options)
    face = TTFont(font)
    subsetter.populate(unicodes=sorted(points))
    subsetter.subset(face)
    if "MATH" not in face:
        sys.exit(f"{font}: no MATH table left after subsetting")

    # The new names: family, style, unique name, full name and PostScript
    # name. The typographic family and style (16, 17), which would still say
    # Latin Modern, are removed and not set: the family alone names it.
    names = face["name"]
    for record in list(names.names):
        if record.nameID in (1, 2, 3, 4, 6, 16, 17):
            names.removeNames(nameID=record.nameID)
    names.setName(family, 1, 3, 1, 0x409)
    names.setName("Regular", 2, 3, 1, 0x409)
    names.setName(f"{family}: a subset of Latin Modern Math", 3, 3, 1, 0x409)
    names.setName(family, 4, 3, 1, 0x409)
    names.setName(re.sub(r"\s+", "", family) + "-Regular", 6, 3, 1, 0x409)
    face.save(out)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[-1])
    main(*sys.argv[1:])
