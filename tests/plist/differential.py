#!/usr/bin/env python3
"""The engine's property-list reader and writer side by side with Python's plistlib.

    differential.py PLIST_PEER WORK_DIR [TREES]

Random trees from a fixed seed are written by plistlib as XML and as binary; the engine
reads each (plist_peer) and must find what plistlib reads back from the same bytes, in the
engine's value model: integers beyond the signed 64-bit range are null, dates are seconds
since 2001-01-01 UTC, data is a byte string. Then plistlib reads the engine's XML of each
value and must find that value again (nulls left out), and the engine's writer must have
refused exactly the values with text XML cannot carry.
"""
import datetime
import os
import plistlib
import random
import shutil
import subprocess
import sys

MAX_DEPTH = 64
EPOCH_2001 = datetime.datetime(2001, 1, 1)
INT64 = (-(1 << 63), (1 << 63) - 1)

CHARACTERS = (list("abcxyz019 <>&'\"\t\n") + ["牛", "丼", "工", "\u00e9", "\U0001F35C", "\U0010FFFF", "\ud7ff", "\ue000"])
# Only binary lists can carry these.
BINARY_ONLY_CHARACTERS = ["\x00", "\x01", "\x1f", "\r", "\ufffe", "\uffff"]
SPECIAL_INTEGERS = [0, 1, -1, 255, 256, 65535, 1 << 31, -(1 << 31), (1 << 32), INT64[0], INT64[1],
                    1 << 63, (1 << 64) - 1]
SPECIAL_REALS = [0.0, -0.0, 0.5, -2.25, 1e308, -1e308, 5e-324, 1.0 / 3, float("inf"), float("-inf")]


class Generator:
    def __init__(self, rng, binary):
        self.rng = rng
        self.binary = binary

    def text(self):
        alphabet = CHARACTERS + (BINARY_ONLY_CHARACTERS if self.binary and self.rng.random() < 0.3 else [])
        return "".join(self.rng.choice(alphabet) for _ in range(self.rng.randrange(0, 8)))

    def date(self):
        seconds = self.rng.randrange(-5_000_000_000, 7_000_000_000)
        micro = self.rng.choice([0, 0, 250000, 999999, self.rng.randrange(1_000_000)]) if self.binary else 0
        return EPOCH_2001 + datetime.timedelta(seconds=seconds, microseconds=micro)

    def scalar(self):
        r = self.rng
        kind = r.randrange(8)
        if kind == 0:
            return r.random() < 0.5
        if kind == 1:
            return r.choice(SPECIAL_INTEGERS) if r.random() < 0.5 else r.randrange(-(1 << 40), 1 << 40)
        if kind == 2:
            return r.choice(SPECIAL_REALS) if r.random() < 0.5 else r.uniform(-1e9, 1e9)
        if kind in (3, 4):
            return self.text()
        if kind == 5:
            return bytes(r.randrange(256) for _ in range(r.randrange(0, 6)))
        if kind == 6:
            return self.date()
        return r.randrange(1000)

    def tree(self, depth=0):
        r = self.rng
        if depth >= 5 or (depth > 0 and r.random() < 0.4):
            return self.scalar()
        if r.random() < 0.5:
            return [self.tree(depth + 1) for _ in range(r.randrange(0, 6))]
        return {self.text(): self.tree(depth + 1) for _ in range(r.randrange(0, 6))}


def nested(depth):
    tree = []
    for _ in range(depth - 1):
        tree = [tree]
    return {"deep": tree}


# The engine's value model of what plistlib read, as a tree of tagged tuples.
def model(v):
    if isinstance(v, bool):
        return ("bool", v)
    if isinstance(v, int):
        return ("int", v) if INT64[0] <= v <= INT64[1] else ("null",)
    if isinstance(v, float):
        return ("real", v)
    if isinstance(v, str):
        return ("str", v.encode("utf-8"))
    if isinstance(v, bytes):
        return ("str", v)
    if isinstance(v, datetime.datetime):
        return ("real", (v - EPOCH_2001).total_seconds())
    if isinstance(v, list):
        return ("list", [model(x) for x in v])
    if isinstance(v, dict):
        return ("dict", {k.encode("utf-8"): model(x) for k, x in v.items()})
    raise TypeError(type(v))


