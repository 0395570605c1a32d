"""The web download's resources: a shrunk copy of the generated resource folder.

- the font: a subset holding the characters the game's texts use (pyftsubset, charset.py);
- voices: speech encoding (mono MP3 at 22.05 kHz), loudness held to the original;
- pictures: quantised to a palette (pngquant) where that looks the same, otherwise packed
  again without loss (zopflipng);
- everything else as it is: music and effects are already at bitrates that stay transparent
  (128 and 96 kbit/s), and a second lossy encoding would cost them for little.

Every output is kept in a cache under the hash of its input and its settings, so a second run
over the same resources only copies.
"""
import concurrent.futures
import hashlib
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time
import zlib

import charset
import fontTools
from fontTools.ttLib import TTFont

FONT = 'fonts/font_1_kokugl_1.15_rls.ttf'
# Everything else pyftsubset keeps by default (hinting among it): the subset's glyphs draw
# exactly as the full font's.
SUBSET_OPTIONS = ['--layout-features=*', '--notdef-outline', '--name-IDs=*', '--font-number=0']

# espeak-ng speaks at 22,050 Hz: nothing in the voices lies above 11 kHz, which a 22.05 kHz
# MP3 carries whole (at this quality lame puts no low-pass into that band). Variable bitrate:
# its first frame, which holds the encoder's delay and padding for a gapless decoder, may take
# a bitrate of its own; a constant low bitrate leaves it too small for them, and the voice
# would then start and end with silence the original does not have.
VOICE_LAME = ['-m', 'm', '--resample', '22.05', '-V', '7', '--noreplaygain']
# How close the re-encoded voice's integrated loudness is put to the original's, and how far
# it may stay off where its peaks had to come down; the ceiling of its true peak (the pack's
# sounds all stay under -1 dBTP).
VOICE_LEVEL_STEP_LU = 0.05
VOICE_LEVEL_TOLERANCE_LU = 0.4
VOICE_PEAK_CEILING_DBTP = -1.0

# A quantised picture is taken only when it stays this close to the original, compared as it
# is blended (premultiplied). The flat art quantises almost without loss: PSNR 51 dB or more,
# a few anti-aliased edge pixels off by up to 40 in one channel, none of it to be told apart
# even at four times the size. 48 dB is an average error of one step in 255; no pixel may move
# further than the screenshot tests let one per cent of a shot move.
PICTURE_MIN_PSNR_DB = 48.0
PICTURE_MAX_CHANNEL = 48
PNGQUANT = ['pngquant', '--quality=70-100', '--strip', '--skip-if-larger', '--force']
# What stays in full colour is packed again without loss; zopfli is slow, but few pictures
# need it.
ZOPFLIPNG = ['zopflipng', '-y', '--iterations=5']

# Cached outputs unused this long are dropped.
CACHE_KEEP_DAYS = 14
# Bumped when a recipe's output changes for the same input and settings.
RECIPE_VERSION = {'font': 'font-v1', 'voice': 'voice-v2', 'picture': 'picture-v1'}


class ShrinkError(Exception):
    pass


# pngquant spreads over every core by itself; the jobs are the parallelism here.
ONE_THREAD = dict(os.environ, OMP_NUM_THREADS='1')


def run(command):
    done = subprocess.run(command, capture_output=True, text=True, env=ONE_THREAD)
    if done.returncode != 0:
        raise ShrinkError(f"{' '.join(map(str, command))}: exit {done.returncode}: {done.stderr.strip()}")
    return done


def tool_version(command):
    done = subprocess.run(command, capture_output=True, text=True)
    return (done.stdout + done.stderr).strip().splitlines()[0]


def kind_of(relative):
    if relative == FONT:
        return 'font'
    if relative.startswith('voice/') and relative.endswith('.mp3'):
        return 'voice'
    if relative.endswith('.png'):
        return 'picture'
    if relative.endswith('.mp3'):
        return 'sound'
    return 'copy'


def gzipped_size(data):
    return len(zlib.compress(data, 9))


