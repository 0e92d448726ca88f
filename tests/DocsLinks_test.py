"""Every link of the documentation's pages leads somewhere: a page or picture of docs/, and an anchor to a heading
of that page, as the HTML made from them names its headings (Python-Markdown's toc, as scripts/make-docs.py)."""
import html.parser
import os
import re
import unittest

import markdown

DOCS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), 'docs')


class Links(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.targets = []
        self.ids = set()

    def handle_starttag(self, tag, attrs):
        attributes = dict(attrs)
        if 'id' in attributes:
            self.ids.add(attributes['id'])
        for name in ('href', 'src'):
            if attributes.get(name) and not re.match(r'[a-z]+:', attributes[name]):
                self.targets.append(attributes[name])


def parsed(path):
    with open(path, encoding='utf-8') as f:
        links = Links()
        links.feed(markdown.markdown(f.read(), extensions=['tables', 'fenced_code', 'toc']))
    return links


class DocsLinksTest(unittest.TestCase):
    def test_every_link_of_every_page_leads_to_a_file_and_a_heading_there(self):
        pages = [os.path.join(folder, name) for folder, _, names in os.walk(DOCS) for name in names
                 if name.endswith('.md')]
        self.assertGreater(len(pages), 5)
        for page in pages:
            for target in parsed(page).targets:
                with self.subTest(page=os.path.relpath(page, DOCS), target=target):
                    file, _, anchor = target.partition('#')
                    path = os.path.normpath(os.path.join(os.path.dirname(page), file)) if file else page
                    self.assertTrue(os.path.exists(path), 'no such file')
                    if anchor:
                        self.assertIn(anchor, parsed(path).ids, 'no such heading')


if __name__ == '__main__':
    unittest.main()
