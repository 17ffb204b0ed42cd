"""What the tools that drive Lindar from outside share: a folder of their own
with HOME and the XDG folders, the settings file (its search kept on
loopback), the stand-in exchange with its control port, a private session
bus, the program's diagnostics report, and the scan for the run's password
in what the program wrote and in its arguments.
"""
import argparse
import os
import random
import re
import shutil
import socket
import subprocess
import tempfile
import time

DATA_SUBFOLDER = os.path.join('K7 Varnostel a.s.', 'Torva Lindar', 'Lindar')
DIAG_PATH = '/cz/k7varnostel/Lindar/Diagnostics'
DIAG_METHOD = 'cz.k7varnostel.Lindar.Diagnostics.Report'
SERVICE = 'cz.k7varnostel.Lindar'


def arguments(doc, seconds):
    """A parser with the options every tool has: --build, --seconds, --seed, --keep."""
    ap = argparse.ArgumentParser(description=doc, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--build', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'build'))
    ap.add_argument('--seconds', type=float, default=seconds, help='time limit of the run')
    ap.add_argument('--seed', type=int, default=None)
    ap.add_argument('--keep', help='work in this (new) folder and leave it')
    return ap


def begin(args, prefix):
    """Seeds the random choices and makes the work folder: (seed, folder)."""
    args.build = os.path.abspath(args.build)
    for exe in ('lindar', 'lindar-pbxsim'):
        if not os.access(os.path.join(args.build, 'bin', exe), os.X_OK):
            raise SystemExit('%s is not built in %s' % (exe, args.build))
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    random.seed(seed)
    if args.keep:
        os.makedirs(args.keep)
        return seed, args.keep
    return seed, tempfile.mkdtemp(prefix=prefix)


def isolated_env(root, build):
    """An environment whose HOME and XDG folders are under root."""
    env = dict(os.environ)
    for var, sub in (('HOME', 'home'), ('XDG_DATA_HOME', 'data'), ('XDG_CONFIG_HOME', 'config'),
                     ('XDG_CACHE_HOME', 'cache'), ('XDG_RUNTIME_DIR', 'runtime')):
        env[var] = os.path.join(root, sub)
        os.makedirs(env[var], mode=0o700, exist_ok=True)
    env['QT_QPA_PLATFORM'] = 'offscreen'
    env['LINDAR_INSTALL_DIR'] = os.path.join(build, 'bin')
    env.pop('DBUS_SESSION_BUS_ADDRESS', None)
    return env


def data_folder(env):
    return os.path.join(env['XDG_DATA_HOME'], DATA_SUBFOLDER)


def write_ini(env, sections):
    """The program's lindar.ini from {section: {key: value}}; the search
    always stays on loopback. Returns its path."""
    folder = data_folder(env)
    os.makedirs(folder, mode=0o700, exist_ok=True)
    sections = {k: dict(v) for k, v in sections.items()}
    sections.setdefault('TCP', {})['Broadcast'] = '127.255.255.255'
    path = os.path.join(folder, 'lindar.ini')
    with open(path, 'w') as f:
        for name, keys in sections.items():
            f.write('[%s]\r\n' % name)
            for k, v in keys.items():
                f.write('%s=%s\r\n' % (k, v))
    os.chmod(path, 0o600)
    return path


def demo_scenario(build, path, password, calls=None):
    """The demo scenario with the demo user's password replaced, and keys of
    its [Calls] section replaced by calls."""
    with open(os.path.join(build, 'bin', 'Scenarios', 'demo.ini')) as f:
        text = f.read()
    text = text.replace('Name=demo\nPass=1234\n', 'Name=demo\nPass=%s\n' % password, 1)
    if password not in text:
        raise RuntimeError('the demo scenario has no demo user to give the password')
    for key, value in (calls or {}).items():
        text, n = re.subn(r'(?m)^%s=.*$' % re.escape(key), '%s=%s' % (key, value), text, count=1)
        if n != 1:
            raise RuntimeError('the demo scenario has no [Calls] key ' + key)
    with open(path, 'w') as f:
        f.write(text)
    return path


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def wait_for(check, timeout, step=0.05):
    """check() until it gives a true value or timeout seconds pass."""
    end = time.monotonic() + timeout
    while True:
        value = check()
        if value or time.monotonic() >= end:
            return value
        time.sleep(step)


class Exchange:
    """lindar-pbxsim on loopback with a control port."""

    def __init__(self, build, scenario, log_path, env):
        self.port, self.control_port = free_port(), free_port()
        self.log = open(log_path, 'wb')
        self.proc = subprocess.Popen(
            [os.path.join(build, 'bin', 'lindar-pbxsim'), '--scenario', scenario, '--address', '127.0.0.1',
             '--port', str(self.port), '--control-port', str(self.control_port), '--search-listen',
             '127.255.255.255', '--search-port', str(free_port())],
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT, env=env)
        if not wait_for(lambda: self._listening(), 20):
            raise RuntimeError('the stand-in exchange did not start (%s)' % log_path)

    def _listening(self):
        if self.proc.poll() is not None:
            raise RuntimeError('the stand-in exchange ended with %s' % self.proc.returncode)
        try:
            socket.create_connection(('127.0.0.1', self.control_port), timeout=1).close()
            return True
        except OSError:
            return False

    def command(self, line):
        with socket.create_connection(('127.0.0.1', self.control_port), timeout=30) as s:
            s.sendall(line.encode('utf-8') + b'\n')
            reply = b''
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                reply += chunk
        return reply.decode('utf-8', 'replace').strip()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()


class SessionBus:
    """A private session bus (dbus-daemon) for one program."""

    def __init__(self, env):
        self.proc = subprocess.Popen(['dbus-daemon', '--session', '--nofork', '--print-address=1'],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
        self.address = self.proc.stdout.readline().decode().strip()
        if not self.address:
            raise RuntimeError('dbus-daemon gave no address')
        env['DBUS_SESSION_BUS_ADDRESS'] = self.address

    def stop(self):
        self.proc.terminate()
        self.proc.wait()


class Program:
    """lindar with the stall probe on, reached through its diagnostics report."""

    def __init__(self, build, env, log_path, args=()):
        self.env = dict(env)
        self.env['LINDAR_STALL_PROBE'] = '1'
        self.log = open(log_path, 'wb')
        self.proc = subprocess.Popen([os.path.join(build, 'bin', 'lindar')] + list(args), env=self.env,
                                     stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT)

    def report(self):
        """The diagnostics as {name: value}, or None while not reachable."""
        if self.proc.poll() is not None:
            raise RuntimeError('lindar ended with %s' % self.proc.returncode)
        try:
            p = subprocess.run(['dbus-send', '--session', '--print-reply=literal', '--reply-timeout=10000',
                                '--dest=' + SERVICE, DIAG_PATH, DIAG_METHOD], env=self.env,
                               capture_output=True, timeout=30)
        except subprocess.TimeoutExpired:
            return None
        if p.returncode != 0:
            return None
        out = {}
        for line in p.stdout.decode('utf-8', 'replace').splitlines():
            name, eq, value = line.strip().partition('=')
            if eq:
                out[name] = value
        return out

    def call(self, method, *args, path='/cz/k7varnostel/Lindar', interface=SERVICE):
        """A method of the program's D-Bus interface with string arguments:
        (ok, reply or error text)."""
        p = subprocess.run(['dbus-send', '--session', '--print-reply=literal', '--reply-timeout=10000',
                            '--dest=' + SERVICE, path, interface + '.' + method] +
                           ['string:' + a for a in args], env=self.env, capture_output=True, timeout=30)
        return p.returncode == 0, (p.stdout if p.returncode == 0 else p.stderr).decode('utf-8', 'replace').strip()

    def show_window(self, name):
        ok, reply = self.call('ShowWindow', name, path=DIAG_PATH, interface=DIAG_METHOD.rsplit('.', 1)[0])
        return ok and reply.endswith('true')

    def cmdline(self):
        try:
            with open('/proc/%d/cmdline' % self.proc.pid, 'rb') as f:
                return f.read()
        except OSError:
            return b''

    def rss_kb(self):
        try:
            with open('/proc/%d/status' % self.proc.pid) as f:
                m = re.search(r'^VmRSS:\s+(\d+)', f.read(), re.M)
                return int(m.group(1)) if m else None
        except OSError:
            return None

    def stop(self, timeout=20):
        """Ends the program as a user would (SIGTERM closes its window);
        returns its exit code, or 'hung' when it did not end in time (its
        threads' stacks then go to its log before it is killed)."""
        hung = False
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout)
            except subprocess.TimeoutExpired:
                hung = True
                self.log.write(b'\n-- did not end within %d s of SIGTERM; its stacks:\n' % timeout)
                self.log.flush()
                subprocess.run(['gdb', '-p', str(self.proc.pid), '-batch', '-ex', 'thread apply all bt'],
                               stdout=self.log, stderr=subprocess.STDOUT, timeout=120)
                self.proc.kill()
                self.proc.wait()
        self.log.close()
        return 'hung' if hung else self.proc.returncode


def password_needles(password):
    return [password.encode(), password.encode('utf-16-le')]


def scan_for_password(roots, password, skip=()):
    """The files under roots (but skip) that hold the password, and the
    number of files scanned."""
    needles = password_needles(password)
    skip = {os.path.abspath(p) for p in skip}
    found, scanned = [], 0
    for root in roots:
        for base, _, names in os.walk(root):
            for n in names:
                path = os.path.abspath(os.path.join(base, n))
                if path in skip or os.path.islink(path) or not os.path.isfile(path):
                    continue
                scanned += 1
                with open(path, 'rb') as f:
                    data = f.read()
                if any(x in data for x in needles):
                    found.append(path)
    return found, scanned


def argument_holds(pid, password):
    """Whether /proc/PID/cmdline holds the password (False once the process is gone)."""
    try:
        with open('/proc/%d/cmdline' % pid, 'rb') as f:
            data = f.read()
    except OSError:
        return False
    return any(x in data for x in password_needles(password))


def remove(root):
    shutil.rmtree(root, ignore_errors=True)