class Shrinker:
    def __init__(self, source_root, cache, websize):
        self.source_root = pathlib.Path(source_root)
        self.cache = pathlib.Path(cache)
        self.websize = websize
        self.cache.mkdir(parents=True, exist_ok=True)
        self.shown = charset.shown_characters(self.source_root)
        self.characters = ''.join(sorted(self.shown))
        self.settings = {
            'font': '|'.join(SUBSET_OPTIONS) + '|' + fontTools.version + '|' + self.characters,
            'voice': '|'.join(VOICE_LAME) + '|' + tool_version(['lame', '--version'])
                     + f'|{VOICE_LEVEL_STEP_LU}|{VOICE_LEVEL_TOLERANCE_LU}|{VOICE_PEAK_CEILING_DBTP}',
            'picture': '|'.join(PNGQUANT + ZOPFLIPNG) + f'|{PICTURE_MIN_PSNR_DB}|{PICTURE_MAX_CHANNEL}|'
                       + tool_version(['pngquant', '--version']),
        }

    def shrunk(self, kind, path, data):
        """The shrunk bytes of one file (its bytes `data`), from the cache or made now."""
        if kind in ('sound', 'copy'):
            return data, 'copied'
        key = hashlib.sha256((RECIPE_VERSION[kind] + '\n' + self.settings[kind] + '\n').encode()
                             + data).hexdigest()
        cached = self.cache / kind / key[:2] / key
        if cached.exists():
            os.utime(cached)  # in use: kept by prune()
            return cached.read_bytes(), 'cached'
        with tempfile.TemporaryDirectory(dir=self.cache) as tmp:
            out, how = getattr(self, kind)(path, pathlib.Path(tmp))
            cached.parent.mkdir(parents=True, exist_ok=True)
            staged = pathlib.Path(tmp) / 'staged'
            staged.write_bytes(out)
            os.replace(staged, cached)
        return out, how

    def font(self, path, tmp):
        chars = tmp / 'characters.txt'
        chars.write_text(self.characters, encoding='utf-8')
        out = tmp / 'subset.ttf'
        run(['pyftsubset', str(path), f'--text-file={chars}', f'--output-file={out}'] + SUBSET_OPTIONS)
        return out.read_bytes(), 'subset'

    def warn_missing_glyphs(self, font):
        """The full font draws nothing for these either; the author should hear of it."""
        cmap = TTFont(font).getBestCmap()
        for c in self.characters:
            if ord(c) not in cmap:
                print(f'web-resources: the font has no glyph for U+{ord(c):04X} {c}, used in {self.shown[c]}',
                      file=sys.stderr)

    def levels(self, mp3):
        lines = run([self.websize, 'levels', str(mp3)]).stdout.splitlines()
        names = lines[0].split('\t')
        return {k: (float(v) if k != 'file' else v) for k, v in zip(names, lines[1].split('\t'))}

    def voice(self, path, tmp):
        """Re-encoded at the original's integrated loudness. The encoder's noise moves the true
        peak by a dB or two, differently at every gain: where it would pass the ceiling, the
        voice is tried a few hundredths of a LU quieter until one encoding stays under it."""
        want = self.levels(path)['integrated']
        wav, mp3 = tmp / 'voice.wav', tmp / 'voice.mp3'

        def encode(gain):
            run([self.websize, 'decode', str(path), str(wav), f'{gain:.4f}'])
            run(['lame', '--quiet'] + VOICE_LAME + [str(wav), str(mp3)])
            return self.levels(mp3)

        gain = 0.0
        for _ in range(3):
            got = encode(gain)
            off = want - got['integrated']
            if abs(off) <= VOICE_LEVEL_STEP_LU:
                break
            gain += off
        matched = gain
        while got['true_peak'] > VOICE_PEAK_CEILING_DBTP and matched - gain < VOICE_LEVEL_TOLERANCE_LU:
            gain -= VOICE_LEVEL_STEP_LU
            got = encode(gain)
        if abs(want - got['integrated']) > VOICE_LEVEL_TOLERANCE_LU or got['true_peak'] > VOICE_PEAK_CEILING_DBTP:
            raise ShrinkError(f"{path}: re-encoded at {got['integrated']:.2f} LUFS, {got['true_peak']:.2f} dBTP "
                              f"(the original: {want:.2f} LUFS)")
        return mp3.read_bytes(), 'speech'

    def picture(self, path, tmp):
        quantised = tmp / 'quantised.png'
        done = subprocess.run(PNGQUANT + ['--output', str(quantised), '--', str(path)], capture_output=True,
                              env=ONE_THREAD)
        if done.returncode == 0:
            lines = run([self.websize, 'compare', str(path), str(quantised)]).stdout.splitlines()
            d = dict(zip(lines[0].split('\t'), map(float, lines[1].split('\t'))))
            if d['psnr'] >= PICTURE_MIN_PSNR_DB and d['max_channel'] <= PICTURE_MAX_CHANNEL:
                return quantised.read_bytes(), 'quantised'
        packed = tmp / 'packed.png'
        run(ZOPFLIPNG + [str(path), str(packed)])
        return min(packed.read_bytes(), path.read_bytes(), key=len), 'lossless'

    def prune(self):
        """Drops outputs no run has used for a while (resources that changed since)."""
        oldest = time.time() - CACHE_KEEP_DAYS * 86400
        for kind in RECIPE_VERSION:
            for entry in (self.cache / kind).glob('*/*'):
                if entry.stat().st_mtime < oldest:
                    entry.unlink()


