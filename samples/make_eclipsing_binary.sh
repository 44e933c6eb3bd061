#!/bin/sh
# Writes the sample result file: a synthetic eclipsing binary measured against three comparison stars on
# four nights in August 2024, as the photometry program writes its result files (net counts per star and
# picture, times in UT). Deterministic: the same file on every machine.
#   samples/make_eclipsing_binary.sh > samples/Result_Cyg_SynEA_2024-08-10.txt
exec awk 'BEGIN {
    seed = 20240810
    period = 0.8372; epoch = 2460533.4583          # primary minimum, JD
    nights[1] = 2460532.5; nights[2] = 2460533.5   # 0 h UT of the evening date
    nights[3] = 2460534.5; nights[4] = 2460537.5
    compMag[1] = 11.2; compMag[2] = 11.9; compMag[3] = 12.4
    printf "RESULT6.TXT    AnzahlselSterne= 4   60  -15C  TG  X27312  Atik383L_UT  Newton200 "
    printf "[AnzahlselSterne (3=1Var+2VerglSterne)  BelZeit  Temp  Filter Chart Kamera Teleskop]"
    printf "\r\nStar 0  812 604 Cyg_SynEA  33.333  33.333 33.333        RA_DE=   20 41.50    38.20"
    printf "\r\nStar 1  655 820 TYC3161-1  11.200  11.850 10.800        AAVSO-checkstar=   000-BMQ-412   Chart= X27312"
    printf "\r\nStar 2  1040 455 TYC3161-2  11.900  12.600 11.450"
    printf "\r\nStar 3  930 905 TYC3161-3  12.400  12.950 12.050"
    for (night = 1; night <= 4; night++) {
        for (k = 0; k < 100; k++) {
            t = nights[night] + (21 + k * 3 / 60.0) / 24   # 21:00 UT on, every 3 minutes
            phase = (t - epoch) / period; phase -= int(phase); if (phase < 0) phase += 1
            # Primary and secondary eclipse, a little ellipsoidal light in between.
            d1 = phase > 0.5 ? phase - 1 : phase; d2 = phase - 0.5
            v = 11.50 + 0.95 * exp(-d1 * d1 / (2 * 0.028 * 0.028)) + 0.25 * exp(-d2 * d2 / (2 * 0.03 * 0.03)) \
                - 0.03 * cos(4 * 3.14159265 * phase)
            air = 1 + 0.25 * (k / 100.0) ^ 2 + (night == 2 && k > 60 && k < 70 ? 0.5 : 0)  # haze late, a cloud
            secs = int((t - nights[night]) * 86400 + 0.5)
            day = 10 + int(nights[night] - nights[1] + 0.5)
            if (secs >= 86400) { secs -= 86400; day++ }
            printf "\r\n'"'"'2024-08-%02dT%02d:%02d:%02d ", day, int(secs / 3600), int(secs % 3600 / 60), secs % 60
            printf "%9d ", net(v, air)
            for (s = 1; s <= 3; s++) printf "%9d ", net(compMag[s], air)
            printf " E0  D:\\Bilder\\SynEA\\SynEA_%d_%03d.fit", night, k + 1
        }
    }
    printf "\r\n"
}
# Net count of a star of magnitude m through an extinction factor, with 0.6 % scatter.
function net(m, extinction) { return int(60000 * 10 ^ (-0.4 * (m - 11.5)) / extinction * (1 + 0.006 * gauss())) }
function uniform() { seed = (seed * 16807) % 2147483647; return seed / 2147483647 }
function gauss(   i, sum) { sum = 0; for (i = 0; i < 12; i++) sum += uniform(); return sum - 6 }'
