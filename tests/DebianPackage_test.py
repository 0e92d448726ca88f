"""The Debian package as a user meets it: every `sh` block of the Linux pages run as written (install first,
removal last) in a throw-away home folder on a headless desktop, the rotator started from its menu entry as a
desktop starts it, its first-run settings folder, options without a display, what the package holds, and the
mail-client pages' recipes run by their own tests with the installed programs.

Usage: DebianPackage_test.py PACKAGE.deb. The package is installed into a Debian system of the test's own, never
into this machine's: a root made once from Debian's packages with mmdebstrap and kept in build/, laid under a
throw-away layer for every run, in namespaces of its own (mounts, processes, network), so that runs can go side by
side and the machine's installed packages stay as they were."""
import configparser
import fcntl
import filecmp
import glob
import gzip
import hashlib
import html.parser
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time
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
# The kept Debian system the tests install the package into, and what it holds besides Debian's own base: what the
# tests run, the desktop's stand-ins and the mail clients of the pages.
ROOT_CACHE = os.path.join(SOURCE, 'build', 'debian-root')
ROOT_PACKAGES = ['python3', 'python3-gi', 'gir1.2-glib-2.0', 'dbus-daemon', 'xvfb', 'xauth', 'xdotool', 'binutils',
                 'desktop-file-utils', 'man-db', 'mutt', 'neomutt', 'aerc', 'thunderbird', 'tmux']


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
        cls.home = cls.desk.home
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
        """What the tests started, ended again: run once after the tests, however they ended."""
        if hasattr(cls, 'started'):
            cls.end_started()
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
                text = page.read()
            self.assertRegex(text, rf'(?m)^\.TH "?{program.upper()}"? ')
            # The sections of Debian's own programs' pages, in their order.
            sections = [name.strip('"') for name in re.findall(r'(?m)^\.SH (.*)$', text)]
            expected = ['NAME', 'SYNOPSIS', 'DESCRIPTION', 'OPTIONS', 'EXIT STATUS', 'FILES', 'SEE ALSO']
            self.assertEqual([name for name in sections if name in expected], expected, program)
            # Under the installed name throughout, with the options --help gives.
            self.assertNotRegex(text, r'\b(?<!orvo95-)(?<!orvo95\\-)(rotator|launcher|converter) \\-', program)
            self.assertRegex(text, r'\\-h\\fR, \\fB\\-\\-help', program)
            self.assertRegex(text, r'\\-V\\fR, \\fB\\-\\-version', program)
            shown = subprocess.run(['man', '-l', f'/usr/share/man/man1/{program}.1.gz'], capture_output=True,
                                   text=True, env=dict(os.environ, MANWIDTH='100')).stdout
            self.assertIn(f'{program} - ', shown)
        # As man shows it, its lines filled out with blanks.
        launcher_page = ' '.join(subprocess.run(['man', '-l', '/usr/share/man/man1/orvo95-launcher.1.gz'],
                                                capture_output=True, text=True).stdout.split())
        self.assertIn('Mail clients:', launcher_page)
        self.assertIn('change:', launcher_page)
        entry = configparser.ConfigParser(interpolation=None)
        entry.read(MENU_ENTRY)
        categories = set(filter(None, entry['Desktop Entry']['Categories'].split(';')))
        self.assertEqual(len(categories & MAIN_CATEGORIES), 1, categories)
        subprocess.run(['desktop-file-validate', MENU_ENTRY], check=True)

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
        cases = [(['--help'], 0, '--user-settings'), (['--version'], 0, 'orvo95-rotator (Orvo95) 2.1\n'),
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


def package_check(package):
    """What lintian, run on this machine, finds wrong with the package file; it reads the file and installs nothing."""
    lint = subprocess.run(['lintian', '--no-tag-display-limit', package], capture_output=True, text=True)
    return re.findall(r'(?m)^E: .*', lint.stdout)


def debian_root(package):
    """The folder of a Debian system made from Debian's packages with what the tests use, and in its package cache
    what the package depends on (not installed), so that apt-get installs it there as on a user's machine, without a
    network. Made once and kept in build/ for every package with the same dependencies; runs side by side wait
    for one to make it."""
    # The machine's own Debian release and sources, in either of apt's forms.
    with open('/etc/os-release') as release:
        suite = re.search(r'(?m)^VERSION_CODENAME=(\w+)', release.read()).group(1)
    listed = ['/etc/apt/sources.list'] + sorted(glob.glob('/etc/apt/sources.list.d/*'))
    sources = [path for path in listed
               if path.endswith(('.list', '.sources')) and os.path.isfile(path) and os.path.getsize(path)]
    depends = subprocess.run(['dpkg-deb', '-f', package, 'Depends'], capture_output=True, check=True).stdout
    made_of = (ROOT_PACKAGES, suite, [contents(path) for path in sources], depends)
    key = hashlib.sha256(repr(made_of).encode()).hexdigest()[:16]
    folder = os.path.join(ROOT_CACHE, key)
    os.makedirs(ROOT_CACHE, exist_ok=True)
    with open(os.path.join(ROOT_CACHE, 'lock'), 'w') as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if os.path.isdir(folder):
            return folder
        making = f'{folder}.making'
        shutil.rmtree(making, ignore_errors=True)
        inside = '/tmp/' + os.path.basename(package)
        # The machine's own package cache, linked in (copied where it lies elsewhere), spares most downloads. The
        # package's install takes its dependencies, recommended ones too as apt installs them by default, from a
        # cache that holds those alone.
        seed = ('mkdir -p "$1/var/cache/apt/archives" && for deb in /var/cache/apt/archives/*.deb; do'
                ' [ -e "$deb" ] || continue; ln "$deb" "$1/var/cache/apt/archives/" 2>/dev/null ||'
                ' cp "$deb" "$1/var/cache/apt/archives/"; done')
        download = (f'mkdir -p "$1/var/cache/orvo95-depends/partial" && chroot "$1" apt-get install --download-only -y'
                    f' -q -o APT::Install-Recommends=true -o Dir::Cache::Archives=/var/cache/orvo95-depends {inside}'
                    ' && rm -f "$1"/var/cache/apt/archives/*.deb && mv "$1"/var/cache/orvo95-depends/*.deb'
                    ' "$1/var/cache/apt/archives/" && rm -r "$1/var/cache/orvo95-depends"')
        command = ['mmdebstrap', '--variant=apt', '--mode=root', '--include=' + ','.join(ROOT_PACKAGES),
                   '--skip=cleanup/apt/lists', '--skip=cleanup/apt/cache', '--setup-hook=' + seed,
                   f'--customize-hook=copy-in {package} /tmp',
                   '--customize-hook=' + download, suite, making, *sources]
        log = os.path.join(ROOT_CACHE, 'mmdebstrap.log')
        with open(log, 'wb') as output:
            made = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT)
        if made.returncode != 0:
            raise RuntimeError(f'mmdebstrap could not make the Debian system; its output:\n{contents(log).decode()}')
        for old in os.listdir(ROOT_CACHE):
            if old not in ('lock', os.path.basename(log), os.path.basename(making)):
                shutil.rmtree(os.path.join(ROOT_CACHE, old), ignore_errors=True)
        os.rename(making, folder)
        return folder


