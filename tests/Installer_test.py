#!/usr/bin/env python3
"""The per-user installer, run silently under Wine in the test prefix as a user would: install, a first start from
the Start menu's working folder, a reinstall over a running rotator and an edited Orvo.ini, an update by an installer
of another version over two running rotators (one per settings folder), failing while another program holds a
program file or a scanner holds a new one and then succeeding, a second install folder refused, an uninstall refused
while a program file is in use, installs into folders of the user's with files of the user's, the uninstall.

Arguments: the installer, the example settings file, the Wine prefix, and to build the installer of another version:
makensis, the installer's script, the staged package, its list of documentation, the icon, the copyright year; then
the stand-in for a virus scanner. Wine and a display come from the test run.
"""
import os
import pathlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

installer, example, prefix = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3]).resolve()
makensis, script, stage, docs_list, icon, copyright_year, file_scanner = sys.argv[4:11]
env = dict(os.environ, WINEPREFIX=str(prefix), WINEDEBUG='-all', WINEDLLOVERRIDES='mscoree,mshtml=')
UNINSTALL_KEY = r'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvo95'
failures = []


def bytes_of(path):
    """What the file holds, or None where it is gone: a check that fails, not a test that stops."""
    return path.read_bytes() if path.is_file() else None


def check(condition, what):
    if not condition:
        failures.append(what)
        print('FAILED:', what)


def wine(*arguments, cwd=None):
    return subprocess.run(['wine', *arguments], env=env, cwd=cwd, capture_output=True, text=True, timeout=60)


def setup(*arguments):
    """An installer or uninstaller run; its output is not kept, since a rotator it starts again would hold it open."""
    return subprocess.run(['wine', *arguments], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                          timeout=60)


def unix_path(windows_path):
    path = pathlib.Path(wine('winepath', '-u', windows_path).stdout.strip()).resolve()
    if prefix not in path.parents:
        sys.exit(f'{windows_path} is not inside the test prefix but {path}')
    return path


def registry_values():
    """The values of the uninstall entry as name -> data, or None when the key is absent."""
    result = wine('reg', 'query', UNINSTALL_KEY)
    if result.returncode != 0:
        return None
    values = {}
    for line in result.stdout.splitlines():
        parts = line.strip().split(None, 2)
        if len(parts) == 3 and parts[1].startswith('REG_'):
            values[parts[0]] = parts[2]
    return values


def shortcut(path):
    """The target (its local path), arguments and working folder a shell link names."""
    data = path.read_bytes()
    flags = struct.unpack_from('<I', data, 0x14)[0]
    at = 0x4C
    if flags & 0x01:  # an item id list
        at += 2 + struct.unpack_from('<H', data, at)[0]
    target = ''
    if flags & 0x02:  # link info, with the target's local base path
        size, _, _, _, base = struct.unpack_from('<IIIII', data, at)
        target = data[at + base:data.index(b'\0', at + base)].decode('cp1252')
        at += size
    unicode = bool(flags & 0x80)
    strings = {}
    for bit, name in ((0x04, 'name'), (0x08, 'relative'), (0x10, 'folder'), (0x20, 'arguments'), (0x40, 'icon')):
        if flags & bit:
            count = struct.unpack_from('<H', data, at)[0]
            width = 2 if unicode else 1
            text = data[at + 2:at + 2 + count * width].decode('utf-16-le' if unicode else 'cp1252')
            strings[name] = text.rstrip('\0')  # Wine counts the terminating zero as a character
            at += 2 + count * width
    return target, strings.get('arguments', ''), strings.get('folder', '')


def wait_for(condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.1)
    return condition()


appdata = wine('cmd', '/c', 'echo %APPDATA%').stdout.strip()
localappdata = wine('cmd', '/c', 'echo %LOCALAPPDATA%').stdout.strip()
install_dir_windows = localappdata + r'\Programs\Orvo95'
settings_windows = appdata + r'\Orvo95'
install_dir, settings = unix_path(install_dir_windows), unix_path(settings_windows)
start_menu = unix_path(appdata + r'\Microsoft\Windows\Start Menu\Programs')
programs_menu, startup = start_menu / 'Orvo95', start_menu / 'StartUp'

