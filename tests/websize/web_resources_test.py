#!/usr/bin/python3
"""The web download's resources, made by scripts/web-resources from this build's resources:
  - the same names as the build's resources, under the size budget (gzipped, as served);
  - every character a text of the sources uses is in the font subset;
  - every sound as loud as before (0.5 LU), without clipping, as long as before (gapless),
    without a click at its ends that it did not have and, for voices, without dead air there;
  - every picture of its original size, and the screen gallery drawn with the shrunk set
    within the screenshot tolerance of the gallery drawn with the build's own; drawn with the
    font subset alone, pixel for pixel the same.

  web_resources_test.py BUILD WORK
"""
import csv
import pathlib
import struct
import subprocess
import sys
import zlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / 'tools' / 'websize'))
import charset  # noqa: E402
from fontTools.ttLib import TTFont  # noqa: E402

# The whole download may be 12 MiB gzipped; the page, the program and its loader take about
# 0.8 MiB, and this leaves room beside them for content still to come. The English twins of the
# pictures with words (en/) take about 1.3 MiB of it.
RESOURCE_BUDGET_MIB = 11.0
LEVEL_TOLERANCE_LU = 0.5
PEAK_CEILING_DBTP = -1.0
LENGTH_TOLERANCE_S = 0.001
VOICE_EDGE_S = 0.05
# The pack's click: a step this large where a loop starts again, or a sound starts or stops.
SEAM_JUMP_MAX = 0.05
FONT = 'fonts/font_1_kokugl_1.15_rls.ttf'

failures = []


def fail(message):
    failures.append(message)
    print('FAIL:', message)


def files_of(folder):
    return {p.relative_to(folder).as_posix(): p for p in folder.rglob('*') if p.is_file()}


def png_size(path):
    with open(path, 'rb') as f:
        head = f.read(24)
    return struct.unpack('>II', head[16:24])


def levels(websize, folder, names):
    out = subprocess.run([websize, 'levels'] + names, cwd=folder, capture_output=True, text=True, check=True).stdout
    return {r['file']: {k: float(v) for k, v in r.items() if k != 'file'}
            for r in csv.DictReader(out.splitlines(), delimiter='\t')}


def compare(websize, a, b):
    lines = subprocess.run([websize, 'compare', str(a), str(b)], capture_output=True, text=True,
                           check=True).stdout.splitlines()
    return dict(zip(lines[0].split('\t'), map(float, lines[1].split('\t'))))


def check_sizes(src, web):
    source, shrunk = files_of(src), files_of(web)
    shrunk.pop('.web-resources', None)
    if set(source) != set(shrunk):
        fail(f'names differ: only in the build {sorted(set(source) - set(shrunk))[:5]}, '
             f'only in the web set {sorted(set(shrunk) - set(source))[:5]}')
    total = sum(len(zlib.compress(p.read_bytes(), 9)) for p in shrunk.values())
    print(f'web resources: {len(shrunk)} files, {total / 1048576:.2f} MiB gzipped '
          f'(budget {RESOURCE_BUDGET_MIB} MiB)')
    if total > RESOURCE_BUDGET_MIB * 1048576:
        fail(f'{total / 1048576:.2f} MiB gzipped is over the budget of {RESOURCE_BUDGET_MIB} MiB')
    for name, p in source.items():
        if name.endswith('.png') and name in shrunk and png_size(p) != png_size(shrunk[name]):
            fail(f'{name}: {png_size(shrunk[name])} instead of {png_size(p)}')


def check_glyphs(web):
    cmap = TTFont(web / FONT).getBestCmap()
    where = charset.shown_characters(ROOT)
    missing = sorted(c for c in where if ord(c) not in cmap)
    print(f'font subset: {len(cmap)} characters, {len(where)} used by the texts')
    for c in missing:
        fail(f'the font subset lacks U+{ord(c):04X} {c!r}, used in {where[c]}')


