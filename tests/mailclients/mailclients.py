"""What the mail-client tests share: a throw-away home with the launcher and a settings file, stand-ins for
sendmail and the editor, a private tmux server, the recipes of the documentation pages, and the reading of what
the recipient gets."""

import email
import email.policy
import itertools
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

SOURCE_DIR = os.environ["ORVO_SOURCE_DIR"]
# The build's launcher; unset, the installed package's own is tested.
LAUNCHER = os.environ.get("ORVO_LAUNCHER", "")

HEADER = ["-- ", "Ann Example, Example Street 1, Exampletown"]
# Enough texts that three messages in a row drawing the same one would be a fault, not bad luck (1 in 1600).
ENTRIES = [[f"Saying number {n}: the first line of it,", f"and its second line, number {n}."] for n in range(40)]
# Texts beyond ASCII, for the character sets: Windows-1252 can hold them all.
EIGHT_BIT_ENTRIES = [[f"Grüße aus Köln, Nummer {n}", "– Straße, Café, naïve, 5 €"] for n in range(40)]
# The terminal clients' recipes for a settings file as a Linux editor saves it and for one written on Windows,
# with the character set and line ends of each.
CHARSET_CASES = [("A new signature for every message", "utf-8", "\n"),
                 ("An Orvo.ini written on Windows", "cp1252", "\r\n")]

MAIL_SENT_TIMEOUT = 30


def fail_with(message):
    raise AssertionError(message)


def page(name, test_file):
    """A mail-client page, which must name the test that runs its recipes."""
    with open(os.path.join(SOURCE_DIR, "docs", "mail-clients", name), encoding="utf-8") as f:
        text = f.read()
    named = "tests/mailclients/" + os.path.basename(test_file)
    if named not in text:
        fail_with(f"docs/mail-clients/{name} does not name {named}, the test that runs its recipes")
    return text


def recipe(markdown, heading, tag):
    """The one fenced block of kind `tag` under the page's `## heading`, exactly as a reader copies it."""
    section = re.search(r"^## " + re.escape(heading) + r"\n(.*?)(?=^## |\Z)", markdown, re.M | re.S)
    if not section:
        fail_with(f"no section '## {heading}'")
    blocks = re.findall(r"^```" + re.escape(tag) + r"\n(.*?)^```", section.group(1), re.M | re.S)
    if len(blocks) != 1:
        fail_with(f"section '## {heading}' holds {len(blocks)} ```{tag} blocks, not one")
    return blocks[0]


def settings_file(files_section, header=HEADER, entries=ENTRIES, encoding="utf-8", line_end="\r\n"):
    """An Orvo.ini of the given [Files] text (as a page shows it), header and entries, in the given encoding."""
    lines = files_section.splitlines()
    lines += ["", "[Header]"] + header + [";", "", "[Body]", ";"]
    for entry in entries:
        lines += entry + [";"]
    return (line_end.join(lines) + line_end).encode(encoding)


