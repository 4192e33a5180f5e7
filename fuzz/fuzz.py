#!/usr/bin/env python3
"""Mutation fuzzing of Kelvora's file readers.

    fuzz/fuzz.py READER [--count N] [--seeds DIR] [--out DIR] [--timeout S] [--rng N]

READER is one of dxf, tiff, drawing, settings, definitions, patterns. The
driver writes the reader's seeds (its child program's --seeds) unless a seed
folder is given, then writes N mutants of them one by one and hands each to one
child process (build/fuzz_<reader>.exe) that opens it and answers. A child that
dies is a crash, one that does not answer within the time limit (10 s, and 10 s
for each MB of a larger mutant) is a hang:
either way the mutant is kept in the output folder and a new child starts. For
drawing files, which carry checksums, a damaged file that loads without a
message is kept as a silent damaged load. The figures go to stdout and to
OUT/summary.txt. The environment of scripts/env.sh is set up here (BUILD_DIR,
default ./build), and the children run on an Xvfb display of their own with
openbox as its window manager.
"""
import argparse
import os
import random
import select
import shutil
import signal
import struct
import subprocess
import sys
import time
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# reader: (child program, text or binary, carries checksums)
READERS = {
    "dxf": ("fuzz_dxf", "text", False),
    "tiff": ("fuzz_tiff", "binary", False),
    "drawing": ("fuzz_drawing", "binary", True),
    "settings": ("fuzz_settings", "text", False),
    "definitions": ("fuzz_definitions", "text", False),
    "patterns": ("fuzz_patterns", "text", False),
}

HOSTILE_NUMBERS = [b"nan", b"inf", b"-inf", b"1e309", b"-1e309", b"2147483648", b"-2147483649",
                   b"4294967296", b"-1", b"0", b"1e-320", b"99999999999999999999", b"0x7fffffff"]
HUGE_COUNTS = [b"999999999", b"2147483647", b"4294967295", b"65536", b"100000"]
HOSTILE_WORDS = [0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, 0, 1, 0x10000, 0xFFFF]


# ---- the shared mutator -------------------------------------------------------------------

def split_lines(data):
    return data.splitlines(keepends=True) or [data]


def number_spans(data):
    """Start and end of every number-looking token."""
    spans, i, n = [], 0, len(data)
    digits = b"0123456789"
    while i < n:
        c = data[i:i + 1]
        if c in (b"-", b"+", b".") or (c and c in digits):
            j = i + 1
            while j < n and data[j:j + 1] and data[j:j + 1] in b"0123456789.eE+-":
                j += 1
            if any(ch in digits for ch in data[i:j]):
                spans.append((i, j))
            i = j
        else:
            i += 1
    return spans


def m_truncate(r, data, kind):
    return data[:r.randrange(0, max(1, len(data)))]


def m_drop_lines(r, data, kind):
    lines = split_lines(data)
    i = r.randrange(len(lines))
    k = r.choice([1, 1, 2, 3, 10])
    return b"".join(lines[:i] + lines[i + k:])


def m_repeat_lines(r, data, kind):
    lines = split_lines(data)
    i = r.randrange(len(lines))
    k = r.choice([1, 2, 4, 8])
    times = r.choice([2, 3, 50, 1000])
    block = lines[i:i + k]
    return b"".join(lines[:i] + block * times + lines[i + k:])


def m_hostile_number(r, data, kind):
    spans = number_spans(data)
    if not spans:
        return m_byte_flips(r, data, kind)
    out = bytearray(data)
    for _ in range(r.choice([1, 1, 3])):
        a, b = r.choice(spans)
        out[a:b] = r.choice(HOSTILE_NUMBERS)
        spans = number_spans(bytes(out)) or spans
    return bytes(out)


def m_huge_count(r, data, kind):
    spans = [s for s in number_spans(data) if b"." not in data[s[0]:s[1]]]
    if not spans:
        return m_byte_flips(r, data, kind)
    a, b = r.choice(spans)
    return data[:a] + r.choice(HUGE_COUNTS) + data[b:]