def build(src, dst, source_root, cache, websize, jobs=4):
    """Writes the shrunk copy of src to dst (replacing what an earlier run wrote there) and
    returns the rows of the size table: kind, files, bytes and gzipped bytes before and after."""
    src, dst = pathlib.Path(src).resolve(), pathlib.Path(dst).resolve()
    if not (src / FONT).is_file():
        raise ShrinkError(f'{src}: not a generated resource folder (no {FONT})')
    if dst == src or src in dst.parents or dst in src.parents:
        raise ShrinkError(f'{dst}: must lie outside {src}')
    marker = '.web-resources'
    if dst.exists() and any(dst.iterdir()) and not (dst / marker).exists():
        raise ShrinkError(f'{dst}: holds files this script did not write; give an empty or new folder')

    shrinker = Shrinker(source_root, cache, websize)
    files = sorted(p for p in src.rglob('*') if p.is_file())
    dst.parent.mkdir(parents=True, exist_ok=True)
    staging = pathlib.Path(tempfile.mkdtemp(prefix='.web-resources-', dir=dst.parent))
    totals = {}

    def one(path):
        relative = path.relative_to(src).as_posix()
        kind = kind_of(relative)
        before = path.read_bytes()
        out, how = shrinker.shrunk(kind, path, before)
        target = staging / relative
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(out)
        return kind, how, len(before), gzipped_size(before), len(out), gzipped_size(out)

    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            for kind, how, *sizes in pool.map(one, files):
                row = totals.setdefault(report_kind(kind), [0, 0, 0, 0, 0, {}])
                row[0] += 1
                for i, s in enumerate(sizes):
                    row[1 + i] += s
                row[5][how] = row[5].get(how, 0) + 1
        shrinker.warn_missing_glyphs(staging / FONT)
        (staging / marker).write_text('written by scripts/web-resources\n')
        if dst.exists():
            old = dst.with_name(dst.name + '.old')
            shutil.rmtree(old, ignore_errors=True)
            os.replace(dst, old)
            os.replace(staging, dst)
            shutil.rmtree(old)
        else:
            os.replace(staging, dst)
    finally:
        shutil.rmtree(staging, ignore_errors=True)
    shrinker.prune()
    return totals


def report_kind(kind):
    return {'font': 'font', 'voice': 'voices', 'picture': 'pictures', 'sound': 'music and effects'}.get(kind, 'other')
