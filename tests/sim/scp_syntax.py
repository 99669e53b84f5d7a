"""SCP line syntax: cutting a line into tokens, escaping texts, number forms.

Lines are handled as str decoded with latin-1 so that every byte maps to one
character and survives a round trip unchanged.
"""


def tokenize(line, with_quoted=False):
    """Cuts one line (no CR/LF) into tokens.

    Only the space separates tokens; a token starting with a double quote runs
    to the next unescaped quote (or the end of the line) and understands the
    escapes \\" \\\\ and \\n; any other backslash pair stays as it is.
    With with_quoted, returns (token, was_quoted) pairs.
    """
    tokens = []
    pos = 0
    end = len(line)
    if end == 0:
        return tokens
    while True:
        quoted = line[pos] == '"'
        if not quoted:
            stop = line.find(' ', pos)
            if stop < 0:
                stop = end
            tokens.append((line[pos:stop], False))
            pos = stop
        else:
            pos += 1
            out = []
            while pos < end and line[pos] != '"':
                ch = line[pos]
                if ch == '\\' and pos + 1 < end:
                    nxt = line[pos + 1]
                    if nxt == '"':
                        out.append('"')
                    elif nxt == '\\':
                        out.append('\\')
                    elif nxt == 'n':
                        out.append('\n')
                    else:
                        out.append(ch + nxt)
                    pos += 2
                    continue
                out.append(ch)
                pos += 1
            tokens.append((''.join(out), True))
        # Step past the space or closing quote, then past every further space.
        pos += 1
        while pos < end and line[pos] == ' ':
            pos += 1
        if pos >= end:
            break
    return tokens if with_quoted else [t for t, _ in tokens]


def escape(text):
    """Escapes backslash, double quote and line feed for a quoted value."""
    return text.replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n')


def quote(text):
    return '"' + escape(text) + '"'


def atoi(token):
    """Reads a decimal integer the way C atoi does; no digits give 0."""
    s = token.lstrip(' \t\n\v\f\r')
    sign = 1
    i = 0
    if i < len(s) and s[i] in '+-':
        sign = -1 if s[i] == '-' else 1
        i += 1
    start = i
    while i < len(s) and s[i].isdigit() and s[i].isascii():
        i += 1
    if i == start:
        return 0
    value = sign * int(s[start:i])
    # atoi is undefined on overflow; clamp to 32 bits like the common libcs.
    return max(-2 ** 31, min(2 ** 31 - 1, value))


def read_hex(token):
    """Reads the way "%X" does: leading hex digits, none gives 0."""
    s = token.lstrip(' \t\n\v\f\r')
    i = 0
    if s[:2] in ('0x', '0X'):
        s = s[2:]
    while i < len(s) and s[i] in '0123456789abcdefABCDEF':
        i += 1
    return int(s[:i], 16) & 0xFFFFFFFF if i else 0


def fmt_hex(value):
    """Writes eight upper-case hex digits; negatives as 32-bit two's complement."""
    return '%08X' % (value & 0xFFFFFFFF)
