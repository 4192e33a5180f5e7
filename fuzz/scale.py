#!/usr/bin/env python3
"""How a reader's time grows with the size of its file.

    fuzz/scale.py [READER ...] [--sizes 1,2,4]

For the definition, settings and pattern readers (default: all three), writes
files of the given sizes in MB of two shapes and times each through the
reader's fuzz child, as fuzz.py opens a mutant: "entries", the seed with one
of its entries repeated (each made distinct where the reader keys on it), and
"long", the seed with lines of 100,000 "<". A reader whose time grows faster
than its file does shows it in the ratios printed after the times.
"""
import argparse
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fuzz  # noqa: E402

# reader: [(seed name, the entry for a size: a function of the seed's bytes and the size)]


def repeat_line(marker):
    """The seed with its first line holding marker repeated up to the size."""
    def make(seed, size):
        lines = seed.splitlines(keepends=True)
        at = next((i for i, l in enumerate(lines) if marker in l and i > 2), len(lines) // 2)
        block = lines[at]
        return b"".join(lines[:at]) + block * max(1, (size - len(seed)) // len(block)) + b"".join(lines[at:])
    return make


def numbered(head, entry, tail):
    """A file of numbered entries up to the size."""
    def make(seed, size):
        parts, n, total = [head], 0, len(head)
        while total < size:
            parts.append(entry(n))
            total += len(parts[-1])
            n += 1
        parts.append(tail)
        return b"".join(parts)
    return make


FILES = {
    "definitions": [
        ("CadAppCmd.def", numbered(b'<?xml version="1.0" encoding="UTF-8"?>\n<CadAppCmd><CmdGroup>\n',
                                   lambda n: b"<G%d><dir>%%EXECDIR%%</dir><data><item>C%d;c,%d,c.dll,c</item>"
                                             b"</data></G%d>\n" % (n, n, n % 30000, n),
                                   b"</CmdGroup></CadAppCmd>\n")),
        ("CmdPanel.def", numbered(b'<?xml version="1.0" encoding="UTF-8"?>\n<PanelInfo>\n',
                                  lambda n: b"<P%d><data><item>a,5101,b</item></data></P%d>\n" % (n, n),
                                  b"</PanelInfo>\n")),
        ("CmdKeyBase.def", repeat_line(b"<item>")),
        ("ZirIzeziz.key", repeat_line(b'"VK_F5"')),
        ("ZirIzeziz.mnu", repeat_line(b"MENUITEM")),
        ("rightmenu.ini", repeat_line(b",5101")),
    ],
    "settings": [("ConfigData.xml", repeat_line(b"<")), ("LocalSettings.xml", repeat_line(b"<bToolHlp>"))],
    "patterns": [
        ("margin.dat", repeat_line(b"")),
        ("LayerPattern.ini", numbered(b'[VER]\r\nVER=3.0\r\n[PLISTNAME]\r\n0="P"\r\n[P]\r\n',
                                      lambda n: b'%d="%04d11L%d"\r\n%dGrp="G"\r\n' % (n, n % 1024, n, n), b"")),
    ],
}


def long_lines(seed, size):
    lines = seed.splitlines(keepends=True)
    at = len(lines) // 2
    block = b"<" * 100000 + b"\n"
    return b"".join(lines[:at]) + block * max(1, (size - len(seed)) // len(block)) + b"".join(lines[at:])


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("readers", nargs="*", help="of %s (default: all)" % ", ".join(sorted(FILES)))
    ap.add_argument("--sizes", default="1,2,4", help="file sizes in MB")
    ap.add_argument("--out", help="scratch folder (default: build/fuzz-out/scale)")
    args = ap.parse_args()
    for reader in args.readers:
        if reader not in FILES:
            ap.error("no reader %s" % reader)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    sizes = [float(s) for s in args.sizes.split(",")]
    build = os.path.abspath(os.environ.get("BUILD_DIR", os.path.join(fuzz.ROOT, "build")))
    out = os.path.abspath(args.out or os.path.join(build, "fuzz-out", "scale"))
    os.makedirs(out, exist_ok=True)
    env = fuzz.wine_env(build)
    display = fuzz.start_display(env)
    child = None
    try:
        for reader in args.readers or sorted(FILES):
            program = os.path.join(build, "fuzz_%s.exe" % reader)
            seeds = os.path.join(out, reader + "-seeds")
            os.makedirs(seeds, exist_ok=True)
            subprocess.run([program, "--seeds", fuzz.windows_path(seeds)], env=env, cwd=build, check=True,
                           stdout=subprocess.DEVNULL, timeout=300)
            child = fuzz.Child(program, env, build)
            for name, entries in FILES[reader]:
                seed = open(os.path.join(seeds, name), "rb").read()
                for shape, make in (("entries", entries), ("long", long_lines)):
                    times = []
                    for mb in sizes:
                        path = os.path.join(out, "%s-%g-%s" % (shape, mb, name))
                        with open(path, "wb") as f:
                            f.write(make(seed, int(mb * (1 << 20))))
                        t0 = time.monotonic()
                        answer = child.ask(name, path, 600)
                        times.append(time.monotonic() - t0)
                        if not answer or answer.startswith("CRASH"):
                            times[-1] = float("nan")
                            child.kill()
                            child = fuzz.Child(program, env, build)
                        for left in os.listdir(out):  # a reader may move a damaged file aside
                            if os.path.isfile(os.path.join(out, left)):
                                os.remove(os.path.join(out, left))
                    ratios = ["%.1f" % (b / a) if a > 0.05 else "-" for a, b in zip(times, times[1:])]
                    print("%-12s %-18s %-8s %s   ratios %s" % (reader, name, shape,
                          "  ".join("%g MB %.2f s" % (mb, t) for mb, t in zip(sizes, times)), " ".join(ratios)),
                          flush=True)
            child.kill()
            child = None
    finally:
        if child:
            child.kill()
        for proc in display:
            proc.terminate()
            proc.wait()


if __name__ == "__main__":
    main()
