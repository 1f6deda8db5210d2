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

With --wine WINE64, the documents are the Windows zip's text files, whose
examples are typed in cmd: an indented line "C:\prgtools>COMMAND" followed by
its indented output. The examples of a document run in order, as one batch
file, under Wine's cmd in a scratch copy of the folder given (the unpacked
zip), so that they reach the zip's own programs. Lines with another prompt
are shown for the reader and not run.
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


CMD_PROMPT = "C:\\prgtools>"
CMD_MARK = "@@@ example"


def cmd_examples(path):
    """The cmd examples of a text file, as (command, expected lines)."""
    command, expected = None, []
    for line in open(path, encoding="utf-8").read().splitlines() + [""]:
        indented = line.startswith("    ") or line == ""
        if command is not None and (not indented or line.strip().startswith(("C:\\", "PS "))):
            yield command, trimmed(expected)
            command = None
        if line.startswith("    " + CMD_PROMPT):
            command, expected = line[4 + len(CMD_PROMPT):], []
        elif command is not None:
            expected.append(line[4:])


def trimmed(lines):
    while lines and lines[-1] == "":
        lines = lines[:-1]
    return lines


def check_cmd(path, wine, folder):
    found = list(cmd_examples(path))
    with tempfile.TemporaryDirectory() as scratch:
        for name in os.listdir(folder):
            shutil.copy(os.path.join(folder, name), scratch)
        batch = ["@echo off"]
        for command, _ in found:
            batch += [f"echo {CMD_MARK}", command]
        with open(os.path.join(scratch, "examples.bat"), "w", newline="\r\n") as out:
            out.write("\n".join(batch) + "\n")
        run = subprocess.run([wine, "cmd", "/c", "examples.bat"], cwd=scratch, capture_output=True)
    shown = run.stdout.replace(b"\r", b"").decode("utf-8", "replace").split(CMD_MARK + "\n")[1:]
    failures = 0
    for index, (command, expected) in enumerate(found):
        printed = trimmed(shown[index].split("\n")) if index < len(shown) else ["(no output)"]
        if printed != expected:
            failures += 1
            print(f"{path}: {CMD_PROMPT}{command}\n  shown:    {expected!r}\n  printed:  {printed!r}")
    return len(found), failures


def main_cmd(wine, folder, documents):
    results = [check_cmd(path, wine, os.path.abspath(folder)) for path in documents]
    count, failures = sum(r[0] for r in results), sum(r[1] for r in results)
    print(f"{count} cmd examples, {failures} not as documented")
    return 1 if failures or count == 0 else 0


def main():
    if sys.argv[1] == "--wine":
        return main_cmd(sys.argv[2], sys.argv[3], sys.argv[4:])
    build, sample_dir, documents = sys.argv[1], sys.argv[2], sys.argv[3:]
    failures = sum(check(path, os.path.abspath(build), os.path.abspath(sample_dir)) for path in documents)
    count = sum(len(list(examples(block))) for path in documents for block in blocks(path))
    print(f"{count} examples, {failures} not as documented")
    return 1 if failures or count == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
