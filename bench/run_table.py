#!/usr/bin/env python3
"""Runs the benchmarks and prints the performance table: every goal as a
ratio to Qt measured in the same run.

    bench/run_table.py [--build DIR] [--before DIR] [--repetitions N]
                       [--callgrind] [--json FILE] [--editor-only]

--build   build folder whose bench programs are measured (default: build/)
--before  a second build folder (for example of an older commit) measured in
          the same run; the table then shows both
--repetitions  runs of every benchmark; the table takes the minimum of the
               process CPU time
--callgrind    also count instructions of the timed regions with callgrind
               (the loads at N = 60,000 and the switch), which agree with the
               times where the machine is busy
--json    writes every figure as JSON as well
--editor-only  measures only the translation editor (editor_bench)

The language files and .qm files are generated once into
$WORDMILL_BENCH_DATA (default: <build>/bench-data), so both builds read the
very same files.
"""

import argparse
import glob
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SIZES = [1000, 10000, 60000, 200000]
GOAL_SIZES = [10000, 60000, 200000]


def run_json(program, repetitions, bench_filter=None, env=None):
    args = [program, '--benchmark_format=json',
            f'--benchmark_repetitions={repetitions}']
    if bench_filter:
        args.append(f'--benchmark_filter={bench_filter}')
    out = subprocess.run(args, check=True, capture_output=True, text=True,
                         env=env).stdout
    data = json.loads(out)
    best = {}
    for b in data['benchmarks']:
        if b.get('run_type') != 'iteration':
            continue
        if b.get('error_occurred'):
            sys.exit(f"{program}: {b['name']}: {b.get('error_message')}")
        # Timed as the CPU time of the process, which the name says.
        name = b['run_name'].removesuffix('/process_time')
        # CPU time of the process (every thread of it): on a machine shared
        # with other work the wall clock also counts the time spent waiting
        # for a core.
        ms = b['cpu_time'] * {'ms': 1.0, 'us': 1e-3, 'ns': 1e-6, 's': 1e3}[b['time_unit']]
        best[name] = min(best.get(name, ms), ms)
    return best


def callgrind(program, bench_filter, env):
    # A benchmark timed by the process's CPU time carries that in its name.
    if bench_filter.endswith('$'):
        bench_filter = bench_filter[:-1] + '(/process_time)?$'
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, 'cg.out')
        subprocess.run(['valgrind', '--tool=callgrind', f'--callgrind-out-file={out}',
                        '--toggle-collect=*Measured*', program,
                        f'--benchmark_filter={bench_filter}',
                        '--benchmark_min_time=0', '--benchmark_repetitions=1'],
                       check=True, capture_output=True, text=True, env=env)
        with open(out) as f:
            for line in f:
                m = re.match(r'(summary|totals):\s+(\d+)', line)
                if m:
                    return int(m.group(2))
    return None


def probe(program, args, env):
    out = subprocess.run([program] + args, check=True, capture_output=True, text=True,
                         env=env).stdout
    return json.loads(out.strip().splitlines()[-1])


EDITOR_SIZES = [2000, 20000, 60000]
EDITOR_FORMS = [500, 1000, 2000, 4000, 8000]
EDITOR_STEPS = [('Open', 'open the window on the language'),
                ('Switch', 'switch to the largest group'),
                ('SearchMiss', 'search without a hit'),
                ('NextUntranslated', 'next untranslated'),
                ('Save', 'save')]


