#!/usr/bin/python3
"""The Linux rotator end to end, driven as a desktop drives it: through its StatusNotifierItem and dbusmenu on a
private session bus, or through an XEmbed tray on the X display, with its windows read and answered there."""
import fcntl
import os
import queue
import shutil
import signal
import subprocess
import tempfile
import textwrap
import time
import unittest

from desktop import (BODY, HEADER, ROTATOR, SIGNATURES, WARNING_CAPTION, FAKE_MAIL_CLIENT, Desktop, Item,
                     wait_for)

from gi.repository import GLib

LAUNCHER = os.environ.get('ORVO_LAUNCHER', '')
CONVERTER = os.environ.get('ORVO_CONVERTER', '')


def settings(keys, line_end='\r\n'):
    return ('[Files]\r\nSigFile=sig.txt\r\nSigs=3\r\n' + keys + HEADER + BODY).replace('\r\n', line_end)


CAPTION_PATTERN = WARNING_CAPTION.replace('(', '\\(').replace(')', '\\)').replace('.', '\\.')


class RotatorTest(unittest.TestCase):
    def desktop(self, keys='Auto=0\r\n', bus=True, line_end='\r\n', sway=False):
        desktop = Desktop(settings(keys, line_end), bus=bus, sway=sway)
        self.addCleanup(desktop.close)
        return desktop

    def started_item(self, desktop, *arguments):
        desktop.start_watcher()
        desktop.start_rotator(*arguments)
        return Item(desktop.bus, desktop.registered_item())

    def assert_one_signature(self, desktop, name='sig.txt'):
        signature = wait_for(lambda: desktop.read(name), what=f'a signature in {name}')
        self.assertIn(signature, SIGNATURES)
        return signature

    def mtime(self, desktop, name='sig.txt'):
        """When the signature file last got its text; none while it is missing, or while the first pass's empty
        placeholder stands there before the whole signature is moved over it."""
        try:
            info = os.stat(desktop.path(name))
        except FileNotFoundError:
            return None
        return info.st_mtime_ns if info.st_size > 0 else None


