"""launcher --check on the mail clients' own settings: a Thunderbird profile made and written back by Thunderbird
itself, muttrc and neomuttrc files whose signature the check reads as mutt -Q and neomutt -Q read it, aerc's
accounts.conf, an Evolution signature folder and a Claws Mail accountrc, each finding once right and once wrong."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

LAUNCHER = os.environ["ORVO_LAUNCHER"]
FAILING_READS = os.environ.get("ORVO_FAILING_READS", "")
ROTATOR = os.environ.get("ORVO_ROTATOR", "")
SETTINGS = "[Files]\r\nSigFile=sig.txt\r\nSig2File=sig2.txt\r\nSigs=1\r\nAuto={auto}\r\n{extra}[Header]\r\n{header};\r\n" \
           "[Body]\r\nA line\r\n;\r\n"


class Machine(unittest.TestCase):
    """A throw-away home and a folder with Orvo.ini, its signature files written."""

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="orvo-clientcheck-")
        self.home = os.path.join(self.root, "home")
        self.folder = os.path.join(self.root, "folder")
        self.runtime = os.path.join(self.root, "runtime")
        os.makedirs(self.home)
        os.makedirs(self.folder)
        os.makedirs(self.runtime, 0o700)
        self.settings()
        self.sig = os.path.join(self.folder, "sig.txt")
        self.sig2 = os.path.join(self.folder, "sig2.txt")

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def settings(self, auto=1, extra="", separator=True):
        header = "-- \r\nAnn\r\n" if separator else "Ann\r\n"
        with open(os.path.join(self.folder, "Orvo.ini"), "w", newline="") as f:
            f.write(SETTINGS.format(auto=auto, extra=extra, header=header))
        for name in ("sig.txt", "sig2.txt"):
            with open(os.path.join(self.folder, name), "w") as f:
                f.write(("-- \n" if separator else "") + "Ann\nA line\n")

    def put(self, name, text):
        path = os.path.join(self.home, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
        return path

    def bytes(self, name):
        with open(os.path.join(self.home, name), "rb") as f:
            return f.read()

    def check(self, env=None, timeout=60):
        environment = {"HOME": self.home, "PATH": os.environ["PATH"], "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                       "XDG_RUNTIME_DIR": self.runtime}
        environment.update(env or {})
        run = subprocess.run([LAUNCHER, "--check"], cwd=self.folder, env=environment, capture_output=True, text=True,
                             errors="replace", timeout=timeout)
        return run.stdout.split("\n\nMail clients:\n", 1)[1]

    def client(self, report, name):
        """The lines of one client's part of the report."""
        lines = report.splitlines()
        start = next(i for i, line in enumerate(lines) if line.startswith(name + " (") or line.startswith(name + ":"))
        end = next((i for i in range(start + 1, len(lines)) if not lines[i].startswith(" ")), len(lines))
        return "\n".join(lines[start:end])


THUNDERBIRD_PREFS = """user_pref("mail.accountmanager.accounts", "account1,account2");
user_pref("mail.account.account1.server", "server1");
user_pref("mail.account.account1.identities", "id1,id2");
user_pref("mail.account.account2.server", "server2");
user_pref("mail.server.server1.type", "pop3");
user_pref("mail.server.server1.hostname", "localhost");
user_pref("mail.server.server1.userName", "ann");
user_pref("mail.server.server1.login_at_startup", false);
user_pref("mail.server.server2.type", "none");
user_pref("mail.server.server2.hostname", "Local Folders");
user_pref("mail.server.server2.userName", "nobody");
user_pref("mail.identity.id1.useremail", "ann@example.org");
user_pref("mail.identity.id1.attach_signature", true);
user_pref("mail.identity.id1.sig_file", "{right}");
user_pref("mail.identity.id1.suppress_sigsep", true);
user_pref("mail.identity.id2.useremail", "bob@example.org");
user_pref("mail.identity.id2.attach_signature", false);
user_pref("mail.identity.id2.sig_file", "{wrong}");
user_pref("mail.identity.id2.sig_bottom", false);
user_pref("mail.shell.checkDefaultClient", false);
user_pref("app.update.disabledForTesting", true);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
"""


