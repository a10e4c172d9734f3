# Scores one simulated deployment minute by minute: reads the simulator's truth-minutes.tsv
# (Minute, Train, Kind, Clicks: the clicks each simulated train logged in each minute), then the
# `zebo-cli dump --no-filters` lines of the ZB3 file made from it.
#
#   awk -v label=L -v sums=FILE -f detector_minutes.awk truth-minutes.tsv dump.tsv
#
# For each kind (porpoise, dolphin, sonar):
#   positive minute   one simulated train of that kind logged 10 or more clicks in it;
#   negative minute   a logging minute without any click of that kind;
#   (minutes with 1 to 9 clicks of the kind are neither, and are not scored);
#   detected minute   the ZB3 file holds a click of a Mod or Hi train (quality 2 or 3) of the
#                     matching class: NBHF, 'Dolphins', sonar.
# Recall = detected positives / positives; false-positive rate = detected negatives / negatives.
# Porpoise minutes that also hold 10 or more sonar pings are scored again on their own
# ("porpoise+sonar"), to watch where the two overlap. Lines "SUM" go to FILE for the totals.

BEGIN {
    FS = "\t"
    nk = split("porpoise dolphin sonar", kind, " ")
    classOf["porpoise"] = 0 # spNBHF
    classOf["dolphin"] = 1  # spNN, 'Dolphins'
    classOf["sonar"] = 3    # spSonar
}

function pct(x, n) {
    return n > 0 ? 100 * x / n : 0
}

# truth-minutes.tsv
FNR == NR {
    if (FNR == 1) next
    any[$3, $1] += $4
    if ($4 > most[$3, $1]) most[$3, $1] = $4
    next
}

$1 == "M" {
    minute[$2] = 1
    next
}

$1 == "C" {
    if ($15 >= 2) det[$16, $2] = 1
    next
}

function score(K, name, overlapOnly,    m, p, n, d, tp, fn, fp, tn) {
    tp = fn = fp = tn = 0
    for (m in minute) {
        if (overlapOnly && most["sonar", m] < 10) continue
        p = most[K, m] >= 10
        n = !((K, m) in any) || any[K, m] == 0
        if (!p && !n) continue
        d = ((classOf[K], m) in det)
        if (p && d) tp++
        else if (p) fn++
        else if (d) fp++
        else tn++
    }
    printf "  %-15s %-8s %7d %7d %7.1f%% %8d %7d %7.2f%%\n", name, label, tp + fn, tp,
        pct(tp, tp + fn), tn + fp, fp, pct(fp, tn + fp)
    printf("SUM\t%s\t%s\t%d\t%d\t%d\t%d\n", name, label, tp, fn, fp, tn) >> sums
}

END {
    for (k = 1; k <= nk; k++) score(kind[k], kind[k], 0)
    score("porpoise", "porpoise+sonar", 1)
}
