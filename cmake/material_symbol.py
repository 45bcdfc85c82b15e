"""Writes one glyph of an icon font as a single-path SVG.

Usage: material_symbol.py FONT CODEPOINT_HEX OUTPUT
"""
import sys

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.ttLib import TTFont


def main():
    font_path, codepoint, output = sys.argv[1], int(sys.argv[2], 16), sys.argv[3]
    font = TTFont(font_path)
    glyph_name = font.getBestCmap().get(codepoint)
    if glyph_name is None:
        sys.exit(f"{font_path}: no glyph for U+{codepoint:04X}")
    glyphs = font.getGlyphSet()
    pen = SVGPathPen(glyphs)
    glyphs[glyph_name].draw(pen)
    em = font["head"].unitsPerEm
    ascent = font["hhea"].ascent
    # Font outlines grow upwards; SVG grows downwards.
    svg = (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" '
        f'viewBox="0 0 {em} {em}" fill="currentColor">'
        f'<path transform="matrix(1 0 0 -1 0 {ascent})" d="{pen.getCommands()}"/></svg>\n'
    )
    with open(output, "w", encoding="utf-8") as out:
        out.write(svg)


if __name__ == "__main__":
    main()