class Thunderbird(Machine):
    """A profile Thunderbird creates, given identities in user.js that Thunderbird writes back to prefs.js; the
    check then reads Thunderbird's prefs.js alone."""

    def setUp(self):
        super().setUp()
        self.profile = os.path.join(self.home, ".thunderbird", "orvo")
        env = dict(os.environ, HOME=self.home)
        subprocess.run(["thunderbird", "--headless", "-CreateProfile", "orvo " + self.profile], env=env,
                       cwd=self.root, capture_output=True, timeout=120, check=True)
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            f.write(THUNDERBIRD_PREFS.format(right=self.sig, wrong=os.path.join(self.root, "elsewhere.txt")))
        prefs = os.path.join(self.profile, "prefs.js")
        thunderbird = subprocess.Popen(["thunderbird", "--headless", "-P", "orvo"], env=env, cwd=self.root,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        try:
            deadline = time.monotonic() + 90
            while time.monotonic() < deadline:
                if os.path.exists(prefs):
                    with open(prefs) as f:
                        if "mail.identity.id2.sig_bottom" in f.read():
                            break
                time.sleep(0.5)
        finally:
            os.killpg(thunderbird.pid, signal.SIGKILL)
            thunderbird.wait()
        os.remove(os.path.join(self.profile, "user.js"))
        with open(prefs) as f:
            self.prefs = f.read()
        self.assertIn("mail.identity.id2.sig_bottom", self.prefs)

    def test_identities_from_thunderbirds_own_prefs(self):
        part = self.client(self.check(), "Thunderbird")
        self.assertIn("  orvo: ann@example.org (id1): the file %s: this folder's SigFile\n" % self.sig, part)
        # The header holds its own "-- ", so suppress_sigsep loses nothing.
        self.assertNotIn("suppress_sigsep", part)
        self.assertIn("  orvo: bob@example.org (id2): no signature: none of this folder's signatures\n"
                      "    \"Attach the signature from a file\" is off\n"
                      "    change: in the profile's user.js, with Thunderbird closed: "
                      "user_pref(\"mail.identity.id2.attach_signature\", true); "
                      "user_pref(\"mail.identity.id2.sig_file\", \"%s\");" % self.sig, part)
        self.assertNotIn("prefs.js", part)

    def test_separator_html_name_and_reply_position(self):
        self.settings(separator=False)
        html = os.path.join(self.folder, "sig.html")
        with open(os.path.join(self.folder, "Orvo.ini"), "rb") as f:
            settings = f.read().replace(b"SigFile=sig.txt", b"SigFile=sig.html")
        with open(os.path.join(self.folder, "Orvo.ini"), "wb") as f:
            f.write(settings)
        open(html, "w").close()
        prefs = self.prefs.replace(self.sig, html).replace('"mail.identity.id2.attach_signature", false',
                                                          '"mail.identity.id2.attach_signature", true')
        prefs = prefs.replace(os.path.join(self.root, "elsewhere.txt"), html)
        with open(os.path.join(self.profile, "prefs.js"), "w") as f:
            f.write(prefs)
        part = self.client(self.check(), "Thunderbird")
        self.assertIn("(id1): the file %s: this folder's SigFile\n    the file's name ends in .htm" % html, part)
        self.assertIn("    suppress_sigsep is on and this folder's header text holds no \"-- \" line", part)
        self.assertIn("(id2): the file %s: this folder's SigFile\n" % html, part)
        self.assertIn("    sig_bottom is off: in replies", part)
        self.assertEqual(part.count("sig_bottom"), 1)

    def test_html_target_against_the_compose_mode(self):
        """An HTML target beside the text one: an identity that composes HTML (Thunderbird's default) is shown the
        HTML one, and pointed at it; one that composes plain text and takes the HTML one is told what it loses."""
        self.settings(extra="Sig3File=sig.html\r\n")
        html = os.path.join(self.folder, "sig.html")
        part = self.client(self.check(), "Thunderbird")
        self.assertIn("(id1): the file %s: this folder's SigFile\n    composes HTML (compose_html true) with a "
                      "plain-text signature, which it shows as preformatted text; this folder's HTML signature is "
                      "Sig3File (%s)" % (self.sig, html), part)
        self.assertIn('user_pref("mail.identity.id2.sig_file", "%s");' % html, part)
        with open(os.path.join(self.profile, "prefs.js"), "w") as f:
            f.write(self.prefs.replace(self.sig, html) + 'user_pref("mail.identity.id1.compose_html", false);\n'
                    'user_pref("mail.identity.id2.compose_html", false);\n')
        part = self.client(self.check(), "Thunderbird")
        self.assertIn("(id1): the file %s: this folder's Sig3File\n    composes plain text (compose_html false)" % html,
                      part)
        self.assertIn('user_pref("mail.identity.id2.sig_file", "%s");' % self.sig, part)

    def test_broken_prefs_are_named_and_the_rest_read(self):
        with open(os.path.join(self.profile, "prefs.js"), "a") as f:
            f.write('user_pref("mail.identity.id1.sig_file", \n}}} not javascript\n\x00\xff\n')
        # The statement breaks at "}" on the line after its start, and runs to the NUL that ends the file.
        broken_line = self.prefs.count("\n") + 2
        part = self.client(self.check(), "Thunderbird")
        self.assertIn('prefs.js: statements with a syntax error, which Thunderbird drops up to the next ";": 1, the '
                      'first on line %d' % broken_line, part)
        self.assertIn("(id1): the file %s: this folder's SigFile" % self.sig, part)

    def test_a_100_mb_prefs_file_is_read_to_its_end(self):
        filler = 'user_pref("extensions.orvo.filler%d", "' + "x" * 200 + '");\n'
        with open(os.path.join(self.profile, "prefs.js"), "w") as f:
            written = 0
            number = 0
            while written < 100 << 20:
                line = filler % number
                f.write(line)
                written += len(line)
                number += 1
            f.write(self.prefs.replace(self.sig, self.sig2))
        start = time.monotonic()
        part = self.client(self.check(timeout=30), "Thunderbird")
        self.assertLess(time.monotonic() - start, 30)
        self.assertIn("(id1): the file %s: this folder's Sig2File" % self.sig2, part)


MUTTRC = """# the signature, quoted as mutt reads it
set signature = '{first}'
source ~/.mutt/extra.rc
set sig_dashes=yes
send-hook '~t bob@example\\.org' "set signature=\\"{hook}\\""
"""
EXTRA_RC = 'set signature="$HOME/../folder/{name}"; set realname="Ann \\"the\\" Example" # a comment\n'


class Mutt(Machine):
    """muttrc and neomuttrc with source, quoting, environment values and a hook; mutt -Q (neomutt -Q) must name the
    signature the check names."""

    def write(self, rc, name, hook):
        self.put(rc, MUTTRC.format(first="/nowhere", hook=hook))
        self.put(".mutt/extra.rc", EXTRA_RC.format(name=name))
        return os.path.join(self.home, rc)

    def print_command(self):
        return "'%s' --print -C '%s'" % (LAUNCHER, self.folder)

    def queried(self, program, rc, folder=None):
        """The signature as mutt shows it, made whole again: -Q shows a path under $folder (folder) as "=", one under
        the home as "~"."""
        # Without -n: the system's file too, as the check reads it.
        run = subprocess.run([program, "-F", rc, "-Q", "signature"], env=dict(os.environ, HOME=self.home),
                             cwd=self.root, capture_output=True, text=True, timeout=30)
        # mutt names a file under its working folder relatively, neomutt puts blanks around "=".
        value = run.stdout.strip().split("=", 1)[1].strip().strip('"')
        if folder and value[:1] in ("=", "+"):
            value = os.path.join(folder, value[1:])
        elif value.startswith("~/"):
            value = os.path.join(self.home, value[2:])
        return os.path.normpath(os.path.join(self.root, value))

    def test_mutt_and_neomutt_agree_with_the_check(self):
        for program, rc in (("mutt", ".muttrc"), ("neomutt", ".neomuttrc")):
            for name, verdict in (("sig.txt", "this folder's SigFile"), ("other.txt", "none of this folder's")):
                with self.subTest(program=program, name=name):
                    # A blank before the | as the pages write it: no part of what the check names.
                    path = self.write(rc, name, self.sig2 + " |")
                    part = self.client(self.check(), program)
                    expected = os.path.normpath(os.path.join(self.home, "..", "folder", name))
                    self.assertEqual(self.queried(program, path), expected)
                    shown = os.path.join(self.home, "..", "folder", name)
                    self.assertIn("  signature: the file %s: %s" % (shown, verdict), part)
                    self.assertIn("  send-hook ~t bob@example\\.org: the command %s: none of" % self.sig2, part)
                    # mutt's best recipe: the launcher's --print for every message.
                    self.assertIn('change: in %s, in place of its send-hook ~t bob@example\\.org: send-hook '
                                  '"~t bob@example\\\\.org" "set signature=\\"%s 2>&1 |\\""'
                                  % (path, self.print_command()), part)
                    # sig_dashes is set again after the source: the change goes after it, at the end of the
                    # user's own file.
                    if verdict.startswith("none"):
                        self.assertIn('change: in %s: set signature="%s 2>&1 |"; set sig_dashes=no'
                                      % (path, self.print_command()), part)
                    os.remove(path)

    def test_mailbox_shortcuts_and_own_variables(self):
        """"=" and "+" stand for $folder as it is when the signature is set; $my_ names the user's own variable."""
        mail = os.path.join(self.root, "folder")
        for program, rc in (("mutt", ".muttrc"), ("neomutt", ".neomuttrc")):
            for text, verdict in (("set folder=%s\nset signature=+sig.txt\n" % mail, "this folder's SigFile"),
                                  ("set folder=%s\nset signature==sig2.txt\n" % mail, "this folder's Sig2File"),
                                  ("set signature=+sig.txt\nset folder=%s\n" % mail, "none of this folder's"),
                                  ("set my_sig='%s'\nset signature=$my_sig\n" % self.sig, "this folder's SigFile")):
                with self.subTest(program=program, text=text):
                    path = self.put(rc, text)
                    part = self.client(self.check(), program)
                    shown = self.queried(program, path, mail)
                    self.assertIn("  signature: the file %s: %s" % (shown, verdict), part)
                    os.remove(path)

    def test_each_reads_the_file_the_client_reads_first(self):
        names = [".config/neomutt/neomuttrc", ".config/neomutt/muttrc", ".config/mutt/neomuttrc", ".config/mutt/muttrc",
                 ".neomutt/neomuttrc", ".neomutt/muttrc", ".mutt/neomuttrc", ".mutt/muttrc", ".neomuttrc", ".muttrc"]
        env = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"))
        for program in ("mutt", "neomutt"):
            for name in names:
                self.put(name, "set signature=/%s\n" % name)
            while True:
                run = subprocess.run([program, "-n", "-Q", "signature"], env=env, capture_output=True, text=True,
                                     timeout=30, stdin=subprocess.DEVNULL)
                # Each file sets the signature to its own name; once none is left, the client's default comes back.
                chosen = run.stdout.strip().split("=", 1)[1].strip().strip('"')[1:]
                if chosen not in names:
                    break
                with self.subTest(program=program, chosen=chosen):
                    self.assertIn("%s (%s):\n" % (program, os.path.join(self.home, chosen)), self.check())
                os.remove(os.path.join(self.home, chosen))
            self.assertIn("\n%s: no settings found" % program, self.check())

    def test_sig_dashes_against_the_header(self):
        for separator, dashes, finding in ((True, "yes", "two separator lines"), (False, "no", "carries no separator"),
                                           (True, "no", None), (False, "yes", None)):
            with self.subTest(separator=separator, dashes=dashes):
                self.settings(separator=separator)
                rc = self.put(".muttrc", "set signature=%s\nset sig_dashes=%s\n" % (self.sig, dashes))
                part = self.client(self.check(), "mutt")
                if finding:
                    self.assertIn(finding, part)
                    self.assertIn("change: in %s: set sig_dashes=%s" % (rc, "no" if dashes == "yes" else "yes"), part)
                else:
                    self.assertNotIn("sig_dashes", part)

    def test_the_launchers_print_command(self):
        for command, verdict in (("'%s' --print -C '%s'|" % (LAUNCHER, self.folder), "this folder's launcher --print"),
                                 ("%s --print|" % LAUNCHER, "run in the mail client's working folder")):
            with self.subTest(command=command):
                self.put(".muttrc", 'set signature="%s"\n' % command.replace("'", "\\'"))
                part = self.client(self.check(), "mutt")
                self.assertIn(verdict, part)
                self.assertEqual("a new signature for every message" in part, verdict.startswith("this"))
                self.assertEqual("change: in %s: set signature=\"'%s' --print -C '%s' 2>&1 |\"" % (
                    os.path.join(self.home, ".muttrc"), LAUNCHER, self.folder) in part, not verdict.startswith("this"))

    def test_source_loops_are_cut(self):
        self.put(".muttrc", "source ~/.muttrc\nset signature=%s\n" % self.sig)
        part = self.client(self.check(), "mutt")
        self.assertIn("in a loop: not followed: %s/.muttrc" % self.home, part)
        self.assertIn("this folder's SigFile", part)


class NoSettingsHere(Machine):
    """The check run where there is no Orvo.ini, as a new user runs it in the home folder."""

    def run_in_home(self):
        environment = {"HOME": self.home, "PATH": os.environ["PATH"], "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                       "XDG_RUNTIME_DIR": self.runtime}
        run = subprocess.run([LAUNCHER, "--check"], cwd=self.home, env=environment, capture_output=True, text=True,
                             timeout=60)
        return run.returncode, run.stdout

    def test_the_users_own_settings_folder_or_no_change_at_all(self):
        self.put(".muttrc", "set signature=\"'%s' -C ~/.config/orvo95 --print 2>&1 |\"\nset sig_dashes=no\n" % LAUNCHER)
        self.put(".thunderbird/profiles.ini", "[Profile0]\nName=p\nIsRelative=1\nPath=p\n")
        self.put(".thunderbird/p/prefs.js", 'user_pref("mail.identity.id1.useremail", "ann@example.org");\n'
                                            'user_pref("mail.identity.id1.attach_signature", true);\n'
                                            'user_pref("mail.identity.id1.sig_file", "/home/ann/sig.txt");\n')
        rc, report = self.run_in_home()
        self.assertEqual(rc, 1)
        self.assertEqual(report.splitlines()[0], "%s/Orvo.ini: not there, nor the user's own settings file "
                                                 "%s/.config/orvo95/Orvo.ini" % (self.home, self.home))
        self.assertIn("no settings file to hold the clients against: no change is proposed", report)
        for wrong in ("change:", "Windows error", "C:\\Internet", "Signatur.pce"):
            self.assertNotIn(wrong, report)
        # With the user's own settings folder, that is what the clients are held against.
        own = os.path.join(self.home, ".config", "orvo95")
        os.makedirs(own)
        shutil.copy(os.path.join(self.folder, "Orvo.ini"), own)
        rc, report = self.run_in_home()
        self.assertEqual(report.splitlines()[1], "%s/Orvo.ini is not there: the check reads the user's own settings "
                                                 "file instead, %s/Orvo.ini" % (self.home, own))
        part = self.client(report, "mutt")
        self.assertIn("this folder's launcher --print", part)
        self.assertNotIn("change:", part)
        self.assertIn('user_pref("mail.identity.id1.sig_file", "%s/sig.txt");' % own, self.client(report, "Thunderbird"))


class OtherClients(Machine):
    """aerc, Evolution and Claws Mail, their files laid out as the clients lay them out."""

    def test_aerc_accounts(self):
        path = self.put(".config/aerc/accounts.conf",
                        "[Work]\nsource = maildir://~/Mail\nsignature-file = %s\n\n[Home]\nsource = maildir://~/M\n"
                        "signature-file = ~/old.sig\nsignature-cmd = fortune\n" % self.sig)
        part = self.client(self.check(), "aerc")
        self.assertIn("  Work: the file %s: this folder's SigFile" % self.sig, part)
        self.assertIn("  Home: the command fortune: none of this folder's signatures\n"
                      "    change: in %s, section [Home]: signature-cmd = '%s' --print -C '%s' 2>&1 || true"
                      % (path, LAUNCHER, self.folder), part)
        part = self.client(self.check({"LD_PRELOAD": FAILING_READS, "ORVO_FAIL_READS_OF": "accounts.conf",
                                       "ORVO_FAIL_READS_AFTER": "0"}), "aerc")
        self.assertIn("%s: cannot be read (" % path, part)
        self.assertNotIn("Windows error", part)

    def test_aerc_command_as_the_linux_pages_write_it(self):
        # The installed name found on the search path and the folder after a ~, as the shell that runs it finds them.
        programs = os.path.join(self.root, "bin")
        os.makedirs(programs)
        os.symlink(LAUNCHER, os.path.join(programs, "orvo95-launcher"))
        command = "orvo95-launcher -C ~/../folder --print"
        self.put(".config/aerc/accounts.conf", "[Work]\nsource = maildir://~/Mail\nsignature-cmd = %s\n" % command)
        part = self.client(self.check({"PATH": programs + ":" + os.environ["PATH"]}), "aerc")
        self.assertIn("  Work: the command %s: this folder's launcher --print" % command, part)

    def test_evolution_signatures(self):
        # Evolution is not in Debian 12's main archive here: its folder is laid out by hand as Evolution lays it out.
        sources = ".config/evolution/sources/"
        self.put(sources + "1a.source", "[Data Source]\nDisplayName=Ann\nParent=\n\n[Mail Identity]\n"
                                        "Address=ann@example.org\nSignatureUid=s1\n")
        self.put(sources + "2b.source", "[Data Source]\nDisplayName=Bob\n\n[Mail Identity]\nAddress=bob@example.org\n"
                                        "SignatureUid=none\n")
        self.put(sources + "s1.source", "[Data Source]\nDisplayName=Orvo\n\n[Mail Signature]\nMimeType=text/plain\n")
        signatures = os.path.join(self.home, ".config/evolution/signatures")
        os.makedirs(signatures)
        os.symlink(self.sig, os.path.join(signatures, "s1"))
        part = self.client(self.check(), "Evolution")
        self.assertIn("  ann@example.org: the file %s/s1: this folder's SigFile" % signatures, part)
        self.assertIn("  bob@example.org: no signature: none of this folder's signatures\n    change: save as %s "
                      "(executable) the two lines #!/bin/sh; exec '%s' --print --html -C '%s', then add it in "
                      "Evolution" % (os.path.join(self.folder, "signature.sh"), LAUNCHER, self.folder), part)
        # The page's script, which "Add Script" links to, is read for what it runs.
        page = open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "mail-clients",
                                 "evolution.md")).read()
        script = page.split("```sh\n", 1)[1].split("```", 1)[0].replace("orvo95-launcher -C ~/.config/orvo95",
                                                                          "'%s' -C '%s'" % (LAUNCHER, self.folder))
        script_path = self.put("signature.sh", script)
        os.chmod(script_path, 0o755)
        os.remove(os.path.join(signatures, "s1"))
        os.symlink(script_path, os.path.join(signatures, "s1"))
        self.settings(extra="Sig3File=signature.html\r\n")
        part = self.client(self.check(), "Evolution")
        self.assertIn("  ann@example.org: the script %s, which runs '%s' -C '%s' --print --target 3 --html: this "
                      "folder's launcher --print of Sig3File\n    a new signature for every message"
                      % (script_path, LAUNCHER, self.folder), part)
        # A text signature from a script runs together: the script is told to print HTML.
        with open(script_path, "w") as f:
            f.write("#!/bin/sh\nexec '%s' --print -C '%s'\n" % (LAUNCHER, self.folder))
        part = self.client(self.check(), "Evolution")
        self.assertIn("Evolution takes what a script prints as HTML", part)
        self.assertIn("change: save as %s (executable) the two lines #!/bin/sh; exec '%s' --print --target 3 -C '%s'\n"
                      % (script_path, LAUNCHER, self.folder), part)

    def test_claws_accounts(self):
        accountrc = self.put(".claws-mail/accountrc",
                             "[Account: 1]\naccount_name=ann@example.org\naddress=ann@example.org\nsignature_type=0\n"
                 "signature_path=%s\nauto_signature=0\n\n[Account: 2]\naddress=bob@example.org\nsignature_type=1\n"
                 "signature_path=fortune\n" % self.sig)
        part = self.client(self.check(), "Claws Mail")
        self.assertIn("  ann@example.org: the file %s: this folder's SigFile\n    auto_signature is off" % self.sig,
                      part)
        # Claws Mail's own separator ("-- " unless signature_separator says otherwise) over the header's.
        self.assertIn("    signature_separator is set and this folder's header text holds its own", part)
        self.assertIn("  bob@example.org: the command fortune: none of this folder's signatures\n    change: in "
                      "%s, with Claws Mail closed, section [Account: 2]: signature_type=1 and signature_path='%s' "
                      "--print -C '%s' and signature_separator=" % (accountrc, LAUNCHER, self.folder), part)

    def test_garbage_in_every_file_is_read_without_harm(self):
        import random
        generator = random.Random(21)
        names = [".thunderbird/profiles.ini", ".thunderbird/p/prefs.js", ".thunderbird/p/user.js", ".muttrc",
                 ".neomuttrc", ".config/aerc/accounts.conf", ".config/evolution/sources/a.source",
                 ".claws-mail/accountrc"]
        for round in range(5):
            with self.subTest(round=round):
                for name in names:
                    path = os.path.join(self.home, name)
                    os.makedirs(os.path.dirname(path), exist_ok=True)
                    with open(path, "wb") as f:
                        # Bytes of every kind, with the characters the readers look for among them.
                        f.write(bytes(generator.choice(b"[]=\"';#`$\n\r\x00\xff ab") if generator.random() < 0.5
                                      else generator.randrange(256) for _ in range(20000)))
                with open(os.path.join(self.home, ".thunderbird/profiles.ini"), "ab") as f:
                    f.write(b"\n[Profile0]\nPath=p\nIsRelative=1\n")
                before = {name: self.bytes(name) for name in names}
                report = self.check()
                self.assertIn("Claws Mail", report)
                for name in names:
                    self.assertEqual(self.bytes(name), before[name], name)

    def test_no_command_found_is_run_and_no_file_written(self):
        ran = os.path.join(self.root, "ran")
        touch = "touch %s" % ran
        files = {".muttrc": 'set signature="%s|"\nsource "%s|"\nset realname=`%s`\n' % (touch, touch, touch),
                 ".config/aerc/accounts.conf": "[Work]\nsignature-cmd = %s\n" % touch,
                 ".claws-mail/accountrc": "[Account: 1]\naddress=ann@example.org\nsignature_type=1\n"
                                         "signature_path=%s\n" % touch,
                 ".config/evolution/sources/a.source": "[Mail Identity]\nAddress=ann@example.org\nSignatureUid=s\n",
                 "script.sh": "#!/bin/sh\n%s\n" % touch}
        for name, text in files.items():
            self.put(name, text)
        os.chmod(os.path.join(self.home, "script.sh"), 0o755)
        os.makedirs(os.path.join(self.home, ".config/evolution/signatures"))
        os.symlink(os.path.join(self.home, "script.sh"), os.path.join(self.home, ".config/evolution/signatures/s"))
        before = {name: self.bytes(name) for name in files}
        report = self.check()
        self.assertFalse(os.path.exists(ran), report)
        for name in files:
            self.assertEqual(self.bytes(name), before[name], name)
        for client in ("mutt", "aerc", "Claws Mail", "Evolution"):
            self.assertIn(touch, self.client(report, client))

    def test_nothing_found_and_freshness(self):
        report = self.check()
        for client in ("Thunderbird", "mutt", "neomutt", "aerc", "Evolution", "Claws Mail"):
            self.assertIn("\n%s: no settings found" % client if client != "Thunderbird" else
                          "Thunderbird: no settings found", report)
        self.put(".muttrc", "set signature=%s\n" % self.sig)
        self.assertIn("no rotator runs for this folder: one signature per session", self.client(self.check(), "mutt"))


