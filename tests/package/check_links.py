#!/usr/bin/env python3
"""Check that every relative link of the project's Markdown resolves.

    check_links.py PATH...

PATH is a Markdown file or a directory searched for them (*.md, at any
depth). Every inline link or image [text](target) whose target is not a URL
must name a file or directory that exists, relative to the page; a
#fragment on a Markdown target must be one of that page's headings, in the
anchor form GitHub gives them. Links inside code (fenced blocks, `spans`)
are not links. Prints each broken link and exits with 1 if there is any.
"""

import re
import sys
from pathlib import Path

LINK = re.compile(r"!?\[(?:[^\[\]]|\[[^\]]*\])*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
FENCE = re.compile(r"^(```|~~~).*?^\1\s*$", re.MULTILINE | re.DOTALL)
CODE_SPAN = re.compile(r"`[^`\n]*`")


def prose(markdown):
    """The page without its code, which holds no links."""
    return CODE_SPAN.sub("", FENCE.sub("", markdown))


def anchors(markdown):
    """The fragments of the page's headings: lower case, punctuation other
    than - and _ dropped, spaces as -, repeats numbered."""
    seen = {}
    for heading in re.findall(r"^#{1,6}\s+(.*?)\s*#*\s*$", FENCE.sub("", markdown), re.MULTILINE):
        text = re.sub(r"[^\w\- ]", "", CODE_SPAN.sub(lambda m: m[0].strip("`"), heading).lower())
        slug = text.replace(" ", "-")
        count = seen.get(slug, 0)
        seen[slug] = count + 1
        yield slug if count == 0 else f"{slug}-{count}"


def broken_links(page):
    markdown = page.read_text()
    for target in LINK.findall(prose(markdown)):
        if re.match(r"^[a-z][a-z0-9+.-]*:", target, re.IGNORECASE):
            continue  # a URL: http:, https:, mailto:
        path, _, fragment = target.partition("#")
        resolved = (page.parent / path).resolve() if path else page.resolve()
        if not resolved.exists():
            yield f"{page}: {target}: no {resolved}"
        elif fragment and resolved.suffix == ".md" and fragment not in set(anchors(resolved.read_text())):
            yield f"{page}: {target}: no heading #{fragment} in {resolved.name}"


def pages(paths):
    for path in map(Path, paths):
        yield from sorted(path.rglob("*.md")) if path.is_dir() else [path]


def main(argv):
    if not argv:
        sys.exit(__doc__)
    checked = list(pages(argv))
    problems = [problem for page in checked for problem in broken_links(page)]
    for problem in problems:
        print(f"check_links.py: {problem}", file=sys.stderr)
    print(f"links: {len(checked)} pages, {len(problems)} broken")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