# Each run's throw-away layer over the kept root, in a folder of its own here; a run that was killed leaves its
# folder, and the next run removes it.
RUNS = os.path.join(SOURCE, 'build', 'debian-runs')
RUN_PREFIX = 'orvo-deb-root-'
END_SIGNALS = [signal.SIGTERM, signal.SIGINT, signal.SIGHUP]

# This machine's folders that a package install or removal would change, read-only for the whole test.
MACHINE_FOLDERS = ['/usr', '/etc', '/var/lib/dpkg', '/var/cache/apt']
SEALED = 'ORVO_MACHINE_SEALED'

# Run by bash as the first process of the new namespaces: the run's own layer over the kept root, the kernel's
# file systems, this source tree read-only as /src, a network of its own with only its loopback, and the tests
# themselves in the root; bash also collects the processes the tests leave behind.
INSIDE_NAMESPACES = r"""set -e
run="$1" lower="$2" source="$3" package="$4"
root="$run/root"
mkdir "$run/upper" "$run/work" "$root"
mount -t overlay overlay -o "lowerdir=$lower,upperdir=$run/upper,workdir=$run/work" "$root"
mount --rbind /dev "$root/dev"
mount -t tmpfs tmpfs "$root/dev/shm"
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount -t tmpfs tmpfs "$root/tmp"
mkdir -p "$root/src"
mount --bind "$source" "$root/src"
mount -o remount,bind,ro "$root/src"
cp "$package" "$root/tmp/"
ip link set lo up
chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 TERM=xterm     /usr/bin/python3 -u /src/tests/DebianPackage_test.py --inside "/tmp/${package##*/}" &
wait $!
"""


