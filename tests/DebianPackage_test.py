"""The Debian package as a user meets it: every `sh` block of the Linux pages run as written (install first,
removal last) in a throw-away home folder on a headless desktop, the rotator started from its menu entry as a
desktop starts it, its first-run settings folder, options without a display, what the package holds, and the
mail-client pages' recipes run by their own tests with the installed programs.

Usage: DebianPackage_test.py PACKAGE.deb. It installs the package on this machine (as root) and removes it again,
also when a test fails."""
import configparser
import filecmp
import gzip
import html.parser
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'qtrotator'))
import desktop  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PAGES = [os.path.join(SOURCE, 'docs', name) for name in ('getting-started-linux.md', 'linux-rotator.md',
                                                          'troubleshooting.md')]
# The mail-client pages' recipes, each run by its own test with the real client, here with the installed programs.
MAIL_CLIENT_TESTS = [('mutt_test.py', 'mutt'), ('mutt_test.py', 'neomutt'), ('aerc_test.py',),
                     ('thunderbird_test.py',)]
INSTALL_HEADING = '1. Install'
REMOVAL_HEADING = '9. Removing Orvo95'
PROGRAMS = ['orvo95-rotator', 'orvo95-launcher', 'orvo95-converter']
MENU_ENTRY = '/usr/share/applications/orvo95-rotator.desktop'
EXAMPLE = '/usr/share/orvo95/Orvo.example.ini'
HTML = '/usr/share/doc/orvo95/html'
# The menu's main categories, as desktops sort entries: an entry belongs in exactly one.
MAIN_CATEGORIES = {'AudioVideo', 'Audio', 'Video', 'Development', 'Education', 'Game', 'Graphics', 'Network',
                   'Office', 'Science', 'Settings', 'System', 'Utility'}
PACKAGE = ''


def sh_blocks(path):
    """(heading, commands) of every ```sh block of a page, in page order."""
    text = contents(path).decode('utf-8')
    blocks = []
    for section in re.split(r'^## ', text, flags=re.M)[1:]:
        heading = section.split('\n', 1)[0]
        blocks += [(heading, block) for block in re.findall(r'^```sh\n(.*?)^```', section, re.M | re.S)]
    return blocks


def contents(path):
    with open(path, 'rb') as f:
        return f.read()


def installed():
    status = subprocess.run(['dpkg-query', '-W', '-f=${Status}', 'orvo95'], capture_output=True, text=True)
    return 'install ok installed' in status.stdout


def remove_package():
    # Not to be cut short by an end from outside: apt-get ended half-way would leave the package in place.
    blocked = signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGTERM, signal.SIGINT})
    try:
        remove_package_now()
    finally:
        signal.pthread_sigmask(signal.SIG_SETMASK, blocked)


def remove_package_now():
    if installed():
        subprocess.run(['apt-get', 'remove', '-y', '-q', '-o', 'DPkg::Lock::Timeout=300', 'orvo95'],
                       stdout=subprocess.DEVNULL, check=False, env=dict(os.environ, DEBIAN_FRONTEND='noninteractive'))


