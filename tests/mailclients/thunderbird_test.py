"""Thunderbird under Xvfb and a private D-Bus session, with a throw-away profile whose identity attaches the
signature file, set up as docs/mail-clients/thunderbird.md says: compose windows opened from the command line, saved
as drafts, and the drafts read back from the profile's mail store as their recipient would read them."""

import base64
import html
import mailbox
import os
import shutil
import signal
import subprocess
import time
import unittest

import mailclients as mc

PAGE = mc.page("thunderbird.md", __file__)
# The build's rotator; unset, the installed package's own is tested.
ROTATOR = os.environ.get("ORVO_ROTATOR", "")
START_TIMEOUT = 60

# An account that never goes on line (its server is never asked), beside the Local Folders that keep the drafts:
# with an identity on Local Folders alone, "-compose" opens no compose window at all.
PROFILE_SETTINGS = """
user_pref("mail.accountmanager.accounts", "account1,account2");
user_pref("mail.accountmanager.defaultaccount", "account1");
user_pref("mail.accountmanager.localfoldersserver", "server2");
user_pref("mail.account.account1.server", "server1");
user_pref("mail.account.account1.identities", "id1");
user_pref("mail.server.server1.type", "pop3");
user_pref("mail.server.server1.hostname", "localhost");
user_pref("mail.server.server1.userName", "ann");
user_pref("mail.server.server1.name", "Ann");
user_pref("mail.server.server1.login_at_startup", false);
user_pref("mail.server.server1.check_new_mail", false);
user_pref("mail.server.server1.deferred_to_account", "account2");
user_pref("mail.account.account2.server", "server2");
user_pref("mail.server.server2.type", "none");
user_pref("mail.server.server2.hostname", "Local Folders");
user_pref("mail.server.server2.userName", "nobody");
user_pref("mail.server.server2.name", "Local Folders");
user_pref("mail.server.server2.directory", "{local_folders}");
user_pref("mail.identity.id1.useremail", "ann@example.org");
user_pref("mail.identity.id1.fullName", "Ann Example");
user_pref("mail.identity.id1.attach_signature", true);
user_pref("mail.identity.id1.sig_file", "{signature_file}");
user_pref("mail.identity.id1.compose_html", false);
user_pref("mail.identity.id1.draft_folder", "mailbox://nobody@Local%20Folders/Drafts");
user_pref("mail.identity.id1.drafts_folder_picker_mode", "0");
user_pref("mail.identity.id1.smtpServer", "smtp1");
user_pref("mail.smtpservers", "smtp1");
user_pref("mail.smtpserver.smtp1.hostname", "localhost");
user_pref("mail.shell.checkDefaultClient", false);
user_pref("mail.provider.suppress_dialog_on_startup", true);
user_pref("mailnews.start_page.enabled", false);
user_pref("mail.rights.version", 1);
user_pref("app.update.disabledForTesting", true);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("mailnews.send_plaintext_flowed", false);
user_pref("mail.compose.attachment_reminder", false);
"""

HTML_RECIPE = "An HTML signature, in your own layout"
# A PNG of one pixel, for the template's logo.
LOGO = base64.b64decode("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==")

PROFILES = """[General]
StartWithLastProfile=1
Version=2

[Profile0]
Name=default
IsRelative=1
Path=orvo.default
Default=1
"""


# The user.js lines of PROFILE_SETTINGS that choose the identity's signature, which the cases below set otherwise.
SIGNATURE_LINES = ('"mail.identity.id1.attach_signature"', '"mail.identity.id1.sig_file"')
CHANGE_PREFIX = "in the profile's user.js, with Thunderbird closed: "


class Desktop:
    """An Xvfb display and a D-Bus session bus of our own, ended by their process ids."""

    def __init__(self):
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                                      "-nolisten", "tcp"], pass_fds=[write], stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.display = ":" + f.readline().strip()
        bus = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                             check=True, capture_output=True, text=True).stdout.split()
        self.bus_address, self.bus_pid = bus[0], int(bus[1])

    def close(self):
        os.kill(self.bus_pid, signal.SIGTERM)
        self.xvfb.terminate()
        self.xvfb.wait()


