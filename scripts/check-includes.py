#!/usr/bin/env python3
"""Fails when an #include names its file by a path that climbs folders ("../").

A relative include finds the file next to the including one, whatever the target declares: `#include
"../../src/lab/LabSeams.h"` compiles in engine/ although the engine sees nothing of src/. Every include names
the file by its include path ("lab/LabSeams.h"), found through the include roots of the targets the including one
declares, or by a bare name in the including file's own folder (docs/architecture.md).

    check-includes.py DIR_OR_FILE...   report every breach as file:line, exit 1 when there is one
    check-includes.py --self-test      check the checker on known good and bad lines
"""

import re
import sys

sys.dont_write_bytecode = True  # no cache folder in the source tree
import lint_support  # noqa: E402

EXTENSIONS = (".h", ".hpp", ".cpp", ".cc", ".c", ".inl")
# An include directive, the quoted or bracketed path in group 1; "# include" and "#  include" count too.
INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([^">]*)[">]')


def climbs(path):
    """True when the path has a ".." segment anywhere ("../a.h", "a/../b.h", "..\\a.h")."""
    return ".." in re.split(r"[/\\]", path)


BLOCK_COMMENT = re.compile(r"/\*.*?\*/", re.DOTALL)


def check_text(text):
    """(line, message) for each include of the text that climbs folders. Block comments count as blanks (keeping
    the line numbers), as the preprocessor sees them; a line comment cannot hold a directive."""
    text = BLOCK_COMMENT.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)
    breaches = []
    for number, line in enumerate(text.splitlines(), start=1):
        match = INCLUDE.match(line)
        if match and climbs(match.group(1)):
            breaches.append((number, f'#include "{match.group(1)}" climbs folders; include it by its include path, '
                                     "through a declared target (tests: an area's support target)"))
    return breaches


SELF_TEST_BAD = {
    "up one folder": '#include "../shell/ShellTestSupport.h"',
    "up two folders": '#include "../../src/lab/LabSeams.h"',
    "inside a path": '#include "lab/../framework/GameServices.h"',
    "angle brackets": "#include <../engine/core/Engine.h>",
    "spaces after the hash": '#  include "../units/MemoryPersistentData.h"',
    "backslashes": '#include "..\\\\lab\\\\LabSeams.h"',
    "after a closed comment": '/* old */ #include "../a.h"',
}
SELF_TEST_GOOD = {
    "an include path": '#include "lab/LabSeams.h"',
    "the own folder": '#include "ShellTestSupport.h"',
    "a system header": "#include <nlohmann/json.hpp>",
    "dots in a name": '#include "engine/core/Engine..h"',
    "a line comment": '// #include "../shell/ShellTestSupport.h"',
    "a block comment": '/*\n#include "../shell/ShellTestSupport.h"\n*/',
    "a string": 'const char* text = "#include \\"../a.h\\"";',
}


def breaches(paths):
    for path in lint_support.files_under(paths, EXTENSIONS):
        with open(path, encoding="utf-8", errors="replace") as source:
            for line, message in check_text(source.read()):
                yield path, line, message


def main(argv):
    return lint_support.main(argv, "check-includes", __doc__, check_text, SELF_TEST_BAD, SELF_TEST_GOOD, breaches,
                             lambda count: f"{count} include(s) that climb folders (docs/architecture.md)")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
