#!/usr/bin/env python3
"""The installer's finish page under Wine, driven with the keyboard as a user would: its offer to set up the mail
clients is unchecked, and Finish then changes no mail client; checked, Finish runs the launcher's setup, and an
Outlook account laid out as Outlook makes it then names this folder's signature; a silent install never runs it.

Arguments: the installer and the Wine prefix. Wine, the display and xdotool come from the test run.
"""
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import time

installer, prefix = sys.argv[1], pathlib.Path(sys.argv[2]).resolve()
env = dict(os.environ, WINEPREFIX=str(prefix), WINEDEBUG='-all', WINEDLLOVERRIDES='mscoree,mshtml=')
OFFICE = r'HKCU\Software\Microsoft\Office\16.0'
ACCOUNT = OFFICE + r'\Outlook\Profiles\Outlook\9375CFF0413111d3B88A00104B2A6676\00000002'
VERSION = re.escape(re.search(r'Orvo95-([0-9.]+)-setup', pathlib.Path(installer).name).group(1))
TITLE = 'Orvo95 ' + VERSION + ' Setup'
# The launcher's box (xdotool takes a title as a regular expression).
BOX_TITLE = 'Orvo95 ' + VERSION + r' \(c\) '
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print('FAILED:', what)


def wine(*arguments, cwd=None):
    return subprocess.run(['wine', *arguments], env=env, cwd=cwd, capture_output=True, text=True, timeout=90)


def windows_of(title):
    found = subprocess.run(['xdotool', 'search', '--name', title], env=env, capture_output=True, text=True)
    return found.stdout.split()


def wait_for_window(title, seconds=30):
    for _ in range(seconds * 10):
        found = windows_of(title)
        if found:
            return found[0]
        time.sleep(0.1)
    return None


def keys(window, *names):
    for name in names:
        subprocess.run(['xdotool', 'key', '--window', window, name], env=env, check=True)
        time.sleep(0.4)


def new_signature():
    """Outlook's account's New Signature as Wine's reg query shows it."""
    for line in wine('reg', 'query', ACCOUNT, '/v', 'New Signature').stdout.splitlines():
        parts = line.split()
        if parts[:2] == ['New', 'Signature']:
            return parts[-1]
    return None


def utf16_hex(text):
    return (text + '\0').encode('utf-16-le').hex().upper()


def install(install_dir, take_setup):
    """A run of the installer's pages: Next, Next, Install, then on the finish page the rotator's start and the
    documentation unchecked, the setup's offer as it comes or checked, and Finish."""
    run = subprocess.Popen(['wine', installer, '/D=' + install_dir], env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    window = wait_for_window(TITLE)
    check(window is not None, 'the installer shows its window')
    if window is None:
        run.kill()
        return
    # Each page takes its time to come up under Wine: a key sent sooner goes to the page before.
    for _ in range(3):
        keys(window, 'Return')
        time.sleep(2)
    time.sleep(6)
    # Focus starts on the rotator's box; Tab goes on to the documentation's, then to the setup's.
    keys(window, 'space', 'Tab', 'space', 'Tab')
    if take_setup:
        keys(window, 'space')
    keys(window, 'Return')
    run.wait(timeout=60)


with tempfile.TemporaryDirectory(dir=prefix / 'drive_c') as scratch:
    scratch = pathlib.Path(scratch)
    signatures = scratch / 'Signatures'
    signatures.mkdir()
    signatures_windows = 'C:\\' + scratch.name + '\\Signatures'
    install_dir = 'C:\\' + scratch.name + '\\Orvo95'
    wine('reg', 'add', OFFICE + r'\Common\General', '/v', 'Signatures', '/t', 'REG_SZ', '/d', signatures_windows, '/f')
    wine('reg', 'add', ACCOUNT, '/v', 'Account Name', '/t', 'REG_BINARY', '/d', utf16_hex('ann@example.org'), '/f')
    wine('reg', 'add', ACCOUNT, '/v', 'New Signature', '/t', 'REG_BINARY', '/d', utf16_hex('Old'), '/f')
    settings = pathlib.Path(wine('winepath', '-u', r'C:\users\%s\AppData\Roaming\Orvo95' % os.environ.get(
        'USER', 'root')).stdout.strip())
    try:
        install(install_dir, take_setup=False)
        time.sleep(3)
        check(new_signature() == utf16_hex('Old'), 'unchecked, the finish page changes no mail client')
        check(not (settings / 'OrvoSetup.txt').exists(), 'unchecked, the setup keeps no record')

        install(install_dir, take_setup=True)
        box = wait_for_window(BOX_TITLE)
        check(box is not None, 'checked, the launcher shows what the setup did')
        if box:
            keys(box, 'Return')
        time.sleep(2)
        check(new_signature() == utf16_hex('Orvo'), 'checked, the account takes the new outlook: set')
        check((settings / 'OrvoSetup.txt').exists(), 'checked, the setup keeps its record')
        # The launcher without a console shows what its undo put back in its box, which waits for its OK.
        undo = subprocess.Popen(['wine', install_dir + r'\launcher.exe', '--undo-setup'], env=env, cwd=settings,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        box = wait_for_window(BOX_TITLE)
        check(box is not None, 'the undo shows what it put back')
        if box:
            keys(box, 'Return')
        undo.wait(timeout=60)
        check(new_signature() == utf16_hex('Old'), 'the setup the finish page made is undone')

        wine(installer, '/S', '/D=' + install_dir)
        time.sleep(3)
        check(new_signature() == utf16_hex('Old') and not (settings / 'OrvoSetup.txt').exists(),
              'a silent install runs no setup')
    finally:
        for window in windows_of(BOX_TITLE):
            subprocess.run(['xdotool', 'key', '--window', window, 'Return'], env=env, stderr=subprocess.DEVNULL)
        wine(install_dir + r'\uninstall.exe', '/S')
        wine('reg', 'delete', OFFICE, '/f')

sys.exit(1 if failures else 0)
