#!/usr/bin/env python3
"""Fails when a function or lambda that returns a Task (or a frame Routine) takes a parameter by reference.

With g++ 12 a temporary bound to a reference parameter of a coroutine does not live as long as the coroutine
frame that refers to it, and `co_await db->InsertData(Dao{...})` corrupts the heap. The rule (docs/coding-rules.md):
every function returning `Task<...>` / `engine::Task<...>`, `engine::Routine`, or an alias of one of them
(`using ObjectTask = engine::Task<...>;`, `template <class T> using Later = engine::Task<T>;`, a typedef) takes its
parameters by value (a pointer is a value). Aliases are gathered from every file checked before any is checked, so
an alias declared in a header is known where the functions are defined.

    check-coroutine-params.py DIR_OR_FILE...   report every breach as file:line, exit 1 when there is one
    check-coroutine-params.py --self-test      check the checker on known good and bad snippets
"""

import re
import sys

sys.dont_write_bytecode = True  # no cache folder in the source tree
import lint_support  # noqa: E402

EXTENSIONS = (".h", ".hpp", ".cpp", ".cc")
IDENTIFIER = re.compile(r"[A-Za-z_]\w*")
# The coroutine types: name -> whether it takes template arguments. Aliases are added to a copy of it.
COROUTINE_TYPES = {"Task": True, "Routine": False}


def names_pattern(types):
    return "|".join(re.escape(name) for name in sorted(types, key=len, reverse=True))


def type_pattern(types):
    """A coroutine type, possibly qualified (engine::Task, ::engine::Routine, Helper::ObjectTask)."""
    return re.compile(r"(?<![\w:])(?:::)?(?:\w+::)*(?P<name>" + names_pattern(types) + r")\b")


def lambda_pattern(types):
    return re.compile(r"->\s*(?:::)?(?:\w+::)*(?:" + names_pattern(types) + r")\b")


NOT_CODE = re.compile(
    r"//[^\n]*"                                  # line comment
    r"|/\*.*?\*/"                                 # block comment
    r'|R"(?P<delimiter>[^(\s]*)\(.*?\)(?P=delimiter)"'  # raw string
    r'|"(?:\\.|[^"\\\n])*"'                       # string
    r"|(?<!\w)'(?:\\.|[^'\\\n])*'"                # character (1'000 is a digit separator)
    r"|(?m:^[ \t]*#[^\n]*)",                      # preprocessor line
    re.DOTALL,
)


def strip_comments_and_strings(text):
    """Blanks out comments, string and character literals and preprocessor lines, keeping every newline (and so
    every line number)."""
    return NOT_CODE.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def skip_balanced(text, i, open_char, close_char):
    """From text[i] == open_char, the index just past its matching close_char (or -1)."""
    depth = 0
    while i < len(text):
        if text[i] == open_char:
            depth += 1
        elif text[i] == close_char:
            depth -= 1
            if depth == 0:
                return i + 1
        elif open_char == "<" and text[i] in ";{}":
            return -1  # a comparison, not template arguments
        i += 1
    return -1


def split_top_level(params):
    """Splits a parameter list at the commas outside any brackets."""
    parts, depth, start = [], 0, 0
    for i, c in enumerate(params):
        if c in "<([{":
            depth += 1
        elif c in ">)]}":
            depth -= 1
        elif c == "," and depth == 0:
            parts.append(params[start:i])
            start = i + 1
    parts.append(params[start:])
    return [p.strip() for p in parts if p.strip()]


def top_level(param):
    """The parameter with everything inside brackets removed and its default value dropped."""
    out, depth = [], 0
    for c in param:
        if c in "<([{":
            depth += 1
        elif c in ">)]}":
            depth -= 1
        elif depth == 0:
            if c == "=":
                break
            out.append(c)
    return "".join(out).strip()


def reference_params(params):
    """The parameters declared as references; None when the text is no parameter list (an expression)."""
    found = []
    for param in split_top_level(params):
        if param in ("void", "..."):
            continue
        flat = top_level(param)
        if flat.startswith("&") or flat.startswith("*"):
            return None  # `&x` or `*p`: an argument, so this is a call or a direct initialisation
        if not IDENTIFIER.match(flat) and not flat.startswith("::"):
            return None
        if "&" in flat:
            found.append(param)
    return found


