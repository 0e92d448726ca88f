"""The manual pages that the Debian package installs say what the programs' --help says: the page's EXIT STATUS
is the help's "Exit status:" paragraph, word for word, and the page holds it once.

Usage: ManualPages_test.py MAN_FOLDER ROTATOR LAUNCHER CONVERTER (the built programs; the pages are named
orvo95-<program>.1.gz)."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

MAN_FOLDER = ''
PROGRAMS = {}


def words(text):
    return ' '.join(text.split())


def shown(page):
    """The page as man shows it, one long line a paragraph so that no word is broken."""
    env = dict(os.environ, MANWIDTH='1000')
    return subprocess.run(['man', '-l', page], capture_output=True, text=True, env=env, check=True).stdout


def section(text, name):
    match = re.search(rf'(?ms)^{name}\n(.*?)(?=^\S)', text)
    return words(match.group(1)) if match else None


class ManualPagesTest(unittest.TestCase):
    def test_exit_status_is_the_help_paragraph_once(self):
        for name, program in PROGRAMS.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                # Under its installed name, as the page and the installed program name it.
                installed = os.path.join(folder, f'orvo95-{name}')
                os.symlink(program, installed)
                env = {key: value for key, value in os.environ.items()
                       if key not in ('DISPLAY', 'WAYLAND_DISPLAY')}
                help_text = subprocess.run([installed, '--help'], capture_output=True, text=True, env=env,
                                           check=True).stdout
                paragraphs = re.findall(r'(?ms)^Exit status: (.*?)(?:\n\n|\Z)', help_text)
                self.assertEqual(len(paragraphs), 1, help_text)
                page = shown(os.path.join(MAN_FOLDER, f'orvo95-{name}.1.gz'))
                self.assertEqual(section(page, 'EXIT STATUS'), words(paragraphs[0]))
                self.assertEqual(words(page).count(words(paragraphs[0])), 1, page)
                self.assertNotIn('Exit status:', page)


if __name__ == '__main__':
    MAN_FOLDER = sys.argv[1]
    PROGRAMS = dict(zip(['rotator', 'launcher', 'converter'], sys.argv[2:5]))
    del sys.argv[1:5]
    unittest.main()