# A fresh user: nothing of an earlier run left in the prefix.
wine(str(install_dir / 'uninstall.exe'), '/S') if (install_dir / 'uninstall.exe').exists() else None
wait_for(lambda: not install_dir.exists(), 30)
wine('reg', 'delete', UNINSTALL_KEY, '/f')
for leftover in (install_dir, settings, programs_menu):
    shutil.rmtree(leftover, ignore_errors=True)

# The first install.
result = setup(installer, '/S')
check(result.returncode == 0, f'the installer ended with {result.returncode}')
for name in ('rotator.exe', 'launcher.exe', 'converter.exe', 'uninstall.exe', 'README.txt', 'docs/index.html',
             'docs/getting-started-windows.html', 'docs/mail-clients/outlook.html', 'docs/images/menu.png'):
    check((install_dir / name).is_file(), f'installed: {name}')
check((settings / 'Orvo.ini').read_bytes() == example.read_bytes(), 'the settings folder holds the example Orvo.ini')
check(not (install_dir / 'Orvo.ini').exists(), 'no Orvo.ini in the program folder')

expected_shortcuts = {
    programs_menu / 'Orvo95 Rotator.lnk': (install_dir_windows + r'\rotator.exe', ''),
    programs_menu / 'Orvo95 Launcher.lnk': (install_dir_windows + r'\launcher.exe', ''),
    programs_menu / 'Orvo95 Settings.lnk': (r'C:\windows\notepad.exe', f'"{settings_windows}\\Orvo.ini"'),
    programs_menu / 'Orvo95 Documentation.lnk': (install_dir_windows + r'\docs\index.html', ''),
    programs_menu / 'Uninstall Orvo95.lnk': (install_dir_windows + r'\uninstall.exe', ''),
    startup / 'Orvo95 Rotator.lnk': (install_dir_windows + r'\rotator.exe', ''),
}
for link, (target, arguments) in expected_shortcuts.items():
    if not link.is_file():
        check(False, f'shortcut made: {link.name} in {link.parent.name}')
        continue
    got = shortcut(link)
    check(got[0].lower() == target.lower(), f'{link.name} starts {target}, not {got[0]}')
    check(got[1] == arguments, f'{link.name} passes {arguments!r}, not {got[1]!r}')
    check(got[2].lower() == settings_windows.lower(), f'{link.name} works in {settings_windows}, not {got[2]}')

values = registry_values() or {}
uninstaller = f'"{install_dir_windows}\\uninstall.exe"'
for name, data in (('DisplayName', 'Orvo95 2.1'), ('DisplayVersion', '2.1'), ('Publisher', 'Orvo Software'),
                   ('DisplayIcon', install_dir_windows + r'\rotator.exe,0'), ('UninstallString', uninstaller),
                   ('QuietUninstallString', uninstaller + ' /S'), ('InstallLocation', install_dir_windows)):
    check(values.get(name) == data, f'uninstall entry {name} is {data!r}, not {values.get(name)!r}')

# The Windows page's short way, pasted into a Command Prompt: Command Prompt's own expansion of its line names the
# folder the installer made the settings in and the launcher it installed (echoed: its && escaped, nothing run).
page = (pathlib.Path(script).parent.parent / 'docs' / 'getting-started-windows.md').read_text(encoding='utf-8')
short_way = re.search(r'^\*\*The short way:\*\*.*?^```bat\n(.*?)\n^```', page, re.M | re.S).group(1)
# In a batch file, so that its quotes reach Command Prompt as they are.
echo_batch = pathlib.Path(tempfile.mkdtemp(dir=prefix / 'drive_c')) / 'short-way.bat'
echo_batch.write_text('@echo ' + short_way.replace('&', '^&') + '\r\n')
echoed = wine('cmd', '/c', str(echo_batch)).stdout.strip()
shutil.rmtree(echo_batch.parent)
pasted = re.fullmatch(r'cd /d "([^"]+)" && "([^"]+)" --setup --yes', echoed)
check(pasted is not None, f'the short way reads as a folder and the launcher: {echoed}')
if pasted:
    check((unix_path(pasted.group(1)) / 'Orvo.ini').is_file(), f'the short way runs in the settings folder: {pasted[1]}')
    check(unix_path(pasted.group(2)) == install_dir / 'launcher.exe', f'the short way runs the installed launcher: {pasted[2]}')