def new_run_folder():
    """A folder in RUNS for one run's throw-away layer, and the open file whose lock marks it as in use. The folders
    of runs that ended without removing theirs (killed) are removed first."""
    os.makedirs(RUNS, exist_ok=True)
    with open(os.path.join(RUNS, 'lock'), 'w') as runs_lock:
        fcntl.flock(runs_lock, fcntl.LOCK_EX)
        for name in os.listdir(RUNS):
            folder = os.path.join(RUNS, name)
            if not name.startswith(RUN_PREFIX):
                continue
            try:
                with open(os.path.join(folder, 'lock'), 'a') as lock:
                    fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
                    remove_run_folder(folder)
            except BlockingIOError:
                pass  # a run that goes on beside this one
            except FileNotFoundError:
                remove_run_folder(folder)
        run = tempfile.mkdtemp(prefix=RUN_PREFIX, dir=RUNS)
        in_use = open(os.path.join(run, 'lock'), 'w')
        fcntl.flock(in_use, fcntl.LOCK_EX)
    return run, in_use


def remove_run_folder(folder):
    # The processes of the ended namespaces may still be going away: what they write meanwhile is removed on a
    # second try.
    for _ in range(50):
        try:
            shutil.rmtree(folder)
            return
        except FileNotFoundError:
            return
        except OSError:
            time.sleep(0.1)
    shutil.rmtree(folder, ignore_errors=True)


def test_in_a_root_of_its_own(package):
    """The tests in a throw-away Debian system; True when they and lintian passed."""
    errors = package_check(package)
    for error in errors:
        print(f'lintian: {error}', file=sys.stderr)
    lower = debian_root(package)
    run, in_use = new_run_folder()
    inside = None
    try:
        # The namespaces end with their first process, and every process in them with it; unshare ends that
        # process when it is ended itself.
        inside = subprocess.Popen(['unshare', '--mount', '--pid', '--net', '--ipc', '--uts', '--fork',
                                   '--kill-child', 'bash', '-c', INSIDE_NAMESPACES, 'bash', run, lower, SOURCE,
                                   package])
        passed = inside.wait() == 0
    finally:
        # A second signal (a time-out that ends the whole process group again) does not cut the removal short.
        for number in END_SIGNALS:
            signal.signal(number, signal.SIG_IGN)
        if inside is not None and inside.poll() is None:
            inside.kill()
            inside.wait()
        remove_run_folder(run)
        in_use.close()
    return passed and not errors


if __name__ == '__main__':
    if sys.argv[1] == '--inside':
        PACKAGE = sys.argv[2]
        sys.argv[1:3] = []
        try:
            passed = unittest.main(exit=False, argv=sys.argv).result.wasSuccessful()
        finally:
            DebianPackageTest.clean_up()
        sys.exit(0 if passed else 1)
    if os.environ.get(SEALED) != '1':
        # The test's own view of this machine's programs, package database and settings is read-only: whatever in
        # it tried to install or remove a package here would fail, and a package installed, upgraded or removed
        # meanwhile by another program is left to it.
        seal = ' && '.join(f'mount --bind {folder} {folder} && mount -o remount,bind,ro {folder}'
                           for folder in MACHINE_FOLDERS)
        os.execvpe('unshare', ['unshare', '--mount', 'sh', '-c', f'{seal} && exec "$0" "$@"', sys.executable,
                               *sys.argv], dict(os.environ, **{SEALED: '1'}))
    # Ended from outside (a time-out, the terminal closed, Ctrl-C), the run still removes its layer.
    for number in END_SIGNALS:
        signal.signal(number, lambda number, frame: sys.exit(1))
    sys.exit(0 if test_in_a_root_of_its_own(os.path.abspath(sys.argv[1])) else 1)
