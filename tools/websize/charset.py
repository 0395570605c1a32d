"""The characters the game can show: every character of the texts in the source tree, so that
the font subset made from them draws every label. Read from the sources each time (nothing is
listed by hand), so a text added later, a new table of texts among them, comes along.

Text sources, relative to the source root:
- every property list and JSON file under Resources/ (master data, scenarios, girl talks, any
  later table): every string and every key;
- the string and character literals of the C++ sources that make texts: the game (Classes/),
  the engine, the hosts, the beefbowl program and the picture generator (whose drawn words are
  in its pictures, and are kept in the font all the same, so that a label may repeat them);
- the printable ASCII range whole: the digits, signs and letters the number and money
  formatting, the English words of the interface and any Latin text use.
"""
import json
import pathlib
import plistlib
import re

DATA_DIRS = ['Resources']
SOURCE_DIRS = ['Classes', 'engine', 'hosts', 'beefbowl', 'jni', 'tools/assetgen/src']
SOURCE_SUFFIXES = {'.cpp', '.h', '.hpp', '.cc'}
ALWAYS = ''.join(chr(c) for c in range(0x20, 0x7f))

_SIMPLE_ESCAPES = {'n': '\n', 't': '\t', 'r': '\r', '0': '\0', 'a': '\a', 'b': '\b', 'f': '\f',
                   'v': '\v', '\\': '\\', '"': '"', "'": "'", '?': '?'}
_LITERAL_PREFIXES = {'', 'u8', 'u', 'U', 'L'}


def _unescape(body):
    # built as UTF-8 bytes: a \x or octal escape of a narrow literal is one byte of a character
    out, i = bytearray(), 0
    while i < len(body):
        c = body[i]
        if c != '\\' or i + 1 >= len(body):
            out += c.encode('utf-8', 'surrogatepass')
            i += 1
            continue
        e = body[i + 1]
        if e in 'uU':
            width = 4 if e == 'u' else 8
            out += chr(int(body[i + 2:i + 2 + width], 16)).encode('utf-8', 'surrogatepass')
            i += 2 + width
        elif e == 'x':
            m = re.match(r'[0-9a-fA-F]{1,2}', body[i + 2:])
            out.append(int(m.group(0), 16) if m else 0)
            i += 2 + (len(m.group(0)) if m else 0)
        elif e in '01234567':
            m = re.match(r'[0-7]{1,3}', body[i + 1:])
            out.append(int(m.group(0), 8) & 0xff)
            i += 1 + len(m.group(0))
        else:
            out += _SIMPLE_ESCAPES.get(e, e).encode('utf-8')
            i += 2
    return out.decode('utf-8', 'replace')


def cpp_literals(text):
    """The contents of the string and character literals of C++ source text, comments left out."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            end = text.find('\n', i)
            i = n if end < 0 else end
        elif text.startswith('/*', i):
            end = text.find('*/', i + 2)
            i = n if end < 0 else end + 2
        elif c in '"\'':
            word = re.search(r'[0-9A-Za-z_]*$', text[max(0, i - 16):i]).group(0)
            if c == "'" and word[:1].isdigit():
                i += 1  # a digit separator: 1'000'000
                continue
            prefix = word[:-1] if word.endswith('R') and c == '"' else word
            if word.endswith('R') and c == '"' and prefix in _LITERAL_PREFIXES:
                open_paren = text.index('(', i)
                closing = ')' + text[i + 1:open_paren] + '"'
                end = text.index(closing, open_paren)
                out.append(text[open_paren + 1:end])
                i = end + len(closing)
                continue
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            out.append(_unescape(text[i + 1:j]))
            i = j + 1
        else:
            i += 1
    return out


def _strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from _strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from _strings(v)


def text_sources(root):
    """Every file the characters are read from, as (kind, path), in a steady order."""
    root = pathlib.Path(root)
    files = []
    for d in DATA_DIRS:
        files += [('plist', p) for p in sorted((root / d).rglob('*.plist'))]
        files += [('json', p) for p in sorted((root / d).rglob('*.json'))]
    for d in SOURCE_DIRS:
        files += [('cpp', p) for p in sorted((root / d).rglob('*'))
                  if p.suffix in SOURCE_SUFFIXES and p.is_file()]
    return files


def texts_of(kind, path):
    """The texts one source holds."""
    if kind in ('plist', 'json'):
        with open(path, 'rb') as f:
            try:
                return list(_strings(plistlib.load(f) if kind == 'plist' else json.load(f)))
            except Exception as e:
                raise ValueError(f'{path}: not a {"property list" if kind == "plist" else "JSON file"}: {e}') from e
    return cpp_literals(pathlib.Path(path).read_text(encoding='utf-8'))


def _drawn(c):
    """Control characters, surrogates and the decoder's mark for broken bytes draw nothing."""
    code = ord(c)
    return code >= 0x20 and not 0x7f <= code <= 0x9f and not 0xd800 <= code <= 0xdfff and c != '\ufffd'


def shown_characters(root):
    """Characters to draw, mapped to the first source that uses each (for messages)."""
    where = {c: 'printable ASCII' for c in ALWAYS}
    for kind, path in text_sources(root):
        for text in texts_of(kind, path):
            for c in text:
                if c not in where and _drawn(c):
                    where[c] = str(pathlib.Path(path).relative_to(root))
    return where
