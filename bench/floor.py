"""The floor of an answer: the fewest bytes an xterm-256color writer could send for the cells a
key changed, read from the emulated screens before and after. Each changed cell costs its
UTF-8 bytes; a repeat of one cell (REP) or trailing blanks (ECH) their sequence where shorter;
an attribute change the SGR parameters that differ; each jump between changed cells the
cheapest motion (CUP, CHA, CUF, CUB, BS, LF, CR) or rewriting the few cells skipped. Nothing
else counts: no cursor park, no mode, no synchronized-output bracket."""


def digits(n):
    return len(str(n))


def _colour(c):
    # Named colours (and the bright forms) take two digits; the rest 38;5;n.
    return 2 if c == "default" or not all(ch in "0123456789abcdef" for ch in c) else 7


def sgr_cost(cur, new):
    """Bytes of the SGR that takes the terminal's attributes from cur to new (0 when equal)."""
    params = []
    if cur.fg != new.fg:
        params.append(_colour(new.fg))  # 9x also sets the bold pyte reads into bright ones
    elif cur.bold != new.bold:
        params.append(1 if new.bold else 2)
    if cur.bg != new.bg:
        params.append(_colour(new.bg) + (1 if new.bg.startswith("bright") else 0))
    for attr in ("reverse", "underscore", "italics", "strikethrough"):
        if getattr(cur, attr) != getattr(new, attr):
            params.append(1 if getattr(new, attr) else 2)
    return 3 + sum(params) + len(params) - 1 if params else 0


def motion_cost(cx, cy, x, y):
    """The cheapest motion from (cx, cy) to (x, y), 0-based."""
    if (cx, cy) == (x, y):
        return 0
    cup = 3 + digits(y + 1) + (1 + digits(x + 1) if x else 0)
    best = cup

    def along(fx, tx):
        if fx == tx:
            return 0
        if tx == 0:
            return 1  # CR
        if tx == fx - 1:
            return 1  # BS
        return 3 + min(digits(abs(tx - fx)) if abs(tx - fx) > 1 else 0, digits(tx + 1))

    if y == cy:
        best = min(best, along(cx, x))
    elif y == cy + 1:
        best = min(best, 1 + along(cx, x))
    return best


def _blank(c):
    return c.data == " "


def row_cost(before_row, after_row, y, pos, attrs):
    """Bytes for the changed cells of one row; the cursor and attributes after them."""
    changed = [x for x, (a, b) in enumerate(zip(before_row, after_row)) if a != b]
    total, cx, cy = 0, *pos
    i = 0
    while i < len(changed):
        x = changed[i]
        gap = x - cx if cy == y and x > cx else None
        if gap is not None and gap <= 4:
            rewrite = sum(len(c.data.encode()) + sgr_cost(attrs, c)
                          for c in after_row[cx:x])
            if rewrite <= motion_cost(cx, cy, x, y):
                changed[i:i] = list(range(cx, x))
                x = cx
        if (cx, cy) != (x, y):
            total += motion_cost(cx, cy, x, y)
        # The run of one cell repeated from x among the changed ones.
        j = i
        while (j + 1 < len(changed) and changed[j + 1] == changed[j] + 1
               and after_row[changed[j + 1]] == after_row[x]):
            j += 1
        n, cell = j - i + 1, after_row[x]
        total += sgr_cost(attrs, cell)
        attrs = cell
        char = len(cell.data.encode())
        plain = n * char
        rep = char + 3 + (digits(n - 1) if n > 2 else 0) if n > 1 else plain
        ech = 3 + (digits(n) if n > 1 else 0) if _blank(cell) else plain
        total += min(plain, rep, ech)
        cx, cy = x + n, y
        i = j + 1
    return total, (cx, cy), attrs


def floor_bytes(before, after, cursor, attrs):
    """The floor for the change from snapshot before to after; cursor (x, y) and attrs (a
    pyte Char) are the terminal's before the answer."""
    total, pos = 0, cursor
    for y, (row_b, row_a) in enumerate(zip(before, after)):
        if row_b != row_a:
            cost, pos, attrs = row_cost(row_b, row_a, y, pos, attrs)
            total += cost
    return total
