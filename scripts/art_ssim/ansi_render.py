# Draws ANSI truecolor art (SGR 38;2 and 48;2, 7 and 27, 0) on 8 x 16 pixel cells, each block,
# quadrant or sextant symbol as its exact mask on an 8 x 24 grid, the shades as mixes. No font
# is involved, so art of any tool is drawn alike. Usage: ansi_render.py ART.ans OUT.ppm
import sys, re
CW, CH = 8, 16
def mask_fn(ch):
    cp = ord(ch)
    if ch == ' ': return lambda x, y: False
    if cp == 0x2588: return lambda x, y: True
    if cp == 0x2580: return lambda x, y: y < 12
    if 0x2581 <= cp <= 0x2587: k = cp - 0x2580; return lambda x, y: y >= 24 - 3 * k
    if 0x2589 <= cp <= 0x258F: k = 0x2590 - cp; return lambda x, y: x < k
    if cp == 0x2590: return lambda x, y: x >= 4
    if cp == 0x2594: return lambda x, y: y < 3
    if cp == 0x2595: return lambda x, y: x >= 7
    if 0x2596 <= cp <= 0x259F:
        bits = [4, 8, 1, 13, 9, 7, 11, 2, 6, 14][cp - 0x2596]
        return lambda x, y: bool(bits >> (2 * (y // 12) + (x // 4)) & 1)
    if 0x1FB00 <= cp <= 0x1FB3B:
        pats = [b for b in range(1, 63) if b not in (21, 42)]
        bits = pats[cp - 0x1FB00]
        return lambda x, y: bool(bits >> (2 * (y // 8) + (x // 4)) & 1)
    if cp in (0x2591, 0x2592, 0x2593): return ('shade', {0x2591: .25, 0x2592: .5, 0x2593: .75}[cp])
    return None
text = open(sys.argv[1], encoding='utf-8', errors='replace').read()
rows = []; fg = (255, 255, 255); bg = (0, 0, 0); inv = False; row = []; unknown = set()
i = 0
while i < len(text):
    c = text[i]
    if c == '\x1b':
        m = re.match(r'\x1b\[([0-9;?]*)([A-Za-z])', text[i:])
        i += len(m.group(0))
        if m.group(2) != 'm' or '?' in m.group(1): continue
        ps = [int(p) if p else 0 for p in m.group(1).split(';')]
        j = 0
        while j < len(ps):
            p = ps[j]
            if p == 0: fg = (255, 255, 255); bg = (0, 0, 0); inv = False
            elif p == 7: inv = True
            elif p == 27: inv = False
            elif p in (38, 48) and ps[j + 1] == 2:
                col = tuple(ps[j + 2:j + 5]); j += 4
                if p == 38: fg = col
                else: bg = col
            j += 1
        continue
    if c == '\n': rows.append(row); row = []; i += 1; continue
    if c == '\r': i += 1; continue
    f, b = (bg, fg) if inv else (fg, bg)
    row.append((c, f, b)); i += 1
if row: rows.append(row)
cols = max(len(r) for r in rows)
W, H = cols * CW, len(rows) * CH
pix = bytearray(W * H * 3)
for ry, r in enumerate(rows):
    for cx, (c, f, b) in enumerate(r):
        fn = mask_fn(c)
        if fn is None: unknown.add(c); fn = lambda x, y: False
        for py in range(CH):
            sy = int((py + 0.5) * 24 / CH)
            for px in range(CW):
                if isinstance(fn, tuple):
                    t = fn[1]; col = tuple(int(round(f[k] * t + b[k] * (1 - t))) for k in range(3))
                else:
                    col = f if fn(px, sy) else b
                o = ((ry * CH + py) * W + cx * CW + px) * 3
                pix[o:o + 3] = bytes(col)
open(sys.argv[2], 'wb').write(b'P6\n%d %d\n255\n' % (W, H) + bytes(pix))
if unknown: sys.stderr.write('unknown: %r\n' % sorted(unknown))