# The first start, as the Start menu's shortcut makes it, on a machine with the example's mail client (a stand-in
# that ends at once; without one the launcher would rightly warn that it cannot start it): the example's
# signature file is written at once.
mail_client = prefix / 'drive_c' / 'Program Files' / 'Mozilla Thunderbird' / 'thunderbird.exe'
mail_client.parent.mkdir(parents=True, exist_ok=True)
shutil.copyfile(prefix / 'drive_c' / 'windows' / 'system32' / 'hostname.exe', mail_client)
launcher = wine(str(install_dir / 'launcher.exe'), cwd=settings)
shutil.rmtree(mail_client.parent)
check(launcher.returncode == 0, f'the launcher ended with {launcher.returncode}')
signature = settings / 'signature.txt'
check(signature.is_file() and signature.read_bytes().startswith(b'-- \r\nAnn Example'),
      'the first start writes signature.txt in the settings folder')

# A reinstall while the rotator runs: the rotator is asked to end, the edited settings stay.
def start_rotator():
    signature.unlink(missing_ok=True)
    started = subprocess.Popen(['wine', str(install_dir / 'rotator.exe')], env=env, cwd=settings)
    check(wait_for(signature.is_file, 20), 'the rotator started and wrote its first signature')
    return started


def expect_ended(started, what):
    try:
        started.wait(timeout=20)
    except subprocess.TimeoutExpired:
        started.kill()
        check(False, what)


rotator = start_rotator()
edited = example.read_bytes().replace(b'Ann Example', b'J\xfcrgen Example')
(settings / 'Orvo.ini').write_bytes(edited)
(install_dir / 'launcher.exe').write_bytes(b'an older launcher')
signature.unlink(missing_ok=True)
result = setup(installer, '/S')
check(result.returncode == 0, f'the reinstall ended with {result.returncode}')
expect_ended(rotator, 'the reinstall ends the running rotator')
check(wait_for(signature.is_file, 20), 'the reinstall starts the rotator again')
check((settings / 'Orvo.ini').read_bytes() == edited, 'the reinstall keeps the edited Orvo.ini')
check((install_dir / 'launcher.exe').stat().st_size > 1000, 'the reinstall replaces the programs')

# An update by an installer of another version while the rotator runs, after the user took the log-on start away:
# the rotator, whose title carries its own version, is found and ended, its file is replaced, it runs again after
# the update, and the log-on start stays away.
def other_version_installer(folder):
    """An installer of version 2.0 whose rotator.exe differs from the one installed, byte for byte."""
    other_stage = pathlib.Path(folder) / 'package'
    shutil.copytree(stage, other_stage)
    with open(other_stage / 'rotator.exe', 'ab') as rotator_file:
        rotator_file.write(b'\0the rotator of another version')
    output = pathlib.Path(folder) / 'Orvo95-2.0-setup.exe'
    built = subprocess.run([makensis, '-V2', '-DVERSION=2.0', f'-DCOPYRIGHT_YEAR={copyright_year}',
                            f'-DSTAGE={other_stage}', f'-DDOCS_LIST={docs_list}', f'-DICON={icon}',
                            f'-DOUTFILE={output}', script], capture_output=True, text=True)
    if built.returncode != 0:
        sys.exit(f'makensis failed: {built.stdout}{built.stderr}')
    return output, (other_stage / 'rotator.exe').read_bytes()


