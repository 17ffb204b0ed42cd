#!/usr/bin/python3
"""A soak: many calls of every kind against the stand-in exchange with the
program's windows open, and its memory before and after.

  soak.py [--build DIR] [--calls N] [--windows a,b,...] [--kinds a,b,...]
          [--seconds S] [--seed N] [--keep DIR]

The program logs in to the exchange (the demo scenario, the far end
answering on command), opens the windows named by --windows (each one
entry of the program's diagnostics ShowWindow: fronts, helds, parks,
personals, shorts, link, phonebook, about, history, accounts, log), makes a warm-up of calls, then
--calls calls in a random mix of the kinds (--kinds picks some):
  in        rings, answered here, hung up by the caller
  missed    rings and ends unanswered
  out       dialled here to an outside number, answered there, hung up here
  internal  dialled here to another line, hung up here
  transfer  an answered call transferred to another line
  queue     a second caller waits at the busy line (the fronts list), both end
  hold      an answered call held and taken back (double clicks in the
            helds window), then hung up by the caller
  park      an answered call parked and taken back (double clicks in the
            parks window), then hung up by the caller
After every call the line must be idle again with empty queues. The
resident memory is read after the warm-up and at the end; a build with
LeakSanitizer (--build build-asan) checks for leaks when the program ends
(its exit code). Finally no file the program wrote, and none of its
arguments, may hold the login password. Figures are printed at the end.
"""
import os
import random
import sys
import time
from collections import Counter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lindar_run as lr  # noqa: E402

PASSWORD = 'soak-run-Secret-6127'
LINE = '21'
WINDOWS = 'fronts,helds,parks,personals,shorts,link,phonebook,about,history,accounts,log'
KINDS = 'in,missed,out,internal,transfer,queue,hold,park'
CALLERS = ['0601234567', '0257000111', '0775123456']


class Soak:
    def __init__(self, args, root):
        self.args = args
        self.env = lr.isolated_env(os.path.join(root, 'user'), args.build)
        if args.sanitized:
            supp = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'lsan.supp')
            self.env['ASAN_OPTIONS'] = 'detect_leaks=1:strict_string_checks=1'
            self.env['LSAN_OPTIONS'] = 'suppressions=%s:print_suppressions=0' % os.path.abspath(supp)
        scenario = lr.demo_scenario(args.build, os.path.join(root, 'exchange.ini'), PASSWORD,
                                    {'AnswerDelay': 0, 'DialTimeout': 60000, 'TariffPulse': 0})
        self.exchange = lr.Exchange(args.build, scenario, os.path.join(root, 'exchange.log'), self.env)
        self.bus = lr.SessionBus(self.env)
        self.ini = lr.write_ini(self.env, {
            'TCP': {'IP': '127.0.0.1', 'Port': self.exchange.port},
            'USR': {'User': 'demo', 'Pass': PASSWORD, 'Line': LINE, 'Type': 'PBX', 'AutoLogin': 1},
            'XML': {'Trace': 1},
            'Main': {'Trace': 1, 'Lang': 'eng'},
        })
        self.program = lr.Program(args.build, self.env, os.path.join(root, 'lindar.log'))
        self.failures = []
        self.stats = Counter()
        self.longest = self.longest_busy = 0

    def fail(self, what):
        self.failures.append(what)
        print('FAIL ' + what, flush=True)

    def state(self, check, what, timeout=20):
        def probe():
            r = self.program.report()
            if r:
                self.longest = max(self.longest, int(r.get('stall', 0)))
                self.longest_busy = max(self.longest_busy, int(r.get('busy', 0)))
            return r if r and check(r) else None
        r = lr.wait_for(probe, timeout, 0.02)
        if not r:
            self.fail('%s not seen (last report %s)' % (what, self.program.report()))
        return r

    def call(self, kind):
        ex, pr = self.exchange.command, self.program.call
        caller = random.choice(CALLERS)
        if kind in ('in', 'missed', 'transfer', 'queue', 'hold', 'park'):
            ex('ring %s %s "Caller"' % (LINE, caller))
            if not self.state(lambda r: r.get('call') == 'RNG', kind + ': ringing'):
                return False
            if kind == 'missed':
                ex('hangup %s' % LINE)
            else:
                pr('Answer')
                if not self.state(lambda r: r.get('call') not in ('RNG', 'REL'), kind + ': answered'):
                    return False
                if kind == 'transfer':
                    # The caller waits while the line dials the target; hanging up hands it over.
                    pr('Transfer', '22')
                    self.state(lambda r: r.get('call') == 'DIA', kind + ': the target dialled', 10)
                    pr('HangUp')
                elif kind in ('hold', 'park'):
                    if not self.back_again(kind):
                        return False
                elif kind == 'queue':
                    ex('ring %s %s "Second"' % (LINE, random.choice(CALLERS)))
                    self.state(lambda r: r.get('fronts') not in ('0', '-1'), kind + ': waiting in the fronts')
                ex('hangup')
        else:
            pr('Dial', caller if kind == 'out' else '22')
            if not self.state(lambda r: r.get('call') not in ('REL', ''), kind + ': dialling'):
                return False
            if kind == 'out':
                ex('answer')
            pr('HangUp')
            ex('hangup')
        return bool(self.state(lambda r: r.get('call') == 'REL' and r.get('fronts') in ('0', '-1') and
                               r.get('helds') in ('0', '-1') and r.get('parks') in ('0', '-1'),
                               kind + ': idle again'))

    def back_again(self, kind):
        """Puts the answered call in the helds or parks and takes it back."""
        window = 'helds' if kind == 'hold' else 'parks'
        click = lambda row: self.program.call('DoubleClick', window, row, path=lr.DIAG_PATH,
                                              interface=lr.DIAG_METHOD.rsplit('.', 1)[0])
        if not click('-1' if kind == 'hold' else '0')[0]:
            return self.fail(kind + ': no line to double-click in ' + window)
        if not self.state(lambda r: r.get(window) == '1', kind + ': the call in the ' + window):
            return False
        if not click('0')[0]:
            return self.fail(kind + ': the call not in the ' + window + ' window')
        return bool(self.state(lambda r: r.get(window) == '0' and r.get('call') not in ('RNG', 'REL'),
                               kind + ': the call taken back'))

    def run(self):
        if not self.state(lambda r: r.get('session') == 'Open' and r.get('windows') == '1', 'the login', 60):
            return
        for name in self.args.windows.split(','):
            if name and not self.program.show_window(name):
                self.fail('no window %s to open' % name)
        kinds = self.args.kinds.split(',')
        deadline = time.monotonic() + self.args.seconds
        for _ in range(self.args.warmup):
            self.call(random.choice(kinds))
        self.rss_before = self.program.rss_kb()
        self.longest = self.longest_busy = 0
        began = time.monotonic()
        for n in range(self.args.calls):
            if time.monotonic() >= deadline:
                self.fail('the time limit ended the run after %d calls' % n)
                break
            kind = random.choice(kinds)
            if self.call(kind):
                self.stats[kind] += 1
            else:
                self.stats['failed ' + kind] += 1
                self.exchange.command('hangup')
                self.program.call('HangUp')
            if lr.argument_holds(self.program.proc.pid, PASSWORD):
                self.fail('the password is in the arguments')
            if n % 1000 == 999:
                print('%d calls, %.0f s, RSS %s kB' % (n + 1, time.monotonic() - began, self.program.rss_kb()),
                      flush=True)
        self.seconds = time.monotonic() - began
        self.rss_after = self.program.rss_kb()

    def stop(self):
        code = self.program.stop(60)
        if code != 0:
            self.fail('lindar ended with %s (a sanitizer report is in its log)' % code)
        self.exchange.stop()
        self.bus.stop()
        return code


