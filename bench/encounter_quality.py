#!/usr/bin/env python3
"""Scores the encounter species of one classified ZB3 file against the simulator's truth.

    encounter_quality.py LABEL SUMS truth-minutes.tsv dump.tsv

truth-minutes.tsv: Minute, Train, Kind, Clicks (the clicks each simulated train logged in each
minute). dump.tsv: `zebo-cli dump --no-filters` of the ZB3 file; column 18 of a click line is its
encounter species code.

A simulated encounter of a kind is a run of minutes in which trains of that kind logged clicks,
split where more than ten minutes pass without any; only encounters with a minute of ten or more
clicks of the kind are scored (the others are below what the detector can find). An encounter is
found when one of its minutes holds a click with a code of its group:
    porpoise   NBHF (4), NBHF? (5), Harbour Porpoise (142)
    dolphin    Other cet (1), Other cet? (2)
A minute is wrongly coded when it holds a click with a code of a group and no click of that kind
was logged in it. One line per kind is printed, and a "SUM" line per kind goes to SUMS.
"""
import sys
from collections import defaultdict

GROUPS = {"porpoise": {4, 5, 142}, "dolphin": {1, 2}}
GAP = 10


def main():
    label, sums, truth_path, dump_path = sys.argv[1:5]
    clicks = defaultdict(lambda: defaultdict(int))  # kind -> minute -> clicks
    with open(truth_path) as f:
        next(f)
        for line in f:
            minute, _train, kind, n = line.rstrip("\n").split("\t")[:4]
            clicks[kind][int(minute)] += int(n)
    coded = defaultdict(set)  # kind -> minutes holding a code of its group
    with open(dump_path) as f:
        for line in f:
            p = line.rstrip("\n").split("\t")
            if p[0] != "C" or len(p) < 18:
                continue
            code = int(p[17])
            for kind, codes in GROUPS.items():
                if code in codes:
                    coded[kind].add(int(p[1]))
    with open(sums, "a") as out:
        for kind in GROUPS:
            minutes = sorted(clicks[kind])
            encounters, run = [], []
            for m in minutes:
                if run and m - run[-1] > GAP:
                    encounters.append(run)
                    run = []
                run.append(m)
            if run:
                encounters.append(run)
            scored = [e for e in encounters if max(clicks[kind][m] for m in e) >= 10]
            found = sum(1 for e in scored if any(m in coded[kind] for m in e))
            wrong = sum(1 for m in coded[kind] if clicks[kind].get(m, 0) == 0)
            share = 100.0 * found / len(scored) if scored else 0.0
            print("  %-10s %-8s %10d %7d %7.1f%% %9d %8d" %
                  (kind, label, len(scored), found, share, len(coded[kind]), wrong))
            out.write("ENC\t%s\t%s\t%d\t%d\t%d\t%d\n" %
                      (kind, label, len(scored), found, len(coded[kind]), wrong))


if __name__ == "__main__":
    main()
