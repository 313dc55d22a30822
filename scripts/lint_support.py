"""What the source checks of scripts/ share: the files they read and the self-test over known snippets."""

import os
import sys


def files_under(paths, extensions):
    """Each file named, and every file with one of `extensions` below each folder named (hidden folders and
    build trees left out), in a stable order."""
    for path in paths:
        if os.path.isfile(path):
            yield path
            continue
        for root, dirs, names in os.walk(path):
            dirs[:] = sorted(d for d in dirs if not d.startswith(".") and d != "build")
            for name in sorted(names):
                if name.endswith(extensions):
                    yield os.path.join(root, name)


def self_test(check_name, check_text, bad, good):
    """True when `check_text` flags every snippet of `bad` and none of `good`; each miss is printed."""
    failures = []
    for name, snippet in bad.items():
        if not check_text(snippet):
            failures.append(f"not flagged: {name}")
    for name, snippet in good.items():
        if check_text(snippet):
            failures.append(f"flagged by mistake: {name}: {check_text(snippet)}")
    for failure in failures:
        print(f"{check_name} self-test: {failure}", file=sys.stderr)
    return not failures


def main(argv, check_name, usage, check_text, bad, good, breaches, summary):
    """A check's command line. `--self-test` first runs the check over the snippets `bad` and `good`; then
    `breaches(paths)` yields (path, line, message) for every breach below the paths given, each printed as
    path:line: message, and `summary(count)` ends the list. The exit code: 0 clean, 1 a breach or a failed
    self-test, 2 no path given."""
    if "--self-test" in argv:
        if not self_test(check_name, check_text, bad, good):
            return 1
        argv = [a for a in argv if a != "--self-test"]
        if not argv:
            print(f"{check_name}: self-test passed")
            return 0
    if not argv:
        print(usage.strip(), file=sys.stderr)
        return 2
    count = 0
    for path, line, message in breaches(argv):
        print(f"{path}:{line}: {message}", file=sys.stderr)
        count += 1
    if count:
        print(f"{check_name}: {summary(count)}", file=sys.stderr)
        return 1
    return 0
