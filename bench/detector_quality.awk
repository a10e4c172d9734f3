# Scores one simulated deployment: reads the simulator's truth.tsv, then the `zebo-cli dump
# --no-filters` lines of the ZB3 file made from it, and prints, per kind of train, the minutes
# with simulated trains against the minutes with ZB3 trains of the matching class and of quality
# Mod or Hi, and how many simulated trains have train clicks in the ZB3 file at all. Then the
# train clicks that lie in no simulated train (noise that got in).
#
#   awk -v seed=S -v sums=FILE -f detector_quality.awk truth.tsv dump.tsv
#
# A minute is positive for a kind when one of its simulated trains has a click in it (the span
# from its first to its last click). The ZB3 file holds click times moved back to the start of
# the click, by up to a few thousand ticks for long clicks: a click belongs to a simulated train
# when it lies in the train's span widened by `tol` ticks. The counts also go to FILE as "SUM"
# lines, which the script adds up over seeds.

BEGIN {
    FS = "\t"
    tol = 3000
    kinds = "porpoise dolphin sonar"
    nk = split(kinds, kind, " ")
    # ZB3 species classes: 0 spNBHF, 1 spNN ('Dolphins'), 3 spSonar.
    classOf["porpoise"] = 0
    classOf["dolphin"] = 1
    classOf["sonar"] = 3
}

function pct(x, n) {
    return n > 0 ? 100 * x / n : 0
}

function abs_tick(minute, tick) {
    return (minute - base) * 12000000 + tick
}

# truth.tsv: Kind FirstMinute FirstTick LastMinute LastTick Clicks
FNR == NR {
    if (FNR == 1) next
    nt++
    tk[nt] = $1
    tfm[nt] = $2
    tft[nt] = $3
    tlm[nt] = $4
    tlt[nt] = $5
    for (m = $2; m <= $4; m++) pos[$1, m] = 1
    trains[$1]++
    next
}

$1 == "M" {
    if (minutes++ == 0) base = $2
    allMin[$2] = 1
    next
}

$1 == "C" {
    nc++
    cm[nc] = $2
    ct[nc] = $3
    ctrain[nc] = $2 ":" $4
    anyTrain[$2] = 1
    if ($15 >= 2) det[$16, $2] = 1
    q[$15]++
    sp[$16]++
    next
}

END {
    # Absolute times: the truth spans (widened) and the clicks, both in time order.
    for (i = 1; i <= nt; i++) {
        s[i] = abs_tick(tfm[i], tft[i]) - tol
        e[i] = abs_tick(tlm[i], tlt[i]) + tol
    }
    for (c = 1; c <= nc; c++) a[c] = abs_tick(cm[c], ct[c])

    # Trains with at least one ZB3 train click in their span (both lists sorted by start).
    c = 1
    for (i = 1; i <= nt; i++) {
        while (c <= nc && a[c] < s[i]) c++
        lo[i] = c
        if (c <= nc && a[c] <= e[i]) found[tk[i]]++
    }

    # Each click: inside a signal span (porpoise, dolphin, sonar), a noise burst, or neither.
    # Spans overlap, so the sweep keeps the furthest end seen for each group.
    sigEnd = -1
    burstEnd = -1
    i = 1
    for (c = 1; c <= nc; c++) {
        while (i <= nt && s[i] <= a[c]) {
            if (tk[i] == "noise-burst") {
                if (e[i] > burstEnd) burstEnd = e[i]
            } else if (e[i] > sigEnd) {
                sigEnd = e[i]
            }
            i++
        }
        if (a[c] <= sigEnd) continue
        if (a[c] <= burstEnd) {
            burstClicks++
            burstTrain[ctrain[c]] = 1
        } else {
            strayClicks++
            strayTrain[ctrain[c]] = 1
        }
        noiseTrain[ctrain[c]] = 1
    }
    for (t in noiseTrain) noiseTrains++
    for (t in burstTrain) burstTrains++
    for (t in strayTrain) strayTrains++
    for (c = 1; c <= nc; c++) allTrains[ctrain[c]] = 1
    for (t in allTrains) zb3Trains++

    printf "seed %s: %d minutes, %d ZB3 train clicks in %d trains (Q ?/Lo/Mod/Hi: %d/%d/%d/%d clicks;", \
        seed, minutes, nc, zb3Trains, q[0], q[1], q[2], q[3]
    printf " NBHF/'Dolphins'/unclassed/sonar: %d/%d/%d/%d)\n", sp[0], sp[1], sp[2], sp[3]
    printf "  %-9s %6s %6s %6s %7s %6s %7s %9s %13s\n", "kind", "truth", "found", "hits", \
        "recall", "false", "FP rate", "any train", "trains found"
    for (k = 1; k <= nk; k++) {
        K = kind[k]
        tp = fn = fp = tn = anyHit = 0
        for (m in allMin) {
            p = ((K, m) in pos)
            d = ((classOf[K], m) in det)
            if (p && d) tp++
            else if (p) fn++
            else if (d) fp++
            else tn++
            if (p && (m in anyTrain)) anyHit++
        }
        printf "  %-9s %6d %6d %6d %6.1f%% %6d %6.2f%% %8.1f%% %6d of %4d\n", K, tp + fn, tp + fp, \
            tp, pct(tp, tp + fn), fp, pct(fp, tn + fp), pct(anyHit, tp + fn), found[K], trains[K]
        printf("SUM\t%s\t%d\t%d\t%d\t%d\t%d\t%d\t%d\n", K, tp, fn, fp, tn, anyHit, found[K],
               trains[K]) >> sums
    }
    printf "  noise in the ZB3 file: %d train clicks (%.1f%%) in %d trains lie in no simulated" \
        " porpoise, dolphin or sonar train;\n    of them %d clicks (%d trains) in noise bursts," \
        " %d clicks (%d trains) among sporadic noise\n", burstClicks + strayClicks, \
        pct(burstClicks + strayClicks, nc), noiseTrains, burstClicks, \
        burstTrains, strayClicks, strayTrains
    printf("SUM\tnoise\t%d\t%d\t%d\t%d\n", nc, burstClicks + strayClicks, zb3Trains,
           noiseTrains) >> sums
}
