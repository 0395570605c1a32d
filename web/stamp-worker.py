#!/usr/bin/python3
"""Writes the service worker into a web site folder (what `scripts/web --package` writes):
web/service-worker.js with the site's files and its version, a hash over every file's name and
bytes. Any changed file is therefore a new version, which players' browsers fetch and switch to
at their next start.

  web/stamp-worker.py SITE

Prints the version."""
import hashlib
import json
import pathlib
import sys

WORKER = 'beefbowl-worker.js'


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    site = pathlib.Path(sys.argv[1])
    files = sorted(p.relative_to(site).as_posix() for p in site.rglob('*') if p.is_file() and p.name != WORKER)
    if 'index.html' not in files:
        sys.exit(f'stamp-worker: {site} has no index.html')
    template = (pathlib.Path(__file__).resolve().parent / 'service-worker.js').read_text()
    # The worker's own code counts too: a new worker is a new version.
    digest = hashlib.sha256(template.encode())
    for name in files:
        data = (site / name).read_bytes()
        digest.update(f'{name}\0{len(data)}\0'.encode())
        digest.update(data)
    version = digest.hexdigest()[:16]
    worker = template.replace("'@VERSION@'", json.dumps(version)).replace('@FILES@', json.dumps(files))
    (site / WORKER).write_text(worker)
    print(version)


if __name__ == '__main__':
    main()
