#!/usr/bin/python3
"""Builds the program's icon font from Debian's Font Awesome.

The panels address their pictograms by Private Use code points; each is
given the Font Awesome glyph that fits what its button does.
usage: make_iconfont.py <FontAwesome.ttf> <out.ttf>
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# code point -> (Font Awesome 4 code point, what the button does)
GLYPHS = {
    0xE600: (0xF05A, "info"),
    0xE61F: (0xF010, "zoom out"),
    0xE620: (0xF00E, "zoom in"),
    0xE62F: (0xF00C, "confirm edit"),
    0xE634: (0xF10C, "measuring rings"),
    0xE63C: (0xF0C1, "winch linked"),
    0xE640: (0xF021, "restore view"),
    0xE644: (0xF068, "delete item"),
    0xE645: (0xF067, "add item"),
    0xE649: (0xF06E, "start scanning"),
    0xE666: (0xF07E, "measuring ruler"),
    0xE68B: (0xF04D, "stop playback"),
    0xE693: (0xF1EB, "sonar linked"),
    0xE69F: (0xF1FC, "palette"),
    0xE6CA: (0xF030, "snapshot"),
    0xE714: (0xF070, "stop scanning"),
    0xE726: (0xF05E, "sonar not linked"),
    0xE72B: (0xF062, "move up"),
    0xE733: (0xF063, "move down"),
    0xE745: (0xF00A, "grid and scale"),
    0xE773: (0xF07C, "open recording"),
    0xE7A6: (0xF111, "start recording"),
    0xE7C6: (0xF127, "winch not linked"),
    0xE872: (0xF28D, "stop recording"),
    0xE90E: (0xF0E2, "rotate left"),
    0xE90F: (0xF01E, "rotate right"),
    0xEA78: (0xF048, "previous frame"),
    0xEA7A: (0xF04A, "slower"),
    0xEA7C: (0xF051, "next frame"),
    0xEA7E: (0xF04E, "faster"),
    0xEA81: (0xF04C, "pause"),
    0xEA82: (0xF04B, "play"),
    0xEE2F: (0xF05A, "info"),
}

FAMILY = "ArdvaneIcons"


def main(source, target):
    font = TTFont(source)
    source_cmap = font.getBestCmap()
    mapping = {}
    for code, (fa_code, purpose) in GLYPHS.items():
        if fa_code not in source_cmap:
            sys.exit("make_iconfont: no glyph for %s (U+%04X)" % (purpose, fa_code))
        mapping[code] = source_cmap[fa_code]

    options = subset.Options()
    options.glyph_names = True
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(glyphs=sorted(set(mapping.values())))
    subsetter.subset(font)

    cmap = font["cmap"]
    cmap.tables = [t for t in cmap.tables if t.format == 4]
    for table in cmap.tables:
        table.cmap = dict(mapping)

    names = font["name"]
    for record in list(names.names):
        if record.nameID in (1, 4, 6, 16):
            names.setName(FAMILY, record.nameID, record.platformID,
                          record.platEncID, record.langID)
    font["OS/2"].usFirstCharIndex = min(mapping)
    font["OS/2"].usLastCharIndex = max(mapping)
    font.save(target)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