class RunningRotator(Machine):
    """The Linux rotator, running under Xvfb with a stand-in panel, holds its folder's lock: the check says so, and
    what the rotator's settings make of the signature; for another folder, and once the rotator is gone (also
    killed, its lock file left behind), no rotator runs."""

    def desktop(self, keys):
        sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "qtrotator"))
        import desktop
        if not os.access(ROTATOR, os.X_OK):
            self.fail("no native rotator at '%s'" % ROTATOR)
        desktop.ROTATOR = ROTATOR
        running = desktop.Desktop("[Files]\r\nSigFile=sig.txt\r\nSigs=3\r\n" + keys + desktop.HEADER + desktop.BODY)
        self.addCleanup(running.close)
        self.runtime = running.runtime
        self.folder = running.folder
        self.put(".muttrc", "set signature=%s\n" % running.path("sig.txt"))
        return running

    def fresh(self):
        return self.client(self.check(), "mutt").splitlines()[-1].strip()

    def test_freshness_with_the_rotator_running_and_without(self):
        for keys, running in (("Auto=0\r\n", "a rotator runs for this folder with Auto off and no read trigger: "
                                                 "a new signature only on a click in the rotator or at a start of the "
                                                 "launcher"),
                              ("Auto=1\r\nTime=7\r\n", "a rotator runs for this folder: a new signature every 7 "
                                                         "minutes (Auto on)"),
                              ("Auto=0\r\nRotateAfterRead=3\r\n", "a rotator runs for this folder: a new signature "
                                                                    "after each read (RotateAfterRead=3 s)")):
            for end in (signal.SIGTERM, signal.SIGKILL):
                with self.subTest(keys=keys, end=end):
                    desktop = self.desktop(keys)
                    gone = "no rotator runs for this folder: one signature per session, a new one only at the next " \
                           "start of the launcher"
                    self.assertEqual(self.fresh(), gone)
                    desktop.start_watcher()
                    rotator = desktop.start_rotator()
                    desktop.registered_item()
                    self.assertEqual(self.fresh(), running)
                    own = self.folder
                    self.folder = os.path.join(self.root, "folder")
                    self.put(".muttrc", "set signature=%s\n" % self.sig)
                    self.assertEqual(self.fresh(), gone)
                    self.folder = own
                    self.put(".muttrc", "set signature=%s\n" % desktop.path("sig.txt"))
                    rotator.send_signal(end)
                    rotator.wait(timeout=10)
                    self.assertEqual(self.fresh(), gone)
                    desktop.close()


if __name__ == "__main__":
    unittest.main()