class DesktopClientTest(mc.MailClientTest):
    """A mail client with windows: one desktop for the tests of the class."""

    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop()

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close()


class Thunderbird(DesktopClientTest):
    def setUp(self):
        self.home = mc.Home(self)
        self.profile = os.path.join(self.home.path, ".thunderbird", "orvo.default")
        self.local_folders = os.path.join(self.profile, "Mail", "Local Folders")
        self.home.write(".thunderbird/profiles.ini", PROFILES)
        self.write_profile("signature.txt", compose_html=False)
        # Without MOZ_LEGACY_PROFILES Thunderbird passes over the default profile of profiles.ini and makes a
        # profile of its own for the installation, one without the identity.
        self.env = self.home.env(DISPLAY=self.desktop.display, DBUS_SESSION_BUS_ADDRESS=self.desktop.bus_address,
                                 MOZ_LEGACY_PROFILES="1")
        self.subjects = 0
        self.addCleanup(self.stop_programs)
        self.programs = []

    def write_profile(self, signature_file, compose_html):
        """The profile's settings: its identity attaches ~/.config/orvo95/signature_file and writes HTML or plain text."""
        self.signature_file = os.path.join(self.home.orvo, signature_file)
        settings = PROFILE_SETTINGS.format(local_folders=self.local_folders, signature_file=self.signature_file)
        if compose_html:
            settings = settings.replace('"mail.identity.id1.compose_html", false', '"mail.identity.id1.compose_html", true')
        self.home.write(".thunderbird/orvo.default/user.js", settings)

    def start(self, command, **options):
        """Starts a program of ours in a process group of its own, so that it ends with every child it made."""
        program = subprocess.Popen(command, env=self.env, start_new_session=True, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **options)
        self.programs.append(program)
        return program

    def thunderbird_pid(self):
        """The running Thunderbird of the profile, from the profile's lock (host:+pid)."""
        try:
            return int(os.readlink(os.path.join(self.profile, "lock")).rsplit("+", 1)[1])
        except OSError:
            return None

    def stop_programs(self):
        pid = self.thunderbird_pid()
        groups = {program.pid for program in self.programs}
        if pid:
            try:
                groups.add(os.getpgid(pid))
            except ProcessLookupError:
                pass
        groups.discard(os.getpgrp())
        for group in groups:
            try:
                os.killpg(group, signal.SIGTERM)
            except ProcessLookupError:
                pass
        for program in self.programs:
            program.wait(timeout=15)
        self.programs = []

        def ended(group):
            try:
                os.killpg(group, 0)
                return False
            except ProcessLookupError:
                return True

        self.wait_until("programs did not end", lambda: all(ended(group) for group in groups), timeout=15)

    def windows(self, name):
        return mc.windows(self.env, name)

    def wait_until(self, what, ready, timeout=START_TIMEOUT):
        return mc.wait_until(what, ready, timeout)

    def wait_for_main_window(self):
        self.wait_until("no Thunderbird window", lambda: self.windows("Mozilla Thunderbird"))

    def drafts(self):
        path = os.path.join(self.local_folders, "Drafts")
        if not os.path.exists(path):
            return []
        drafts = mailbox.mbox(path, create=False)
        try:
            return [message.as_bytes() for message in drafts]
        finally:
            drafts.close()

    def compose_draft(self, sender=None):
        """Opens a compose window from the command line, as a desktop's "write a message" action does (from the
        identity of sender where it is given), saves it as a draft and closes it; the draft as its recipient would
        read it."""
        self.subjects += 1
        subject = f"Message {self.subjects}"
        identity = f",from='{sender}'" if sender else ""
        subprocess.run(["thunderbird", "-compose", f"to='bob@example.org',subject='{subject}'{identity}"], env=self.env,
                       check=True, stdin=subprocess.DEVNULL, capture_output=True, timeout=START_TIMEOUT)
        window = self.wait_until(f"no compose window '{subject}'", lambda: self.windows(f"^Write: {subject} "))[0]
        count = len(self.drafts())

        def keys_until(keys, done):
            """Sends the keys to the window, again every few seconds, until done() is true."""
            subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "--clearmodifiers", keys],
                           env=self.env, capture_output=True)
            deadline = time.monotonic() + 3
            while time.monotonic() < deadline:
                if done():
                    return True
                time.sleep(0.1)
            return False

        self.wait_until(f"the draft '{subject}' was not saved",
                        lambda: keys_until("ctrl+s", lambda: len(self.drafts()) > count))
        self.wait_until(f"the compose window '{subject}' stayed open",
                        lambda: keys_until("ctrl+w", lambda: not self.windows(f"^Write: {subject} ")))
        return self.drafts()[count]

    def run_launcher_recipe(self):
        subprocess.run(["sh", "-c", mc.recipe(PAGE, "Starting Thunderbird through the launcher on Linux", "sh")],
                       cwd=self.home.path, env=self.env, check=True, stdin=subprocess.DEVNULL, timeout=30,
                       start_new_session=True)

    def start_rotator(self):
        self.home.program(ROTATOR, "orvo95-rotator")
        self.start(["sh", "-c", mc.recipe(PAGE, "A new signature for every compose window", "sh")],
                   cwd=self.home.path)

    def signature_file_version(self):
        """Changes with every pass that writes the file, even one that draws the same text again."""
        try:
            info = os.stat(self.signature_file)
        except FileNotFoundError:
            return None
        return info.st_ino, info.st_mtime_ns, info.st_size

    def wait_for_rotation(self, version):
        self.wait_until("the rotator wrote no new signature", lambda: self.signature_file_version() != version,
                        timeout=20)

    def test_launcher_writes_the_signature_thunderbird_attaches(self):
        self.home.write_settings(mc.recipe(PAGE, "Orvo.ini on Linux", "ini"))
        self.run_launcher_recipe()
        self.wait_for_main_window()
        index = mc.signature_of(self.compose_draft())
        self.assertEqual(index, self.home.written_entry())

    def test_texts_beyond_ascii_arrive_in_the_charset_they_are_labelled_with(self):
        # A settings file as a Linux editor saves it, and one written on Windows.
        for encoding, line_end in (("utf-8", "\n"), ("cp1252", "\r\n")):
            with self.subTest(encoding=encoding):
                self.stop_programs()
                self.home.write_settings(mc.recipe(PAGE, "Orvo.ini on Linux", "ini"), entries=mc.EIGHT_BIT_ENTRIES,
                                         encoding=encoding, line_end=line_end)
                self.run_launcher_recipe()
                self.wait_for_main_window()
                mc.assert_eight_bit_signature_in_utf8(self, self.compose_draft())

    def test_rotator_between_two_compose_windows_gives_the_second_a_new_signature(self):
        # The launcher writes the first signature and starts Thunderbird; the rotator, started later with its
        # automatic rotation, writes the next one a second after its start.
        self.home.write_settings(mc.recipe(PAGE, "Orvo.ini on Linux", "ini") + "\nTime=30\nAuto=1")
        self.run_launcher_recipe()
        self.wait_for_main_window()
        first = mc.signature_of(self.compose_draft())
        self.assertEqual(first, self.home.written_entry())
        version = self.signature_file_version()
        self.start_rotator()
        self.wait_for_rotation(version)
        self.assertEqual(mc.signature_of(self.compose_draft()), self.home.written_entry())

    def test_read_triggered_rotation_gives_each_compose_window_a_new_signature(self):
        self.home.write_settings(mc.recipe(PAGE, "A new signature for every compose window", "ini"))
        self.assert_new_signature_in_each_draft()

    def written_html_entry(self):
        """The entry of ~/.config/orvo95/signature.html as a reader sees it, by its first line."""
        with open(self.signature_file, "rb") as f:
            text = html.unescape(f.read().decode("ascii"))
        found = [index for index, entry in enumerate(mc.ENTRIES) if entry[0] + "<br>" + entry[1] in text]
        if len(found) != 1:
            mc.fail_with(f"no one entry in the HTML signature: {text!r}")
        return found[0]

    def set_up_html_signature(self, compose_html):
        self.write_profile("signature.html", compose_html)
        self.home.write_settings(mc.recipe(PAGE, HTML_RECIPE, "ini"))
        self.home.write(".config/orvo95/frame.html", mc.recipe(PAGE, HTML_RECIPE, "html"))
        self.home.write(".config/orvo95/logo.png", LOGO)
        self.run_launcher_recipe()
        self.wait_for_main_window()

    def test_html_signature_from_a_template_in_each_html_compose_window(self):
        self.set_up_html_signature(compose_html=True)
        # The page's recipe, as the check reads it: nothing to change.
        part = self.check()[2]
        self.assertIn("this folder's Sig3File", part)
        self.assertNotIn("change:", part)
        self.start_rotator()

        def one_message():
            version = self.signature_file_version()
            entry = self.written_html_entry()
            message = mc.parse(self.compose_draft())
            parts = [part for part in message.walk() if part.get_content_type() == "text/html"]
            self.assertEqual(len(parts), 1, str(message))
            markup = parts[0].get_content()
            # The template's own markup, the drawn entry inside it, and the logo beside it.
            self.assertIn("<b>Ann Example</b>", markup)
            self.assertIn('<td style="font-family:sans-serif">', markup)
            self.assertIn(mc.ENTRIES[entry][0], markup)
            self.assertIn("<img", markup)
            self.wait_for_rotation(version)
            return entry

        mc.assert_new_signatures(self, one_message)

    def check(self):
        """launcher --check in the home folder, which has no Orvo.ini: it reads ~/.config/orvo95's."""
        rc, report = mc.run_check(self.home, env=self.env)
        return rc, report, mc.client_part(report, "Thunderbird")

    def set_signature_preferences(self, user_js_lines, prefs_js_lines=""):
        """The profile as the page sets it up, its identity's signature chosen by the lines given instead: those
        of user.js, and those that Thunderbird's own dialog leaves in prefs.js."""
        self.write_profile("signature.txt", compose_html=False)
        user_js = os.path.join(self.profile, "user.js")
        with open(user_js) as f:
            kept = [line for line in f.read().splitlines() if not any(key in line for key in SIGNATURE_LINES)]
        with open(user_js, "w") as f:
            f.write("\n".join(kept) + "\n" + user_js_lines)
        with open(os.path.join(self.profile, "prefs.js"), "w") as f:
            f.write(prefs_js_lines)

    def apply(self, change):
        """A change line's preferences, exactly as printed (on one line), into user.js."""
        self.assertTrue(change.startswith(CHANGE_PREFIX), change)
        with open(os.path.join(self.profile, "user.js"), "a") as f:
            f.write(change[len(CHANGE_PREFIX):] + "\n")

    def assert_new_signature_in_each_draft(self):
        self.run_launcher_recipe()
        self.wait_for_main_window()
        self.start_rotator()

        def one_message():
            version = self.signature_file_version()
            entry = self.home.written_entry()
            index = mc.signature_of(self.compose_draft())
            self.assertEqual(index, entry, "the draft did not get this folder's signature written last")
            self.wait_for_rotation(version)
            return index

        mc.assert_new_signatures(self, one_message)
        self.stop_programs()

    def test_every_change_the_check_proposes_makes_thunderbird_attach_a_new_signature(self):
        self.home.write_settings(mc.recipe(PAGE, "A new signature for every compose window", "ini"))
        ours = self.signature_file
        old = os.path.join(self.profile, "old.txt")
        self.home.write(".thunderbird/orvo.default/old.txt", "-- \nAn old signature\n")
        working = [
            ("the page's setup", 'user_pref("mail.identity.id1.attach_signature", true);\n'
                                 'user_pref("mail.identity.id1.sig_file", "%s");\n' % ours, ""),
            ("the attachment switched on for every identity",
             'user_pref("mail.identity.default.attach_signature", true);\n'
             'user_pref("mail.identity.id1.sig_file", "%s");\n' % ours, ""),
            ("the page's setup with its statements over lines and on one line",
             'user_pref("mail.identity.id1.attach_signature",\n    true); user_pref(\n'
             '"mail.identity.id1.sig_file", "%s"\n);\n' % ours, ""),
        ]
        broken = [
            # Thunderbird's dialog writes the relative preference too, and Thunderbird reads it first.
            ("another file chosen in Thunderbird's dialog",
             'user_pref("mail.identity.id1.sig_file", "%s");\n' % ours,
             'user_pref("mail.identity.id1.attach_signature", true);\n'
             'user_pref("mail.identity.id1.sig_file", "%s");\n'
             'user_pref("mail.identity.id1.sig_file-rel", "[ProfD]old.txt");\n' % old),
            ("the attachment switched off", 'user_pref("mail.identity.id1.attach_signature", false);\n'
                                            'user_pref("mail.identity.id1.sig_file", "%s");\n' % ours, ""),
            ("another file", 'user_pref("mail.identity.id1.attach_signature", true);\n'
                             'user_pref("mail.identity.id1.sig_file", "%s");\n' % old, ""),
            # What Thunderbird's preference syntax has and a reading by lines misses.
            ("our file only in a comment", 'user_pref("mail.identity.id1.attach_signature", true);\n'
                                           '/* for later:\nuser_pref("mail.identity.id1.sig_file", "%s");\n*/\n'
                                           % ours, 'user_pref("mail.identity.id1.sig_file", "%s");\n' % old),
            ("our file only as a default under prefs.js's value",
             'pref("mail.identity.id1.sig_file", "%s");\n' % ours,
             'user_pref("mail.identity.id1.attach_signature", true);\n'
             'user_pref("mail.identity.id1.sig_file", "%s");\n' % old),
            ("a relative file from the profile's local folder",
             'user_pref("mail.identity.id1.attach_signature", true);\n'
             'user_pref("mail.identity.id1.sig_file", "%s");\n'
             'user_pref("mail.identity.id1.sig_file-rel", "[ProfLD]old.txt");\n' % ours, ""),
            ("a relative file from a folder the check cannot place",
             'user_pref("mail.identity.id1.attach_signature", true);\n'
             'user_pref("mail.identity.id1.sig_file", "%s");\n'
             'user_pref("mail.identity.id1.sig_file-rel", "[XYZ]old.txt");\n' % ours, ""),
        ]
        for name, user_js, prefs_js in working + broken:
            with self.subTest(name=name):
                self.set_signature_preferences(user_js, prefs_js)
                if (name, user_js, prefs_js) in broken:
                    part = mc.apply_every_change(self, self.check, self.apply)
                else:
                    rc, report, part = self.check()
                    self.assertNotIn("change:", part)
                    self.assertEqual(rc, 0, report)
                self.assertIn("this folder's SigFile", part)
                self.assert_new_signature_in_each_draft()

    def test_a_change_settles_where_the_thunderbird_folder_is_a_link(self):
        # The profiles kept elsewhere, deeper, ~/.thunderbird a link to them: Thunderbird puts [ProfD] under the
        # profile folder as profiles.ini gives it.
        self.home.write_settings(mc.recipe(PAGE, "A new signature for every compose window", "ini"))
        old = os.path.join(self.profile, "old.txt")
        self.home.write(".thunderbird/orvo.default/old.txt", "-- \nAn old signature\n")
        self.set_signature_preferences('user_pref("mail.identity.id1.sig_file", "%s");\n' % self.signature_file,
                                       'user_pref("mail.identity.id1.attach_signature", true);\n'
                                       'user_pref("mail.identity.id1.sig_file", "%s");\n'
                                       'user_pref("mail.identity.id1.sig_file-rel", "[ProfD]old.txt");\n' % old)
        real = os.path.join(self.home.root, "data", "deep", "er", "tb")
        os.makedirs(os.path.dirname(real))
        shutil.move(os.path.join(self.home.path, ".thunderbird"), real)
        os.symlink(real, os.path.join(self.home.path, ".thunderbird"))
        mc.apply_every_change(self, self.check, self.apply)
        self.assert_new_signature_in_each_draft()

    def test_html_signature_in_a_plain_text_compose_window_gives_its_text(self):
        self.set_up_html_signature(compose_html=False)
        entry = self.written_html_entry()
        text, _ = mc.text_of(mc.parse(self.compose_draft()))
        self.assertIn("Ann Example", text)
        self.assertIn(mc.ENTRIES[entry][0], text)
        self.assertNotIn("<td", text)


if __name__ == "__main__":
    unittest.main()
