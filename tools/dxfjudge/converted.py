"""Writes the DXF judge's corpus of a PostScript-to-DXF converter's patterns: Debian's
pstoedit (which runs ghostscript) turns the small PostScript programs of
tools/dxfjudge/postscript/ into DXF in each of its flavours and spline options, as it turns
printed pages and plotter files into drawings.

writers.py OUT has write_all write them as OUT/pstoedit/<program>-<flavour>.dxf and lists
them with its own drawings in OUT/files.txt. The converter writes the bytes of a page's
strings as they are (Latin-1 here) and no $DWGCODEPAGE; a path closed on its first point as
a polyline or lines that repeat it; an arc of radius 0 as a curve of no length (with
-splineasmultispline a SPLINE through five equal fit points, which defines no curve); and
with -splineasbspline and -splineassinglespline cubic SPLINEs with evenly spaced knots,
defined from their fourth knot on (flag 4, no weights).
"""
import os
import subprocess
import sys
import tempfile

SOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "postscript")
# The prolog of the pages of text (a font in Latin-1).
TEXT_PROLOG = "latin1-font.ps"

# name: (PostScript programs, the prolog or None)
PROGRAMS = {
    "german": (["german.ps"], TEXT_PROLOG),
    "french": (["french.ps"], TEXT_PROLOG),
    "paths": (["paths.ps"], None),
}

SPLINE_OPTIONS = ("-splineaspolyline", "-splineasnurb", "-splineasbspline", "-splineassinglespline",
                  "-splineasmultispline", "-splineasbezier")
# (program, pstoedit's options before -f, format with its driver's options); the file is
# named from the three: paths-dxf_s-splineasbspline.dxf, french-dt-dxf.dxf.
FLAVOURS = (
    [(p, [], f) for p in PROGRAMS for f in ("dxf", "dxf_14", "dxf_s")] +
    [("paths", [], f) for f in ("dxf:-polyaslines", "dxf:-mm", "dxf_14:-ctl")] +
    [("paths", [], "dxf_s:" + o) for o in SPLINE_OPTIONS] +
    # Texts drawn as their letters' outlines: many closed curves.
    [("french", ["-dt"], f) for f in ("dxf", "dxf_s:-splineasbspline")]
)


def file_name(name, options, fmt):
    return "-".join([name] + [o.lstrip("-") for o in options] + [fmt.replace(":-", "-")]) + ".dxf"


def program(name, folder):
    """The PostScript file of a program (its prolog first) in folder."""
    parts, prolog = PROGRAMS[name]
    path = os.path.join(folder, name + ".ps")
    with open(path, "wb") as out:
        for part in ([prolog] if prolog else []) + parts:
            with open(os.path.join(SOURCES, part), "rb") as f:
                out.write(f.read())
    return path


def convert(source, options, fmt, target):
    """Runs pstoedit; a failure (ghostscript's too) ends the run with its message."""
    run = subprocess.run(["pstoedit"] + options + ["-f", fmt, source, target], capture_output=True, text=True)
    failed = run.returncode != 0 or "cannot proceed" in run.stderr or not os.path.isfile(target)
    if failed:
        sys.exit("pstoedit -f %s %s failed (scripts/setup.sh installs pstoedit):\n%s" % (fmt, source, run.stderr))


def write_all(out):
    """Writes every flavour into the folder out; the paths written."""
    os.makedirs(out, exist_ok=True)
    written = []
    with tempfile.TemporaryDirectory() as folder:
        sources = {name: program(name, folder) for name in PROGRAMS}
        for name, options, fmt in FLAVOURS:
            target = os.path.join(out, file_name(name, options, fmt))
            convert(sources[name], options, fmt, target)
            written.append(target)
    return written