class StatusNotifierItemTest(RotatorTest):
    def test_item_shows_its_icon_tooltip_and_menu(self):
        desktop = self.desktop('Auto=1\r\n')
        item = self.started_item(desktop)
        properties = item.properties()
        self.assertEqual(properties['Id'], 'orvo95-rotator')
        self.assertEqual(properties['Title'], 'orvo95-rotator')
        # The program's name, and the folder whose settings it rotates.
        self.assertEqual(properties['ToolTip'][2], f'Orvo95+\n{desktop.folder}')
        self.assertFalse(properties['ItemIsMenu'])
        pixmaps = {(width, height): bytes(data) for width, height, data in properties['IconPixmap']}
        self.assertIn((32, 32), pixmaps)
        # The envelope's red seal of the program icon, as opaque ARGB in network byte order.
        self.assertIn(bytes((255, 255, 0, 0)), pixmaps[(32, 32)])
        labels = [(p.get('label'), p.get('type'), p.get('toggle-type'), p.get('toggle-state'))
                  for _, p in item.menu()]
        self.assertEqual(labels, [('Help', None, None, None), ('About', None, None, None), ('Exit', None, None, None),
                                  (None, 'separator', None, None), ('View Sigs', None, None, None),
                                  ('Change Sig', None, None, None), ('Run Mail Client', None, None, None),
                                  ('Run Editor', None, None, None), ('Mail clients\u2026', None, None, None),
                                  ('Auto', None, 'checkmark', 1)])

    def test_left_click_and_change_sig_write_a_fresh_signature(self):
        # A settings file as a Linux editor saves it.
        desktop = self.desktop(line_end='\n')
        item = self.started_item(desktop)
        time.sleep(1.5)
        self.assertIsNone(desktop.read('sig.txt'), 'Auto is off: nothing is written by itself')
        for command in (item.activate, lambda: item.click('Change Sig')):
            before = self.mtime(desktop)
            command()
            wait_for(lambda: self.mtime(desktop) != before, what='a new signature')
            self.assert_one_signature(desktop)

    def test_sigs_and_rev_changed_while_it_runs_take_effect_at_the_next_signature(self):
        # Started with more entries counted than the body holds, then corrected in the running rotator's file.
        desktop = self.desktop()
        desktop.write('Orvo.ini', settings('Auto=0\r\n').replace('Sigs=3', 'Sigs=12'))
        item = self.started_item(desktop)
        desktop.write('Orvo.ini', settings('Auto=0\r\n'))
        for _ in range(8):
            before = self.mtime(desktop)
            item.click('Change Sig')
            wait_for(lambda: self.mtime(desktop) != before, what='a new signature')
            self.assert_one_signature(desktop)
        desktop.write('Orvo.ini', settings('Auto=0\r\nRev=1\r\n'))
        before = self.mtime(desktop)
        item.click('Change Sig')
        wait_for(lambda: self.mtime(desktop) != before, what='a new signature')
        self.assertRegex(desktop.read('sig.txt'), rb'^(First|Second|Third)\n-- \nAnn Example\n$')

    def test_automatic_rotation_follows_auto_and_its_menu_item(self):
        desktop = self.desktop('Auto=1\r\nTime=0\r\n')
        item = self.started_item(desktop)
        # The first tick about a second after start; Time 0 then stops the ticks.
        self.assert_one_signature(desktop)
        first = self.mtime(desktop)
        time.sleep(1.5)
        self.assertEqual(self.mtime(desktop), first)
        item.click('Auto')
        wait_for(lambda: item.item('Auto')[1].get('toggle-state') == 0, what='Auto without its check mark')
        item.click('Auto')
        wait_for(lambda: item.item('Auto')[1].get('toggle-state') == 1, what='Auto with its check mark')

    def test_auto_turned_on_late_writes_at_once(self):
        desktop = self.desktop('Auto=0\r\nTime=30\r\n')
        item = self.started_item(desktop)
        self.assertEqual(item.item('Auto')[1].get('toggle-state'), 0)
        time.sleep(1.2)
        self.assertIsNone(desktop.read('sig.txt'))
        item.click('Auto')
        self.assert_one_signature(desktop)

    def test_run_mail_client_writes_then_starts_it_with_its_parameters(self):
        desktop = self.desktop(f'Auto=0\r\nMailClient={FAKE_MAIL_CLIENT}\r\nCmdLine=-compose "to me"\r\n')
        item = self.started_item(desktop)
        item.click('Run Mail Client')
        log = wait_for(lambda: desktop.read('mailclient.log'), what='the mail client')
        self.assertEqual(log, b'started with 2 arguments\n[-compose]\n[to me]\n')
        self.assert_one_signature(desktop)

    def test_help_opens_the_documentation_and_run_editor_opens_the_settings_then_ends(self):
        desktop = self.desktop()
        item = self.started_item(desktop)
        item.click('Help')
        opened = wait_for(lambda: desktop.read('xdg-open.log'), what='the help page').decode()
        self.assertTrue(opened.strip().endswith('linux-rotator.md'), opened)
        self.assertTrue(os.path.exists(opened.strip().removeprefix('file://')), opened)
        item.click('Run Editor')
        self.assertEqual(desktop.rotator.wait(timeout=10), 0)
        self.assertIn(f'file://{desktop.path("Orvo.ini")}', desktop.read('xdg-open.log').decode())

    def nothing_opens(self, desktop, opener):
        """The rotator started where xdg-open is missing ('missing') or finds no program ('fails')."""
        desktop.start_watcher()
        path = desktop.env['PATH']
        if opener == 'missing':
            desktop.env['PATH'] = desktop.path('empty')
            os.mkdir(desktop.env['PATH'])
        else:
            # As Debian's xdg-utils does with no browser and no terminal for an editor.
            desktop.write('bin/xdg-open', '#!/bin/sh\necho "xdg-open: no method available for opening \'$1\'" >&2\n'
                                          'exit 3\n')
        desktop.start_rotator()
        desktop.env['PATH'] = path
        return Item(desktop.bus, desktop.registered_item())

    def copied_box_text(self, desktop):
        """The box's own text, copied as a user copies the path: a click into the text, then select all and
        copy; and the box."""
        box = desktop.visible_window(CAPTION_PATTERN)
        desktop.press(box)
        desktop.xdotool('mousemove', '--window', box, '80', '30', 'click', '1')
        desktop.press(box, 'ctrl+a', 'ctrl+c')
        return wait_for(desktop.clipboard, what='the text of the box'), box

    def test_help_with_nothing_to_open_it_names_the_page_in_a_box(self):
        page = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), 'docs',
                            'linux-rotator.md')
        for opener in ('missing', 'fails'):
            with self.subTest(opener=opener):
                desktop = self.desktop()
                item = self.nothing_opens(desktop, opener)
                item.click('Help')
                copied, box = self.copied_box_text(desktop)
                self.assertEqual(copied, 'No program could be started to show the help. Open this page in a '
                                         f'browser:\n{page}')
                desktop.press(box, 'Return')
                wait_for(lambda: not desktop.x_windows('--onlyvisible', '--name', f'^{CAPTION_PATTERN}$'),
                         what='the box to go')
                self.assertIsNone(desktop.rotator.poll())

    def test_run_editor_with_nothing_to_open_it_names_the_file_in_a_box_then_ends(self):
        for opener in ('missing', 'fails'):
            with self.subTest(opener=opener):
                desktop = self.desktop()
                item = self.nothing_opens(desktop, opener)
                item.click('Run Editor')
                copied, box = self.copied_box_text(desktop)
                self.assertEqual(copied, 'No program could be started to edit the settings. Open this file in an '
                                         'editor; the rotator ends now and takes the edits at its next start:\n'
                                         f'{desktop.path("Orvo.ini")}')
                self.assertIsNone(desktop.rotator.poll(), 'the program waits for the box')
                desktop.press(box, 'Return')
                # A reported failure, for whoever started it.
                self.assertEqual(desktop.rotator.wait(timeout=10), 1)

    def test_about_shows_the_about_window_and_ok_puts_it_away(self):
        desktop = self.desktop()
        item = self.started_item(desktop)
        self.assertEqual(desktop.x_windows('--onlyvisible', '--name', '^Orvo95\\+ v2\\.1$'), [])
        item.click('About')
        window = desktop.visible_window('Orvo95\\+ v2\\.1')
        # Below the name: the maker, what the program is, and the settings file of this rotator.
        desktop.press(window)
        desktop.xdotool('mousemove', '--window', window, '40', '75', 'click', '1')
        desktop.press(window, 'ctrl+a', 'ctrl+c')
        self.assertEqual(wait_for(desktop.clipboard, what='the text of the about window'),
                         '(c) Orvo Software\n\nOrvo95+ tray signature rotator\nSettings: '
                         f'{desktop.path("Orvo.ini")}')
        desktop.press(window, 'Return')
        wait_for(lambda: not desktop.x_windows('--onlyvisible', '--name', '^Orvo95\\+ v2\\.1$'),
                 what='the about window to go')
        self.assertIsNone(desktop.rotator.poll())

    def test_view_sigs_shows_both_files_with_uniform_line_breaks(self):
        desktop = self.desktop('Auto=0\r\nSig2File=sig2.txt\r\n')
        desktop.write('sig.txt', 'one\rtwo\nthree\r\n')
        desktop.write('sig2.txt', 'alternate\r\n')
        item = self.started_item(desktop)
        item.click('View Sigs')
        window = desktop.visible_window('Orvo95 Signatures')
        # The focus is on the button; one step back is the alternate box, two the primary one.
        desktop.press(window, 'shift+Tab', 'shift+Tab', 'ctrl+a', 'ctrl+c')
        self.assertEqual(wait_for(desktop.clipboard, what='the primary text'), 'one\ntwo\nthree\n')
        desktop.press(window, 'Tab', 'ctrl+a', 'ctrl+c')
        wait_for(lambda: desktop.clipboard() == 'alternate\n', what='the alternate text')
        desktop.press(window, 'Tab', 'Return')
        wait_for(lambda: not desktop.x_windows('--onlyvisible', '--name', '^Orvo95 Signatures$'),
                 what='the viewer to close')
        self.assertIsNone(desktop.rotator.poll())

    def test_view_sigs_with_a_missing_file_reports_it_and_opens_all_the_same(self):
        desktop = self.desktop()
        item = self.started_item(desktop)
        item.click('View Sigs')
        box = desktop.visible_window('Orvo95\\+ v2\\.1')
        desktop.press(box, 'Return')
        desktop.visible_window('Orvo95 Signatures')

    def test_exit_ends_the_program_and_the_item_leaves(self):
        desktop = self.desktop()
        item = self.started_item(desktop)
        try:
            item.click('Exit')
        except GLib.Error:
            pass  # a program that ends on a click may leave the click unanswered
        self.assertEqual(desktop.rotator.wait(timeout=10), 0)
        desktop.next_watcher_line(expected=f'unregistered {item.name}')

    def test_missing_settings_file_starts_and_the_first_write_warns_then_ends(self):
        desktop = Desktop(None)
        self.addCleanup(desktop.close)
        desktop.start_watcher()
        desktop.start_rotator()
        desktop.registered_item()
        box = desktop.visible_window(WARNING_CAPTION.replace('(', '\\(').replace(')', '\\)').replace('.', '\\.'))
        self.assertIn(f'{WARNING_CAPTION} [warning]\nOrvo.ini was not found!\nSee Orvo Help!\n', desktop.errors())
        # The program's own caption, with nothing of Qt's added.
        self.assertEqual(desktop.window_name(box), WARNING_CAPTION)
        # Whole in a window manager's title bar: xfwm4 writes it in Sans Bold 9 (12 pixels here) beside the
        # window's icon and two buttons, about 80 pixels in all, and cuts what does not fit.
        caption = int(subprocess.run(['convert', '-font', 'DejaVu-Sans-Bold', '-pointsize', '12',
                                      f'label:{WARNING_CAPTION}', '-format', '%w', 'info:'], capture_output=True,
                                     text=True, check=True).stdout)
        width = int(dict(line.split('=', 1) for line in subprocess.run(
            ['xdotool', 'getwindowgeometry', '--shell', box], capture_output=True, text=True, env=desktop.env,
            check=True).stdout.split())['WIDTH'])
        self.assertGreaterEqual(width, caption + 80)
        self.assertIsNone(desktop.rotator.poll(), 'the program waits for the box')
        desktop.press(box, 'Return')
        self.assertEqual(desktop.rotator.wait(timeout=10), 1)

    def test_a_second_start_in_the_same_folder_shows_the_first_and_ends(self):
        desktop = self.desktop()
        item = self.started_item(desktop)
        item.click('Change Sig')
        self.assert_one_signature(desktop)
        for _ in range(2):
            second = desktop.start_rotator()
            self.assertEqual(second.wait(timeout=10), 0)
            viewer = desktop.visible_window('Orvo95 Signatures')
            # Once open, the viewer comes to the front again instead of a second one.
            self.assertEqual(desktop.x_windows('--onlyvisible', '--name', '^Orvo95 Signatures$'), [viewer])
        self.assertEqual(desktop.errors(), '')
        self.assertIsNone(desktop.rotator.poll())
        desktop.press(viewer, 'Return')
        self.assertEqual(item.properties()['Id'], 'orvo95-rotator')
        # Another folder has a rotator of its own.
        os.mkdir(desktop.path('other'))
        desktop.write('other/Orvo.ini', settings('Auto=0\r\n'))
        third = desktop.start_rotator('-C', desktop.path('other'))
        # Its tooltip tells the two icons apart.
        self.assertEqual(Item(desktop.bus, desktop.registered_item()).properties()['ToolTip'][2],
                         f'Orvo95+\n{desktop.path("other")}')
        self.assertIsNone(third.poll())

    def test_first_starts_at_once_with_the_users_folder_run_one_rotator_and_the_others_show_it(self):
        desktop = self.desktop()
        desktop.start_watcher()
        for round in range(3):
            with self.subTest(round=round):
                # A settings folder not made yet, as on the first log-on, with a menu click while autostart runs.
                desktop.env['XDG_CONFIG_HOME'] = desktop.path(f'config-{round}')
                starts = [subprocess.Popen([desktop.rotator_program(), '--user-settings'], env=desktop.env,
                                           cwd=desktop.folder, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.PIPE) for _ in range(4)]
                registered = desktop.registered_item()
                running = wait_for(lambda: [start for start in starts if start.poll() is None]
                                   if sum(start.poll() is None for start in starts) == 1 else None,
                                   what='one rotator to stay')
                for start in starts:
                    if start is not running[0]:
                        self.assertEqual((start.returncode, start.stderr.read()), (0, b''))
                viewer = desktop.visible_window('Orvo95 Signatures')
                desktop.press(viewer, 'Return')
                running[0].terminate()
                self.assertEqual(running[0].wait(timeout=10), 0)
                self.assertEqual(running[0].stderr.read(), b'')
                desktop.next_watcher_line(expected=f'unregistered {registered}')
                folder = os.path.join(desktop.env['XDG_CONFIG_HOME'], 'orvo95')
                self.assertIn('Orvo.ini', os.listdir(folder))
                self.assertEqual([name for name in os.listdir(folder) if name.startswith('.')], [])

    def test_end_of_session_sigterm_removes_the_item_and_frees_the_folder(self):
        desktop = self.desktop()
        item = self.started_item(desktop)
        # Also from inside a window's own event loop.
        item.click('View Sigs')
        desktop.visible_window('Orvo95\\+ v2\\.1')
        desktop.rotator.send_signal(signal.SIGTERM)
        self.assertEqual(desktop.rotator.wait(timeout=10), 0)
        desktop.next_watcher_line(expected=f'unregistered {item.name}')
        desktop.rotator = None
        desktop.start_rotator()
        desktop.registered_item()

    def test_watcher_appearing_after_the_start_still_gets_the_item(self):
        desktop = self.desktop('Auto=1\r\n')
        desktop.start_rotator()
        # Rotation does not wait for the panel.
        self.assert_one_signature(desktop)
        time.sleep(1)
        desktop.start_watcher()
        item = Item(desktop.bus, desktop.registered_item(timeout=5))
        self.assertEqual(item.properties()['ToolTip'][2], f'Orvo95+\n{desktop.folder}')

    def test_fresh_signature_after_each_read_once_the_reader_is_quiet(self):
        desktop = self.desktop('Auto=0\r\nRotateAfterRead=1\r\nSig2File=sig2.txt\r\n')
        item = self.started_item(desktop)
        item.click('Change Sig')
        # Only looked at, not read: a read of the test's own would count as a client's.
        written = wait_for(lambda: self.mtime(desktop), what='the first signature')
        time.sleep(1.5)
        self.assertEqual(self.mtime(desktop), written, 'the rotator\'s own write is no read')
        # A client that reads the file several times for one message gets the same text each time.
        seen = set()
        for _ in range(6):
            seen.add(subprocess.run(['cat', desktop.path('sig.txt')], capture_output=True, check=True).stdout)
            time.sleep(0.3)
        self.assertEqual(len(seen), 1)
        self.assertIn(seen.pop(), SIGNATURES)
        self.assertEqual(self.mtime(desktop), written)
        rewritten = wait_for(lambda: self.mtime(desktop) != written and self.mtime(desktop), timeout=5,
                             what='the signature after the read')
        # The alternate file counts as well.
        subprocess.run(['cat', desktop.path('sig2.txt')], capture_output=True, check=True)
        settled = wait_for(lambda: self.mtime(desktop) != rewritten and self.mtime(desktop), timeout=5,
                           what='the signature after the second read')
        # The viewer's own reads do not.
        item.click('View Sigs')
        window = desktop.visible_window('Orvo95 Signatures')
        time.sleep(1.8)
        self.assertEqual(self.mtime(desktop), settled)
        desktop.press(window, 'Return')
        self.assert_one_signature(desktop)

    def test_a_linked_signature_file_is_watched_where_the_link_points(self):
        # The link points into another folder, to a file the rotator makes; then it is pointed elsewhere.
        desktop = self.desktop('Auto=0\r\nRotateAfterRead=1\r\n')
        for folder in ('real', 'other'):
            os.mkdir(desktop.path(folder))
        os.symlink('real/sig.txt', desktop.path('sig.txt'))
        item = self.started_item(desktop)
        item.click('Change Sig')
        written = wait_for(lambda: self.mtime(desktop, 'real/sig.txt'), what='the first signature')
        self.assertTrue(os.path.islink(desktop.path('sig.txt')))
        subprocess.run(['cat', desktop.path('sig.txt')], capture_output=True, check=True)
        wait_for(lambda: self.mtime(desktop, 'real/sig.txt') != written, timeout=5, what='the signature after a read')
        os.symlink('other/sig.txt', desktop.path('new-link'))
        os.rename(desktop.path('new-link'), desktop.path('sig.txt'))
        item.click('Change Sig')
        moved = wait_for(lambda: self.mtime(desktop, 'other/sig.txt'), what='the signature where the link points now')
        subprocess.run(['cat', desktop.path('sig.txt')], capture_output=True, check=True)
        wait_for(lambda: self.mtime(desktop, 'other/sig.txt') != moved, timeout=5,
                 what='the signature after a read through the link pointed elsewhere')
        self.assertIn(desktop.read('other/sig.txt'), SIGNATURES)

    def test_only_reads_of_the_signature_file_count_whoever_replaced_it(self):
        desktop = self.desktop('Auto=0\r\nRotateAfterRead=1\r\n')
        item = self.started_item(desktop)
        item.click('Change Sig')
        written = wait_for(lambda: self.mtime(desktop), what='the first signature')
        # Other programs at work in the same folder: a log appended to and read, the settings file read.
        for _ in range(10):
            with open(desktop.path('other.log'), 'a') as log:
                log.write('a line of another program\n')
            for name in ('other.log', 'Orvo.ini'):
                subprocess.run(['cat', desktop.path(name)], capture_output=True, check=True)
            time.sleep(0.2)
        time.sleep(1.5)
        self.assertEqual(self.mtime(desktop), written, 'reads of other files are no reads of the signature')
        # The file the rotator put in its place after a read is watched as well, and so is one another program
        # moved over it.
        for replace in (False, False, True):
            if replace:
                with open(desktop.path('replacement'), 'wb') as f:
                    f.write(min(SIGNATURES))
                os.rename(desktop.path('replacement'), desktop.path('sig.txt'))
            before = self.mtime(desktop)
            subprocess.run(['cat', desktop.path('sig.txt')], capture_output=True, check=True)
            wait_for(lambda: self.mtime(desktop) != before and self.mtime(desktop), timeout=5,
                     what='the signature after a read of the file that replaced it')
        self.assertIn(desktop.read('sig.txt'), SIGNATURES)

    def test_without_the_key_a_read_changes_nothing(self):
        desktop = self.desktop()
        item = self.started_item(desktop)
        item.click('Change Sig')
        self.assert_one_signature(desktop)
        written = self.mtime(desktop)
        subprocess.run(['cat', desktop.path('sig.txt')], capture_output=True, check=True)
        time.sleep(2.5)
        self.assertEqual(self.mtime(desktop), written)


    def test_middle_click_writes_a_signature_then_starts_the_mail_client(self):
        # The one way to the mail client from a StatusNotifier host besides the menu: hosts send no double click.
        desktop = self.desktop(f'Auto=0\r\nMailClient={FAKE_MAIL_CLIENT}\r\n')
        item = self.started_item(desktop)
        item.secondary_activate()
        self.assertEqual(wait_for(lambda: desktop.read('mailclient.log'), what='the mail client'),
                         b'started with 0 arguments\n')
        self.assert_one_signature(desktop)