class Home:
    """A private HOME in a temporary folder: ~/.config/orvo95 is the settings folder, the launcher is on the PATH
    under its installed name, orvo95-launcher (see program()), a stand-in sendmail keeps every message it is handed in ~/sent, a stand-in editor keeps a copy of
    every text it is shown in ~/edited."""

    def __init__(self, test):
        self.root = tempfile.mkdtemp(prefix="orvo-mail-")
        test.addCleanup(shutil.rmtree, self.root, True)
        self.path = os.path.join(self.root, "home")
        self.orvo = os.path.join(self.path, ".config", "orvo95")
        self.sent = os.path.join(self.path, "sent")
        self.edited = os.path.join(self.path, "edited")
        self.bin = os.path.join(self.root, "bin")
        for folder in (self.orvo, self.sent, self.edited, self.bin, os.path.join(self.path, "Mail"),
                       os.path.join(self.root, "tmp"), os.path.join(self.root, "run")):
            os.makedirs(folder)
        os.chmod(os.path.join(self.root, "run"), 0o700)
        self.launcher = self.program(LAUNCHER, "orvo95-launcher")
        self.sendmail = self.script("sendmail", f"""
            n=$(ls "{self.sent}" | grep -c '\\.eml$')
            printf '%s\\n' "$@" > "{self.sent}/$n.args"
            cat > "{self.sent}/$n.part" && mv "{self.sent}/$n.part" "{self.sent}/$n.eml"
        """)
        self.editor = self.script("editor", f"""
            n=$(ls "{self.edited}" | wc -l)
            cp "$1" "{self.edited}/$n.txt"
        """)

    def program(self, built, name):
        """A program as the pages call it, by the name the package installs it under: the build's one, copied onto
        this home's PATH under that name, or with no built one the installed package's own."""
        if not built:
            return shutil.which(name, path="/usr/bin") or fail_with(f"{name} is not installed")
        return shutil.copy(built, os.path.join(self.bin, name))

    def script(self, name, body):
        path = os.path.join(self.bin, name)
        with open(path, "w") as f:
            f.write("#!/bin/sh\n" + "\n".join(line.strip() for line in body.strip().splitlines()) + "\n")
        os.chmod(path, 0o755)
        return path

    def write(self, relative, data):
        path = os.path.join(self.path, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb" if isinstance(data, bytes) else "w") as f:
            f.write(data)
        return path

    def env(self, **extra):
        env = {
            "HOME": self.path,
            "PATH": self.bin + ":/usr/bin:/bin",
            "TMPDIR": os.path.join(self.root, "tmp"),
            "XDG_RUNTIME_DIR": os.path.join(self.root, "run"),
            "XDG_CONFIG_HOME": os.path.join(self.path, ".config"),
            "EDITOR": self.editor,
            "VISUAL": self.editor,
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
            "TERM": "xterm-256color",
        }
        env.update(extra)
        return env

    def write_settings(self, files_section, **options):
        """~/.config/orvo95/Orvo.ini with the given [Files] text and the texts of settings_file()."""
        self.write(".config/orvo95/Orvo.ini", settings_file(files_section, **options))

    def run_launcher(self):
        """The launcher for ~/.config/orvo95, as the pages have cron start it."""
        subprocess.run([self.launcher, "-C", self.orvo], cwd=self.path, check=True, stdin=subprocess.DEVNULL,
                       env=self.env())

    def written_entry(self, entries=ENTRIES):
        """The entry that ~/.config/orvo95/signature.txt holds now."""
        with open(os.path.join(self.orvo, "signature.txt"), "rb") as f:
            text = f.read().decode("utf-8").replace("\r\n", "\n")
        for index, entry in enumerate(entries):
            if "\n" + "\n".join(entry) + "\n" in text:
                return index
        fail_with(f"no whole entry in the signature file: {text!r}")

    def messages(self):
        names = sorted((n for n in os.listdir(self.sent) if n.endswith(".eml")), key=lambda n: int(n[:-4]))
        result = []
        for name in names:
            with open(os.path.join(self.sent, name), "rb") as f:
                result.append(f.read())
        return result

    def wait_for_messages(self, count, timeout=MAIL_SENT_TIMEOUT):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if len(self.messages()) >= count:
                return self.messages()
            time.sleep(0.1)
        fail_with(f"{len(self.messages())} of {count} messages reached sendmail within {timeout} s")

    def edited_texts(self):
        names = sorted(os.listdir(self.edited), key=lambda n: int(n.split(".")[0]))
        texts = []
        for name in names:
            with open(os.path.join(self.edited, name), "rb") as f:
                texts.append(f.read())
        return texts


def windows(env, name):
    """The X windows on env's display whose name matches name."""
    found = subprocess.run(["xdotool", "search", "--name", name], env=env, capture_output=True, text=True)
    return found.stdout.split()


def wait_until(what, ready, timeout):
    """ready()'s first true result, asked for until timeout."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        result = ready()
        if result:
            return result
        time.sleep(0.2)
    fail_with(f"{what} within {timeout} s")


def run_check(home, cwd=None, env=None):
    """launcher --check as a user runs it: by default in the home folder, which holds no Orvo.ini, so that the
    check reads ~/.config/orvo95. Its exit status and its report."""
    run = subprocess.run([home.launcher, "--check"], cwd=cwd or home.path, env=env or home.env(), capture_output=True,
                         text=True, stdin=subprocess.DEVNULL, timeout=120)
    return run.returncode, run.stdout


def run_launcher(home, *options, env=None):
    """The launcher with options for the settings folder (--setup, --undo-setup) as a user runs it in the home
    folder: its exit status and everything it wrote."""
    run = subprocess.run([home.launcher, *options, "-C", home.orvo], cwd=home.path, env=env or home.env(),
                         capture_output=True, text=True, stdin=subprocess.DEVNULL, timeout=120)
    return run.returncode, run.stdout + run.stderr


def client_part(report, name):
    """The lines of one client's part of the check's report."""
    lines = report.splitlines()
    start = next((i for i, line in enumerate(lines) if line.startswith(name + " (") or line.startswith(name + ":")),
                 None)
    if start is None:
        fail_with(f"no part for {name} in the report:\n{report}")
    end = next((i for i in range(start + 1, len(lines)) if not lines[i].startswith(" ")), len(lines))
    return "\n".join(lines[start:end])


def changes(part):
    """The text after each "change: " of a client's part."""
    return [line.strip()[len("change: "):] for line in part.splitlines() if line.strip().startswith("change: ")]


def apply_every_change(test, check, apply):
    """A broken setup's check (check() gives its exit status, report and the client's part): its first line and
    exit status speak of the clients' findings; every change line applied exactly as printed (by apply) leaves
    nothing to change and a report with nothing in it. The client's part after the changes."""
    rc, report, part = check()
    test.assertEqual(rc, 1, report)
    test.assertIn("the mail clients' part has", report.splitlines()[0])
    proposed = changes(part)
    test.assertTrue(proposed, part)
    for change in proposed:
        apply(change)
    rc, report, part = check()
    test.assertNotIn("change:", part)
    test.assertNotIn("none of this folder's", part)
    test.assertEqual(rc, 0, report)
    return part


def apply_settings_change(change):
    """A change of the form "in PATH, [Files]: KEY=VALUE" applied as a user would: the key line put into the
    [Files] section. False for any other change."""
    found = re.fullmatch(r"in (.*), \[Files\]: (\w+=.*)", change)
    if not found:
        return False
    with open(found.group(1), "rb") as f:
        text = f.read()
    line_end = b"\r\n" if b"\r\n" in text else b"\n"
    text = text.replace(b"[Files]" + line_end, b"[Files]" + line_end + found.group(2).encode() + line_end, 1)
    with open(found.group(1), "wb") as f:
        f.write(text)
    return True


class Terminal:
    """A tmux server of our own (its own socket) running one program in a window of fixed size."""

    count = itertools.count()

    def __init__(self, test, home, command, width=150, height=40):
        # A socket of its own for every terminal: a server just told to end may still hold the last one.
        self.socket = os.path.join(home.root, f"tmux-{next(Terminal.count)}.sock")
        self.home = home
        env = home.env()
        args = ["tmux", "-S", self.socket, "-f", "/dev/null", "new-session", "-d", "-x", str(width), "-y",
                str(height)]
        for key, value in env.items():
            args += ["-e", f"{key}={value}"]
        # The window stays after the program ends, so that its last screen can still be read.
        args += [command + "; echo '[program ended]' $?; sleep 600"]
        subprocess.run(args, check=True, env=env)
        # The pane's shell leads a process group of its own, with the program in it.
        self.pane = int(self.tmux("display-message", "-p", "#{pane_pid}"))
        test.addCleanup(self.close)

    def tmux(self, *args):
        return subprocess.run(["tmux", "-S", self.socket] + list(args), check=True, capture_output=True,
                              text=True).stdout

    def screen(self):
        return self.tmux("capture-pane", "-p", "-J")

    def keys(self, *keys):
        self.tmux("send-keys", *keys)

    def close(self):
        """Ends the program and the server; a program stuck in a signature command is not left behind."""
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(self.pane, sig)
            except ProcessLookupError:
                break
            time.sleep(0.2)
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], capture_output=True)


