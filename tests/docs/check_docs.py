#!/usr/bin/env python3
"""Checks of the user manual and the man pages.

  check_docs.py manual HELP_DIR
      Every manual in HELP_DIR is well-formed HTML with the expected language, loads nothing
      from the network, runs no scripts, and every relative link (href, src, CSS url()) and
      every #anchor resolves; every file under HELP_DIR/manual/ is used by some manual. The
      manuals are translations of one another: they hold the same ids in the same order.

  check_docs.py manpage TOOL MANPAGE
      Every option that `TOOL --help` lists appears in MANPAGE, which has the usual sections
      and, when groff is at hand, formats without warnings. Every command of its EXAMPLES runs
      (in a temporary folder with a photo.jpg and pictures/*.jpg, the tool's folder first on
      PATH), exits 0 and writes what it names: each -o FILE or -d DIR holds files of the
      format their extension (or -f) says, and art for the terminal reaches standard output,
      in colour with -f ansi.

  check_docs.py paths ROOT DOCUMENT...
      Every source file a DOCUMENT names in backquotes exists in the tree at ROOT.
"""

import glob
import shlex
import struct
import tempfile
import zlib

import html.parser
import os
import re
import shutil
import subprocess
import sys
import urllib.parse

MANUALS = {
    "Help - EN.html": ("en", "ltr"),
    "Help - RU.html": ("ru", "ltr"),
    "Help - FR.html": ("fr", "ltr"),
    "Help - AR.html": ("ar", "rtl"),
}
VOID_TAGS = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta",
             "source", "track", "wbr"}
LINK_ATTRIBUTES = {"href", "src", "srcset", "poster", "data", "action", "background"}
EXTERNAL = re.compile(r"^\s*(https?:)?//", re.IGNORECASE)
CSS_URL = re.compile(r"url\(\s*['\"]?([^'\")]*)['\"]?\s*\)|@import\s+['\"]([^'\"]*)['\"]",
                     re.IGNORECASE)


