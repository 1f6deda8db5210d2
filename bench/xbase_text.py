#!/usr/bin/env python3
"""Writes real-like xBase program text for timing the -x modes.

Usage: python3 bench/xbase_text.py OUT [MIB]    (OUT may be -, MIB defaults to 64)
       python3 bench/xbase_text.py --stats FILE (prints the line statistics)

The text is a run of generated source files, each a few procedures with
comment headers, nested control blocks, continued statements, block comments
and now and then a TEXT block, a C dump or an HB_INLINE body. The mix is tuned
so that the line statistics printed by --stats match those of a real tree of
dBASE-family sources: about 31 bytes a line, 58 % CR LF line ends, 15 % blank
lines, 11 % `*` comment lines (a quarter in column 1), 1.8 % `//` and 0.1 %
`&&` lines, 0.5 % lines opening `/*` and 0.6 % holding `*/`, 4.7 % ending in
`;`, 16 % holding a quote, 19 % starting with T, E, N, #, & or /, 6 % holding
a word that begins with H, 6 % holding a `*` after the first non-blank byte,
73 % indented. The seed is fixed, so every run writes the same bytes.
"""

import random
import re
import sys

SEED = 20
MIB = 1024 * 1024

NAMES = ["nTotal", "cCustName", "dDueDate", "lFound", "nLineCount", "aItems", "oWin",
         "cPath", "nRec", "xValue", "cLine", "nPos", "lOk", "nQty", "nUnitPrice", "cCode"]
H_NAMES = ["hFile", "hData", "hb_ntos", "hb_DateTime", "HB_ISNIL", "hResult",
           "hb_FileExists", "Hash"]
FIELDS = ["CUSTNO", "INVNO", "AMOUNT", "DUEDATE", "PAID", "NOTES", "QTY", "ITEM"]
FUNCS = ["Alltrim", "Str", "Val", "Upper", "SubStr", "Len", "Empty", "Round",
         "Space", "PadR", "DToC", "AScan", "AAdd", "Eof", "RecNo", "Seek"]
WORDS = ["the", "invoice", "total", "customer", "is", "not", "paid", "yet",
         "check", "rate", "for", "each", "line", "of", "report", "print", "file",
         "index", "date", "sum", "open", "close", "record", "value"]


def words(rng, low, high):
    return " ".join(rng.choice(WORDS) for _ in range(rng.randint(low, high)))


def name(rng):
    return rng.choice(H_NAMES) if rng.random() < 0.08 else rng.choice(NAMES)


def quoted(rng):
    text = words(rng, 2, 6)
    return '"' + text + '"' if rng.random() < 0.8 else "'" + text + "'"


def expression(rng):
    roll = rng.random()
    if roll < 0.12:
        return name(rng) + " * " + str(rng.randint(2, 99))
    if roll < 0.45:
        return rng.choice(FUNCS) + "( " + name(rng) + ", " + rng.choice(FUNCS) + "( " + name(rng) + " ) )"
    if roll < 0.65:
        return name(rng) + " + " + str(rng.randint(1, 9))
    if roll < 0.85:
        return quoted(rng)
    return rng.choice(FIELDS)


def statement(rng):
    """One ordinary code line, without its indent."""
    roll = rng.random()
    if roll < 0.30:
        return name(rng) + " := " + expression(rng)
    if roll < 0.40:
        return "? " + quoted(rng) + ", " + expression(rng)
    if roll < 0.50:
        return "@ " + str(rng.randint(1, 24)) + ", " + str(rng.randint(0, 70)) + \
            " SAY " + quoted(rng) + " GET " + name(rng) + ' PICTURE "@!"'
    if roll < 0.58:
        return "REPLACE " + rng.choice(FIELDS) + " WITH " + expression(rng)
    if roll < 0.64:
        return "SKIP ALIAS " + rng.choice(FIELDS).lower()
    if roll < 0.70:
        return "SELECT " + str(rng.randint(1, 9)) + "  // " + words(rng, 1, 3)
    if roll < 0.76:
        return name(rng) + " := " + expression(rng) + " - " + expression(rng)
    if roll < 0.84:
        return rng.choice(FUNCS) + "( " + name(rng) + ", " + expression(rng) + " )"
    if roll < 0.90:
        return "Eval( bBlock, " + name(rng) + " )"
    return "SEEK " + name(rng)


