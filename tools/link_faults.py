#!/usr/bin/python3
"""Link faults against the stand-in exchange, through a fault-injecting TCP
proxy between Lindar and the exchange, checked from outside.

  link_faults.py [--build DIR] [--drops N] [--rounds N] [--lanes N]
                 [--seconds S] [--seed N] [--keep DIR]

Each lane is one program with its own folders, private session bus,
exchange and proxy. The faults, spread over the lanes:
  breaks (--drops of them, each at a random moment and with a call ringing
  that ends while the link is down): the exchange drops the connection, the
  exchange restarts (not ready for a while), the proxy cuts the stream
  after a random number of bytes (mid-element), the proxy cuts inside the
  next login's PBXINFO answer or right after the OPEN request;
  and --rounds rounds of: an exchange that stops reading, one that accepts
  and never answers, LIVE answers that never come, garbage and NUL bytes
  between units, a unit split into single bytes, a 1 MB unit, 10,000 events
  in one burst.
After each fault the program must be logged in again (a break: a new
login; the others: the same session still working), show the exchange's
state and no stale one (call state REL, empty fronts, helds and parks, a
ring seen and gone, the record windows holding as many records as the
exchange's history, accounts and log), and its event loop must not have stalled longer than
--stall-ms (50) since the last check by its own work, as its stall probe
reports on its diagnostics interface (a stall in which the program used
less processor time than that is the machine's, counted apart). Finally no file the program wrote and none of its
arguments may hold the login password.

Exit code 0 when every check passed; figures are printed at the end.
"""
import os
import random
import socket
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lindar_run as lr  # noqa: E402

PASSWORD = 'faults-run-Secret-8305'
LINE = '21'
CALLER = '0601234567'


class Proxy:
    """Loopback TCP proxy between the program and the exchange. The stream
    from the exchange is passed on in whole units (up to the last ">"), so
    bytes put in by inject() land between units."""

    def __init__(self, upstream_port):
        self.upstream_port = upstream_port
        self.server = socket.socket()
        self.server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.server.bind(('127.0.0.1', 0))
        self.server.listen(8)
        self.port = self.server.getsockname()[1]
        self.lock = threading.RLock()
        self.silent = 0          # connections still to accept and never answer
        self.stop_reading = False  # the program's bytes are no longer read
        self.drop_live = False   # LIVE answers are swallowed
        self.split = False       # the exchange's bytes go out one at a time
        self.cut_after = None    # cut once this many more bytes went to the program
        self.cut_in = None       # cut inside the next element holding this text
        self.cut_on_request = None  # cut right after a request holding this text
        self.connections = 0
        self.cuts = 0
        self.client = self.upstream = None
        self.closed = False
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while not self.closed:
            try:
                c, _ = self.server.accept()
            except OSError:
                return
            with self.lock:
                self.connections += 1
                self._close_pair()
                if self.silent > 0:
                    self.silent -= 1
                    self.client = c  # held open, never answered
                    continue
                try:
                    u = socket.create_connection(('127.0.0.1', self.upstream_port), timeout=10)
                except OSError:
                    c.close()
                    continue
                u.settimeout(None)
                for s in (c, u):
                    s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
                self.client, self.upstream = c, u
            threading.Thread(target=self._down, args=(u, c), daemon=True).start()
            threading.Thread(target=self._up, args=(c, u), daemon=True).start()

    def _close_pair(self):
        for s in (self.client, self.upstream):
            if s is not None:
                try:
                    s.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass
                s.close()
        self.client = self.upstream = None

    def cut(self):
        with self.lock:
            if self.client is not None:
                self.cuts += 1
            self._close_pair()

    def _receive(self, s, c):
        """The next bytes from s, or None (both closed when c is still the
        connection) once it ends or c is no longer the connection."""
        try:
            data = s.recv(65536)
        except OSError:
            data = b''
        with self.lock:
            if data and self.client is c:
                return data
            if self.client is c:
                self._close_pair()
            return None

    def _up(self, c, u):
        """Program to exchange."""
        while True:
            while self.stop_reading and self.client is c:
                time.sleep(0.02)
            data = self._receive(c, c)
            with self.lock:
                if data is None:
                    return
                if self.stop_reading:
                    # Read before the exchange stopped: it never sees them.
                    continue
                try:
                    u.sendall(data)
                except OSError:
                    self._close_pair()
                    return
                if self.cut_on_request and self.cut_on_request in data:
                    self.cut_on_request = None
                    self.cuts += 1
                    self._close_pair()
                    return

    def _down(self, u, c):
        """Exchange to program, whole units at a time."""
        pending = b''
        while True:
            data = self._receive(u, c)
            with self.lock:
                if data is None:
                    return
                pending += data
                end = pending.rfind(b'>') + 1
                if end == 0:
                    continue
                out, pending = pending[:end], pending[end:]
                if self.drop_live:
                    out = b''.join(x + b'>' for x in out.split(b'>')[:-1] if b'Type="LIVE"' not in x)
                if self.cut_in and self.cut_in in out:
                    at = out.index(self.cut_in)
                    out = out[:random.randint(at, len(out) - 1)]
                    self.cut_in = None
                    self.cut_after = len(out)
                if self.cut_after is not None and self.cut_after <= len(out):
                    self._send(c, out[:self.cut_after])
                    self.cut_after = None
                    self.cuts += 1
                    self._close_pair()
                    return
                if self.cut_after is not None:
                    self.cut_after -= len(out)
                if not self._send(c, out):
                    self._close_pair()
                    return

    def _send(self, c, data):
        try:
            if self.split:
                for i in range(len(data)):
                    c.send(data[i:i + 1])
                    time.sleep(0.0002)
            else:
                c.sendall(data)
            return True
        except OSError:
            return False

    def inject(self, data):
        """Bytes to the program between two units of the exchange's."""
        with self.lock:
            if self.client is None:
                return False
            try:
                self.client.sendall(data)
                return True
            except OSError:
                return False

    def close(self):
        self.closed = True
        self.server.close()
        with self.lock:
            self._close_pair()