class Page(html.parser.HTMLParser):
    """Collects a page's problems, ids, links and inline styles."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.problems = []
        self.stack = []
        self.ids = set()
        self.id_order = []
        self.links = []  # (tag, attribute, value, line)
        self.styles = []  # CSS text found in <style> and style="..."
        self.root = None
        self.in_style = False

    def where(self):
        return "line %d" % self.getpos()[0]

    def handle_starttag(self, tag, attrs):
        self.start(tag, attrs)
        if tag not in VOID_TAGS:
            self.stack.append((tag, self.where()))
        if tag == "style":
            self.in_style = True

    def handle_startendtag(self, tag, attrs):
        self.start(tag, attrs)

    def start(self, tag, attrs):
        attributes = dict(attrs)
        if len(attributes) != len(attrs):
            self.problems.append("%s: <%s> repeats an attribute" % (self.where(), tag))
        if tag == "html" and self.root is None:
            self.root = attributes
        if tag in ("script", "iframe", "object", "embed", "base"):
            self.problems.append("%s: <%s> is not allowed" % (self.where(), tag))
        for name, value in attrs:
            if name.startswith("on"):
                self.problems.append("%s: script attribute %s" % (self.where(), name))
            if name == "id":
                if value in self.ids:
                    self.problems.append("%s: id %r used twice" % (self.where(), value))
                self.ids.add(value)
                self.id_order.append(value)
            if name == "style" and value:
                self.styles.append(value)
            if name in LINK_ATTRIBUTES and value is not None:
                self.links.append((tag, name, value, self.where()))

    def handle_endtag(self, tag):
        if tag == "style":
            self.in_style = False
        if tag in VOID_TAGS:
            return
        if not self.stack:
            self.problems.append("%s: </%s> closes nothing" % (self.where(), tag))
            return
        open_tag, opened = self.stack.pop()
        if open_tag != tag:
            self.problems.append("%s: </%s> closes <%s> of %s" % (self.where(), tag, open_tag,
                                                                    opened))

    def handle_data(self, data):
        if self.in_style:
            self.styles.append(data)

    def finish(self):
        self.close()
        for tag, opened in self.stack:
            self.problems.append("%s: <%s> is never closed" % (opened, tag))


def read_page(path):
    page = Page()
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if not text.lstrip().lower().startswith("<!doctype html>"):
        page.problems.append("does not start with <!DOCTYPE html>")
    page.feed(text)
    page.finish()
    return page


def css_links(css):
    return [a or b for a, b in CSS_URL.findall(css)]


def check_manual(help_dir):
    help_dir = os.path.abspath(help_dir)
    problems = []
    pages = {}
    for name, (lang, direction) in MANUALS.items():
        path = os.path.join(help_dir, name)
        if not os.path.isfile(path):
            problems.append("%s is missing" % name)
            continue
        page = read_page(path)
        pages[path] = page
        problems += ["%s: %s" % (name, p) for p in page.problems]
        root = page.root or {}
        if root.get("lang") != lang:
            problems.append("%s: <html lang> is %r, not %r" % (name, root.get("lang"), lang))
        if root.get("dir", "ltr") != direction:
            problems.append("%s: <html dir> is %r, not %r" % (name, root.get("dir"), direction))

    # A section added to one manual and not to the others shows as ids that differ.
    first = os.path.join(help_dir, next(iter(MANUALS)))
    for path, page in pages.items():
        if first in pages and page.id_order != pages[first].id_order:
            theirs, ours = pages[first].id_order, page.id_order
            at = next((i for i, (a, b) in enumerate(zip(theirs, ours)) if a != b),
                      min(len(theirs), len(ours)))
            problems.append("%s: its ids differ from those of %s from id %d on: %s, not %s" %
                            (os.path.basename(path), os.path.basename(first), at + 1,
                             ours[at:at + 3], theirs[at:at + 3]))

    used = set()
    stylesheets = set()
    for path, page in pages.items():
        name = os.path.basename(path)
        links = list(page.links)
        links += [("style", "url", url, "inline style") for css in page.styles
                  for url in css_links(css)]
        for tag, attribute, value, where in links:
            if value.startswith("mailto:"):
                continue
            if EXTERNAL.match(value) or re.match(r"^\s*[a-z][a-z0-9+.-]*:", value, re.I):
                # A web page may be named by a plain link; nothing may be loaded from outside.
                if not (tag == "a" and attribute == "href" and EXTERNAL.match(value)):
                    problems.append("%s: %s: <%s %s=%r> loads from outside" %
                                    (name, where, tag, attribute, value))
                continue
            target, _, fragment = value.partition("#")
            target = urllib.parse.unquote(target)
            file = os.path.normpath(os.path.join(os.path.dirname(path), target)) if target \
                else path
            if not file.startswith(help_dir + os.sep) or not os.path.isfile(file):
                problems.append("%s: %s: %s=%r names no file in the help folder" %
                                (name, where, attribute, value))
                continue
            used.add(file)
            if tag == "link":
                stylesheets.add(file)
            if fragment:
                ids = pages[file].ids if file in pages else \
                    (read_page(file).ids if file.endswith(".html") else set())
                if urllib.parse.unquote(fragment) not in ids:
                    problems.append("%s: %s: #%s is no id of %s" %
                                    (name, where, fragment, os.path.basename(file)))

    for sheet in sorted(stylesheets):
        with open(sheet, encoding="utf-8") as f:
            css = f.read()
        for url in css_links(css):
            file = os.path.normpath(os.path.join(os.path.dirname(sheet), url))
            if EXTERNAL.match(url) or not os.path.isfile(file):
                problems.append("%s: url(%r) is not a file in the help folder" %
                                (os.path.basename(sheet), url))
            used.add(file)
        if "expression(" in css or "javascript:" in css.lower():
            problems.append("%s: holds script" % os.path.basename(sheet))

    pictures = os.path.join(help_dir, "manual")
    for entry in sorted(os.listdir(pictures)) if os.path.isdir(pictures) else []:
        file = os.path.join(pictures, entry)
        if file not in used:
            problems.append("manual/%s is used by no manual" % entry)
    return problems


def plain_troff(text):
    text = re.sub(r"\\f(\[[^]]*\]|\(..|.)", "", text)  # font changes
    text = text.replace("\\-", "-").replace("\\&", "").replace("\\e", "\\")
    return text


def check_manpage(tool, manpage):
    problems = []
    help_text = subprocess.run([tool, "--help"], check=True, capture_output=True,
                               text=True).stdout
    with open(manpage, encoding="utf-8") as f:
        source = f.read()
    page = plain_troff(source)
    long_options = sorted(set(re.findall(r"(?<![\w-])(--[a-z][a-z0-9-]*)", help_text)))
    short_options = sorted(set(re.findall(r"^\s+(-[a-zA-Z])\b", help_text, re.M)))
    if not long_options:
        problems.append("%s --help lists no long options" % tool)
    for option in long_options + short_options:
        if not re.search(r"(?<![\w-])%s(?![\w-])" % re.escape(option), page):
            problems.append("%s is not described in %s" % (option, os.path.basename(manpage)))
    for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "EXAMPLES",
                    "FILES", "SEE ALSO"):
        if not re.search(r"^\.SH \"?%s\"?\s*$" % section, source, re.M):
            problems.append("%s has no section %s" % (os.path.basename(manpage), section))
    groff = shutil.which("groff")
    if groff:
        run = subprocess.run([groff, "-man", "-Tutf8", "-ww", "-z", manpage],
                             capture_output=True, text=True)
        if run.returncode != 0 or run.stderr.strip():
            problems.append("groff: %s" % run.stderr.strip())
    problems += check_examples(tool, source)
    return problems


# The first bytes of each output format, by extension.
SIGNATURES = {
    "png": b"\x89PNG\r\n\x1a\n", "jpg": b"\xff\xd8\xff", "jpeg": b"\xff\xd8\xff",
    "gif": b"GIF8", "bmp": b"BM", "htm": b"<HTML>", "html": b"<HTML>", "rtf": b"{\\rtf1",
    "ans": b"\x1b[0m", "ansi": b"\x1b[", "svg": b"<?xml",
}


def examples(source):
    """The commands of the EXAMPLES section: the lines of its .EX blocks, a line ending in a
    backslash joined to the next."""
    section = source.split("\n.SH EXAMPLES", 1)[-1].split("\n.SH ", 1)[0]
    commands = []
    for block in re.findall(r"^\.EX\n(.*?)^\.EE", section, re.M | re.S):
        text = block.replace("\\-", "-").replace("\\(aq", "'").replace("\\(dq", '"')
        text = text.replace("\\e", "\\").replace("\\&", "")
        commands += [c.strip() for c in text.replace("\\\n", " ").splitlines() if c.strip()]
    return commands


def png(width, height):
    """A small PNG picture: a colour ramp."""
    rows = b"".join(b"\0" + b"".join(bytes((x * 255 // width, y * 255 // height, 128))
                                     for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + \
            struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + \
        chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def check_output(folder, name, expected, problems, command):
    path = os.path.join(folder, name)
    if not os.path.isfile(path):
        problems.append("example %r wrote no %s" % (command, name))
        return
    with open(path, "rb") as f:
        data = f.read()
    signature = SIGNATURES.get(expected)
    if signature is not None and not data.startswith(signature):
        problems.append("example %r: %s is no %s file" % (command, name, expected))
    if expected == "txt" and (not data.endswith(b"\r\n") or b"\x1b" in data):
        problems.append("example %r: %s is no plain text file" % (command, name))


def check_examples(tool, source):
    problems = []
    tool = os.path.abspath(tool)
    commands = examples(source)
    if not commands:
        return ["the EXAMPLES section holds no command"]
    program = os.path.basename(tool)
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, PATH=os.path.dirname(os.path.abspath(tool)) + os.pathsep +
                   os.environ.get("PATH", ""), LC_ALL="C.UTF-8")
        if "convert" in program:
            # The pictures the examples name: JPEG photos made by the tool from a PNG.
            with open(os.path.join(folder, "seed.png"), "wb") as f:
                f.write(png(48, 36))
            os.mkdir(os.path.join(folder, "pictures"))
            for name in ("photo.jpg", "pictures/a.jpg", "pictures/b.jpg"):
                subprocess.run([tool, "-w", "24", "-o", name, "seed.png"], cwd=folder, env=env,
                               check=True, capture_output=True)
        for command in commands:
            run = subprocess.run(["bash", "-c", command], cwd=folder, env=env, input=b"",
                                 capture_output=True)
            if run.returncode != 0:
                problems.append("example %r exits %d: %s" %
                                (command, run.returncode, run.stderr.decode(errors="replace")))
                continue
            # The tool's own command: the last of a pipe or a list.
            lexer = shlex.shlex(command, posix=True, punctuation_chars="|&;")
            lexer.whitespace_split = True
            words = []
            for word in lexer:
                words = [] if word in ("|", "&&", ";") else words + [word]
            if not words or words[0] != program:
                continue
            options = dict(zip(words, words[1:]))
            fmt = options.get("-f")
            if "--sentence" in options:
                # The sentence reads along the rows: rows that all start with its same letter
                # would stack its words in columns.
                text = [w for w in words if w not in ("-o", options.get("-o"))]
                rows = subprocess.run([tool] + text[1:] + ["-f", "txt"], cwd=folder, env=env,
                                      capture_output=True).stdout.split(b"\r\n")[1:4]
                if len(set(row[:1] for row in rows)) < 2:
                    problems.append("example %r stacks its sentence in columns" % command)
            if "-o" in options:
                name = options["-o"]
                # The file's name says what it is, as the example's words do.
                extension = name.rpartition(".")[2].lower()
                check_output(folder, name, extension if extension in SIGNATURES else fmt or "txt",
                             problems, command)
            elif "-d" in options:
                extension = {"html": "htm"}.get(fmt or "txt", fmt or "txt")
                written = glob.glob(os.path.join(folder, options["-d"], "*." + extension))
                if not written:
                    problems.append("example %r wrote nothing into %s" % (command,
                                                                         options["-d"]))
                for path in written:
                    check_output(folder, os.path.relpath(path, folder), fmt or "txt", problems,
                                 command)
            elif not run.stdout.strip():
                problems.append("example %r writes nothing to standard output" % command)
            elif fmt == "ansi" and b"\x1b[38;2;" not in run.stdout:
                problems.append("example %r writes no colour to standard output" % command)
    return problems


# What a named source file may end in; other names in backquotes (libraries, programs, install
# folders) are no files of the tree.
SOURCE_EXTENSIONS = {"h", "cpp", "c", "cmake", "py", "sh", "txt", "md", "qrc", "in"}
QUOTED = re.compile(r"`([^`\s]+)`")


def source_exists(root, name):
    """A path is looked for from the root and from src/ (a pattern such as
    cli/convert_options.* must match a file); a bare file name at the root or anywhere under
    src/. A generated file counts when its .in template is there."""
    bases = [root, os.path.join(root, "src")] if "/" in name else \
        [root, os.path.join(root, "src", "**")]
    return any(os.path.isfile(f) for base in bases for candidate in (name, name + ".in")
               for f in glob.glob(os.path.join(base, candidate), recursive=True))


def check_paths(root, documents):
    problems = []
    for document in documents:
        with open(document, encoding="utf-8") as f:
            lines = f.read().splitlines()
        for number, line in enumerate(lines, 1):
            for name in QUOTED.findall(line):
                _, dot, extension = os.path.basename(name).rpartition(".")
                if name.startswith("$") or not dot or \
                        extension not in SOURCE_EXTENSIONS | {"*"}:
                    continue
                if not source_exists(root, name):
                    problems.append("%s:%d: %s is no file of the tree" %
                                    (os.path.basename(document), number, name))
    return problems


def main(argv):
    if len(argv) == 3 and argv[1] == "manual":
        problems = check_manual(argv[2])
    elif len(argv) == 4 and argv[1] == "manpage":
        problems = check_manpage(argv[2], argv[3])
    elif len(argv) >= 4 and argv[1] == "paths":
        problems = check_paths(argv[2], argv[3:])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