def drive(terminal, answers, done, timeout=MAIL_SENT_TIMEOUT, what="the program", nudge=None):
    """Answers the screen's prompts (pattern, keys), each once per screen it appears on, until done() is true.
    A program that draws only after a key gets the nudge keys when its screen has not changed for a second."""
    deadline = time.monotonic() + timeout
    last = None
    changed = time.monotonic()
    while time.monotonic() < deadline:
        if done():
            return
        screen = terminal.screen()
        if screen != last:
            last, changed = screen, time.monotonic()
            for pattern, keys in answers:
                if re.search(pattern, screen, re.M):
                    terminal.keys(*keys)
                    break
        elif nudge and time.monotonic() - changed > 1:
            terminal.keys(*nudge)
            changed = time.monotonic()
        time.sleep(0.15)
    fail_with(f"{what} did not finish within {timeout} s; its screen:\n{terminal.screen()}")


def parse(raw):
    """The message as its recipient reads it. A message handed over in the wire form (every line ending in CR LF)
    is read in that form; any other carriage return is part of the text."""
    if b"\n" in raw and raw.count(b"\r\n") == raw.count(b"\n"):
        raw = raw.replace(b"\r\n", b"\n")
    return email.message_from_bytes(raw, policy=email.policy.default)


def text_of(message):
    """The decoded text of the message's one text/plain part, and the charset it is labelled with."""
    parts = [part for part in message.walk() if part.get_content_type() == "text/plain"]
    if len(parts) != 1:
        fail_with(f"{len(parts)} text/plain parts in:\n{message}")
    part = parts[0]
    charset = part.get_content_charset() or "us-ascii"
    payload = part.get_payload(decode=True)
    try:
        return payload.decode(charset), charset
    except (UnicodeDecodeError, LookupError) as error:
        fail_with(f"the text is not {charset} as labelled ({error}): {payload!r}")