class Failures:
    def __init__(self):
        self.items = []
        self.lock = threading.Lock()

    def add(self, where, what):
        with self.lock:
            self.items.append('%s: %s' % (where, what))
        print('FAIL %s: %s' % (where, what), flush=True)


class Lane:
    def __init__(self, n, args, root, failures, stats):
        self.n, self.args, self.failures, self.stats = n, args, failures, stats
        self.root = os.path.join(root, 'lane%d' % n)
        os.makedirs(self.root)
        self.env = lr.isolated_env(os.path.join(self.root, 'user'), args.build)
        scenario = lr.demo_scenario(args.build, os.path.join(self.root, 'exchange.ini'), PASSWORD)
        self.exchange = lr.Exchange(args.build, scenario, os.path.join(self.root, 'exchange.log'), self.env)
        self.proxy = Proxy(self.exchange.port)
        self.bus = lr.SessionBus(self.env)
        self.ini = lr.write_ini(self.env, {
            'TCP': {'IP': '127.0.0.1', 'Port': self.proxy.port},
            'USR': {'User': 'demo', 'Pass': PASSWORD, 'Line': LINE, 'Type': 'PBX', 'AutoLogin': 1},
            'XML': {'Trace': 1, 'Live': args.live},
            'Main': {'Trace': 1, 'Lang': 'eng'},
        })
        self.program = lr.Program(args.build, self.env, os.path.join(self.root, 'lindar.log'))
        self.logins = 0
        self.longest = self.longest_busy = 0
        self.state = None

    def stop(self):
        code = self.program.stop()
        if code != 0:
            self.failures.add('lane %d' % self.n, 'lindar ended with %s' % code)
        self.proxy.close()
        self.exchange.stop()
        self.bus.stop()

    # ------------------------------------------------------------ checks
    def report(self):
        r = self.program.report()
        if r:
            stall, busy = int(r.get('stall', '0')), int(r.get('busy', '0'))
            self.longest = max(self.longest, stall)
            self.longest_busy = max(self.longest_busy, busy)
            if busy > self.args.stall_ms:
                self.failures.add(self.where, 'the event loop stalled %d ms, %d ms of it busy' % (stall, busy))
            elif stall > self.args.stall_ms:
                self.stats['machine stalls'] += 1
            self.state = r
        return r

    def wait(self, what, check, timeout):
        r = lr.wait_for(lambda: (lambda x: x if x and check(x) else None)(self.report()), timeout, 0.1)
        if not r:
            self.failures.add(self.where, '%s not seen within %d s (last report %s)' % (what, timeout, self.state))
        return r

    def logged_in(self, new_login, timeout):
        want = self.logins + (1 if new_login else 0)
        r = self.wait('a login' if new_login else 'the session', lambda x: x.get('session') == 'Open' and
                      int(x.get('logins', 0)) >= want and x.get('call') == 'REL', timeout)
        if r:
            if new_login and int(r['logins']) > want:
                self.stats['extra logins'] += int(r['logins']) - want
            self.logins = int(r['logins'])
        return r

    def fresh(self):
        """The exchange's state and nothing older: an idle line, empty queues,
        then a ring that shows and ends."""
        where = self.where
        r = self.wait('an idle line with empty queues', lambda x: x.get('call') == 'REL' and
                      x.get('fronts') in ('0', '-1') and x.get('helds') in ('0', '-1') and
                      x.get('parks') in ('0', '-1'), 15)
        if not r:
            return False
        self.exchange.command('ring %s %s "Alpha"' % (LINE, CALLER))
        ok = self.wait('the ring', lambda x: x.get('call') == 'RNG', 15)
        self.exchange.command('hangup %s' % LINE)
        ok = self.wait('the ring ended', lambda x: x.get('call') == 'REL', 15) and ok
        # The record windows show the exchange's lists as they are now, the
        # missed ring among them.
        counts = self.exchange.command('records %s' % LINE).split()
        want = ','.join(counts[i + 1] for i in range(len(counts) - 1) if counts[i] in ('HIST', 'ACC', 'LOG'))
        ok = self.wait('the record windows at %s' % want, lambda x: x.get('records') == want, 15) and ok
        self.where = where
        return bool(ok)

    def handle(self):
        return (self.state or {}).get('handle', '-1')

    # ------------------------------------------------------------ faults
    def ring_then(self, cause):
        """A call rings, the link breaks by cause(), the call ends while it
        is down; then the new login must not show it."""
        self.exchange.command('ring %s %s "Alpha"' % (LINE, CALLER))
        self.wait('the ring before the break', lambda x: x.get('call') == 'RNG', 15)
        time.sleep(random.uniform(0, 0.3))
        cause()
        self.exchange.command('hangup %s' % LINE)

    def fault_drop(self):
        self.ring_then(lambda: self.exchange.command('drop'))

    def fault_restart(self):
        self.ring_then(lambda: self.exchange.command('restart %d' % random.randint(500, 4000)))

    def fault_cut_bytes(self):
        def cause():
            self.proxy.cut_after = random.randint(1, 300)
            # Traffic to cut: the answers to a ring's lists.
            self.exchange.command('hangup %s' % LINE)
            self.exchange.command('ring %s %s "Beta"' % (LINE, CALLER))
            if not lr.wait_for(lambda: self.proxy.cut_after is None, 10):
                self.proxy.cut_after = None
                self.proxy.cut()
        self.ring_then(cause)

    def fault_cut_login(self):
        def cause():
            if random.random() < 0.5:
                self.proxy.cut_in = b'Type="PBXINFO"'
            else:
                self.proxy.cut_on_request = b'Type="OPEN"'
            self.proxy.cut()
        self.ring_then(cause)
        lr.wait_for(lambda: self.proxy.cut_in is None and self.proxy.cut_on_request is None, 30)

    def fault_stop_reading(self):
        self.proxy.stop_reading = True
        # The exchange does not read, but the program still has its part to say.
        self.exchange.command('ring %s %s "Alpha"' % (LINE, CALLER))
        lr.wait_for(lambda: self.proxy.connections > self.connections_before, 2 * self.args.live + 15)
        self.proxy.stop_reading = False
        self.exchange.command('hangup %s' % LINE)

    def fault_silent(self):
        self.proxy.silent = 1
        self.proxy.cut()

    def fault_no_live(self):
        self.proxy.drop_live = True
        lr.wait_for(lambda: self.proxy.connections > self.connections_before, 2 * self.args.live + 15)
        self.proxy.drop_live = False

    def fault_garbage(self):
        junk = bytes(random.choice([0, 1, 7, 8, 13, 10, 32, 0x7f, 0xff, 0x80]) if random.random() < 0.5
                     else random.randint(0, 255) for _ in range(random.randint(1, 2000)))
        junk = junk.replace(b'>', b'').replace(b'<', b'')
        self.proxy.inject(junk + b'\0\0\0')
        self.exchange.command('ring %s %s "Alpha"' % (LINE, CALLER))
        self.proxy.inject(b'\0' * 17 + junk[:50])
        self.wait('the ring after the garbage', lambda x: x.get('call') == 'RNG', 15)
        self.exchange.command('hangup %s' % LINE)

    def fault_split(self):
        self.proxy.split = True
        self.exchange.command('ring %s %s "Alpha"' % (LINE, CALLER))
        self.wait('the ring in single bytes', lambda x: x.get('call') == 'RNG', 20)
        self.exchange.command('hangup %s' % LINE)
        self.wait('its end in single bytes', lambda x: x.get('call') == 'REL', 20)
        self.proxy.split = False

    def fault_huge(self):
        h = self.handle().encode()
        unit = b'<ans Type="STATE" Handle="' + h + b'" State="CAL" Status="' + b'x' * (1 << 20) + b'" />'
        self.proxy.inject(unit)
        # and a list whose opening and entry are as long
        self.proxy.inject(b'<ans Type="RING" Handle="' + h + b'" Act="ACT" ' + b'y' * (1 << 20) + b'>')
        self.proxy.inject(b'<call Pos="0" Port="CO1" Cid="' + b'9' * (1 << 20) + b'" /></ans>')

    def fault_burst(self):
        h = self.handle().encode()
        parts = []
        for i in range(10000 - 2):
            if i % 10 == 5:
                parts.append(b'<ans Type="RING" Handle="' + h + b'" Act="ACT"><call Pos="0" Port="CO1" Cid="0601%06d"'
                             b' Dest="21" /></ans>' % i)
            elif i % 10 == 6:
                parts.append(b'<ans Type="RING" Handle="' + h + b'" Act="END" />')
            else:
                parts.append(b'<ans Type="STATE" Handle="' + h + b'" State="%s" Status="" Hfree="0" Mic="0"'
                             b' Menu="0" />' % (b'RNG' if i % 2 else b'REL'))
        parts.append(b'<ans Type="RING" Handle="' + h + b'" Act="END" />')
        parts.append(b'<ans Type="STATE" Handle="' + h + b'" State="REL" Status="" Hfree="0" Mic="0" Menu="0" />')
        self.proxy.inject(b''.join(parts))

    BREAKS = ['drop', 'restart', 'cut_bytes', 'cut_login']
    OTHERS = ['stop_reading', 'silent', 'no_live', 'garbage', 'split', 'huge', 'burst']
    RELOGIN = {'drop', 'restart', 'cut_bytes', 'cut_login', 'stop_reading', 'silent', 'no_live'}

    def run(self, faults, deadline):
        try:
            self.run_faults(faults, deadline)
        except RuntimeError as e:  # the program or the exchange ended
            self.failures.add(self.where, str(e))
            self.stats['left out'] += 1

    def run_faults(self, faults, deadline):
        self.where = 'lane %d start' % self.n
        if not self.logged_in(True, 40):
            return
        self.report()  # the start's stalls (loading) are not a fault's
        self.longest = self.longest_busy = 0
        for k, name in enumerate(faults):
            if time.monotonic() >= deadline:
                self.stats['left out'] += len(faults) - k
                break
            self.where = 'lane %d fault %d (%s)' % (self.n, k, name)
            self.connections_before = self.proxy.connections
            self.logins_extra = 0
            began = time.monotonic()
            getattr(self, 'fault_' + name)()
            relogin = name in self.RELOGIN
            if relogin:
                self.logins += self.logins_extra
            if self.logged_in(relogin, 60) and self.fresh():
                self.stats['faults ' + name] += 1
                self.stats['recovery ' + name] = max(self.stats['recovery ' + name], time.monotonic() - began)
            if lr.argument_holds(self.program.proc.pid, PASSWORD):
                self.failures.add(self.where, 'the password is in the arguments')