def skip_space(text, i):
    while i < len(text) and text[i].isspace():
        i += 1
    return i


def declared_name_end(text, i):
    """From the start of a possibly qualified name (Name, A::B, A<T>::B), the index past it, or -1."""
    m = IDENTIFIER.match(text, i)
    if not m:
        return -1
    i = m.end()
    while True:
        j = skip_space(text, i)
        if j < len(text) and text[j] == "<":
            k = skip_balanced(text, j, "<", ">")
            if k < 0:
                return i
            j = skip_space(text, k)
            if not text.startswith("::", j):
                return -1  # Name<...> followed by something else: not a function name
        if text.startswith("::", j):
            m = IDENTIFIER.match(text, skip_space(text, j + 2))
            if not m:
                return -1
            i = m.end()
            continue
        return i


def find_aliases(text, types):
    """The aliases of coroutine types declared in one file's text, added to `types` (name -> template); aliases of
    aliases are found by going round until nothing new turns up."""
    code = strip_comments_and_strings(text)
    while True:
        names = names_pattern(types)
        found = {}
        # using Name = [typename] [ns::]Type...;  with `template <...>` before it for a template alias
        for m in re.finditer(r"(?P<template>template\s*<[^;{}]*>\s*)?using\s+(?P<alias>[A-Za-z_]\w*)\s*=\s*"
                             r"(?:typename\s+)?(?:::)?(?:\w+::)*(?:" + names + r")\b(?!\s*::)", code):
            found[m.group("alias")] = bool(m.group("template"))
        # typedef [ns::]Type[<...>] Name;
        for m in re.finditer(r"\btypedef\s+(?:::)?(?:\w+::)*(?P<type>" + names + r")\b", code):
            i = skip_space(code, m.end())
            if types[m.group("type")] and i < len(code) and code[i] == "<":
                i = skip_balanced(code, i, "<", ">")
                if i < 0:
                    continue
            alias = IDENTIFIER.match(code, skip_space(code, i))
            if alias and code[skip_space(code, alias.end()):].startswith(";"):
                found[alias.group(0)] = False
        new = {name: template for name, template in found.items() if name not in types}
        if not new:
            return types
        types.update(new)


def check_text(text, types=None):
    """(line, message) for every breach in one file's text; `types` the coroutine types and aliases known (by
    default the engine's and the aliases of this text)."""
    if types is None:
        types = find_aliases(text, dict(COROUTINE_TYPES))
    code = strip_comments_and_strings(text)
    breaches = []

    def line_of(index):
        return code.count("\n", 0, index) + 1

    for m in type_pattern(types).finditer(code):
        end = m.end()
        if types[m.group("name")]:
            j = skip_space(code, end)
            if j >= len(code) or code[j] != "<":
                continue  # the template's name alone: a deduction guide, a using-declaration...
            end = skip_balanced(code, j, "<", ">")
            if end < 0:
                continue
        i = skip_space(code, end)
        name_end = declared_name_end(code, i)
        if name_end < 0:
            continue  # Task<...>(...) as a type, Task<...>::Member, a pointer to function...
        name = code[i:name_end]
        j = skip_space(code, name_end)
        if j >= len(code) or code[j] != "(" or name in ("co_await", "return", "operator"):
            continue
        close = skip_balanced(code, j, "(", ")")
        if close < 0:
            continue
        refs = reference_params(code[j + 1:close - 1])
        returned = m.group("name")
        for param in refs or []:
            breaches.append((line_of(j), f"{name.split('::')[-1]} returns {returned} and takes "
                                         f"`{' '.join(param.split())}` by reference; take it by value"))

    for m in lambda_pattern(types).finditer(code):
        # Back from `->` over specifiers to the lambda's `)`.
        k = m.start() - 1
        while k >= 0 and (code[k].isspace() or code[k].isalnum() or code[k] == "_"):
            k -= 1
        if k < 0 or code[k] != ")":
            continue
        depth, start = 0, -1
        for p in range(k, -1, -1):
            if code[p] == ")":
                depth += 1
            elif code[p] == "(":
                depth -= 1
                if depth == 0:
                    start = p
                    break
        if start < 0:
            continue
        before = code[:start].rstrip()
        if before.endswith("]"):
            what = "a lambda"
        else:
            name = re.search(r"([A-Za-z_]\w*)\s*$", before)
            if not name or name.group(1) in ("decltype", "sizeof", "noexcept", "if", "while", "for", "switch"):
                continue
            what = name.group(1)  # a function with a trailing return type: auto Load(...) -> Task<...>
        refs = reference_params(code[start + 1:k])
        for param in refs or []:
            breaches.append((line_of(start), f"{what} returning a coroutine type takes "
                                             f"`{' '.join(param.split())}` by reference; take it by value"))
    return breaches


