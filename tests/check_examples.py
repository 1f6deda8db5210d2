#!/usr/bin/env python3
"""Runs every example in the given documents (the README, docs/*.md and the
manual pages) and compares what the tools print with what the documents show.

An example is a command line that begins with "$ " inside a ```console block
of a Markdown file, or inside .EX/.EE in a manual page, followed by the
output it must print. Each document's examples run in order in one scratch
folder, with the built programs on PATH. For a Markdown file the folder is
laid out as the checkout is (the sample as examples/invoices.prg, the
programs as build/...), so that a reader can type the examples there; a
manual page's examples run beside the sample, as invoices.prg.
Console output is compared with its CR bytes removed.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROFF = [(r"\&", ""), (r"\e", "\\"), (r"\-", "-"), (r"\(oq", "'"), (r"\(cq", "'")]


def blocks(path):
    text = open(path, encoding="utf-8").read()
    if path.endswith(".md"):
        return re.findall(r"```console\n(.*?)```", text, re.S)
    found = []
    for block in re.findall(r"^\.EX\n(.*?)^\.EE\n", text, re.S | re.M):
        for old, new in ROFF:
            block = block.replace(old, new)
        found.append(block)
    return found


def examples(block):
    command, expected = None, []
    for line in block.splitlines():
        if line.startswith("$ "):
            if command is not None:
                yield command, expected
            command, expected = line[2:], []
        else:
            expected.append(line)
    if command is not None:
        yield command, expected


def check(path, build, sample_dir):
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        os.symlink(build, os.path.join(scratch, "build"))
        os.symlink(sample_dir, os.path.join(scratch, "examples"))
        if not path.endswith(".md"):
            shutil.copy(os.path.join(sample_dir, "invoices.prg"), scratch)
        tools = [os.path.join(build, name) for name in ("sevenbit", "prgtrim", "prgtally")]
        env = dict(os.environ, PATH=os.pathsep.join(tools + [os.environ.get("PATH", "")]), LC_ALL="C")
        for block in blocks(path):
            for command, expected in examples(block):
                run = subprocess.run(["sh", "-c", command], cwd=scratch, env=env, capture_output=True)
                shown = run.stdout.replace(b"\r", b"").decode("latin-1").splitlines()
                if shown != expected:
                    failures += 1
                    print(f"{path}: $ {command}\n  shown:    {expected!r}\n  printed:  {shown!r}")
    return failures


def main():
    build, sample_dir, documents = sys.argv[1], sys.argv[2], sys.argv[3:]
    failures = sum(check(path, os.path.abspath(build), os.path.abspath(sample_dir)) for path in documents)
    count = sum(len(list(examples(block))) for path in documents for block in blocks(path))
    print(f"{count} examples, {failures} not as documented")
    return 1 if failures or count == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