def main():
    ap = lr.arguments(__doc__, 3600)
    ap.add_argument('--drops', type=int, default=1000, help='breaks at random moments')
    ap.add_argument('--rounds', type=int, default=3, help='rounds of the other faults')
    ap.add_argument('--lanes', type=int, default=6, help='programs at once')
    ap.add_argument('--live', type=int, default=2, help='keepalive period of the programs, s')
    ap.add_argument('--stall-ms', type=int, default=50)
    ap.add_argument('--faults', help='only these faults (comma-separated names)')
    args = ap.parse_args()
    seed, root = lr.begin(args, 'lindar-faults.')
    began = time.monotonic()
    deadline = began + args.seconds
    failures = Failures()
    from collections import Counter
    stats = Counter()

    breaks, others = Lane.BREAKS, Lane.OTHERS
    if args.faults:
        wanted = args.faults.split(',')
        unknown = set(wanted) - set(breaks + others)
        if unknown:
            sys.exit('no such fault: ' + ', '.join(sorted(unknown)))
        breaks, others = [f for f in breaks if f in wanted], [f for f in others if f in wanted]
    faults = ([random.choice(breaks) for _ in range(args.drops)] if breaks else []) + others * args.rounds
    random.shuffle(faults)
    lanes, threads, found, scanned = [], [], [], 0
    try:
        for n in range(max(1, args.lanes)):
            lanes.append(Lane(n, args, root, failures, stats))
        for n, lane in enumerate(lanes):
            t = threading.Thread(target=lane.run, args=(faults[n::len(lanes)], deadline))
            t.start()
            threads.append(t)
        for t in threads:
            t.join()
    finally:
        for lane in lanes:
            lane.stop()
        for lane in lanes:
            f, s = lr.scan_for_password([os.path.join(lane.root, 'user')], PASSWORD, skip=[lane.ini])
            found += f
            scanned += s
        if not args.keep:
            lr.remove(root)
    for path in found:
        failures.add('secrets', 'the password is in ' + os.path.relpath(path, root))
    print('seed %d, %.1f s, %d lanes' % (seed, time.monotonic() - began, len(lanes)))
    for name in Lane.BREAKS + Lane.OTHERS:
        if stats['faults ' + name]:
            print('%-13s %5d recovered, slowest %.1f s' % (name, stats['faults ' + name],
                                                           stats['recovery ' + name]))
    print('breaks recovered %d of %d; logins beyond the expected %d; cuts by the proxy %d' % (
        sum(stats['faults ' + n] for n in Lane.BREAKS), args.drops, stats['extra logins'],
        sum(lane.proxy.cuts for lane in lanes)))
    print('longest stall after the start, per lane: %s ms, the program busy in a stall at most %s ms' % (
        ', '.join(str(lane.longest) for lane in lanes), ', '.join(str(lane.longest_busy) for lane in lanes)))
    print('reports with a stall over %d ms while the program was not busy for it (a busy machine): %d' % (
        args.stall_ms, stats['machine stalls']))
    print('files scanned for the password %d' % scanned)
    if stats['left out']:
        failures.add('time', 'the time limit left %d faults out' % stats['left out'])
    print('failures %d' % len(failures.items))
    sys.exit(1 if failures.items else 0)


if __name__ == '__main__':
    main()