SELF_TEST_BAD = {
    "const reference": "engine::Task<void> Save(const Record& record);",
    "reference, qualified name": "engine::Task<int> Store::Write(std::string& text, int n)\n{\n    co_return n;\n}",
    "rvalue reference": "Task<void> Take(std::vector<int>&& rows);",
    "second line of a declaration": "static engine::Task<std::shared_ptr<T>> Load(int id,\n    const Key& key);",
    "nested template return": "engine::Task<std::map<std::string, int>> Read(const std::string& name);",
    "lambda": "auto f = [](const Dao& dao) -> engine::Task<void> { co_return; };",
    "template member name": "template <class T> Task<T> Box<T>::Get(const T& fallback) { co_return fallback; }",
    "a routine": "engine::Routine Blink(const Color& color);",
    "an alias of a task": "using ObjectTask = engine::Task<std::shared_ptr<Object>>;\nObjectTask Load(Ref& ref);",
    "an alias used qualified": "using ObjectTask = engine::Task<int>;\n"
                               "Helper::ObjectTask Helper::Load(engine::AssetReference& ref) { return {}; }",
    "a template alias": "template <class T> using Later = engine::Task<T>;\nLater<int> Load(const Key& key);",
    "an alias of an alias": "using Job = engine::Task<void>;\nusing Chore = Job;\nChore Do(std::string& what);",
    "a typedef": "typedef engine::Task<void> Job;\nJob Do(const Key& key);",
    "a trailing return type": "auto Save(const Record& record) -> engine::Task<void>;",
    "a lambda returning a routine": "auto f = [](const Dao& dao) -> engine::Routine { co_return; };",
}
SELF_TEST_GOOD = {
    "by value": "engine::Task<void> Save(Record record, std::string name, int* counter);",
    "reference inside a template argument": "engine::Task<void> Run(std::function<void(const Dao&)> done);",
    "a function type": "std::function<engine::Task<void>(IDatabaseProvider&)> method;",
    "a pointer to function": "engine::Task<void> (*run)(Context& context);",
    "a call with an address": "engine::Task<int> task(Make(&value));",
    "in a comment": "// engine::Task<void> Save(const Record& record);",
    "in a string": 'const char* text = "Task<void> Save(const Record& record)";',
    "not a task": "engine::TaskAwaiter<void> Await(const State& state); Tasks<int> F(int& x);",
    "a static member call": "return engine::Task<int>::FromResult(Compute(a, b));",
    "a lambda by value": "auto f = [](Dao dao) -> engine::Task<void> { co_return; };",
    "a comparison": "bool less = count < limit && Task > other(a & b);",
    "a routine by value": "engine::Routine Blink(Color color); Routine StartRoutine(Routine routine);",
    "a routine member": "engine::Routine routine_; std::vector<engine::Routine> routines;",
    "an alias of something else": "using Name = std::string;\nName Load(const Key& key);",
    "an alias by value": "using ObjectTask = engine::Task<int>;\nObjectTask Load(std::string key, Ref* ref);",
    "a routine's own members": "Routine get_return_object() { return Routine(state); }",
}


def breaches(paths):
    texts = {}
    for path in lint_support.files_under(paths, EXTENSIONS):
        with open(path, encoding="utf-8", errors="replace") as source:
            texts[path] = source.read()
    types = dict(COROUTINE_TYPES)
    for text in texts.values():
        find_aliases(text, types)
    for path, text in texts.items():
        for line, message in check_text(text, types):
            yield path, line, message


def main(argv):
    return lint_support.main(argv, "check-coroutine-params", __doc__, check_text, SELF_TEST_BAD, SELF_TEST_GOOD,
                             breaches,
                             lambda count: f"{count} coroutine parameter(s) taken by reference (docs/coding-rules.md)")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
