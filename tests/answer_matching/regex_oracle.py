#!/usr/bin/env python3
"""Compares the answer matcher with Python's re module.

Random patterns are drawn from the part of the pattern language that
regular expressions can express (literals, '^x', '&x', '%', '*', sets,
optional parts and abbreviations; whole mode, single terms, AND/OR/NOT
expressions and automatic mode). Each element is translated into a regular
expression from the language's description alone; the probe program gives
the matcher's verdict on the same pattern and answer.

Usage: regex_oracle.py PROBE [COUNT]
"""
import random
import re
import subprocess
import sys

WIDTH = 80
LETTERS = "ABCD"
SEED = 1140


def make_element(rng):
    """One pattern element as (kind, pattern text, regex or data)."""
    kind = rng.choices(
        ["lit", "esc", "rep", "one", "run", "set", "opt", "abbr"],
        weights=[8, 1, 2, 2, 3, 2, 1, 1],
    )[0]
    if kind == "lit":
        c = rng.choice(LETTERS)
        return kind, c, re.escape(c)
    if kind == "esc":
        c = rng.choice("AB*%[")
        return kind, "^" + c, re.escape(c)
    if kind == "rep":
        c = rng.choice(LETTERS)
        return kind, "&" + c, re.escape(c) + "*+"
    if kind == "one":
        return kind, "%", "."
    if kind == "run":
        return kind, "*", None
    if kind == "set":
        negated = rng.random() < 0.4
        items = []
        for _ in range(rng.randint(1, 2)):
            if rng.random() < 0.4:
                a, b = sorted(rng.sample(LETTERS, 2))
                items.append(a + "-" + b)
            else:
                items.append(rng.choice(LETTERS))
        body = "".join(items)
        pattern = "[" + ("_" if negated else "") + body + "]"
        regex = "[" + ("^" if negated else "") + body + "]"
        return ("negset" if negated else "set"), pattern, regex
    text = "".join(rng.choice(LETTERS) for _ in range(rng.randint(1, 3)))
    if kind == "opt":
        # All of the text, or none when the answer does not begin it.
        regex = "(?:" + re.escape(text) + "|(?!" + re.escape(text[0]) + "))"
        return kind, "\\" + text + "\\", regex
    # Abbreviation: the longest beginning of the text, never given back.
    prefixes = [re.escape(text[:n]) for n in range(len(text), -1, -1)]
    return kind, "\\-" + text + "\\", "(?>" + "|".join(prefixes) + ")"


def make_term(rng):
    """A term as (pattern text, regex)."""
    elements = [make_element(rng) for _ in range(rng.randint(1, 5))]
    pattern = "".join(e[1] for e in elements)
    regex = []
    for i, (kind, _, rx) in enumerate(elements):
        if kind != "run":
            regex.append(rx)
        elif i + 1 == len(elements):
            regex.append(".*")  # a final run takes everything that is left
        elif elements[i + 1][0] == "negset":
            regex.append("")  # before a negated set the run is empty
        else:
            regex.append("[^ ]*")  # a run over the answer's own characters
    return pattern, "".join(regex)


def occurs(regex, answer):
    """Term mode: the term matches from some position of the answer's text."""
    padded = answer.ljust(WIDTH)
    compiled = re.compile(regex, re.DOTALL)
    return any(compiled.match(padded, pos) for pos in range(len(answer)))


def whole(regex, answer):
    """Whole mode: the term uses the answer up; only blanks may follow."""
    return re.match("(?:" + regex + ") *\\Z", answer.ljust(WIDTH), re.DOTALL) is not None


def make_expression(rng, terms):
    """Explicit expression: [NOT] term (op [NOT] term)*, as (text, evaluator)."""
    parts = []
    for i, (pattern, regex) in enumerate(terms):
        negated = rng.random() < 0.25
        op = rng.choice("$!") if i + 1 < len(terms) else ""
        parts.append((negated, pattern, regex, op))

    def evaluate(answer, index=0):
        # No precedence: an operator takes everything to its right, and a
        # NOT inverts everything to its right.
        negated, _, regex, op = parts[index]
        value = occurs(regex, answer)
        if op:
            rest = evaluate(answer, index + 1)
            value = (value and rest) if op == "$" else (value or rest)
        return not value if negated else value

    text = "".join(('"' if n else "") + p + op for n, p, _, op in parts)
    return "#" + text, evaluate


def make_case(rng):
    """A pattern and the oracle's verdict function."""
    mode = rng.choice(["whole", "term", "expression", "automatic"])
    if mode == "whole":
        pattern, regex = make_term(rng)
        return "@" + pattern, lambda answer: whole(regex, answer)
    if mode == "term":
        pattern, regex = make_term(rng)
        return "#" + pattern, lambda answer: occurs(regex, answer)
    terms = [make_term(rng) for _ in range(rng.randint(2, 3))]
    if mode == "expression":
        return make_expression(rng, terms)
    text = " ".join(p for p, _ in terms)
    return text, lambda answer: all(occurs(rx, answer) for _, rx in terms)


def main():
    if sys.version_info < (3, 11):
        print("skipped: possessive quantifiers and atomic groups need Python 3.11")
        return 77
    probe = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 6000
    rng = random.Random(SEED)
    cases = []
    for _ in range(count):
        pattern, verdict = make_case(rng)
        answer = "".join(rng.choice(LETTERS) for _ in range(rng.randint(0, 8)))
        cases.append((pattern, answer, verdict(answer)))

    feed = "".join(p + "\t" + a + "\n" for p, a, _ in cases)
    result = subprocess.run([probe], input=feed.encode("ascii"), capture_output=True, check=True)
    verdicts = result.stdout.decode("ascii").split()
    if len(verdicts) != len(cases):
        print(f"probe gave {len(verdicts)} verdicts for {len(cases)} cases")
        return 1

    failed = 0
    for (pattern, answer, expected), got in zip(cases, verdicts):
        if (got == "1") != expected:
            failed += 1
            if failed <= 20:
                print(f"pattern {pattern!r} answer {answer!r}: matcher {got}, re {int(expected)}")
    matched = sum(1 for _, _, e in cases if e)
    print(f"{len(cases)} cases ({matched} matching by re)")
    print(f"{len(cases) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
