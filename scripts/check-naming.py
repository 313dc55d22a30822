#!/usr/bin/env python3
"""Checks the names on the lines a change adds or edits, against a base branch (main unless given).

Runs clang-tidy with the repository's .clang-tidy (members, constants, accessors) over every changed .cpp that
the build's compile_commands.json knows, and over the .cpp beside each changed header (the header is checked as
that file includes it); only the changed lines count, so older code is never in the way. Any finding fails.
The files are checked side by side (--jobs, the machine's cores up to eight by default).

    python3 scripts/check-naming.py [--base main] [--build build/default] [--jobs N]
"""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys


def changed_lines(base):
    merge_base = subprocess.run(["git", "merge-base", "HEAD", base], check=True, capture_output=True,
                                text=True).stdout.strip()
    diff = subprocess.run(["git", "diff", "-U0", merge_base, "--", "*.cpp", "*.h"], check=True,
                          capture_output=True, text=True).stdout
    lines = {}
    current = None
    for line in diff.splitlines():
        if line.startswith("+++ "):
            name = line[4:]
            current = name[2:] if name.startswith("b/") else None
            continue
        match = re.match(r"@@ -\d+(?:,\d+)? \+(\d+)(?:,(\d+))? @@", line)
        if match and current:
            start, count = int(match.group(1)), int(match.group(2) or "1")
            if count > 0:
                lines.setdefault(current, []).append([start, start + count - 1])
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--base", default="main")
    parser.add_argument("--build", default="build/default")
    parser.add_argument("--jobs", type=int, default=min(os.cpu_count() or 1, 8))
    args = parser.parse_args()

    root = subprocess.run(["git", "rev-parse", "--show-toplevel"], check=True, capture_output=True,
                          text=True).stdout.strip()
    os.chdir(root)
    with open(os.path.join(args.build, "compile_commands.json")) as file:
        known = {os.path.relpath(entry["file"], root) for entry in json.load(file)}

    if subprocess.run(["git", "rev-parse", "--verify", "--quiet", args.base + "^{commit}"],
                      capture_output=True).returncode != 0:
        print(f"No branch {args.base} to compare with: no changed lines to check.")
        return 0
    lines = changed_lines(args.base)
    sources = set()
    for name in lines:
        if name.endswith(".cpp") and name in known:
            sources.add(name)
        elif name.endswith(".h"):
            beside = name[:-2] + ".cpp"
            if beside in known:
                sources.add(beside)
    if not sources:
        print("No changed code to check.")
        return 0

    # A header is compiled through its link in the build tree, at its include path: src/ is not part of it.
    entries = []
    for name, ranges in lines.items():
        entries.append({"name": name, "lines": ranges})
        if name.startswith("src/") and name.endswith(".h"):
            entries.append({"name": "/" + name[len("src/"):], "lines": ranges})
    line_filter = json.dumps(entries)

    def check(source):
        return subprocess.run(["clang-tidy", "--quiet", "-p", args.build, "--line-filter=" + line_filter,
                               "--header-filter=.*", source], capture_output=True, text=True)

    failed = False
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(args.jobs, 1)) as pool:
        # Reported in the files' order, whatever order they finish in.
        for result in pool.map(check, sorted(sources)):
            findings = [line for line in result.stdout.splitlines() if "warning:" in line or "error:" in line]
            if findings or result.returncode != 0:
                failed = True
                print(result.stdout, end="")
    print(f"{len(sources)} file(s) checked: " + ("names to fix above" if failed else "clean"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