def startup(bench, repetitions, env):
    """Process start to the first paint of the setup window and of plain Qt
    with the same widgets: with an empty language folder, and starting in a
    60k language (the three-kind file; the system's locale names it) beside
    Qt with the .qm of as many messages. The setup program's first start in
    that language parses it (its cache is cleared); the later starts take
    the cache."""
    probe_program = os.path.join(bench, 'startup_probe')
    if not os.path.exists(probe_program):
        return {}
    data = env['WORDMILL_BENCH_DATA']
    lang = os.path.join(bench, 'lang')  # beside the program, as the setup expects

    def once(args, extra=None):
        started = time.time()
        out = subprocess.run([probe_program] + args, check=True, capture_output=True, text=True,
                             env=dict(env, **(extra or {})), timeout=300).stdout
        figures = json.loads(out.strip().splitlines()[-1])
        figures['start_ms'] = (figures['paint_epoch_us'] - started * 1e6) / 1000
        return figures

    def best(args, extra=None):
        runs = [once(args, extra) for _ in range(repetitions)]
        return {key: min(run[key] for run in runs) for key in ('start_ms', 'build_ms')}

    out = {}
    shutil.rmtree(lang, ignore_errors=True)
    os.makedirs(lang)
    out['setup-empty'] = best(['setup'])
    out['qt-empty'] = best(['qt'])
    language = glob.glob(os.path.join(data, 'three-60000x1', '*three-60000-0.lng'))
    qm = glob.glob(os.path.join(data, 'qt', '*-qt-60000x3.qm'))
    if language and qm:
        shutil.copy(language[0], lang)
        german = {'LANG': 'de_DE.UTF-8', 'LC_ALL': ''}
        shutil.rmtree(os.path.join(env['XDG_CACHE_HOME'], 'startup_probe'), ignore_errors=True)
        first = once(['setup'], german)
        out['setup-60k-first'] = {key: first[key] for key in ('start_ms', 'build_ms')}
        out['setup-60k'] = best(['setup'], german)
        out['qt-60k'] = best(['qt', qm[0]], german)
    shutil.rmtree(lang, ignore_errors=True)
    return out


def measure(build, repetitions, with_callgrind, editor_only=False):
    env = dict(os.environ)
    env.setdefault('WORDMILL_BENCH_DATA', os.path.join(build, 'bench-data'))
    env.setdefault('QT_QPA_PLATFORM', 'offscreen')
    # Whatever a program writes to its cache and settings folders stays in
    # the build.
    for name, folder in (('XDG_CACHE_HOME', 'cache'), ('XDG_CONFIG_HOME', 'config')):
        env[name] = os.path.join(build, 'bench-home', folder)
    bench = os.path.join(build, 'bench')
    engine = os.path.join(bench, 'engine_bench')
    binding = os.path.join(bench, 'binding_bench')
    probe_program = os.path.join(bench, 'memory_probe')
    editor = os.path.join(bench, 'editor_bench')
    r = {'times': {}, 'memory': {}, 'instructions': {}, 'editor': {}}
    print(f'measuring {build} ...', file=sys.stderr)
    if os.path.exists(editor):
        r['editor'] = run_json(editor, repetitions, env=env)
    if editor_only:
        return r
    r['times'].update(run_json(engine, repetitions, env=env))
    r['times'].update(run_json(binding, repetitions, env=env))
    for kind in ('three', 'lexicon', 'smart'):
        r['memory'][kind] = probe(probe_program, ['wordmill', kind, '60000'], env)
        # first writes the cache into a folder that a second process then
        # takes it from; cached takes it in the process that made it. The
        # switch times of a pair of fresh processes vary from run to run:
        # the pair is made `repetitions` times and the medians kept.
        runs = {'first': [], 'second': [], 'cached': []}
        for repetition in range(max(1, repetitions)):
            with tempfile.TemporaryDirectory() as kept:
                modes = ('first', 'second', 'cached') if repetition == 0 else ('first', 'second')
                for mode in modes:
                    try:
                        runs[mode].append(probe(
                            probe_program, ['wordmill', kind, '60000', mode],
                            dict(env, WORDMILL_PROBE_CACHE=kept) if mode != 'cached' else env))
                    except subprocess.CalledProcessError:
                        pass  # a build from before the cache, or before "second"
        for mode, figures in runs.items():
            if not figures:
                continue
            kept_figures = dict(figures[0])
            if 'switch_ms' in kept_figures:
                kept_figures['switch_ms'] = statistics.median(f['switch_ms'] for f in figures)
            r['memory'][f'{kind}-{mode}'] = kept_figures
    for contexts in (1, 3):
        r['memory'][f'qt{contexts}'] = probe(probe_program, ['qt', '60000', str(contexts)], env)
    print('  start-up ...', file=sys.stderr)
    r['startup'] = startup(bench, repetitions, env)
    if with_callgrind:
        for name, program, filt in [
                ('three', engine, 'WordmillLoad/three/60000$'),
                ('three-text', engine, 'WordmillTextLoad/three/60000$'),
                ('three-first', engine, 'WordmillFirstLoad/three/60000$'),
                ('every', engine, 'WordmillLoadEvery/60000$'),
                ('every-text', engine, 'WordmillTextLoadEvery/60000$'),
                ('every-first', engine, 'WordmillFirstLoadEvery/60000$'),
                ('qtevery', engine, 'QtLoadEvery/60000$'),
                ('lexicon', engine, 'WordmillLoad/lexicon/60000$'),
                ('smart', engine, 'WordmillLoad/smart/60000$'),
                ('qt', engine, 'QtLoad/60000$'),
                ('switch', binding, 'WordmillSwitch$'),
                ('qtswitch', binding, 'QtSwitch$')]:
            print(f'  callgrind {name} ...', file=sys.stderr)
            r['instructions'][name] = callgrind(program, filt, env)
    return r