class Writer:
    def __init__(self, rng):
        self.rng = rng
        self.lines = []
        self.depth = 1

    def put(self, text, indent=True):
        pad = ""
        if indent and text:
            pad = ("\t" * self.depth) if self.rng.random() < 0.2 else "    " * self.depth
        self.lines.append(pad + text)

    def blank(self):
        self.lines.append("" if self.rng.random() < 0.9 else "   ")

    def star_comment(self):
        rng = self.rng
        text = "* " + words(rng, 5, 12)
        if rng.random() < 0.04:
            text += " ;"
        self.put(text, indent=rng.random() >= 0.25)

    def continued(self):
        rng = self.rng
        first = name(rng) + " := " + expression(rng) + " + ;"
        if rng.random() < 0.1:
            first += " // " + words(rng, 1, 3)
        self.put(first)
        for _ in range(rng.randint(0, 1)):
            self.put("   " + expression(rng) + " + ;")
        self.put("   " + expression(rng))

    def header(self):
        rng = self.rng
        if rng.random() < 0.2:
            self.put("/*" + ("*" * rng.randint(0, 30) if rng.random() < 0.5 else ""), indent=False)
            for _ in range(rng.randint(1, 5)):
                self.put(" * " + words(rng, 2, 6), indent=False)
            self.put(" */", indent=False)
        else:
            if rng.random() < 0.3:
                self.put("*" * rng.randint(20, 60), indent=False)
            for _ in range(rng.randint(1, 2)):
                self.put("* " + words(rng, 5, 10), indent=rng.random() < 0.3)

    def text_block(self):
        rng = self.rng
        self.put("TEXT" if rng.random() < 0.7 else "TEXT TO FILE report.txt")
        for _ in range(rng.randint(2, 8)):
            body = words(rng, 1, 6)
            self.lines.append(("   " if rng.random() < 0.5 else "") +
                              ("* " + body if rng.random() < 0.2 else body))
        self.put("ENDTEXT")

    def dump(self):
        rng = self.rng
        self.put("#pragma BEGINDUMP", indent=False)
        self.lines.append("#include \"hbapi.h\"")
        self.lines.append("")
        self.lines.append("HB_FUNC( C_SUM%d )" % rng.randint(1, 999))
        self.lines.append("{")
        self.lines.append("   int *p = ( int * ) hb_parptr( 1 ); /* the buffer */")
        self.lines.append("   *p = hb_parni( 2 ) * 2;")
        self.lines.append("   // hand it back")
        self.lines.append("   hb_retni( *p );")
        self.lines.append("}")
        self.put("#pragma ENDDUMP", indent=False)

    def inline(self):
        rng = self.rng
        self.put(name(rng) + " := HB_INLINE( " + name(rng) + " ) {")
        self.lines.append("      int n = hb_parni( 1 ); /* count */")
        self.lines.append("      hb_retni( n * 2 );")
        self.put("}")

    def nested(self, budget):
        """A block one level deeper."""
        self.depth += 1
        self.block(budget)
        self.depth -= 1

    def block(self, budget):
        """Statements at this depth, with nested blocks, until the budget of lines is spent."""
        rng = self.rng
        while budget > 0:
            roll = rng.random()
            if roll < 0.14:
                self.blank()
            elif roll < 0.232:
                self.star_comment()
            elif roll < 0.255:
                self.put("// " + words(rng, 4, 10))
            elif roll < 0.2565:
                self.put("&& " + words(rng, 2, 5))
            elif roll < 0.265:
                self.put(statement(rng) + "  && " + words(rng, 1, 3))
            elif roll < 0.2685:
                self.put("/* " + words(rng, 2, 5), indent=True)
                self.put("   " + words(rng, 2, 5))
                self.put("*/")
            elif roll < 0.31:
                self.continued()
            elif roll < 0.328 and self.depth < 5:
                self.put("IF " + name(rng) + (" > 0" if rng.random() < 0.5 else ""))
                self.nested(rng.randint(1, 6))
                if rng.random() < 0.5:
                    self.put("ELSE")
                    self.nested(rng.randint(1, 4))
                self.put("ENDIF")
            elif roll < 0.34 and self.depth < 5:
                self.put("DO WHILE .NOT. Eof()")
                self.nested(rng.randint(2, 8))
                self.put("ENDDO")
            elif roll < 0.35 and self.depth < 5:
                self.put("FOR nPos := 1 TO Len( aItems )")
                self.nested(rng.randint(1, 5))
                self.put("NEXT")
            elif roll < 0.364:
                self.put("#define " + name(rng).upper() + "_MAX " + str(rng.randint(1, 999)),
                         indent=rng.random() < 0.5)
            elif roll < 0.3645:
                self.text_block()
            elif roll < 0.3648:
                self.inline()
            elif roll < 0.365:
                self.dump()
            else:
                self.put(statement(rng), indent=rng.random() >= 0.10)
            budget -= 1

    def procedure(self):
        rng = self.rng
        self.header()
        self.put(("FUNCTION " if rng.random() < 0.6 else "PROCEDURE ") +
                 "Proc" + str(rng.randint(1, 9999)) + "( " + name(rng) + " )", indent=False)
        self.depth = 1
        self.put("LOCAL " + ", ".join(rng.sample(NAMES, 3)))
        self.blank()
        self.block(rng.randint(10, 70))
        self.blank()
        self.put("RETURN " + name(rng))
        self.lines.append("")


