#!/usr/bin/python3
"""Kills phone book writers with SIGKILL at random moments and checks what
they leave, then lets two writers share one phone book.

  phonebook_kill.py [--build DIR] [--kills N] [--writes N] [--imports N]
                    [--pair-rounds N] [--seconds S] [--seed N] [--keep DIR]

1. Writes: lindar-pb-writer posts, edits and deletes records through
   TPhoneBook and prints each write once it is committed; it is killed at a random moment, again and
   again, until --kills kills and --writes committed writes are done.
2. Imports: `lindar --phonebook-import` of two alternating text sets, each
   killed at a random moment; --imports of them.
3. Pairs: two writers on one phone book at once, one of them killed at a
   random moment in every other round; --pair-rounds rounds.

After every kill the tables must open in Lindar (lindar-pb-writer dump) with
no damage, read the same in python3-dbf, and hold every committed record
once, whole (its memo and fields as written); python3-dbfread (which reads
past the record count to the end mark) may see the one write under way, but
whole. After an import they must be the old or the new phone book, with no
working folder or journal left. Identifiers stay unique with two writers.
Finally no file written in the run, and no argument of the programs, holds
the login password of the run's settings.

Exit code 0 when every check passed; figures are printed at the end.
Everything runs in a temporary folder with its own HOME and XDG folders; the
settings file it writes keeps the exchange search on loopback.
"""
import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

import dbf
import dbfread

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lindar_run as lr  # noqa: E402

PASSWORD = 'kill-run-Secret-4711'
TABLES = ['Firms', 'Repres', 'Nums', 'Contacts']
SHAPE = {
    'Firms': ['ID', 'NAME', 'ADD_CITY', 'MEMO'],
    'Repres': ['ID', 'IDF', 'SURNAME', 'MEMO'],
    'Nums': ['IDF', 'IDR', 'NUM'],
    'Contacts': ['IDF', 'IDR', 'SUBJECT', 'MEMO'],
}


def memo(key, seq, version):
    """The memo lindar-pb-writer writes for a record."""
    length = (seq * 37 + version * 53) % 300
    return '%s v%d:\r\n%s.' % (key, version, ('0123456789' * 31)[:length])


def flat(value):
    if value is None:
        return ''
    if isinstance(value, float):
        return str(int(value)) if value == int(value) else repr(value)
    if isinstance(value, int) and not isinstance(value, bool):
        return str(value)
    if isinstance(value, bytes):
        value = value.decode('cp1250')
    return str(value).rstrip(' ').replace('\r\n', '\\n')


class Failures:
    def __init__(self):
        self.items = []

    def add(self, where, what):
        self.items.append('%s: %s' % (where, what))
        print('FAIL %s: %s' % (where, what), flush=True)


# ---------------------------------------------------------------- reading

def dump(tool, folder, env):
    """(lines, damage, error) as Lindar reads the folder."""
    p = subprocess.run([tool, 'dump', folder], env=env, capture_output=True, timeout=120)
    if p.returncode != 0:
        return None, None, p.stderr.decode(errors='replace').strip() or 'exit %d' % p.returncode
    lines, damage = [], []
    for line in p.stdout.decode('utf-8').splitlines():
        (damage if line.startswith('damage ') else lines).append(line)
    return lines, damage, None


def read_dbf(folder):
    """Live records as python3-dbf reads them (it keeps to the record count)."""
    lines = []
    for name in TABLES:
        t = dbf.Table(os.path.join(folder, name + '.dbf'))
        t.open(dbf.READ_ONLY)
        try:
            for rec in t:
                if dbf.is_deleted(rec):
                    continue
                lines.append('|'.join([name] + [flat(rec[f.lower()]) for f in SHAPE[name]]))
        finally:
            t.close()
    return lines


def read_dbfread(folder):
    """Live records as python3-dbfread reads them (to the end mark)."""
    lines = []
    for name in TABLES:
        t = dbfread.DBF(os.path.join(folder, name + '.dbf'), encoding='cp1250', char_decode_errors='strict')
        for rec in t:
            lines.append('|'.join([name] + [flat(rec[f]) for f in SHAPE[name]]))
    return lines


