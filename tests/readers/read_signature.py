"""Reads a written signature back as its readers see it: Debian's html5lib for HTML, unrtf for RTF, Python's codecs
for text. Prints the fields it read, UTF-8, separated by the record separator U+001E.

  read_signature.py html FILE        the charset html5lib took from the bytes, then the text of each block of <body>
  read_signature.py text FILE        the whole text of <body>
  read_signature.py links FILE       each link as its address, U+001F, its text
  read_signature.py images FILE      the address of each image
  read_signature.py addresses FILE   each address of an image, of every element, in a conditional comment too
                                     (Outlook reads Word's VML there): src, background, each candidate of srcset
  read_signature.py elements FILE TAG  the text of each element TAG of the whole document, as it holds it
  read_signature.py rtf FILE         the text of the document as unrtf reads it
  read_signature.py decode FILE CODEC  the file decoded strictly in CODEC
"""
import subprocess
import sys

import html5lib

SEPARATOR = "\x1e"


def parse(data):
    parser = html5lib.HTMLParser(tree=html5lib.getTreeBuilder("etree"), namespaceHTMLElements=False)
    document = parser.parse(data)
    return parser, document


def shown_text(element):
    """The text a reader sees: a <br> is a line end; the line ends of the source are layout, not text."""
    parts = [(element.text or "").replace("\r", "").replace("\n", "")]
    for child in element:
        if child.tag == "br":
            parts.append("\n")
        elif isinstance(child.tag, str):
            parts.append(shown_text(child))
        parts.append((child.tail or "").replace("\r", "").replace("\n", ""))
    return "".join(parts)


def body(document):
    return document.find("body")


def image_addresses(document):
    addresses = []
    for element in document.iter():
        if not isinstance(element.tag, str):
            text = element.text or ""
            if text.startswith("[if") and "]>" in text:
                inner = text[text.index("]>") + 2:].split("<![endif]")[0]
                addresses += image_addresses(parse(inner.encode("utf-8"))[1])
            continue
        for name in ("src", "background"):
            if element.get(name) is not None:
                addresses.append(element.get(name))
        for candidate in (element.get("srcset") or "").split(","):
            if candidate.strip():
                addresses.append(candidate.split()[0])
    return addresses


def main():
    mode, path = sys.argv[1], sys.argv[2]
    with open(path, "rb") as file:
        data = file.read()
    if mode == "html":
        parser, document = parse(data)
        encoding = parser.tokenizer.stream.charEncoding[0].name
        data.decode(encoding)  # the declared charset must hold the bytes
        fields = [encoding] + [shown_text(block) for block in body(document)]
    elif mode == "text":
        fields = [shown_text(body(parse(data)[1]))]
    elif mode == "links":
        fields = [a.get("href") + "\x1f" + shown_text(a) for a in body(parse(data)[1]).iter("a")]
    elif mode == "images":
        fields = [img.get("src") for img in body(parse(data)[1]).iter("img")]
    elif mode == "addresses":
        fields = image_addresses(parse(data)[1])
    elif mode == "elements":
        fields = [element.text or "" for element in parse(data)[1].iter(sys.argv[3])]
    elif mode == "rtf":
        html = subprocess.run(["unrtf", "--html", path], check=True, capture_output=True).stdout
        fields = [shown_text(body(parse(html)[1]))]
    elif mode == "decode":
        fields = [data.decode(sys.argv[3], errors="strict")]
    else:
        raise SystemExit("unknown mode " + mode)
    sys.stdout.buffer.write(SEPARATOR.join(fields).encode("utf-8"))


if __name__ == "__main__":
    main()