def dump(m):
    tag = m[0]
    if tag == "null":
        return "null"
    if tag == "bool":
        return "true" if m[1] else "false"
    if tag == "int":
        return "i:%d" % m[1]
    if tag == "real":
        return "r:%.17g" % m[1]
    if tag == "str":
        return "s:" + m[1].hex()
    if tag == "list":
        return "[" + ",".join(dump(x) for x in m[1]) + "]"
    return "{" + ",".join(k.hex() + ":" + dump(m[1][k]) for k in sorted(m[1])) + "}"


# What the engine's writer keeps of a value: nulls are left out, and libplist writes -0 as 0.
def as_written(m):
    if m[0] == "list":
        return ("list", [as_written(x) for x in m[1] if x[0] != "null"])
    if m[0] == "dict":
        return ("dict", {k: as_written(x) for k, x in m[1].items() if x[0] != "null"})
    if m[0] == "real" and m[1] == 0:
        return ("real", 0.0)
    return m


def depth_of(m):
    return 1 + max([depth_of(x) for x in (m[1] if m[0] == "list" else m[1].values())], default=0) \
        if m[0] in ("list", "dict") else 0


def xml_can_carry(data):
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        return False
    return all(c in "\t\n" or "\x20" <= c <= "\ud7ff" or "\ue000" <= c <= "\ufffd" or c >= "\U00010000"
               for c in text)


def texts(m):
    if m[0] == "str":
        yield m[1]
    elif m[0] == "list":
        for x in m[1]:
            yield from texts(x)
    elif m[0] == "dict":
        for k, x in m[1].items():
            yield k
            yield from texts(x)


def keys_hold_nul(m):
    if m[0] == "list":
        return any(keys_hold_nul(x) for x in m[1])
    if m[0] == "dict":
        return any(b"\0" in k or keys_hold_nul(x) for k, x in m[1].items())
    return False


def main():
    peer, work = sys.argv[1], sys.argv[2]
    trees = int(sys.argv[3]) if len(sys.argv) > 3 else 400
    shutil.rmtree(work, ignore_errors=True)
    docs_dir, out_dir = os.path.join(work, "docs"), os.path.join(work, "engine")
    os.makedirs(docs_dir)
    rng = random.Random(20260101)
    expected = {}
    for i in range(trees):
        for fmt, suffix in ((plistlib.FMT_XML, "xml"), (plistlib.FMT_BINARY, "bin")):
            tree = Generator(rng, fmt == plistlib.FMT_BINARY).tree()
            if i % 100 == 0:
                tree = nested(MAX_DEPTH + (i // 100) % 2)
            doc = plistlib.dumps(tree, fmt=fmt, sort_keys=False)
            name = "%04d.%s" % (i, suffix)
            with open(os.path.join(docs_dir, name), "wb") as f:
                f.write(doc)
            expected[name] = model(plistlib.loads(doc))

    subprocess.run([peer, docs_dir, out_dir], check=True)

    failures = []
    for name, m in sorted(expected.items()):
        with open(os.path.join(out_dir, name + ".dump")) as f:
            engine_read = f.read()
        refused = depth_of(m) > MAX_DEPTH or keys_hold_nul(m)
        want = "refused" if refused else dump(m)
        if engine_read != want:
            failures.append("%s: the engine read\n    %s\n  plistlib read\n    %s" % (name, engine_read, want))
            continue
        if refused:
            continue
        xml_path = os.path.join(out_dir, name + ".xml")
        writable = all(xml_can_carry(t) for t in texts(m))
        if os.path.exists(xml_path) != writable:
            failures.append("%s: the engine %s the value" % (name, "wrote" if not writable else "refused to write"))
            continue
        if writable:
            with open(xml_path, "rb") as f:
                back = dump(as_written(model(plistlib.load(f))))
            if back != dump(as_written(m)):
                failures.append("%s: plistlib read the engine's XML as\n    %s\n  not\n    %s"
                                % (name, back, dump(as_written(m))))

    for line in failures[:20]:
        print(line)
    print("%d documents, %d disagreements" % (len(expected), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