class MailClientsTest(RotatorTest):
    """The window of the mail clients: the check's findings, Apply and Undo, in a home of the test's own."""

    MUTTRC = b'set realname="Ann Example"\nset signature="~/.signature"\n'
    ITEM = 'Mail clients\u2026'
    TITLE = 'Orvo95\\+ mail clients'

    def home_file(self, desktop, name):
        with open(os.path.join(desktop.home, name), 'rb') as f:
            return f.read()

    def put_in_home(self, desktop, name, data):
        path = os.path.join(desktop.home, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as out:
            out.write(data)

    def box(self, desktop, window, mnemonic, other_than=None):
        """The text of the window's box that the label's mnemonic leads to, once the check is done and it shows
        something else than other_than."""
        def text():
            desktop.press(window, mnemonic, 'ctrl+a', 'ctrl+c')
            shown = desktop.clipboard()
            return shown if shown and not shown.startswith('Reading') and shown != other_than else None
        return wait_for(text, timeout=40, step=0.3, what='the check in the window')

    def press_first_button(self, desktop, window):
        """From the report box the keyboard goes on to Close, then round to the first row's button, once the rows
        just laid take input (after the double-click interval, 400 ms in Qt unless the desktop sets another)."""
        time.sleep(0.6)
        desktop.press(window, 'alt+c', 'Tab', 'Tab', 'space')

    def mutt_section(self, report):
        return report.split('\nmutt (', 1)[1].split('\nneomutt (', 1)[0]

    def as_the_launchers_setup_makes_it(self, desktop):
        """~/.muttrc as launcher --setup --yes leaves it for this folder, in a home of its own, then undone."""
        twin = os.path.join(desktop.folder, 'twin')
        os.makedirs(twin)
        with open(os.path.join(twin, '.muttrc'), 'wb') as out:
            out.write(self.MUTTRC)
        env = dict(desktop.env, HOME=twin)
        subprocess.run([LAUNCHER, '--setup', '--yes', '-C', desktop.folder], env=env, capture_output=True,
                       timeout=60)
        with open(os.path.join(twin, '.muttrc'), 'rb') as f:
            made = f.read()
        subprocess.run([LAUNCHER, '--undo-setup', '-C', desktop.folder], env=env, capture_output=True, timeout=60,
                       check=True)
        self.assertFalse(os.path.exists(desktop.path('OrvoSetup.txt')))
        return made

    def test_apply_makes_the_setups_change_and_undo_puts_the_file_back(self):
        desktop = self.desktop()
        self.put_in_home(desktop, '.muttrc', self.MUTTRC)
        expected = self.as_the_launchers_setup_makes_it(desktop)
        self.assertNotEqual(expected, self.MUTTRC)
        item = self.started_item(desktop)
        item.click(self.ITEM)
        window = desktop.visible_window(self.TITLE)
        before = self.box(desktop, window, 'alt+c')
        self.assertIn('none of this folder\'s signatures', self.mutt_section(before))
        self.assertIn('change: in ', self.mutt_section(before))

        self.press_first_button(desktop, window)
        after = self.box(desktop, window, 'alt+c', other_than=before)
        self.assertEqual(self.home_file(desktop, '.muttrc'), expected)
        self.assertNotIn('change:', self.mutt_section(after))
        self.assertIn("this folder's launcher --print", self.mutt_section(after))
        self.assertNotIn('change:', after.split('\nneomutt (', 1)[1].split('\naerc', 1)[0])
        outcome = self.box(desktop, window, 'alt+l')
        self.assertTrue(outcome.startswith(f'changed: {desktop.home}/.muttrc (as it was: {desktop.home}/.muttrc.orvo95-'),
                        outcome)
        self.assertTrue(os.path.exists(desktop.path('OrvoSetup.txt')))

        # Nothing is left to apply: the first button is the one that undoes the setup of mutt.
        self.press_first_button(desktop, window)
        undone = self.box(desktop, window, 'alt+c', other_than=after)
        self.assertEqual(self.home_file(desktop, '.muttrc'), self.MUTTRC)
        self.assertEqual([name for name in os.listdir(desktop.home) if name.startswith('.muttrc')], ['.muttrc'])
        self.assertFalse(os.path.exists(desktop.path('OrvoSetup.txt')))
        self.assertIn('change: in ', self.mutt_section(undone))
        self.assertEqual(self.box(desktop, window, 'alt+l'), f'put back as it was: {desktop.home}/.muttrc')
        self.assertIsNone(desktop.rotator.poll())

    def test_a_double_click_on_apply_acts_on_its_own_row_only(self):
        desktop = self.desktop()
        self.put_in_home(desktop, '.muttrc', self.MUTTRC)
        claws = (b'[Account: 1]\naccount_name=ann@example.org\nis_default=1\nname=Ann\naddress=ann@example.org\n'
                 b'sig_type=0\nsig_path=\nauto_sig=1\n')
        self.put_in_home(desktop, '.claws-mail/accountrc', claws)
        desktop.start_notification_daemon()  # so that no popup covers the window
        item = self.started_item(desktop)
        item.click(self.ITEM)
        window = desktop.visible_window(self.TITLE)
        desktop.xdotool('windowmove', '--sync', window, '0', '0')
        before = self.box(desktop, window, 'alt+c')
        self.assertIn('change: in ', self.mutt_section(before))
        self.assertIn('change: in ', before.split('\nClaws Mail', 1)[1].split('\n\n', 1)[0])
        time.sleep(0.6)
        # The first row's Apply, at the window's right edge; the rows move up under the pointer after the step.
        desktop.xdotool('mousemove', '684', '65', 'click', '--repeat', '2', '--delay', '150', '1')
        self.box(desktop, window, 'alt+c', other_than=before)
        time.sleep(2)
        changed = [self.home_file(desktop, '.muttrc') != self.MUTTRC,
                   b'signature_type=1' in self.home_file(desktop, '.claws-mail/accountrc')]
        self.assertEqual(sorted(changed), [False, True])
        self.assertEqual(len(self.box(desktop, window, 'alt+l').splitlines()), 1)

    def test_a_change_the_setup_would_refuse_is_one_to_make_by_hand_and_not_offered(self):
        desktop = self.desktop()
        self.put_in_home(desktop, 'dotfiles/muttrc', self.MUTTRC)
        os.link(os.path.join(desktop.home, 'dotfiles/muttrc'), os.path.join(desktop.home, '.muttrc'))
        desktop.start_notification_daemon()
        item = self.started_item(desktop)
        item.click(self.ITEM)
        window = desktop.visible_window(self.TITLE)
        self.assertIn('change: in ', self.mutt_section(self.box(desktop, window, 'alt+c')))
        # The first start's check is done by now too: the rotator has made up its mind about the notification.
        with self.assertRaises(queue.Empty):
            desktop.next_notification(timeout=3)
        setup = subprocess.run([LAUNCHER, '--setup', '-C', desktop.folder], env=desktop.env, capture_output=True,
                               timeout=60, stdin=subprocess.DEVNULL, text=True)
        self.assertIn('  left alone: this file has other names (hard links)', setup.stdout)
        self.assertIn(f'from them; change it by hand as the check says: {desktop.home}/.muttrc\n', setup.stdout)

    def test_a_running_thunderbird_is_told_to_close_first_and_nothing_is_written(self):
        desktop = self.desktop()
        self.put_in_home(desktop, '.thunderbird/profiles.ini', b'[Profile0]\nName=p\nIsRelative=1\nPath=p\n')
        prefs = (b'user_pref("mail.identity.id1.useremail", "ann@example.org");\n'
                 b'user_pref("mail.identity.id1.attach_signature", true);\n'
                 b'user_pref("mail.identity.id1.sig_file", "/home/ann/old.sig");\n')
        self.put_in_home(desktop, '.thunderbird/p/prefs.js', prefs)
        profile = os.path.join(desktop.home, '.thunderbird', 'p')
        # As Thunderbird on Linux marks a profile it runs with: the lock link, and a record lock held on .parentlock.
        os.symlink('127.0.0.1:+4242', os.path.join(profile, 'lock'))
        parentlock = open(os.path.join(profile, '.parentlock'), 'wb')
        self.addCleanup(parentlock.close)
        fcntl.lockf(parentlock, fcntl.LOCK_EX)
        item = self.started_item(desktop)
        item.click(self.ITEM)
        window = desktop.visible_window(self.TITLE)
        before = self.box(desktop, window, 'alt+c')
        self.assertIn('change: in the profile', before.split('\nmutt', 1)[0])
        self.press_first_button(desktop, window)
        self.assertEqual(self.box(desktop, window, 'alt+l'),
                         'Thunderbird is running with this profile (its lock is there): close Thunderbird first, then '
                         f'run the setup again; nothing changed in {profile}')
        self.assertEqual(sorted(os.listdir(profile)), ['.parentlock', 'lock', 'prefs.js'])
        self.assertEqual(self.home_file(desktop, '.thunderbird/p/prefs.js'), prefs)
        self.assertFalse(os.path.exists(desktop.path('OrvoSetup.txt')))

        # Thunderbird closed: the same button makes the change.
        parentlock.close()
        os.remove(os.path.join(profile, 'lock'))
        self.press_first_button(desktop, window)
        after = self.box(desktop, window, 'alt+c', other_than=before)
        self.assertNotIn('change:', after.split('\nmutt', 1)[0])
        self.assertIn('sig_file', self.home_file(desktop, '.thunderbird/p/user.js').decode())

    def test_the_first_start_offers_the_window_in_its_notification(self):
        desktop = self.desktop()
        self.put_in_home(desktop, '.muttrc', self.MUTTRC)
        desktop.start_notification_daemon()
        self.started_item(desktop)
        self.assertEqual(desktop.next_notification(timeout=40),
                         ('orvo95-rotator', 'Orvo95+ can set up your mail clients',
                          'Some identities of your mail clients do not take this folder\'s signatures yet. Choose '
                          '"Mail clients\u2026" in the tray icon\'s menu to see them and set them up.'))
        # One action: the notice's own click, which a daemon that draws buttons draws as its one button.
        self.assertEqual(desktop.notification_actions, ['default', 'Set up the mail clients'])
        desktop.notification_daemon.send_signal(signal.SIGUSR1)
        window = desktop.visible_window(self.TITLE)
        self.assertIn('change: in ', self.mutt_section(self.box(desktop, window, 'alt+c')))

class NoTrayTest(RotatorTest):
    def test_without_a_tray_the_user_is_told_and_the_rotation_goes_on_until_a_tray_comes(self):
        desktop = self.desktop('Auto=1\r\n')
        desktop.start_notification_daemon()
        started = time.monotonic()
        desktop.start_rotator('--tray-wait', '1')
        application, summary, body = desktop.next_notification(timeout=10)
        self.assertGreater(time.monotonic() - started, 0.9)
        self.assertEqual((application, summary), ('orvo95-rotator', 'Orvo95+ runs without its tray icon'))
        self.assertIn('AppIndicator extension', body)
        self.assertIn('--tray-wait SECONDS', body)
        # Whole in xfce4-notifyd, which shows six lines of about 36 characters and cuts the rest ("SECON…").
        self.assertLessEqual(len(textwrap.wrap(body, 36)), 6, body)
        self.assertIn('rotator: no tray has come up for the icon;', desktop.errors())
        self.assertIn('--tray-wait SECONDS', desktop.errors())
        self.assert_one_signature(desktop)
        # Said once, and the wait goes on: the first tray to come takes the icon.
        desktop.start_watcher()
        item = Item(desktop.bus, desktop.registered_item(timeout=5))
        self.assertEqual(item.properties()['Id'], 'orvo95-rotator')
        with self.assertRaises(Exception):
            desktop.next_notification(timeout=1)

    def test_without_a_session_bus_it_is_said_on_standard_error(self):
        desktop = self.desktop('Auto=1\r\n', bus=False)
        desktop.start_rotator('--tray-wait', '1')
        wait_for(lambda: 'rotator: no tray has come up for the icon;' in desktop.errors(), what='the complaint')
        self.assert_one_signature(desktop)
        self.assertIsNone(desktop.rotator.poll())
        # An XEmbed tray that comes then takes the icon.
        desktop.start_xembed_tray()
        wait_for(desktop.xembed_icon, what='the tray icon')

    def test_a_tray_that_comes_late_takes_the_icon(self):
        # The rotator does not look again by itself: it takes each way a tray may come from what the bus and the
        # X server report.
        def host_later(desktop):
            time.sleep(1)
            self.assertTrue(desktop.watcher_lines.empty(), 'an item before the watcher has a host')
            desktop.register_host()
            desktop.registered_item(timeout=10)

        def watcher_after_the_wait_then_host(desktop):
            time.sleep(1.5)
            desktop.start_watcher(host=False)
            host_later(desktop)

        def xembed_tray_after_the_wait(desktop):
            time.sleep(1.5)
            desktop.start_xembed_tray()
            wait_for(desktop.xembed_icon, timeout=10, what='the tray icon')

        for arrival, watcher_from_the_start in ((host_later, True), (watcher_after_the_wait_then_host, False),
                                                (xembed_tray_after_the_wait, False)):
            with self.subTest(arrival=arrival.__name__):
                desktop = self.desktop()
                if watcher_from_the_start:
                    desktop.start_watcher(host=False)
                desktop.start_rotator('--tray-wait', '1')
                arrival(desktop)
                desktop.close()

    def test_no_xembed_tray_is_chosen_when_there_is_none(self):
        # Past the wait, the icon waits for a StatusNotifier host as well: Qt's choice is not made before a tray.
        desktop = self.desktop()
        desktop.start_rotator('--tray-wait', '0')
        time.sleep(1.5)
        desktop.start_watcher()
        # At once, not by a fresh start after an XEmbed icon that docks nowhere.
        desktop.registered_item(timeout=2)

    def test_a_tray_of_the_other_kind_is_taken_up_by_starting_afresh(self):
        def xembed_tray(desktop):
            desktop.start_xembed_tray()
            return desktop.tray

        def watcher(desktop):
            desktop.start_watcher()
            return desktop.watcher

        def click_on_the_icon(desktop):
            icon = wait_for(desktop.xembed_icon, timeout=10, what='the tray icon')
            desktop.xdotool('mousemove', '--window', icon, '8', '8', 'click', '1')

        def click_on_the_item(desktop):
            name = desktop.registered_item(timeout=10)
            self.assertEqual(desktop.pid_of(name), desktop.rotator.pid)
            Item(desktop.bus, name).click('Change Sig')

        kinds = {xembed_tray: click_on_the_icon, watcher: click_on_the_item}
        for first, then in ((xembed_tray, watcher), (watcher, xembed_tray)):
            with self.subTest(first=first.__name__):
                desktop = self.desktop()
                tray = first(desktop)
                desktop.start_rotator('--tray-wait', '0')
                kinds[first](desktop)
                self.assert_one_signature(desktop)
                os.remove(desktop.path('sig.txt'))
                # The tray goes, one of the other kind comes: the same process takes it up, with its arguments.
                tray.terminate()
                tray.wait(timeout=5)
                then(desktop)
                kinds[then](desktop)
                self.assert_one_signature(desktop)
                self.assertIsNone(desktop.rotator.poll())
                # Still the one rotator of its folder.
                second = desktop.start_rotator()
                self.assertEqual(second.wait(timeout=10), 0)
                desktop.visible_window('Orvo95 Signatures')
                # And the end of the session still ends it in order.
                desktop.rotator.send_signal(signal.SIGTERM)
                self.assertEqual(desktop.rotator.wait(timeout=10), 0)
                desktop.close()


class PanelTest(RotatorTest):
    """Real panels on the X display, each in the three orders a session may start them in: the icon shows on the
    panel, the panel's watcher has the item (or the tray embeds it), and the menu works through it."""

    ORDERS = ('panel first', 'rotator first', 'panel 5 s late')

    def each_order(self, panel, use, sway=False):
        for order in self.ORDERS:
            with self.subTest(order=order):
                desktop = self.desktop(sway=sway)
                if order == 'panel first':
                    desktop.start_panel(panel)
                # A wait shorter than the late panel's: the user hears of it, and the icon still comes.
                desktop.start_rotator('--tray-wait', '2')
                if order == 'rotator first':
                    desktop.start_panel(panel)
                elif order == 'panel 5 s late':
                    time.sleep(5)
                    self.assertIn('rotator: no tray has come up for the icon;', desktop.errors())
                    desktop.start_panel(panel)
                # On screen, as the user sees it, whichever way the panel took the icon.
                wait_for(lambda: desktop.seal_pixels_on_panel() > 10, timeout=20, what='the icon on the panel')
                use(desktop)
                desktop.close()

    def use_item(self, desktop):
        item = Item(desktop.bus, wait_for(desktop.panel_item(desktop.rotator), timeout=20, what='the item'))
        self.assertEqual(item.properties()['Id'], 'orvo95-rotator')
        item.click('Change Sig')
        self.assert_one_signature(desktop)

    def test_xfce4_panel_systray(self):
        self.each_order('xfce4-panel', self.use_item)

    def test_lxqt_panel_statusnotifier(self):
        self.each_order('lxqt-panel', self.use_item)

    def test_waybar_tray_on_sway(self):
        # Wayland with a real StatusNotifier host: waybar's tray needs wlroots' layer shell, which sway has.
        self.each_order('waybar', self.use_item, sway=True)

    def test_trayer(self):
        def use(desktop):
            icon = wait_for(desktop.xembed_icon, timeout=20, what='the tray icon')
            desktop.xdotool('mousemove', '--window', icon, '8', '8', 'click', '1')
            self.assert_one_signature(desktop)
            desktop.xdotool('mousemove', '--window', icon, '8', '8', 'click', '3')
            time.sleep(0.5)
            desktop.xdotool('key', 'Down', 'Down', 'Down', 'Return')
            self.assertEqual(desktop.rotator.wait(timeout=10), 0)
        self.each_order('trayer', use)


class WaylandTest(RotatorTest):
    """The rotator as a Wayland program, on a headless Weston: StatusNotifier is the only way to a panel, here the
    stand-in one (the real one, waybar on sway, is among the panels' tests)."""

    def test_the_item_reaches_a_panel_before_or_after_it_and_takes_the_same_steps(self):
        for panel_first in (True, False):
            with self.subTest(panel_first=panel_first):
                desktop = Desktop(settings(f'Auto=0\r\nMailClient={FAKE_MAIL_CLIENT}\r\n'), wayland=True)
                self.addCleanup(desktop.close)
                if panel_first:
                    desktop.start_watcher()
                desktop.start_rotator()
                if not panel_first:
                    time.sleep(1)
                    desktop.start_watcher()
                item = Item(desktop.bus, desktop.registered_item())
                properties = item.properties()
                self.assertEqual((properties['Id'], properties['ToolTip'][2]),
                                 ('orvo95-rotator', f'Orvo95+\n{desktop.folder}'))
                self.assertEqual([p.get('label') for _, p in item.menu()],
                                 ['Help', 'About', 'Exit', None, 'View Sigs', 'Change Sig', 'Run Mail Client',
                                  'Run Editor', 'Mail clients\u2026', 'Auto'])
                item.activate()
                first = self.assert_one_signature(desktop)
                item.click('Run Mail Client')
                self.assertEqual(wait_for(lambda: desktop.read('mailclient.log'), what='the mail client'),
                                 b'started with 0 arguments\n')
                try:
                    item.click('Exit')
                except GLib.Error:
                    pass  # a program that ends on a click may leave the click unanswered
                self.assertEqual(desktop.rotator.wait(timeout=10), 0)
                self.assertIn(first, SIGNATURES)
                desktop.close()


class XEmbedTest(RotatorTest):
    def test_xembed_tray_icon_takes_clicks_and_its_menu(self):
        # No session bus at all: the icon docks in the XEmbed tray at once.
        desktop = self.desktop(bus=False)
        desktop.start_xembed_tray()
        desktop.start_rotator()
        icon = wait_for(desktop.xembed_icon, what='the tray icon')
        desktop.xdotool('mousemove', '--window', icon, '8', '8', 'click', '1')
        self.assert_one_signature(desktop)
        desktop.xdotool('mousemove', '--window', icon, '8', '8', 'click', '3')
        time.sleep(0.5)
        # Help, About, Exit: the third item ends the program.
        desktop.xdotool('key', 'Down', 'Down', 'Down', 'Return')
        self.assertEqual(desktop.rotator.wait(timeout=10), 0)

    def test_double_click_writes_a_signature_then_starts_the_mail_client_once(self):
        desktop = self.desktop(f'Auto=0\r\nMailClient={FAKE_MAIL_CLIENT}\r\n', bus=False)
        desktop.start_xembed_tray()
        desktop.start_rotator()
        icon = wait_for(desktop.xembed_icon, what='the tray icon')
        desktop.xdotool('mousemove', '--window', icon, '8', '8', 'click', '--repeat', '2', '--delay', '80', '1')
        self.assertEqual(wait_for(lambda: desktop.read('mailclient.log'), what='the mail client'),
                         b'started with 0 arguments\n')
        self.assert_one_signature(desktop)
        time.sleep(1)
        self.assertEqual(desktop.read('mailclient.log'), b'started with 0 arguments\n')

    def test_without_a_watcher_the_icon_docks_in_the_xembed_tray_after_the_wait(self):
        desktop = self.desktop()
        desktop.start_xembed_tray()
        started = time.monotonic()
        desktop.start_rotator('--tray-wait', '1')
        wait_for(desktop.xembed_icon, what='the tray icon')
        self.assertGreater(time.monotonic() - started, 0.9)


class DesktopNoticeTest(unittest.TestCase):
    """The launcher and the converter started from a desktop, where nobody reads standard error."""

    PROGRAMS = {name: os.path.join(os.path.dirname(ROTATOR), name) for name in ('launcher', 'converter')}
    WARNINGS = {'launcher': ('Orvo95 2.1 (c) Orvo Software', 'Orvo.ini was not found!\nSee Orvo Help!'),
                'converter': ('Orvo95 1.x to 2.0 (c) Orvo Software',
                              'Orvo.dat was not found!\nStart the converter in the folder that holds Orvo.dat.')}

    def started(self, desktop, program, env=None, stderr=subprocess.PIPE):
        began = time.monotonic()
        ended = subprocess.run([self.PROGRAMS[program]], cwd=desktop.folder, env=env or desktop.env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=stderr, timeout=20)
        return ended, time.monotonic() - began

    def test_a_warning_without_a_terminal_is_a_notification_as_well(self):
        desktop = Desktop(None)
        self.addCleanup(desktop.close)
        desktop.start_notification_daemon()
        # GLib's bus tool stands in where libnotify's command is missing.
        gdbus_only = desktop.path('gdbus-only')
        os.mkdir(gdbus_only)
        os.symlink(shutil.which('gdbus'), os.path.join(gdbus_only, 'gdbus'))
        for program, path in (('launcher', None), ('converter', None), ('launcher', gdbus_only)):
            with self.subTest(program=program, path=path):
                env = dict(desktop.env, PATH=path) if path else desktop.env
                ended, _ = self.started(desktop, program, env)
                self.assertEqual(ended.returncode, 1)
                caption, text = self.WARNINGS[program]
                self.assertEqual(ended.stderr.decode(), f'{caption} [warning]\n{text}\n\n')
                self.assertEqual(desktop.next_notification(), (program, caption, text.replace('\n', '\\n')))

    def test_a_terminal_gets_standard_error_alone(self):
        desktop = Desktop(None)
        self.addCleanup(desktop.close)
        desktop.start_notification_daemon()
        terminal, side = os.openpty()
        self.addCleanup(os.close, terminal)
        ended, _ = self.started(desktop, 'launcher', stderr=side)
        os.close(side)
        self.assertEqual(ended.returncode, 1)
        with self.assertRaises(queue.Empty):
            desktop.next_notification(timeout=1.5)

    def test_no_daemon_or_no_bus_holds_the_program_up(self):
        for bus in (True, False):
            with self.subTest(bus=bus):
                desktop = Desktop(None, bus=bus)
                self.addCleanup(desktop.close)
                ended, took = self.started(desktop, 'launcher')
                self.assertEqual(ended.returncode, 1)
                self.assertLess(took, 2)


def desktop_exec_arguments(value):
    """The arguments of a desktop entry's Exec value as the desktop entry rules read them; a reserved character
    left bare, where a launcher that hands the line to a shell would take it as syntax, fails the test."""
    text = value.replace('\\\\', '\x00').replace('\\n', '\n').replace('\x00', '\\')  # the string value's escapes
    arguments, current, quoted, at = [], None, False, 0
    while at < len(text):
        c = text[at]
        if c == '"':
            quoted = not quoted
            current = current or ''
        elif c == '%':
            if text[at + 1:at + 2] != '%':
                raise AssertionError(f'a field code in {value!r}')
            current = (current or '') + '%'
            at += 1
        elif quoted and c == '\\':
            if text[at + 1:at + 2] not in ('"', '`', '$', '\\'):
                raise AssertionError(f'a bare backslash in {value!r}')
            current += text[at + 1]
            at += 1
        elif quoted and c in '`$':
            raise AssertionError(f'a bare {c!r} inside quotes in {value!r}')
        elif not quoted and c == ' ':
            if current is not None:
                arguments.append(current)
            current = None
        elif not quoted and c in '\t\'\\><~|&;$*?#()`':
            raise AssertionError(f'a bare {c!r} in {value!r}')
        else:
            current = (current or '') + c
        at += 1
    if quoted:
        raise AssertionError(f'an open quote in {value!r}')
    if current is not None:
        arguments.append(current)
    return arguments


class CommandLineTest(unittest.TestCase):
    def test_autostart_entry_starts_this_rotator_for_this_folder_whatever_its_name(self):
        desktop = Desktop(None, bus=False)
        self.addCleanup(desktop.close)
        folder = desktop.path('my "odd" $HOME `folder` \\ 100% x')
        os.mkdir(folder)
        ended = subprocess.run([desktop.rotator_program(), '-C', folder, '--autostart'], env=desktop.env,
                               capture_output=True, text=True, timeout=20)
        self.assertEqual(ended.returncode, 0)
        entry_path = ended.stderr.removeprefix('rotator: autostart entry written: ').rstrip('\n')
        self.assertRegex(entry_path, '^' + os.path.join(desktop.config, 'autostart', r'orvo95-rotator-[0-9a-f]+\.desktop$'))
        with open(entry_path, encoding='utf-8') as f:
            lines = f.read().splitlines()
        self.assertEqual(lines[0], '[Desktop Entry]')
        keys = dict(line.split('=', 1) for line in lines[1:])
        self.assertEqual(keys['Type'], 'Application')
        self.assertEqual(keys['Icon'], 'orvo95-rotator')
        self.assertEqual(desktop_exec_arguments(keys['Exec']), [desktop.rotator_program(), '-C', folder])
        self.assertFalse(os.path.exists(os.path.join(folder, 'sig.txt')))

    def test_autostart_entries_of_several_folders_stand_side_by_side(self):
        desktop = Desktop(None, bus=False)
        self.addCleanup(desktop.close)
        folders = [desktop.path('first'), desktop.path('second')]
        for folder in folders:
            os.mkdir(folder)
        autostart = os.path.join(desktop.config, 'autostart')
        written = {}
        # The first folder's entry is written again, over its own.
        for arguments in (['-C', folders[0]], ['-C', folders[1]], ['--user-settings'], ['-C', folders[0]]):
            ended = subprocess.run([desktop.rotator_program(), *arguments, '--autostart'], env=desktop.env,
                                   capture_output=True, text=True, timeout=20)
            self.assertEqual(ended.returncode, 0, ended.stderr)
            path = ended.stderr.removeprefix('rotator: autostart entry written: ').rstrip('\n')
            self.assertEqual(os.path.dirname(path), autostart)
            with open(path, encoding='utf-8') as f:
                keys = dict(line.split('=', 1) for line in f.read().splitlines()[1:])
            self.assertEqual(desktop_exec_arguments(keys['Exec']), [desktop.rotator_program(), *arguments])
            written.setdefault(tuple(arguments), set()).add(path)
        self.assertEqual(written[('--user-settings',)], {os.path.join(autostart, 'orvo95-rotator.desktop')})
        self.assertEqual(len(written[('-C', folders[0])]), 1)
        self.assertEqual(sorted(os.listdir(autostart)), sorted(os.path.basename(path)
                                                               for paths in written.values() for path in paths))
        self.assertEqual(len(os.listdir(autostart)), 3)

    def test_without_a_display_it_says_so_and_ends_with_1(self):
        desktop = Desktop(None, bus=False)
        self.addCleanup(desktop.close)
        no_display = {name: value for name, value in desktop.env.items()
                      if name not in ('DISPLAY', 'WAYLAND_DISPLAY', 'QT_QPA_PLATFORM')}
        # An X display that is named but gone, as in a terminal left over from a session that has ended.
        cases = [('none', no_display), ('gone', dict(no_display, DISPLAY=':99999')),
                 ('xcb named, none there', dict(no_display, QT_QPA_PLATFORM='xcb')),
                 ('wayland named, none there', dict(no_display, QT_QPA_PLATFORM='wayland',
                                                    WAYLAND_DISPLAY='wayland-gone'))]
        for case, env in cases:
            for arguments in (['--user-settings'], ['-C', desktop.folder]):
                with self.subTest(case=case, arguments=arguments):
                    config = desktop.path(f'config-{len(os.listdir(desktop.folder))}')
                    ended = subprocess.run([desktop.rotator_program(), *arguments], capture_output=True, text=True,
                                           env=dict(env, XDG_CONFIG_HOME=config), timeout=20)
                    self.assertEqual((ended.returncode, ended.stderr),
                                     (1, 'rotator: no display was found: the tray rotator runs in a desktop session '
                                         '(DISPLAY or WAYLAND_DISPLAY names its display); for the log-on start from '
                                         'a console use --autostart\n'))
                    self.assertFalse(os.path.exists(config), 'nothing made for a rotator that cannot run')
        # A wrong command line is still told as such first.
        missing = desktop.path('missing')
        ended = subprocess.run([desktop.rotator_program(), '-C', missing], capture_output=True, text=True,
                               env=no_display, timeout=20)
        self.assertEqual((ended.returncode, ended.stderr),
                         (2, f"rotator: cannot use the folder '{missing}': No such file or directory\n"))

    def test_help_and_version_agree_with_the_launchers_and_the_converters(self):
        # Each program under its own name, here the build's, and the same options for the same answers.
        for program in (ROTATOR, LAUNCHER, CONVERTER):
            name = os.path.basename(program)
            for arguments in (['--version'], ['-V']):
                with self.subTest(program=name, arguments=arguments):
                    ended = subprocess.run([program, *arguments], capture_output=True, text=True, timeout=20)
                    self.assertEqual((ended.returncode, ended.stdout, ended.stderr), (0, f'{name} (Orvo95) 2.1\n', ''))
            for arguments in (['--help'], ['-h']):
                with self.subTest(program=name, arguments=arguments):
                    ended = subprocess.run([program, *arguments], capture_output=True, text=True, timeout=20)
                    self.assertEqual((ended.returncode, ended.stderr), (0, ''))
                    self.assertTrue(ended.stdout.startswith(f'Usage: {name} '), ended.stdout)
                    self.assertRegex(ended.stdout, r'(?m)^  -h, --help +\S')
                    # The rotator's help names its -v of earlier releases too.
                    self.assertRegex(ended.stdout, r'(?m)^  (-v, )?-V, --version +\S')
        # The rotator's short version option of earlier releases still works.
        ended = subprocess.run([ROTATOR, '-v'], capture_output=True, text=True, timeout=20)
        self.assertEqual(ended.stdout, 'rotator (Orvo95) 2.1\n')

    def test_the_three_programs_read_and_answer_their_command_lines_alike(self):
        with tempfile.TemporaryDirectory() as folder:
            for program, usage in ((ROTATOR, '[options]'), (LAUNCHER, None), (CONVERTER, '[--from-fortune FILE]')):
                name = 'orvo95-' + os.path.basename(program)
                installed = os.path.join(folder, name)
                os.symlink(program, installed)
                # (arguments, exit status, start of standard output, standard error)
                cases = [(['--hel'], 0, f'Usage: {name} ', ''), (['--vers'], 0, f'{name} (Orvo95) 2.1\n', ''),
                         (['--help', '--bogus'], 2, '', f"{name}: unrecognized option '--bogus'\n"),
                         (['--', 'extra'], 2, '', f"{name}: unexpected argument 'extra'\n"),
                         (['-C'] if 'converter' not in name else ['--from-fortune'], 2, '', None)]
                for arguments, code, out, err in cases:
                    with self.subTest(name=name, arguments=arguments):
                        ended = subprocess.run([installed, *arguments], capture_output=True, text=True, timeout=20,
                                               cwd=folder, env={'PATH': os.environ['PATH']})
                        self.assertEqual(ended.returncode, code, ended.stderr)
                        self.assertTrue(ended.stdout.startswith(out), ended.stdout)
                        if code == 2:
                            self.assertRegex(ended.stderr, rf"^{name}: .*\nUsage: {name} .*\n"
                                                           rf"Try '{name} --help' for more information\.\n$")
                            if usage:
                                self.assertIn(f'\nUsage: {name} {usage}\n', ended.stderr)
                        if err:
                            self.assertTrue(ended.stderr.startswith(err), ended.stderr)
                for option in ('--help', '--version'):
                    with self.subTest(name=name, output='/dev/full', option=option), open('/dev/full', 'w') as full:
                        ended = subprocess.run([installed, option], stdout=full, stderr=subprocess.PIPE, text=True,
                                               timeout=20, cwd=folder, env={'PATH': os.environ['PATH']})
                        self.assertEqual((ended.returncode, ended.stderr),
                                         (1, f'{name}: the answer cannot be written: No space left on device\n'))

    def test_wrong_command_line_gets_a_usage_line_and_exit_code_2(self):
        desktop = Desktop(None, bus=False)
        self.addCleanup(desktop.close)
        for arguments, complaint in ((['--bogus'], "unrecognized option '--bogus'"),
                                     (['extra'], "unexpected argument 'extra'"),
                                     (['--tray-wait', 'soon'], "invalid number of seconds 'soon'"),
                                     (['--user-settings', '-C', desktop.folder],
                                      "'--directory' and '--user-settings' name two folders: choose one"),
                                     (['-C', desktop.path('missing')], None)):
            ended = subprocess.run([desktop.rotator_program(), *arguments], env=desktop.env, capture_output=True,
                                   text=True, timeout=20, cwd=desktop.folder)
            self.assertEqual(ended.returncode, 2, arguments)
            if complaint:
                self.assertEqual(ended.stderr, f'rotator: {complaint}\nUsage: rotator [options]\n'
                                               "Try 'rotator --help' for more information.\n", arguments)
            else:
                self.assertEqual(ended.stderr, f"rotator: cannot use the folder '{desktop.path('missing')}': "
                                               "No such file or directory\n")


if __name__ == '__main__':
    unittest.main()