def check_sounds(websize, src, web):
    names = sorted(n for n in files_of(src) if n.endswith('.mp3'))
    before, after = levels(websize, src, names), levels(websize, web, names)
    worst = {'integrated': 0.0, 'momentary_max': 0.0}
    for name in names:
        b, a = before[name], after[name]
        for k in worst:
            d = a[k] - b[k]
            worst[k] = max(worst[k], abs(d))
            if abs(d) > LEVEL_TOLERANCE_LU:
                fail(f'{name}: {k} {a[k]:.2f} LUFS, was {b[k]:.2f}')
        if a['true_peak'] > PEAK_CEILING_DBTP:
            fail(f'{name}: true peak {a["true_peak"]:.2f} dBTP')
        if abs(a['seconds'] - b['seconds']) > LENGTH_TOLERANCE_S:
            fail(f'{name}: {a["seconds"]:.4f} s long, was {b["seconds"]:.4f} s')
        if name.startswith('voice/') and max(a['lead'], a['trail']) > VOICE_EDGE_S:
            fail(f'{name}: {a["lead"]:.3f} s of silence before, {a["trail"]:.3f} s after')
        if b['seam'] < SEAM_JUMP_MAX <= a['seam']:
            fail(f'{name}: jumps {a["seam"]:.3f} where it starts again')
        for edge in ('first', 'last'):
            if a[edge] - b[edge] > SEAM_JUMP_MAX:
                fail(f'{name}: its {edge} sample is {a[edge]:.3f}, was {b[edge]:.3f}: a click')
    print(f'sounds: {len(names)}, integrated loudness within {worst["integrated"]:.2f} LU, '
          f'loudest 400 ms within {worst["momentary_max"]:.2f} LU, highest true peak '
          f'{max(a["true_peak"] for a in after.values()):.2f} dBTP')


def gallery(build, out, resources=None):
    command = [str(build / 'bin' / 'beefbowl-gallery'), str(out)]
    if resources:
        command[1:1] = ['--resources', str(resources)]
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return sorted(out.glob('*.png'))


def check_gallery(build, websize, web, work):
    font_only = work / 'font-only'
    (font_only / 'fonts').mkdir(parents=True, exist_ok=True)
    (font_only / FONT).write_bytes((web / FONT).read_bytes())
    original = gallery(build, work / 'gallery-build')
    shrunk = {p.name: p for p in gallery(build, work / 'gallery-web', web)}
    subset = {p.name: p for p in gallery(build, work / 'gallery-font', font_only)}
    worst_mean, worst_max = 0.0, 0.0
    for shot in original:
        d = compare(websize, shot, shrunk[shot.name])
        worst_mean, worst_max = max(worst_mean, d['mean_channel']), max(worst_max, d['max_channel'])
        if d['mean_channel'] >= 3 or d['far_pixels'] > d['pixels'] / 100:
            fail(f'{shot.name} drawn with the web set: mean difference {d["mean_channel"]:.2f}, '
                 f'{d["far_pixels"]:.0f} pixels far apart')
        if compare(websize, shot, subset[shot.name])['differing_pixels'] > 0:
            fail(f'{shot.name} draws differently with the font subset')
    print(f'gallery: {len(original)} shots, mean channel difference {worst_mean:.3f} at most, '
          f'{worst_max:.0f} in one channel at most; with the font subset alone every pixel the same')


def main():
    build, work = pathlib.Path(sys.argv[1]).resolve(), pathlib.Path(sys.argv[2]).resolve()
    work.mkdir(parents=True, exist_ok=True)
    src, web, websize = build / 'res', work / 'web', str(build / 'bin' / 'websize')
    subprocess.run([str(ROOT / 'scripts' / 'web-resources'), '--websize', websize, str(src), str(web)], check=True)
    check_sizes(src, web)
    check_glyphs(web)
    check_sounds(websize, src, web)
    check_gallery(build, websize, web, work)
    if failures:
        sys.exit(f'{len(failures)} failures')


if __name__ == '__main__':
    main()