def fmt_ms(v):
    return '-' if v is None else (f'{v:.1f} ms' if v >= 10 else f'{v:.2f} ms')


def fmt_ratio(v):
    return '-' if v is None else f'{v:.2f}×'


def fmt_mb(v):
    return '-' if v is None else f'{v / 1e6:.1f} MB'


def rows(r):
    """(label, wordmill value, qt value, ratio, goal, formatter) for one run."""
    t = r['times']
    out = []

    def qt(n):
        return t.get(f'QtLoad/{n}')

    def add(label, w, q, goal, fmt=fmt_ms):
        out.append((label, w, q, (w / q) if (w is not None and q) else None, goal, fmt))

    # The paths a user meets: a language the running program showed before
    # (from the compiled cache), the first switch of a program (parsing the
    # file; the cache is written on another thread) and a language never
    # seen with the cache off (parsing the file on every load).
    for prefix, switch, source in (('WordmillLoad', 'WordmillSwitch', ''),
                                   ('WordmillFirstLoad', None,
                                    ' (first switch, writing the cache)'),
                                   ('WordmillTextLoad', 'WordmillTextSwitch', ' (text file)')):
        add(f'engine_bench file, N = 60,000 (3N translations, N lookups) vs Qt N messages{source}',
            t.get(f'{prefix}/three/60000'), qt(60000), 1.5)
        add(f'engine_bench file, N = 60,000, every text looked up vs Qt 3N lookups of 3N '
            f'messages{source}', t.get(f'{prefix}Every/60000'), t.get('QtLoadEvery/60000'), 1.5)
        for n in GOAL_SIZES:
            add(f'{n:,} lexicon items, load + lookups{source}',
                t.get(f'{prefix}/lexicon/{n}'), qt(n), 1.0)
        for n in GOAL_SIZES:
            add(f'{n:,} smart pairs, load + lookups by text{source}',
                t.get(f'{prefix}/smart/{n}'), qt(n), 1.3)
        if switch:
            add(f'2,000-widget form, one full switch{source}', t.get(switch), t.get('QtSwitch'),
                1.0)

    m = r['memory']
    for kind, label in (('three', 'the 60k language file'), ('lexicon', '60k lexicon items'),
                        ('smart', '60k smart pairs')):
        first, second = m.get(f'{kind}-first'), m.get(f'{kind}-second')
        if first and second and 'switch_ms' in first:
            add(f'{label}: switch of a second process (from the cache) vs the first '
                'process\'s (medians of pairs)', second['switch_ms'], first['switch_ms'], 0.5)
    for suffix, source in (('', ' (text file)'), ('-first', ' (first switch, writing the cache)'),
                           ('-second', ' (from the cache, another process)'),
                           ('-cached', ' (from the cache)')):
        if f'three{suffix}' not in m:
            continue
        add(f'heap held by the loaded 60k language vs the equivalent .qm (3N messages){source}',
            m[f'three{suffix}']['held'], m['qt3']['file'], 1.5, fmt_mb)
        add(f'heap held by 60k lexicon items vs .qm of N messages{source}',
            m[f'lexicon{suffix}']['held'], m['qt1']['file'], 1.5, fmt_mb)
        add(f'heap held by 60k smart pairs vs .qm of N messages{source}',
            m[f'smart{suffix}']['held'], m['qt1']['file'], 1.5, fmt_mb)
    for suffix, source in (('', ' (text file)'), ('-first', ' (first load, writing the cache)'),
                           ('-cached', ' (from the cache)')):
        if f'three{suffix}' in m:
            add(f'peak heap while loading the 60k language vs its file size{source}',
                m[f'three{suffix}']['peak'], m[f'three{suffix}']['file'], 1.5, fmt_mb)

    for prefix, source in (('WordmillLoad', ''), ('WordmillTextLoad', ' (text file)')):
        for kind in ('lexicon', 'smart', 'three'):
            per = [t[f'{prefix}/{kind}/{n}'] / n for n in SIZES if f'{prefix}/{kind}/{n}' in t]
            if per:
                out.append((f'per-text time {kind}, 1k to 200k (max / min){source}',
                            max(per) * 1e6, min(per) * 1e6, max(per) / min(per), 1.2,
                            lambda v: '-' if v is None else f'{v:.0f} ns'))
    st = r.get('startup', {})
    for setup, qt, label in (
            ('setup-empty', 'qt-empty', 'an empty language folder'),
            ('setup-60k-first', 'qt-60k', 'starting in a 60k language, its first start'),
            ('setup-60k', 'qt-60k', 'starting in a 60k language (its cache made before)')):
        if setup in st and qt in st:
            add(f'setup window, process start to first paint vs plain Qt, {label}',
                st[setup]['start_ms'], st[qt]['start_ms'], None)
            add(f'setup window, building it (form, engine, first switch) vs plain Qt, {label}',
                st[setup]['build_ms'], st[qt]['build_ms'], None)
    refresh = t.get('WordmillRefresh/60000/10')
    add('RefreshLanguages, ten 60k files vs one load of the 60k file (text file)',
        refresh, t.get('WordmillTextLoad/three/60000', t.get('WordmillLoad/three/60000')), 1.0)
    return out