def main():
    ap = lr.arguments(__doc__, 7200)
    ap.add_argument('--calls', type=int, default=10000)
    ap.add_argument('--warmup', type=int, default=200, help='calls before the first memory figure')
    ap.add_argument('--windows', default=WINDOWS, help='windows to open (comma-separated)')
    ap.add_argument('--kinds', default=KINDS, help='kinds of calls (comma-separated)')
    args = ap.parse_args()
    seed, root = lr.begin(args, 'lindar-soak.')
    args.sanitized = 'asan' in os.path.basename(args.build)
    soak = Soak(args, root)
    code = None
    try:
        soak.run()
    finally:
        code = soak.stop()
        found, scanned = lr.scan_for_password([os.path.join(root, 'user')], PASSWORD, skip=[soak.ini])
        log = open(os.path.join(root, 'lindar.log'), errors='replace').read()
        if not args.keep:
            lr.remove(root)
    for path in found:
        soak.fail('the password is in ' + os.path.relpath(path, root))
    print('seed %d; %d calls in %.0f s: %s' % (seed, sum(v for k, v in soak.stats.items() if ' ' not in k),
                                               getattr(soak, 'seconds', 0), dict(soak.stats)))
    print('RSS after the warm-up %s kB, after the calls %s kB' % (getattr(soak, 'rss_before', None),
                                                                 getattr(soak, 'rss_after', None)))
    print('longest stall %d ms (the program busy in one at most %d ms); exit code %s%s' % (
        soak.longest, soak.longest_busy, code,
        '; LeakSanitizer: ' + ('leaks reported' if 'LeakSanitizer' in log else 'no leaks reported')
        if args.sanitized else ''))
    print('files scanned for the password %d; failures %d' % (scanned, len(soak.failures)))
    sys.exit(1 if soak.failures else 0)


if __name__ == '__main__':
    main()
