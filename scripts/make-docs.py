#!/usr/bin/env python3
"""Turns the user documentation (docs/*.md, its pages for mail clients and its pictures) into HTML pages.

The pages keep their folders and names, README.md becomes index.html, and links between pages point to the
HTML pages, so that the folder can be opened in any browser without a server.
"""
import html
import pathlib
import re
import shutil
import sys

import markdown

PAGE = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>{title}</title>
<style>
body {{ font-family: Segoe UI, Tahoma, sans-serif; max-width: 50em; margin: 1em auto; padding: 0 1em; }}
pre, code {{ font-family: Consolas, monospace; background: #f4f4f4; }}
pre {{ padding: 0.5em; overflow-x: auto; }}
table {{ border-collapse: collapse; }}
th, td {{ border: 1px solid #ccc; padding: 0.2em 0.5em; text-align: left; vertical-align: top; }}
img {{ max-width: 100%; }}
</style>
</head>
<body>
{body}
</body>
</html>
"""

# A link to another page of the documentation: a relative target ending in .md, with or without an anchor.
PAGE_LINK = re.compile(r'href="(?![a-z]+:)([^"#]*?)(README)?\.md(#[^"]*)?"')


def html_name(source):
    return source.with_name('index.html') if source.name == 'README.md' else source.with_suffix('.html')


def link_to_page(match):
    folder, readme, anchor = match.group(1), match.group(2), match.group(3) or ''
    name = folder + 'index' if readme is not None else folder
    return f'href="{name}.html{anchor}"'


def convert(source, target):
    text = source.read_text(encoding='utf-8')
    body = markdown.markdown(text, extensions=['tables', 'fenced_code', 'toc'], output_format='html')
    body = PAGE_LINK.sub(link_to_page, body)
    heading = re.search(r'^# (.+)$', text, re.MULTILINE)
    title = heading.group(1) if heading else source.stem
    target.parent.mkdir(parents=True, exist_ok=True)
    # CR LF, as every other text file of the Windows package.
    target.write_bytes(PAGE.format(title=html.escape(title), body=body).replace('\n', '\r\n').encode('utf-8'))


def main(docs, output):
    docs, output = pathlib.Path(docs), pathlib.Path(output)
    if output.exists():
        shutil.rmtree(output)
    for source in sorted(docs.rglob('*.md')):
        convert(source, output / html_name(source.relative_to(docs)))
    for picture in sorted(docs.rglob('*.png')):
        target = output / picture.relative_to(docs)
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(picture, target)


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit("usage: make-docs.py DOCS-FOLDER OUTPUT-FOLDER")
    main(sys.argv[1], sys.argv[2])