# ------------------------------------------------------- writer bookkeeping

class Run:
    """What one writer process said it committed."""

    def __init__(self, tag):
        self.tag = tag
        self.lines = []
        self.killed = False

    def in_flight(self):
        """(kind, key, firm id) of the write under way when it was killed,
        replaying how lindar-pb-writer picks it."""
        if not self.killed:
            return None
        n = int(self.lines[-1].split()[0]) + 1 if self.lines else 0
        live = []  # this run's firms: (id, name)
        for line in self.lines:
            w = line.split()
            if w[1] == 'F':
                live.append((int(w[2]), w[3]))
            elif w[1] == 'D':
                live.pop(0)
        kind = 0 if not live else n % 6
        if kind == 5 and len(live) < 2:
            kind = 0
        if kind == 4:
            ident, name = live[(n // 6) % len(live)]
            return ('U', name, ident)
        if kind == 5:
            ident, name = live[0]
            return ('D', name, ident)
        return ('FRNC'[kind], '%s-%d' % (self.tag, n), None)


class Ledger:
    """Every committed write of all runs on one folder, and what may be there besides."""

    def __init__(self):
        self.runs = []

    def expected(self):
        firms, repres, nums, contacts = {}, {}, {}, {}
        optional, maybe_gone, versions = set(), set(), {}

        def owned_by(ident, run):
            # Identifiers of deleted firms may be given again, so only the
            # deleting run's own records (written before) went with it.
            for kind, table in (('R', repres), ('N', nums), ('C', contacts)):
                for key, value in table.items():
                    if value[1 if kind == 'R' else 0] == ident and key.rsplit('-', 1)[0] == run.tag:
                        yield kind, table, key

        for run in self.runs:
            for line in run.lines:
                w = line.split()
                i, kind = int(w[0]), w[1]
                if kind == 'F':
                    firms[w[3]] = (int(w[2]), i)
                    versions[w[3]] = (0, 0)
                elif kind == 'R':
                    repres[w[4]] = (int(w[2]), int(w[3]), i)
                elif kind == 'N':
                    nums[w[4]] = (int(w[2]), int(w[3]))
                elif kind == 'C':
                    contacts[w[4]] = (int(w[2]), int(w[3]), i)
                elif kind == 'U':
                    v = int(w[4])
                    versions[w[3]] = (v, v)
                elif kind == 'D':
                    # The firm and everything that belongs to it are gone.
                    for _, table, key in list(owned_by(int(w[2]), run)):
                        del table[key]
                    firms.pop(w[3], None)
            flight = run.in_flight()
            if flight:
                kind, key, ident = flight
                if kind == 'U':
                    lo, hi = versions.get(key, (0, 0))
                    versions[key] = (lo, hi + 1)
                elif kind == 'D':
                    # Deleted in part, the firm last.
                    maybe_gone.add(('F', key))
                    maybe_gone.update((k, key2) for k, _, key2 in owned_by(ident, run))
                else:
                    optional.add((kind, key))
        return firms, repres, nums, contacts, optional, maybe_gone, versions

    def check(self, lines, where, failures, allow_flight_extra):
        """Checks the records a reader gave against the ledger; returns how many were checked."""
        firms, repres, nums, contacts, optional, maybe_gone, versions = self.expected()
        seen = {'F': {}, 'R': {}, 'N': {}, 'C': {}}
        ids = {'Firms': {}, 'Repres': {}}
        checked = 0
        for line in lines:
            f = line.split('|')
            table = f[0]
            if table in ids:
                ids[table].setdefault(f[1], []).append(f[2] if table == 'Firms' else f[3])
            key = f[2] if table == 'Firms' else f[3]
            if table == 'Nums':
                kind = 'N'
            else:
                kind = table[0]
            seen[kind].setdefault(key, []).append(f)
            checked += 1
        for table, by_id in ids.items():
            for ident, keys in by_id.items():
                if len(keys) > 1:
                    failures.add(where, '%s ID %s is given to %s' % (table, ident, ', '.join(keys)))

        def whole(kind, key, f, seq):
            if kind == 'F':
                v = f[3][1:] if f[3].startswith('v') else ''
                if not v.isdigit():
                    return 'ADD_CITY %r' % f[3]
                lo, hi = versions.get(key, (0, 0))
                if not lo <= int(v) <= hi:
                    return 'version %s, committed %d' % (v, lo)
                want = memo(key, seq, int(v))
                got = f[4]
            elif kind == 'N':
                return None
            else:
                want, got = memo(key, seq, 0), f[4]
            if got != want.replace('\r\n', '\\n'):
                return 'memo %r' % got[:60]
            return None

        def expect(kind, table, wanted, fields_of):
            for key, value in wanted.items():
                rows = seen[kind].pop(key, [])
                if not rows and (kind, key) in maybe_gone:
                    continue
                if len(rows) != 1:
                    failures.add(where, '%s %s committed, found %d times' % (table, key, len(rows)))
                    continue
                want_fields, seq = fields_of(value)
                row = rows[0]
                if row[1:1 + len(want_fields)] != want_fields:
                    failures.add(where, '%s %s holds %s, committed %s' % (table, key, row[1:], want_fields))
                why = whole(kind, key, row, seq)
                if why:
                    failures.add(where, '%s %s is not whole: %s' % (table, key, why))

        expect('F', 'Firms', firms, lambda v: ([str(v[0])], v[1]))
        expect('R', 'Repres', repres, lambda v: ([str(v[0]), str(v[1])], v[2]))
        expect('N', 'Nums', nums, lambda v: ([str(v[0]), str(v[1])], 0))
        expect('C', 'Contacts', contacts, lambda v: ([str(v[0]), str(v[1])], v[2]))
        # What is left was never said to be committed: only the write under
        # way of a killed writer may be there, once and whole.
        for kind, rows in seen.items():
            for key, found in rows.items():
                if (kind, key) not in optional or not allow_flight_extra or len(found) != 1:
                    failures.add(where, '%s record %s was never committed (%d found)' % (kind, key, len(found)))
                    continue
                seq = int(key.rsplit('-', 1)[1])
                why = whole(kind, key, found[0], seq)
                if why:
                    failures.add(where, 'uncommitted %s %s is not whole: %s' % (kind, key, why))
        return checked


def start_writer(tool, folder, count, tag, env):
    p = subprocess.Popen([tool, 'write', folder, str(count), tag], env=env, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE)
    run = Run(tag)
    ready = threading.Event()

    def reader():
        for raw in p.stdout:
            line = raw.decode().rstrip('\n')
            if line == 'ready':
                ready.set()
            elif line:
                run.lines.append(line)
        ready.set()

    t = threading.Thread(target=reader, daemon=True)
    t.start()
    return p, run, ready, t


def finish(p, t, run, kill):
    if kill:
        try:
            os.kill(p.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    p.wait()
    t.join()
    err = p.stderr.read().decode(errors='replace').strip()
    run.killed = p.returncode == -signal.SIGKILL
    return p.returncode, err


def check_folder(tool, folder, env, ledger, where, failures, stats):
    lines, damage, error = dump(tool, folder, env)
    if error:
        failures.add(where, 'Lindar does not open the tables: ' + error)
        return
    if damage:
        stats['damage'] += 1
        failures.add(where, 'Lindar reports damage: ' + '; '.join(damage))
    stats['records'] += ledger.check(lines, where + ' (Lindar)', failures, True)
    try:
        by_dbf = read_dbf(folder)
    except Exception as e:  # a reader that fails is a finding, not a crash of this script
        failures.add(where, 'python3-dbf cannot read the tables: %r' % e)
    else:
        if sorted(by_dbf) != sorted(lines):
            failures.add(where, 'python3-dbf reads %d records, Lindar %d, or other values' %
                         (len(by_dbf), len(lines)))
        stats['records'] += ledger.check(by_dbf, where + ' (python3-dbf)', failures, True)
    try:
        by_dbfread = read_dbfread(folder)
    except Exception as e:
        failures.add(where, 'python3-dbfread cannot read the tables: %r' % e)
    else:
        stats['records'] += ledger.check(by_dbfread, where + ' (python3-dbfread)', failures, True)


# ----------------------------------------------------------------- phases

def writes_phase(args, tool, env, root, failures, stats, deadline):
    folder = os.path.join(root, 'writes')
    os.makedirs(folder)
    ledger = Ledger()
    per_write = 0.0005  # seconds, measured as the runs go
    target = max(1, args.writes // max(1, args.kills))
    k = 0
    while (stats['kills'] < args.kills or stats['writes'] < args.writes) and time.monotonic() < deadline:
        p, run, ready, t = start_writer(tool, folder, 1000000, 'k%d' % k, env)
        ledger.runs.append(run)
        early = random.random() < 0.1
        if early:
            # Now and then while it opens the tables.
            time.sleep(random.uniform(0, 0.05))
        else:
            ready.wait(30)
        began = time.monotonic()
        if not early:
            time.sleep(random.uniform(0, 2 * target * per_write))
        span = time.monotonic() - began
        code, err = finish(p, t, run, True)
        if not run.killed:
            failures.add('writer %d' % k, 'ended with %s before the kill: %s' % (code, err))
        stats['kills'] += 1
        stats['writes'] += len(run.lines)
        if not early and len(run.lines) > 10:
            per_write = 0.7 * per_write + 0.3 * (span / len(run.lines))
        check_folder(tool, folder, env, ledger, 'after kill %d' % k, failures, stats)
        k += 1
    return ledger


def import_sets(root):
    """Two text sets of different size and content, and the folders they lie in."""
    sets = {}
    for name, count in (('X', 60), ('Y', 35)):
        d = os.path.join(root, 'set-' + name)
        os.makedirs(d)
        sep = b'-' * 74 + b'\r\n'
        files = {n: [] for n in ['Firms.txt', 'Firms.txm', 'Repres.txt', 'Repres.txm', 'Contacts.txt',
                                 'Contacts.txm', 'Nums.txt']}
        for i in range(count):
            firm = '%s firm %d' % (name, i)
            sur = '%s sur %d' % (name, i)
            files['Firms.txt'].append('%s;Street %d;City;12345;CZ;%d;;a@b.cz;;T;F;\r\n' % (firm, i, i))
            files['Firms.txm'].append('%s;\r\n%s\r\n' % (firm, memo(firm, i, 0)))
            files['Repres.txt'].append('%s;Ing;Jan;%s;;T;boss;;\r\n' % (firm, sur))
            files['Repres.txm'].append('%s;Ing;Jan;%s;;\r\n%s\r\n' % (firm, sur, memo(sur, i, 0)))
            files['Contacts.txt'].append('%s;%s;24/05/%02d;visit %d;F;\r\n' % (firm, sur, i % 28 + 1, i))
            files['Contacts.txm'].append('%s;%s;24/05/%02d;visit %d;\r\n%s\r\n' %
                                         (firm, sur, i % 28 + 1, i, memo(sur, i, 1)))
            files['Nums.txt'].append('%s;%s;T;60%07d;\r\n' % (firm, sur, i))
        for n, parts in files.items():
            with open(os.path.join(d, n), 'wb') as f:
                for part in parts:
                    f.write(part.encode('cp1250'))
                    if n.endswith('.txm'):
                        f.write(sep)
        sets[name] = d
    return sets


def put_text_files(source, folder):
    for n in os.listdir(source):
        shutil.copyfile(os.path.join(source, n), os.path.join(folder, n))


def leftovers(folder):
    return [n for n in os.listdir(folder) if n.startswith('.import-') or n == '.phonebook-swap']


def imports_phase(args, tool, lindar, env, root, failures, stats, deadline):
    sets = import_sets(root)
    refs, took = {}, []
    for name, source in sets.items():
        scratch = os.path.join(root, 'ref-' + name)
        os.makedirs(scratch)
        put_text_files(source, scratch)
        began = time.monotonic()
        p = subprocess.run([lindar, '--phonebook-import', scratch], env=env, capture_output=True, timeout=120)
        took.append(time.monotonic() - began)
        if p.returncode != 0:
            failures.add('import of set %s' % name, p.stderr.decode(errors='replace'))
            return
        refs[name], _, error = dump(tool, scratch, env)
        if error:
            failures.add('import of set %s' % name, error)
            return
    folder = os.path.join(root, 'imports')
    os.makedirs(folder)
    put_text_files(sets['X'], folder)
    if subprocess.run([lindar, '--phonebook-import', folder], env=env, capture_output=True).returncode != 0:
        failures.add('first import', 'failed')
        return
    state = 'X'
    span = max(took)
    for k in range(args.imports):
        if time.monotonic() >= deadline:
            break
        target = 'Y' if state == 'X' else 'X'
        put_text_files(sets[target], folder)
        before = {n: open(os.path.join(folder, n), 'rb').read() for n in os.listdir(sets[target])}
        p = subprocess.Popen([lindar, '--phonebook-import', folder], env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE)
        # Mostly past the start of the program, where the import works.
        time.sleep(random.uniform(0.3 * span, 1.05 * span) if random.random() < 0.7 else random.uniform(0, span))
        if lr.argument_holds(p.pid, PASSWORD):
            failures.add('import %d' % k, 'the password is in the arguments')
        try:
            os.kill(p.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        p.wait()
        killed = p.returncode == -signal.SIGKILL
        stats['import kills' if killed else 'imports done'] += 1
        # Keep the kills within the import: an import that ended first says it takes less.
        span = min(span * 1.05, max(took)) if killed else span * 0.85
        where = 'after import %d (%s)' % (k, 'killed' if killed else 'exit %d' % p.returncode)
        if not killed and p.returncode != 0:
            failures.add(where, p.stderr.read().decode(errors='replace'))
        p.stderr.close()
        # Before Lindar opens them (and completes a swap that was under way)
        # each table file read alone is the old or the new one.
        try:
            raw = read_dbf(folder)
            for table in TABLES:
                mine = sorted(l for l in raw if l.startswith(table + '|'))
                if all(mine != sorted(l for l in refs[s] if l.startswith(table + '|')) for s in refs):
                    stats['mixed before open'] += 1
                    break
        except Exception:
            stats['mixed before open'] += 1
        lines, damage, error = dump(tool, folder, env)
        if error:
            failures.add(where, 'Lindar does not open the tables: ' + error)
            continue
        if damage:
            failures.add(where, 'Lindar reports damage: ' + '; '.join(damage))
        found = [s for s in (state, target) if sorted(lines) == sorted(refs[s])]
        if not found:
            failures.add(where, 'the tables are neither the old nor the new phone book')
            continue
        if not killed and found[0] != target:
            failures.add(where, 'a finished import left the old phone book')
        stats['records'] += len(lines)
        stats['imports ' + ('new' if found[0] == target else 'old')] += 1
        state = found[0]
        try:
            if sorted(read_dbf(folder)) != sorted(lines):
                failures.add(where, 'python3-dbf reads other records than Lindar')
            stats['records'] += len(lines)
        except Exception as e:
            failures.add(where, 'python3-dbf cannot read the tables: %r' % e)
        if leftovers(folder):
            failures.add(where, 'left behind: %s' % leftovers(folder))
        for n, content in before.items():
            if open(os.path.join(folder, n), 'rb').read() != content:
                failures.add(where, 'the text file %s was changed' % n)


def pairs_phase(args, tool, env, root, failures, stats, deadline):
    folder = os.path.join(root, 'pairs')
    os.makedirs(folder)
    ledger = Ledger()
    for r in range(args.pair_rounds):
        if time.monotonic() >= deadline:
            break
        writers = [start_writer(tool, folder, args.pair_writes, 'p%d%s' % (r, side), env) for side in 'ab']
        for _, run, ready, _ in writers:
            ledger.runs.append(run)
            ready.wait(30)
        victim = random.choice(writers) if r % 2 else None
        if victim:
            time.sleep(random.uniform(0, args.pair_writes * 0.0005))
        for w in writers:
            p, run, _, t = w
            code, err = finish(p, t, run, w is victim)
            if w is victim:
                stats['pair kills'] += 1
            elif code != 0:
                failures.add('pair round %d' % r, '%s ended with %s: %s' % (run.tag, code, err))
            stats['pair writes'] += len(run.lines)
        check_folder(tool, folder, env, ledger, 'after pair round %d' % r, failures, stats)
        stats['pair rounds'] += 1


def scan_for_password(root, ini, failures, stats):
    found, stats['files scanned'] = lr.scan_for_password([root], PASSWORD, skip=[ini])
    for path in found:
        failures.add('secrets', 'the password is in ' + os.path.relpath(path, root))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--build', default=os.path.join(here, '..', 'build'))
    ap.add_argument('--kills', type=int, default=100, help='writer kills (at least)')
    ap.add_argument('--writes', type=int, default=1000, help='committed writes (at least)')
    ap.add_argument('--imports', type=int, default=100, help='imports, each killed at a random moment')
    ap.add_argument('--pair-rounds', type=int, default=10, help='rounds of two writers at once')
    ap.add_argument('--pair-writes', type=int, default=300, help='writes of each writer of a pair')
    ap.add_argument('--seconds', type=float, default=1800, help='time limit of the whole run')
    ap.add_argument('--seed', type=int, default=None)
    ap.add_argument('--keep', help='work in this (new) folder and leave it')
    args = ap.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    random.seed(seed)
    deadline = time.monotonic() + args.seconds
    build = os.path.abspath(args.build)
    tool = os.path.join(build, 'tools', 'lindar-pb-writer')
    lindar = os.path.join(build, 'bin', 'lindar')
    for exe in (tool, lindar):
        if not os.access(exe, os.X_OK):
            sys.exit('%s is not built' % exe)

    root = args.keep or tempfile.mkdtemp(prefix='lindar-pb-kill.')
    if args.keep:
        os.makedirs(root)
    env = lr.isolated_env(root, build)
    # The installation's settings as the program keeps them without a secret
    # store: the password in the INI. The phone book commands read this file.
    ini = lr.write_ini(env, {'TCP': {}, 'USR': {'User': 21, 'Pass': PASSWORD}, 'Main': {'Lang': 'eng'}})

    failures = Failures()
    stats = {k: 0 for k in ['kills', 'writes', 'records', 'damage', 'import kills', 'imports done',
                            'imports old', 'imports new', 'mixed before open', 'pair rounds', 'pair kills',
                            'pair writes', 'files scanned']}
    began = time.monotonic()
    try:
        writes_phase(args, tool, env, root, failures, stats, deadline)
        imports_phase(args, tool, lindar, env, root, failures, stats, deadline)
        pairs_phase(args, tool, env, root, failures, stats, deadline)
        scan_for_password(root, ini, failures, stats)
    finally:
        if not args.keep:
            shutil.rmtree(root, ignore_errors=True)
    print('seed %d, %.1f s' % (seed, time.monotonic() - began))
    print('writer kills %(kills)d, committed writes %(writes)d; pair rounds %(pair rounds)d '
          '(%(pair writes)d committed writes, %(pair kills)d kills)' % stats)
    print('imports: %(import kills)d killed, %(imports done)d finished before the kill; '
          'left the old book %(imports old)d, the new one %(imports new)d; '
          'a table set read before Lindar opened it was mixed %(mixed before open)d times' % stats)
    print('records checked %(records)d, damage reported %(damage)d, files scanned for the password '
          '%(files scanned)d' % stats)
    short = (stats['kills'] < args.kills or stats['writes'] < args.writes or
             stats['import kills'] + stats['imports done'] < args.imports or
             stats['pair rounds'] < args.pair_rounds)
    if short:
        failures.add('time', 'the time limit ended the run before the counts were reached')
    print('failures %d' % len(failures.items))
    sys.exit(1 if failures.items else 0)


if __name__ == '__main__':
    main()