class LocalLinks(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.targets = []

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if (tag, name) in (('a', 'href'), ('img', 'src')) and value and not re.match(r'[a-z]+:|#', value):
                self.targets.append(value.split('#')[0])


class DebianPackageTest(unittest.TestCase):
    """One install for the whole class, in the order a user goes: install, use, remove."""

    @classmethod
    def setUpClass(cls):
        cls.desk = desktop.Desktop(settings=None)
        cls.home = os.path.join(cls.desk.folder, 'home')
        os.mkdir(cls.home)
        shutil.copy(PACKAGE, os.path.join(cls.home, os.path.basename(PACKAGE)))
        # The pages' sudo is root's own command here; apt-get takes yes for every question, as a user types it.
        apt_config = os.path.join(cls.desk.folder, 'apt.conf')
        with open(apt_config, 'w') as out:
            # On a machine shared with other builds apt waits for dpkg's lock instead of failing at once.
            out.write('APT::Get::Assume-Yes "true";\nquiet "1";\nDPkg::Lock::Timeout "300";\n')
        with open(os.path.join(cls.desk.bin, 'sudo'), 'w') as out:
            out.write('#!/bin/sh\nexec "$@"\n')
        os.chmod(os.path.join(cls.desk.bin, 'sudo'), 0o755)
        cls.env = dict(cls.desk.env, HOME=cls.home, APT_CONFIG=apt_config, DEBIAN_FRONTEND='noninteractive')
        cls.env.pop('XDG_CONFIG_HOME')  # the default, ~/.config, as most sessions leave it
        cls.settings_folder = os.path.join(cls.home, '.config', 'orvo95')
        cls.started = []
        cls.desk.start_watcher()
        blocks = [block for page in PAGES for block in sh_blocks(page)]
        cls.install = [commands for heading, commands in blocks if heading == INSTALL_HEADING]
        cls.removal = [commands for heading, commands in blocks if heading == REMOVAL_HEADING]
        cls.others = [(heading, commands) for heading, commands in blocks
                      if heading not in (INSTALL_HEADING, REMOVAL_HEADING)]
        assert cls.install and cls.removal, 'the pages have no install or no removal section'
        assert cls.install[0] == blocks[0][1], 'the getting-started page does not start with the install'
        for commands in cls.install:
            cls.run_block(commands)
        assert installed(), 'the install block did not install the package'

    @classmethod
    def clean_up(cls):
        """What the tests started and installed, gone again: run once after the tests, however they ended."""
        if hasattr(cls, 'started'):
            cls.end_started()
        remove_package()
        if hasattr(cls, 'desk'):
            cls.desk.close()

    @classmethod
    def end_started(cls):
        for pid in cls.started:
            try:
                os.kill(pid, 15)
            except ProcessLookupError:
                pass
        cls.started = []

    @classmethod
    def run_block(cls, commands, timeout=120):
        """A block as a user pastes it into bash, in the home folder; programs it leaves running are ended later."""
        jobs = os.path.join(cls.desk.folder, 'jobs')
        script = 'set -e\n' + commands + f'\njobs -p > {shlex.quote(jobs)}\n'
        # Into a file, not a pipe: a program left running holds its output open.
        with tempfile.TemporaryFile() as output:
            done = subprocess.run(['bash', '-c', script], cwd=cls.home, env=cls.env, stdout=output,
                                  stderr=subprocess.STDOUT, timeout=timeout, stdin=subprocess.DEVNULL)
            output.seek(0)
            said = output.read().decode('utf-8', 'replace')
        if os.path.exists(jobs):
            cls.started += [int(pid) for pid in contents(jobs).split()]
            os.remove(jobs)
        if done.returncode != 0:
            raise AssertionError(f'{commands!r} ended with {done.returncode}:\n{said}')
        return said

    def test_1_the_package_holds_stripped_programs_pages_and_its_menu_entry(self):
        for program in PROGRAMS:
            path = shutil.which(program, path='/usr/bin')
            self.assertIsNotNone(path, program)
            sections = subprocess.run(['readelf', '-S', '-W', path], capture_output=True, text=True).stdout
            self.assertFalse('.symtab' in sections, f'{program} is not stripped')
            self.assertFalse('.debug_' in sections, f'{program} carries debug sections')
            with gzip.open(f'/usr/share/man/man1/{program}.1.gz', 'rt') as page:
                self.assertRegex(page.read(), rf'(?m)^\.TH {program.upper()} ')
        entry = configparser.ConfigParser(interpolation=None)
        entry.read(MENU_ENTRY)
        categories = set(filter(None, entry['Desktop Entry']['Categories'].split(';')))
        self.assertEqual(len(categories & MAIN_CATEGORIES), 1, categories)
        subprocess.run(['desktop-file-validate', MENU_ENTRY], check=True)
        lint = subprocess.run(['lintian', '--no-tag-display-limit', PACKAGE], capture_output=True, text=True)
        self.assertNotRegex(lint.stdout, r'(?m)^E: ', lint.stdout)

    def test_1_every_link_of_the_installed_documentation_is_installed(self):
        pages = [os.path.join(folder, name) for folder, _, names in os.walk(HTML) for name in names
                 if name.endswith('.html')]
        self.assertIn(os.path.join(HTML, 'linux-rotator.html'), pages)
        for page in pages:
            links = LocalLinks()
            links.feed(contents(page).decode('utf-8'))
            for target in links.targets:
                self.assertTrue(os.path.exists(os.path.join(os.path.dirname(page), target)), f'{page}: {target}')

    def test_1_help_version_and_autostart_need_no_display_and_no_bus(self):
        env = dict(self.env, DBUS_SESSION_BUS_ADDRESS='unix:path=' + self.desk.path('no-bus'),
                   XDG_CONFIG_HOME=self.desk.path('elsewhere'))
        env.pop('DISPLAY')
        cases = [(['--help'], 0, '--user-settings'), (['--version'], 0, 'orvo95-rotator 2.1\n'),
                 (['--user-settings', '--autostart'], 0, '')]
        for arguments, code, out in cases:
            with self.subTest(arguments=arguments):
                ended = subprocess.run(['orvo95-rotator', *arguments], env=env, capture_output=True, text=True,
                                       timeout=20)
                self.assertEqual(ended.returncode, code, ended.stderr)
                self.assertIn(out, ended.stdout)
        entry = os.path.join(env['XDG_CONFIG_HOME'], 'autostart', 'orvo95-rotator.desktop')
        self.assertIn(b'\nExec="/usr/bin/orvo95-rotator" --user-settings\n', contents(entry))
        missing = subprocess.run(['orvo95-rotator', '-C', '/nonexistent'], env=env, capture_output=True, text=True)
        self.assertEqual((missing.returncode, missing.stderr),
                         (2, "orvo95-rotator: cannot use the folder '/nonexistent': No such file or directory\n"))

    def test_2_the_menu_entry_starts_the_rotator_with_a_first_run_settings_folder(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.read(MENU_ENTRY)
        exec_line = entry['Desktop Entry']['Exec']
        self.assertNotIn('%', exec_line)  # no field codes to fill in
        # As a desktop starts it: from the home folder, which has no Orvo.ini.
        rotator = subprocess.Popen(shlex.split(exec_line), cwd=self.home, env=self.env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            self.next_registration()
            self.assertTrue(filecmp.cmp(os.path.join(self.settings_folder, 'Orvo.ini'), EXAMPLE, shallow=False))
            signature = desktop.wait_for(lambda: self.read_signature(), what='the first signature')
            self.assertTrue(signature.startswith('-- \n'), signature)
        finally:
            rotator.terminate()
            errors = rotator.communicate(timeout=10)[1]
        self.assertEqual(errors, b'')

    def test_2_the_first_start_writes_a_signature_also_without_automatic_rotation(self):
        # The installed program in a prefix of its own, whose example says Auto=0.
        prefix = self.desk.path('prefix')
        os.makedirs(os.path.join(prefix, 'bin'))
        os.makedirs(os.path.join(prefix, 'share', 'orvo95'))
        shutil.copy('/usr/bin/orvo95-rotator', os.path.join(prefix, 'bin'))
        example = re.sub(r'(?m)^Auto=1', 'Auto=0', contents(EXAMPLE).decode('latin-1'))
        with open(os.path.join(prefix, 'share', 'orvo95', 'Orvo.example.ini'), 'w', encoding='latin-1') as out:
            out.write(example)
        config = self.desk.path('auto-off-config')
        env = dict(self.env, XDG_CONFIG_HOME=config)
        rotator = subprocess.Popen([os.path.join(prefix, 'bin', 'orvo95-rotator'), '--user-settings'], env=env,
                                   cwd=self.home, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE)
        try:
            self.next_registration()
            self.assertIn(b'Auto=0', contents(os.path.join(config, 'orvo95', 'Orvo.ini')))
            signature = contents(os.path.join(config, 'orvo95', 'signature.txt'))
            self.assertTrue(signature.startswith(b'-- \n'), signature)
        finally:
            rotator.terminate()
            errors = rotator.communicate(timeout=10)[1]
        self.assertEqual(errors, b'')

    def next_registration(self):
        """The bus name of the next icon the stand-in panel takes up, past the removals of the icons of rotators
        ended before."""
        while not (line := self.desk.next_watcher_line(timeout=20)).startswith('registered'):
            pass
        return line.split()[2]

    def test_2_help_with_nothing_to_open_it_names_the_installed_page(self):
        # No xdg-open and no browser on the PATH, as on a system without xdg-utils.
        empty = self.desk.path('empty-path')
        os.makedirs(empty, exist_ok=True)
        folder = self.desk.path('help-folder')
        os.makedirs(folder, exist_ok=True)
        shutil.copy(EXAMPLE, os.path.join(folder, 'Orvo.ini'))
        rotator = subprocess.Popen(['/usr/bin/orvo95-rotator', '-C', folder], env=dict(self.env, PATH=empty),
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            item = desktop.Item(self.desk.bus, self.next_registration())
            self.assertEqual(item.properties()['ToolTip'][2], f'Orvo95+\n{folder}')
            item.click('Help')
            # The box itself is read back by the build's tests; here its copy for the session's log names the page.
            box = self.desk.visible_window(desktop.WARNING_CAPTION.replace('(', '\\(').replace(')', '\\)')
                                           .replace('.', '\\.'))
            self.desk.press(box, 'Return')
        finally:
            rotator.terminate()
            errors = rotator.communicate(timeout=10)[1].decode()
        self.assertIn('orvo95-rotator: No program could be started to show the help. Open this page in a browser:\n'
                      f'{HTML}/linux-rotator.html\n', errors)

    def read_signature(self):
        path = os.path.join(self.settings_folder, 'signature.txt')
        return contents(path).decode('utf-8') if os.path.exists(path) else None

    def test_3_every_command_of_the_linux_pages_works_as_written(self):
        for heading, commands in self.others:
            with self.subTest(heading=heading, commands=commands):
                self.run_block(commands)

    def test_3_the_mail_client_recipes_work_with_the_installed_programs(self):
        env = dict(os.environ, ORVO_SOURCE_DIR=SOURCE)
        for name in ('ORVO_LAUNCHER', 'ORVO_ROTATOR'):
            env.pop(name, None)  # none built: the tests take the installed ones
        for script, *arguments in MAIL_CLIENT_TESTS:
            with self.subTest(script=script, arguments=arguments):
                ran = subprocess.run(['/usr/bin/python3', os.path.join(SOURCE, 'tests', 'mailclients', script),
                                      *arguments], env=env, capture_output=True, text=True, timeout=300,
                                     stdin=subprocess.DEVNULL)
                self.assertEqual(ran.returncode, 0, ran.stderr[-3000:])

    def test_4_removal_leaves_the_users_settings(self):
        edited = os.path.join(self.settings_folder, 'Orvo.ini')
        self.assertTrue(os.path.exists(edited))
        with open(edited, 'ab') as out:
            out.write(b'My own text\r\n;\r\n')
        before = contents(edited)
        self.end_started()
        for commands in self.removal:
            self.run_block(commands)
        self.assertFalse(installed())
        for path in PROGRAMS:
            self.assertIsNone(shutil.which(path, path='/usr/bin'))
        self.assertFalse(os.path.exists(MENU_ENTRY))
        self.assertEqual(contents(edited), before)
        self.assertFalse(os.path.exists(os.path.join(self.home, '.config', 'autostart', 'orvo95-rotator.desktop')))


def end_on_sigterm(number, frame):
    # A test run ended from outside (a time-out) still removes the package: the cleanups run on the way out, and
    # a second end request does not cut them short.
    signal.signal(signal.SIGTERM, signal.SIG_IGN)
    raise KeyboardInterrupt


if __name__ == '__main__':
    signal.signal(signal.SIGTERM, end_on_sigterm)
    PACKAGE = os.path.abspath(sys.argv.pop(1))
    # Not in the class's cleanups: unittest skips those when an end request interrupts setUpClass.
    try:
        passed = unittest.main(exit=False).result.wasSuccessful()
    finally:
        DebianPackageTest.clean_up()
    sys.exit(0 if passed else 1)
