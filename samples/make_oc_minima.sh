#!/bin/sh
# Writes the sample O-C file: timed minima of a synthetic eclipsing binary over 30 years, heliocentric, with a
# light-time orbit (a sine of 0.012 d amplitude and 11 years period) and timing noise of about 0.002 d.
# Read it with "O - C - Diagram > Daten Lesen,  JD in erster Spalte". Deterministic: the same file everywhere.
#   samples/make_oc_minima.sh > samples/OC_Cyg_SynEA_minima.txt
exec awk 'BEGIN {
    seed = 19950101
    period = 0.8372; epoch = 2449718.4121          # primary minimum, HJD
    orbit = 11 * 365.25; amplitude = 0.012          # light-time orbit, days
    printf "Cyg SynEA  minima (synthetic)\r\nhjd\r\n"
    for (n = 0; n * period < 30 * 365.25; n += 20 + int(60 * uniform())) {
        t = epoch + n * period
        t += amplitude * sin(2 * 3.14159265358979 * t / orbit) + 0.002 * gauss()
        printf "%.5f\r\n", t
    }
}
function uniform() { seed = (seed * 16807) % 2147483647; return seed / 2147483647 }
function gauss(   i, sum) { sum = 0; for (i = 0; i < 12; i++) sum += uniform(); return sum - 6 }'