def held_launcher(folder):
    """A launcher that holds launcher.exe while it shows its warning (no Orvo.ini where it runs)."""
    started = subprocess.Popen(['wine', str(install_dir / 'launcher.exe')], env=env, cwd=folder,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(3)
    return started


def scanned_new_launcher():
    """A virus scanner's stand-in that opens the new launcher.exe the moment an update has written it, so that it
    cannot take the old one's place once that is moved aside."""
    started = subprocess.Popen(['wine', file_scanner, install_dir_windows + r'\launcher.exe.orvo-new', '5'], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(2)
    return started


def rotators_run_again(folders, what):
    """Each folder's rotator writes its first signature again after the signatures were taken away."""
    for folder in folders:
        check(wait_for((folder / 'signature.txt').is_file, 20), f'{what} starts the rotator of {folder.name} again')


with tempfile.TemporaryDirectory() as folder:
    other_installer, other_rotator = other_version_installer(folder)
    (startup / 'Orvo95 Rotator.lnk').unlink()
    # A second rotator, for a settings folder of its own beside the one the shortcuts name (one per folder).
    second = unix_path(r'C:\users\Public\OrvoSecond')
    shutil.rmtree(second, ignore_errors=True)
    second.mkdir(parents=True)
    (second / 'Orvo.ini').write_bytes(example.read_bytes())
    second_rotator = subprocess.Popen(['wine', str(install_dir / 'rotator.exe')], env=env, cwd=second)
    check(wait_for((second / 'signature.txt').is_file, 20), 'the second rotator started')
    folders = (settings, second)

    # While another program holds launcher.exe (a launcher that shows its warning: no Orvo.ini where it runs), or a
    # scanner the new one, the update fails with 2 and leaves the old install whole: the old programs and entry, the
    # rotators running again, no file of its own but the new copy that a scanner still holds.
    before = {name: bytes_of(install_dir / name) for name in ('rotator.exe', 'launcher.exe', 'uninstall.exe')}
    holder_folder = pathlib.Path(folder) / 'no-settings'
    holder_folder.mkdir()
    for what, start_holder, own_files in (('launcher.exe held', lambda: held_launcher(holder_folder), '*.orvo-*'),
                                          ('the new launcher.exe scanned', scanned_new_launcher, '*.orvo-old')):
        for each in folders:
            (each / 'signature.txt').unlink(missing_ok=True)
        holder = start_holder()
        result = setup(str(other_installer), '/S')
        check(result.returncode == 2, f'the update with {what} ended with {result.returncode}, not 2')
        for name, data in before.items():
            check(bytes_of(install_dir / name) == data, f'the update with {what} leaves the old {name}')
        check(not any(install_dir.glob(own_files)), f'the update with {what} leaves no {own_files} behind')
        check((registry_values() or {}).get('DisplayVersion') == '2.1', f'the update with {what} leaves the old entry')
        rotators_run_again(folders, f'the update with {what}')
        holder.kill()
        holder.wait()

    # Once nothing holds them, the update replaces the programs while both rotators run, and starts both again.
    for each in folders:
        (each / 'signature.txt').unlink(missing_ok=True)
    result = setup(str(other_installer), '/S')
    check(result.returncode == 0, f'the update by another version ended with {result.returncode}')
    check((install_dir / 'rotator.exe').read_bytes() == other_rotator,
          'the update ends the running rotator and replaces rotator.exe')
    check(not any(install_dir.glob('*.orvo-*')), 'the update leaves no file of its own in the program folder')
    rotators_run_again(folders, 'the update')
    check(not (startup / 'Orvo95 Rotator.lnk').exists(), 'the update keeps the log-on start away')
    check((registry_values() or {}).get('DisplayVersion') == '2.0', 'the uninstall entry names the new version')
    size = (registry_values() or {}).get('EstimatedSize', '0x0')
    check(int(size, 16) > 100, f'the uninstall entry gives the size in KB, not {size}')
    expect_ended(second_rotator, 'the update ends the second rotator')

    # One install for each user: an install into a second folder while the programs are in the first is refused
    # with 2, before it changes anything, and the first install stays whole.
    two = unix_path(r'C:\users\Public\OrvoTwo')
    shutil.rmtree(two, ignore_errors=True)
    result = setup(installer, '/S', r'/D=C:\users\Public\OrvoTwo')
    check(result.returncode == 2, f'the install into a second folder ended with {result.returncode}, not 2')
    check(not (two / 'rotator.exe').exists(), 'the install into a second folder puts nothing there')
    values = registry_values() or {}
    check((values.get('InstallLocation'), values.get('DisplayVersion')) == (install_dir_windows, '2.0'),
          f'the install into a second folder leaves the entry of the first, not {values}')
    check((install_dir / 'rotator.exe').read_bytes() == other_rotator,
          'the install into a second folder keeps the first')
    shutil.rmtree(two, ignore_errors=True)

    # An uninstall while a launcher holds launcher.exe removes nothing: it ends with 2, keeps every file, the entry
    # and the shortcuts, and the rotators run again. It runs as the uninstaller runs itself, from a copy elsewhere
    # that is told the program folder, so that its exit code can be read.
    installed = {path: path.read_bytes() for path in install_dir.rglob('*') if path.is_file()}
    shortcuts = sorted(programs_menu.glob('*'))
    holder = held_launcher(holder_folder)
    for each in folders:
        (each / 'signature.txt').unlink(missing_ok=True)
    uninstaller_copy = pathlib.Path(folder) / 'uninstall-copy.exe'
    shutil.copyfile(install_dir / 'uninstall.exe', uninstaller_copy)
    result = setup(str(uninstaller_copy), '/S', '_?=' + install_dir_windows)
    check(result.returncode == 2, f'the uninstall with launcher.exe held ended with {result.returncode}, not 2')
    check(all(bytes_of(path) == data for path, data in installed.items()), 'the refused uninstall keeps every file')
    check(sorted(programs_menu.glob('*')) == shortcuts, 'the refused uninstall keeps the shortcuts')
    check((registry_values() or {}).get('DisplayVersion') == '2.0', 'the refused uninstall keeps the entry')
    rotators_run_again(folders, 'the refused uninstall')
    holder.kill()
    holder.wait()

# The uninstall copies itself away and returns at once; its copy ends the running rotator and removes the rest.
# The rotator that the update started again runs; the program folder goes only once it has ended.
result = setup(str(install_dir / 'uninstall.exe'), '/S')
check(result.returncode == 0, f'the uninstaller ended with {result.returncode}')
check(wait_for(lambda: not install_dir.exists(), 30), 'the uninstall ends the rotator and removes the program folder')
check(wait_for(lambda: registry_values() is None, 30), 'the uninstall removes the uninstall entry')
check(not programs_menu.exists(), 'the uninstall removes the Start menu folder')
check(not (startup / 'Orvo95 Rotator.lnk').exists(), 'the uninstall removes the log-on start')
check((settings / 'Orvo.ini').read_bytes() == edited, 'the uninstall leaves the settings folder')

# A folder of the user's choice with a docs folder of the user's: files of other names stay through the install and
# the uninstall; a file of a name the install would write (the user's own docs\index.html, README.txt) makes it
# refuse the folder with 2 and change nothing.
own_windows = r'C:\users\Public\OrvoHere'
own = unix_path(own_windows)
# An entry left behind whose folder the user deleted by hand stands for no install: it does not keep the first of
# these installs out.
wine('reg', 'add', UNINSTALL_KEY, '/v', 'InstallLocation', '/d', install_dir_windows, '/f')
for users_files, refused in (({'docs/my-notes.txt': b'mine'}, False),
                             ({'docs/my-notes.txt': b'mine', 'docs/index.html': b'my page'}, True),
                             ({'README.txt': b'my read-me'}, True)):
    shutil.rmtree(own, ignore_errors=True)
    for name, data in users_files.items():
        (own / name).parent.mkdir(parents=True, exist_ok=True)
        (own / name).write_bytes(data)
    case = ', '.join(users_files)
    result = setup(installer, '/S', '/D=' + own_windows)
    check(result.returncode == (2 if refused else 0),
          f'the install into a folder with {case} ended with {result.returncode}')
    for name, data in users_files.items():
        check(bytes_of(own / name) == data, f'the install into a folder with {case} keeps the user\'s {name}')
    check((own / 'rotator.exe').is_file() != refused,
          f'the install into a folder with {case} {"refuses" if refused else "takes"} it')
    if refused:
        check(sorted(str(path.relative_to(own)) for path in own.rglob('*') if path.is_file()) == sorted(users_files),
              f'the refused install into a folder with {case} adds nothing')
        check(registry_values() is None, f'the refused install into a folder with {case} makes no uninstall entry')
        continue
    # The user's own file in the Start menu folder stays, and the folder with it; the shortcuts beside it go.
    users_menu_file = programs_menu / 'My links.txt'
    users_menu_file.write_bytes(b'mine')
    setup(str(own / 'uninstall.exe'), '/S')
    check(wait_for(lambda: not (own / 'uninstall.exe').exists() and registry_values() is None, 30),
          'the uninstall of that folder ends')
    for name, data in users_files.items():
        check(bytes_of(own / name) == data, f'the uninstall of a folder with {case} keeps the user\'s {name}')
    check(bytes_of(users_menu_file) == b'mine', 'the uninstall keeps the user\'s own file in the Start menu folder')
    check(sorted(path.name for path in programs_menu.glob('*')) == [users_menu_file.name],
          'the uninstall removes its shortcuts beside the user\'s file')
    shutil.rmtree(programs_menu, ignore_errors=True)
    check(not (own / 'docs' / 'mail-clients').exists(), 'the uninstall removes the documentation it put there')
shutil.rmtree(own, ignore_errors=True)
shutil.rmtree(settings, ignore_errors=True)
shutil.rmtree(second, ignore_errors=True)

print(f'installer checks: {len(failures)} failed')
sys.exit(1 if failures else 0)
