#!/usr/bin/env python3
"""One-character changes of the given sources, each built and run against
the tests, to find what the tests do not hold.

Usage: tests/mutanti.py [--copie N] [--solo REGEX] FILE...

Each mutant is one change of one place in FILE: a comparison or a logical,
arithmetic or bitwise operator made another, a `!` dropped, one digit of a
number changed, a sign dropped, or one name of a family (the standard streams, the seek
origins, the poll events, errno values, the fence's calls) made another of
its family. Comments and #include lines are left alone. Every mutant is
built in one of N copies of this tree (default 3, each with the `prove`
preset in a folder of its own under $TMPDIR), then run first against the
quick tests below (built alone), and only if those pass against every test of the build
(`ctest`, the README's test command's tests): a mutant that a quick test
stops is stopped by the whole run too, so the result is the same as running
each against everything, in a fraction of the time. It prints one line a
mutant as each is done and, last, the count and the mutants no test stopped. The tree itself is never
changed.
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

# The quick tests: all but those that need another build (the sanitized and
# Windows copies), Wine, or many seconds (the edge tables, the manual's
# examples), and the targets they need.
QUICK_TARGETS = ("tastiera tastiera_dinamica tastiera_senza_recinto guasti test_recinto test_dialogo test_guasti"
                 " test_terminale test_campi test_scansioni replay_tastiera")
SLOW = "sanitizzato|wine|windows|Esempi/Documento|ai_bordi|traduzione"
# Where a mutant leaves every object built for this machine as it was (a
# change in Windows code), only the Windows tests can tell: the Windows
# build and its tests under Wine.
WINDOWS_TARGET = "tastiera_windows"
WINDOWS_TESTS = "prefisso_wine|documenti_windows|fine_wine"


FAMILIES = [
    ["STDIN_FILENO", "STDOUT_FILENO", "STDERR_FILENO"],
    ["SEEK_CUR", "SEEK_END", "SEEK_SET"],
    ["POLLIN", "POLLOUT"],
    ["EINTR", "EAGAIN", "EWOULDBLOCK", "EPERM"],
    ["true", "false"],
    ["read", "write", "lseek", "poll", "exitGroup", "exit", "restartSyscall"],
    ["consenti", "rifiuta"],
    ["primoBasso", "primoAlto"],
    ["seUguale", "seMaggiore"],
    ["amd64", "i386"],
]
OPERATORS = {"==": ["!="], "!=": ["=="], "<=": ["<"], ">=": [">"], "<": ["<="], ">": [">="],
             "&&": ["||"], "||": ["&&"], "+": ["-"], "-": ["+"], "|": ["&"], "&": ["|"], "^": ["|"]}
TOKEN = re.compile(r"0[xX][0-9a-fA-F]+[uUlL]*|\d+[uUlL]*|[A-Za-z_]\w*|==|!=|<=|>=|&&|\|\||->|\+\+|--|<<|>>|"
                   r"::|[-+<>!&|^]|\"(?:\\.|[^\"\\])*\"|'(?:\\.|[^'\\])*'|\S")


def objects(copy):
    """The bytes of every object file of the quick targets, by path."""
    found = {}
    dirs = [os.path.join(copy, "build", "CMakeFiles", t + ".dir") for t in ("libreria", "tastiera")]
    dirs += [os.path.join(copy, "build", "tests", "CMakeFiles", t + ".dir") for t in QUICK_TARGETS.split()]
    for d in dirs:
        for root, _, files in os.walk(d):
            for f in files:
                if f.endswith(".o"):
                    found[os.path.join(root, f)] = open(os.path.join(root, f), "rb").read()
    return found


def mutants(path):
    """(line number, description, new text) for each change of `path`."""
    lines = open(path).read().split("\n")
    for number, line in enumerate(lines):
        code = line.split("//", 1)[0]
        stripped = code.strip()
        if not stripped or stripped.startswith(("#include", "#pragma", "*", "/*", "#error")) or "static_assert" in code:
            continue
        for m in TOKEN.finditer(code):
            tok, start, end = m.group(0), m.start(), m.end()
            changes = []
            spaced = code[start - 1:start] == " " and code[end:end + 1] == " "
            if tok in OPERATORS and spaced:  # a binary operator; not a declarator, a template or a sign
                changes = OPERATORS[tok]
            elif tok == "-" and code[end:end + 1].isalnum():  # a sign
                changes = [""]
            elif tok == "!" and not code[end:end + 1] == "=":
                changes = [""]
            elif re.fullmatch(r"0[xX][0-9a-fA-F]+[uUlL]*|\d+[uUlL]*", tok):
                digits = re.match(r"(0[xX])?([0-9a-fA-F]+)", tok)
                base = 16 if digits.group(1) else 10
                body_start = start + (2 if digits.group(1) else 0)
                for i, d in enumerate(digits.group(2)):
                    value = int(d, 16)
                    for new in {(value + 1) % base, (value + base - 1) % base}:
                        changes.append((body_start + i, body_start + i + 1, "%x" % new if base == 16 else str(new)))
            else:
                for family in FAMILIES:
                    if tok in family:
                        changes = [other for other in family if other != tok]
            for change in changes:
                if isinstance(change, tuple):
                    a, b, text = change
                else:
                    a, b, text = start, end, change
                new_line = line[:a] + text + line[b:]
                if new_line == line:
                    continue
                new = lines[:number] + [new_line] + lines[number + 1:]
                yield number + 1, "%s -> %s" % (line[a:b] or tok, text or "(nothing)"), "\n".join(new)


def run(command, cwd, timeout):
    try:
        return subprocess.run(command, cwd=cwd, shell=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=timeout, stdin=subprocess.DEVNULL).returncode
    except subprocess.TimeoutExpired:
        return -1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--copie", type=int, default=3)
    parser.add_argument("--solo", help="only mutants whose line matches this regular expression")
    parser.add_argument("--elenca", action="store_true", help="list the mutants and stop")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    tree = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    todo = [(f, n, what, text) for f in args.files for n, what, text in mutants(os.path.join(tree, f))
            if not args.solo or re.search(args.solo, open(os.path.join(tree, f)).read().split("\n")[n - 1])]
    if args.elenca:
        for f, n, what, _ in todo:
            print("%s:%d %s" % (f, n, what))
        return 0
    work = tempfile.mkdtemp(prefix="tastiera-mutanti-")
    jobs = max(1, (os.cpu_count() or 2) // args.copie)
    def prepare(i):
        copy = os.path.join(work, str(i))
        os.makedirs(copy)
        subprocess.run("git ls-files -z | xargs -0 cp -a --parents -t '%s'" % copy, cwd=tree, shell=True, check=True)
        for f in args.files:  # the working tree's state of the files under test
            shutil.copy(os.path.join(tree, f), os.path.join(copy, f))
        subprocess.run("cmake --preset prove > /dev/null && cmake --build --preset prove -j %d > /dev/null" % jobs,
                       cwd=copy, shell=True, check=True)
        return copy

    with concurrent.futures.ThreadPoolExecutor(args.copie) as pool:
        copies = list(pool.map(prepare, range(args.copie)))
    built = {copy: objects(copy) for copy in copies}
    free = list(copies)

    def one(item):
        f, n, what, text = item
        copy = free.pop()
        try:
            original = open(os.path.join(copy, f)).read()
            open(os.path.join(copy, f), "w").write(text)
            try:
                if run("cmake --build build -j %d --target %s" % (jobs, QUICK_TARGETS), copy, 900) != 0:
                    return item, "does not compile"
                ctest = "ctest --test-dir build -j %d --timeout 300 " % jobs
                if objects(copy) == built[copy]:
                    if run("cmake --build build --target %s" % WINDOWS_TARGET, copy, 900) != 0:
                        return item, "does not compile for Windows"
                    if run(ctest + "-R '%s'" % WINDOWS_TESTS, copy, 1200) != 0:
                        return item, "stopped by a Windows test"
                    return item, "PASSES (Windows)"
                if run(ctest + "-E '%s'" % SLOW, copy, 1200) != 0:
                    return item, "stopped by a quick test"
                if run("cmake --build build -j %d" % jobs, copy, 900) != 0 or run(ctest, copy, 2400) != 0:
                    return item, "stopped"
                return item, "PASSES"
            finally:
                open(os.path.join(copy, f), "w").write(original)
                run("cmake --build build -j %d --target %s" % (jobs, QUICK_TARGETS), copy, 900)
        finally:
            free.append(copy)

    results = []
    with concurrent.futures.ThreadPoolExecutor(args.copie) as pool:
        for done in concurrent.futures.as_completed([pool.submit(one, item) for item in todo]):
            (f, n, what, _), outcome = done.result()
            print("%s:%d %s: %s" % (f, n, what, outcome), flush=True)
            results.append((f, n, what, outcome))
    results.sort()
    counts = {}
    for *_, outcome in results:
        counts[outcome] = counts.get(outcome, 0) + 1
    print("%d mutants: %s" % (len(results), ", ".join("%d %s" % (v, k) for k, v in sorted(counts.items()))))
    for f, n, what, outcome in results:
        if outcome.startswith("PASSES"):
            print("passes: %s:%d %s" % (f, n, what))
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