def source_file(rng):
    """One generated source file as bytes, with its own line ends."""
    out = Writer(rng)
    out.put("#include \"inkey.ch\"", indent=False)
    out.lines.append("")
    for _ in range(rng.randint(2, 12)):
        out.procedure()
    end = "\r\n" if rng.random() < 0.58 else "\n"
    return (end.join(out.lines) + end).encode("ascii")


def generate(stream, size):
    rng = random.Random(SEED)
    written = 0
    while written < size:
        chunk = source_file(rng)[: size - written]
        stream.write(chunk)
        written += len(chunk)


def stats(path):
    with open(path, "rb") as source:
        data = source.read()
    lines = data.split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    count = len(lines) or 1
    tests = [
        ("CR LF line ends", lambda l: l.endswith(b"\r")),
        ("blank", lambda l: l.strip(b" \t\r") == b""),
        ("* comment", lambda l: l.lstrip(b" \t").startswith(b"*")),
        ("* in column 1", lambda l: l.startswith(b"*")),
        ("//", lambda l: l.lstrip(b" \t").startswith(b"//")),
        ("&&", lambda l: l.lstrip(b" \t").startswith(b"&&")),
        ("opening /*", lambda l: b"/*" in l),
        ("holding */", lambda l: b"*/" in l),
        ("ending in ;", lambda l: l.rstrip(b" \t\r").endswith(b";")),
        ("holding a quote", lambda l: b'"' in l or b"'" in l),
        ("starting T E N # & /", lambda l: l.lstrip(b" \t")[:1].upper() in
         (b"T", b"E", b"N", b"#", b"&", b"/")),
        ("word beginning with H", lambda l: re.search(rb"(?<![A-Za-z0-9_])[Hh]", l) is not None),
        ("* after the first non-blank", lambda l: b"*" in l.lstrip(b" \t")[1:]),
        ("indented", lambda l: l[:1] in (b" ", b"\t")),
    ]
    print("%-30s %8.1f" % ("bytes a line", len(data) / count))
    for title, test in tests:
        print("%-30s %7.1f %%" % (title, 100.0 * sum(1 for l in lines if test(l)) / count))


def main(argv):
    if len(argv) == 3 and argv[1] == "--stats":
        stats(argv[2])
        return 0
    if len(argv) not in (2, 3):
        sys.stderr.write("usage: python3 xbase_text.py OUT [MIB]\n")
        return 2
    size = int(argv[2]) * MIB if len(argv) == 3 else 64 * MIB
    if argv[1] == "-":
        generate(sys.stdout.buffer, size)
    else:
        with open(argv[1], "wb") as out:
            generate(out, size)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