def m_long_line(r, data, kind):
    filler = r.choice([b"7", b"A", b"\x82\xa0", b" ", b"<", b"\""])
    text = filler * (100000 // len(filler))
    lines = split_lines(data)
    i = r.randrange(len(lines))
    ending = b"\r\n" if lines[i].endswith(b"\r\n") else b"\n"
    if r.random() < 0.5:
        lines[i] = text + ending  # replace a value
    else:
        lines.insert(i, text + ending)
    return b"".join(lines)


def m_byte_flips(r, data, kind):
    if not data:
        return b"\xff"
    out = bytearray(data)
    for _ in range(r.choice([1, 2, 4, 16])):
        i = r.randrange(len(out))
        out[i] ^= 1 << r.randrange(8)
    return bytes(out)


def m_nul_bytes(r, data, kind):
    i = r.randrange(len(data) + 1)
    return data[:i] + b"\0" * r.choice([1, 1, 4, 300]) + data[i:]


def m_cr_only(r, data, kind):
    return data.replace(b"\r\n", b"\n").replace(b"\n", b"\r")


def m_self_reference(r, data, kind):
    """A block that holds itself: a run of lines nested into its own middle, many times."""
    if kind == "dxf" and b"ENTITIES" in data:
        block = (b"  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n0\n  2\nSELF\n 70\n0\n 10\n0\n 20\n0\n"
                 b"  0\nINSERT\n  8\n0\n  2\nSELF\n 10\n1\n 20\n1\n  0\nENDBLK\n  0\nENDSEC\n")
        use = b"  0\nINSERT\n  8\n0\n  2\nSELF\n 10\n0\n 20\n0\n"
        at = data.find(b"  0\nSECTION\n  2\nENTITIES")
        if at < 0:
            at = 0
        out = data[:at] + block + data[at:]
        ent = out.find(b"ENTITIES")
        nl = out.find(b"\n", ent)
        return out[:nl + 1] + use + out[nl + 1:]
    lines = split_lines(data)
    i = r.randrange(len(lines))
    j = min(len(lines), i + r.choice([2, 3, 6, 20]))
    inner = b"".join(lines[i:j])
    half = (j - i) // 2
    head, tail = b"".join(lines[i:i + half]), b"".join(lines[i + half:j])
    for _ in range(r.choice([2, 10, 200])):
        inner = head + inner + tail
    return b"".join(lines[:i]) + inner + b"".join(lines[j:])


def m_hostile_word(r, data, kind):
    """Binary: a 32-bit field somewhere set to a hostile value."""
    if len(data) < 4:
        return m_byte_flips(r, data, kind)
    i = r.randrange(len(data) - 3) & ~3
    return data[:i] + struct.pack("<I", r.choice(HOSTILE_WORDS)) + data[i + 4:]


def m_repeat_chunk(r, data, kind):
    if not data:
        return data
    i = r.randrange(len(data))
    k = r.choice([4, 16, 64, 1024])
    return data[:i] + data[i:i + k] * r.choice([2, 10, 100]) + data[i:]


TEXT_OPS = [m_truncate, m_drop_lines, m_repeat_lines, m_hostile_number, m_huge_count, m_long_line,
            m_byte_flips, m_nul_bytes, m_cr_only, m_self_reference]
BINARY_OPS = [m_truncate, m_byte_flips, m_nul_bytes, m_hostile_word, m_repeat_chunk, m_hostile_number,
              m_huge_count, m_long_line]


def reseal_drawing(data):
    """Recomputes the checksums of a drawing file (header and sections), so that a mutant
    reaches the record parser behind them; None when the container cannot be walked."""
    if len(data) < 64 or data[:8] != b"KVDRAWNG":
        return None
    out = bytearray(data)
    count = struct.unpack_from("<I", out, 20)[0]
    o = 64
    for _ in range(min(count, 64)):
        if o + 20 > len(out):
            return None
        size = struct.unpack_from("<Q", out, o + 8)[0]
        if o + 20 + size > len(out):
            return None
        struct.pack_into("<I", out, o + 16, zlib.crc32(bytes(out[o + 20:o + 20 + size])))
        o += 20 + size
    struct.pack_into("<Q", out, 24, len(out))
    struct.pack_into("<I", out, 32, zlib.crc32(bytes(out[:32])))
    return bytes(out)


def mutate(r, data, reader, mode, without=()):
    ops = [op for op in (TEXT_OPS if mode == "text" else BINARY_OPS) if op.__name__[2:] not in without]
    out = data
    for _ in range(r.choice([1, 1, 1, 2, 3])):
        out = r.choice(ops)(r, out, reader)
    return out


# ---- the parent: one child for many mutants ----------------------------------------------

def wine_env(build):
    env = dict(os.environ)
    out = subprocess.run(["bash", "-c", 'source "%s/scripts/env.sh" && env -0' % ROOT],
                         env=dict(env, BUILD_DIR=build), capture_output=True, check=True).stdout
    for item in out.split(b"\0"):
        if b"=" in item:
            k, v = item.split(b"=", 1)
            env[k.decode()] = v.decode(errors="replace")
    return env


def start_display(env):
    """An Xvfb of its own with a window manager: without one Wine waits two seconds for
    every closed box to leave the screen."""
    for n in range(200, 400):
        if os.path.exists("/tmp/.X%d-lock" % n):
            continue
        server = subprocess.Popen(["Xvfb", ":%d" % n, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.5)
        if server.poll() is not None:
            continue
        env["DISPLAY"] = ":%d" % n
        manager = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1)
        return [manager, server]
    sys.exit("no X display")


def stop_display(procs):
    for proc in procs:
        proc.terminate()
        proc.wait()


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Child:
    def __init__(self, program, env, cwd, encoding="utf-8"):
        self.encoding = encoding  # of the answers (the box texts in them)
        self.proc = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, env=env, cwd=cwd, start_new_session=True)
        self.buf = b""
        line = self.read_line(120)
        if line != "READY":
            self.kill()
            raise RuntimeError("child did not start: %r" % line)

    def read_line(self, timeout):
        """A line of the child; None on a hang, "" when it died."""
        deadline = time.monotonic() + timeout
        fd = self.proc.stdout.fileno()
        while b"\n" not in self.buf:
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            ready, _, _ = select.select([fd], [], [], left)
            if not ready:
                continue
            chunk = os.read(fd, 65536)
            if not chunk:
                return ""
            self.buf += chunk
        line, self.buf = self.buf.split(b"\n", 1)
        return line.decode(self.encoding, errors="replace").rstrip("\r")

    def ask(self, seed_name, path, timeout):
        try:
            self.proc.stdin.write(("%s\t%s\n" % (seed_name, windows_path(path))).encode())
            self.proc.stdin.flush()
        except BrokenPipeError:
            return ""
        while True:
            line = self.read_line(timeout)
            if line is None or line == "" or line.startswith("R ") or line.startswith("CRASH"):
                return line

    def kill(self):
        try:
            os.killpg(self.proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.proc.wait()


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("reader", choices=sorted(READERS))
    ap.add_argument("--count", type=int, default=2000)
    ap.add_argument("--seeds", help="seed folder (default: the child writes its seeds)")
    ap.add_argument("--out", help="output folder (default: build/fuzz-out/READER)")
    ap.add_argument("--timeout", type=float, default=10.0, help="seconds a mutant under 1 MB may take")
    ap.add_argument("--rng", type=int, default=1, help="first random seed (a run is repeatable)")
    ap.add_argument("--start", type=int, default=0,
                    help="index of the first mutant: runs side by side take one share each of a series")
    ap.add_argument("--without", action="append", default=[],
                    help="leave a mutation out (long_line, byte_flips, ...), to look past a known fault")
    args = ap.parse_args()
    # Background jobs ignore SIGINT: a SIGTERM ends the run through the cleanup below too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))

    build = os.path.abspath(os.environ.get("BUILD_DIR", os.path.join(ROOT, "build")))
    program_name, mode, sealed = READERS[args.reader]
    program = os.path.join(build, program_name + ".exe")
    out = os.path.abspath(args.out or os.path.join(build, "fuzz-out", args.reader))
    shutil.rmtree(out, ignore_errors=True)
    work = os.path.join(out, "work")
    os.makedirs(work)
    env = wine_env(build)
    display = start_display(env)

    seeds_dir = args.seeds
    if not seeds_dir:
        seeds_dir = os.path.join(out, "seeds")
        os.makedirs(seeds_dir)
        subprocess.run([program, "--seeds", windows_path(seeds_dir)], env=env, cwd=build, check=True,
                       stdout=subprocess.DEVNULL, timeout=300)
    seeds = []
    for name in sorted(os.listdir(seeds_dir)):
        with open(os.path.join(seeds_dir, name), "rb") as f:
            seeds.append((name, f.read()))
    if not seeds:
        sys.exit("no seeds in " + seeds_dir)

    figures = {"mutants": 0, "crashes": 0, "hangs": 0, "silent damaged loads": 0, "with a message": 0,
               "quiet": 0, "restarts": 0}
    findings = []
    results = {}  # the reader's answers and how often each came
    start = time.monotonic()
    child = Child(program, env, build)
    # Every answer, one line a mutant: index, seed, the reader's result, boxes, what the open made
    # (the DXF child: "drawings:elements"), seconds, first box text.
    answers = open(os.path.join(out, "answers.tsv"), "w")
    try:
        for i in range(args.start, args.start + args.count):
            r = random.Random(args.rng * 1000003 + i)
            name, data = seeds[r.randrange(len(seeds))]
            mutant = mutate(r, data, args.reader, mode, args.without)
            resealed = False
            if sealed and r.random() < 0.5:
                again = reseal_drawing(mutant)
                if again is not None:
                    mutant, resealed = again, True
            path = os.path.join(work, "m%05d-%s" % (i, name))
            with open(path, "wb") as f:
                f.write(mutant)
            t0 = time.monotonic()
            # A file under 1 MB gets the time limit, a larger one the limit for each MB.
            limit = args.timeout * max(1.0, len(mutant) / 1e6)
            answer = child.ask(name, path, limit)
            spent = time.monotonic() - t0
            figures["mutants"] += 1
            fault = None
            if answer is None:
                fault = "hang"
                figures["hangs"] += 1
            elif answer == "" or answer.startswith("CRASH"):
                fault = "crash"
                figures["crashes"] += 1
            else:
                _, result, boxes, made, *text = answer.split(" ", 4)
                loaded = int(result) == 1 and int(boxes) == 0
                figures["with a message" if int(boxes) else "quiet"] += 1
                # Per reader result: how many came with a message box and how many without.
                pair = results.setdefault(int(result), [0, 0])
                pair[0 if int(boxes) else 1] += 1
                answers.write("%d\t%s\t%s\t%s\t%s\t%.2f\t%s\n" % (i, name, result, boxes, made, spent,
                                                            text[0] if text else ""))
                if sealed and loaded and mutant != data and not resealed:
                    fault = "silent"
                    figures["silent damaged loads"] += 1
            if fault:
                keep = os.path.join(out, "%s-m%05d-%s" % (fault, i, name))
                shutil.copyfile(path, keep)
                findings.append("%s %s (%.1f s) %s" % (fault, keep, spent, answer or ""))
                print(findings[-1], flush=True)
                if fault != "silent":
                    child.kill()
                    figures["restarts"] += 1
                    child = Child(program, env, build)
            # A reader may move a damaged file aside or write beside it.
            for left in os.listdir(work):
                os.remove(os.path.join(work, left))
            if (i + 1) % 250 == 0:
                print("%d mutants, %.0f s" % (i + 1, time.monotonic() - start), flush=True)
    finally:
        answers.close()
        child.kill()
        stop_display(display)
    elapsed = time.monotonic() - start
    summary = ("%s: %d mutants of %d seeds, %d crashes, %d hangs, %d silent damaged loads "
               "(%d answered with a message, %d quietly, %d restarts; reader results as "
               "result: [with a message, quietly] %s), %.0f s" %
               (args.reader, figures["mutants"], len(seeds), figures["crashes"], figures["hangs"],
                figures["silent damaged loads"], figures["with a message"], figures["quiet"], figures["restarts"],
                {k: tuple(v) for k, v in sorted(results.items())},
                elapsed))
    with open(os.path.join(out, "summary.txt"), "w") as f:
        f.write(summary + "\n" + "".join(x + "\n" for x in findings))
    print(summary)
    return 1 if figures["crashes"] or figures["hangs"] or figures["silent damaged loads"] else 0


if __name__ == "__main__":
    sys.exit(main())