def signature_of(raw, header=HEADER, entries=ENTRIES):
    """Checks that the message carries one whole signature after one correct separator and returns the entry it
    carries (its index)."""
    text, _ = text_of(parse(raw))
    if "\r" in text:
        fail_with(f"stray carriage returns in the text: {text!r}")
    lines = text.split("\n")
    if lines.count("-- ") != 1:
        fail_with(f"{lines.count('-- ')} separator lines ('-- ') in: {text!r}")
    after = lines[lines.index("-- ") + 1:]
    while after and after[-1] == "":
        after.pop()
    expected_header = header[1:] if header and header[0] == "-- " else header
    if after[:len(expected_header)] != expected_header:
        fail_with(f"the header text is not whole after the separator: {after!r}")
    rest = after[len(expected_header):]
    for index, entry in enumerate(entries):
        if rest == entry:
            return index
    fail_with(f"no whole entry after the header: {rest!r}")


def assert_eight_bit_signature_in_utf8(test, raw):
    """The 8-bit texts, whole, in a text labelled (and encoded) as UTF-8."""
    signature_of(raw, entries=EIGHT_BIT_ENTRIES)
    test.assertEqual(text_of(parse(raw))[1], "utf-8")


def assert_shows_missing_settings(test, raw, edited):
    """The launcher's message in place of the signature: in the message sent and in the text the editor showed."""
    text, _ = text_of(parse(raw))
    for seen, where in ((text, "the message sent"), (edited.decode("utf-8"), "the text the editor showed")):
        seen = seen.replace("\r\n", "\n")
        test.assertIn("Orvo.ini was not found!\nSee Orvo Help!", seen, where)
        test.assertNotIn("Saying number", seen, where)


def assert_new_signatures(test, one_message, at_least=3, at_most=6):
    """Has one_message (which checks its message and returns the entry that it carries) make messages until two
    carry different entries. A fair draw among the 40 entries gives three in a row the same entry about once in
    1,600 runs, which is no fault; six in a row only a stuck draw does (or a fair one once in 100 million runs)."""
    indices = [one_message() for _ in range(at_least)]
    while len(set(indices)) == 1 and len(indices) < at_most:
        indices.append(one_message())
    test.assertGreater(len(set(indices)), 1, f"every message carries the same signature: entries {indices}")


class MailClientTest(unittest.TestCase):
    """Shows whole texts when two differ."""

    maxDiff = None