def print_table(after, before=None):
    a_rows = rows(after)
    # An older build may lack some rows: match them by label.
    b_rows = {row[0]: row for row in rows(before)} if before else None
    head = '| Work | '
    if before:
        head += 'Wordmill before | ratio before | '
    head += 'Wordmill | Qt / reference | ratio | goal | met |'
    print(head)
    print('|' + '---|' * (head.count('|') - 1))
    for i, (label, w, q, ratio, goal, fmt) in enumerate(a_rows):
        line = f'| {label} | '
        if before:
            _, bw, _, bratio, _, _ = b_rows.get(label, (label, None, None, None, None, None))
            line += f'{fmt(bw)} | {fmt_ratio(bratio)} | '
        met = '-' if ratio is None or goal is None else ('yes' if ratio <= goal else 'no')
        shown_goal = '-' if goal is None else f'≤ {goal}×'
        line += f'{fmt(w)} | {fmt(q)} | {fmt_ratio(ratio)} | {shown_goal} | {met} |'
        print(line)
    per_file = after['times'].get('WordmillRefresh/60000/10')
    if per_file is not None:
        print(f'\nRefreshLanguages: {per_file / 10:.2f} ms per 60k file'
              + (f' (before: {before["times"]["WordmillRefresh/60000/10"] / 10:.2f} ms)'
                 if before and 'WordmillRefresh/60000/10' in before['times'] else ''))
    if after['instructions']:
        print('\nInstructions (callgrind, timed region only):\n')
        print('| Work | ' + ('before | ' if before else '') + 'Wordmill | Qt | ratio |')
        print('|---|---|---|---|' + ('---|' if before else ''))
        ins = after['instructions']
        bins = before['instructions'] if before else {}
        for name, label, qt in [('three', 'engine_bench file 60k', 'qt'),
                                ('three-text', 'engine_bench file 60k (text file)', 'qt'),
                                ('three-first', 'engine_bench file 60k (first switch)', 'qt'),
                                ('every', 'engine_bench file 60k, every text used', 'qtevery'),
                                ('every-text', 'the same (text file)', 'qtevery'),
                                ('every-first', 'the same (first switch)', 'qtevery'),
                                ('lexicon', '60k lexicon items', 'qt'),
                                ('smart', '60k smart pairs', 'qt'),
                                ('switch', '2,000-widget switch', 'qtswitch')]:
            w, q = ins.get(name), ins.get(qt)
            line = f'| {label} | '
            if before:
                line += f'{bins.get(name, 0) / 1e6:.0f} M ({bins[name] / bins[qt]:.2f}×) | ' \
                    if bins.get(name) and bins.get(qt) else '- | '
            line += f'{w / 1e6:.0f} M | {q / 1e6:.0f} M | {w / q:.2f}× |' if w and q else '- | - | - |'
            print(line)


