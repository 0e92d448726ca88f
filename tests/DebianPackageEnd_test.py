"""The package test ended from outside leaves no throw-away layer of its Debian system behind: ended by a signal
to its process group (a time-out, CI stopping a job, the terminal closed, Ctrl-C) it removes its own layer;
killed outright, it leaves it, and the next run removes it.

Usage: DebianPackageEnd_test.py PACKAGE.deb. Each case runs tests/DebianPackage_test.py as far as its install,
with the kept Debian system in build/ (made first where it is missing)."""
import glob
import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PACKAGE_TEST = os.path.join(SOURCE, 'tests', 'DebianPackage_test.py')
PACKAGE = ''


def run_folders():
    """Every throw-away layer's folder, where runs keep them and where earlier ones did."""
    return set(glob.glob(os.path.join(SOURCE, 'build', 'debian-runs', 'orvo-deb-root-*')) +
               glob.glob(os.path.join(tempfile.gettempdir(), 'orvo-deb-root-*')))


class PackageTestEndTest(unittest.TestCase):
    def start(self):
        """A package test in a process group of its own, once its layer is in use; and that layer's folder."""
        before = run_folders()
        output = tempfile.TemporaryFile()
        self.addCleanup(output.close)
        run = subprocess.Popen(['/usr/bin/python3', PACKAGE_TEST, PACKAGE], stdout=output,
                               stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, start_new_session=True)
        self.addCleanup(self.end, run, signal.SIGKILL)
        end = time.monotonic() + 900
        while time.monotonic() < end and run.poll() is None:
            new = [folder for folder in run_folders() - before if os.path.isdir(os.path.join(folder, 'upper'))]
            if new:
                # Well into the install that fills the layer.
                time.sleep(5)
                return run, new[0]
            time.sleep(0.2)
        output.seek(0)
        self.fail(f'no layer came up; the package test said:\n{output.read().decode(errors="replace")}')

    @staticmethod
    def end(run, number):
        if run.poll() is None:
            os.killpg(run.pid, number)
        run.wait(timeout=120)

    def test_ended_by_a_signal_to_its_group_it_removes_its_layer(self):
        for number in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=number.name):
                run, folder = self.start()
                self.end(run, number)
                self.assertFalse(os.path.exists(folder))

    def test_the_layer_of_a_killed_run_is_removed_by_the_next(self):
        run, killed = self.start()
        self.end(run, signal.SIGKILL)
        self.assertTrue(os.path.exists(killed), 'a killed run cannot remove its layer')
        run, folder = self.start()
        self.assertFalse(os.path.exists(killed))
        self.end(run, signal.SIGINT)
        self.assertFalse(os.path.exists(folder))


if __name__ == '__main__':
    PACKAGE = os.path.abspath(sys.argv.pop(1))
    unittest.main()