def print_editor_table(after, before=None):
    """The editor's steps at 2k, 20k and 60k texts and their growth, and the
    next untranslated object on forms of 500 to 8,000 components."""
    e = after.get('editor') or {}
    if not e:
        return
    b = (before or {}).get('editor') or {}
    print('\nTranslation editor (CPU ms; growth = 60k / 2k; goal: every step at 60k under 100 ms):\n')
    cols = ' | '.join(f'{n // 1000}k' for n in EDITOR_SIZES)
    print(f'| Step | {cols} | growth | ' + ('60k before | ' if b else '') + 'under 100 ms |')
    print('|---|' + '---|' * (len(EDITOR_SIZES) + 2 + (1 if b else 0)))
    for name, label in EDITOR_STEPS:
        values = [e.get(f'{name}/{n}') for n in EDITOR_SIZES]
        growth = (values[-1] / values[0]) if values[0] and values[-1] else None
        line = f'| {label} | ' + ' | '.join(fmt_ms(v) for v in values) + f' | {fmt_ratio(growth)} | '
        if b:
            line += f'{fmt_ms(b.get(f"{name}/{EDITOR_SIZES[-1]}"))} | '
        last = values[-1]
        line += ('-' if last is None else ('yes' if last < 100 else 'no')) + ' |'
        print(line)
    print('\nNext untranslated object on a form (goal: 8,000 components at most 24× 500):\n')
    print('| Components | ' + ('before | ' if b else '') + 'time | per component | × 500 |')
    print('|---|' + ('---|' if b else '') + '---|---|---|')
    base = e.get(f'FormNextUntranslated/{EDITOR_FORMS[0]}')
    for n in EDITOR_FORMS:
        v = e.get(f'FormNextUntranslated/{n}')
        line = f'| {n:,} | '
        if b:
            line += f'{fmt_ms(b.get(f"FormNextUntranslated/{n}"))} | '
        per = '-' if v is None else f'{v / n * 1e3:.1f} µs'
        line += f'{fmt_ms(v)} | {per} | {fmt_ratio(v / base if v and base else None)} |'
        print(line)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument('--build', default=os.path.join(root, 'build'))
    p.add_argument('--before')
    p.add_argument('--repetitions', type=int, default=5)
    p.add_argument('--callgrind', action='store_true')
    p.add_argument('--json')
    p.add_argument('--editor-only', action='store_true')
    args = p.parse_args()
    os.environ.setdefault('WORDMILL_BENCH_DATA', os.path.join(os.path.abspath(args.build), 'bench-data'))
    before = measure(os.path.abspath(args.before), args.repetitions, args.callgrind,
                     args.editor_only) if args.before else None
    after = measure(os.path.abspath(args.build), args.repetitions, args.callgrind, args.editor_only)
    if args.json:
        with open(args.json, 'w') as f:
            json.dump({'after': after, 'before': before}, f, indent=1)
    if not args.editor_only:
        print_table(after, before)
    print_editor_table(after, before)


if __name__ == '__main__':
    main()
